#pragma once

#include <QByteArray>
#include <QString>

enum class FileWrite { Written, OpenFailed, WriteFailed };

/// Replaces the file at `path` with `bytes`, whole or not at all: when anything fails, whatever
/// was at `path` stays untouched and no temporary file is left behind. In a folder where no new
/// file may be made, an existing writable file is overwritten in place instead, and put back
/// as it was when that fails.
FileWrite writeWholeFile(const QString &path, const QByteArray &bytes);
