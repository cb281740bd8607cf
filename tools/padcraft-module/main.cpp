// padcraft-module: a virtual drum module on two MIDI ports, speaking the module's protocol.
#include "midi/midibackend.h"
#include "model/safewrite.h"
#include "model/sysex.h"
#include "virtualmodule.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace {

// Shown by --help through setApplicationDescription().
const char description[] =
        R"(A virtual drum module for Padcraft. It opens a MIDI output "Padcraft Module:MIDI Out"
and a MIDI input "Padcraft Module Input:MIDI In" (ALSA, or JACK where ALSA cannot start; set
PADCRAFT_MIDI_API to choose) and answers the editor as a module would: Identify, Reset, kit
and all-kits reads in chunks, Kit save (stored at the kit's own slot), and the live effect and
pad parameter messages, which change its current kit (the one last read). It starts with
demo kits; with --memory its kits live in a file and saved kits survive a restart.

Start it before the editor: the editor opens the last port of each list at start, which is
this module's when no other MIDI device is attached. Stop it with Ctrl+C.)";

// Written by the signal handler and read at the top of each turn of the main loop. Atomic, so the
// main thread sees the write, and it is seen within about 50 ms because the wait there times out.
std::atomic<bool> stopRequested{ false };

void requestStop(int)
{
    stopRequested = true;
}

// Messages from the input thread, handled in order on the main thread.
struct Inbox
{
    // One mutex guards both queues, and both producers wake the same condition variable, so the
    // main loop waits on a single thing.
    std::mutex lock;
    std::condition_variable arrived;
    // Whole MIDI messages from the input callback, oldest first.
    std::deque<QByteArray> messages;
    std::deque<quint8> strikes; // pads to strike, from the standard input
};

// Reads pads to strike from the standard input, one a line, until it ends. It holds the inbox
// too: blocked in a read, it may outlive main().
void readStrikes(std::shared_ptr<Inbox> inbox)
{
    std::string line;
    // Ends when the standard input ends or fails to read.
    while (std::getline(std::cin, line)) {
        const std::optional<quint8> note = strikeNote(QString::fromStdString(line));
        // A line that names no pad is reported and skipped; the thread keeps reading.
        if (!note) {
            QTextStream(stderr) << "padcraft-module: \"" << QString::fromStdString(line)
                                << "\" names no pad: give its note (21 to 59) or its name, such "
                                   "as SNARE-Head\n";
            continue;
        }
        {
            std::lock_guard<std::mutex> guard(inbox->lock);
            inbox->strikes.push_back(*note);
        }
        // Notified after the lock is released, so the woken main thread does not block on it at
        // once.
        inbox->arrived.notify_one();
    }
}

// Runs on RtMidi's input thread for each message, with the inbox given to setCallback() as
// userData. The timestamp is ignored, and the bytes are copied into a QByteArray.
void onMessage(double, std::vector<unsigned char> *bytes, void *userData)
{
    auto *inbox = static_cast<Inbox *>(userData);
    {
        std::lock_guard<std::mutex> guard(inbox->lock);
        inbox->messages.emplace_back(
                reinterpret_cast<const char *>(bytes->data()), int(bytes->size()));
    }
    inbox->arrived.notify_one();
}

// RtMidi errors and warnings are only printed; the module keeps running.
void onError(RtMidiError::Type, const std::string &text, void *)
{
    QTextStream(stderr) << "padcraft-module: " << QString::fromStdString(text) << '\n';
}

QString hex(const QByteArray &bytes)
{
    // Two bytes F0 7E give "f0 7e".
    return QString::fromLatin1(bytes.toHex(' '));
}

// A MIDI cable carries 3125 bytes a second: 320 microseconds each.
void paceFor(const QByteArray &bytes, bool pace)
{
    // For example, a 10-byte message sleeps 3200 microseconds.
    if (pace)
        std::this_thread::sleep_for(std::chrono::microseconds(320) * bytes.size());
}

} // namespace

int main(int argc, char **argv)
{
#ifdef __linux__
    // Whoever started the module (the run script, a test) may die without ending it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
#endif
    // The application object must exist before the parser can process its arguments.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("padcraft-module"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PADCRAFT_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(description));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption modelOption(QStringLiteral("model"),
            QStringLiteral("Model to report: 0 or NV-2400 (default), 1 or KQ-117M; any other "
                           "number for an unknown model."),
            QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption kitsOption(QStringLiteral("kits"),
            QStringLiteral("Number of kits of a fresh module (1 to %1, default 16).")
                    .arg(sysex::maxKitCount),
            QStringLiteral("n"), QStringLiteral("16"));
    const QCommandLineOption memoryOption(QStringLiteral("memory"),
            QStringLiteral("Keep the kits in this file: read at start when it exists, written "
                           "after every save (236 bytes a kit)."),
            QStringLiteral("file"));
    const QCommandLineOption paceOption(QStringLiteral("pace"),
            QStringLiteral("Take as long as a MIDI cable would (31250 baud, 320 us a byte) for "
                           "every message in and out."));
    const QCommandLineOption corruptOption(QStringLiteral("corrupt-chunk"),
            QStringLiteral("Send a wrong check byte once, in the k-th chunk reply (from 1)."),
            QStringLiteral("k"));
    const QCommandLineOption silentOption(QStringLiteral("silent-after"),
            QStringLiteral("Stop answering anything after the k-th chunk reply."),
            QStringLiteral("k"));
    const QCommandLineOption failSaveOption(
            QStringLiteral("fail-save"), QStringLiteral("Answer every Kit save with a failure."));
    const QCommandLineOption garbageOption(QStringLiteral("garbage"),
            QStringLiteral("Send a wrong check byte in every chunk reply."));
    const QCommandLineOption saveAlteredOption(QStringLiteral("save-altered"),
            QStringLiteral("Store every Kit save with its last byte changed, and answer success."));
    const QCommandLineOption lateOption(QStringLiteral("late-chunk"),
            QStringLiteral("Hold the k-th chunk reply back for 2.5 s, past the editor's time-out, "
                           "once; messages that arrive meanwhile are answered after it."),
            QStringLiteral("k"));
    const QCommandLineOption duplicateOption(QStringLiteral("duplicate-chunk"),
            QStringLiteral("Send the k-th chunk reply twice, once."), QStringLiteral("k"));
    const QCommandLineOption shortOption(QStringLiteral("short-chunk"),
            QStringLiteral("Leave the last data byte out of the k-th chunk reply, once (its count "
                           "and check byte match what it carries)."),
            QStringLiteral("k"));
    const QCommandLineOption traceOption(QStringLiteral("trace"),
            QStringLiteral("Print every message in and out as hex, and what it changed."));
    const QCommandLineOption strikeOption(QStringLiteral("strike-stdin"),
            QStringLiteral("Strike pads named on the standard input, one a line: a pad's note "
                           "(21 to 59) or its name, such as SNARE-Head, sent as a Note On on "
                           "channel 10 and its Note Off, as a drummer's hit."));
    parser.addOptions({ modelOption, kitsOption, memoryOption, paceOption, corruptOption,
            silentOption, failSaveOption, garbageOption, saveAlteredOption, lateOption,
            duplicateOption, shortOption, traceOption, strikeOption });
    // Qt's process() prints help or version and exits for --help and --version, and exits with an
    // error on an unknown option.
    parser.process(app);

    QTextStream out(stdout);
    ModuleOptions options;
    // A number, as the module reports it (any other one for an unknown model), or a name.
    bool isNumber = false;
    // "1" parses as the number 1. "KQ-117M" fails to parse and is looked up by name, and a
    // negative result means an unknown name, which ends the program with status 2.
    options.model = parser.value(modelOption).toInt(&isNumber);
    if (!isNumber) {
        options.model = sysex::modelNumber(parser.value(modelOption));
        if (options.model < 0) {
            QTextStream(stderr) << "padcraft-module: --model takes 0, 1, NV-2400 or KQ-117M, not \""
                                << parser.value(modelOption) << "\"\n";
            return 2;
        }
    }
    // "0" or a word that is not a number (toInt() gives 0) becomes 1 kit; anything above
    // sysex::maxKitCount becomes sysex::maxKitCount.
    options.kits = std::clamp(parser.value(kitsOption).toInt(), 1, sysex::maxKitCount);
    // An option that is not given reads as an empty string, and so as 0.
    options.corruptChunk = parser.value(corruptOption).toInt();
    options.silentAfter = parser.value(silentOption).toInt();
    options.failSave = parser.isSet(failSaveOption);
    options.garbage = parser.isSet(garbageOption);
    options.saveAltered = parser.isSet(saveAlteredOption);
    options.lateChunk = parser.value(lateOption).toInt();
    options.duplicateChunk = parser.value(duplicateOption).toInt();
    options.shortChunk = parser.value(shortOption).toInt();
    const bool pace = parser.isSet(paceOption);
    const bool trace = parser.isSet(traceOption);
    const QString memoryFile = parser.value(memoryOption);

    VirtualModule module(options);
    // An existing file replaces the fresh kits and must be accepted by setMemory(). A missing one
    // is created at once from the fresh module's memory, so the file exists from the start.
    if (!memoryFile.isEmpty()) {
        QFile file(memoryFile);
        if (file.exists()) {
            if (!file.open(QIODevice::ReadOnly) || !module.setMemory(file.readAll())) {
                QTextStream(stderr) << "padcraft-module: " << memoryFile
                                    << " is not a kit memory file (a whole number of kits)\n";
                return 1;
            }
        } else if (writeWholeFile(memoryFile, module.memory()) != FileWrite::Written) {
            QTextStream(stderr) << "padcraft-module: cannot write " << memoryFile << '\n';
            return 1;
        }
    }

    // From here on Ctrl+C or SIGTERM ends the loop below, which closes the ports: a JACK client
    // that is killed stalls a synchronous server until the server gives up on it.
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    // Made before the MIDI threads start, which then see it whole.
    const auto sharedInbox = std::make_shared<Inbox>();
    Inbox &inbox = *sharedInbox;
    QString failure;
    // Both ports report into one failure string, so all three conditions are checked together
    // below.
    std::unique_ptr<RtMidiOut> output = startMidiPort<RtMidiOut>("Padcraft Module", &failure);
    std::unique_ptr<RtMidiIn> input = startMidiPort<RtMidiIn>("Padcraft Module Input", &failure);
    if (!output || !input || !failure.isEmpty()) {
        QTextStream(stderr) << "padcraft-module: no MIDI system could be started (" << failure
                            << ")\n";
        return 1;
    }
    output->setErrorCallback(&onError);
    input->setErrorCallback(&onError);
    // Lets System Exclusive through and drops MIDI timing and active sensing messages.
    input->ignoreTypes(false, true, true);
    // The callback is in place before the ports are opened, so no message can arrive without it.
    input->setCallback(&onMessage, &inbox);
    output->openVirtualPort("MIDI Out");
    input->openVirtualPort("MIDI In");

    // The count comes from the memory size, not from --kits, because a memory file sets it. For
    // example, 2360 bytes at 236 bytes a kit report 10 kits.
    out << "padcraft-module ready: model " << options.model << ", "
        << module.memory().size() / KitRecord::Size << " kits" << Qt::endl;

    if (parser.isSet(strikeOption)) {
        // Blocked in a read until the input ends; nothing to join at exit.
        std::thread(readStrikes, sharedInbox).detach();
    }

    while (!stopRequested) {
        QByteArray message;
        std::deque<quint8> strikes;
        {
            std::unique_lock<std::mutex> guard(inbox.lock);
            // The 50 ms limit brings the loop back to check stopRequested even when nothing
            // arrives, and the predicate ignores spurious wake-ups.
            inbox.arrived.wait_for(guard, std::chrono::milliseconds(50),
                    [&inbox] { return !inbox.messages.empty() || !inbox.strikes.empty(); });
            // All pending strikes are taken together, but only one message is taken per turn, so
            // each message's answers go out before the next message is handled.
            strikes.swap(inbox.strikes);
            if (!inbox.messages.empty()) {
                message = inbox.messages.front();
                inbox.messages.pop_front();
            }
        }
        for (const quint8 note : strikes) {
            // Each strike expands to its Note On and Note Off, sent as they come and not paced.
            for (const QByteArray &hit : strike(note)) {
                std::vector<unsigned char> bytes(hit.begin(), hit.end());
                output->sendMessage(&bytes);
                if (trace)
                    out << "out " << hex(hit) << Qt::endl;
            }
        }
        // An empty message means the wait timed out or brought only strikes.
        if (message.isEmpty())
            continue;
        // Pacing the incoming message too makes the reply time match a cable's both ways.
        paceFor(message, pace);
        if (trace)
            out << "in  " << hex(message) << Qt::endl;
        const QList<QByteArray> answers = module.receive(message);
        if (trace) {
            for (const QString &event : module.takeEvents())
                out << "event " << event << Qt::endl;
        }
        // Whatever arrives meanwhile waits in the inbox, to be answered after these.
        if (const int holdMs = module.takeHoldMs())
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
        for (const QByteArray &answer : answers) {
            paceFor(answer, pace);
            std::vector<unsigned char> bytes(answer.begin(), answer.end());
            output->sendMessage(&bytes);
            if (trace)
                out << "out " << hex(answer) << Qt::endl;
        }
        // Written only when the module reports a change since the last write. A failed write is
        // reported and the module keeps running.
        if (!memoryFile.isEmpty() && module.takeMemoryChanged()
                && writeWholeFile(memoryFile, module.memory()) != FileWrite::Written)
            QTextStream(stderr) << "padcraft-module: cannot write " << memoryFile << '\n';
    }
    // Input delivery stops before the ports are released, so no message is queued while they
    // close.
    input->cancelCallback();
    releaseMidiPort(input);
    releaseMidiPort(output);
    return 0;
}
