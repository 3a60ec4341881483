#pragma once
#include "commands/DC_Command.h"

#include "scene/AS_CellIterator.h"

#include <cstdint>
#include <memory>
#include <vector>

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
};

// Adds `count` frames of exposure (negative: removes) at the iterator's current cell with the
// command that suits the level, executed at once; its inverse, or null when nothing applies.
[[nodiscard]] std::unique_ptr<UT_Command> DC_ChangeExposureAt(CAnimationSetObj* project, bool notify,
                                                              std::int32_t count, const AS_CellIterator& cells,
                                                              std::int32_t sceneNumber);
