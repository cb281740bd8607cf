/*
 * Copies, pastes and changes pad settings for the kit editor. Rows can be written as tab-separated
 * text for people or as a short binary block for the editor itself. padsFromText and padsFromData
 * read them back, and placePads decides which pasted pad goes onto which selected row.
 * withSettingsOf and shiftedPad apply settings to one pad, and kitAsLiveEdits turns a whole kit
 * into the MIDI messages that set it on the module. The binary form goes through encodeKitRecord
 * and decodeKitRecord, so it shares their byte layout.
 */
#include "model/padedits.h"

#include "model/kittext.h"
#include "model/sysex.h"
#include "model/voicecodes.h"

#include <QCoreApplication>
#include <QtEndian>
#include <algorithm>

namespace {

// The words of this file, for the translators.
struct PadEdits
{
    Q_DECLARE_TR_FUNCTIONS(PadEdits)
};

} // namespace

namespace {

// Binary layout: this magic, a version byte, a pad count byte, then 8 record bytes for each pad.
// Two pads take 6 + 2 + 16 = 24 bytes.
const QByteArray dataMagic = QByteArrayLiteral("PCPADS");
constexpr char dataVersion = 1;
constexpr int padBytes = 8;

// A group or voice by name, any case, or as "#" and its number; -1 when `names` has no such.
int nameIndex(const QStringList &names, const QString &text)
{
    // "#3" gives 3 only when the list has more than 3 entries. "#x" or a negative number gives -1.
    if (text.startsWith('#')) {
        bool ok = false;
        const int number = text.mid(1).toInt(&ok);
        return ok && number >= 0 && number < names.size() ? number : -1;
    }
    for (int i = 0; i < names.size(); ++i) {
        // The first name that matches without regard to case wins.
        if (names[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

// The range of a value as the table shows it, before shownOffset turns it into a byte. Group,
// voice and volume use the default 0 to 127.
ShownRange shownRange(int column)
{
    switch (column) {
    case PitchColumn:
        return { -24, 24 };
    case PanColumn:
        return { -64, 63 };
    default:
        return { 0, 127 };
    }
}

QString padsAsText(const KitRecord &kit, const QList<int> &rows, const VoiceCatalog &catalog)
{
    QStringList lines;
    QStringList header{ QStringLiteral("PAD") };
    for (int column = 0; column < kitColumnCount; ++column)
        header << kitColumnTitle(column);
    lines << header.join('\t');
    const VoiceLists *voices = catalog.soundNamesLoaded ? &catalog.voiceNames : nullptr;
    // Rows are written in the order given, each with its pad title first, so seven fields with the
    // header row first.
    for (const int row : rows) {
        const PadRecord &pad = kit.pads[size_t(row)];
        QStringList values{ QLatin1String(padTitles[size_t(row)]) };
        for (int column = 0; column < kitColumnCount; ++column)
            values << (column == GroupColumn && pad.group < groupCount
                            ? catalog.groupNames.value(pad.group)
                            : padValueText(pad, column, voices));
        lines << values.join('\t');
    }
    return lines.join('\n') + '\n';
}

QByteArray padsAsData(const KitRecord &kit, const QList<int> &rows)
{
    QByteArray data = dataMagic;
    data += dataVersion;
    // One byte, which is enough for a count up to the number of pad rows.
    data += char(rows.size());
    // The pad's bytes as the kit record has them, taken from the record itself.
    const QByteArray record = encodeKitRecord(kit);
    for (const int row : rows)
        data += record.mid(12 + row * padBytes, padBytes);
    return data;
}

std::optional<QList<PadRecord>> padsFromData(const QByteArray &data)
{
    const int head = dataMagic.size() + 2;
    // The magic is tested first and the length second, so reading the version byte never goes past
    // the end. For example, data that is exactly "PCPADS" is rejected by the length test.
    if (!data.startsWith(dataMagic) || data.size() < head || data[dataMagic.size()] != dataVersion)
        return std::nullopt;
    const int count = quint8(data[dataMagic.size() + 1]);
    // The length has to match the count exactly. Trailing bytes and a count of 0 are both
    // rejected.
    if (count == 0 || count > padRowCount || data.size() != head + count * padBytes)
        return std::nullopt;
    // Decoded through a kit record, so that the layout has one reading.
    QByteArray record(KitRecord::Size, '\0');
    record.replace(12, count * padBytes, data.mid(head));
    const KitRecord kit = decodeKitRecord(record);
    return QList<PadRecord>(kit.pads.begin(), kit.pads.begin() + count);
}

std::optional<QList<PadRecord>> padsFromText(
        const QString &text, const VoiceCatalog &catalog, QString *problem)
{
    QStringList lines = text.split('\n');
    for (QString &line : lines) {
        // Removes the carriage return of Windows line endings, so a final field parses as a
        // number.
        if (line.endsWith('\r'))
            line.chop(1);
    }
    // Trailing blank lines are removed; copied text ends with '\n', which leaves one empty line
    // after the split.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    // Skips a header row whose first field is "PAD", the line padsAsText writes first.
    if (!lines.isEmpty()
            && lines.first().section('\t', 0, 0)
                            .trimmed()
                            .compare(QLatin1String("PAD"), Qt::CaseInsensitive)
                    == 0)
        lines.removeFirst();
    if (lines.isEmpty() || lines.size() > padRowCount) {
        *problem = lines.isEmpty() ? PadEdits::tr("The clipboard holds no pads.")
                                   : PadEdits::tr("The clipboard holds %1 rows; a kit has %2 pads.")
                                             .arg(lines.size())
                                             .arg(padRowCount);
        return std::nullopt;
    }
    QList<PadRecord> pads;
    for (int i = 0; i < lines.size(); ++i) {
        QStringList fields = lines[i].split('\t');
        // Seven fields means the first one is the pad title. Six fields are taken as the settings
        // alone.
        if (fields.size() == kitColumnCount + 1)
            fields.removeFirst(); // the pad's name: where it goes is the selection's to say
        const auto bad = [&](int column, const QString &why) {
            *problem = PadEdits::tr("Row %1, %2: %3").arg(i + 1).arg(kitColumnTitle(column), why);
            return std::nullopt;
        };
        if (fields.size() != kitColumnCount) {
            *problem = PadEdits::tr("Row %1 has %2 values; a pad has %3 (GROUP to FX SEND).")
                               .arg(i + 1)
                               .arg(fields.size())
                               .arg(kitColumnCount);
            return std::nullopt;
        }
        PadRecord pad;
        const QString groupText = fields[GroupColumn].trimmed();
        const int group = nameIndex(catalog.groupNames, groupText);
        if (group < 0)
            return bad(GroupColumn, PadEdits::tr("\"%1\" is no group.").arg(groupText));
        pad.group = quint8(group);
        const QString voiceText = fields[VoiceColumn].trimmed();
        // A voice is looked up only in the list of the group just parsed, by name or by "#n".
        const int voice = nameIndex(catalog.voiceNames[size_t(group)], voiceText);
        if (voice < 0)
            return bad(VoiceColumn,
                    catalog.soundNamesLoaded
                            ? PadEdits::tr("\"%1\" is no voice of %2.").arg(voiceText, groupText)
                            : PadEdits::tr("voices are named only once the module's voice names "
                                           "are read."));
        pad.voice = quint16(voice);
        for (int column = PitchColumn; column < kitColumnCount; ++column) {
            const ShownRange range = shownRange(column);
            bool ok = false;
            const int value = fields[column].trimmed().toInt(&ok);
            // The check is made against the shown range. Example: a pitch of 30 fails because it
            // is outside -24 to 24.
            if (!ok || value < range.least || value > range.most)
                return bad(column,
                        PadEdits::tr("\"%1\" is not a number from %2 to %3.")
                                .arg(fields[column].trimmed())
                                .arg(range.least)
                                .arg(range.most));
            // shownOffset turns the shown number back into the stored byte.
            padNumber(pad, column) = quint8(value + shownOffset(column));
        }
        pads << pad;
    }
    return pads;
}

std::optional<QList<std::pair<int, PadRecord>>> placePads(
        const QList<PadRecord> &pads, QList<int> rows, QString *problem)
{
    // Sorted so pads go onto rows from top to bottom, whatever order the rows were selected in.
    // Example: three pads onto rows {5, 2, 9} give (2, p0), (5, p1), (9, p2).
    std::sort(rows.begin(), rows.end());
    if (rows.isEmpty() || pads.isEmpty()) {
        *problem = rows.isEmpty() ? PadEdits::tr("Select the rows to paste onto.")
                                  : PadEdits::tr("The clipboard holds no pads.");
        return std::nullopt;
    }
    // One pad fills every selected row. Otherwise there must be exactly one row for each pad.
    if (pads.size() != 1 && pads.size() != rows.size()) {
        *problem = PadEdits::tr("%1 pads cannot be pasted onto %2 rows: select one row for "
                                "each pad, or copy one pad to fill them all.")
                           .arg(pads.size())
                           .arg(rows.size());
        return std::nullopt;
    }
    QList<std::pair<int, PadRecord>> placed;
    for (int i = 0; i < rows.size(); ++i)
        placed.append({ rows[i], pads.size() == 1 ? pads.first() : pads[i] });
    return placed;
}

PadRecord withSettingsOf(PadRecord target, const PadRecord &source)
{
    // Every setting comes from the source, but the target keeps its own reserved byte.
    const quint8 reserved = target.reserved;
    target = source;
    target.reserved = reserved;
    return target;
}

PadRecord shiftedPad(PadRecord pad, int column, int amount, bool moveBy)
{
    const ShownRange range = shownRange(column);
    quint8 &byte = padNumber(pad, column);
    // Works on the shown value. Example: for pan, a shown 60 moved by 10 is clamped to 63. With
    // moveBy false, `amount` is set directly and clamped the same way.
    const int shown = int(byte) - shownOffset(column);
    const int value = std::clamp(moveBy ? shown + amount : amount, range.least, range.most);
    byte = quint8(value + shownOffset(column));
    return pad;
}

QList<QList<QByteArray>> kitAsLiveEdits(const KitRecord &kit)
{
    // One message list for each pad row, in row order, and then a final list for the kit's effect
    // settings.
    QList<QList<QByteArray>> groups;
    for (int row = 0; row < padRowCount; ++row) {
        const PadRecord &pad = kit.pads[size_t(row)];
        const quint8 note = padNotes[size_t(row)];
        QList<QByteArray> messages;
        // A single call to padParameter may yield several messages, so each one is added in turn.
        const auto add = [&messages, note](int param, int value) {
            for (const QByteArray &message :
                    sysex::padParameter(quint8(param), note, quint8(value)))
                messages << message;
        };
        // When the pad has a voice code, its low 4 bits go as parameter 0 and the next 8 bits as
        // parameter 1. Example: code 0x123 sends 0x3 and then 0x12.
        if (const std::optional<quint16> code = voiceCode(pad.group, pad.voice)) {
            add(0, *code & 0x0F);
            add(1, (*code >> 4) & 0xFF);
        }
        for (int column = PitchColumn; column < kitColumnCount; ++column) {
            // A copy is made because padNumber takes a pad it can change; the kit itself is not
            // touched.
            PadRecord copy = pad;
            add(padParamForColumn[size_t(column)], padNumber(copy, column));
        }
        groups << messages;
    }
    // The module knows 24 effect types; no other number goes out, as from the FX Type list.
    QList<QByteArray> effects;
    if (kit.fxType < effectTypeNames().size())
        effects << sysex::effectType(quint8(kit.fxType));
    // Level and time always go out; the effect type goes out only when it is inside the list.
    effects << sysex::effectLevel(kit.fxLevel) << sysex::effectTime(kit.fxTime);
    groups << effects;
    return groups;
}
