#pragma once

// The companion of DS_PasteOptions handed to a cell copy. A plain record.
struct DS_CellCopyOptions {
    bool fromCommand = false;   // an undoable command snapshots the cells
    bool wholeElement = false;  // the copied range is a whole element

    DS_CellCopyOptions() = default;
    explicit DS_CellCopyOptions(bool command) : fromCommand(command) {}

    bool operator==(const DS_CellCopyOptions&) const = default;

    void Clear() noexcept {
        fromCommand = false;
        wholeElement = false;
    }
    void SetWholeElement(bool whole) noexcept { wholeElement = whole; }
};
