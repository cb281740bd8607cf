#pragma once

#include "library/librarykeys.h"
#include "model/kitrecord.h"
#include "model/soundnames.h"

#include <QDateTime>
#include <QMap>
#include <QSettings>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

namespace library {

/// One sound in the library, with what is known of where it was seen.
struct LibraryEntry
{
    qint64 id = 0;
    QString name; ///< the name it was seen under last
    QStringList names; ///< every name it was seen under, first seen first
    int model = -1; ///< the model it was last seen on or for; -1 when no module was involved
    QDateTime firstSeen;
    QDateTime lastSeen;
    KitSighting lastWhere;
    QStringList tags;
    bool favourite = false;
};

/// One version of a module's slot: what was read from it or saved into it, newest first.
struct SlotVersion
{
    qint64 sightingId = 0;
    qint64 kitId = 0;
    KitRecord kit; ///< exactly as it was, its slot field the slot it was seen in
    QString name;
    KitSighting::Kind kind = KitSighting::Kind::ModuleRead;
    QDateTime firstSeen;
    QDateTime lastSeen; ///< the version was found there again until this time
};

/// What a search asks for. Text matches a kit name (any it was seen under), a tag, or the name
/// of a voice on any of its pads, as a substring without regard to case or accents.
struct LibraryQuery
{
    QString text;
    QString tag; ///< only kits with exactly this tag (case aside); empty for any
    bool favouritesOnly = false;
    int limit = 0; ///< at most this many entries, the ones seen last; 0 for all
};

/// The voice names of each model (0, 1) the library searches voices by, folded.
using ModelVoices = QMap<int, FoldedVoices>;
/// The voice lists of the models whose sound-name files are found where the editor looks.
ModelVoices installedModelVoices();

/// The kit library: every kit ever seen, one entry per sound, every sighting of it kept (where,
/// under which name, when), the versions of each module slot, and the user's tags and stars.
/// One SQLite file, shared by the editor and padcraft-cli (write-ahead logging, a busy time-out,
/// every write in one immediate transaction). Each object is one connection, used on the
/// thread that opened it.
class KitLibrary
{
public:
    static constexpr int schemaVersion = 2;
    enum class Access { Closed, ReadWrite, ReadOnly };

    KitLibrary();
    ~KitLibrary();
    KitLibrary(const KitLibrary &) = delete;
    KitLibrary &operator=(const KitLibrary &) = delete;

    /// Where the library is kept unless the user names another file: library.sqlite in the
    /// editor's data folder (~/.local/share/padcraft), the same for padcraft-cli.
    static QString defaultPath();
    /// The library file to use: `named` (from --library) when given, else the one the setting
    /// "library/path" of `settings` (may be null) names, else defaultPath().
    static QString chosenPath(const QString &named, const QSettings *settings);
    static constexpr const char *pathSetting = "library/path";

    /// Opens the library at `path`, making it (and its folder) when there is none. False when
    /// it cannot be used at all, problem() saying why; a library of a newer schema opens
    /// read-only, notice() saying so. A file that is not a kit library is never changed.
    bool open(const QString &path, int busyTimeoutMs = 5000);
    void close();
    Access access() const { return mode; }
    bool isOpen() const { return mode != Access::Closed; }
    bool isWritable() const { return mode == Access::ReadWrite; }
    QString path() const { return filePath; }
    /// Why the last operation failed, as a sentence that names the file; empty after success.
    QString problem() const { return lastProblem; }
    /// What the user should know of a library that opened, such as that it is read-only.
    QString notice() const { return openNotice; }
    /// Where the copy made before the library was last brought up to date is; empty when none
    /// was made.
    QString copyBeforeMigration() const { return migrationCopy; }

    /// Keeps `kits`, each seen at its sighting, in one transaction: all or none. `newKits`, when
    /// given, is set to how many were sounds the library did not hold. False (problem() set)
    /// when nothing could be kept.
    bool record(const SeenKits &kits, int *newKits = nullptr);
    bool record(const KitRecord &kit, const KitSighting &where, bool *isNew = nullptr);

    /// Imports kit files and all-kits files: each path a file or a folder taken with all its
    /// subfolders. One transaction per file, so a stop leaves the library whole. `progress`
    /// (may be empty) hears each file before it is read, with how many are done and the total;
    /// it returns false to stop.
    ImportSummary importPaths(const QStringList &paths,
            const std::function<bool(int done, int total, const QString &file)> &progress = {});

    /// The entries matching `query`, seen last first. `voices` names the voices of each model.
    /// `total`, when given, is set to how many match, whatever the limit.
    QList<LibraryEntry> search(
            const LibraryQuery &query, const ModelVoices &voices = {}, int *total = nullptr);
    std::optional<LibraryEntry> entry(qint64 id);
    /// The kit of entry `id` as last seen (its name and slot as then).
    std::optional<KitRecord> kit(qint64 id);
    /// The kit exactly as sighting (slot version) `sightingId` saw it; one seen in a module's
    /// slot names that slot, so that it goes back there.
    std::optional<KitRecord> sightingKit(qint64 sightingId);
    /// The sightings of entry `id`, newest first.
    QList<KitSighting> sightings(qint64 id);
    /// The versions of slot `slot` (from 0) of model `model`, newest first.
    QList<SlotVersion> slotHistory(int model, int slot);

    bool addTag(qint64 id, const QString &tag);
    bool removeTag(qint64 id, const QString &tag);
    bool setFavourite(qint64 id, bool favourite);

    /// How many sounds, and how many sightings, the library holds.
    int kitCount();
    int sightingCount();

private:
    bool fail(const QString &what, const QString &why);
    bool failWrite(const QString &why);
    /// Why nothing can be written: the library is closed, or open read-only.
    QString unwritable() const;
    /// The library's schema version as stored; -1 (problem() set) when it cannot be read.
    int storedVersion();
    /// Copies the library of schema `version` beside itself before it is changed.
    bool keepCopyBeforeMigrating(int version);
    /// Brings a library of schema `version` (0: a new file) up to schemaVersion, one step a
    /// transaction, after a copy of a library that held anything.
    bool migrate(int version);
    bool begin();
    bool commit();
    void rollback();
    /// Keeps one kit inside a transaction; false (problem() set) on a database error.
    bool keep(const KitRecord &kit, const KitSighting &where, bool *isNew);
    /// The search's conditions (" AND ..."), the values to bind to them appended to `values`.
    QString conditionsFor(
            const LibraryQuery &query, const ModelVoices &voices, QVariantList *values);
    /// The entries that meet `conditions` (" AND ..." with `values` bound in order), seen last
    /// first.
    QList<LibraryEntry> select(
            const QString &conditions, const QVariantList &values, int limit = 0);

    QString connectionName;
    QSqlDatabase db;
    QString filePath;
    Access mode = Access::Closed;
    QString lastProblem;
    QString openNotice;
    QString migrationCopy;
};

} // namespace library
