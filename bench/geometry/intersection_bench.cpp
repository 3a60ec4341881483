// Intersecting two waves of 1,000 and 16,000 segments (the argument), cubic and straight.
// The straight ones are also intersected by CGAL's sweep (exact constructions, every segment
// of both waves in one sweep), the peer printed beside ours.
#include "geometry/GR_BezierPath2d.h"
#include "geometry/GR_BezierPathIntersection.h"

#include <CGAL/Arr_segment_traits_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Sweep_line_2_algorithms.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <iterator>
#include <vector>

namespace {

// A wave of cubic segments along x, each 12 units long; the phase shifts it up and down so
// that two waves cross twice in every period of about 119 units.
GR_BezierPath2d CubicWave(int segments, double phase) {
    GR_BezierPath2d path;
    const double step = 12.0;
    auto y = [&](double x) { return 40.0 * std::sin(x / 19.0 + phase); };
    path.AddPoint({0.0, y(0.0)}, true);
    for (int i = 0; i < segments; ++i) {
        const double x0 = i * step;
        path.AddPoint({x0 + step / 3.0, y(x0 + step / 3.0)}, false);
        path.AddPoint({x0 + 2.0 * step / 3.0, y(x0 + 2.0 * step / 3.0)}, false);
        path.AddPoint({x0 + step, y(x0 + step)}, true);
    }
    return path;
}

// The same wave as a polyline of straight segments.
GR_BezierPath2d LineWave(int segments, double phase) {
    GR_BezierPath2d path;
    for (int i = 0; i <= segments; ++i) {
        const double x = i * 12.0;
        path.AddPoint({x, 40.0 * std::sin(x / 19.0 + phase)}, true);
    }
    return path;
}

void BM_IntersectCubicPaths(benchmark::State& state) {
    const auto segments = static_cast<int>(state.range(0));
    const GR_BezierPath2d a = CubicWave(segments, 0.0);
    const GR_BezierPath2d b = CubicWave(segments, 2.0);
    GR_PathIntersectionList records;
    for (auto _ : state) {
        records.clear();
        benchmark::DoNotOptimize(GR_IntersectPath(a, b, false, records));
    }
    state.counters["records"] = static_cast<double>(records.size());
}
BENCHMARK(BM_IntersectCubicPaths)->ArgName("segments")->Arg(1000)->Arg(16000)->Unit(benchmark::kMillisecond);

void BM_IntersectPolylines(benchmark::State& state) {
    const auto segments = static_cast<int>(state.range(0));
    const GR_BezierPath2d a = LineWave(segments, 0.0);
    const GR_BezierPath2d b = LineWave(segments, 2.0);
    GR_PathIntersectionList records;
    for (auto _ : state) {
        records.clear();
        benchmark::DoNotOptimize(GR_IntersectPath(a, b, false, records));
    }
    state.counters["records"] = static_cast<double>(records.size());
}
BENCHMARK(BM_IntersectPolylines)->ArgName("segments")->Arg(1000)->Arg(16000)->Unit(benchmark::kMillisecond);

// The peer: the same straight segments through CGAL's sweep, which reports the crossings of
// the two waves (and the shared ends of neighbouring segments of one wave).
void BM_IntersectPolylinesCgal(benchmark::State& state) {
    using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
    using Segment = CGAL::Arr_segment_traits_2<Kernel>::Curve_2;
    const auto segments = static_cast<int>(state.range(0));
    std::vector<Segment> all;
    for (const double phase : {0.0, 2.0}) {
        auto y = [&](double x) { return 40.0 * std::sin(x / 19.0 + phase); };
        for (int i = 0; i < segments; ++i) {
            const double x0 = i * 12.0;
            const double x1 = x0 + 12.0;
            all.emplace_back(Kernel::Point_2(x0, y(x0)), Kernel::Point_2(x1, y(x1)));
        }
    }
    std::vector<Kernel::Point_2> points;
    for (auto _ : state) {
        points.clear();
        CGAL::compute_intersection_points(all.begin(), all.end(), std::back_inserter(points));
        benchmark::DoNotOptimize(points.data());
    }
    state.counters["records"] = static_cast<double>(points.size());
}
BENCHMARK(BM_IntersectPolylinesCgal)->ArgName("segments")->Arg(1000)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace
