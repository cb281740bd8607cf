/*
 * Turns kit records into text for people. padTitles names the rows. kitDifference names the field
 * of the first byte where two encoded records differ, using a fixed layout: 12 bytes of kit
 * fields, 8 bytes for each pad, then the name. printableLine replaces characters that could break
 * or disguise a line. kitTable lays a kit out as fixed-width columns, naming voices from an
 * optional voice list.
 */
#include "kit/kittext.h"

#include <QStringList>

// There are 26 titles in row order; the same table names pads in kitDifference and kitTable.
const std::array<const char *, padRowCount> padTitles = { "TOM1", "TOM1-Rim", "TOM2", "TOM2-Rim",
    "TOM3", "TOM3-Rim", "SNARE-Head", "SNARE-X-Stick", "SNARE-Rim", "CRASH1", "CRASH1-Edge",
    "CRASH2", "CRASH2-Edge", "RIDE-Bow", "RIDE-Bell", "RIDE-Edge", "KICK", "HIHAT-Open",
    "HIHAT-HalfOpen", "HIHAT-Close", "PEDAL-Chick", "PEDAL_Splash", "EXT1", "EXT1-Rim", "EXT2",
    "EXT2-Rim" };

namespace {

constexpr int padsOffset = 12;
constexpr int padSize = 8;
// With 26 pad rows, the name starts at 12 + 26 × 8 = 220.
constexpr int nameOffset = padsOffset + padRowCount * padSize;

// Bytes 0–3 are the header, 4–7 the kit number, 8–9 the effect type, 10 the time and 11 the level.
// Bytes 12–219 are pad fields, and 220 onward is the name.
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
    static const char *const padFields[padSize] = { "voice", "voice", "group", "pitch",
        "reserved byte", "volume", "pan", "effect send" };
    // Offset 60 gives pad (60 − 12) / 8 = 6 and field 48 % 8 = 0, that is "pad SNARE-Head voice".
    const int pad = (offset - padsOffset) / padSize;
    return QStringLiteral("pad %1 %2")
            .arg(QLatin1String(padTitles[std::size_t(pad)]),
                    QLatin1String(padFields[(offset - padsOffset) % padSize]));
}

// The list's name is used only when a list is given and both the group and the voice are within
// it; otherwise the text is "#" and the number.
QString voiceText(const PadRecord &pad, const VoiceLists *voices)
{
    if (voices && pad.group < groupCount) {
        const QStringList &names = (*voices)[pad.group];
        if (pad.voice < names.size())
            return printableLine(names[pad.voice]);
    }
    return QStringLiteral("#%1").arg(pad.voice);
}

} // namespace

QString kitDifference(const QByteArray &expected, const QByteArray &actual)
{
    // The common prefix is compared first, so a differing byte wins over a length difference.
    const int common = std::min(expected.size(), actual.size());
    for (int offset = 0; offset < common; ++offset) {
        if (expected[offset] != actual[offset])
            return fieldAt(offset);
    }
    // With identical prefixes of 220 and 228 bytes, this reports "length: 220 bytes instead of
    // 228".
    if (expected.size() != actual.size())
        return QStringLiteral("length: %1 bytes instead of %2")
                .arg(actual.size())
                .arg(expected.size());
    return {};
}

QString printableLine(QString text)
{
    // The argument is a copy, changed in place and returned.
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

QString kitTable(const KitRecord &kit, const VoiceLists *voices)
{
    const QStringList groups = defaultGroupNames();
    QStringList voiceColumn;
    // The voice column is at least 5 wide, the width of its "VOICE" heading.
    int voiceWidth = 5;
    for (const PadRecord &pad : kit.pads) {
        voiceColumn << voiceText(pad, voices);
        voiceWidth = std::max(voiceWidth, int(voiceColumn.last().size()));
    }
    // Texts are padded, never passed through arg(): names may hold "%1".
    auto line = [voiceWidth](const QString &pad, const QString &group, const QString &voice,
                        const QString &pitch, const QString &volume, const QString &pan,
                        const QString &fxSend) {
        // leftJustified and rightJustified pad but never cut, so an overlong text shifts the later
        // columns of its line.
        return pad.leftJustified(14) + "  " + group.leftJustified(5) + "  "
                + voice.leftJustified(voiceWidth) + "  " + pitch.rightJustified(5) + "  "
                + volume.rightJustified(6) + "  " + pan.rightJustified(4) + "  "
                + fxSend.rightJustified(7) + '\n';
    };

    // The number is shown from 1; widening to qint64 keeps the largest quint32 from wrapping when
    // 1 is added.
    QString text = QStringLiteral("Kit ") + QString::number(qint64(kit.kitNumber) + 1) + " \""
            + printableLine(kitName(kit)) + "\"\n";
    text += QStringLiteral("Effect type %1, time %2, level %3\n\n")
                    .arg(kit.fxType)
                    .arg(kit.fxTime)
                    .arg(kit.fxLevel);
    text += line("PAD", "GROUP", "VOICE", "PITCH", "VOLUME", "PAN", "FX SEND");
    for (int row = 0; row < padRowCount; ++row) {
        const PadRecord &pad = kit.pads[std::size_t(row)];
        // A stored group past the known groups shows as "#" and its number.
        const QString group =
                pad.group < groupCount ? groups[pad.group] : QStringLiteral("#%1").arg(pad.group);
        // Pitch and pan are stored offset by 64: a stored 64 shows as 0, and 40 as −24.
        text += line(QLatin1String(padTitles[std::size_t(row)]), group, voiceColumn[row],
                QString::number(int(pad.pitch) - 64), QString::number(pad.volume),
                QString::number(int(pad.pan) - 64), QString::number(pad.fxSend));
    }
    return text;
}
