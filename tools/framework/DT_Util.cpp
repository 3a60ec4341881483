/*
 * Draws the handles of anchor editing and builds the geometry behind them. A DT_DrawAnchorPoint
 * holds one path and three points, set at construction, and its Draw passes the graphics context
 * to each in turn. The points pick their colours from their kind and their size from the picking
 * mode, so the same objects serve display and hit testing.
 */
#include "tools/framework/DT_Util.h"

#include "drawing/render/DT_DrawingSelection.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_LayerRenderer.h"

#include "render/views/VS_OverlayShapes.h"

namespace DT_Util {

namespace {

constexpr CM_ColorRGBA kWhite{255, 255, 255, 255};
constexpr CM_ColorRGBA kRed{255, 0, 0, 255};
// The anchor state that marks the anchor being edited.
constexpr std::int32_t kActiveAnchorState = 1;
// Handle paths: a plain line, neither one pixel wide nor thick, flattened at the view's scale.
constexpr double kPathWidth = 0.0;
constexpr double kPathFlattening = 1.0;

VS_Vec3 toVec(GR_Point2d p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y), 0.0f};
}

}  // namespace

CM_ColorRGBA DT_DrawPoint::GetOutlineColor(std::int32_t kind) noexcept {
    return kind == kHighlighted ? kRed : kHandleBlue;
}

CM_ColorRGBA DT_DrawPoint::GetFillColor(std::int32_t kind) noexcept {
    if (kind == kFilled) return kHandleBlue;
    if (kind == kHighlighted) return kRed;
    return kWhite;
}

void DT_DrawPoint::Draw(GR_GraphicOps& context) {
    const std::int32_t size = context.GetPickingMode() == GR_GraphicOps::kPickParts ? kPickingSize : kScreenSize;
    const CM_ColorRGBA outline = GetOutlineColor(m_kind);
    const CM_ColorRGBA fill = GetFillColor(m_kind);
    if (m_circular)
        VS_DrawSquareHandle(context, toVec(m_position), outline, fill, size + 1);
    else
        VS_DrawRotatedHandle(context, toVec(m_position), 0.0, outline, fill, size);
}

void DT_DrawBezierPath::Draw(GR_GraphicOps& context) {
    GR_LayerRenderer renderer;
    renderer.DrawPath(context, m_path, kHandleBlue, false, kPathWidth, kPathFlattening);
}

// The anchor comes first in the arguments but goes in the middle of the path, so the line runs
// from one handle through it to the other.
DT_DrawAnchorPoint::DT_DrawAnchorPoint(GR_Point2d anchor, GR_Point2d firstHandle, GR_Point2d secondHandle,
                                       std::int32_t anchorState)
    : m_path(MakeHandlePath(firstHandle, anchor, secondHandle)),
      m_firstHandle(firstHandle, DT_DrawPoint::kFilled, true),
      m_secondHandle(secondHandle, DT_DrawPoint::kFilled, true),
      m_anchor(anchor, anchorState == kActiveAnchorState ? DT_DrawPoint::kHighlighted : DT_DrawPoint::kOpen, false) {}

// Later items cover earlier ones: the anchor goes last so that it stays visible when a handle lies
// on it.
void DT_DrawAnchorPoint::Draw(GR_GraphicOps& context) {
    m_path.Draw(context);
    m_firstHandle.Draw(context);
    m_secondHandle.Draw(context);
    m_anchor.Draw(context);
}

GR_BezierPath2d MakeHandlePath(GR_Point2d firstHandle, GR_Point2d anchor, GR_Point2d secondHandle) {
    GR_BezierPath2d path;
    for (const GR_Point2d p : {firstHandle, anchor, secondHandle}) (void)path.AddPoint(p, true);
    return path;
}

// The order of the steps matters. With the centre at (10, 5) and a horizontal flip, (12, 5) goes
// to (2, 0), then (-2, 0), then (8, 5).
GR_Matrix2d MakeSelectionTransform(const DT_DrawingSelection& selection, const GR_Matrix2d& transformation) {
    const GR_Point2d centre = selection.GetBoundingBox().GetCenter();
    GR_Matrix2d result = GR_Matrix2d::Translation({-centre.x, -centre.y});
    result.Compose(transformation);
    result.Compose(GR_Matrix2d::Translation(centre));
    return result;
}

}  // namespace DT_Util
