/*
 * Runs the virtual module as a child process and reads what it prints. start() launches it with
 * --trace and polls its output until the ready line appears. trace() appends every byte read to
 * `output`, so each call returns the whole history since the last start(), and received() filters
 * that history. stop() ends the process, then waits until its ports have left the JACK server.
 */
#include "support/moduleprocess.h"

#include "midi/midibackend.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

// True while the server lists any port whose name starts with the module's prefix; an unreachable
// server or any RtMidi error counts as no ports.
bool modulePortsListed()
{
    try {
        RtMidiIn probe(RtMidi::UNIX_JACK, "padcraft-test-probe");
        if (!midiSystemReachable(probe))
            return false;
        for (unsigned int i = 0; i < probe.getPortCount(); ++i) {
            if (QString::fromStdString(probe.getPortName(i)).startsWith("Padcraft Module"))
                return true;
        }
    } catch (const RtMidiError &) {
    }
    return false;
}

} // namespace

bool ModuleProcess::start(const QStringList &arguments, QString *error)
{
    output.clear();
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(PADCRAFT_MODULE_PATH), QStringList{ "--trace" } + arguments);
    if (!process.waitForStarted(5000)) {
        *error = process.errorString();
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    // Polls in 100 ms steps and gives up if the process exits or 10 s pass, with all output so far
    // in the error.
    while (!trace().join('\n').contains("padcraft-module ready")) {
        if (process.state() != QProcess::Running || waited.elapsed() > 10000) {
            *error = QStringLiteral("the module did not get ready: ") + QString::fromUtf8(output);
            return false;
        }
        process.waitForReadyRead(100);
    }
    return true;
}

void ModuleProcess::stop()
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    // The server must not see the next test's clients before this one's are gone.
    QElapsedTimer waited;
    waited.start();
    while (modulePortsListed() && waited.elapsed() < 5000)
        QThread::msleep(20);
}

QStringList ModuleProcess::trace()
{
    output += process.readAllStandardOutput();
    // The whole accumulated text is split again on each call, so a last line still arriving shows
    // up cut short until the rest is read.
    return QString::fromUtf8(output).split('\n', Qt::SkipEmptyParts);
}

QStringList ModuleProcess::received()
{
    QStringList messages;
    for (const QString &line : trace()) {
        if (line.startsWith(QLatin1String("in  ")))
            messages << line.mid(4);
    }
    return messages;
}
