// Lines are rasterised one drawing unit to one pixel whatever the view's zoom: the rendering
// context is copied with identity projection, camera and model matrices and a 2-by-2
// viewport, which maps one drawing unit to one pixel. The union box of the lines is
// then laid on the 2048-pixel grid by DT_BrushGridTransform, reduced by 1 / ceil(e / 2048)
// when an extent e is larger, so that long lines are traced whole.
#include "drawing/edit/DT_ConvertDrawingPencilToBrush.h"

#include "drawing/edit/DT_BrushGridTransform.h"
#include "drawing/edit/DT_TaperedSegment.h"

#include "canvas/VS_Canvas.h"
#include "canvas/picking/VS_VectorizationCanvas.h"
#include "drawing/GR_Bitmap2Vector.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_LineStyle.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/CColorList.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_RendererAdaptor.h"
#include "geometry/GR_FlattenParams.h"
#include "geometry/GR_PathFlattener.h"

#include <cmath>
#include <memory>

namespace pencil_to_brush {

// The layer code of the brush shapes.
constexpr std::int16_t kBrushLayerCode = 2;

// Draws the path as a line of the thickness (at least the one-pixel centre line).
void drawLine(VS_CanvasObjBuilder& canvas, const GR_BezierPath2d& path, double thickness) {
    std::vector<GR_Point2d> points;
    const GR_FlattenParams params(1.0);
    (void)GR_PathFlattener::Flatten(params, path, points);
    const double radius = thickness / 2.0;
    // A path that flattens to one point still leaves a dot, drawn as a segment of no length; the
    // loop below starts at the second point and would draw nothing.
    if (points.size() == 1) DT_DrawTaperedSegment(canvas, points[0], points[0], radius, radius);
    for (std::size_t i = 1; i < points.size(); ++i) DT_DrawTaperedSegment(canvas, points[i - 1], points[i], radius, radius);
}

}  // namespace pencil_to_brush

bool DT_IsPencilLine(const GR_VectorStroke& stroke) {
    const std::uint8_t kind = stroke.GetLineStyle().GetKind();
    return kind == 3 || kind == 4;
}

// Groups the lines by layer and then by colour id, since each such group is later drawn and traced
// by itself. Strokes keep their layer order within a colour, and a layer without a match gets no
// entry, so empty groups mean there is nothing to convert. The result holds plain pointers, so the
// layers and strokes must outlive it.
DT_PencilLines DT_CollectPencilLines(const GR_VectorDrawingObj& drawing,
                                     const std::function<bool(const GR_VectorStroke*)>& keep) {
    DT_PencilLines lines;
    for (int i = 0; i < drawing.GetLayerCount(); ++i) {
        GR_Layer* layer = drawing.GetLayerAt(i);
        std::map<UT_UniqueId, std::vector<GR_VectorStroke*>> byColor;
        for (int s = 0; s < layer->GetStrokeCount(); ++s) {
            GR_VectorStroke* stroke = layer->GetStroke(s);
            // keep is asked only about pencil lines; an empty function would throw at the first
            // one.
            if (!DT_IsPencilLine(*stroke) || !keep(stroke)) continue;
            byColor[stroke->GetLineStyle().GetColorId()].push_back(stroke);
            GR_BoundingBox strokeBox = stroke->GetPath().GetBoundingBox();
            // The path's box knows nothing of the line's width. drawLine paints half a thickness
            // to each side, so three thicknesses leave ample room around the ink.
            strokeBox.Inflate(3.0 * stroke->GetLineStyle().GetThickness());
            lines.box.Unite(strokeBox);
        }
        if (!byColor.empty()) lines.groups.emplace_back(layer, std::move(byColor));
    }
    return lines;
}

// Draws each group alone on the canvas, traces the picture and puts the fitted outlines into a new
// layer. All groups share one grid laid over the box of all the lines. The canvas must be
// kGridSize on each side, because the grid's rectangle can fill that square. The caller opens and
// closes the change on access around this call.
void DT_ConvertPencilLines(const DT_PencilLines& lines, const GR_GraphicOps& source, VS_VectorizationCanvas& canvas,
                           GR_DrawingAccess& access, double smoothing, std::vector<GR_Layer*>& targets) {
    using namespace pencil_to_brush;
    // One drawing unit to one pixel, independent of the view.
    GR_GraphicOps pixels = source;
    // All the view's matrices are replaced along with the viewport; one left in place would bring
    // its zoom or offset back into the pixel size.
    pixels.SetViewport(0, 2, 2, 0);
    pixels.SetProjectionMatrix(VS_Matrix4::MakeIdentity());
    pixels.SetCameraMatrix(VS_Matrix4::MakeIdentity());
    pixels.SetModelMatrix(VS_Matrix4::MakeIdentity());
    const GR_BoundingBox screen = pixels.ModelBoxToScreenBox(lines.box);
    // Rounding outwards keeps partly covered edge pixels. A box from x = 10.2 to 50.7 becomes 10
    // to 51, 41 pixels wide, and is magnified 3 times to 123 grid pixels; one 5000 wide is reduced
    // to a third, 1666 grid pixels.
    const UT_IntRect rect{{static_cast<std::int32_t>(std::floor(screen.GetXMin())),
                           static_cast<std::int32_t>(std::floor(screen.GetYMin()))},
                          {static_cast<std::int32_t>(std::ceil(screen.GetXMax())),
                           static_cast<std::int32_t>(std::ceil(screen.GetYMax()))}};
    const DT_BrushGridTransform grid(rect);

    // Drawing goes through this second copy, while pixels keeps the plain mapping needed to bring
    // outlines back. The adaptor's canvas is noted before SetCanvas so that it can be put back at
    // the end.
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

    for (const auto& [layer, byColor] : lines.groups) {
        for (const auto& [colorId, strokes] : byColor) {
            GR_Layer* target = access.InsertLayerAfter(kBrushLayerCode, layer->GetNode());
            // Listed before anything is traced, so targets can also name a layer that receives no
            // strokes.
            if (target != nullptr) targets.push_back(target);
            CColorList colors;
            // The list must be in place before GetDrawColor is called, as the vectoriser is given
            // the same list to read the picture's colours.
            ops.SetColorTransform(&colors);
            canvas.AddColor(ops.GetDrawColor(colorId));
            const bool framed = canvas.BeginFrame(false, true, false);
            if (framed) {
                for (GR_VectorStroke* stroke : strokes)
                    drawLine(canvas, stroke->GetPath(), stroke->GetLineStyle().GetThickness());
                canvas.EndFrame(false);
            }
            // The list lives only for this pass, so ops must let go of it before any of the exits
            // below.
            ops.SetColorTransform(nullptr);
            BM_PixelMap<BM_Pixel1>* bitmap = canvas.GetBitmap();
            if (!framed || bitmap == nullptr || target == nullptr) continue;
            GR_Bitmap2Vector<BM_Pixel1> vectorizer(bitmap, &work,
                                                   GR_PixelArea{area.first.x, area.first.y, area.second.x, area.second.y});
            std::vector<GR_ColoredBezierPath2d*> traced;
            vectorizer.Vectorize(traced, colors);
            std::vector<GR_ColoredBezierPath2d*> outlines;
            // The smoothing is bounded in grid pixels, so its effect in the drawing depends on the
            // grid's factor: a tolerance of 0.7 is about 0.23 units at factor 3, but 2.1 units at
            // a third.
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

void DT_ConvertDrawingPencilToBrush(GR_VectorDrawingObj& drawing, const GR_GraphicOps& ops, GR_DrawingAccess& access) {
    const DT_PencilLines lines = DT_CollectPencilLines(drawing, [](const GR_VectorStroke*) { return true; });
    // Leaves before BeginChange, so a drawing without pencil lines gets no change at all. The
    // lines were gathered in full beforehand, so the layers inserted later do not disturb the walk
    // over layer indexes.
    if (lines.groups.empty()) return;
    VS_VectorizationCanvas canvas(DT_BrushGridTransform::kGridSize, DT_BrushGridTransform::kGridSize);
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    std::vector<GR_Layer*> targets;
    // A smoothing of 0 is raised to the smallest outline tolerance, 0.7 grid pixels.
    DT_ConvertPencilLines(lines, ops, canvas, access, 0.0, targets);
    access.EndChange();
}
