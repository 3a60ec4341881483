/*
 * Carries out the commands that move through levels, frames and drawings, and keeps the zoom and
 * hand tools the same in the drawing and scene views. The tool commands go to both tool managers
 * and then use ActivateTools to leave one of them active. The frame and drawing commands move the
 * global current cell, reselect it when the selection should follow, and then tell the observers
 * through NotifyCellMoved. The OnUpdate methods set whether a command is enabled, using the user
 * level and the last frame.
 */
#include "app/JyxNavigation.h"

#include "app/JyxApplication.h"
#include "app/JyxModelObservers.h"
#include "app/JyxPanelBuilder.h"
#include "platform/GUT_CmdUI.h"
#include "platform/UT_Config.h"
#include "render/views/CInteractivePlaybackControl.h"
#include "sceneplanning/SP_ScenePlanningToolManager.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/DS_BkgAutoExtention.h"
#include "timeline/TL_Selection.h"
#include "timeline/TL_SelectionCommands.h"
#include "timeline/TL_StrivelTimeline.h"
#include "tools/framework/DT_DrawingToolManager.h"

#include <functional>

namespace {

constexpr std::int32_t kHighestFrameNumber = 2;  // configuration number
constexpr std::int32_t kHandToolFlag = 45;       // the hand tool below the last user level
constexpr int kBeginnerLevel = 1;
constexpr int kIntermediateLevel = 2;
constexpr int kExpertLevel = 3;
// The beginner's animation has three frames.
constexpr std::int32_t kBeginnerLastFrame = 2;

std::int32_t HighestFrame() {
    const UT_Config* config = UT_Config::Instance();
    // Without a configuration the limit is 100000 frames.
    return config != nullptr ? config->GetInt(kHighestFrameNumber) : 100000;
}

}  // namespace

bool JyxNavigation::IsDrawingPointerDown() const {
    const DT_DrawingToolManager* tools = m_application.GetDrawingToolManager();
    // With no drawing tool manager the pointer counts as up, so navigation is not held back.
    return tools != nullptr && tools->IsButtonDown();
}

void JyxNavigation::NotifyCellMoved(bool selectionFollowed, AS_CellIteratorObserverInterface* sender) {
    // JyxModelObservers asks for the selection message on kMoved only, so a step that leaves the
    // selection behind is sent as kRefresh.
    AS_CellIteratorObservable::GetGlobal().NotifyObservers(
        sender, {selectionFollowed ? AS_CellIteratorObserverData::kMoved : AS_CellIteratorObserverData::kRefresh, -1});
}

// The timeline's next or previous element; nothing while the drawing tool holds the pointer.
void JyxNavigation::StepLevel(bool next) {
    TL_StrivelTimeline* timeline = m_application.GetPanelBuilder().GetTimeline();
    if (m_application.GetDocument() == nullptr || IsDrawingPointerDown() || timeline == nullptr) return;
    TL_StrivelLayerList& list = timeline->GetLayerList();
    // The layer list is rebuilt before the step and the views are refreshed after it, so the order
    // of these calls matters.
    list.Rebuild(true);
    if (next) TL_SelectionCommands::SelectNextLevel(list);
    else TL_SelectionCommands::SelectPreviousLevel(list);
    timeline->RefreshViews();
}

void JyxNavigation::OnGlobalNextLevel() { StepLevel(true); }
void JyxNavigation::OnGlobalPrevLevel() { StepLevel(false); }
void JyxNavigation::OnGlobalNextDopeSheetLevel() {}
void JyxNavigation::OnGlobalPrevDopeSheetLevel() {}

void JyxNavigation::ActivateTools(bool drawing) {
    DT_DrawingToolManager* drawingTools = m_application.GetDrawingToolManager();
    SP_ScenePlanningToolManager* sceneTools = m_application.GetSceneToolManager();
    // The two managers get opposite states, so at most one is made active here. A missing manager
    // does not keep the other from being set.
    if (drawingTools != nullptr) drawingTools->SetActive(drawing);
    if (sceneTools != nullptr) sceneTools->SetActive(!drawing);
}

namespace {

using DrawingCommand = void (DT_DrawingToolManager::*)();
using SceneCommand = void (SP_ScenePlanningToolManager::*)();
using DrawingEnabler = void (DT_DrawingToolManager::*)(GUT_CmdUI*);
using SceneEnabler = void (SP_ScenePlanningToolManager::*)(GUT_CmdUI*);

// Both views get the tool; the view that was active stays active.
void ChooseInBoth(DT_DrawingToolManager* drawing, SP_ScenePlanningToolManager* scene, DrawingCommand drawingCommand,
                  SceneCommand sceneCommand, const std::function<void(bool)>& activate) {
    bool wasDrawingActive = false;
    if (drawing != nullptr) {
        // Must be read before the command and the activation below, which makes the drawing tools
        // active whatever they were before.
        wasDrawingActive = drawing->IsActive();
        (drawing->*drawingCommand)();
        activate(true);
    }
    if (scene != nullptr) (scene->*sceneCommand)();
    // If the scene view was active, the drawing tools are active for a moment and activate(false)
    // hands control back. Without a scene manager they stay active.
    if (wasDrawingActive)
        activate(true);
    else if (scene != nullptr)
        activate(false);
}

// Enabled when either manager enables its tool; checked when either checks it.
void UpdateInBoth(GUT_CmdUI* ui, DT_DrawingToolManager* drawing, SP_ScenePlanningToolManager* scene,
                  DrawingEnabler drawingEnabler, SceneEnabler sceneEnabler) {
    if (ui == nullptr) return;
    // Each manager answers into an object of its own, so the second answer cannot overwrite the
    // first. Both start enabled, so a manager that does not touch the state counts as enabling its
    // tool. If the drawing side disables and the scene side enables, the command is enabled.
    GUT_CmdUI d;
    GUT_CmdUI s;
    if (drawing != nullptr) {
        d.Enable(true);
        (drawing->*drawingEnabler)(&d);
    }
    if (scene != nullptr) {
        s.Enable(true);
        (scene->*sceneEnabler)(&s);
    }
    ui->Enable(d.enabled || s.enabled);
    (void)ui->SetCheck(d.check || s.check, true);
}

}  // namespace

void JyxNavigation::OnZoomTool() {
    ChooseInBoth(m_application.GetDrawingToolManager(), m_application.GetSceneToolManager(),
                 &DT_DrawingToolManager::OnZoomTool, &SP_ScenePlanningToolManager::OnSceneZoomTool,
                 [this](bool drawing) { ActivateTools(drawing); });
}

void JyxNavigation::OnUpdateZoomTool(GUT_CmdUI* ui) const {
    UpdateInBoth(ui, m_application.GetDrawingToolManager(), m_application.GetSceneToolManager(),
                 &DT_DrawingToolManager::OnUpdateZoomTool, &SP_ScenePlanningToolManager::OnUpdateSceneZoomTool);
}

void JyxNavigation::OnGrabberTool() {
    // Level 3 always has the hand tool; other levels need the configuration flag, which counts as
    // off when it is not set. OnUpdateGrabberTool tests the same condition, and the two must stay
    // in step.
    if (m_application.GetUserLevel() != kExpertLevel && !UT_Config::FlagOr(kHandToolFlag, false)) return;
    ChooseInBoth(m_application.GetDrawingToolManager(), m_application.GetSceneToolManager(),
                 &DT_DrawingToolManager::OnGrabberTool, &SP_ScenePlanningToolManager::OnSceneGrabberTool,
                 [this](bool drawing) { ActivateTools(drawing); });
}

void JyxNavigation::OnUpdateGrabberTool(GUT_CmdUI* ui) const {
    if (ui == nullptr) return;
    if (m_application.GetUserLevel() != kExpertLevel && !UT_Config::FlagOr(kHandToolFlag, false)) {
        ui->Enable(false);
        return;
    }
    UpdateInBoth(ui, m_application.GetDrawingToolManager(), m_application.GetSceneToolManager(),
                 &DT_DrawingToolManager::OnUpdateGrabberTool, &SP_ScenePlanningToolManager::OnUpdateSceneGrabberTool);
}

// The drawing tools decide the next tool of the cycle and the scene tools copy it. Say the scene
// view is active with its zoom tool: the drawing tools are made active, the cycle moves them to
// the hand tool, the scene gets its grabber tool, and the last call makes the scene active again.
// If the cycle ends on any other tool, the scene keeps the one it has.
void JyxNavigation::OnCycleZoom() {
    DT_DrawingToolManager* drawing = m_application.GetDrawingToolManager();
    if (drawing == nullptr) return;
    SP_ScenePlanningToolManager* scene = m_application.GetSceneToolManager();
    // Taken before any switch below, since it decides which view is active at the end.
    const bool wasDrawingActive = drawing->IsActive();
    if (scene != nullptr && (scene->GetCurrentToolId() == SP_ScenePlanningToolManager::kSceneZoomTool ||
                             scene->GetCurrentToolId() == SP_ScenePlanningToolManager::kSceneHandTool))
        ActivateTools(true);
    drawing->OnCycleZoom();
    if (scene == nullptr) return;
    ActivateTools(true);  // the cycle made the drawing tools active
    if (drawing->GetCurrentToolId() == DT_DrawingToolManager::kZoomTool)
        scene->OnSceneZoomTool();
    else if (drawing->GetCurrentToolId() == DT_DrawingToolManager::kHandTool)
        scene->OnSceneGrabberTool();
    ActivateTools(wasDrawingActive);
}

void JyxNavigation::OnUpdateGlobalNextFrame(GUT_CmdUI* ui) const {
    // During playback the command's state is left untouched rather than disabled.
    if (ui == nullptr || m_application.IsPlaying()) return;
    const std::int32_t frame = AS_CellIteratorObservable::GetGlobal().GetCurrentFrame();
    // Frames count from 0, so with a limit of 100000 the command is disabled from frame 99999 on.
    if (frame + 1 >= HighestFrame()) {
        ui->Enable(false);
        return;
    }
    if (m_application.GetUserLevel() == kBeginnerLevel) {
        const std::int32_t last = DS_BkgAutoExtention::GetInstance().GetLastFrame();
        // With a last frame of 2, frames 0 and 1 allow a step and frame 2 does not. With a last
        // frame of 0, the step from 0 to 1 is allowed and then no further.
        ui->Enable(!(last < frame || frame == kBeginnerLastFrame));
    } else if (m_application.GetUserLevel() == kIntermediateLevel) {
        // One frame past the last can be reached: with a last frame of 5, the command is enabled
        // at 5 and disabled at 6.
        ui->Enable(frame <= DS_BkgAutoExtention::GetInstance().GetLastFrame());
    } else {
        ui->Enable(true);
    }
}

void JyxNavigation::OnGlobalNextFrame() {
    if (m_application.IsPlaying() || m_application.GetDocument() == nullptr || IsDrawingPointerDown()) return;
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    // In whole-column mode the selection is left alone, and the observers get a refresh instead of
    // a move.
    const bool selectionFollows = !cell.IsWholeColumnMode();
    // The result is ignored, so the observers are told even when NextFrame reports no move; the
    // other steps return early in that case.
    static_cast<void>(cell.NextFrame());
    if (selectionFollows) cell.SelectCurrentCell();
    NotifyCellMoved(selectionFollows, nullptr);
}

void JyxNavigation::OnUpdateGlobalPrevFrame(GUT_CmdUI* ui) const {
    if (ui == nullptr || m_application.IsPlaying()) return;
    const std::int32_t frame = AS_CellIteratorObservable::GetGlobal().GetCurrentFrame();
    // Only the first user level is stopped at frame 0; at the other levels the command stays
    // enabled.
    ui->Enable(!(m_application.GetUserLevel() == kBeginnerLevel && frame <= 0));
}

void JyxNavigation::OnGlobalPrevFrame() {
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    // The same limit as in OnUpdateGlobalPrevFrame, checked again so that a direct call cannot
    // take a beginner below frame 0.
    if ((m_application.GetUserLevel() == kBeginnerLevel && cell.GetCurrentFrame() == 0) ||
        m_application.GetDocument() == nullptr || IsDrawingPointerDown())
        return;
    const bool selectionFollows = !cell.IsWholeColumnMode();
    if (!cell.PrevFrame()) return;
    if (selectionFollows) cell.SelectCurrentCell();
    NotifyCellMoved(selectionFollows, nullptr);
}

void JyxNavigation::OnGlobalNextDrawing() {
    if (m_application.GetUserLevel() == kBeginnerLevel || m_application.GetDocument() == nullptr ||
        IsDrawingPointerDown())
        return;
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    // Asked before the move, because afterwards the current cell is a different one. A selection
    // of several cells, or one elsewhere, stays where it is.
    const bool selectionFollows = cell.IsSingleCell() && cell.IsCurrentCellSelected();
    // When NextDrawing reports no move, the selection is untouched and nobody is notified.
    if (!cell.NextDrawing()) return;
    if (selectionFollows) cell.SelectCurrentCell();
    // The drawing steps name the model observers as the sender, whereas the frame steps pass none.
    NotifyCellMoved(selectionFollows, &m_application.GetModelObservers());
}

void JyxNavigation::OnGlobalPrevDrawing() {
    if (m_application.GetUserLevel() == kBeginnerLevel || m_application.GetDocument() == nullptr ||
        IsDrawingPointerDown())
        return;
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    // As in OnGlobalNextDrawing, this has to be known before the current cell moves.
    const bool selectionFollows = cell.IsSingleCell() && cell.IsCurrentCellSelected();
    if (!cell.PrevDrawing()) return;
    if (selectionFollows) cell.SelectCurrentCell();
    NotifyCellMoved(selectionFollows, &m_application.GetModelObservers());
}
