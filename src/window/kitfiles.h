#pragma once

#include "model/safewrite.h"

#include "library/librarykeys.h"
#include "model/kitrecord.h"

#include <QObject>
#include <optional>

class FileQuestions;
class KitEditor;
class QMimeData;
class QSettings;
class QWidget;
class Ui_MainWindow;

/// True when `result` says the kit file was written; otherwise the kit file's own "error" box
/// says why not ("File open error!", "File write error! The kit was not saved."), and false.
bool kitFileWritten(QWidget *window, FileWrite result);

/// Single-kit files: File > Open, Open Recent and a file dropped on the window load one into
/// the editor, File > Save writes the kit shown, Options > Compare marks what differs from
/// one. It keeps the recent files in the settings.
class KitFiles : public QObject
{
    Q_OBJECT

public:
    /// Works on the menus of `form` and the kit of `editor`, asks through `questions` and over
    /// `window`, and keeps the recent files in `settings` (may be null); none is owned.
    KitFiles(Ui_MainWindow *form, KitEditor *editor, FileQuestions *questions, QSettings *settings,
            QWidget *window);

    /// Opens a kit file as File > Open does, with the same checks and boxes.
    void openKitFile(const QString &fileName);
    /// The first local .kit file among what is dragged; empty when there is none.
    static QString droppedKitFile(const QMimeData *data);
    /// Fills File > Open Recent, dropping (and logging) the files that are gone.
    void fillRecentMenu();

signals:
    /// One line for the message log.
    void logLine(const QString &line);
    /// A kit file for slot `index` (0-based) is shown now.
    void kitFromSlotShown(int index);
    /// A kit file was opened or saved.
    void kitsSeen(const library::SeenKits &kits);

private:
    void open();
    void save();
    void compare();
    /// Reads a kit file, remembering its folder; nothing, after the box that says why, when it
    /// cannot be opened or is no kit file.
    std::optional<KitRecord> readKitFileOrSay(const QString &fileName);
    /// Keeps `fileName` at the top of File > Open Recent.
    void rememberRecentFile(const QString &fileName);

    Ui_MainWindow *ui;
    KitEditor *editor;
    FileQuestions *questions;
    QSettings *settings;
    QWidget *window;
};
