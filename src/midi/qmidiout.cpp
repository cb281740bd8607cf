/*
 * Wraps one RtMidiOut so the GUI thread and the transfer worker can list, open, close, query and
 * send through it, with every call into RtMidi serialized by sendLock. start() creates the client
 * once and registers a Destinations lister with ownports. openPort() resolves the index against
 * the last listed names and learns which new source name is this program's port. send() refuses
 * empty messages and sends on a closed port, returning false without an error.
 */
#include "midi/qmidiout.h"

#include "midi/ownports.h"

#include <utility>

QMidiOut::QMidiOut(QObject *parent, bool startNow) : QObject(parent)
{
    registerMidiMetaTypes();
    if (startNow)
        start();
}

void QMidiOut::start()
{
    // std::exchange sets started and returns the old value, so a second call returns at once even
    // if the first one failed.
    if (std::exchange(started, true))
        return;
    midiout = startMidiPort<RtMidiOut>("RtMidi Output Client", &failure);
    if (!midiout)
        return;
    midiout->setErrorCallback(&QMidiOut::errorCallback, this);
    ownports::addLister(this, ownports::Listed::Destinations, [this] {
        // The lister takes sendLock itself because ownports::list() calls it without any lock,
        // from QMidiIn::openPort() among others.
        std::lock_guard<std::mutex> locker(sendLock);
        return failure.isEmpty() ? systemPortNames(*midiout) : QStringList();
    });
}

QMidiOut::~QMidiOut()
{
    // The lister is removed before the port is released, so no later list() call reaches a
    // released midiout.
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
    // A negative number means the name listed at that index is no longer among the system's ports.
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

bool QMidiOut::send(const QByteArray &message)
{
    // An empty message is refused before any copying or locking, and counts as not sent.
    if (message.isEmpty())
        return false;
    const auto *bytes = reinterpret_cast<const unsigned char *>(message.constData());
    // The copy is made before locking, so sendLock is held only for the check and the send.
    const std::vector<unsigned char> out(bytes, bytes + message.size());
    std::lock_guard<std::mutex> locker(sendLock);
    // RtMidi drops sends on a closed port itself, but with an error line; the program relies
    // on a quiet drop there.
    if (!midiout || !midiout->isPortOpen())
        return false;
    midiout->sendMessage(&out);
    return true;
}

void QMidiOut::errorCallback(RtMidiError::Type type, const std::string &text, void *userData)
{
    emit static_cast<QMidiOut *>(userData)->midiErrorOccured(type, QString::fromStdString(text));
}
