// Lines are rasterised one drawing unit to one pixel whatever the view's zoom: the rendering
// context is copied with identity projection, camera and model matrices and a 2-by-2
// viewport, which maps one drawing unit to one pixel. The union box of the lines is
// then laid on the 2048-pixel grid by DT_BrushGridTransform, reduced by 1 / ceil(e / 2048)
// when an extent e is larger, so that long lines are traced whole.
#include "tools/drawing/DT_ConvertPencilToBrush.h"

#include "tools/drawing/DT_BrushGridTransform.h"
#include "tools/drawing/DT_BrushStroke.h"
#include "tools/framework/DT_Selection.h"
#include "tools/framework/DT_ToolContext.h"

#include "canvas/picking/VS_VectorizationCanvas.h"

#include "drawing/CPenStyle.h"
#include "drawing/GR_Bitmap2Vector.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_LineStyle.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/CColorList.h"
#include "drawing/render/DT_DrawingSelection.h"
#include "drawing/render/GR_CanvasObjList.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_RendererAdaptor.h"
#include "geometry/GR_BoundingBox.h"
#include "geometry/GR_FlattenParams.h"
#include "geometry/GR_PathFlattener.h"
#include "canvas/VS_Canvas.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace pencil_to_brush {

// The layer code of the brush shapes.
constexpr std::int16_t kBrushLayerCode = 2;

// Per source layer (in layer order) the lines by colour id, ascending.
using LineGroups = std::vector<std::pair<GR_Layer*, std::map<UT_UniqueId, std::vector<GR_VectorStroke*>>>>;

bool isLine(const GR_VectorStroke& stroke) {
    const std::uint8_t kind = stroke.GetLineStyle().GetKind();
    return kind == 3 || kind == 4;
}

// The lines of the drawing that the filter keeps, and the union of their boxes grown by three
// times their thickness.
template <typename Keep>
LineGroups collectLines(const GR_VectorDrawingObj& drawing, Keep keep, GR_BoundingBox& box) {
    LineGroups groups;
    for (int i = 0; i < drawing.GetLayerCount(); ++i) {
        GR_Layer* layer = drawing.GetLayerAt(i);
        std::map<UT_UniqueId, std::vector<GR_VectorStroke*>> byColor;
        for (int s = 0; s < layer->GetStrokeCount(); ++s) {
            GR_VectorStroke* stroke = layer->GetStroke(s);
            if (!isLine(*stroke) || !keep(stroke)) continue;
            byColor[stroke->GetLineStyle().GetColorId()].push_back(stroke);
            GR_BoundingBox strokeBox = stroke->GetPath().GetBoundingBox();
            strokeBox.Inflate(3.0 * stroke->GetLineStyle().GetThickness());
            box.Unite(strokeBox);
        }
        if (!byColor.empty()) groups.emplace_back(layer, std::move(byColor));
    }
    return groups;
}

// Draws the path as a line of the thickness (at least the one-pixel centre line).
void drawLine(VS_CanvasObjBuilder& canvas, const GR_BezierPath2d& path, double thickness) {
    std::vector<GR_Point2d> points;
    const GR_FlattenParams params(1.0);
    (void)GR_PathFlattener::Flatten(params, path, points);
    const double radius = thickness / 2.0;
    if (points.size() == 1) DT_DrawTaperedSegment(canvas, points[0], points[0], radius, radius);
    for (std::size_t i = 1; i < points.size(); ++i) DT_DrawTaperedSegment(canvas, points[i - 1], points[i], radius, radius);
}

// The new layers come back in `targets`.
void convertGroups(const LineGroups& groups, const GR_BoundingBox& box, const GR_GraphicOps& source,
                   VS_VectorizationCanvas& canvas, GR_DrawingAccess& access, double smoothing,
                   std::vector<GR_Layer*>& targets) {
    // One drawing unit to one pixel, independent of the view.
    GR_GraphicOps pixels = source;
    pixels.SetViewport(0, 2, 2, 0);
    pixels.SetProjectionMatrix(VS_Matrix4::MakeIdentity());
    pixels.SetCameraMatrix(VS_Matrix4::MakeIdentity());
    pixels.SetModelMatrix(VS_Matrix4::MakeIdentity());
    const GR_BoundingBox screen = pixels.ModelBoxToScreenBox(box);
    const UT_IntRect rect{{static_cast<std::int32_t>(std::floor(screen.GetXMin())),
                           static_cast<std::int32_t>(std::floor(screen.GetYMin()))},
                          {static_cast<std::int32_t>(std::ceil(screen.GetXMax())),
                           static_cast<std::int32_t>(std::ceil(screen.GetYMax()))}};
    const DT_BrushGridTransform grid(rect);

    GR_GraphicOps ops = pixels;
    GR_RendererAdaptor* adaptor = ops.GetRendererAdaptor();
    VS_Canvas* adaptorCanvas = adaptor != nullptr ? adaptor->GetCanvas() : nullptr;
    (void)ops.SetCanvas(&canvas);
    VS_Matrix4 projection;
    projection.SetProduct(pixels.GetWorldToScreenMatrix(), grid.GetMatrix());
    canvas.SetProjectionMatrix(projection);
    canvas.SetBackgroundColor(CM_ColorRGBA(0, 0, 0, 0));
    BM_PixelMap<BM_Pixel2> work(DT_BrushGridTransform::kGridSize, DT_BrushGridTransform::kGridSize);
    const UT_IntRect area = grid.GetGridRect();

    for (const auto& [layer, byColor] : groups) {
        for (const auto& [colorId, strokes] : byColor) {
            GR_Layer* target = access.InsertLayerAfter(kBrushLayerCode, layer->GetNode());
            if (target != nullptr) targets.push_back(target);
            CColorList colors;
            ops.SetColorTransform(&colors);
            canvas.AddColor(ops.GetDrawColor(colorId));
            const bool framed = canvas.BeginFrame(false, true, false);
            if (framed) {
                for (GR_VectorStroke* stroke : strokes)
                    drawLine(canvas, stroke->GetPath(), stroke->GetLineStyle().GetThickness());
                canvas.EndFrame(false);
            }
            ops.SetColorTransform(nullptr);
            BM_PixelMap<BM_Pixel1>* bitmap = canvas.GetBitmap();
            if (!framed || bitmap == nullptr || target == nullptr) continue;
            GR_Bitmap2Vector<BM_Pixel1> vectorizer(bitmap, &work,
                                                   GR_PixelArea{area.first.x, area.first.y, area.second.x, area.second.y});
            std::vector<GR_ColoredBezierPath2d*> traced;
            vectorizer.Vectorize(traced, colors);
            std::vector<GR_ColoredBezierPath2d*> outlines;
            DT_FitOutlinePaths(outlines, traced, grid, pixels, smoothing);
            if (outlines.empty()) continue;  // nothing traced: the lines keep showing
            access.CreateStrokes(outlines, target);
            // The lines stay as invisible boundaries, so the fills they bound keep their shape.
            for (GR_VectorStroke* stroke : strokes)
                (void)access.SetStrokeLineStyle(stroke, GR_LineStyle(0, UT_UniqueId(0), 1.0F));
        }
    }
    (void)ops.SetCanvas(nullptr);
    if (adaptor != nullptr) (void)adaptor->SetCanvas(adaptorCanvas);
}

}  // namespace pencil_to_brush

bool DT_CanConvertPencilToBrush(DT_VectorToolContext& context) {
    GR_VectorDrawingObj* drawing = context.GetVectorDrawing();
    DT_Selection* live = context.GetSelection();
    if (drawing == nullptr || live == nullptr || context.IsDrawingLocked()) return false;
    const DT_DrawingSelection& selection = live->GetDrawingSelection();
    if (!selection.HasStrokes()) return false;
    for (int i = 0; i < drawing->GetLayerCount(); ++i) {
        const GR_Layer* layer = drawing->GetLayerAt(i);
        for (int s = 0; s < layer->GetStrokeCount(); ++s)
            if (pencil_to_brush::isLine(*layer->GetStroke(s)) && selection.IsStrokeSelected(layer->GetStroke(s)))
                return true;
    }
    return false;
}

void DT_ConvertPencilToBrush(DT_VectorToolContext& context, const CPenStyle& pen) {
    using namespace pencil_to_brush;
    if (!DT_CanConvertPencilToBrush(context)) return;
    GR_VectorDrawingObj* drawing = context.GetVectorDrawing();
    DT_Selection* live = context.GetSelection();
    const DT_DrawingSelection& selection = live->GetDrawingSelection();
    GR_BoundingBox box;
    const LineGroups groups =
        collectLines(*drawing, [&](const GR_VectorStroke* stroke) { return selection.IsStrokeSelected(stroke); }, box);
    if (groups.empty()) return;
    live->Save(context);

    GR_DrawingAccess& access = context.GetDrawingAccess();
    context.BeginUndoRecording(u"Convert Pencil Lines to Brush");
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    std::vector<GR_Layer*> targets;
    convertGroups(groups, box, context.GetRenderingContext(), context.GetVectorizationCanvas(), access,
                  static_cast<double>(pen.GetSmoothing()), targets);
    access.EndChange();
    context.EndUndoRecording();
    // The new layers that kept strokes (pointers compared only: the others are gone).
    std::vector<GR_Layer*> inserted;
    for (int i = 0; i < drawing->GetLayerCount(); ++i)
        if (std::find(targets.begin(), targets.end(), drawing->GetLayerAt(i)) != targets.end())
            inserted.push_back(drawing->GetLayerAt(i));

    live->Clear();
    live->Restore(context);
    for (GR_Layer* layer : inserted)
        if (layer != nullptr) (void)live->GetDrawingSelection().SelectNode(*layer);
    live->Save(context);
    if (GR_CanvasObjList* list = context.GetCanvasObjList()) list->UpdateWidget();
}

void DT_ConvertDrawingPencilToBrush(GR_VectorDrawingObj& drawing, const GR_GraphicOps& ops, GR_DrawingAccess& access) {
    using namespace pencil_to_brush;
    GR_BoundingBox box;
    const LineGroups groups = collectLines(drawing, [](const GR_VectorStroke*) { return true; }, box);
    if (groups.empty()) return;
    VS_VectorizationCanvas canvas(DT_BrushGridTransform::kGridSize, DT_BrushGridTransform::kGridSize);
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    std::vector<GR_Layer*> targets;
    convertGroups(groups, box, ops, canvas, access, 0.0, targets);
    access.EndChange();
}
