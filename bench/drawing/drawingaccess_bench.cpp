// The end of a change that adds one brush outline (a closed band of 200 points carrying a
// fill inside) to a layer of 1,000, 5,000 and 20,000 filled cells: the outline is cut against
// the cells it crosses, the layer cleaned and its fills recomputed. Beside it, the work of
// finding the same crossings with no index: the outline intersected with every stroke.
#include "drawing/access/GR_DrawingAccess.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"

#include "geometry/GR_BezierPathIntersection.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kOutlinePoints = 200;
constexpr double kCellSize = 8.0;  // cells on a 10-unit pitch
constexpr double kPitch = 10.0;

// A closed band along a wave through the middle of the drawing, about 160 units long and
// 12 wide, counter-clockwise.
GR_ColoredBezierPath2d BrushOutline(double centreX, double centreY, GR_Color* fill) {
    GR_ColoredBezierPath2d path;
    constexpr int kHalf = kOutlinePoints / 2;
    for (int side = 0; side < 2; ++side) {
        for (int k = 0; k < kHalf; ++k) {
            const double s = side == 0 ? static_cast<double>(k) / (kHalf - 1) : 1.0 - static_cast<double>(k) / (kHalf - 1);
            const double x = centreX - 80.0 + 160.0 * s + 0.37;
            const double y = centreY + 14.0 * std::sin(s * 6.0) + (side == 0 ? -6.0 : 6.0) + 0.21;
            (void)path.AddPoint({x, y}, true);
        }
    }
    (void)path.AddPoint(path.GetFirstPoint(), true);
    path.SetSideColor(0, fill);
    path.SetLineStyle(GR_LineStyle(4, UT_UniqueId(5), 1.0F));
    return path;
}

struct Scene {
    GR_VectorDrawingObj drawing;
    GR_Layer* layer = nullptr;
    double centre = 0.0;
};

// Cells as closed strokes filled inside, on a square grid, none touching.
std::unique_ptr<Scene> MakeScene(int strokes, GR_Color* fill) {
    auto scene = std::make_unique<Scene>();
    auto layer = std::make_unique<GR_Layer>(&scene->drawing);
    scene->layer = layer.get();
    std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
    (void)scene->drawing.InsertLayerNode(UT_NodePath{0, 0}, node);
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(strokes))));
    scene->centre = side * kPitch / 2;
    for (int i = 0; i < strokes; ++i) {
        const double x = (i % side) * kPitch;
        const double y = (i / side) * kPitch;
        GR_ColoredBezierPath2d cell;
        for (GR_Point2d p : {GR_Point2d{x, y}, {x + kCellSize, y}, {x + kCellSize, y + kCellSize}, {x, y + kCellSize}, {x, y}})
            (void)cell.AddPoint(p, true);
        cell.SetSideColor(0, fill);
        cell.SetLineStyle(GR_LineStyle(4, UT_UniqueId(5), 1.0F));
        (void)scene->layer->CreateStroke(cell);
    }
    return scene;
}

void BM_EndChangeWithBrushOutline(benchmark::State& state) {
    const UT_SharePtr<GR_Color> cellFill = GR_Color::CreateFromId(UT_UniqueId(10));
    const UT_SharePtr<GR_Color> brushFill = GR_Color::CreateFromId(UT_UniqueId(11));
    std::int64_t strokesAfter = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Scene> scene = MakeScene(static_cast<int>(state.range(0)), cellFill.Get());
        GR_DrawingAccess access(nullptr);
        access.SetDrawing(&scene->drawing);
        // A settled drawing: its fills normalised by an earlier change and the segment index
        // up to date before the stroke is drawn.
        access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
        access.NotifyLayerChange(scene->layer, GR_NodeChange::kContentChanged);
        access.EndChange();
        const GR_ColoredBezierPath2d outline = BrushOutline(scene->centre, scene->centre, brushFill.Get());
        access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
        (void)access.CreateStroke(&outline, scene->layer);
        state.ResumeTiming();

        access.EndChange();

        state.PauseTiming();
        strokesAfter = scene->layer->GetStrokeCount();
        access.SetDrawing(nullptr);
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["strokes_after"] = static_cast<double>(strokesAfter);
}
BENCHMARK(BM_EndChangeWithBrushOutline)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Peer: the crossings of the outline found by intersecting it with every stroke of the layer.
void BM_CrossingsByScanningEveryStroke(benchmark::State& state) {
    const UT_SharePtr<GR_Color> cellFill = GR_Color::CreateFromId(UT_UniqueId(10));
    std::unique_ptr<Scene> scene = MakeScene(static_cast<int>(state.range(0)), cellFill.Get());
    const GR_ColoredBezierPath2d outline = BrushOutline(scene->centre, scene->centre, nullptr);
    GR_PathIntersectionList records;
    for (auto _ : state) {
        records.clear();
        for (int i = 0; i < scene->layer->GetStrokeCount(); ++i)
            (void)GR_IntersectPath(outline, scene->layer->GetStroke(i)->GetPath(), false, records);
        benchmark::DoNotOptimize(records.data());
    }
    state.counters["crossings"] = static_cast<double>(records.size());
}
BENCHMARK(BM_CrossingsByScanningEveryStroke)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
