// padcraft-cli library: the kit library from a shell or a script.
#include "librarycommand.h"

#include "model/allkitsfile.h"
#include "model/kitfile.h"
#include "model/kittext.h"
#include "model/sysex.h"
#include "transfer/kitjob.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTextStream>

#include <unistd.h>

using namespace library;

// Printed by `library --help` and used again as the library entry's description in main.cpp's
// command table; the parser prints descriptions as they are, so the line breaks here are the ones
// the user sees.
const char libraryCommandHelp[] =
        R"(The kit library: every kit read from the module, saved into it, opened, saved
or imported, one entry per sound with every name it was seen under.

  import PATH...        Take in kit files and all-kits files; folders with all
                        their subfolders. Prints "412 kits, 37 new, ...".
  search [TEXT]         List the entries whose name, tag or voice holds TEXT
                        (any case and accents), seen last first. --tag T keeps
                        those tagged T, --favourites the starred ones.
  history --model M --slot N
                        The versions of the module's kit N (from 1) of model M
                        (NV-2400, KQ-117M or 0, 1), newest first.
  export ID FILE.kit    Write entry ID as a kit file; with --version V, slot
                        version V exactly as it was (its slot included).
  backup FILE ID...     Write an all-kits file of the entries, the first as kit
                        1, the next as kit 2 and so on.

search and history print JSON with --json: each entry with its "id" (what
export and backup take) and "names", a history as a list of versions, newest
first. The library is the editor's unless --library names another file.)";

namespace {

// The same numbers as main.cpp's ExitCode, so a status means the same to a script whichever
// command ran: 2 for a command line that is wrong, 1 for a failure after the command was
// understood.
enum ExitCode { Success = 0, Failure = 1, Usage = 2 };

// Puts the reason on stderr behind the program's name and hands the code back, so a caller can say
// why and return in one statement.
int fail(ExitCode code, const QString &reason)
{
    QTextStream(stderr) << "padcraft-cli: " << printableLine(reason) << Qt::endl;
    return code;
}

// Local time to the minute gives exactly 16 characters ("yyyy-MM-dd HH:mm"), the width of the LAST
// SEEN column, so column() never cuts a time short.
QString timeShown(const QDateTime &when)
{
    return when.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// An unknown model number becomes JSON null rather than an empty string, so a script can test for
// it.
QJsonValue modelJson(int model)
{
    const char *name = sysex::modelName(model);
    return name ? QJsonValue(QLatin1String(name)) : QJsonValue();
}

// Pads or cuts to exactly `width` characters: the `true` makes leftJustified truncate, so a
// 20-character name in the 16-wide NAME column keeps only its first 16.
QString column(const QString &text, int width)
{
    return printableLine(text).leftJustified(width, ' ', true);
}

// Opens the library for `subcommand`; Success, or the exit status after saying why.
int openLibrary(KitLibrary &library, const QString &named)
{
    // The editor's own settings are handed to chosenPath together with the --library value (empty
    // when none was given), which is how the command reaches the library the editor uses.
    const QSettings editorSettings(QStringLiteral("padcraft"), QStringLiteral("padcraft"));
    if (!library.open(KitLibrary::chosenPath(named, &editorSettings)))
        return fail(Failure, library.problem());
    // A notice does not stop the command: it goes to stderr and the result is still Success.
    if (!library.notice().isEmpty())
        QTextStream(stderr) << "padcraft-cli: " << printableLine(library.notice()) << Qt::endl;
    return Success;
}

// Reads every path into the library, shows progress on a terminal, and prints a one-line summary
// on stdout.
int importPaths(KitLibrary &library, const QStringList &paths)
{
    QTextStream err(stderr);
    // Progress is shown only when stderr is a terminal, so a script that captures stderr gets
    // reasons and no "\rFile 3 of 40" noise.
    const bool showProgress = isatty(STDERR_FILENO);
    const ImportSummary summary =
            library.importPaths(paths, [&err, showProgress](int done, int total, const QString &) {
                if (showProgress)
                    err << "\rFile " << done << " of " << total << Qt::flush;
                // The callback returns true for every file.
                return true;
            });
    if (showProgress)
        err << '\r' << QString(30, ' ') << '\r' << Qt::flush;
    QTextStream(stdout) << printableLine(summaryLine(summary)) << Qt::endl;
    // Any unreadable or failed file makes the exit status 1, even when other files were taken in;
    // the summary is printed before the status is decided.
    return summary.unreadable.isEmpty() && summary.failed.isEmpty() ? Success : Failure;
}

int search(KitLibrary &library, const LibraryQuery &query, bool json)
{
    // The voices of the installed models are handed to the search along with the query.
    const QList<LibraryEntry> entries = library.search(query, installedModelVoices());
    // A search that fails can still return a list; only a non-empty problem() tells a failed
    // search from one that found nothing.
    if (!library.problem().isEmpty())
        return fail(Failure, library.problem());
    QTextStream out(stdout);
    if (json) {
        QJsonArray list;
        for (const LibraryEntry &entry : entries) {
            // Where the entry was seen last feeds both the "where" text and the structured
            // "source" object below.
            const KitSighting &where = entry.lastWhere;
            // In JSON the kit number counts from 1, like --slot and the help text, so slot 0 is
            // written as 1. A negative slot (a sighting that is not a module slot) and an empty
            // path become null. Times are written in UTC ISO form, so the output reads the same in
            // any time zone.
            list.append(QJsonObject{
                    { "id", entry.id },
                    { "name", entry.name },
                    { "names", QJsonArray::fromStringList(entry.names) },
                    { "model", modelJson(entry.model) },
                    { "firstSeen", entry.firstSeen.toUTC().toString(Qt::ISODate) },
                    { "lastSeen", entry.lastSeen.toUTC().toString(Qt::ISODate) },
                    { "where", describeWhere(where) },
                    { "source",
                            QJsonObject{ { "kind", kindWord(where.kind) },
                                    { "model", modelJson(where.model) },
                                    { "kit",
                                            where.slot >= 0 ? QJsonValue(where.slot + 1)
                                                            : QJsonValue() },
                                    { "path",
                                            where.path.isEmpty() ? QJsonValue()
                                                                 : QJsonValue(where.path) } } },
                    { "tags", QJsonArray::fromStringList(entry.tags) },
                    { "favourite", entry.favourite },
            });
        }
        // An empty result is printed as "[]" and still gives Success.
        out << QJsonDocument(list).toJson(QJsonDocument::Indented);
        return Success;
    }
    // The header is laid out with the same widths as the rows below: a positive field width makes
    // arg() right-align "ID" in 6 characters, and column() pads the rest.
    out << QStringLiteral("%1  %2  %3  %4  %5  %6\n")
                    .arg(QStringLiteral("ID"), 6)
                    .arg(column(QStringLiteral("NAME"), 16), column(QStringLiteral("MODEL"), 7),
                            column(QStringLiteral("LAST SEEN"), 16),
                            column(QStringLiteral("WHERE"), 24), QStringLiteral("TAGS"));
    for (const LibraryEntry &entry : entries) {
        // An unknown model shows as "-" in the table where the JSON form has null.
        const char *model = sysex::modelName(entry.model);
        QString tags = entry.tags.join(QStringLiteral(", "));
        // The star goes first: no tags gives "*", and the tags "live, rock" give "* live, rock".
        if (entry.favourite)
            tags = tags.isEmpty() ? QStringLiteral("*") : QStringLiteral("* ") + tags;
        out << QStringLiteral("%1  %2  %3  %4  %5  %6")
                        .arg(entry.id, 6)
                        .arg(column(entry.name, 16),
                                column(model ? QString::fromLatin1(model) : QStringLiteral("-"), 7),
                                column(timeShown(entry.lastSeen), 16),
                                column(describeWhere(entry.lastWhere), 24), printableLine(tags))
                        .trimmed()
            << '\n';
    }
    return Success;
}

// Prints the versions of one module slot, taking the slot as counted from 1.
int history(KitLibrary &library, int model, int slot, bool json)
{
    // The command line counts kits from 1 and the library from 0, so --slot 3 asks for index 2.
    const QList<SlotVersion> versions = library.slotHistory(model, slot - 1);
    // As in search, an empty list alone does not say whether the lookup failed; problem() does.
    if (!library.problem().isEmpty())
        return fail(Failure, library.problem());
    QTextStream out(stdout);
    if (json) {
        QJsonArray list;
        for (const SlotVersion &version : versions)
            list.append(QJsonObject{
                    { "version", version.sightingId },
                    { "id", version.kitId },
                    { "name", version.name },
                    { "how", kindWord(version.kind) },
                    { "firstSeen", version.firstSeen.toUTC().toString(Qt::ISODate) },
                    { "lastSeen", version.lastSeen.toUTC().toString(Qt::ISODate) },
            });
        out << QJsonDocument(list).toJson(QJsonDocument::Indented);
        return Success;
    }
    // modelName cannot be null here, because runLibraryCommand rejects a model without a name
    // before history is called.
    out << "Kit " << slot << " of the " << sysex::modelName(model) << ", newest first:\n";
    for (const SlotVersion &version : versions)
        out << "  " << timeShown(version.firstSeen) << "  " << column(kindWord(version.kind), 5)
            << "  " << column(version.name, 16)
            << QStringLiteral("  version %1, entry %2").arg(version.sightingId).arg(version.kitId)
            << '\n';
    // A slot never seen is not a failure: the table says so and the status stays Success.
    if (versions.isEmpty())
        out << "  (none seen)\n";
    return Success;
}

// Only a positive whole number passes: "0", "-3", "12a" and an empty word all give nullopt, so a
// caller never hands the library an id below 1.
std::optional<qint64> idFrom(const QString &text)
{
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    return ok && id > 0 ? std::optional<qint64>(id) : std::nullopt;
}

// Success, or the exit status after saying why `path` was not written.
int written(FileWrite result, const QString &path)
{
    // Each FileWrite value has its own case, so every outcome but Written has said why before it
    // returns.
    switch (result) {
    case FileWrite::OpenFailed:
        return fail(Failure, QStringLiteral("cannot write %1").arg(path));
    case FileWrite::WriteFailed:
        return fail(Failure,
                QStringLiteral("%1 could not be written whole; it was left as it was").arg(path));
    case FileWrite::Written:
        break;
    }
    return Success;
}

// Keeps what a command wrote; a library that cannot keep it is said, the command stands.
void keep(KitLibrary &library, const SeenKits &kits)
{
    // Recording is secondary to the file already written: a library that refuses the record gets a
    // line on stderr, and the caller still returns Success.
    if (!library.record(kits))
        QTextStream(stderr) << "padcraft-cli: " << printableLine(library.problem()) << Qt::endl;
}

// Writes one kit file from the library, then records that file as a new sighting of the kit.
int exportKit(KitLibrary &library, qint64 id, bool isVersion, const QString &path)
{
    // With --version the number is a sighting id as history prints it, otherwise an entry id as
    // search prints it; either lookup leaves its reason in problem() when it finds nothing.
    const std::optional<KitRecord> kit = isVersion ? library.sightingKit(id) : library.kit(id);
    if (!kit)
        return fail(Failure, library.problem());
    // written() has already printed the reason when it returns non-zero, so the code only has to
    // be passed on.
    if (const int code = written(writeKitFile(path, *kit), path))
        return code;
    // The sighting keeps the absolute path, so it stays findable whatever directory the command
    // was run from.
    keep(library,
            { { *kit,
                    KitSighting::kitFile(
                            QFileInfo(path).absoluteFilePath(), QDateTime::currentDateTime()) } });
    QTextStream(stdout) << "Kit \"" << printableLine(kitName(*kit)) << "\" written to "
                        << QDir::toNativeSeparators(path) << '\n';
    return Success;
}

// Builds one all-kits file from library entries in the order given, then records each kit as seen
// in that file.
int backup(KitLibrary &library, const QString &path, const QList<qint64> &ids)
{
    // Too many ids is a wrong command line (status 2), so it is caught before anything is read
    // from the library.
    if (ids.size() > sysex::maxKitCount)
        return fail(Usage,
                QStringLiteral("an all-kits file holds at most %1 kits").arg(sysex::maxKitCount));
    QList<KitRecord> kits;
    QByteArray data;
    for (const qint64 id : ids) {
        // Every id is looked up before anything is written: one missing entry fails the whole
        // backup and leaves no file behind.
        std::optional<KitRecord> kit = library.kit(id);
        if (!kit)
            return fail(Failure, library.problem());
        // The module saves a kit into the slot its record names: kit i goes back as kit i.
        kit->kitNumber = quint32(kits.size());
        kits << *kit;
        // The file body is the encoded records one after another, in the same order as `kits`, so
        // kit i of the file is kits[i].
        data += encodeKitRecord(*kit);
    }
    AllKitsFileInfo info;
    info.versionText = QStringLiteral("0");
    // The count in the header matches the number of records appended to `data` above.
    info.kitCount = kits.size();
    // This one timestamp goes both into the file's header and into every sighting recorded below.
    info.savedAt = QDateTime::currentDateTime();
    info.salt = allKitsSalt();
    // When the write fails nothing is recorded in the library, so the library never points at a
    // file that was not written.
    if (const int code = written(writeWholeFile(path, allKitsFile(data, info)), path))
        return code;
    SeenKits made;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (int i = 0; i < kits.size(); ++i)
        made.append({ kits[i], KitSighting::allKitsFile(absolute, i, info.savedAt) });
    keep(library, made);
    QTextStream(stdout) << countedKits(kits.size()) << " written to "
                        << QDir::toNativeSeparators(path) << '\n';
    return Success;
}

} // namespace

// Parses the words after "library", checks that each option belongs to the chosen subcommand and
// that the arguments have the right count and form, and only then opens the library and runs the
// subcommand. All the checks that need no library come first, so a wrong command line never opens
// it.
int runLibraryCommand(const QString &program, const QStringList &words)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(libraryCommandHelp));
    const QCommandLineOption help = parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("library"), QStringLiteral("The command."));
    parser.addPositionalArgument(QStringLiteral("SUBCOMMAND"),
            QStringLiteral("import, search, history, export or backup (see above)."),
            QStringLiteral("SUBCOMMAND [ARGUMENTS...]"));
    const QCommandLineOption libraryOption(QStringLiteral("library"),
            QStringLiteral("The kit library file. Default: the editor's."), QStringLiteral("file"));
    const QCommandLineOption jsonOption(
            QStringLiteral("json"), QStringLiteral("search, history: print JSON (see above)."));
    const QCommandLineOption tagOption(QStringLiteral("tag"),
            QStringLiteral("search: only entries with this tag."), QStringLiteral("T"));
    const QCommandLineOption favouritesOption(
            QStringLiteral("favourites"), QStringLiteral("search: only starred entries."));
    const QCommandLineOption modelOption(QStringLiteral("model"),
            QStringLiteral("history: the model, NV-2400, KQ-117M, 0 or 1."), QStringLiteral("M"));
    const QCommandLineOption slotOption(QStringLiteral("slot"),
            QStringLiteral("history: the module's kit, counted from 1."), QStringLiteral("N"));
    const QCommandLineOption versionOption(QStringLiteral("version"),
            QStringLiteral("export: a slot version (see history) instead of an entry."));
    parser.addOptions({ libraryOption, jsonOption, tagOption, favouritesOption, modelOption,
            slotOption, versionOption });
    // The program path goes in front because the parser takes the first word as the program's
    // name; `words` begins with "library", which becomes the first positional argument.
    if (!parser.parse(QStringList{ program } + words))
        return fail(Usage, parser.errorText());
    if (parser.isSet(help)) {
        QTextStream(stdout) << parser.helpText();
        return Success;
    }
    // Drops the "library" word, so arguments[0] is the subcommand.
    const QStringList arguments = parser.positionalArguments().mid(1);
    const QString subcommand = arguments.value(0);
    const QStringList rest = arguments.mid(1);
    // Every count error prints the subcommand's form and points at --help, always with status 2.
    const auto usage = [](const char *form) {
        return fail(Usage,
                QStringLiteral("usage: padcraft-cli library %1 (see padcraft-cli library --help)")
                        .arg(QLatin1String(form)));
    };
    // Each subcommand takes only its own options.
    const QList<QPair<QCommandLineOption, QStringList>> optionUsers{
        { jsonOption, { "search", "history" } },
        { tagOption, { "search" } },
        { favouritesOption, { "search" } },
        { modelOption, { "history" } },
        { slotOption, { "history" } },
        { versionOption, { "export" } },
    };
    // For example, "library search --model 0" fails with "--model is not for library search".
    // --library is absent from the table, so every subcommand takes it.
    for (const auto &[option, users] : optionUsers) {
        if (parser.isSet(option) && !users.contains(subcommand))
            return fail(Usage,
                    QStringLiteral("--%1 is not for library %2")
                            .arg(option.names().first(), subcommand));
    }

    // The library is opened only in the branches below, after their own arguments have been
    // checked.
    KitLibrary library;
    const QString named = parser.value(libraryOption);
    if (subcommand == QLatin1String("import")) {
        if (rest.isEmpty())
            return usage("import PATH...");
        if (const int code = openLibrary(library, named))
            return code;
        return importPaths(library, rest);
    }
    if (subcommand == QLatin1String("search")) {
        // TEXT is one word, so "search rock hall" is rejected; a name with a space has to be
        // quoted.
        if (rest.size() > 1)
            return usage("search [TEXT] [--tag T] [--favourites] [--json]");
        if (const int code = openLibrary(library, named))
            return code;
        return search(library,
                LibraryQuery{
                        rest.value(0), parser.value(tagOption), parser.isSet(favouritesOption) },
                parser.isSet(jsonOption));
    }
    if (subcommand == QLatin1String("history")) {
        // Both values are read before the checks, but they are used only after isSet has confirmed
        // that the options were given.
        const int model = sysex::modelNumber(parser.value(modelOption));
        bool ok = false;
        const int slot = parser.value(slotOption).toInt(&ok);
        // A missing option or a stray word is reported as usage before the values themselves are
        // judged.
        if (!rest.isEmpty() || !parser.isSet(modelOption) || !parser.isSet(slotOption))
            return usage("history --model M --slot N [--json]");
        // A model text that gives no known name is rejected, e.g. --model 7 or a misspelt name.
        if (!sysex::modelName(model))
            return fail(Usage,
                    QStringLiteral("--model takes NV-2400, KQ-117M, 0 or 1, not \"%1\"")
                            .arg(parser.value(modelOption)));
        // The slot must be a number from 1 to sysex::maxKitCount; whether the module really holds
        // that many kits is not checked here.
        if (!ok || slot < 1 || slot > sysex::maxKitCount)
            return fail(Usage,
                    QStringLiteral("--slot takes a kit number from 1, not \"%1\"")
                            .arg(parser.value(slotOption)));
        if (const int code = openLibrary(library, named))
            return code;
        return history(library, model, slot, parser.isSet(jsonOption));
    }
    if (subcommand == QLatin1String("export")) {
        // --version takes no value of its own, so in "export --version 7 out.kit" the 7 is
        // rest[0], read here as a sighting id.
        if (rest.size() != 2)
            return usage("export ID FILE.kit, or export --version V FILE.kit");
        const std::optional<qint64> id = idFrom(rest[0]);
        // The same check serves entry ids and version ids alike, and it runs before the library is
        // opened.
        if (!id)
            return fail(Usage, QStringLiteral("\"%1\" is no entry or version number").arg(rest[0]));
        if (const int code = openLibrary(library, named))
            return code;
        return exportKit(library, *id, parser.isSet(versionOption), rest[1]);
    }
    if (subcommand == QLatin1String("backup")) {
        // A file name and at least one id.
        if (rest.size() < 2)
            return usage("backup FILE ID...");
        QList<qint64> ids;
        // Every id is checked before the library is opened, so one bad word leaves the library
        // untouched.
        for (const QString &word : rest.mid(1)) {
            const std::optional<qint64> id = idFrom(word);
            if (!id)
                return fail(Usage, QStringLiteral("\"%1\" is no entry number").arg(word));
            ids << *id;
        }
        if (const int code = openLibrary(library, named))
            return code;
        return backup(library, rest[0], ids);
    }
    // An empty subcommand, as in "padcraft-cli library", gets its own message.
    if (subcommand.isEmpty())
        return fail(Usage,
                QStringLiteral(
                        "library needs a subcommand; padcraft-cli library --help lists them"));
    return fail(Usage,
            QStringLiteral("unknown library subcommand \"%1\"; padcraft-cli library --help lists "
                           "them")
                    .arg(subcommand));
}

// The recorder counts as usable only when the library opens and can be written; a library that
// opens but cannot be written is treated the same as one that failed to open.
LibraryRecorder::LibraryRecorder(const QString &named)
{
    const QSettings editorSettings(QStringLiteral("padcraft"), QStringLiteral("padcraft"));
    usable = library.open(KitLibrary::chosenPath(named, &editorSettings)) && library.isWritable();
    if (!usable) {
        // A library that opened but cannot be written may report no problem, so the notice
        // supplies the reason then.
        const QString why = library.problem().isEmpty() ? library.notice() : library.problem();
        QTextStream(stderr) << "padcraft-cli: " << printableLine(why)
                            << "; the kits are not kept in the library." << Qt::endl;
    }
}

void LibraryRecorder::watch(KitJob &job, int model)
{
    // The lambda captures `this`, so the recorder has to outlive the job's run; in main.cpp both
    // are locals of the same function, and runJob returns before either is destroyed.
    QObject::connect(&job, &KitJob::kitMoved, [this, model](const MovedKit &moved) {
        keep(sightingsOf(moved, model, QDateTime::currentDateTime()));
    });
}

// Once a record has failed, `usable` turns false and later kits are skipped without a word, so the
// warning appears once per command rather than once per kit.
void LibraryRecorder::keep(const SeenKits &kits)
{
    if (!usable || library.record(kits))
        return;
    QTextStream(stderr) << "padcraft-cli: " << printableLine(library.problem())
                        << "; the kits are not kept in the library." << Qt::endl;
    usable = false;
}
