/*
 * Switches the process's current directory to a test folder and copies fresh sound-name files from
 * the build tree into it.
 */
#include "support/workdir.h"

#include <QDir>
#include <QFile>

QString buildFile(const QString &name)
{
    return QStringLiteral(PADCRAFT_BUILD_DIR "/") + name;
}

bool enterWorkDir(const QString &path, bool withSoundNames)
{
    if (!QDir::setCurrent(path))
        return false;
    if (!withSoundNames)
        return true;
    for (const char *name : { "NV2400_SoundName.bin", "KQ117M_SoundName.bin" }) {
        const QString file = QString::fromLatin1(name);
        // QFile::copy() does not overwrite, so any old copy is removed first.
        QFile::remove(file);
        if (!QFile::copy(buildFile(file), file))
            return false;
    }
    return true;
}
