/*
 * Turns a level's pivot, scale, skew, rotation and position values into a matrix and back, and
 * multiplies such matrices along the chain of its parents. Products are written for row vectors,
 * so the left factor acts first; the builder, its inverse and the parent walk all depend on that.
 * DecomposeTransformChange goes the other way: it splits a matrix, rebuilds one from the parts and
 * reads the position off the difference. The last functions find peg sides, vector children and
 * pivots through the composition order.
 */
#include "scene/AS_LevelMatrix.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_PegLevelBase.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/ImmediateChildScanner.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/render/GR_GraphicOps.h"

#include <cmath>
#include <numbers>

namespace {

// A zero scale would make the matrix singular.
constexpr double kSmallestScale = 0.001;
// The skew's cosine is kept at least this large in the inverse, so it stays finite.
constexpr double kSmallestSkewCosine = 0.001;

// Replaces exactly 0: 0.0001 and negative scales pass unchanged. The builder, the inverse and the
// ratios in DecomposeTransformChange share it, so a zero scale means the same in all three.
[[nodiscard]] double nonZeroScale(double scale) { return scale == 0.0 ? kSmallestScale : scale; }

// fmod keeps the sign and drops whole turns: 725 becomes 5, -370 becomes -10.
[[nodiscard]] double toRadians(double degrees) { return std::fmod(degrees, 360.0) * std::numbers::pi / 180.0; }

[[nodiscard]] VS_Matrix4 translation(double x, double y, double z) {
    VS_Matrix4 m;
    m.SetTranslation(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    return m;
}

[[nodiscard]] VS_Matrix4 scaling(double sx, double sy) {
    VS_Matrix4 m;
    m.SetScale(static_cast<float>(sx), static_cast<float>(sy), 1.0f);
    return m;
}

// Row 0 (cos, -sin), row 1 (sin, cos).
[[nodiscard]] VS_Matrix4 rotation(double radians) {
    VS_Matrix4 m = VS_Matrix4::MakeIdentity();
    const auto c = static_cast<float>(std::cos(radians));
    const auto s = static_cast<float>(std::sin(radians));
    m.Set(0, 0, c);
    m.Set(0, 1, -s);
    m.Set(1, 0, s);
    m.Set(1, 1, c);
    return m;
}

// The identity with row 1 (sin, cos).
[[nodiscard]] VS_Matrix4 skewing(double radians) {
    VS_Matrix4 m = VS_Matrix4::MakeIdentity();
    m.Set(1, 0, static_cast<float>(std::sin(radians)));
    m.Set(1, 1, static_cast<float>(std::cos(radians)));
    return m;
}

// The inverse of skewing: row 1 (-sin / cos, 1 / cos), with the cosine kept away from 0.
[[nodiscard]] VS_Matrix4 inverseSkewing(double radians) {
    double c = std::cos(radians);
    // The cosine keeps its sign when its size is raised. At 60 degrees nothing is clamped and row
    // 1 is about (-1.732, 2), which undoes (0.866, 0.5); at 90 degrees the result is finite but no
    // exact inverse.
    if (std::abs(c) < kSmallestSkewCosine) c = c < 0.0 ? -kSmallestSkewCosine : kSmallestSkewCosine;
    VS_Matrix4 m = VS_Matrix4::MakeIdentity();
    m.Set(1, 0, static_cast<float>(-std::sin(radians) / c));
    m.Set(1, 1, static_cast<float>(1.0 / c));
    return m;
}

[[nodiscard]] VS_Matrix4 chain(std::initializer_list<VS_Matrix4> steps) {
    VS_Matrix4 out = VS_Matrix4::MakeIdentity();
    // The steps act on a point in the order listed. `out` is both target and left operand, which
    // SetProduct has to allow.
    for (const VS_Matrix4& step : steps) out.SetProduct(out, step);
    return out;
}

// The matrix a parent with a peg side gives in a mode, and the mode for the parents above.
std::int32_t parentMatrix(const AS_PegLevelBase& peg, std::int32_t mode, double frame, VS_Matrix4& out) {
    // The two `Then` modes take the translation of the nearest parent alone, then go on with
    // placements or whole matrices. The other modes return themselves and so hold for the whole
    // chain, as does an unknown value.
    switch (mode) {
        case kLevelMatrixWhole: peg.GetMatrix(out, frame); return kLevelMatrixWhole;
        case kLevelMatrixPlacement: peg.GetPlacementMatrix(out, frame); return kLevelMatrixPlacement;
        case kLevelMatrixTranslationThenPlacement: peg.GetTranslationMatrix(out, frame); return kLevelMatrixPlacement;
        case kLevelMatrixInversePlacement:
            peg.GetInversePlacementMatrix(out, frame);
            return kLevelMatrixInversePlacement;
        case kLevelMatrixTranslation: peg.GetTranslationMatrix(out, frame); return kLevelMatrixTranslation;
        case kLevelMatrixTranslationThenWhole: peg.GetTranslationMatrix(out, frame); return kLevelMatrixWhole;
        default: peg.GetMatrix(out, frame); return mode;
    }
}

}  // namespace

void BuildLevelMatrix(VS_Matrix4& out, const C3DPoint& position, double rotationDegrees, double skewDegrees,
                      double scaleX, double scaleY, const C3DPoint& scalePivot, const C3DPoint& rotationPivot) {
    const C3DPoint& b = scalePivot;
    const C3DPoint& a = rotationPivot;
    const C3DPoint& d = position;
    // The third step takes the scale pivot back (+b) and brings the rotation pivot to the origin
    // (-a) at once. With a scale pivot at x 2, a rotation pivot at 0, scale 3 and no angles, x 4
    // goes to 2, 6, then 8.
    out = chain({translation(-b.x, -b.y, 0.0), scaling(nonZeroScale(scaleX), nonZeroScale(scaleY)),
                 translation(double{b.x} - a.x, double{b.y} - a.y, 0.0), skewing(toRadians(skewDegrees)),
                 rotation(toRadians(rotationDegrees)), translation(double{a.x} + d.x, double{a.y} + d.y, d.z)});
}

void BuildInverseLevelMatrix(VS_Matrix4& out, const C3DPoint& position, double rotationDegrees, double skewDegrees,
                             double scaleX, double scaleY, const C3DPoint& scalePivot, const C3DPoint& rotationPivot) {
    const C3DPoint& b = scalePivot;
    const C3DPoint& a = rotationPivot;
    const C3DPoint& d = position;
    // BuildLevelMatrix's steps undone in reverse order; a change to one list needs the matching
    // change in the other.
    out = chain({translation(-(double{a.x} + d.x), -(double{a.y} + d.y), -double{d.z}),
                 rotation(toRadians(-rotationDegrees)), inverseSkewing(toRadians(skewDegrees)),
                 translation(double{a.x} - b.x, double{a.y} - b.y, 0.0),
                 scaling(1.0 / nonZeroScale(scaleX), 1.0 / nonZeroScale(scaleY)), translation(b.x, b.y, 0.0)});
}

void AS_ComputeLevelMatrix(const AS_CompositionOrder* order, std::int32_t frame, std::int32_t levelId,
                           std::int32_t mode, VS_Matrix4& out, std::int32_t stopId) {
    // Set before the checks, so the early returns leave the identity; that also ends the recursion
    // at the top.
    out.SetIdentity();
    if (order == nullptr) return;
    const std::int32_t parentIndex = order->GetParentIndexOfLevel(levelId);
    if (parentIndex < 0) return;
    AS_DopeSheetLevelObj* parent = order->GetLevelAt(parentIndex);
    if (parent == nullptr) return;
    const std::int32_t parentId = parent->GetId();
    VS_Matrix4 own;
    VS_Matrix4 above;
    if (const AS_PegLevelBase* peg = AS_GetPegSide(parent)) {
        const std::int32_t higherMode = parentMatrix(*peg, mode, frame, own);
        if (parentId == stopId) {
            out = own;
            return;
        }
        AS_ComputeLevelMatrix(order, frame, parentId, higherMode, above, stopId);
        // A row vector meets the nearest parent first: with parent P and grandparent G the result
        // is P * G. The inverse of that is G's inverse times P's, so here the part from above goes
        // on the left.
        if (mode == kLevelMatrixInversePlacement)
            out.SetProduct(above, own);
        else
            out.SetProduct(own, above);
        return;
    }
    parent->GetMatrixAtFrame(own, frame);
    AS_ComputeLevelMatrix(order, frame, parentId, mode, above, stopId);
    out.SetProduct(own, above);
}

void AS_ComputeCurrentLevelMatrix(VS_Matrix4& out, std::int32_t frame, const AS_DopeSheetLevelObj* level) {
    out.SetIdentity();
    // The iterator also supplies the composition order, so without one even a given level yields
    // the identity.
    const AS_CellIteratorObservable* cells = AS_CellIteratorObservable::FindGlobal();
    if (level == nullptr && cells != nullptr) level = cells->GetCurrentLevel();
    if (level == nullptr || cells == nullptr) return;
    AS_ComputeLevelMatrix(cells->GetCompositionOrder(), frame, level->GetId(), kLevelMatrixWhole, out, -1);
}

void DecomposeMatrix(const VS_Matrix4& matrix, bool flipX, bool flipY, double& rotationDegrees, double& skewDegrees,
                     C3DPoint& scale) {
    // Zeroed first and written again at the end, so both early returns leave all outputs 0.
    rotationDegrees = 0.0;
    skewDegrees = 0.0;
    scale = C3DPoint();
    const double m00 = matrix.At(0, 0);
    const double m01 = matrix.At(0, 1);
    const double m10 = matrix.At(1, 0);
    const double m11 = matrix.At(1, 1);
    double sx = std::sqrt(m00 * m00 + m01 * m01);
    if (sx == 0.0) return;
    // q1 is the part of the second row along the first, q2 the part at right angles to it; their
    // lengths give the second scale and their ratio the skew. Without flips, rows (0, -2) and (3,
    // 0) give sx 2, q1 0, q2 3: rotation 90, skew 0, scale (2, 3).
    const double q1 = (m00 * m10 + m01 * m11) / sx;
    const double q2 = (m00 * m11 - m01 * m10) / sx;
    double theta = std::atan2(-m01, m00);
    if (flipX) {
        sx = -sx;
        theta += std::numbers::pi;
    }
    double sy = std::sqrt(q1 * q1 + q2 * q2);
    if (sy == 0.0) return;
    double kappa = std::atan2(q1, q2);
    if (flipY) {
        sy = -sy;
        kappa += std::numbers::pi;
    }
    rotationDegrees = theta * 180.0 / std::numbers::pi;
    skewDegrees = kappa * 180.0 / std::numbers::pi;
    scale.Set(static_cast<float>(sx), static_cast<float>(sy), 0.0f);
}

namespace {

// An angle in degrees as the change from the incoming one, in (-180, 180].
[[nodiscard]] double angleChange(double angle, double incoming) {
    const auto toTurn = [](double a) { return a < 0.0 ? a + 360.0 : a; };
    // An angle of -170 against an incoming 170 becomes 190 - 170 = 20, not -340. A negative
    // incoming angle can push the difference past a full turn: 200 - (-300) = 500, which the next
    // line takes to 140.
    double change = toTurn(toTurn(angle) - std::fmod(incoming, 360.0));
    if (change >= 360.0) change -= 360.0;
    return change > 180.0 ? change - 360.0 : change;
}

}  // namespace

void DecomposeTransformChange(GR_GraphicOps& context, const VS_Matrix4& model, const VS_Matrix4& base,
                              const C3DPoint& referencePosition, const C3DPoint& scalePivot,
                              const C3DPoint& rotationPivot, bool flipX, bool flipY, const VS_Matrix4& edit,
                              C3DPoint& translation, double& rotation, double& skew, C3DPoint& scale) {
    // The conversion runs under `model`, so the context's own model matrix is kept and put back
    // afterwards.
    const VS_Matrix4 saved = context.GetModelMatrix();
    context.SetModelMatrix(model);
    const VS_Matrix4 converted = context.WorldTransformToModel(edit);
    context.SetModelMatrix(saved);
    VS_Matrix4 m;
    m.SetProduct(converted, base);

    double theta = 0.0;
    double kappa = 0.0;
    C3DPoint newScale;
    DecomposeMatrix(m, flipX, flipY, theta, kappa, newScale);
    // Rotation, skew and scale come in as old values and leave as changes; theta, kappa and
    // newScale stay absolute for the matrix built below.
    rotation = angleChange(theta, rotation);
    skew = angleChange(kappa, skew);
    scale.Set(static_cast<float>(newScale.x / nonZeroScale(scale.x)),
              static_cast<float>(newScale.y / nonZeroScale(scale.y)), 1.0f);

    VS_Matrix4 n;
    // Built without a position, so row 3 of `n` is the shift caused by the pivots alone. With x 12
    // in row 3 of `m`, 5 in `n` and a reference of 4, the translation is 3.
    BuildLevelMatrix(n, C3DPoint(), theta, kappa, newScale.x, newScale.y, scalePivot, rotationPivot);
    translation.Set(m.At(3, 0) - n.At(3, 0) - referencePosition.x, m.At(3, 1) - n.At(3, 1) - referencePosition.y,
                    m.At(3, 2) - n.At(3, 2) - referencePosition.z);
}

AS_PegLevelBase* AS_GetPegSide(AS_DopeSheetLevelObj* level) { return dynamic_cast<AS_PegLevelBase*>(level); }

bool GetLevelOffset(AS_DopeSheetLevelObj* level, C3DPoint& out) {
    const AS_PegLevelBase* peg = AS_GetPegSide(level);
    if (peg == nullptr) return false;
    out.Set(static_cast<float>(peg->GetOffsetX()), static_cast<float>(peg->GetOffsetY()),
            static_cast<float>(peg->GetOffsetZ()));
    return true;
}

AS_VectorGraphicLevelObj* FindFirstVectorChild(const AS_CompositionOrder* order, std::int32_t levelId) {
    if (order == nullptr) return nullptr;
    const std::int32_t index = order->FindLevelIndex(levelId);
    if (index < 0) return nullptr;
    ImmediateChildScanner scanner(*order, index);
    // The scanner carries the place between calls; a negative index ends the walk, and a null
    // level fails the cast and is passed over.
    for (std::int32_t child = order->ScanNext(scanner); child >= 0; child = order->ScanNext(scanner))
        if (auto* vector = dynamic_cast<AS_VectorGraphicLevelObj*>(order->GetLevelAt(child))) return vector;
    return nullptr;
}

bool IsPivotDrawingOfParent(const AS_CompositionOrder* order, const AS_DopeSheetLevelObj* level, bool& isFirstChild) {
    if (order == nullptr || dynamic_cast<const AS_VectorGraphicLevelObj*>(level) == nullptr) return false;
    const std::int32_t parentIndex = order->GetParentIndexOfLevel(level->GetId());
    if (parentIndex < 0) return false;
    AS_DopeSheetLevelObj* parent = order->GetLevelAt(parentIndex);
    const AS_PegLevelBase* peg = AS_GetPegSide(parent);
    if (peg == nullptr) return false;
    const bool on = peg->GetPivotFromDrawing();
    // The flag is set to true here but nowhere to false, so the caller must initialise it. It can
    // be true even when the returned switch is off.
    if (FindFirstVectorChild(order, parent->GetId()) == level) isFirstChild = true;
    return on;
}

bool GetDrawingPivotInScene(const AS_CompositionOrder* order, std::int32_t levelId, std::int32_t frame, C3DPoint& out) {
    AS_VectorGraphicLevelObj* child = FindFirstVectorChild(order, levelId);
    if (child == nullptr) return false;
    C3DPoint pivot;
    const auto* drawing = dynamic_cast<const GR_VectorDrawingObj*>(child->GetContentAtFrame(frame));
    if (drawing != nullptr && drawing->HasPivot()) {
        pivot.Set(static_cast<float>(drawing->GetPivot().x), static_cast<float>(drawing->GetPivot().y), 0.0f);
    } else {
        const auto& p = child->GetRotationPivot();
        pivot.Set(p[0], p[1], p[2]);
    }
    VS_Matrix4 matrix;
    child->GetMatrix(matrix, frame);
    const VS_Vec3 mapped = matrix.TransformPoint(VS_Vec3{pivot.x, pivot.y, pivot.z});
    out.Set(mapped.x, mapped.y, mapped.z);
    return true;
}
