/*
 * Turns kit records into text a person or script can read: the name of the field where two raw
 * records first differ, a fixed-width pad table, JSON, and a hex line for the log. padTitles gives
 * each pad row its name, and padNotes gives its note; the two share one row order. The text table,
 * the JSON and padedits.cpp all go through padValueText, so a setting reads the same in each of
 * them. printableLine cleans any name or other outside text before it goes into a text line.
 */
#include "model/kittext.h"

#include <QJsonArray>
#include <QStringList>

// Indexed by pad row, so this order has to match the order of the pads in KitRecord and in
// padNotes.
const std::array<const char *, padRowCount> padTitles = { "TOM1", "TOM1-Rim", "TOM2", "TOM2-Rim",
    "TOM3", "TOM3-Rim", "SNARE-Head", "SNARE-X-Stick", "SNARE-Rim", "CRASH1", "CRASH1-Edge",
    "CRASH2", "CRASH2-Edge", "RIDE-Bow", "RIDE-Bell", "RIDE-Edge", "KICK", "HIHAT-Open",
    "HIHAT-HalfOpen", "HIHAT-Close", "PEDAL-Chick", "PEDAL_Splash", "EXT1", "EXT1-Rim", "EXT2",
    "EXT2-Rim" };

namespace {

// Raw record layout: a 12-byte head, then 8 bytes for each pad row, then the name. With 26 rows
// the name starts at 12 + 26 * 8 = 220.
constexpr int padsOffset = 12;
constexpr int padSize = 8;
constexpr int nameOffset = padsOffset + padRowCount * padSize;

// Names the field that holds a raw record byte. The head fields are found by range tests; pad
// bytes are found by division. Example: offset 145 gives (145 - 12) / 8 = 16, which is KICK, and a
// remainder of 5, which is "volume". Together they give "pad KICK volume".
QString fieldAt(int offset)
{
    if (offset < 4)
        return QStringLiteral("kit header");
    if (offset < 8)
        return QStringLiteral("kit number");
    if (offset < 10)
        return QStringLiteral("effect type");
    if (offset == 10)
        return QStringLiteral("effect time");
    if (offset == 11)
        return QStringLiteral("effect level");
    if (offset >= nameOffset)
        return QStringLiteral("kit name");
    // The voice takes two bytes, so "voice" appears twice in this table.
    static const char *const padFields[padSize] = { "voice", "voice", "group", "pitch",
        "reserved byte", "volume", "pan", "effect send" };
    const int pad = (offset - padsOffset) / padSize;
    return QStringLiteral("pad %1 %2")
            .arg(QLatin1String(padTitles[std::size_t(pad)]),
                    QLatin1String(padFields[(offset - padsOffset) % padSize]));
}

} // namespace

// Compares byte by byte up to the shorter length and reports only the first difference. If one
// record is a prefix of the other, the length is reported instead. Example: 10 actual bytes
// against 12 expected gives "length: 10 bytes instead of 12".
QString kitDifference(const QByteArray &expected, const QByteArray &actual)
{
    const int common = std::min(expected.size(), actual.size());
    for (int offset = 0; offset < common; ++offset) {
        if (expected[offset] != actual[offset])
            return fieldAt(offset);
    }
    if (expected.size() != actual.size())
        return QStringLiteral("length: %1 bytes instead of %2")
                .arg(actual.size())
                .arg(expected.size());
    // Same length and the same bytes, including two empty records.
    return {};
}

// Takes its argument by value and changes it one UTF-16 unit at a time, so the caller's string
// stays as it was.
QString printableLine(QString text)
{
    for (QChar &c : text) {
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            c = QChar::ReplacementCharacter;
            break;
        default:
            break;
        }
    }
    return text;
}

QStringList effectTypeNames()
{
    return { "None", "Room(Bright)", "Room(Standard)", "Room(Dark)", "Hall(Bright)",
        "Hall(Standard)", "Hall(Dark)", "Plate(Bright)", "Standard Plate", "Chorus+Reverb",
        "Tremolo Reverb", "Chorus", "Chorus+Room", "Chorus+Hall", "Chorus+Plate", "Flanger",
        "Flangr+Reverb1", "Flangr+Reverb2", "Delay(without feedback)", "Delay (with feedback)",
        "Panning Delay(without feedback)", "Panning Delay(with feedback)",
        "Chorus+Delay(without feedback)", "Chorus+Delay(with feedback)" };
}

QString effectTypeText(quint16 type)
{
    const QStringList names = effectTypeNames();
    // Example: type 3 gives "Room(Dark)", and type 30 gives "#30".
    return type < names.size() ? names[type] : QStringLiteral("#%1").arg(type);
}

QString kitColumnTitle(int column)
{
    // Indexed by column number, so this order follows the column constants. Any other column gives
    // an empty string.
    static const char *const titles[kitColumnCount] = { "GROUP", "VOICE", "PITCH", "VOLUME", "PAN",
        "FX SEND" };
    return column >= 0 && column < kitColumnCount ? QLatin1String(titles[column]) : QString();
}

QString padValueText(const PadRecord &pad, int column, const VoiceLists *voices)
{
    switch (column) {
    case GroupColumn:
        // Group and pitch are shown the same way as kitJson shows them; numbers with no name are
        // shown as "#n".
        return pad.group < groupCount ? defaultGroupNames().value(pad.group)
                                      : QStringLiteral("#%1").arg(pad.group);
    case VoiceColumn:
        // A voice gets a name only when a list was given, the group is in range and that group's
        // list is long enough. Otherwise its number is shown.
        if (voices && pad.group < groupCount && pad.voice < (*voices)[pad.group].size())
            return printableLine((*voices)[pad.group][pad.voice]);
        return QStringLiteral("#%1").arg(pad.voice);
    case PitchColumn:
        // The stored byte is centred on 64. A stored 52 is shown as -12, and 64 is shown as 0.
        return QString::number(int(pad.pitch) - 64);
    case VolumeColumn:
        return QString::number(pad.volume);
    case PanColumn:
        return QString::number(int(pad.pan) - 64);
    case FxSendColumn:
        return QString::number(pad.fxSend);
    }
    return QString();
}

QString kitTable(const KitRecord &kit, const VoiceLists *voices)
{
    QStringList voiceColumn;
    // Starts at 5, the width of "VOICE". It grows to the longest voice text, so the column stays
    // aligned. The voice texts are built once and reused for the rows below.
    int voiceWidth = 5;
    for (const PadRecord &pad : kit.pads) {
        voiceColumn << padValueText(pad, VoiceColumn, voices);
        voiceWidth = std::max(voiceWidth, int(voiceColumn.last().size()));
    }
    // Texts are padded, never passed through arg(): names may hold "%1".
    auto line = [voiceWidth](const QString &pad, const QString &group, const QString &voice,
                        const QString &pitch, const QString &volume, const QString &pan,
                        const QString &fxSend) {
        return pad.leftJustified(14) + "  " + group.leftJustified(5) + "  "
                + voice.leftJustified(voiceWidth) + "  " + pitch.rightJustified(5) + "  "
                + volume.rightJustified(6) + "  " + pan.rightJustified(4) + "  "
                + fxSend.rightJustified(7) + '\n';
    };

    // Kits are shown counted from 1. The name is cleaned before it goes between the quotes.
    QString text = QStringLiteral("Kit ") + QString::number(qint64(kit.kitNumber) + 1) + " \""
            + printableLine(kitName(kit)) + "\"\n";
    text += QStringLiteral("Effect type ") + effectTypeText(kit.fxType)
            + QStringLiteral(", time %1, level %2\n\n").arg(kit.fxTime).arg(kit.fxLevel);
    text += line("PAD", kitColumnTitle(GroupColumn), kitColumnTitle(VoiceColumn),
            kitColumnTitle(PitchColumn), kitColumnTitle(VolumeColumn), kitColumnTitle(PanColumn),
            kitColumnTitle(FxSendColumn));
    for (int row = 0; row < padRowCount; ++row) {
        const PadRecord &pad = kit.pads[std::size_t(row)];
        text += line(QLatin1String(padTitles[std::size_t(row)]),
                padValueText(pad, GroupColumn, voices), voiceColumn[row],
                padValueText(pad, PitchColumn, voices), padValueText(pad, VolumeColumn, voices),
                padValueText(pad, PanColumn, voices), padValueText(pad, FxSendColumn, voices));
    }
    return text;
}

QJsonObject kitJson(const KitRecord &kit, const VoiceLists *voices)
{
    QJsonArray pads;
    for (int row = 0; row < padRowCount; ++row) {
        const PadRecord &pad = kit.pads[std::size_t(row)];
        // Same test as in padValueText. When it fails, "voice" is null but "voiceNumber" is still
        // present.
        const bool named =
                voices && pad.group < groupCount && pad.voice < (*voices)[pad.group].size();
        // Names go into the JSON as they are, not through printableLine. Numbers are shown the
        // same way as in the text table.
        pads.append(QJsonObject{
                { "pad", QLatin1String(padTitles[std::size_t(row)]) },
                { "note", padNotes[std::size_t(row)] },
                { "group",
                        pad.group < groupCount ? QJsonValue(defaultGroupNames()[pad.group])
                                               : QJsonValue() },
                { "groupNumber", pad.group },
                { "voice", named ? QJsonValue((*voices)[pad.group][pad.voice]) : QJsonValue() },
                { "voiceNumber", pad.voice },
                { "pitch", int(pad.pitch) - 64 },
                { "volume", pad.volume },
                { "pan", int(pad.pan) - 64 },
                { "fxSend", pad.fxSend },
        });
    }
    // The effect type name is null for numbers past the list, not "#n" as in the text table.
    return QJsonObject{
        { "kit", qint64(kit.kitNumber) + 1 },
        { "name", kitName(kit) },
        { "effect",
                QJsonObject{ { "type", kit.fxType },
                        { "typeName",
                                kit.fxType < effectTypeNames().size()
                                        ? QJsonValue(effectTypeText(kit.fxType))
                                        : QJsonValue() },
                        { "time", kit.fxTime }, { "level", kit.fxLevel } } },
        { "pads", pads },
    };
}

// Joins every message into one line. Example: bytes F0 05 give "f0 5 ".
QString messageLogLine(const QList<QByteArray> &messages)
{
    QString line;
    for (const QByteArray &message : messages)
        for (const char byte : message)
            line += QString::number(quint8(byte), 16) + ' ';
    return line;
}
