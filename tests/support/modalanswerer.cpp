#include "support/modalanswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDebug>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QTest>

class QueuedFileChooser : public FileChooser
{
public:
    explicit QueuedFileChooser(ModalAnswerer *answerer) : answerer(answerer) { }

    QStringList choose(QWidget *, const FileQuestion &question) override
    {
        if (answerer)
            answerer->fileDialogFolders.append(question.folder);
        const QString name = answerer ? answerer->takeFile(question.caption) : QString();
        return name.isEmpty() ? QStringList() : QStringList{ name };
    }

private:
    QPointer<ModalAnswerer> answerer;
};

ModalAnswerer::ModalAnswerer(QObject *parent) : QObject(parent)
{
    connect(&timer, &QTimer::timeout, this, &ModalAnswerer::poll);
    timer.start(10);
}

void ModalAnswerer::clear()
{
    boxes.clear();
    fileDialogCaptions.clear();
    fileDialogFolders.clear();
    buttons.clear();
    files.clear();
    unexpectedFileDialogs = 0;
}

std::unique_ptr<FileChooser> ModalAnswerer::fileChooser()
{
    return std::make_unique<QueuedFileChooser>(this);
}

QString ModalAnswerer::takeFile(const QString &caption)
{
    fileDialogCaptions.append(caption);
    if (files.isEmpty()) {
        ++unexpectedFileDialogs;
        return QString();
    }
    return files.dequeue();
}

void ModalAnswerer::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    // Answers are queued: a dialog that opens another (a save dialog asking before it replaces
    // a file) would otherwise run its loop inside this timer, which then could not fire again.
    // A dialog stays the active modal widget while it closes, and again after a box it opened
    // (the overwrite question of a save dialog) has gone: answer each only once.
    // A progress dialog asks nothing; pressing Escape on it would cancel the job it shows.
    if (!modal || !modal->isVisible() || modal->property("answeredByTest").toBool()
            || qobject_cast<QProgressDialog *>(modal))
        return;
    modal->setProperty("answeredByTest", true);

    if (auto *messageBox = qobject_cast<QMessageBox *>(modal)) {
        boxes.append({ messageBox->windowTitle(), messageBox->text() });
        QMessageBox::StandardButton wanted =
                buttons.isEmpty() ? QMessageBox::Ok : buttons.dequeue();
        QAbstractButton *button = messageBox->button(wanted);
        if (!button)
            button = messageBox->button(QMessageBox::Yes);
        if (button)
            QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
        else
            QMetaObject::invokeMethod(messageBox, "reject", Qt::QueuedConnection);
        return;
    }
    if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
        const QString fileName = takeFile(dialog->windowTitle());
        if (fileName.isEmpty()) {
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
            return;
        }
        // selectFile() is not honoured while the dialog still reads its first folder; typing
        // the name is, as for a user.
        if (auto *nameEdit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            nameEdit->setText(fileName);
        else
            dialog->selectFile(fileName);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        return;
    }
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
}

QDebug operator<<(QDebug debug, const ModalAnswerer::Box &box)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "Box(" << box.title << ", " << box.text << ')';
    return debug;
}

char *QTest::toString(const ModalAnswerer::Box &box)
{
    return qstrdup(qPrintable(QStringLiteral("Box(%1, %2)").arg(box.title, box.text)));
}
