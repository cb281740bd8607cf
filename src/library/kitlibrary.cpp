// The kit library's store: one SQLite file through Qt SQL.
#include "library/kitlibrary.h"

#include "model/allkitsfile.h"
#include "model/kitfile.h"
#include "model/sysex.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUuid>
#include <QVariant>
#include <set>

namespace {

// The words of this file, for the translators.
struct KitLibraryText
{
    // Gives the helper a tr() whose context is "KitLibrary", used for every message below.
    Q_DECLARE_TR_FUNCTIONS(KitLibrary)
};

} // namespace

namespace library {

namespace {

// An all-kits file of the most kits a module holds is 30 KB; anything much larger is something
// else, and is not read whole to find that out.
constexpr qint64 largestKitFile = 1024 * 1024;

// A QByteArray made from this stops at the terminator and holds its 15 characters; an SQLite file
// begins with them.
const char sqliteMagic[] = "SQLite format 3";

// Times are kept as milliseconds since 1970 (UTC): quick to sort and to read back.
qint64 timeValue(const QDateTime &when)
{
    return when.toMSecsSinceEpoch();
}

// In UTC: turning ten thousand rows into local time would cost more than the query. What is
// shown is turned into local time when it is shown.
QDateTime timeFrom(const QVariant &value)
{
    return QDateTime::fromMSecsSinceEpoch(value.toLongLong(), Qt::UTC);
}

// Prefers the driver's own message and falls back to Qt's general text.
QString why(const QSqlError &error)
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return text.trimmed();
}

// Empty text gives an empty list, where split would give one empty name.
QStringList lines(const QVariant &text)
{
    const QString value = text.toString();
    return value.isEmpty() ? QStringList() : value.split('\n');
}

// The kits a file holds, with where each was seen; nothing when it is no kit file or all-kits
// file.
std::optional<SeenKits> kitsInFile(
        const QString &path, const QByteArray &bytes, const QDateTime &when)
{
    // The all-kits format is tried first. A single-kit file must hold a whole record and carry the
    // kit magic, and only its first record is read.
    SeenKits kits;
    if (const auto all = readAllKitsFile(bytes)) {
        for (int i = 0; i < all->size(); ++i)
            kits.append({ all->at(i), KitSighting::allKitsFile(path, i, when) });
        return kits;
    }
    if (bytes.size() >= KitRecord::Size && hasKitMagic(bytes)) {
        kits.append({ decodeKitRecord(bytes), KitSighting::kitFile(path, when) });
        return kits;
    }
    return std::nullopt;
}

} // namespace

// Only models 0 and 1 are tried. A model whose voices cannot be read is left out of the map, and
// searches then match no voice names for it.
ModelVoices installedModelVoices()
{
    ModelVoices voices;
    for (const int model : { 0, 1 }) {
        if (const auto read = readModelVoices(model))
            voices.insert(model, foldVoices(*read));
    }
    return voices;
}

// A unique connection name lets several libraries in one process each keep their own Qt SQL
// connection.
KitLibrary::KitLibrary() : connectionName(QUuid::createUuid().toString()) { }

KitLibrary::~KitLibrary()
{
    close();
}

QString KitLibrary::defaultPath()
{
    // Not AppDataLocation: it follows the program's name, and the CLI must find the editor's.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QStringLiteral("/padcraft/library.sqlite");
}

// An explicit name wins and is made absolute. Otherwise the stored setting is taken as it stands,
// and otherwise the default path.
QString KitLibrary::chosenPath(const QString &named, const QSettings *settings)
{
    if (!named.isEmpty())
        return QFileInfo(named).absoluteFilePath();
    const QString set =
            settings ? settings->value(QLatin1String(pathSetting)).toString() : QString();
    return set.isEmpty() ? defaultPath() : set;
}

// The handle is dropped before removeDatabase, because Qt removes a connection cleanly only when
// no QSqlDatabase still refers to it. mode becomes Closed even when nothing was open.
void KitLibrary::close()
{
    if (db.isValid()) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
    }
    mode = Access::Closed;
}

// what holds %1 for the library's path, and the message reads "what: reason". The result is always
// false, so callers can return it directly.
bool KitLibrary::fail(const QString &what, const QString &reason)
{
    lastProblem = what.arg(QDir::toNativeSeparators(filePath)) + QStringLiteral(": ") + reason;
    return false;
}

// The reason a change is refused: closed or read-only.
QString KitLibrary::unwritable() const
{
    return mode == Access::Closed ? KitLibraryText::tr("it is not open")
                                  : KitLibraryText::tr("it is open read-only");
}

bool KitLibrary::failWrite(const QString &reason)
{
    return fail(KitLibraryText::tr("The kit library %1 could not keep what was asked"), reason);
}

bool KitLibrary::open(const QString &path, int busyTimeoutMs)
{
    // Everything from a previous open is cleared, so problems and notices refer only to this path.
    close();
    lastProblem.clear();
    openNotice.clear();
    migrationCopy.clear();
    filePath = QFileInfo(path).absoluteFilePath();
    const QString cannotOpen = KitLibraryText::tr("The kit library %1 cannot be opened");
    // The reason is taken before the connection goes: closing clears the driver's error.
    const auto closeFailing = [&](const QString &reason) {
        close();
        return fail(cannotOpen, reason);
    };

    // Whatever is at the path that is not an SQLite file is someone's: never let the driver
    // near it.
    QFileInfo info(filePath);
    // Only the first 16 bytes are read. An empty file passes, since SQLite treats it as a new
    // database.
    if (info.exists()) {
        if (!info.isFile())
            return fail(cannotOpen, KitLibraryText::tr("it is not a file"));
        QFile file(filePath);
        if (!file.open(QIODevice::ReadOnly))
            return fail(cannotOpen, file.errorString());
        const QByteArray head = file.read(16);
        if (!head.isEmpty() && !head.startsWith(QByteArray(sqliteMagic)))
            return fail(cannotOpen,
                    KitLibraryText::tr(
                            "it is not a kit library, or it is damaged; it was left as it "
                            "is"));
    } else if (!QDir().mkpath(info.absolutePath())) {
        // A missing library is made later by the driver; only its folder is made here.
        return fail(KitLibraryText::tr("The kit library %1 cannot be made"),
                KitLibraryText::tr("the folder %1 cannot be made")
                        .arg(QDir::toNativeSeparators(info.absolutePath())));
    }

    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        return fail(
                cannotOpen, KitLibraryText::tr("Qt's SQLite driver (QSQLITE) is not installed"));
    // The busy timeout makes SQLite wait that many milliseconds for another program's lock before
    // failing.
    const QString busy = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs);
    const auto connect = [&](bool readOnly) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(filePath);
        db.setConnectOptions(readOnly ? busy + QStringLiteral(";QSQLITE_OPEN_READONLY") : busy);
        return db.open();
    };
    // The version is known only after opening, so the first connection is always read-write.
    if (!connect(false))
        return closeFailing(why(db.lastError()));
    mode = Access::ReadWrite;

    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) {
        const QString reason = why(query.lastError());
        query.finish();
        return closeFailing(reason);
    }
    const int version = query.value(0).toInt();
    query.finish();

    if (version > schemaVersion) {
        // A newer program's library: read what can be read, and change nothing of it.
        close();
        if (!connect(true))
            return closeFailing(why(db.lastError()));
        mode = Access::ReadOnly;
        openNotice = KitLibraryText::tr("The kit library %1 was made by a newer Padcraft (library "
                                        "version %2, this one knows %3); it is open read-only.")
                             .arg(QDir::toNativeSeparators(filePath))
                             .arg(version)
                             .arg(schemaVersion);
        return true;
    }
    // Version 0 with no tables is a new library, which migration builds from step 1; version 0
    // with tables belongs to something else.
    if (version == 0) {
        if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !query.next())
            return closeFailing(why(query.lastError()));
        const bool hasTables = query.value(0).toInt() > 0;
        query.finish();
        if (hasTables)
            return closeFailing(KitLibraryText::tr(
                    "it is an SQLite database of another program; it was left as it is"));
    }
    // Readers never wait for a writer, and the editor and padcraft-cli can work at once.
    // Synchronous NORMAL keeps the file whole through a crash or a power cut; what a power cut
    // can cost is the last sightings, which the next read or import brings back.
    for (const char *pragma :
            { "PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA foreign_keys=ON" }) {
        if (!query.exec(QLatin1String(pragma)))
            return closeFailing(why(query.lastError()));
        query.finish();
    }
    // The problem migrate reported is kept across close and returned to the caller.
    if (version < schemaVersion && !migrate(version)) {
        const QString problem = lastProblem;
        close();
        lastProblem = problem;
        return false;
    }
    // A copy is made only for a library that already had a version, so a new library gets no
    // notice.
    if (!migrationCopy.isEmpty())
        openNotice = KitLibraryText::tr("The kit library %1 was brought up to date; the library as "
                                        "it was is kept as %2.")
                             .arg(QDir::toNativeSeparators(filePath),
                                     QDir::toNativeSeparators(migrationCopy));
    return true;
}

// On failure, lastProblem holds the reason and the caller must not go on writing.
bool KitLibrary::begin()
{
    // Immediate: a transaction that reads and then writes could otherwise find another
    // program's write in between and fail at once instead of waiting its turn.
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return true;
    return failWrite(why(query.lastError()));
}

// A failed COMMIT is rolled back, so the connection is not left inside a transaction.
bool KitLibrary::commit()
{
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("COMMIT")))
        return true;
    failWrite(why(query.lastError()));
    rollback();
    return false;
}

void KitLibrary::rollback()
{
    // The result is ignored: rolling back with no transaction open is harmless here.
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
}

namespace {

// The schema's history, one step a version: a library of version n runs the steps from n on.
// A step is never changed once released; a change is a new step.
struct Migration
{
    int version; ///< what the library is after it
    std::vector<const char *> statements;
};

// Built once, on first use, and shared by every library.
const std::vector<Migration> &migrations()
{
    static const std::vector<Migration> steps{
        // One entry per sound; every sighting of it kept; a slot's versions are its sightings.
        { 1,
                {
                        "CREATE TABLE kits ("
                        " id INTEGER PRIMARY KEY,"
                        " sound BLOB NOT NULL UNIQUE,"
                        " record BLOB NOT NULL,"
                        " name TEXT NOT NULL,"
                        " names TEXT NOT NULL,"
                        " names_folded TEXT NOT NULL,"
                        " model INTEGER NOT NULL DEFAULT -1,"
                        " first_seen INTEGER NOT NULL,"
                        " last_seen INTEGER NOT NULL,"
                        " last_sighting INTEGER,"
                        " favourite INTEGER NOT NULL DEFAULT 0)",
                        "CREATE INDEX kits_last_seen ON kits(last_seen)",
                        "CREATE TABLE sightings ("
                        " id INTEGER PRIMARY KEY,"
                        " kit_id INTEGER NOT NULL REFERENCES kits(id),"
                        " kind TEXT NOT NULL,"
                        " model INTEGER NOT NULL,"
                        " slot INTEGER NOT NULL,"
                        " path TEXT NOT NULL,"
                        " name TEXT NOT NULL,"
                        " record BLOB NOT NULL,"
                        " first_seen INTEGER NOT NULL,"
                        " last_seen INTEGER NOT NULL)",
                        "CREATE INDEX sightings_kit ON sightings(kit_id)",
                        "CREATE INDEX sightings_place ON sightings(kind, model, slot, path, "
                        "last_seen)",
                        "CREATE TABLE kit_voices ("
                        " kit_id INTEGER NOT NULL REFERENCES kits(id),"
                        " code INTEGER NOT NULL,"
                        " PRIMARY KEY (kit_id, code)) WITHOUT ROWID",
                        "CREATE TABLE tags ("
                        " kit_id INTEGER NOT NULL REFERENCES kits(id),"
                        " tag TEXT NOT NULL,"
                        " folded TEXT NOT NULL,"
                        " PRIMARY KEY (kit_id, folded)) WITHOUT ROWID",
                } },
        // A search by voice finds the kits of a voice at once instead of asking every kit.
        { 2, { "CREATE INDEX kit_voices_code ON kit_voices(code, kit_id)" } },
    };
    return steps;
}

} // namespace

// Returns −1 on failure, which no stored version can be.
int KitLibrary::storedVersion()
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) {
        failWrite(why(query.lastError()));
        return -1;
    }
    return query.value(0).toInt();
}

// The copy is made with the file alone, so the write-ahead log must be emptied into it first.
bool KitLibrary::keepCopyBeforeMigrating(int version)
{
    // The log's pages go into the file first, so that the copy is the whole library.
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")))
        return failWrite(why(query.lastError()));
    query.finish();
    // For library.sqlite at version 1 the copy is library.sqlite.v1.bak, then
    // library.sqlite.v1-2.bak, -3 and so on if those exist.
    QString copy = QStringLiteral("%1.v%2.bak").arg(filePath).arg(version);
    for (int n = 2; QFileInfo::exists(copy); ++n)
        copy = QStringLiteral("%1.v%2-%3.bak").arg(filePath).arg(version).arg(n);
    if (!QFile::copy(filePath, copy))
        return fail(KitLibraryText::tr("The kit library %1 was not brought up to date"),
                KitLibraryText::tr("no copy of it could be made beside it, as %1, first")
                        .arg(QDir::toNativeSeparators(copy)));
    migrationCopy = copy;
    return true;
}

bool KitLibrary::migrate(int version)
{
    // A new library (version 0) has nothing to keep and gets no copy.
    if (version > 0 && !keepCopyBeforeMigrating(version))
        return false;
    // Each step runs in its own transaction. If a later step fails, the earlier ones stay applied,
    // and the next open goes on from there.
    for (const Migration &step : migrations()) {
        if (step.version <= version)
            continue;
        if (!begin())
            return false;
        // Another program may have taken the library on since it was looked at.
        const int now = storedVersion();
        if (now < 0) {
            rollback();
            return false;
        }
        if (now >= step.version) {
            if (!commit())
                return false;
            continue;
        }
        QSqlQuery query(db);
        QStringList statements;
        for (const char *statement : step.statements)
            statements << QLatin1String(statement);
        // The version is set in the same transaction as the step's statements, so the schema and
        // its number always move together.
        statements << QStringLiteral("PRAGMA user_version = %1").arg(step.version);
        for (const QString &statement : statements) {
            if (!query.exec(statement)) {
                const QString reason = why(query.lastError());
                rollback();
                return failWrite(reason);
            }
        }
        if (!commit())
            return false;
    }
    return true;
}

// All kits are kept in one transaction: one failure rolls back every kit of the call. newKits is
// written only on success.
bool KitLibrary::record(const SeenKits &kits, int *newKits)
{
    lastProblem.clear();
    if (mode != Access::ReadWrite)
        return fail(KitLibraryText::tr("The kit library %1 keeps nothing new"), unwritable());
    if (!begin())
        return false;
    int added = 0;
    for (const auto &[kit, where] : kits) {
        bool isNew = false;
        if (!keep(kit, where, &isNew)) {
            rollback();
            return false;
        }
        added += isNew ? 1 : 0;
    }
    if (!commit())
        return false;
    if (newKits)
        *newKits = added;
    return true;
}

// A one-kit form of record; isNew may be null.
bool KitLibrary::record(const KitRecord &kit, const KitSighting &where, bool *isNew)
{
    int added = 0;
    if (!record({ { kit, where } }, &added))
        return false;
    if (isNew)
        *isNew = added > 0;
    return true;
}

// A kit is one row per distinct sound. A new sound gets a row and its voice codes; a known one
// only gains the name if it is new. Then the sighting is extended or added, and the kit row takes
// the latest name, record and sighting.
bool KitLibrary::keep(const KitRecord &kit, const KitSighting &where, bool *isNew)
{
    const QByteArray sound = soundBytes(kit);
    const QByteArray record = encodeKitRecord(kit);
    const QString name = kitName(kit);
    // A sighting with no valid time counts as seen now.
    const qint64 when = timeValue(where.when.isValid() ? where.when : QDateTime::currentDateTime());
    const QString kind = kindWord(where.kind);
    // A module's sightings have no file; an empty path, not NULL, keeps one way of comparing.
    const QString path = where.path.isNull() ? QStringLiteral("") : where.path;
    const auto failed = [this](const QSqlQuery &query) {
        return failWrite(why(query.lastError()));
    };

    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT id, names FROM kits WHERE sound = ?"));
    query.addBindValue(sound);
    if (!query.exec())
        return failed(query);
    qint64 id = 0;
    *isNew = !query.next();
    if (*isNew) {
        query.prepare(QStringLiteral(
                "INSERT INTO kits (sound, record, name, names, names_folded, model, first_seen, "
                "last_seen) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const QVariant &value : { QVariant(sound), QVariant(record), QVariant(name),
                     QVariant(name), QVariant(foldForSearch(name)), QVariant(where.model),
                     QVariant(when), QVariant(when) })
            query.addBindValue(value);
        if (!query.exec())
            return failed(query);
        id = query.lastInsertId().toLongLong();
        // The set drops the repeats of pads sharing a voice, which the (kit_id, code) key would
        // refuse.
        std::set<int> codes;
        for (const PadRecord &pad : kit.pads)
            codes.insert(voiceKey(pad));
        query.prepare(QStringLiteral("INSERT INTO kit_voices (kit_id, code) VALUES (?, ?)"));
        // Prepared once and bound again for each code.
        for (const int code : codes) {
            query.addBindValue(id);
            query.addBindValue(code);
            if (!query.exec())
                return failed(query);
        }
    } else {
        id = query.value(0).toLongLong();
        QStringList names = lines(query.value(1));
        // The row is finished before the query object is reused for the update.
        query.finish();
        // names and names_folded are newline-joined lists kept in the same order.
        if (!names.contains(name)) {
            names << name;
            QStringList folded;
            for (const QString &known : names)
                folded << foldForSearch(known);
            query.prepare(
                    QStringLiteral("UPDATE kits SET names = ?, names_folded = ? WHERE id = ?"));
            query.addBindValue(names.join('\n'));
            query.addBindValue(folded.join('\n'));
            query.addBindValue(id);
            if (!query.exec())
                return failed(query);
        }
    }

    // The same record found again where it was last seen is one sighting seen for longer: a
    // slot read at every Connect must not bury its earlier versions.
    if (where.inModule()) {
        query.prepare(QStringLiteral(
                "SELECT id, record FROM sightings WHERE kind IN ('read', 'saved') AND model = ? "
                "AND slot = ? ORDER BY last_seen DESC, id DESC LIMIT 1"));
        query.addBindValue(where.model);
        query.addBindValue(where.slot);
    } else {
        query.prepare(QStringLiteral(
                "SELECT id, record FROM sightings WHERE kind = ? AND model = -1 AND slot = ? AND "
                "path = ? ORDER BY last_seen DESC, id DESC LIMIT 1"));
        query.addBindValue(kind);
        query.addBindValue(where.slot);
        query.addBindValue(path);
    }
    if (!query.exec())
        return failed(query);
    qint64 sighting = 0;
    // Only the latest sighting of that place, and only with the same bytes, is extended. A slot
    // read three times unchanged stays one sighting; after an edit, the next read adds a row.
    if (query.next() && query.value(1).toByteArray() == record)
        sighting = query.value(0).toLongLong();
    query.finish();
    if (sighting) {
        query.prepare(
                QStringLiteral("UPDATE sightings SET last_seen = max(last_seen, ?) WHERE id = ?"));
        query.addBindValue(when);
        query.addBindValue(sighting);
    } else {
        query.prepare(QStringLiteral(
                "INSERT INTO sightings (kit_id, kind, model, slot, path, name, record, "
                "first_seen, last_seen) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // Sightings outside a module are stored with model −1, matching the file query above.
        for (const QVariant &value :
                { QVariant(id), QVariant(kind), QVariant(where.inModule() ? where.model : -1),
                        QVariant(where.slot), QVariant(path), QVariant(name), QVariant(record),
                        QVariant(when), QVariant(when) })
            query.addBindValue(value);
    }
    if (!query.exec())
        return failed(query);
    if (!sighting)
        sighting = query.lastInsertId().toLongLong();

    query.prepare(QStringLiteral(
            "UPDATE kits SET name = ?, record = ?, last_seen = max(last_seen, ?), "
            "last_sighting = ?, model = CASE WHEN ? >= 0 THEN ? ELSE model END WHERE id = ?"));
    for (const QVariant &value : { QVariant(name), QVariant(record), QVariant(when),
                 QVariant(sighting), QVariant(where.model), QVariant(where.model), QVariant(id) })
        query.addBindValue(value);
    if (!query.exec())
        return failed(query);
    return true;
}

// Gathers the files, drops the library's own, and records each file in its own transaction. The
// summary sorts the paths into unreadable, not kits and failed, and counts kits and new kits.
ImportSummary KitLibrary::importPaths(const QStringList &paths,
        const std::function<bool(int done, int total, const QString &file)> &progress)
{
    ImportSummary summary;
    lastProblem.clear();
    QStringList files;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (info.isDir()) {
            QStringList found;
            QDirIterator it(info.absoluteFilePath(), QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
            while (it.hasNext())
                found << it.next();
            // Each folder's files are sorted, so the import order and its progress are the same on
            // every run.
            found.sort();
            files += found;
        } else if (info.exists()) {
            files << info.absoluteFilePath();
        } else {
            summary.unreadable << KitLibraryText::tr("%1 (not found)").arg(path);
        }
    }
    // The library's own files are no kits to import, wherever the folder is.
    const QStringList own = { filePath, filePath + QStringLiteral("-wal"),
        filePath + QStringLiteral("-shm"), filePath + QStringLiteral("-journal") };
    // An exact string match: both filePath and the gathered paths are absolute.
    files.erase(std::remove_if(files.begin(), files.end(),
                        [&own](const QString &file) { return own.contains(file); }),
            files.end());

    // One time for the whole import, so all its sightings share it.
    const QDateTime when = QDateTime::currentDateTime();
    for (int i = 0; i < files.size(); ++i) {
        const QString &path = files[i];
        // progress is called before each file; returning false stops the import, and the files
        // already recorded stay recorded.
        if (progress && !progress(i, files.size(), path)) {
            summary.cancelled = true;
            break;
        }
        // files counts every file tried, including the ones that could not be read.
        ++summary.files;
        const QString shown = QDir::toNativeSeparators(path);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            summary.unreadable << QStringLiteral("%1 (%2)").arg(shown, file.errorString());
            continue;
        }
        // The size is checked before reading, so no large file is loaded.
        if (file.size() > largestKitFile) {
            summary.notKits << shown;
            continue;
        }
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            summary.unreadable << QStringLiteral("%1 (%2)").arg(shown, file.errorString());
            continue;
        }
        const auto kits = kitsInFile(path, bytes, when);
        if (!kits) {
            summary.notKits << shown;
            continue;
        }
        int added = 0;
        // On a read-only or closed library every later file would fail too, so the import stops
        // after this one.
        if (!record(*kits, &added)) {
            summary.failed << QStringLiteral("%1 (%2)").arg(shown, lastProblem);
            // A library that keeps nothing new will keep nothing of the other files either.
            if (mode != Access::ReadWrite)
                break;
            continue;
        }
        summary.kits += kits->size();
        summary.newKits += added;
    }
    // A last call with done equal to total and no file name; it is skipped after a cancel.
    if (progress && !summary.cancelled)
        progress(files.size(), files.size(), QString());
    return summary;
}

// With total given, it holds the number of all matches, not just those returned.
QList<LibraryEntry> KitLibrary::search(
        const LibraryQuery &request, const ModelVoices &voices, int *total)
{
    QVariantList values;
    const QString conditions = conditionsFor(request, voices, &values);
    const QList<LibraryEntry> found = select(conditions, values, request.limit);
    if (!total)
        return found;
    *total = found.size();
    // Counted only when the limit cut the list short: the count asks everything again.
    if (request.limit > 0 && found.size() == request.limit) {
        QSqlQuery query(db);
        // "WHERE 1" lets every condition start with " AND".
        query.prepare(QStringLiteral("SELECT count(*) FROM kits k WHERE 1") + conditions);
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (!query.exec() || !query.next()) {
            fail(KitLibraryText::tr("The kit library %1 could not be searched"),
                    why(query.lastError()));
            return {};
        }
        *total = query.value(0).toInt();
    }
    return found;
}

// Returns SQL fragments with ? placeholders and appends their values to values in the same order;
// select and the count bind them unchanged.
QString KitLibrary::conditionsFor(
        const LibraryQuery &request, const ModelVoices &voices, QVariantList *values)
{
    QString sql;
    if (request.favouritesOnly)
        sql += QStringLiteral(" AND k.favourite = 1");
    // A tag matches only the same folded tag, while text matches any folded name or tag that
    // contains it.
    const QString tag = foldForSearch(request.tag.trimmed());
    if (!tag.isEmpty()) {
        sql += QStringLiteral(
                " AND EXISTS (SELECT 1 FROM tags t WHERE t.kit_id = k.id AND t.folded = ?)");
        *values << tag;
    }
    const QString text = foldForSearch(request.text.trimmed());
    if (!text.isEmpty()) {
        // This parenthesis stays open so each model's voice match can join the same OR.
        sql += QStringLiteral(
                " AND (instr(k.names_folded, ?) > 0 OR EXISTS (SELECT 1 FROM tags t WHERE "
                "t.kit_id = k.id AND instr(t.folded, ?) > 0)");
        *values << text << text;
        // A kit seen on no module may be either model's: each model's voices are asked of it.
        // One letter is in most voice names and finds nothing anyone looks for by voice.
        for (auto it = voices.begin(); text.size() > 1 && it != voices.end(); ++it) {
            // The matching codes travel as one JSON array bound to a single placeholder, however
            // many there are.
            const QList<int> codes = voiceKeysMatching(it.value(), text);
            if (codes.isEmpty())
                continue;
            QJsonArray list;
            for (const int code : codes)
                list.append(code);
            // One set of kits for the codes, made once, not a look per kit.
            sql += QStringLiteral(
                    " OR (k.model IN (?, -1) AND k.id IN (SELECT v.kit_id FROM kit_voices v "
                    "WHERE v.code IN (SELECT value FROM json_each(?))))");
            *values << it.key()
                    << QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
        }
        // Closes the OR group opened for the text.
        sql += ')';
    }
    return sql;
}

// Runs the shared query for search and entry, newest first. A closed library returns an empty list
// with no problem set.
QList<LibraryEntry> KitLibrary::select(
        const QString &conditions, const QVariantList &values, int limit)
{
    QList<LibraryEntry> entries;
    lastProblem.clear();
    if (mode == Access::Closed)
        return entries;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The LEFT JOIN keeps kits with no last sighting. Their sighting columns come back null, and
    // the kind falls back to KitFile.
    query.prepare(
            QStringLiteral(
                    "SELECT k.id, k.name, k.names, k.model, k.first_seen, k.last_seen, "
                    "k.favourite, "
                    "s.kind, s.model, s.slot, s.path, s.last_seen, "
                    "(SELECT group_concat(t.tag, char(10)) FROM tags t WHERE t.kit_id = k.id) "
                    "FROM kits k LEFT JOIN sightings s ON s.id = k.last_sighting WHERE 1")
            + conditions + QStringLiteral(" ORDER BY k.last_seen DESC, k.id DESC LIMIT ?"));
    for (const QVariant &value : values)
        query.addBindValue(value);
    query.addBindValue(limit > 0 ? limit : -1); // SQLite: a negative limit is none
    if (!query.exec()) {
        fail(KitLibraryText::tr("The kit library %1 could not be searched"),
                why(query.lastError()));
        return entries;
    }
    while (query.next()) {
        LibraryEntry entry;
        entry.id = query.value(0).toLongLong();
        entry.name = query.value(1).toString();
        entry.names = lines(query.value(2));
        entry.model = query.value(3).toInt();
        entry.firstSeen = timeFrom(query.value(4));
        entry.lastSeen = timeFrom(query.value(5));
        entry.favourite = query.value(6).toInt() != 0;
        entry.lastWhere.kind =
                kindFromWord(query.value(7).toString()).value_or(KitSighting::Kind::KitFile);
        entry.lastWhere.model = query.value(8).toInt();
        entry.lastWhere.slot = query.value(9).toInt();
        entry.lastWhere.path = query.value(10).toString();
        entry.lastWhere.when = timeFrom(query.value(11));
        entry.tags = lines(query.value(12));
        entries << entry;
    }
    return entries;
}

std::optional<LibraryEntry> KitLibrary::entry(qint64 id)
{
    const QList<LibraryEntry> found = select(QStringLiteral(" AND k.id = ?"), { id });
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

// Returns the kit row's latest record; a missing row or a record of the wrong size sets
// lastProblem and returns nothing.
std::optional<KitRecord> KitLibrary::kit(qint64 id)
{
    lastProblem.clear();
    if (mode == Access::Closed)
        return std::nullopt;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT record FROM kits WHERE id = ?"));
    query.addBindValue(id);
    if (!query.exec()) {
        fail(KitLibraryText::tr("The kit library %1 could not be read"), why(query.lastError()));
        return std::nullopt;
    }
    if (!query.next()) {
        fail(KitLibraryText::tr("The kit library %1 could not be read"),
                KitLibraryText::tr("it holds no kit %1").arg(id));
        return std::nullopt;
    }
    const QByteArray record = query.value(0).toByteArray();
    if (record.size() != KitRecord::Size) {
        fail(KitLibraryText::tr("The kit library %1 could not be read"),
                KitLibraryText::tr("kit %1 is damaged").arg(id));
        return std::nullopt;
    }
    return decodeKitRecord(record);
}

// Returns a sighting's own record. Only the kind is filled into seen before inModule is asked, and
// a module sighting gets its slot as the kit number.
std::optional<KitRecord> KitLibrary::sightingKit(qint64 sightingId)
{
    lastProblem.clear();
    if (mode == Access::Closed)
        return std::nullopt;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT record, kind, slot FROM sightings WHERE id = ?"));
    query.addBindValue(sightingId);
    if (!query.exec() || !query.next()) {
        fail(KitLibraryText::tr("The kit library %1 could not be read"),
                query.lastError().isValid()
                        ? why(query.lastError())
                        : KitLibraryText::tr("it holds no version %1").arg(sightingId));
        return std::nullopt;
    }
    const QByteArray record = query.value(0).toByteArray();
    if (record.size() != KitRecord::Size) {
        fail(KitLibraryText::tr("The kit library %1 could not be read"),
                KitLibraryText::tr("version %1 is damaged").arg(sightingId));
        return std::nullopt;
    }
    KitRecord kit = decodeKitRecord(record);
    KitSighting seen;
    seen.kind = kindFromWord(query.value(1).toString()).value_or(KitSighting::Kind::KitFile);
    if (seen.inModule())
        kit.kitNumber = quint32(query.value(2).toInt());
    return kit;
}

// Every sighting of a kit, newest first; a closed library gives an empty list.
QList<KitSighting> KitLibrary::sightings(qint64 id)
{
    QList<KitSighting> found;
    lastProblem.clear();
    if (mode == Access::Closed)
        return found;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT kind, model, slot, path, last_seen FROM sightings "
                                 "WHERE kit_id = ? ORDER BY last_seen DESC, id DESC"));
    query.addBindValue(id);
    if (!query.exec()) {
        fail(KitLibraryText::tr("The kit library %1 could not be read"), why(query.lastError()));
        return found;
    }
    while (query.next()) {
        KitSighting sighting;
        sighting.kind =
                kindFromWord(query.value(0).toString()).value_or(KitSighting::Kind::KitFile);
        sighting.model = query.value(1).toInt();
        sighting.slot = query.value(2).toInt();
        sighting.path = query.value(3).toString();
        sighting.when = timeFrom(query.value(4));
        found << sighting;
    }
    return found;
}

// The versions a module slot has held, newest first. A stored record of the wrong size is skipped
// without a problem being set.
QList<SlotVersion> KitLibrary::slotHistory(int model, int slot)
{
    QList<SlotVersion> versions;
    lastProblem.clear();
    if (mode == Access::Closed)
        return versions;
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
            "SELECT id, kit_id, record, name, kind, first_seen, last_seen FROM sightings "
            "WHERE kind IN ('read', 'saved') AND model = ? AND slot = ? "
            "ORDER BY last_seen DESC, id DESC"));
    query.addBindValue(model);
    query.addBindValue(slot);
    if (!query.exec()) {
        fail(KitLibraryText::tr("The kit library %1 could not be read"), why(query.lastError()));
        return versions;
    }
    while (query.next()) {
        const QByteArray record = query.value(2).toByteArray();
        if (record.size() != KitRecord::Size)
            continue;
        SlotVersion version;
        version.sightingId = query.value(0).toLongLong();
        version.kitId = query.value(1).toLongLong();
        version.kit = decodeKitRecord(record);
        // What a module writes into a record's slot field is not to be trusted: a version
        // belongs to the slot it was seen in, and goes back there.
        version.kit.kitNumber = quint32(slot);
        version.name = query.value(3).toString();
        version.kind =
                kindFromWord(query.value(4).toString()).value_or(KitSighting::Kind::ModuleRead);
        version.firstSeen = timeFrom(query.value(5));
        version.lastSeen = timeFrom(query.value(6));
        versions << version;
    }
    return versions;
}

// A blank tag succeeds and does nothing. OR IGNORE turns a tag that folds to one the kit already
// has into a no-op, and selecting from kits makes an unknown id add nothing and still succeed.
bool KitLibrary::addTag(qint64 id, const QString &tag)
{
    lastProblem.clear();
    const QString trimmed = tag.trimmed();
    if (trimmed.isEmpty())
        return true;
    if (mode != Access::ReadWrite)
        return failWrite(unwritable());
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT OR IGNORE INTO tags (kit_id, tag, folded) SELECT id, ?, ? "
                                 "FROM kits WHERE id = ?"));
    query.addBindValue(trimmed);
    query.addBindValue(foldForSearch(trimmed));
    query.addBindValue(id);
    // failWrite runs only when exec fails, and its false becomes the result.
    return query.exec() || failWrite(why(query.lastError()));
}

// Removes by folded form, so any spelling that folds the same removes the tag. Removing a tag the
// kit lacks still succeeds.
bool KitLibrary::removeTag(qint64 id, const QString &tag)
{
    lastProblem.clear();
    if (mode != Access::ReadWrite)
        return failWrite(unwritable());
    QSqlQuery query(db);
    query.prepare(QStringLiteral("DELETE FROM tags WHERE kit_id = ? AND folded = ?"));
    query.addBindValue(id);
    query.addBindValue(foldForSearch(tag.trimmed()));
    return query.exec() || failWrite(why(query.lastError()));
}

// An unknown id updates no row and still succeeds.
bool KitLibrary::setFavourite(qint64 id, bool favourite)
{
    lastProblem.clear();
    if (mode != Access::ReadWrite)
        return failWrite(unwritable());
    QSqlQuery query(db);
    query.prepare(QStringLiteral("UPDATE kits SET favourite = ? WHERE id = ?"));
    query.addBindValue(favourite ? 1 : 0);
    query.addBindValue(id);
    return query.exec() || failWrite(why(query.lastError()));
}

// Gives 0 for a closed library or a failed query, the same as for an empty one.
int KitLibrary::kitCount()
{
    QSqlQuery query(db);
    return mode != Access::Closed && query.exec(QStringLiteral("SELECT count(*) FROM kits"))
                    && query.next()
            ? query.value(0).toInt()
            : 0;
}

int KitLibrary::sightingCount()
{
    QSqlQuery query(db);
    return mode != Access::Closed && query.exec(QStringLiteral("SELECT count(*) FROM sightings"))
                    && query.next()
            ? query.value(0).toInt()
            : 0;
}

} // namespace library
