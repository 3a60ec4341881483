// Building a drawing of 20,000 layers of one filled square each, the way a file import builds
// it: in one change, a layer after the last, the square's open path and its closing segment
// as two strokes, then the end of the change (the strokes settled and indexed, every layer's
// contours, vertex rings and contour colours made). Each run starts cold: the drawing of the
// run before is deleted and the freed memory handed back to the system, so that the pages the
// drawing's storage needs are touched for the first time, as in a fresh import; the page
// faults of a run are counted, and the heap the drawing keeps per layer. Beside it, the limit of storing the same squares at all: their
// points written into one allocation per square, also cold.
#include "drawing/access/GR_DrawingAccess.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <array>
#include <memory>
#include <vector>

namespace {

constexpr int kLayerBuildSquares = 20000;
constexpr std::int16_t kLayerBuildKind = 1;

long minorFaults() {
    rusage usage{};
    (void)getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Square i: 4 units wide on a grid of 5, 100 to a row, 150 rows before the grid repeats.
GR_Point2d squareCorner(int i) { return {20.0 + (i % 100) * 5.0, 20.0 + (i / 100) % 150 * 5.0}; }

void BM_BuildOneShapeLayersCold(benchmark::State& state) {
    const UT_SharePtr<GR_Color> fill = GR_Color::CreateFromId(UT_UniqueId(10));
    long faults = 0;
    std::int64_t layers = 0;
    double heapBytes = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        (void)malloc_trim(0);
        auto drawing = std::make_unique<GR_VectorDrawingObj>();
        const long before = minorFaults();
        const double heapBefore = static_cast<double>(mallinfo2().uordblks);
        state.ResumeTiming();

        GR_DrawingAccess access(nullptr);
        access.SetDrawing(drawing.get());
        access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
        GR_Layer* layer = nullptr;
        for (int i = 0; i < static_cast<int>(state.range(0)); ++i) {
            layer = access.InsertLayerAfter(kLayerBuildKind, layer != nullptr ? layer->GetNode() : nullptr);
            const GR_Point2d p = squareCorner(i);
            GR_ColoredBezierPath2d open;
            for (GR_Point2d q : {p, GR_Point2d{p.x + 4, p.y}, GR_Point2d{p.x + 4, p.y + 4}, GR_Point2d{p.x, p.y + 4}})
                (void)open.AddPoint(q, true);
            open.SetSideColor(0, fill.Get());
            GR_ColoredBezierPath2d closing;
            (void)closing.AddPoint({p.x, p.y + 4}, true);
            (void)closing.AddPoint(p, true);
            closing.SetSideColor(0, fill.Get());
            (void)access.CreateStroke(&open, layer);
            (void)access.CreateStroke(&closing, layer);
        }
        access.EndChange();
        access.SetDrawing(nullptr);

        state.PauseTiming();
        faults = minorFaults() - before;
        heapBytes = static_cast<double>(mallinfo2().uordblks) - heapBefore;
        layers = drawing->GetLayerCount();
        drawing.reset();
        state.ResumeTiming();
    }
    state.counters["page_faults"] = static_cast<double>(faults);
    state.counters["layers"] = static_cast<double>(layers);
    state.counters["heap_bytes_per_layer"] = layers > 0 ? heapBytes / static_cast<double>(layers) : 0.0;
}
BENCHMARK(BM_BuildOneShapeLayersCold)->Arg(kLayerBuildSquares)->Unit(benchmark::kMillisecond);

// Limit: the squares' points alone, one allocation per square.
void BM_StoreSquarePointsCold(benchmark::State& state) {
    long faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        (void)malloc_trim(0);
        const long before = minorFaults();
        state.ResumeTiming();

        std::vector<std::unique_ptr<std::array<GR_Point2d, 4>>> squares;
        squares.reserve(static_cast<std::size_t>(state.range(0)));
        for (int i = 0; i < static_cast<int>(state.range(0)); ++i) {
            const GR_Point2d p = squareCorner(i);
            squares.push_back(std::make_unique<std::array<GR_Point2d, 4>>(std::array<GR_Point2d, 4>{
                p, GR_Point2d{p.x + 4, p.y}, GR_Point2d{p.x + 4, p.y + 4}, GR_Point2d{p.x, p.y + 4}}));
        }
        benchmark::DoNotOptimize(squares.data());

        state.PauseTiming();
        faults = minorFaults() - before;
        squares.clear();
        state.ResumeTiming();
    }
    state.counters["page_faults"] = static_cast<double>(faults);
}
BENCHMARK(BM_StoreSquarePointsCold)->Arg(kLayerBuildSquares)->Unit(benchmark::kMillisecond);

}  // namespace
