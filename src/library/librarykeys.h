#pragma once

#include "model/kitbackup.h"
#include "model/kitrecord.h"
#include "model/soundnames.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

namespace library {

/// The bytes that make a kit's sound: the effect settings and each pad's voice, group, pitch,
/// volume, pan and effect send. The name, the slot the record belongs to and the reserved bytes
/// are left out, so one sound under two names or from two slots has one key.
QByteArray soundBytes(const KitRecord &kit);

/// `text` as search compares it: accents taken off (é is e, ß is ss), case folded, so that
/// "Café" and "CAFE" meet.
QString foldForSearch(const QString &text);

/// A pad's group and voice as one number, the way the library indexes the voices of a kit:
/// group (as the table shows it) times 65536 plus voice.
int voiceKey(const PadRecord &pad);

/// A model's voice names made ready for search: each voice's key (voiceKey) with its name
/// folded.
using FoldedVoices = QList<QPair<int, QString>>;
FoldedVoices foldVoices(const VoiceLists &voices);

/// The codes of every voice whose folded name holds `foldedText` (folded too).
QList<int> voiceKeysMatching(const FoldedVoices &voices, const QString &foldedText);

/// Where a kit was seen.
struct KitSighting
{
    enum class Kind {
        ModuleRead, ///< read from slot `slot` of a module of model `model`
        ModuleSave, ///< saved into slot `slot` of a module of model `model`
        KitFile, ///< in the single-kit file `path`
        AllKitsFile, ///< kit `slot` (from 0) of the all-kits file `path`
    };
    Kind kind = Kind::KitFile;
    int model = -1;
    int slot = -1;
    QString path;
    QDateTime when;

    static KitSighting moduleRead(int model, int slot, const QDateTime &when);
    static KitSighting moduleSave(int model, int slot, const QDateTime &when);
    static KitSighting kitFile(const QString &path, const QDateTime &when);
    static KitSighting allKitsFile(const QString &path, int position, const QDateTime &when);

    bool inModule() const { return kind == Kind::ModuleRead || kind == Kind::ModuleSave; }
};

/// Kits, each with where it was seen.
using SeenKits = QList<std::pair<KitRecord, KitSighting>>;

/// Where a kit a backup or restore moved was seen: in the slot of a module of model `model`,
/// and in its file.
SeenKits sightingsOf(const MovedKit &moved, int model, const QDateTime &when);

/// The sighting in a few words, as the library's "Where" column shows it: "NV-2400 kit 7",
/// "Rock.kit", "all.kit, kit 3". Kits and slots are counted from 1.
QString describeWhere(const KitSighting &where);
/// The kind as stored ("read", "saved", "file", "all-kits") and back; nothing for another word.
QString kindWord(KitSighting::Kind kind);
std::optional<KitSighting::Kind> kindFromWord(const QString &word);

/// What an import of files found.
struct ImportSummary
{
    int files = 0; ///< files looked at
    int kits = 0; ///< kits in them
    int newKits = 0; ///< sounds the library did not hold before
    QStringList notKits; ///< files that are neither kit files nor all-kits files
    QStringList unreadable; ///< files that could not be read, each with why
    QStringList failed; ///< files whose kits could not be stored, each with why
    bool cancelled = false;
};

/// The summary as one line: "412 kits, 37 new, 3 files not kits: a.txt, b.bin, c".
QString summaryLine(const ImportSummary &summary);

} // namespace library
