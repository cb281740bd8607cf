/*
 * Edits the cells of the instrument table's pad rows and sends every committed value to the
 * module. createEditor picks the editor by column, setEditorData loads it from the cell, and
 * setModelData writes it back. Group and voice commits also update the shared currentKit pad
 * record. sendPadParameter sends a value through the midiOut global as three control changes, and
 * only while both the midiIn and midiOut ports are open. A group change resets the pad to voice 0,
 * sends that voice and emits group_changed. Cells outside the pad rows get QItemDelegate's default
 * behaviour throughout.
 */
#include "kit/delegate.h"

#include "app/programstate.h"
#include "kit/kitrecord.h"
#include "kit/kittable.h"
#include "kit/voicecodes.h"
#include "midi/qmidiin.h"
#include "midi/qmidiout.h"

#include <QComboBox>
#include <QSpinBox>

namespace {

// True only for a valid index whose row is a pad row, below padRowCount.
bool isOurs(const QModelIndex &index)
{
    return index.row() >= 0 && index.column() >= 0 && index.model() && index.row() < padRowCount;
}

// Sends the voice code of voice `voice` of `group`, bank nibble first. A voice past the
// group's code table (a sound-name file with more names than the module has voices) has no
// code, and nothing is sent for it.
void sendVoice(int row, int group, int voice)
{
    // The code's low 4 bits go out as parameter 0 and the next 8 bits as parameter 1. For code
    // 0x123 that sends 0x3, then 0x12.
    const std::optional<quint16> code = voiceCode(group, voice);
    if (!code)
        return;
    sendPadParameter(0, quint8(row), quint8(*code & 0x0F));
    sendPadParameter(1, quint8(row), quint8((*code >> 4) & 0xFF));
}

} // namespace

// Parameter numbers are offset by 22, so parameter 3 goes out as 25. row indexes padNotes directly
// and must be below padRowCount.
void sendPadParameter(quint8 param, quint8 row, quint8 value)
{
    if (!midiIn->isPortOpen() || !midiOut->isPortOpen())
        return;
    midiOut->sendControlChange(10, 99, quint8(param + 22));
    midiOut->sendControlChange(10, 98, padNotes[row]);
    midiOut->sendControlChange(10, 6, value);
}

Delegate::Delegate(QObject *parent) : QItemDelegate(parent) { }

void Delegate::paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // paint and sizeHint add nothing to QItemDelegate.
    QItemDelegate::paint(painter, option, index);
}

QSize Delegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QItemDelegate::sizeHint(option, index);
}

QWidget *Delegate::createEditor(
        QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Cells outside the pad rows keep the default editor.
    if (!isOurs(index))
        return QItemDelegate::createEditor(parent, option, index);

    QWidget *editor = nullptr;
    switch (index.column()) {
    // The combo box's positions follow groupNames, so a position is a group number; commitGroup
    // relies on this.
    case GroupColumn: {
        auto *box = new QComboBox(parent);
        box->setMaxVisibleItems(10);
        box->addItems(groupNames);
        editor = box;
        break;
    }
    case VoiceColumn: {
        // The voices of the group the record holds, not of the text the cell shows.
        auto *box = new QComboBox(parent);
        box->setMaxVisibleItems(20);
        // groupIndex maps the pad's stored group to a row of voiceNames.
        box->addItems(voiceNames[std::size_t(groupIndex(currentKit.pads[index.row()].group))]);
        editor = box;
        break;
    }
    default: {
        auto *spin = new QSpinBox(parent);
        spin->setEnabled(true);
        // Pitch takes −24 to 24, pan −64 to 63, and volume and effect send 0 to 127.
        if (index.column() == PitchColumn)
            spin->setRange(-24, 24);
        else if (index.column() == PanColumn)
            spin->setRange(-64, 63);
        else
            spin->setRange(0, 127);
        spin->interpretText();
        editor = spin;
        break;
    }
    }
    // QItemDelegate's event filter lets Tab, Enter, Escape and loss of focus commit or close the
    // editor.
    editor->installEventFilter(const_cast<Delegate *>(this));
    return editor;
}

void Delegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (!isOurs(index)) {
        QItemDelegate::setEditorData(editor, index);
        return;
    }
    // An exact, case-sensitive match. Text not in the list gives −1, so the combo box shows no
    // choice.
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        const QString text = index.data(Qt::DisplayRole).toString();
        box->setCurrentIndex(box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    } else if (auto *spin = qobject_cast<QSpinBox *>(editor)) {
        spin->setValue(index.data(Qt::EditRole).toInt()); // clamped to the column's range
    }
}

void Delegate::setModelData(
        QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (!isOurs(index)) {
        QItemDelegate::setModelData(editor, model, index);
        return;
    }
    // Group and voice commits have their own methods, which also update currentKit; every other
    // column is a spin box.
    switch (index.column()) {
    case GroupColumn:
        commitGroup(editor, model, index);
        return;
    case VoiceColumn:
        commitVoice(editor, model, index);
        return;
    default:
        break;
    }
    auto *spin = qobject_cast<QSpinBox *>(editor);
    if (!spin)
        return;
    // Takes in text that was typed but not yet confirmed before the value is read.
    spin->interpretText();
    const int value = spin->value();
    model->setData(index, value, Qt::EditRole);
    // Pitch and pan are sent offset by 64: pan −64 goes as 0, pitch 0 as 64, and pan 63 as 127.
    const bool centred = index.column() == PitchColumn || index.column() == PanColumn;
    // Sent on every commit, changed or not: the drummer may want to hear it again.
    sendPadParameter(padParamForColumn[std::size_t(index.column())], quint8(index.row()),
            quint8(centred ? value + 64 : value));
}

void Delegate::commitGroup(
        QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *box = qobject_cast<QComboBox *>(editor);
    if (!box)
        return;
    const QString text = box->currentText();
    // The group number is the chosen text's position in the combo box.
    const int group = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    model->setData(index, text, Qt::EditRole);
    PadRecord &pad = currentKit.pads[std::size_t(index.row())];
    // No group chosen (the cell held no known name and the user picked none): nothing to send.
    if (group < 0 || group == pad.group)
        return;
    // A new group always starts at its voice 0, and that voice is sent at once.
    pad.group = quint8(group);
    pad.voice = 0;
    sendVoice(index.row(), group, 0);
    // The commit methods are const overrides, so emitting the signal needs a non-const this.
    emit const_cast<Delegate *>(this)->group_changed(index.row(), group, 0);
}

void Delegate::commitVoice(
        QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *box = qobject_cast<QComboBox *>(editor);
    if (!box)
        return;
    const QString text = box->currentText();
    model->setData(index, text, Qt::EditRole);
    PadRecord &pad = currentKit.pads[std::size_t(index.row())];
    const int group = groupIndex(pad.group);
    // indexOf returns the first match, so of two equal names the first voice is taken. A name not
    // in the list gives −1 and nothing is sent.
    const int voice = voiceNames[std::size_t(group)].indexOf(text);
    if (voice < 0 || voice == pad.voice)
        return;
    pad.voice = quint16(voice);
    sendVoice(index.row(), group, voice);
}
