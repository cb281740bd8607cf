#pragma once

#include "model/kitrecord.h"

#include <QString>
#include <optional>

class QIODevice;

using VoiceLists = std::array<QStringList, groupCount>;

/// Reads a sound-name file: "VOCE", a group count of 9, then per group a count and an offset
/// of 25-byte Latin-1 name records. Counts and offsets are not trusted: a group stops at the
/// end of the file and keeps the whole records it could read. Nothing for a wrong header.
std::optional<VoiceLists> readSoundNames(QIODevice &file);

/// A sound-name file holding `voices`, groups in group order. Names are cut to 25 bytes.
QByteArray writeSoundNames(const VoiceLists &voices);

/// The text form of a sound-name file: a "[GROUP]" line opens each group (group names as in
/// the table), then one name per line; empty lines and lines starting with "#" are skipped.
std::optional<VoiceLists> parseSoundNameText(const QString &text, QString *error);
QString soundNameText(const VoiceLists &voices);

/// Where a sound-name file is looked for, in order: the working folder, the program's own
/// folder, the data folder of an installed program beside it (../share/padcraft), then the
/// system's data folders (".../share/padcraft"). A desktop launcher starts the editor in the
/// user's home, so the working folder alone is not enough.
QStringList soundNameFolders();
/// The first of `folders` that holds `fileName`, as a path; empty when none does.
QString findSoundNameFile(const QString &fileName, const QStringList &folders = soundNameFolders());
/// The voice names of model `model` (0, 1) from its sound-name file where one is found;
/// nothing otherwise.
std::optional<VoiceLists> readModelVoices(int model);
