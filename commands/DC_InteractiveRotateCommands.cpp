// The rotate tool's drag-time commands. Angles are degrees unless named radians. A positive
// rotation turns a level's image clockwise on the screen (y up), and a pointer turning clockwise
// about the pivot gives a positive step: the handle turns with the image and stays under the
// pointer.
#include "commands/DC_InteractiveRotateCommand.h"
#include "commands/DC_InteractiveRotatePegCommand.h"

#include "commands/DC_UpdateElementCommand.h"
#include "commands/DC_UpdatePegCommand.h"
#include "commands/SP_ToolContext.h"
#include "commands/detail/pegTransforms.h"
#include "commands/detail/transformSelection.h"

#include "scene/AS_BaseLevelElement.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"
#include "scene/AllChildScanner.h"
#include "drawing/render/GR_GraphicOps.h"
#include "canvas/VL_View.h"
#include "scene/AS_CameraLevelObj.h"

#include "functions/C3DFunction.h"
#include "functions/C3DPointInsertion.h"
#include "functions/CFunctionBase.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_ComplexCommand.h"

#include <cmath>
#include <numbers>

namespace {

using commands_detail::isMirrored;
using commands_detail::kDegreesPerRadian;
using commands_detail::kFullTurn;
using commands_detail::levelIdOf;
using commands_detail::point;
using commands_detail::vec;

// The first code reports a pivot stored in an element, the second a changed rotation function or
// pivot path of a peg.
constexpr std::int32_t kCodeElementChanged = 28;
constexpr std::int32_t kCodePegChanged = 29;
// Steps with Shift turn by multiples of this.
constexpr double kShiftStep = 15.0;
// A pointer closer to the pivot than this gives no direction.
constexpr double kLeastDistance = 1e-15;
// Below this turn (degrees) about a reference the pivot cannot follow.
constexpr double kLeastReferenceTurn = 10.0;
// (A - I) of a reference drag counts as singular below this determinant.
constexpr double kLeastDeterminant = 1e-6;

[[nodiscard]] std::unique_ptr<CFunctionBase> cloneOf(const CFunctionBase* f) { return f != nullptr ? f->Clone(true) : nullptr; }
[[nodiscard]] std::unique_ptr<C3DFunction> cloneOf(const C3DFunction* f) { return f != nullptr ? f->Clone(true) : nullptr; }

}  // namespace

// ---- DC_InteractiveRotateCommand

DC_InteractiveRotateCommand::DC_InteractiveRotateCommand(SPO_SettingsMgr* settings) : DC_InteractiveCommand(settings) {}

DC_InteractiveRotateCommand::~DC_InteractiveRotateCommand() = default;

void DC_InteractiveRotateCommand::Draw(GR_GraphicOps* /*ops*/) {}

void DC_InteractiveRotateCommand::DrawPivots(GR_GraphicOps* /*ops*/) {}

// Refuses whatever level it gets, so m_target stays null unless a derived class sets it.
bool DC_InteractiveRotateCommand::SetTarget(AS_DopeSheetLevelObj* /*level*/) { return false; }

C3DPoint& DC_InteractiveRotateCommand::GetPivot(C3DPoint& out) const {
    out = C3DPoint();
    return out;
}

C3DPoint& DC_InteractiveRotateCommand::DragTo(C3DPoint& out, GR_GraphicOps* /*ops*/, const C3DPoint& world,
                                              bool /*shift*/) {
    out = world;
    return out;
}

bool DC_InteractiveRotateCommand::SetReference(AS_DopeSheetLevelObj* /*level*/) { return false; }

bool DC_InteractiveRotateCommand::HasReference() const { return false; }

// ---- DC_InteractiveRotatePegCommand

DC_InteractiveRotatePegCommand::DC_InteractiveRotatePegCommand(SPO_SettingsMgr* settings)
    : DC_InteractiveRotateCommand(settings) {}

DC_InteractiveRotatePegCommand::~DC_InteractiveRotatePegCommand() = default;

// For a positive angle the remainder decides: 22 leaves 7 and goes down to 15, 23 leaves 8 and
// goes up to 30. A remainder of exactly 7.5 goes down.
double DC_InteractiveRotatePegCommand::SnapAngle(double degrees) {
    const double r = std::fmod(degrees, kShiftStep);
    return r > kShiftStep / 2.0 ? degrees + (kShiftStep - r) : degrees - r;
}

// Needs a peg. The frame is read again on each call, so the result follows the application's
// current cell.
std::int32_t DC_InteractiveRotatePegCommand::Rel() const { return CurrentFrame() - m_peg->GetStartFrame(); }

// Computed for m_target, whereas the matrix kept in the base class belongs to the level that was
// current when it was taken.
VS_Matrix4 DC_InteractiveRotatePegCommand::WorldMatrix() const {
    VS_Matrix4 world;
    AS_ComputeCurrentLevelMatrix(world, CurrentFrame(), m_target);
    return world;
}

// m_target and m_peg are set together or are both null, so a level without a peg side also drops
// the former target.
bool DC_InteractiveRotatePegCommand::SetTarget(AS_DopeSheetLevelObj* level) {
    m_target = level;
    m_peg = AS_GetPegSide(level);
    if (m_peg == nullptr) m_target = nullptr;
    return m_peg != nullptr;
}

void DC_InteractiveRotatePegCommand::Begin(CAnimationSetObj* project, AS_DopeSheetLevelObj* level) {
    SetProject(project);
    m_group = std::make_unique<UT_ComplexCommand>();
    // Without a peg side the command stays inactive. DragTo then does nothing and End finds an
    // empty group to discard.
    if (!SetTarget(level)) return;
    // The peg is extended before the snapshots are taken, so they fit the extended peg. End relies
    // on this order: it puts the snapshots back first and undoes the extension afterwards.
    m_group->Add(DC_ExtendPegToFrame(*m_peg, Rel(), project));
    // Until the arm handles are filled again, GetPivot and Rotate find no entry for an arm part
    // and use the main pivot depth and the main handle.
    m_armHandles.clear();
    m_rotationSnapshot = cloneOf(m_peg->GetRotation());
    m_pivotPathSnapshot = cloneOf(m_peg->GetPivotPath());
    m_angle = 0.0;
    m_lastFrame = false;
    m_pivotDrag = false;
    if (const auto* element = dynamic_cast<const AS_BaseLevelElement*>(level)) {
        const AS_BaseLevelElement::Point3& pivot = element->GetRotationPivot();
        m_pivotSnapshot = C3DPoint(pivot[0], pivot[1], pivot[2]);
    }
    SetActive(true);
}

C3DPoint& DC_InteractiveRotatePegCommand::GetPivot(C3DPoint& out) const {
    out = m_pivot;
    if (m_pickedPart > kMainHandlePart) {
        // Both parts of an arm lead to the same index: parts 3 and 4 give 0, parts 5 and 6 give 1.
        // Arms share the x and y of the main pivot and differ in depth.
        const std::size_t arm = static_cast<std::size_t>((m_pickedPart - 1) / 2 - 1);
        if (arm < m_armHandles.size()) out.z = m_armHandles[arm].z;
    }
    return out;
}

C3DPoint& DC_InteractiveRotatePegCommand::DragTo(C3DPoint& out, GR_GraphicOps* ops, const C3DPoint& world,
                                                 bool shift) {
    out = world;
    if (m_peg == nullptr || !IsActive()) return out;
    // A reference drag goes before the picked part, so it works with part -1 too. A peg whose
    // pivot also applies to scaling ignores it.
    if (m_reference) {
        if (!m_peg->GetPivotAppliesToScaling()) MoveAboutReference(ops, world);
        return out;
    }
    if (m_pickedPart < 0) return out;
    // End reads this flag to decide whether a pivot or a rotation is recorded.
    m_pivotDrag = m_pickedPart % 2 == 1;
    const bool element = dynamic_cast<AS_BaseLevelElement*>(m_peg) != nullptr;
    if (!m_pivotDrag) {
        Rotate(world, shift);
    } else if (element) {
        // The one case where the answer is not the pointer's world point: it is the new pivot in
        // the element's own space.
        out = MoveElementPivot(world);
    } else if (!m_peg->GetPivotAppliesToScaling() && !ViewLooksThroughChild(ops)) {
        MovePegPivot(world, shift);
    }
    return out;
}

// One step adds the turn from the handle to the pointer, seen from the pivot, and turns the
// handle with the image as the next drawing would place it: the next step measures from there,
// so the turn follows the pointer however many moves come between two paints.
void DC_InteractiveRotatePegCommand::Rotate(const C3DPoint& world, bool shift) {
    // The pivot is taken at the depth of the picked arm, so the handle and the centre of the turn
    // lie in the same plane.
    C3DPoint c;
    (void)GetPivot(c);
    C3DPoint* handle = &m_handleStart;
    if (m_pickedPart > kMainHandlePart) {
        const std::size_t arm = static_cast<std::size_t>((m_pickedPart - 1) / 2 - 1);
        if (arm < m_armHandles.size()) handle = &m_armHandles[arm];
    }
    const C3DPoint s = *handle;
    const double ax = world.x - c.x;
    const double ay = world.y - c.y;
    const double az = world.z - c.z;
    const VS_Vec3 fromPivot = vec(s).Minus(vec(c));
    // A pointer or handle on the pivot has no direction to measure. The step ends before anything
    // changes, and the next move measures from the same handle position.
    if (std::sqrt(ax * ax + ay * ay + az * az) < kLeastDistance ||
        std::sqrt(double{fromPivot.x} * fromPivot.x + double{fromPivot.y} * fromPivot.y +
                  double{fromPivot.z} * fromPivot.z) < kLeastDistance)
        return;
    const VS_Vec3 a = VS_Vec3{static_cast<float>(ax), static_cast<float>(ay), static_cast<float>(az)}.Normalized();
    const VS_Vec3 h = fromPivot.Normalized();
    // Positive is clockwise with y up: a handle at (0, 1) and a pointer at (1, 0) give atan2(1,
    // 0), which is 90 degrees. The rotation below then takes the handle to (1, 0), under the
    // pointer.
    double angle = std::atan2(double{a.x} * h.y - double{a.y} * h.x, double{a.x} * h.x + double{a.y} * h.y + double{a.z} * h.z) *
                   kDegreesPerRadian;
    // The handle turns by the snapped step, so small moves are not lost. With the pointer 5
    // degrees ahead the step is 0 and the handle stays; at 8 degrees the step becomes 15.
    if (shift) angle = SnapAngle(angle);
    // Clockwise on the screen by the step, under a mirroring parent too (its key is negated).
    const double r = angle / kDegreesPerRadian;
    const double dx = double{s.x} - c.x;
    const double dy = double{s.y} - c.y;
    handle->x = static_cast<float>(c.x + dx * std::cos(r) + dy * std::sin(r));
    handle->y = static_cast<float>(c.y - dx * std::sin(r) + dy * std::cos(r));
    if (isMirrored(WorldMatrix())) angle = -angle;
    // Sums the turn since Begin. The key is rebuilt from a fresh clone of the snapshot plus this
    // sum: a value of 30 and steps of 10 and 5 give 45, however often the function was replaced in
    // between.
    m_angle += angle;
    if (m_rotationSnapshot == nullptr) return;
    (void)m_peg->SetRotation(m_rotationSnapshot->Clone(true));
    const std::int32_t rel = Rel();
    // Fetched after SetRotation, which has just replaced the function. A pointer taken earlier
    // would refer to the discarded one.
    CFunctionBase* rotation = m_peg->GetRotation();
    const double value = rotation->Evaluate(rel) + m_angle;
    // Read before the new key is written, since that key may change how the function ends. The
    // hold is put back below unless the drag keyed the last own frame.
    const bool held = m_peg->IsLastKeySnapped(AS_PegLevelBase::kRotation);
    // Stays set for the rest of the drag, and End passes it on as keepEndAsIs.
    if (rel == m_peg->GetPassLength() - 1) m_lastFrame = true;
    setValueAt(rotation, rel, value);
    if (held && !m_lastFrame) m_peg->SnapLastKey(AS_PegLevelBase::kRotation);
    Broadcast(kCodePegChanged, dynamic_cast<CPersistentObjBase*>(m_target));
}

C3DPoint DC_InteractiveRotatePegCommand::MoveElementPivot(const C3DPoint& world) {
    // The cast to a reference throws if the peg is not an element, so DragTo tests the type before
    // it calls this.
    auto& element = dynamic_cast<AS_BaseLevelElement&>(*m_peg);
    VS_Matrix4 position;
    m_peg->GetTranslationMatrix(position, CurrentFrame());
    VS_Matrix4 c;
    // The product applies the element's translation first and the parents' matrix second. Its
    // inverse takes the pointer into the space of the pivot: with a translation of 10 in x and no
    // parent transform, a pointer at 12 gives a pivot x of 2.
    c.SetProduct(position, WorldMatrix());
    VS_Matrix4 inverse;
    if (!inverse.Invert(c)) return world;
    const C3DPoint q = point(inverse.TransformPoint(vec(world)));
    AS_BaseLevelElement::Point3 pivot = element.GetRotationPivot();
    // Only x and y follow the pointer; the pivot keeps its depth.
    pivot[0] = q.x;
    pivot[1] = q.y;
    element.SetRotationPivot(pivot);
    Broadcast(kCodeElementChanged, &element);
    return q;
}

void DC_InteractiveRotatePegCommand::MovePegPivot(const C3DPoint& world, bool shift) {
    if (m_pivotPathSnapshot == nullptr) return;
    const std::int32_t frame = CurrentFrame();
    VS_Matrix4 position;
    m_peg->GetTranslationMatrix(position, frame);
    VS_Matrix4 m;
    m.SetProduct(position, WorldMatrix());
    VS_Matrix4 inverse;
    if (!inverse.Invert(m)) return;
    const VS_Vec3 p = inverse.TransformPoint(vec(world));
    const C3DPoint d(p.x, p.y, 0.0F);
    (void)m_peg->SetPivotPath(m_pivotPathSnapshot->Clone(true));
    // The path is now a fresh clone of the one Begin saw, so both branches below work from the
    // start of the drag and repeated steps don't add up.
    C3DFunction& path = *m_peg->GetPivotPath();
    const double rel = Rel();
    // An empty path or Shift sets a key at the current frame. Otherwise the whole path is shifted:
    // with the pivot at (4, 1) and the pointer at (6, 2), the points at other frames move by (2,
    // 1) as well and the shape of the path stays.
    if (path.GetPoints().empty() || shift) {
        const bool held = m_peg->IsLastKeySnapped(AS_PegLevelBase::kPivotPath);
        C3DPointInsertion record;
        record.position = d;
        record.frame = rel;
        path.SetKeyAtFrame(record);
        // SetKeyAtFrame reports the position of the key in the record. Index 2 of 3 points is the
        // last key, and a negative index does not count as one.
        m_lastFrame = record.index >= 0 && static_cast<std::size_t>(record.index) + 1 == path.GetPoints().size();
        if (held && !m_lastFrame) m_peg->SnapLastKey(AS_PegLevelBase::kPivotPath);
    } else {
        C3DPoint pivot;
        (void)m_peg->GetPivotPosition(pivot, frame, true);
        path.Translate(C3DPoint(d.x - pivot.x, d.y - pivot.y, d.z - pivot.z));
    }
    Broadcast(kCodePegChanged, dynamic_cast<CPersistentObjBase*>(m_target));
}

// Moving the pivot would move a camera below the peg, and the view with it.
bool DC_InteractiveRotatePegCommand::ViewLooksThroughChild(const GR_GraphicOps* ops) const {
    const VL_View* view = ops != nullptr ? ops->GetView() : nullptr;
    const AS_DopeSheetLevelObj* camera = view != nullptr ? view->GetCameraElement() : nullptr;
    if (camera == nullptr || camera == m_target) return false;
    const AS_CellIteratorObservable* cells = AS_CellIteratorObservable::FindGlobal();
    const AS_CompositionOrder* order = cells != nullptr ? cells->GetCompositionOrder() : nullptr;
    if (order == nullptr || m_target == nullptr) return false;
    const std::int32_t start = order->FindLevelIndex(m_target->GetId());
    if (start < 0) return false;
    // Walks the levels below the target until the camera turns up. A negative index ends the scan.
    AllChildScanner scanner(*order, start);
    for (std::int32_t i = order->ScanNext(scanner); i >= 0; i = order->ScanNext(scanner))
        if (order->GetLevelAt(i) == camera) return true;
    return false;
}

// Stores just the fact that there is a reference, not the level. Null clears it, the target itself
// is accepted directly, and another level needs a peg side and a place below the target. A refusal
// leaves the earlier state as it was.
bool DC_InteractiveRotatePegCommand::SetReference(AS_DopeSheetLevelObj* level) {
    if (level == nullptr) {
        m_reference = false;
        return true;
    }
    if (level == m_target) {
        m_reference = true;
        return true;
    }
    const AS_CellIteratorObservable* cells = AS_CellIteratorObservable::FindGlobal();
    const AS_CompositionOrder* order = cells != nullptr ? cells->GetCompositionOrder() : nullptr;
    if (order == nullptr || m_target == nullptr || AS_GetPegSide(level) == nullptr) return false;
    const std::int32_t start = order->FindLevelIndex(m_target->GetId());
    if (start < 0) return false;
    AllChildScanner scanner(*order, start);
    for (std::int32_t i = order->ScanNext(scanner); i >= 0; i = order->ScanNext(scanner)) {
        if (order->GetLevelAt(i) == level) {
            m_reference = true;
            return true;
        }
    }
    return false;
}

// Moves the pivot so that the turned and scaled image follows the pointer while the rotation
// and scales stay: with A the scale then the turn, a pivot moved from v to
// y = v + (A - I)^-1 (h - q) moves the image by the pointer's movement since the press.
void DC_InteractiveRotatePegCommand::MoveAboutReference(GR_GraphicOps* ops, const C3DPoint& world) {
    if (ops == nullptr) return;
    const std::int32_t frame = CurrentFrame();
    const double rel = Rel();
    // Full turns are dropped before the limit is tested: 365 degrees counts as 5 and ends the
    // step, because so small a turn would need a very large pivot movement.
    const double r = std::fmod(valueAt(m_peg->GetRotation(), rel, 0.0) + m_peg->GetRotationOffset(), kFullTurn);
    const double e = valueAt(m_peg->GetScaleX(), rel, 1.0) * m_peg->GetScaleFactorX();
    const double n = valueAt(m_peg->GetScaleY(), rel, 1.0) * m_peg->GetScaleFactorY();
    if (std::abs(r) < kLeastReferenceTurn) return;
    const VS_Matrix4 l = WorldMatrix();
    VS_Matrix4 inverseL;
    if (!inverseL.Invert(l)) return;
    auto* element = dynamic_cast<AS_BaseLevelElement*>(m_peg);
    VS_Matrix4 back;
    // An element's position comes from its offsets, that of another peg from its motion path. The
    // translation is negated because it is used to take the position away again.
    if (element != nullptr) {
        back.SetTranslation(static_cast<float>(-element->GetOffsetX()), static_cast<float>(-element->GetOffsetY()),
                            static_cast<float>(-element->GetOffsetZ()));
    } else {
        C3DPoint position;
        if (m_peg->GetMotionPath() != nullptr) (void)m_peg->GetPosition(position, frame);
        back.SetTranslation(-position.x, -position.y, -position.z);
    }
    VS_Matrix4 b;
    // Takes a world point through the inverse of the parents and then out of the level's own
    // position, into the space in which the pivot is given.
    b.SetProduct(inverseL, back);
    VS_Matrix4 own;
    m_peg->GetMatrix(own, frame);
    VS_Matrix4 ownWorld;
    ownWorld.SetProduct(own, l);
    // The press point has no depth of its own, so it borrows the screen depth of the level's
    // origin. The pointer below takes the world z of the pressed point, so both points are
    // compared at one depth.
    const VS_Vec3 s = ops->WorldToScreen3d(ownWorld.TransformPoint(VS_Vec3{0.0F, 0.0F, 0.0F}));
    const VS_Vec3 pressed = ops->ScreenToWorld3d(VS_Vec3{m_pressPoint.x, m_pressPoint.y, s.z});
    const VS_Vec3 h = b.TransformPoint(pressed);
    const VS_Vec3 q = b.TransformPoint(VS_Vec3{world.x, world.y, pressed.z});
    VS_Matrix4 a = VS_Matrix4::MakeIdentity();
    a.Scale(static_cast<float>(e), static_cast<float>(n), 1.0F);
    a.RotateZ(static_cast<float>(r * std::numbers::pi / 180.0));
    VS_Vec3 v{};
    // The starting pivot comes from the snapshot, not from the live level, because h - q covers
    // the whole movement since the press.
    if (element != nullptr) {
        v = VS_Vec3{m_pivotSnapshot.x, m_pivotSnapshot.y, 0.0F};
    } else if (m_pivotPathSnapshot != nullptr) {
        const C3DPoint at = m_pivotPathSnapshot->Evaluate(rel);
        v = VS_Vec3{at.x, at.y, 0.0F};
    }
    const VS_Vec3 av = a.TransformPoint(v);
    // Example: a half turn with scales of 1 makes A = -I. With v.x = 1 and the pointer 4 to the
    // right of the press, h - q is -4 and x is -4 - 1 - 1 = -6. Dividing by -2 gives a pivot at 3,
    // and moving it by 2 shifts the image by the wanted 4.
    const VS_Vec3 x{h.x - q.x - v.x + av.x, h.y - q.y - v.y + av.y, h.z - q.z - v.z + av.z};
    VS_Matrix4 k = a;
    // The subtraction covers x and y alone. The depth scale is 1, so taking 1 away there too would
    // leave a zero and no inverse.
    k.Set(0, 0, k.At(0, 0) - 1.0F);
    k.Set(1, 1, k.At(1, 1) - 1.0F);
    // The turn and scales are single-precision: a determinant this close to 0 counts as 0
    // (a quarter turn with the scales 1 and -1 leaves a rounding residue of about 1e-8).
    const double determinant = double{k.At(0, 0)} * k.At(1, 1) - double{k.At(0, 1)} * k.At(1, 0);
    VS_Matrix4 inverseK;
    if (std::abs(determinant) < kLeastDeterminant || !inverseK.Invert(k)) return;
    const VS_Vec3 y = inverseK.TransformPoint(x);
    if (element != nullptr) {
        AS_BaseLevelElement::Point3 pivot = element->GetRotationPivot();
        pivot[0] = y.x;
        pivot[1] = y.y;
        element->SetRotationPivot(pivot);
        Broadcast(kCodeElementChanged, element);
        return;
    }
    C3DFunction* path = m_peg->GetPivotPath();
    if (path == nullptr) return;
    if (!path->GetPoints().empty()) {
        C3DPoint c;
        (void)m_peg->GetPivotPosition(c, frame, true);
        // y is the absolute target, so the shift is measured from where the path is now and
        // reaches the same place on repeated steps. The pivot's depth at this frame goes to 0.
        path->Translate(C3DPoint(y.x - c.x, y.y - c.y, -c.z));
    } else {
        C3DPointInsertion record;
        record.position = C3DPoint(y.x, y.y, 0.0F);
        record.frame = rel;
        path->SetKeyAtFrame(record);
    }
    Broadcast(kCodePegChanged, dynamic_cast<CPersistentObjBase*>(m_target));
}

void DC_InteractiveRotatePegCommand::End(SP_ToolContext* context) {
    UT_CommandHistory* history = context != nullptr ? context->history : nullptr;
    if (IsActive() && m_peg != nullptr && history != nullptr) {
        const std::int32_t scene = CurrentSceneNumber(GetProject());
        // A reference drag changes the pivot as well, although it does not set m_pivotDrag.
        const bool pivotMoved = m_pivotDrag || m_reference;
        auto* element = dynamic_cast<AS_BaseLevelElement*>(m_peg);
        if (element != nullptr && pivotMoved) {
            const AS_BaseLevelElement::Point3 produced = element->GetRotationPivot();
            // The dragged pivot is read first and the old one put back, so the change runs from
            // the state before the drag and its inverse returns to that state.
            element->SetRotationPivot({m_pivotSnapshot.x, m_pivotSnapshot.y, m_pivotSnapshot.z});
            ElementUpdateData data;
            data.eastWest = produced[0];
            data.northSouth = produced[1];
            data.frontBack = produced[2];
            DC_UpdateElementCommand change(GetProject(), element->GetId(), DC_ElementChange::kRotationPivot, data,
                                           UT_String(), scene);
            m_group->Add(change.Execute());
            // Moving the group out leaves m_group null. The restoring steps further down test for
            // that and leave the recorded result in place.
            history->Record(std::move(m_group), DC_UpdateElementCommand::GetLabel(DC_ElementChange::kRotationPivot));
        } else {
            PegUpdateData data;
            DC_PegChange kind = DC_PegChange::kRotationFunction;
            if (pivotMoved) {
                // The dragged path is cloned before the snapshot replaces it, and release() hands
                // the copy to the change as a raw pointer. The rotation below is treated in the
                // same way.
                data.path = cloneOf(m_peg->GetPivotPath()).release();
                if (m_pivotPathSnapshot != nullptr) (void)m_peg->SetPivotPath(std::move(m_pivotPathSnapshot));
                kind = DC_PegChange::kPivotPath;
            } else {
                data.function = cloneOf(m_peg->GetRotation()).release();
                if (m_rotationSnapshot != nullptr) (void)m_peg->SetRotation(std::move(m_rotationSnapshot));
            }
            data.keepEndAsIs = m_lastFrame;
            DC_UpdatePegCommand change(GetProject(), levelIdOf(*m_peg), kind, data, scene);
            m_group->Add(change.Execute());
            history->Record(std::move(m_group), DC_UpdatePegCommand::GetLabel(kind));
        }
    }
    // Nothing recorded: the peg takes its snapshots back and the extension of Begin is undone.
    if (m_group != nullptr && m_peg != nullptr && IsActive()) {
        if (m_rotationSnapshot != nullptr) (void)m_peg->SetRotation(std::move(m_rotationSnapshot));
        if (m_pivotPathSnapshot != nullptr) (void)m_peg->SetPivotPath(std::move(m_pivotPathSnapshot));
        if (auto* element = dynamic_cast<AS_BaseLevelElement*>(m_peg))
            element->SetRotationPivot({m_pivotSnapshot.x, m_pivotSnapshot.y, m_pivotSnapshot.z});
    }
    // The group still exists only when nothing was recorded. It then holds at most the inverse of
    // the extension, and executing it returns the peg to its former length.
    if (m_group != nullptr && !m_group->IsEmpty()) (void)m_group->Execute();
    m_group.reset();
    m_rotationSnapshot.reset();
    m_pivotPathSnapshot.reset();
    // The reference lasts for one drag and has to be set again for the next, while m_target and
    // m_peg stay for use between drags.
    m_reference = false;
    SetActive(false);
}
