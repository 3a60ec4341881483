#pragma once
#include "commands/DC_Command.h"

#include "scene/AS_CellIterator.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// Moves by shift frames the clips of the sound element at the cell whose start frame lies in
// [first, last], without merging or reordering them, and stops every playing sound. The
// inverse moves back exactly the clips this one moved. Broadcasts kind 3, code 24.
class DC_ShiftSoundCommand : public DC_Command {
public:
    DC_ShiftSoundCommand(CAnimationSetObj* project, bool notify, const AS_CellIterator& cell, std::int32_t shift,
                         std::int32_t firstFrame, std::int32_t lastFrame, std::int32_t sceneNumber);
    ~DC_ShiftSoundCommand() override;

    void RestoreContext() override;
    // Null when the cell shows no sound element.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    [[nodiscard]] std::uint32_t GetSize() const override { return 4; }

    [[nodiscard]] std::int32_t GetShift() const noexcept { return m_shift; }
    [[nodiscard]] std::int32_t GetFirstFrame() const noexcept { return m_first; }
    [[nodiscard]] std::int32_t GetLastFrame() const noexcept { return m_last; }

private:
    AS_CellIterator m_cell;
    std::int32_t m_shift;
    std::int32_t m_first;
    std::int32_t m_last;
    // For an inverse: the list positions of the clips to move, in place of the range.
    std::optional<std::vector<std::size_t>> m_positions;
};
