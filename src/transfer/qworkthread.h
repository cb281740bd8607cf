#pragma once

#include <QByteArray>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <mutex>

class Clock;
class MidiLine;

/// Reads a block of the module's memory in checked chunks of at most 32 bytes on a thread of
/// its own. Chunk replies carry no address, so the worker counts replies against requests:
/// one reply too many means a reply was taken for the wrong chunk, and the whole block is read
/// again, once.
class QWorkThread : public QThread
{
    Q_OBJECT

public:
    /// How the last transfer ended.
    enum class Outcome { Completed, TimedOut, Garbled, Stopped, OutOfStep };
    Q_ENUM(Outcome)

    /// How long the worker waits for an acceptable reply before it asks again, how often it
    /// asks before it gives up, and how many damaged replies in a row it takes.
    static constexpr int replyTimeoutMs = 2000;
    static constexpr int maxTimeouts = 3;
    static constexpr int maxRejectsInARow = 10;
    /// Shortest quiet time after the last chunk in which a stray reply would still show.
    static constexpr int minQuietMs = 100;

    /// Asks through `line`; the replies come through onMessage().
    explicit QWorkThread(MidiLine *line, QObject *parent = nullptr);
    /// To be destroyed only once the worker has ended (QThread insists on it).
    ~QWorkThread() override;

    /// Where the next transfer starts and how many bytes it fetches. Called on the GUI thread
    /// while the worker is not running.
    void setTransfer(quint32 startAddress, int byteCount);
    /// Bytes the last transfer was asked to fetch.
    int requestedBytes() const { return requested; }
    /// Valid once finished() has been emitted.
    Outcome outcome() const { return result.load(std::memory_order_acquire); }
    /// The bytes of the last transfer, in address order; whole only when it Completed. Valid
    /// once finished() has been emitted.
    QByteArray data() const;
    /// Asks a running transfer to end as soon as possible; returns at once.
    void stop();
    /// What the worker waits through; the system clock unless a test says otherwise. Set
    /// while the worker is not running.
    void setClock(Clock &clock) { waitClock = &clock; }
    /// Judges one message from the module; any thread. Chunk replies only: it ignores the rest.
    void onMessage(const QByteArray &message);

signals:
    void setProgressBarRange(int minimum, int maximum);
    void setProgressBarValue(int value);
    /// A stray reply spoilt the first reading; the block is being read again.
    void readingAgain();

protected:
    void run() override;

private:
    enum class Verdict { None, Accepted, Rejected };
    enum class Report { Range, Value, ReadingAgain };

    void send(const QByteArray &message);
    /// Emits one of the signals from the worker's thread; they are queued to the GUI thread.
    /// Out of line, so that the race checker's suppression can name it (tests/sanitizers).
    Q_NEVER_INLINE void postToGui(Report report, int value);
    /// Reads the whole block once; false when the replies got out of step with the requests.
    bool readPass(Outcome *failure);
    /// Asks for one chunk and waits until the slot has judged a reply, the time is up or a
    /// stop is asked for.
    Verdict requestChunk(quint32 address, int size, QByteArray *payload);
    /// Waits until every request has had its reply, or `quietMs` pass without one; requests
    /// still unanswered then count as lost. False when more replies came than requests went.
    bool settle(int quietMs);
    /// Requests still waiting for their reply; below 0 when replies came that nobody asked
    /// for. Under replyLock.
    int unanswered() const { return requestsSent - requestsLost - repliesSeen; }
    /// Under replyLock.
    void restartCount();
    void finish(Outcome outcome);
    /// Orders everything the last run did before what the calling thread does next.
    void syncWithLastRun() const;

    quint32 startAddress = 0;
    int requested = 0;
    QByteArray collected; // written by the worker; read by others only after it ended
    // Stored last by the worker, read on the GUI thread after finished(). Without it, only
    // QThread::wait() and Qt's event queue would order the worker's accesses before the GUI
    // thread's, through locking inside Qt that neither promises nor shows to race checkers.
    std::atomic<Outcome> result{ Outcome::Completed };
    MidiLine *line;
    Clock *waitClock;

    // Shared between the worker and the slot, under replyLock. Standard primitives rather than
    // QMutex/QWaitCondition, whose locking lives in Qt's library where ThreadSanitizer cannot
    // see it.
    std::mutex replyLock;
    std::condition_variable replyArrived;
    bool active = false; // a transfer runs: replies are counted
    bool waiting = false; // a request waits for its reply
    int expectedSize = 0;
    int requestsSent = 0;
    int repliesSeen = 0;
    int requestsLost = 0; // never answered within the quiet time
    Verdict verdict = Verdict::None;
    QByteArray pendingPayload;
};
