#pragma once
#include "commands/DC_DrawingFileCommand.h"
#include "commands/DC_DrawingRefList.h"

#include <cstdint>
#include <memory>

// Gives drawings back the contents they had at construction: per reference a uint32 1 and
// the content object, or 0 when the drawing or its content was missing.
class DC_UnClearDrawingCommand : public DC_DrawingFileCommand {
public:
    DC_UnClearDrawingCommand(CAnimationSetObj* project, const DC_DrawingRefList& refs, bool notify,
                             const AS_CellIterator& selection, std::int32_t sceneNumber);
    ~DC_UnClearDrawingCommand() override;

    // Broadcasts kind 2 code 20 per drawing and code 21 once when notifying. Fails (null) on
    // damaged snapshot data.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
};
