#include "midi/moduleports.h"

#include "midi/qmidiin.h"
#include "midi/qmidiout.h"

RtMidiPorts::RtMidiPorts(QObject *parent, bool startNow)
    : ModulePorts(parent),
      midiIn(new QMidiIn(this, startNow)),
      midiOut(new QMidiOut(this, startNow))
{
    connect(midiIn, &QMidiIn::midiMessageReceived, this, &ModulePorts::received);
    connect(midiIn, &QMidiIn::midiErrorOccured, this, &ModulePorts::errorOccurred);
    connect(midiOut, &QMidiOut::midiErrorOccured, this, &ModulePorts::errorOccurred);
}

void RtMidiPorts::start()
{
    midiIn->start();
    midiOut->start();
}

QString RtMidiPorts::startFailure() const
{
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

bool RtMidiPorts::send(const QByteArray &message)
{
    return midiOut->send(message);
}

void RtMidiPorts::setEarlyListener(std::function<void(const QByteArray &)> listener)
{
    midiIn->setEarlyListener(std::move(listener));
}
