// The scale tool's drag-time commands.
#include "commands/DC_InteractiveScaleCommand.h"
#include "commands/DC_InteractiveScalePegCommand.h"

#include "commands/DC_UpdateElementCommand.h"
#include "commands/DC_UpdatePegCommand.h"
#include "commands/SP_ToolContext.h"
#include "commands/detail/pegTransforms.h"
#include "commands/detail/transformSelection.h"

#include "scene/AS_BaseLevelElement.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"

#include "functions/C3DFunction.h"
#include "functions/C3DPointInsertion.h"
#include "functions/CFunctionBase.h"

#include "platform/PL_KeyModifiers.h"
#include "platform/PR_Preferences.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_ComplexCommand.h"

#include <cmath>
#include <numbers>

namespace {

using commands_detail::kFullTurn;
using commands_detail::levelIdOf;

// Sent by MovePivot when it has written an element's own scaling pivot. Each other step here sends
// the peg code, even when the target is an element, because it changes functions on the peg side.
constexpr std::int32_t kCodeElementChanged = 28;
constexpr std::int32_t kCodePegChanged = 29;

// A null function gives a null snapshot, which the steps and RestoreSnapshots skip. The caller
// owns the copy.
template <typename T>
[[nodiscard]] std::unique_ptr<T> cloneOf(const T* object) {
    return object != nullptr ? object->Clone(true) : nullptr;
}

}  // namespace

// ---- DC_InteractiveScaleCommand

DC_InteractiveScaleCommand::DC_InteractiveScaleCommand(SPO_SettingsMgr* settings) : DC_InteractiveCommand(settings) {}

DC_InteractiveScaleCommand::~DC_InteractiveScaleCommand() = default;

void DC_InteractiveScaleCommand::ScaleTo(double /*northSouth*/, double /*eastWest*/, std::int32_t /*frame*/) {}

void DC_InteractiveScaleCommand::MovePivot(double /*x*/, double /*y*/, std::int32_t /*frame*/) {}

// ---- DC_InteractiveScalePegCommand

DC_InteractiveScalePegCommand::DC_InteractiveScalePegCommand(SPO_SettingsMgr* settings, AS_DopeSheetLevelObj* level)
    : DC_InteractiveScaleCommand(settings), m_target(level), m_peg(AS_GetPegSide(level)) {}

// Defined here because the header only forward-declares the types its unique_ptr members hold, and
// destroying them needs the complete types.
DC_InteractiveScalePegCommand::~DC_InteractiveScalePegCommand() = default;

// Read at each pivot step, so pressing or releasing Shift during a drag switches between setting a
// key and shifting the whole path.
bool DC_InteractiveScalePegCommand::IsShiftDown() const { return PL_KeyModifiers(true).IsShiftDown(); }

void DC_InteractiveScalePegCommand::Begin(CAnimationSetObj* project, AS_DopeSheetLevelObj* level) {
    SetProject(project);
    m_target = level;
    m_peg = AS_GetPegSide(level);
    // While this group is non-null, End takes the drag as not recorded. EndScale and EndPivot move
    // it into the history.
    m_group = std::make_unique<UT_ComplexCommand>();
    if (m_peg == nullptr) return;
    // Goes before the snapshots, so they already cover the extended length and restoring them does
    // not cut it back. The frame is relative to the peg: scene frame 15 with start 10 gives 5.
    m_group->Add(DC_ExtendPegToFrame(*m_peg, CurrentFrame() - m_peg->GetStartFrame(), project));
    m_scaleEWSnapshot = cloneOf(m_peg->GetScaleX());
    m_scaleNSSnapshot = cloneOf(m_peg->GetScaleY());
    m_pivotPathSnapshot = cloneOf(m_peg->GetPivotPath());
    m_lastFrame = false;
    // An element keeps its scaling pivot as a plain point outside the peg's functions, so it needs
    // its own snapshot.
    if (const auto* element = dynamic_cast<const AS_BaseLevelElement*>(level)) {
        const AS_BaseLevelElement::Point3& pivot = element->GetScalePivot();
        m_pivotSnapshot = C3DPoint(pivot[0], pivot[1], pivot[2]);
    }
    SetActive(true);
}

void DC_InteractiveScalePegCommand::ScaleTo(double northSouth, double eastWest, std::int32_t frame) {
    if (m_peg == nullptr || !IsActive()) return;
    const std::int32_t rel = frame - m_peg->GetStartFrame();
    // With a pass length of 20 the last relative frame is 19. Once set, the flag stays set until
    // the next Begin, even if later steps are at other frames.
    if (rel == m_peg->GetPassLength() - 1) m_lastFrame = true;
    // Puts a fresh copy of the snapshot in place before setting the value, so a drag through many
    // values leaves only the latest one and the snapshot stays untouched.
    const auto scale = [&](std::unique_ptr<CFunctionBase>& snapshot, auto setter, std::int32_t type, double value) {
        if (snapshot == nullptr) return;
        (void)(m_peg->*setter)(snapshot->Clone(true));
        // Read before the value is set, while the function still matches the snapshot.
        const bool held = m_peg->IsLastKeySnapped(type);
        // The function is fetched again here because the setter has just replaced it.
        setValueAt(type == AS_PegLevelBase::kScaleX ? m_peg->GetScaleX() : m_peg->GetScaleY(), rel, value);
        // The last key is snapped again only if it was before and the drag has not touched the
        // last frame, where the snap would compete with the dragged value.
        if (held && !m_lastFrame) m_peg->SnapLastKey(type);
    };
    scale(m_scaleEWSnapshot, &AS_PegLevelBase::SetScaleX, AS_PegLevelBase::kScaleX, eastWest);
    scale(m_scaleNSSnapshot, &AS_PegLevelBase::SetScaleY, AS_PegLevelBase::kScaleY, northSouth);
    Broadcast(kCodePegChanged, dynamic_cast<CPersistentObjBase*>(m_target));
}

void DC_InteractiveScalePegCommand::MovePivot(double x, double y, std::int32_t frame) {
    if (m_peg == nullptr || !IsActive()) return;
    if (auto* element = dynamic_cast<AS_BaseLevelElement*>(m_target)) {
        // Starts from the current pivot so that its depth is kept; only x and y change.
        AS_BaseLevelElement::Point3 pivot = element->GetScalePivot();
        pivot[0] = static_cast<float>(x);
        pivot[1] = static_cast<float>(y);
        element->SetScalePivot(pivot);
        Broadcast(kCodeElementChanged, element);
        return;
    }
    if (m_pivotPathSnapshot == nullptr) return;
    (void)m_peg->SetPivotPath(m_pivotPathSnapshot->Clone(true));
    C3DFunction& path = *m_peg->GetPivotPath();
    const double rel = frame - m_peg->GetStartFrame();
    // An empty path has nothing to shift, so it gets a key even without Shift. The key's frame is
    // relative to the peg's start.
    if (path.GetPoints().empty() || IsShiftDown()) {
        C3DPointInsertion record;
        record.position = C3DPoint(static_cast<float>(x), static_cast<float>(y), 0.0F);
        record.frame = rel;
        path.SetKeyAtFrame(record);
    } else {
        C3DPoint v;
        (void)m_peg->GetPivotPosition(v, frame, true);
        // The angle is the rotation at the frame plus the offset, reduced to within one turn and
        // converted to radians. With 80 + 10 = 90 degrees, the point (2, 0) turns to (0, 2).
        const double turn = std::fmod(m_peg->GetRotationAt(frame) + m_peg->GetRotationOffset(), kFullTurn) *
                            std::numbers::pi / 180.0;
        const double tx = x * std::cos(turn) - y * std::sin(turn);
        const double ty = x * std::sin(turn) + y * std::cos(turn);
        // Shifts every point by the same amount, so the path keeps its shape. For a turned target
        // of (0, 2) and a current pivot of (1, 1, 0), the shift is (-1, 1, 0).
        path.Translate(C3DPoint(static_cast<float>(tx - v.x), static_cast<float>(ty - v.y), -v.z));
    }
    Broadcast(kCodePegChanged, dynamic_cast<CPersistentObjBase*>(m_target));
}

// Installs copies, so the snapshots can be used again. Callers must make sure that the peg is not
// null.
void DC_InteractiveScalePegCommand::RestoreSnapshots() {
    if (m_scaleEWSnapshot != nullptr) (void)m_peg->SetScaleX(m_scaleEWSnapshot->Clone(true));
    if (m_scaleNSSnapshot != nullptr) (void)m_peg->SetScaleY(m_scaleNSSnapshot->Clone(true));
    if (m_pivotPathSnapshot != nullptr) (void)m_peg->SetPivotPath(m_pivotPathSnapshot->Clone(true));
}

void DC_InteractiveScalePegCommand::End(SP_ToolContext* context) {
    if (IsActive() && m_peg != nullptr && context != nullptr && context->history != nullptr) {
        // The initial part of -1 matches neither branch, so such a drag is not recorded and falls
        // through to the restore below.
        if (m_pickedPart >= 0 && m_pickedPart < kPivotPart)
            EndScale(*context);
        else if (m_pickedPart == kPivotPart)
            EndPivot(*context);
    }
    // Nothing recorded: the peg goes back to its snapshots and the extension of Begin is
    // taken back too.
    if (m_group != nullptr && m_peg != nullptr) {
        RestoreSnapshots();
        if (auto* element = dynamic_cast<AS_BaseLevelElement*>(m_target))
            element->SetScalePivot({m_pivotSnapshot.x, m_pivotSnapshot.y, m_pivotSnapshot.z});
        // Runs after the functions are back, since the snapshots were taken on the extended peg.
        if (!m_group->IsEmpty()) (void)m_group->Execute();
    }
    m_group.reset();
    m_scaleEWSnapshot.reset();
    m_scaleNSSnapshot.reset();
    m_pivotPathSnapshot.reset();
    SetActive(false);
}

// Two changes, one undo step: the north-south function executed here and recorded with the
// extension's undo, the east-west one through the history, inside one history group.
void DC_InteractiveScalePegCommand::EndScale(SP_ToolContext& context) {
    // The results must be copied before the restore, which overwrites them. The commands then run
    // on the state before the drag, so their undo leads back to it rather than to the last drag
    // step.
    std::unique_ptr<CFunctionBase> producedEW = cloneOf(m_peg->GetScaleX());
    std::unique_ptr<CFunctionBase> producedNS = cloneOf(m_peg->GetScaleY());
    RestoreSnapshots();
    const std::int32_t scene = CurrentSceneNumber(GetProject());
    const std::int32_t id = levelIdOf(*m_peg);
    UT_CommandHistory& history = *context.history;
    history.BeginGroup();
    PegUpdateData northSouth;
    northSouth.function = producedNS.release();
    northSouth.keepEndAsIs = m_lastFrame;
    DC_UpdatePegCommand first(GetProject(), id, DC_PegChange::kScaleNSFunction, northSouth, scene);
    m_group->Add(first.Execute());
    // Moving the group out leaves it null, which keeps End from restoring the old scale over the
    // recorded one.
    history.Record(std::move(m_group), DC_UpdatePegCommand::GetLabel(DC_PegChange::kScaleNSFunction));
    PegUpdateData eastWest;
    eastWest.function = producedEW.release();
    eastWest.keepEndAsIs = m_lastFrame;
    DC_UpdatePegCommand second(GetProject(), id, DC_PegChange::kScaleEWFunction, eastWest, scene);
    (void)history.Execute(second, DC_UpdatePegCommand::GetLabel(DC_PegChange::kScaleEWFunction));
    // Closes the group opened above; the whole step takes the east-west label.
    history.EndGroup(DC_UpdatePegCommand::GetLabel(DC_PegChange::kScaleEWFunction));
}

void DC_InteractiveScalePegCommand::EndPivot(SP_ToolContext& context) {
    const std::int32_t scene = CurrentSceneNumber(GetProject());
    if (auto* element = dynamic_cast<AS_BaseLevelElement*>(m_target)) {
        // Held by value, because the next line puts the old pivot back on the element.
        const AS_BaseLevelElement::Point3 produced = element->GetScalePivot();
        element->SetScalePivot({m_pivotSnapshot.x, m_pivotSnapshot.y, m_pivotSnapshot.z});
        ElementUpdateData data;
        data.eastWest = produced[0];
        data.northSouth = produced[1];
        data.frontBack = produced[2];
        DC_UpdateElementCommand change(GetProject(), element->GetId(), DC_ElementChange::kScalingPivot, data,
                                       UT_String(), scene);
        m_group->Add(change.Execute());
        context.history->Record(std::move(m_group), DC_UpdateElementCommand::GetLabel(DC_ElementChange::kScalingPivot));
        return;
    }
    std::unique_ptr<C3DFunction> produced = cloneOf(m_peg->GetPivotPath());
    // Also reinstalls the scale functions, which a pivot drag leaves unchanged.
    RestoreSnapshots();
    PegUpdateData data;
    data.path = produced.release();
    DC_UpdatePegCommand change(GetProject(), levelIdOf(*m_peg), DC_PegChange::kPivotPath, data, scene);
    m_group->Add(change.Execute());
    context.history->Record(std::move(m_group), DC_UpdatePegCommand::GetLabel(DC_PegChange::kPivotPath));
}
