#pragma once
#include "timeline/TL_CellsSelection.h"

#include <cstdint>
#include <limits>
#include <vector>

// What is selected in the timeline: rows in the order they were added, each with a run of
// frames (an empty run stands for the whole row), and one current row (-1 for none). A plain
// value; the layer list hands out and takes copies. The cursor walks the rows for First, Next,
// GetCells and Find.
// Invariant: m_rows and m_cells have the same length, entry i of one belonging to entry i of
// the other.
class TL_Selection {
public:
    static constexpr std::int32_t kNoRow = -1;
    // GetMinRow of an empty selection.
    static constexpr std::int32_t kNoMinRow = std::numeric_limits<std::int32_t>::max();

    TL_Selection() = default;
    // That row as a whole; no current row.
    explicit TL_Selection(std::int32_t row);
    // Copies rows, cells and current row; the copy's cursor starts at the first row.
    TL_Selection(const TL_Selection& other);
    TL_Selection& operator=(const TL_Selection& other);

    // A row already selected keeps its place and its run.
    void AddRow(std::int32_t row);
    void AddRow(std::int32_t row, const TL_CellsSelection& cells);

    [[nodiscard]] std::int32_t GetCount() const noexcept { return static_cast<std::int32_t>(m_rows.size()); }
    // The first row (kNoRow when empty), and the cursor on it.
    std::int32_t First();
    // The row after the cursor's, or kNoRow past the last one.
    std::int32_t Next();
    // The run of the row at the cursor; an empty run when the cursor is on no row.
    [[nodiscard]] TL_CellsSelection GetCells() const;
    // Leaves the cursor on the row and answers true; false (cursor past the end) when absent.
    bool Find(std::int32_t row);
    [[nodiscard]] bool ContainsRow(std::int32_t row) const;
    // The row is selected as a whole, or its run holds the frame.
    [[nodiscard]] bool ContainsCell(std::int32_t row, std::int32_t frame) const;
    // Some row has a run of at least one frame.
    [[nodiscard]] bool HasCells() const;
    [[nodiscard]] std::int32_t GetMinRow() const;
    // Rows ascending, each keeping its run (the first of equal rows first); the current row
    // and the cursor stay.
    void Sort();

    [[nodiscard]] std::int32_t GetCurrentRow() const noexcept { return m_currentRow; }
    void SetCurrentRow(std::int32_t row) noexcept { m_currentRow = row; }

private:
    [[nodiscard]] std::int32_t IndexOf(std::int32_t row) const;

    std::vector<std::int32_t> m_rows;
    std::vector<TL_CellsSelection> m_cells;
    std::int32_t m_cursor = 0;
    std::int32_t m_currentRow = kNoRow;
};
