#pragma once

#include "midi/midiline.h"

#include <QList>
#include <QTimer>
#include <deque>
#include <functional>
#include <mutex>

/// The line to the module in-process: records what is sent and answers it through a
/// responder. Answers wait in a queue of the line's own until the thread that made the line
/// hands them to the receiver, in order: in pump(), or on the line's timer. No other thread
/// posts into Qt's event queue, whose locking race checkers cannot see.
class FakeLine : public MidiLine
{
public:
    /// Answers to one message sent; may keep some back to hand in later with deliver().
    using Responder = std::function<QList<QByteArray>(const QByteArray &message)>;
    using Receiver = std::function<void(const QByteArray &message)>;

    explicit FakeLine(Receiver receiver);
    ~FakeLine();

    /// Any thread.
    bool send(const QByteArray &message) override;
    void setResponder(Responder answer);
    /// Queues one message as if the module had sent it; any thread.
    void deliver(const QByteArray &message);
    /// Hands every answer waiting to the receiver; returns how many.
    int pump();
    /// Everything sent so far, in order; any thread.
    QList<QByteArray> sent() const;
    /// Forgets what was sent so far.
    void clear();

private:
    Receiver receiver;
    QTimer timer;
    mutable std::mutex lock;
    Responder responder;
    QList<QByteArray> messages;
    std::deque<QByteArray> answers;
};
