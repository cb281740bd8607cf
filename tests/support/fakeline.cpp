#include "support/fakeline.h"

#include <QMetaObject>

FakeLine::FakeLine(QObject *context, Receiver receiver)
    : inbox(std::make_unique<QObject>()), receiver(std::move(receiver))
{
    inbox->moveToThread(context->thread());
}

FakeLine::~FakeLine() = default;

bool FakeLine::send(const QByteArray &message)
{
    Responder answer;
    {
        std::lock_guard<std::mutex> locker(lock);
        messages.append(message);
        answer = responder;
    }
    if (answer) {
        for (const QByteArray &reply : answer(message))
            deliver(reply);
    }
    return true;
}

void FakeLine::setResponder(Responder answer)
{
    std::lock_guard<std::mutex> locker(lock);
    responder = std::move(answer);
}

void FakeLine::deliver(const QByteArray &message)
{
    QMetaObject::invokeMethod(
            inbox.get(), [this, message] { receiver(message); }, Qt::QueuedConnection);
}

QList<QByteArray> FakeLine::sent() const
{
    std::lock_guard<std::mutex> locker(lock);
    return messages;
}

void FakeLine::clear()
{
    std::lock_guard<std::mutex> locker(lock);
    messages.clear();
}
