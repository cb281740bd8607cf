/*
 * Drives one test function's life: startRig() once per program, resetRig() before each function to
 * drop the memory file and make a fresh answerer, startModule() and openWindow() as the test
 * needs, and stopRig() to tear it all down.
 */
#include "support/modulerig.h"

#include "window/mainwindow.h"

#include <QComboBox>
#include <QFile>

bool ModuleRig::startRig(QString *error, bool withSoundNames)
{
    // Short-circuits: if the server fails to start, the working folder is never entered.
    return server.start(error) && enterRigDir(error, withSoundNames);
}

void ModuleRig::resetRig(QObject *testObject)
{
    QFile::remove(filePath(QStringLiteral("memory.bin")));
    answerer = new ModalAnswerer(testObject);
}

void ModuleRig::stopRig()
{
    // The window goes before the module, and both pointers are nulled, so a second stopRig()
    // deletes nothing twice.
    delete window;
    window = nullptr;
    module.stop();
    delete answerer;
    answerer = nullptr;
}

bool ModuleRig::startModule(const QStringList &arguments)
{
    QString error;
    if (!module.start(QStringList{ "--memory", filePath(QStringLiteral("memory.bin")) } + arguments,
                &error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    return true;
}

bool ModuleRig::openWindow(bool realFileDialogs)
{
    window = new MainWindow;
    if (!realFileDialogs)
        window->setFileChooser(answerer->fileChooser());
    // Both ports must be the module's: a port of any other client would swallow the requests.
    return answerer->boxes.isEmpty()
            && window->findChild<QComboBox *>("inComboBox")->currentText().startsWith("Padcraft")
            && window->findChild<QComboBox *>("outComboBox")->currentText().startsWith("Padcraft");
}
