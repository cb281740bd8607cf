#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <array>
#include <optional>

struct KitRecord;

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

/// The kits of an all-kits file, the one at position i being the module's kit i (its slot
/// field set to i, since the module saves a kit into the slot the record names). Nothing when
/// `file` is not such a file whole: both magics, format 2, a data length that matches the file
/// and the header's kit count, and whole kit records.
std::optional<QList<KitRecord>> readAllKitsFile(const QByteArray &file);
