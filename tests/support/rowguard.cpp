// padcraft-rowguard PROGRAM [ARGUMENTS...]
//
// Runs one QtTest program the way CTest should see it. QtTest's own watchdog can miss the end
// of a row (the next one starts a microsecond later) and stop a program for a row that had
// just begun; this guard counts the rows as the program reports them and stops it only when
// no row has ended for PADCRAFT_ROW_LIMIT_S seconds (120 by default), after printing the stack
// of every thread. A program that crashes inside libjack, the JACK port-close race the README
// documents, is run again, at most twice, and each rerun is printed with its reason; any other
// failure fails at once.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>
#include <QTimer>

#include <csignal>
#include <cstdio>

namespace {

constexpr int runsAtMost = 3;
constexpr int stackDumpLimitMs = 180000;

void say(const QString &line)
{
    QTextStream(stdout) << "padcraft-rowguard: " << line << Qt::endl;
}

// The first frames of the stack that faulted, as QtTest's dump (gdb, every thread: the faulting
// one runs through "<signal handler called>") or a sanitizer's report (the faulting thread
// first) prints them.
QStringList faultingFrames(const QString &output)
{
    const QStringList lines = output.split('\n');
    static const QRegularExpression frame(QStringLiteral("^\\s*#\\d+\\s"));
    int start = -1;
    for (int i = 0; i < lines.size() && start < 0; ++i) {
        if (lines[i].contains(QLatin1String("<signal handler called>"))
                || lines[i].contains(
                        QRegularExpression(QStringLiteral("Sanitizer: (SEGV|BUS|ABRT|FPE|ILL)"))))
            start = i + 1;
    }
    QStringList frames;
    for (int i = start; start >= 0 && i < lines.size() && frames.size() < 4; ++i) {
        if (frame.match(lines[i]).hasMatch())
            frames << lines[i].trimmed();
        else if (!frames.isEmpty())
            break;
    }
    return frames;
}

// The crash the rerun is for: the program died of a signal, and the code that faulted is
// libjack's (its library, or JACK2's own functions).
bool isJackCloseCrash(const QString &output, QString *where)
{
    static const QRegularExpression jack(
            QStringLiteral("libjack|Jack::|\\bjack_"), QRegularExpression::CaseInsensitiveOption);
    for (const QString &line : faultingFrames(output)) {
        if (jack.match(line).hasMatch()) {
            *where = line;
            return true;
        }
    }
    return false;
}

bool crashed(const QProcess &process, const QString &output)
{
    return process.exitStatus() == QProcess::CrashExit
            || output.contains(QLatin1String("Received signal "))
            || output.contains(QRegularExpression(QStringLiteral("Sanitizer: (SEGV|BUS|ABRT)")));
}

class Guard : public QObject
{
public:
    Guard(QString program, QStringList arguments, int limitSeconds)
        : program(std::move(program)), arguments(std::move(arguments)), limitMs(limitSeconds * 1000)
    {
        process.setProcessChannelMode(QProcess::MergedChannels);
        connect(&process, &QProcess::readyRead, this, [this] { readOutput(); });
        connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
                [this] { ended(); });
        connect(&process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) {
                say(QStringLiteral("%1 could not be started: %2")
                                .arg(this->program, process.errorString()));
                QCoreApplication::exit(1);
            }
        });
        silence.setSingleShot(true);
        connect(&silence, &QTimer::timeout, this, [this] { stalled(); });
    }

    void start()
    {
        ++runs;
        rows = 0;
        lastRow.clear();
        output.clear();
        pending.clear();
        process.start(program, arguments);
        silence.start(limitMs);
    }

private:
    void readOutput()
    {
        const QByteArray bytes = process.readAll();
        fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        fflush(stdout);
        output += QString::fromLocal8Bit(bytes);
        pending += bytes;
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromLocal8Bit(pending.left(end));
            pending.remove(0, end + 1);
            // A row has ended when QtTest reports its result.
            static const QRegularExpression result(QStringLiteral(
                    "^(PASS|FAIL!|XFAIL|XPASS|SKIP|BPASS|BFAIL|BXPASS|BXFAIL)\\s*:"));
            if (result.match(line).hasMatch()) {
                ++rows;
                lastRow = line.trimmed();
                silence.start(limitMs);
            }
        }
    }

    void stalled()
    {
        say(QStringLiteral("no test row has ended for %1 s (%2 rows had ended; the last: %3). "
                           "The stack of every thread:")
                        .arg(limitMs / 1000)
                        .arg(rows)
                        .arg(lastRow.isEmpty() ? QStringLiteral("none") : lastRow));
        QProcess gdb;
        gdb.setProcessChannelMode(QProcess::ForwardedChannels);
        gdb.start(QStringLiteral("gdb"),
                { "-p", QString::number(process.processId()), "-batch", "-nx", "-ex",
                        "set pagination off", "-ex", "thread apply all bt" });
        if (!gdb.waitForFinished(stackDumpLimitMs)) {
            gdb.kill();
            say(QStringLiteral("gdb could not print the stacks (%1)").arg(gdb.errorString()));
        }
        stopped = true;
        process.kill();
    }

    void ended()
    {
        silence.stop();
        readOutput();
        if (stopped) {
            say(QStringLiteral("%1 was stopped: a test row hung.").arg(program));
            QCoreApplication::exit(1);
            return;
        }
        const bool crash = crashed(process, output);
        if (!crash) {
            QCoreApplication::exit(process.exitCode());
            return;
        }
        QString where;
        if (isJackCloseCrash(output, &where) && runs < runsAtMost) {
            say(QStringLiteral("%1 crashed inside libjack (%2), the JACK port-close race the "
                               "README documents; running it again, run %3 of %4.")
                            .arg(program, where)
                            .arg(runs + 1)
                            .arg(runsAtMost));
            start();
            return;
        }
        say(QStringLiteral("%1 crashed%2; not run again: %3")
                        .arg(program,
                                process.exitStatus() == QProcess::CrashExit
                                        ? QStringLiteral(" (signal %1)").arg(process.exitCode())
                                        : QString(),
                                where.isEmpty() ? QStringLiteral("the fault is not libjack's")
                                                : QStringLiteral("it crashed %1 times").arg(runs)));
        QCoreApplication::exit(1);
    }

    QString program;
    QStringList arguments;
    int limitMs;
    QProcess process;
    QTimer silence;
    QString output;
    QByteArray pending;
    QString lastRow;
    int rows = 0;
    int runs = 0;
    bool stopped = false;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty()) {
        QTextStream(stderr) << "usage: padcraft-rowguard PROGRAM [ARGUMENTS...]\n";
        return 2;
    }
    bool isNumber = false;
    int limit = qEnvironmentVariableIntValue("PADCRAFT_ROW_LIMIT_S", &isNumber);
    if (!isNumber || limit <= 0)
        limit = 120;
    const QString program = arguments.takeFirst();
    Guard guard(program, arguments, limit);
    // CTest ending the guard on its own time-out ends the program with it.
    std::signal(SIGTERM, [](int) { std::_Exit(1); });
    QTimer::singleShot(0, &guard, [&guard] { guard.start(); });
    return app.exec();
}
