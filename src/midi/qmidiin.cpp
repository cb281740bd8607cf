#include "midi/qmidiin.h"

#include "midi/ownports.h"
#include "midi/qmidimessage.h"

#include <QCoreApplication>
#include <utility>

QMidiIn::QMidiIn(QObject *parent, bool startNow) : QObject(parent)
{
    registerMidiMetaTypes();
    if (startNow)
        start();
}

void QMidiIn::start()
{
    if (std::exchange(started, true))
        return;
    midiin = startMidiPort<RtMidiIn>("RtMidi Input Client", &failure);
    if (!midiin)
        return;
    midiin->setCallback(&QMidiIn::inputCallback, this);
    midiin->setErrorCallback(&QMidiIn::errorCallback, this);
    // What libjack reports from now on reaches the log as the port's own warnings do.
    setMidiLibrarySink([this](const QString &text) {
        QMetaObject::invokeMethod(
                this,
                [this, text] {
                    emit midiErrorOccured(RtMidiError::WARNING, QStringLiteral("JACK: ") + text);
                },
                Qt::QueuedConnection);
    });
    ownports::addLister(this, ownports::Listed::Sources,
            [this] { return failure.isEmpty() ? systemPortNames(*midiin) : QStringList(); });
}

QMidiIn::~QMidiIn()
{
    if (midiin)
        setMidiLibrarySink(nullptr);
    ownports::removeLister(this);
    if (midiin) {
        // Stop the input thread before the object it calls back into goes away.
        midiin->cancelCallback();
        setEarlyListener(nullptr);
        releaseMidiPort(midiin);
    }
}

bool QMidiIn::systemReachable()
{
    return midiin && recheckMidiSystem(*midiin, failure, &QMidiIn::errorCallback, this);
}

QStringList QMidiIn::getPortNames()
{
    listedPorts.clear();
    if (systemReachable())
        listedPorts = ownports::foreign(systemPortNames(*midiin));
    return listedPorts;
}

void QMidiIn::openPort(unsigned int portNumber)
{
    if (!midiin)
        return;
    const int systemNumber = systemPortNumber(*midiin, listedPorts, portNumber);
    if (systemNumber < 0) {
        emit midiErrorOccured(RtMidiError::INVALID_DEVICE,
                QStringLiteral("QMidiIn::openPort: the port '%1' is no longer available.")
                        .arg(listedPorts[int(portNumber)]));
        return;
    }
    const QStringList before = ownports::list(ownports::Listed::Destinations);
    openMidiPort(
            *midiin, unsigned(systemNumber), "RtMidi Input", listedPorts.value(int(portNumber)));
    ownports::learn(this, before, ownports::list(ownports::Listed::Destinations),
            QStringLiteral("RtMidi Input"));
}

void QMidiIn::closePort()
{
    ownports::forget(this);
    if (midiin)
        closeMidiPort(*midiin);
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

void QMidiIn::setEarlyListener(std::function<void(const QByteArray &)> listener)
{
    std::lock_guard<std::mutex> guard(listenerLock);
    earlyListener = std::move(listener);
}

void QMidiIn::inputCallback(double deltaTime, std::vector<unsigned char> *bytes, void *userData)
{
    auto *self = static_cast<QMidiIn *>(userData);
    {
        std::lock_guard<std::mutex> guard(self->listenerLock);
        if (self->earlyListener)
            self->earlyListener(
                    QByteArray(reinterpret_cast<const char *>(bytes->data()), int(bytes->size())));
    }
    QMidiMessage message(*bytes, deltaTime);
    // Handed over through a queue of our own rather than as a signal argument: Qt's event
    // queue would order the copy before the GUI thread's reads only through locking hidden
    // inside Qt. A delivery is posted under the lock, so the GUI thread takes the lock, and
    // sees the message whole, after this thread let go.
    std::lock_guard<std::mutex> guard(self->pendingLock);
    self->pending.push_back(std::move(message));
    // While messages wait, one delivery is on its way and the GUI thread posts the next itself:
    // a flood never makes this thread grow Qt's event queue, which only Qt's hidden lock guards.
    if (self->pending.size() == 1)
        self->postDelivery();
}

void QMidiIn::postDelivery()
{
    // At the lowest priority Qt appends the event to the GUI thread's queue. A higher one would
    // insert it before a repaint waiting there (a box on screen), moving the queue's memory on
    // this thread under a lock inside Qt that ThreadSanitizer cannot see.
    QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::LowEventPriority);
}

void QMidiIn::customEvent(QEvent *)
{
    // The event was made on the input thread; Qt has read its type, and this reads nothing of
    // it before deliverNext() takes the lock it was made under.
    deliverNext();
}

void QMidiIn::deliverNext()
{
    QMidiMessage message;
    {
        std::lock_guard<std::mutex> guard(pendingLock);
        if (pending.empty())
            return;
        message = std::move(pending.front());
        pending.pop_front();
        // One message per call, and the next one's call posted before this one is delivered:
        // a modal box opened by a receiver still lets the messages behind it through, in order.
        if (!pending.empty())
            postDelivery();
    }
    emit midiMessageReceived(message);
}

void QMidiIn::errorCallback(RtMidiError::Type type, const std::string &text, void *userData)
{
    emit static_cast<QMidiIn *>(userData)->midiErrorOccured(type, QString::fromStdString(text));
}
