#pragma once
#include "scene/DS_CellCopyOptions.h"
#include "scene/DS_PasteOptions.h"

#include <cstdint>
#include <memory>

class AS_CellIterator;
class CPersistentObjBase;
class CAnimationSetObj;
class AS_DopeSheetLevelObj;
class DB_Archive;
class DB_MemFile;
class UT_Command;

// The cells of a selection as drag data in a memory file, and their paste back: the undo
// data of the cell commands. The file holds the cell-data stream of the selected columns'
// drag (see DD_CellItrDragAdapter), written with a copy of the options whose drawing mode is
// 2: one dragged level per selected column with a level, in selection order, each with one
// run over the column's own selected frames. Drawings travel by identification only: the
// cells name drawings their level keeps. A column with nothing to carry (cells past a drawing
// level's exposures, a peg whose shared keys an earlier column carries, a level without
// cells) has an empty run at the selection's first frame.

// Writes the selection's cells as the cell-data stream; the file is rewound. Nothing selected
// writes an empty list of levels.
[[nodiscard]] std::unique_ptr<DB_MemFile> DD_CopyCellsToMemFile(const AS_CellIterator& selection,
                                                                const DS_CellCopyOptions& copyOptions,
                                                                const DS_PasteOptions& options);

// Reads cells written by DD_CopyCellsToMemFile and pastes them back into the selected columns
// of the cell, each run where it came from (dragged level k into the k-th selected column),
// through DD_PasteCellData by the options' paste mode: inserted (1) or over the cells there.
// The whole stream is read and checked before anything changes. With notify the current cell
// moves to the pasted cells, the scene's observers hear of them and the undo announces
// itself. Returns the paste's undo; a removal of nothing when nothing is selected or the
// stream carries no frames; null when the cell has no scene, or the data is damaged or does
// not fit the columns (the scene unchanged). length receives the block's length in frames.
[[nodiscard]] std::unique_ptr<UT_Command> DD_PasteDragDataAtCell(CAnimationSetObj* project,
                                                                 const AS_CellIterator& cell, DB_Archive& archive,
                                                                 const DS_PasteOptions& options, bool notify,
                                                                 std::int32_t sceneNumber, std::int32_t& length);

// Whether the cells of the level are kept as the whole level rather than as drag data: pegs,
// sound levels and media-link levels, whose drag paste does not give back keys, clips and
// media segments exactly.
[[nodiscard]] bool isKeptWhole(const AS_DopeSheetLevelObj& level);

// Whether the archive can write the object (its exact class is registered).
[[nodiscard]] bool isRegistered(const CPersistentObjBase& object);
