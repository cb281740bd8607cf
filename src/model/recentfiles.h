#pragma once

#include <QStringList>

/// How many kit files File > Open Recent offers.
constexpr int maxRecentFiles = 8;

/// `recent` with `path` first, once, and no more than maxRecentFiles entries.
QStringList withRecentFile(QStringList recent, const QString &path);
