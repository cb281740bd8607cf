#pragma once

#include "library/kitlibrary.h"

#include <QAbstractTableModel>

/// The library's search results as the Library panel's table shows them: name (with the other
/// names it was seen under in its tooltip), model, last seen, where, tags and the star.
class LibraryModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { NameColumn, ModelColumn, LastSeenColumn, WhereColumn, TagsColumn, StarColumn };
    static constexpr int columnTotal = 6;
    /// The role that gives a row's entry id.
    static constexpr int IdRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    void setEntries(const QList<library::LibraryEntry> &found);
    const QList<library::LibraryEntry> &entries() const { return shown; }
    /// The row of entry `id`; -1 when it is not shown.
    int rowOf(qint64 id) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<library::LibraryEntry> shown;
};
