// A motion path of 200 points over 2,000 frames, one point moved and every frame evaluated
// (the rebuild: sampling, re-timing of the free points, timing through the velocity
// function and the per-frame table), beside sampling the same curve alone. The rebuild
// should stay within three times the sampling: the velocity inversion must not grow with
// the square of the samples.
#include "functions/CCatmullCurve.h"
#include "functions/CSpline.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

namespace {

constexpr int kPoints = 200;
constexpr int kFrames = 2000;

struct PathFixture {
    std::unique_ptr<CFunctionBase> velocity;
    CCatmullCurve path;

    PathFixture() {
        // An eased velocity with a few keys, as the peg's velocity often is.
        auto spline = std::make_unique<CSpline>(0.0f, 0, 0.0, kFrames - 1, 100.0, false);
        spline->AddKey(false, false, 700, 30.0, true);
        spline->AddKey(false, false, 1400, 80.0, true);
        velocity = std::move(spline);
        path.SetVelocityLink(&velocity);
        std::mt19937 random(3);
        std::uniform_real_distribution<float> coordinate(-500.0f, 500.0f);
        const double step = static_cast<double>(kFrames - 1) / (kPoints - 1);
        for (int i = 0; i < kPoints; ++i) {
            C3DPointInsertion record;
            record.position = C3DPoint(coordinate(random), coordinate(random), coordinate(random));
            record.frame = std::round(i * step);
            record.keyFrame = i % 3 == 0 || i == kPoints - 1;  // free points between keys
            path.InsertPoint(record);
        }
        path.Rebuild(true);
    }
};

void BM_RebuildAndEvaluateEveryFrame(benchmark::State& state) {
    PathFixture fixture;
    float shift = 1.0f;
    for (auto _ : state) {
        const C3DPoint moved = fixture.path.GetPoint(kPoints / 2)->GetPosition();
        (void)fixture.path.SetPointPosition(kPoints / 2, C3DPoint(moved.x + shift, moved.y, moved.z));
        shift = -shift;
        double sum = 0.0;
        for (int frame = 0; frame < kFrames; ++frame) sum += fixture.path.Evaluate(frame + 0.5).x;
        benchmark::DoNotOptimize(sum);
    }
}

void BM_SampleCurveOnly(benchmark::State& state) {
    PathFixture fixture;
    const C3DFunction::PointList& points = fixture.path.GetPoints();
    for (auto _ : state) {
        double sum = 0.0;
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const double steps = 2.0 * std::ceil(points[i + 1]->GetFrame() - points[i]->GetFrame());
            const int n = static_cast<int>(std::min(40.0, steps));
            for (int k = 1; k < n; ++k) sum += fixture.path.SegmentPosition(i, static_cast<double>(k) / n).x;
        }
        benchmark::DoNotOptimize(sum);
    }
}

}  // namespace

BENCHMARK(BM_RebuildAndEvaluateEveryFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SampleCurveOnly)->Unit(benchmark::kMicrosecond);
