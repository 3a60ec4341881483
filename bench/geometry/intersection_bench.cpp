#include "geometry/GR_BezierPath2d.h"
#include "geometry/GR_BezierPathIntersection.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int kSegmentCount = 1000;

// A wave of cubic segments along x, each 12 units long; the phase shifts it up and down so
// that two waves cross twice in every period of about 119 units.
GR_BezierPath2d CubicWave(double phase) {
    GR_BezierPath2d path;
    const double step = 12.0;
    auto y = [&](double x) { return 40.0 * std::sin(x / 19.0 + phase); };
    path.AddPoint({0.0, y(0.0)}, true);
    for (int i = 0; i < kSegmentCount; ++i) {
        const double x0 = i * step;
        path.AddPoint({x0 + step / 3.0, y(x0 + step / 3.0)}, false);
        path.AddPoint({x0 + 2.0 * step / 3.0, y(x0 + 2.0 * step / 3.0)}, false);
        path.AddPoint({x0 + step, y(x0 + step)}, true);
    }
    return path;
}

// The same wave as a polyline of straight segments.
GR_BezierPath2d LineWave(double phase) {
    GR_BezierPath2d path;
    for (int i = 0; i <= kSegmentCount; ++i) {
        const double x = i * 12.0;
        path.AddPoint({x, 40.0 * std::sin(x / 19.0 + phase)}, true);
    }
    return path;
}

void BM_IntersectCubicPaths(benchmark::State& state) {
    const GR_BezierPath2d a = CubicWave(0.0);
    const GR_BezierPath2d b = CubicWave(2.0);
    GR_PathIntersectionList records;
    for (auto _ : state) {
        records.clear();
        benchmark::DoNotOptimize(GR_IntersectPath(a, b, false, records));
    }
    state.counters["records"] = static_cast<double>(records.size());
}
BENCHMARK(BM_IntersectCubicPaths)->Unit(benchmark::kMillisecond);

void BM_IntersectPolylines(benchmark::State& state) {
    const GR_BezierPath2d a = LineWave(0.0);
    const GR_BezierPath2d b = LineWave(2.0);
    GR_PathIntersectionList records;
    for (auto _ : state) {
        records.clear();
        benchmark::DoNotOptimize(GR_IntersectPath(a, b, false, records));
    }
    state.counters["records"] = static_cast<double>(records.size());
}
BENCHMARK(BM_IntersectPolylines)->Unit(benchmark::kMillisecond);

} // namespace
