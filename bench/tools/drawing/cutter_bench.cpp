// The cutter's cut and move as the tool makes them after a lasso and a 20-pixel drag: the
// scratch copy, the cut of the layers the outline reaches, the move of the piece layers and
// the replacement of the drawing's content by the scratch copy. Drawings of 1,000 and 10,000
// strokes: a grid of squares of four strokes each, spread over ten layers of horizontal bands;
// the lasso is an octagon around a few squares in the middle. Beside it the whole-drawing copy
// through a memory stream (DT_CopyVectorDrawing) that every cut starts with. The goal is a cut
// and move under 300 ms at 10,000 strokes.
#include "tools/drawing/DT_CutterTool.h"
#include "tools/framework/DT_DrawingToolOptions.h"
#include "tools/framework/DT_ToolContext.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_RegisterDrawingTypes.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/render/GR_GraphicOps.h"
#include "canvas/VS_Matrix4.h"

#include "persistence/DB_RegisterPersistenceTypes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr double kCutterSquareSide = 20.0;
constexpr double kCutterSquarePitch = 30.0;
constexpr int kCutterLayers = 10;
constexpr std::int32_t kCutterViewSide = 1000;

void CutterBenchSetUp() {
    static const bool done = [] {
        DB_RegisterPersistenceTypes();
        GR_RegisterDrawingTypes();
        return true;
    }();
    (void)done;
}

int CutterBenchColumns(int strokes) { return std::max(1, static_cast<int>(std::sqrt(strokes / 4.0))); }

std::unique_ptr<GR_VectorDrawingObj> CutterBenchDrawing(int strokes) {
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    const int columns = CutterBenchColumns(strokes);
    const int squares = strokes / 4;
    const int rows = (squares + columns - 1) / columns;
    const int rowsPerLayer = std::max(1, (rows + kCutterLayers - 1) / kCutterLayers);
    std::vector<std::unique_ptr<GR_Layer>> layers;
    for (int i = 0; i < kCutterLayers; ++i) layers.push_back(std::make_unique<GR_Layer>(drawing.get(), 4));
    for (int square = 0; square < squares; ++square) {
        const int row = square / columns;
        const double x = (square % columns) * kCutterSquarePitch;
        const double y = row * kCutterSquarePitch;
        const GR_Point2d corners[] = {{x, y}, {x + kCutterSquareSide, y}, {x + kCutterSquareSide, y + kCutterSquareSide},
                                      {x, y + kCutterSquareSide}};
        GR_Layer& layer = *layers[static_cast<std::size_t>(std::min(kCutterLayers - 1, row / rowsPerLayer))];
        for (int i = 0; i < 4; ++i) {
            GR_ColoredBezierPath2d path;
            path.AppendLine(corners[i], corners[(i + 1) % 4]);
            path.SetLineStyle(GR_LineStyle(GR_LineStyle::kThickLine, UT_UniqueId(5), 1.0F));
            (void)layer.CreateStroke(path);
        }
    }
    std::uint32_t index = 0;
    for (auto& layer : layers) {
        if (layer->GetStrokeCount() == 0) continue;
        layer->UpdateTopology();
        std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
        (void)drawing->InsertLayerNode(UT_NodePath{0, index++}, node);
    }
    return drawing;
}

// An octagon of radius 50 about the middle of the grid, closed, every point an anchor.
GR_BezierPath2d CutterBenchLasso(int strokes) {
    const int columns = CutterBenchColumns(strokes);
    const int rows = (strokes / 4 + columns - 1) / columns;
    const GR_Point2d centre{columns * kCutterSquarePitch / 2 + 3.0, rows * kCutterSquarePitch / 2 + 3.0};
    GR_BezierPath2d lasso;
    for (int i = 0; i <= 8; ++i) {
        const double angle = (i % 8) * std::numbers::pi / 4;
        (void)lasso.AddPoint({centre.x + 50.0 * std::cos(angle), centre.y + 50.0 * std::sin(angle)}, true);
    }
    return lasso;
}

GR_GraphicOps CutterBenchView() {
    GR_GraphicOps ops;
    ops.SetViewport(0, 0, kCutterViewSide, kCutterViewSide);
    VS_Matrix4 projection;
    projection.SetScale(2.0F / kCutterViewSide, 2.0F / kCutterViewSide, 1.0F);
    ops.SetProjectionMatrix(projection);
    return ops;
}

void BM_CutterMove(benchmark::State& state) {
    CutterBenchSetUp();
    const int strokes = static_cast<int>(state.range(0));
    const GR_BezierPath2d lasso = CutterBenchLasso(strokes);
    DT_DrawingToolOptions options;
    DT_VectorToolContext context(nullptr, &options, nullptr);
    context.SetRenderingContext(CutterBenchView());
    std::int64_t pieces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto drawing = CutterBenchDrawing(strokes);
        context.SetCurrentDrawing(drawing.get(), {});
        DT_CutterTool tool(&context);
        tool.SetOutline(lasso);
        state.ResumeTiming();

        tool.CutDrawing();
        pieces += static_cast<std::int64_t>(tool.GetPieceLayers().size());
        tool.CommitMove({20.0, 0.0});

        state.PauseTiming();
        tool.Reset();
        // The context's access lets go of the drawing before it goes.
        context.SetCurrentDrawing(nullptr, {});
        (void)context.GetDrawingAccess();
        drawing.reset();
        state.ResumeTiming();
    }
    state.counters["pieces"] = benchmark::Counter(static_cast<double>(pieces), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CutterMove)->Arg(1000)->Arg(10000)->ArgName("strokes")->Unit(benchmark::kMillisecond);

void BM_CutterWholeDrawingCopy(benchmark::State& state) {
    CutterBenchSetUp();
    const int strokes = static_cast<int>(state.range(0));
    const auto drawing = CutterBenchDrawing(strokes);
    for (auto _ : state) benchmark::DoNotOptimize(DT_CopyVectorDrawing(*drawing, nullptr, -1));
}
BENCHMARK(BM_CutterWholeDrawingCopy)->Arg(1000)->Arg(10000)->ArgName("strokes")->Unit(benchmark::kMillisecond);

}  // namespace
