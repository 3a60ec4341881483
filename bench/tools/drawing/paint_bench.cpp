// One click of the paint bucket as the paint tool makes it (the region search with the tool's
// gap closing, then the fill set in one change), on drawings of 100 and 5,000 strokes: a grid
// of squares of four strokes each in one layer, clicked inside a square in the middle, with
// GapClosing 0 (none) and 3 (large, 8 pixels of a view showing one drawing unit per pixel).
// Beside it the bare region lookup of the layer's own topology (GR_Layer::FindContourAt) at
// the same point, which finds the square without searching across layers or gaps. The goal
// is a click under 100 ms at 5,000 strokes with GapClosing 3.
#include "tools/drawing/DT_BasePaintTool.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Contour.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_Paint.h"
#include "drawing/GR_RegisterDrawingTypes.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/GR_GraphicOps.h"
#include "canvas/VS_Matrix4.h"

#include "persistence/DB_RegisterPersistenceTypes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr double kSquareSide = 20.0;
constexpr double kSquarePitch = 30.0;
constexpr std::int32_t kViewSide = 1000;

void PaintBenchSetUp() {
    static const bool done = [] {
        DB_RegisterPersistenceTypes();
        GR_RegisterDrawingTypes();
        return true;
    }();
    (void)done;
}

// Squares per row of a grid of n strokes (four per square), about as wide as it is high.
int PaintBenchColumns(int strokes) { return std::max(1, static_cast<int>(std::sqrt(strokes / 4.0))); }

std::unique_ptr<GR_VectorDrawingObj> PaintBenchDrawing(int strokes) {
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    auto layer = std::make_unique<GR_Layer>(drawing.get());
    const int columns = PaintBenchColumns(strokes);
    for (int square = 0; square < strokes / 4; ++square) {
        const double x = (square % columns) * kSquarePitch;
        const double y = (square / columns) * kSquarePitch;
        const GR_Point2d corners[] = {{x, y}, {x + kSquareSide, y}, {x + kSquareSide, y + kSquareSide},
                                      {x, y + kSquareSide}};
        for (int i = 0; i < 4; ++i) {
            GR_ColoredBezierPath2d path;
            path.AppendLine(corners[i], corners[(i + 1) % 4]);
            path.SetLineStyle(GR_LineStyle(GR_LineStyle::kThickLine, UT_UniqueId(5), 1.0F));
            (void)layer->CreateStroke(path);
        }
    }
    layer->UpdateTopology();
    std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
    (void)drawing->InsertLayerNode(UT_NodePath{0, 0}, node);
    return drawing;
}

// The centre of the square in the middle of the grid.
GR_Point2d PaintBenchClick(int strokes) {
    const int columns = PaintBenchColumns(strokes);
    const int square = strokes / 8 + columns / 2;
    return {(square % columns) * kSquarePitch + kSquareSide / 2, (square / columns) * kSquarePitch + kSquareSide / 2};
}

// A view of one drawing unit per pixel.
GR_GraphicOps PaintBenchView() {
    GR_GraphicOps ops;
    ops.SetViewport(0, 0, kViewSide, kViewSide);
    VS_Matrix4 projection;
    projection.SetScale(2.0F / kViewSide, 2.0F / kViewSide, 1.0F);
    ops.SetProjectionMatrix(projection);
    return ops;
}

void BM_PaintBucket(benchmark::State& state) {
    PaintBenchSetUp();
    const int strokes = static_cast<int>(state.range(0));
    const auto gapClosing = static_cast<std::int32_t>(state.range(1));
    const GR_Point2d click = PaintBenchClick(strokes);
    const double gap = DT_BasePaintTool::GapLengthFor(PaintBenchView(), gapClosing);
    const UT_SharePtr<GR_Color> fill = GR_Color::CreateFromId(UT_UniqueId(7));
    std::int64_t found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto drawing = PaintBenchDrawing(strokes);
        GR_DrawingAccess access(nullptr);
        access.SetDrawing(drawing.get());
        state.ResumeTiming();

        GR_Paint bucket(&access, gap > 0.0, gap, DT_BasePaintTool::kMaxGap);
        GR_Contour* region = bucket.PaintAt(click.x, click.y, nullptr);
        if (region != nullptr) {
            ++found;
            access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
            access.SetContourFillColor(region, fill.Get());
            access.EndChange();
        }

        state.PauseTiming();
        access.SetDrawing(nullptr);
        drawing.reset();
        state.ResumeTiming();
    }
    state.counters["found"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PaintBucket)
    ->ArgsProduct({{100, 5000}, {0, 3}})
    ->ArgNames({"strokes", "gapClosing"})
    ->Unit(benchmark::kMillisecond);

void BM_PaintBucketBareLookup(benchmark::State& state) {
    PaintBenchSetUp();
    const int strokes = static_cast<int>(state.range(0));
    const auto drawing = PaintBenchDrawing(strokes);
    GR_Layer* layer = drawing->GetLayerAt(0);
    const GR_Point2d click = PaintBenchClick(strokes);
    for (auto _ : state) benchmark::DoNotOptimize(layer->FindContourAt(click));
    state.counters["found"] = layer->FindContourAt(click) != nullptr ? 1.0 : 0.0;
}
BENCHMARK(BM_PaintBucketBareLookup)->Arg(100)->Arg(5000)->ArgName("strokes")->Unit(benchmark::kMillisecond);

}  // namespace
