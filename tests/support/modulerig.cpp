#include "support/modulerig.h"

#include "model/kitrecord.h"
#include "support/workdir.h"
#include "window/mainwindow.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

ModuleRig::~ModuleRig() = default;

bool ModuleRig::startRig(QString *error, bool withSoundNames)
{
    if (!server.start(error))
        return false;
    if (!enterWorkDir(workDir.path(), withSoundNames)) {
        *error = QStringLiteral("cannot work in %1").arg(workDir.path());
        return false;
    }
    return true;
}

void ModuleRig::resetRig(QObject *testObject)
{
    QFile::remove(filePath(QStringLiteral("memory.bin")));
    answerer = new ModalAnswerer(testObject);
}

void ModuleRig::stopRig()
{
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

void ModuleRig::connectToModule()
{
    window->findChild<QPushButton *>("connectButton")->click();
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("Kit 1 Load OK") || !answerer->boxes.isEmpty(),
            qPrintable(whatHappened()), 15000);
}

QStringList ModuleRig::log() const
{
    return window->findChild<QTextEdit *>("textEdit")->toPlainText().split('\n');
}

QString ModuleRig::whatHappened()
{
    const QStringList trace = module.trace();
    return "module: " + trace.mid(std::max(0, int(trace.size()) - 6)).join(" | ")
            + "\nlog: " + (window ? log().join(" | ") : QString());
}

QString ModuleRig::folder(const QString &name) const
{
    QDir(workDir.path()).mkpath(name);
    return filePath(name);
}

QByteArray ModuleRig::readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
