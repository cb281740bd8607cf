// padcraft-cli: backs up, restores and shows the drum module's kits from a shell or a script.
#include "librarycommand.h"
#include "midi/stopsignals.h"
#include "midi/traffictap.h"
#include "model/kitbackup.h"
#include "model/kitdiff.h"
#include "model/kitfile.h"
#include "model/kittext.h"
#include "model/midimonitor.h"
#include "model/safewrite.h"
#include "model/sysex.h"
#include "modulelink.h"
#include "sheet/kitsheet.h"
#include "transfer/backupjob.h"
#include "transfer/readkitjob.h"
#include "transfer/restorejob.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <unistd.h>

namespace {

// 130 is the shell's status for a program ended by SIGINT (128 + 2), so scripts see an interrupted
// run as they would any other.
enum ExitCode { Success = 0, Failure = 1, Usage = 2, Interrupted = 130 };

// Printed by `padcraft-cli --help` as the general parser's description, as written, line breaks
// included.
const char overview[] = R"(Backs up, restores and shows the kits of the drum module.

Commands:
  ports             List the MIDI inputs and outputs, numbered for --in and --out.
  identify          Ask the module for its model, kit version and number of kits.
  backup DIR        Read every kit into DIR as one .kit file per kit.
  restore FILE...   Save kits from .kit files (or folders of them) into their own
                    slots, reading each back to verify it.
  show FILE.kit     Print a kit file as a table of its 26 pads.
  diff A.kit B.kit  Print what differs between two kits, one line per setting;
                    diff --slot N FILE.kit compares the module's kit N with a file.
  sheet FILE.kit    Write a kit sheet (PDF, HTML or CSV) of a kit file, or with
                    --slot N of the module's kit N.
  monitor           Print every message to and from the module, with what it means,
                    until Ctrl+C.
  library SUBCOMMAND
                    The kit library: import, search, history, export, backup
                    (padcraft-cli library --help).

backup and restore keep the kits they move in the kit library, the editor's
unless --library names another file.

identify and show print JSON for scripts with --json.
padcraft-cli COMMAND --help tells more about each.

Exit status: 0 success, 1 failure (the reason goes to stderr), 2 wrong usage or a
MIDI port that is not there, 130 interrupted. diff: 0 the kits are the same, 1 they
differ, 2 wrong usage or a kit that cannot be read.)";

// One row per top-level command: `arguments` is the positional name in the usage line and is empty
// for a command that takes none, and `usesModule` decides whether --in and --out are added to the
// command's parser.
struct Command
{
    const char *name;
    const char *arguments; ///< as the usage line shows them
    const char *argumentHelp;
    const char *description;
    // Also decides which port value wins in main, since a command that does not use the module has
    // no --in or --out after it.
    bool usesModule;
};

// The help texts are wrapped by hand: the parser prints descriptions as they are.
const Command commands[] = {
    { "ports", "", "", "List the MIDI inputs and outputs, numbered for --in and --out.", false },
    { "identify", "", "",
            "Ask the module for its model, kit version and number of kits, and print them.\n"
            "With --json: one JSON object with \"model\", \"modelNumber\", \"kitVersion\",\n"
            "\"kits\", \"generateTime\", \"input\" and \"output\".",
            true },
    { "backup", "DIR", "Folder for the kit files; made when it does not exist.",
            "Read every kit of the module, one after another, and write each into DIR as a\n"
            "kit file named by its slot and kit name, such as \"07 Rock Hall.kit\". A kit\n"
            "that fails to read is read once more; the backup stops at a kit that fails\n"
            "again. Every file is written whole or not at all; Ctrl+C stops after the kit\n"
            "under way.",
            true },
    { "restore", "FILE...", "Kit files, or folders whose .kit files are all taken.",
            "Save each kit file into the slot of the module that the file belongs to, then\n"
            "read that slot back and compare it with the file. Stops at the first kit that\n"
            "fails. Nothing is saved unless every file is a kit file for a slot of this\n"
            "module.",
            true },
    { "show", "FILE.kit", "The kit file to print.",
            "Print a kit file as a table: its number, name and effect settings, then its 26\n"
            "pads with group, voice, pitch, volume, pan and effect send.\n"
            "With --json: one JSON object with \"kit\" (counted from 1), \"name\", \"effect\"\n"
            "(\"type\", \"time\", \"level\") and \"pads\", each with \"pad\", \"note\",\n"
            "\"group\", \"groupNumber\", \"voice\" (null unless --sound-names names it),\n"
            "\"voiceNumber\", \"pitch\", \"volume\", \"pan\" and \"fxSend\".",
            false },
    { "diff", "A.kit B.kit", "The two kit files; with --slot N, one kit file.",
            "Print every setting in which the second kit differs from the first, one line\n"
            "each, such as \"SNARE-Head VOLUME: 72 -> 81\": the kit name, the effect\n"
            "settings, then each pad's group, voice, pitch, volume, pan and effect send.\n"
            "The slot a kit file belongs to is not compared. With --slot N the first kit is\n"
            "the module's kit N, read as a backup reads it, and its voices are named from\n"
            "the model's sound-name file where one is found.\n"
            "Exit status: 0 the same, 1 different, 2 wrong usage or a kit that cannot be\n"
            "read.",
            true },
    { "sheet", "FILE.kit", "The kit file; none with --slot N.",
            "Write the kit sheet the editor prints: kit name, model, kit number, effect\n"
            "settings and a table of the 26 pads with group, voice, pitch, volume, pan and\n"
            "effect send, as one A4 page of PDF, a page of HTML, or CSV for a spreadsheet\n"
            "(one header line, then one line per pad). With --slot N the kit is the module's\n"
            "kit N, and its voices are named from the model's sound-name file where one is\n"
            "found. The file is written whole or not at all.",
            true },
    { "monitor", "", "",
            "Print every message the module sends, and every one sent to it from here, one\n"
            "line each as the editor's MIDI monitor shows them: seconds since the start,\n"
            "\"in\" or \"out\", the bytes in hex and what they mean, such as\n"
            "\"Chunk reply 3 of 8, 32 bytes, check ok\". Runs until Ctrl+C, then exits with\n"
            "status 0. In a flood, lines that could not be kept are counted in a line of\n"
            "their own.",
            true },
    { "library", "SUBCOMMAND", "", libraryCommandHelp, false },
};

// Ctrl+C (or SIGTERM) while a job runs lets the kit under way finish, so that no file or slot is
// left half done; at any other time, or a second time, the program ends at once, its ports
// closed on the way out.
struct Interruption
{
    // Set by the first stop signal; connectModule checks it to tell a cut-off identify from a
    // module that did not answer.
    bool requested = false;
    // Non-null only while runJob or readSlot is running the job, so at any other time a Ctrl+C
    // ends the program at once.
    KitJob *job = nullptr; // the job that a first Ctrl+C cancels
};
// A file-level global because the signal's slot takes no arguments and needs to reach the running
// job.
Interruption interruption;

// A first signal during a job asks that job to cancel and returns; any signal with no job, or a
// second one, leaves the event loop with status 130.
void onStopSignal()
{
    if (interruption.job && !interruption.requested) {
        interruption.requested = true;
        interruption.job->cancel();
        return;
    }
    interruption.requested = true;
    QCoreApplication::exit(Interrupted);
}

// The same shape as the library command's fail, so both print "padcraft-cli: reason" on stderr.
int fail(ExitCode code, const QString &reason)
{
    QTextStream(stderr) << "padcraft-cli: " << printableLine(reason) << Qt::endl;
    return code;
}

// Opens no port; it only lists what the MIDI system offers, numbered from 0, the numbers that --in
// and --out accept.
int listPorts()
{
    ModuleLink link;
    // A MIDI system that could not start is a failure (status 1), not wrong usage.
    if (!link.startFailure().isEmpty())
        return fail(Failure,
                QStringLiteral("no MIDI system could be started (%1)").arg(link.startFailure()));
    QTextStream out(stdout);
    const auto list = [&out](const QString &title, const QStringList &ports) {
        out << title << ":\n";
        for (int i = 0; i < ports.size(); ++i)
            out << "  " << i << "  " << printableLine(ports[i]) << '\n';
        // An empty list still gets its heading and a "(none)" line, so the output always has both
        // sections.
        if (ports.isEmpty())
            out << "  (none)\n";
    };
    list(QStringLiteral("Inputs"), link.inputs());
    list(QStringLiteral("Outputs"), link.outputs());
    return Success;
}

struct Ports
{
    // Empty when the option was not given; open() receives the text as it stands.
    QString in;
    QString out;
};

// Opens the chosen ports; Success, or the exit code after the reason has been printed.
int openPorts(ModuleLink &link, const Ports &ports)
{
    if (!link.startFailure().isEmpty())
        return fail(Failure,
                QStringLiteral("no MIDI system could be started (%1)").arg(link.startFailure()));
    QString error;
    // A port that cannot be opened gives status 2, which the overview text counts as a MIDI port
    // that is not there.
    if (!link.open(ports.in, ports.out, &error))
        return fail(Usage, error);
    return Success;
}

// Opens the chosen ports and asks the module who it is; Success, or the exit code after the
// reason has been printed.
int connectModule(ModuleLink &link, const Ports &ports, sysex::ModuleIdentity *identity)
{
    if (const int code = openPorts(link, ports))
        return code;
    const std::optional<sysex::ModuleIdentity> answer = link.identify();
    // Checked before the answer itself, so a Ctrl+C during the wait ends with 130 and not with
    // "did not answer".
    if (interruption.requested)
        return fail(Interrupted, QStringLiteral("interrupted"));
    if (!answer)
        return fail(Failure,
                QStringLiteral("the module did not answer on input \"%1\" and output \"%2\"")
                        .arg(link.inputName(), link.outputName()));
    *identity = *answer;
    return Success;
}

// Writes the sheet through writeWholeFile and turns each failure into its own message; both
// failures give status 1.
int writeSheet(const SheetKit &sheet, SheetFormat format, const QString &output)
{
    switch (writeWholeFile(output, kitSheet(sheet, format))) {
    case FileWrite::OpenFailed:
        return fail(Failure,
                QStringLiteral("cannot write %1: the file cannot be made there")
                        .arg(QDir::toNativeSeparators(output)));
    case FileWrite::WriteFailed:
        return fail(Failure,
                QStringLiteral("cannot write %1: writing failed, nothing was left "
                               "behind")
                        .arg(QDir::toNativeSeparators(output)));
    case FileWrite::Written:
        break;
    }
    return Success;
}

// Prints the module's traffic until the event loop ends, taking what the tap has gathered every
// 100 ms.
int monitor(const Ports &ports)
{
    ModuleLink link;
    if (const int code = openPorts(link, ports))
        return code;
    TrafficTap &tap = link.tap();
    // Messages are gathered only once the tap is listening, so nothing from before this point is
    // printed.
    tap.setListening(true);
    MessageDecoder decoder;
    QTextStream out(stdout);
    const auto print = [&] {
        // Each call empties the tap, so no message is printed twice.
        const TrafficTap::Batch batch = tap.take();
        for (const TappedMessage &message : batch.messages)
            out << monitorLine(message.microseconds, message.direction, message.bytes,
                    printableLine(decoder.describe(message.direction, message.bytes)))
                << '\n';
        // When messages came faster than they could be kept, their count gets a line of its own
        // instead of the messages.
        if (batch.dropped > 0)
            out << batch.dropped
                << " messages not shown: they came faster than they could be "
                   "printed\n";
        // Flushed after every batch so that a pipe reader sees lines as they arrive, not when a
        // buffer fills.
        out.flush();
    };
    QTextStream(stderr) << "Listening on \"" << printableLine(link.inputName())
                        << "\"; Ctrl+C ends." << Qt::endl;
    QTimer taker;
    QObject::connect(&taker, &QTimer::timeout, print);
    taker.start(100);
    // No job is set during a monitor, so the first Ctrl+C calls QCoreApplication::exit(130) and
    // exec returns here.
    const int code = QCoreApplication::exec();
    // A last take prints whatever arrived after the final timer tick.
    print();
    // Ctrl+C is how a monitor is meant to end.
    return code == Interrupted ? Success : code;
}

// An unknown model still gets a readable line with its number, e.g. "UNKNOWN (model number 7)".
QString modelName(int model)
{
    const char *name = sysex::modelName(model);
    return name ? QString::fromLatin1(name)
                : QStringLiteral("UNKNOWN (model number %1)").arg(model);
}

// The kits a known module holds; -1 after printing why there are none to work on.
int moduleKits(const sysex::ModuleIdentity &identity)
{
    // An unknown model cannot be worked on; -1 tells the caller that the reason has already been
    // printed.
    if (!sysex::modelName(identity.model)) {
        fail(Failure, QStringLiteral("the module is of an unknown model (%1)").arg(identity.model));
        return -1;
    }
    // The reported count is kept between 0 and sysex::maxKitCount, so a module that claims more
    // kits than that is still read only up to the maximum.
    return std::clamp(int(identity.info().presetKitCount), 0, sysex::maxKitCount);
}

int identify(const Ports &ports, bool json)
{
    ModuleLink link;
    sysex::ModuleIdentity identity;
    if (const int code = connectModule(link, ports, &identity))
        return code;
    if (json) {
        // In JSON an unknown model gives "model": null, while "modelNumber" still carries the raw
        // number.
        const char *model = sysex::modelName(identity.model);
        const QJsonObject answer{
            { "model", model ? QJsonValue(QLatin1String(model)) : QJsonValue() },
            { "modelNumber", identity.model },
            { "kitVersion", qint64(identity.info().kitVersion) },
            { "kits", qint64(identity.info().presetKitCount) },
            { "generateTime", QString::fromUtf8(identity.info().generateTime) },
            { "input", link.inputName() },
            { "output", link.outputName() },
        };
        QTextStream(stdout) << QJsonDocument(answer).toJson(QJsonDocument::Indented);
        return Success;
    }
    QTextStream(stdout) << "Model: " << modelName(identity.model) << '\n'
                        << "Kit version: " << identity.info().kitVersion << '\n'
                        << "Kits: " << identity.info().presetKitCount << '\n'
                        << "Generate time: "
                        << printableLine(QString::fromUtf8(identity.info().generateTime)) << '\n'
                        << "Input: " << printableLine(link.inputName()) << '\n'
                        << "Output: " << printableLine(link.outputName()) << '\n';
    return Success;
}

// Runs a job on the link while showing progress and log lines, and maps the job's result to an
// exit status.
int runJob(ModuleLink &link, KitJob &job)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Progress is for a person watching; a script gets only results and reasons.
    const bool showProgress = isatty(STDERR_FILENO);
    // 24 spaces cover a line such as "Kit 12 of 40", so a cleared line leaves nothing behind.
    const auto clearProgress = [&err, showProgress] {
        if (showProgress)
            err << '\r' << QString(24, ' ') << '\r' << Qt::flush;
    };
    QObject::connect(&job, &KitJob::progressed, [&err, showProgress](int current, int total) {
        if (showProgress)
            err << "\rKit " << current << " of " << total << Qt::flush;
    });
    // The progress line is wiped before each log line, so a log line never starts in the middle of
    // "Kit 3 of 40".
    QObject::connect(&job, &KitJob::logLine, [&out, &clearProgress](const QString &line) {
        clearProgress();
        out << printableLine(line) << Qt::endl;
    });

    // Set only for the duration of run(), so a first Ctrl+C cancels this job and a signal after it
    // ends the program.
    interruption.job = &job;
    link.run(&job);
    interruption.job = nullptr;
    clearProgress();

    // The report is printed whatever the result, before the failure reason goes to stderr.
    out << printableLine(job.report()) << Qt::endl;
    switch (job.result()) {
    case KitJob::Result::Succeeded:
        return Success;
    case KitJob::Result::Cancelled:
    // A job still Running after run() returned was cut off by a second Ctrl+C that left the event
    // loop.
    case KitJob::Result::Running: // ended at once by a second Ctrl+C
        return fail(Interrupted, QStringLiteral("interrupted"));
    case KitJob::Result::Failed:
        break;
    }
    return fail(Failure, job.failure());
}

// Connects and learns the module's model and how many kits it holds; 0, or the exit code after
// printing why.
int connectForKits(ModuleLink &link, const Ports &ports, int *model, int *kits)
{
    sysex::ModuleIdentity identity;
    if (const int code = connectModule(link, ports, &identity))
        return code;
    *model = identity.model;
    *kits = moduleKits(identity);
    return *kits < 0 ? Failure : 0;
}

int backup(const Ports &ports, const QString &folder, const QString &libraryFile)
{
    // The folder is made before the module is contacted, so a folder that cannot be made fails
    // without any MIDI traffic.
    if (!QDir().mkpath(folder))
        return fail(Failure, QStringLiteral("cannot make the folder %1").arg(folder));
    ModuleLink link;
    int model = -1;
    int kits = 0;
    if (const int code = connectForKits(link, ports, &model, &kits))
        return code;
    // The job is told how many kits the module holds, as learned from identify.
    BackupJob job(folder, kits);
    LibraryRecorder recorder(libraryFile);
    // The recorder is hooked to the job before runJob, so it catches every kit the job moves.
    recorder.watch(job, model);
    return runJob(link, job);
}

int restore(const Ports &ports, const QStringList &paths, const QString &libraryFile)
{
    ModuleLink link;
    int model = -1;
    int kits = 0;
    if (const int code = connectForKits(link, ports, &model, &kits))
        return code;
    // The plan is checked against the module's kit count, and any problem stops the restore before
    // a single kit is saved.
    const RestorePlan plan = planRestore(paths, kits);
    if (!plan.problems.isEmpty())
        return fail(Failure, QStringLiteral("nothing was restored: ") + plan.problems.join("; "));
    RestoreJob job(plan.items);
    LibraryRecorder recorder(libraryFile);
    recorder.watch(job, model);
    return runJob(link, job);
}

// Reads a kit file; Success, or `code` after the reason has been printed.
int readKit(const QString &path, ExitCode code, KitRecord *kit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(code, QStringLiteral("cannot open %1").arg(path));
    const std::optional<KitRecord> read = readKitFile(file);
    if (!read)
        return fail(code, QStringLiteral("%1 is not a kit file").arg(path));
    *kit = *read;
    return Success;
}

// Reads the sound-name file the user named, if any; Success, or `code` after the reason.
int readVoices(const QString &soundNameFile, ExitCode code, std::optional<VoiceLists> *voices)
{
    // No --sound-names leaves `voices` empty, so readSlot may still fill it from the module's
    // model later.
    if (soundNameFile.isEmpty())
        return Success;
    // A model's name, or a bare file name, is looked for where the editor looks.
    const int model = sysex::modelNumber(soundNameFile);
    QString path = model < 0 ? soundNameFile : QString::fromLatin1(sysex::soundNameFileName(model));
    // Only a bare name that is not found where the command runs is looked for where the editor
    // looks; a path with a slash is used as it stands.
    if (!QFileInfo::exists(path) && !path.contains('/')) {
        const QString found = findSoundNameFile(path);
        if (!found.isEmpty())
            path = found;
    }
    QFile names(path);
    if (!names.open(QIODevice::ReadOnly))
        return fail(code, QStringLiteral("cannot open %1").arg(soundNameFile));
    *voices = readSoundNames(names);
    if (!*voices)
        return fail(code, QStringLiteral("%1 is not a sound-name file").arg(soundNameFile));
    return Success;
}

int show(const QString &path, const QString &soundNameFile, bool json)
{
    KitRecord kit;
    if (const int code = readKit(path, Failure, &kit))
        return code;
    std::optional<VoiceLists> voices;
    if (const int code = readVoices(soundNameFile, Failure, &voices))
        return code;
    // Without a sound-name file the voices are passed as null, and the JSON "voice" is then null,
    // as the show help says.
    if (json)
        QTextStream(stdout) << QJsonDocument(kitJson(kit, voices ? &*voices : nullptr))
                                       .toJson(QJsonDocument::Indented);
    else
        QTextStream(stdout) << kitTable(kit, voices ? &*voices : nullptr);
    return Success;
}

// diff's exit codes, as diff(1) has them.
enum DiffCode { Same = 0, Different = 1, Trouble = 2 };

int printDifferences(const KitRecord &a, const KitRecord &b, const VoiceLists *voices)
{
    const QList<KitDifference> differences = kitDifferences(a, b, voices);
    QTextStream out(stdout);
    for (const KitDifference &difference : differences)
        out << difference.line() << '\n';
    // No line printed means status 0; any difference means 1.
    return differences.isEmpty() ? Same : Different;
}

int diffFiles(const QString &first, const QString &second, const QString &soundNameFile)
{
    KitRecord a;
    KitRecord b;
    std::optional<VoiceLists> voices;
    // The || stops at the first failure, and the reader that failed has already printed why;
    // Trouble becomes the status whichever read failed.
    if (readKit(first, ExitCode(Trouble), &a) || readKit(second, ExitCode(Trouble), &b)
            || readVoices(soundNameFile, ExitCode(Trouble), &voices))
        return Trouble;
    return printDifferences(a, b, voices ? &*voices : nullptr);
}

int sheetOfFile(const QString &path, const QString &soundNameFile, SheetFormat format,
        const QString &output)
{
    SheetKit sheet;
    if (const int code = readKit(path, Failure, &sheet.kit))
        return code;
    std::optional<VoiceLists> voices;
    if (const int code = readVoices(soundNameFile, Failure, &voices))
        return code;
    sheet.voices = voices ? &*voices : nullptr;
    // A kit file does not say its model; a model's sound names do.
    const int model = sysex::modelNumber(soundNameFile);
    if (model >= 0)
        sheet.model = QLatin1String(sysex::modelName(model));
    return writeSheet(sheet, format, output);
}

// A kit of the module as a backup reads it, and its voice names when `voices` holds none yet:
// Success, or the exit code after the reason was printed. `trouble` is the status of a failure;
// diff's own (2) stands for every failure but an interruption, as diff(1) has it.
int readSlot(const Ports &ports, int slot, ExitCode trouble, KitRecord *kit,
        std::optional<VoiceLists> *voices, int *model)
{
    ModuleLink link;
    sysex::ModuleIdentity identity;
    if (const int code = connectModule(link, ports, &identity))
        return code == Interrupted || trouble == Failure ? code : int(trouble);
    const int kits = moduleKits(identity);
    // moduleKits has already printed why, so only the status is returned.
    if (kits < 0)
        return trouble;
    // Checked against the kits this module reports, e.g. --slot 50 on a module with 40 kits is
    // refused before the kit is read.
    if (slot < 1 || slot > kits)
        return fail(trouble,
                QStringLiteral("the module has no kit %1; its kits are 1 to %2")
                        .arg(slot)
                        .arg(kits));
    // A sound-name file the user gave wins; the model's own names are only a fallback.
    if (!*voices)
        *voices = readModelVoices(identity.model);
    // The command line counts from 1 and the job from 0, so --slot 1 reads index 0.
    ReadKitJob job(slot - 1);
    interruption.job = &job;
    link.run(&job);
    interruption.job = nullptr;
    switch (job.result()) {
    case KitJob::Result::Succeeded:
        break;
    case KitJob::Result::Cancelled:
    case KitJob::Result::Running:
        // Both cases come from Ctrl+C, and both give 130 even for diff.
        return fail(Interrupted, QStringLiteral("interrupted"));
    case KitJob::Result::Failed:
        return fail(trouble, job.failure());
    }
    *kit = job.kit();
    *model = identity.model;
    return Success;
}

int sheetOfSlot(const Ports &ports, int slot, const QString &soundNameFile, SheetFormat format,
        const QString &output)
{
    // The sound-name file is read first, so a bad file fails before the module is contacted.
    std::optional<VoiceLists> voices;
    if (const int code = readVoices(soundNameFile, Failure, &voices))
        return code;
    SheetKit sheet;
    int model = -1;
    if (const int code = readSlot(ports, slot, Failure, &sheet.kit, &voices, &model))
        return code;
    sheet.voices = voices ? &*voices : nullptr;
    // The model comes from the module itself here, not from the --sound-names text as in
    // sheetOfFile.
    if (const char *name = sysex::modelName(model))
        sheet.model = QLatin1String(name);
    return writeSheet(sheet, format, output);
}

int diffSlot(const Ports &ports, int slot, const QString &path, const QString &soundNameFile)
{
    KitRecord fileKit;
    std::optional<VoiceLists> voices;
    // Both local files are checked before the module is contacted, so a bad path costs no MIDI
    // traffic.
    if (readKit(path, ExitCode(Trouble), &fileKit)
            || readVoices(soundNameFile, ExitCode(Trouble), &voices))
        return Trouble;
    KitRecord moduleKit;
    int model = -1;
    if (const int code = readSlot(ports, slot, ExitCode(Trouble), &moduleKit, &voices, &model))
        return code;
    // The module's kit is the first kit, so each line reads as the module's value going to the
    // file's value.
    return printDifferences(moduleKit, fileKit, voices ? &*voices : nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    // A sheet is laid out with fonts, which only a GUI application has; it needs no screen.
    const bool laysOutPages = std::any_of(
            argv + 1, argv + argc, [](const char *word) { return qstrcmp(word, "sheet") == 0; });
    // A platform the user set is left alone; otherwise "offscreen" lets the GUI application start
    // without a display.
    if (laysOutPages && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A unique_ptr to the base class lets either application type live for the whole of main
    // behind one name.
    std::unique_ptr<QCoreApplication> application = laysOutPages
            ? std::make_unique<QGuiApplication>(argc, argv)
            : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication &app = *application;
    QCoreApplication::setApplicationName(QStringLiteral("padcraft-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PADCRAFT_VERSION));
    StopSignals stops;
    // Every stop signal goes to onStopSignal, which decides between cancelling a job and exiting.
    QObject::connect(&stops, &StopSignals::stopRequested, [] { onStopSignal(); });

    // The ports may be named before the command or after it.
    const QCommandLineOption inOption(QStringLiteral("in"),
            QStringLiteral("MIDI input the module sends on: its number in the list of "
                           "\"padcraft-cli ports\", or (part of) its name. Default: the last "
                           "input."),
            QStringLiteral("port"));
    const QCommandLineOption outOption(QStringLiteral("out"),
            QStringLiteral("MIDI output the module listens on, chosen the same way. Default: "
                           "the last output."),
            QStringLiteral("port"));
    const QCommandLineOption libraryOption(QStringLiteral("library"),
            QStringLiteral("The kit library file that backup and restore keep the kits in. "
                           "Default: the editor's."),
            QStringLiteral("file"));

    // First only the command is looked for; what follows it is the command's to parse.
    QCommandLineParser general;
    general.setApplicationDescription(QString::fromLatin1(overview));
    // Everything after the command word is kept as positional, so in "backup DIR --in 2" the "--in
    // 2" is left for the command's own parser.
    general.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption generalHelp = general.addHelpOption();
    const QCommandLineOption version = general.addVersionOption();
    general.addOptions({ inOption, outOption, libraryOption });
    general.addPositionalArgument(
            QStringLiteral("command"), QStringLiteral("What to do (see above)."), "COMMAND");
    // Only options placed before the command are judged here; unknown ones fail with status 2.
    if (!general.parse(app.arguments()))
        return fail(Usage, general.errorText());
    if (general.isSet(version)) {
        QTextStream(stdout) << "padcraft-cli " << PADCRAFT_VERSION << '\n';
        return Success;
    }
    const QStringList words = general.positionalArguments();
    if (words.isEmpty()) {
        // --help before any command prints the general overview; with a command it is passed on to
        // that command's help below.
        if (general.isSet(generalHelp)) {
            QTextStream(stdout) << general.helpText();
            return Success;
        }
        return fail(Usage, QStringLiteral("no command given; padcraft-cli --help lists them"));
    }
    const Command *command = nullptr;
    // Names must match exactly; there is no prefix matching.
    for (const Command &known : commands) {
        if (words.first() == QLatin1String(known.name))
            command = &known;
    }
    if (!command)
        return fail(Usage,
                QStringLiteral("unknown command \"%1\"; padcraft-cli --help lists them")
                        .arg(words.first()));
    const QString name = QLatin1String(command->name);
    if (name == QLatin1String("library")) {
        // `words` still begins with "library". --help and --library given before the command are
        // appended, so the library's parser sees them as if they had come after it.
        QStringList libraryWords = words;
        if (general.isSet(generalHelp))
            libraryWords << QStringLiteral("--help");
        if (general.isSet(libraryOption))
            libraryWords << QStringLiteral("--library") << general.value(libraryOption);
        // --in or --out before "library" is refused here, since the library parser has no such
        // options.
        if (general.isSet(inOption) || general.isSet(outOption))
            return fail(Usage,
                    QStringLiteral("library talks to no module; --in and --out are not for it"));
        return runLibraryCommand(app.arguments().first(), libraryWords);
    }

    // A second parser sees the command and its words as a program of their own, so each command's
    // --help lists only its options.
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(command->description));
    const QCommandLineOption help = parser.addHelpOption();
    parser.addPositionalArgument(name, QStringLiteral("The command."), name);
    // An empty `arguments` string means the command takes no positional argument.
    const bool takesNone = !*command->arguments;
    if (!takesNone)
        parser.addPositionalArgument(QLatin1String(command->arguments),
                QLatin1String(command->argumentHelp), command->arguments);
    if (command->usesModule)
        parser.addOptions({ inOption, outOption });
    const QCommandLineOption soundNamesOption(
            { QStringLiteral("s"), QStringLiteral("sound-names") },
            QStringLiteral("Name the voices from this sound-name file, such as "
                           "NV2400_SoundName.bin, or from a model's (NV-2400, KQ-117M). A file "
                           "named without a folder is also looked for where the editor looks."),
            QStringLiteral("file"));
    const QCommandLineOption jsonOption(
            QStringLiteral("json"), QStringLiteral("Print one JSON object (see above)."));
    // Two options share the name "slot" with different help texts; at most one of them is added to
    // a given command's parser.
    const QCommandLineOption slotOption(QStringLiteral("slot"),
            QStringLiteral("Compare the module's kit N (counted from 1) with FILE.kit."),
            QStringLiteral("N"));
    const QCommandLineOption formatOption(QStringLiteral("format"),
            QStringLiteral("pdf, html or csv. Default: by the output file's ending."),
            QStringLiteral("format"));
    const QCommandLineOption outputOption({ QStringLiteral("o"), QStringLiteral("output") },
            QStringLiteral("The sheet file to write."), QStringLiteral("file"));
    const QCommandLineOption sheetSlotOption(QStringLiteral("slot"),
            QStringLiteral("Make the sheet of the module's kit N (counted from 1)."),
            QStringLiteral("N"));
    if (name == QLatin1String("sheet"))
        parser.addOptions({ formatOption, outputOption, sheetSlotOption });
    if (name == QLatin1String("show") || name == QLatin1String("diff")
            || name == QLatin1String("sheet"))
        parser.addOption(soundNamesOption);
    if (name == QLatin1String("show") || name == QLatin1String("identify"))
        parser.addOption(jsonOption);
    if (name == QLatin1String("diff"))
        parser.addOption(slotOption);
    // backup and restore accept --library after the command too; the value given there wins, see
    // libraryFile below.
    if (name == QLatin1String("backup") || name == QLatin1String("restore"))
        parser.addOption(libraryOption);
    if (!parser.parse(QStringList{ app.arguments().first() } + words))
        return fail(Usage, parser.errorText());
    // Help is printed after parsing, so "padcraft-cli --help backup" shows backup's help rather
    // than the overview.
    if (general.isSet(generalHelp) || parser.isSet(help)) {
        QTextStream(stdout) << parser.helpText();
        return Success;
    }
    // Only --in and --out placed before the command need checking: a command that does not use the
    // module has no such options in its parser, so they fail to parse if they come after it.
    if (!command->usesModule && (general.isSet(inOption) || general.isSet(outOption)))
        return fail(Usage,
                QStringLiteral("%1 talks to no module; --in and --out are not for it").arg(name));

    const QStringList arguments = parser.positionalArguments().mid(1);
    const bool takesMany = name == QLatin1String("restore");
    // diff compares two files, or one file with a slot; sheet takes a file or a slot.
    const bool sheetOfModule = name == QLatin1String("sheet") && parser.isSet(sheetSlotOption);
    // The number of file arguments expected: diff takes 2, or 1 with --slot; sheet takes 0 with
    // --slot; every other command takes 1.
    const int wanted = name == QLatin1String("diff") ? (parser.isSet(slotOption) ? 1 : 2)
            : sheetOfModule                          ? 0
                                                     : 1;
    // restore needs at least one file but no exact count; e.g. "sheet --slot 3 out.kit" is refused
    // because sheet with --slot takes no file.
    if ((takesNone && !arguments.isEmpty()) || (!takesNone && wanted > 0 && arguments.isEmpty())
            || (!takesNone && !takesMany && arguments.size() != wanted))
        return fail(Usage,
                QStringLiteral("usage: padcraft-cli ") + name
                        + (takesNone ? QString() : ' ' + QLatin1String(command->arguments))
                        + QStringLiteral(" (see padcraft-cli %1 --help)").arg(name));
    // A diff of two files has no use for ports, so --in or --out in either position is refused.
    if (name == QLatin1String("diff") && !parser.isSet(slotOption)
            && (general.isSet(inOption) || general.isSet(outOption) || parser.isSet(inOption)
                    || parser.isSet(outOption)))
        return fail(Usage,
                QStringLiteral("diff of two files talks to no module; --in and --out are for "
                               "--slot"));

    // A port named after the command wins over one named before it.
    const auto port = [&](const QCommandLineOption &option) {
        return command->usesModule && parser.isSet(option) ? parser.value(option)
                                                           : general.value(option);
    };
    const Ports ports{ port(inOption), port(outOption) };
    // These three commands take no library file, so they return before the library option is
    // looked at.
    if (name == QLatin1String("ports"))
        return listPorts();
    if (name == QLatin1String("identify"))
        return identify(ports, parser.isSet(jsonOption));
    if (name == QLatin1String("monitor"))
        return monitor(ports);
    const bool keepsKits = name == QLatin1String("backup") || name == QLatin1String("restore");
    // --library given before the command is refused for any command other than backup and restore.
    if (!keepsKits && general.isSet(libraryOption))
        return fail(Usage,
                QStringLiteral("%1 keeps nothing in the kit library; --library is not for it")
                        .arg(name));
    const QString libraryFile = keepsKits && parser.isSet(libraryOption)
            ? parser.value(libraryOption)
            : general.value(libraryOption);
    if (name == QLatin1String("backup"))
        return backup(ports, arguments.first(), libraryFile);
    if (name == QLatin1String("restore"))
        return restore(ports, arguments, libraryFile);
    if (name == QLatin1String("sheet")) {
        // The output file is required; the format is never guessed without one.
        if (!parser.isSet(outputOption))
            return fail(Usage, QStringLiteral("sheet needs -o FILE, the sheet to write"));
        const QString output = parser.value(outputOption);
        // --format, when given, wins over the file's ending: "-o kit.txt --format csv" writes CSV.
        const std::optional<SheetFormat> format = parser.isSet(formatOption)
                ? sheetFormatNamed(parser.value(formatOption))
                : sheetFormatOfPath(output);
        if (!format)
            return fail(Usage,
                    parser.isSet(formatOption)
                            ? QStringLiteral("--format takes pdf, html or csv, not \"%1\"")
                                      .arg(parser.value(formatOption))
                            : QStringLiteral("%1 does not end in .pdf, .html or .csv; name the "
                                             "format with --format")
                                      .arg(output));
        if (!sheetOfModule)
            return sheetOfFile(arguments.first(), parser.value(soundNamesOption), *format, output);
        bool isNumber = false;
        // Only checked to be a number here; readSlot checks the range against the module's kit
        // count.
        const int slot = parser.value(sheetSlotOption).toInt(&isNumber);
        if (!isNumber)
            return fail(Usage,
                    QStringLiteral("--slot takes a kit number, not \"%1\"")
                            .arg(parser.value(sheetSlotOption)));
        return sheetOfSlot(ports, slot, parser.value(soundNamesOption), *format, output);
    }
    if (name == QLatin1String("diff")) {
        if (!parser.isSet(slotOption))
            return diffFiles(arguments[0], arguments[1], parser.value(soundNamesOption));
        bool isNumber = false;
        const int slot = parser.value(slotOption).toInt(&isNumber);
        if (!isNumber)
            return fail(Usage,
                    QStringLiteral("--slot takes a kit number, not \"%1\"")
                            .arg(parser.value(slotOption)));
        return diffSlot(ports, slot, arguments.first(), parser.value(soundNamesOption));
    }
    // Every other command has returned above, so the one left here is show.
    return show(arguments.first(), parser.value(soundNamesOption), parser.isSet(jsonOption));
}
