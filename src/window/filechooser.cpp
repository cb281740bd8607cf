#include "window/filechooser.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

// Takes ".kit" files, or a folder: a folder that is selected, not opened, when the user
// accepts is the answer. A native dialog cannot be told so.
class KitFilesDialog : public QFileDialog
{
public:
    KitFilesDialog(QWidget *parent, const FileQuestion &question)
        : QFileDialog(parent, question.caption, question.folder, question.filter)
    {
        setFileMode(QFileDialog::ExistingFiles);
        setOption(QFileDialog::DontUseNativeDialog);
    }

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        if (chosen.size() == 1 && QFileInfo(chosen.first()).isDir())
            QDialog::accept();
        else
            QFileDialog::accept();
    }
};

QStringList nonEmpty(const QString &name)
{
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
        if (dialog.exec() != QDialog::Accepted)
            return {};
        return dialog.selectedFiles();
    }
    }
    return {};
}
