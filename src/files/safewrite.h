#pragma once

#include <QByteArray>
#include <QString>

enum class FileWrite { Written, OpenFailed, WriteFailed };

/// Replaces the file at `path` with `bytes`, whole or not at all: when anything fails, whatever
/// was at `path` stays untouched and no temporary file is left behind.
FileWrite writeWholeFile(const QString &path, const QByteArray &bytes);
