#include "workerpace.h"

#include "model/sysex.h"

#include <QThread>

WorkerPace::WorkerPace(QWorkThread *worker, ManualClock &clock) : worker(worker), clock(clock) { }

void WorkerPace::deliver(const QByteArray &message, const std::function<void()> &handOn)
{
    // Every Chunk reply the worker counts wakes it, and it must have begun a new wait since.
    QByteArray payload;
    const bool woken = worker->isRunning()
            && sysex::judgeChunkReply(message, &payload) != sysex::ChunkVerdict::Ignore;
    const int waitsBefore = clock.waitsBegun();
    if (message == QByteArrayLiteral("\xF7")) {
        clock.advance(QWorkThread::minQuietMs);
    } else {
        worker->onMessage(message);
        handOn();
    }
    awaitWorker(woken, waitsBefore);
}

void WorkerPace::awaitWorker(bool woken, int waitsBefore)
{
    for (;;) {
        if (clock.waiting() > 0 && clock.overdue() == 0
                && (!woken || clock.waitsBegun() > waitsBefore))
            return;
        // Not running also while it finishes: wait() returns once it has ended whole, so that
        // the next transfer never has to wait for this one's end.
        if (!worker->isRunning()) {
            worker->wait();
            return;
        }
        QThread::yieldCurrentThread();
    }
}

void WorkerPace::runOut(const std::function<void()> &settle, int steps)
{
    for (int step = 0; step < steps; ++step) {
        settle();
        if (worker->isRunning()) {
            // No wait of the worker is longer than a reply's time-out: each move ends one.
            clock.advance(QWorkThread::replyTimeoutMs);
            awaitWorker(false, 0);
            continue;
        }
        const int next = clock.nextAlarmIn();
        if (next < 0)
            return;
        clock.advance(next);
    }
}

QList<QByteArray> messagesOf(const QByteArray &input)
{
    QList<QByteArray> messages;
    for (int start = 1; start < input.size();) {
        const int end = input.indexOf('\xf7', start);
        const int next = end < 0 ? input.size() : end + 1;
        messages << input.mid(start, next - start);
        start = next;
    }
    return messages;
}
