#pragma once

#include "support/manualclock.h"
#include "transfer/qworkthread.h"

#include <QByteArray>
#include <QList>
#include <functional>

/// Hands each message to the transfer worker, as the input port does on arrival, and then to
/// whoever handles it next; returns once the worker waits for a reply again or has ended, so
/// that every input meets the same states however the threads are scheduled. The worker waits
/// on `clock`, which moves only when the input says so: an empty message (a lone F7) is a
/// pause of the shortest quiet time the worker waits for after a transfer's last chunk.
class WorkerPace
{
public:
    WorkerPace(QWorkThread *worker, ManualClock &clock);

    void deliver(const QByteArray &message, const std::function<void()> &handOn);
    /// Lets time pass as for a module that has gone silent, until the worker has ended and no
    /// alarm (a kit job waiting for an answer) is left, so that what ends a transfer or a job
    /// (the kit shown, the files written, the time-outs) runs too. `settle` handles, on this
    /// thread, what each step set off. Gives up after `steps` moves of the clock.
    void runOut(const std::function<void()> &settle, int steps = 100);

private:
    /// Returns once the worker waits again (a wait begun since `waitsBefore`, when it was
    /// `woken`), with no wait of its time already come, or has ended whole.
    void awaitWorker(bool woken, int waitsBefore);

    QWorkThread *worker;
    ManualClock &clock;
};

/// The messages of an input after its state byte, each ending with its F7 byte (the last one
/// may lack it).
QList<QByteArray> messagesOf(const QByteArray &input);
