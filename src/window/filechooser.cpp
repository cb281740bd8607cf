/*
 * Asks the user for file and folder names through Qt file dialogs, one kind of dialog per question
 * kind, and keeps the folder each question starts in. FileQuestions passes lastDir as the start
 * folder to whichever chooser is set, DialogFileChooser by default. When settings are given, it
 * loads and stores lastDir under one settings key. A single chosen name is wrapped in a list, so
 * every kind answers the same way and an empty list means cancelled.
 */
#include "window/filechooser.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

namespace {

// Takes ".kit" files, or a folder: a folder that is selected, not opened, when the user
// accepts is the answer. A native dialog cannot be told so.
class KitFilesDialog : public QFileDialog
{
public:
    KitFilesDialog(QWidget *parent, const FileQuestion &question)
        : QFileDialog(parent, question.caption, question.folder, question.filter)
    {
        // ExistingFiles lets several kit files be chosen together.
        setFileMode(QFileDialog::ExistingFiles);
        setOption(QFileDialog::DontUseNativeDialog);
    }

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        // A single selected folder closes the dialog as accepted; calling QDialog::accept directly
        // skips QFileDialog::accept, which would open the folder instead.
        if (chosen.size() == 1 && QFileInfo(chosen.first()).isDir())
            QDialog::accept();
        else
            QFileDialog::accept();
    }
};

QStringList nonEmpty(const QString &name)
{
    // The static dialogs return an empty string on cancel; that becomes an empty list, the
    // cancelled answer.
    return name.isEmpty() ? QStringList() : QStringList{ name };
}

} // namespace

QStringList DialogFileChooser::choose(QWidget *parent, const FileQuestion &question)
{
    switch (question.kind) {
    case FileQuestion::Kind::OpenFile:
        return nonEmpty(QFileDialog::getOpenFileName(
                parent, question.caption, question.folder, question.filter));
    case FileQuestion::Kind::SaveFile:
        return nonEmpty(QFileDialog::getSaveFileName(
                parent, question.caption, question.folder, question.filter));
    case FileQuestion::Kind::Folder:
        return nonEmpty(
                QFileDialog::getExistingDirectory(parent, question.caption, question.folder));
    case FileQuestion::Kind::KitFiles: {
        KitFilesDialog dialog(parent, question);
        // A rejected dialog answers empty, whatever was selected in it.
        if (dialog.exec() != QDialog::Accepted)
            return {};
        return dialog.selectedFiles();
    }
    }
    // Reached only for a kind value outside the enum.
    return {};
}

namespace {
const QString lastFolderKey = QStringLiteral("files/lastFolder");
} // namespace

FileQuestions::FileQuestions(QWidget *parentWidget, QSettings *windowSettings)
    : parent(parentWidget), settings(windowSettings), lastDir(QStringLiteral("."))
{
    // Without settings, or with no stored folder, questions start in the current folder ".".
    if (settings)
        lastDir = settings->value(lastFolderKey, lastDir).toString();
}

QStringList FileQuestions::ask(
        FileQuestion::Kind kind, const QString &caption, const QString &filter)
{
    // Each question starts in lastDir; this method leaves it unchanged, and only setLastFolder
    // moves it.
    return fileChooser->choose(parent, { kind, caption, lastDir, filter });
}

QString FileQuestions::askOne(
        FileQuestion::Kind kind, const QString &caption, const QString &filter)
{
    const QStringList names = ask(kind, caption, filter);
    // When several names were picked, only the first is returned.
    return names.isEmpty() ? QString() : names.first();
}

void FileQuestions::keepLastFolder()
{
    // Without settings nothing is written.
    if (settings)
        settings->setValue(lastFolderKey, lastDir);
}
