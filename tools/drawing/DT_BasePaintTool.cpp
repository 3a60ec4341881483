/*
 * Turns a pointer gesture into one undoable change of a region's fill or a line's style. A press
 * stores the anchor point and either acts at once or, for a gradient or texture, starts a
 * placement that drags preview and the release completes. Both ways end in PaintAt, which opens
 * the undo bracket and calls PaintInDrawing. That renders the drawing for picking, sees what lies
 * under the anchor, and goes on to PaintStrokeLine or PaintContour with points in drawing
 * coordinates. Both edit through the shared drawing access, which must be given the drawing before
 * a change begins.
 */
#include "tools/drawing/DT_BasePaintTool.h"

#include "tools/framework/DT_DrawingToolManager.h"
#include "tools/framework/DT_DrawingToolOptions.h"
#include "tools/framework/DT_Picking.h"
#include "tools/framework/DT_ToolContext.h"
#include "tools/framework/DT_UndoRecorder.h"
#include "tools/framework/DT_Util.h"
#include "editing/RM_CursorManagerInterface.h"

#include "render/views/VS_OverlayShapes.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_Contour.h"
#include "drawing/GR_DrawingObj.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_Paint.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/GR_CanvasObjList.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_LayerRenderer.h"
#include "drawing/render/GR_SolidContourData.h"
#include "drawing/render/GR_StyledStrokeData.h"
#include "gui/GUT_WaitCursor.h"

#include "bitmap/BM_UncompressedBitmap.h"
#include "color/CM_BaseColorObj.h"
#include "color/CM_Color.h"
#include "color/CM_Texture.h"
#include "geometry/GR_BezierPath2d.h"
#include "persistence/DB_MemFile.h"
#include "platform/UT_Config.h"
#include "platform/UT_LocalizedString.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

namespace DT_BasePaintToolDetail {

// The placement overlay's handles, in screen pixels.
constexpr std::int32_t kRadiusHandleSize = 6;
constexpr CM_ColorRGBA kRadiusHandleFill{255, 255, 255, 255};

// Without a configuration instance every flag reads as off.
bool configFlag(std::int32_t flag) {
    const UT_Config* config = UT_Config::Instance();
    return config != nullptr && config->GetFlag(flag);
}

VS_Vec3 toVec(GR_Point2d p) { return {static_cast<float>(p.x), static_cast<float>(p.y), 0.0F}; }

GR_Point2d toModel(const GR_GraphicOps& ops, UT_Point p) {
    return ops.ScreenToModel(GR_Point2d{static_cast<double>(p.x), static_cast<double>(p.y)});
}

// The box corner a radial gradient clicked at s reaches: on each axis the far side, the
// distances compared in whole units.
GR_Point2d farCorner(const GR_BoundingBox& box, GR_Point2d s) {
    // In a box from 0 to 10, x = 3 gives 3 > 7, false, so the maximum 10 is taken; x = 8 gives 8 >
    // 2 and takes 0. A tie goes to the maximum, and truncation widens ties: from 0 to 10.5, x =
    // 5.4 compares 5 with 5 and takes 10.5, though 0 is slightly farther.
    const double x = std::abs(std::trunc(s.x - box.GetXMin())) > std::abs(std::trunc(s.x - box.GetXMax()))
                         ? box.GetXMin()
                         : box.GetXMax();
    const double y = std::abs(std::trunc(s.y - box.GetYMin())) > std::abs(std::trunc(s.y - box.GetYMax()))
                         ? box.GetYMin()
                         : box.GetYMax();
    return {x, y};
}

// A texture that does not tile, stretched over the box as seen in the frame turned by the
// drag direction about s.
GR_Matrix2d stretchedTexture(const GR_BoundingBox& box, GR_Point2d s, GR_Point2d d) {
    // The frame takes local coordinates to the drawing, with its x axis along the drag; a zero
    // vector, which is what a click passes, leaves it unturned. The box corners are brought into
    // the frame and bounded there. For a drag along +y, a box 40 wide and 20 high measures 20 by
    // 40 locally, so the texture's first axis is 20 long and points along +y.
    GR_Matrix2d frame;
    frame.Rotate(d.IsZero() ? 0.0 : std::atan2(d.y, d.x));
    frame.Translate(s);
    GR_Matrix2d inverse;
    if (!inverse.Invert(frame)) return GR_MakeDefaultFillMatrix(box, kGradientSolid);
    GR_BoundingBox local;
    for (const GR_Point2d corner : {GR_Point2d{box.GetXMin(), box.GetYMin()}, GR_Point2d{box.GetXMax(), box.GetYMin()},
                                    GR_Point2d{box.GetXMax(), box.GetYMax()}, GR_Point2d{box.GetXMin(), box.GetYMax()}})
        local.AddPoint(inverse.TransformPoint(corner));
    // The two axes are directions and go through TransformVector, so the frame's shift to s does
    // not enter them; only the origin corner is transformed as a point.
    return GR_Matrix2d::GR_Matrix2dFromAxes(frame.TransformVector({local.GetWidth(), 0.0}),
                                           frame.TransformVector({0.0, local.GetHeight()}),
                                           frame.TransformPoint({local.GetXMin(), local.GetYMin()}));
}

}  // namespace DT_BasePaintToolDetail

namespace paintDetail = DT_BasePaintToolDetail;

// ---- Overlay --------------------------------------------------------------------------------

void DT_BasePaintTool::RadiusCanvasObj::Draw(GR_GraphicOps& context) {
    // The line goes first so that the handles are drawn over its ends.
    GR_BezierPath2d line;
    line.AppendLine(m_from, m_to);
    GR_LayerRenderer renderer;
    renderer.DrawPath(context, line, DT_Util::kHandleBlue, false, 0.0, 1.0);
    for (const GR_Point2d p : {m_from, m_to})
        VS_DrawRotatedHandle(context, paintDetail::toVec(p), 0.0, DT_Util::kHandleBlue, paintDetail::kRadiusHandleFill,
                             paintDetail::kRadiusHandleSize);
}

// ---- Pointer --------------------------------------------------------------------------------

void DT_BasePaintTool::OnPointerPress(PL_KeyModifiers modifiers, UT_Point point, float /*pressure*/) {
    // Clears a placement left over from an earlier gesture; only the branch below sets it again.
    m_placing = false;
    // This is the anchor of the whole gesture: the overlay, the angle snapping and the final
    // action all read it back through GetLastPoint.
    SetLastPoint(point);
    if (m_mode == Mode::kPaint) {
        const CM_FoundColor found = GetCanvasContext().LookupColor(CurrentColorId());
        const auto* color = dynamic_cast<const CM_Color*>(found.color);
        // Only colours whose matrix depends on a direction wait for the release. An unknown colour
        // gives null in both tests and is painted at once, like a solid one.
        const bool placed = (found.color != nullptr && found.color->IsTexture()) ||
                            (color != nullptr && color->GetGradientType() != CM_Color::kSolid);
        if (placed) {
            m_placing = true;
            if (GR_CanvasObjList* list = GetToolContext()->GetCanvasObjList()) (void)list->SaveBackBuffer();
            DrawPlacement(point);
            return;
        }
    }
    // Solid colours and unpainting finish here, on the press. As m_placing stays false, the drag
    // and release that follow do nothing.
    PaintAt(modifiers, point);
}

void DT_BasePaintTool::OnPointerDrag(PL_KeyModifiers modifiers, const UT_Point* points, const float* /*pressures*/,
                                     std::int32_t count) {
    // Only the newest point of the batch matters, since the overlay always runs straight from the
    // anchor to it.
    if (m_mode != Mode::kPaint || !m_placing || points == nullptr || count <= 0) return;
    UT_Point to = points[count - 1];
    if (modifiers.IsShiftDown()) to = SnapAngle(GetLastPoint(), to);
    DrawPlacement(to);
}

void DT_BasePaintTool::OnPointerRelease(PL_KeyModifiers modifiers, UT_Point point) {
    // A Reset between press and release clears m_placing, so the abandoned placement paints
    // nothing.
    if (!m_placing) return;
    if (GR_CanvasObjList* list = GetToolContext()->GetCanvasObjList()) (void)list->InvalidateBackBuffer();
    // The point is passed unsnapped, because PaintAt applies the Shift snapping itself.
    PaintAt(modifiers, point);
}

std::int32_t DT_BasePaintTool::GetCursorId(UT_Point /*point*/) {
    const PL_KeyModifiers keys = ReadModifiers();
    // The level cursor needs Shift, Alt and the configuration flag together; with any one missing
    // the ordinary cursor of the mode is shown.
    const bool level = keys.IsShiftDown() && keys.IsAltDown() && paintDetail::configFlag(kPaintLevelFlag);
    if (m_mode == Mode::kPaint) return level ? kPaintLevelCursor : kPaintCursor;
    return level ? kUnpaintLevelCursor : kUnpaintCursor;
}

void DT_BasePaintTool::DrawPlacement(UT_Point to) {
    GR_CanvasObjList* list = GetToolContext()->GetCanvasObjList();
    if (list == nullptr) return;
    GR_GraphicOps& ops = GetCanvasContext();
    // The anchor is kept in screen pixels and converted on each redraw, so both ends use the same
    // current view transform.
    RadiusCanvasObj overlay(paintDetail::toModel(ops, GetLastPoint()), paintDetail::toModel(ops, to));
    list->DrawWithOverlay(ops, ops, &overlay, false);
}

UT_UniqueId DT_BasePaintTool::CurrentColorId() const { return GetPenStyle().GetLineColorId(); }

// ---- One action ---------------------------------------------------------------------------

void DT_BasePaintTool::PaintAt(PL_KeyModifiers modifiers, UT_Point point) {
    // Snapping comes before the distance test, so the test sees the point that will be used. When
    // the pointer has hardly moved, the anchor is set to that point; press and release are then
    // equal, which is how ComputeColorMatrix recognises a click.
    if (modifiers.IsShiftDown()) point = SnapAngle(GetLastPoint(), point);
    // A short drag is a click.
    if (!HasMovedFromLastPoint(point)) SetLastPoint(point);
    auto* context = dynamic_cast<DT_VectorToolContext*>(GetToolContext());
    if (context == nullptr) return;

    DT_DrawingToolManager* manager = context->GetManager();
    // The tool state is saved before the selection is discarded, so the undo step carries the
    // state from before the action.
    std::unique_ptr<DB_MemFile> toolState = DT_SaveToolState(manager);
    if (manager != nullptr && !manager->GetSelection().IsEmpty()) manager->DiscardSelection();
    DT_UndoRecorder* recorder = context->GetUndoRecorder();
    const char* label = m_mode == Mode::kPaint ? "IDS_DT_PAINT_TOOL" : "IDS_DT_UNPAINT_TOOL";
    if (recorder != nullptr) recorder->Begin(UT_GetLocalizedString(label, "DT_Strings"), std::move(toolState));

    // Held to the end of the function, so that a wait cursor created below covers the bucket's
    // search. It is asked for only when painting with gap closing on.
    std::unique_ptr<GUT_WaitCursorInterface> wait;
    const DT_DrawingToolOptions* options = context->GetOptions();
    if (m_mode == Mode::kPaint && options != nullptr && options->GetGapClosing() != DT_DrawingToolOptions::kGapDisabled)
        if (RM_CursorManagerInterface* cursors = RM_CursorManagerInterface::Get()) cursors->CreateWaitCursor(wait);

    // Painting every drawing of the level is not offered by this edition (its flag is off):
    // the current drawing is painted.
    if (GR_VectorDrawingObj* drawing = context->GetCurrentVectorDrawing())
        PaintInDrawing(*drawing, GetLastPoint(), point);

    // Reached whatever PaintInDrawing did, since its early returns only leave that method. An
    // early return added between Begin and End would leave the undo step open.
    if (recorder != nullptr) recorder->End();
    if (GR_CanvasObjList* list = context->GetCanvasObjList()) list->Redraw(GetCanvasContext());
}

void DT_BasePaintTool::PaintInDrawing(GR_VectorDrawingObj& drawing, UT_Point press, UT_Point point) {
    DT_ToolContext* context = GetToolContext();
    if (context->GetCanvasObjList() == nullptr) return;
    DT_Picking picking;
    // Picking works by rendering: the drawing is drawn once into the picking context, and the
    // object under a pixel is then looked up. If it cannot begin, nothing is changed.
    if (!picking.Begin(*context)) return;
    {
        // The inner scope ends the life of this graphics object before picking.End is called.
        GR_GraphicOps ops = picking.GetRenderingContext();
        drawing.Render(ops);
    }
    picking.End();
    // The lookup uses the press point, not the release point: a drag only shapes the fill's matrix
    // and never chooses the target.
    GR_ManipulableObj* picked = picking.PickAt(press.x, press.y, 0);
    const GR_GraphicOps& ops = GetCanvasContext();
    const GR_Point2d s = paintDetail::toModel(ops, press);
    const GR_Point2d p = paintDetail::toModel(ops, point);
    if (const auto* stroke = dynamic_cast<GR_StyledStrokeData*>(picked)) {
        // The stroke is read out of the picked render object before Reset, and that object is not
        // touched afterwards. The contour below is handled in the same order.
        GR_VectorStroke* target = stroke->GetStroke();
        picking.Reset();
        PaintStrokeLine(drawing, target);
        return;
    }
    const auto* contour = dynamic_cast<GR_SolidContourData*>(picked);
    // Stays null when nothing filled was hit; PaintContour then searches for a region when
    // painting and gives up when unpainting.
    GR_Contour* region = contour != nullptr ? contour->GetContour() : nullptr;
    picking.Reset();
    PaintContour(drawing, region, s, p);
}

void DT_BasePaintTool::PaintWithoutGapClosing(GR_Point2d point) {
    auto* context = dynamic_cast<DT_VectorToolContext*>(GetToolContext());
    GR_VectorDrawingObj* drawing = context != nullptr ? context->GetCurrentVectorDrawing() : nullptr;
    if (drawing == nullptr) return;
    // Mode and gap setting are overridden for one call and put back, so even an unpaint tool
    // paints here. Passing no picked region makes PaintContour ask the bucket. Code added before
    // the restoring lines must not return early.
    const bool before = m_gapClosingOff;
    const Mode mode = m_mode;
    m_gapClosingOff = true;
    m_mode = Mode::kPaint;
    PaintContour(*drawing, nullptr, point, point);
    m_mode = mode;
    m_gapClosingOff = before;
}

void DT_BasePaintTool::PaintContour(GR_VectorDrawingObj& drawing, GR_Contour* picked, GR_Point2d press,
                                    GR_Point2d point) {
    const UT_UniqueId colorId = CurrentColorId();
    const CM_FoundColor found = GetCanvasContext().LookupColor(colorId);
    // Painting a region with the solid colour it already has changes nothing and is skipped. A
    // gradient or texture with the same id still goes on, because its new placement can differ.
    if (picked != nullptr) {
        const UT_SharePtr<GR_Color> fill = picked->GetFillColor();
        const auto* solid = dynamic_cast<const CM_Color*>(found.color);
        if (m_mode == Mode::kPaint && fill != nullptr && fill->GetColorId() == colorId && solid != nullptr &&
            solid->GetGradientType() == CM_Color::kSolid)
            return;
    } else if (m_mode == Mode::kUnpaint) {
        return;
    }

    GR_DrawingAccess& access = GetDrawingAccess();
    // The bucket below searches through this access, so the drawing must be set before it is
    // built.
    access.SetDrawing(&drawing);
    // A filled region under the pointer is a region already: it is refilled as it is. The
    // bucket, asked again for a region it made before, can answer one whose filling empties
    // its layer.
    GR_Contour* region = picked;
    // With the no-bucket flag on, region stays null here, so only a region that was picked can be
    // painted.
    if (region == nullptr && !paintDetail::configFlag(kNoBucketFlag)) {
        const DT_DrawingToolOptions* options = GetToolContext()->GetOptions();
        const std::int32_t gapClosing =
            m_gapClosingOff || options == nullptr ? DT_DrawingToolOptions::kGapDisabled : options->GetGapClosing();
        const double gap = GapLengthFor(GetCanvasContext(), gapClosing);
        GR_Paint bucket(&access, gap > 0.0, gap, kMaxGap);
        region = bucket.PaintAt(press.x, press.y, nullptr);
    }
    // No region was found around the point.
    if (region == nullptr) return;

    // Stays null when unpainting, and setting a null fill is what takes the region's fill away.
    UT_SharePtr<GR_Color> fill;
    if (m_mode == Mode::kPaint) {
        const GR_BoundingBox box = region->GetBoundingBox();
        fill = GR_Color::CreateMapped(colorId, ComputeColorMatrix(found.color, found.version, box, press, point));
    }
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    access.SetContourFillColor(region, fill.Get());
    access.EndChange();
}

void DT_BasePaintTool::PaintStrokeLine(GR_VectorDrawingObj& drawing, GR_VectorStroke* stroke) {
    // The picked render object may carry no stroke.
    if (stroke == nullptr) return;
    GR_DrawingAccess& access = GetDrawingAccess();
    access.SetDrawing(&drawing);
    std::set<GR_VectorStroke*> joined;
    // One visible line can consist of several strokes, so those gathered here as the same line get
    // the new style together, inside a single change.
    GR_DrawingAccess::CollectSameStyleStrokes(stroke, joined);
    const UT_UniqueId colorId = CurrentColorId();
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    for (GR_VectorStroke* member : joined) {
        // Only the colour or the kind is altered in this copy; the member's other style settings
        // are written back as they were.
        GR_LineStyle style = member->GetLineStyle();
        if (m_mode == Mode::kPaint)
            style.SetColorId(colorId);
        else
            style.SetKind(0);
        (void)access.SetStrokeLineStyle(member, style);
    }
    access.EndChange();
}

// ---- Gap length and placement ----------------------------------------------------------

double DT_BasePaintTool::GapLengthFor(const GR_GraphicOps& ops, std::int32_t gapClosing) {
    // Besides answering "none", this range check keeps the index into the three-entry kGapPixels
    // valid.
    if (gapClosing < DT_DrawingToolOptions::kGapSmall || gapClosing > DT_DrawingToolOptions::kGapLarge) return 0.0;
    // For a medium gap, value 2 reads entry 1, 4 pixels; at 3 drawing units per pixel that is a
    // gap of 12. A large gap at 20 units per pixel would be 160 and is cut to 100.
    const double pixels = kGapPixels[gapClosing - 1];
    return std::min(ops.ScreenVectorToModel({0.0, pixels}).GetLength(), kMaxGap);
}

GR_Matrix2d DT_BasePaintTool::ComputeColorMatrix(const CM_BaseColorObj* color, const UT_UniqueId& version,
                                                 const GR_BoundingBox& box, GR_Point2d s, GR_Point2d p) {
    const bool drag = s != p;
    const GR_Point2d d = p - s;
    if (const auto* texture = dynamic_cast<const CM_Texture*>(color)) {
        // On a click the zero vector keeps the stretched texture upright.
        if (!texture->IsTiled(version)) return paintDetail::stretchedTexture(box, s, drag ? d : GR_Point2d{});
        if (drag) return GR_MakeGradientLineMatrix(s, p);
        // A click with a tiling texture centres one tile on the press point, at 10 drawing units
        // per bitmap pixel. A 64 by 32 bitmap clicked at (500, 300) is scaled to 640 by 320 and
        // moved to (180, 140), so it spans 180 to 820 and 140 to 460.
        const BM_UncompressedBitmap* bitmap = texture->GetBitmap(version);
        const double w = bitmap != nullptr ? bitmap->GetWidth() : 0.0;
        const double h = bitmap != nullptr ? bitmap->GetHeight() : 0.0;
        GR_Matrix2d m;
        m.Scale(10.0 * w, 10.0 * h);
        m.Translate({s.x - 5.0 * w, s.y - 5.0 * h});
        return m;
    }
    const auto* solid = dynamic_cast<const CM_Color*>(color);
    if (solid == nullptr) return {};
    const std::int32_t kind = solid->GetGradientType();
    // A linear gradient needs a direction, so a click falls through to the default matrix for the
    // box.
    if (kind == CM_Color::kLinear && drag) return GR_MakeGradientLineMatrix(s, p);
    // A radial gradient is centred on the press point either way; a click takes its reach from the
    // box instead of a drag.
    if (kind == CM_Color::kRadial) return GR_MakeGradientLineMatrix(s, drag ? p : paintDetail::farCorner(box, s));
    return GR_MakeDefaultFillMatrix(box, kind);
}
