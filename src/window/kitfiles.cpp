// Opening and saving single-kit files, by menu, from the recent ones or dropped on the window.
#include "window/kitfiles.h"

#include "model/kitfile.h"
#include "model/recentfiles.h"
#include "ui_mainwindow.h"
#include "window/filechooser.h"
#include "window/kiteditor.h"
#include "window/messagebox.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QSettings>

namespace {

const QString recentKey = QStringLiteral("files/recent");

} // namespace

// Maps a write result to success, showing an error box for each failure; the final return covers
// any value outside the three listed cases.
bool kitFileWritten(QWidget *window, FileWrite result)
{
    switch (result) {
    case FileWrite::Written:
        return true;
    case FileWrite::OpenFailed:
        box::critical(window, KitFiles::tr("error"), KitFiles::tr("File open error!"));
        return false;
    case FileWrite::WriteFailed:
        box::critical(window, KitFiles::tr("error"),
                KitFiles::tr("File write error! The kit was not saved."));
        return false;
    }
    return false;
}

KitFiles::KitFiles(Ui_MainWindow *form, KitEditor *kitEditor, FileQuestions *fileQuestions,
        QSettings *windowSettings, QWidget *parentWindow)
    : QObject(parentWindow),
      ui(form),
      editor(kitEditor),
      questions(fileQuestions),
      settings(windowSettings),
      window(parentWindow)
{
    connect(ui->action_O, &QAction::triggered, this, &KitFiles::open);
    connect(ui->action_S, &QAction::triggered, this, &KitFiles::save);
    connect(ui->actionCompare, &QAction::triggered, this, &KitFiles::compare);
    connect(ui->menuRecent, &QMenu::aboutToShow, this, &KitFiles::fillRecentMenu);
}

QString KitFiles::droppedKitFile(const QMimeData *data)
{
    // A null pointer or a drag without URLs yields the empty string, which callers read as "no kit
    // file here".
    if (!data || !data->hasUrls())
        return QString();
    for (const QUrl &url : data->urls()) {
        // Only local files are taken, and the extension test ignores case, so "Drums.KIT" is
        // accepted; the first match wins and later URLs are ignored.
        if (url.isLocalFile() && url.toLocalFile().endsWith(".kit", Qt::CaseInsensitive))
            return url.toLocalFile();
    }
    return QString();
}

void KitFiles::open()
{
    const QString fileName = questions->askOne(
            FileQuestion::Kind::OpenFile, tr("Open kit file... "), tr("kit file(*.kit)"));
    if (!fileName.isEmpty())
        openKitFile(fileName);
}

std::optional<KitRecord> KitFiles::readKitFileOrSay(const QString &fileName)
{
    // The folder is remembered before the file is opened, so the next file dialog starts there
    // even when the read fails.
    questions->setLastFolder(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        box::critical(window, tr("error"), tr("File open error!"));
        return std::nullopt;
    }
    // The file is already open here; readKitFile only decides whether its contents form a kit.
    const std::optional<KitRecord> kit = readKitFile(file);
    if (!kit)
        box::critical(window, tr("error"), tr("Error kit file!"));
    return kit;
}

void KitFiles::openKitFile(const QString &fileName)
{
    // Read aside first: a short or foreign file must leave the current kit as it is.
    const std::optional<KitRecord> kit = readKitFileOrSay(fileName);
    // The read comes before the unsaved-edits question, so a file that fails to read never asks
    // the user to discard anything.
    if (!kit || !editor->mayReplaceKit())
        return;
    // The kit replaces the current one before showKitRecord, which starts a fresh undo history
    // with no unsaved edits for it.
    editor->kitDocument().currentKit = *kit;
    emit logLine(tr("Kit file read ok."));
    emit kitsSeen({ { *kit,
            library::KitSighting::kitFile(
                    QFileInfo(fileName).absoluteFilePath(), QDateTime::currentDateTime()) } });
    // The file's kit number goes out as the 0-based slot index the signal promises.
    emit kitFromSlotShown(int(editor->kitDocument().currentKit.kitNumber));
    editor->showKitRecord();
    rememberRecentFile(fileName);
    box::information(window, tr("info"), tr("File load ok!"));
}

void KitFiles::save()
{
    const QString fileName = questions->askOne(
            FileQuestion::Kind::SaveFile, tr("Save to... "), tr("kit file(*.kit)"));
    if (fileName.isEmpty())
        return;
    questions->setLastFolder(QFileInfo(fileName).absolutePath());

    // The current kit is rebuilt from the table and kit widgets first, so the file gets exactly
    // what is shown, including edits not yet saved.
    editor->buildKitRecord();
    if (kitFileWritten(window, writeKitFile(fileName, editor->kitDocument().currentKit))) {
        // The edits shown now count as saved, and the file is reported and remembered only after a
        // successful write.
        editor->savedToFile();
        emit kitsSeen({ { editor->kitDocument().currentKit,
                library::KitSighting::kitFile(
                        QFileInfo(fileName).absoluteFilePath(), QDateTime::currentDateTime()) } });
        rememberRecentFile(fileName);
        box::information(window, tr("info"), tr("Current kit save ok!"));
    }
}

void KitFiles::rememberRecentFile(const QString &fileName)
{
    // With no settings object nothing is remembered; the path is stored absolute so the list does
    // not depend on the working folder.
    if (settings)
        settings->setValue(recentKey,
                withRecentFile(settings->value(recentKey).toStringList(),
                        QFileInfo(fileName).absoluteFilePath()));
}

void KitFiles::fillRecentMenu()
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
            emit logLine(tr("Kit file not found, removed from Open Recent: ") + path);
    }
    // The list is written back only when something was dropped; with no settings both lists are
    // empty and equal, so this write is never reached with a null pointer.
    if (recent != remembered)
        settings->setValue(recentKey, recent);
    for (int i = 0; i < recent.size(); ++i) {
        const QString path = recent[i];
        // "&&" shows one "&" of a file name instead of making it a shortcut.
        QString text = QFileInfo(path).fileName().replace('&', QStringLiteral("&&"));
        // Only the first nine entries get a digit shortcut, for example index 0 becomes "&1
        // name.kit"; the tenth and later show just the name.
        if (i < 9)
            text = QStringLiteral("&%1 ").arg(i + 1) + text;
        // The path is captured by value, so each entry reopens its own file through the same
        // checks as File > Open.
        QAction *entry = menu->addAction(text, this, [this, path] { openKitFile(path); });
        entry->setStatusTip(path);
        entry->setToolTip(path);
    }
    // A disabled "(none)" entry keeps the menu from opening empty.
    if (recent.isEmpty())
        menu->addAction(tr("(none)"))->setEnabled(false);
}

void KitFiles::compare()
{
    const QString fileName = questions->askOne(
            FileQuestion::Kind::OpenFile, tr("Compare with kit file... "), tr("kit file(*.kit)"));
    if (fileName.isEmpty())
        return;
    const std::optional<KitRecord> kit = readKitFileOrSay(fileName);
    if (!kit)
        return;

    // Only the file name, not the whole path, names the file in the differences log; the shown kit
    // itself is left unchanged.
    editor->markDifferences(*kit, QFileInfo(fileName).fileName());
}
