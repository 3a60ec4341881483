#pragma once
#include "commands/DD_DragObject.h"

#include "scene/DS_CellCopyOptions.h"
#include "scene/DS_PasteOptions.h"

#include <cstdint>
#include <memory>

class AS_CellIterator;
class CAnimationSetObj;
class DB_Archive;
class DB_MemFile;
class UT_Command;

// The drag of a cell selection: one level descriptor and one dragged level per selected
// column, in the selection's column order. Each dragged level holds the level's own settings
// and, for a non-empty frame range, the level's copy of the selected frames; drawings travel
// with their data, or by identification only when the copy is made for a command
// (DS_CellCopyOptions::fromCommand). Image files behind bitmap drawings go into the bitmap
// list; the level list carries the scene's number and a name taken from the selected levels.
class DD_CellItrDragAdapter : public DD_DragObject {
public:
    DD_CellItrDragAdapter() = default;
    // With nothing selected the current column is the only column.
    DD_CellItrDragAdapter(const AS_CellIterator& selection, const DS_CellCopyOptions& copyOptions);
};

// A new memory file, rewound, holding the drag-object stream of the selection written at
// version 58 with a copy of the options whose drawing mode is 2.
[[nodiscard]] std::unique_ptr<DB_MemFile> DD_CopyCellsToStream(const AS_CellIterator& selection,
                                                               const DS_CellCopyOptions& copyOptions,
                                                               const DS_PasteOptions& options);

// The frames one paste may cover; data asking for more is refused.
inline constexpr std::int32_t kMostPastedFrames = 100000;

// Reads a drag-object stream and pastes its levels into the existing columns from the
// cell's first selected column (its current column without a selection) on, at its first
// selected frame (its current frame), by the options' paste mode: inserted (1) or over the
// cells there. The kinds of the dragged levels must match those of the target columns. The
// whole stream is read before anything changes: damaged data, a kind mismatch or nothing to
// paste give null with the project unchanged. Otherwise the paste is applied and its undo
// returned (the cells put back, drawings the paste added removed and drawings it overwrote
// given their content back); columns and frames receive the pasted block's size.
[[nodiscard]] std::unique_ptr<UT_Command> DD_PasteCellData(CAnimationSetObj* project, const AS_CellIterator& cell,
                                                           DB_Archive& archive, const DS_PasteOptions& options,
                                                           bool keepOptions, bool notify, std::int32_t sceneNumber,
                                                           std::int32_t& columns, std::int32_t& frames);
