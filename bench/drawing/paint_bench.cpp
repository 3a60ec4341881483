// One paint-bucket click (the region around the point found and made a contour) in drawings
// of 1,000 and 5,000 straight strokes over 5 layers, with gap closing off and at a gap length
// of 8 units, beside locating the face of the point in the planar arrangement of the same
// segments (prebuilt, landmark point location) and walking its boundary. Each layer holds a
// grid of rectangles, some with a gap of 2 to 6 units in one edge; the layers are shifted
// against each other so that their rectangles overlap. 100 clicks at fixed random points;
// the region made by each click is removed again outside the timing.
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Contour.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_Paint.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/access/GR_DrawingAccess.h"

#include <CGAL/Arr_landmarks_point_location.h>
#include <CGAL/Arr_segment_traits_2.h>
#include <CGAL/Arrangement_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>

#include <benchmark/benchmark.h>
#include <boost/variant/get.hpp>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
using Traits = CGAL::Arr_segment_traits_2<Kernel>;
using Arrangement = CGAL::Arrangement_2<Traits>;
using Landmarks = CGAL::Arr_landmarks_point_location<Arrangement>;

constexpr int kLayers = 5;
constexpr int kClicks = 100;
constexpr double kCell = 40.0;        // one rectangle per cell of a layer
constexpr double kAreaAllowance = 100.0;
constexpr double kGapLength = 8.0;    // 8 pixels at 100 %

struct PaintFixture {
    GR_VectorDrawingObj drawing;
    std::unique_ptr<GR_DrawingAccess> access;
    std::vector<GR_Point2d> clicks;
    std::vector<Traits::X_monotone_curve_2> curves;
    std::unique_ptr<Arrangement> arrangement;
    std::unique_ptr<Landmarks> locator;
};

PaintFixture& Fixture(int strokes) {
    static std::map<int, std::unique_ptr<PaintFixture>> fixtures;
    std::unique_ptr<PaintFixture>& slot = fixtures[strokes];
    if (slot != nullptr) return *slot;
    slot = std::make_unique<PaintFixture>();
    PaintFixture& f = *slot;
    std::mt19937 random(static_cast<unsigned>(strokes));
    std::uniform_real_distribution<double> margin(3.0, 12.0);
    std::uniform_real_distribution<double> shift(0.0, kCell);
    std::uniform_int_distribution<int> gapChance(0, 3);
    std::uniform_real_distribution<double> gapWidth(2.0, 6.0);
    const int rectangles = strokes / kLayers / 4;
    const int side = static_cast<int>(std::ceil(std::sqrt(rectangles)));
    const auto snap = [](double v) { return std::round(v * 64.0) / 64.0; };
    for (int l = 0; l < kLayers; ++l) {
        auto owned = std::make_unique<GR_Layer>(&f.drawing);
        GR_Layer* layer = owned.get();
        std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(owned));
        (void)f.drawing.InsertLayerNode(UT_NodePath{0, static_cast<std::uint32_t>(l)}, node);
        const double dx = l == 0 ? 0.0 : shift(random);
        const double dy = l == 0 ? 0.0 : shift(random);
        int made = 0;
        for (int i = 0; i < side && made < rectangles; ++i)
            for (int j = 0; j < side && made < rectangles; ++j, ++made) {
                const double x0 = snap(dx + i * kCell + margin(random));
                const double y0 = snap(dy + j * kCell + margin(random));
                const double x1 = snap(dx + (i + 1) * kCell - margin(random));
                const double y1 = snap(dy + (j + 1) * kCell - margin(random));
                std::vector<std::pair<GR_Point2d, GR_Point2d>> edges{
                    {{x0, y0}, {x1, y0}}, {{x1, y0}, {x1, y1}}, {{x1, y1}, {x0, y1}}, {{x0, y1}, {x0, y0}}};
                if (gapChance(random) == 0) {
                    // The bottom edge broken by a gap.
                    const double middle = snap((x0 + x1) / 2);
                    const double half = snap(gapWidth(random) / 2);
                    edges[0] = {{x0, y0}, {middle - half, y0}};
                    edges.push_back({{middle + half, y0}, {x1, y0}});
                }
                for (const auto& [a, b] : edges) {
                    GR_ColoredBezierPath2d path;
                    path.AppendLine(a, b);
                    path.SetLineStyle(GR_LineStyle(GR_LineStyle::kThinLine, UT_UniqueId(1), 0.0F));
                    if (layer->CreateStroke(path) != nullptr)
                        f.curves.emplace_back(Kernel::Point_2(a.x, a.y), Kernel::Point_2(b.x, b.y));
                }
            }
    }
    f.access = std::make_unique<GR_DrawingAccess>(nullptr);
    f.access->SetDrawing(&f.drawing);
    const GR_BoundingBox box = f.drawing.GetBoundingBox();
    std::uniform_real_distribution<double> x(box.GetXMin(), box.GetXMax());
    std::uniform_real_distribution<double> y(box.GetYMin(), box.GetYMax());
    for (int i = 0; i < kClicks; ++i) f.clicks.emplace_back(x(random), y(random));
    return *slot;
}

// Removes the layer that a click added (the first one), through a change of its own.
void RemoveRegion(PaintFixture& f, int layersBefore) {
    if (f.drawing.GetLayerCount() == layersBefore) return;
    GR_Layer* region = f.drawing.GetLayerAt(0);
    f.access->BeginChange(GR_DrawingAccess::kOrdinaryChange);
    for (int i = 0; i < region->GetStrokeCount(); ++i) f.access->RemoveStroke(region->GetStroke(i));
    f.access->EndChange();
}

void BM_PaintClick(benchmark::State& state) {
    PaintFixture& f = Fixture(static_cast<int>(state.range(0)));
    const double gapLength = state.range(1) != 0 ? kGapLength : 0.0;
    const int layersBefore = f.drawing.GetLayerCount();
    std::size_t next = 0;
    int regions = 0;
    for (auto _ : state) {
        const GR_Point2d click = f.clicks[next++ % f.clicks.size()];
        GR_Paint paint(f.access.get(), gapLength > 0.0, gapLength, kAreaAllowance);
        const GR_Contour* contour = paint.PaintAt(click.x, click.y, nullptr);
        benchmark::DoNotOptimize(contour);
        state.PauseTiming();
        if (contour != nullptr) ++regions;
        RemoveRegion(f, layersBefore);
        state.ResumeTiming();
    }
    state.counters["regions"] = regions;
}

void BM_ArrangementFaceAtPoint(benchmark::State& state) {
    PaintFixture& f = Fixture(static_cast<int>(state.range(0)));
    if (f.arrangement == nullptr) {
        f.arrangement = std::make_unique<Arrangement>();
        CGAL::insert(*f.arrangement, f.curves.begin(), f.curves.end());
        f.locator = std::make_unique<Landmarks>(*f.arrangement);
    }
    std::size_t next = 0;
    for (auto _ : state) {
        const GR_Point2d click = f.clicks[next++ % f.clicks.size()];
        const auto located = f.locator->locate(Kernel::Point_2(click.x, click.y));
        std::size_t edges = 0;
        if (const auto* face = boost::get<Arrangement::Face_const_handle>(&located);
            face != nullptr && !(*face)->is_unbounded()) {
            auto edge = (*face)->outer_ccb();
            const auto first = edge;
            do {
                ++edges;
            } while (++edge != first);
        }
        benchmark::DoNotOptimize(edges);
    }
}

}  // namespace

BENCHMARK(BM_PaintClick)
    ->ArgsProduct({{1'000, 5'000}, {0, 1}})
    ->ArgNames({"strokes", "gaps"})
    ->Iterations(kClicks)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArrangementFaceAtPoint)
    ->Arg(1'000)
    ->Arg(5'000)
    ->ArgName("strokes")
    ->Iterations(kClicks)
    ->Unit(benchmark::kMillisecond);
