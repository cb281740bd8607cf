#pragma once

#include <QList>
#include <QObject>

class KitEditor;
class KitPicture;
class ModuleSession;
class QAction;
class QSettings;
class QWidget;
class Ui_MainWindow;

/// Work on many pads at once: rows are selected several at a time, and Edit > Copy, Paste,
/// Swap Pads and Set/Shift... work on them, each one step to undo, sent as table edits are.
/// Options > Follow Struck Pad selects the row of the pad the drummer strikes on the module.
class PadCommands : public QObject
{
    Q_OBJECT

public:
    /// Works on the table and the Edit and Options menus of `form`, changes pads through
    /// `editor`, asks `session` whether a transfer runs and hears from it the pads struck,
    /// keeps Follow Struck Pad in `settings` (may be null) and says what it refuses over
    /// `window`. None is owned.
    PadCommands(Ui_MainWindow *form, KitEditor *editor, ModuleSession *session, QSettings *settings,
            QWidget *window);
    /// Shows the selection and the pads struck in `picture`, and selects the pad clicked in it.
    void showIn(KitPicture *picture);

    /// The selected rows, in row order (the current row when none is selected).
    QList<int> selectedRows() const;
    void copy();
    void paste();
    void swap();
    /// Sets number column `column` of the selected pads to `amount`, or moves it by `amount`
    /// (`moveBy`), within the column's range; what Set/Shift... does once answered.
    void shift(int column, int amount, bool moveBy);

signals:
    /// One line for the message log.
    void logLine(const QString &line);

private:
    /// "1 pad", "7 pads".
    static QString countedPads(int count);
    /// Says why the selected pads cannot be changed now, in a box; true when they can.
    bool mayChange(const QString &title);
    void askShift();
    /// Makes `row` the one selected row, and brings it into view.
    void selectOnly(int row);
    /// Selects and shows the row of the pad struck, when following is on: nothing is sent or
    /// logged for it.
    void follow(int row);

    Ui_MainWindow *ui;
    KitEditor *editor;
    ModuleSession *session;
    QSettings *settings;
    QWidget *window;
    QAction *following;
};
