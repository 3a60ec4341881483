#pragma once
#include "commands/DC_Command.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_PegLevelBase.h"
#include "scene/DS_CellCopyOptions.h"
#include "scene/DS_PasteOptions.h"

#include "persistence/DB_MemFile.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// Puts back cells copied at construction (the inverse of every cell removal): the cells of
// the selection are kept as drag data and pasted at the selection, inserted or over the
// cells there by the options' paste mode. Pegs, sound and media-link levels, whose drag paste
// does not give back keys, clips and segments exactly, are kept whole instead (their own
// fields and their shared content, as stored) and put back as they were; the drawing ids and
// notes of drawing cells
// (drag data names drawings, which need not be unique, and leaves out the notes of empty
// cells) are put back over the pasted cells.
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
    // The snapshot of the selected pegs, sound and media-link levels: int32 count, then per level its
    // int32 id, a flag byte followed by its content's form when no earlier entry carried that
    // content, and its form without content; then int32 count of drawing columns, per column
    // int32 level id, first frame and count, and per cell its int32 drawing id and note.
    void TakeLevelSnapshot();
    void RestoreLevels();

    std::unique_ptr<DB_MemFile> m_file;
    std::unique_ptr<DB_MemFile> m_levels;  // null when no selected column needs it
    // The pegs' settings as they are in memory, by level id, put back after their stored form.
    std::vector<std::pair<std::int32_t, AS_PegSettings>> m_pegSettings;
    AS_CellIterator m_selection;
    DS_PasteOptions m_options;
};
