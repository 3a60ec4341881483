#pragma once
#include "commands/DC_Command.h"

#include "scene/AS_CellIterator.h"
#include "scene/DS_PasteOptions.h"

#include <cstdint>
#include <memory>

// Inserts count cells at the current frame of every selected column that has cells, empty or
// each showing a new drawing of its own (drawing levels, with drawings). The result selection
// covers the new cells; the inverse removes them and, with drawings, the new drawings after.
class DC_CreateCellsCommand : public DC_Command {
public:
    DC_CreateCellsCommand(CAnimationSetObj* project, bool notify, std::int32_t count, bool withDrawings,
                          const AS_CellIterator& selection, const DS_PasteOptions& options,
                          std::int32_t sceneNumber);
    ~DC_CreateCellsCommand() override;

    void RestoreContext() override;
    // Broadcasts kind 3, code 24 when notifying. Fails (null) when the scene is gone.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    [[nodiscard]] std::uint32_t GetSize() const override { return kSize; }
    // One cell with a new drawing at the iterator's current cell, without broadcasts; the
    // undo of the creation. The scene's pastes create cells through it.
    [[nodiscard]] static std::unique_ptr<UT_Command> CreateCellForPaste(CAnimationSetObj* project,
                                                                        const AS_CellIterator& cell);
    // The new cells, after Execute.
    [[nodiscard]] const AS_CellIterator& GetResultSelection() const noexcept { return m_result; }

private:
    static constexpr std::uint32_t kSize = 500;

    AS_CellIterator m_result;
    AS_CellIterator m_source;
    std::int32_t m_count = 0;
    bool m_withDrawings = false;
    DS_PasteOptions m_options;
};
