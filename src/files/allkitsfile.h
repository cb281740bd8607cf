#pragma once

#include <QByteArray>
#include <QDateTime>
#include <array>

/// What goes around the module's raw data in an all-kits file.
struct AllKitsFileInfo
{
    QString versionText; ///< the kit version as the window shows it
    qint32 kitCount = 0;
    quint32 dumpTag = 0;
    QDateTime savedAt;
    std::array<quint8, 8> salt{};
};

/// The all-kits file: a 32-byte header (magic 78 56 34 12, version as 16 bits, kit count, the
/// time of saving to the minute), the data as received, and a 32-byte trailer ("KBNK", salt
/// sum, salt, format 2, data length, dump tag, version as 32 bits). Little-endian throughout.
QByteArray allKitsFile(const QByteArray &data, const AllKitsFileInfo &info);

/// Eight bytes from the C library's generator, as the file has always carried.
std::array<quint8, 8> allKitsSalt();
