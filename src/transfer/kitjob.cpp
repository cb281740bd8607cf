/*
 * Runs kits one after another as a state machine. start() calls beginAt(), which calls the
 * subclass's beginKit(). readKit() and saveKit() emit a request, set `waiting` and start the
 * alarm. An answer counts only in its matching `waiting` state. The subclass calls kitDone() to go
 * on to the next kit or to finish.
 */
#include "transfer/kitjob.h"

#include "model/kitrecord.h"
#include "transfer/clock.h"

// A negative total is treated as zero, so start() then finishes at once as Succeeded.
KitJob::KitJob(int total, QObject *parent) : QObject(parent), kitTotal(std::max(total, 0))
{
    setClock(systemClock());
}

KitJob::~KitJob() = default;

void KitJob::setClock(Clock &clock)
{
    // The alarm belongs to the job and calls back into it. Calling setClock() again replaces the
    // previous alarm.
    answerTimer = clock.alarm([this] { answerTimedOut(); });
}

void KitJob::start()
{
    if (kitTotal == 0)
        finish(Result::Succeeded);
    else
        beginAt(0);
}

void KitJob::cancel()
{
    cancelRequested = true;
}

void KitJob::beginAt(int index)
{
    current = index;
    emit progressed(index + 1, kitTotal);
    beginKit(index);
}

void KitJob::readKit(int readSlot)
{
    slot = readSlot;
    // With the reset here and the increment in requestRead(), a kit is read at most twice: the
    // first failure leaves readAttempts at 1 and retries, and the second leaves it at 2 and fails.
    readAttempts = 0;
    requestRead();
}

void KitJob::requestRead()
{
    ++readAttempts;
    waiting = Waiting::TransferStart;
    answerTimer->start(answerTimeoutMs);
    emit readRequested(slot);
}

void KitJob::saveKit(int saveSlot, const QByteArray &record)
{
    slot = saveSlot;
    waiting = Waiting::SaveResult;
    answerTimer->start(answerTimeoutMs);
    emit saveRequested(record);
}

void KitJob::transferStarted()
{
    if (waiting != Waiting::TransferStart)
        return;
    // From here on the worker times out by itself.
    answerTimer->stop();
    waiting = Waiting::TransferEnd;
}

void KitJob::transferEnded(QWorkThread::Outcome transfer, const QByteArray &data)
{
    // An end is also taken while still waiting for the start, in case the start notice never came.
    if (waiting != Waiting::TransferStart && waiting != Waiting::TransferEnd)
        return;
    switch (transfer) {
    case QWorkThread::Outcome::Completed:
        break;
    case QWorkThread::Outcome::TimedOut:
        return readFailed(tr("the transfer timed out"));
    case QWorkThread::Outcome::Garbled:
        return readFailed(tr("the module sent damaged data"));
    case QWorkThread::Outcome::OutOfStep:
        return readFailed(tr("the module's replies got out of step"));
    case QWorkThread::Outcome::Stopped:
        // A stop is not retried: it ends the job at once.
        return fail(tr("Kit %1 could not be read: the transfer was stopped.").arg(slot + 1));
    }
    if (data.size() != KitRecord::Size)
        return readFailed(tr("%1 bytes came instead of %2").arg(data.size()).arg(KitRecord::Size));
    // A backup of bytes that no kit file reader takes could never be restored.
    if (!hasKitMagic(data))
        return readFailed(tr("what came is not a kit"));
    answerTimer->stop();
    waiting = Waiting::Nothing;
    kitRead(data);
}

void KitJob::saveAnswered(bool ok)
{
    if (waiting != Waiting::SaveResult)
        return;
    answerTimer->stop();
    waiting = Waiting::Nothing;
    if (ok)
        kitSaved();
    else
        fail(tr("Kit %1 could not be saved: the module reported a failure.").arg(slot + 1));
}

void KitJob::readFailed(const QString &reason)
{
    answerTimer->stop();
    waiting = Waiting::Nothing;
    // A cancel takes effect here, instead of starting the retry.
    if (cancelRequested)
        return finish(Result::Cancelled);
    if (readAttempts < 2) {
        emit logLine(tr("Kit %1: %2; reading it again.").arg(slot + 1).arg(reason));
        return requestRead();
    }
    fail(tr("Kit %1 could not be read: %2.").arg(slot + 1).arg(reason));
}

void KitJob::answerTimedOut()
{
    if (waiting == Waiting::TransferStart) {
        readFailed(tr("the module did not answer"));
    } else if (waiting == Waiting::SaveResult) {
        waiting = Waiting::Nothing;
        fail(tr("Kit %1 could not be saved: the module did not answer.").arg(slot + 1));
    }
}

void KitJob::kitDone()
{
    // The count is raised before the cancel check, so a cancelled job still counts the kit it had
    // just finished.
    ++done;
    if (cancelRequested)
        finish(Result::Cancelled);
    else if (current + 1 >= kitTotal)
        finish(Result::Succeeded);
    else
        beginAt(current + 1);
}

void KitJob::fail(const QString &reason)
{
    failureText = reason;
    finish(Result::Failed);
}

void KitJob::finish(Result result)
{
    // Clearing `waiting` makes any late answer from the module be ignored.
    answerTimer->stop();
    waiting = Waiting::Nothing;
    outcome = result;
    emit finished();
}
