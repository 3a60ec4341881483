#pragma once
#include "commands/DC_Command.h"

#include "scene/AS_CellIterator.h"
#include "scene/DS_PasteOptions.h"

#include <cstdint>
#include <memory>

// Inserts count empty cells at a frame of every selected column that has cells; later cells
// move down. The inverse removes count cells from the selection's first frame (the same
// cells when the caller passes that frame).
class DC_AddFramesCommand : public DC_Command {
public:
    DC_AddFramesCommand(CAnimationSetObj* project, bool notify, std::int32_t count, std::int32_t frame,
                        const AS_CellIterator& selection, const DS_PasteOptions& options, std::int32_t sceneNumber);
    ~DC_AddFramesCommand() override;

    void RestoreContext() override;
    // Broadcasts kind 3, code 24 when notifying. Fails (null) when the scene is gone.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    [[nodiscard]] std::uint32_t GetSize() const override { return kSize; }

private:
    static constexpr std::uint32_t kSize = 500;

    std::int32_t m_count = 0;
    std::int32_t m_frame = 0;
    AS_CellIterator m_selection;
    DS_PasteOptions m_options;
};
