#pragma once

#include "protocol/qworkthread.h"
#include "support/manualclock.h"

#include <QByteArray>
#include <QList>
#include <atomic>
#include <functional>

/// Hands each message to the transfer worker, as the input port does on arrival, and then to
/// whoever handles it next; returns once the worker waits for a reply again or has ended, so
/// that every input meets the same states however the threads are scheduled. The worker waits
/// on `clock`, which never moves: no reply times out, and its pause after a transfer takes no
/// time.
class WorkerPace
{
public:
    WorkerPace(QWorkThread *worker, ManualClock &clock);

    void deliver(const QByteArray &message, const std::function<void()> &handOn);

private:
    QWorkThread *worker;
    ManualClock &clock;
    std::atomic<bool> ended{ false };
};

/// The messages of an input after its state byte, each ending with its F7 byte (the last one
/// may lack it).
QList<QByteArray> messagesOf(const QByteArray &input);
