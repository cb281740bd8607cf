#pragma once

#include <QItemDelegate>

/// Cell editor of the instrument table: a combo box of groups or of the pad's group's voices,
/// or a spin box of the column's range. Every committed edit goes to the module at once.
class Delegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit Delegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
            const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
            const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(
            QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

signals:
    /// The GROUP cell of `row` took a new group; `instr` is the voice now selected.
    void group_changed(int row, int group, int instr);

private:
    void commitGroup(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const;
    void commitVoice(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const;
};

/// Sends one pad parameter to the module as an NRPN on channel 10 (controllers 99, 98, 6),
/// only while both ports are open.
void sendPadParameter(quint8 param, quint8 row, quint8 value);
