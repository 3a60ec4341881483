#pragma once
#include "commands/DC_Command.h"

#include "scene/AS_CellIterator.h"
#include "scene/DS_PasteOptions.h"

#include "platform/UT_String.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class DB_MemFile;

// Restores a range of cells from a copy taken at construction (unless the paste mode is 3)
// and runs a nested drawing removal or restoration; the undo of the re-label and lip-sync
// commands and of cell drops. The options' paste modes 1, 2, 3, 4 become sub-modes 2, 1, 0,
// 3; sub-mode 2 leaves the cells before the paste alone, others empty them first.
class DC_ReplaceCellsCommand : public DC_Command {
public:
    DC_ReplaceCellsCommand(CAnimationSetObj* project, bool notify, const AS_CellIterator& selection,
                           const DS_PasteOptions& options, std::int32_t sceneNumber);
    ~DC_ReplaceCellsCommand() override;

    void SetNestedCommand(std::unique_ptr<DC_Command> command);
    void RestoreContext() override;
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    [[nodiscard]] std::uint32_t GetSize() const override;

    [[nodiscard]] const DS_PasteOptions& GetOptions() const noexcept { return m_options; }
    [[nodiscard]] bool HasCellCopy() const noexcept { return m_cells != nullptr; }

private:
    AS_CellIterator m_selection;
    AS_CellIterator m_current;
    DS_PasteOptions m_options;
    std::unique_ptr<DB_MemFile> m_cells;
    std::unique_ptr<DC_Command> m_nested;
    // Cell counts of the selected drawing levels at construction (level id, count): cells
    // written past a level's end are taken off again when the copy goes back.
    std::vector<std::pair<std::int32_t, std::int32_t>> m_cellCounts;
    // Notes of the empty cells in the range at construction: the cell copy holds notes only
    // with drawings, so these are put back after it.
    struct EmptyCellNote {
        std::int32_t levelId = -1;
        std::int32_t frame = 0;
        UT_String note;
    };
    std::vector<EmptyCellNote> m_emptyCellNotes;
};

// Exposes the drawing of a name in a range of cells of the current column, creating it when
// the level has none of that name; an empty name empties the cells. Run mode: from the
// current frame to the end of the run there, in place of the selection's frames.
class DC_ReLabelCellCommand : public DC_Command {
public:
    DC_ReLabelCellCommand(CAnimationSetObj* project, bool notify, const AS_CellIterator& selection,
                          const UT_String& cellName, std::int32_t sceneNumber, std::int32_t runMode = 0);

    void RestoreContext() override;
    // Null when the current column has no level with named cells.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    [[nodiscard]] std::uint32_t GetSize() const override { return 152 + 10; }

private:
    std::int32_t m_runMode = 0;
    AS_CellIterator m_selection;
    UT_String m_name;
};

// One frame of a lip-sync result: whether it says anything, and the drawing name.
struct DC_LipsyncFrame {
    bool present = false;
    UT_String name;
};

// Exposes, frame by frame from frame 0 of the current column, the drawings named by a
// lip-sync result, creating missing ones; frames not present keep their cells.
class DC_ApplyLipsync : public DC_Command {
public:
    DC_ApplyLipsync(CAnimationSetObj* project, bool notify, const AS_CellIterator& selection,
                    std::vector<DC_LipsyncFrame> frames, std::int32_t sceneNumber);

    void RestoreContext() override;
    // Null when the current column has no level with named cells.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    [[nodiscard]] std::uint32_t GetSize() const override;

private:
    AS_CellIterator m_selection;
    std::vector<DC_LipsyncFrame> m_frames;
};
