// The cost of one preview step of a lattice drag against the plain affine transform of the
// same points: selections of 1,000 and 20,000 points in paths of 100 anchors, spread over
// layer copies of 50 paths as the tool's snapshot holds them.
//
// BM_LatticeDrag times what a drag event adds to the preview: moving the picked corner
// (MoveCorners) and carrying every point of the snapshot through the lattice into a fresh
// copy (MapCopies: the inverse bilinear solve, the bilinear map and the 1/1024 rounding per
// point). BM_AffineDrag copies the same snapshot and transforms it by a matrix, as the select
// tool's preview does. The goal is under 16 ms at 20,000 points: a drag step within a frame.

#include "tools/framework/DT_SelectableLatticeManipulator.h"

#include "drawing/GR_ColoredBezierPath2d.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kPointsPerPath = 100;
constexpr int kPathsPerLayer = 50;

// A snapshot of the given number of points inside the box (0, 0)-(1000, 800).
DT_LayerCopyMap makeSnapshot(std::int64_t points) {
    DT_LayerCopyMap snapshot;
    const std::int64_t paths = points / kPointsPerPath;
    for (std::int64_t p = 0; p < paths; ++p) {
        DT_LayerCopy& copy = snapshot[UT_NodePath{0, static_cast<std::uint32_t>(p / kPathsPerLayer)}];
        auto path = std::make_unique<GR_ColoredBezierPath2d>();
        for (int i = 0; i < kPointsPerPath; ++i) {
            const double t = static_cast<double>(p * kPointsPerPath + i) / static_cast<double>(points);
            (void)path->AddPoint({1000.0 * t, 400.0 + 380.0 * std::sin(40.0 * t)}, true);
        }
        copy.records.insert({{static_cast<std::uint32_t>(copy.paths.size())}, true});
        copy.paths.push_back(std::move(path));
    }
    return snapshot;
}

class BenchLattice : public DT_SelectableLatticeManipulator {
public:
    BenchLattice() {
        const std::vector<GR_Point2d> box = {{0, 0}, {0, 800}, {1000, 800}, {1000, 0}};
        SetLattices(box, box);
        SelectHandle(5);
    }
};

void BM_LatticeDrag(benchmark::State& state) {
    const DT_LayerCopyMap snapshot = makeSnapshot(state.range(0));
    BenchLattice lattice;
    DT_LayerCopyMap preview;
    double step = 0.0;
    for (auto _ : state) {
        step += 1.0;
        (void)lattice.MoveCorners({40.0 + std::fmod(step, 7.0), 25.0}, false);
        lattice.MapCopies(snapshot, preview);
        benchmark::DoNotOptimize(preview.begin()->second.paths.front()->GetPoint(0));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_AffineDrag(benchmark::State& state) {
    const DT_LayerCopyMap snapshot = makeSnapshot(state.range(0));
    DT_LayerCopyMap preview;
    double step = 0.0;
    for (auto _ : state) {
        step += 1.0;
        const GR_Matrix2d matrix(1.05, 0.02, -0.03, 0.97, 40.0 + std::fmod(step, 7.0), 25.0);
        DT_SelectionManipulator::FreeCopies(preview);
        for (const auto& [path, copy] : snapshot) {
            DT_LayerCopy& target = preview[path];
            for (const auto& colored : copy.paths) {
                auto moved = std::make_unique<GR_ColoredBezierPath2d>(*colored);
                moved->Transform(matrix);
                target.paths.push_back(std::move(moved));
            }
            target.records = copy.records;
        }
        benchmark::DoNotOptimize(preview.begin()->second.paths.front()->GetPoint(0));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_LatticeDrag)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AffineDrag)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
