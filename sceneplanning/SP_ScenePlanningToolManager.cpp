/*
 * Routes pointer, key and menu commands to one current scene tool and keeps that tool in step with
 * the selection, the scene and the held keys. The tools are built once in the constructor and
 * looked up by id; input goes to m_currentTool, while m_currentToolId keeps the id last chosen,
 * even when held keys put another tool on top for a while. UpdateToolOverride runs before input is
 * handled, so the tool that receives an event is the one the keys ask for at that moment. Changes
 * of the cell iterator and the scene arrive as observer calls and are passed on to the tools or to
 * the camera chooser. The chooser keeps its rows and m_cameraEntries in the same order, so that a
 * row index finds its camera.
 */
#include "sceneplanning/SP_ScenePlanningToolManager.h"

#include "render/views/CSceneViewInterface.h"
#include "render/views/CameraListWidget.h"
#include "render/views/JyxAppCommandInterface.h"

#include "canvas/VL_View.h"
#include "commands/DC_UpdateCameraCommand.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "scene/AS_CellIteratorObserverData.h"
#include "commands/SPO_SettingsMgr.h"
#include "commands/SP_ToolContext.h"
#include "gui/command/GUT_ActionTargetList.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include <QtCore/Qt>

#include <algorithm>

namespace sp_manager {

// The tool of an id nobody made: it does nothing and is never busy.
class StandInTool final : public SP_SceneToolInterface {
public:
    void OnActivate() override {}
    void OnDeactivate() override {}
    void OnSuspend() override {}
    void OnResume() override {}
    void OnModelChanged(SP_ToolContext& /*ctx*/, bool /*suspended*/) override {}
    int GetCursorId(SP_ToolContext& /*ctx*/, UT_Point /*position*/) override { return 1; }
    int GetCursorIdForPick(SP_ToolContext& /*ctx*/, SP_PickableObj* /*picked*/) override { return 1; }
    void OnPointerPress(SP_ToolContext& /*ctx*/, PL_KeyModifiers /*buttons*/, UT_Point /*position*/,
                        float /*pressure*/) override {}
    void OnPointerRelease(SP_ToolContext& /*ctx*/, PL_KeyModifiers /*buttons*/, UT_Point /*position*/) override {}
    void OnPointerDrag(SP_ToolContext& /*ctx*/, PL_KeyModifiers /*buttons*/, const UT_Point* /*positions*/,
                       const float* /*pressures*/, std::int32_t /*count*/) override {}
    void OnPointerDoubleClick(SP_ToolContext& /*ctx*/, PL_KeyModifiers /*buttons*/, UT_Point /*position*/) override {}
    void OnPointerKind4(SP_ToolContext& /*ctx*/, PL_KeyModifiers /*buttons*/, UT_Point /*position*/) override {}
    // False reports the key as unused, so the manager's OnKeyPress does not redraw the views for
    // it.
    bool OnKeyPress(SP_ToolContext& /*ctx*/, int /*key*/, bool /*autoRepeat*/) override { return false; }
    bool OnKeyRelease(SP_ToolContext& /*ctx*/, int /*key*/) override { return false; }
    void DrawOverlay(GR_GraphicOps& /*context*/) override {}
    void SetSettings(SPO_SettingsMgr* /*settings*/) override {}
    void VisitPickable(SP_PickableObj& /*picked*/) override {}
    bool EditsMotionPath() override { return false; }
    void NotifySelectionChanged() override {}
    bool IsBusy() override { return false; }
    void OnPickNothing() override {}
    void CancelGesture(SP_ToolContext& /*ctx*/) override {}
    void GetPasteSpecialDefaults(PasteOptions& options) override { options.fill(false); }
    bool CanPaste() override { return false; }
};

// The maker lives in a function-local static, built on first use, so it can be installed from
// another file's static initializer without depending on initialization order. It is returned by
// reference because InstallToolMaker assigns through it.
SP_ScenePlanningToolManager::ToolMaker& toolMaker() {
    static SP_ScenePlanningToolManager::ToolMaker maker;
    return maker;
}

// While this is null, UpdateCursor still works out and records the cursor id but shows nothing.
SP_ScenePlanningToolManager::CursorSetter g_cursorSetter = nullptr;

// The selected-level mask of effect levels.
constexpr std::int32_t kEffectMask = AS_CellIterator::kEffectBit;
// Scene-change kinds and codes the manager follows.
constexpr std::int32_t kLevelsChangedKind = 1;
// Followed only together with the cells-changed or cells-removed code; other codes of this kind
// are dropped.
constexpr std::int32_t kCellsChangedKind = 3;
// Followed with any code except kIgnoredCode.
constexpr std::int32_t kTransformChangedKind = 5;
// Tested before the kind, so a change with this code is dropped whatever its kind.
constexpr std::int32_t kIgnoredCode = 6;
// Shows the changed camera in the views, provided the change passed the kind filter and its object
// is a camera level.
constexpr std::int32_t kShowCameraCode = 35;

// The kinds selected on the global cell iterator, or 0 while there is no iterator. Callers compare
// the whole mask with kEffectMask, so a selection that mixes effects with other kinds does not
// count as effects.
std::int32_t currentMask() {
    const AS_CellIteratorObservable* cell = AS_CellIteratorObservable::FindGlobal();
    return cell != nullptr ? cell->GetSelectedKinds() : 0;
}

}  // namespace sp_manager

// Has to run before a manager is constructed to have an effect on it: BuildTools asks the maker
// for the tools in the constructor, and a maker installed later does not replace them.
void SP_ScenePlanningToolManager::InstallToolMaker(ToolMaker maker) { sp_manager::toolMaker() = std::move(maker); }

// The setter is read on each UpdateCursor, so it can be changed at any time, and null turns cursor
// display off.
void SP_ScenePlanningToolManager::InstallCursorSetter(CursorSetter setter) noexcept { sp_manager::g_cursorSetter = setter; }

// The project and the settings are held as plain pointers and used again in the destructor to
// unregister, so both must outlive the manager. The manager becomes an action target last, once
// the tools and their context exist for a command to use.
SP_ScenePlanningToolManager::SP_ScenePlanningToolManager(CAnimationSetObj* project, SPO_SettingsMgr* settings)
    : m_project(project), m_settings(settings) {
    setObjectName(QStringLiteral("ScenePlanningToolManager"));
    // The group that OnCycleRotate steps through. A last id of 0 means none is remembered, so
    // cycling from a tool outside the group starts at the rotate tool.
    m_toolGroups.push_back(SP_ToolGroup{{kRotateTool, kSkewTool}, 0});
    if (m_project != nullptr && m_project->GetNotifProxy() != nullptr) m_project->GetNotifProxy()->AddObserver(this);
    AS_CellIteratorObservable::GetGlobal().AddObserver(this);
    if (m_settings != nullptr) m_settings->AddObserver(this);
    BuildTools();
    GUT_ActionTargetList::Instance()->AddTarget(this);
}

SP_ScenePlanningToolManager::~SP_ScenePlanningToolManager() {
    // Unregistering comes first, so that no command or notification reaches the manager while its
    // tools are being destroyed.
    GUT_ActionTargetList::Instance()->RemoveTarget(this);
    if (m_project != nullptr && m_project->GetNotifProxy() != nullptr) m_project->GetNotifProxy()->RemoveObserver(this);
    if (m_settings != nullptr) m_settings->RemoveObserver(this);
    // FindGlobal may return null, in which case there is no iterator left to unregister from.
    if (AS_CellIteratorObservable* cell = AS_CellIteratorObservable::FindGlobal()) cell->RemoveObserver(this);
    // Cleared before the tools go, so that a call back into the manager from a tool's destructor
    // finds no current tool instead of a dead one.
    m_currentTool = nullptr;
    m_selectedTool = nullptr;
    // Destroys the tools in the fixed order of kToolOrder, not in the order of the container. Each
    // entry stays in place with a null pointer until the clear below, so GetTool returns null for
    // a tool already gone.
    for (const std::int32_t id : kToolOrder) {
        const auto found = m_tools.find(id);
        if (found != m_tools.end()) found->second.reset();
    }
    m_tools.clear();
    // The context goes after the tools, so it stays valid through their destruction.
    m_toolContext.reset();
}

// Gives each id in kToolOrder a tool, so that a lookup of one of these ids does not yield null
// after construction. The static transform tool becomes the first current tool.
void SP_ScenePlanningToolManager::BuildTools() {
    const ToolMaker& maker = sp_manager::toolMaker();
    for (const std::int32_t id : kToolOrder) {
        std::unique_ptr<SP_SceneToolInterface> tool = maker ? maker(id) : nullptr;
        if (tool == nullptr) tool = std::make_unique<sp_manager::StandInTool>();
        m_tools[id] = std::move(tool);
    }
    // One context is shared by all tools and passed to them by reference. Its view, graphics and
    // canvas object fields are filled in later by SetActiveView.
    m_toolContext = std::make_unique<SP_ToolContext>();
    m_toolContext->project = m_project;
    m_toolContext->history = m_project != nullptr ? m_project->GetCommandHistory() : nullptr;
    m_toolContext->settings = m_settings;
    m_toolContext->manager = this;
    (void)SetCurrentTool(kStaticTransformTool);
}

bool SP_ScenePlanningToolManager::HasScene() const {
    return m_project != nullptr && m_project->GetCurrentScene() != nullptr;
}

SP_SceneToolInterface* SP_ScenePlanningToolManager::GetTool(std::int32_t id) const {
    const auto found = m_tools.find(id);
    return found != m_tools.end() ? found->second.get() : nullptr;
}

// Points the shared tool context at another view. Passing the view that is already active returns
// at once and does not read its projection or graphics again.
void SP_ScenePlanningToolManager::SetActiveView(CSceneViewInterface* view) {
    if (view == m_activeView) return;
    m_activeView = view;
    if (view == nullptr) {
        // Without a view the pointers are cleared, but the view type stays that of the last view
        // in both the context and m_activeViewType.
        m_toolContext->view = nullptr;
        m_toolContext->graphicOps = nullptr;
        m_toolContext->canvasObjects = nullptr;
        return;
    }
    m_toolContext->view = view->GetView();
    if (m_toolContext->view != nullptr) {
        m_toolContext->viewType = m_toolContext->view->GetViewType();
        m_activeViewType = m_toolContext->viewType;
    }
    m_toolContext->graphicOps = view->GetGraphicOps();
    m_toolContext->canvasObjects = view->GetCanvasObjList();
}

// Only activation is passed on to the partner. Two managers that are each other's partners
// therefore do not call back and forth: the false sent here ends at the receiver.
void SP_ScenePlanningToolManager::SetActive(bool active) {
    m_active = active;
    // Told every time: the partner may have been made active since this manager was.
    if (active && m_partner) m_partner(false);
}

// ---- Tool control.

bool SP_ScenePlanningToolManager::IsToolAvailable(std::int32_t id) const {
    if (!m_tools.contains(id)) return false;
    // Judged by the chosen id, not by the tool on top, so an override does not change the answer.
    // The shadow tool is not listed, so Control can still bring up the select tool over it.
    if (id == kSelectTool && (m_currentToolId == kTransformTool || m_currentToolId == kStaticTransformTool))
        return false;
    return true;
}

// Makes a tool the chosen one and ends any override. An id that is not available leaves no current
// tool but is still recorded in m_currentToolId, so callers that must keep a tool check
// IsToolAvailable first. Availability is decided before the id is overwritten, hence against the
// previous choice.
bool SP_ScenePlanningToolManager::SetCurrentTool(std::int32_t id) {
    SP_SceneToolInterface* newTool = IsToolAvailable(id) ? GetTool(id) : nullptr;
    // Compares tools, not ids. Setting the tool that is already current runs no deactivation or
    // activation, but it still makes that tool the chosen one and clears the override. When an
    // override ends, the tool on top differs from the chosen one, so the full change runs.
    const bool changed = newTool != m_currentTool;
    if (changed && m_currentTool != nullptr) {
        // Must come before m_currentTool is replaced: CancelGesture acts on m_currentTool, and the
        // gesture belongs to the old tool.
        CancelGesture();
        m_currentTool->OnDeactivate();
    }
    m_currentTool = newTool;
    m_selectedTool = newTool;
    m_currentToolId = id;
    m_overrideActive = false;
    if (changed) {
        if (newTool != nullptr) {
            // The settings are handed over first so that the tool has them when OnActivate runs.
            newTool->SetSettings(m_settings);
            newTool->OnActivate();
        }
        RedrawViews();
    }
    return true;
}

// Samples the keyboard itself instead of using an event's modifiers, so the override can also be
// checked when no input event is at hand, such as after a move of the cell iterator. Space is not
// among the modifiers and is asked for separately.
void SP_ScenePlanningToolManager::ReadKeyboard(PL_KeyModifiers& modifiers, bool& spaceDown) const {
    modifiers = PL_KeyModifiers(true);
    spaceDown = PL_IsSpaceKeyDown();
}

// Puts a temporary tool on top while certain keys are held and takes it off when they are
// released. Returns true when it did either. A busy tool blocks both, so a key pressed or released
// in mid-gesture takes effect at the next call after the gesture.
bool SP_ScenePlanningToolManager::UpdateToolOverride() {
    if (m_currentTool != nullptr && m_currentTool->IsBusy()) return false;
    PL_KeyModifiers keys;
    bool space = false;
    ReadKeyboard(keys, space);
    std::int32_t overrideId = 0;
    // Control with Space gives zoom, with or without Alt; Space alone gives the hand; Control
    // alone gives the select tool. Shift rules out all three, and any other combination leaves the
    // id at 0, meaning no override.
    if (keys.IsControlDown() && space && !keys.IsShiftDown())
        overrideId = kSceneZoomTool;
    else if (space && !keys.IsControlDown() && !keys.IsAltDown() && !keys.IsShiftDown())
        overrideId = kSceneHandTool;
    else if (keys.IsControlDown() && !keys.IsAltDown() && !space && !keys.IsShiftDown())
        overrideId = kSelectTool;
    // An override that is not available counts as no override. With a transform tool chosen,
    // holding Control therefore leaves that tool in place, and changing from Control with Space to
    // Control alone ends the zoom.
    SP_SceneToolInterface* overrideTool = overrideId != 0 && IsToolAvailable(overrideId) ? GetTool(overrideId) : nullptr;
    if (overrideTool != nullptr) {
        // The keys are still held from an earlier call, so the tool must not be suspended a second
        // time.
        if (overrideTool == m_currentTool) return false;
        // m_currentToolId is deliberately left alone in this branch: it is what the way back uses
        // to find the chosen tool. The tool being covered gets OnSuspend, not OnDeactivate.
        m_overrideActive = true;
        m_selectedTool = m_currentTool;
        if (m_selectedTool != nullptr) m_selectedTool->OnSuspend();
        m_currentTool = overrideTool;
        overrideTool->SetSettings(m_settings);
        RedrawViews();
        return true;
    }
    if (m_overrideActive) {
        // The suspended tool is resumed first; then the chosen id is set again, which cancels and
        // deactivates the override tool and activates the chosen one.
        if (m_selectedTool != nullptr) m_selectedTool->OnResume();
        (void)SetCurrentTool(m_currentToolId);
        RedrawViews();
        m_overrideActive = false;
        return true;
    }
    return false;
}

void SP_ScenePlanningToolManager::RedrawViews() {
    for (CSceneViewInterface* view : {m_topView, m_sideView, m_cameraView})
        if (view != nullptr) view->Refresh();
}

// Chooses the next available tool of a group. With the group {rotate, skew}, rotate current and
// the manager active, start is 0 and advance 1, so the one index tried is (0 + 1 + 0) % 2 = 1,
// skew. From skew, (1 + 1 + 0) % 2 = 0 leads back to rotate.
void SP_ScenePlanningToolManager::CycleToolGroup(SP_ToolGroup& group) {
    const auto count = static_cast<std::int32_t>(group.ids.size());
    if (count == 0) return;
    std::int32_t start = 0;
    std::int32_t advance = 0;
    const auto found = std::find(group.ids.begin(), group.ids.end(), m_currentToolId);
    if (found != group.ids.end()) {
        start = static_cast<std::int32_t>(found - group.ids.begin());
        // An inactive manager does not step on: the first command brings its current tool back,
        // and the next one moves to its neighbour.
        advance = m_active ? 1 : 0;
    } else if (group.lastId != 0) {
        // Coming from a tool outside the group, the search starts at the group's remembered tool,
        // or at the first one when that id is no longer in the group.
        const auto last = std::find(group.ids.begin(), group.ids.end(), group.lastId);
        start = last != group.ids.end() ? static_cast<std::int32_t>(last - group.ids.begin()) : 0;
    }
    // When stepping on, the current tool is left out of the round, so nothing changes if no other
    // tool of the group is available.
    for (std::int32_t i = 0; i < count - advance; ++i) {
        const std::int32_t id = group.ids[static_cast<std::size_t>((start + advance + i) % count)];
        if (!IsToolAvailable(id)) continue;
        if (id != 0) (void)SetCurrentTool(id);
        return;
    }
}

void SP_ScenePlanningToolManager::PickForTool(SP_ToolContext& /*ctx*/, SP_SceneToolInterface& tool, UT_Point position,
                                              bool widePick) {
    // No active view counts as picking nothing. Either way the tool is told of the result first
    // and of the changed selection afterwards, so it can rely on the pick having been handled.
    SP_PickableObj* picked = m_activeView != nullptr ? m_activeView->Pick(position, widePick) : nullptr;
    if (picked != nullptr)
        tool.VisitPickable(*picked);
    else
        tool.OnPickNothing();
    tool.NotifySelectionChanged();
}

void SP_ScenePlanningToolManager::CancelGesture() {
    // Reaches the tool on top only; a tool suspended under an override is not told.
    if (m_currentTool != nullptr) m_currentTool->CancelGesture(*m_toolContext);
}

// ---- Input.

bool SP_ScenePlanningToolManager::OnPointerEvent(std::int32_t kind, PL_KeyModifiers modifiers, const UT_Point* points,
                                                 const float* pressures, std::int32_t count,
                                                 const PL_WindowRef& /*window*/) {
    (void)UpdateToolOverride();
    // Tested after the override check, so held keys still change the tool when the event itself is
    // refused. From here on there is at least one point, which the accesses to points[0] and
    // points[count - 1] need.
    if (m_currentTool == nullptr || m_suspended || points == nullptr || count <= 0) return false;
    static constexpr float kNoPressure = 1.0f;
    // The substitute is a single value, so only pressure[0] may be read through this pointer.
    // Drags hand the tool the original array instead, and a tool must expect it to be null there.
    const float* pressure = pressures != nullptr ? pressures : &kNoPressure;
    SP_ToolContext& ctx = *m_toolContext;
    // Points run from oldest to newest, so the last one is where the pointer is now.
    m_lastPointer = points[count - 1];
    // A drag begins once the pointer has left a circle around the press point, compared in squares
    // to avoid a root: a move by 3 and 4 gives 9 + 16 = 25 to hold against kDragRadiusSquared. It
    // then stays a drag until the next press, even if the pointer returns. Moves inside the circle
    // are dropped, not delivered later.
    if (kind == kDrag && !m_dragStarted) {
        const std::int32_t dx = points[count - 1].x - m_pressPoint.x;
        const std::int32_t dy = points[count - 1].y - m_pressPoint.y;
        if (dx * dx + dy * dy > kDragRadiusSquared) m_dragStarted = true;
    }
    bool redraw = true;
    switch (kind) {
    case kPress:
        m_pressPoint = points[0];
        m_dragStarted = false;
        m_buttonDown = true;
        m_currentTool->OnPointerPress(ctx, modifiers, points[0], pressure[0]);
        break;
    case kRelease:
        // Cleared before the tool is called, so IsButtonDown is already false inside its
        // OnPointerRelease.
        m_buttonDown = false;
        // The tool ends its gesture first. The override check after it then picks up keys that
        // changed while the tool was busy.
        m_currentTool->OnPointerRelease(ctx, modifiers, points[0]);
        (void)UpdateToolOverride();
        break;
    case kDrag:
        if (m_dragStarted) m_currentTool->OnPointerDrag(ctx, modifiers, points, pressures, count);
        // Moving with the hand or zoom tool does not redraw all views from here. The id catches
        // the tool when it was chosen, the pointer when it is an override: with rotate chosen and
        // Space held, the id is still that of rotate.
        redraw = m_currentToolId != kSceneHandTool && m_currentToolId != kSceneZoomTool &&
                 m_currentTool != GetTool(kSceneHandTool) && m_currentTool != GetTool(kSceneZoomTool);
        break;
    case kDoubleClick:
        m_currentTool->OnPointerDoubleClick(ctx, modifiers, points[0]);
        break;
    case 4:
        m_currentTool->OnPointerKind4(ctx, modifiers, points[0]);
        break;
    // An unknown kind reaches no tool, but it still redraws and is reported as handled.
    default:
        break;
    }
    if (redraw) RedrawViews();
    return true;
}

bool SP_ScenePlanningToolManager::IsButtonDown() const { return m_buttonDown; }

bool SP_ScenePlanningToolManager::OnKeyPress(int key, int autoRepeat) {
    (void)UpdateToolOverride();
    if (m_currentTool == nullptr) return false;
    // The override check above may have changed the tool, so the key goes to whichever tool is on
    // top now.
    const bool used = m_currentTool->OnKeyPress(*m_toolContext, key, autoRepeat != 0);
    if (used) RedrawViews();
    return used;
}

bool SP_ScenePlanningToolManager::OnKeyRelease(int key) {
    (void)UpdateToolOverride();
    bool used = false;
    // Key releases are forwarded only while one of the two transform tools is the chosen one. The
    // views are redrawn below even if no tool used the key, unlike after a key press.
    if (m_currentTool != nullptr && (m_currentToolId == kTransformTool || m_currentToolId == kStaticTransformTool))
        used = m_currentTool->OnKeyRelease(*m_toolContext, key);
    RedrawViews();
    return used;
}

// Works out the cursor for a position and remembers it in m_shownCursorId. Without an active view
// both the last pointer position and the shown cursor stay as they are.
void SP_ScenePlanningToolManager::UpdateCursor(UT_Point point) {
    if (m_activeView == nullptr) return;
    m_lastPointer = point;
    std::int32_t id = 1;
    if (m_currentTool != nullptr && !m_suspended) {
        // A busy tool is asked by position alone, which spares the pick during a gesture.
        // Otherwise the tool gets the object under the pointer, picked with the wide option, and
        // this is null over empty space.
        if (m_currentTool->IsBusy())
            id = m_currentTool->GetCursorId(*m_toolContext, point);
        else
            id = m_currentTool->GetCursorIdForPick(*m_toolContext, m_activeView->Pick(point, true));
    }
    m_shownCursorId = id;
    if (sp_manager::g_cursorSetter != nullptr) sp_manager::g_cursorSetter(id, m_activeView);
}

// ---- Notifications.

void SP_ScenePlanningToolManager::NotifyModelChanged() {
    // During an override both tools hear of the change, so the suspended one is not out of date
    // when it returns. The flag tells each tool whether it is the suspended one.
    if (m_currentTool != nullptr) m_currentTool->OnModelChanged(*m_toolContext, false);
    if (m_overrideActive && m_selectedTool != nullptr) m_selectedTool->OnModelChanged(*m_toolContext, true);
}

void SP_ScenePlanningToolManager::OnCellIteratorChanged(const AS_CellIteratorObserverData& data) {
    if (data.code == AS_CellIteratorObserverData::kMoved) {
        SP_SceneToolInterface* before = m_currentTool;
        // Skipped during an override, because SetCurrentTool would end it while the keys are still
        // held.
        if (!m_overrideActive) {
            std::int32_t id = m_currentToolId;
            // Static transform and shadow stand in for each other: selecting only effect levels
            // turns the first into the second, and any other selection turns it back. Other tools
            // keep their id, and setting an unchanged id has no visible effect.
            const bool effects = sp_manager::currentMask() == sp_manager::kEffectMask;
            if (effects && id == kStaticTransformTool) id = kShadowTool;
            if (!effects && id == kShadowTool) id = kStaticTransformTool;
            (void)SetCurrentTool(id);
        }
        (void)UpdateToolOverride();
        NotifyModelChanged();
        if (m_currentTool != before) RedrawViews();
        return;
    }
    // A range test, so it depends on the order of the observer codes: a code added between these
    // two would notify the tools as well.
    if (data.code >= AS_CellIteratorObserverData::kRefresh && data.code <= AS_CellIteratorObserverData::kPlaybackStopped)
        NotifyModelChanged();
}

void SP_ScenePlanningToolManager::OnSceneChanged(const AS_DopeSheetUpdateData& data) {
    if (data.code == sp_manager::kIgnoredCode) return;
    if (data.kind == sp_manager::kLevelsChangedKind) {
        // Null when the changed object is not a level; a rename then does not count as a camera
        // rename.
        const auto* level = dynamic_cast<const AS_DopeSheetLevelObj*>(data.object);
        const bool cameraRenamed = data.code == AS_DopeSheetUpdateData::kCodeLevelRenamed && level != nullptr &&
                                   level->GetKind() == AS_DopeSheetLevelObj::kCamera;
        // The chooser keeps plain camera pointers, so it has to be rebuilt when levels go, or an
        // entry could refer to a removed camera. A rename matters only for cameras, as no other
        // level's name is listed.
        if (data.code == AS_DopeSheetUpdateData::kCodeLevelRemoved ||
            data.code == AS_DopeSheetUpdateData::kCodeLevelsAdded ||
            data.code == AS_DopeSheetUpdateData::kCodeLevelCreated || cameraRenamed)
            OnDropdownCameraList();
        return;
    }
    const bool cells = data.kind == sp_manager::kCellsChangedKind &&
                       (data.code == AS_DopeSheetUpdateData::kCodeCellsChanged ||
                        data.code == AS_DopeSheetUpdateData::kCodeCellsRemoved);
    if (!cells && data.kind != sp_manager::kTransformChangedKind) return;
    // The tools take in the change before a camera is shown, since ShowCamera redraws the views
    // with them.
    NotifyModelChanged();
    auto* level = dynamic_cast<AS_DopeSheetLevelObj*>(data.object);
    if (data.code == sp_manager::kShowCameraCode && level != nullptr && level->GetKind() == AS_DopeSheetLevelObj::kCamera)
        ShowCamera(level);
}

void SP_ScenePlanningToolManager::ShowCamera(AS_DopeSheetLevelObj* camera) {
    // The level's kind is not enough here: the projection needs the camera class itself, and an
    // object of another class is ignored.
    auto* level = dynamic_cast<AS_CameraLevelObj*>(camera);
    if (level == nullptr) return;
    for (CSceneViewInterface* view : {m_cameraView, m_topView, m_sideView}) {
        VL_View* projection = view != nullptr ? view->GetView() : nullptr;
        // All three views are given the same camera before the chooser is rebuilt and the views
        // are redrawn.
        if (projection != nullptr) projection->SetCameraElement(level);
    }
    OnDropdownCameraList();
    RedrawViews();
}

// ---- Tool selection.

std::int32_t SP_ScenePlanningToolManager::GetActiveCanvasViewType() const {
    // Asks the application for the focused view, which need not be this manager's m_activeView.
    // Returns 0 when there is no application interface, no focused view or no projection.
    CCanvasViewInterface* view = g_AppCommandInterface != nullptr ? g_AppCommandInterface->GetFocusedCanvasView() : nullptr;
    VL_View* projection = view != nullptr ? view->GetView() : nullptr;
    return projection != nullptr ? projection->GetViewType() : 0;
}

bool SP_ScenePlanningToolManager::IsDrawingViewActive() const {
    return GetActiveCanvasViewType() == VL_View::kDrawingView;
}

void SP_ScenePlanningToolManager::SelectTool(std::int32_t id) {
    // Activation comes first, so the partner has been told to stand down before the tool starts.
    // The override check follows because keys may still be held: choosing rotate with Control down
    // puts the select tool on top at once.
    SetActive(true);
    (void)SetCurrentTool(id);
    (void)UpdateToolOverride();
    RedrawViews();
}

void SP_ScenePlanningToolManager::UpdateTool(GUT_CmdUI* ui, std::int32_t id, bool setsEnabled) const {
    if (ui == nullptr) return;
    // Has to precede the final SetCheck, which reads ui->enabled and leaves a disabled button
    // unchecked. The zoom and hand tools pass false for setsEnabled, so their enabled state is
    // left as it is over a drawing view.
    if (setsEnabled) ui->Enable(!IsDrawingViewActive());
    // The shadow tool has no button of its own here; it shows as static transform, whose command
    // also selects it when effects are selected.
    const bool current = id == kStaticTransformTool
                             ? (m_currentToolId == kStaticTransformTool || m_currentToolId == kShadowTool)
                             : m_currentToolId == id;
    if (!setsEnabled) {
        (void)ui->SetCheck(m_active && current, true);
        return;
    }
    (void)ui->SetCheck(m_active && IsToolAvailable(m_currentToolId) && ui->enabled && current, true);
}

void SP_ScenePlanningToolManager::OnSceneSelectTool() {
    // The select tool is not available while a transform tool is current, which keeps the
    // Control override away from them; choosing it there would leave no tool current.
    if (!IsToolAvailable(kSelectTool)) return;
    SelectTool(kSelectTool);
}
void SP_ScenePlanningToolManager::OnTransformTool() { SelectTool(kTransformTool); }
// Makes the same choice between the two tools as OnCellIteratorChanged, so the tool fits the
// selection from the start instead of being swapped at the next move.
void SP_ScenePlanningToolManager::OnStaticTransformTool() {
    SelectTool(sp_manager::currentMask() == sp_manager::kEffectMask ? kShadowTool : kStaticTransformTool);
}
void SP_ScenePlanningToolManager::OnRotateTool() {
    // The same condition that disables the button in UpdateTool, tested again for a command that
    // arrives by another way.
    if (IsDrawingViewActive()) return;
    SelectTool(kRotateTool);
}
void SP_ScenePlanningToolManager::OnScaleTool() { SelectTool(kScaleTool); }
void SP_ScenePlanningToolManager::OnSkewTool() {
    if (IsDrawingViewActive()) return;
    SelectTool(kSkewTool);
}
void SP_ScenePlanningToolManager::OnMotionTool() { SelectTool(kMotionTool); }
void SP_ScenePlanningToolManager::OnSceneZoomTool() { SelectTool(kSceneZoomTool); }
void SP_ScenePlanningToolManager::OnSceneGrabberTool() { SelectTool(kSceneHandTool); }

void SP_ScenePlanningToolManager::OnUpdateSceneSelectTool(GUT_CmdUI* ui) { UpdateTool(ui, kSelectTool, true); }
void SP_ScenePlanningToolManager::OnUpdateTransformTool(GUT_CmdUI* ui) { UpdateTool(ui, kTransformTool, true); }
void SP_ScenePlanningToolManager::OnUpdateStaticTransformTool(GUT_CmdUI* ui) {
    UpdateTool(ui, kStaticTransformTool, true);
}
void SP_ScenePlanningToolManager::OnUpdateRotateTool(GUT_CmdUI* ui) { UpdateTool(ui, kRotateTool, true); }
void SP_ScenePlanningToolManager::OnUpdateScaleTool(GUT_CmdUI* ui) { UpdateTool(ui, kScaleTool, true); }
void SP_ScenePlanningToolManager::OnUpdateSkewTool(GUT_CmdUI* ui) { UpdateTool(ui, kSkewTool, true); }
void SP_ScenePlanningToolManager::OnUpdateMotionTool(GUT_CmdUI* ui) { UpdateTool(ui, kMotionTool, true); }
void SP_ScenePlanningToolManager::OnUpdateSceneZoomTool(GUT_CmdUI* ui) { UpdateTool(ui, kSceneZoomTool, false); }
void SP_ScenePlanningToolManager::OnUpdateSceneGrabberTool(GUT_CmdUI* ui) { UpdateTool(ui, kSceneHandTool, false); }

void SP_ScenePlanningToolManager::OnCycleRotate() {
    // Cycling must come before activation, because CycleToolGroup reads m_active. In the opposite
    // order, the first use from an inactive state would skip past the current tool instead of
    // bringing it back.
    CycleToolGroup(m_toolGroups.front());
    SetActive(true);
}

// ---- Camera chooser.

void SP_ScenePlanningToolManager::SetCameraList(CameraListWidgetIntr* list) {
    // Cuts only the connections from the old list to this manager; other receivers of the list
    // keep theirs.
    if (m_cameraList != nullptr) disconnect(m_cameraList, nullptr, this, nullptr);
    m_cameraList = list;
    if (list != nullptr)
        connect(list, &CameraListWidgetIntr::selectionChanged, this,
                &SP_ScenePlanningToolManager::OnSelectionChangedCameraList);
    OnDropdownCameraList();
}

// Makes the camera of the chosen row the scene's current one through the command history, so the
// choice can be undone.
void SP_ScenePlanningToolManager::OnSelectionChangedCameraList() {
    if (m_cameraList == nullptr || m_project == nullptr) return;
    CDopeSheetObj* scene = m_project->GetCurrentScene();
    const int index = m_cameraList->CurrentIndex();
    // The index may be -1 when nothing is selected, or beyond the entries while the list is being
    // refilled.
    if (scene == nullptr || index < 0 || index >= static_cast<int>(m_cameraEntries.size())) return;
    AS_CameraLevelObj* camera = m_cameraEntries[static_cast<std::size_t>(index)];
    AS_CameraLevelObj* current = scene->GetCurrentCamera();
    // Choosing the camera that is already current adds no undo step. This also stops a rebuild
    // that selects the current camera's row from issuing a command.
    if (camera == nullptr || camera == current || m_project->GetCommandHistory() == nullptr) return;
    // An old id of -1 stands for a scene that had no current camera.
    DC_SetCurrentCameraCommand command(m_project, scene->GetNumber(), current != nullptr ? current->GetId() : -1,
                                       camera->GetId());
    (void)m_project->GetCommandHistory()->Execute(command, DC_GetCameraChangeLabel());
}

void SP_ScenePlanningToolManager::OnSelectCurrentCamera() {
    // The default camera is excluded here and in the matching update handler, so the command
    // applies only to a camera other than that one.
    const CDopeSheetObj* scene = m_project != nullptr ? m_project->GetCurrentScene() : nullptr;
    if (scene == nullptr || scene->GetCurrentCamera() == nullptr || scene->GetCurrentCamera() == scene->GetDefaultCamera())
        return;
    AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
    cells.SelectLevel(*scene->GetCurrentCamera());
    // Sent as a move, the code on which observers such as OnCellIteratorChanged match their tool
    // to the new selection.
    cells.NotifyObservers(this, {AS_CellIteratorObserverData::kMoved, -1});
}

void SP_ScenePlanningToolManager::OnUpdateSelectCurrentCamera(GUT_CmdUI* ui) {
    if (ui == nullptr) return;
    const CDopeSheetObj* scene = m_project != nullptr ? m_project->GetCurrentScene() : nullptr;
    ui->Enable(scene != nullptr && scene->GetCurrentCamera() != scene->GetDefaultCamera());
}

// ---- View options.

void SP_ScenePlanningToolManager::UpdateOption(GUT_CmdUI* ui, bool on, const char* feature, const char* onFormat,
                                               const char* offFormat) {
    if (ui == nullptr) return;
    (void)ui->SetCheck(on, false);
    // The label names what the command will do next, not the present state: while the pivot path
    // is shown, the hide format is filled with the localized name of the pivot path.
    ui->text = UT_FormatWString(UT_GetLocalizedString(on ? onFormat : offFormat), UT_GetLocalizedString(feature));
}

namespace sp_manager {

// The state formats of the view options' labels.
constexpr const char* kHide = "IDS_COMMON_SHOWHIDE_HIDE";
constexpr const char* kShow = "IDS_COMMON_SHOWHIDE_SHOW";

}  // namespace sp_manager

void SP_ScenePlanningToolManager::OnShowAllPegs() {
    if (m_settings == nullptr) return;
    m_settings->SetShowAllPegs(!m_settings->IsShowAllPegs());
    RedrawViews();
}

void SP_ScenePlanningToolManager::OnUpdateShowAllPegs(GUT_CmdUI* ui) {
    // Sets only the check mark; this option's label does not change with its state.
    if (ui != nullptr && m_settings != nullptr) (void)ui->SetCheck(m_settings->IsShowAllPegs(), true);
}

void SP_ScenePlanningToolManager::OnShowPivotPath() {
    if (m_settings == nullptr) return;
    m_settings->SetShowPivotPath(!m_settings->IsShowPivotPath());
    RedrawViews();
}

void SP_ScenePlanningToolManager::OnUpdateShowPivotPath(GUT_CmdUI* ui) {
    if (m_settings != nullptr)
        UpdateOption(ui, m_settings->IsShowPivotPath(), "IDS_VIEWPEGS_PIVOTPATH", sp_manager::kHide, sp_manager::kShow);
}

void SP_ScenePlanningToolManager::OnShowPegGhosts() {
    if (m_settings == nullptr) return;
    m_settings->SetShowPegGhosts(!m_settings->IsShowPegGhosts());
    RedrawViews();
}

void SP_ScenePlanningToolManager::OnUpdateShowPegGhosts(GUT_CmdUI* ui) {
    if (m_settings != nullptr)
        UpdateOption(ui, m_settings->IsShowPegGhosts(), "IDS_VIEWPEGS_GHOSTS", sp_manager::kHide, sp_manager::kShow);
}

void SP_ScenePlanningToolManager::OnShowElementsArms() {
    if (m_settings == nullptr) return;
    m_settings->SetShowElementsArms(!m_settings->IsShowElementsArms());
    RedrawViews();
}

void SP_ScenePlanningToolManager::OnUpdateShowElementsArms(GUT_CmdUI* ui) {
    if (m_settings != nullptr)
        UpdateOption(ui, m_settings->IsShowElementsArms(), "IDS_VIEWPEGS_ARMS", sp_manager::kHide, sp_manager::kShow);
}

void SP_ScenePlanningToolManager::OnUpdateShowPivotPathMenu(GUT_CmdUI* ui) {
    OnUpdateShowPivotPath(ui);
    // Must follow the call above, which sets the check as well as the text. In the menu the
    // wording alone tells the state, so the mark is taken off again.
    if (ui != nullptr) (void)ui->SetCheck(false, false);
}

void SP_ScenePlanningToolManager::OnUpdateShowPegGhostsMenu(GUT_CmdUI* ui) {
    OnUpdateShowPegGhosts(ui);
    if (ui != nullptr) (void)ui->SetCheck(false, false);
}

void SP_ScenePlanningToolManager::OnUpdateShowElementsArmsMenu(GUT_CmdUI* ui) {
    OnUpdateShowElementsArms(ui);
    if (ui != nullptr) (void)ui->SetCheck(false, false);
}

void SP_ScenePlanningToolManager::OnShowFrames() {
    if (m_settings == nullptr) return;
    m_settings->SetShowFrames(!m_settings->IsShowFrames());
    RedrawViews();
}

void SP_ScenePlanningToolManager::OnUpdateShowFrames(GUT_CmdUI* ui) {
    if (m_settings != nullptr)
        UpdateOption(ui, m_settings->IsShowFrames(), "IDS_VIEWPEGS_FRAMES", sp_manager::kHide, sp_manager::kShow);
}

void SP_ScenePlanningToolManager::OnDisableAllEffects() {
    if (m_settings == nullptr) return;
    m_settings->SetDisableAllEffects(!m_settings->IsDisableAllEffects());
    RedrawViews();
}

void SP_ScenePlanningToolManager::OnUpdateDisableAllEffects(GUT_CmdUI* ui) {
    // The option is on when effects are off, so the on state takes the enable wording.
    if (m_settings != nullptr)
        UpdateOption(ui, m_settings->IsDisableAllEffects(), "IDS_VIEWEFFECTS_EFFECTSENABLEDISABLE",
                     "IDS_COMMON_ENABLEDISABLE_ENABLE", "IDS_COMMON_ENABLEDISABLE_DISABLE");
}

void SP_ScenePlanningToolManager::OnPegOnlyMode() {
    if (m_settings != nullptr) m_settings->SetPegOnlyMode(!m_settings->IsPegOnlyMode());
}

void SP_ScenePlanningToolManager::OnUpdatePegOnlyMode(GUT_CmdUI* ui) {
    // As with the show options, the on state takes the wording for turning it off.
    if (m_settings != nullptr)
        UpdateOption(ui, m_settings->IsPegOnlyMode(), "IDS_TOOLSPEG_PEGONLYMODE", "IDS_COMMON_TURNONOFF_OFF",
                     "IDS_COMMON_TURNONOFF_ON");
}

// Rebuilds the chooser from the scene: the default camera first, then the camera levels in the
// order the column walk finds them. With no list or no scene, the entries are left empty.
void SP_ScenePlanningToolManager::OnDropdownCameraList() {
    // Emptied before the widget, so a selection signal raised by Clear finds no entry and changes
    // no camera.
    m_cameraEntries.clear();
    if (m_cameraList == nullptr) return;
    m_cameraList->Clear();
    const CDopeSheetObj* scene = m_project != nullptr ? m_project->GetCurrentScene() : nullptr;
    if (scene == nullptr) return;
    AS_CameraLevelObj* current = scene->GetCurrentCamera();
    int selected = 0;
    // Adds one row and one entry together, which keeps their indexes equal. With a default camera
    // and two camera levels, the last of them current, the third call finds three entries and sets
    // selected to 3 - 1 = 2.
    const auto add = [&](AS_CameraLevelObj* camera) {
        m_cameraList->AddItem(camera->GetName());
        m_cameraEntries.push_back(camera);
        if (camera == current) selected = static_cast<int>(m_cameraEntries.size()) - 1;
    };
    if (AS_CameraLevelObj* camera = scene->GetDefaultCamera()) add(camera);
    // A copy of the current cell walks the columns, so the user's selection stays.
    AS_CellIterator columns(AS_CellIteratorObservable::GetGlobal());
    // Selecting everything affects only the copy. Columns that are not cameras give null and are
    // skipped, so they take up no row.
    if (columns.SelectAll(true) && columns.FirstSelectedColumn()) {
        do {
            if (AS_CameraLevelObj* camera = columns.GetCurrentCameraLevel()) add(camera);
        } while (columns.NextSelectedColumn());
    }
    // Row 0 is selected when the current camera is not among the entries.
    m_cameraList->SetCurrentIndex(selected);
}
