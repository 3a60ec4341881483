/*
 * Takes back a background import by executing the undo command it was given, then builds the
 * import command that can redo it. What the undo returns becomes the replay of that redo, and the
 * level ids are carried across so that both directions speak of the same levels. The
 * auto-extension is updated around the undo, and the application's cell and the tool follow once
 * the scene has changed.
 */
#include "commands/DC_DelImportBkgImageCommand.h"

#include "commands/DC_ImportBkgImageCommand.h"
#include "commands/detail/backgroundCells.h"

#include "scene/CDopeSheetObj.h"
#include "scene/DS_BkgAutoExtention.h"

// The undo command arrives uniquely owned and is kept as shared, which is what lets the defaulted
// copy constructor compile.
DC_DelImportBkgImageCommand::DC_DelImportBkgImageCommand(CAnimationSetObj* project, bool notify,
                                                         std::int32_t sceneNumber, UT_String file,
                                                         const AS_CellIterator& cell,
                                                         std::vector<std::int32_t> removedIds,
                                                         std::int32_t newLevelId, DC_ToolActivation* toolManager,
                                                         bool hiddenMode, bool registerAsBackground, bool hideInScene,
                                                         std::unique_ptr<UT_Command> undo,
                                                         std::int32_t previousLevelId)
    : DC_Command(project, notify, sceneNumber),
      m_file(std::move(file)),
      m_commandCell(cell),
      m_workingCell(cell),
      m_removedIds(std::move(removedIds)),
      m_newLevelId(newLevelId),
      m_toolManager(toolManager),
      m_hiddenMode(hiddenMode),
      m_registerAsBackground(registerAsBackground),
      m_hideInScene(hideInScene),
      m_undo(std::move(undo)),
      m_previousLevelId(previousLevelId) {}

DC_DelImportBkgImageCommand::DC_DelImportBkgImageCommand(const DC_DelImportBkgImageCommand& other) = default;

DC_DelImportBkgImageCommand::~DC_DelImportBkgImageCommand() = default;

void DC_DelImportBkgImageCommand::RestoreContext() {
    DC_Command::RestoreContext();
    (void)BindCellIterator(m_workingCell);
}

std::unique_ptr<UT_Command> DC_DelImportBkgImageCommand::Execute() {
    CDopeSheetObj* scene = FindScene();
    // All preconditions are tested before the first change, so a null result from here leaves the
    // levels and the auto-extension as they were.
    if (scene == nullptr || !m_undo || !BindCellIterator(m_commandCell)) return nullptr;
    m_workingCell = m_commandCell;
    DS_BkgAutoExtention& extension = DS_BkgAutoExtention::GetInstance();
    if (m_registerAsBackground) {
        std::vector<DS_BkgAutoExtention::LevelKey> levels;
        // A key pairs the scene number with the level id.
        for (const std::int32_t id : m_removedIds) levels.emplace_back(GetSceneNumber(), id);
        extension.SetBackgroundLevels(std::move(levels));
    }
    std::unique_ptr<UT_Command> replay = m_undo->Execute();
    extension.RemoveImportedLevel(GetSceneNumber(), m_newLevelId);

    if (GetNotify()) {
        // This also decides where the redo starts, since the redo is built from m_commandCell
        // below. Without notification the cell stays as it was bound.
        m_commandCell = cellOfLevel(m_commandCell, m_previousLevelId, m_commandCell.GetCurrentFrame());
        moveApplicationCell(GetProject(), m_commandCell, kBkgUndoneCellsCode);
    }
    if (m_toolManager != nullptr) m_toolManager->SetActive(true);
    // The redo brings back this very level, hidden in the scene as the first import left it.
    auto redo = std::make_unique<DC_ImportBkgImageCommand>(GetProject(), GetNotify(), GetSceneNumber(), m_commandCell,
                                                           m_file, m_toolManager, m_hiddenMode,
                                                           m_registerAsBackground, m_hideInScene);
    // The constructor takes none of these four values, so they must be set before the command is
    // handed out.
    redo->m_replay = std::move(replay);
    redo->m_removedIds = m_removedIds;
    redo->m_newLevelId = m_newLevelId;
    redo->m_previousLevelId = m_previousLevelId;
    return redo;
}
