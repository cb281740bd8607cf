// Copy, paste, swap and shift over the selected pads.
#include "window/padcommands.h"

#include "model/kittext.h"
#include "model/padedits.h"
#include "transfer/modulesession.h"
#include "ui_mainwindow.h"
#include "window/kiteditor.h"
#include "window/kitpicture.h"
#include "window/messagebox.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QMimeData>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <algorithm>

namespace {

// The settings key for Follow Struck Pad. When the key is unset, following defaults to on.
const QString followKey = QStringLiteral("window/followStruckPad");

} // namespace

PadCommands::PadCommands(Ui_MainWindow *form, KitEditor *kitEditor, ModuleSession *moduleSession,
        QSettings *windowSettings, QWidget *parentWindow)
    : QObject(parentWindow),
      ui(form),
      editor(kitEditor),
      session(moduleSession),
      settings(windowSettings),
      window(parentWindow),
      following(ui->menu_3->addAction(tr("Follow Struck Pad")))
{
    QTableWidget *table = ui->tableWidget;
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Extended row selection lets several pads be picked at once for Copy, Paste, Swap and
    // Set/Shift.
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);

    QMenu *edit = ui->menuEdit;
    edit->addSeparator();
    // add creates one Edit menu action bound to a slot of this object, and names it so it can be
    // found by object name.
    const auto add = [this, edit](const QString &text, const char *name, QKeySequence keys,
                             void (PadCommands::*slot)()) {
        QAction *action = edit->addAction(text, this, slot);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(keys);
        // Within the table and the window; a text box keeps its own Copy and Paste.
        action->setShortcutContext(Qt::WindowShortcut);
        return action;
    };
    add(tr("Copy"), "actionCopyPads", QKeySequence::Copy, &PadCommands::copy);
    add(tr("Paste"), "actionPastePads", QKeySequence::Paste, &PadCommands::paste);
    add(tr("Swap Pads"), "actionSwapPads", QKeySequence(), &PadCommands::swap);
    add(tr("Set/Shift..."), "actionShiftPads", QKeySequence(), &PadCommands::askShift);

    following->setObjectName(QStringLiteral("actionFollowStruckPad"));
    following->setCheckable(true);
    // With no settings the action starts checked, the same as when the key was never written.
    following->setChecked(!settings || settings->value(followKey, true).toBool());
    connect(following, &QAction::toggled, this, [this](bool on) {
        if (settings)
            settings->setValue(followKey, on);
    });
    connect(session, &ModuleSession::padStruck, this, &PadCommands::follow);
}

void PadCommands::follow(int row)
{
    // A row outside 0 to padRowCount-1 is ignored, so a strike with no pad row selects nothing.
    if (!following->isChecked() || row < 0 || row >= padRowCount)
        return;
    QTableWidget *table = ui->tableWidget;
    // Moving the current cell would commit a cell being edited, and send it.
    // (A cell's editor is the one widget the view puts on its viewport.)
    const QList<QWidget *> editors =
            table->viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    // Any visible direct child of the viewport counts as an open cell editor. Following then skips
    // this strike rather than commit the edit.
    if (std::any_of(editors.begin(), editors.end(), [](QWidget *w) { return !w->isHidden(); }))
        return;
    selectOnly(row);
}

void PadCommands::selectOnly(int row)
{
    QTableWidget *table = ui->tableWidget;
    // The row alone, whatever keys are held; the view moves only when the row is out of sight.
    table->selectionModel()->setCurrentIndex(table->model()->index(row, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table->scrollToItem(table->item(row, 0));
}

void PadCommands::showIn(KitPicture *picture)
{
    connect(ui->tableWidget->selectionModel(), &QItemSelectionModel::selectionChanged, picture,
            [this, picture] { picture->setSelectedRows(selectedRows()); });
    connect(session, &ModuleSession::padStruck, picture, &KitPicture::flash);
    // Clicking a pad in the picture selects only that row, the same as following a strike.
    connect(picture, &KitPicture::padClicked, this, &PadCommands::selectOnly);
}

QList<int> PadCommands::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : ui->tableWidget->selectionModel()->selectedRows())
        rows << index.row();
    // With nothing selected, the current row stands in, so a command still acts on the focused
    // row. currentRow is -1 when there is none, and then the list stays empty.
    if (rows.isEmpty() && ui->tableWidget->currentRow() >= 0)
        rows << ui->tableWidget->currentRow();
    // Sorting puts Swap's two rows and Paste's targets in row order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool PadCommands::mayChange(const QString &title)
{
    // The same refusal as every other command while the module is busy.
    if (session->busy()) {
        box::warning(window, tr("warn"), tr("Transferring..."));
        return false;
    }
    // The busy check comes first, so a transfer is reported even when no kit is loaded.
    if (!editor->kitLoaded()) {
        box::warning(window, title,
                tr("No kit is loaded: read one from the module or open a "
                   "kit file first."));
        return false;
    }
    return true;
}

void PadCommands::copy()
{
    const QList<int> rows = selectedRows();
    // Copy asks nothing. With no rows or no kit it silently does nothing.
    if (rows.isEmpty() || !editor->kitLoaded())
        return;
    const KitRecord &kit = editor->kitDocument().currentKit;
    // Both a text form and a private format are set. The private format pastes back exactly, and
    // the text form is what padsFromText reads when only text is on the clipboard.
    auto *data = new QMimeData; // the clipboard takes it
    data->setText(padsAsText(kit, rows, editor->kitDocument().catalog));
    data->setData(QLatin1String(padsMimeType), padsAsData(kit, rows));
    QApplication::clipboard()->setMimeData(data);
    emit logLine(rows.size() == 1 ? tr("1 pad copied.") : tr("%1 pads copied.").arg(rows.size()));
}

void PadCommands::paste()
{
    const QString title = tr("Paste");
    if (!mayChange(title))
        return;
    const QMimeData *data = QApplication::clipboard()->mimeData();
    QString problem;
    std::optional<QList<PadRecord>> pads;
    // The private format is tried first. Text is only the fallback.
    if (data && data->hasFormat(QLatin1String(padsMimeType))) {
        pads = padsFromData(data->data(QLatin1String(padsMimeType)));
        if (!pads)
            problem = tr("The pads on the clipboard are damaged.");
    } else if (data && data->hasText()) {
        // On failure, padsFromText writes its own reason into problem.
        pads = padsFromText(data->text(), editor->kitDocument().catalog, &problem);
    } else {
        problem = tr("The clipboard holds no pads.");
    }
    // placePads matches the pads to the selected rows and writes into problem when they do not
    // fit. An earlier failure skips placePads and keeps the earlier problem.
    const auto placed = pads ? placePads(*pads, selectedRows(), &problem) : std::nullopt;
    if (!placed) {
        box::warning(window, title, problem);
        return;
    }
    const int changed = editor->changePads(*placed, title);
    // Example: 1 pad pasted onto 1 row that already matched logs "1 pad pasted onto 1 pad: 0
    // changed."
    emit logLine(tr("%1 pasted onto %2: %3 changed.")
                         .arg(countedPads(int(pads->size())), countedPads(int(placed->size())))
                         .arg(changed));
}

QString PadCommands::countedPads(int count)
{
    return count == 1 ? tr("1 pad") : tr("%1 pads").arg(count);
}

void PadCommands::swap()
{
    const QString title = tr("Swap Pads");
    if (!mayChange(title))
        return;
    const QList<int> rows = selectedRows();
    // Exactly two rows are needed. Because rows is sorted, rows[0] is the upper one.
    if (rows.size() != 2) {
        box::warning(window, title, tr("Select the two rows to swap."));
        return;
    }
    const KitRecord &kit = editor->kitDocument().currentKit;
    // The pads are copied by value before changePads alters the kit they come from.
    const PadRecord first = kit.pads[size_t(rows[0])];
    const PadRecord second = kit.pads[size_t(rows[1])];
    // One call with both changes makes the swap a single undo step.
    editor->changePads({ { rows[0], second }, { rows[1], first } }, title);
    emit logLine(tr("%1 and %2 swapped.")
                         .arg(QLatin1String(padTitles[size_t(rows[0])]),
                                 QLatin1String(padTitles[size_t(rows[1])])));
}

void PadCommands::shift(int column, int amount, bool moveBy)
{
    const QString title = tr("Set/Shift");
    const QList<int> rows = selectedRows();
    // No rows means silent return here. askShift warns about an empty selection before it gets
    // this far.
    if (rows.isEmpty() || !mayChange(title))
        return;
    QList<std::pair<int, PadRecord>> changes;
    // shiftedPad sets or moves one column of each pad, starting from the pad as it is in the
    // current kit.
    for (const int row : rows)
        changes.append({ row,
                shiftedPad(editor->kitDocument().currentKit.pads[size_t(row)], column, amount,
                        moveBy) });
    const QString what = moveBy ? tr("%1 moved by %2").arg(kitColumnTitle(column)).arg(amount)
                                : tr("%1 set to %2").arg(kitColumnTitle(column)).arg(amount);
    // The description doubles as the undo step's title and the start of the log line.
    const int changed = editor->changePads(changes, what);
    emit logLine(tr("%1 on %2: %3 changed.").arg(what, countedPads(int(rows.size()))).arg(changed));
}

void PadCommands::askShift()
{
    const QString title = tr("Set/Shift");
    if (!mayChange(title))
        return;
    if (selectedRows().isEmpty()) {
        box::warning(window, title, tr("Select the rows to set or shift."));
        return;
    }
    QDialog dialog(window);
    dialog.setObjectName(QStringLiteral("shiftDialog"));
    dialog.setWindowTitle(title);
    auto *form = new QFormLayout(&dialog);
    auto *columns = new QComboBox;
    columns->setObjectName(QStringLiteral("shiftColumn"));
    // Only columns from PitchColumn onward are offered, and each item carries its column number as
    // data for shift.
    for (int column = PitchColumn; column < kitColumnCount; ++column)
        columns->addItem(kitColumnTitle(column), column);
    // The combo index is offset by PitchColumn because the items start there, so this preselects
    // Volume.
    columns->setCurrentIndex(VolumeColumn - PitchColumn);
    form->addRow(tr("Column:"), columns);
    auto *set = new QRadioButton(tr("Set to"));
    auto *move = new QRadioButton(tr("Move by"));
    move->setChecked(true);
    auto *how = new QHBoxLayout;
    how->addWidget(move);
    how->addWidget(set);
    form->addRow(tr("How:"), how);
    auto *amount = new QSpinBox;
    amount->setObjectName(QStringLiteral("shiftAmount"));
    // The same -127 to 127 range serves both Set and Move. shift keeps the result within the
    // column's own range.
    amount->setRange(-127, 127);
    form->addRow(tr("Amount:"), amount);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    // The dialog is on the stack, so its widgets are read right after the modal exec, before they
    // are destroyed.
    if (dialog.exec() == QDialog::Accepted)
        shift(columns->currentData().toInt(), amount->value(), move->isChecked());
}
