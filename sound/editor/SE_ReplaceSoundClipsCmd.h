#pragma once
#include "commands/DC_Command.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_SoundClip.h"

#include <cstdint>
#include <memory>
#include <vector>

// Puts a clip list and a streamed flag into the sound element at a cell position's current
// column, as one undoable step: the inverse holds clones of the clips and the flag the element
// had, so undo and redo alternate without loss. The clips and their buffers are the command's
// until it runs, then the element's. Announces the change (cells changed, code 24).
class SE_ReplaceSoundClipsCmd : public DC_Command {
public:
    SE_ReplaceSoundClipsCmd(CAnimationSetObj* project, const AS_CellIterator& cell, std::vector<AS_SoundClip> clips,
                            bool streamed, std::int32_t sceneNumber);
    ~SE_ReplaceSoundClipsCmd() override;

    // Makes the scene current and points the cell position at it again.
    void RestoreContext() override;
    // Null when the column holds no sound element (nothing changes then).
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    // The sum of the held clips' size estimates.
    [[nodiscard]] std::uint32_t GetSize() const override;

    [[nodiscard]] const std::vector<AS_SoundClip>& GetClips() const noexcept { return m_clips; }
    [[nodiscard]] bool IsStreamed() const noexcept { return m_streamed; }

private:
    AS_CellIterator m_cell;
    std::vector<AS_SoundClip> m_clips;
    bool m_streamed = false;
};
