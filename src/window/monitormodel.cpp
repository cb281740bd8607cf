/*
 * Serves the monitor's lines to Qt views as a four-column table, and filters them by message kind.
 * MonitorModel keeps entries in a deque of at most kept rows. append removes the oldest rows first
 * and then inserts the new ones, each step inside the begin and end calls that views rely on. data
 * builds hex text only when a view asks for a cell, and gives each row's kind through KindRole.
 * MonitorFilter reads that role to hide the kinds the user switched off. Notices report -1 and
 * always pass.
 */
#include "window/monitormodel.h"

int MonitorModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(lines.size());
}

int MonitorModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MonitorModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(lines.size()))
        return QVariant();
    const MonitorEntry &entry = lines[std::size_t(index.row())];
    if (role == KindRole)
        return entry.isNotice() ? -1 : int(entry.kind);
    if (entry.isNotice()) {
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return index.column() == MeaningColumn ? entry.words : QString();
        return QVariant();
    }
    // Hex is made for the rows on screen only: a flood of thousands of lines a second must
    // cost no more than the decoding.
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case TimeColumn:
            return QString::number(double(entry.microseconds) / 1e6, 'f', 3);
        case DirectionColumn:
            return directionText(entry.direction);
        case BytesColumn:
            return monitorHex(entry.bytes);
        case MeaningColumn:
            return entry.words;
        }
        break;
    case Qt::ToolTipRole:
        if (index.column() == BytesColumn)
            return monitorHex(entry.bytes, int(entry.bytes.size()));
        if (index.column() == MeaningColumn)
            return entry.words;
        break;
    case Qt::AccessibleTextRole:
        return lineOf(index.row());
    default:
        break;
    }
    return QVariant();
}

QVariant MonitorModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case TimeColumn:
        return tr("Time");
    case DirectionColumn:
        return tr("Way");
    case BytesColumn:
        return tr("Bytes");
    case MeaningColumn:
        return tr("Meaning");
    }
    return QVariant();
}

void MonitorModel::append(std::vector<MonitorEntry> entries)
{
    if (entries.empty())
        return;
    // A batch larger than the cap keeps only its newest kept entries. For example, a batch of
    // 12000 loses its first 2000, and then every row already held goes below.
    if (entries.size() > std::size_t(kept))
        entries.erase(entries.begin(), entries.end() - kept);
    // Example: 9500 rows held plus 1000 new is 500 over, so rows 0 to 499 are removed before the
    // insert and the count ends at 10000.
    const std::size_t overflow = lines.size() + entries.size() > std::size_t(kept)
            ? lines.size() + entries.size() - std::size_t(kept)
            : 0;
    if (overflow > 0) {
        beginRemoveRows(QModelIndex(), 0, int(overflow) - 1);
        lines.erase(lines.begin(), lines.begin() + std::ptrdiff_t(overflow));
        endRemoveRows();
    }
    // This is read after the removal, so the new rows start right after what is left.
    const int first = int(lines.size());
    beginInsertRows(QModelIndex(), first, first + int(entries.size()) - 1);
    for (MonitorEntry &entry : entries)
        lines.push_back(std::move(entry));
    endInsertRows();
}

void MonitorModel::clear()
{
    beginResetModel();
    lines.clear();
    endResetModel();
}

QString MonitorModel::lineOf(int row) const
{
    const MonitorEntry &entry = lines[std::size_t(row)];
    if (entry.isNotice())
        return entry.words;
    return monitorLine(entry.microseconds, entry.direction, entry.bytes, entry.words);
}

void MonitorFilter::setShown(MessageKind kind, bool show)
{
    shown[int(kind)] = show;
    invalidateFilter();
}

bool MonitorFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const int kind =
            sourceModel()->index(sourceRow, 0, sourceParent).data(MonitorModel::KindRole).toInt();
    return kind < 0 || shown[kind];
}
