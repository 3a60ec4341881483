// The select tool's drag-time commands for elements, pegs (and peg ghosts) and cameras.
#include "commands/DC_InteractiveSelectCameraCommand.h"
#include "commands/DC_InteractiveSelectCommand.h"
#include "commands/DC_InteractiveSelectElementCommand.h"
#include "commands/DC_InteractiveSelectPegCommand.h"

#include "commands/DC_UpdateCameraCommand.h"
#include "commands/DC_UpdateElementCommand.h"
#include "commands/DC_UpdatePegCommand.h"
#include "commands/SP_ToolContext.h"

#include "scene/AS_BaseLevelElement.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"

#include "functions/CFunctionBase.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_ComplexCommand.h"

#include <algorithm>

namespace {

// Broadcast codes of the drag steps (kind 5).
constexpr std::int32_t kCodeElementMoved = 28;
// Ghost and Alt drags send this code too, since the branches of the peg command's MoveTo that
// change something share one broadcast at the end.
constexpr std::int32_t kCodePegMoved = 29;
constexpr std::int32_t kCodeCameraMoved = 30;
constexpr std::int32_t kCodeFieldOfViewChanged = 31;

using Position = DC_InteractiveSelectCommand::Position;

// Reads the offsets in the order in which setOffset writes them, so a snapshot can be handed
// straight back. Elements are accepted as well as pegs because they share the peg base class.
[[nodiscard]] Position offsetOf(const AS_PegLevelBase& peg) {
    return {peg.GetOffsetX(), peg.GetOffsetY(), peg.GetOffsetZ()};
}

void setOffset(AS_PegLevelBase& peg, const Position& p) {
    peg.SetOffsetX(p[0]);
    peg.SetOffsetY(p[1]);
    peg.SetOffsetZ(p[2]);
}

// The same three fields carry either an offset or a ghost. The DC_ElementChange passed beside the
// data tells the command which of the two is meant.
[[nodiscard]] ElementUpdateData pointData(const Position& p) {
    ElementUpdateData data;
    data.eastWest = p[0];
    data.northSouth = p[1];
    data.frontBack = p[2];
    return data;
}

// The peg ghost is stored as the element's third pivot, in the element's own space. The peg drag
// has to pass it through the element's matrix before comparing it with a pointer position.
[[nodiscard]] Position ghostOf(const AS_BaseLevelElement& element) {
    const AS_BaseLevelElement::Point3& g = element.GetThirdPivot();
    return {g[0], g[1], g[2]};
}

[[nodiscard]] AS_BaseLevelElement::Point3 toPoint3(const C3DPoint& p) { return {p.x, p.y, p.z}; }

// The history of the context, or null when the drag cannot be submitted.
[[nodiscard]] UT_CommandHistory* historyOf(const SP_ToolContext* context) {
    // A null context and a context without a history give the same result, so submit needs one
    // check for both.
    return context != nullptr ? context->history : nullptr;
}

// Executes the change through the history; a failure empties the history, as for any command.
void submit(UT_CommandHistory* history, UT_Command& command, const UT_String& label) {
    // Without a history the command is dropped unexecuted. The callers have put the start state
    // back before they get here, so the drag then leaves no trace of its steps.
    if (history != nullptr) (void)history->Execute(command, label);
}

}  // namespace

// ---- DC_InteractiveSelectCommand

DC_InteractiveSelectCommand::DC_InteractiveSelectCommand(SPO_SettingsMgr* settings)
    : DC_InteractiveCommand(settings) {}

DC_InteractiveSelectCommand::~DC_InteractiveSelectCommand() = default;

// Does nothing by default, so a select command without a MoveTo of its own accepts drag steps
// without moving anything.
void DC_InteractiveSelectCommand::MoveTo(const C3DPoint& /*position*/) {}

bool DC_InteractiveSelectCommand::AllowsDepthDrag() const { return true; }

// ---- DC_InteractiveSelectElementCommand

DC_InteractiveSelectElementCommand::DC_InteractiveSelectElementCommand(SPO_SettingsMgr* settings)
    : DC_InteractiveSelectCommand(settings) {}

DC_InteractiveSelectElementCommand::~DC_InteractiveSelectElementCommand() = default;

// Takes the offset and the ghost as they stand before the drag; End puts both back. A level that
// is not an element leaves m_element null: the command still becomes active, but MoveTo returns at
// once and End just clears its flags.
void DC_InteractiveSelectElementCommand::Begin(CAnimationSetObj* project, AS_DopeSheetLevelObj* level) {
    SetProject(project);
    m_element = dynamic_cast<AS_BaseLevelElement*>(level);
    if (m_element != nullptr) {
        m_startPosition = offsetOf(*m_element);
        const AS_BaseLevelElement::Point3& ghost = m_element->GetThirdPivot();
        m_ghostStart = C3DPoint(ghost[0], ghost[1], ghost[2]);
    }
    m_changed = false;
    SetActive(true);
}

// The position is absolute, so steps do not add up: after MoveTo (3, 2, 0) and then (4, 2, 0) the
// offset is (4, 2, 0). The element is changed directly and the history hears nothing until End.
void DC_InteractiveSelectElementCommand::MoveTo(const C3DPoint& position) {
    if (m_element == nullptr) return;
    setOffset(*m_element, ToPosition(position));
    Broadcast(kCodeElementMoved, m_element);
    m_changed = true;
}

// Reads the released state, puts the start state back and lets commands make the change again
// through the history. With a start offset of (0, 0, 0) and a release at (2, 1, 0), the element
// returns to (0, 0, 0) and the group carries (2, 1, 0). m_changed says that a step ran, not that
// the position differs, so a drag released at its start is submitted as well.
void DC_InteractiveSelectElementCommand::End(SP_ToolContext* context) {
    if (m_changed && m_element != nullptr) {
        // Both values must be read before the two restoring calls below, which overwrite them on
        // the element.
        const Position offset = offsetOf(*m_element);
        const Position ghost = ghostOf(*m_element);
        setOffset(*m_element, m_startPosition);
        m_element->SetThirdPivot(toPoint3(m_ghostStart));
        CAnimationSetObj* project = GetProject();
        const std::int32_t scene = CurrentSceneNumber(project);
        UT_ComplexCommand group;
        group.Add(std::make_unique<DC_UpdateElementCommand>(project, m_element->GetId(), DC_ElementChange::kOffsets,
                                                            pointData(offset), UT_String(), scene));
        group.Add(std::make_unique<DC_UpdateElementCommand>(project, m_element->GetId(), DC_ElementChange::kPegGhost,
                                                            pointData(ghost), UT_String(), scene));
        submit(historyOf(context), group, DC_UpdateElementCommand::GetLabel(DC_ElementChange::kOffsets));
    }
    // Runs on the paths that record nothing too, so the command is inactive after End in every
    // case.
    m_changed = false;
    SetActive(false);
}

// ---- DC_InteractiveSelectPegCommand

DC_InteractiveSelectPegCommand::DC_InteractiveSelectPegCommand(SPO_SettingsMgr* settings, bool alt,
                                                               AS_BaseLevelElement* ghostElement)
    : DC_InteractiveSelectCommand(settings), m_ghostElement(ghostElement), m_alt(alt) {}

DC_InteractiveSelectPegCommand::~DC_InteractiveSelectPegCommand() = default;

// What is remembered depends on the drag. For a peg it is the peg's offset; for a ghost it is the
// ghost in two spaces, plus the element's offset for an Alt drag. The command becomes active even
// when the level has no peg side, and the later calls then change nothing.
void DC_InteractiveSelectPegCommand::Begin(CAnimationSetObj* project, AS_DopeSheetLevelObj* level) {
    SetProject(project);
    m_level = level;
    m_peg = AS_GetPegSide(level);
    m_changed = false;
    SetActive(true);
    if (m_peg == nullptr) return;
    if (m_ghostElement == nullptr) {
        m_startPosition = offsetOf(*m_peg);
        return;
    }
    const AS_BaseLevelElement::Point3& ghost = m_ghostElement->GetThirdPivot();
    // Kept in the element's own space, since EndGhostDrag writes it back as the third pivot
    // without any conversion.
    m_ghostStart = C3DPoint(ghost[0], ghost[1], ghost[2]);
    VS_Matrix4 own;
    m_ghostElement->GetMatrix(own, CurrentFrame());
    // The element's matrix at the current frame takes the ghost into the space of the pointer
    // positions, which is where the drag offsets are measured.
    const VS_Vec3 start = own.TransformPoint(VS_Vec3{ghost[0], ghost[1], ghost[2]});
    m_startPosition = {start.x, start.y, start.z};
    m_elementOffsetStart = offsetOf(*m_ghostElement);
    // Keeps the element from jumping at the first Alt step. With an element offset of (5, 2, 0)
    // and a ghost start of (3, 1, 0) the difference is (2, 1, 0); a pointer at (4, 1) then gives
    // the offset (6, 2).
    for (std::size_t i = 0; i < 3; ++i) m_offsetDifference[i] = m_elementOffsetStart[i] - m_startPosition[i];
}

// Moves one of three things: the peg's offset, the ghost element's offset (Alt), or the ghost
// itself. The last needs the pointer position taken back into the element's space before it can be
// stored.
void DC_InteractiveSelectPegCommand::MoveTo(const C3DPoint& position) {
    if (m_peg == nullptr) return;
    if (m_ghostElement == nullptr) {
        setOffset(*m_peg, ToPosition(position));
    } else if (m_alt) {
        // The Alt drag works in the plane: x and y follow the pointer and the element's z offset
        // is not written.
        m_ghostElement->SetOffsetX(position.x + m_offsetDifference[0]);
        m_ghostElement->SetOffsetY(position.y + m_offsetDifference[1]);
    } else {
        const std::int32_t frame = CurrentFrame();
        VS_Matrix4 own;
        m_ghostElement->GetMatrix(own, frame);
        double u = position.x;
        double v = position.y;
        // The clamp needs a lower bound that is not above the upper one, so a frame with an empty
        // drawing box skips it and the ghost follows the pointer freely. With bounds of 0 to 10 in
        // x, a pointer at 12 puts the ghost at 10.
        if (!m_ghostElement->GetDrawingBox(frame).IsEmpty()) {
            const GR_BoundingBox box = m_ghostElement->GetDrawingBounds(frame, own);
            u = std::clamp(u, box.GetXMin(), box.GetXMax());
            v = std::clamp(v, box.GetYMin(), box.GetYMax());
        }
        VS_Matrix4 inverse;
        // A matrix without an inverse, such as one that scales an axis to zero, leaves the ghost
        // where it was. The step is still broadcast and still counts as a change.
        if (inverse.Invert(own)) {
            // The depth comes from the element's z offset, not from position.z, so the pointer's
            // depth has no influence on the ghost.
            const VS_Vec3 ghost = inverse.TransformPoint(VS_Vec3{static_cast<float>(u), static_cast<float>(v),
                                                                 static_cast<float>(m_ghostElement->GetOffsetZ())});
            m_ghostElement->SetThirdPivot({ghost.x, ghost.y, ghost.z});
        }
    }
    // m_level is held as a dope sheet level while the broadcast takes a persistent object, hence
    // the cast across; it gives null for a level that is not one.
    Broadcast(kCodePegMoved, dynamic_cast<CPersistentObjBase*>(m_level));
    m_changed = true;
}

// The peg is required for ghost drags as well, in line with MoveTo, which does nothing without it.
void DC_InteractiveSelectPegCommand::End(SP_ToolContext* context) {
    if (m_changed && m_peg != nullptr && context != nullptr) {
        if (m_ghostElement != nullptr)
            EndGhostDrag(*context);
        else
            EndPegDrag(*context);
    }
    m_changed = false;
    SetActive(false);
}

// The ghost goes back to its snapshot and one change carries the produced ghost. An Alt drag
// moved the element's offset instead: that goes back too and is recorded in the same step.
void DC_InteractiveSelectPegCommand::EndGhostDrag(SP_ToolContext& context) {
    CAnimationSetObj* project = GetProject();
    const std::int32_t scene = CurrentSceneNumber(project);
    const std::int32_t id = m_ghostElement->GetId();
    // Taken before the ghost is put back. The Alt branch of MoveTo does not set the ghost, so this
    // change accompanies the offset there rather than carrying a dragged value.
    const Position ghost = ghostOf(*m_ghostElement);
    m_ghostElement->SetThirdPivot(toPoint3(m_ghostStart));
    UT_ComplexCommand group;
    if (m_alt) {
        const Position offset = offsetOf(*m_ghostElement);
        // The released offset is already in the local copy, so the element can return to its
        // offset from Begin before the group runs.
        setOffset(*m_ghostElement, m_elementOffsetStart);
        group.Add(std::make_unique<DC_UpdateElementCommand>(project, id, DC_ElementChange::kOffsets, pointData(offset),
                                                            UT_String(), scene));
    }
    group.Add(std::make_unique<DC_UpdateElementCommand>(project, id, DC_ElementChange::kPegGhost, pointData(ghost),
                                                        UT_String(), scene));
    // An Alt drag gets the ghost's label too, although its group also holds an offset change.
    submit(context.history, group, DC_UpdateElementCommand::GetLabel(DC_ElementChange::kPegGhost));
}

// Same order as for elements: collect the released offset, put the start offset back, then run one
// command that sets the released offset again.
void DC_InteractiveSelectPegCommand::EndPegDrag(SP_ToolContext& context) {
    PegUpdateData data;
    data.offsetEW = m_peg->GetOffsetX();
    data.offsetNS = m_peg->GetOffsetY();
    data.offsetFB = m_peg->GetOffsetZ();
    setOffset(*m_peg, m_startPosition);
    // GetLevelId reports through its argument and its result is ignored, so the id starts at a
    // defined value.
    std::int32_t id = -1;
    (void)m_peg->GetLevelId(id);
    DC_UpdatePegCommand command(GetProject(), id, DC_PegChange::kOffsets, data, CurrentSceneNumber(GetProject()));
    submit(context.history, command, DC_UpdatePegCommand::GetLabel(DC_PegChange::kOffsets));
}

// ---- DC_InteractiveSelectCameraCommand

DC_InteractiveSelectCameraCommand::DC_InteractiveSelectCameraCommand(SPO_SettingsMgr* settings)
    : DC_InteractiveSelectCommand(settings) {}

DC_InteractiveSelectCameraCommand::~DC_InteractiveSelectCameraCommand() = default;

// Part 0 selects the field of view and any other number the position. End reads this flag to
// decide which of the two it restores and submits.
void DC_InteractiveSelectCameraCommand::SetPickedPart(std::int32_t part) { m_fieldOfViewMode = part == 0; }

// Snapshots position and field of view together, because which one the drag changes may be settled
// later: SetFieldOfView switches the mode by itself.
void DC_InteractiveSelectCameraCommand::Begin(CAnimationSetObj* project, AS_DopeSheetLevelObj* level) {
    SetProject(project);
    m_camera = dynamic_cast<AS_CameraLevelObj*>(level);
    // Clears what an earlier drag may have left, so that a camera without a function ends up with
    // a null snapshot. EndFieldOfView relies on that null to leave the function alone.
    m_functionSnapshot.reset();
    if (m_camera != nullptr) {
        m_startPosition = {m_camera->GetEastWest(), m_camera->GetNorthSouth(), m_camera->GetFrontBack()};
        m_depth = m_camera->GetFrontBack();
        // A clone is needed because SetFieldOfView edits the camera's function in place; a plain
        // pointer would show the dragged keys instead of the old ones.
        if (const CFunctionBase* function = m_camera->GetFieldOfViewFunction()) m_functionSnapshot = function->Clone(true);
        m_staticSnapshot = m_camera->GetStaticFieldOfView();
        m_staticFlagSnapshot = m_camera->IsFieldOfViewStatic();
    }
    m_changed = false;
    SetActive(true);
}

void DC_InteractiveSelectCameraCommand::MoveTo(const C3DPoint& position) {
    if (m_camera == nullptr) return;
    m_camera->SetOffsets(position.x, position.y, position.z);
    Broadcast(kCodeCameraMoved, m_camera);
    m_changed = true;
}

// Changes the static value when the camera uses one, otherwise the key at the current frame.
void DC_InteractiveSelectCameraCommand::SetFieldOfView(double degrees) {
    m_fieldOfViewMode = true;
    if (m_camera == nullptr) return;
    if (m_camera->IsFieldOfViewStatic()) {
        m_camera->SetStaticFieldOfView(AS_CameraLevelObj::ClampFieldOfView(degrees));
    } else if (CFunctionBase* function = m_camera->GetFieldOfViewFunction()) {
        // Keys are counted from the camera's start frame: at frame 15, with a camera that starts
        // at 5, the key lies at 10.
        const double frame = CurrentFrame() - m_camera->GetStartFrame();
        // The first step on a frame without a key adds one. Later steps at that frame find it and
        // overwrite its value, so a drag adds one key and not one for every step.
        if (function->IsKeyFrame(frame)) {
            (void)function->SetKeyValue(function->GetKeyIndexAt(frame), degrees);
        } else {
            const PR_Preferences& preferences = PR_Preferences::Instance();
            function->AddKey(preferences.GetUseLinearSpline(), preferences.GetCreateConstantKeyFrame(), frame, degrees,
                             false);
        }
    } else {
        // With neither a static value nor a function nothing has changed, so the broadcast is
        // skipped and m_changed stays as it was.
        return;
    }
    Broadcast(kCodeFieldOfViewChanged, m_camera);
    m_changed = true;
}

void DC_InteractiveSelectCameraCommand::End(SP_ToolContext* context) {
    if (m_changed && m_camera != nullptr && context != nullptr) {
        if (m_fieldOfViewMode) {
            EndFieldOfView(*context);
        } else {
            CameraUpdateData data;
            data.eastWest = m_camera->GetEastWest();
            data.northSouth = m_camera->GetNorthSouth();
            data.frontBack = m_camera->GetFrontBack();
            // The released position is already in data; the camera returns to its start so that
            // the command makes the whole move.
            m_camera->SetOffsets(m_startPosition[0], m_startPosition[1], m_startPosition[2]);
            DC_UpdateCameraCommand command(GetProject(), m_camera->GetId(), DC_CameraChange::kPosition, data,
                                           UT_String(), CurrentSceneNumber(GetProject()));
            submit(context->history, command, DC_UpdateCameraCommand::GetLabel(DC_CameraChange::kPosition));
        }
    }
    m_changed = false;
    SetActive(false);
}

// The camera takes its snapshot function back (it owns it again) and the produced function
// passes to the change that sets it once more.
void DC_InteractiveSelectCameraCommand::EndFieldOfView(SP_ToolContext& context) {
    CameraUpdateData data;
    // Value and flag are read before the snapshots overwrite them further down.
    data.value = m_camera->GetStaticFieldOfView();
    data.staticFieldOfView = m_camera->IsFieldOfViewStatic();
    // A null snapshot means that the camera had no function at Begin; data.function then keeps its
    // default.
    if (m_functionSnapshot != nullptr)
        data.function = m_camera->SetFieldOfViewFunction(std::move(m_functionSnapshot)).release();
    m_camera->SetStaticFieldOfView(m_staticSnapshot);
    m_camera->SetFieldOfViewStatic(m_staticFlagSnapshot);
    DC_UpdateCameraCommand command(GetProject(), m_camera->GetId(), DC_CameraChange::kFieldOfView, data, UT_String(),
                                   CurrentSceneNumber(GetProject()));
    submit(context.history, command, DC_UpdateCameraCommand::GetLabel(DC_CameraChange::kFieldOfView));
}
