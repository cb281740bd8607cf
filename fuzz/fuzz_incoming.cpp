// The main window's handling of messages from the module, fed arbitrary messages in the states
// where answers matter: no module identified, one identified, a read of one kit or of all kits
// with the transfer worker waiting for a Chunk reply, a backup of every kit into a folder, and a
// restore of a kit file.
//
// An input is one byte choosing the state, then the messages, each ending with its F7 byte (the
// last one may lack it). Bits 0-2 of the first byte, modulo 6: 0 idle, 1 identified, 2 reading
// one kit, 3 reading all kits, 4 backing up, 5 restoring; bit 3: the model; bits 4-5: the
// module's kit count less one.
//
// Run it from a directory holding the compiled sound-name files, such as the build directory:
// the window reads them from its working directory. With FUZZ_INCOMING_TRACE=1 in the
// environment it prints the log and the boxes of each input, for looking into a finding.
#include "fuzzsupport.h"

#include "midi/qmidiin.h"
#include "midi/qmidimessage.h"
#include "model/kitrecord.h"
#include "model/sysex.h"
#include "support/manualclock.h"
#include "transfer/kitjob.h"
#include "transfer/modulesession.h"
#include "transfer/qworkthread.h"
#include "virtualmodule.h"
#include "window/mainwindow.h"
#include "workerpace.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtEndian>
#include <algorithm>
#include <memory>

namespace {

constexpr quint32 memoryBase = VirtualModule::memoryBase;

/// Answers each message box with Ok as it shows.
class DialogAnswerer : public QObject
{
public:
    QStringList boxes; ///< "title: text" of each box answered

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        // Queued, so that the answer comes once the dialog's own event loop runs.
        if (auto *box = qobject_cast<QMessageBox *>(watched)) {
            boxes << box->windowTitle() + QStringLiteral(": ") + box->text();
            QMetaObject::invokeMethod(
                    box, "done", Qt::QueuedConnection, Q_ARG(int, QMessageBox::Ok));
        }
        return false;
    }
};

/// Names the one folder or file the harness wants, without a dialog.
class FixedChooser : public FileChooser
{
public:
    explicit FixedChooser(const QString &name) : name(name) { }
    QStringList choose(QWidget *, const FileQuestion &) override { return { name }; }

    const QString &name;
};

} // namespace

namespace {

class Harness
{
public:
    Harness();
    void run(const QByteArray &input);

private:
    /// Ends whatever runs: a backup, a transfer; then checks what was written.
    void quiesce();
    void reset();
    /// Ends a backup or restore under way without waiting for its time-outs: a save it waits
    /// for fails, a transfer it waits for is stopped.
    void endKitJob();
    /// Checks that the window wrote nothing but the all-kits file and kit files in the backup
    /// folder, whatever names came from the module, and removes the backed-up files.
    void checkAndClearOutput();
    void deliver(const QByteArray &bytes);
    void settle();

    // Named so that one left behind by a crash is easy to tell.
    QTemporaryDir outputDir{ QDir::tempPath() + QStringLiteral("/padcraft-fuzz-XXXXXX") };
    QString backupFolder;
    QString restoreFolder;
    DialogAnswerer answerer;
    QString fileName; // what the window's file questions are answered with
    ManualClock clock;
    std::unique_ptr<MainWindow> window;
    ModuleSession *session = nullptr;
    QWorkThread *worker = nullptr;
    std::unique_ptr<WorkerPace> pace;
    const bool trace = qEnvironmentVariableIntValue("FUZZ_INCOMING_TRACE") != 0;
};

Harness::Harness()
{
    // No MIDI system: the window finds no ports and sends nothing.
    qputenv("PADCRAFT_MIDI_API", "jack");
    qputenv("JACK_NO_START_SERVER", "1");
    qputenv("JACK_DEFAULT_SERVER", "padcraft-fuzz-no-server");
    offscreenApplication();
    if (!QFile::exists(QStringLiteral("NV2400_SoundName.bin"))
            || !QFile::exists(QStringLiteral("KQ117M_SoundName.bin"))) {
        std::fprintf(stderr,
                "fuzz_incoming: run it from a directory holding the sound-name files, "
                "such as %s\n",
                PADCRAFT_BUILD_DIR);
        std::exit(1);
    }
    require(outputDir.isValid(), "a temporary directory for the all-kits file and backups");
    backupFolder = outputDir.filePath(QStringLiteral("backup"));
    require(QDir().mkpath(backupFolder), "a folder for backups");
    // Kit 1 of the virtual module, whose answers make the seeds of restores.
    restoreFolder = outputDir.filePath(QStringLiteral("restore"));
    QFile restoreFile(restoreFolder + QStringLiteral("/01 Rock Hall.kit"));
    require(QDir().mkpath(restoreFolder) && restoreFile.open(QIODevice::WriteOnly)
                    && restoreFile.write(demoKitMemory(1)) == KitRecord::Size,
            "a kit file to restore");
    restoreFile.close();
    qApp->installEventFilter(&answerer);

    window = std::make_unique<MainWindow>();
    window->setFileChooser(std::make_unique<FixedChooser>(fileName));
    session = window->findChild<ModuleSession *>();
    require(session, "the window has a module session");
    session->setClock(clock);
    worker = session->worker();
    pace = std::make_unique<WorkerPace>(worker, clock);

    // Chosen once, as a user does before reading all kits; reads of all kits then write here.
    fileName = outputDir.filePath(QStringLiteral("all.kit"));
    window->findChild<QAction *>(QStringLiteral("action_A"))->trigger();
    settle();
}

void Harness::settle()
{
    QCoreApplication::processEvents();
    // Jobs and dialogs are deleted later; outside an event loop only this deletes them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Harness::deliver(const QByteArray &bytes)
{
    pace->deliver(bytes, [this, &bytes] {
        emit window->modulePorts()->received(
                QMidiMessage(std::vector<unsigned char>(bytes.begin(), bytes.end()), 0.0));
    });
    settle();
}

void Harness::endKitJob()
{
    for (int attempt = 0; attempt < 3 && window->findChild<KitJob *>(); ++attempt) {
        if (!worker->isRunning())
            deliver(sysex::saveResult(1));
        // A job waiting for a transfer to start is given one to stop.
        if (window->findChild<KitJob *>() && !worker->isRunning())
            deliver(sysex::transferHeader(
                    { memoryBase, VirtualModule::kitDumpTag, quint16(KitRecord::Size) }));
        if (worker->isRunning()) {
            worker->stop();
            worker->wait();
        }
        settle();
    }
    require(!window->findChild<KitJob *>(), "a backup or restore ends on a failure");
}

void Harness::checkAndClearOutput()
{
    const QDir output(outputDir.path());
    const QDir::Filters everything =
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QFileInfo &entry : output.entryInfoList(everything)) {
        const QString name = entry.fileName();
        require(name == QLatin1String("all.kit") || name == QLatin1String("backup")
                        || name == QLatin1String("restore"),
                "nothing but the all-kits file and the kit folders is written");
    }
    const QFileInfoList restored = QDir(restoreFolder).entryInfoList(everything);
    require(restored.size() == 1 && restored.first().size() == KitRecord::Size,
            "a restore leaves its kit files alone");
    QDir backup(backupFolder);
    for (const QFileInfo &entry : backup.entryInfoList(everything)) {
        require(entry.isFile() && !entry.isSymLink() && entry.suffix() == QLatin1String("kit"),
                "a backup writes kit files into its folder and nothing else");
        backup.remove(entry.fileName());
    }
}

void Harness::quiesce()
{
    endKitJob();
    if (worker->isRunning()) {
        worker->stop();
        worker->wait();
    }
    settle();
    checkAndClearOutput();
}

void Harness::reset()
{
    quiesce();
    session->setIdentity({});
    session->forgetRead();
    window->kitDocument() = KitDocument{};
    for (const char *name : { "kitComboBox", "targetComboBox" })
        window->findChild<QComboBox *>(QLatin1String(name))->clear();
    for (const char *name : { "kitNameEdit", "verLineEdit" })
        window->findChild<QLineEdit *>(QLatin1String(name))->clear();
    window->findChild<QTextEdit *>(QStringLiteral("textEdit"))->clear();
    answerer.boxes.clear();
}

void Harness::run(const QByteArray &input)
{
    reset();
    if (input.isEmpty())
        return;
    const quint8 selector = quint8(input.at(0));
    const int state = (selector & 7) % 6;
    const int model = (selector >> 3) & 1;
    const int kits = 1 + ((selector >> 4) & 3);

    if (state != 0) {
        sysex::DeviceInfoBlock block{};
        qToLittleEndian<quint32>(0x0102, block.data() + 4);
        qToLittleEndian<qint32>(kits, block.data() + 8);
        const QByteArray generated("2026-01-01 12:00");
        std::copy(generated.begin(), generated.end(), block.begin() + 16);
        // As Connect asks: a reply nobody asked for leaves the window as it is.
        session->identify();
        deliver(sysex::identifyReply(model, block));
    }
    if (state == 2) {
        session->readKit(0);
        deliver(sysex::transferHeader(
                { memoryBase, VirtualModule::kitDumpTag, quint16(KitRecord::Size) }));
    } else if (state == 3) {
        session->readAllKits();
        deliver(sysex::transferHeader(
                { memoryBase, VirtualModule::allKitsDumpTag, quint16(kits * KitRecord::Size) }));
    } else if (state == 4) {
        fileName = backupFolder;
        window->findChild<QAction *>(QStringLiteral("actionBackUpKits"))->trigger();
        settle();
        require(window->findChild<KitJob *>(), "a backup starts once a folder is chosen");
    } else if (state == 5) {
        fileName = restoreFolder;
        window->findChild<QAction *>(QStringLiteral("actionRestoreKits"))->trigger();
        settle();
        require(window->findChild<KitJob *>(), "a restore starts once a kit file is chosen");
    }

    for (const QByteArray &message : messagesOf(input))
        deliver(message);
    pace->runOut([this] { settle(); });
    quiesce();
    if (trace) {
        const QString log =
                window->findChild<QTextEdit *>(QStringLiteral("textEdit"))->toPlainText();
        std::fprintf(stderr, "log:\n%s\nboxes:\n%s\n", qPrintable(log),
                qPrintable(answerer.boxes.join('\n')));
    }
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
