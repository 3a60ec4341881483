#pragma once
#include "commands/DC_DrawingFileCommand.h"
#include "commands/DC_DrawingRefList.h"

#include <cstdint>
#include <memory>

// Empties the content of drawings: every cell that shows one shows it empty. The inverse,
// built first, is a DC_UnClearDrawingCommand holding the contents.
class DC_ClearDrawingCommand : public DC_DrawingFileCommand {
public:
    // The distinct drawings shown in the selection.
    DC_ClearDrawingCommand(CAnimationSetObj* project, bool notify, const AS_CellIterator& selection,
                           std::int32_t sceneNumber);
    DC_ClearDrawingCommand(CAnimationSetObj* project, const DC_DrawingRefList& refs, bool notify,
                           const AS_CellIterator& selection, std::int32_t sceneNumber);
    ~DC_ClearDrawingCommand() override;

    // Drawings that are gone are skipped. Broadcasts kind 2 code 18 per drawing, then code 19
    // once with the reference (-1, -1, -1), when notifying.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
};
