#include "support/fakeline.h"

FakeLine::FakeLine(Receiver receiver) : receiver(std::move(receiver))
{
    // For tests that wait in an event loop rather than pumping.
    QObject::connect(&timer, &QTimer::timeout, [this] { pump(); });
    timer.start(1);
}

FakeLine::~FakeLine()
{
    // The worker that sent last has ended (its owner waited for it), but through Qt's own
    // locks: taking the line's lock once more tells race checkers too.
    std::lock_guard<std::mutex> locker(lock);
}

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
    std::lock_guard<std::mutex> locker(lock);
    answers.push_back(message);
}

int FakeLine::pump()
{
    int handed = 0;
    for (;;) {
        QByteArray message;
        {
            std::lock_guard<std::mutex> locker(lock);
            if (answers.empty())
                return handed;
            message = answers.front();
            answers.pop_front();
        }
        // Unlocked: the receiver may send, which answers into the queue again.
        receiver(message);
        ++handed;
    }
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
