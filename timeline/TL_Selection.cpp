/*
 * Keeps an ordered set of rows in two parallel vectors, row numbers in one and their frame runs in
 * the other, with a cursor for walking them. First or Find places the cursor, Next moves it on and
 * GetCells reads the run where it stands, so a loop runs from First through Next until kNoRow.
 * Lookups go through the linear search in IndexOf, which also lets AddRow refuse a row that is
 * already there.
 */
#include "timeline/TL_Selection.h"

#include <algorithm>
#include <cstddef>
#include <utility>

TL_Selection::TL_Selection(std::int32_t row) { AddRow(row); }

TL_Selection::TL_Selection(const TL_Selection& other)
    : m_rows(other.m_rows), m_cells(other.m_cells), m_currentRow(other.m_currentRow) {}

// The cursor is not assigned: this object keeps its own, so begin a new walk with First
// afterwards.
TL_Selection& TL_Selection::operator=(const TL_Selection& other) {
    if (this == &other) return *this;
    m_rows = other.m_rows;
    m_cells = other.m_cells;
    m_currentRow = other.m_currentRow;
    return *this;
}

void TL_Selection::AddRow(std::int32_t row) { AddRow(row, TL_CellsSelection()); }

void TL_Selection::AddRow(std::int32_t row, const TL_CellsSelection& cells) {
    if (IndexOf(row) >= 0) return;
    m_rows.push_back(row);
    m_cells.push_back(cells);
}

std::int32_t TL_Selection::First() {
    m_cursor = 0;
    return m_rows.empty() ? kNoRow : m_rows.front();
}

std::int32_t TL_Selection::Next() {
    // The cursor stops at GetCount(), so further calls keep answering kNoRow. With rows {4, 7},
    // First gives 4, Next gives 7, and the next call moves the cursor to 2 and ends the walk.
    if (m_cursor < GetCount()) ++m_cursor;
    return m_cursor < GetCount() ? m_rows[static_cast<std::size_t>(m_cursor)] : kNoRow;
}

TL_CellsSelection TL_Selection::GetCells() const {
    if (m_cursor < 0 || m_cursor >= GetCount()) return {};
    return m_cells[static_cast<std::size_t>(m_cursor)];
}

bool TL_Selection::Find(std::int32_t row) {
    const std::int32_t index = IndexOf(row);
    m_cursor = index >= 0 ? index : GetCount();
    return index >= 0;
}

bool TL_Selection::ContainsRow(std::int32_t row) const { return IndexOf(row) >= 0; }

bool TL_Selection::ContainsCell(std::int32_t row, std::int32_t frame) const {
    const std::int32_t index = IndexOf(row);
    if (index < 0) return false;
    const TL_CellsSelection& cells = m_cells[static_cast<std::size_t>(index)];
    return !cells.IsSet() || cells.Contains(frame);
}

bool TL_Selection::HasCells() const {
    return std::any_of(m_cells.begin(), m_cells.end(), [](const TL_CellsSelection& cells) { return cells.IsSet(); });
}

std::int32_t TL_Selection::GetMinRow() const {
    return m_rows.empty() ? kNoMinRow : *std::min_element(m_rows.begin(), m_rows.end());
}

void TL_Selection::Sort() {
    // A stable sort on the row keeps equal rows in list order, as taking the first smallest
    // one repeatedly would.
    std::vector<std::size_t> order(m_rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts positions instead of rows, so that one order rearranges both vectors alike: rows {5,
    // 2} give the order {1, 0}.
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) { return m_rows[a] < m_rows[b]; });
    std::vector<std::int32_t> rows;
    std::vector<TL_CellsSelection> cells;
    rows.reserve(order.size());
    cells.reserve(order.size());
    for (const std::size_t i : order) {
        rows.push_back(m_rows[i]);
        cells.push_back(m_cells[i]);
    }
    m_rows = std::move(rows);
    m_cells = std::move(cells);
}

std::int32_t TL_Selection::IndexOf(std::int32_t row) const {
    const auto found = std::find(m_rows.begin(), m_rows.end(), row);
    return found == m_rows.end() ? -1 : static_cast<std::int32_t>(found - m_rows.begin());
}
