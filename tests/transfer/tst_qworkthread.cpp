#include "model/sysex.h"
#include "support/fakeline.h"
#include "support/manualclock.h"
#include "transfer/qworkthread.h"

#include <QtTest>

#include <atomic>
#include <memory>

using Outcome = QWorkThread::Outcome;

// The transfer worker against a module played by the test in-process, on a clock that moves
// only while the worker waits.
class TestQWorkThread : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void chunking_data();
    void chunking();
    void rejectedChunksAreAskedAgain_data();
    void rejectedChunksAreAskedAgain();
    void repliesNobodyWaitsForChangeNothing();
    void strayRepliesNeverShiftTheData_data();
    void strayRepliesNeverShiftTheData();
    void strayRepliesInBothReadingsFail();
    void aLineThatNeverGoesQuietFails();
    void garbageForeverEndsTheTransfer();
    void silenceTimesOut();
    void stopEndsAWaitingTransferPromptly();

private:
    /// What the module has at `address`: a pattern that differs from chunk to chunk.
    static QByteArray memoryAt(quint32 address, int count)
    {
        QByteArray data(count, '\0');
        for (int i = 0; i < count; ++i)
            data[i] = char(((address + quint32(i)) * 7 + 3) & 0xFF);
        return data;
    }
    static QList<QByteArray> answer(const QByteArray &request)
    {
        if (sysex::classifyRequest(request) != sysex::Request::ChunkRead)
            return {};
        const auto [address, count] = sysex::parseChunkReadRequest(request);
        return { sysex::chunkReply(memoryAt(address, count)) };
    }
    static QList<QByteArray> answerTwice(const QByteArray &request)
    {
        QList<QByteArray> answers = answer(request);
        if (!answers.isEmpty())
            answers << answers[0];
        return answers;
    }
    void serve(FakeLine::Responder responder) { line->setResponder(std::move(responder)); }
    /// Hands the worker its replies and moves the clock on while it waits, until it ends.
    void runWorker();
    /// Runs one transfer to its end and returns the progress values it reported.
    QList<int> transfer(quint32 address, int count);
    QList<QByteArray> sent() const { return line->sent(); }

    std::unique_ptr<ManualClock> clock;
    std::unique_ptr<FakeLine> line;
    QWorkThread *worker = nullptr;
    std::function<void()> eachStep; // what the module does on its own as time goes by
    QList<QList<int>> ranges; // progress bar ranges the worker set
    QList<int> values; // and the values
    int readingsAgain = 0;
};

void TestQWorkThread::init()
{
    clock = std::make_unique<ManualClock>();
    line = std::make_unique<FakeLine>(
            [this](const QByteArray &message) { worker->onMessage(message); });
    eachStep = nullptr;
    worker = new QWorkThread(line.get());
    worker->setClock(*clock);
    // Recorded on this thread through queued connections: a QSignalSpy would append from the
    // worker's thread while this one reads. The connections go with the worker, which first
    // orders everything its runs did (Qt set up their argument types on the worker's thread).
    connect(worker, &QWorkThread::setProgressBarRange, this, [this](int minimum, int maximum) {
        ranges.append({ minimum, maximum });
        values.clear(); // progress of the last reading only
    });
    connect(worker, &QWorkThread::setProgressBarValue, this,
            [this](int value) { values.append(value); });
    connect(worker, &QWorkThread::readingAgain, this, [this] { ++readingsAgain; });
}

void TestQWorkThread::cleanup()
{
    worker->stop();
    worker->wait();
    delete worker;
    line.reset(); // with any replies still waiting
    QCoreApplication::sendPostedEvents(this); // its last progress, not the next test's
}

void TestQWorkThread::runWorker()
{
    // A reply is handed over before the clock moves again, so a reply on its way is never
    // taken for a lost one; ten milliseconds a step is the module's whole latency.
    while (!worker->isFinished()) {
        line->pump();
        QCoreApplication::processEvents();
        if (clock->waiting() > 0) {
            clock->advance(10);
            if (eachStep)
                eachStep();
        } else {
            QThread::yieldCurrentThread();
        }
    }
}

QList<int> TestQWorkThread::transfer(quint32 address, int count)
{
    ranges.clear();
    values.clear();
    readingsAgain = 0;
    worker->setTransfer(address, count);
    worker->start();
    runWorker();
    // The worker's last signals may still be on their way.
    QCoreApplication::sendPostedEvents(this);
    if (ranges.size() != 1 + readingsAgain || ranges.count(QList<int>{ 0, count }) != ranges.size())
        return { -1 };
    return values;
}

void TestQWorkThread::chunking_data()
{
    QTest::addColumn<quint32>("address");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("progress");
    QTest::newRow("nothing") << 0x100u << 0 << QList<int>();
    QTest::newRow("one byte") << 0x100u << 1 << QList<int>{ 1 };
    QTest::newRow("one chunk") << 0x100u << 32 << QList<int>{ 32 };
    QTest::newRow("one byte more") << 0x100u << 33 << QList<int>{ 32, 33 };
    QTest::newRow("a kit") << 0x1234u << 236 << QList<int>{ 32, 64, 96, 128, 160, 192, 224, 236 };
    QList<int> large;
    for (int done = 32; done < 5000; done += 32)
        large << done;
    large << 5000;
    QTest::newRow("many kits") << 0x0FFFFF00u << 5000 << large;
}

void TestQWorkThread::chunking()
{
    QFETCH(quint32, address);
    QFETCH(int, count);
    serve(&TestQWorkThread::answer);
    QTEST(transfer(address, count), "progress");
    QCOMPARE(worker->outcome(), Outcome::Completed);
    QCOMPARE(worker->data(), memoryAt(address, count));

    QList<QByteArray> expected;
    for (int done = 0; done < count; done += 32)
        expected << sysex::chunkReadRequest(
                address + quint32(done), quint8(qMin(32, count - done)));
    expected << sysex::endOfTransfer();
    QCOMPARE(sent(), expected);
    if (count == 236) {
        QCOMPARE(sent().first(),
                QByteArray::fromHex("f07f45460000002434"
                                    "0020f7"));
        QCOMPARE(sent()[7],
                QByteArray::fromHex("f07f45460000002614"
                                    "000cf7"));
    }
}

void TestQWorkThread::rejectedChunksAreAskedAgain_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("wrong check byte") << "check";
    QTest::newRow("count 32 with 31 bytes") << "short";
    QTest::newRow("31 whole bytes") << "fewer";
    QTest::newRow("33 whole bytes") << "more";
    QTest::newRow("no data") << "empty";
}

void TestQWorkThread::rejectedChunksAreAskedAgain()
{
    QFETCH(QString, damage);
    auto requests = std::make_shared<std::atomic<int>>(0);
    serve([requests, damage](const QByteArray &request) {
        QList<QByteArray> answers = answer(request);
        if (answers.isEmpty() || ++*requests != 2)
            return answers;
        const auto [address, count] = sysex::parseChunkReadRequest(request);
        if (damage == "check") {
            answers[0][5] = char(answers[0][5] ^ 0x01);
        } else if (damage == "short") {
            answers[0] = sysex::chunkReply(memoryAt(address, count - 1));
            answers[0][4] = char(count);
        } else if (damage == "fewer") {
            answers[0] = sysex::chunkReply(memoryAt(address, count - 1));
        } else if (damage == "more") {
            answers[0] = sysex::chunkReply(memoryAt(address, count + 1));
        } else {
            answers[0] = QByteArray::fromHex("f07f7e7d0000f7");
        }
        return answers;
    });
    QCOMPARE(transfer(0x100, 96), (QList<int>{ 32, 64, 96 }));
    QCOMPARE(worker->outcome(), Outcome::Completed);
    QCOMPARE(worker->data(), memoryAt(0x100, 96));
    const QByteArray second = sysex::chunkReadRequest(0x120, 32);
    QCOMPARE(sent().size(), 5);
    QCOMPARE(sent().mid(1, 2), (QList<QByteArray>{ second, second }));
}

void TestQWorkThread::repliesNobodyWaitsForChangeNothing()
{
    line->deliver(sysex::chunkReply("stale"));
    line->pump();
    // The next transfer is not disturbed by it.
    serve(&TestQWorkThread::answer);
    QCOMPARE(transfer(0x200, 64), (QList<int>{ 32, 64 }));
    QCOMPARE(worker->data(), memoryAt(0x200, 64));
}

void TestQWorkThread::strayRepliesNeverShiftTheData_data()
{
    // Replies carry no address: each of these would make a reply pass for the next chunk.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("requests"); // chunk read requests sent, at most
    // Held back past the time-out, then answered together with the request asked again.
    QTest::newRow("late reply") << "late" << 96 << 4;
    QTest::newRow("doubled reply") << "double" << 96 << 6;
    QTest::newRow("last reply doubled") << "double-last" << 96 << 6;
    QTest::newRow("late reply in a kit") << "late" << 236 << 9;
}

void TestQWorkThread::strayRepliesNeverShiftTheData()
{
    QFETCH(QString, fault);
    QFETCH(int, count);
    QFETCH(int, requests);
    auto state = std::make_shared<std::pair<std::atomic<int>, QByteArray>>();
    const int lastChunk = (count + 31) / 32;
    serve([state, fault, lastChunk](const QByteArray &request) {
        QList<QByteArray> answers = answer(request);
        if (answers.isEmpty())
            return answers;
        const int n = ++state->first;
        if (fault == "late" && n == 2) {
            state->second = answers[0];
            return QList<QByteArray>();
        }
        if (fault == "late" && n == 3)
            answers.prepend(state->second);
        if ((fault == "double" && n == 2) || (fault == "double-last" && n == lastChunk))
            answers << answers[0];
        return answers;
    });
    const QList<int> progress = transfer(0x700, count);
    QVERIFY(!progress.isEmpty() && progress.last() == count);
    QCOMPARE(worker->outcome(), Outcome::Completed);
    QCOMPARE(worker->data(), memoryAt(0x700, count));
    // A late reply is waited for before the next chunk; a doubled one costs a second reading.
    QCOMPARE(readingsAgain, fault == "late" ? 0 : 1);
    QCOMPARE(sent().count(sysex::endOfTransfer()), 1);
    QVERIFY2(sent().size() - 1 <= requests, qPrintable(QString::number(sent().size() - 1)));
}

void TestQWorkThread::strayRepliesInBothReadingsFail()
{
    serve(&TestQWorkThread::answerTwice);
    transfer(0x800, 64);
    QCOMPARE(readingsAgain, 1);
    QCOMPARE(worker->outcome(), Outcome::OutOfStep);
}

void TestQWorkThread::aLineThatNeverGoesQuietFails()
{
    serve(&TestQWorkThread::answerTwice);
    // Stray replies keep coming: the line never goes quiet for a second reading.
    eachStep = [this] {
        if (clock->now() % 200 == 0)
            line->deliver(sysex::chunkReply(memoryAt(0, 32)));
    };
    transfer(0x900, 64);
    QCOMPARE(worker->outcome(), Outcome::OutOfStep);
    QCOMPARE(readingsAgain, 0);
}

void TestQWorkThread::garbageForeverEndsTheTransfer()
{
    serve([](const QByteArray &request) {
        QList<QByteArray> answers = answer(request);
        if (!answers.isEmpty())
            answers[0][5] = char(answers[0][5] ^ 0x01);
        return answers;
    });
    QCOMPARE(transfer(0x300, 64), QList<int>());
    QCOMPARE(worker->outcome(), Outcome::Garbled);
    QCOMPARE(sent().size(), QWorkThread::maxRejectsInARow + 1);
    QCOMPARE(sent().count(sysex::chunkReadRequest(0x300, 32)), QWorkThread::maxRejectsInARow);
    QCOMPARE(sent().last(), sysex::endOfTransfer());
}

void TestQWorkThread::silenceTimesOut()
{
    QCOMPARE(transfer(0x400, 64), QList<int>());
    QCOMPARE(worker->outcome(), Outcome::TimedOut);
    QVERIFY(clock->now() >= QWorkThread::maxTimeouts * QWorkThread::replyTimeoutMs);
    QCOMPARE(sent(),
            (QList<QByteArray>{ sysex::chunkReadRequest(0x400, 32),
                    sysex::chunkReadRequest(0x400, 32), sysex::chunkReadRequest(0x400, 32),
                    sysex::endOfTransfer() }));
}

void TestQWorkThread::stopEndsAWaitingTransferPromptly()
{
    worker->setTransfer(0x500, 64);
    worker->start();
    QTRY_COMPARE(clock->waiting(), 1);
    worker->stop();
    QVERIFY(worker->wait(2000));
    QCOMPARE(clock->now(), 0);
    QCOMPARE(worker->outcome(), Outcome::Stopped);
    QCOMPARE(sent().last(), sysex::endOfTransfer());
}

QTEST_MAIN(TestQWorkThread)
#include "tst_qworkthread.moc"
