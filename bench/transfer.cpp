// Times kit reads of the editor's transfer worker against the virtual module paced at the speed
// of a MIDI cable, and sets them against the least time the protocol needs on that cable.
#include "midi/moduleports.h"
#include "model/sysex.h"
#include "support/jackserver.h"
#include "support/moduleprocess.h"
#include "transfer/backupjob.h"
#include "transfer/modulesession.h"
#include "transfer/qworkthread.h"
#include "window/filechooser.h"
#include "window/monitorpanel.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <sys/resource.h>

namespace {

constexpr double cableSecondsPerByte = 10.0 / 31250; // 8 data bits, a start and a stop bit

// One request at a time: each chunk costs its request and its reply on the cable.
double cableBound(int byteCount)
{
    double bytes = 0;
    for (int done = 0; done < byteCount; done += sysex::chunkSize) {
        const int chunk = std::min(sysex::chunkSize, byteCount - done);
        bytes += sysex::chunkReadRequest(0, quint8(chunk)).size()
                + sysex::chunkReply(QByteArray(chunk, '\0')).size();
    }
    return bytes * cableSecondsPerByte;
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
            + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Run
{
    double dataSeconds = 0; // from the header to the last chunk accepted
    double cpuShare = 0; // of one core, while the data came in
};

// The worker as the editor runs it: inside the module session, judging replies as they arrive.
class Bench
{
public:
    explicit Bench(ModulePorts *ports) : session(ports)
    {
        session.listenTo(ports);
        QObject::connect(&session, &ModuleSession::transferStarting, &session,
                [this](const sysex::TransferHeader &header) {
                    expected = header.byteCount;
                    clock.start();
                    cpuAtStart = cpuSeconds();
                });
        // Runs on the worker thread, as the value is reported.
        QObject::connect(
                session.worker(), &QWorkThread::setProgressBarValue, session.worker(),
                [this](int done) {
                    if (done == expected) {
                        run.dataSeconds = double(clock.nsecsElapsed()) / 1e9;
                        run.cpuShare = (cpuSeconds() - cpuAtStart) / run.dataSeconds;
                    }
                },
                Qt::DirectConnection);
    }

    /// Kits > Back Up Kits to Folder: every kit read in turn and written as a file; the wall
    /// time from the start of the job to its end.
    double backUp(int kits)
    {
        QTemporaryDir folder;
        BackupJob job(folder.path(), kits);
        QEventLoop loop;
        QObject::connect(&session, &ModuleSession::jobFinished, &loop, &QEventLoop::quit);
        QTimer::singleShot(300000, &loop, &QEventLoop::quit);
        QElapsedTimer wall;
        wall.start();
        session.startJob(&job);
        loop.exec();
        return job.result() == KitJob::Result::Succeeded ? double(wall.nsecsElapsed()) / 1e9 : -1;
    }

    Run read(const QByteArray &request)
    {
        run = {};
        QEventLoop loop;
        QObject::connect(&session, &ModuleSession::transferOver, &loop, &QEventLoop::quit);
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        session.send(request);
        loop.exec();
        return run;
    }

private:
    ModuleSession session;
    QElapsedTimer clock;
    double cpuAtStart = 0;
    int expected = -1;
    Run run;
};

} // namespace

int main(int argc, char **argv)
{
    // The monitor is a real window's dock, drawn offscreen unless a display is named.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const int repeats = 3;

    JackServer server;
    QString error;
    // The shortest period the dummy driver keeps up with here, so that the transport adds as
    // little as it can to each round trip.
    const int period = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 16;
    if (!server.start(&error, period)) {
        QTextStream(stderr) << "bench: " << error << '\n';
        return 1;
    }
    ModuleProcess module;
    if (!module.start({ "--pace", "--kits", "16" }, &error)) {
        QTextStream(stderr) << "bench: " << error << '\n';
        return 1;
    }
    RtMidiPorts ports;
    ports.inputNames();
    ports.outputNames();
    ports.openInput(0);
    ports.openOutput(0);
    Bench bench(&ports);

    const struct
    {
        const char *name;
        QByteArray request;
        int bytes;
        bool monitored;
    } cases[] = { { "one kit", sysex::kitReadRequest(0), 236, false },
        { "all 16 kits", sysex::allKitsReadRequest(), 16 * 236, false },
        { "all, monitor", sysex::allKitsReadRequest(), 16 * 236, true } };
    // View > MIDI Monitor as the editor has it, opened for the last case.
    QMainWindow window;
    QMenu *view = window.menuBar()->addMenu(QStringLiteral("View"));
    FileQuestions questions(&window, nullptr);
    MonitorPanel monitor(&ports, &questions, view, &window);
    window.show();
    double unmonitored = 0;
    out << "JACK period " << period << " frames (" << period / 48.0 << " ms)\n";
    out << "case          bytes  cable bound  measured (min/median)   over bound  worker CPU\n";
    for (const auto &benchCase : cases) {
        if (benchCase.monitored)
            monitor.dock()->toggleViewAction()->trigger();
        QList<Run> runs;
        for (int i = 0; i < repeats; ++i)
            runs << bench.read(benchCase.request);
        std::sort(runs.begin(), runs.end(),
                [](const Run &a, const Run &b) { return a.dataSeconds < b.dataSeconds; });
        const double bound = cableBound(benchCase.bytes);
        const Run &median = runs[repeats / 2];
        out << QString::asprintf(
                "%-12s %6d  %8.1f ms  %7.1f / %7.1f ms      %+5.1f %%    %4.1f %%\n",
                benchCase.name, benchCase.bytes, bound * 1000, runs.first().dataSeconds * 1000,
                median.dataSeconds * 1000, (median.dataSeconds / bound - 1) * 100,
                median.cpuShare * 100);
        if (!benchCase.monitored)
            unmonitored = median.dataSeconds;
        else
            out << QString::asprintf("monitor open: %+.2f %% of the all-kits read's time, %d "
                                     "lines shown\n",
                    (median.dataSeconds / unmonitored - 1) * 100,
                    monitor.dock()->findChild<QAbstractItemView *>()->model()->rowCount());
    }
    // The backup a drummer runs, with the monitor open and closed, in turns so that the
    // machine's drift falls on both alike.
    QList<double> closed;
    QList<double> open;
    for (int i = 0; i < repeats; ++i) {
        if (monitor.dock()->toggleViewAction()->isChecked())
            monitor.dock()->toggleViewAction()->trigger();
        closed << bench.backUp(16);
        monitor.dock()->toggleViewAction()->trigger();
        open << bench.backUp(16);
    }
    std::sort(closed.begin(), closed.end());
    std::sort(open.begin(), open.end());
    out << QString::asprintf("16-kit backup: monitor closed %.1f ms, open %.1f ms (medians): "
                             "%+.2f %%\n",
            closed[repeats / 2] * 1000, open[repeats / 2] * 1000,
            (open[repeats / 2] / closed[repeats / 2] - 1) * 100);

    // A flood: more messages than the tap holds arrive between two takes. What one take costs
    // the GUI thread is how long the window can stall in the worst case.
    for (int round = 0; round < 3; ++round) {
        TrafficTap &tap = ports.tap();
        const QByteArray controller = QByteArray::fromHex("b90740");
        for (std::size_t i = 0; i < TrafficTap::capacity + 5000; ++i)
            tap.record(MessageDirection::FromModule, controller, tap.now());
        QElapsedTimer take;
        take.start();
        monitor.takeRecorded();
        out << QString::asprintf("flood: one take of %zu messages (and a count of 5000 more) "
                                 "%.1f ms\n",
                TrafficTap::capacity, double(take.nsecsElapsed()) / 1e6);
    }
    ports.closeInput();
    ports.closeOutput();
    module.stop();
    return 0;
}
