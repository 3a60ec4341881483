#pragma once
#include "scene/AS_FrameRange.h"

#include <cstdint>
#include <vector>

class DB_Archive;

// The cell selection of a cell iterator: distinct column numbers in the order they were
// added, one frame range per column, and a cursor (an index into the list, -1 for none) that
// walks the list. After a failed Find the cursor stands one past the last column; Current
// and CurrentRange then answer -1 and an empty range.
class AS_CellSelection {
public:
    // ---- Walking; each answers the column reached, -1 when there is none.
    std::int32_t First();     // an empty list leaves the cursor at -1
    std::int32_t Last();
    std::int32_t Next();
    std::int32_t Previous();
    // The column at the cursor; the first column while the cursor is -1.
    [[nodiscard]] std::int32_t Current() const;
    // The range at the cursor (the first column's while it is -1); empty outside the list.
    [[nodiscard]] AS_FrameRange CurrentRange() const;
    // Puts the cursor on the column; false, with the cursor past the end, when it is absent.
    bool Find(std::int32_t column);
    [[nodiscard]] std::int32_t GetCursor() const noexcept { return m_cursor; }
    // Puts the cursor back where GetCursor found it; clamped to -1 .. Count().
    void SetCursor(std::int32_t cursor) noexcept { m_cursor = cursor < -1 ? -1 : (cursor > Count() ? Count() : cursor); }

    // ---- Queries.
    [[nodiscard]] std::int32_t Count() const noexcept { return static_cast<std::int32_t>(m_columns.size()); }
    [[nodiscard]] bool IsEmpty() const noexcept { return m_columns.empty(); }
    [[nodiscard]] bool Contains(std::int32_t column) const;
    [[nodiscard]] std::int32_t GetColumn(std::int32_t index) const;         // -1 outside the list
    [[nodiscard]] AS_FrameRange GetRange(std::int32_t index) const;         // empty outside the list
    [[nodiscard]] AS_FrameRange GetRangeOf(std::int32_t column) const;      // empty when absent
    [[nodiscard]] const std::vector<std::int32_t>& GetColumns() const noexcept { return m_columns; }
    [[nodiscard]] std::int32_t TotalFrames() const;
    [[nodiscard]] std::int32_t FirstFrame() const;  // smallest range start; -1 when empty
    [[nodiscard]] std::int32_t LastFrame() const;   // largest last frame; -1 when empty
    [[nodiscard]] std::int32_t MinColumn() const;   // -1 when empty
    [[nodiscard]] std::int32_t MaxColumn() const;   // -1 when empty
    [[nodiscard]] std::int32_t NextColumnAfter(std::int32_t column) const;       // -1 when none
    [[nodiscard]] std::int32_t PreviousColumnBefore(std::int32_t column) const;  // -1 when none

    // ---- Changes.
    // Appends the column with its range; a column already listed keeps its range.
    void Add(std::int32_t column, AS_FrameRange range);
    void AddColumn(std::int32_t column) { Add(column, AS_FrameRange{}); }
    // A cursor on the removed column moves back by one, not below 0; an absent column
    // changes nothing.
    void Remove(std::int32_t column);
    void Clear();

    // Column count and columns, range count and ranges (start, count), then the cursor; all
    // int32. A refused stream leaves the selection as it was.
    void Store(DB_Archive& archive) const;
    void Load(DB_Archive& archive);

    // Columns and ranges, in order; the cursor is not compared.
    bool operator==(const AS_CellSelection& other) const noexcept {
        return m_columns == other.m_columns && m_ranges == other.m_ranges;
    }

private:
    [[nodiscard]] std::int32_t IndexOf(std::int32_t column) const;  // -1 when absent
    [[nodiscard]] bool IsValidIndex(std::int32_t index) const noexcept { return index >= 0 && index < Count(); }

    std::vector<std::int32_t> m_columns;
    std::vector<AS_FrameRange> m_ranges;  // one per column, same index
    std::int32_t m_cursor = -1;
};
