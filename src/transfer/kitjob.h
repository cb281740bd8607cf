#pragma once

#include "model/kitbackup.h"
#include "transfer/qworkthread.h"

#include <QObject>
#include <memory>

class Alarm;
class Clock;

/// Moves kits between the module and files, one kit after another, through whoever talks to
/// the module: the job asks for each kit read and kit save by a signal and is told the
/// answers. A failed read is asked for once more; any other failure ends the job.
class KitJob : public QObject
{
    Q_OBJECT

public:
    enum class Result { Running, Succeeded, Failed, Cancelled };

    /// As long as the transfer worker waits for its replies before it gives up.
    static constexpr int defaultAnswerTimeoutMs =
            QWorkThread::replyTimeoutMs * QWorkThread::maxTimeouts;

    explicit KitJob(int total, QObject *parent = nullptr);
    ~KitJob() override;

    void start();
    /// Ends the job once the kit under way is done.
    void cancel();
    /// How long to wait for the module to start a transfer or to answer a save.
    void setAnswerTimeout(int milliseconds) { answerTimeoutMs = milliseconds; }
    /// What the job times its waits by; the system clock unless a test says otherwise. Set
    /// before start().
    void setClock(Clock &clock);

    Result result() const { return outcome; }
    int total() const { return kitTotal; }
    /// Kits the job has finished with, all of them done whole.
    int doneCount() const { return done; }
    /// Why the job failed, as one sentence.
    QString failure() const { return failureText; }
    /// One line on what the job achieved, for the end of the log.
    virtual QString report() const = 0;

    // What the module answered.
    void transferStarted();
    void transferEnded(QWorkThread::Outcome outcome, const QByteArray &data);
    void saveAnswered(bool ok);

signals:
    void readRequested(int slot);
    void saveRequested(const QByteArray &record);
    /// Kit `current` of `total`, counted from 1, is under way.
    void progressed(int current, int total);
    void logLine(const QString &line);
    /// A kit was moved whole: read and written to its file, or saved and read back.
    void kitMoved(const MovedKit &moved);
    void finished();

protected:
    /// Starts on the job's kit `index`.
    virtual void beginKit(int index) = 0;
    /// A whole kit record read from the slot last asked for.
    virtual void kitRead(const QByteArray &record) = 0;
    /// The module saved the record last sent.
    virtual void kitSaved() { }

    void readKit(int slot);
    void saveKit(int slot, const QByteArray &record);
    /// The current kit is done: on to the next, or the end.
    void kitDone();
    void fail(const QString &reason);
    int currentIndex() const { return current; }

private:
    enum class Waiting { Nothing, TransferStart, TransferEnd, SaveResult };

    void requestRead();
    void readFailed(const QString &reason);
    void answerTimedOut();
    void beginAt(int index);
    void finish(Result result);

    int kitTotal;
    int current = 0;
    int done = 0;
    int slot = 0; // of the read or save under way
    int readAttempts = 0;
    bool cancelRequested = false;
    Waiting waiting = Waiting::Nothing;
    Result outcome = Result::Running;
    QString failureText;
    int answerTimeoutMs = defaultAnswerTimeoutMs;
    std::unique_ptr<Alarm> answerTimer;
};
