// The drag-time commands that move a point of a peg's motion path: directly, or by dragging a
// child of the peg. Both keep a clone of the path as Begin left it (after any peg extension)
// and give every step, and End, a fresh copy of it, so the steps never build on each other.
#include "commands/DC_InteractiveSelectSplinePointByChildCommand.h"
#include "commands/DC_InteractiveSelectSplinePointCommand.h"

#include "commands/DC_SplineCommands.h"
#include "commands/DC_UpdatePegCommand.h"
#include "commands/SP_ToolContext.h"
#include "commands/detail/pegTransforms.h"

#include "scene/AS_BaseLevelElement.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "functions/C3DFunction.h"
#include "functions/C3DFunctionPoint.h"
#include "functions/C3DPointInsertion.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_ComplexCommand.h"

namespace {

using commands_detail::levelIdOf;

// The same number as the peg-moved code of the select commands, so a path step and a peg step
// arrive under one code.
constexpr std::int32_t kCodePathChanged = 29;

// With four points, index 3 gives true and index 2 gives false. An index of -1 stands for no point
// and gives false, so callers need not test for it first.
[[nodiscard]] bool isLastPoint(const C3DFunction& path, std::int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) + 1 >= path.GetPoints().size();
}

// Sets the point's position; unless it is the last point, a path that ended with a hold
// (its last two points equal, with snapping of the last frame on) keeps the hold.
void movePoint(AS_PegLevelBase& peg, C3DFunction& path, std::int32_t index, const C3DPoint& position) {
    // The hold has to be asked for before the point moves. If points 2 and 3 of four are equal and
    // point 2 is dragged, they differ afterwards and the hold could no longer be recognised.
    const bool hold = !isLastPoint(path, index) && peg.IsLastKeySnapped(AS_PegLevelBase::kMotionPath);
    (void)path.SetPointPosition(static_cast<std::int16_t>(index), position);
    if (hold) peg.SnapLastKey(AS_PegLevelBase::kMotionPath);
}

// Executes the point change and records it with the group's extension undo as one step.
void recordPointChange(UT_CommandHistory& history, std::unique_ptr<UT_ComplexCommand> group, UT_Command& change,
                       const UT_String& label) {
    // The change is executed here and not through the history, because the peg extension was
    // already made at Begin and its undo has to share one entry with this one. Execute returns the
    // command that takes the change back, and the group collects it behind the extension's undo.
    group->Add(change.Execute());
    if (!group->IsEmpty()) history.Record(std::move(group), label);
}

// Takes back what the group's commands undo (the peg extension of Begin).
void takeBack(std::unique_ptr<UT_ComplexCommand>& group) {
    // After a recorded drag the group has been moved out and is null, so End can call this
    // unconditionally.
    if (group != nullptr && !group->IsEmpty()) (void)group->Execute();
    group.reset();
}

// The released point as a new motion-path point at the scene frame: a key frame, constant
// or not by the preference, as the drag showed it.
void recordNewPoint(UT_CommandHistory& history, std::unique_ptr<UT_ComplexCommand> group, CAnimationSetObj* project,
                    std::int32_t levelId, const C3DPoint& position, std::int32_t frame) {
    const PR_Preferences& preferences = PR_Preferences::Instance();
    DC_AddSplinePointCommand add(project, levelId, position, frame, preferences.GetCreateConstantKeyFrame(),
                                 DC_InteractiveCommand::CurrentSceneNumber(project), true,
                                 preferences.GetUseLinearSpline(), false);
    recordPointChange(history, std::move(group), add, DC_AddSplinePointCommand::GetLabel());
}

// Fills in just the index and the position; the property passed beside them, which also picks the
// label, names the position as the part to change.
void recordMovedPoint(UT_CommandHistory& history, std::unique_ptr<UT_ComplexCommand> group, CAnimationSetObj* project,
                      std::int32_t levelId, std::int32_t index, const C3DPoint& position) {
    SplinePointData point;
    point.pointIndex = static_cast<std::int16_t>(index);
    point.position = position;
    constexpr DC_SplinePointProperty kMovePoint = DC_SplinePointProperty::kPosition;
    DC_UpdateSplinePointCommand update(project, levelId, ToInt(kMovePoint), 0, point, {},
                                       DC_InteractiveCommand::CurrentSceneNumber(project));
    recordPointChange(history, std::move(group), update, DC_UpdateSplinePointCommand::GetLabel(kMovePoint));
}

// Start positions are kept as doubles and path points as floats; End converts the start with this
// so that it compares like with like.
[[nodiscard]] C3DPoint toPoint(const DC_InteractiveSelectCommand::Position& p) {
    return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
}

}  // namespace

// ---- DC_InteractiveSelectSplinePointCommand

DC_InteractiveSelectSplinePointCommand::DC_InteractiveSelectSplinePointCommand(SPO_SettingsMgr* settings,
                                                                               const C3DFunctionPoint* point)
    : DC_InteractiveSelectCommand(settings), m_pointIndex(point != nullptr ? point->GetIndex() : -1) {}

DC_InteractiveSelectSplinePointCommand::~DC_InteractiveSelectSplinePointCommand() = default;

// Settles which point is dragged, then extends the peg, then clones the path. The clone comes last
// so that resetting the path keeps the extension; the extension's undo waits in m_group until End.
void DC_InteractiveSelectSplinePointCommand::Begin(CAnimationSetObj* project, AS_DopeSheetLevelObj* level) {
    SetProject(project);
    m_level = level;
    m_peg = AS_GetPegSide(level);
    m_frame = CurrentFrame();
    m_changed = false;
    m_newPoint = false;
    m_foundIndex = -1;
    SetActive(true);
    // A peg without a motion path is treated like no peg, so the later methods have one pointer to
    // test.
    if (m_peg != nullptr && m_peg->GetMotionPath() == nullptr) m_peg = nullptr;
    if (m_peg == nullptr) return;
    const C3DFunction* path = m_peg->GetMotionPath();
    // Path frames count from the peg's start: scene frame 12 on a peg that starts at 5 is path
    // frame 7.
    const std::int32_t rel = m_frame - m_peg->GetStartFrame();
    // Without a given point, one that already lies at the current frame within the pass counts as
    // picked, so the drag moves it and adds none.
    if (m_pointIndex == -1 && rel >= 0 && rel < m_peg->GetPassLength() && path->HasPointAtFrame(rel))
        m_pointIndex = path->FindPointAtFrame(rel);
    // An index for which the path has no point falls into the other branch and is treated as if
    // none had been given.
    const C3DFunctionPoint* point = m_pointIndex != -1 ? path->GetPoint(m_pointIndex) : nullptr;
    if (point != nullptr) {
        m_startPosition = ToPosition(point->GetPosition());
        m_betweenPoints = false;
    } else {
        m_pointIndex = -1;
        C3DPoint position;
        // Between points the start is the peg's position at the frame, read before the extension
        // below changes the peg.
        m_startPosition = ToPosition(m_peg->GetPosition(position, m_frame));
        m_betweenPoints = true;
    }
    m_currentPosition = toPoint(m_startPosition);
    m_group = std::make_unique<UT_ComplexCommand>();
    m_group->Add(DC_ExtendPegToFrame(*m_peg, rel, project));
    // The path is fetched again instead of using the pointer from above, since the extension has
    // worked on the peg in between.
    m_pathSnapshot = m_peg->GetMotionPath()->Clone(true);
}

// Hands over a clone and keeps the snapshot, because the next step and End need an untouched copy
// again. Callers should take their reference to the path after this call, as the peg then has a
// different path object.
void DC_InteractiveSelectSplinePointCommand::ResetPath() {
    if (m_peg != nullptr && m_pathSnapshot != nullptr) (void)m_peg->SetMotionPath(m_pathSnapshot->Clone(true));
}

void DC_InteractiveSelectSplinePointCommand::MoveTo(const C3DPoint& position) {
    if (m_peg == nullptr || m_pathSnapshot == nullptr) return;
    ResetPath();
    C3DFunction& path = *m_peg->GetMotionPath();
    std::int32_t index = m_pointIndex;
    // The reset has thrown away a point inserted by the previous step, so finding or inserting the
    // point is repeated at every step.
    if (index == -1) {
        const double rel = m_frame - m_peg->GetStartFrame();
        // The extension at Begin can have made a point here after the search for one; its index is
        // kept apart so that End records a move and not a new point.
        if (path.HasPointAtFrame(rel)) {
            index = path.FindPointAtFrame(rel);
            m_foundIndex = index;
        } else {
            m_newPoint = true;
            C3DPointInsertion record;
            record.constant = PR_Preferences::Instance().GetCreateConstantKeyFrame();
            record.keyFrame = true;
            // The new point first goes in at the value the path has there; movePoint then brings
            // it to the pointer and takes care of a hold at the end.
            record.position = path.Evaluate(rel);
            record.frame = rel;
            path.InsertPoint(record);
            index = record.index;
        }
    }
    // Without a usable point the step ends with the path reset, with no broadcast and no change
    // noted.
    if (index == -1) return;
    m_currentPosition = position;
    movePoint(*m_peg, path, index, position);
    Broadcast(kCodePathChanged, dynamic_cast<CPersistentObjBase*>(m_level));
    m_changed = true;
}

// The path goes back first, so the recorded command runs on the path as Begin left it and not on
// the dragged one.
void DC_InteractiveSelectSplinePointCommand::End(SP_ToolContext* context) {
    ResetPath();
    UT_CommandHistory* history = context != nullptr ? context->history : nullptr;
    // A drag that returns to its start counts as no change, even though steps ran: nothing is
    // recorded and the extension is undone below.
    if (m_changed && m_peg != nullptr && history != nullptr && !(m_currentPosition == toPoint(m_startPosition))) {
        // The point known at Begin takes precedence; m_foundIndex serves for one that turned up
        // during the steps.
        const std::int32_t index = m_pointIndex != -1 ? m_pointIndex : m_foundIndex;
        if (m_newPoint)
            recordNewPoint(*history, std::move(m_group), GetProject(), levelIdOf(*m_peg), m_currentPosition, m_frame);
        else if (index != -1)
            recordMovedPoint(*history, std::move(m_group), GetProject(), levelIdOf(*m_peg), index, m_currentPosition);
    }
    // A drag that records nothing leaves the peg as it was before Begin.
    takeBack(m_group);
    m_newPoint = false;
    m_changed = false;
    m_pathSnapshot.reset();
    SetActive(false);
}

// ---- DC_InteractiveSelectSplinePointByChildCommand

DC_InteractiveSelectSplinePointByChildCommand::DC_InteractiveSelectSplinePointByChildCommand(SPO_SettingsMgr* settings)
    : DC_InteractiveSelectCommand(settings), m_frame(CurrentFrame()) {}

DC_InteractiveSelectSplinePointByChildCommand::~DC_InteractiveSelectSplinePointByChildCommand() = default;

// The level passed in is the child; the peg comes from the application's current cell. Here the
// extension runs before the search for a point, so a point made by the extension is found as an
// existing one.
void DC_InteractiveSelectSplinePointByChildCommand::Begin(CAnimationSetObj* project, AS_DopeSheetLevelObj* level) {
    SetProject(project);
    m_child = level;
    const AS_CellIteratorObservable* cells = AS_CellIteratorObservable::FindGlobal();
    m_peg = cells != nullptr ? cells->GetCurrentPegBase() : nullptr;
    if (m_peg != nullptr && m_peg->GetMotionPath() == nullptr) m_peg = nullptr;
    m_pointIndex = -1;
    m_newPoint = false;
    if (m_peg != nullptr) {
        m_group = std::make_unique<UT_ComplexCommand>();
        m_group->Add(DC_ExtendPegToFrame(*m_peg, m_frame - m_peg->GetStartFrame(), project));
        const C3DFunction& path = *m_peg->GetMotionPath();
        m_pathSnapshot = path.Clone(true);
        const std::int32_t rel = m_frame - m_peg->GetStartFrame();
        // Outside the peg's length neither an index nor the new-point flag is set, and End then
        // records no point.
        if (rel >= 0 && rel < m_peg->GetAnimationLength()) {
            (void)m_peg->GetPosition(m_pointStart, m_frame);
            if (path.HasPointAtFrame(rel))
                m_pointIndex = path.FindPointAtFrame(rel);
            else
                m_newPoint = true;
        }
    }
    // The child's start is in the space of its own offset, while m_pointStart is in the space of
    // the path. MoveTo uses the first just to form a displacement and adds the converted result to
    // the second.
    if (const auto* camera = dynamic_cast<const AS_CameraLevelObj*>(level)) {
        m_startPosition = {camera->GetEastWest(), camera->GetNorthSouth(), camera->GetFrontBack()};
    } else if (const auto* element = dynamic_cast<const AS_BaseLevelElement*>(level);
               element != nullptr && static_cast<const AS_PegLevelBase*>(element) != m_peg) {
        m_startPosition = {element->GetOffsetX(), element->GetOffsetY(), element->GetOffsetZ()};
    }
    m_currentPosition = m_pointStart;
    m_changed = false;
    SetActive(true);
}

void DC_InteractiveSelectSplinePointByChildCommand::ResetPath() {
    if (m_peg != nullptr && m_pathSnapshot != nullptr) (void)m_peg->SetMotionPath(m_pathSnapshot->Clone(true));
}

// Turns the child's movement since Begin into a movement of the path point. Both starts stay fixed
// during the drag, so the result depends on the latest position alone.
void DC_InteractiveSelectSplinePointByChildCommand::MoveTo(const C3DPoint& position) {
    if (m_peg == nullptr || m_child == nullptr) return;
    ResetPath();
    C3DFunction& path = *m_peg->GetMotionPath();
    // The child's displacement, in the space of its offset, into the space of the peg's path.
    VS_Matrix4 toPath;
    CDopeSheetObj* scene = GetProject() != nullptr ? GetProject()->GetCurrentScene() : nullptr;
    AS_ComputeLevelMatrix(scene != nullptr ? scene->GetCompositionOrder() : nullptr, m_frame, m_child->GetId(),
                          kLevelMatrixWhole, toPath, levelIdOf(*m_peg));
    // A displacement must be transformed as a vector, for a point would also pick up the matrix's
    // translation. If the child started at (2, 0, 0) and is now at (5, 1, 0), the displacement is
    // (3, 1, 0); with an identity matrix and a path point at (10, 10, 0) the point goes to (13,
    // 11, 0).
    const VS_Vec3 d = toPath.TransformVector(VS_Vec3{static_cast<float>(position.x - m_startPosition[0]),
                                                     static_cast<float>(position.y - m_startPosition[1]),
                                                     static_cast<float>(position.z - m_startPosition[2])});
    const C3DPoint q(m_pointStart.x + d.x, m_pointStart.y + d.y, m_pointStart.z + d.z);
    // Asked before the key is set, for the same reason as in movePoint. An index of -1, a point
    // yet to be made, does not count as the last one.
    const bool hold = !isLastPoint(path, m_pointIndex) && m_peg->IsLastKeySnapped(AS_PegLevelBase::kMotionPath);
    C3DPointInsertion record;
    record.position = q;
    record.frame = m_frame - m_peg->GetStartFrame();
    record.keyFrame = true;
    // One call serves both a point already at the frame and a new one, so this step needs no
    // branch; m_newPoint from Begin tells End which case it was.
    path.SetKeyAtFrame(record);
    if (hold) m_peg->SnapLastKey(AS_PegLevelBase::kMotionPath);
    m_currentPosition = q;
    Broadcast(kCodePathChanged, dynamic_cast<CPersistentObjBase*>(m_child));
    m_changed = true;
}

void DC_InteractiveSelectSplinePointByChildCommand::End(SP_ToolContext* context) {
    // Without a peg Begin made no group and no snapshot, so there is nothing to restore or record.
    if (m_peg != nullptr) {
        ResetPath();
        UT_CommandHistory* history = context != nullptr ? context->history : nullptr;
        // The released point against the point as it stood at Begin (both in the path's space).
        if (m_changed && history != nullptr && !(m_currentPosition == m_pointStart)) {
            if (m_newPoint)
                recordNewPoint(*history, std::move(m_group), GetProject(), levelIdOf(*m_peg), m_currentPosition,
                               m_frame);
            else if (m_pointIndex != -1)
                recordMovedPoint(*history, std::move(m_group), GetProject(), levelIdOf(*m_peg), m_pointIndex,
                                 m_currentPosition);
        }
        // Undoes the extension when nothing was recorded. It has to follow ResetPath, which would
        // otherwise bring the extended path back.
        takeBack(m_group);
        m_pathSnapshot.reset();
    }
    m_changed = false;
    SetActive(false);
}
