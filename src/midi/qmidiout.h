#pragma once

#include "midi/midibackend.h"
#include "midi/midiline.h"

#include <QObject>
#include <QStringList>
#include <mutex>

/// The MIDI output port. Safe to send from the GUI thread and the transfer worker at once.
class QMidiOut : public QObject, public MidiLine
{
    Q_OBJECT

public:
    /// Starts its MIDI back end at once unless `startNow` is false; then start() does.
    explicit QMidiOut(QObject *parent = nullptr, bool startNow = true);
    ~QMidiOut() override;

    /// Starts the MIDI back end, once; until then no port is listed or opened.
    void start();

    QStringList getPortNames();
    void openPort(unsigned int portNumber);
    void closePort();
    bool isPortOpen() const;

    bool send(const QByteArray &message) override;

    /// Why no MIDI back end could be started; empty when one runs.
    QString startFailure() const { return failure; }

signals:
    void midiErrorOccured(RtMidiError::Type type, QString errorText);

private:
    bool systemReachable();
    static void errorCallback(RtMidiError::Type type, const std::string &text, void *userData);

    std::unique_ptr<RtMidiOut> midiout;
    QString failure;
    bool started = false;
    QStringList listedPorts; // what getPortNames() last returned
    // RtMidi's output is not safe for concurrent senders (JACK's ring buffer gets corrupted).
    // A standard mutex, whose locking ThreadSanitizer sees, unlike QMutex's inside Qt.
    mutable std::mutex sendLock;
};
