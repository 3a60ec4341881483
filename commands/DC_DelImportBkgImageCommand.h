#pragma once
#include "commands/DC_Command.h"
#include "commands/DC_ToolActivation.h"

#include "scene/AS_CellIterator.h"

#include "platform/UT_String.h"

#include <cstdint>
#include <memory>
#include <vector>

// Undoes a background import: runs the undo commands the import collected (the new level
// goes, the levels it replaced come back) and gives the auto-extension the replaced levels
// when the import registered its level. The import it returns for redo replays that change
// backwards instead of reading the file again, so the redone level is the same level, with
// the same id, picture and flags (hidden in the scene as the first import left it), and the
// later steps of the history that name it still find it.
class DC_DelImportBkgImageCommand : public DC_Command {
public:
    DC_DelImportBkgImageCommand(CAnimationSetObj* project, bool notify, std::int32_t sceneNumber, UT_String file,
                                const AS_CellIterator& cell, std::vector<std::int32_t> removedIds,
                                std::int32_t newLevelId, DC_ToolActivation* toolManager, bool hiddenMode,
                                bool registerAsBackground, bool hideInScene, std::unique_ptr<UT_Command> undo,
                                std::int32_t previousLevelId);
    // The copy shares the undo commands: only one of the two is ever executed.
    DC_DelImportBkgImageCommand(const DC_DelImportBkgImageCommand& other);
    DC_DelImportBkgImageCommand& operator=(const DC_DelImportBkgImageCommand&) = delete;
    ~DC_DelImportBkgImageCommand() override;

    void RestoreContext() override;
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;

    [[nodiscard]] std::int32_t GetNewLevelId() const noexcept { return m_newLevelId; }
    [[nodiscard]] const std::vector<std::int32_t>& GetRemovedIds() const noexcept { return m_removedIds; }

private:
    UT_String m_file;
    AS_CellIterator m_commandCell;
    AS_CellIterator m_workingCell;
    std::vector<std::int32_t> m_removedIds;
    std::int32_t m_newLevelId = -1;
    DC_ToolActivation* m_toolManager = nullptr;  // not owned; may be null
    bool m_hiddenMode = false;
    bool m_registerAsBackground = false;
    bool m_hideInScene = false;
    std::shared_ptr<UT_Command> m_undo;
    std::int32_t m_previousLevelId = -1;
};
