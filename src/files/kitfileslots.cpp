// Opening and saving single-kit files.
#include "app/mainwindow.h"

#include "app/messagebox.h"
#include "files/kitfile.h"
#include "ui_mainwindow.h"

#include <QFile>
#include <QFileInfo>

namespace {
// One filter serves both the open and the save dialog.
const QString kitFileFilter = QStringLiteral("kit file(*.kit)");
}

// Asks for a name, remembers its folder, and reads the file into a separate optional; the current
// kit is replaced only once a whole record has been read.
void MainWindow::on_action_O_triggered()
{
    const QString fileName = askFileName(
            FileQuestion::Kind::OpenFile, QStringLiteral("Open kit file... "), kitFileFilter);
    if (fileName.isEmpty())
        return;
    // The folder is remembered even if opening the file then fails.
    lastDir = QFileInfo(fileName).absolutePath();

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        box::critical(this, QStringLiteral("error"), QStringLiteral("File open error!"));
        return;
    }
    // Read aside first: a short or foreign file must leave the current kit as it is.
    const std::optional<KitRecord> kit = readKitFile(file);
    file.close();
    if (!kit) {
        box::critical(this, QStringLiteral("error"), QStringLiteral("Error kit file!"));
        return;
    }
    // currentKit is replaced before selectKitQuietly and showKitRecord, which work from it.
    currentKit = *kit;
    appendLog(QStringLiteral("Kit file read ok."));
    selectKitQuietly(int(currentKit.kitNumber));
    showKitRecord();
    box::information(this, QStringLiteral("info"), QStringLiteral("File load ok!"));
}

void MainWindow::on_action_S_triggered()
{
    const QString fileName =
            askFileName(FileQuestion::Kind::SaveFile, QStringLiteral("Save to... "), kitFileFilter);
    if (fileName.isEmpty())
        return;
    lastDir = QFileInfo(fileName).absolutePath();

    // currentKit is rebuilt from the window first, so the file holds what is on screen.
    buildKitRecord();
    // Each of the three FileWrite outcomes has its own message; a failed write leaves the old file
    // as it was.
    switch (writeKitFile(fileName, currentKit)) {
    case FileWrite::OpenFailed:
        box::critical(this, QStringLiteral("error"), QStringLiteral("File open error!"));
        break;
    case FileWrite::WriteFailed:
        box::critical(this, QStringLiteral("error"),
                QStringLiteral("File write error! The kit was not saved."));
        break;
    case FileWrite::Written:
        box::information(this, QStringLiteral("info"), QStringLiteral("Current kit save ok!"));
        break;
    }
}
