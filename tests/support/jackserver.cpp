#include "support/jackserver.h"

#include "midi/midibackend.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Each test program of each build tree has names of its own: checkouts and builds side by side
// never wait for one another. A few in case the same program runs twice at once.
const int nameCount = 3;

QString candidateName(int index)
{
    const QByteArray tree = QCryptographicHash::hash(
            QByteArrayLiteral(PADCRAFT_BUILD_DIR), QCryptographicHash::Sha1)
                                    .toHex()
                                    .left(8);
    return QStringLiteral("padcraft-%1-%2-%3")
            .arg(QCoreApplication::applicationName(), QLatin1String(tree))
            .arg(index);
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

// Everything the child does between fork() and exec() is async-signal-safe: this program has
// threads of its own by now.
int spawnServer(const QStringList &arguments)
{
    QList<QByteArray> storage;
    for (const QString &argument : arguments)
        storage << argument.toLocal8Bit();
    std::vector<char *> argv;
    for (QByteArray &argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    ::setsid();
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) // the parent died before the line above
        ::_exit(127);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
}

} // namespace

bool JackServer::running()
{
    if (pid > 0 && ::waitpid(pid, nullptr, WNOHANG) != 0)
        pid = -1; // ended, and now reaped
    return pid > 0;
}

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
        pid = spawnServer({ "jackd", "-n", name, "--sync", "--no-realtime", "-t", "2000", "-d",
                "dummy", "-r", "48000", "-p", QString::number(period) });
        if (pid < 0) {
            *error = QStringLiteral("jackd could not be started: ") + qt_error_string(errno);
            return false;
        }
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 10000 && running()) {
            if (acceptsClients())
                return true;
            QThread::msleep(50);
        }
        stop();
    }
    *error = QStringLiteral("no JACK server could be started under the names %1 to %2")
                     .arg(candidateName(0), candidateName(nameCount - 1));
    return false;
}

void JackServer::stop()
{
    if (running()) {
        ::kill(pid, SIGTERM);
        QElapsedTimer waited;
        waited.start();
        while (::waitpid(pid, nullptr, WNOHANG) == 0) {
            if (waited.elapsed() > 5000) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
                break;
            }
            QThread::msleep(20);
        }
        pid = -1;
    }
    if (!serverName.isEmpty())
        removeLeftovers(serverName);
    serverName.clear();
    if (nameLock >= 0)
        ::close(nameLock); // frees the name for the next program
    nameLock = -1;
}

QStringList jackSources()
{
    RtMidiIn lister(RtMidi::UNIX_JACK, "padcraft-test-lister");
    return systemPortNames(lister);
}

QStringList jackDestinations()
{
    RtMidiOut lister(RtMidi::UNIX_JACK, "padcraft-test-lister");
    return systemPortNames(lister);
}
