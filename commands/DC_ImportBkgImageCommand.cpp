/*
 * Swaps a scene's background image for a new one by running other scene commands in turn and
 * gathering their inverses in one composite undo. Execute removes the levels picked by
 * levelsToReplace, inserts the file through BackgroundInsertion, which reports the new level's id,
 * then sets that level's type, lock and visibility. The id goes into the shared
 * DS_BkgAutoExtention record, from which a later import learns what to replace. The composite is
 * handed to a DC_DelImportBkgImageCommand. An import that carries m_replay goes through Replay and
 * does not insert the file again.
 */
#include "commands/DC_ImportBkgImageCommand.h"

#include "commands/DC_DelImportBkgImageCommand.h"
#include "commands/DC_InsertFileCommand.h"
#include "commands/DC_RemoveLevelCommand.h"
#include "commands/DC_ShowLevelCommand.h"
#include "commands/DC_UpdateElementCommand.h"
#include "commands/detail/backgroundCells.h"
#include "commands/detail/sceneLevels.h"

#include "scene/AS_BitmapLevelObj.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DS_BkgAutoExtention.h"

#include "platform/UT_ComplexCommand.h"

#include <algorithm>

namespace {

// The insertion of the one image file; it keeps the ids of the levels it made and builds
// their removal with its own notify flag, so a silent import has a silent undo.
class BackgroundInsertion : public DC_InsertFileCommand {
public:
    using DC_InsertFileCommand::DC_InsertFileCommand;

    // DC_InsertFileCommand::Execute calls this for each image, sound or movie level it has made,
    // so inserted fills up while the insertion runs. A Flash import does not come through here and
    // leaves it empty.
    std::unique_ptr<UT_Command> BuildRemoveLevelsCommand(const std::vector<std::int32_t>& ids) override {
        inserted.insert(inserted.end(), ids.begin(), ids.end());
        if (GetProject() == nullptr) return nullptr;
        return std::make_unique<DC_RemoveLevelCommand>(GetProject(), GetNotify(), GetSceneNumber(), ids);
    }

    std::vector<std::int32_t> inserted;
};

// The ids of the scene's visible bitmap levels among the drawing columns, then those of the
// live levels earlier background imports made, each once.
[[nodiscard]] std::vector<std::int32_t> levelsToReplace(const CDopeSheetObj& scene) {
    // With visible bitmap levels 4 and 7 and live imported levels 7 and 9 the result is 4, 7, 9.
    std::vector<std::int32_t> ids;
    if (const AS_CompositionOrder* order = scene.GetCompositionOrder()) {
        for (std::int32_t i = 0; i < order->GetViewCount(kBkgDrawingViewKind); ++i) {
            const AS_DopeSheetLevelObj* level = order->GetViewLevel2(kBkgDrawingViewKind, i);
            // The cast gives null for a null level as well as for one of another kind, so GetId is
            // reached with a real level.
            if (dynamic_cast<const AS_BitmapLevelObj*>(level) != nullptr &&
                order->IsViewVisible({kBkgDrawingViewKind, i}))
                ids.push_back(level->GetId());
        }
    }
    // An import whose visible flag was cleared fails the test above; the record of imports still
    // supplies its id.
    for (const std::int32_t id : DC_ImportBkgImageCommand::GetImportedLevels(scene))
        if (std::ranges::find(ids, id) == ids.end()) ids.push_back(id);
    return ids;
}

}  // namespace

// ---- The import

DC_ImportBkgImageCommand::DC_ImportBkgImageCommand(CAnimationSetObj* project, bool notify, std::int32_t sceneNumber,
                                                   const AS_CellIterator& cell, UT_String file,
                                                   DC_ToolActivation* toolManager, bool hiddenMode,
                                                   bool registerAsBackground, bool hideInScene)
    : DC_Command(project, notify, sceneNumber),
      m_file(std::move(file)),
      m_commandCell(cell),
      m_workingCell(cell),
      m_toolManager(toolManager),
      m_hiddenMode(hiddenMode),
      m_registerAsBackground(registerAsBackground),
      m_hideInScene(hideInScene) {}

DC_ImportBkgImageCommand::~DC_ImportBkgImageCommand() = default;

std::vector<std::int32_t> DC_ImportBkgImageCommand::GetImportedLevels(const CDopeSheetObj& scene) {
    std::vector<std::int32_t> live;
    // The record is kept apart from the scene and may name levels that are gone, so each id is
    // checked against the scene.
    for (const std::int32_t id : DS_BkgAutoExtention::GetInstance().GetImportedLevelIds(scene.GetNumber()))
        if (isLiveLevel(scene, id)) live.push_back(id);
    return live;
}

void DC_ImportBkgImageCommand::RestoreContext() {
    DC_Command::RestoreContext();
    (void)BindCellIterator(m_workingCell);
    if (m_toolManager != nullptr) m_toolManager->SetActive(true);
    if (m_registerAsBackground) DS_BkgAutoExtention::GetInstance().SetBackgroundLevels(m_savedBackgroundIds);
}

std::unique_ptr<UT_Command> DC_ImportBkgImageCommand::Execute() {
    DS_BkgAutoExtention& extension = DS_BkgAutoExtention::GetInstance();
    // Read before anything changes, since the failure path below and RestoreContext put this list
    // back.
    m_savedBackgroundIds = extension.GetBackgroundLevels();
    // m_workingCell keeps the starting place while m_commandCell is moved to the insertion point.
    m_workingCell = m_commandCell;
    CDopeSheetObj* scene = FindScene();
    if (scene == nullptr || !BindCellIterator(m_workingCell) || !BindCellIterator(m_commandCell)) return nullptr;
    if (m_replay) return Replay(*scene);
    AS_CompositionOrder* order = scene->GetCompositionOrder();
    const std::int32_t previousLevelId = m_workingCell.GetCurrentLevelId();
    const std::int32_t frame = m_workingCell.GetCurrentFrame();
    // Follows from hidden mode alone; the command's own notify flag governs the hiding step, the
    // final cell move and the inverse.
    const bool innerNotify = !m_hiddenMode;
    auto undo = std::make_unique<UT_ComplexCommand>();

    // The new level goes in front of the column current in the application, or in the
    // command's cell in hidden mode; taken before any column goes.
    std::int32_t anchorLevelId = previousLevelId;
    if (!m_hiddenMode) {
        const AS_CellIteratorObservable& global = AS_CellIteratorObservable::GetGlobal();
        if (global.GetScene() == scene) {
            m_commandCell.AssignSelection(global);
            anchorLevelId = m_commandCell.GetCurrentLevelId();
        }
    }

    // The levels the new one replaces go first.
    const std::vector<std::int32_t> removedIds = levelsToReplace(*scene);
    if (!removedIds.empty()) {
        DC_RemoveLevelCommand removal(GetProject(), innerNotify, GetSceneNumber(), removedIds);
        std::unique_ptr<UT_Command> readd = removal.Execute();
        if (!readd) return nullptr;
        undo->Add(std::move(readd));
    }

    // The column is looked up after the removal because taking levels out can shift column
    // indices. That is why the anchor was kept as a level id and not as a column.
    m_commandCell.SetCurrentCell(0, kBkgDrawingViewKind, drawingColumnOf(order, anchorLevelId));

    BackgroundInsertion insertion(GetProject(), innerNotify, m_commandCell, GetSceneNumber(), {m_file}, nullptr);
    std::unique_ptr<UT_Command> removeNew = insertion.Execute();
    // An insertion can also succeed without reporting a level, as a Flash file does; it counts as
    // a failure here and is undone. The new content goes first, then the replaced levels come
    // back, then the background list.
    if (!removeNew || insertion.inserted.empty()) {
        if (removeNew) (void)removeNew->Execute();
        (void)undo->Execute();
        if (m_registerAsBackground) extension.SetBackgroundLevels(m_savedBackgroundIds);
        return nullptr;
    }
    undo->Add(std::move(removeNew));
    m_newLevelId = insertion.inserted.front();

    if (m_registerAsBackground) extension.SetBackgroundLevels({{GetSceneNumber(), m_newLevelId}});
    // The inverses of this step and of the hiding step are dropped, and the lock and visible flag
    // are set directly: the undo removes the new level whole, so these settings need no undo steps
    // of their own.
    ElementUpdateData type;
    type.elementType = kBackgroundElementType;
    (void)DC_UpdateElementCommand(GetProject(), m_newLevelId, DC_ElementChange::kElementType, type, UT_String(),
                                  GetSceneNumber())
        .Execute();
    if (m_hiddenMode)
        (void)DC_ShowLevelCommand(GetProject(), GetNotify(), {m_newLevelId}, false, m_commandCell, GetSceneNumber())
            .Execute();
    if (AS_DopeSheetLevelObj* level = scene->GetLevel(m_newLevelId)) level->SetLocked(true);
    if (m_hideInScene && order != nullptr) order->SetVisibleAt(order->FindLevelIndex(m_newLevelId), false);
    // Recorded whether or not the level is registered as background, so the next import in this
    // scene replaces it even when it is hidden.
    extension.AddImportedLevel(GetSceneNumber(), m_newLevelId);

    // The user goes on where they were.
    const AS_CellIterator current = cellOfLevel(m_commandCell, previousLevelId, frame);
    if (m_toolManager != nullptr) {
        // Has to be read before SetActive, which would overwrite the state WasToolManagerActive
        // reports.
        m_toolManagerWasActive = m_toolManager->IsActive();
        m_toolManager->SetActive(true);
    }
    if (GetNotify()) moveApplicationCell(GetProject(), current, kBkgImportedCellsCode);

    return std::make_unique<DC_DelImportBkgImageCommand>(GetProject(), GetNotify(), GetSceneNumber(), m_file, current,
                                                         removedIds, m_newLevelId, m_toolManager, m_hiddenMode,
                                                         m_registerAsBackground, m_hideInScene, std::move(undo),
                                                         previousLevelId);
}

// Runs the stored inverse in place of removal, insertion and level settings, then repeats what
// lies outside it: the background list, the import record, the tool manager and the current cell.
// The command it returns carries the inverse of the replay, so undo and redo can go on
// alternating. Execute has already bound both cells and saved the background list.
std::unique_ptr<UT_Command> DC_ImportBkgImageCommand::Replay(CDopeSheetObj& scene) {
    std::unique_ptr<UT_Command> undo = m_replay->Execute();
    // The level must come back under its old id, because the registrations below use m_newLevelId.
    // If it did not, the replay is reversed and neither the list nor the record has been touched.
    if (!undo || !isLiveLevel(scene, m_newLevelId)) {
        if (undo) (void)undo->Execute();
        return nullptr;
    }
    DS_BkgAutoExtention& extension = DS_BkgAutoExtention::GetInstance();
    if (m_registerAsBackground) extension.SetBackgroundLevels({{GetSceneNumber(), m_newLevelId}});
    extension.AddImportedLevel(GetSceneNumber(), m_newLevelId);
    // The column comes from the level current before the first import, the frame from the cell
    // this execution started with.
    const AS_CellIterator current = cellOfLevel(m_commandCell, m_previousLevelId, m_workingCell.GetCurrentFrame());
    if (m_toolManager != nullptr) {
        m_toolManagerWasActive = m_toolManager->IsActive();
        m_toolManager->SetActive(true);
    }
    if (GetNotify()) moveApplicationCell(GetProject(), current, kBkgImportedCellsCode);
    return std::make_unique<DC_DelImportBkgImageCommand>(GetProject(), GetNotify(), GetSceneNumber(), m_file, current,
                                                         m_removedIds, m_newLevelId, m_toolManager, m_hiddenMode,
                                                         m_registerAsBackground, m_hideInScene, std::move(undo),
                                                         m_previousLevelId);
}
