/*
 * Implements the send and receive path shared by every port pair, which shows traffic to the tap,
 * and the RtMidi pair that passes each call on to one QMidiIn and one QMidiOut. send() reads the
 * clock before the port's own sendToModule() and then records the message with whether it went
 * out, while heard() records incoming messages. RtMidiPorts routes the input's early listener
 * through heard() and then through its own listener, so the tap sees each message on the input
 * thread before received() reaches the GUI thread.
 */
#include "midi/moduleports.h"

#include "midi/qmidiin.h"
#include "midi/qmidiout.h"

bool ModulePorts::send(const QByteArray &message)
{
    // With no one listening, the clock is not read and nothing is recorded.
    if (!trafficTap.listening())
        return sendToModule(message);
    // The time is taken before sending, so the record carries the moment the send began even when
    // sendToModule() is slow or fails.
    const qint64 at = trafficTap.now();
    const bool sent = sendToModule(message);
    trafficTap.record(MessageDirection::ToModule, message, at, sent);
    return sent;
}

void ModulePorts::heard(const QByteArray &message)
{
    if (trafficTap.listening())
        trafficTap.record(MessageDirection::FromModule, message, trafficTap.now());
}

RtMidiPorts::RtMidiPorts(QObject *parent, bool startNow)
    : ModulePorts(parent),
      midiIn(new QMidiIn(this, startNow)),
      midiOut(new QMidiOut(this, startNow))
{
    connect(midiIn, &QMidiIn::midiMessageReceived, this, &ModulePorts::received);
    connect(midiIn, &QMidiIn::midiErrorOccured, this, &ModulePorts::errorOccurred);
    connect(midiOut, &QMidiOut::midiErrorOccured, this, &ModulePorts::errorOccurred);
    // Everything heard passes the tap on the input's thread, in the order it arrived.
    midiIn->setEarlyListener([this](const QByteArray &message) {
        heard(message);
        // Holding the lock while calling makes a concurrent setEarlyListener() wait for this call
        // to finish, so once it returns the old listener is not being called.
        std::lock_guard<std::mutex> guard(listenerLock);
        if (earlyListener)
            earlyListener(message);
    });
}

void RtMidiPorts::start()
{
    midiIn->start();
    midiOut->start();
}

QString RtMidiPorts::startFailure() const
{
    // The input's failure is reported when it has one; the output's is reported only otherwise, so
    // an empty result means both started.
    return midiIn->startFailure().isEmpty() ? midiOut->startFailure() : midiIn->startFailure();
}

QStringList RtMidiPorts::inputNames()
{
    return midiIn->getPortNames();
}

QStringList RtMidiPorts::outputNames()
{
    return midiOut->getPortNames();
}

void RtMidiPorts::openInput(int index)
{
    midiIn->openPort(unsigned(index));
    // Clock and active sensing would only crowd the module's answers.
    midiIn->ignoreTypes(false, true, true);
}

void RtMidiPorts::openOutput(int index)
{
    midiOut->openPort(unsigned(index));
}

void RtMidiPorts::closeInput()
{
    midiIn->closePort();
}

void RtMidiPorts::closeOutput()
{
    midiOut->closePort();
}

bool RtMidiPorts::inputOpen() const
{
    return midiIn->isPortOpen();
}

bool RtMidiPorts::outputOpen() const
{
    return midiOut->isPortOpen();
}

bool RtMidiPorts::sendToModule(const QByteArray &message)
{
    return midiOut->send(message);
}

void RtMidiPorts::setEarlyListener(std::function<void(const QByteArray &)> listener)
{
    std::lock_guard<std::mutex> guard(listenerLock);
    earlyListener = std::move(listener);
}
