#pragma once
#include "commands/DC_Command.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_ViewPosition.h"

#include <cstdint>
#include <memory>
#include <vector>

// Gives the cells from the current frame to the end of the run there a new drawing that
// copies the drawing shown, in each listed column; earlier cells of the run keep the old one.
class DC_DuplicateDrawingCmd : public DC_Command {
public:
    DC_DuplicateDrawingCmd(CAnimationSetObj* project, bool notify, const AS_CellIterator& selection,
                           std::int32_t sceneNumber, std::vector<AS_ViewPosition> columns);
    ~DC_DuplicateDrawingCmd() override;

    void RestoreContext() override;
    // Fails (null) for an empty column list or a scene that is gone; columns without a drawing
    // level or without a drawing at the frame are skipped. The inverse removes each copy and
    // puts its run back, column by column.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;

private:
    std::vector<AS_ViewPosition> m_columns;
    AS_CellIterator m_selection;
};
