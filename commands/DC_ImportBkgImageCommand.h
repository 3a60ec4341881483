#pragma once
#include "commands/DC_Command.h"
#include "commands/DC_ToolActivation.h"

#include "scene/AS_CellIterator.h"
#include "scene/DS_BkgAutoExtention.h"

#include "platform/UT_String.h"

#include <cstdint>
#include <memory>
#include <vector>

// Replaces the visible bitmap levels of a scene (drawing columns, visible flag set) and the
// levels earlier background imports made there by one new, locked bitmap level holding an
// image file, as a sequence of ordinary scene commands run inside its own execution. In
// hidden mode the new level is hidden from the exposure sheet and the inner commands are
// silent; registered as background it becomes the background auto-extension's only level;
// hidden in the scene its visible flag is cleared. The application's current cell stays on
// the column and frame it was on. The inverse is a DC_DelImportBkgImageCommand. An image
// that cannot be inserted brings the removed levels back and gives null.
class DC_ImportBkgImageCommand : public DC_Command {
public:
    // The element type (compositing mode) the new level gets.
    static constexpr std::int32_t kBackgroundElementType = 2;

    DC_ImportBkgImageCommand(CAnimationSetObj* project, bool notify, std::int32_t sceneNumber,
                             const AS_CellIterator& cell, UT_String file, DC_ToolActivation* toolManager,
                             bool hiddenMode, bool registerAsBackground, bool hideInScene);
    ~DC_ImportBkgImageCommand() override;

    // After the base step: the working cell points at the scene again, the tool manager is
    // made active and, when registering, the auto-extension's list is the one the command
    // last saw (empty for an import that a removal built).
    void RestoreContext() override;
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;

    [[nodiscard]] std::int32_t GetNewLevelId() const noexcept { return m_newLevelId; }
    [[nodiscard]] const UT_String& GetFile() const noexcept { return m_file; }
    [[nodiscard]] bool IsHiddenMode() const noexcept { return m_hiddenMode; }
    [[nodiscard]] bool IsRegisterAsBackground() const noexcept { return m_registerAsBackground; }
    [[nodiscard]] bool IsHideInScene() const noexcept { return m_hideInScene; }
    // Whether the tool manager was active before the last execution made it so.
    [[nodiscard]] bool WasToolManagerActive() const noexcept { return m_toolManagerWasActive; }

    // The live levels of the scene that background imports made, in the order made.
    [[nodiscard]] static std::vector<std::int32_t> GetImportedLevels(const CDopeSheetObj& scene);

private:
    friend class DC_DelImportBkgImageCommand;

    // The redo of an undone import: replays the undo's inverse.
    [[nodiscard]] std::unique_ptr<UT_Command> Replay(CDopeSheetObj& scene);

    UT_String m_file;
    AS_CellIterator m_commandCell;
    AS_CellIterator m_workingCell;
    DC_ToolActivation* m_toolManager = nullptr;  // not owned; may be null
    std::int32_t m_newLevelId = -1;
    bool m_hiddenMode = false;
    bool m_registerAsBackground = false;
    bool m_toolManagerWasActive = false;
    bool m_hideInScene = false;
    std::vector<DS_BkgAutoExtention::LevelKey> m_savedBackgroundIds;
    // Set in an import built by its undo: the change that brings the level back, the levels
    // it replaces and the level current before the first import.
    std::unique_ptr<UT_Command> m_replay;
    std::vector<std::int32_t> m_removedIds;
    std::int32_t m_previousLevelId = -1;
};
