/*
 * Builds an all-kits file in memory by wrapping the module's raw data between a 32-byte header and
 * a 32-byte trailer. It also makes the eight salt bytes that the trailer carries. Every number is
 * written little-endian through put, and all bytes that are not set stay zero.
 */
#include "files/allkitsfile.h"

#include <QtEndian>
#include <cstdlib>

namespace {

constexpr int blockSize = 32;
constexpr quint32 headerMagic = 0x12345678;
constexpr quint32 formatVersion = 2;

// Writes value little-endian at offset; offset plus the size of T must lie inside the block.
template <typename T> void put(QByteArray &block, int offset, T value)
{
    qToLittleEndian<T>(value, reinterpret_cast<uchar *>(block.data()) + offset);
}

} // namespace

QByteArray allKitsFile(const QByteArray &data, const AllKitsFileInfo &info)
{
    bool ok = false;
    // The version text is parsed twice. For "40000", toShort fails and the header gets 0, while
    // toInt succeeds and the trailer gets 40000.
    const qint16 shortVersion = info.versionText.toShort(&ok);
    const qint32 headerVersion = ok ? shortVersion : 0;
    const qint32 longVersion = info.versionText.toInt(&ok);
    const qint32 trailerVersion = ok ? longVersion : 0;

    QByteArray header(blockSize, '\0');
    put<quint32>(header, 0, headerMagic);
    put<qint32>(header, 4, headerVersion);
    put<qint32>(header, 8, info.kitCount);
    // ISO text cut to 16 characters keeps the date, hours and minutes and drops the seconds; an
    // invalid time gives empty text and leaves those bytes zero.
    const QByteArray savedAt = info.savedAt.toString(Qt::ISODate).toLatin1().left(16);
    header.replace(16, savedAt.size(), savedAt);

    QByteArray trailer(blockSize, '\0');
    trailer.replace(0, 4, "KBNK");
    quint32 saltSum = 0;
    // The salt fills trailer bytes 8 to 15. The sum at offset 4 is a plain unsigned sum, at most 8
    // × 255 = 2040.
    for (std::size_t i = 0; i < info.salt.size(); ++i) {
        trailer[8 + int(i)] = char(info.salt[i]);
        saltSum += info.salt[i];
    }
    put<quint32>(trailer, 4, saltSum);
    put<quint32>(trailer, 16, formatVersion);
    put<quint32>(trailer, 20, quint32(data.size()));
    put<quint32>(trailer, 24, info.dumpTag);
    put<qint32>(trailer, 28, trailerVersion);
    // The result is always 64 bytes longer than data.
    return header + data + trailer;
}

std::array<quint8, 8> allKitsSalt()
{
    std::array<quint8, 8> salt{};
    for (quint8 &byte : salt)
        byte = quint8(std::rand() & 0xFF);
    return salt;
}
