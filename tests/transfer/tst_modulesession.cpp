#include "model/sysex.h"
#include "support/fakeline.h"
#include "support/manualclock.h"
#include "transfer/backupjob.h"
#include "transfer/modulesession.h"
#include "virtualmodule.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <mutex>

// What each message from the module means, the same for the window and the command line:
// against the virtual module in-process, on a clock that moves only when the test says.
class TestModuleSession : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void answersOutsideTransfersAreReported();
    void identifyAsksTwiceThenGivesUp_data();
    void identifyAsksTwiceThenGivesUp();
    void transfersNobodyAskedForFollowThePolicy_data();
    void transfersNobodyAskedForFollowThePolicy();
    void messagesDuringATransferAreLeftToTheWorker();
    void aTransferLastsUntilItsEndIsHandedOn();
    void aJobGetsItsOwnAnswersAndKeepsTheSessionBusy();

private:
    /// Hands the module's answers over and moves the clock on while the worker waits, until
    /// `done`.
    void runUntil(const std::function<bool()> &done);

    ModuleOptions options;
    std::unique_ptr<VirtualModule> module;
    std::mutex moduleLock; // the GUI thread and the worker both send
    std::unique_ptr<ManualClock> clock;
    std::unique_ptr<FakeLine> line;
    std::unique_ptr<ModuleSession> session;
};

void TestModuleSession::init()
{
    qRegisterMetaType<sysex::TransferHeader>();
    qRegisterMetaType<QWorkThread::Outcome>();
    qRegisterMetaType<KitJob *>();
    module = std::make_unique<VirtualModule>(options);
    clock = std::make_unique<ManualClock>();
    // As the input port delivers: the worker judges first, then the session.
    line = std::make_unique<FakeLine>([this](const QByteArray &message) {
        session->worker()->onMessage(message);
        session->handle(message);
    });
    line->setResponder([this](const QByteArray &message) {
        std::lock_guard<std::mutex> locker(moduleLock);
        return module->receive(message);
    });
    session = std::make_unique<ModuleSession>(line.get());
    session->setClock(*clock);
}

void TestModuleSession::cleanup()
{
    session.reset();
    line.reset();
}

void TestModuleSession::runUntil(const std::function<bool()> &done)
{
    while (!done()) {
        line->pump();
        QCoreApplication::processEvents();
        if (clock->waiting() > 0)
            clock->advance(10);
        else
            QThread::yieldCurrentThread();
    }
}

void TestModuleSession::answersOutsideTransfersAreReported()
{
    QSignalSpy identified(session.get(), &ModuleSession::unaskedIdentifyReply);
    QSignalSpy saved(session.get(), &ModuleSession::saveAnswered);
    QSignalSpy applied(session.get(), &ModuleSession::applyAnswered);
    QSignalSpy reset(session.get(), &ModuleSession::resetAnswered);
    session->handle(sysex::identifyReply(1, {}));
    session->handle(sysex::saveResult(0x01));
    session->handle(sysex::applyResult(0x00));
    session->handle(sysex::resetReply());
    session->handle(QByteArray::fromHex("f0430000f7")); // another maker's: nothing
    QCOMPARE(identified.count(), 1);
    QCOMPARE(identified[0][0].value<sysex::ModuleIdentity>().model, 1);
    QCOMPARE(saved, (QList<QList<QVariant>>{ { false } }));
    QCOMPARE(applied, (QList<QList<QVariant>>{ { true } }));
    QCOMPARE(reset.count(), 1);
    QVERIFY(!session->busy());
}

void TestModuleSession::identifyAsksTwiceThenGivesUp_data()
{
    QTest::addColumn<int>("unanswered"); // requests the module lets pass without an answer
    QTest::addColumn<int>("requests"); // Identify requests sent in all
    QTest::addColumn<bool>("replied");
    QTest::newRow("answered at once") << 0 << 1 << true;
    QTest::newRow("answered when asked again") << 1 << 2 << true;
    QTest::newRow("never answered") << 2 << 2 << false;
}

void TestModuleSession::identifyAsksTwiceThenGivesUp()
{
    QFETCH(int, unanswered);
    QFETCH(int, requests);
    QFETCH(bool, replied);
    int ignored = 0;
    line->setResponder([this, &ignored, unanswered](const QByteArray &message) {
        if (message == sysex::identifyRequest() && ignored < unanswered) {
            ++ignored;
            return QList<QByteArray>();
        }
        return module->receive(message);
    });
    QSignalSpy answered(session.get(), &ModuleSession::identifyReplied);
    QSignalSpy unasked(session.get(), &ModuleSession::unaskedIdentifyReply);
    QSignalSpy gaveUp(session.get(), &ModuleSession::identifyUnanswered);
    session->identify();
    for (int ms = 0; ms < 3 * ModuleSession::identifyTimeoutMs; ms += 100) {
        line->pump();
        clock->advance(100);
    }
    line->pump();
    QCOMPARE(line->sent(), QVector<QByteArray>(requests, sysex::identifyRequest()).toList());
    QCOMPARE(answered.count(), replied ? 1 : 0);
    QCOMPARE(gaveUp.count(), replied ? 0 : 1);
    QCOMPARE(unasked.count(), 0);
    // It answers only once: a second reply was asked for by someone else.
    session->handle(sysex::identifyReply(0, {}));
    QCOMPARE(unasked.count(), 1);
    QCOMPARE(answered.count(), replied ? 1 : 0);
}

void TestModuleSession::transfersNobodyAskedForFollowThePolicy_data()
{
    QTest::addColumn<bool>("accepts");
    QTest::newRow("the window reads whatever comes") << true;
    QTest::newRow("the command line reads only its job's") << false;
}

void TestModuleSession::transfersNobodyAskedForFollowThePolicy()
{
    QFETCH(bool, accepts);
    session->setAcceptsUnaskedTransfers(accepts);
    QSignalSpy starting(session.get(), &ModuleSession::transferStarting);
    QSignalSpy ended(session.get(), &ModuleSession::transferEnded);
    session->send(sysex::kitReadRequest(2));
    if (!accepts) {
        QCOMPARE(line->pump(), 1); // the module's Transfer header
        QCOMPARE(starting.count(), 0);
        QVERIFY(!session->busy());
        return;
    }
    runUntil([&ended] { return ended.count() == 1; });
    QCOMPARE(starting.count(), 1);
    QCOMPARE(starting[0][0].value<sysex::TransferHeader>().byteCount, 236);
    QCOMPARE(ended[0][0].value<QWorkThread::Outcome>(), QWorkThread::Outcome::Completed);
    QCOMPARE(ended[0][1].toByteArray(), module->memory().mid(2 * 236, 236));
}

void TestModuleSession::messagesDuringATransferAreLeftToTheWorker()
{
    // A module that stops answering after the first chunk keeps the worker waiting.
    options.silentAfter = 1;
    init();
    QSignalSpy identified(session.get(), &ModuleSession::identifyReplied);
    QSignalSpy starting(session.get(), &ModuleSession::transferStarting);
    session->send(sysex::kitReadRequest(0));
    QTRY_VERIFY(session->worker()->isRunning());
    QTRY_COMPARE(clock->waiting(), 1);
    session->handle(sysex::identifyReply(0, {}));
    session->handle(sysex::transferHeader({ 0x100, 1, 64 }));
    QCOMPARE(identified.count(), 0);
    QCOMPARE(starting.count(), 1);
    QVERIFY(session->busy());
    QVERIFY(session->stopTransfer());
    QCOMPARE(session->worker()->outcome(), QWorkThread::Outcome::Stopped);
    options = ModuleOptions{};
}

void TestModuleSession::aTransferLastsUntilItsEndIsHandedOn()
{
    QSignalSpy starting(session.get(), &ModuleSession::transferStarting);
    QSignalSpy ended(session.get(), &ModuleSession::transferEnded);
    session->send(sysex::kitReadRequest(1));
    // The whole transfer, but not the event loop that would hand its end on.
    while (!session->worker()->isFinished()) {
        line->pump();
        if (clock->waiting() > 0)
            clock->advance(10);
        else
            QThread::yieldCurrentThread();
    }
    session->worker()->wait();
    // A header now (a confused module, or one answering twice) is still inside that transfer.
    session->handle(sysex::transferHeader({ VirtualModule::memoryBase, 1, 64 }));
    QCOMPARE(starting.count(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ended[0][1].toByteArray(), module->memory().mid(236, 236));
    QVERIFY(!session->busy());
    QVERIFY(!session->worker()->isRunning());
}

void TestModuleSession::aJobGetsItsOwnAnswersAndKeepsTheSessionBusy()
{
    session->setAcceptsUnaskedTransfers(false);
    QTemporaryDir folder;
    BackupJob job(folder.path(), 2);
    QSignalSpy saved(session.get(), &ModuleSession::saveAnswered);
    QSignalSpy ended(session.get(), &ModuleSession::transferEnded);
    QSignalSpy finished(session.get(), &ModuleSession::jobFinished);
    // A kit the user asked for, whose request the module never heard.
    line->setResponder([](const QByteArray &) { return QList<QByteArray>{}; });
    session->readKit(0);
    QCOMPARE(session->readAskedFor().kind, ReadRequest::Kind::OneKit);
    line->setResponder([this](const QByteArray &message) {
        std::lock_guard<std::mutex> locker(moduleLock);
        return module->receive(message);
    });
    session->startJob(&job);
    QVERIFY(session->busy());
    QCOMPARE(session->currentJob(), &job);
    // A late answer to the job's read is no kit the user chose.
    QCOMPARE(session->readAskedFor().kind, ReadRequest::Kind::None);
    runUntil([&finished] { return finished.count() == 1; });
    QCOMPARE(job.result(), KitJob::Result::Succeeded);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 2);
    QCOMPARE(ended.count(), 0); // the job's transfers are the job's
    QVERIFY(!session->busy());
    QCOMPARE(session->currentJob(), nullptr);
    session->handle(sysex::saveResult(0x00));
    QCOMPARE(saved.count(), 1); // after the job, the window's again
}

QTEST_MAIN(TestModuleSession)
#include "tst_modulesession.moc"
