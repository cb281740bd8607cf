/*
 * Commits one cell edit through the column's delegate as a view would: the editor is made on the
 * viewport, loaded from the cell, changed by the callback, committed, then deleted.
 */
#include "support/celledit.h"

#include <QAbstractItemDelegate>
#include <QTableWidget>

void editCell(QTableWidget &table, int row, int column,
        const std::function<void(QWidget *editor)> &change)
{
    QAbstractItemDelegate *delegate = table.itemDelegateForColumn(column);
    const QModelIndex index = table.model()->index(row, column);
    QWidget *editor = delegate->createEditor(table.viewport(), QStyleOptionViewItem(), index);
    delegate->setEditorData(editor, index);
    change(editor);
    delegate->setModelData(editor, table.model(), index);
    delete editor;
}
