// Many exact copies of one closed filled triangle (a file that repeats a shape writes them)
// settled into a drawing, beside the same number of triangles lying apart. The copies are
// added three ways: all in one layer and one change; each in a layer of its own in one
// change, as the Illustrator import adds them; and one per change into one layer. Each
// case reports the time of the triangles apart and the ratio of the copies' time to it,
// which stays near one when the copies cost no more than ordinary strokes.
#include "drawing/access/GR_DrawingAccess.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

namespace {

constexpr double kPitch = 10.0;  // triangles apart sit on this grid, 8 units wide

enum class Placing { OneLayerOneChange, OwnLayers, OneChangeEach };

GR_ColoredBezierPath2d Triangle(double x, double y, GR_Color* fill) {
    GR_ColoredBezierPath2d path;
    for (GR_Point2d p : {GR_Point2d{x, y}, {x + 8.0, y}, {x + 3.0, y + 7.0}, {x, y}}) (void)path.AddPoint(p, true);
    path.SetSideColor(0, fill);
    path.SetLineStyle(GR_LineStyle(4, UT_UniqueId(5), 1.0F));
    return path;
}

struct Settled {
    double seconds = 0.0;
    int strokes = 0;  // in the drawing afterwards
};

// Settles `count` triangles, copies of one another or apart on a grid.
Settled SettleTriangles(int count, bool coincident, Placing placing, GR_Color* fill) {
    GR_VectorDrawingObj drawing;
    GR_DrawingAccess access(nullptr);
    access.SetDrawing(&drawing);
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const auto start = std::chrono::steady_clock::now();
    // A layer left empty at the end of a change goes: it comes with the first triangle.
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    GR_Layer* layer = access.InsertLayerAfter(0, nullptr);
    for (int i = 0; i < count; ++i) {
        const GR_ColoredBezierPath2d path =
            coincident ? Triangle(0.0, 0.0, fill) : Triangle((i % side) * kPitch, (i / side) * kPitch, fill);
        if (placing == Placing::OneChangeEach && i > 0) access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
        if (placing == Placing::OwnLayers && i > 0) layer = access.InsertLayerAfter(0, layer->GetNode());
        (void)access.CreateStroke(&path, layer);
        if (placing == Placing::OneChangeEach) access.EndChange();
    }
    if (placing != Placing::OneChangeEach) access.EndChange();
    const auto stop = std::chrono::steady_clock::now();
    Settled settled{std::chrono::duration<double>(stop - start).count(), 0};
    for (GR_LayerNode* node = drawing.GetFirstLayerNode(); node != nullptr; node = node->GetNextLayerNode())
        if (node->GetLayer() != nullptr) settled.strokes += node->GetLayer()->GetStrokeCount();
    access.SetDrawing(nullptr);
    return settled;
}

void RunCase(benchmark::State& state, Placing placing) {
    const UT_SharePtr<GR_Color> fill = GR_Color::CreateFromId(UT_UniqueId(10));
    const int count = static_cast<int>(state.range(0));
    double copies = 0.0;
    double apart = 0.0;
    int strokesLeft = 0;
    for (auto _ : state) {
        const Settled settled = SettleTriangles(count, true, placing, fill.Get());
        apart += SettleTriangles(count, false, placing, fill.Get()).seconds;
        copies += settled.seconds;
        strokesLeft = settled.strokes;
        state.SetIterationTime(settled.seconds);
    }
    state.counters["copies_left"] = strokesLeft;
    state.counters["apart_ms"] = 1000.0 * apart / static_cast<double>(state.iterations());
    state.counters["ratio"] = apart > 0.0 ? copies / apart : 0.0;
}

void BM_CoincidentTrianglesOneLayer(benchmark::State& state) { RunCase(state, Placing::OneLayerOneChange); }
void BM_CoincidentTrianglesOwnLayers(benchmark::State& state) { RunCase(state, Placing::OwnLayers); }
void BM_CoincidentTrianglesChangeEach(benchmark::State& state) { RunCase(state, Placing::OneChangeEach); }

BENCHMARK(BM_CoincidentTrianglesOneLayer)->Arg(250)->Arg(500)->Arg(1000)->Arg(4000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoincidentTrianglesOwnLayers)->Arg(250)->Arg(500)->Arg(1000)->Arg(4000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoincidentTrianglesChangeEach)->Arg(250)->Arg(500)->Arg(1000)->Arg(4000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
