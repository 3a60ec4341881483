#pragma once
#include "commands/DC_Command.h"
#include "commands/DC_DrawingRefList.h"

#include "scene/AS_CellIterator.h"

#include "persistence/DB_MemFile.h"

#include <cstdint>
#include <memory>

// Empties the content of drawings: every cell that shows one shows it empty. The inverse,
// built first, is a DC_UnClearDrawingCommand holding the contents.
class DC_ClearDrawingCommand : public DC_Command {
public:
    // The distinct drawings shown in the selection.
    DC_ClearDrawingCommand(CAnimationSetObj* project, bool notify, const AS_CellIterator& selection,
                           std::int32_t sceneNumber);
    DC_ClearDrawingCommand(CAnimationSetObj* project, const DC_DrawingRefList& refs, bool notify,
                           const AS_CellIterator& selection, std::int32_t sceneNumber);
    ~DC_ClearDrawingCommand() override;

    void RestoreContext() override;
    // Drawings that are gone are skipped. Broadcasts kind 2 code 18 per drawing, then code 19
    // once with the reference (-1, -1, -1), when notifying.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    [[nodiscard]] std::uint32_t GetSize() const override;

private:
    AS_CellIterator m_selection;
    std::unique_ptr<DB_MemFile> m_file;
};
