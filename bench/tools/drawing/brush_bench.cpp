// The brush's two costs. BM_BrushCommit times a release: the stroke traced into outlines and
// added to a drawing as a layer, for strokes whose screen extent is 100, 1000, 2048 and 4096
// pixels (the last one rasterised at half size); beside it, Qt's path stroker outlines the same
// centre line at the largest width, the geometric alternative the brush does not take. The goal
// is under 100 ms at 2048 pixels. BM_BrushDrag times one drag event of one new point after
// 100, 1000 and 5000 points: it draws one capsule and should not grow with the stroke.
#include "tools/drawing/DT_BrushTool.h"
#include "tools/framework/DT_ToolContext.h"

#include "canvas/VS_Canvas.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/GR_GraphicOps.h"

#include <QPainterPath>
#include <QPainterPathStroker>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr std::int32_t kBenchScreen = 1000;
constexpr std::int32_t kBenchPenMinimum = 3;
constexpr std::int32_t kBenchPenMaximum = 12;
// Pixels between the samples of a benchmark stroke, as a quick hand leaves them.
constexpr std::int32_t kBenchSampleStep = 4;

// A canvas that takes every call and draws nothing; its frames always begin.
class BrushBenchCanvas : public VS_Canvas {
public:
    [[nodiscard]] double GetOriginDepth() const override { return 0.0; }
    bool BeginFrame(bool /*toBackBuffer*/, bool /*clear*/, bool /*keepFront*/) override { return true; }
    void LoadProjectionMatrix(const VS_Matrix4& /*matrix*/) override {}
    void LoadModelViewMatrix(const VS_Matrix4& /*matrix*/) override {}
};

GR_GraphicOps brushBenchOps() {
    GR_GraphicOps ops;
    ops.SetViewport(0, 0, kBenchScreen, kBenchScreen);
    VS_Matrix4 scale;
    const float s = 2.0F / kBenchScreen;
    scale.SetScale(s, s, 1.0F);
    ops.SetProjectionMatrix(scale);
    return ops;
}

// A wavy stroke spanning the extent in x, with the pressure rising and falling along it.
void brushBenchStroke(std::int32_t extent, std::vector<UT_Point>& points, std::vector<float>& pressures) {
    points.clear();
    pressures.clear();
    for (std::int32_t x = 0; x <= extent; x += kBenchSampleStep) {
        const double t = static_cast<double>(x) / std::max(extent, 1);
        points.push_back({x - extent / 2, static_cast<std::int32_t>(std::lround(extent / 8.0 * std::sin(6.0 * t)))});
        pressures.push_back(static_cast<float>(0.5 + 0.5 * std::sin(11.0 * t)));
    }
}

struct BrushBenchContext {
    BrushBenchContext() {
        context.SetRenderingContext(brushBenchOps());
        CPenStyle pen;
        pen.SetSizes(kBenchPenMinimum, kBenchPenMaximum);
        pen.SetPressureApplies(true);
        pen.SetSmoothing(2);
        context.SetPenStyle(pen);
        tool.ReloadPenStyle();
    }
    void Capture(const std::vector<UT_Point>& points, const std::vector<float>& pressures) {
        tool.OnPointerPress(PL_KeyModifiers(), points.front(), pressures.front());
        tool.OnPointerDrag(PL_KeyModifiers(), points.data(), pressures.data(), static_cast<std::int32_t>(points.size()));
        tool.OnPointerRelease(PL_KeyModifiers(), points.back());
    }

    DT_VectorToolContext context{nullptr, nullptr, nullptr};
    DT_BrushTool tool{&context};
};

void BM_BrushCommit(benchmark::State& state) {
    BrushBenchContext bench;
    std::vector<UT_Point> points;
    std::vector<float> pressures;
    brushBenchStroke(static_cast<std::int32_t>(state.range(0)), points, pressures);
    std::size_t outlines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.Capture(points, pressures);
        auto drawing = std::make_unique<GR_VectorDrawingObj>();
        GR_DrawingAccess access(nullptr);
        access.SetDrawing(drawing.get());
        state.ResumeTiming();
        std::vector<GR_ColoredBezierPath2d*> paths;
        if (bench.tool.BuildOutlinePaths(paths, 2.0, true)) {
            outlines = paths.size();
            benchmark::DoNotOptimize(access.AddLayerWithStrokes(paths, 2, nullptr));
        }
        for (GR_ColoredBezierPath2d* path : paths) delete path;
    }
    state.counters["outlines"] = static_cast<double>(outlines);
}
BENCHMARK(BM_BrushCommit)->Arg(100)->Arg(1000)->Arg(2048)->Arg(4096)->Unit(benchmark::kMillisecond);

void BM_BrushCommitQtStroker(benchmark::State& state) {
    std::vector<UT_Point> points;
    std::vector<float> pressures;
    brushBenchStroke(static_cast<std::int32_t>(state.range(0)), points, pressures);
    QPainterPath centre(QPointF(points.front().x, points.front().y));
    for (const UT_Point& p : points) centre.lineTo(p.x, p.y);
    QPainterPathStroker stroker;
    stroker.setWidth(2.0 * kBenchPenMaximum);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    for (auto _ : state) benchmark::DoNotOptimize(stroker.createStroke(centre).simplified());
}
BENCHMARK(BM_BrushCommitQtStroker)->Arg(100)->Arg(1000)->Arg(2048)->Arg(4096)->Unit(benchmark::kMillisecond);

void BM_BrushDrag(benchmark::State& state) {
    BrushBenchContext bench;
    BrushBenchCanvas canvas;
    GR_GraphicOps ops = brushBenchOps();
    (void)ops.SetCanvas(&canvas);
    bench.context.SetRenderingContext(ops);
    const auto before = static_cast<std::int32_t>(state.range(0));
    bench.tool.OnPointerPress(PL_KeyModifiers(), {0, 0}, 1.0F);
    const float pressure = 0.7F;
    std::int32_t i = 0;
    // Distinct points along a slow spiral of the screen, one per event.
    const auto next = [&i] {
        ++i;
        const double angle = 0.01 * i;
        const double radius = 50.0 + 0.05 * i;
        return UT_Point{static_cast<std::int32_t>(std::lround(radius * std::cos(angle) * 4.0)) + i % 2,
                        static_cast<std::int32_t>(std::lround(radius * std::sin(angle) * 4.0))};
    };
    while (i < before) {
        const UT_Point p = next();
        bench.tool.OnPointerDrag(PL_KeyModifiers(), &p, &pressure, 1);
    }
    for (auto _ : state) {
        const UT_Point p = next();
        bench.tool.OnPointerDrag(PL_KeyModifiers(), &p, &pressure, 1);
    }
    state.counters["points"] = static_cast<double>(bench.tool.GetStroke()->GetPath().GetPointCount());
}
BENCHMARK(BM_BrushDrag)->Arg(100)->Arg(1000)->Arg(5000)->Iterations(2000);

}  // namespace
