#pragma once

#include "midi/midibackend.h"
#include "midi/midiline.h"
#include "midi/qmidimessage.h"
#include "midi/traffictap.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <mutex>

class QMidiIn;
class QMidiOut;

/// The two ports to the module, as the window and the command line list, open, send through
/// and hear from them. RtMidiPorts is the pair the system's MIDI gives; tests answer in-process.
class ModulePorts : public QObject, public MidiLine
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// Starts the MIDI system, once; until then nothing is listed or opened.
    virtual void start() = 0;
    /// Why no MIDI system could be started; empty when one runs.
    virtual QString startFailure() const = 0;

    /// The ports there are now to open, the program's own left out.
    virtual QStringList inputNames() = 0;
    virtual QStringList outputNames() = 0;
    /// Opens port `index` of the names last listed; what else the library has to say goes to
    /// errorOccurred().
    virtual void openInput(int index) = 0;
    virtual void openOutput(int index) = 0;
    virtual void closeInput() = 0;
    virtual void closeOutput() = 0;
    virtual bool inputOpen() const = 0;
    virtual bool outputOpen() const = 0;

    /// Hands every message to `listener` as it arrives, on the thread it arrives on and before
    /// received() reports it: for the transfer worker, which must not wait for the GUI thread
    /// between a reply and its next request. Quick, and safe to call from any thread; an empty
    /// one removes it.
    virtual void setEarlyListener(std::function<void(const QByteArray &message)> listener) = 0;

    /// Sends through the output port, and shows the message to the tap.
    bool send(const QByteArray &message) final;
    /// Every message sent and heard, for a monitor.
    TrafficTap &tap() { return trafficTap; }

signals:
    /// One message from the module, on the GUI thread, in arrival order.
    void received(const QMidiMessage &message);
    void errorOccurred(RtMidiError::Type type, const QString &text);

protected:
    /// The port's own send: false when the message could not go out.
    virtual bool sendToModule(const QByteArray &message) = 0;
    /// A message has arrived, on the thread it arrived on, before anyone is told of it.
    void heard(const QByteArray &message);

private:
    TrafficTap trafficTap;
};

/// The ports of the system's MIDI (ALSA or JACK) through RtMidi.
class RtMidiPorts : public ModulePorts
{
    Q_OBJECT

public:
    /// Starts the MIDI system at once unless `startNow` is false; then start() does.
    explicit RtMidiPorts(QObject *parent = nullptr, bool startNow = true);

    void start() override;
    QString startFailure() const override;
    QStringList inputNames() override;
    QStringList outputNames() override;
    void openInput(int index) override;
    void openOutput(int index) override;
    void closeInput() override;
    void closeOutput() override;
    bool inputOpen() const override;
    bool outputOpen() const override;
    void setEarlyListener(std::function<void(const QByteArray &message)> listener) override;

protected:
    bool sendToModule(const QByteArray &message) override;

private:
    QMidiIn *midiIn;
    QMidiOut *midiOut;
    std::mutex listenerLock;
    std::function<void(const QByteArray &)> earlyListener; // guarded by listenerLock
};
