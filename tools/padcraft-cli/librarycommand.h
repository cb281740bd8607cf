#pragma once

#include "library/kitlibrary.h"

#include <QString>
#include <QStringList>

class KitJob;

/// What `padcraft-cli library` says of itself in its own --help.
extern const char libraryCommandHelp[];

/// Runs `padcraft-cli library SUBCOMMAND ...`: `words` are the command line from "library" on,
/// `program` the program's path for the parser. Returns the exit status.
int runLibraryCommand(const QString &program, const QStringList &words);

/// Keeps the kits a backup or restore moves in the kit library at `named` (or the editor's).
/// A library that cannot be used is said once on stderr; the command's own result stands
/// either way.
class LibraryRecorder
{
public:
    explicit LibraryRecorder(const QString &named);

    /// The kits `job` moves are kept as they go, seen on a module of model `model`.
    void watch(KitJob &job, int model);

private:
    void keep(const library::SeenKits &kits);

    library::KitLibrary library;
    bool usable = false;
};
