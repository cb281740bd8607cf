/*
 * Shows a list of library entries as a read-only six-column table; setEntries swaps the whole list
 * in one model reset, so views lose their current row. Display text passes through printableLine,
 * IdRole gives the entry id in any column, and tooltips add other names and the last path.
 */
#include "window/librarymodel.h"

#include "model/kittext.h"
#include "model/sysex.h"

using library::LibraryEntry;

void LibraryModel::setEntries(const QList<LibraryEntry> &found)
{
    beginResetModel();
    shown = found;
    endResetModel();
}

int LibraryModel::rowOf(qint64 id) const
{
    // Linear scan; with a duplicated id the first row wins.
    for (int row = 0; row < shown.size(); ++row) {
        if (shown[row].id == id)
            return row;
    }
    return -1;
}

int LibraryModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: no index has children.
    return parent.isValid() ? 0 : shown.size();
}

int LibraryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnTotal;
}

QVariant LibraryModel::data(const QModelIndex &index, int role) const
{
    // Rows beyond the list give an empty value instead of reading past it.
    if (!index.isValid() || index.row() >= shown.size())
        return QVariant();
    const LibraryEntry &entry = shown[index.row()];
    if (role == IdRole)
        return entry.id;
    if (role == Qt::ToolTipRole) {
        switch (index.column()) {
        case NameColumn:
            // The tooltip appears only when the kit has been seen under more than one name.
            return entry.names.size() > 1
                    ? tr("Seen as: %1").arg(printableLine(entry.names.join(QStringLiteral(", "))))
                    : QVariant();
        case WhereColumn:
            return entry.lastWhere.path.isEmpty() ? QVariant() : entry.lastWhere.path;
        default:
            return QVariant();
        }
    }
    if (role == Qt::AccessibleTextRole && index.column() == StarColumn)
        return entry.favourite ? tr("favourite") : tr("not a favourite");
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case NameColumn:
        return printableLine(entry.name);
    case ModelColumn: {
        const char *model = sysex::modelName(entry.model);
        return model ? QString::fromLatin1(model) : QString();
    }
    case LastSeenColumn:
        // Shown in the local time zone, to the minute.
        return entry.lastSeen.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    case WhereColumn:
        return printableLine(library::describeWhere(entry.lastWhere));
    case TagsColumn:
        return printableLine(entry.tags.join(QStringLiteral(", ")));
    case StarColumn:
        // The star shows only for favourites; screen readers get the words from the accessible
        // text role above.
        return entry.favourite ? QStringLiteral("\u2605") : QString();
    }
    return QVariant();
}

QVariant LibraryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NameColumn:
        return tr("Name");
    case ModelColumn:
        return tr("Model");
    case LastSeenColumn:
        return tr("Last Seen");
    case WhereColumn:
        return tr("Where");
    case TagsColumn:
        return tr("Tags");
    case StarColumn:
        return QStringLiteral("\u2605");
    }
    return QVariant();
}
