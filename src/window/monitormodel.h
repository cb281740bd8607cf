#pragma once

#include "model/midimonitor.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <deque>
#include <vector>

/// One line of the monitor: a message and what it means, or a notice of messages not shown.
struct MonitorEntry
{
    qint64 microseconds = 0;
    MessageDirection direction = MessageDirection::ToModule;
    MessageKind kind = MessageKind::Other;
    QByteArray bytes; ///< empty for a notice
    QString words;

    bool isNotice() const { return bytes.isEmpty(); }
};

/// The monitor's lines, the newest last, at most `kept` of them.
class MonitorModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { TimeColumn, DirectionColumn, BytesColumn, MeaningColumn, ColumnCount };
    enum Role { KindRole = Qt::UserRole }; ///< the MessageKind, -1 for a notice
    static constexpr int kept = 10000;

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    /// Adds `entries` after the others; the oldest go once more than `kept` are held.
    void append(std::vector<MonitorEntry> entries);
    void clear();
    /// Row `row` as a line of text (monitorLine), for Save As.
    QString lineOf(int row) const;

private:
    std::deque<MonitorEntry> lines;
};

/// The lines of the kinds the user chose to see; notices always show.
class MonitorFilter : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setShown(MessageKind kind, bool shown);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    bool shown[4] = { true, true, true, true };
};
