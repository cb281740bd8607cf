/*
 * Wraps a module's raw all-kits data in a fixed 32-byte header and 32-byte trailer, and unwraps
 * such a file into kit records. allKitsFile fills both blocks with little-endian fields through
 * put. readAllKitsFile checks those fields through get, then decodes each 236-byte record in turn.
 */
#include "model/allkitsfile.h"

#include "model/kitrecord.h"

#include <QtEndian>
#include <cstdlib>

namespace {

constexpr int blockSize = 32;
constexpr quint32 headerMagic = 0x12345678;
constexpr quint32 formatVersion = 2;

template <typename T> void put(QByteArray &block, int offset, T value)
{
    qToLittleEndian<T>(value, reinterpret_cast<uchar *>(block.data()) + offset);
}

template <typename T> T get(const QByteArray &block, int offset)
{
    return qFromLittleEndian<T>(reinterpret_cast<const uchar *>(block.constData()) + offset);
}

} // namespace

QByteArray allKitsFile(const QByteArray &data, const AllKitsFileInfo &info)
{
    bool ok = false;
    // The same text goes in twice: as 16 bits in the header and as 32 bits in the trailer, each 0
    // when it does not parse at that width; "70000" gives 0 in the header and 70000 in the
    // trailer.
    const qint16 shortVersion = info.versionText.toShort(&ok);
    const qint32 headerVersion = ok ? shortVersion : 0;
    const qint32 longVersion = info.versionText.toInt(&ok);
    const qint32 trailerVersion = ok ? longVersion : 0;

    QByteArray header(blockSize, '\0');
    put<quint32>(header, 0, headerMagic);
    put<qint32>(header, 4, headerVersion);
    put<qint32>(header, 8, info.kitCount);
    // Sixteen ISO characters end at the minute and fill header bytes 16 to 31 exactly; an invalid
    // time gives no text and leaves those bytes zero.
    const QByteArray savedAt = info.savedAt.toString(Qt::ISODate).toLatin1().left(16);
    header.replace(16, savedAt.size(), savedAt);

    QByteArray trailer(blockSize, '\0');
    trailer.replace(0, 4, "KBNK");
    quint32 saltSum = 0;
    for (std::size_t i = 0; i < info.salt.size(); ++i) {
        trailer[8 + int(i)] = char(info.salt[i]);
        saltSum += info.salt[i];
    }
    put<quint32>(trailer, 4, saltSum);
    put<quint32>(trailer, 16, formatVersion);
    put<quint32>(trailer, 20, quint32(data.size()));
    put<quint32>(trailer, 24, info.dumpTag);
    put<qint32>(trailer, 28, trailerVersion);
    return header + data + trailer;
}

std::array<quint8, 8> allKitsSalt()
{
    std::array<quint8, 8> salt{};
    for (quint8 &byte : salt)
        byte = quint8(std::rand() & 0xFF);
    return salt;
}

std::optional<QList<KitRecord>> readAllKitsFile(const QByteArray &file)
{
    if (file.size() < 2 * blockSize || get<quint32>(file, 0) != headerMagic)
        return std::nullopt;
    const int dataSize = file.size() - 2 * blockSize;
    const QByteArray trailer = file.right(blockSize);
    if (!trailer.startsWith("KBNK") || get<quint32>(trailer, 16) != formatVersion
            || get<quint32>(trailer, 20) != quint32(dataSize) || dataSize % KitRecord::Size != 0)
        return std::nullopt;
    // A file of 3 kits is 64 + 3 × 236 = 772 bytes, so dataSize is 708 and kits is 3.
    const int kits = dataSize / KitRecord::Size;
    if (get<qint32>(file, 8) != kits)
        return std::nullopt;
    QList<KitRecord> records;
    for (int slot = 0; slot < kits; ++slot) {
        // mid hands over the rest of the file from this record on; decodeKitRecord reads only its
        // first 236 bytes.
        KitRecord kit = decodeKitRecord(file.mid(blockSize + slot * KitRecord::Size));
        kit.kitNumber = quint32(slot);
        records << kit;
    }
    return records;
}
