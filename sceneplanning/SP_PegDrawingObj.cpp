/*
 * Draws a peg's motion path in the scene views, with its repeats over the animation, pivot path,
 * frame ticks, control points, position marker and the ghost copies that pass through the peg's
 * child elements. Draw is the entry: it checks the canvas and the peg, rebuilds the path, then
 * calls the partial drawings in order, and these rely on its checks. In pick mode the same shapes
 * are drawn inside BeginPick and EndPick pairs with an object that tells what was hit. Marks are
 * sized in pixels by going to screen space and back, so they keep their size at different zooms.
 */
#include "sceneplanning/SP_PegDrawingObj.h"

#include "sceneplanning/SP_PickableFramePointObj.h"
#include "sceneplanning/SP_PickableGhostSpline.h"
#include "sceneplanning/SP_PickablePegLevelObj.h"
#include "sceneplanning/SP_PickableSplinePointObj.h"

#include "render/views/VS_OverlayShapes.h"

#include "scene/AS_BaseLevelElement.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_PegLevelBase.h"
#include "scene/NoPegRecursionChildScanner.h"

#include "functions/C3DFunction.h"
#include "functions/C3DFunctionPoint.h"
#include "functions/CFunctionBase.h"
#include "functions/CFunctionPoint.h"

#include "drawing/render/GR_GraphicOps.h"

#include "canvas/VS_Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace sp_peg_drawing {

// Distances from the centre, not full sizes: a tick reaches 7 pixels to both sides and is 14 long,
// and the markers have radii of about 9 and 3 pixels.
constexpr double kTickPixels = 7.0;
constexpr double kMarkerPixels = 9.0;
constexpr double kGhostMarkerPixels = 3.0;
constexpr CM_ColorRGBA kGhostColor(160, 120, 65, 0);
constexpr CM_ColorRGBA kMarkColor(0, 0, 128, 0);
constexpr CM_ColorRGBA kRed(255, 0, 0, 0);

VS_Vec3 ToVec(const C3DPoint& p) { return {p.x, p.y, p.z}; }

// The index of the world axis the view looks along: camera view z, top view y, side view x.
int DepthAxis(const GR_GraphicOps& context) {
    // View types other than 2 and 3 are treated as the camera view.
    switch (context.GetViewType()) {
    case 2: return 0;
    case 3: return 1;
    default: return 2;
    }
}

// The world offset of a screen offset (in pixels) at a screen point, flattened along the
// view's depth axis.
VS_Vec3 ScreenOffsetToWorld(const GR_GraphicOps& context, const VS_Vec3& screen, double dx, double dy) {
    const VS_Vec3 moved{screen.x + static_cast<float>(dx), screen.y + static_cast<float>(dy), screen.z};
    VS_Vec3 offset = context.ScreenToWorld3d(moved).Minus(context.ScreenToWorld3d(screen));
    // The depth component is overwritten, not added to, so the difference between two unprojected
    // points cannot carry a mark away along the viewing direction. The value is 0.01 and not 0,
    // which leaves marks slightly off the path's own depth.
    const int axis = DepthAxis(context);
    (axis == 0 ? offset.x : axis == 1 ? offset.y : offset.z) = 0.01F;
    return offset;
}

}  // namespace sp_peg_drawing

SP_PegDrawingObj::SP_PegDrawingObj(AS_DopeSheetLevelObj* level)
    : m_peg(dynamic_cast<AS_PegLevelBase*>(level)), m_level(level) {}

std::int32_t SP_PegDrawingObj::GetCycleCount(std::int32_t pathLength, std::int32_t animationLength) {
    if (pathLength <= 1) return 1;
    // Consecutive passes share a frame, the end of one being the start of the next, so a pass adds
    // pathLength - 1 new frames. With a path of 10 frames, 19 animation frames give 17 / 9 + 1 = 2
    // passes, and 20 give 18 / 9 + 1 = 3. A path of one frame or less is caught above, where the
    // divisor would be zero or negative.
    return (animationLength - 2) / (pathLength - 1) + 1;
}

bool SP_PegDrawingObj::IsCurrentPeg() const {
    const AS_CellIteratorObservable* cell = AS_CellIteratorObservable::FindGlobal();
    return cell != nullptr && m_level != nullptr && cell->GetCurrentLevel() == m_level;
}

bool SP_PegDrawingObj::Rotates() const {
    // A constant offset counts as rotation even without keys. Keys that are all zero do not count,
    // which spares the pivot path the finer sampling and the turning. Needs a non-null m_peg.
    if (m_peg->GetRotationOffset() != 0.0) return true;
    const CFunctionBase* rotation = m_peg->GetRotation();
    if (rotation == nullptr) return false;
    for (const CFunctionPoint* key : rotation->GetKeys())
        if (key->GetValue() != 0.0) return true;
    return false;
}

std::vector<double> SP_PegDrawingObj::GetPivotSampleTimes() const {
    std::vector<double> times;
    if (m_peg == nullptr) return times;
    const double start = m_peg->GetStartFrame();
    const double last = start + m_peg->GetPassLength() - 1;
    // A turning peg swings its pivot offset round, so its pivot path bends more and is sampled
    // twice as densely.
    const double step = Rotates() ? 0.05 : 0.1;
    const auto count = static_cast<std::int32_t>(std::floor((last - start) / step));
    times.reserve(static_cast<std::size_t>(std::max(count, 0)) + 1);
    for (std::int32_t k = 0; k < count; ++k) times.push_back(start + k * step);
    // The last frame is added by itself instead of through the step, so rounding cannot miss it. A
    // pass of 3 frames starting at 1 without rotation gives 20 times from 1.0 to 2.9 and then 3.0;
    // a pass of one frame gives just that frame.
    times.push_back(last);
    return times;
}

void SP_PegDrawingObj::Draw(GR_GraphicOps& context, bool showPivotPath, bool showPegGhosts, bool showFrames,
                            double frame, bool showControlPoints, bool selected) {
    VS_Canvas* canvas = context.GetCanvas();
    if (canvas == nullptr || m_peg == nullptr || m_peg->GetMotionPath() == nullptr) return;
    if (IsPickMode()) canvas->SetLineWidth(4.0F);
    SetDrawColor(*canvas, context);
    // Must come before the drawing below, which reads the path's points and sampled curve.
    m_peg->GetMotionPath()->Rebuild(false);
    const bool current = IsCurrentPeg();
    // Ghosts and the pivot path are drawn for the current peg only. The ghosts go first, so the
    // peg's own path and marks are drawn after them.
    if (showPegGhosts && current) DrawGhostPaths(context, frame);
    DrawMotionPath(context, selected);
    if (showPivotPath && current) DrawPivotPath(context, selected, showControlPoints);
    const AS_CellIteratorObservable* cell = AS_CellIteratorObservable::FindGlobal();
    // -1 stands for no selection: the tick indices it is compared with start at 0. The selected
    // point picks out a control point, the mark a frame tick.
    const std::int32_t selectedPoint = current && cell != nullptr ? cell->GetSelectedPathPointIndex() : -1;
    const std::int32_t selectedMark = current && cell != nullptr ? cell->GetPickedPathPointIndex() : -1;
    DrawPathPoints(context, frame, showFrames, showControlPoints, selectedPoint, selectedMark);
    if (IsPickMode()) canvas->SetLineWidth(1.0F);
}

void SP_PegDrawingObj::DrawMotionPath(GR_GraphicOps& context, bool selected) {
    // The 0 here and the 1 in DrawPivotPath let a hit tell the motion path from the pivot path of
    // the same peg. Out of pick mode the object is null, yet the BeginPick and EndPick pair stays.
    BeginPick(context, IsPickMode() ? std::make_unique<SP_PickablePegLevelObj>(m_level, 0) : nullptr);
    DrawPathCycles(*context.GetCanvas(), context, *m_peg->GetMotionPath(), selected, IsPickMode() ? 3.0F : 1.0F,
                   selected ? CM_ColorRGBA(190, 150, 80, 0) : CM_ColorRGBA(100, 75, 40, 0));
    EndPick(context);
}

void SP_PegDrawingObj::DrawGhostPaths(GR_GraphicOps& context, double frame) {
    const AS_CellIteratorObservable* cell = AS_CellIteratorObservable::FindGlobal();
    const AS_CompositionOrder* order = cell != nullptr ? cell->GetCompositionOrder() : nullptr;
    if (order == nullptr) return;
    const std::int32_t pegIndex = order->FindLevelIndex(m_level->GetId());
    // The peg is not in the composition order, so there are no children to scan.
    if (pegIndex < 0) return;
    VS_Matrix4 pegMatrix;
    m_peg->GetMatrix(pegMatrix, frame);
    C3DPoint pegPosition;
    m_peg->GetPosition(pegPosition, frame);
    C3DPoint pivot;
    m_peg->GetPivotPosition(pivot, frame, false);
    // The point of the peg that the ghosts are measured from: its position plus its pivot at this
    // frame.
    const VS_Vec3 pegAnchor = sp_peg_drawing::ToVec(pegPosition).Plus(sp_peg_drawing::ToVec(pivot));
    // Kept so that each ghost's shift is combined with the caller's matrix and not with the shift
    // of the ghost before it.
    const VS_Matrix4 model = context.GetModelMatrix();
    NoPegRecursionChildScanner scanner(*order, pegIndex);
    // IsDone is tested before the index is used, so the index returned by the finishing scan is
    // not read.
    for (std::int32_t i = order->ScanNext(scanner); !scanner.IsDone(); i = order->ScanNext(scanner)) {
        auto* element = dynamic_cast<AS_BaseLevelElement*>(order->GetLevelAt(i));
        // Child levels that are not elements, and hidden ones, get no ghost.
        if (element == nullptr || !order->IsVisibleAt(i)) continue;
        // Where the element sits at the frame, through its own matrix and the peg's, less the
        // peg's pivot and position: the path is drawn about the peg's pivot, so the ghost passes
        // through the element at the frame.
        VS_Matrix4 elementMatrix;
        element->GetMatrix(elementMatrix, frame);
        const VS_Vec3 placed = pegMatrix.TransformPoint(elementMatrix.TransformPoint(VS_Vec3{}));
        VS_Matrix4 shift = VS_Matrix4::MakeIdentity();
        // With the element placed at (5, 2, 0) and the anchor at (1, 1, 0), the whole path is
        // drawn moved by (4, 1, 0).
        shift.SetTranslationVec(placed.Minus(pegAnchor));
        VS_Matrix4 ghostModel;
        context.SetModelMatrix(shift.MultiplyTo(model, ghostModel));
        // The pick object names both peg and element, so a hit on a ghost tells which child it
        // belongs to.
        VS_Canvas& canvas = *BeginPick(
            context, IsPickMode() ? std::make_unique<SP_PickableGhostSpline>(m_level, element) : nullptr);
        DrawPathCycles(canvas, context, *m_peg->GetMotionPath(), false, IsPickMode() ? 3.0F : 1.0F,
                       sp_peg_drawing::kGhostColor);
        EndPick(context);
        // Drawn before the matrix is restored, so the small marker is shifted along with its ghost
        // path.
        DrawPositionMarker(context, frame, sp_peg_drawing::kGhostMarkerPixels);
        context.SetModelMatrix(model);
    }
}

void SP_PegDrawingObj::DrawPathCycles(VS_Canvas& canvas, GR_GraphicOps& context, const C3DFunction& path,
                                      bool selected, float baseWidth, CM_ColorRGBA firstColor) const {
    const float width = selected ? baseWidth + 1.0F : baseWidth;
    SetTransformedColor(canvas, context, firstColor);
    canvas.SetLineWidth(width);
    const CDiscretized3DCurve& curve = path.GetSampledCurve();
    const int samples = curve.GetSampleCount();
    const std::int32_t length = m_peg->GetPassLength();
    const std::int32_t animation = m_peg->GetAnimationLength();
    const std::int32_t count = GetCycleCount(length, animation);
    VS_Vec3 shift{};
    // The step from one pass to the next is the way from the first sample to the last, so a repeat
    // begins where the pass before it ended. Without samples it stays zero and no sample is read.
    if (samples > 0) {
        shift = sp_peg_drawing::ToVec(curve.GetSample(samples - 1).position)
                    .Minus(sp_peg_drawing::ToVec(curve.GetSample(0).position));
    }
    for (std::int32_t i = 0; i < count; ++i) {
        // The last frame to draw within this pass, counted from 0. The count - 1 makes up for the
        // frames that neighbouring passes share. With a length of 10, an animation of 25 and 3
        // passes, the limits are 9, 9 and min(27, 30) - 20 - 1 = 6: the third pass starts at frame
        // 18 and stops at 24, the last one.
        const double limit = std::min(animation + count - 1, length * (i + 1)) - length * i - 1;
        const VS_Vec3 offset = shift.ScaledBy(static_cast<float>(i));
        canvas.BeginLineStrip();
        for (int s = 0; s < samples; ++s) {
            const C3DSample& sample = curve.GetSample(s);
            canvas.AddVertex(sp_peg_drawing::ToVec(sample.position).Plus(offset));
            if (sample.frame > limit) break;  // the first sample beyond closes the cycle
        }
        canvas.EndPrimitive();
        // Set at the end of the first round, so only the first pass has the caller's colour and
        // the repeats are blue, brighter when selected.
        SetTransformedColor(canvas, context, selected ? CM_ColorRGBA(0, 0, 192, 0) : CM_ColorRGBA(0, 0, 64, 0));
    }
    canvas.SetLineWidth(1.0F);
}

C3DPoint SP_PegDrawingObj::TurnedWithPeg(const C3DPoint& offset, double frame, bool rotates) const {
    if (!rotates) return offset;
    // GetRotationAt is in degrees. Whole turns are dropped before the change to radians, so 450
    // acts as 90, which turns the offset (2, 0, 1) into (0, 2, 1). The turn is about z, and z is
    // kept.
    const double a = std::fmod(m_peg->GetRotationAt(frame), 360.0) * std::numbers::pi / 180.0;
    return {static_cast<float>(offset.x * std::cos(a) - offset.y * std::sin(a)),
            static_cast<float>(offset.x * std::sin(a) + offset.y * std::cos(a)), offset.z};
}

void SP_PegDrawingObj::DrawPivotPath(GR_GraphicOps& context, bool selected, bool showControlPoints) {
    // This pick stays open over the offset lines as well, since DrawPivotOffsets runs before
    // EndPick.
    VS_Canvas& canvas = *BeginPick(context, IsPickMode() ? std::make_unique<SP_PickablePegLevelObj>(m_level, 1) : nullptr);
    SetTransformedColor(canvas, context, selected ? CM_ColorRGBA(0, 0, 255, 0) : CM_ColorRGBA(0, 0, 128, 0));
    const bool rotates = Rotates();
    const std::vector<double> times = GetPivotSampleTimes();
    std::vector<VS_Vec3> points;
    points.reserve(times.size());
    for (const double t : times) {
        C3DPoint position;
        C3DPoint pivot;
        m_peg->GetPosition(position, t);
        m_peg->GetPivotPosition(pivot, t, true);
        // The pivot is an offset from the peg, so it has to be turned by the rotation at the same
        // time t before it is added to the position.
        const C3DPoint turned = TurnedWithPeg(pivot, t, rotates);
        points.push_back({position.x + turned.x, position.y + turned.y, position.z + turned.z});
    }
    const std::int32_t cycles = GetCycleCount(m_peg->GetPassLength(), m_peg->GetAnimationLength());
    // The repeats are joined end to end as in DrawPathCycles, here by the distance between the
    // first and last pivot points.
    const VS_Vec3 shift = points.empty() ? VS_Vec3{} : points.back().Minus(points.front());
    // One buffer of the same size as points is refilled for each pass; transform writes into it
    // without growing it.
    std::vector<VS_Vec3> shifted(points.size());
    for (std::int32_t i = 0; i < cycles; ++i) {
        const VS_Vec3 offset = shift.ScaledBy(static_cast<float>(i));
        std::ranges::transform(points, shifted.begin(), [&offset](const VS_Vec3& p) { return p.Plus(offset); });
        canvas.BeginLineStrip();
        canvas.AddVertices(shifted.data(), shifted.size());
        canvas.EndPrimitive();
    }
    DrawPivotOffsets(context, showControlPoints, rotates);
    EndPick(context);
}

// The pivot's offset from the motion path at each of its keys, with a marker at the pivot when
// the control points show, and at each key frame of the motion path the pivot path has no key
// at.
void SP_PegDrawingObj::DrawPivotOffsets(GR_GraphicOps& context, bool showControlPoints, bool rotates) {
    VS_Canvas& canvas = *context.GetCanvas();
    const auto offsetLine = [&](const VS_Vec3& from, const VS_Vec3& to) {
        // The colour is set again for each line, and a control point drawn after the line takes it
        // over, because DrawControlPoint sets none.
        SetTransformedColor(canvas, context, sp_peg_drawing::kMarkColor);
        canvas.BeginLineStrip();
        canvas.AddVertex(from);
        canvas.AddVertex(to);
        canvas.EndPrimitive();
    };
    const double start = m_peg->GetStartFrame();
    const C3DFunction& pivotPath = *m_peg->GetPivotPath();
    for (const auto& key : pivotPath.GetPoints()) {
        // Keys store frames relative to the peg's start, while the position and rotation calls
        // take frames of the scene. A key at 4 on a peg starting at 10 is looked up at 14.
        const double frame = start + key->GetFrame();
        C3DPoint position;
        m_peg->GetPosition(position, frame);
        const VS_Vec3 from = sp_peg_drawing::ToVec(position);
        const VS_Vec3 to = from.Plus(sp_peg_drawing::ToVec(TurnedWithPeg(key->GetPosition(), frame, rotates)));
        offsetLine(from, to);
        // The index -1 keeps this marker from being picked as a point of the motion path.
        if (showControlPoints) DrawControlPoint(context, to, 0, true, -1);
    }
    for (const auto& point : m_peg->GetMotionPath()->GetPoints()) {
        // Frames with a pivot key already have their line from the loop above; points that are not
        // key frames get none.
        if (!point->IsKeyFrame() || pivotPath.HasPointAtFrame(point->GetFrame())) continue;
        const double frame = start + point->GetFrame();
        C3DPoint pivot;
        m_peg->GetPivotPosition(pivot, frame, true);
        const VS_Vec3 from = sp_peg_drawing::ToVec(point->GetPosition());
        offsetLine(from, from.Plus(sp_peg_drawing::ToVec(TurnedWithPeg(pivot, frame, rotates))));
    }
}

void SP_PegDrawingObj::DrawPathPoints(GR_GraphicOps& context, double frame, bool showFrames, bool showControlPoints,
                                      std::int32_t selectedPoint, std::int32_t selectedMark) {
    // Ticks, control points and position marker are drawn in this order, and the marker is drawn
    // even when both flags are off.
    if (showFrames) DrawFrameTicks(context, showControlPoints, selectedMark);
    if (showControlPoints) {
        const C3DFunction::PointList& points = m_peg->GetMotionPath()->GetPoints();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const C3DFunctionPoint& point = *points[i];
            // 1 marks the first point, 2 the last, 0 those between. A path with a single point
            // gets 1, as the first test wins.
            const std::int32_t shape = i == 0 ? 1 : i + 1 == points.size() ? 2 : 0;
            const bool chosen = point.GetIndex() == selectedPoint;
            const bool key = point.IsKeyFrame();
            // Key frames are red and other points green, bright when selected and dark otherwise.
            const CM_ColorRGBA color = key ? (chosen ? CM_ColorRGBA(255, 0, 0, 0) : CM_ColorRGBA(128, 0, 0, 0))
                                           : (chosen ? CM_ColorRGBA(0, 255, 0, 0) : CM_ColorRGBA(0, 128, 0, 0));
            SetTransformedColor(*context.GetCanvas(), context, color);
            // Only key frames pass on their end shape and get the square; other points are plain
            // diamonds, even at the ends.
            DrawControlPoint(context, sp_peg_drawing::ToVec(point.GetPosition()), key ? shape : 0, key, point.GetIndex());
        }
    }
    DrawPositionMarker(context, frame, sp_peg_drawing::kMarkerPixels);
}

void SP_PegDrawingObj::DrawFrameTicks(GR_GraphicOps& context, bool showControlPoints, std::int32_t selectedMark) {
    const C3DFunction& path = *m_peg->GetMotionPath();
    const std::int32_t length = m_peg->GetPassLength();
    const std::int32_t animation = m_peg->GetAnimationLength();
    for (std::int32_t i = 0; i < animation; ++i) {
        // The control point drawn at this frame takes the tick's place. This holds for the first
        // pass only, where the control points are: with a length of 10, frames from 10 on keep
        // their ticks.
        if (showControlPoints && i < length && path.HasPointAtFrame(i)) continue;
        C3DPoint position;
        C3DPoint previous;
        C3DPoint next;
        m_peg->GetSampledPosition(m_peg->GetStartFrame() + i, position, previous, next);
        const VS_Vec3 s = context.WorldToScreen3d(sp_peg_drawing::ToVec(position));
        const VS_Vec3 a = context.WorldToScreen3d(sp_peg_drawing::ToVec(previous));
        const VS_Vec3 b = context.WorldToScreen3d(sp_peg_drawing::ToVec(next));
        // Used when the neighbouring positions fall on the same screen point and give no
        // direction: the tick is then vertical, and the division by zero is avoided.
        double nx = 0.0;
        double ny = 1.0;
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double d = std::hypot(dx, dy);
        if (d >= 1e-15) {
            // The path's screen direction turned by 90 degrees and brought to length 1, so the
            // tick crosses the path. For dx 3 and dy 4 the normal is (-0.8, 0.6), and the ends lie
            // 5.6 pixels across and 4.2 along y from the centre.
            nx = -dy / d;
            ny = dx / d;
        }
        // Each tick has its own pick with its index i, the same index that selectedMark is
        // compared with.
        VS_Canvas& canvas = *BeginPick(context, IsPickMode() ? std::make_unique<SP_PickableFramePointObj>(m_level, i, 0) : nullptr);
        if (!IsPickMode()) SetTransformedColor(canvas, context, i == selectedMark ? sp_peg_drawing::kRed : sp_peg_drawing::kMarkColor);
        const double r = sp_peg_drawing::kTickPixels;
        canvas.BeginLineStrip();
        // Both ends keep the screen depth of the path position, so the tick lies at the depth of
        // the path.
        canvas.AddVertex(context.ScreenToWorld3d({static_cast<float>(s.x - r * nx), static_cast<float>(s.y - r * ny), s.z}));
        canvas.AddVertex(context.ScreenToWorld3d({static_cast<float>(s.x + r * nx), static_cast<float>(s.y + r * ny), s.z}));
        canvas.EndPrimitive();
        EndPick(context);
    }
}

void SP_PegDrawingObj::DrawControlPoint(GR_GraphicOps& context, const VS_Vec3& position, std::int32_t shape,
                                        bool square, std::int32_t pointIndex) {
    // The caller sets the colour. A negative index means a marker that cannot be picked as a
    // spline point.
    VS_Canvas& canvas = *BeginPick(
        context, IsPickMode() && pointIndex >= 0 ? std::make_unique<SP_PickableSplinePointObj>(m_level, pointIndex) : nullptr);
    const VS_Vec3 s = context.WorldToScreen3d(position);
    const auto at = [&](double dx, double dy) { return position.Plus(sp_peg_drawing::ScreenOffsetToWorld(context, s, dx, dy)); };
    // The corners zigzag because a triangle strip fills 1-2-3 and 2-3-4; in order round the edge
    // they would leave part of the shape open. The square is 8 pixels wide, the diamond 10 from
    // tip to tip.
    static constexpr std::array<std::array<double, 2>, 4> kSquare{{{4, 4}, {4, -4}, {-4, 4}, {-4, -4}}};
    static constexpr std::array<std::array<double, 2>, 4> kDiamond{{{0, 5}, {5, 0}, {-5, 0}, {0, -5}}};
    canvas.BeginTriangleStrip();
    for (const auto& [dx, dy] : square ? kSquare : kDiamond) canvas.AddVertex(at(dx, dy));
    canvas.EndPrimitive();
    if (shape == 1 || shape == 2) {
        // The triangle's tip touches the square's edge and its base lies outside: to the left for
        // the first point, with the tip at -4 and the base at -9, and to the right for the last,
        // at 4 and 9.
        const double sign = shape == 1 ? -1.0 : 1.0;
        canvas.BeginTriangles();
        canvas.AddVertex(at(sign * 4, 0));
        canvas.AddVertex(at(sign * 9, sign * -5));
        canvas.AddVertex(at(sign * 9, sign * 5));
        canvas.EndPrimitive();
    }
    EndPick(context);
}

void SP_PegDrawingObj::DrawPositionMarker(GR_GraphicOps& context, double frame, double pixels) {
    // kPositionMarker stands where a tick gives its frame index, so a hit on the marker can be
    // told from one on a tick.
    VS_Canvas& canvas = *BeginPick(
        context, IsPickMode() ? std::make_unique<SP_PickableFramePointObj>(m_level, SP_PickableFramePointObj::kPositionMarker, 0) : nullptr);
    SetTransformedColor(canvas, context, sp_peg_drawing::kRed);
    C3DPoint position;
    m_peg->GetPosition(position, frame);
    const VS_Vec3 center = sp_peg_drawing::ToVec(position);
    const VS_Vec3 s = context.WorldToScreen3d(center);
    const VS_Vec3 offset = sp_peg_drawing::ScreenOffsetToWorld(context, s, 0.0, pixels);
    // The world length of a vertical screen step of the given pixels, which makes the radius
    // follow the zoom. The fixed 0.01 along the depth axis is part of it and keeps it above zero.
    const float r = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
    // The circle's axis is the one the view looks along, matching DepthAxis, so the circle faces
    // the viewer.
    VS_Vec3 axis{0.0F, 0.0F, 1.0F};
    if (context.GetViewType() == 2) axis = {1.0F, 0.0F, 0.0F};
    if (context.GetViewType() == 3) axis = {0.0F, 1.0F, 0.0F};
    VS_DrawCircleHandle(canvas, center, axis, r, 4, r / 3.0F);
    EndPick(context);
}
