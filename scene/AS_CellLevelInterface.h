#pragma once
#include <cstdint>

struct DS_PasteOptions;

// The cell operations of levels that hold cells (drawing, sound, media-link and peg levels),
// through which the cell commands empty, insert and remove frames. No data.
class AS_CellLevelInterface {
public:
    AS_CellLevelInterface() = default;
    AS_CellLevelInterface(const AS_CellLevelInterface&) = default;
    AS_CellLevelInterface& operator=(const AS_CellLevelInterface&) = default;
    virtual ~AS_CellLevelInterface();

    // Empties count cells from frame; with insert, empty cells are inserted there instead.
    virtual void ClearCells(std::int32_t frame, bool insert, std::int32_t count) = 0;
    // DeleteCells, unless the options' sub-mode leaves the cells unchanged (2).
    virtual void RemoveCells(std::int32_t frame, std::int32_t count, const DS_PasteOptions& options, std::int32_t limit);
    virtual void DeleteCells(std::int32_t frame, std::int32_t count, const DS_PasteOptions& options) = 0;
    // The number of cells a removal of count cells from frame really takes; count here.
    [[nodiscard]] virtual std::int32_t AdjustRemoveLength(std::int32_t frame, std::int32_t count,
                                                          const DS_PasteOptions& options, std::int32_t limit) const;
};
