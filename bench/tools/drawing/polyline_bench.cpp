// The polyline tool's snapping search as it runs on every pointer move (the cursor query: own
// anchors, own curves, then the nearest stroke within 5 pixels through the drawing access's
// segment index), on drawings of 1,000 and 10,000 short strokes in one layer, the pointer
// sweeping over the drawing. Beside it, in the same run, one plain nearest-point search
// (GR_FindNearestPoint) over every stroke path of the same drawing with the same radius: what
// the hover would cost without the index. The goal is a hover under 5 ms at 10,000 strokes.
#include "tools/drawing/DT_PolylineTool.h"
#include "tools/framework/DT_DrawingToolOptions.h"
#include "tools/framework/DT_ToolContext.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_RegisterDrawingTypes.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/render/GR_GraphicOps.h"
#include "geometry/GR_BezierPathIntersection.h"
#include "canvas/VS_Matrix4.h"

#include "persistence/DB_RegisterPersistenceTypes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kPolylineBenchPitch = 12.0;
constexpr double kPolylineBenchLength = 8.0;
constexpr std::int32_t kPolylineBenchView = 1400;
constexpr int kPolylineBenchMoves = 97;

void PolylineBenchSetUp() {
    static const bool done = [] {
        DB_RegisterPersistenceTypes();
        GR_RegisterDrawingTypes();
        return true;
    }();
    (void)done;
}

int PolylineBenchColumns(int strokes) { return std::max(1, static_cast<int>(std::sqrt(static_cast<double>(strokes)))); }

// A grid of short slanted strokes, one per cell.
std::unique_ptr<GR_VectorDrawingObj> PolylineBenchDrawing(int strokes) {
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    auto layer = std::make_unique<GR_Layer>(drawing.get());
    const int columns = PolylineBenchColumns(strokes);
    for (int i = 0; i < strokes; ++i) {
        const double x = (i % columns) * kPolylineBenchPitch;
        const double y = (i / columns) * kPolylineBenchPitch;
        GR_ColoredBezierPath2d path;
        path.AppendLine({x, y}, {x + kPolylineBenchLength, y + kPolylineBenchLength * 0.5});
        path.SetLineStyle(GR_LineStyle(GR_LineStyle::kThickLine, UT_UniqueId(5), 1.0F));
        (void)layer->CreateStroke(path);
    }
    layer->UpdateTopology();
    std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
    (void)drawing->InsertLayerNode(UT_NodePath{0, 0}, node);
    return drawing;
}

// A view of one drawing unit per pixel over the whole grid.
GR_GraphicOps PolylineBenchView() {
    GR_GraphicOps ops;
    ops.SetViewport(0, 0, kPolylineBenchView, kPolylineBenchView);
    VS_Matrix4 projection;
    projection.SetScale(2.0F / kPolylineBenchView, 2.0F / kPolylineBenchView, 1.0F);
    ops.SetProjectionMatrix(projection);
    return ops;
}

// Pointer positions sweeping diagonally over the grid, in screen pixels.
std::vector<UT_Point> PolylineBenchMoves(const GR_GraphicOps& ops, int strokes) {
    const double side = PolylineBenchColumns(strokes) * kPolylineBenchPitch;
    std::vector<UT_Point> moves;
    for (int i = 0; i < kPolylineBenchMoves; ++i) {
        const double t = static_cast<double>(i) / kPolylineBenchMoves;
        const GR_Point2d screen = ops.ModelToScreen({side * t, side * std::fmod(t * 7.0, 1.0)});
        moves.push_back({static_cast<std::int32_t>(screen.x), static_cast<std::int32_t>(screen.y)});
    }
    return moves;
}

struct PolylineBenchScene {
    explicit PolylineBenchScene(int strokes) : drawing(PolylineBenchDrawing(strokes)) {
        context.SetRenderingContext(PolylineBenchView());
        context.SetCurrentDrawing(drawing.get(), {});
        (void)context.GetDrawingAccess();  // the segment index is built once, as in the view
    }
    std::unique_ptr<GR_VectorDrawingObj> drawing;
    DT_DrawingToolOptions options;
    DT_VectorToolContext context{nullptr, &options, nullptr};
};

void BM_PolylineHover(benchmark::State& state) {
    PolylineBenchSetUp();
    const int strokes = static_cast<int>(state.range(0));
    PolylineBenchScene scene(strokes);
    DT_PolylineTool tool(&scene.context);
    const std::vector<UT_Point> moves = PolylineBenchMoves(scene.context.GetRenderingContext(), strokes);
    (void)tool.GetCursorId(moves.front());
    std::size_t next = 0;
    std::int64_t snaps = 0;
    for (auto _ : state) {
        const std::int32_t cursor = tool.GetCursorId(moves[next]);
        snaps += cursor == DT_PolylineTool::kSnapCursor ? 1 : 0;
        next = (next + 1) % moves.size();
    }
    state.counters["snaps"] = benchmark::Counter(static_cast<double>(snaps), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PolylineHover)->Arg(1000)->Arg(10000)->ArgName("strokes")->Unit(benchmark::kMillisecond);

void BM_PolylineHoverPlainNearestPoint(benchmark::State& state) {
    PolylineBenchSetUp();
    const int strokes = static_cast<int>(state.range(0));
    PolylineBenchScene scene(strokes);
    const GR_GraphicOps& ops = scene.context.GetRenderingContext();
    const std::vector<UT_Point> moves = PolylineBenchMoves(ops, strokes);
    std::vector<const GR_BezierPath2d*> paths;
    GR_Layer* layer = scene.drawing->GetLayerAt(0);
    for (int i = 0; i < layer->GetStrokeCount(); ++i) paths.push_back(&layer->GetStroke(i)->GetPath());
    const double radius = ops.ScreenLengthToModel(DT_PolylineTool::kStrokeSnapPixels);
    std::size_t next = 0;
    std::int64_t snaps = 0;
    for (auto _ : state) {
        const UT_Point move = moves[next];
        const GR_Point2d point = ops.ScreenToModel(GR_Point2d{static_cast<double>(move.x), static_cast<double>(move.y)});
        double best = radius * radius;
        bool found = false;
        for (const GR_BezierPath2d* path : paths) {
            double limit = best;
            double parameter = 0.0;
            if (GR_FindNearestPoint(*path, point, limit, parameter)) {
                best = limit;
                found = true;
            }
        }
        snaps += found ? 1 : 0;
        next = (next + 1) % moves.size();
    }
    state.counters["snaps"] = benchmark::Counter(static_cast<double>(snaps), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PolylineHoverPlainNearestPoint)->Arg(1000)->Arg(10000)->ArgName("strokes")->Unit(benchmark::kMillisecond);

}  // namespace
