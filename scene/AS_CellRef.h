#pragma once
#include <cstdint>

class DB_Archive;

// Address of one cell: a frame (from 0), the view kind whose columns are counted (1 every
// element, 2 drawing columns, 3 exposure-sheet columns) and a column in that view. Two
// addresses are equal when frame and column are: the view kind is not compared.
struct AS_CellRef {
    std::int32_t frame = 0;
    std::int32_t viewKind = 1;
    std::int32_t column = 0;

    AS_CellRef() = default;
    AS_CellRef(std::int32_t frame, std::int32_t viewKind, std::int32_t column) noexcept
        : frame(frame), viewKind(viewKind), column(column) {}

    bool operator==(const AS_CellRef& other) const noexcept {
        return frame == other.frame && column == other.column;
    }
};

// Three int32 in the order frame, column, view kind.
void AS_WriteCellAddress(DB_Archive& archive, const AS_CellRef& cell);
[[nodiscard]] AS_CellRef AS_ReadCellAddress(DB_Archive& archive);
