#pragma once
#include "commands/DC_DrawingFileCommand.h"
#include "commands/DC_DrawingRefList.h"

#include <cstdint>
#include <memory>

// Removes drawings from their levels' banks and empties in place the cells its references
// list as showing them (later cells keep their frames). A reference that carries a data
// store keeps its drawing and takes the stored content instead. The inverse, built first,
// is a DC_UnRemoveDrawingCommand that snapshots banks and cells.
class DC_RemoveDrawingCommand : public DC_DrawingFileCommand {
public:
    // The distinct drawings shown in the selection, each with every cell of the scene that
    // shows it.
    DC_RemoveDrawingCommand(CAnimationSetObj* project, bool notify, const AS_CellIterator& selection,
                            std::int32_t sceneNumber);
    DC_RemoveDrawingCommand(CAnimationSetObj* project, const DC_DrawingRefList& refs, bool notify,
                            const AS_CellIterator& selection, std::int32_t sceneNumber);
    ~DC_RemoveDrawingCommand() override;

    // References whose scene or level is gone are skipped. Broadcasts per drawing kind 2
    // codes 23 and 18 before and 19 after, then kind 3 code 24, when notifying.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
};
