#pragma once

#include "midi/midibackend.h"
#include "midi/qmidimessage.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <deque>
#include <functional>
#include <mutex>

/// The MIDI input port: every message RtMidi delivers reaches the GUI thread as a QMidiMessage
/// value. midiMessageReceived() is emitted on the GUI thread, in arrival order.
class QMidiIn : public QObject
{
    Q_OBJECT

public:
    /// Starts its MIDI back end at once unless `startNow` is false; then start() does.
    explicit QMidiIn(QObject *parent = nullptr, bool startNow = true);
    ~QMidiIn() override;

    /// Starts the MIDI back end, once; until then no port is listed or opened.
    void start();

    QStringList getPortNames();
    void openPort(unsigned int portNumber);
    void closePort();
    bool isPortOpen() const;
    void ignoreTypes(bool midiSysex, bool midiTime, bool midiSense);

    /// Why no MIDI back end could be started; empty when one runs.
    QString startFailure() const { return failure; }

    /// Hands every message to `listener` on the MIDI input thread, as it arrives and before it
    /// is queued for the GUI thread: for the transfer worker, which must not wait for the GUI
    /// thread between a reply and its next request. The listener must be quick and safe to call
    /// from any thread; an empty one removes it.
    void setEarlyListener(std::function<void(const QByteArray &message)> listener);

signals:
    void midiMessageReceived(const QMidiMessage &message);
    void midiErrorOccured(RtMidiError::Type type, QString errorText);

protected:
    /// The delivery of the next message: the only custom event this object gets.
    void customEvent(QEvent *) override;

private:
    void postDelivery();
    void deliverNext();
    static void inputCallback(double deltaTime, std::vector<unsigned char> *bytes, void *userData);
    bool systemReachable();
    static void errorCallback(RtMidiError::Type type, const std::string &text, void *userData);

    std::unique_ptr<RtMidiIn> midiin;
    QString failure;
    bool started = false;
    QStringList listedPorts; // what getPortNames() last returned
    std::mutex listenerLock;
    std::function<void(const QByteArray &)> earlyListener;
    // Messages filled on the input thread, waiting for deliverNext() on the GUI thread.
    std::mutex pendingLock;
    std::deque<QMidiMessage> pending;
};
