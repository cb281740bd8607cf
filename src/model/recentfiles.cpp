/*
 * Moves the cleaned path to the front of the recent list and keeps only maxRecentFiles entries.
 */
#include "model/recentfiles.h"

#include <QDir>

QStringList withRecentFile(QStringList recent, const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    recent.removeAll(clean);
    recent.prepend(clean);
    while (recent.size() > maxRecentFiles)
        recent.removeLast();
    return recent;
}
