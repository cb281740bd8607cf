#pragma once

#include <QItemDelegate>

class KitDocument;

/// Cell editor of the instrument table: a combo box of groups or of the pad's group's voices,
/// or a spin box of the column's range. It reports every committed edit; the window sends it.
class Delegate : public QItemDelegate
{
    Q_OBJECT

public:
    /// Offers the names of `document`, which must outlive the delegate.
    explicit Delegate(const KitDocument &document, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
            const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(
            QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

signals:
    /// The cell of `pad` in `column` was committed with `value`: the group or voice position
    /// picked (-1 when the text names none), or the number as the cell shows it.
    void edited(int pad, int column, int value) const;

private:
    const KitDocument &document;
};
