#pragma once
#include "scene/AS_CellIterator.h"
#include "scene/DS_PasteOptions.h"

#include "platform/UT_Command.h"

#include <memory>

class CAnimationSetObj;

// Creates a drawing in the current cell of a drawing level: a new drawing with the next
// automatic name, shown at the iterator's current frame. Its inverse empties that cell and
// takes the drawing out of the bank again. Fails (null inverse) when the iterator's current
// level is not a drawing level or the cell already shows a drawing.
class DC_CreateCellsCommand : public UT_Command {
public:
    DC_CreateCellsCommand(CAnimationSetObj* project, const AS_CellIterator& iterator, const DS_PasteOptions& options);

    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;

private:
    CAnimationSetObj* m_project;  // not owned
    AS_CellIterator m_iterator;
    DS_PasteOptions m_options;
};
