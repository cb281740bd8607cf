#pragma once

#include <QList>
#include <QObject>

class KitEditor;
class ModuleSession;
class QAction;
class QWidget;
class Ui_MainWindow;

/// Work on many pads at once: rows are selected several at a time, and Edit > Copy, Paste,
/// Swap Pads and Set/Shift... work on them, each one step to undo, sent as table edits are.
class PadCommands : public QObject
{
    Q_OBJECT

public:
    /// Works on the table and the Edit menu of `form`, changes pads through `editor`, asks
    /// `session` whether a transfer runs, and says what it refuses over `window`.
    PadCommands(Ui_MainWindow *form, KitEditor *editor, ModuleSession *session, QWidget *window);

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
    /// Says why the selected pads cannot be changed now, in a box; true when they can.
    bool mayChange(const QString &title);
    void askShift();

    Ui_MainWindow *ui;
    KitEditor *editor;
    ModuleSession *session;
    QWidget *window;
};
