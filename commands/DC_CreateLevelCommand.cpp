/*
 * Creates levels and effects in a scene, in all-or-nothing batches, and returns the command that
 * takes them out again. DC_CreateLevels names, builds and adds each level, and undoPartialCreation
 * removes what a failed batch has added so far. The two level commands share CreateAndPlace, which
 * creates the levels, builds the inverse through MakeUndoCommand, then moves the new levels to the
 * anchor column and broadcasts. DC_CreateEffectCommand runs a loop of its own, because an effect
 * brings a parameter group level for each of its parameter names.
 */
#include "commands/DC_CreateLevelCommand.h"

#include "commands/DC_ReSwitchLevelCommand.h"
#include "commands/DC_RemoveLevelCommand.h"

#include "scene/AS_BitmapLevelObj.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_EffectLevel.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_ParamGroupLevel.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/AS_SoundLevel.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/FX_Factory.h"

#include "platform/UT_ComplexCommand.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"

namespace {

constexpr const char* kStringTable = "DC_Strings";

// The scene's unique form of the base name; empty (after telling the user) when there is none.
[[nodiscard]] UT_String uniqueNameOrWarn(const CDopeSheetObj& scene, const UT_String& baseName) {
    UT_String name = scene.MakeUniqueLevelName(baseName);
    if (name.empty()) (void)UT_ShowError(UT_GetLocalizedString("IDS_DC_CANT_CREATE_LEVEL_WITH_NAME", kStringTable));
    return name;
}

// Builds a level that the caller still has to add to the scene. Only the peg and camera kinds read
// option: a peg takes negative values as 0, so -5 becomes 0, and a camera takes 2 or more as
// given. A kind outside the switch gives null, which makes DC_CreateLevels roll its batch back.
[[nodiscard]] std::unique_ptr<AS_DopeSheetLevelObj> makeLevel(const CDopeSheetObj& scene, std::int32_t kind,
                                                              const UT_String& name, std::int32_t id,
                                                              std::int32_t option) {
    switch (kind) {
        case kDC_VectorLevelKind:
            return AS_VectorGraphicLevelObj::Create(name, id);
        case kDC_BitmapLevelKind:
            return AS_BitmapLevelObj::Create(name, id);
        case kDC_SoundLevelKind:
            return AS_SoundLevel::CreateWithNewContent(name, id);
        case kDC_PegLevelKind:
            return CreatePegLevel(name, id, std::max(option, 0));
        case kDC_CameraLevelKind: {
            // The new camera takes its size from the default camera; without one, width and height
            // are passed as 0.
            const AS_CameraLevelObj* camera = scene.GetDefaultCamera();
            // A camera's field-of-view function needs two frames: shorter ones take the default.
            return CreateCameraLevel(name, id, option >= 2 ? option : AS_CameraLevelObj::kDefaultLength,
                                     camera != nullptr ? camera->GetWidth() : 0.0,
                                     camera != nullptr ? camera->GetHeight() : 0.0);
        }
        case kDC_MediaLinkLevelKind:
            return AS_MediaLinkLevelObj::CreateWithNewContent(name, id);
        default:
            return nullptr;
    }
}

// Takes the levels made so far out of the scene again and the lists back to their sizes.
void undoPartialCreation(CDopeSheetObj& scene, std::vector<std::int32_t>& ids, std::vector<std::int32_t>& contentIds,
                         std::size_t idCount, std::size_t contentIdCount) {
    // Walks back from the newest id, so parameter groups leave before the effect they hang under.
    // Ids from before the batch are kept: with 3 ids and idCount 1, ids[2] and ids[1] are removed
    // and ids[0] stays.
    for (std::size_t i = ids.size(); i > idCount; --i) scene.RemoveLevel(ids[i - 1], true);
    ids.resize(idCount);
    contentIds.resize(contentIdCount);
}

}  // namespace

// Appends the ids and content ids of count new levels to lists that may already hold entries, and
// returns the first new level. That pointer is borrowed, since each level is handed to the scene.
// A count below 1 or a failure at any step gives null, with the lists at their entry sizes.
AS_DopeSheetLevelObj* DC_CreateLevels(CDopeSheetObj& scene, std::int32_t count, const UT_String& baseName,
                                      std::int32_t kind, std::int32_t option, std::vector<std::int32_t>& ids,
                                      std::vector<std::int32_t>& contentIds) {
    if (count < 1) return nullptr;
    const std::size_t idCount = ids.size();
    const std::size_t contentIdCount = contentIds.size();
    ids.reserve(idCount + static_cast<std::size_t>(count));
    contentIds.reserve(contentIdCount + static_cast<std::size_t>(count));
    AS_DopeSheetLevelObj* first = nullptr;
    for (std::int32_t i = 0; i < count; ++i) {
        // The name is made inside the loop, after the previous level has joined the scene, so that
        // levels of one batch do not end up with the same name.
        const UT_String name = uniqueNameOrWarn(scene, baseName);
        std::unique_ptr<AS_DopeSheetLevelObj> level;
        if (!name.empty()) level = makeLevel(scene, kind, name, scene.NewLevelId(), option);
        if (!level) {
            undoPartialCreation(scene, ids, contentIds, idCount, contentIdCount);
            return nullptr;
        }
        // The ids are read while the level is still held here; the std::move below leaves the
        // pointer null.
        const std::int32_t id = level->GetId();
        ids.push_back(id);
        contentIds.push_back(level->GetCommonId());
        if (first == nullptr) first = level.get();
        (void)scene.AddLevel(std::move(level));
        // New pegs start out hidden in the composition order. This has to follow AddLevel, as the
        // entry is looked up by the new level's id.
        if (kind == kDC_PegLevelKind)
            if (AS_CompositionOrder* order = scene.GetCompositionOrder()) order->SetVisibleAt(order->FindLevelIndex(id), false);
    }
    return first;
}

// ---- DC_CreateLevelCommand

DC_CreateLevelCommand::DC_CreateLevelCommand(CAnimationSetObj* project, bool notify, std::int32_t count,
                                             const UT_String& baseName, std::int32_t kind, AS_ViewPosition column,
                                             std::int32_t option, std::int32_t sceneNumber)
    : DC_Command(project, notify, sceneNumber),
      m_count(count),
      m_baseName(baseName),
      m_kind(kind),
      m_column(column),
      m_option(option) {}

DC_CreateLevelCommand::~DC_CreateLevelCommand() = default;

std::unique_ptr<UT_Command> DC_CreateLevelCommand::Execute() { return CreateAndPlace(false); }

// This command keeps no cells, so it passes an empty iterator; DC_CreateLevelReparentCommand has
// its own version that passes the cells it holds.
std::unique_ptr<UT_Command> DC_CreateLevelCommand::MakeUndoCommand(const std::vector<std::int32_t>& ids) {
    if (GetProject() == nullptr) return nullptr;
    return MakeRemovalWithOrder(ids, AS_CellIterator());
}

std::unique_ptr<UT_Command> DC_CreateLevelCommand::MakeRemovalWithOrder(const std::vector<std::int32_t>& ids,
                                                                        const AS_CellIterator& cells) {
    // A complex command runs its members last to first: the order of this moment (new levels
    // added, not yet placed) comes back first, then the levels go. Removing the placed levels
    // alone would take with them any entry that the placement left under them (an element
    // deeper than its new neighbour), and undo would lose it from the hierarchy.
    auto undo = std::make_unique<UT_ComplexCommand>();
    undo->Add(std::make_unique<DC_RemoveLevelCommand>(GetProject(), GetNotify(), GetSceneNumber(), ids));
    undo->Add(std::make_unique<DC_ReSwitchLevelCommand>(GetProject(), GetNotify(), cells, GetSceneNumber()));
    return undo;
}

// Puts the global current cell on frame 0 of the level's column, in the same kind of view as
// m_column. The lookup uses the global cell's own composition order, not that of the command's
// scene. The cell stays where it is when there is no order or the level has no column in that
// view.
void DC_CreateLevelCommand::MoveCurrentCellTo(std::int32_t levelId) const {
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    const AS_CompositionOrder* order = cell.GetCompositionOrder();
    if (order == nullptr) return;
    const AS_ViewPosition column = order->GetViewPosition(m_column.kind, levelId);
    if (column.index >= 0) cell.SetCurrentCell(0, column.kind, column.index);
}

std::unique_ptr<UT_Command> DC_CreateLevelCommand::CreateAndPlace(bool reparent) {
    CDopeSheetObj* scene = FindScene();
    if (scene == nullptr) return nullptr;
    AS_CompositionOrder* order = scene->GetCompositionOrder();
    // The column is turned into a level id before anything is added, because new levels can shift
    // view indexes while an id keeps naming the same level. With -1 there is no anchor, and the
    // new levels stay where AddLevel put them.
    const std::int32_t anchor = order != nullptr ? order->GetViewLevelId(m_column) : -1;

    std::vector<std::int32_t> ids;
    std::vector<std::int32_t> contentIds;
    if (DC_CreateLevels(*scene, m_count, m_baseName, m_kind, m_option, ids, contentIds) == nullptr) return nullptr;
    // Built below the placement instead, the undo would bring back the order with the levels
    // already moved.
    std::unique_ptr<UT_Command> inverse = MakeUndoCommand(ids);

    // Sound levels are not moved to the anchor; the current cell goes to the first of them even
    // when the command does not notify.
    if (m_kind == kDC_SoundLevelKind) {
        MoveCurrentCellTo(ids.front());
    } else if (order != nullptr && anchor != -1) {
        // Each move can shift indexes: the anchor and its parent are looked up every time.
        if (order->GetParentIndexOfLevel(anchor) != -1)
            for (const std::int32_t id : ids)
                (void)order->Reparent(order->FindLevelIndex(id), order->GetParentIndexOfLevel(anchor));
        // A level without an entry in this kind of view is left alone. The target is read after
        // the previous move: if that move put an entry ahead of an anchor at index 2, the anchor
        // is now at 3.
        for (const std::int32_t id : ids) {
            const AS_ViewPosition position = order->GetViewPosition(m_column.kind, id);
            if (position.index == -1) continue;
            const std::int32_t target = order->GetViewPosition(m_column.kind, anchor).index;
            (void)order->MoveViewEntry(m_column.kind, position.index, target, true);
        }
    }
    // Only a single new level, in the global view and with an anchor, is reparented. The step
    // comes after the placement and looks both positions up again, since the moves above may have
    // changed them.
    if (reparent && m_count == 1 && order != nullptr && anchor != -1 && m_column.kind == AS_CellIterator::kGlobalViewKind)
        (void)order->ReparentView(order->GetViewPosition(m_column.kind, anchor),
                                  order->GetViewPosition(m_column.kind, ids.front()));

    if (AS_DopeSheetNotifProxy* broadcaster = GetNotifyTarget()) {
        // The current cell is set once the levels are in their final place, so that its column
        // index is right, and before the broadcast, so that observers find it there.
        MoveCurrentCellTo(ids.front());
        broadcaster->NotifyLevelsChange(nullptr, AS_DopeSheetUpdateData::kCodeLevelCreated, scene, ids, contentIds);
    }
    return inverse;
}

// ---- DC_CreateLevelReparentCommand

DC_CreateLevelReparentCommand::DC_CreateLevelReparentCommand(CAnimationSetObj* project, bool notify,
                                                             const UT_String& baseName, std::int32_t kind,
                                                             AS_ViewPosition column, std::int32_t option,
                                                             const AS_CellIterator& cells, std::int32_t sceneNumber)
    : DC_CreateLevelCommand(project, notify, 1, baseName, kind, column, option, sceneNumber), m_cells(cells) {}

DC_CreateLevelReparentCommand::~DC_CreateLevelReparentCommand() = default;

std::unique_ptr<UT_Command> DC_CreateLevelReparentCommand::Execute() { return CreateAndPlace(true); }

void DC_CreateLevelReparentCommand::RestoreContext() {
    DC_CreateLevelCommand::RestoreContext();
    (void)BindCellIterator(m_cells);
}

// RestoreContext binds the cells before an undo or redo; binding them here as well covers the
// first run.
std::unique_ptr<UT_Command> DC_CreateLevelReparentCommand::MakeUndoCommand(const std::vector<std::int32_t>& ids) {
    if (GetProject() == nullptr) return nullptr;
    (void)BindCellIterator(m_cells);
    return MakeRemovalWithOrder(ids, m_cells);
}

// ---- DC_CreateEffectCommand

DC_CreateEffectCommand::DC_CreateEffectCommand(CAnimationSetObj* project, bool notify, const UT_String& baseName,
                                               std::int32_t count, std::int32_t effectType, std::int32_t sceneNumber)
    : DC_Command(project, notify, sceneNumber), m_baseName(baseName), m_effectType(effectType), m_count(count) {}

DC_CreateEffectCommand::~DC_CreateEffectCommand() = default;

// Each effect is followed in the id list by its groups: two effects with two groups each give
// effect, group, group, effect, group, group. The lists start empty, so a failure rolls back to
// sizes 0 and 0 and takes out every level added by this run.
std::unique_ptr<UT_Command> DC_CreateEffectCommand::Execute() {
    CDopeSheetObj* scene = FindScene();
    if (scene == nullptr || m_count < 1) return nullptr;
    AS_CompositionOrder* order = scene->GetCompositionOrder();
    std::vector<std::int32_t> ids;
    std::vector<std::int32_t> contentIds;
    for (std::int32_t i = 0; i < m_count; ++i) {
        const UT_String name = uniqueNameOrWarn(*scene, m_baseName);
        std::unique_ptr<FX_Base> effect = name.empty() ? nullptr : FX_Factory::Instance().Create(m_effectType);
        if (!effect) {
            undoPartialCreation(*scene, ids, contentIds, 0, 0);
            return nullptr;
        }
        // The parameter names are read now, because the effect is moved into its level two lines
        // below.
        const std::vector<UT_String> groups = effect->GetParameterNames();
        const std::int32_t effectId = scene->NewLevelId();
        std::unique_ptr<AS_EffectLevel> level = AS_EffectLevel::Create(name, effectId, std::move(effect));
        ids.push_back(effectId);
        contentIds.push_back(level->GetCommonId());
        (void)scene->AddLevel(std::move(level));
        for (const UT_String& group : groups) {
            const std::int32_t groupId = scene->NewLevelId();
            std::unique_ptr<AS_ParamGroupLevel> groupLevel = CreateParamGroupLevel(group, groupId);
            contentIds.push_back(groupLevel->GetCommonId());
            ids.push_back(groupId);
            (void)scene->AddLevel(std::move(groupLevel));
            // Without a composition order the group levels are still added, but not shown or hung
            // under their effect. Both indexes are looked up by id after AddLevel, as each added
            // level may shift them.
            if (order == nullptr) continue;
            order->SetVisibleAt(order->FindLevelIndex(groupId), true);
            (void)order->Reparent(order->FindLevelIndex(groupId), order->FindLevelIndex(effectId));
        }
    }
    if (AS_DopeSheetNotifProxy* broadcaster = GetNotifyTarget())
        broadcaster->NotifyLevelsChange(nullptr, AS_DopeSheetUpdateData::kCodeLevelCreated, scene, ids, contentIds);
    if (GetProject() == nullptr) return nullptr;
    // No saved order is needed here: only new levels were reparented, under a new effect, so
    // removing the ids is the whole undo.
    return std::make_unique<DC_RemoveLevelCommand>(GetProject(), GetNotify(), GetSceneNumber(), ids);
}
