// The contour triangulator against the GLU tessellator (non-zero winding, triangles only) on
// the same contour sets of 1,000, 10,000 and 100,000 vertices (the second argument).
// BM_TriangulatorVsGlu runs both on each set and reports the ratio GLU time / our time (above
// 1: we are faster); every case reports the time per input vertex, which should not grow much
// with the size of the set.
//
// Two families of sets, both what the layer renderer feeds the triangulator:
//  - blobs: flattened closed curves of 50 vertices scattered so that they overlap, every
//    fourth one a hole turning the other way inside the previous one (crossings everywhere);
//  - outline: one large wavy outline with a few holes (long chains, no crossings).
//
// BM_PerVertexGrowth times the large set and the small ones alternately in every iteration
// (as many small runs as make the same number of vertices), so that both see the same load of
// the machine, and reports the ratio of their times per vertex (goal: at most 1.5): large/small
// against one small set repeated, large/varied_small against different small sets. The same
// ratios by the thread's processor time (the _cpu counters) leave out the time the thread
// waits for a processor, which on a machine running more threads than it has cores falls
// unevenly on the long large run. The sets do not give the same work per input vertex: the
// _cuts counters (vertices crossing removal adds) and the _triangles counters, per input
// vertex of each side, tell how much of a ratio is more work rather than slower work, and the
// _per_triangle ratios take that work out.

#include "geometry/GR_KwyTriangulation.h"

#include "tests/support/TriangulationRings.h"
#include "tests/support/GluTessellator.h"

#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kBlobVertices = 50;
// Blob radius and spacing in drawing units: neighbouring blobs overlap.
constexpr double kBlobRadius = 40.0;
constexpr double kBlobSpacing = 55.0;

Ring WavyRing(GR_Point2d centre, double radius, int n, double phase, bool counterClockwise) {
    Ring ring;
    ring.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double a = (counterClockwise ? 1.0 : -1.0) * 2.0 * std::numbers::pi * i / n;
        const double r = radius * (1.0 + 0.2 * std::sin(3.0 * a + phase) + 0.08 * std::sin(7.0 * a + 2.0 * phase));
        ring.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    }
    return ring;
}

// Sets of the same family and size differ by their variant: other blob positions and shapes,
// another phase of the outline's waves.
Rings Blobs(int vertexCount, int variant) {
    std::mt19937 rng(12345u + static_cast<unsigned>(variant));
    std::uniform_real_distribution<double> jitter(-0.5, 0.5);
    std::uniform_real_distribution<double> phase(0.0, 6.28);
    const int count = std::max(2, vertexCount / kBlobVertices);
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    Rings rings;
    GR_Point2d previous;
    for (int i = 0; i < count; ++i) {
        if (i % 4 == 3) {
            rings.push_back(WavyRing(previous, kBlobRadius * 0.3, kBlobVertices, phase(rng), false));
            continue;
        }
        const GR_Point2d centre{(i % columns + jitter(rng)) * kBlobSpacing, (i / columns + jitter(rng)) * kBlobSpacing};
        rings.push_back(WavyRing(centre, kBlobRadius, kBlobVertices, phase(rng), true));
        previous = centre;
    }
    return rings;
}

Rings Outline(int vertexCount, int variant) {
    const int holes = std::max(1, vertexCount / 500);
    const int holeVertices = 16;
    const int outer = std::max(3, vertexCount - holes * holeVertices);
    const double radius = 1000.0;
    Rings rings;
    Ring ring;
    for (int i = 0; i < outer; ++i) {
        const double a = 2.0 * std::numbers::pi * i / outer;
        const double phase = 0.37 * variant;
        const double r = radius * (1.0 + 0.15 * std::sin(40.0 * a + phase) + 0.05 * std::sin(170.0 * a + 2.0 * phase));
        ring.push_back({r * std::cos(a), r * std::sin(a)});
    }
    rings.push_back(ring);
    for (int h = 0; h < holes; ++h) {
        const double a = 2.0 * std::numbers::pi * h / holes;
        const double r = (h % 2 == 0) ? 0.3 * radius : 0.6 * radius;
        rings.push_back(WavyRing({r * std::cos(a), r * std::sin(a)}, 0.05 * radius, holeVertices, a, false));
    }
    return rings;
}

Rings MakeSet(int family, int vertexCount, int variant = 0) {
    return family == 0 ? Blobs(vertexCount, variant) : Outline(vertexCount, variant);
}

std::size_t VertexCount(const Rings& rings) {
    std::size_t count = 0;
    for (const Ring& ring : rings)
        count += ring.size();
    return count;
}

// Time per input vertex, in the benchmark's time unit.
void ReportPerVertex(benchmark::State& state, const Rings& rings) {
    state.counters["per_vertex"] = benchmark::Counter(static_cast<double>(VertexCount(rings)),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}

std::size_t RunOurs(GR_KwyTriangulation& tri, const Rings& rings) {
    LoadRings(tri, rings);
    const GR_TriVertexList& list = tri.GetVertexList();
    if (list.GetCount() > 2)
        tri.Triangulate();
    return tri.GetTriangles().size();
}

void SetArguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"family", "vertices"});
    for (const int family : {0, 1})
        for (const int vertices : {1000, 10000, 100000})
            b->Args({family, vertices});
}

void BM_KwyTriangulation(benchmark::State& state) {
    const Rings rings = MakeSet(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    GR_KwyTriangulation tri;
    for (auto _ : state)
        benchmark::DoNotOptimize(RunOurs(tri, rings));
    state.counters["triangles"] = static_cast<double>(tri.GetTriangles().size());
    ReportPerVertex(state, rings);
}
BENCHMARK(BM_KwyTriangulation)->Apply(SetArguments)->Unit(benchmark::kMicrosecond);

void BM_GluTessellator(benchmark::State& state) {
    const Rings rings = MakeSet(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    GluTessellator glu;
    std::size_t triangles = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(triangles = glu.Run(rings));
    state.counters["triangles"] = static_cast<double>(triangles);
    ReportPerVertex(state, rings);
}
BENCHMARK(BM_GluTessellator)->Apply(SetArguments)->Unit(benchmark::kMicrosecond);

// Both on the same set, alternately; the iteration time is ours, the counter glu/ours the
// ratio of the total times.
void BM_TriangulatorVsGlu(benchmark::State& state) {
    const Rings rings = MakeSet(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    GR_KwyTriangulation tri;
    GluTessellator glu;
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{};
    Clock::duration theirs{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(RunOurs(tri, rings));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(glu.Run(rings));
        const auto t2 = Clock::now();
        ours += t1 - t0;
        theirs += t2 - t1;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["glu/ours"] = std::chrono::duration<double>(theirs).count() /
                                 std::max(1e-12, std::chrono::duration<double>(ours).count());
    ReportPerVertex(state, rings);
}
BENCHMARK(BM_TriangulatorVsGlu)->Apply(SetArguments)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Processor time used by the calling thread.
std::chrono::nanoseconds ThreadTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// The argument is the family; 100,000 vertices against 1,000. Two small sides: the same small
// set run over and over, and as many different small sets run once each. Repeating one input
// lets the processor learn its branches and keep all its data in the nearest cache, which a
// renderer filling different shapes never sees, so the second side is the one to compare with.
void BM_PerVertexGrowth(benchmark::State& state) {
    constexpr int kSmall = 1000;
    constexpr int kLarge = 100000;
    const int family = static_cast<int>(state.range(0));
    const Rings small = MakeSet(family, kSmall);
    const Rings large = MakeSet(family, kLarge);
    const auto smallRuns = static_cast<int>(VertexCount(large) / VertexCount(small));
    std::vector<Rings> variants;
    std::size_t variantVertices = 0;
    for (int i = 1; i <= smallRuns; ++i) {
        variants.push_back(MakeSet(family, kSmall, i));
        variantVertices += VertexCount(variants.back());
    }
    GR_KwyTriangulation tri;
    using Clock = std::chrono::steady_clock;
    Clock::duration smallTime{};
    Clock::duration variantTime{};
    Clock::duration largeTime{};
    std::chrono::nanoseconds smallCpu{};
    std::chrono::nanoseconds variantCpu{};
    std::chrono::nanoseconds largeCpu{};
    for (auto _ : state) {
        const auto c0 = ThreadTime();
        const auto t0 = Clock::now();
        for (int i = 0; i < smallRuns; ++i)
            benchmark::DoNotOptimize(RunOurs(tri, small));
        const auto t1 = Clock::now();
        const auto c1 = ThreadTime();
        for (const Rings& rings : variants)
            benchmark::DoNotOptimize(RunOurs(tri, rings));
        const auto t2 = Clock::now();
        const auto c2 = ThreadTime();
        benchmark::DoNotOptimize(RunOurs(tri, large));
        const auto t3 = Clock::now();
        const auto c3 = ThreadTime();
        smallTime += t1 - t0;
        variantTime += t2 - t1;
        largeTime += t3 - t2;
        smallCpu += c1 - c0;
        variantCpu += c2 - c1;
        largeCpu += c3 - c2;
        state.SetIterationTime(std::chrono::duration<double>(t3 - t2).count());
    }
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    const double smallPerVertex =
        seconds(smallTime) / (static_cast<double>(smallRuns) * static_cast<double>(VertexCount(small)));
    const double variantPerVertex = seconds(variantTime) / static_cast<double>(variantVertices);
    const double largePerVertex = seconds(largeTime) / static_cast<double>(VertexCount(large));
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["large/small"] = largePerVertex / std::max(1e-15, smallPerVertex);
    state.counters["large/varied_small"] = largePerVertex / std::max(1e-15, variantPerVertex);
    state.counters["small_ns"] = smallPerVertex * 1e9 / iterations;
    state.counters["varied_small_ns"] = variantPerVertex * 1e9 / iterations;
    state.counters["large_ns"] = largePerVertex * 1e9 / iterations;
    const double smallCpuPerVertex =
        seconds(smallCpu) / (static_cast<double>(smallRuns) * static_cast<double>(VertexCount(small)));
    const double variantCpuPerVertex = seconds(variantCpu) / static_cast<double>(variantVertices);
    const double largeCpuPerVertex = seconds(largeCpu) / static_cast<double>(VertexCount(large));
    state.counters["large/small_cpu"] = largeCpuPerVertex / std::max(1e-15, smallCpuPerVertex);
    state.counters["large/varied_small_cpu"] = largeCpuPerVertex / std::max(1e-15, variantCpuPerVertex);

    // The work of each side, from runs outside the timing.
    const auto work = [&tri](const Rings& rings, double& cuts, double& triangles) {
        triangles += static_cast<double>(RunOurs(tri, rings));
        cuts += tri.GetAddedVertexCount();
    };
    double cuts[3] = {};
    double triangles[3] = {};
    work(small, cuts[0], triangles[0]);
    for (const Rings& rings : variants)
        work(rings, cuts[1], triangles[1]);
    work(large, cuts[2], triangles[2]);
    const double vertices[3] = {static_cast<double>(VertexCount(small)), static_cast<double>(variantVertices),
                                static_cast<double>(VertexCount(large))};
    const char* const sides[3] = {"small", "varied_small", "large"};
    for (int side = 0; side < 3; ++side) {
        state.counters[std::string(sides[side]) + "_cuts"] = cuts[side] / vertices[side];
        state.counters[std::string(sides[side]) + "_triangles"] = triangles[side] / vertices[side];
    }
    // The same ratios per triangle made rather than per input vertex: where the large set's
    // vertices each make more triangles (its shapes overlap more neighbours), this is the
    // growth of the cost of the same work.
    const auto perTriangle = [&](int side) { return triangles[side] / vertices[side]; };
    state.counters["large/small_per_triangle"] =
        largePerVertex / std::max(1e-15, smallPerVertex) * perTriangle(0) / std::max(1e-15, perTriangle(2));
    state.counters["large/varied_small_per_triangle"] =
        largePerVertex / std::max(1e-15, variantPerVertex) * perTriangle(1) / std::max(1e-15, perTriangle(2));
}
BENCHMARK(BM_PerVertexGrowth)->ArgName("family")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
