/*
 * Keeps the grid's row and column counts and tells attached views of each change, while texts come
 * from the two callbacks when a view asks.
 */
#include "dopesheet/DS_DopeSheetGridModel.h"

#include <algorithm>

void DS_DopeSheetGridModel::SetRowCount(int rows) {
    rows = std::max(rows, 0);
    // Qt needs the begin call before the count changes and the end call after it. Growing from 5
    // to 8 rows announces rows 5 to 7; an equal count announces nothing.
    if (rows > m_rows) {
        beginInsertRows(QModelIndex(), m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    } else if (rows < m_rows) {
        beginRemoveRows(QModelIndex(), rows, m_rows - 1);
        m_rows = rows;
        endRemoveRows();
    }
}

void DS_DopeSheetGridModel::SetColumnCount(int columns) {
    columns = std::max(columns, 0);
    if (columns > m_columns) {
        beginInsertColumns(QModelIndex(), m_columns, columns - 1);
        m_columns = columns;
        endInsertColumns();
    } else if (columns < m_columns) {
        beginRemoveColumns(QModelIndex(), columns, m_columns - 1);
        m_columns = columns;
        endRemoveColumns();
    }
}

QVariant DS_DopeSheetGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Without a name callback the headers stay empty.
    if (orientation != Qt::Vertical || section < 0 || section >= m_rows || !m_rowNames) return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return m_rowNames(section);
    return {};
}

void DS_DopeSheetGridModel::RowNamesChanged() {
    // With no rows, the last index would be -1.
    if (m_rows > 0) emit headerDataChanged(Qt::Vertical, 0, m_rows - 1);
}

QVariant DS_DopeSheetGridModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::AccessibleTextRole || !index.isValid() || !m_cellTexts) return {};
    return m_cellTexts(index.row(), index.column());
}
