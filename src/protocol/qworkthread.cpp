#include "protocol/qworkthread.h"

#include "app/programstate.h"
#include "midi/qmidimessage.h"
#include "midi/qmidiout.h"
#include "protocol/sysex.h"

#include <QElapsedTimer>

QWorkThread::QWorkThread(QMidiIn *in, QMidiOut *out, QObject *parent)
    : QThread(parent), midiInPort(in), midiOutPort(out)
{
}

void QWorkThread::setTransfer(quint32 address, int byteCount)
{
    startAddress = address;
    remainingBytes = byteCount;
    requested = byteCount;
}

void QWorkThread::stop()
{
    requestInterruption();
    QMutexLocker locker(&replyLock);
    replyArrived.wakeAll();
}

void QWorkThread::send(const QByteArray &message)
{
    midiOutPort->sendMessage(
            reinterpret_cast<const unsigned char *>(message.constData()), message.size());
}

void QWorkThread::on_midi_message_received(QMidiMessage *message)
{
    if (message->getStatus() != 0xF0)
        return;
    const std::vector<unsigned char> data = message->getSysExData();
    const QByteArray bytes(reinterpret_cast<const char *>(data.data()), int(data.size()));
    QByteArray payload;
    const sysex::ChunkVerdict verdict = sysex::judgeChunkReply(bytes, &payload);
    if (verdict == sysex::ChunkVerdict::Ignore)
        return;

    int waiting = Waiting;
    if (verdict == sysex::ChunkVerdict::Reject) {
        if (!replyState.compare_exchange_strong(waiting, Rejected))
            return;
    } else {
        if (!replyState.compare_exchange_strong(waiting, Storing))
            return;
        // run() waits while the state is not final, so the buffer is ours until the store.
        transferBuffer.append(payload);
        replyState.store(Accepted, std::memory_order_release);
    }
    QMutexLocker locker(&replyLock);
    replyArrived.wakeAll();
}

int QWorkThread::waitForReply()
{
    QElapsedTimer waited;
    waited.start();
    QMutexLocker locker(&replyLock);
    for (;;) {
        const int state = replyState.load(std::memory_order_acquire);
        if (state == Accepted || state == Rejected)
            return state;
        const qint64 left = replyTimeoutMs - waited.elapsed();
        if (isInterruptionRequested() || left <= 0)
            return Waiting;
        replyArrived.wait(&replyLock, QDeadlineTimer(left));
    }
}

void QWorkThread::finish(Outcome outcome)
{
    replyState.store(Idle);
    result = outcome;
    send(sysex::endOfTransfer());
    // The module gets a moment to close the transfer before anything else is asked of it.
    QThread::msleep(100);
}

void QWorkThread::run()
{
    transferBuffer.clear();
    result = Outcome::Completed;
    emit setProgressBarRange(0, remainingBytes);
    int done = 0;
    while (remainingBytes != 0) {
        const int chunk = remainingBytes > 32 ? 32 : remainingBytes;
        int timeouts = 0;
        int rejects = 0;
        for (;;) {
            // Cleared before the request goes out, so that no reply can be missed.
            replyState.store(Waiting);
            send(sysex::chunkReadRequest(startAddress, quint8(chunk)));
            const int state = waitForReply();
            if (isInterruptionRequested())
                return finish(Outcome::Stopped);
            if (state == Accepted)
                break;
            if (state == Rejected && ++rejects >= maxRejectsInARow)
                return finish(Outcome::Garbled);
            if (state == Waiting && ++timeouts >= maxTimeouts)
                return finish(Outcome::TimedOut);
        }
        done += chunk;
        startAddress += quint32(chunk);
        remainingBytes -= chunk;
        emit setProgressBarValue(done);
    }
    finish(Outcome::Completed);
}
