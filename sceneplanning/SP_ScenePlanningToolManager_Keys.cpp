// The tool manager's key commands: the add-keyframe slots, the function flags the timeline asks
// for, and the element and peg flips.
#include "sceneplanning/SP_ScenePlanningToolManager.h"

#include "commands/DC_ElementChange.h"
#include "commands/DC_PegChange.h"
#include "commands/DC_UpdateElementCommand.h"
#include "commands/DC_UpdatePegCommand.h"
#include "commands/SP_KeyframeCommands.h"
#include "commands/SP_ToolContext.h"
#include "drawing/render/GR_CanvasObjList.h"
#include "scene/AS_BaseLevelElement.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "functions/C3DFunctionPoint.h"
#include "functions/CFunctionBase.h"
#include "functions/CFunctionPoint.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_ComplexCommand.h"
#include "platform/UT_LocalizedString.h"

#include <cmath>

namespace sp_manager_keys {

// The label of the add-keyframe step, as it stands (not a resource key).
constexpr char16_t kAddKeyframeLabel[] = u"Add Keyframe";

// Turns the current tool and the current cell into keyframe and flip edits that land in the
// project's command history. Adding keyframes picks the functions by tool id and records a single
// group. A flip tries its targets in order: a change of the current element, then the transform
// tool's own flip, then a negated scale key on the current peg. The cell comes from a global
// observable that may be null, so each user of it checks before reading.
bool isTransformTool(std::int32_t id) {
    return id == SP_ScenePlanningToolManager::kTransformTool || id == SP_ScenePlanningToolManager::kStaticTransformTool;
}

AS_CellIteratorObservable* cell() { return AS_CellIteratorObservable::FindGlobal(); }

// Whether every selected column is a peg or a peg's child.
bool selectionIsPegsOrTheirChildren(const AS_CellIteratorObservable& current) {
    // Walks with a local iterator built from the current cell. With no column selected the loop
    // does not run and the answer is true.
    AS_CellIterator walk(current);
    const AS_CompositionOrder* order = walk.GetCompositionOrder();
    if (order == nullptr) return false;
    for (const std::int32_t column : walk.GetSelection().GetColumns()) {
        const AS_DopeSheetLevelObj* level = order->GetViewLevel(AS_ViewPosition{walk.GetSelectionViewKind(), column});
        if (level == nullptr) return false;
        if (level->GetKind() == AS_DopeSheetLevelObj::kPeg) continue;
        // A column that is not a peg passes only through its direct parent; a peg further up the
        // chain does not count.
        const AS_DopeSheetLevelObj* parent = order->GetParentLevel(*level);
        if (parent == nullptr || parent->GetKind() != AS_DopeSheetLevelObj::kPeg) return false;
    }
    return true;
}

}  // namespace sp_manager_keys

namespace keyHelpers = sp_manager_keys;

void SP_ScenePlanningToolManager::GetKeyframeFunctionFlags(bool& motion, bool& scale, bool& rotation,
                                                           bool& skew) const {
    // Each branch writes all four flags, so whatever the caller had in them is replaced.
    switch (m_currentToolId) {
    case kMotionTool: motion = true, scale = false, rotation = false, skew = false; return;
    case kScaleTool: motion = false, scale = true, rotation = false, skew = false; return;
    case kRotateTool: motion = false, scale = false, rotation = true, skew = false; return;
    case kSkewTool: motion = false, scale = false, rotation = false, skew = true; return;
    default: motion = scale = rotation = skew = true; return;
    }
}

void SP_ScenePlanningToolManager::AddKeyframe(bool left, bool right) {
    AS_CellIteratorObservable* current = keyHelpers::cell();
    if (current == nullptr || m_project == nullptr) return;
    const std::int32_t id = m_currentToolId;
    // The select and transform tools key all four functions; rotate, scale, motion and skew key
    // just their own. Any other id leaves all four false and ends at the test below.
    const bool both = id == kSelectTool || id == kTransformTool;
    const bool rotation = both || id == kRotateTool;
    const bool scale = both || id == kScaleTool;
    const bool motion = both || id == kMotionTool;
    const bool skew = both || id == kSkewTool;
    // A tool that keys no function adds nothing, and records no step.
    if (!rotation && !scale && !motion && !skew) return;
    std::int32_t frame = current->GetCurrentFrame();
    if (motion) {
        // While motion is keyed, a selected path point decides the frame instead of the current
        // cell. If that point is not a key frame the whole command stops, including the rotation,
        // scale and skew keys of the select and transform tools.
        if (const C3DFunctionPoint* point = current->GetSelectedPathPoint()) {
            if (!point->IsKeyFrame()) return;
            const AS_PegLevelBase* peg = current->GetCurrentPegBase();
            if (peg == nullptr) return;
            // Point frames count from the peg's start, and the fraction is dropped: a peg starting
            // at 10 with a point at 4.7 gives frame 14.
            frame = peg->GetStartFrame() + static_cast<std::int32_t>(std::trunc(point->GetFrame()));
        }
    }
    // Only the column of this cell is used; the frame was settled above.
    const AS_CellRef at = current->GetCurrentCellInView(AS_CellIterator::kGlobalViewKind);
    std::unique_ptr<UT_ComplexCommand> command =
        SP_AddKeyframes(frame, at.column, false, left, right, motion, rotation, scale, skew, false, false,
                        PR_Preferences::Instance().GetCreateConstantKeyFrame());
    // An empty group is dropped so that the history gets no step that changes nothing.
    if (command == nullptr || command->IsEmpty()) return;
    if (UT_CommandHistory* history = m_project->GetCommandHistory())
        history->Record(std::move(command), UT_String(keyHelpers::kAddKeyframeLabel));
}

// ---- Flips.

void SP_ScenePlanningToolManager::OnUpdateElementFlipVertical(GUT_CmdUI* ui) {
    if (ui == nullptr) return;
    const AS_CellIteratorObservable* current = keyHelpers::cell();
    const AS_DopeSheetLevelObj* level = current != nullptr ? current->GetCurrentLevel() : nullptr;
    // Stays false without a cell, without a level, and for a level that is neither an element nor
    // a peg.
    bool enabled = false;
    if (dynamic_cast<const AS_BaseLevelElement*>(level) != nullptr) {
        enabled = true;
    } else if (level != nullptr && level->GetKind() == AS_DopeSheetLevelObj::kPeg) {
        const GR_CanvasObjList* objects = m_toolContext->canvasObjects;
        const bool noCanvas = objects == nullptr || objects->GetCanvas() == nullptr;
        // A peg can be flipped unless a transform tool is current and there is no canvas. With the
        // rotate tool, for example, it is enabled even without one, because the flip then goes to
        // the peg's scale.
        enabled = !(keyHelpers::isTransformTool(m_currentToolId) && noCanvas);
    }
    ui->Enable(enabled);
}

void SP_ScenePlanningToolManager::OnUpdateElementFlipHorizontal(GUT_CmdUI* ui) { OnUpdateElementFlipVertical(ui); }

void SP_ScenePlanningToolManager::OnElementFlipVertical() {
    AS_CellIteratorObservable* current = keyHelpers::cell();
    if (current == nullptr || m_project == nullptr) return;
    CDopeSheetObj* scene = m_project->GetCurrentScene();
    AS_DopeSheetLevelObj* level = current->GetCurrentLevel();
    if (scene != nullptr && dynamic_cast<AS_BaseLevelElement*>(level) != nullptr) {
        DC_UpdateElementCommand command(m_project, level->GetId(), DC_ElementChange::kFlipVertical, ElementUpdateData{},
                                        UT_String(), scene->GetNumber());
        // An element flip runs through the history, so without a history nothing happens; the
        // return still keeps the peg branches from running.
        if (UT_CommandHistory* history = m_project->GetCommandHistory())
            (void)history->Execute(command, DC_UpdateElementCommand::GetLabel(DC_ElementChange::kFlipVertical));
        return;
    }
    // Flip is called last, after the cheaper conditions hold, and its answer matters: true means
    // the tool did the work, false falls through to the peg's scale key.
    if (keyHelpers::isTransformTool(m_currentToolId) && keyHelpers::selectionIsPegsOrTheirChildren(*current) &&
        m_currentTool != nullptr && m_currentTool->Flip(*m_toolContext, false, true))
        return;
    FlipPeg(true);
}

void SP_ScenePlanningToolManager::OnElementFlipHorizontal() {
    AS_CellIteratorObservable* current = keyHelpers::cell();
    if (current == nullptr || m_project == nullptr) return;
    CDopeSheetObj* scene = m_project->GetCurrentScene();
    AS_DopeSheetLevelObj* level = current->GetCurrentLevel();
    if (scene != nullptr && dynamic_cast<AS_BaseLevelElement*>(level) != nullptr) {
        DC_UpdateElementCommand command(m_project, level->GetId(), DC_ElementChange::kFlipHorizontal,
                                        ElementUpdateData{}, UT_String(), scene->GetNumber());
        if (UT_CommandHistory* history = m_project->GetCommandHistory())
            (void)history->Execute(command, DC_UpdateElementCommand::GetLabel(DC_ElementChange::kFlipHorizontal));
        return;
    }
    // The flag order is horizontal, then vertical, the reverse of the pair passed by the vertical
    // flip. A false answer again leads to FlipPeg.
    if (keyHelpers::isTransformTool(m_currentToolId) && m_currentTool != nullptr &&
        m_currentTool->Flip(*m_toolContext, true, false))
        return;
    FlipPeg(false);
}

void SP_ScenePlanningToolManager::FlipPeg(bool vertical) {
    AS_CellIteratorObservable* current = keyHelpers::cell();
    CDopeSheetObj* scene = m_project != nullptr ? m_project->GetCurrentScene() : nullptr;
    AS_PegLevelObj* level = current != nullptr ? current->GetCurrentPegLevel() : nullptr;
    AS_PegLevelBase* peg = level != nullptr ? AS_GetPegSide(level) : nullptr;
    if (scene == nullptr || peg == nullptr) return;
    // A vertical flip works on the Y scale and a horizontal one on the X scale; a peg without that
    // function is left alone.
    const CFunctionBase* function = vertical ? peg->GetScaleY() : peg->GetScaleX();
    if (function == nullptr) return;
    const std::int32_t frame = current->GetCurrentFrame();
    // The function is evaluated in frames counted from the peg's start. At frame 12 of a peg
    // starting at 10 it is read at 2, and a scale of 1.5 there becomes -1.5; flipping again at the
    // same frame brings back 1.5.
    const double value = -function->Evaluate(frame - peg->GetStartFrame());
    const auto local = static_cast<std::int32_t>(std::trunc(static_cast<double>(frame - peg->GetStartFrame())));
    // Local frames start at 0, so a pass length of 5 has its last frame at 4.
    const bool isLast = local == peg->GetPassLength() - 1;
    // The edit is made on a clone, so the peg's own function changes only through the update
    // command below.
    std::unique_ptr<CFunctionBase> copy = function->Clone(true);
    // A negative index means there is no key at this frame.
    const std::int16_t at = copy->GetKeyIndexAt(local);
    const CFunctionPoint* key = at >= 0 ? copy->GetKeys()[static_cast<std::size_t>(at)] : nullptr;
    if (key != nullptr) {
        (void)copy->SetKeyValue(key->GetIndex(), value);
    } else {
        // Only a new key takes its spline type and constancy from the preferences; for an existing
        // key just the value is set.
        const PR_Preferences& preferences = PR_Preferences::Instance();
        copy->AddKey(preferences.GetUseLinearSpline(), preferences.GetCreateConstantKeyFrame(), local, value, false);
    }
    auto complex = std::make_unique<UT_ComplexCommand>();
    PegUpdateData data;
    data.function = copy.release();  // the command owns it until it installs it
    data.keepEndAsIs = isLast;
    const DC_PegChange kind = vertical ? DC_PegChange::kScaleNSFunction : DC_PegChange::kScaleEWFunction;
    DC_UpdatePegCommand command(m_project, level->GetId(), kind, data, scene->GetNumber());
    // The update is executed here and the command it returns joins the group, which is why the
    // group is recorded below rather than executed.
    complex->Add(command.Execute());
    // Comes after the function update and goes into the same group, so one undo step covers both.
    complex->Add(DC_ExtendPegToFrame(*peg, local, m_project));
    if (UT_CommandHistory* history = m_project->GetCommandHistory())
        history->Record(std::move(complex),
                        UT_GetLocalizedString(vertical ? "IDS_SC_FLIP_VERTICAL" : "IDS_SC_FLIP_HORIZONTAL",
                                              "SceneCmd_Strings"));
}
