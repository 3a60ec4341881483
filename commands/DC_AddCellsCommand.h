#pragma once
#include "commands/DC_Command.h"

#include "scene/AS_CellIterator.h"
#include "scene/DS_CellCopyOptions.h"
#include "scene/DS_PasteOptions.h"

#include "persistence/DB_MemFile.h"

#include <cstdint>
#include <memory>

// Puts back cells copied at construction (the inverse of every cell removal): the cells of
// the selection are kept as drag data and pasted at the selection, inserted or over the
// cells there by the options' paste mode.
class DC_AddCellsCommand : public DC_Command {
public:
    // Copies the selection's cells now; the options keep their modes, with drawing mode 2
    // and auto-extend exposure off.
    DC_AddCellsCommand(CAnimationSetObj* project, bool notify, const AS_CellIterator& selection,
                       const DS_PasteOptions& options, const DS_CellCopyOptions& copyOptions,
                       std::int32_t sceneNumber);
    ~DC_AddCellsCommand() override;

    void RestoreContext() override;
    // The paste's own undo (a cell removal); null when nothing could be pasted.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    [[nodiscard]] std::uint32_t GetSize() const override;

private:
    std::unique_ptr<DB_MemFile> m_file;
    AS_CellIterator m_selection;
    DS_PasteOptions m_options;
};
