/*
 * Converts a kit between its 236-byte stored form and KitRecord: a 12-byte head, 26 pad entries of
 * 8 bytes from offset 12, and the 16 name bytes from offset 220, which the static_assert ties to
 * the record size. The name helpers read, write and check those 16 bytes as Latin-1.
 */
#include "model/kitrecord.h"

#include <QtEndian>

const std::array<quint8, padRowCount> padNotes = { 48, 50, 45, 47, 43, 58, 38, 37, 40, 49, 55, 57,
    52, 51, 53, 59, 36, 46, 23, 42, 44, 21, 56, 54, 41, 39 };

namespace {
constexpr int padsOffset = 12;
constexpr int padSize = 8;
constexpr int nameOffset = padsOffset + padRowCount * padSize;
static_assert(nameOffset + KitRecord::NameSize == KitRecord::Size, "kit record layout");
} // namespace

QByteArray encodeKitRecord(const KitRecord &kit)
{
    QByteArray bytes(KitRecord::Size, '\0');
    auto *out = reinterpret_cast<uchar *>(bytes.data());
    qToLittleEndian<quint32>(kit.magic, out);
    qToLittleEndian<quint32>(kit.kitNumber, out + 4);
    qToLittleEndian<quint16>(kit.fxType, out + 8);
    out[10] = kit.fxTime;
    out[11] = kit.fxLevel;
    for (int r = 0; r < padRowCount; ++r) {
        const PadRecord &pad = kit.pads[r];
        // Pad r starts at 12 + 8r, so row 2 fills bytes 28 to 35; the reserved byte is written
        // back, so a decoded record encodes to the same bytes.
        uchar *p = out + padsOffset + r * padSize;
        qToLittleEndian<quint16>(pad.voice, p);
        p[2] = pad.group;
        p[3] = pad.pitch;
        p[4] = pad.reserved;
        p[5] = pad.volume;
        p[6] = pad.pan;
        p[7] = pad.fxSend;
    }
    std::copy(kit.name.begin(), kit.name.end(), out + nameOffset);
    return bytes;
}

KitRecord decodeKitRecord(const QByteArray &bytes)
{
    // The assert holds only in debug builds; readKitFile and readAllKitsFile check the length
    // before calling.
    Q_ASSERT(bytes.size() >= KitRecord::Size);
    const auto *in = reinterpret_cast<const uchar *>(bytes.constData());
    KitRecord kit;
    kit.magic = qFromLittleEndian<quint32>(in);
    kit.kitNumber = qFromLittleEndian<quint32>(in + 4);
    kit.fxType = qFromLittleEndian<quint16>(in + 8);
    kit.fxTime = in[10];
    kit.fxLevel = in[11];
    for (int r = 0; r < padRowCount; ++r) {
        PadRecord &pad = kit.pads[r];
        const uchar *p = in + padsOffset + r * padSize;
        pad.voice = qFromLittleEndian<quint16>(p);
        pad.group = p[2];
        pad.pitch = p[3];
        pad.reserved = p[4];
        pad.volume = p[5];
        pad.pan = p[6];
        pad.fxSend = p[7];
    }
    std::copy(in + nameOffset, in + nameOffset + KitRecord::NameSize, kit.name.begin());
    return kit;
}

bool hasKitMagic(const QByteArray &bytes)
{
    return bytes.size() >= 4 && qFromLittleEndian<quint32>(bytes.constData()) == KitRecord::Magic;
}

QString kitName(const KitRecord &kit)
{
    const auto *begin = reinterpret_cast<const char *>(kit.name.data());
    const auto *end = std::find(begin, begin + KitRecord::NameSize, '\0');
    return QString::fromLatin1(begin, int(end - begin));
}

void setKitName(KitRecord &kit, const QString &name)
{
    // Zeroing first leaves no bytes of a longer earlier name behind a shorter one.
    kit.name.fill(0);
    const QByteArray latin1 = name.toLatin1();
    std::copy_n(latin1.constData(), std::min<int>(latin1.size(), KitRecord::NameSize),
            kit.name.begin());
}

QString kitNameProblem(const QString &name)
{
    // Code points are checked, not UTF-16 units, so a character outside the BMP is reported as one
    // character; since only Latin-1 passes, the size check below then counts characters.
    for (const uint c : name.toUcs4()) {
        // Control characters would not print, and a zero would end the name early.
        if (c > 0xFF || c < 0x20 || (c >= 0x7F && c < 0xA0)) {
            const QString character = QChar::requiresSurrogates(c)
                    ? QString(QChar(QChar::highSurrogate(c))) + QChar(QChar::lowSurrogate(c))
                    : QString(QChar(ushort(c)));
            // Unprintable characters show as their code point, a tab as "U+0009".
            const QString shown = QChar::isPrint(c)
                    ? character
                    : QStringLiteral("U+%1").arg(c, 4, 16, QChar('0')).toUpper();
            return QStringLiteral("A kit name cannot hold \"%1\": the module stores only Latin-1 "
                                  "characters.")
                    .arg(shown);
        }
    }
    if (name.size() > KitRecord::NameSize)
        return QStringLiteral("A kit name holds at most %1 characters.").arg(KitRecord::NameSize);
    return QString();
}

QStringList defaultGroupNames()
{
    return { "KICK", "SNARE", "TOM", "RIDE", "CRASH", "HIHAT", "PERC", "LOOP", "---" };
}
