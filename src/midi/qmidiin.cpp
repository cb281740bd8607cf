#include "midi/qmidiin.h"

#include "midi/qmidimessage.h"

QMidiIn::QMidiIn(QObject *parent) : QObject(parent)
{
    registerMidiMetaTypes();
    midiin = startMidiPort<RtMidiIn>("RtMidi Input Client", &failure);
    if (!midiin)
        return;
    midiin->setCallback(&QMidiIn::inputCallback, this);
    midiin->setErrorCallback(&QMidiIn::errorCallback, this);
}

QMidiIn::~QMidiIn()
{
    if (midiin) {
        // Stop the input thread before the object it calls back into goes away.
        midiin->cancelCallback();
        releaseMidiPort(midiin);
    }
}

bool QMidiIn::systemReachable()
{
    if (!midiin)
        return false;
    if (failure.isEmpty())
        return true;
    // Nothing was reachable at start; the MIDI system (a JACK server) may run by now. Asking
    // quietly keeps a still missing one from adding a log line at every refresh.
    const bool reachable = midiSystemReachable(*midiin);
    midiin->setErrorCallback(&QMidiIn::errorCallback, this);
    if (reachable)
        failure.clear();
    return reachable;
}

QStringList QMidiIn::systemPortNames() const
{
    QStringList names;
    const unsigned int count = midiin->getPortCount();
    for (unsigned int i = 0; i < count; ++i)
        names << QString::fromStdString(midiin->getPortName(i));
    return names;
}

QStringList QMidiIn::getPortNames()
{
    listedPorts.clear();
    if (systemReachable())
        listedPorts = foreignPorts(systemPortNames());
    return listedPorts;
}

void QMidiIn::openPort(unsigned int portNumber)
{
    if (!midiin)
        return;
    // The number is a position in the last listed names, which leave out this program's own
    // ports; the system's numbering includes them and changes as ports come and go.
    unsigned int systemNumber = portNumber;
    if (portNumber < unsigned(listedPorts.size())) {
        const int found = systemPortNames().indexOf(listedPorts[int(portNumber)]);
        if (found < 0) {
            emit midiErrorOccured(RtMidiError::INVALID_DEVICE,
                    QStringLiteral("QMidiIn::openPort: the port '%1' is no longer available.")
                            .arg(listedPorts[int(portNumber)]));
            return;
        }
        systemNumber = unsigned(found);
    }
    midiin->openPort(systemNumber, "RtMidi Input");
}

void QMidiIn::closePort()
{
    if (midiin)
        midiin->closePort();
}

bool QMidiIn::isPortOpen() const
{
    return midiin && midiin->isPortOpen();
}

void QMidiIn::ignoreTypes(bool midiSysex, bool midiTime, bool midiSense)
{
    if (midiin)
        midiin->ignoreTypes(midiSysex, midiTime, midiSense);
}

void QMidiIn::inputCallback(double deltaTime, std::vector<unsigned char> *bytes, void *userData)
{
    auto *self = static_cast<QMidiIn *>(userData);
    auto *message = new QMidiMessage; // freed by the last receiver, the main window
    message->decode(*bytes, deltaTime);
    message->moveToThread(self->thread());
    emit self->midiMessageReceived(message);
}

void QMidiIn::errorCallback(RtMidiError::Type type, const std::string &text, void *userData)
{
    emit static_cast<QMidiIn *>(userData)->midiErrorOccured(type, QString::fromStdString(text));
}
