#include "transfer/qworkthread.h"

#include "midi/midiline.h"
#include "model/sysex.h"
#include "transfer/clock.h"

#include <algorithm>

QWorkThread::QWorkThread(MidiLine *line, QObject *parent)
    : QThread(parent), line(line), waitClock(&systemClock())
{
}

QWorkThread::~QWorkThread()
{
    syncWithLastRun();
}

void QWorkThread::syncWithLastRun() const
{
    // The worker's last act is the release store of the outcome; this load pairs with it.
    result.load(std::memory_order_acquire);
}

void QWorkThread::setTransfer(quint32 address, int byteCount)
{
    syncWithLastRun(); // the last run read these
    startAddress = address;
    requested = byteCount;
    collected.clear();
}

QByteArray QWorkThread::data() const
{
    syncWithLastRun();
    return collected;
}

void QWorkThread::stop()
{
    requestInterruption();
    std::lock_guard<std::mutex> locker(replyLock);
    replyArrived.notify_all();
}

void QWorkThread::send(const QByteArray &message)
{
    line->send(message);
}

void QWorkThread::onMessage(const QByteArray &bytes)
{
    QByteArray payload;
    const sysex::ChunkVerdict judged = sysex::judgeChunkReply(bytes, &payload);
    if (judged == sysex::ChunkVerdict::Ignore)
        return;

    std::lock_guard<std::mutex> locker(replyLock);
    if (!active)
        return;
    // Damaged replies count too: each answers one request all the same. Every count wakes
    // the worker: settle() and the quiet time after the last chunk wait on it.
    ++repliesSeen;
    replyArrived.notify_all();
    if (!waiting || verdict != Verdict::None)
        return; // a stray: settle() finds it by the count
    // A reply of another size than asked for cannot be the chunk asked for.
    if (judged == sysex::ChunkVerdict::Accept && payload.size() == expectedSize) {
        verdict = Verdict::Accepted;
        pendingPayload = payload;
    } else {
        verdict = Verdict::Rejected;
    }
}

QWorkThread::Verdict QWorkThread::requestChunk(quint32 address, int size, QByteArray *payload)
{
    {
        // Ready before the request goes out, so that no reply can be missed.
        std::lock_guard<std::mutex> locker(replyLock);
        verdict = Verdict::None;
        waiting = true;
        expectedSize = size;
        ++requestsSent;
    }
    send(sysex::chunkReadRequest(address, quint8(size)));
    std::unique_lock<std::mutex> locker(replyLock);
    waitClock->waitFor(locker, replyArrived, replyTimeoutMs,
            [this] { return verdict != Verdict::None || isInterruptionRequested(); });
    waiting = false;
    if (verdict == Verdict::Accepted)
        *payload = std::exchange(pendingPayload, QByteArray());
    return verdict;
}

bool QWorkThread::settle(int quietMs)
{
    std::unique_lock<std::mutex> locker(replyLock);
    for (;;) {
        const int waitingFor = unanswered();
        if (waitingFor < 0)
            return false;
        if (waitingFor == 0 || isInterruptionRequested())
            return true;
        const int seen = repliesSeen;
        const bool replied = waitClock->waitFor(locker, replyArrived, quietMs,
                [this, seen] { return repliesSeen != seen || isInterruptionRequested(); });
        if (!replied) {
            // Requests the module never heard: their replies will not come.
            requestsLost += unanswered();
            return true;
        }
    }
}

void QWorkThread::restartCount()
{
    requestsSent = 0;
    repliesSeen = 0;
    requestsLost = 0;
}

void QWorkThread::postToGui(Report report, int value)
{
    switch (report) {
    case Report::Range:
        emit setProgressBarRange(0, value);
        break;
    case Report::Value:
        emit setProgressBarValue(value);
        break;
    case Report::ReadingAgain:
        emit readingAgain();
        break;
    }
}

bool QWorkThread::readPass(Outcome *failure)
{
    collected.clear();
    postToGui(Report::Range, requested);
    quint32 address = startAddress;
    int remaining = requested;
    int done = 0;
    qint64 slowestReply = 0;
    while (remaining != 0) {
        const int chunk = std::min(remaining, sysex::chunkSize);
        int timeouts = 0;
        int rejects = 0;
        for (;;) {
            const qint64 asked = waitClock->now();
            QByteArray payload;
            const Verdict verdict = requestChunk(address, chunk, &payload);
            if (isInterruptionRequested()) {
                *failure = Outcome::Stopped;
                return false;
            }
            if (verdict == Verdict::Accepted) {
                slowestReply = std::max(slowestReply, waitClock->now() - asked);
                collected.append(payload);
                break;
            }
            if (verdict == Verdict::Rejected && ++rejects >= maxRejectsInARow) {
                *failure = Outcome::Garbled;
                return false;
            }
            if (verdict == Verdict::None && ++timeouts >= maxTimeouts) {
                *failure = Outcome::TimedOut;
                return false;
            }
        }
        // After a time-out the first request's reply may still come: it must not be taken
        // for the next chunk, so the line goes quiet first.
        if (!settle(replyTimeoutMs)) {
            *failure = Outcome::OutOfStep;
            return false;
        }
        done += chunk;
        address += quint32(chunk);
        remaining -= chunk;
        postToGui(Report::Value, done);
    }
    // A doubled reply shifts every later chunk by one and shows only as one reply too many
    // at the end; it comes about as fast as the others did.
    const int quietMs =
            int(std::clamp(2 * slowestReply, qint64(minQuietMs), qint64(replyTimeoutMs)));
    std::unique_lock<std::mutex> locker(replyLock);
    waitClock->waitFor(locker, replyArrived, quietMs,
            [this] { return unanswered() < 0 || isInterruptionRequested(); });
    if (isInterruptionRequested()) {
        *failure = Outcome::Stopped;
        return false;
    }
    if (unanswered() < 0) {
        *failure = Outcome::OutOfStep;
        return false;
    }
    return true;
}

void QWorkThread::finish(Outcome outcome)
{
    {
        std::lock_guard<std::mutex> locker(replyLock);
        active = false;
        waiting = false;
    }
    send(sysex::endOfTransfer());
    // The module gets a moment to close the transfer before anything else is asked of it.
    waitClock->sleep(100);
    // Last: whoever reads the outcome sees everything this run did.
    result.store(outcome, std::memory_order_release);
}

void QWorkThread::run()
{
    {
        std::lock_guard<std::mutex> locker(replyLock);
        active = true;
        waiting = false;
        restartCount();
    }
    Outcome failure = Outcome::Completed;
    if (readPass(&failure))
        return finish(Outcome::Completed);
    if (failure != Outcome::OutOfStep)
        return finish(failure);

    // Once the strays have drained, the counts start again for a second reading. A line that
    // does not go quiet within the time a silent module is given gets none.
    bool quiet = false;
    {
        const qint64 drainStart = waitClock->now();
        std::unique_lock<std::mutex> locker(replyLock);
        while (!quiet && !isInterruptionRequested()
                && waitClock->now() - drainStart < maxTimeouts * replyTimeoutMs) {
            const int seen = repliesSeen;
            quiet = !waitClock->waitFor(locker, replyArrived, replyTimeoutMs,
                    [this, seen] { return repliesSeen != seen || isInterruptionRequested(); });
        }
        restartCount();
    }
    if (isInterruptionRequested())
        return finish(Outcome::Stopped);
    if (!quiet)
        return finish(Outcome::OutOfStep);
    postToGui(Report::ReadingAgain, 0);
    if (readPass(&failure))
        return finish(Outcome::Completed);
    finish(failure);
}
