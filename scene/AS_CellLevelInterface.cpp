/*
 * Supplies defaults for levels with no special removal rules: RemoveCells forwards to the level's
 * own DeleteCells, and the length stays as asked. Both ignore limit; a level that must respect it
 * overrides them.
 */
#include "scene/AS_CellLevelInterface.h"

#include "scene/DS_PasteOptions.h"

AS_CellLevelInterface::~AS_CellLevelInterface() = default;

void AS_CellLevelInterface::RemoveCells(std::int32_t frame, std::int32_t count, const DS_PasteOptions& options,
                                        std::int32_t) {
    if (options.subMode != DS_PasteOptions::kSubModeCellsUnchanged) DeleteCells(frame, count, options);
}

std::int32_t AS_CellLevelInterface::AdjustRemoveLength(std::int32_t, std::int32_t count, const DS_PasteOptions&,
                                                       std::int32_t) const {
    return count;
}
