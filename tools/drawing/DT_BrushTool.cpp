// The outline of a brush stroke is not offset geometrically: the capsules are rasterised at
// screen resolution, scaled onto the 2048-pixel grid of the vector context's vectorisation
// canvas (DT_BrushGridTransform), and the painted pixels are traced back into closed paths
// by the bitmap vectoriser, smoothed, curve-fitted and mapped to the drawing. The colour list
// installed as the colour transform while rasterising numbers the pen colour 1, which is the
// value of every painted pixel of the one-bit canvas, so the traced paths carry the pen
// colour on their painted side. The cost is bounded by the grid; the detail follows the zoom
// at which the stroke was drawn.
#include "tools/drawing/DT_BrushTool.h"

#include "tools/framework/DT_ToolContext.h"

#include "canvas/picking/VS_VectorizationCanvas.h"

#include "drawing/GR_Bitmap2Vector.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/edit/DT_BrushGridTransform.h"
#include "drawing/render/CColorList.h"
#include "drawing/render/GR_CanvasObjList.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_RendererAdaptor.h"
#include "canvas/VS_Canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The largest pressure-smoothing radius, in samples either side.
constexpr double kMaxPressureRadius = 2.0;

// The drawing length of one screen pixel, truncated to whole drawing units: no brush radius
// is smaller, so that a stroke never vanishes between pixels.
std::int32_t brushPixelFloor(const GR_GraphicOps& ops) {
    const double length = std::trunc(ops.ScreenLengthToModel(1.0));
    if (!(length > 0.0)) return 0;
    return static_cast<std::int32_t>(std::min(length, static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

}  // namespace

DT_BrushTool::~DT_BrushTool() = default;

void DT_BrushTool::OnPointerPress(PL_KeyModifiers modifiers, UT_Point point, float pressure) {
    m_stroke = std::make_unique<DT_BrushStroke>();
    m_drawing = true;
    SetLastPoint(point);
    const std::int32_t floor = brushPixelFloor(GetCanvasContext());
    const CPenStyle& pen = GetPenStyle();
    const std::int32_t maximum = std::max(pen.GetMaximumSize(), 0);
    const std::int32_t minimum = pen.GetPressureApplies() ? std::max(pen.GetMinimumSize(), 0) : maximum;
    m_stroke->SetHalfWidths(std::max(floor, minimum), std::max(floor, maximum));
    m_pressModifiers = modifiers;
    m_pendingPoint = point;
    m_pendingPressure = pressure;
    m_pending = true;
}

void DT_BrushTool::OnPointerDrag(PL_KeyModifiers /*modifiers*/, const UT_Point* points, const float* pressures,
                                 std::int32_t count) {
    if (m_stroke == nullptr || points == nullptr || pressures == nullptr || count <= 0) return;
    AddSamples(points, pressures, count);
}

void DT_BrushTool::AddSamples(const UT_Point* points, const float* pressures, std::int32_t count) {
    m_pending = false;
    GR_GraphicOps& ops = GetCanvasContext();
    VS_Canvas* canvas = ops.GetCanvas();
    bool framed = false;
    if (canvas != nullptr) {
        canvas->PushState();
        canvas->SetBlending(false);
        framed = canvas->BeginFrame(true, false, true);
    }
    // The samples are kept even when nothing can be shown: the stroke is the user's input.
    for (std::int32_t i = 0; i < count; ++i) {
        m_stroke->AddSample(ops, points[i], pressures[i]);
        if (!framed) continue;
        canvas->AddColor(m_feedbackColor);
        m_stroke->DrawLastSegment(ops);
    }
    SetLastPoint(points[count - 1]);
    if (framed) canvas->EndFrame(true);
    if (canvas != nullptr) canvas->PopState();
}

void DT_BrushTool::OnPointerRelease(PL_KeyModifiers /*modifiers*/, UT_Point /*point*/) {
    if (m_pending && m_stroke != nullptr) {
        const UT_Point point = m_pendingPoint;
        const float pressure = m_pendingPressure;
        AddSamples(&point, &pressure, 1);
    }
    m_pending = false;
    m_drawing = false;
    if (DT_ToolContext* context = GetToolContext())
        if (GR_CanvasObjList* list = context->GetCanvasObjList()) list->UpdateWidget();
}

void DT_BrushTool::Reset() {
    m_stroke.reset();
    m_workBitmap.reset();
    m_drawing = false;
    m_pending = false;
}

bool DT_BrushTool::BuildOutlinePaths(std::vector<GR_ColoredBezierPath2d*>& outlines, double smoothing,
                                     bool smoothPressure) {
    auto* context = dynamic_cast<DT_VectorToolContext*>(GetToolContext());
    if (context == nullptr || m_stroke == nullptr) return false;
    const GR_GraphicOps& toolOps = GetCanvasContext();
    if (smoothing > 0.0) m_stroke->FitPath(toolOps, smoothing);
    if (smoothPressure && smoothing > 0.0)
        m_stroke->SmoothPressure(1, static_cast<std::int32_t>(std::min(smoothing, kMaxPressureRadius)));
    const std::optional<UT_IntRect> bounds = m_stroke->GetScreenBounds(toolOps);
    if (!bounds) return false;
    const DT_BrushGridTransform grid(*bounds);

    // The tool's rendering context drawing on the vectorisation canvas, through the grid.
    VS_VectorizationCanvas& canvas = context->GetVectorizationCanvas();
    GR_GraphicOps ops = toolOps;
    // The renderer adaptor is shared with the views: binding the canvas rebinds it, so its
    // own canvas goes back afterwards.
    GR_RendererAdaptor* adaptor = ops.GetRendererAdaptor();
    VS_Canvas* adaptorCanvas = adaptor != nullptr ? adaptor->GetCanvas() : nullptr;
    (void)ops.SetCanvas(&canvas);
    VS_Matrix4 projection;
    projection.SetProduct(toolOps.GetWorldToScreenMatrix(), grid.GetMatrix());
    canvas.SetProjectionMatrix(projection);
    CColorList colors;
    ops.SetColorTransform(&colors);
    canvas.SetBackgroundColor(CM_ColorRGBA(0, 0, 0, 0));
    canvas.AddColor(ops.GetDrawColor(GetOutlineColorId()));
    if (canvas.BeginFrame(false, true, false)) {
        m_stroke->DrawAll(ops);
        canvas.EndFrame(false);
    }
    if (adaptor != nullptr) (void)adaptor->SetCanvas(adaptorCanvas);

    BM_PixelMap<BM_Pixel1>* bitmap = canvas.GetBitmap();
    if (bitmap == nullptr) return false;
    if (m_workBitmap == nullptr)
        m_workBitmap = std::make_unique<BM_PixelMap<BM_Pixel2>>(DT_BrushGridTransform::kGridSize,
                                                                DT_BrushGridTransform::kGridSize);
    const UT_IntRect area = grid.GetGridRect();
    GR_Bitmap2Vector<BM_Pixel1> vectorizer(bitmap, m_workBitmap.get(),
                                           GR_PixelArea{area.first.x, area.first.y, area.second.x, area.second.y});
    std::vector<GR_ColoredBezierPath2d*> traced;
    vectorizer.Vectorize(traced, colors);
    DT_FitOutlinePaths(outlines, traced, grid, toolOps, smoothing);
    return true;
}
