// The element information tab's preview: a drawing of 2,000 strokes rendered at 128 x 128
// on one software canvas reused from preview to preview (BM_ElementPreview), beside the peer
// in the same run: the same drawing rendered at 1024 x 1024 and reduced with QImage::scaled
// (BM_ElementPreviewScaledPeer). Goal: the preview under 30 ms.
#include "render/views/MMX_RenderDrawingToCanvas.h"

#include "render/software/SR_BitMapCanvasQImage.h"
#include "render/software/SR_BitMapRenderer.h"

#include "persistence/DB_RegisterPersistenceTypes.h"
#include "platform/PR_Preferences.h"
#include "scene/AS_RegisterDrawingTypes.h"
#include "scene/AS_RegisterSceneTypes.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "tests/scene/SquareDrawing.h"
#include "tests/support/TestConfig.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace element_preview_bench {

// Times two ways of getting a 128 x 128 picture of one dense vector drawing. Main installs the
// configuration and the persistent, scene and drawing types, then the first benchmark to run
// builds the shared drawing through Scene(). Both benchmarks set up their canvas and renderer
// ahead of the timed loop, so an iteration costs the rendering alone, plus the reduction in the
// peer.
constexpr int kStrokes = 2000;
constexpr int kPreviewSide = 128;
constexpr int kPeerSide = 1024;
const CM_ColorRGBA kWhite(255, 255, 255, 255);

// A project with a scene and a drawing of 2,000 short strokes spread over the camera field.
struct PreviewScene {
    // Angle and radius follow from the index alone, so the drawing is the same in each run. Stroke
    // 100 starts at radius 200 + (100 % 97) * 20 = 260; radii run from 200 to 2120. The strokes
    // hold the palette colour by its id, so the colour is added to the project first.
    PreviewScene() {
        scene = project.CreateBaseScene(u"Preview");
        const UT_UniqueId color = AddSolidColor(*project.GetPaletteList(), CM_ColorRGBA(200, 40, 40, 255));
        drawing = std::make_unique<GR_VectorDrawingObj>();
        auto layer = std::make_unique<GR_Layer>(drawing.get(), static_cast<std::int16_t>(0));
        for (int i = 0; i < kStrokes; ++i) {
            const double angle = i * 0.37;
            const double radius = 200.0 + (i % 97) * 20.0;
            const GR_Point2d from{radius * std::cos(angle), radius * std::sin(angle)};
            const GR_Point2d to{from.x + 80.0 * std::cos(angle * 3.0), from.y + 80.0 * std::sin(angle * 5.0)};
            GR_ColoredBezierPath2d path;
            path.AppendLine(from, to);
            path.GetSideColorRef(0) = GR_Color::CreateFromId(color);
            (void)layer->CreateStroke(path);
        }
        std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
        (void)drawing->InsertLayerNode(UT_NodePath{0, 0}, node);
    }

    // Declared ahead of the drawing so that it is destroyed after it: the strokes refer to a
    // colour in this project's palette.
    CAnimationSetObj project;
    CDopeSheetObj* scene = nullptr;
    std::unique_ptr<GR_VectorDrawingObj> drawing;
};

// Built on the first call, which must come after main has registered the types. Both benchmarks
// call it before their loop, so building the strokes is not timed.
PreviewScene& Scene() {
    static PreviewScene scene;
    return scene;
}

void BM_ElementPreview(benchmark::State& state) {
    PreviewScene& preview = Scene();
    SR_BitMapCanvasQImage canvas;
    if (!canvas.SetSize(kPreviewSide, kPreviewSide, 32)) {
        state.SkipWithError("no canvas");
        return;
    }
    canvas.SetViewport(0, 0, kPreviewSide, kPreviewSide);
    SR_BitMapRenderer renderer(false, false, false, false, true, true, false);
    for (auto _ : state) {
        (void)MMX_RenderDrawingToCanvas(preview.drawing.get(), preview.scene, canvas, kWhite, &renderer, true, true);
        // Taken by reference and read with constBits, which does not detach, so no pixel copy
        // enters the measured time.
        const QImage& image = canvas.GetImage();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_ElementPreviewScaledPeer(benchmark::State& state) {
    PreviewScene& preview = Scene();
    SR_BitMapCanvasQImage canvas;
    if (!canvas.SetSize(kPeerSide, kPeerSide, 32)) {
        state.SkipWithError("no canvas");
        return;
    }
    canvas.SetViewport(0, 0, kPeerSide, kPeerSide);
    SR_BitMapRenderer renderer(false, false, false, false, true, true, false);
    for (auto _ : state) {
        (void)MMX_RenderDrawingToCanvas(preview.drawing.get(), preview.scene, canvas, kWhite, &renderer, true, true);
        // The reduction stays inside the loop because it is part of the peer's price: 1024 / 128 =
        // 8, so 64 rendered pixels stand behind one pixel of the result.
        const QImage small =
            canvas.GetImage().scaled(kPreviewSide, kPreviewSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(small.constBits());
    }
}

}  // namespace element_preview_bench

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    UT_Config::SetInstance(new TestProductConfig());
    PR_Preferences::Instance().Reset();
    DB_RegisterPersistenceTypes();
    AS_RegisterSceneTypes();
    AS_RegisterDrawingTypes();
    benchmark::RegisterBenchmark("BM_ElementPreview", element_preview_bench::BM_ElementPreview)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ElementPreviewScaledPeer", element_preview_bench::BM_ElementPreviewScaledPeer)
        ->Unit(benchmark::kMillisecond);
    // Initialize takes the benchmark flags out of argv; an argument left over ends the program
    // with 1 before anything runs.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
