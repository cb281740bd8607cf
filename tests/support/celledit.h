#pragma once

#include <functional>

class QTableWidget;
class QWidget;

/// Edits one cell the way the table view does: the column's delegate makes its editor, fills
/// it from the cell, `change` plays the user, and the delegate commits.
void editCell(QTableWidget &table, int row, int column,
        const std::function<void(QWidget *editor)> &change);
