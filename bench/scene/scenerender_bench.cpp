// Composing and drawing scene frames, as playback does for every frame: a scene of 500
// vector elements (each showing a drawing of one styled stroke) in 20 groups of 25, each
// group under a colour-transform effect, composed (AS_DopeSheetCompositor) and drawn
// (AS_DopeSheetRenderer) on the recording canvas at 100 frames per iteration. Goal: under a
// tenth of a 24 fps frame (4.2 ms) per frame.
//
// The peer, BM_BareDrawingReplay, draws the same 500 drawings on the same canvas with the
// matrices a composition gave them, loading each model matrix and replaying the drawing's
// cached display object, with no composition and no renderer: the canvas traffic any scene
// renderer has to produce. The difference is what composing and the renderer's bookkeeping
// (order, colour transforms, render state brackets) cost.
//
// Both report per_frame, the time of one frame.

// GCC 12 takes the release of a colour reference, inlined here, for a delete of a non-heap
// object (the shared base sits at an offset in GR_Color): a false positive of optimised builds.
#pragma GCC diagnostic ignored "-Wfree-nonheap-object"

#include "scene/AS_ComposedFrame.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetCompositor.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DopeSheetRenderer.h"
#include "scene/AS_EffectLevel.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/FX_ColorTransform.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_RegisterDrawingTypes.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_RendererAdaptorObj.h"
#include "geometry/GR_Bezier2d.h"
#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"
#include "tests/support/RecordingCanvas.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::int32_t kGroups = 20;
constexpr std::int32_t kPerGroup = 25;
constexpr std::int32_t kFrames = 100;

// A drawing of one thick S-shaped stroke.
std::unique_ptr<GR_VectorDrawingObj> MakeDrawing(double size) {
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    auto owned = std::make_unique<GR_Layer>(drawing.get(), 0);
    GR_Layer* layer = owned.get();
    std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(owned));
    (void)drawing->InsertLayerNode(UT_NodePath{0, 0}, node);
    GR_Bezier2d curve(3, 1, 1);
    curve.SetControlPoint(0, {0.0, 0.0});
    curve.SetControlPoint(1, {size, size});
    curve.SetControlPoint(2, {2 * size, -size});
    curve.SetControlPoint(3, {3 * size, 0.0});
    GR_ColoredBezierPath2d path;
    path.AppendSegment(curve);
    path.SetLineStyle(GR_LineStyle(4, UT_UniqueId(), 2.0f));
    layer->CreateStroke(path);
    layer->UpdateTopology();
    return drawing;
}

// The scene: kGroups effect levels at the top, kPerGroup elements under each, every
// element spread in x, y and depth and showing its drawing for kFrames frames.
struct BenchScene {
    CDopeSheetObj scene;
    RecordingCanvas canvas;
    GR_GraphicOps context{GR_GetDefaultRendererAdaptor()};

    BenchScene() {
        static const bool registered = (GR_RegisterDrawingTypes(), true);
        static_cast<void>(registered);
        scene.Init(1, u"Bench", nullptr);
        std::ostringstream hierarchy;
        std::int32_t id = 1;
        for (std::int32_t group = 0; group < kGroups; ++group) {
            const std::int32_t effectId = id++;
            auto transform = std::make_unique<FX_ColorTransform>();
            scene.AddLevel(AS_EffectLevel::Create(u"Tint", effectId, std::move(transform)));
            hierarchy << effectId << ":1 ";
            for (std::int32_t i = 0; i < kPerGroup; ++i) {
                const std::int32_t elementId = id++;
                auto level = AS_VectorGraphicLevelObj::Create(u"Element", elementId);
                AS_DopeSheetDrawingObj* cell = level->NewDrawingNamed(u"1");
                cell->SetDrawing(MakeDrawing(4.0 + i % 5));
                level->SetCells(cell->GetId(), 0, kFrames);
                level->SetOffsetX(20.0 * i - 250.0);
                level->SetOffsetY(15.0 * group - 150.0);
                level->SetOffsetZ(static_cast<double>((group * kPerGroup + i) % 37) * 10.0);
                scene.AddLevel(std::move(level));
                hierarchy << elementId << ":2 ";
            }
        }
        LoadHierarchy(hierarchy.str());
        context.SetCanvas(&canvas);
    }

    // The levels were added in front of one another; the stored form puts them in order.
    void LoadHierarchy(const std::string& text);
};

void BenchScene::LoadHierarchy(const std::string& text) {
    DB_MemFile file;
    {
        DB_Archive out(&file, false);
        out.SetVersion(DB_Archive::kCurrentVersion);
        std::istringstream items(text);
        std::vector<std::pair<std::int32_t, std::int32_t>> entries;
        std::string item;
        while (items >> item) {
            const std::size_t colon = item.find(':');
            entries.emplace_back(std::stoi(item.substr(0, colon)), std::stoi(item.substr(colon + 1)));
        }
        out.WriteUInt32(static_cast<std::uint32_t>(entries.size()));
        for (const auto& [levelId, depth] : entries) {
            out.WriteInt32(levelId).WriteBool(true).WriteUInt32(static_cast<std::uint32_t>(depth));
            out.WriteBool(false).WriteBool(true).WriteBool(true);
        }
    }
    DB_Archive in(&file, false);
    in.SetVersion(DB_Archive::kCurrentVersion);
    scene.GetCompositionOrder()->Load(in);
}

// Seconds per frame (printed with an SI prefix: 2.5m is 2.5 ms).
void SetFrameCounter(benchmark::State& state) {
    state.counters["per_frame"] = benchmark::Counter(static_cast<double>(state.iterations() * kFrames),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ComposeAndRenderScene(benchmark::State& state) {
    BenchScene bench;
    AS_DopeSheetCompositor compositor;
    AS_DopeSheetRenderer renderer;
    AS_ComposedFrame frame;
    for (auto _ : state) {
        for (std::int32_t f = 0; f < kFrames; ++f) {
            compositor.ComposeFrame(frame, bench.scene.GetCompositionOrder(), f, nullptr, nullptr, true, false, false,
                                    1);
            renderer.RenderFrame(bench.context, frame, nullptr);
            bench.canvas.Clear();
        }
    }
    state.counters["entries"] = static_cast<double>(frame.GetDrawables().size() + frame.GetChildren().size());
    SetFrameCounter(state);
}
BENCHMARK(BM_ComposeAndRenderScene)->Unit(benchmark::kMillisecond);

void BM_BareDrawingReplay(benchmark::State& state) {
    BenchScene bench;
    // The elements' drawings with the matrices one composition gives them.
    AS_DopeSheetCompositor compositor;
    AS_ComposedFrame frame;
    compositor.ComposeFrame(frame, bench.scene.GetCompositionOrder(), 0, nullptr, nullptr, true, false, false, 1);
    std::vector<std::pair<VS_Matrix4, GR_DrawingObj*>> drawings;
    auto collect = [&](const AS_ComposedFrame& from) {
        for (const AS_RenderEntry& entry : from.GetDrawables())
            if (auto* level = dynamic_cast<AS_DrawingLevelObj*>(entry.level))
                drawings.emplace_back(entry.matrix, level->GetContentAtFrame(0));
    };
    collect(frame);
    for (const auto& child : frame.GetChildren()) collect(*child);
    for (auto _ : state) {
        for (std::int32_t f = 0; f < kFrames; ++f) {
            for (const auto& [matrix, drawing] : drawings) {
                bench.context.SetModelMatrix(matrix);
                drawing->Render(bench.context);
            }
            bench.canvas.Clear();
        }
    }
    state.counters["entries"] = static_cast<double>(drawings.size());
    SetFrameCounter(state);
}
BENCHMARK(BM_BareDrawingReplay)->Unit(benchmark::kMillisecond);

}  // namespace
