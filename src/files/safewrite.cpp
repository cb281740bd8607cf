#include "files/safewrite.h"

#include <QSaveFile>

FileWrite writeWholeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Unbuffered, so that a short write (a full disk) shows in the count: a buffered QSaveFile
    // can lose the tail of a partly flushed buffer and still commit.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return FileWrite::OpenFailed;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return FileWrite::WriteFailed;
    }
    return file.commit() ? FileWrite::Written : FileWrite::WriteFailed;
}
