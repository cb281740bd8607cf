// A QtTest program that behaves as ROWGUARD_FIXTURE says, for tst_rowguard:
//   rows      six rows of 700 ms each
//   hang      two quick rows, then one that never ends
//   fail      a row that fails
//   jack      crashes inside "libjack" on every run (a fake stack as QtTest's dump prints it)
//   jackonce  crashes so on the first run only (runs are counted in ROWGUARD_RUNS, a file)
//   ours      crashes in code of ours
#include <QFile>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <cstdio>

namespace {

QByteArray mode()
{
    return qgetenv("ROWGUARD_FIXTURE");
}

int countRun()
{
    QFile runs(QString::fromLocal8Bit(qgetenv("ROWGUARD_RUNS")));
    if (!runs.open(QIODevice::ReadWrite))
        return 0;
    const int run = runs.readAll().size() + 1;
    runs.write("x");
    return run;
}

[[noreturn]] void crashIn(const char *frame)
{
    std::printf("Received signal 11\n"
                "Thread 3 (Thread 0x7f00 (LWP 42) \"notify\"):\n"
                "#0  0x00007f01 in __pthread_kill_implementation () from libc.so.6\n"
                "#1  <signal handler called>\n"
                "#2  0x00007f02 in %s\n"
                "#3  0x00007f03 in start_thread () from libc.so.6\n\n",
            frame);
    std::fflush(stdout);
    std::signal(SIGSEGV, SIG_DFL);
    std::raise(SIGSEGV);
    std::abort();
}

} // namespace

class RowGuardFixture : public QObject
{
    Q_OBJECT

private slots:
    void work_data()
    {
        QTest::addColumn<int>("row");
        for (int row = 0; row < 6; ++row)
            QTest::newRow(qPrintable(QString::number(row))) << row;
    }
    void work()
    {
        QFETCH(int, row);
        static int run = 0;
        if (row == 0)
            run = countRun();
        if (mode() == "rows")
            QThread::msleep(700);
        if (mode() == "hang" && row == 2)
            QThread::sleep(3600);
        if (mode() == "fail" && row == 1)
            QFAIL("the fixture fails here");
        if ((mode() == "jack" || (mode() == "jackonce" && run == 1)) && row == 1)
            crashIn("Jack::JackClient::PortUnRegister (this=0x1) from libjack.so.0");
        if (mode() == "ours" && row == 1)
            crashIn("MainWindow::padEdited (this=0x1) at src/window/editing.cpp:42");
    }
};

QTEST_APPLESS_MAIN(RowGuardFixture)
#include "rowguardfixture.moc"
