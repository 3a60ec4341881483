#pragma once
#include "commands/DC_DrawingFileCommand.h"
#include "commands/DC_DrawingRefList.h"

#include <cstdint>
#include <memory>

// Brings drawings and the cells that showed them back to a snapshot taken at construction.
// Per reference the snapshot holds an int16 marker: 1 when the drawing existed (its bank
// entry, then the exposure record of each exposing cell, an empty record beyond a level's
// records or for a level that is gone), 2 when its level existed without it (the drawing is
// removed again), 0 when its scene or level was missing (nothing happens).
class DC_UnRemoveDrawingCommand : public DC_DrawingFileCommand {
public:
    DC_UnRemoveDrawingCommand(CAnimationSetObj* project, const DC_DrawingRefList& refs, bool notify,
                              const AS_CellIterator& selection, std::int32_t sceneNumber);
    ~DC_UnRemoveDrawingCommand() override;

    // The inverse snapshots the state it replaces. Fails (null) on damaged snapshot data.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;

    static constexpr std::int16_t kMissing = 0;
    static constexpr std::int16_t kExisted = 1;
    static constexpr std::int16_t kAbsent = 2;
};
