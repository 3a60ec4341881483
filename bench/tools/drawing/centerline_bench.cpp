// The centre-line command on a drawing of n brush-like shapes (filled bars of 40 by 8 units,
// each a closed stroke filled on one side, in rows), from flattening the shapes to removing
// them and fitting the lines. Beside it, the constrained triangulation of the same regions
// alone: the floor of the extraction, whose other steps (skeleton, pruning, fitting and the
// drawing changes) should cost no more than a small multiple of it. Goal: under 1 s for 500
// shapes.
#include "tools/drawing/DT_ExtractCenterLine.h"
#include "tools/framework/DT_ToolContext.h"

#include "drawing/GR_CenterlineExtractor.h"
#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_ConstrainedTriangulation.h"
#include "drawing/GR_Contour.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_RegisterDrawingTypes.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/access/GR_DrawingAccess.h"

#include "persistence/DB_RegisterPersistenceTypes.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

void SetUpCentreLineTypes() {
    static const bool done = [] {
        DB_RegisterPersistenceTypes();
        GR_RegisterDrawingTypes();
        return true;
    }();
    (void)done;
}

// One layer of n filled bars, ten to a row.
void AddCentreLineShapes(GR_DrawingAccess& access, int count) {
    const UT_SharePtr<GR_Color> fill = GR_Color::CreateFromId(UT_UniqueId(3));
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    GR_Layer* layer = access.InsertLayerAfter(2, nullptr);
    for (int i = 0; i < count; ++i) {
        const double x = (i % 10) * 60.0;
        const double y = (i / 10) * 20.0;
        GR_ColoredBezierPath2d path;
        path.AppendLine({x, y}, {x + 40, y});
        path.AppendLine({x + 40, y}, {x + 40, y + 8});
        path.AppendLine({x + 40, y + 8}, {x, y + 8});
        path.AppendLine({x, y + 8}, {x, y});
        path.SetSideColor(0, fill.Get());
        (void)access.CreateStroke(&path, layer);
    }
    access.EndChange();
}

void BM_CenterLine(benchmark::State& state) {
    SetUpCentreLineTypes();
    const auto count = static_cast<int>(state.range(0));
    DT_VectorToolContext context(nullptr, nullptr, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        auto drawing = std::make_unique<GR_VectorDrawingObj>();
        context.SetCurrentDrawing(drawing.get(), {});
        AddCentreLineShapes(context.GetDrawingAccess(), count);
        state.ResumeTiming();
        DT_ExtractCenterLine(context);
        state.PauseTiming();
        const bool made = drawing->GetLayerCount() > 0;
        context.GetDrawingAccess().SetDrawing(nullptr);
        context.SetCurrentDrawing(nullptr, {});
        drawing.reset();
        if (!made) {
            state.SkipWithError("no centre lines");
            break;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CenterLine)->Arg(10)->Arg(500)->Unit(benchmark::kMillisecond);

// The triangulation of the same regions alone.
void BM_CenterLineTriangulationOnly(benchmark::State& state) {
    SetUpCentreLineTypes();
    const auto count = static_cast<int>(state.range(0));
    GR_VectorDrawingObj drawing;
    GR_DrawingAccess access(nullptr);
    access.SetDrawing(&drawing);
    AddCentreLineShapes(access, count);
    GR_Layer& layer = *drawing.GetLayerAt(0);
    std::vector<GR_CenterlineInput> inputs;
    for (GR_Contour* contour : layer.GetContours())
        if (!contour->IsOuterContour() && contour->GetFillColor())
            inputs.push_back(GR_CenterlineExtractor::BuildInput(layer, *contour));
    if (inputs.empty()) state.SkipWithError("no filled region");
    for (auto _ : state)
        for (const GR_CenterlineInput& input : inputs)
            benchmark::DoNotOptimize(GR_ConstrainedTriangulation::Triangulate(input.ToTriangulationInput()));
    access.SetDrawing(nullptr);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CenterLineTriangulationOnly)->Arg(10)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
