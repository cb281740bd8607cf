/*
 * Helpers the rigs share: entering the temporary working folder, clicking Connect and waiting, and
 * reading the window's log, the module's trace and files for comparisons and failure messages.
 */
#include "support/windowrig.h"

#include "support/workdir.h"
#include "window/mainwindow.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

WindowRig::~WindowRig() = default;

bool WindowRig::enterRigDir(QString *error, bool withSoundNames)
{
    if (!enterWorkDir(workDir.path(), withSoundNames)) {
        *error = QStringLiteral("cannot work in %1").arg(workDir.path());
        return false;
    }
    return true;
}

void WindowRig::connectToModule()
{
    window->findChild<QPushButton *>("connectButton")->click();
    // Waits up to 15 s for kit 1's load line or for any message box; the test checks which of the
    // two came.
    QTRY_VERIFY2_WITH_TIMEOUT(log().contains("Kit 1 Load OK") || !answerer->boxes.isEmpty(),
            qPrintable(whatHappened()), 15000);
}

QStringList WindowRig::log() const
{
    return window->findChild<QTextEdit *>("textEdit")->toPlainText().split('\n');
}

QString WindowRig::whatHappened()
{
    const QStringList trace = moduleTrace();
    // Only the last six trace lines are kept; the log part is empty when no window is open.
    return "module: " + trace.mid(std::max(0, int(trace.size()) - 6)).join(" | ")
            + "\nlog: " + (window ? log().join(" | ") : QString());
}

QString WindowRig::folder(const QString &name) const
{
    QDir(workDir.path()).mkpath(name);
    return filePath(name);
}

QByteArray WindowRig::readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
