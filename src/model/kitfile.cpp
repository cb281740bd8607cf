/*
 * Reads one kit from the first record of a device, and writes one as a whole encoded record
 * through writeWholeFile.
 */
#include "model/kitfile.h"

#include <QIODevice>

std::optional<KitRecord> readKitFile(QIODevice &device)
{
    const QByteArray bytes = device.read(KitRecord::Size);
    if (bytes.size() < KitRecord::Size || !hasKitMagic(bytes))
        return std::nullopt;
    return decodeKitRecord(bytes);
}

FileWrite writeKitFile(const QString &path, const KitRecord &kit)
{
    return writeWholeFile(path, encodeKitRecord(kit));
}
