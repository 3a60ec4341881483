// Rebuilding a layer's topology (contours, components, outer contours, nesting and order)
// over 1,000, 10,000 and 50,000 noded straight strokes, beside building the planar
// arrangement of the same segments. The strokes are lattice edges (16 units apart) kept at
// random with at most one diagonal per cell, plus concentric rings: a dense grid with many
// islands and holes, strokes meeting only at their end points.
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"

#include <CGAL/Arr_segment_traits_2.h>
#include <CGAL/Arrangement_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Traits = CGAL::Arr_segment_traits_2<Kernel>;
using Arrangement = CGAL::Arrangement_2<Traits>;

// A generator produces line segments that meet only at lattice points, and a fixture turns them
// into layer strokes and CGAL curves alike, so both benchmarks work on identical geometry.
// Fixtures are kept per segment count and built on first use, before the timed loop of whichever
// benchmark asks first.
constexpr double kStep = 16.0;
constexpr double kKeep = 0.5;  // share of lattice edges kept

struct Segments {
    std::vector<std::pair<GR_Point2d, GR_Point2d>> lines;
};

Segments MakeSegments(int count) {
    Segments s;
    // Seeding with the count makes the lattice repeatable: the same count gives the same segments
    // on each run with the same standard library.
    std::mt19937 random(static_cast<unsigned>(count));
    std::bernoulli_distribution keep(kKeep);
    std::uniform_int_distribution<int> diagonal(0, 5);
    // About 1.1 kept edges per lattice point: the side that yields the count.
    const int size = static_cast<int>(std::ceil(std::sqrt(count / 1.1))) + 2;
    // Segments past the requested count are dropped here, so the loops below need no exact
    // stopping point. Lattice coordinates times 16 are exact in a double, which gives segments
    // sharing a lattice point identical end coordinates.
    const auto add = [&](int x0, int y0, int x1, int y1) {
        if (static_cast<int>(s.lines.size()) < count)
            s.lines.push_back({{x0 * kStep, y0 * kStep}, {x1 * kStep, y1 * kStep}});
    };
    // Rings go in first, so the cap cuts random edges before it cuts rings. For 1,000 segments the
    // size is 31 + 2 = 33, which gives three squares, from 0 to 33, 6 to 27 and 12 to 21, with 132
    // + 84 + 36 = 252 edges. Each ring's edges all run the same way round.
    for (int r = 0; r * 6 < size / 2; ++r) {
        const int lo = r * 6;
        const int hi = size - r * 6;
        for (int i = lo; i < hi; ++i) {
            add(i, lo, i + 1, lo);
            add(hi, i, hi, i + 1);
            add(i + 1, hi, i, hi);
            add(lo, i + 1, lo, i);
        }
    }
    for (int x = 0; x < size && static_cast<int>(s.lines.size()) < count; ++x)
        for (int y = 0; y < size; ++y) {
            // An edge already laid by a ring must not be added again, or two strokes would lie on
            // top of each other. The range excludes hi because the edge runs from x to x + 1, so
            // the ring's last one starts at hi - 1.
            const bool onRing = [&] {
                for (int r = 0; r * 6 < size / 2; ++r) {
                    const int lo = r * 6;
                    const int hi = size - r * 6;
                    if ((y == lo || y == hi) && x >= lo && x < hi) return true;
                }
                return false;
            }();
            if (!onRing && keep(random)) add(x, y, x + 1, y);
            const bool onRingColumn = [&] {
                for (int r = 0; r * 6 < size / 2; ++r) {
                    const int lo = r * 6;
                    const int hi = size - r * 6;
                    if ((x == lo || x == hi) && y >= lo && y < hi) return true;
                }
                return false;
            }();
            if (!onRingColumn && keep(random)) add(x, y, x, y + 1);
            // One draw decides both diagonals: each comes up one time in six, never both. Two in
            // the same cell would cross at its centre, where neither has an end point.
            const int d = diagonal(random);
            if (d == 0) add(x, y, x + 1, y + 1);
            if (d == 1) add(x, y + 1, x + 1, y);
        }
    return s;
}

struct LayerFixture {
    GR_VectorDrawingObj drawing;
    GR_Layer* layer = nullptr;
    std::vector<Arrangement::X_monotone_curve_2> curves;
};

LayerFixture& Fixture(int count) {
    // Held by pointer, a fixture keeps its address while others are added, which matters because
    // the layer is built with the address of the drawing inside it.
    static std::map<int, std::unique_ptr<LayerFixture>> fixtures;
    std::unique_ptr<LayerFixture>& slot = fixtures[count];
    if (slot == nullptr) {
        slot = std::make_unique<LayerFixture>();
        auto layer = std::make_unique<GR_Layer>(&slot->drawing);
        slot->layer = layer.get();
        std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
        (void)slot->drawing.InsertLayerNode(UT_NodePath{0, 0}, node);
        for (const auto& [a, b] : MakeSegments(count).lines) {
            GR_ColoredBezierPath2d path;
            path.AppendLine(a, b);
            (void)slot->layer->CreateStroke(path);
            slot->curves.emplace_back(Kernel::Point_2(a.x, a.y), Kernel::Point_2(b.x, b.y));
        }
    }
    return *slot;
}

void BM_UpdateTopology(benchmark::State& state) {
    LayerFixture& f = Fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Each pass marks the topology as out of date first, so that the loop measures repeated
        // rebuilding and not calls on an already settled layer.
        f.layer->InvalidateTopology();
        f.layer->UpdateTopology();
        benchmark::DoNotOptimize(f.layer->GetContours().size());
    }
    state.counters["strokes"] = static_cast<double>(f.layer->GetStrokeCount());
    state.counters["contours"] = static_cast<double>(f.layer->GetContours().size());
    state.counters["components"] = static_cast<double>(f.layer->GetComponents().size());
}

void BM_ArrangementOfSegments(benchmark::State& state) {
    LayerFixture& f = Fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Arrangement arrangement;
        // This insertion requires curves whose interiors do not meet, which the generator ensures.
        // No crossing points need computing, so a kernel with inexact constructions is enough. The
        // arrangement is also destroyed within the timed pass.
        CGAL::insert_non_intersecting_curves(arrangement, f.curves.begin(), f.curves.end());
        benchmark::DoNotOptimize(arrangement.number_of_faces());
    }
}

}  // namespace

// Equal arguments in both registrations make the two benchmarks share the three fixtures and keep
// their times comparable size by size.
BENCHMARK(BM_UpdateTopology)->Arg(1'000)->Arg(10'000)->Arg(50'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArrangementOfSegments)->Arg(1'000)->Arg(10'000)->Arg(50'000)->Unit(benchmark::kMillisecond);
