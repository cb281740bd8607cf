#pragma once

#include <QString>

/// Makes `path` the working directory, with the compiled sound-name files in it unless
/// `withSoundNames` is false. The editor opens those files from its working directory.
bool enterWorkDir(const QString &path, bool withSoundNames = true);

/// Path of a file in the build tree, such as a compiled sound-name file.
QString buildFile(const QString &name);
