/*
 * Times two path operations on generated input: flattening a long chain of cubics into points, and
 * fitting curves to a jittery polyline. Both inputs come from fixed seeds and are built before the
 * timed loop, so their construction is not measured and each argument value sees the same shape.
 * The size counters are read after the loop, from what the last iteration left.
 */
#include "geometry/GR_BezierPath2d.h"
#include "geometry/GR_BezierPath2dFitter.h"
#include "geometry/GR_FlattenParams.h"
#include "geometry/GR_PathFlattener.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int kCubicCount = 10000;
constexpr int kFreehandPoints = 2000;

// A chain of 10,000 stroke-like cubics, 10 to 200 units long, with random bends.
GR_BezierPath2d cubicChain() {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> length(10.0, 200.0);
    std::uniform_real_distribution<double> angle(-1.2, 1.2);
    std::uniform_real_distribution<double> reach(0.2, 0.45);
    GR_BezierPath2d path;
    GR_Point2d at(0.0, 0.0);
    double heading = 0.0;
    path.AddPoint(at, true);
    for (int i = 0; i < kCubicCount; ++i) {
        const double l = length(random);
        // The first handle leaves along the old heading and the second arrives along the new one,
        // so this must precede the turn below. Each strays up to 1.2 radians, so tangents at a
        // joint can differ by 2.4.
        const double h1 = heading + angle(random);
        heading += angle(random);
        const GR_Point2d end = at + GR_Point2d(std::cos(heading), std::sin(heading)) * l;
        const double h2 = heading + angle(random);
        // Handles span 0.2 to 0.45 of the chord: 20 to 45 units when l is 100.
        path.AddPoint(at + GR_Point2d(std::cos(h1), std::sin(h1)) * (l * reach(random)), false);
        path.AddPoint(end - GR_Point2d(std::cos(h2), std::sin(h2)) * (l * reach(random)), false);
        path.AddPoint(end, true);
        at = end;
    }
    return path;
}

// A freehand stroke as the mouse records it: points a unit or two apart with a little jitter.
GR_BezierPath2d freehandStroke() {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    GR_BezierPath2d path;
    for (int i = 0; i < kFreehandPoints; ++i) {
        const double t = i;
        // Braces evaluate left to right, which fixes which random draw goes to x and which to y.
        path.AddPoint({1.2 * t + 25.0 * std::sin(t / 41.0) + jitter(random),
                       70.0 * std::sin(t / 67.0) + 18.0 * std::sin(t / 23.0 + 1.0) + jitter(random)},
                      true);
    }
    return path;
}

// Reports the time per output point as "per_point" (in seconds, with its SI prefix).
void BM_Flatten10000Cubics(benchmark::State& state) {
    const GR_BezierPath2d path = cubicChain();
    // Benchmark arguments are integers, so 1, 10 and 50 stand for 0.1, 1 and 5.
    const GR_FlattenParams params(static_cast<double>(state.range(0)) / 10.0);
    std::vector<GR_Point2d> points;
    std::int64_t total = 0;
    for (auto _ : state) {
        // Clearing keeps the vector's capacity.
        points.clear();
        total += GR_PathFlattener::Flatten(params, path, points);
        benchmark::DoNotOptimize(points.data());
    }
    state.counters["points"] = static_cast<double>(points.size());
    // The inverted rate is time over total: 1,000,000 points in 0.2 s give 200n.
    state.counters["per_point"] =
        benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Flatten10000Cubics)->Arg(1)->Arg(10)->Arg(50)->ArgName("scale_x10")->Unit(benchmark::kMillisecond);

void BM_FitFreehand2000Points(benchmark::State& state) {
    const GR_BezierPath2d stroke = freehandStroke();
    GR_BezierPath2dFitter fitter(static_cast<double>(state.range(0)), 3, 0, 1, 1, 1, 0, 3, 100.0);
    GR_BezierPath2d output;
    for (auto _ : state) {
        fitter.Fit(stroke, output);
        benchmark::DoNotOptimize(output.GetPointCount());
    }
    state.counters["segments"] = output.GetSegmentCount();
}
BENCHMARK(BM_FitFreehand2000Points)->Arg(1)->Arg(5)->ArgName("tolerance")->Unit(benchmark::kMicrosecond);

} // namespace
