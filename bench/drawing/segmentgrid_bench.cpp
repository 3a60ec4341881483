// The segment grid over a drawing of 10,000 strokes (short polylines and cubic curves spread
// over 8000 by 8000 units): a full rebuild (the grid made and every stroke entered), and
// queries of the strokes near a closed outline of 200 points with a margin of 8 units, beside
// a linear scan that tests every stroke's box against every outline segment's grown box.
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_SegmentGrid.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"

#include "geometry/GR_Bezier2d.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

// Times two ways of finding the strokes near an outline, and the building of the grid that one of
// them searches. The benchmarks share one scene, made on first use and only read afterwards. The
// grid comes from one helper, which runs inside the timed loop for the rebuild and before it for
// the query. Both searches report their last hit count as "candidates", so their selectivity can
// be compared beside their times.
constexpr int kStrokes = 10'000;
constexpr int kOutlinePoints = 200;
constexpr double kMargin = 8.0;
constexpr double kArea = 8000.0;

// The layer is made with the address of drawing, so a scene must stay where it was built; strokes
// holds plain pointers got from that layer.
struct Scene {
    GR_VectorDrawingObj drawing;
    std::vector<GR_VectorStroke*> strokes;
    GR_BezierPath2d outline;
};

Scene& TheScene() {
    // The lambda runs once, on the first call, and the scene is kept until the process ends. The
    // fixed seed gives each run of the program the same strokes.
    static Scene* scene = [] {
        auto* made = new Scene();
        auto layer = std::make_unique<GR_Layer>(&made->drawing);
        // Taken before the move below empties layer; the strokes are created through it once the
        // layer is in the drawing.
        GR_Layer* raw = layer.get();
        std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
        (void)made->drawing.InsertLayerNode(UT_NodePath{0, 0}, node);
        std::mt19937 random(7);
        std::uniform_real_distribution<double> where(-kArea / 2, kArea / 2);
        std::uniform_real_distribution<double> step(-40, 40);
        for (int i = 0; i < kStrokes; ++i) {
            GR_ColoredBezierPath2d path;
            GR_Point2d p(where(random), where(random));
            // Even strokes are polylines of five points, odd ones a single cubic. Each point is a
            // step from the one before, at most 40 units per axis, so a polyline ends within 160
            // units per axis of its start and strokes stay small against the area.
            if (i % 2 == 0) {
                (void)path.AddPoint(p, true);
                for (int k = 0; k < 4; ++k) (void)path.AddPoint(p += GR_Point2d(step(random), step(random)), true);
            } else {
                GR_Bezier2d curve(3, 1, 1);
                curve.SetControlPoint(0, p);
                for (unsigned k = 1; k <= 3; ++k) curve.SetControlPoint(k, p += GR_Point2d(step(random), step(random)));
                path.AppendSegment(curve);
            }
            if (GR_VectorStroke* stroke = raw->CreateStroke(path)) made->strokes.push_back(stroke);
        }
        // The loop includes k = 200, whose angle is a full turn, so 201 points give 200 segments
        // and close the outline. At k = 0 the point is (1800, 0), at k = 50 about (0, 1500).
        for (int k = 0; k <= kOutlinePoints; ++k) {
            const double a = 2 * std::acos(-1.0) * k / kOutlinePoints;
            (void)made->outline.AddPoint({1500 * std::cos(a) + 300 * std::cos(7 * a), 1500 * std::sin(a)}, true);
        }
        return made;
    }();
    return *scene;
}

std::unique_ptr<GR_SegmentGrid> BuildGrid(const Scene& scene) {
    // The bounds are those of the finished drawing, so the strokes must be in it before a grid is
    // made.
    auto grid = std::make_unique<GR_SegmentGrid>(scene.drawing.GetBoundingBox(), 128, 64.0);
    for (GR_VectorStroke* stroke : scene.strokes) grid->InsertStroke(stroke);
    return grid;
}

void BM_GridRebuild(benchmark::State& state) {
    const Scene& scene = TheScene();
    // The returned grid is a temporary destroyed within the iteration, so freeing it is timed as
    // well.
    for (auto _ : state) benchmark::DoNotOptimize(BuildGrid(scene));
    state.SetItemsProcessed(state.iterations() * kStrokes);
}
BENCHMARK(BM_GridRebuild)->Unit(benchmark::kMillisecond);

void BM_GridNearOutline(benchmark::State& state) {
    const Scene& scene = TheScene();
    const auto grid = BuildGrid(scene);
    std::size_t found = 0;
    for (auto _ : state) {
        // A new set for each iteration keeps earlier results out of the count; its allocation and
        // release are part of the time.
        GR_SegmentGrid::StrokeSet strokes;
        grid->QueryNearPath(scene.outline, kMargin, strokes);
        found = strokes.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["candidates"] = static_cast<double>(found);
}
BENCHMARK(BM_GridNearOutline)->Unit(benchmark::kMicrosecond);

void BM_LinearScanNearOutline(benchmark::State& state) {
    const Scene& scene = TheScene();
    std::vector<GR_BoundingBox> strokeBoxes;
    // Stroke boxes are gathered before timing starts, as the grid is, while the outline's boxes
    // are made anew in each iteration because they belong to the query.
    for (const GR_VectorStroke* stroke : scene.strokes) strokeBoxes.push_back(stroke->GetPath().GetBoundingBox());
    std::size_t found = 0;
    for (auto _ : state) {
        std::vector<GR_BoundingBox> probes;
        for (int k = 0; k < scene.outline.GetSegmentCount(); ++k) {
            GR_BoundingBox box;
            box.AddPoint(scene.outline.GetSegmentStartPoint(k));
            box.AddPoint(scene.outline.GetSegmentEndPoint(k));
            probes.push_back(box.Inflate(kMargin));
        }
        std::vector<const GR_BoundingBox*> hits;
        for (const GR_BoundingBox& strokeBox : strokeBoxes)
            for (const GR_BoundingBox& probe : probes)
                if (strokeBox.Intersects(probe)) {
                    hits.push_back(&strokeBox);
                    // One touching probe is enough: stopping here counts a stroke once even when
                    // several outline segments are near it.
                    break;
                }
        found = hits.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["candidates"] = static_cast<double>(found);
}
BENCHMARK(BM_LinearScanNearOutline)->Unit(benchmark::kMicrosecond);

}  // namespace
