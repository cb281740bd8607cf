/*
 * Runs BackupJob and RestoreJob against ScriptedModule, which stands in for the module and the
 * link to it. When a job emits readRequested or saveRequested, the scripted module records the
 * request as "read n" or "save n" (n is the slot plus one). It later calls
 * transferStarted/transferEnded or saveAnswered from the event loop, with whatever failure its
 * script names. drive() spins the event loop and moves the job's ManualClock only when no answer
 * is pending, so an unanswered request ends in the job's own time-out. Each test gets a fresh
 * temporary folder from init().
 */
#include "model/kitfile.h"
#include "support/manualclock.h"
#include "transfer/backupjob.h"
#include "transfer/restorejob.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray kitBytes(quint32 kitNumber, const QString &name)
{
    KitRecord kit;
    kit.magic = KitRecord::Magic;
    kit.kitNumber = kitNumber;
    // The volume depends on the kit number, so records for different slots never compare equal.
    kit.pads[16].volume = quint8(100 + kitNumber);
    setKitName(kit, name);
    return encodeKitRecord(kit);
}

// How the module answers one request.
enum class Answer {
    Whole, ///< a read completes with the slot's kit; a save succeeds and stores the record
    Silent, ///< nothing comes back
    // Read answers from TimedOut through Stopped end the transfer with the matching QWorkThread
    // outcome and the slot's data.
    TimedOut,
    Garbled,
    OutOfStep,
    Stopped,
    Short, ///< a read delivers 235 bytes
    NotAKit, ///< a read delivers 236 bytes without the kit magic
    Refused, ///< a save fails
    Altered, ///< a save succeeds but stores the record with its last byte changed
};

// The module's side of a job without MIDI: it answers each read and save as scripted, later,
// from the event loop, as the real link does. The job's time-outs run on a clock of its own.
class ScriptedModule : public QObject
{
public:
    // The job's time-outs run on the module's ManualClock, so only drive() can make them fire.
    explicit ScriptedModule(KitJob *kitJob) : job(kitJob)
    {
        connect(job, &KitJob::readRequested, this, &ScriptedModule::read);
        connect(job, &KitJob::saveRequested, this, &ScriptedModule::save);
        connect(job, &KitJob::logLine, this, [this](const QString &line) { log << line; });
        connect(job, &KitJob::progressed, this,
                [this](int current, int total) { progress << qMakePair(current, total); });
        job->setClock(clock);
    }

    /// Runs the job to its end; the clock moves on only while no answer is on its way.
    void drive()
    {
        while (job->result() == KitJob::Result::Running) {
            QCoreApplication::processEvents();
            // An answer already queued must arrive before any time-out, so the clock waits for it.
            if (job->result() != KitJob::Result::Running || pending > 0)
                continue;
            // A negative value means no alarm is set. A job still running with nothing pending and
            // no alarm would spin forever, so the test fails there instead.
            const int next = clock.nextAlarmIn();
            QVERIFY2(next >= 0, "the job waits for nothing");
            clock.advance(next);
        }
    }
    void runToEnd()
    {
        job->start();
        drive();
    }

    QList<QByteArray> kits;
    QList<Answer> script; ///< answers in order; Whole once it runs out
    QStringList requests;
    QStringList log;
    QList<QPair<int, int>> progress;

private:
    Answer next() { return script.isEmpty() ? Answer::Whole : script.takeFirst(); }

    void read(int slot)
    {
        requests << QStringLiteral("read %1").arg(slot + 1);
        const Answer answer = next();
        // A silent answer never raises pending, which lets drive() advance the clock to the job's
        // time-out.
        if (answer == Answer::Silent)
            return;
        ++pending;
        // The job is the context object, so the answer comes from the event loop after read()
        // returns, and it is dropped if the job is destroyed first.
        QTimer::singleShot(0, job, [this, answer, slot] {
            --pending;
            job->transferStarted();
            // A slot the script holds no kit for yields an empty record.
            QByteArray data = kits.value(slot);
            QWorkThread::Outcome outcome = QWorkThread::Outcome::Completed;
            if (answer == Answer::TimedOut)
                outcome = QWorkThread::Outcome::TimedOut;
            else if (answer == Answer::Garbled)
                outcome = QWorkThread::Outcome::Garbled;
            else if (answer == Answer::OutOfStep)
                outcome = QWorkThread::Outcome::OutOfStep;
            else if (answer == Answer::Stopped)
                outcome = QWorkThread::Outcome::Stopped;
            else if (answer == Answer::Short)
                data.chop(1);
            else if (answer == Answer::NotAKit)
                data[0] = 'X';
            job->transferEnded(outcome, data);
        });
    }

    void save(const QByteArray &record)
    {
        // The slot is taken from the record itself, so the record decides which kit it overwrites.
        const int slot = int(decodeKitRecord(record).kitNumber);
        requests << QStringLiteral("save %1").arg(slot + 1);
        const Answer answer = next();
        if (answer == Answer::Silent)
            return;
        // A refused save stores nothing. An altered save stores the record with byte 235, its
        // last, replaced.
        if (answer != Answer::Refused) {
            kits[slot] = record;
            if (answer == Answer::Altered)
                kits[slot][235] = '!';
        }
        ++pending;
        QTimer::singleShot(0, job, [this, answer] {
            --pending;
            job->saveAnswered(answer != Answer::Refused);
        });
    }

    KitJob *job;
    ManualClock clock;
    // drive() checks this count before it moves the clock.
    int pending = 0; // answers on their way
};

} // namespace

Q_DECLARE_METATYPE(Answer)

// Backup and restore as state machines, against a scripted module.
class TestKitJobs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void backupWritesEveryKitToItsSlot();
    void backupReadFailures_data();
    void backupReadFailures();
    void cancelStopsAfterTheKitUnderWay();
    void backupThatCannotWriteStops();
    void restoreSavesAndVerifiesEachKit();
    void restoreStopsAtTheFirstFailure_data();
    void restoreStopsAtTheFirstFailure();
    void answersNobodyWaitsForAreIgnored();

private:
    // Hidden files are listed too, so a leftover temporary file from a failed write would show up.
    QStringList backupFiles() const
    {
        return QDir(dir->path()).entryList(QDir::Files | QDir::Hidden);
    }
    QByteArray fileBytes(const QString &name) const
    {
        QFile file(dir->filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QList<RestoreItem> items(const QList<QByteArray> &records) const
    {
        QList<RestoreItem> list;
        for (const QByteArray &record : records)
            list << RestoreItem{ QStringLiteral("x.kit"), decodeKitRecord(record) };
        return list;
    }

    std::unique_ptr<QTemporaryDir> dir;
    // Slot 1's record claims kit number 77 and slot 2's has an empty name. This exercises a job
    // that trusts the slot over the record and names a file when the kit has no name.
    const QList<QByteArray> moduleKits{ kitBytes(0, "Rock Hall"), kitBytes(77, "AC/DC"),
        kitBytes(2, "") };
};

void TestKitJobs::init()
{
    dir = std::make_unique<QTemporaryDir>();
}

void TestKitJobs::backupWritesEveryKitToItsSlot()
{
    BackupJob job(dir->path(), 3);
    ScriptedModule module(&job);
    module.kits = moduleKits;
    module.runToEnd();

    QCOMPARE(job.result(), KitJob::Result::Succeeded);
    QCOMPARE(module.requests, QStringList({ "read 1", "read 2", "read 3" }));
    QCOMPARE(module.progress, (QList<QPair<int, int>>{ { 1, 3 }, { 2, 3 }, { 3, 3 } }));
    // The file names show how names are derived. A '/' becomes a space, as in "AC DC", and an
    // empty name becomes "Kit", as in "03 Kit.kit".
    QCOMPARE(backupFiles(), QStringList({ "01 Rock Hall.kit", "02 AC DC.kit", "03 Kit.kit" }));
    QCOMPARE(fileBytes("01 Rock Hall.kit"), moduleKits[0]);
    // Whatever slot the module wrote into the record, the file belongs to the slot it came from.
    QCOMPARE(decodeKitRecord(fileBytes("02 AC DC.kit")).kitNumber, 1u);
    // Only the first 8 bytes may differ, and the kit number is among them.
    QCOMPARE(fileBytes("02 AC DC.kit").mid(8), moduleKits[1].mid(8));
    QCOMPARE(job.report(), "3 kits saved to " + dir->path() + '.');
    QVERIFY(module.log.isEmpty());
}

void TestKitJobs::backupReadFailures_data()
{
    QTest::addColumn<QList<Answer>>("script");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("failure"); // empty when the backup succeeds
    QTest::addColumn<QStringList>("requests");

    const QString again = QStringLiteral("Kit 2: %1; reading it again.");
    // After one failed read, kit 2 is read again and the backup goes on to kit 3.
    const QStringList all{ "read 1", "read 2", "read 2", "read 3" };
    const QStringList stopped{ "read 1", "read 2", "read 2" };
    QTest::newRow("timed out once")
            << QList<Answer>{ Answer::Whole, Answer::TimedOut }
            << QStringList{ again.arg("the transfer timed out") } << QString() << all;
    QTest::newRow("silent once") << QList<Answer>{ Answer::Whole, Answer::Silent }
                                 << QStringList{ again.arg("the module did not answer") }
                                 << QString() << all;
    // Each failure reason is logged only for the first attempt. A second failure becomes the job's
    // failure, with its own reason, and no third read is made.
    QTest::newRow("short, then silent")
            << QList<Answer>{ Answer::Whole, Answer::Short, Answer::Silent }
            << QStringList{ again.arg("235 bytes came instead of 236") }
            << "Kit 2 could not be read: the module did not answer." << stopped;
    QTest::newRow("damaged twice")
            << QList<Answer>{ Answer::Whole, Answer::Garbled, Answer::Garbled }
            << QStringList{ again.arg("the module sent damaged data") }
            << "Kit 2 could not be read: the module sent damaged data." << stopped;
    QTest::newRow("out of step twice")
            << QList<Answer>{ Answer::Whole, Answer::OutOfStep, Answer::OutOfStep }
            << QStringList{ again.arg("the module's replies got out of step") }
            << "Kit 2 could not be read: the module's replies got out of step." << stopped;
    QTest::newRow("not a kit twice")
            << QList<Answer>{ Answer::Whole, Answer::NotAKit, Answer::NotAKit }
            << QStringList{ again.arg("what came is not a kit") }
            << "Kit 2 could not be read: what came is not a kit." << stopped;
    // A stopped transfer fails at once: no retry, and nothing logged.
    QTest::newRow("stopped is not retried")
            << QList<Answer>{ Answer::Whole, Answer::Stopped } << QStringList{}
            << "Kit 2 could not be read: the transfer was stopped."
            << QStringList{ "read 1", "read 2" };
}

void TestKitJobs::backupReadFailures()
{
    QFETCH(QList<Answer>, script);
    QFETCH(QStringList, log);
    QFETCH(QString, failure);
    QFETCH(QStringList, requests);
    BackupJob job(dir->path(), 3);
    ScriptedModule module(&job);
    module.kits = moduleKits;
    module.script = script;
    module.runToEnd();

    QCOMPARE(module.requests, requests);
    QCOMPARE(module.log, log);
    QCOMPARE(job.failure(), failure);
    if (failure.isEmpty()) {
        QCOMPARE(job.result(), KitJob::Result::Succeeded);
        QCOMPARE(backupFiles().size(), 3);
    } else {
        // Only the kit read before the failure is there, whole.
        QCOMPARE(job.result(), KitJob::Result::Failed);
        QCOMPARE(backupFiles(), QStringList{ "01 Rock Hall.kit" });
        QCOMPARE(job.report(), "Backup stopped: 1 of 3 kits saved to " + dir->path() + '.');
    }
}

void TestKitJobs::cancelStopsAfterTheKitUnderWay()
{
    BackupJob job(dir->path(), 3);
    ScriptedModule module(&job);
    module.kits = moduleKits;
    // The cancel comes as kit 2 is reported done. The job stops before reading kit 3 and keeps
    // both files.
    connect(&job, &KitJob::progressed, &job, [&job](int current) {
        if (current == 2)
            job.cancel();
    });
    module.runToEnd();
    QCOMPARE(job.result(), KitJob::Result::Cancelled);
    QCOMPARE(backupFiles(), QStringList({ "01 Rock Hall.kit", "02 AC DC.kit" }));
    QCOMPARE(job.report(), "Backup cancelled: 2 of 3 kits saved to " + dir->path() + '.');

    // A cancel while a read fails does not wait for the second try.
    BackupJob stalled(dir->path(), 3);
    ScriptedModule silent(&stalled);
    silent.script = { Answer::Silent };
    stalled.start();
    // The cancel lands while the first read waits unanswered. drive() then finds the job already
    // ended, so no time-out or retry ever follows.
    stalled.cancel();
    silent.drive();
    QCOMPARE(stalled.result(), KitJob::Result::Cancelled);
    QCOMPARE(silent.requests, QStringList{ "read 1" });
    QCOMPARE(stalled.doneCount(), 0);
}

void TestKitJobs::backupThatCannotWriteStops()
{
    const QString missing = dir->filePath("gone");
    // The target folder does not exist, so the first kit's write fails right after its read.
    BackupJob job(missing, 3);
    ScriptedModule module(&job);
    module.kits = moduleKits;
    module.runToEnd();
    QCOMPARE(job.result(), KitJob::Result::Failed);
    QCOMPARE(job.failure(), "Kit 1 could not be written to " + missing + "/01 Rock Hall.kit.");
    QCOMPARE(module.requests, QStringList{ "read 1" });
}

void TestKitJobs::restoreSavesAndVerifiesEachKit()
{
    const QList<QByteArray> files{ kitBytes(2, "New Three"), kitBytes(0, "New One") };
    RestoreJob job(items(files));
    ScriptedModule module(&job);
    module.kits = moduleKits;
    module.runToEnd();

    QCOMPARE(job.result(), KitJob::Result::Succeeded);
    // Kits are restored in list order, and each save is followed by a read-back of the same slot
    // before the next kit.
    QCOMPARE(module.requests, QStringList({ "save 3", "read 3", "save 1", "read 1" }));
    QCOMPARE(module.log,
            QStringList({ "Kit 3 restored and verified.", "Kit 1 restored and verified." }));
    // Slot 1 was never in the restore list and is left as it was.
    QCOMPARE(module.kits, (QList<QByteArray>{ files[1], moduleKits[1], files[0] }));
    QCOMPARE(job.report(), QStringLiteral("2 kits restored and verified."));
}

void TestKitJobs::restoreStopsAtTheFirstFailure_data()
{
    QTest::addColumn<QList<Answer>>("script");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QStringList>("requests");

    QTest::newRow("save refused") << QList<Answer>{ Answer::Refused }
                                  << "Kit 3 could not be saved: the module reported a failure."
                                  << QStringList{ "save 3" };
    QTest::newRow("save unanswered")
            << QList<Answer>{ Answer::Silent }
            << "Kit 3 could not be saved: the module did not answer." << QStringList{ "save 3" };
    // The module reports success but stores a changed record. Only the read-back comparison can
    // catch it.
    QTest::newRow("kept something else")
            << QList<Answer>{ Answer::Altered }
            << "Kit 3 was saved, but the module holds something else (kit name differs)."
            << QStringList{ "save 3", "read 3" };
    // Whole answers the save, and then both read-backs fail. The failure names the last reason,
    // the time-out.
    QTest::newRow("read back fails twice")
            << QList<Answer>{ Answer::Whole, Answer::Garbled, Answer::TimedOut }
            << "Kit 3 could not be read: the transfer timed out."
            << QStringList{ "save 3", "read 3", "read 3" };
}

void TestKitJobs::restoreStopsAtTheFirstFailure()
{
    QFETCH(QList<Answer>, script);
    QFETCH(QString, failure);
    QFETCH(QStringList, requests);
    RestoreJob job(items({ kitBytes(2, "New Three"), kitBytes(0, "New One") }));
    ScriptedModule module(&job);
    module.kits = moduleKits;
    module.script = script;
    module.runToEnd();

    QCOMPARE(job.result(), KitJob::Result::Failed);
    QCOMPARE(job.failure(), failure);
    QCOMPARE(module.requests, requests); // the second kit is never touched
    // The first failure stops the job before the second kit, so slot 0 keeps its old record.
    QCOMPARE(module.kits[0], moduleKits[0]);
    QCOMPARE(job.report(), QStringLiteral("Restore stopped: 0 of 2 kits restored and verified."));
}

void TestKitJobs::answersNobodyWaitsForAreIgnored()
{
    RestoreJob job(items({ kitBytes(2, "New Three") }));
    ScriptedModule module(&job);
    module.kits = moduleKits;
    // The save goes unanswered by the script, so the test plays the module's answers itself.
    module.script = { Answer::Silent };
    job.start();
    // Waiting for the save result: a transfer is not what was asked for.
    job.transferStarted();
    // The job is waiting for a save result, so a transfer ending now must not move it on.
    job.transferEnded(QWorkThread::Outcome::Completed, moduleKits[2]);
    QCOMPARE(job.result(), KitJob::Result::Running);
    // The save is accepted, so the job reads slot 3 back. The silent save never stored anything,
    // so the read-back returns the old slot-2 record, kitBytes(2, ""), and the job fails.
    job.saveAnswered(true);
    QTRY_COMPARE(module.requests, QStringList({ "save 3", "read 3" }));
    QTRY_COMPARE(job.result(), KitJob::Result::Failed); // kitBytes(2, "") is not what was sent
    // After the end, nothing moves it.
    job.saveAnswered(true);
    // Once the job has ended, answers change neither its result nor the requests it makes.
    job.transferEnded(QWorkThread::Outcome::Completed, kitBytes(2, "New Three"));
    QCOMPARE(job.result(), KitJob::Result::Failed);
    QCOMPARE(module.requests.size(), 2);
}

QTEST_MAIN(TestKitJobs)
#include "tst_kitjobs.moc"
