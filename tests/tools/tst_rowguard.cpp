/*
 * Runs the row-guard tool against a fixture test program and judges the guard from outside. Each
 * row chooses the fixture's behaviour through ROWGUARD_FIXTURE and gets a fresh temporary
 * directory for the run counter. The test then checks the exit status, how many times the guard
 * ran the fixture, and the lines the guard printed under its own prefix. Those lines are matched
 * as prefixes, with '@' standing for the fixture's path.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The guard every test program runs under: it stops only a row that hangs, and runs again
// only a program that crashed inside libjack.
class TestRowGuard : public QObject
{
    Q_OBJECT

private slots:
    void judgesTheProgram_data();
    void judgesTheProgram();
};

// Status is 0 only for exit code 0 and 1 for any other code, so rows need not know the guard's
// exact codes.
void TestRowGuard::judgesTheProgram_data()
{
    QTest::addColumn<QByteArray>("fixture");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("runs");
    QTest::addColumn<QStringList>("said"); // what the guard says, each the start of a line

    QTest::newRow("rows that each end in time, past the limit in all")
            << QByteArray("rows") << 0 << 1 << QStringList();
    QTest::newRow("a row that hangs")
            << QByteArray("hang") << 1 << 1
            << QStringList{ "no test row has ended for 1 s (3 rows had ended; the last: PASS   "
                            ": RowGuardFixture::work(1)). The stack of every thread:",
                   "@ was stopped: a test row hung." };
    QTest::newRow("a failed row") << QByteArray("fail") << 1 << 1 << QStringList();
    // The first two crashes are each reported and retried, and the third ends the guard with a
    // failure, which makes three runs.
    QTest::newRow("crashes inside libjack every time")
            << QByteArray("jack") << 1 << 3
            << QStringList{ "@ crashed inside libjack (#2  0x00007f02 in "
                            "Jack::JackClient::PortUnRegister (this=0x1) from libjack.so.0), "
                            "the JACK port-close race the README documents; running it again, "
                            "run 2 of 3.",
                   "@ crashed inside libjack",
                   "@ crashed (signal 11); not run again: it crashed 3 times" };
    // One libjack crash and then a clean run: the guard succeeds after two runs.
    QTest::newRow("crashes inside libjack once")
            << QByteArray("jackonce") << 0 << 2 << QStringList{ "@ crashed inside libjack" };
    QTest::newRow("crashes in our code")
            << QByteArray("ours") << 1 << 1
            << QStringList{ "@ crashed (signal 11); not run again: the fault is not libjack's" };
}

void TestRowGuard::judgesTheProgram()
{
    QFETCH(QByteArray, fixture);
    QFETCH(QStringList, said);
    QTemporaryDir dir;
    // The run count is read as this file's size, so the fixture must grow it by one byte per run.
    const QString runs = dir.filePath("runs");
    QProcess guard;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ROWGUARD_FIXTURE", fixture);
    environment.insert("ROWGUARD_RUNS", runs);
    // One second, so the hang row trips quickly and the guard's report says "1 s".
    environment.insert("PADCRAFT_ROW_LIMIT_S", "1");
    environment.insert("QTEST_DISABLE_STACK_DUMP", "1"); // the fixture prints its own
    guard.setProcessEnvironment(environment);
    guard.start(QStringLiteral(PADCRAFT_ROWGUARD_PATH), { QStringLiteral(ROWGUARD_FIXTURE_PATH) });
    QVERIFY(guard.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(guard.readAllStandardOutput());
    QCOMPARE(guard.exitStatus(), QProcess::NormalExit);
    QTEST(guard.exitCode() == 0 ? 0 : 1, "status");
    QFile counted(runs);
    QVERIFY(counted.open(QIODevice::ReadOnly));
    QTEST(int(counted.size()), "runs");

    QStringList lines;
    for (const QString &line : output.split('\n')) {
        // The prefix is 19 characters long, so mid(19) keeps only what the guard said.
        if (line.startsWith(QLatin1String("padcraft-rowguard: ")))
            lines << line.mid(19);
    }
    QCOMPARE(lines.size(), said.size());
    for (int i = 0; i < said.size(); ++i) {
        // '@' becomes the fixture path, because the guard names the program it ran.
        const QString expected = said[i].replace('@', QStringLiteral(ROWGUARD_FIXTURE_PATH));
        QVERIFY2(lines[i].startsWith(expected), qPrintable(lines[i] + "\nnot\n" + expected));
    }
    // A hung row must also leave a stack dump: a "Thread N" line followed directly by a frame #0
    // line.
    if (fixture == "hang") // gdb's look at the hung program
        QVERIFY2(output.contains(QRegularExpression("Thread \\d+ .*\\n#0 ")), qPrintable(output));
}

QTEST_GUILESS_MAIN(TestRowGuard)
#include "tst_rowguard.moc"
