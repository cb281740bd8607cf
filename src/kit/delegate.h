#pragma once

#include <QItemDelegate>

/// Cell editor of the instrument table.
class Delegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit Delegate(QObject *parent = nullptr);

signals:
    /// The GROUP cell of `row` took a new group; `instr` is the voice now selected.
    void group_changed(int row, int group, int instr);
};
