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
// data of the cell commands. The file holds the paste options' 46-byte stream (drawing mode
// 2), the int32 column count and per selected column an int32 level id (-1 for a column
// without cells, or for a peg whose shared keys an earlier column carries), int32 first frame
// and count, then the level's cell copy as a persistent object. Drawings travel by name
// only: the cells name drawings their level keeps. The cells of levels kept whole (see
// isKeptWhole) travel as their frame count only: the caller keeps the level itself.

// Writes the selection's cells through an archive in copy mode; the file is rewound.
[[nodiscard]] std::unique_ptr<DB_MemFile> DD_CopyCellsToMemFile(const AS_CellIterator& selection,
                                                                const DS_CellCopyOptions& copyOptions,
                                                                const DS_PasteOptions& options);

// Reads cells written by DD_CopyCellsToMemFile and pastes column k of them into the k-th
// selected column of the cell (at the cell's first selected frame), by the options' paste
// mode: inserted (1) or over the cells there (2). Returns the paste's undo, a cell removal
// over the pasted block (over the cells, a snapshot of what it pasted over), or null when the
// cell has no scene or the data is damaged; length receives the block's length in frames.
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
