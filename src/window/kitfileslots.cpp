// Opening and saving single-kit files, by menu, from the recent ones or dropped on the window.
#include "window/mainwindow.h"

#include "model/kitfile.h"
#include "model/recentfiles.h"
#include "ui_mainwindow.h"
#include "window/kiteditor.h"
#include "window/messagebox.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QSettings>
#include <QUndoStack>

namespace {

// One filter for both the open and the save dialogs, so only .kit files are offered.
const QString kitFileFilter = QStringLiteral("kit file(*.kit)");
// Settings key holding the recent files as a string list, most recent first as rememberRecentFile
// keeps it.
const QString recentKey = QStringLiteral("files/recent");

// The first local .kit file among what is dragged; empty when there is none.
QString droppedKitFile(const QMimeData *data)
{
    // A null pointer or a drag without URLs gives the empty string, which both drag handlers read
    // as "refuse".
    if (!data || !data->hasUrls())
        return QString();
    for (const QUrl &url : data->urls()) {
        // Local files only, extension matched without regard to case; the first matching URL is
        // the one taken.
        if (url.isLocalFile() && url.toLocalFile().endsWith(".kit", Qt::CaseInsensitive))
            return url.toLocalFile();
    }
    return QString();
}

} // namespace

void MainWindow::on_action_O_triggered()
{
    const QString fileName = fileQuestions->askOne(
            FileQuestion::Kind::OpenFile, QStringLiteral("Open kit file... "), kitFileFilter);
    if (!fileName.isEmpty())
        openKitFile(fileName);
}

std::optional<KitRecord> MainWindow::readKitFileOrSay(const QString &fileName)
{
    // The folder is stored before opening, so the next dialog starts there even when this file
    // turns out unreadable.
    fileQuestions->setLastFolder(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        box::critical(this, QStringLiteral("error"), QStringLiteral("File open error!"));
        return std::nullopt;
    }
    const std::optional<KitRecord> kit = readKitFile(file);
    if (!kit)
        box::critical(this, QStringLiteral("error"), QStringLiteral("Error kit file!"));
    return kit;
}

void MainWindow::openKitFile(const QString &fileName)
{
    // Read aside first: a short or foreign file must leave the current kit as it is.
    const std::optional<KitRecord> kit = readKitFileOrSay(fileName);
    // Nothing is replaced, and no discard question is asked, unless the file read cleanly.
    if (!kit || !mayReplaceKit())
        return;
    kitEditor->kitDocument().currentKit = *kit;
    appendLog(QStringLiteral("Kit file read ok."));
    // The kit selection follows the file's kit number before the kit is shown.
    selectKitQuietly(int(kitEditor->kitDocument().currentKit.kitNumber));
    showKitRecord();
    rememberRecentFile(fileName);
    box::information(this, QStringLiteral("info"), QStringLiteral("File load ok!"));
}

void MainWindow::on_action_S_triggered()
{
    const QString fileName = fileQuestions->askOne(
            FileQuestion::Kind::SaveFile, QStringLiteral("Save to... "), kitFileFilter);
    if (fileName.isEmpty())
        return;
    fileQuestions->setLastFolder(QFileInfo(fileName).absolutePath());

    // The table and kit widgets are folded into the current kit first, so the file holds what is
    // on screen.
    buildKitRecord();
    // Only a completed write marks the edits saved and adds the file to the recent list; either
    // failure leaves both untouched.
    switch (writeKitFile(fileName, kitEditor->kitDocument().currentKit)) {
    case FileWrite::OpenFailed:
        box::critical(this, QStringLiteral("error"), QStringLiteral("File open error!"));
        break;
    case FileWrite::WriteFailed:
        box::critical(this, QStringLiteral("error"),
                QStringLiteral("File write error! The kit was not saved."));
        break;
    case FileWrite::Written:
        kitEditor->savedToFile();
        rememberRecentFile(fileName);
        box::information(this, QStringLiteral("info"), QStringLiteral("Current kit save ok!"));
        break;
    }
}

void MainWindow::rememberRecentFile(const QString &fileName)
{
    // Without a settings object the recent list is simply not kept.
    if (settings)
        settings->setValue(recentKey,
                withRecentFile(settings->value(recentKey).toStringList(),
                        QFileInfo(fileName).absoluteFilePath()));
}

void MainWindow::fillRecentMenu()
{
    QMenu *menu = ui->menuRecent;
    menu->clear();
    const QStringList remembered =
            settings ? settings->value(recentKey).toStringList() : QStringList();
    // Files moved or deleted since are dropped, and the user told which.
    QStringList recent;
    for (const QString &path : remembered) {
        if (QFileInfo(path).isFile())
            recent << path;
        else
            appendLog(QStringLiteral("Kit file not found, removed from Open Recent: ") + path);
    }
    // Rewritten only when files were dropped; a null settings object gives two empty, equal lists,
    // so it is never dereferenced here.
    if (recent != remembered)
        settings->setValue(recentKey, recent);
    for (int i = 0; i < recent.size(); ++i) {
        const QString path = recent[i];
        // "&&" shows one "&" of a file name instead of making it a shortcut.
        QString text = QFileInfo(path).fileName().replace('&', QStringLiteral("&&"));
        // The first nine entries get shortcuts "&1" to "&9"; index 9 and beyond get none.
        if (i < 9)
            text = QStringLiteral("&%1 ").arg(i + 1) + text;
        // The path is copied into the action, which opens it through the same checks as File >
        // Open.
        QAction *open = menu->addAction(text, this, [this, path] { openKitFile(path); });
        open->setStatusTip(path);
        open->setToolTip(path);
    }
    if (recent.isEmpty())
        menu->addAction(QStringLiteral("(none)"))->setEnabled(false);
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // Accepting the proposed action here is what lets the drop be delivered; drags without a .kit
    // file are refused at entry.
    if (!droppedKitFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QString fileName = droppedKitFile(event->mimeData());
    // The URLs are checked again on the drop, since only a .kit file may be opened.
    if (fileName.isEmpty())
        return;
    event->acceptProposedAction();
    // Its boxes are modal: opened after the drop has ended, not inside it.
    QMetaObject::invokeMethod(
            this, [this, fileName] { openKitFile(fileName); }, Qt::QueuedConnection);
}
