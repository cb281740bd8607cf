#include "midi/qmidiout.h"

#include "midi/ownports.h"

#include <utility>

QMidiOut *midiOut = nullptr;

QMidiOut::QMidiOut(QObject *parent, bool startNow) : QObject(parent)
{
    registerMidiMetaTypes();
    if (startNow)
        start();
}

void QMidiOut::start()
{
    if (std::exchange(started, true))
        return;
    midiout = startMidiPort<RtMidiOut>("RtMidi Output Client", &failure);
    if (!midiout)
        return;
    midiout->setErrorCallback(&QMidiOut::errorCallback, this);
    ownports::addLister(this, ownports::Listed::Destinations, [this] {
        std::lock_guard<std::mutex> locker(sendLock);
        return failure.isEmpty() ? systemPortNames(*midiout) : QStringList();
    });
}

QMidiOut::~QMidiOut()
{
    ownports::removeLister(this);
    std::lock_guard<std::mutex> locker(sendLock);
    releaseMidiPort(midiout);
}

bool QMidiOut::systemReachable()
{
    return midiout && recheckMidiSystem(*midiout, failure, &QMidiOut::errorCallback, this);
}

QStringList QMidiOut::getPortNames()
{
    // The worker may be sending; RtMidi's output is for one caller at a time, listing included.
    std::lock_guard<std::mutex> locker(sendLock);
    listedPorts.clear();
    if (systemReachable())
        listedPorts = ownports::foreign(systemPortNames(*midiout));
    return listedPorts;
}

void QMidiOut::openPort(unsigned int portNumber)
{
    std::lock_guard<std::mutex> locker(sendLock);
    if (!midiout)
        return;
    const int systemNumber = systemPortNumber(*midiout, listedPorts, portNumber);
    if (systemNumber < 0) {
        emit midiErrorOccured(RtMidiError::INVALID_DEVICE,
                QStringLiteral("QMidiOut::openPort: the port '%1' is no longer available.")
                        .arg(listedPorts[int(portNumber)]));
        return;
    }
    const QStringList before = ownports::list(ownports::Listed::Sources);
    openMidiPort(
            *midiout, unsigned(systemNumber), "RtMidi Output", listedPorts.value(int(portNumber)));
    ownports::learn(this, before, ownports::list(ownports::Listed::Sources),
            QStringLiteral("RtMidi Output"));
}

void QMidiOut::closePort()
{
    ownports::forget(this);
    std::lock_guard<std::mutex> locker(sendLock);
    if (midiout)
        closeMidiPort(*midiout);
}

bool QMidiOut::isPortOpen() const
{
    std::lock_guard<std::mutex> locker(sendLock);
    return midiout && midiout->isPortOpen();
}

bool QMidiOut::sendBytes(const std::vector<unsigned char> &bytes)
{
    std::lock_guard<std::mutex> locker(sendLock);
    // RtMidi drops sends on a closed port itself, but with an error line; the program relies
    // on a quiet drop there.
    if (!midiout || !midiout->isPortOpen())
        return false;
    midiout->sendMessage(&bytes);
    return true;
}

void QMidiOut::sendMessage(const unsigned char *data, int length)
{
    if (length < 1)
        return;
    sendBytes(std::vector<unsigned char>(data, data + length));
}

bool QMidiOut::send(const QByteArray &message)
{
    if (message.isEmpty())
        return false;
    const auto *bytes = reinterpret_cast<const unsigned char *>(message.constData());
    return sendBytes(std::vector<unsigned char>(bytes, bytes + message.size()));
}

void QMidiOut::sendNoteOn(unsigned char channel, unsigned char note, unsigned char velocity)
{
    sendBytes({ static_cast<unsigned char>(0x90 + channel - 1), note, velocity });
}

void QMidiOut::sendControlChange(unsigned char channel, unsigned char control, unsigned char value)
{
    const std::vector<unsigned char> bytes{ static_cast<unsigned char>(0xB0 + channel - 1), control,
        value };
    sendBytes(bytes);
    emit message_send(bytes);
}

void QMidiOut::errorCallback(RtMidiError::Type type, const std::string &text, void *userData)
{
    emit static_cast<QMidiOut *>(userData)->midiErrorOccured(type, QString::fromStdString(text));
}
