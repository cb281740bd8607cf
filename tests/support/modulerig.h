#pragma once

#include "support/jackserver.h"
#include "support/modalanswerer.h"
#include "support/moduleprocess.h"

#include <QStringList>
#include <QTemporaryDir>

class MainWindow;

/// The window, or padcraft-cli, against the virtual module over a private JACK server: the
/// end-to-end tests derive from it. One server per test program, one module and one window per
/// test function, all in a working folder of their own.
class ModuleRig
{
public:
    ModuleRig() = default;
    ModuleRig(const ModuleRig &) = delete;
    ModuleRig &operator=(const ModuleRig &) = delete;
    virtual ~ModuleRig();

    /// Starts the server and enters the working folder, with the sound-name files in it unless
    /// `withSoundNames` is false. For initTestCase().
    bool startRig(QString *error, bool withSoundNames = true);
    /// Clears the module's memory file. For init().
    void resetRig(QObject *testObject);
    /// Closes the window and ends the module. For cleanup().
    void stopRig();

    /// Starts the module with `arguments` on a memory file in the working folder.
    bool startModule(const QStringList &arguments = {});
    /// Opens the window, which takes the module's ports, the only ones there. File questions
    /// go to the answerer unless `realFileDialogs`.
    bool openWindow(bool realFileDialogs = false);
    /// Connect, then waits until kit 1 is shown or a box tells why not.
    void connectToModule();

    QStringList log() const;
    /// The end of the module's trace and the log, for a failure's message.
    QString whatHappened();
    QString filePath(const QString &name) const { return workDir.filePath(name); }
    /// A folder in the working folder, made if need be.
    QString folder(const QString &name) const;
    QByteArray memory() const { return readFile(filePath(QStringLiteral("memory.bin"))); }
    QByteArray memoryKit(int index) const { return memory().mid(index * 236, 236); }
    static QByteArray readFile(const QString &path);

    JackServer server;
    QTemporaryDir workDir;
    ModuleProcess module;
    ModalAnswerer *answerer = nullptr;
    MainWindow *window = nullptr;
};
