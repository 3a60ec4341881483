#pragma once
#include "commands/DC_Command.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_ViewPosition.h"

#include "platform/UT_String.h"

#include <cstdint>
#include <memory>
#include <vector>

class DS_ExtendExposureDlgInterface;

// Gives the exposure runs of a column's range one length, or restores recorded run lengths
// one run after the other (its own inverse). Null when the current cell is not in a level
// with named cells.
class DC_RestoreTimingCommand : public DC_Command {
public:
    // length < 0: re-time with `lengths`; otherwise every run met over `frames` frames from
    // the first selected frame gets `length`. singleRun: the inverse records only the run at
    // the first selected frame.
    DC_RestoreTimingCommand(CAnimationSetObj* project, bool notify, bool singleRun, std::int32_t length,
                            std::vector<std::int32_t> lengths, std::int32_t frames, const AS_CellIterator& cells,
                            std::int32_t sceneNumber);

    void RestoreContext() override;
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;

    [[nodiscard]] const std::vector<std::int32_t>& GetLengths() const noexcept { return m_lengths; }
    [[nodiscard]] std::int32_t GetFrames() const noexcept { return m_frames; }

private:
    bool m_singleRun = false;
    std::int32_t m_length = -1;
    std::vector<std::int32_t> m_lengths;
    std::int32_t m_frames = 0;
    AS_CellIterator m_cells;
    // An inverse's cell notes of the recorded runs, from m_notesFrom on: shortening a run cut
    // cells away with their notes, and re-timing puts them back.
    std::int32_t m_notesFrom = 0;
    std::vector<UT_String> m_notes;
};

// Adds `count` frames of exposure (negative: removes) at the iterator's current cell with the
// command that suits the level, executed at once; its inverse, or null when nothing applies.
[[nodiscard]] std::unique_ptr<UT_Command> DC_ChangeExposureAt(CAnimationSetObj* project, bool notify,
                                                              std::int32_t count, const AS_CellIterator& cells,
                                                              std::int32_t sceneNumber);

// DC_ChangeExposureAt for one element at the iterator's current frame: the iterator's current
// cell moves to (current frame, element) and its selection becomes that cell first.
[[nodiscard]] std::unique_ptr<UT_Command> DC_ChangeExposureAtCell(CAnimationSetObj* project, bool notify,
                                                                  std::int32_t count, const AS_CellIterator& cells,
                                                                  AS_ViewPosition element, std::int32_t sceneNumber);

// Extends the current exposure of several levels, and of their pegs, up to a frame the user
// chooses in the extend-exposure dialog; one undo step takes every level back. Works on the
// current scene. Null when nothing changed: when the dialog is cancelled for every level
// that asks, nothing is extended (the user refused the change).
class DC_ExtendLevels : public UT_Command {
public:
    DC_ExtendLevels(CAnimationSetObj* project, std::vector<AS_ViewPosition> levels, const AS_CellIterator& cells);
    ~DC_ExtendLevels() override;

    // The dialog asked on the first execution (not owned); without one the target is the
    // current frame.
    void SetDialog(DS_ExtendExposureDlgInterface* dialog) noexcept { m_dialog = dialog; }
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    [[nodiscard]] std::size_t GetCommandCount() const noexcept { return m_commands.size(); }

private:
    // The frame to extend to; false when every dialog shown was cancelled.
    bool ChooseTarget(std::int32_t currentFrame, std::int32_t& target);

    std::vector<std::unique_ptr<UT_Command>> m_commands;
    std::vector<AS_ViewPosition> m_levels;
    CAnimationSetObj* m_project = nullptr;  // not owned
    AS_CellIterator m_cells;
    DS_ExtendExposureDlgInterface* m_dialog = nullptr;  // not owned
};

// The steps of DC_ExtendLevels for one level of the current scene, executed at once; each
// returns its inverse or null. The peg step extends a peg side of at least two frames to end
// at `target` (only a beep when target is not after its start); the cell step re-times the
// run at the current frame of the application's current cell to end at `target`.
[[nodiscard]] std::unique_ptr<UT_Command> DC_ExtendPegLevel(CAnimationSetObj* project, const AS_CellIterator& cells,
                                                            AS_ViewPosition level, std::int32_t target);
[[nodiscard]] std::unique_ptr<UT_Command> DC_ExtendCellLevel(CAnimationSetObj* project, const AS_CellIterator& cells,
                                                             AS_ViewPosition level, std::int32_t target);

// Turns the frame after the current one of each listed column into an independent copy of
// the current drawing: one cell of exposure is added at the current frame, then the new
// cell gets a copy of its drawing. The inverse is a complex command of both steps' inverses;
// null for an empty column list.
class DC_FrameDeepCopyCmd : public DC_Command {
public:
    DC_FrameDeepCopyCmd(CAnimationSetObj* project, bool notify, const AS_CellIterator& cells,
                        std::int32_t sceneNumber, std::vector<AS_ViewPosition> levels);

    void RestoreContext() override;
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    // The new cell of the last column, after Execute.
    [[nodiscard]] const AS_CellIterator& GetNewCell() const noexcept { return m_newCell; }

private:
    std::vector<AS_ViewPosition> m_levels;
    AS_CellIterator m_cells;
    AS_CellIterator m_newCell;
};
