#pragma once

#include "model/kitrecord.h"

#include <QList>
#include <QString>
#include <QStringList>

/// A kit name from the module made fit to be part of a file name on any system: path
/// separators, control characters and the characters other systems reserve become spaces,
/// runs of spaces and of dots shrink to one, leading dots and trailing dots and spaces go, and
/// it keeps at most 40 characters. "Kit" when nothing is left.
QString safeKitName(const QString &name);

/// The backup file of slot `slot` (0-based): the slot as the user counts it, zero-padded to
/// the width of the highest slot of `kitCount` (at least two digits), then the safe kit name,
/// as in "07 Rock Hall.kit".
QString backupFileName(int slot, int kitCount, const QString &kitName);

/// "1 kit", "16 kits".
QString countedKits(int count);

struct RestoreItem
{
    QString path;
    KitRecord kit;
    bool fromAllKitsFile = false; ///< `path` holds all kits, this one at position kit.kitNumber
};

/// A kit a backup or restore moved between the module's slot `slot` (from 0) and `file`, as
/// it was moved.
struct MovedKit
{
    KitRecord kit;
    int slot = 0;
    bool savedIntoModule = false; ///< false: read from the module
    QString file;
    bool allKitsFile = false; ///< `file` holds all kits, this one at position `slot`
};

struct RestorePlan
{
    QList<RestoreItem> items; ///< in slot order
    QStringList problems; ///< one line each; the plan must not run unless this is empty
};

/// The kits to restore from `paths`: ".kit" files, or folders, of which every ".kit" file is
/// taken. A file is a kit file, whose slot must be below `kitCount`, or a Save All file, each
/// of whose kits goes back into its own slot and which may hold no more than `kitCount`
/// kits. No two kits may be for the same slot.
RestorePlan planRestore(const QStringList &paths, int kitCount);

/// The question to ask before a restore: which slot each file overwrites.
QString restoreQuestion(const RestorePlan &plan);
