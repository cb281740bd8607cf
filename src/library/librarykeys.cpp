/*
 * Turns kits and their sightings into the keys, folded text and words the library stores, searches
 * and shows. soundBytes gives the byte key of a kit's sound. foldForSearch brings kit and voice
 * names to one form, and voiceKeysMatching compares those forms by substring. voiceKey and
 * foldVoices pack a group and a voice into the same number, so a pad's key meets a voice list's
 * key. The KitSighting makers and sightingsOf build sightings; describeWhere, kindWord and
 * summaryLine render them and an import's result as text.
 */
#include "library/librarykeys.h"

#include "model/sysex.h"

#include <QFileInfo>

namespace library {

QByteArray soundBytes(const KitRecord &kit)
{
    QByteArray bytes;
    // Four effect bytes, then seven per pad, in a fixed order; changing the order or the widths
    // gives every stored sound a different key.
    bytes.reserve(4 + KitRecord::PadCount * 7);
    // fxType goes in as two bytes, low first, so only its low 16 bits reach the key; pad.voice
    // below is written the same way.
    bytes.append(char(kit.fxType & 0xFF)).append(char(kit.fxType >> 8));
    bytes.append(char(kit.fxTime)).append(char(kit.fxLevel));
    for (const PadRecord &pad : kit.pads) {
        bytes.append(char(pad.voice & 0xFF)).append(char(pad.voice >> 8));
        bytes.append(char(pad.group)).append(char(pad.pitch)).append(char(pad.volume));
        bytes.append(char(pad.pan)).append(char(pad.fxSend));
    }
    return bytes;
}

QString foldForSearch(const QString &text)
{
    // Compatibility decomposition splits é into e plus a combining mark, which the switch then
    // drops, and turns compatibility forms into their plain letters.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        switch (c.category()) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
            continue;
        default:
            break;
        }
        // Simple case folding keeps ß as it is; "strasse" should find "Straße".
        if (c == QChar(0x00DF) || c == QChar(0x1E9E))
            folded += QLatin1String("ss");
        else
            folded += c;
    }
    // Case folding comes last, after ß and ẞ have become ss, so "STRASSE", "strasse" and "Straße"
    // all fold to "strasse".
    return folded.toCaseFolded();
}

int voiceKey(const PadRecord &pad)
{
    // For example, group index 2 and voice 17 give 2 * 65536 + 17 = 131089; keys stay distinct
    // only while voice is below 65536.
    return groupIndex(pad.group) * 65536 + pad.voice;
}

FoldedVoices foldVoices(const VoiceLists &voices)
{
    FoldedVoices folded;
    // The group here is the position in `voices`, which must be the same numbering groupIndex
    // gives in voiceKey, or searches by voice find no pads.
    for (int group = 0; group < groupCount; ++group) {
        const QStringList &names = voices[size_t(group)];
        for (int voice = 0; voice < names.size(); ++voice)
            folded.append({ group * 65536 + voice, foldForSearch(names[voice]) });
    }
    return folded;
}

QList<int> voiceKeysMatching(const FoldedVoices &voices, const QString &foldedText)
{
    QList<int> codes;
    // Empty text would be held by every name, so it matches no voice at all instead.
    if (foldedText.isEmpty())
        return codes;
    for (const auto &[code, name] : voices) {
        if (name.contains(foldedText))
            codes << code;
    }
    return codes;
}

KitSighting KitSighting::moduleRead(int model, int slot, const QDateTime &when)
{
    return { Kind::ModuleRead, model, slot, QString(), when };
}

KitSighting KitSighting::moduleSave(int model, int slot, const QDateTime &when)
{
    return { Kind::ModuleSave, model, slot, QString(), when };
}

KitSighting KitSighting::kitFile(const QString &path, const QDateTime &when)
{
    return { Kind::KitFile, -1, -1, path, when };
}

KitSighting KitSighting::allKitsFile(const QString &path, int position, const QDateTime &when)
{
    return { Kind::AllKitsFile, -1, position, path, when };
}

SeenKits sightingsOf(const MovedKit &moved, int model, const QDateTime &when)
{
    // A file named relative to where a command ran is found again only by its whole path.
    const QString file = QFileInfo(moved.file).absoluteFilePath();
    // Each moved kit becomes two sightings: the module slot (a save or a read) and its file, where
    // an all-kits file takes the slot as the kit's position.
    return { { moved.kit,
                     moved.savedIntoModule ? KitSighting::moduleSave(model, moved.slot, when)
                                           : KitSighting::moduleRead(model, moved.slot, when) },
        { moved.kit,
                moved.allKitsFile ? KitSighting::allKitsFile(file, moved.slot, when)
                                  : KitSighting::kitFile(file, when) } };
}

QString describeWhere(const KitSighting &where)
{
    switch (where.kind) {
    case KitSighting::Kind::ModuleRead:
    case KitSighting::Kind::ModuleSave: {
        // modelName may give null for a model it does not know; the text then says "Module". Slots
        // show from 1, so slot 6 reads "kit 7".
        const char *model = sysex::modelName(where.model);
        return QStringLiteral("%1 kit %2")
                .arg(model ? QString::fromLatin1(model) : QStringLiteral("Module"))
                .arg(where.slot + 1);
    }
    case KitSighting::Kind::KitFile:
        return QFileInfo(where.path).fileName();
    case KitSighting::Kind::AllKitsFile:
        return QStringLiteral("%1, kit %2")
                .arg(QFileInfo(where.path).fileName())
                .arg(where.slot + 1);
    }
    // Reached only for a value outside the four kinds.
    return QString();
}

QString kindWord(KitSighting::Kind kind)
{
    switch (kind) {
    case KitSighting::Kind::ModuleRead:
        return QStringLiteral("read");
    case KitSighting::Kind::ModuleSave:
        return QStringLiteral("saved");
    case KitSighting::Kind::KitFile:
        return QStringLiteral("file");
    case KitSighting::Kind::AllKitsFile:
        return QStringLiteral("all-kits");
    }
    return QString();
}

std::optional<KitSighting::Kind> kindFromWord(const QString &word)
{
    // Tries each kind's word in turn, so the comparison is exact and case-sensitive: "Read" gives
    // nothing.
    for (const auto kind : { KitSighting::Kind::ModuleRead, KitSighting::Kind::ModuleSave,
                 KitSighting::Kind::KitFile, KitSighting::Kind::AllKitsFile }) {
        if (kindWord(kind) == word)
            return kind;
    }
    return std::nullopt;
}

QString summaryLine(const ImportSummary &summary)
{
    // One kit reads "1 kit, 0 new"; 412 read "412 kits, 37 new".
    QString line = QStringLiteral("%1 kit%2, %3 new")
                           .arg(summary.kits)
                           .arg(summary.kits == 1 ? "" : "s")
                           .arg(summary.newKits);
    const auto listed = [](const QStringList &files) {
        // A folder of thousands of other files must not make a line nobody can read.
        constexpr int shown = 10;
        QString text = files.mid(0, shown).join(QStringLiteral(", "));
        // With 13 files this shows the first ten, then " and 3 more".
        if (files.size() > shown)
            text += QStringLiteral(" and %1 more").arg(files.size() - shown);
        return text;
    };
    if (!summary.notKits.isEmpty())
        line += QStringLiteral(", %1 file%2 not kits: %3")
                        .arg(summary.notKits.size())
                        .arg(summary.notKits.size() == 1 ? "" : "s")
                        .arg(listed(summary.notKits));
    if (!summary.unreadable.isEmpty())
        line += QStringLiteral("; %1 could not be read: %2")
                        .arg(summary.unreadable.size())
                        .arg(listed(summary.unreadable));
    if (!summary.failed.isEmpty())
        line += QStringLiteral("; %1 could not be stored: %2")
                        .arg(summary.failed.size())
                        .arg(listed(summary.failed));
    if (summary.cancelled)
        line += QStringLiteral("; stopped before the end");
    return line;
}

} // namespace library
