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
    syncWithLastRun(); // the last run read and advanced these
    startAddress = address;
    remainingBytes = byteCount;
    requested = byteCount;
    // Emptied here rather than in run(), so that the buffer is only ever touched on the GUI
    // thread: replies are judged there too.
    transferBuffer.clear();
}

void QWorkThread::stop()
{
    requestInterruption();
    std::lock_guard<std::mutex> locker(replyLock);
    replyArrived.notify_all();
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
        // run() waits while the state is not final, so a chunk counts as done only once it is
        // in the buffer.
        transferBuffer.append(payload);
        replyState.store(Accepted, std::memory_order_release);
    }
    std::lock_guard<std::mutex> locker(replyLock);
    replyArrived.notify_all();
}

int QWorkThread::waitForReply()
{
    QElapsedTimer waited;
    waited.start();
    std::unique_lock<std::mutex> locker(replyLock);
    for (;;) {
        const int state = replyState.load(std::memory_order_acquire);
        if (state == Accepted || state == Rejected)
            return state;
        const qint64 left = replyTimeoutMs - waited.elapsed();
        if (isInterruptionRequested() || left <= 0)
            return Waiting;
        replyArrived.wait_for(locker, std::chrono::milliseconds(left));
    }
}

void QWorkThread::finish(Outcome outcome)
{
    replyState.store(Idle);
    send(sysex::endOfTransfer());
    // The module gets a moment to close the transfer before anything else is asked of it.
    QThread::msleep(100);
    // Last: whoever reads the outcome sees everything this run did.
    result.store(outcome, std::memory_order_release);
}

void QWorkThread::run()
{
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
