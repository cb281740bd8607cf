#pragma once

#include "window/filechooser.h"

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QQueue>
#include <QTimer>
#include <memory>

/// Answers the modal dialogs that the code under test opens, and remembers what they said.
/// Progress dialogs are left alone. Message boxes get the queued answers (Ok, or Yes where a box
/// has no Ok, when nothing is queued); file dialogs get the queued file names (an empty name
/// cancels).
class ModalAnswerer : public QObject
{
    Q_OBJECT

public:
    struct Box
    {
        QString title;
        QString text;
        bool operator==(const Box &other) const
        {
            return title == other.title && text == other.text;
        }
    };

    explicit ModalAnswerer(QObject *parent = nullptr);

    void queueButton(QMessageBox::StandardButton button) { buttons.enqueue(button); }
    void queueFile(const QString &fileName) { files.enqueue(fileName); }
    void clear();
    /// Answers the window's file questions from the same queue, without opening a dialog.
    std::unique_ptr<FileChooser> fileChooser();

    QList<Box> boxes;
    QStringList fileDialogCaptions;
    /// Where each question through fileChooser() would have started.
    QStringList fileDialogFolders;
    /// File dialogs that found no queued name and were cancelled.
    int unexpectedFileDialogs = 0;

private:
    friend class QueuedFileChooser;
    void poll();
    /// The next queued name for a dialog titled `caption`; empty (cancel) when none is queued.
    QString takeFile(const QString &caption);

    QTimer timer;
    QQueue<QMessageBox::StandardButton> buttons;
    QQueue<QString> files;
};

Q_DECLARE_METATYPE(ModalAnswerer::Box)

QDebug operator<<(QDebug debug, const ModalAnswerer::Box &box);
namespace QTest {
char *toString(const ModalAnswerer::Box &box);
}
