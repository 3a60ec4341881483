#pragma once
#include "commands/DC_Command.h"

#include "scene/AS_CellIterator.h"
#include "scene/DS_PasteOptions.h"

#include <cstdint>
#include <memory>

// Removes the selected cells of every selected column: sub-mode 0 closes the gap (later cells
// move up), another sub-mode empties the cells in place, sub-mode 2 leaves them. A peg and
// its clones lose their shared keys once. The inverse, built first, pastes the cells back
// (DC_AddCellsCommand).
class DC_RemoveCellsCommand : public DC_Command {
public:
    // The options' drawing mode is forced to 2. cellValue goes to the levels' removal (-1
    // when built as an inverse).
    DC_RemoveCellsCommand(CAnimationSetObj* project, bool notify, const AS_CellIterator& selection,
                          const DS_PasteOptions& options, std::int32_t sceneNumber, std::int32_t cellValue);
    ~DC_RemoveCellsCommand() override;

    void RestoreContext() override;
    // Broadcasts kind 3, code 25 when notifying. Fails (null) when the scene is gone.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    [[nodiscard]] std::uint32_t GetSize() const override;

private:
    AS_CellIterator m_selection;
    DS_PasteOptions m_options;
    std::int32_t m_cellValue = -1;
};
