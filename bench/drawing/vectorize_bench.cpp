// Vectorising a 2048 x 2048 1-bit canvas, the size the pencil-to-brush tools draw into,
// with sparse ink (about 2 % of the pixels, in 4 x 4 dabs) and dense ink (about half, in
// 8 x 8 blocks), beside one pass that only counts the set pixels of the same canvas.
// Extracting the centre line of a wavy region of 5,000 boundary points, beside the
// constrained triangulation of that region alone.
#include "drawing/GR_Bitmap2Vector.h"
#include "drawing/GR_CenterlineExtractor.h"
#include "drawing/GR_ConstrainedTriangulation.h"

#include "bitmap/BM_CacheableBitmapBuffer.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr int kCanvas = 2048;

class NoColors : public GR_IndexColorSource {
public:
    [[nodiscard]] UT_SharePtr<GR_Color> GetColor(std::int32_t) const override { return {}; }
};

// Ink in square dabs of the given size until about share of the canvas is covered.
std::unique_ptr<BM_PixelMap<BM_Pixel1>> MakeCanvas(double share, int dab) {
    auto canvas = std::make_unique<BM_PixelMap<BM_Pixel1>>(kCanvas, kCanvas);
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
    if (!canvas->LockPixels(pin)) return canvas;
    std::uint8_t* pixels = canvas->GetPixelAddress(0, 0);
    const std::int32_t stride = canvas->GetBytesPerRow();
    std::mt19937 random(2048);
    std::uniform_int_distribution<int> place(0, kCanvas - dab);
    const auto dabs = static_cast<int>(share * kCanvas * kCanvas / (dab * dab));
    for (int i = 0; i < dabs; ++i) {
        const int x0 = place(random);
        const int y0 = place(random);
        for (int y = y0; y < y0 + dab; ++y) {
            for (int x = x0; x < x0 + dab; ++x) pixels[y * stride + x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
        }
    }
    return canvas;
}

void Vectorize(benchmark::State& state, double share, int dab) {
    const auto canvas = MakeCanvas(share, dab);
    BM_PixelMap<BM_Pixel2> work(kCanvas, kCanvas);
    // Both maps stay pinned, as for a tool that draws into them between uses: unpinned, the
    // memory budget may store them out, and that would be timed instead.
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> canvasPin;
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> workPin;
    if (!canvas->LockPixels(canvasPin) || !work.LockPixels(workPin)) return;
    const NoColors colors;
    std::size_t paths = 0;
    for (auto _ : state) {
        GR_Bitmap2Vector<BM_Pixel1> vectorizer(canvas.get(), &work);
        std::vector<GR_ColoredBezierPath2d*> result;
        vectorizer.Vectorize(result, colors);
        paths = result.size();
        for (GR_ColoredBezierPath2d* path : result) delete path;
    }
    state.counters["paths"] = static_cast<double>(paths);
}

void CountSetPixels(benchmark::State& state, double share, int dab) {
    const auto canvas = MakeCanvas(share, dab);
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
    if (!canvas->LockPixels(pin)) return;
    for (auto _ : state) {
        const std::uint8_t* pixels = canvas->GetConstPixelAddress(0, 0);
        const std::int32_t stride = canvas->GetBytesPerRow();
        std::size_t count = 0;
        for (int y = 0; y < kCanvas; ++y) {
            const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
            for (int b = 0; b < kCanvas / 8; ++b) count += static_cast<std::size_t>(std::popcount(row[b]));
        }
        benchmark::DoNotOptimize(count);
    }
}

constexpr double kSparse = 0.02;
constexpr double kDense = 0.5;

void BM_VectorizeSparse(benchmark::State& state) { Vectorize(state, kSparse, 4); }
void BM_CountPixelsSparse(benchmark::State& state) { CountSetPixels(state, kSparse, 4); }
void BM_VectorizeDense(benchmark::State& state) { Vectorize(state, kDense, 8); }
void BM_CountPixelsDense(benchmark::State& state) { CountSetPixels(state, kDense, 8); }

// A wavy ring with a wavy hole; no four points on one circle.
GR_CenterlineInput MakeRegion(int boundaryPoints) {
    GR_CenterlineInput input;
    const int outer = boundaryPoints * 3 / 5;
    const int inner = boundaryPoints - outer;
    std::mt19937 random(5000);
    std::uniform_real_distribution<double> jitter(-0.01, 0.01);
    auto ring = [&](int n, double radius, double wave) {
        std::vector<GR_Point2d> points;
        for (int i = 0; i < n; ++i) {
            const double t = 2.0 * std::numbers::pi * i / n;
            const double r = radius + wave * std::sin(7.0 * t) + jitter(random);
            points.emplace_back(r * std::cos(t), r * std::sin(t));
        }
        return points;
    };
    input.AddRing(ring(outer, 400.0, 60.0));
    input.AddRing(ring(inner, 250.0, 40.0));
    input.MergeEqualPoints();
    input.holePoints.emplace_back(0.0, 0.0);
    return input;
}

void BM_CenterlineExtract(benchmark::State& state) {
    const GR_CenterlineInput region = MakeRegion(5000);
    for (auto _ : state) {
        GR_CenterlineExtractor extractor;
        extractor.BuildSkeleton(region);
        benchmark::DoNotOptimize(extractor.TakeChains());
    }
}

void BM_TriangulateRegion(benchmark::State& state) {
    const GR_TriangulationInput input = MakeRegion(5000).ToTriangulationInput();
    for (auto _ : state) benchmark::DoNotOptimize(GR_ConstrainedTriangulation::Triangulate(input));
}

}  // namespace

BENCHMARK(BM_VectorizeSparse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountPixelsSparse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VectorizeDense)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountPixelsDense)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CenterlineExtract)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriangulateRegion)->Unit(benchmark::kMillisecond);
