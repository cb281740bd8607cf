#pragma once

#include "support/jackserver.h"
#include "support/moduleprocess.h"
#include "support/windowrig.h"

/// The window, or padcraft-cli, against the virtual module over a private JACK server: the
/// end-to-end tests derive from it. One server per test program, one module process and one
/// window per test function.
class ModuleRig : public WindowRig
{
public:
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

    QByteArray memory() const override { return readFile(filePath(QStringLiteral("memory.bin"))); }

    JackServer server;
    ModuleProcess module;

protected:
    QStringList moduleTrace() override { return module.trace(); }
};
