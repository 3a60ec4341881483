/*
 * Emits overlay geometry as vertex runs, and converts between pixel distances and scene lengths.
 * The screen-space handles share one sequence: find the point's screen position and save the
 * canvas's model-view, switch the context to pixel coordinates, draw, then put the saved matrix
 * back. The plane shapes build their points from unit directions, either from a table computed
 * once or from a list made per call, and repeat the point at angle 0 to close. The plain shapes
 * set no colour, so their callers set it first.
 */
#include "render/views/VS_OverlayShapes.h"

#include "drawing/render/GR_GraphicOps.h"

#include "geometry/GR_BoundingBox.h"
#include "platform/UT_UniqueId.h"
#include "canvas/VS_Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// The picking mode in which handles and rectangles take the draw colour of colour id 0.
constexpr std::int32_t kPickingModeValue = GR_GraphicOps::kPickParts;
// Angle of a full turn as the octagon of the round handle steps it.
constexpr double kOctagonTurn = 6.283184;
// Vertex i lies at i * 45 degrees, so the first one is at the right-hand middle of the square and
// not at a corner.
constexpr std::int32_t kOctagonVertices = 8;
// The circle table: 1024 angles; details 2 to 8 take every 2^(8 - detail)-th entry.
constexpr std::int32_t kCircleTableSize = 1024;
constexpr std::int32_t kLeastCircleDetail = 2;
constexpr std::int32_t kFullCircleDetail = 8;

// Replaces both colours by one, so that fill and outline of a shape give the same value when
// picked; in other modes the arguments stay as they are.
void pickingColors(const GR_GraphicOps& context, CM_ColorRGBA& a, CM_ColorRGBA& b) {
    if (context.GetPickingMode() != kPickingModeValue) return;
    a = b = context.GetDrawColor(UT_UniqueId(0));
}

// The point at angle (cos, sin) of the plane circle around center with axis n.
VS_Vec3 planePoint(const VS_Vec3& center, const VS_Vec3& n, float radius, double c, double s) {
    // The two plane vectors are cyclic shifts of the axis: (0, 0, 1) gives e1 = (1, 0, 0) and e2 =
    // (0, 1, 0), while (1, 0, 0) gives e1 = (0, 1, 0) and e2 = (0, 0, 1). No square root or
    // special case is needed, but an axis of length 2 doubles the radius.
    const VS_Vec3 e1{n.z, n.x, n.y};
    const VS_Vec3 e2{n.y, n.z, n.x};
    const auto fc = static_cast<float>(c);
    const auto fs = static_cast<float>(s);
    return VS_Vec3{center.x + radius * (fc * e1.x + fs * e2.x), center.y + radius * (fc * e1.y + fs * e2.y),
                   center.z + radius * (fc * e1.z + fs * e2.z)};
}

struct Direction {
    double c = 1.0;
    double s = 0.0;
};

// The 4 x 2^b directions of the ring and disc shapes, quarter by quarter from angle 0; none
// for a negative exponent.
std::vector<Direction> quadrantDirections(std::int32_t exponent) {
    std::vector<Direction> out;
    // With an empty list the callers still add their closing points, which are too few to form a
    // triangle.
    if (exponent < 0) return out;
    // The cap keeps the shift within 32 bits and limits a quarter to 1048576 directions.
    const std::int32_t n = 1 << std::min(exponent, 20);
    std::vector<Direction> quarter(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        // The quarter stops one step short of 90 degrees, because the next quarter begins there;
        // exponent 1 gives 0 and 45 degrees.
        const double angle = i * std::numbers::pi / (2.0 * n);
        quarter[static_cast<std::size_t>(i)] = {std::cos(angle), std::sin(angle)};
    }
    out.reserve(4 * quarter.size());
    // The other three quarters are this one turned by 90, 180 and 270 degrees through swaps and
    // sign changes. The order must stay by rising angle, since the strips and fans join
    // neighbouring entries.
    for (const Direction& d : quarter) out.push_back({d.c, d.s});
    for (const Direction& d : quarter) out.push_back({-d.s, d.c});
    for (const Direction& d : quarter) out.push_back({-d.c, -d.s});
    for (const Direction& d : quarter) out.push_back({d.s, -d.c});
    return out;
}

const std::array<Direction, kCircleTableSize>& circleTable() {
    // Built on the first call and shared afterwards; the language makes this initialisation happen
    // once even with several threads.
    static const std::array<Direction, kCircleTableSize> table = [] {
        std::array<Direction, kCircleTableSize> t{};
        for (std::int32_t i = 0; i < kCircleTableSize; ++i) {
            const double angle = i * 2.0 * std::numbers::pi / kCircleTableSize;
            t[static_cast<std::size_t>(i)] = {std::cos(angle), std::sin(angle)};
        }
        return t;
    }();
    return table;
}

// The screen position of a scene point given in the canvas's current coordinates.
VS_Vec3 screenPosition(const GR_GraphicOps& context, const VS_Canvas& canvas, const VS_Vec3& point,
                       VS_Matrix4& modelView) {
    // The matrix goes back to the caller as well, which needs it to restore the context once it
    // has finished drawing in pixels.
    canvas.GetModelViewMatrix(modelView);
    return context.WorldToScreen3d(modelView.TransformPoint(point));
}

}  // namespace

// ---- Screen-space handles

void VS_DrawRotatedHandle(GR_GraphicOps& context, const VS_Vec3& point, double angleDegrees, CM_ColorRGBA outline,
                          CM_ColorRGBA fill, std::int32_t size) {
    VS_Canvas* canvas = context.GetCanvas();
    if (canvas == nullptr) return;
    VS_Matrix4 modelView;
    const VS_Vec3 s = screenPosition(context, *canvas, point, modelView);
    VS_Matrix4 toScreen;
    // The product takes effect from left to right: the handle's centre goes to the origin, the
    // turn is applied, the centre goes back, and pixels become world coordinates. A centre at
    // (100, 50) thus stays at (100, 50) while the corners turn round it. Without the two moves the
    // handle would swing round the screen's origin.
    toScreen.SetTranslation(-s.x, -s.y, -s.z);
    VS_Matrix4 step;
    step.SetRotationZ(static_cast<float>(angleDegrees * std::numbers::pi / 180.0));
    toScreen.SetProduct(toScreen, step);
    step.SetTranslation(s.x, s.y, s.z);
    toScreen.SetProduct(toScreen, step);
    toScreen.SetProduct(toScreen, context.GetScreenToWorldMatrix());
    context.SetModelMatrix(toScreen);
    const double half = size / 2.0;
    // VS_DrawRect replaces the colours in picking mode, so this function does not do it itself.
    // The width of 1 is set in the fill step and still holds for the outline.
    VS_DrawRect(context, *canvas, UT_DoubleRect(s.x - half, s.y - half, s.x + half, s.y + half), true, fill, true,
                outline, 1);
    context.SetModelMatrix(modelView);
}

void VS_DrawSquareHandle(GR_GraphicOps& context, const VS_Vec3& point, CM_ColorRGBA outline, CM_ColorRGBA fill,
                         std::int32_t size) {
    VS_Canvas* canvas = context.GetCanvas();
    if (canvas == nullptr) return;
    // This handle emits its own vertices instead of going through VS_DrawRect, so the picking
    // colours have to be applied here.
    pickingColors(context, outline, fill);
    VS_Matrix4 modelView;
    const VS_Vec3 s = screenPosition(context, *canvas, point, modelView);
    // From here on vertices are in pixels. The screen position had to be taken first, as it
    // depends on the model-view that is current on entry.
    context.SetModelMatrix(context.GetScreenToWorldMatrix());
    const double half = size / 2.0;
    const UT_DoubleRect square(s.x - half, s.y - half, s.x + half, s.y + half);
    const double halfWidth = square.GetWidth() / 2.0;
    const double halfHeight = square.GetHeight() / 2.0;
    std::array<VS_Vec3, kOctagonVertices> v{};
    for (std::int32_t i = 0; i < kOctagonVertices; ++i) {
        const double angle = i * kOctagonTurn / kOctagonVertices;
        // For size 8 at (100, 50) the half extents are 4: vertex 0 is (104, 50) and vertex 1 about
        // (102.83, 52.83).
        v[static_cast<std::size_t>(i)] =
            VS_Vec3{static_cast<float>(square.GetCenterX() + std::cos(angle) * halfWidth),
                    static_cast<float>(square.GetCenterY() + std::sin(angle) * halfHeight), 0.0f};
    }
    canvas->AddColor(fill);
    canvas->BeginTriangles();
    // The octagon is convex, so six triangles sharing vertex 0 cover it, from (0, 1, 2) to (0, 6,
    // 7).
    for (std::size_t i = 1; i + 1 < v.size(); ++i) {
        canvas->AddVertex(v[0]);
        canvas->AddVertex(v[i]);
        canvas->AddVertex(v[i + 1]);
    }
    canvas->EndPrimitive();
    canvas->AddColor(outline);
    canvas->BeginLineStrip();
    for (const VS_Vec3& p : v) canvas->AddVertex(p);
    canvas->AddVertex(v[0]);
    canvas->EndPrimitive();
    context.SetModelMatrix(modelView);
}

void VS_DrawRect(GR_GraphicOps& context, VS_CanvasObjBuilder& builder, const UT_DoubleRect& rect, bool fill,
                 CM_ColorRGBA fillColor, bool outline, CM_ColorRGBA outlineColor, std::int32_t lineWidth) {
    pickingColors(context, fillColor, outlineColor);
    const auto x0 = static_cast<float>(rect.x0);
    const auto y0 = static_cast<float>(rect.y0);
    const auto x1 = static_cast<float>(rect.x1);
    const auto y1 = static_cast<float>(rect.y1);
    if (fill) {
        builder.AddColor(fillColor);
        builder.SetLineWidth(static_cast<float>(lineWidth));
        builder.BeginTriangleFan();
        builder.AddVertex(VS_Vec3{x0, y0, 0.0f});
        builder.AddVertex(VS_Vec3{x1, y0, 0.0f});
        builder.AddVertex(VS_Vec3{x1, y1, 0.0f});
        // A fan needs the corners in order round the edge, unlike the strip in VS_DrawFilledRect.
        builder.AddVertex(VS_Vec3{x0, y1, 0.0f});
        builder.EndPrimitive();
    }
    if (outline) {
        builder.AddColor(outlineColor);
        builder.BeginLineStrip();
        builder.AddVertex(VS_Vec3{x0, y0, 0.0f});
        builder.AddVertex(VS_Vec3{x1, y0, 0.0f});
        builder.AddVertex(VS_Vec3{x1, y1, 0.0f});
        builder.AddVertex(VS_Vec3{x0, y1, 0.0f});
        builder.AddVertex(VS_Vec3{x0, y0, 0.0f});
        builder.EndPrimitive();
    }
}

// ---- Lines and markers

void VS_DrawLine(GR_GraphicOps& context, VS_CanvasObjBuilder& builder, const VS_Vec3& p0, const VS_Vec3& p1,
                 CM_ColorRGBA color) {
    builder.AddColor(context.TransformRgba(color));
    builder.BeginLineStrip();
    builder.AddVertex(p0);
    builder.AddVertex(p1);
    builder.EndPrimitive();
}

void VS_DrawOriginCross(GR_GraphicOps& context, CM_ColorRGBA color) {
    VS_Canvas* canvas = context.GetCanvas();
    if (canvas == nullptr) return;
    const VS_Vec3 s = context.WorldToScreen3d(VS_Vec3{});
    const auto viewport = context.GetViewport();  // left, top, right, bottom
    const auto left = static_cast<float>(viewport[0]);
    const auto top = static_cast<float>(viewport[1]);
    const auto right = static_cast<float>(viewport[2]);
    const auto bottom = static_cast<float>(viewport[3]);
    // The viewport edges are taken back to the world at screen depth 0. The canvas applies its
    // current model-view to these world points, so that matrix must not carry a local transform
    // when this is called.
    const VS_Vec3 ends[4] = {context.ScreenToWorld3d(VS_Vec3{left, s.y, 0.0f}),
                             context.ScreenToWorld3d(VS_Vec3{right, s.y, 0.0f}),
                             context.ScreenToWorld3d(VS_Vec3{s.x, top, 0.0f}),
                             context.ScreenToWorld3d(VS_Vec3{s.x, bottom, 0.0f})};
    const CM_ColorRGBA transformed = context.TransformRgba(color);
    for (int line = 0; line < 2; ++line) {
        canvas->AddColor(transformed);
        canvas->BeginLineStrip();
        // Entries 0 and 1 are the horizontal line, entries 2 and 3 the vertical one.
        canvas->AddVertex(ends[2 * line]);
        canvas->AddVertex(ends[2 * line + 1]);
        canvas->EndPrimitive();
    }
}

void VS_DrawFilledRect(VS_CanvasObjBuilder& builder, const VS_Vec3& center, float width, float height) {
    const float hw = width / 2.0f;
    const float hh = height / 2.0f;
    builder.BeginTriangleStrip();
    // The corners go in zigzag order, lower pair and then upper pair. In order round the edge, the
    // strip's two triangles would overlap and leave part of the rectangle uncovered.
    builder.AddVertex(VS_Vec3{center.x - hw, center.y - hh, center.z});
    builder.AddVertex(VS_Vec3{center.x + hw, center.y - hh, center.z});
    builder.AddVertex(VS_Vec3{center.x - hw, center.y + hh, center.z});
    builder.AddVertex(VS_Vec3{center.x + hw, center.y + hh, center.z});
    builder.EndPrimitive();
}

void VS_DrawRectFrame(VS_CanvasObjBuilder& builder, const VS_Vec3& center, float width, float height,
                      float thickness) {
    const float hw = width / 2.0f;
    const float hh = height / 2.0f;
    const float ht = thickness / 2.0f;
    const auto at = [&center](float x, float y) { return VS_Vec3{center.x + x, center.y + y, center.z}; };
    builder.BeginTriangleStrip();
    if (hh < ht || hw < ht) {
        // Thicker than the rectangle: the frame would turn inside out.
        builder.AddVertex(at(-hw - ht, -hh - ht));
        builder.AddVertex(at(hw + ht, -hh - ht));
        builder.AddVertex(at(-hw - ht, hh + ht));
        builder.AddVertex(at(hw + ht, hh + ht));
    } else {
        // Inner and outer corners alternate round the frame, and the first pair is repeated to
        // close it. For width 10, height 6 and thickness 2 the inner corners lie at (±4, ±2) and
        // the outer ones at (±6, ±4), which leaves a hole of 8 x 4.
        builder.AddVertex(at(-hw + ht, -hh + ht));
        builder.AddVertex(at(-hw - ht, -hh - ht));
        builder.AddVertex(at(hw - ht, -hh + ht));
        builder.AddVertex(at(hw + ht, -hh - ht));
        builder.AddVertex(at(hw - ht, hh - ht));
        builder.AddVertex(at(hw + ht, hh + ht));
        builder.AddVertex(at(-hw + ht, hh - ht));
        builder.AddVertex(at(-hw - ht, hh + ht));
        builder.AddVertex(at(-hw + ht, -hh + ht));
        builder.AddVertex(at(-hw - ht, -hh - ht));
    }
    builder.EndPrimitive();
}

void VS_DrawCircle(VS_CanvasObjBuilder& builder, const VS_Vec3& center, const VS_Vec3& axis, float radius,
                   std::int32_t detail) {
    const std::int32_t d = std::clamp(detail, kLeastCircleDetail, kFullCircleDetail);
    // Detail 5 gives a step of 8 and so 128 points; the clamp keeps the shift between 0 and 6.
    const std::int32_t step = 1 << (kFullCircleDetail - d);
    const auto& table = circleTable();
    builder.BeginLineStrip();
    for (std::int32_t i = 0; i < kCircleTableSize; i += step) {
        const Direction& t = table[static_cast<std::size_t>(i)];
        builder.AddVertex(planePoint(center, axis, radius, t.c, t.s));
    }
    // The loop ends before the full turn, so the first point is added again; detail 2 emits 17
    // vertices for its 16 points.
    builder.AddVertex(planePoint(center, axis, radius, table[0].c, table[0].s));
    builder.EndPrimitive();
}

void VS_DrawCircleHandle(VS_CanvasObjBuilder& builder, const VS_Vec3& center, const VS_Vec3& axis, float radius,
                         std::int32_t exponent, float width) {
    const float outer = radius + width / 2.0f;
    // Radius 10 and width 4 give radii 12 and 8. A width above twice the radius makes the inner
    // radius negative, which puts the inner points on the opposite side of the centre.
    const float inner = radius - width / 2.0f;
    builder.BeginTriangleStrip();
    for (const Direction& t : quadrantDirections(exponent)) {
        builder.AddVertex(planePoint(center, axis, outer, t.c, t.s));
        builder.AddVertex(planePoint(center, axis, inner, t.c, t.s));
    }
    // Angle 0 is repeated as an outer and inner pair, in the same order as in the loop, to fill
    // the last segment of the ring.
    builder.AddVertex(planePoint(center, axis, outer, 1.0, 0.0));
    builder.AddVertex(planePoint(center, axis, inner, 1.0, 0.0));
    builder.EndPrimitive();
}

void VS_DrawDisc(VS_CanvasObjBuilder& builder, const VS_Vec3& center, const VS_Vec3& axis, float radius,
                 std::int32_t exponent) {
    // Exponent 2 gives 16 rim points, hence 18 vertices with the centre and the closing point, and
    // 16 triangles. The colour is the one current in the builder.
    builder.BeginTriangleFan();
    builder.AddVertex(center);
    for (const Direction& t : quadrantDirections(exponent)) builder.AddVertex(planePoint(center, axis, radius, t.c, t.s));
    builder.AddVertex(planePoint(center, axis, radius, 1.0, 0.0));
    builder.EndPrimitive();
}

void VS_DrawOutlinedDisc(VS_CanvasObjBuilder& builder, const VS_Vec3& center, const VS_Vec3& axis, float radius,
                         std::int32_t exponent, CM_ColorRGBA fill, CM_ColorRGBA outline) {
    builder.AddColor(fill);
    VS_DrawDisc(builder, center, axis, radius, exponent);
    builder.AddColor(outline);
    builder.BeginLineStrip();
    // The same exponent yields the same directions as in the disc, so the outline runs exactly
    // along the rim of the filled polygon.
    for (const Direction& t : quadrantDirections(exponent)) builder.AddVertex(planePoint(center, axis, radius, t.c, t.s));
    builder.AddVertex(planePoint(center, axis, radius, 1.0, 0.0));
    builder.EndPrimitive();
}

// ---- Conversions

VS_Vec3 VS_ScreenOffsetToWorld(const GR_GraphicOps& context, const VS_Vec3& point, std::int32_t dx, std::int32_t dy) {
    // The screen depth in s.z is kept, so the shifted pixel is taken back at the depth of the
    // original point; in perspective, another depth would give another length.
    VS_Vec3 s = context.WorldToScreen3d(point);
    s.x += static_cast<float>(dx);
    s.y += static_cast<float>(dy);
    return context.ScreenToWorld3d(s).Minus(point);
}

double VS_PixelsToWorldLength(const GR_GraphicOps& context, double length) {
    // Splitting the distance over both axes makes the diagonal about as long as asked: 10 pixels
    // give d = 7, a diagonal of about 9.9. The result holds for the depth of the world origin,
    // which matters in perspective.
    const auto d = static_cast<std::int32_t>(length / std::numbers::sqrt2);
    return VS_ScreenOffsetToWorld(context, VS_Vec3{}, d, d).Length();
}

void VS_ScreenSquareToModelRect(const VS_Matrix4& modelToWorld, const VS_Matrix4& worldToModel,
                                const GR_GraphicOps& context, const VS_Vec3& point, double halfSize,
                                UT_DoubleRect& result) {
    const auto toScreen = [&](const VS_Vec3& p) { return context.WorldToScreen3d(modelToWorld.TransformPoint(p)); };
    const VS_Vec3 s0 = toScreen(point);
    // One model unit along an axis gives that axis's direction on the screen; its length there is
    // then normalised away and replaced by halfSize pixels.
    const VS_Vec3 sy = toScreen(point.Plus(VS_Vec3{0.0f, 1.0f, 0.0f}));
    const VS_Vec3 sx = toScreen(point.Plus(VS_Vec3{1.0f, 0.0f, 0.0f}));
    const auto h = static_cast<float>(halfSize);
    const VS_Vec3 u = sx.Minus(s0).Normalized().ScaledBy(h);
    const VS_Vec3 v = sy.Minus(s0).Normalized().ScaledBy(h);
    const auto toModel = [&](const VS_Vec3& s) { return worldToModel.TransformPoint(context.ScreenToWorld3d(s)); };
    const VS_Vec3 k1 = toModel(s0.Plus(u).Plus(v));
    const VS_Vec3 k2 = toModel(s0.Minus(u).Minus(v));
    // The corner k1 lies towards +x and +y of the model and k2 opposite, so y0 receives the larger
    // y. With identity matrices, 2 pixels per unit and halfSize 4, the point (10, 10) gives (8,
    // 12, 12, 8).
    result.Set(k2.x, k1.y, k1.x, k2.y);
}

void VS_TransformBoxBounds(GR_BoundingBox& result, const GR_BoundingBox& box, const VS_Matrix4& matrix, float* depth,
                           float z) {
    // The corners are copied out before result is reset, so result and box may be the same object.
    // All four are needed, because a turn can make any of them an extreme: the unit square turned
    // by 45 degrees spans about 1.414 each way.
    const std::array<VS_Vec3, 4> corners{{{static_cast<float>(box.GetXMin()), static_cast<float>(box.GetYMin()), z},
                                          {static_cast<float>(box.GetXMin()), static_cast<float>(box.GetYMax()), z},
                                          {static_cast<float>(box.GetXMax()), static_cast<float>(box.GetYMin()), z},
                                          {static_cast<float>(box.GetXMax()), static_cast<float>(box.GetYMax()), z}}};
    result.Reset();
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const VS_Vec3 p = matrix.TransformPoint(corners[i]);
        if (i == 0 && depth != nullptr) *depth = p.z;
        result.AddPoint(GR_Point2d(p.x, p.y));
    }
}

void VS_TransformBoxBounds(GR_BoundingBox& result, const GR_BoundingBox& box, const VS_Matrix4& matrix) {
    // Takes the box at z 0 and asks for no depth.
    VS_TransformBoxBounds(result, box, matrix, nullptr, 0.0f);
}
