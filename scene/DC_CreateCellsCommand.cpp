/*
 * Creates a drawing in an empty cell and pairs this with a command that takes it out again. Each
 * Execute returns the inverse of what it did, so undo and redo alternate between the two classes.
 * Both first test the cell and answer null, changing nothing, when it is not in the state they
 * expect.
 */
#include "scene/DC_CreateCellsCommand.h"

#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DrawingLevelObj.h"

namespace {

// Undoes a cell creation: empties the cell and removes the drawing made for it.
class RemoveCreatedCellCommand : public UT_Command {
public:
    RemoveCreatedCellCommand(CAnimationSetObj* project, const AS_CellIterator& iterator, const DS_PasteOptions& options,
                             std::int32_t drawingId)
        : m_project(project), m_iterator(iterator), m_options(options), m_drawingId(drawingId) {}

    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override {
        AS_DrawingLevelObj* level = m_iterator.GetCurrentDrawingLevel();
        const std::int32_t frame = m_iterator.GetCurrentFrame();
        // The cell must still show the drawing made for it: if 7 was created and the frame now
        // shows 8, nothing is removed.
        if (level == nullptr || level->GetDrawingIdAtFrame(frame) != m_drawingId) return nullptr;
        level->ClearCells(frame, false, 1);
        level->RemoveDrawingFromBank(m_drawingId);
        // Redo creates a drawing anew, and the id that one gets goes into the next undo command.
        return std::make_unique<DC_CreateCellsCommand>(m_project, m_iterator, m_options);
    }

private:
    CAnimationSetObj* m_project;
    AS_CellIterator m_iterator;
    DS_PasteOptions m_options;
    std::int32_t m_drawingId;
};

}  // namespace

DC_CreateCellsCommand::DC_CreateCellsCommand(CAnimationSetObj* project, const AS_CellIterator& iterator,
                                             const DS_PasteOptions& options)
    : m_project(project), m_iterator(iterator), m_options(options) {}

std::unique_ptr<UT_Command> DC_CreateCellsCommand::Execute() {
    AS_DrawingLevelObj* level = m_iterator.GetCurrentDrawingLevel();
    if (level == nullptr || level->GetDrawingAtFrame(m_iterator.GetCurrentFrame()) != nullptr) return nullptr;
    const AS_DopeSheetDrawingObj* drawing = m_iterator.CreateDrawingAtCurrentCell();
    if (drawing == nullptr) return nullptr;
    return std::make_unique<RemoveCreatedCellCommand>(m_project, m_iterator, m_options, drawing->GetId());
}
