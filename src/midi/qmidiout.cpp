#include "midi/qmidiout.h"

QMidiOut::QMidiOut(QObject *parent) : QObject(parent)
{
    registerMidiMetaTypes();
    midiout = startMidiPort<RtMidiOut>("RtMidi Output Client", &failure);
    if (midiout)
        midiout->setErrorCallback(&QMidiOut::errorCallback, this);
}

QMidiOut::~QMidiOut()
{
    QMutexLocker locker(&sendLock);
    releaseMidiPort(midiout);
}

bool QMidiOut::systemReachable()
{
    if (!midiout)
        return false;
    if (failure.isEmpty())
        return true;
    // Nothing was reachable at start; the MIDI system (a JACK server) may run by now. Asking
    // quietly keeps a still missing one from adding a log line at every refresh.
    const bool reachable = midiSystemReachable(*midiout);
    midiout->setErrorCallback(&QMidiOut::errorCallback, this);
    if (reachable)
        failure.clear();
    return reachable;
}

QStringList QMidiOut::systemPortNames() const
{
    QStringList names;
    const unsigned int count = midiout->getPortCount();
    for (unsigned int i = 0; i < count; ++i)
        names << QString::fromStdString(midiout->getPortName(i));
    return names;
}

QStringList QMidiOut::getPortNames()
{
    listedPorts.clear();
    if (systemReachable())
        listedPorts = foreignPorts(systemPortNames());
    return listedPorts;
}

void QMidiOut::openPort(unsigned int portNumber)
{
    QMutexLocker locker(&sendLock);
    if (!midiout)
        return;
    // The number is a position in the last listed names, which leave out this program's own
    // ports; the system's numbering includes them and changes as ports come and go.
    unsigned int systemNumber = portNumber;
    if (portNumber < unsigned(listedPorts.size())) {
        const int found = systemPortNames().indexOf(listedPorts[int(portNumber)]);
        if (found < 0) {
            emit midiErrorOccured(RtMidiError::INVALID_DEVICE,
                    QStringLiteral("QMidiOut::openPort: the port '%1' is no longer available.")
                            .arg(listedPorts[int(portNumber)]));
            return;
        }
        systemNumber = unsigned(found);
    }
    midiout->openPort(systemNumber, "RtMidi Output");
}

void QMidiOut::closePort()
{
    QMutexLocker locker(&sendLock);
    if (midiout)
        midiout->closePort();
}

bool QMidiOut::isPortOpen() const
{
    QMutexLocker locker(&sendLock);
    return midiout && midiout->isPortOpen();
}

void QMidiOut::send(const std::vector<unsigned char> &bytes)
{
    QMutexLocker locker(&sendLock);
    // RtMidi drops sends on a closed port itself, but with an error line; the program relies
    // on a quiet drop there.
    if (midiout && midiout->isPortOpen())
        midiout->sendMessage(&bytes);
}

void QMidiOut::sendMessage(const unsigned char *data, int length)
{
    if (length < 1)
        return;
    send(std::vector<unsigned char>(data, data + length));
}

void QMidiOut::sendNoteOn(unsigned char channel, unsigned char note, unsigned char velocity)
{
    send({ static_cast<unsigned char>(0x90 + channel - 1), note, velocity });
}

void QMidiOut::sendControlChange(unsigned char channel, unsigned char control, unsigned char value)
{
    const std::vector<unsigned char> bytes{ static_cast<unsigned char>(0xB0 + channel - 1), control,
        value };
    send(bytes);
    emit message_send(bytes);
}

void QMidiOut::errorCallback(RtMidiError::Type type, const std::string &text, void *userData)
{
    emit static_cast<QMidiOut *>(userData)->midiErrorOccured(type, QString::fromStdString(text));
}
