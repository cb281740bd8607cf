// The kit on screen: showing it, the live edits and their history, what is unsaved, and the
// marks of a comparison.
#include "window/kiteditor.h"

#include "midi/moduleports.h"
#include "model/kitdiff.h"
#include "model/kitrecord.h"
#include "model/kittext.h"
#include "model/padedits.h"
#include "model/sysex.h"
#include "model/voicecodes.h"
#include "transfer/modulesession.h"
#include "ui_mainwindow.h"
#include "window/delegate.h"
#include "window/editstep.h"
#include "window/kitnamevalidator.h"
#include "window/kittable.h"
#include "window/messagebox.h"

#include <QAction>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QToolTip>
#include <QUndoStack>

namespace {

// Background of widgets and cells that differ from a compared kit; the tooltip then carries the
// compared value.
const QColor differenceColour(255, 214, 130);
// Marked widgets are found again by this property.
const char markedProperty[] = "padcraftDifference";
// Long enough to read why a typed character did not appear.
constexpr int nameRefusalShownMs = 6000;

// Number of effect types the module takes; typeChosen and putEffect send no index outside 0..23.
constexpr int effectTypeCount = 24;

} // namespace

// Wires the undo history to the Undo and Redo actions and guards the kit name box. Every table
// column gets its own Delegate, whose edited signal drives padEdited. The effect widgets feed
// effectEdited through typeChosen, levelCommitted and timeCommitted.
KitEditor::KitEditor(Ui_MainWindow *form, ModuleSession *moduleSession, ModulePorts *modulePorts,
        QWidget *parentWindow)
    : QObject(parentWindow),
      ui(form),
      window(parentWindow),
      session(moduleSession),
      ports(modulePorts),
      undoStack(new QUndoStack(this))
{
    connect(ui->actionUndo, &QAction::triggered, undoStack, &QUndoStack::undo);
    connect(ui->actionRedo, &QAction::triggered, undoStack, &QUndoStack::redo);
    ui->actionRedo->setShortcuts(
            { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y) });
    // Each action is enabled only while the stack has a step in that direction.
    connect(undoStack, &QUndoStack::canUndoChanged, ui->actionUndo, &QAction::setEnabled);
    connect(undoStack, &QUndoStack::canRedoChanged, ui->actionRedo, &QAction::setEnabled);
    // The menu says "Undo"; what it would undo is in its tip.
    connect(undoStack, &QUndoStack::undoTextChanged, this, [this](const QString &text) {
        ui->actionUndo->setStatusTip(text.isEmpty() ? QString() : tr("Undo ") + text);
    });
    connect(undoStack, &QUndoStack::redoTextChanged, this, [this](const QString &text) {
        ui->actionRedo->setStatusTip(text.isEmpty() ? QString() : tr("Redo ") + text);
    });
    // Every move through the history, whether by a new step, undo or redo, is reported to the
    // document.
    connect(undoStack, &QUndoStack::indexChanged, this, [this] { document.historyMoved(); });

    // Typing in the name removes its comparison mark, as putting any other field does.
    connect(ui->kitNameEdit, &QLineEdit::textEdited, this,
            [this] { unmarkDifference(ui->kitNameEdit); });
    // What the box shows is what a save writes: nothing the record cannot hold gets in.
    auto *nameValidator = new KitNameValidator(ui->kitNameEdit);
    ui->kitNameEdit->setValidator(nameValidator);
    // A refused character is explained in the status bar for six seconds and in a tooltip just
    // below the box.
    connect(nameValidator, &KitNameValidator::refused, this, [this](const QString &reason) {
        ui->statusBar->showMessage(reason, nameRefusalShownMs);
        QToolTip::showText(ui->kitNameEdit->mapToGlobal(QPoint(0, ui->kitNameEdit->height())),
                reason, ui->kitNameEdit);
    });

    // One delegate per column, all reading the same document, each owned by this editor.
    for (int column = 0; column < kitColumnCount; ++column) {
        auto *delegate = new Delegate(document, this);
        connect(delegate, &Delegate::edited, this, &KitEditor::padEdited);
        ui->tableWidget->setItemDelegateForColumn(column, delegate);
    }
    connect(ui->tableWidget->verticalHeader(), &QHeaderView::sectionClicked, this,
            &KitEditor::playPad);
    // The row header's click, from the keyboard: the pad of the current row.
    auto *play = new QAction(tr("Play Pad"), this);
    play->setObjectName(QStringLiteral("actionPlayPad"));
    play->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    ui->menuEdit->addAction(play);
    // With no current row, currentRow gives -1, and the first pad plays.
    connect(play, &QAction::triggered, this,
            [this] { playPad(std::max(0, ui->tableWidget->currentRow())); });
    // currentIndexChanged also fires when code sets the box; showKitRecord and putEffect block its
    // signals while they do so.
    connect(ui->typeComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &KitEditor::typeChosen);
    connect(ui->levSpinBox, &QSpinBox::editingFinished, this, &KitEditor::levelCommitted);
    connect(ui->timeSpinBox, &QSpinBox::editingFinished, this, &KitEditor::timeCommitted);
}

KitEditor::~KitEditor()
{
    // The history is cleared as it goes, and must not report that into a form already gone.
    undoStack->disconnect(this);
}

void KitEditor::saveSent()
{
    // Passes the name shown at the moment the save goes out.
    document.saveSent(ui->kitNameEdit->text());
}

void KitEditor::saveAnswered(bool ok)
{
    // The history is marked clean only when the document's saveAnswered returns true.
    if (document.saveAnswered(ok, ui->kitNameEdit->text()))
        undoStack->setClean();
}

void KitEditor::savedToFile()
{
    // A file save marks the history clean at once; there is no module answer to wait for.
    undoStack->setClean();
    document.savedToFile(ui->kitNameEdit->text());
}

void KitEditor::showKitRecord()
{
    showPadsInTable(document.currentKit, *ui->tableWidget, document.catalog);

    {
        // Showing a kit must not send its effect type back to the module.
        const QSignalBlocker quiet(ui->typeComboBox);
        // A stored type the box has no entry for shows as no selection; for example, fxType 30 in
        // a box of 24 entries gives -1.
        ui->typeComboBox->setCurrentIndex(document.currentKit.fxType < ui->typeComboBox->count()
                        ? int(document.currentKit.fxType)
                        : -1);
    }

    ui->levSpinBox->setValue(document.currentKit.fxLevel);
    ui->timeSpinBox->setValue(document.currentKit.fxTime);
    ui->kitNameEdit->setText(kitName(document.currentKit));

    // shownEffects holds what the effect widgets show now; effectEdited compares each commit with
    // it to decide whether a step is pushed.
    shownEffects = { ui->typeComboBox->currentIndex(), ui->levSpinBox->value(),
        ui->timeSpinBox->value() };
    // Steps of another kit would send that kit's values into this one.
    undoStack->clear();
    // The marks of a comparison described the kit shown before.
    unmarkAllDifferences();
    document.kitShown(ui->kitNameEdit->text());
    emit kitChanged();
}

bool KitEditor::hasUnsavedEdits() const
{
    // The name is passed separately because typing in the name box pushes no step in this file, so
    // a clean history alone cannot tell.
    return document.hasUnsavedEdits(undoStack->isClean(), ui->kitNameEdit->text());
}

bool KitEditor::mayReplaceKit()
{
    // Asks only when there is something to lose; true means the caller may replace the kit.
    return !hasUnsavedEdits()
            || box::confirm(window, tr("question"), tr("Discard unsaved changes?"));
}

void KitEditor::buildKitRecord()
{
    // Replaces the document's record with what the widgets show.
    document.currentKit = shownKit();
}

KitRecord KitEditor::shownKit() const
{
    KitRecord kit;
    kit.magic = KitRecord::Magic;
    // The kit number is the target box's index, so the entry "1" becomes kit number 0.
    kit.kitNumber = quint32(ui->targetComboBox->currentIndex());
    buildPadsFromTable(kit, *ui->tableWidget, document.catalog);
    kit.fxType = quint16(ui->typeComboBox->currentIndex());
    kit.fxLevel = quint8(ui->levSpinBox->value());
    kit.fxTime = quint8(ui->timeSpinBox->value());
    setKitName(kit, ui->kitNameEdit->text());
    return kit;
}

void KitEditor::sendPadParameter(quint8 param, quint8 row, quint8 value)
{
    // Sends nothing unless both MIDI ports are open.
    if (!ports->inputOpen() || !ports->outputOpen())
        return;
    // padParameter yields three messages for one setting; row picks the pad's note from padNotes.
    const std::array<QByteArray, 3> messages = sysex::padParameter(param, padNotes[row], value);
    for (const QByteArray &message : messages)
        session->send(message);
    // The three messages of one setting make one line of the log.
    emit logLine(messageLogLine({ messages.begin(), messages.end() }));
}

void KitEditor::sendVoice(int row, int group, int voice)
{
    // A voice past the group's code table (a sound-name file with more names than the module
    // has voices) has no code, and nothing is sent for it.
    const std::optional<quint16> code = voiceCode(group, voice);
    if (!code)
        return;
    // The voice code is split across two parameters: its low four bits as parameter 0 and the next
    // eight bits as parameter 1. For code 0x123, that is 0x3 then 0x12.
    sendPadParameter(0, quint8(row), quint8(*code & 0x0F));
    sendPadParameter(1, quint8(row), quint8((*code >> 4) & 0xFF));
}

// Turns a committed cell into a new pad record through editedPad; when it gives none, the edit is
// dropped.
void KitEditor::padEdited(int row, int column, int value)
{
    if (row < 0 || row >= padRowCount)
        return;
    const PadRecord before = document.currentKit.pads[std::size_t(row)];
    const std::optional<PadRecord> after = editedPad(before, column, value);
    if (!after)
        return;
    // Shown and sent before the comparison, so recommitting the same number plays it again; only a
    // real change pushes a step.
    putPad(row, *after, column);
    if (before == *after)
        return;
    const QString title = QLatin1String(padTitles[std::size_t(row)]) + ' ' + kitColumnTitle(column);
    // The change has already been made, so EditStep's first redo does nothing; later undo and redo
    // call putPad with the saved before or after record.
    undoStack->push(new EditStep(title, [this, row, column, before, after = *after](bool undo) {
        putPad(row, undo ? before : after, column);
    }));
}

// Applies several pad settings as one undo step. Rows outside the table are skipped,
// withSettingsOf merges each given pad into the current one, and rows that end unchanged are left
// out. Returns how many pads changed; with none, no step is pushed.
int KitEditor::changePads(const QList<std::pair<int, PadRecord>> &changes, const QString &title)
{
    QList<PadChange> changed;
    for (const auto &[row, pad] : changes) {
        if (row < 0 || row >= padRowCount)
            continue;
        const PadRecord before = document.currentKit.pads[std::size_t(row)];
        const PadRecord after = withSettingsOf(before, pad);
        if (after != before)
            changed.append({ row, before, after });
    }
    // Sorted by row, so pads are shown and sent in table order whatever order the changes came in.
    std::sort(changed.begin(), changed.end(),
            [](const PadChange &a, const PadChange &b) { return a.row < b.row; });
    if (changed.isEmpty())
        return 0;
    // false puts each after over its before; the step's first redo will not repeat this.
    putPads(changed, false);
    undoStack->push(new EditStep(title, [this, changed](bool undo) { putPads(changed, undo); }));
    return int(changed.size());
}

void KitEditor::putPads(const QList<PadChange> &changes, bool undo)
{
    for (const PadChange &change : changes) {
        // Undo walks the same changes from after back to before.
        PadRecord from = undo ? change.after : change.before;
        PadRecord to = undo ? change.before : change.after;
        // A new group goes with its voice, as an edit of the GROUP cell sends them.
        if (from.group != to.group)
            putPad(change.row, to, GroupColumn);
        else if (from.voice != to.voice)
            putPad(change.row, to, VoiceColumn);
        // Each column from PitchColumn to the last is put only where its number differs, so only
        // changed parameters are sent.
        for (int column = PitchColumn; column < kitColumnCount; ++column) {
            if (padNumber(from, column) != padNumber(to, column))
                putPad(change.row, to, column);
        }
    }
}

// Pad edits, batch changes, undo and redo all come here, and each emits kitChanged after the cell
// and the record are updated.
void KitEditor::putPad(int row, const PadRecord &pad, int column)
{
    showPad(row, pad, column);
    emit kitChanged();
}

void KitEditor::showPad(int row, const PadRecord &pad, int column)
{
    // shown is the document's record, written in place; the cell is updated to match, and the
    // value is sent.
    PadRecord &shown = document.currentKit.pads[std::size_t(row)];
    QTableWidgetItem *cell = ui->tableWidget->item(row, column);
    // Putting a value clears that cell's comparison mark, which no longer describes it.
    unmarkDifference(cell);
    switch (column) {
    case GroupColumn:
        // One step: the group and the voice it had go back together.
        shown.group = pad.group;
        shown.voice = pad.voice;
        cell->setData(Qt::DisplayRole, document.catalog.groupNames.value(pad.group));
        // The voice cell is unmarked too, since a new group replaces its voice.
        unmarkDifference(ui->tableWidget->item(row, VoiceColumn));
        sendVoice(row, pad.group, pad.voice);
        showGroupVoice(row, pad.group, pad.voice);
        return;
    case VoiceColumn:
        shown.voice = pad.voice;
        cell->setData(Qt::DisplayRole,
                document.catalog.voiceNames[std::size_t(groupIndex(shown.group))].value(pad.voice));
        sendVoice(row, groupIndex(shown.group), pad.voice);
        return;
    default: {
        PadRecord source = pad;
        const quint8 byte = padNumber(source, column);
        padNumber(shown, column) = byte;
        // The cell shows the byte less the column's shown offset, while the byte itself is stored
        // and sent.
        cell->setData(Qt::EditRole, int(byte) - shownOffset(column));
        sendPadParameter(padParamForColumn[std::size_t(column)], quint8(row), byte);
        return;
    }
    }
}

void KitEditor::showGroupVoice(int row, int group, int instr)
{
    // Without loaded sound names, or with a group outside 0..groupCount-1, the voice cell keeps
    // its text.
    if (!document.catalog.soundNamesLoaded || group < 0 || group >= groupCount)
        return;
    // A group the sound-name file leaves empty shows an empty voice.
    ui->tableWidget->item(row, VoiceColumn)
            ->setData(
                    Qt::DisplayRole, document.catalog.voiceNames[std::size_t(group)].value(instr));
}

// Plays the pad's note when the output is open; row-header clicks and Ctrl+Return come here.
void KitEditor::playPad(int index)
{
    if (!ports->outputOpen())
        return;
    // An index outside the table is clamped, so -1 plays the first pad and a too-large index plays
    // the last.
    const int row = std::clamp(index, 0, padRowCount - 1);
    session->send(sysex::padNote(padNotes[std::size_t(row)]));
}

void KitEditor::typeChosen(int index)
{
    // The module knows 24 types; no index outside them (or -1, "none") ever goes out.
    if (index < 0 || index >= effectTypeCount)
        return;
    effectEdited(Effect::Type, index);
}

void KitEditor::levelCommitted()
{
    effectEdited(Effect::Level, ui->levSpinBox->value());
}

void KitEditor::timeCommitted()
{
    effectEdited(Effect::Time, ui->timeSpinBox->value());
}

void KitEditor::effectEdited(Effect effect, int value)
{
    // A step is pushed only when the value differs from what shownEffects held; its undo puts back
    // that earlier value.
    const int before = shownEffects[std::size_t(effect)];
    // Sent on every commit, changed or not, as the table's numbers are.
    putEffect(effect, value);
    if (before == value)
        return;
    // Indexed by Effect, in the same Type, Level, Time order as shownEffects.
    static const char *const titles[] = { "FX Type", "Fx Level", "Fx Time" };
    undoStack->push(new EditStep(
            QLatin1String(titles[int(effect)]), [this, effect, before, value](bool undo) {
                putEffect(effect, undo ? before : value);
            }));
}

void KitEditor::putEffect(Effect effect, int value)
{
    // Updated first, so the next commit is compared with this value.
    shownEffects[std::size_t(effect)] = value;
    switch (effect) {
    case Effect::Type: {
        unmarkDifference(ui->typeComboBox);
        // Showing the type must not send it a second time through the box's own signal.
        const QSignalBlocker quiet(ui->typeComboBox);
        ui->typeComboBox->setCurrentIndex(value);
        // An out-of-range value is still shown, but it is neither sent nor logged.
        if (value < 0 || value >= effectTypeCount)
            return;
        session->send(sysex::effectType(quint8(value)));
        emit logLine(tr("fx type: ") + ui->typeComboBox->currentText());
        return;
    }
    case Effect::Level:
        unmarkDifference(ui->levSpinBox);
        // Level and time are each sent as one byte and logged as plain numbers.
        ui->levSpinBox->setValue(value);
        session->send(sysex::effectLevel(quint8(value)));
        emit logLine(tr("fx level: ") + QString::number(value));
        return;
    case Effect::Time:
        unmarkDifference(ui->timeSpinBox);
        ui->timeSpinBox->setValue(value);
        session->send(sysex::effectTime(quint8(value)));
        emit logLine(tr("fx time: ") + QString::number(value));
        return;
    }
}

void KitEditor::markDifference(QTableWidgetItem *cell, const QString &value)
{
    // The tooltip carries the compared value, prefixed by the file name.
    cell->setBackground(differenceColour);
    cell->setToolTip(value);
}

void KitEditor::markDifference(QWidget *widget, const QString &value)
{
    // The property lets unmarkDifference tell a marked widget from one never marked, so it leaves
    // the style sheets of unmarked widgets alone.
    widget->setProperty(markedProperty, true);
    widget->setStyleSheet(QStringLiteral("background-color: %1;").arg(differenceColour.name()));
    widget->setToolTip(value);
}

void KitEditor::unmarkDifference(QTableWidgetItem *cell)
{
    // A null cell is ignored; otherwise the document forgets the mark, and clearing both roles
    // returns the cell to the table's default look.
    if (!cell)
        return;
    document.unmark(KitDifference::Field::Pad, cell->row(), cell->column());
    cell->setData(Qt::BackgroundRole, QVariant());
    cell->setData(Qt::ToolTipRole, QVariant());
}

void KitEditor::unmarkDifference(QWidget *widget)
{
    // Any widget that is none of the first three counts as the time box.
    document.unmark(widget == ui->kitNameEdit    ? KitDifference::Field::Name
                    : widget == ui->typeComboBox ? KitDifference::Field::FxType
                    : widget == ui->levSpinBox   ? KitDifference::Field::FxLevel
                                                 : KitDifference::Field::FxTime);
    // The document's mark is cleared even for a widget that was never styled.
    if (!widget->property(markedProperty).toBool())
        return;
    widget->setProperty(markedProperty, false);
    widget->setStyleSheet(QString());
    widget->setToolTip(QString());
}

void KitEditor::unmarkAllDifferences()
{
    // The document's list is cleared first, then every cell and each of the four widgets in turn.
    document.marks.clear();
    for (int row = 0; row < padRowCount; ++row) {
        for (int column = 0; column < kitColumnCount; ++column)
            unmarkDifference(ui->tableWidget->item(row, column));
    }
    for (QWidget *widget : { static_cast<QWidget *>(ui->kitNameEdit),
                 static_cast<QWidget *>(ui->typeComboBox), static_cast<QWidget *>(ui->levSpinBox),
                 static_cast<QWidget *>(ui->timeSpinBox) })
        unmarkDifference(widget);
}

void KitEditor::markDifferences(const KitRecord &kit, const QString &name)
{
    // Old marks go first, so only this comparison's differences remain.
    unmarkAllDifferences();
    // Compares what the widgets show now, not the stored record; voice names are passed only when
    // loaded, and the result replaces the document's marks.
    const QList<KitDifference> differences = kitDifferences(shownKit(), kit,
            document.catalog.soundNamesLoaded ? &document.catalog.voiceNames : nullptr);
    document.marks = differences;
    for (const KitDifference &difference : differences) {
        // For file "a.kit", the tooltip reads "a.kit: " followed by difference.after, such as
        // "a.kit: 64".
        const QString value = name + QStringLiteral(": ") + difference.after;
        switch (difference.field) {
        case KitDifference::Field::Name:
            markDifference(ui->kitNameEdit, value);
            break;
        case KitDifference::Field::FxType:
            markDifference(ui->typeComboBox, value);
            break;
        case KitDifference::Field::FxLevel:
            markDifference(ui->levSpinBox, value);
            break;
        case KitDifference::Field::FxTime:
            markDifference(ui->timeSpinBox, value);
            break;
        case KitDifference::Field::Pad:
            // Pad differences carry their own row and column in the table.
            markDifference(ui->tableWidget->item(difference.row, difference.column), value);
            break;
        }
    }
    const int count = int(differences.size());
    // The log says "No differences", "1 difference", or for three "3 differences", each followed
    // by " with " and the file name.
    emit logLine((count == 0                  ? tr("No differences")
                                 : count == 1 ? tr("1 difference")
                                              : tr("%1 differences").arg(count))
            + tr(" with ") + name);
}
