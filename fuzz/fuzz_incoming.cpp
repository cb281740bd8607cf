// The main window's handling of messages from the module, fed arbitrary messages in the states
// where answers matter: no module identified, one identified, a read of one kit or of all kits
// with the transfer worker waiting for a Chunk reply, and a backup of every kit into a folder.
//
// An input is one byte choosing the state, then the messages, each ending with its F7 byte (the
// last one may lack it). Bits 0-2 of the first byte, modulo 5: 0 idle, 1 identified, 2 reading
// one kit, 3 reading all kits, 4 backing up; bit 3: the model; bits 4-5: the module's kit count
// less one.
//
// Run it from a directory holding the compiled sound-name files, such as the build directory:
// the window reads them from its working directory. With FUZZ_INCOMING_TRACE=1 in the
// environment it prints the log and the boxes of each input, for looking into a finding.
#include "fuzzsupport.h"

#include "app/mainwindow.h"
#include "app/programstate.h"
#include "files/kitjob.h"
#include "kit/kitrecord.h"
#include "midi/qmidiin.h"
#include "midi/qmidimessage.h"
#include "protocol/qworkthread.h"
#include "protocol/sysex.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtEndian>
#include <atomic>
#include <dlfcn.h>
#include <fcntl.h>
#include <memory>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr quint32 memoryBase = 0x00100000;
constexpr quint32 kitDumpTag = 0x4B495400;
constexpr quint32 allKitsDumpTag = 0x414C4C4B;

/// Answers each modal dialog as it shows: boxes with Ok, file dialogs with `fileName`.
class DialogAnswerer : public QObject
{
public:
    QString fileName;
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
        } else if (auto *dialog = qobject_cast<QFileDialog *>(watched)) {
            // The name is typed rather than selected: the dialog may still be reading its folder.
            if (auto *nameEdit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                nameEdit->setText(fileName);
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        }
        return false;
    }
};

// The transfer worker's thread while it runs, and whether it has begun to close its transfer.
std::atomic<int> workerTid{ 0 };
std::atomic<bool> workerClosing{ false };

/// True while the thread `tid` of this process is blocked on a futex: the worker blocks there
/// only while it waits for a reply, as long as the harness takes none of its locks.
bool awaitsReply(int tid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/syscall", tid);
    const int fd = ::open(path, O_RDONLY);
    if (fd < 0)
        return false;
    char text[32] = {};
    const ssize_t length = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    // The first field is the system call's number, or "running", or -1 outside a call.
    return length > 0 && text[0] >= '0' && text[0] <= '9'
            && std::strtol(text, nullptr, 10) == SYS_futex;
}

} // namespace

// The worker pauses 100 ms after each transfer so that the module can close it. No module
// needs that here, and skipping it makes the runs that read kits ten times faster; the pause
// also tells the harness that the worker is about to end.
extern "C" int nanosleep(const struct timespec *request, struct timespec *remaining)
{
    if (workerTid != 0 && ::syscall(SYS_gettid) == workerTid) {
        workerClosing = true;
        return 0;
    }
    using Sleep = int (*)(const struct timespec *, struct timespec *);
    static const auto realSleep = reinterpret_cast<Sleep>(::dlsym(RTLD_NEXT, "nanosleep"));
    return realSleep(request, remaining);
}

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
    /// Ends a backup under way the only way the window offers without waiting for time-outs:
    /// its transfer is stopped.
    void endBackup();
    /// Checks that the window wrote nothing but the all-kits file and kit files in the backup
    /// folder, whatever names came from the module, and removes the kit files.
    void checkAndClearOutput();
    void deliver(const QByteArray &bytes);
    /// Returns once the worker waits for a reply or has ended, so that every input sees the
    /// same sequence of states however the threads are scheduled.
    void awaitWorker();
    void settle();

    QTemporaryDir outputDir;
    QString backupFolder;
    DialogAnswerer answerer;
    std::unique_ptr<MainWindow> window;
    QWorkThread *worker = nullptr;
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
    qApp->installEventFilter(&answerer);

    window = std::make_unique<MainWindow>();
    worker = window->findChild<QWorkThread *>();
    require(worker, "the window has a transfer worker");
    QObject::connect(
            worker, &QWorkThread::setProgressBarRange, worker,
            [] { workerTid = int(::syscall(SYS_gettid)); }, Qt::DirectConnection);

    // Chosen once, as a user does before reading all kits; reads of all kits then write here.
    answerer.fileName = outputDir.filePath(QStringLiteral("all.kit"));
    window->findChild<QAction *>(QStringLiteral("action_A"))->trigger();
    settle();
}

void Harness::settle()
{
    QCoreApplication::processEvents();
    // Messages are freed later by the window; outside an event loop only this frees them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Harness::awaitWorker()
{
    // Polled without asking the thread whether it runs: that takes a lock the worker needs too.
    for (;;) {
        if (workerClosing) {
            worker->wait();
            break;
        }
        const int tid = workerTid;
        if (tid != 0 && awaitsReply(tid))
            return;
        ::usleep(20);
    }
    settle();
}

void Harness::deliver(const QByteArray &bytes)
{
    if (!worker->isRunning()) {
        workerTid = 0;
        workerClosing = false;
    }
    auto *message = new QMidiMessage; // freed by the window, its last receiver
    message->decode(std::vector<unsigned char>(bytes.begin(), bytes.end()), 0.0);
    emit midiIn->midiMessageReceived(message);
    if (worker->isRunning())
        awaitWorker();
    settle();
}

void Harness::endBackup()
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        KitJob *job = window->findChild<KitJob *>();
        if (!job)
            return;
        // A job waiting for a transfer to start is given one to stop.
        if (!worker->isRunning())
            deliver(sysex::transferHeader({ memoryBase, kitDumpTag, quint16(KitRecord::Size) }));
        if (worker->isRunning()) {
            worker->stop();
            worker->wait();
        }
        settle();
    }
    require(!window->findChild<KitJob *>(), "a backup ends when its transfer is stopped");
}

void Harness::checkAndClearOutput()
{
    const QDir output(outputDir.path());
    const QDir::Filters everything =
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QFileInfo &entry : output.entryInfoList(everything)) {
        require(entry.fileName() == QLatin1String("backup")
                        || entry.fileName() == QLatin1String("all.kit"),
                "nothing but the all-kits file and the backup folder is written");
    }
    QDir backup(backupFolder);
    for (const QFileInfo &entry : backup.entryInfoList(everything)) {
        require(entry.isFile() && !entry.isSymLink() && entry.suffix() == QLatin1String("kit"),
                "a backup writes kit files into its folder and nothing else");
        backup.remove(entry.fileName());
    }
}

void Harness::quiesce()
{
    endBackup();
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
    deviceModel = -1;
    kitCount = 0;
    deviceInfoBlock = {};
    transferMode = -1;
    transferBuffer.clear();
    for (QStringList &names : voiceNames)
        names.clear();
    soundNamesLoaded = false;
    currentKit = KitRecord{};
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
    const int state = (selector & 7) % 5;
    const int model = (selector >> 3) & 1;
    const int kits = 1 + ((selector >> 4) & 3);

    if (state != 0) {
        sysex::DeviceInfoBlock block{};
        qToLittleEndian<quint32>(0x0102, block.data() + 4);
        qToLittleEndian<qint32>(kits, block.data() + 8);
        const QByteArray generated("2026-01-01 12:00");
        std::copy(generated.begin(), generated.end(), block.begin() + 16);
        deliver(sysex::identifyReply(model, block));
    }
    if (state == 2) {
        transferMode = 0;
        deliver(sysex::transferHeader({ memoryBase, kitDumpTag, quint16(KitRecord::Size) }));
    } else if (state == 3) {
        transferMode = 1;
        deliver(sysex::transferHeader(
                { memoryBase, allKitsDumpTag, quint16(kits * KitRecord::Size) }));
    } else if (state == 4) {
        answerer.fileName = backupFolder;
        window->findChild<QAction *>(QStringLiteral("actionBackUpKits"))->trigger();
        settle();
        require(window->findChild<KitJob *>(), "a backup starts once a folder is chosen");
    }

    for (int start = 1; start < input.size();) {
        const int end = input.indexOf('\xf7', start);
        const int next = end < 0 ? input.size() : end + 1;
        deliver(input.mid(start, next - start));
        start = next;
    }

    quiesce();
    if (trace) {
        const QString log =
                window->findChild<QTextEdit *>(QStringLiteral("textEdit"))->toPlainText();
        std::fprintf(stderr, "log:\n%s\nboxes:\n%s\n", qPrintable(log),
                qPrintable(answerer.boxes.join('\n')));
    }
    require(QMidiMessage::liveCount() == 0, "every message is freed");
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
