#pragma once

#include "model/kitdocument.h"

#include <QObject>
#include <array>

class ModulePorts;
class ModuleSession;
class QTableWidgetItem;
class QUndoStack;
class QWidget;
class Ui_MainWindow;

/// The kit on screen. It owns the kit document (the kit, its voice catalog, what is saved and
/// the compare marks) and shows it in the table and the kit widgets of the form; it turns every
/// committed edit into the messages the module hears at once and a step of its undo history,
/// and paints the marks of a comparison until the next load or an edit of the setting.
class KitEditor : public QObject
{
    Q_OBJECT

public:
    /// Works on the widgets of `form`, sends through `session` while `ports` are open and asks
    /// its questions over `window`; none is owned.
    KitEditor(Ui_MainWindow *form, ModuleSession *session, ModulePorts *ports, QWidget *window);
    ~KitEditor() override;

    KitDocument &kitDocument() { return document; }
    const KitDocument &kitDocument() const { return document; }

    /// Shows the current kit; a new kit starts a fresh undo history and has no unsaved edits.
    void showKitRecord();
    /// Rebuilds the current kit from the table and the kit widgets.
    void buildKitRecord();
    /// The kit as the table and the kit widgets show it.
    KitRecord shownKit() const;
    /// True while the table or the kit widgets hold edits saved neither to the module nor to
    /// a file.
    bool hasUnsavedEdits() const;
    /// True when the kit shown may be replaced: it holds no unsaved edits, or the user agreed
    /// to discard them.
    bool mayReplaceKit();

    /// The kit shown went to the module to be saved.
    void saveSent();
    /// The module answered the save: what went then is saved, unless edited since.
    void saveAnswered(bool ok);
    /// The kit shown was written to a file.
    void savedToFile();

    /// Whether a kit is shown to work on (the table is empty before the first one).
    bool kitLoaded() const { return document.currentKit.magic == KitRecord::Magic; }
    /// Gives the pads of `changes` (row, pad) the pad's six settings, as one step to undo
    /// titled `title`. Every value that changes is shown and sent as an edit of its cell sends
    /// it, row by row; a value that stays sends nothing, and so does undo and redo. Returns how
    /// many pads changed.
    int changePads(const QList<std::pair<int, PadRecord>> &changes, const QString &title);

    /// Marks every setting of the kit shown that differs in `kit`, from the file `name`, and
    /// logs how many there are.
    void markDifferences(const KitRecord &kit, const QString &name);

signals:
    /// One line for the message log.
    void logLine(const QString &line);
    /// The kit shown changed: another kit, or a pad's setting.
    void kitChanged();

private:
    enum class Effect { Type, Level, Time };

    /// Sends a committed cell of the instrument table to the module and keeps it as a step to
    /// undo.
    void padEdited(int row, int column, int value);
    /// Shows setting `column` of `pad` in row `row` and sends it as an edit of that cell does.
    void putPad(int row, const PadRecord &pad, int column);
    void showPad(int row, const PadRecord &pad, int column);
    struct PadChange
    {
        int row;
        PadRecord before;
        PadRecord after;
    };
    /// Shows and sends the settings that differ between each change's pads, to its `after`
    /// (its `before` when `undo`).
    void putPads(const QList<PadChange> &changes, bool undo);
    /// Shows the voice `instr` of the new `group` of pad `row`.
    void showGroupVoice(int row, int group, int instr);
    /// Plays the pad of the clicked row header.
    void playPad(int index);
    void typeChosen(int index);
    void levelCommitted();
    void timeCommitted();
    /// Sends a committed effect setting and keeps it as a step to undo.
    void effectEdited(Effect effect, int value);
    /// Shows an effect setting and sends it as an edit of it does.
    void putEffect(Effect effect, int value);
    /// Sends setting `param` of the pad of row `row` to the module and logs its bytes, while
    /// both ports are open.
    void sendPadParameter(quint8 param, quint8 row, quint8 value);
    /// Sends the voice code of voice `voice` of `group` for the pad of row `row`, bank nibble
    /// first.
    void sendVoice(int row, int group, int voice);
    /// Marks a cell or widget whose value differs in the compared file, `value` being the file's.
    void markDifference(QTableWidgetItem *cell, const QString &value);
    void markDifference(QWidget *widget, const QString &value);
    void unmarkDifference(QTableWidgetItem *cell);
    void unmarkDifference(QWidget *widget);
    void unmarkAllDifferences();

    Ui_MainWindow *ui;
    QWidget *window;
    ModuleSession *session;
    ModulePorts *ports;
    KitDocument document;
    QUndoStack *undoStack;
    /// What the effect widgets showed after the last commit, by Effect.
    std::array<int, 3> shownEffects{ -1, 0, 0 };
};
