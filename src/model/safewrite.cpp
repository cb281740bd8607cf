#include "model/safewrite.h"

#include <QFile>
#include <QSaveFile>

namespace {

// For a folder where the user may not create files but may change this one: a temporary file
// beside it is impossible, so the file is overwritten in place. What it held is kept in memory
// and put back when the write fails, so that a full disk still leaves the old file.
FileWrite writeInPlace(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return FileWrite::OpenFailed;
    const QByteArray old = file.readAll();
    const bool written = file.seek(0) && file.write(bytes) == bytes.size()
            && file.resize(bytes.size()) && file.flush();
    if (written)
        return FileWrite::Written;
    if (file.seek(0) && file.write(old) == old.size())
        file.resize(old.size());
    return FileWrite::WriteFailed;
}

} // namespace

FileWrite writeWholeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Unbuffered, so that a short write (a full disk) shows in the count: a buffered QSaveFile
    // can lose the tail of a partly flushed buffer and still commit.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return writeInPlace(path, bytes);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return FileWrite::WriteFailed;
    }
    return file.commit() ? FileWrite::Written : FileWrite::WriteFailed;
}
