#include "workerpace.h"

#include "protocol/sysex.h"

#include <QThread>

WorkerPace::WorkerPace(QWorkThread *worker, ManualClock &clock) : worker(worker), clock(clock)
{
    QObject::connect(
            worker, &QThread::finished, worker, [this] { ended = true; }, Qt::DirectConnection);
}

void WorkerPace::deliver(const QByteArray &message, const std::function<void()> &handOn)
{
    const bool running = worker->isRunning();
    if (!running)
        ended = false;
    // Every Chunk reply the worker counts wakes it, and it must have begun a new wait since.
    QByteArray payload;
    const bool woken =
            running && sysex::judgeChunkReply(message, &payload) != sysex::ChunkVerdict::Ignore;
    const int waitsBefore = clock.waitsBegun();
    worker->onMessage(message);
    handOn();
    if (!worker->isRunning() && !ended)
        return;
    // Polled without asking the thread whether it runs: that takes a lock the worker needs too.
    for (;;) {
        if (ended) {
            worker->wait();
            return;
        }
        if (clock.waiting() > 0 && (!woken || clock.waitsBegun() > waitsBefore))
            return;
        QThread::yieldCurrentThread();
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
