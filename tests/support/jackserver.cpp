#include "support/jackserver.h"

#include "midi/midibackend.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace {

const int nameCount = 4;

QString candidateName(int index)
{
    return QStringLiteral("padcraft-test-%1").arg(index);
}

// Another test program may run its own server under a name at the same time.
bool serverProcessRuns(const QString &name)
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
        if (option >= 0 && option + 1 < args.size() && args[option + 1] == name.toUtf8())
            return true;
    }
    return false;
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

bool JackServer::start(QString *error)
{
    for (int index = 0; index < nameCount; ++index) {
        const QString name = candidateName(index);
        if (serverProcessRuns(name))
            continue;
        removeLeftovers(name);
        serverName = name;
        qputenv("JACK_DEFAULT_SERVER", name.toUtf8());
        qputenv("JACK_NO_START_SERVER", "1");
        // Synchronous mode: in the default asynchronous mode a loaded machine loses or doubles
        // a few MIDI events in every few thousand.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(QStringLiteral("jackd"),
                { "-n", name, "--sync", "--no-realtime", "-t", "100", "-d", "dummy", "-r", "48000",
                        "-p", "64" });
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
}
