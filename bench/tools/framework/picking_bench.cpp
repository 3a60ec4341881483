// The press latency of a pick against a plain render of the same drawing, on the default
// off-screen OpenGL canvas of 800 x 600 pixels: drawings of 1,000, 10,000 and 50,000 short
// thin strokes spread over layers of 500 strokes.
//
// BM_PickPress times what a tool's press costs: a picking pass over the drawing (every stroke
// in its own colour, no smoothing or blending), the read-back of the picture and the search
// of the pixel and its five rings. BM_PlainRender times one frame of the same drawing drawn
// normally and presented. The goal is a pick no dearer than a render plus the read-back, and
// under 50 ms at 10,000 strokes. Both warm the display objects first: a press happens on a
// drawing the view has just shown.

#include "tools/framework/DT_Picking.h"
#include "tools/framework/DT_ToolContext.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_LineStyle.h"
#include "drawing/GR_RegisterDrawingTypes.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_RendererAdaptorObj.h"
#include "canvas/VS_TextureRegistry.h"
#include "canvas/opengl/VS_Canvas3D.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>

namespace {

constexpr std::int32_t kBenchWidth = 800;
constexpr std::int32_t kBenchHeight = 600;
constexpr int kStrokesPerLayer = 500;
constexpr std::uint32_t kSeed = 112;

// A drawing of short thin strokes scattered over the canvas, in world units of pixels.
struct PickSetup {
    CM_PaletteList palettes{true};
    UT_UniqueId lineColor = UT_UniqueId::New();
    GR_VectorDrawingObj drawing;
    std::unique_ptr<VS_Canvas3D> canvas = std::make_unique<VS_Canvas3D>();
    DT_VectorToolContext context{nullptr, nullptr, nullptr};
    bool ready = false;

    explicit PickSetup(int strokes) {
        static const bool registered = (GR_RegisterDrawingTypes(), true);
        static_cast<void>(registered);
        palettes.OnSceneAdded(1);
        CM_Palette* palette = palettes.CreatePalette(u"P", u"A");
        const UT_UniqueId version = palette->GetFlavours()[0].version;
        auto color = std::make_unique<CM_Color>(version, u"line", CM_Color::kSolid, lineColor, true);
        color->AddGradientStop(version, {0.0, CM_ColorRGBA(20, 20, 20, 255)});
        palette->AppendColor(std::move(color));
        AddStrokes(strokes);
        if (!canvas->MakeCurrent()) return;
        canvas->SetViewport(0, 0, kBenchWidth, kBenchHeight);
        GR_GraphicOps ops(GR_GetDefaultRendererAdaptor());
        ops.SetViewport(0, 0, kBenchWidth, kBenchHeight);
        VS_Matrix4 projection;
        projection.SetTranslation(-kBenchWidth / 2.0F, -kBenchHeight / 2.0F, 0.0F);
        VS_Matrix4 scale;
        scale.SetScale(2.0F / kBenchWidth, 2.0F / kBenchHeight, 1.0F);
        projection.SetProduct(projection, scale);
        ops.SetProjectionMatrix(projection);
        ops.SetPaletteList(&palettes, 1);
        ops.SetCanvas(canvas.get());
        context.SetRenderingContext(ops);
        context.SetCanvas(canvas.get());
        context.SetCurrentDrawing(&drawing, DT_SourceReference{});
        ready = true;
    }
    ~PickSetup() { VS_TextureRegistry::Instance().Reset(); }

    void AddStrokes(int strokes) {
        std::mt19937 random(kSeed);
        std::uniform_real_distribution<double> x(0.0, kBenchWidth);
        std::uniform_real_distribution<double> y(0.0, kBenchHeight);
        std::uniform_real_distribution<double> step(-12.0, 12.0);
        const GR_LineStyle style(GR_LineStyle::kThinLine, lineColor, 1.0F);
        GR_Layer* layer = nullptr;
        for (int i = 0; i < strokes; ++i) {
            if (i % kStrokesPerLayer == 0) {
                auto owned = std::make_unique<GR_Layer>(&drawing, 0);
                layer = owned.get();
                std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(owned));
                (void)drawing.InsertLayerNode(UT_NodePath{0, static_cast<std::uint32_t>(i / kStrokesPerLayer)}, node);
            }
            const GR_Point2d a{x(random), y(random)};
            GR_ColoredBezierPath2d path;
            (void)path.AddPoint(a, true);
            (void)path.AddPoint({a.x + step(random), a.y + step(random)}, true);
            path.SetLineStyle(style);
            (void)layer->CreateStroke(path);
        }
    }

    void Render() {
        GR_GraphicOps& ops = context.GetRenderingContext();
        if (!canvas->BeginFrame(true, true, false)) return;
        drawing.Render(ops);
        canvas->EndFrame(true);
    }
};

void pickPress(benchmark::State& state) {
    PickSetup setup(static_cast<int>(state.range(0)));
    if (!setup.ready) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    setup.Render();
    DT_Picking picking;
    std::int64_t found = 0;
    for (auto _ : state) {
        if (!picking.Begin(setup.context)) {
            state.SkipWithError("the picking pass did not begin");
            return;
        }
        picking.RenderDrawing(setup.context);
        picking.End();
        found += picking.PickAt(kBenchWidth / 2, kBenchHeight / 2) != nullptr ? 1 : 0;
        picking.Reset();
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(pickPress)->Name("BM_PickPress")->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void plainRender(benchmark::State& state) {
    PickSetup setup(static_cast<int>(state.range(0)));
    if (!setup.ready) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    setup.Render();
    for (auto _ : state) setup.Render();
}
BENCHMARK(plainRender)->Name("BM_PlainRender")->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
