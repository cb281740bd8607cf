/*
 * Supplies the instrument table's cell editors. The group and voice columns get combo boxes filled
 * from the document's catalog, and every other column gets a spin box with that column's range. Qt
 * calls createEditor, then setEditorData to load the cell's current value, then setModelData on
 * commit. setModelData writes the cell and emits edited with the row, the column, and the picked
 * position or the number. Cells outside the pad rows fall back to the plain item delegate.
 */
#include "window/delegate.h"

#include "model/kitdocument.h"
#include "window/kittable.h"

#include <QComboBox>
#include <QSpinBox>

namespace {

// An index counts as a pad cell only when it is valid, attached to a model, and within the first
// padRowCount rows; any other index gets the base delegate.
bool isOurs(const QModelIndex &index)
{
    return index.row() >= 0 && index.column() >= 0 && index.model() && index.row() < padRowCount;
}

} // namespace

Delegate::Delegate(const KitDocument &document, QObject *parent)
    : QItemDelegate(parent), document(document)
{
}

QWidget *Delegate::createEditor(
        QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!isOurs(index))
        return QItemDelegate::createEditor(parent, option, index);

    switch (index.column()) {
    case GroupColumn: {
        auto *box = new QComboBox(parent);
        box->setMaxVisibleItems(10);
        box->addItems(document.catalog.groupNames);
        return box;
    }
    case VoiceColumn: {
        // The voices of the group the record holds, not of the text the cell shows.
        auto *box = new QComboBox(parent);
        box->setMaxVisibleItems(20);
        // The list comes from document.currentKit, so it follows the group last committed for this
        // row rather than anything still open in another editor.
        box->addItems(document.catalog.voiceNames[std::size_t(
                groupIndex(document.currentKit.pads[index.row()].group))]);
        return box;
    }
    default: {
        auto *spin = new QSpinBox(parent);
        // Pitch is shown as -24..24 and pan as -64..63, centred on 0; volume, the effect send and
        // any other number column take 0..127.
        if (index.column() == PitchColumn)
            spin->setRange(-24, 24);
        else if (index.column() == PanColumn)
            spin->setRange(-64, 63);
        else
            spin->setRange(0, 127);
        return spin;
    }
    }
}

void Delegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (!isOurs(index)) {
        QItemDelegate::setEditorData(editor, index);
        return;
    }
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        const QString text = index.data(Qt::DisplayRole).toString();
        // findText gives -1 for text that is not in the list, which leaves the box with no current
        // item rather than a wrong one.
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
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        const QString text = box->currentText();
        // The model is written before edited is emitted, so a handler of the signal already sees
        // the new cell text.
        model->setData(index, text, Qt::EditRole);
        // For a voice, the position is looked up in the catalog list of the pad's current group,
        // the same list the box was filled from.
        const int position = index.column() == GroupColumn
                ? box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive)
                : document.catalog
                          .voiceNames[std::size_t(
                                  groupIndex(document.currentKit.pads[index.row()].group))]
                          .indexOf(text);
        emit edited(index.row(), index.column(), position);
    } else if (auto *spin = qobject_cast<QSpinBox *>(editor)) {
        // interpretText takes a number typed but not yet confirmed, so the value committed is the
        // one the box shows.
        spin->interpretText();
        model->setData(index, spin->value(), Qt::EditRole);
        emit edited(index.row(), index.column(), spin->value());
    }
}
