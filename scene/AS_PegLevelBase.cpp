/*
 * Evaluates a peg's animation at scene frames and keeps the level's start frame, offsets and loop
 * beside it. Functions and paths come from the shared peg, while the live settings belong to this
 * side. A scene frame loses the start frame, is limited and folded into one pass when the loop is
 * on, and the result gains the net change of each completed pass. IsLoopEnabled must be asked
 * before dividing by the pass length less one, because it switches off loops too short for that.
 * Path evaluation and bounds share one lock.
 */
#include "scene/AS_PegLevelBase.h"

#include "scene/AS_CommonPegLevel.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_LoopMode.h"
#include "scene/DS_PasteOptions.h"

#include "functions/C3DFunction.h"
#include "functions/CFunctionBase.h"

#include "canvas/C3DBoundingBox.h"

#include "persistence/DB_Archive.h"

#include "platform/PR_Preferences.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

namespace {

// A peg's paths sample themselves on first use after a change, and the peg keeps their bounds:
// every evaluation of a path and every bounds update holds this lock, since frames of one
// scene are composed on several threads at once (the movie export's workers).
std::recursive_mutex& pathLock() {
    // Recursive because path calls nest on one thread: EvaluatePathLooped and GetSampledPosition
    // hold it while AddCycleOffset takes it again, where a plain mutex would block. The one lock
    // serves all pegs, so path evaluations of unrelated pegs also wait for each other.
    static std::recursive_mutex lock;
    return lock;
}

// The value within the range of a frame number.
std::int32_t saturatedFrame(std::int64_t value) {
    // Callers calculate in 64 bits and narrow here, so 3000000000 becomes 2147483647 instead of a
    // negative frame.
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// The last two keys of a component count as one within this distance.
constexpr double kSnapTolerance = 0.0001;

// Code 6 lies in the gap between velocity and motion path and is no component.
[[nodiscard]] bool isComponentCode(std::int32_t code) {
    return (code >= AS_PegLevelBase::kScaleY && code <= AS_PegLevelBase::kVelocity) ||
           code == AS_PegLevelBase::kMotionPath || code == AS_PegLevelBase::kPivotPath;
}

// Null for a path code as well as for a missing function, so callers try this first and pathOf
// next. The pointer is borrowed from the set.
[[nodiscard]] CFunctionBase* functionOf(const AS_PegFunctionSet& set, std::int32_t code) {
    switch (code) {
        case AS_PegLevelBase::kScaleY: return set.scaleY.get();
        case AS_PegLevelBase::kScaleX: return set.scaleX.get();
        case AS_PegLevelBase::kRotation: return set.rotation.get();
        case AS_PegLevelBase::kSkew: return set.skew.get();
        case AS_PegLevelBase::kVelocity: return set.velocity.get();
        default: return nullptr;
    }
}

[[nodiscard]] C3DFunction* pathOf(const AS_PegFunctionSet& set, std::int32_t code) {
    if (code == AS_PegLevelBase::kMotionPath) return set.motionPath.get();
    if (code == AS_PegLevelBase::kPivotPath) return set.pivotPath.get();
    return nullptr;
}

}  // namespace

AS_PegLevelBase::~AS_PegLevelBase() = default;

// ---- Snapping.

bool AS_PegLevelBase::IsLastKeySnapped(std::int32_t component) const {
    // With the preference off no component counts as snapped, whatever its keys hold.
    if (!PR_Preferences::Instance().GetShouldSnapLastFrame() || !isComponentCode(component)) return false;
    const AS_CommonPegLevel* peg = GetSharedPeg();
    if (peg == nullptr) return false;
    if (const CFunctionBase* function = functionOf(peg->GetLive(), component)) {
        const auto& keys = function->GetKeys();
        // A single key has no predecessor to match, so it is not snapped.
        if (keys.size() < 2) return false;
        return std::abs(keys[keys.size() - 1]->GetValue() - keys[keys.size() - 2]->GetValue()) < kSnapTolerance;
    }
    if (const C3DFunction* path = pathOf(peg->GetLive(), component)) {
        const auto& points = path->GetPoints();
        if (points.size() < 2) return false;
        const C3DFunctionPoint& last = *points[points.size() - 1];
        const C3DFunctionPoint& before = *points[points.size() - 2];
        // All three axes must agree; a path that still moves along one of them is not snapped.
        return std::abs(double{last.x} - before.x) < kSnapTolerance &&
               std::abs(double{last.y} - before.y) < kSnapTolerance &&
               std::abs(double{last.z} - before.z) < kSnapTolerance;
    }
    return false;
}

// Gives the last key the value of the one before it, which is the condition IsLastKeySnapped
// tests. The preference is not consulted here. Without a peg, with an unknown component or with
// fewer than two keys nothing changes.
void AS_PegLevelBase::SnapLastKey(std::int32_t component) {
    AS_CommonPegLevel* peg = GetSharedPeg();
    if (peg == nullptr || !isComponentCode(component)) return;
    if (CFunctionBase* function = functionOf(peg->GetLive(), component)) {
        const auto& keys = function->GetKeys();
        if (keys.size() < 2) return;
        (void)function->SetKeyValue(static_cast<std::int16_t>(keys.size() - 1), keys[keys.size() - 2]->GetValue());
        return;
    }
    if (C3DFunction* path = pathOf(peg->GetLive(), component)) {
        // The path takes the point's own index, unlike the functions above, which take the
        // position in the key list.
        const auto& points = path->GetPoints();
        if (points.size() < 2) return;
        (void)path->SetPointPosition(points.back()->GetIndex(), points[points.size() - 2]->GetPosition());
    }
}

// ---- Path bounds.

void AS_PegLevelBase::GetPathBounds(C3DBoundingBox& box, const VS_Matrix4& matrix) const {
    const std::lock_guard lock(pathLock());
    AS_CommonPegLevel* peg = GetSharedPeg();
    peg->GetPathBoundsCopy(box, matrix);
    // An empty box has no corners to repeat.
    if (!IsLoopEnabled() || box.IsEmpty()) return;
    // The loop is known to be on here, so the pass has at least two frames and the divisions by
    // its length are defined.
    const std::int32_t length = GetPassLength();
    const std::int32_t value = GetLoopValue();
    std::int32_t repeats = 0;
    switch (static_cast<AS_LoopMode>(GetLoopMode())) {
        case AS_LoopMode::kRepeatCount: repeats = value; break;
        case AS_LoopMode::kUntilFrame: repeats = (value - GetStartFrame()) / length; break;
        case AS_LoopMode::kFrameCount: repeats = value / length; break;
        default: break;
    }
    const C3DFunction* path = peg->GetLive().motionPath.get();
    // Without two points there is no displacement from pass to pass, and the box of the single
    // pass stands.
    if (path == nullptr || path->GetPoints().size() < 2) return;
    const C3DPoint first = path->GetPoints().front()->GetPosition();
    const C3DPoint last = path->GetPoints().back()->GetPosition();
    if (repeats <= 0) return;
    // The repeats move the box in a straight line, so the last one bounds them all with the
    // first: one step for any count.
    const auto n = static_cast<float>(repeats);
    const VS_Vec3 shift{(last.x - first.x) * n, (last.y - first.y) * n, (last.z - first.z) * n};
    // Both corners are taken before the box grows. With end points 10 apart in x and 3 repeats the
    // shift is 30, so a box from 0 to 10 also takes in 30 to 40 and ends as 0 to 40.
    const VS_Vec3 low = box.GetMin();
    const VS_Vec3 high = box.GetMax();
    box.AddPoints(VS_Vec3{low.x + shift.x, low.y + shift.y, low.z + shift.z},
                  VS_Vec3{high.x + shift.x, high.y + shift.y, high.z + shift.z});
}

void AS_PegLevelBase::UpdatePathBounds(const VS_Matrix4& matrix) {
    const std::lock_guard lock(pathLock());
    GetSharedPeg()->UpdatePathBounds(matrix);
}

// ---- Settings and loop.

void AS_PegLevelBase::ResetPegSettings() {
    // Leaves a loop in mode 0 with value 1, switched off, and start frame 0. The shared peg, the
    // composition order and the drag and group locks are not touched.
    m_live = AS_PegSettings{};
    m_spare = AS_PegSettings{};
}

void AS_PegLevelBase::CopyPose(std::int32_t sourceFrame, std::int32_t targetFrame, bool createSourceKey,
                               bool includeMotionPath) {
    AS_CommonPegLevel* peg = GetSharedPeg();
    if (peg == nullptr) return;
    // The frames become local without the loop being applied, so a target must lie before the end
    // of the single pass: with start 5 and pass length 10 the last one accepted is scene frame 14.
    // A source before the start frame is refused as well.
    const std::int32_t from = sourceFrame - GetStartFrame();
    const std::int32_t to = targetFrame - GetStartFrame();
    if (from < 0 || to >= GetPassLength()) return;
    AS_PegFunctionSet& set = peg->GetLive();
    for (CFunctionBase* function :
         {set.rotation.get(), set.scaleY.get(), set.scaleX.get(), set.skew.get(), set.velocity.get()})
        if (function != nullptr) (void)function->CopyValueToFrame(from, to, createSourceKey);
    if (set.pivotPath) set.pivotPath->CopyKey(from, to, createSourceKey);
    // Left out, the target keeps its own position and takes over only the other components.
    if (includeMotionPath && set.motionPath) set.motionPath->CopyKey(from, to, createSourceKey);
}

std::int32_t AS_PegLevelBase::GetAnimationLength() const {
    const std::int32_t length = GetPassLength();
    // Reads the flag itself rather than IsLoopEnabled, so asking for the length does not change
    // the settings.
    if (!m_live.loopEnabled) return length;
    // A stored loop value can be anything: the length saturates rather than wrapping.
    switch (static_cast<AS_LoopMode>(m_live.loopMode)) {
        case AS_LoopMode::kRepeatCount:
            // Neighbouring passes share a frame, the last of one being the first of the next: 25
            // frames repeated 3 times last (25 - 1) * 3 + 1 = 73 frames, not 75.
            return saturatedFrame((static_cast<std::int64_t>(length) - 1) * m_live.loopValue + 1);
        case AS_LoopMode::kUntilFrame:
            // The end frame is included: from start 5 until frame 14 makes 10 frames. GetLoopValue
            // has already raised an end that falls inside the first pass.
            return saturatedFrame(static_cast<std::int64_t>(GetLoopValue()) - GetStartFrame() + 1);
        case AS_LoopMode::kFrameCount: return m_live.loopValue;
        default: return length;
    }
}

std::int32_t AS_PegLevelBase::GetLastFrameOfAnimation() const {
    // The last frame is inclusive, hence the minus one: 73 frames from start frame 5 end at frame
    // 77.
    return saturatedFrame(static_cast<std::int64_t>(GetAnimationLength()) + GetStartFrame() - 1);
}

bool AS_PegLevelBase::IsLoopEnabled() const {
    // A pass of one frame would have a period of 0, and the evaluators divide by that period.
    // Clearing the flag here protects those divisions, which is why they ask this method and not
    // the field.
    if (m_live.loopEnabled && GetPassLength() < 2) m_live.loopEnabled = false;
    return m_live.loopEnabled;
}

std::int32_t AS_PegLevelBase::GetLoopValue() const {
    // Only the answer is raised, the stored value stays: start 5, pass length 10 and a stored 8
    // give 14.
    if (m_live.loopMode == ToInt(AS_LoopMode::kUntilFrame)) return std::max(m_live.loopValue, GetSinglePassLastFrame());
    return m_live.loopValue;
}

void AS_PegLevelBase::SetLoopValue(std::int32_t value) {
    // The limit depends on the mode in force, so the mode has to be set before the value. It uses
    // the start and length of this moment; GetLoopValue applies it again because both can change
    // later.
    m_live.loopValue = m_live.loopMode == ToInt(AS_LoopMode::kUntilFrame) ? std::max(value, GetSinglePassLastFrame()) : value;
}

void AS_PegLevelBase::MakeLoopAbsolute() {
    if (m_live.loopMode == ToInt(AS_LoopMode::kFrameCount)) return;
    // The length comes before the mode, since GetAnimationLength reads the mode that is being
    // replaced. In the other order, 25 frames repeated 3 times would be kept as 3 frames instead
    // of 73. A loop that is switched off takes the plain pass length.
    m_live.loopValue = GetAnimationLength();
    m_live.loopMode = ToInt(AS_LoopMode::kFrameCount);
}

std::int32_t AS_PegLevelBase::GetSinglePassLastFrame() const {
    return saturatedFrame(static_cast<std::int64_t>(GetPassLength()) + GetStartFrame() - 1);
}

// ---- Shared peg.

void AS_PegLevelBase::SetPivotPosition(const C3DPoint& position) { GetSharedPeg()->SetPivotPositionAll(position); }
bool AS_PegLevelBase::GetPathFlag() const { return GetSharedPeg()->GetLive().pathFlag; }
// Writes to the shared peg show in any other level that uses the same peg; the settings in m_live
// do not.
void AS_PegLevelBase::SetPathFlag(bool on) { GetSharedPeg()->GetLive().pathFlag = on; }
// These pointers are borrowed from the shared peg. The matching setter passes the old object to
// its caller, and an earlier pointer lives only as long as that caller keeps it.
CFunctionBase* AS_PegLevelBase::GetVelocity() const { return GetSharedPeg()->GetLive().velocity.get(); }
CFunctionBase* AS_PegLevelBase::GetRotation() const { return GetSharedPeg()->GetLive().rotation.get(); }
CFunctionBase* AS_PegLevelBase::GetScaleY() const { return GetSharedPeg()->GetLive().scaleY.get(); }
CFunctionBase* AS_PegLevelBase::GetScaleX() const { return GetSharedPeg()->GetLive().scaleX.get(); }
CFunctionBase* AS_PegLevelBase::GetSkew() const { return GetSharedPeg()->GetLive().skew.get(); }
C3DFunction* AS_PegLevelBase::GetPivotPath() const { return GetSharedPeg()->GetLive().pivotPath.get(); }
C3DFunction* AS_PegLevelBase::GetMotionPath() const { return GetSharedPeg()->GetLive().motionPath.get(); }

std::unique_ptr<CFunctionBase> AS_PegLevelBase::SetVelocity(std::unique_ptr<CFunctionBase> function) {
    return GetSharedPeg()->SetVelocityFunction(std::move(function));
}
std::unique_ptr<CFunctionBase> AS_PegLevelBase::SetRotation(std::unique_ptr<CFunctionBase> function) {
    return GetSharedPeg()->SetRotationFunction(std::move(function));
}
std::unique_ptr<CFunctionBase> AS_PegLevelBase::SetScaleY(std::unique_ptr<CFunctionBase> function) {
    return GetSharedPeg()->SetScaleYFunction(std::move(function));
}
std::unique_ptr<CFunctionBase> AS_PegLevelBase::SetScaleX(std::unique_ptr<CFunctionBase> function) {
    return GetSharedPeg()->SetScaleXFunction(std::move(function));
}
std::unique_ptr<CFunctionBase> AS_PegLevelBase::SetSkew(std::unique_ptr<CFunctionBase> function) {
    return GetSharedPeg()->SetSkewFunction(std::move(function));
}
std::unique_ptr<C3DFunction> AS_PegLevelBase::SetPivotPath(std::unique_ptr<C3DFunction> path) {
    return GetSharedPeg()->SetPivotPathObject(std::move(path));
}
std::unique_ptr<C3DFunction> AS_PegLevelBase::SetMotionPath(std::unique_ptr<C3DFunction> path) {
    return GetSharedPeg()->SetMotionPathObject(std::move(path));
}

std::int32_t AS_PegLevelBase::GetPassLength() const {
    const AS_CommonPegLevel* peg = GetSharedPeg();
    // Zero without a peg, unlike the forwarders that need one, so that IsLoopEnabled can still be
    // asked and then switches the loop off.
    return peg != nullptr ? peg->GetPassLength() : 0;
}
bool AS_PegLevelBase::GetProportionalScaling() const { return GetSharedPeg()->GetLive().proportionalScaling; }
double AS_PegLevelBase::GetRotationOffset() const { return GetSharedPeg()->GetLive().rotationOffset; }
double AS_PegLevelBase::GetScaleFactorY() const { return GetSharedPeg()->GetLive().scaleFactor.y; }
double AS_PegLevelBase::GetScaleFactorX() const { return GetSharedPeg()->GetLive().scaleFactor.x; }
double AS_PegLevelBase::GetSkewOffset() const { return GetSharedPeg()->GetLive().skewOffset; }

void AS_PegLevelBase::SetPassLength(std::int32_t length) {
    AS_PegFunctionSet& set = GetSharedPeg()->GetLive();
    set.length = length;
    // Kept in step with the length in the same call; a negative length sets it too.
    set.noFrames = length <= 0;
    // Length and flag belong to the shared peg, but this reset reaches only the level the call was
    // made on.
    if (length == 0) m_live.startFrame = 0;
}

void AS_PegLevelBase::SetProportionalScaling(bool on) { GetSharedPeg()->GetLive().proportionalScaling = on; }
void AS_PegLevelBase::SetRotationOffset(double degrees) { GetSharedPeg()->GetLive().rotationOffset = degrees; }
void AS_PegLevelBase::SetScaleFactorY(double factor) { GetSharedPeg()->GetLive().scaleFactor.y = factor; }
void AS_PegLevelBase::SetScaleFactorX(double factor) { GetSharedPeg()->GetLive().scaleFactor.x = factor; }
void AS_PegLevelBase::SetSkewOffset(double degrees) { GetSharedPeg()->GetLive().skewOffset = degrees; }
bool AS_PegLevelBase::GetPivotAppliesToScaling() const { return GetSharedPeg()->GetLive().pivotAppliesToScaling; }
void AS_PegLevelBase::SetPivotAppliesToScaling(bool on) { GetSharedPeg()->SetPivotAppliesToScaling(on); }

// ---- Values at a frame.

double AS_PegLevelBase::ToLocalFrame(double frame, bool clamp, std::int32_t loopMode) const {
    // Frames before the start hold the first pose: scene frame 3 with start 5 gives local frame 0.
    double local = std::max(frame - GetStartFrame(), 0.0);
    // Without the clamp a frame beyond the pass goes on unchanged, and the function or path
    // decides what it gives there.
    if (!clamp) return local;
    const std::int32_t length = GetPassLength();
    const std::int32_t value = GetLoopValue();
    double limit = local;
    switch (static_cast<AS_LoopMode>(loopMode)) {
        case AS_LoopMode::kRepeatCount: limit = static_cast<double>(length - 1) * value + 1; break;
        // This limit and the next are the last local frame of the loop: start 5 until frame 14
        // gives 9, and 73 frames give 72. An unknown mode sets no limit.
        case AS_LoopMode::kUntilFrame: limit = static_cast<double>(value) - GetStartFrame(); break;
        case AS_LoopMode::kFrameCount: limit = static_cast<double>(value) - 1; break;
        default: break;
    }
    return std::min(local, limit);
}

double AS_PegLevelBase::LoopedLocalFrame(double frame) const {
    return ToLocalFrame(frame, IsLoopEnabled(), GetLoopMode());
}

double AS_PegLevelBase::EvaluateLooped(const CFunctionBase& function, double frame) const {
    const double local = LoopedLocalFrame(frame);
    if (!IsLoopEnabled()) return function.Evaluate(local);
    const std::int32_t period = GetPassLength() - 1;  // at least 1 while the loop is on
    // A pass of 25 frames has a period of 24, so local frame 50 is frame 2 of a pass with 2 passes
    // completed.
    const double inPass = std::fmod(local, static_cast<double>(period));
    const auto passes = static_cast<std::int64_t>(local) / period;
    // Each completed pass adds the function's net change, so a rotation that gains 90 degrees in a
    // pass keeps turning and has 180 added after two. A function that ends where it began simply
    // repeats.
    return function.Evaluate(inPass) +
           static_cast<double>(passes) * (function.Evaluate(GetPassLength()) - function.Evaluate(0.0));
}

C3DPoint& AS_PegLevelBase::EvaluatePathLooped(C3DPoint& out, C3DFunction& path, double frame, bool withNeighbours,
                                              C3DPoint* previous, C3DPoint* next) const {
    const std::lock_guard lock(pathLock());
    const double local = LoopedLocalFrame(frame);
    // Without withNeighbours the two neighbour pointers are ignored, even when they are not null.
    C3DPoint* first = withNeighbours ? previous : nullptr;
    C3DPoint* second = withNeighbours ? next : nullptr;
    if (!IsLoopEnabled()) {
        out = path.Evaluate(local, first, second);
        return out;
    }
    // The remainder keeps its fraction, so positions between frames work. AddCycleOffset gets the
    // unfolded local frame, because the number of completed passes can no longer be told from the
    // folded one.
    out = path.Evaluate(std::fmod(local, static_cast<double>(GetPassLength() - 1)), first, second);
    AddCycleOffset(path, out, local, withNeighbours, previous, next);
    return out;
}

void AS_PegLevelBase::AddCycleOffset(C3DFunction& path, C3DPoint& position, double localFrame, bool withNeighbours,
                                     C3DPoint* previous, C3DPoint* next) const {
    const std::lock_guard lock(pathLock());
    if (!IsLoopEnabled()) return;
    // The fraction is dropped before the integer division, so a frame inside the first pass counts
    // 0 passes and moves nothing. The loop test above keeps the divisor at 1 or more.
    const auto passes = static_cast<float>(static_cast<std::int64_t>(localFrame) / (GetPassLength() - 1));
    const C3DPoint end = path.Evaluate(GetPassLength());
    const C3DPoint start = path.Evaluate(0.0);
    const C3DPoint d((end.x - start.x) * passes, (end.y - start.y) * passes, (end.z - start.z) * passes);
    // The neighbours take the same shift as the position, which keeps the distances between the
    // three as they were in the single pass.
    const auto add = [&d](C3DPoint& p) { p.Set(p.x + d.x, p.y + d.y, p.z + d.z); };
    add(position);
    if (withNeighbours) {
        if (previous != nullptr) add(*previous);
        if (next != nullptr) add(*next);
    }
}

C3DPoint& AS_PegLevelBase::GetPosition(C3DPoint& out, double frame) const {
    return EvaluatePathLooped(out, *GetMotionPath(), frame, false, nullptr, nullptr);
}

void AS_PegLevelBase::GetSampledPosition(std::int32_t frame, C3DPoint& out, C3DPoint& previous, C3DPoint& next) const {
    const std::lock_guard lock(pathLock());
    C3DFunction& path = *GetMotionPath();
    // Whole frames are needed here, since the path is read by frame number and not evaluated at a
    // fraction.
    const auto local = static_cast<std::int32_t>(LoopedLocalFrame(frame));
    if (!IsLoopEnabled()) {
        out = path.GetPositionAtFrame(local, &previous, &next);
        return;
    }
    // The last frame of a pass is read as the first of the next: with pass length 25, local frame
    // 24 reads frame 0 and is then moved by one pass.
    out = path.GetPositionAtFrame(local % (GetPassLength() - 1), &previous, &next);
    AddCycleOffset(path, out, local, true, &previous, &next);
}

// Scales build up by addition too, not by multiplication: a scale going from 1 to 1.5 in a pass
// begins the third pass at 2.
double AS_PegLevelBase::GetScaleYAt(double frame) const { return EvaluateLooped(*GetScaleY(), frame); }
double AS_PegLevelBase::GetScaleXAt(double frame) const { return EvaluateLooped(*GetScaleX(), frame); }
double AS_PegLevelBase::GetVelocityAt(double frame) const { return EvaluateLooped(*GetVelocity(), frame); }
double AS_PegLevelBase::GetRotationAt(double frame) const { return EvaluateLooped(*GetRotation(), frame); }
double AS_PegLevelBase::GetSkewAt(double frame) const { return EvaluateLooped(*GetSkew(), frame); }

C3DPoint& AS_PegLevelBase::GetPivotPosition(C3DPoint& out, double frame, bool pathOnly) const {
    (void)EvaluatePathLooped(out, *GetPivotPath(), frame, false, nullptr, nullptr);
    // The path position stands alone when the caller wants just that, when the pivot does not
    // follow the drawing, or when there is no composition order to find the drawing in.
    if (pathOnly || !GetPivotFromDrawing() || m_order == nullptr) return out;
    std::int32_t id = 0;
    C3DPoint pivot;
    // GetLevelId fills id and returns it, so the lookup receives the level's id and not the
    // initial 0. If the lookup fails, the path position is the answer.
    if (GetDrawingPivotInScene(m_order, GetLevelId(id), static_cast<std::int32_t>(frame), pivot))
        out.Set(out.x + pivot.x, out.y + pivot.y, out.z + pivot.z);
    return out;
}

// ---- Matrices.

void AS_PegLevelBase::GetTranslationMatrix(VS_Matrix4& out, double frame) const {
    C3DPoint position;
    (void)GetPosition(position, frame);
    // The offsets are doubles: each sum is formed in double and narrowed once.
    position.Set(static_cast<float>(position.x + GetOffsetX()), static_cast<float>(position.y + GetOffsetY()),
                 static_cast<float>(position.z + GetOffsetZ()));
    // Zero angles, unit scales and default points leave only the translation in the matrix.
    BuildLevelMatrix(out, position, 0.0, 0.0, 1.0, 1.0, C3DPoint(), C3DPoint());
}

void AS_PegLevelBase::GetOffsetMatrix(VS_Matrix4& out) const {
    const C3DPoint offset(static_cast<float>(GetOffsetX()), static_cast<float>(GetOffsetY()),
                          static_cast<float>(GetOffsetZ()));
    BuildLevelMatrix(out, offset, 0.0, 0.0, 1.0, 1.0, C3DPoint(), C3DPoint());
}

// ---- Copies, streams and cell removal.

void AS_PegLevelBase::CopySettingsFrom(const AS_PegLevelBase& other) {
    // Copied field by field, so the reserved value and the dropped start frame stay this side's
    // own; AssignSettings takes the whole record instead.
    m_live.loopMode = other.GetLoopMode();
    // Read from the fields because the accessors could alter them: GetLoopValue may raise the
    // value to the other side's single pass end, and IsLoopEnabled may clear the other side's
    // flag.
    m_live.loopValue = other.m_live.loopValue;
    m_live.loopEnabled = other.m_live.loopEnabled;
    m_live.startFrame = other.GetStartFrame();
    m_live.offsetX = other.GetOffsetX();
    m_live.offsetY = other.GetOffsetY();
    m_live.offsetZ = other.GetOffsetZ();
    m_live.auxValue1 = other.GetAuxValue1();
    m_live.auxValue2 = other.GetAuxValue2();
    m_live.auxValue3 = other.GetAuxValue3();
    m_live.groupOnExport = other.GetGroupOnExport();
    m_live.addCompositeForGroup = other.GetAddCompositeForGroup();
    m_live.pivotFromDrawing = other.GetPivotFromDrawing();
}

void AS_PegLevelBase::StoreSettings(DB_Archive& archive) const {
    // LoadSettings reads exactly this order, with offset Y ahead of offset X. A change on one side
    // alone would shift every value after it.
    archive.WriteInt32(m_live.startFrame);
    for (const double value :
         {m_live.offsetY, m_live.offsetX, m_live.offsetZ, m_live.auxValue1, m_live.auxValue2, m_live.auxValue3})
        archive.WriteDouble(value);
    archive.WriteBool(m_live.loopEnabled);
    // Loading holds every loop in mode 2; writing it so already keeps a saved file and the
    // file saved after opening it byte for byte the same.
    const bool absolute = m_live.loopMode == ToInt(AS_LoopMode::kFrameCount);
    archive.WriteInt32(ToInt(AS_LoopMode::kFrameCount));
    // A loop of 25 frames repeated 3 times is written as 73 frames. The live record keeps its own
    // mode and value.
    archive.WriteInt32(absolute ? m_live.loopValue : GetAnimationLength());
    archive.WriteInt32(m_live.reserved);
}

void AS_PegLevelBase::LoadSettings(DB_Archive& archive, bool fromDragData, bool apply) {
    // Chooses the record for the start frame and the switches. The other values are routed
    // separately below, because the start frame of a stored level is taken even without apply.
    AS_PegSettings& target = fromDragData && !apply ? m_spare : m_live;
    const std::int32_t start = archive.ReadInt32();
    if (fromDragData)
        target.droppedStartFrame = start;
    else
        target.startFrame = start;
    // Values that are not applied go to the spare record (drag data) or nowhere.
    AS_PegSettings dropped;
    // The discarded record still receives every read; skipping the reads would leave the archive
    // at the wrong place for whatever follows.
    AS_PegSettings& values = apply ? target : (fromDragData ? m_spare : dropped);
    values.offsetY = archive.ReadDouble();
    values.offsetX = archive.ReadDouble();
    values.offsetZ = archive.ReadDouble();
    values.auxValue1 = archive.ReadDouble();
    values.auxValue2 = archive.ReadDouble();
    values.auxValue3 = archive.ReadDouble();
    values.loopEnabled = archive.ReadBool();
    values.loopMode = archive.ReadInt32();
    const std::int32_t version = archive.GetVersion();
    if (version == 30 || version == kLastDoubleLoopValueVersion) {
        // The range test is a negation so that NaN, for which both comparisons are false, is
        // caught as well. An accepted value loses its fraction: 24.9 becomes 24.
        const double value = archive.ReadDouble();
        // A value outside the int32 range is damaged data.
        if (!(value > -2147483649.0 && value < 2147483648.0)) archive.ThrowUnexpectedData();
        values.loopValue = static_cast<std::int32_t>(value);
    } else {
        values.loopValue = archive.ReadInt32();
    }
    // The conversion measures with the shared peg's pass length, so without a peg the loop mode
    // stays as it was read.
    if (GetSharedPeg() != nullptr) MakeLoopAbsolute();
    values.reserved = archive.ReadInt32();
    if (apply) {
        // The stream does not hold these switches, so an applied load gives them their defaults.
        target.groupOnExport = false;
        target.addCompositeForGroup = true;
    }
    target.pivotFromDrawing = false;
}

void AS_PegLevelBase::FollowCellRemoval(std::int32_t frame, std::int32_t count, const DS_PasteOptions& options) {
    if (options.subMode == DS_PasteOptions::kSubModeCellsUnchanged) return;
    AS_CommonPegLevel* peg = GetSharedPeg();
    std::int32_t localStart = 0;
    std::int32_t remaining = count;
    if (frame <= m_live.startFrame) {
        // Splits the removed cells at the start frame. With start 10, removing 7 cells from frame
        // 6 takes 4 before the animation and its first 3 frames. Closing up moves the start to 6;
        // otherwise, with all transform flags, it moves to 13. Either way the cut below begins at
        // local frame 0.
        const std::int32_t before = std::min(m_live.startFrame - frame, count);
        remaining = count - before;
        if (options.subMode == DS_PasteOptions::kSubModeCloseUp)
            m_live.startFrame -= before;
        else if (options.HasAllTransformFlags())
            m_live.startFrame += remaining;
        // All removed cells lay before the animation, so at most its start has moved.
        if (remaining <= 0) return;
    } else {
        // A removal that begins inside the animation leaves the start frame alone.
        localStart = frame - m_live.startFrame;
    }
    // Tested only now, so the start frame has followed the removal even when there is no peg or
    // nothing to cut.
    if (peg == nullptr || localStart >= peg->GetPassLength()) return;
    const std::int32_t length = peg->CutFrames(localStart, remaining, options);
    peg->SetLength(length, false);
}
