// The scene views' edit commands on the points of a peg's motion path: copy, cut, paste and
// paste special of a point through the clipboard, deleting it, and stepping through the
// points; and the paste parts the motion tool's paste special combines.
#include "sceneplanning/SP_ScenePlanningToolManager.h"
#include "editing/TL_TimelineCommHandlerQTIntr.h"

#include "render/views/CPasteSpecialDialogs.h"
#include "render/views/SP_SplinePointClip.h"

#include "commands/DC_InteractiveCommand.h"
#include "commands/DC_SplineCommands.h"
#include "commands/SP_ToolContext.h"
#include "functions/C3DFunction.h"
#include "functions/C3DFunctionPoint.h"
#include "functions/CCatmullPoint.h"
#include "functions/CFunctionBase.h"
#include "gui/GUT_WaitCursor.h"
#include "persistence/DB_MemFile.h"
#include "persistence/PL_Clipboard.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_ComplexCommand.h"
#include "platform/UT_LocalizedString.h"

#include <utility>
#include <vector>

namespace sp_manager_points {

constexpr char kPointStrings[] = "SPT_Strings";

// The methods in this file read the selected peg and point from this global iterator at each call;
// none of them caches the selection between commands.
AS_CellIteratorObservable& cell() { return AS_CellIteratorObservable::GetGlobal(); }

// A null peg and a peg without a motion path both count as 0 points. Callers can therefore test an
// index against the count without a null check of their own, because no index passes when the
// count is 0.
std::int32_t pointCount(const AS_PegLevelBase* peg) {
    const C3DFunction* path = peg != nullptr ? peg->GetMotionPath() : nullptr;
    return path != nullptr ? static_cast<std::int32_t>(path->GetPoints().size()) : 0;
}

// Sets the enabled state and the text together, so a command's label matches its state. A null ui
// is ignored, which lets callers pass on what they were given.
void setLabel(GUT_CmdUI* ui, bool enabled, const char* key, const char* table = kPointStrings) {
    if (ui == nullptr) return;
    ui->Enable(enabled);
    ui->text = UT_GetLocalizedString(key, table);
}


// Gives nothing when the clipboard has no data in the spline point format; otherwise FromBytes
// decides what comes of the bytes. The span only borrows the memory of the local stream, so
// decoding has to finish before this function returns.
std::optional<SP_SplinePointClip> readClipboardPoint() {
    DB_MemFile stream;
    if (!PL_Clipboard::GetData(stream, PL_Clipboard::GetSplinePointFormat())) return std::nullopt;
    const auto* data = reinterpret_cast<const std::byte*>(stream.GetData());
    return SP_SplinePointClip::FromBytes(std::span<const std::byte>(data, static_cast<std::size_t>(stream.GetSize())));
}

// The point's scene frame (its frame along the path plus the peg's first frame).
std::int32_t absoluteFrame(const AS_PegLevelBase& peg, const C3DFunctionPoint& point) {
    // The cast drops any fraction before the start frame is added: a point at 4.6 on a peg that
    // starts at 10 gives 14. MakeSelectedPointClip does its own sum in double and keeps the
    // fraction.
    return static_cast<std::int32_t>(point.GetFrame()) + peg.GetStartFrame();
}

// Call it after the selection has changed, so that observers which read the iterator on this
// notice find the new point.
void notifySelection() {
    cell().NotifyObservers(nullptr, {AS_CellIteratorObserverData::kMoved, -1});
}

}  // namespace sp_manager_points

namespace pointHelpers = sp_manager_points;

// The kinds are compared for equality, not tested as bits, so a selection that holds a path point
// together with something else does not count. A true result also guarantees a current peg, which
// callers rely on when they use the peg without a null check.
bool SP_ScenePlanningToolManager::IsPointSelected() {
    return pointHelpers::cell().GetSelectedKinds() == AS_CellIterator::kPathPointMask && pointHelpers::cell().GetCurrentPegBase() != nullptr;
}

// The first and the last point of a path are excluded. With 4 points the indices 1 and 2 pass;
// with 2 points or fewer none does, since the index would have to be at least 1 and below count -
// 1.
bool SP_ScenePlanningToolManager::CanDeletePathPoint() {
    if (!IsPointSelected()) return false;
    const std::int32_t index = pointHelpers::cell().GetSelectedPathPointIndex();
    return index >= 1 && index < pointHelpers::pointCount(pointHelpers::cell().GetCurrentPegBase()) - 1;
}

// Serves both kinds of selection. Anything but a pure path point selection goes to the timeline's
// cell deletion, except in whole column mode, where nothing happens. OnUpdateClear branches on the
// same conditions, so change the two together.
void SP_ScenePlanningToolManager::DeletePointOrSelection(bool cutting) {
    if (pointHelpers::cell().GetSelectedKinds() != AS_CellIterator::kPathPointMask) {
        if (!pointHelpers::cell().IsWholeColumnMode() && m_timelineHandler != nullptr) m_timelineHandler->DeleteSelectedCells();
        return;
    }
    // The motion tool is fetched by its id rather than as the selected tool, so a point can be
    // deleted while another tool is active. The cutting flag is only passed on to it.
    if (SP_SceneToolInterface* motion = GetTool(kMotionTool)) motion->DeleteSelectedPoint(*m_toolContext, cutting);
}

// Samples the peg at the selected point's frame and packs the result as floats. It gives nothing
// when no point is selected, so CopyPoint needs no selection test of its own.
std::optional<SP_SplinePointClip> SP_ScenePlanningToolManager::MakeSelectedPointClip() {
    if (!IsPointSelected()) return std::nullopt;
    AS_PegLevelBase* peg = pointHelpers::cell().GetCurrentPegBase();
    const C3DFunctionPoint* point = pointHelpers::cell().GetSelectedPathPoint();
    if (point == nullptr) return std::nullopt;
    // The point counts frames from the start of the peg, while the getters below are asked in
    // scene frames. Point frame 5 on a peg that starts at 10 is sampled at 15.
    const double f = point->GetFrame() + peg->GetStartFrame();
    C3DPoint position;
    (void)peg->GetPosition(position, f);
    C3DPoint pivot;
    (void)peg->GetPivotPosition(pivot, f, true);
    SP_SplinePointClip clip;
    // Adding the offset frees the clip from this peg's own offset; PastePositionPart subtracts the
    // offset of the peg it pastes to. Position 3 with offset 2 is stored as 5, and on a peg with
    // offset 1 it becomes 4. Both sides must keep to this convention.
    clip.x = static_cast<float>(position.x + peg->GetOffsetX());
    clip.y = static_cast<float>(position.y + peg->GetOffsetY());
    clip.z = static_cast<float>(position.z + peg->GetOffsetZ());
    // Only Catmull points are asked for these three values. For any other kind of point the clip
    // keeps the values it was constructed with.
    if (const auto* catmull = dynamic_cast<const CCatmullPoint*>(point)) {
        clip.tension = catmull->GetTension();
        clip.continuity = catmull->GetContinuity();
        clip.bias = catmull->GetBias();
    }
    // The pivot is stored as the peg returned it, without the offset added to the position, and
    // PastePivotPart writes it back unchanged.
    clip.pivotX = static_cast<float>(pivot.x);
    clip.pivotY = static_cast<float>(pivot.y);
    clip.pivotZ = static_cast<float>(pivot.z);
    clip.rotation = static_cast<float>(peg->GetRotationAt(f));
    clip.scaleEW = static_cast<float>(peg->GetScaleXAt(f));
    clip.scaleNS = static_cast<float>(peg->GetScaleYAt(f));
    return clip;
}

// Returns before touching the clipboard when there is no clip, so earlier clipboard content
// survives a copy with no point selected.
void SP_ScenePlanningToolManager::CopyPoint() {
    const std::optional<SP_SplinePointClip> clip = MakeSelectedPointClip();
    if (!clip) return;
    // It has to be a named local: a temporary would be destroyed at the end of this statement
    // instead of at the end of the copy.
    const GUT_WaitCursor busy;
    const auto bytes = clip->ToBytes();
    DB_MemFile stream;
    stream.Write(bytes.data(), bytes.size());
    (void)PL_Clipboard::SetData(stream, PL_Clipboard::GetSplinePointFormat());
}

// With a dialog this is paste special and the user picks the parts; with a null dialog it is a
// plain paste using the selected tool's defaults. The method only gathers options and data, and
// the selected tool carries out the paste.
void SP_ScenePlanningToolManager::PastePathPoint(CPasteSpecialDlgIntr* dialog) {
    SP_SceneToolInterface* tool = GetSelectedTool();
    if (tool == nullptr || !IsPointSelected()) return;
    // The indices are shared with the paste parts below: 0 to 2 are position x, y and z, 3 to 5
    // tension, continuity and bias, 6 the pivot, 7 the rotation, 8 the east-west scale and 9 the
    // north-south scale. Renumbering one means changing every place that reads it.
    PasteOptions options{};
    if (dialog != nullptr) {
        const C3DFunctionPoint* point = pointHelpers::cell().GetSelectedPathPoint();
        dialog->Init(&options, pointHelpers::cell().GetCurrentPegBase(), point != nullptr && point->IsKeyFrame());
        // Any result other than 1 ends the command before the clipboard is read or the tool is
        // called.
        if (dialog->DoModal() != 1) return;
    } else {
        tool->GetPasteSpecialDefaults(options);
    }
    // Read after the dialog has closed, so the paste uses what the clipboard holds at that moment.
    // If no point can be read from it, the tool is not called.
    const std::optional<SP_SplinePointClip> clip = pointHelpers::readClipboardPoint();
    if (!clip) return;
    const auto bytes = clip->ToBytes();
    (void)tool->PasteSpecial(*m_toolContext, bytes, options, dialog != nullptr);
}

// ---- Paste parts.

void SP_ScenePlanningToolManager::SubmitPastePart(UT_ComplexCommand* group, std::unique_ptr<UT_Command> command) {
    // With a group the command is handed over and runs when the group does, so several parts can
    // form one step. Without a group it runs at once through the history as a step of its own. The
    // history receives a reference, and the command object is destroyed when this method returns.
    // With neither group nor history the part is dropped.
    if (group != nullptr) {
        group->Add(std::move(command));
        return;
    }
    if (m_toolContext->history != nullptr)
        (void)m_toolContext->history->Execute(*command, UT_GetLocalizedString("IDS_SPT_PASTE_POINT", pointHelpers::kPointStrings));
}

// Submits one command for all chosen axes together, or none if no axis is chosen or the peg has no
// such point on its path.
void SP_ScenePlanningToolManager::PastePositionPart(UT_ComplexCommand* group, const SP_SplinePointClip& clip,
                                                    const PasteOptions& options, AS_DopeSheetLevelObj& peg,
                                                    std::int32_t pointIndex) {
    AS_PegLevelBase* side = AS_GetPegSide(&peg);
    const C3DFunction* path = side != nullptr ? side->GetMotionPath() : nullptr;
    const C3DFunctionPoint* point = path != nullptr ? path->GetPoint(pointIndex) : nullptr;
    if (point == nullptr || !(options[0] || options[1] || options[2])) return;
    SplinePointData data;
    data.pointIndex = static_cast<std::int16_t>(pointIndex);
    // Starting from the point's present position keeps the axes that were not chosen. For a point
    // at (1, 2, 3) with only option 1 set, a clip y of 7 and a peg offset y of 2, the result is
    // (1, 5, 3).
    data.position = point->GetPosition();
    if (options[0]) data.position.x = clip.x - side->GetOffsetX();
    if (options[1]) data.position.y = clip.y - side->GetOffsetY();
    if (options[2]) data.position.z = clip.z - side->GetOffsetZ();
    SubmitPastePart(group, std::make_unique<DC_UpdateSplinePointCommand>(
                               m_project, peg.GetId(), ToInt(DC_SplinePointProperty::kPosition), 0, data,
                               std::vector<SplinePointValue>{}, DC_InteractiveCommand::CurrentSceneNumber(m_project)));
}

// Each chosen parameter becomes a command of its own, so without a group a paste of all three
// makes three history steps. The path is not consulted here: pointIndex goes into the command as
// the caller gave it.
void SP_ScenePlanningToolManager::PasteCurveParametersPart(UT_ComplexCommand* group, const SP_SplinePointClip& clip,
                                                           const PasteOptions& options, AS_DopeSheetLevelObj& peg,
                                                           std::int32_t pointIndex) {
    // Each row ties an option index to the property it changes and to the clip value it writes, so
    // the loop needs no case for each parameter.
    const struct {
        std::size_t option;
        DC_SplinePointProperty property;
        float value;
    } parts[] = {{3, DC_SplinePointProperty::kTension, clip.tension},
                 {4, DC_SplinePointProperty::kContinuity, clip.continuity},
                 {5, DC_SplinePointProperty::kBias, clip.bias}};
    for (const auto& part : parts) {
        if (!options[part.option]) continue;
        SplinePointData data;
        data.pointIndex = static_cast<std::int16_t>(pointIndex);
        data.value = part.value;
        SubmitPastePart(group, std::make_unique<DC_UpdateSplinePointCommand>(
                                   m_project, peg.GetId(), ToInt(part.property), 0, data,
                                   std::vector<SplinePointValue>{}, DC_InteractiveCommand::CurrentSceneNumber(m_project)));
    }
}

// Writes a pivot key at the frame of the given motion path point, since pivots are kept on a path
// of their own. It submits nothing when option 6 is off or the point does not exist.
void SP_ScenePlanningToolManager::PastePivotPart(UT_ComplexCommand* group, const SP_SplinePointClip& clip,
                                                 const PasteOptions& options, AS_DopeSheetLevelObj& peg,
                                                 std::int32_t pointIndex) {
    AS_PegLevelBase* side = AS_GetPegSide(&peg);
    const C3DFunctionPoint* point =
        side != nullptr && side->GetMotionPath() != nullptr ? side->GetMotionPath()->GetPoint(pointIndex) : nullptr;
    if (!options[6] || point == nullptr) return;
    SplineKeyData data;
    // Two frame counts are in use: the command gets the scene frame, while the key lookup below
    // takes the frame along the path. For a point at 5 on a peg that starts at 10, data.frame is
    // 15 and the lookup asks for 5.
    data.frame = pointHelpers::absoluteFrame(*side, *point);
    data.pivot = C3DPoint(clip.pivotX, clip.pivotY, clip.pivotZ);
    const C3DFunction* pivotPath = side->GetPivotPath();
    // A peg without a pivot path gives index -1.
    data.keyIndex = pivotPath != nullptr ? pivotPath->FindPointAtFrame(point->GetFrame()) : std::int16_t{-1};
    SubmitPastePart(group, std::make_unique<DC_UpdateSplineCommand>(m_project, peg.GetId(), ToInt(DC_SplineKey::kPivot),
                                                                    data, DC_InteractiveCommand::CurrentSceneNumber(m_project)));
}

// Works as PastePivotPart does, but the key index comes from the rotation function, and it is -1
// when the peg has none.
void SP_ScenePlanningToolManager::PasteRotationPart(UT_ComplexCommand* group, const SP_SplinePointClip& clip,
                                                    const PasteOptions& options, AS_DopeSheetLevelObj& peg,
                                                    std::int32_t pointIndex) {
    AS_PegLevelBase* side = AS_GetPegSide(&peg);
    const C3DFunctionPoint* point =
        side != nullptr && side->GetMotionPath() != nullptr ? side->GetMotionPath()->GetPoint(pointIndex) : nullptr;
    if (!options[7] || point == nullptr) return;
    SplineKeyData data;
    data.frame = pointHelpers::absoluteFrame(*side, *point);
    data.rotation = clip.rotation;
    const CFunctionBase* rotation = side->GetRotation();
    data.keyIndex = rotation != nullptr ? rotation->GetKeyIndexAt(point->GetFrame()) : std::int16_t{-1};
    SubmitPastePart(group, std::make_unique<DC_UpdateSplineCommand>(m_project, peg.GetId(), ToInt(DC_SplineKey::kRotation),
                                                                    data, DC_InteractiveCommand::CurrentSceneNumber(m_project)));
}

// Handles both scale axes in one command, so pasting the two together makes a single step even
// without a group.
void SP_ScenePlanningToolManager::PasteScalePart(UT_ComplexCommand* group, const SP_SplinePointClip& clip,
                                                 const PasteOptions& options, AS_DopeSheetLevelObj& peg,
                                                 std::int32_t pointIndex) {
    AS_PegLevelBase* side = AS_GetPegSide(&peg);
    const C3DFunctionPoint* point =
        side != nullptr && side->GetMotionPath() != nullptr ? side->GetMotionPath()->GetPoint(pointIndex) : nullptr;
    const bool ew = options[8];
    const bool ns = options[9];
    if (!(ew || ns) || point == nullptr) return;
    // The kind tells the command which axes are meant: options 8 and 9 together give kScales, 8
    // alone kScaleEW and 9 alone kScaleNS. The guard above has ruled out the case of neither.
    const DC_SplineKey kind = ew && ns ? DC_SplineKey::kScales : (ew ? DC_SplineKey::kScaleEW : DC_SplineKey::kScaleNS);
    SplineKeyData data;
    data.frame = pointHelpers::absoluteFrame(*side, *point);
    const CFunctionBase* scaleNS = side->GetScaleY();
    const CFunctionBase* scaleEW = side->GetScaleX();
    // Both key indices are filled in even if only one axis is pasted, while the values below are
    // set for the chosen axes only. The scale functions map as y to north-south and x to
    // east-west.
    data.scaleNSIndex = scaleNS != nullptr ? scaleNS->GetKeyIndexAt(point->GetFrame()) : std::int16_t{-1};
    data.scaleEWIndex = scaleEW != nullptr ? scaleEW->GetKeyIndexAt(point->GetFrame()) : std::int16_t{-1};
    if (ew) data.scaleEW = clip.scaleEW;
    if (ns) data.scaleNS = clip.scaleNS;
    SubmitPastePart(group, std::make_unique<DC_UpdateSplineCommand>(m_project, peg.GetId(), ToInt(kind), data,
                                                                    DC_InteractiveCommand::CurrentSceneNumber(m_project)));
}

// ---- Delete and step.

void SP_ScenePlanningToolManager::OnClear() { DeletePointOrSelection(false); }

// Follows the branches of DeletePointOrSelection, so the command is offered for the target it
// would act on. Only the point branch sets a text; for cells just the enabled state changes.
void SP_ScenePlanningToolManager::OnUpdateClear(GUT_CmdUI* ui) {
    if (pointHelpers::cell().GetSelectedKinds() != AS_CellIterator::kPathPointMask) {
        if (ui != nullptr)
            ui->Enable(!pointHelpers::cell().IsWholeColumnMode() && m_timelineHandler != nullptr &&
                       m_timelineHandler->CanDeleteSelectedCells());
        return;
    }
    const bool enabled = CanDeletePathPoint();
    pointHelpers::setLabel(ui, enabled, enabled ? "IDS_SPT_DELETE_POINT" : "IDS_SPT_DELETE_NOTHING");
}

void SP_ScenePlanningToolManager::selectAll() {
    if (m_timelineHandler != nullptr) m_timelineHandler->SelectAll();
}

void SP_ScenePlanningToolManager::updateSelectAll(GUT_CmdUI* ui) {
    if (ui != nullptr) ui->Enable(m_timelineHandler != nullptr);
}

void SP_ScenePlanningToolManager::deselect() {
    if (m_timelineHandler != nullptr) m_timelineHandler->DeselectAll();
}

// With a timeline handler the state is the handler's decision. Without one the command is
// disabled, in line with deselect, which then does nothing.
void SP_ScenePlanningToolManager::updateDeselect(GUT_CmdUI* ui) {
    if (m_timelineHandler != nullptr) m_timelineHandler->UpdateDeselectAll(ui);
    else if (ui != nullptr) ui->Enable(false);
}

void SP_ScenePlanningToolManager::OnDeleteSplinePoint() { DeletePointOrSelection(false); }

// From a selected point it moves one point on or back. From any other selection with a current
// level and peg it enters the path at the first point going forward or at the last going back.
void SP_ScenePlanningToolManager::StepSplinePoint(bool forward) {
    AS_CellIteratorObservable& c = pointHelpers::cell();
    AS_DopeSheetLevelObj* level = c.GetCurrentLevel();
    AS_PegLevelBase* peg = c.GetCurrentPegBase();
    if (level == nullptr || peg == nullptr) return;
    const std::int32_t count = pointHelpers::pointCount(peg);
    const bool point = IsPointSelected();
    const std::int32_t index =
        point ? c.GetSelectedPathPointIndex() + (forward ? 1 : -1) : (forward ? 0 : count - 1);
    // Stepping stops at the ends and does not wrap. With 5 points, forward from 4 gives 5 and back
    // from 0 gives -1, and both leave the selection alone and notify nobody. An empty path is
    // caught here too, since the entry index is then 0 or -1 against a count of 0.
    if (index < 0 || index >= count) return;
    (void)c.SelectPathPoint(*level, index);
    pointHelpers::notifySelection();
}

void SP_ScenePlanningToolManager::OnPreviousSplinePoint() { StepSplinePoint(false); }

void SP_ScenePlanningToolManager::OnNextSplinePoint() { StepSplinePoint(true); }

// A peg selected alone enables the command because StepSplinePoint can enter the path from there.
// With a point selected, there must be one before it.
void SP_ScenePlanningToolManager::OnUpdatePreviousSplinePoint(GUT_CmdUI* ui) {
    if (ui == nullptr) return;
    const AS_CellIteratorObservable& c = pointHelpers::cell();
    const std::int32_t mask = c.GetSelectedKinds();
    ui->Enable((mask == AS_CellIterator::kPegBit && c.GetCurrentPegBase() != nullptr) ||
               (mask == AS_CellIterator::kPathPointMask && c.GetSelectedPathPointIndex() > 0));
}

void SP_ScenePlanningToolManager::OnUpdateNextSplinePoint(GUT_CmdUI* ui) {
    if (ui == nullptr) return;
    const AS_CellIteratorObservable& c = pointHelpers::cell();
    const std::int32_t mask = c.GetSelectedKinds();
    // With 5 points, index 3 still enables the command and index 4 does not, which matches the
    // range check in StepSplinePoint.
    ui->Enable((mask == AS_CellIterator::kPegBit && c.GetCurrentPegBase() != nullptr) ||
               (IsPointSelected() && c.GetSelectedPathPointIndex() < pointHelpers::pointCount(c.GetCurrentPegBase()) - 1));
}
