#pragma once

#include "support/modalanswerer.h"

#include <QStringList>
#include <QTemporaryDir>

class MainWindow;

/// The window against a virtual module, in a working folder of its own: what the rigs share.
/// ModuleRig runs the module as a process over a private JACK server, to prove the real
/// transport; InProcessRig answers in-process, for the window's logic. One module and one
/// window per test function.
class WindowRig
{
public:
    WindowRig() = default;
    WindowRig(const WindowRig &) = delete;
    WindowRig &operator=(const WindowRig &) = delete;
    virtual ~WindowRig();

    /// Connect, then waits until kit 1 is shown or a box tells why not.
    void connectToModule();

    QStringList log() const;
    /// The end of the module's trace and the log, for a failure's message.
    QString whatHappened();
    QString filePath(const QString &name) const { return workDir.filePath(name); }
    /// A folder in the working folder, made if need be.
    QString folder(const QString &name) const;
    /// All kits in the module's memory, 236 bytes each.
    virtual QByteArray memory() const = 0;
    QByteArray memoryKit(int index) const { return memory().mid(index * 236, 236); }
    static QByteArray readFile(const QString &path);

    QTemporaryDir workDir;
    ModalAnswerer *answerer = nullptr;
    MainWindow *window = nullptr;

protected:
    /// What the module got and did, one line each ("event ..." for what it did).
    virtual QStringList moduleTrace() = 0;
    /// Enters the working folder, with the sound-name files in it unless `withSoundNames` is
    /// false.
    bool enterRigDir(QString *error, bool withSoundNames);
};
