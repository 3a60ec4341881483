// The contour editor's hover and commit on drawings of 1,000 and 10,000 anchors: open
// polylines of 100 anchors each, side by side, all loaded by Select All, in the world units
// of an 800 x 600 off-screen canvas.
//
// BM_ContourHover times the cursor query of a pointer over the drawing (a pick against every
// anchor and shown handle, then the stroke search); BM_ContourStrokePick times the one stroke
// search (the drawing access's nearest stroke) that the hover ends with, in the same run.
// BM_ContourCommit times the release of a drag that moves every selected anchor by 10 pixels:
// the edited segments, the commit of every stroke through the drawing access and the restored
// selection. Goals at 10,000 anchors: hover under 2 ms, commit under 200 ms.

#include "tools/framework/DT_ContourEditingTool.h"
#include "tools/framework/DT_ToolContext.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_LineStyle.h"
#include "drawing/GR_RegisterDrawingTypes.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_RendererAdaptorObj.h"
#include "canvas/VS_TextureRegistry.h"
#include "canvas/opengl/VS_Canvas3D.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

constexpr std::int32_t kContourWidth = 800;
constexpr std::int32_t kContourHeight = 600;
constexpr int kAnchorsPerStroke = 100;

struct ContourSetup {
    GR_VectorDrawingObj drawing;
    std::unique_ptr<VS_Canvas3D> canvas = std::make_unique<VS_Canvas3D>();
    DT_VectorToolContext context{nullptr, nullptr, nullptr};
    std::unique_ptr<DT_ContourEditingTool> tool;
    bool ready = false;

    explicit ContourSetup(int anchors) {
        static const bool registered = (GR_RegisterDrawingTypes(), true);
        static_cast<void>(registered);
        auto owned = std::make_unique<GR_Layer>(&drawing, 0);
        GR_Layer* layer = owned.get();
        std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(owned));
        (void)drawing.InsertLayerNode(UT_NodePath{0, 0}, node);
        const int strokes = anchors / kAnchorsPerStroke;
        const GR_LineStyle style(GR_LineStyle::kThinLine, UT_UniqueId(5), 1.0F);
        for (int s = 0; s < strokes; ++s) {
            GR_ColoredBezierPath2d path;
            const double y = 10.0 + 580.0 * s / strokes;
            for (int i = 0; i < kAnchorsPerStroke; ++i) (void)path.AddPoint({10.0 + 7.5 * i, y + (i % 2) * 2.0}, true);
            path.SetLineStyle(style);
            (void)layer->CreateStroke(path);
        }
        if (!canvas->MakeCurrent()) return;
        canvas->SetViewport(0, 0, kContourWidth, kContourHeight);
        GR_GraphicOps ops(GR_GetDefaultRendererAdaptor());
        ops.SetViewport(0, 0, kContourWidth, kContourHeight);
        VS_Matrix4 projection;
        projection.SetTranslation(-kContourWidth / 2.0F, -kContourHeight / 2.0F, 0.0F);
        VS_Matrix4 scale;
        scale.SetScale(2.0F / kContourWidth, 2.0F / kContourHeight, 1.0F);
        projection.SetProduct(projection, scale);
        ops.SetProjectionMatrix(projection);
        ops.SetCanvas(canvas.get());
        context.SetRenderingContext(ops);
        context.SetCanvas(canvas.get());
        context.SetCurrentDrawing(&drawing, DT_SourceReference{});
        tool = std::make_unique<DT_ContourEditingTool>(&context);
        ready = tool->SelectAll();
    }
    ~ContourSetup() {
        tool.reset();
        VS_TextureRegistry::Instance().Reset();
    }
};

void contourHover(benchmark::State& state) {
    ContourSetup setup(static_cast<int>(state.range(0)));
    if (!setup.ready) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    std::int32_t x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(setup.tool->GetCursorId(UT_Point{100 + (x++ % 400), 300}));
    }
}
BENCHMARK(contourHover)->Name("BM_ContourHover")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void contourStrokePick(benchmark::State& state) {
    ContourSetup setup(static_cast<int>(state.range(0)));
    if (!setup.ready) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    GR_DrawingAccess& access = setup.context.GetDrawingAccess();
    const double radius = 6.0;
    std::int32_t x = 0;
    for (auto _ : state) {
        GR_VectorStroke* stroke = nullptr;
        double parameter = 0.0;
        const GR_Point2d at = setup.context.GetRenderingContext().ScreenToModel(GR_Point2d(100 + (x++ % 400), 300));
        benchmark::DoNotOptimize(access.FindNearestStroke(at, radius * radius, stroke, parameter));
    }
}
BENCHMARK(contourStrokePick)->Name("BM_ContourStrokePick")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void contourCommit(benchmark::State& state) {
    ContourSetup setup(static_cast<int>(state.range(0)));
    if (!setup.ready) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    DT_ContourEditingTool& tool = *setup.tool;
    const GR_GraphicOps& ops = setup.context.GetRenderingContext();
    int direction = 1;
    for (auto _ : state) {
        state.PauseTiming();
        (void)tool.SelectAll();
        // the first anchor of the first stroke, wherever the last commit left it
        const GR_Point2d anchor = tool.GetAnchorTable().begin()->first;
        const GR_Point2d screen = ops.ModelToScreen(anchor);
        const UT_Point press{static_cast<std::int32_t>(screen.x + 0.5), static_cast<std::int32_t>(screen.y + 0.5)};
        const UT_Point to{press.x + 10 * direction, press.y};
        tool.OnPointerPress(PL_KeyModifiers(), press, 1.0F);
        const float pressure = 1.0F;
        tool.OnPointerDrag(PL_KeyModifiers(), &to, &pressure, 1);
        state.ResumeTiming();
        tool.OnPointerRelease(PL_KeyModifiers(), to);
        direction = -direction;
    }
    state.counters["anchors"] = static_cast<double>(tool.GetAnchorTable().size());
}
BENCHMARK(contourCommit)->Name("BM_ContourCommit")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace
