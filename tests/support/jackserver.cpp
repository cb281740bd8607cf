#include "support/jackserver.h"

#include "midi/midibackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const int nameCount = 4;

QString candidateName(int index)
{
    return QStringLiteral("padcraft-test-%1").arg(index);
}

// Test programs may run side by side (several build trees, or ctest -j). Each name is held
// through an advisory lock on a file of its own; the kernel drops the lock when its holder
// ends, however it ends, so a name is never held by a program that died.
int lockName(const QString &name)
{
    const QByteArray path = QDir::temp().filePath(name + QStringLiteral(".lock")).toLocal8Bit();
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A server still running under a name whose lock we just took was left by a test program
// that died (killed on a time-out, say): it would keep the name for good.
void endOrphanedServer(const QString &name)
{
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &pid : pids) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> args = cmdline.readAll().split('\0');
        if (args.isEmpty() || !args.first().endsWith("jackd"))
            continue;
        const int option = args.indexOf("-n");
        if (option < 0 || option + 1 >= args.size() || args[option + 1] != name.toUtf8())
            continue;
        ::kill(pid.toInt(), SIGKILL);
        QThread::msleep(200);
    }
}

// What a server that ended without cleaning up leaves behind; it would keep the name's slot.
void removeLeftovers(const QString &name)
{
    QDir shm(QStringLiteral("/dev/shm"));
    const QString marker = QLatin1Char('_') + name + QLatin1Char('_');
    for (const QString &entry : shm.entryList(QDir::Files | QDir::System)) {
        if (entry.contains(marker))
            shm.remove(entry);
    }
}

bool acceptsClients()
{
    try {
        RtMidiOut probe(RtMidi::UNIX_JACK, "padcraft-test-probe");
        return midiSystemReachable(probe);
    } catch (const RtMidiError &) {
        return false;
    }
}

} // namespace

bool JackServer::start(QString *error, int period)
{
    for (int index = 0; index < nameCount; ++index) {
        const QString name = candidateName(index);
        nameLock = lockName(name);
        if (nameLock < 0)
            continue;
        endOrphanedServer(name);
        removeLeftovers(name);
        serverName = name;
        qputenv("JACK_DEFAULT_SERVER", name.toUtf8());
        qputenv("JACK_NO_START_SERVER", "1");
        // Synchronous mode: in the default asynchronous mode a loaded machine loses or doubles
        // a few MIDI events in every few thousand. The generous client time-out keeps a client
        // that the loaded machine schedules late from upsetting the engine.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(QStringLiteral("jackd"),
                { "-n", name, "--sync", "--no-realtime", "-t", "2000", "-d", "dummy", "-r", "48000",
                        "-p", QString::number(period) });
        if (!process.waitForStarted(5000)) {
            *error = QStringLiteral("jackd did not start: ") + process.errorString();
            return false;
        }
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 10000 && process.state() == QProcess::Running) {
            if (acceptsClients())
                return true;
            QThread::msleep(50);
        }
        stop();
    }
    *error = QStringLiteral("no JACK server could be started under any of the test names");
    return false;
}

void JackServer::stop()
{
    if (process.state() != QProcess::NotRunning) {
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    if (!serverName.isEmpty())
        removeLeftovers(serverName);
    serverName.clear();
    if (nameLock >= 0)
        ::close(nameLock); // frees the name for the next program
    nameLock = -1;
}
