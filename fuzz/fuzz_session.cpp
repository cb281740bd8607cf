// What each message from the module means, without a window: the module session shared by the
// editor and padcraft-cli, with its transfer worker and kit jobs, fed arbitrary messages in the
// states where answers matter. Nothing here sleeps or shows a box, so it runs far faster than
// fuzz_incoming, which drives the same rules through the whole window.
//
// An input is one byte choosing the state, then the messages, each ending with its F7 byte (the
// last one may lack it). Bit 0 of the first byte: whether Transfer headers nobody asked for
// start a transfer (the editor) or not (the command line); bits 1-2: 0 idle, 1 a transfer of
// one kit under way, 2 a backup of 1 to 4 kits (bits 3-4, plus one), 3 a restore of one kit.
#include "fuzzsupport.h"

#include "midi/midiline.h"
#include "model/kitbackup.h"
#include "model/kitrecord.h"
#include "model/sysex.h"
#include "support/manualclock.h"
#include "transfer/backupjob.h"
#include "transfer/modulesession.h"
#include "transfer/qworkthread.h"
#include "transfer/restorejob.h"
#include "virtualmodule.h"
#include "workerpace.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <memory>

namespace {

/// The input plays the module: whatever is sent goes nowhere.
class SilentLine : public MidiLine
{
public:
    bool send(const QByteArray &) override { return true; }
};

class Harness
{
public:
    Harness();
    void run(const QByteArray &input);

private:
    void deliver(const QByteArray &bytes);
    /// Ends the job and the transfer under way, then checks what the job wrote.
    void quiesce();

    QTemporaryDir outputDir{ QDir::tempPath() + QStringLiteral("/padcraft-fuzz-XXXXXX") };
    SilentLine line;
    ManualClock clock;
    std::unique_ptr<ModuleSession> session;
    std::unique_ptr<WorkerPace> pace;
    std::unique_ptr<KitJob> job;
    QWorkThread::Outcome lastOutcome = QWorkThread::Outcome::Completed;
    QByteArray lastData;
    int endedTransfers = 0;
};

Harness::Harness()
{
    static int argc = 1;
    static char name[] = "padcraft-fuzz";
    static char *argv[] = { name, nullptr };
    useLeanEventLoop();
    new QCoreApplication(argc, argv); // never destroyed: libFuzzer ends the process in the run
    require(outputDir.isValid(), "a temporary directory for backups");
    session = std::make_unique<ModuleSession>(&line);
    session->setClock(clock);
    pace = std::make_unique<WorkerPace>(session->worker(), clock);
    QObject::connect(session.get(), &ModuleSession::transferEnded, session.get(),
            [this](QWorkThread::Outcome outcome, const QByteArray &data) {
                lastOutcome = outcome;
                lastData = data;
                ++endedTransfers;
            });
}

void Harness::deliver(const QByteArray &bytes)
{
    pace->deliver(bytes, [this, &bytes] { session->handle(bytes); });
    QCoreApplication::processEvents();
}

void Harness::quiesce()
{
    QWorkThread *worker = session->worker();
    // A job waiting for a save result is told it failed; one waiting for a transfer to start
    // is given one, which is then stopped.
    for (int attempt = 0; attempt < 3 && session->busy(); ++attempt) {
        if (!worker->isRunning())
            deliver(sysex::saveResult(1));
        if (session->currentJob() && !worker->isRunning())
            deliver(sysex::transferHeader(
                    { VirtualModule::memoryBase, VirtualModule::kitDumpTag, KitRecord::Size }));
        if (session->stopTransfer())
            QCoreApplication::processEvents();
    }
    require(!session->busy(), "a job and a transfer end when the module stops answering");
    if (job)
        require(job->result() != KitJob::Result::Running, "an ended job has its result");
    const QDir backup(outputDir.path());
    for (const QFileInfo &entry : backup.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        require(entry.isFile() && entry.suffix() == QLatin1String("kit")
                        && entry.size() == KitRecord::Size,
                "a backup writes whole kit files and nothing else");
        QFile::remove(entry.filePath());
    }
    job.reset();
    // What the input posted is handled within it: libFuzzer searches every input whose
    // allocations do not balance for leaks.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Harness::run(const QByteArray &input)
{
    session->setIdentity({});
    session->forgetRead();
    endedTransfers = 0;
    if (input.isEmpty())
        return;
    const quint8 selector = quint8(input.at(0));
    session->setAcceptsUnaskedTransfers(selector & 1);
    const int state = (selector >> 1) & 3;
    const int kits = 1 + ((selector >> 3) & 3);
    const sysex::TransferHeader kit{ VirtualModule::memoryBase, VirtualModule::kitDumpTag,
        KitRecord::Size };
    if (state == 1) {
        session->setAcceptsUnaskedTransfers(true);
        deliver(sysex::transferHeader(kit));
        session->setAcceptsUnaskedTransfers(selector & 1);
    } else if (state == 2) {
        job = std::make_unique<BackupJob>(outputDir.path(), kits);
    } else if (state == 3) {
        job = std::make_unique<RestoreJob>(QList<RestoreItem>{
                { QStringLiteral("x.kit"), decodeKitRecord(demoKitMemory(1)) } });
    }
    if (job)
        session->startJob(job.get());

    for (const QByteArray &message : messagesOf(input))
        deliver(message);
    pace->runOut([] { QCoreApplication::processEvents(); });
    quiesce();
    if (endedTransfers > 0 && lastOutcome == QWorkThread::Outcome::Completed)
        require(lastData.size() == session->worker()->requestedBytes(),
                "a completed transfer brings every byte it was asked for");
    // Nothing of this input stays allocated into the next (see quiesce()).
    lastData.clear();
    session->worker()->setTransfer(0, 0);
}

Harness &harness()
{
    static Harness instance;
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    harness();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    harness().run(inputBytes(data, size));
    return 0;
}
