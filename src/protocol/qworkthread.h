#pragma once

#include <QThread>
#include <atomic>
#include <condition_variable>
#include <mutex>

class QMidiIn;
class QMidiMessage;
class QMidiOut;

/// Reads a block of the module's memory in checked chunks of at most 32 bytes on a thread of
/// its own, appending them to `transferBuffer`.
class QWorkThread : public QThread
{
    Q_OBJECT

public:
    /// How the last transfer ended.
    enum class Outcome { Completed, TimedOut, Garbled, Stopped };

    /// How long the worker waits for an acceptable reply before it asks again, how often it
    /// asks before it gives up, and how many damaged replies in a row it takes.
    static constexpr int replyTimeoutMs = 2000;
    static constexpr int maxTimeouts = 3;
    static constexpr int maxRejectsInARow = 10;

    QWorkThread(QMidiIn *in, QMidiOut *out, QObject *parent = nullptr);
    /// To be destroyed only once the worker has ended (QThread insists on it).
    ~QWorkThread() override;

    /// Where the next transfer starts and how many bytes it fetches; empties `transferBuffer`.
    /// Called on the GUI thread while the worker is not running.
    void setTransfer(quint32 startAddress, int byteCount);
    /// Bytes the last transfer was asked to fetch.
    int requestedBytes() const { return requested; }
    /// Valid once finished() has been emitted.
    Outcome outcome() const { return result.load(std::memory_order_acquire); }
    /// Asks a running transfer to end as soon as possible; returns at once.
    void stop();

signals:
    void setProgressBarRange(int minimum, int maximum);
    void setProgressBarValue(int value);

private slots:
    void on_midi_message_received(QMidiMessage *message);

protected:
    void run() override;

private:
    enum ReplyState { Waiting = 0, Accepted = 1, Rejected = -1, Idle = 2, Storing = 3 };

    void send(const QByteArray &message);
    /// Waits until the slot has judged a reply, the time is up or a stop is asked for.
    int waitForReply();
    void finish(Outcome outcome);
    /// Orders everything the last run did before what the calling thread does next.
    void syncWithLastRun() const;

    quint32 startAddress = 0;
    int remainingBytes = 0;
    int requested = 0;
    // Stored last by the worker, read on the GUI thread after finished(). Without it, only
    // QThread::wait() and Qt's event queue would order the worker's accesses before the GUI
    // thread's, through locking inside Qt that neither promises nor shows to race checkers.
    std::atomic<Outcome> result{ Outcome::Completed };
    QMidiIn *midiInPort;
    QMidiOut *midiOutPort;
    // Set to Waiting by run() before each request; the slot moves it on only from Waiting, so
    // a reply nobody waits for (late, doubled, or from an idle worker) changes nothing.
    std::atomic<int> replyState{ Idle };
    // Standard primitives rather than QMutex/QWaitCondition, whose locking lives in Qt's library
    // where ThreadSanitizer cannot see it.
    std::mutex replyLock;
    std::condition_variable replyArrived;
};
