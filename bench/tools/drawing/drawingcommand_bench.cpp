// Recording an eraser-like edit as an undo step: the edit touches 50 layers of a drawing of
// 10,000 strokes (200 layers of 50 strokes), and the command takes a copy of each layer as it
// was. Beside it, the same 50 layers written with the archive alone, which is the floor the
// recording cannot go under. A third benchmark times one lookup of a node's record among n
// records of other layers, which walks them all: it should grow linearly with n.
#include "tools/drawing/DT_VectorDrawingCommand.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_RegisterDrawingTypes.h"
#include "drawing/GR_VectorDrawingObj.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"
#include "persistence/DB_RegisterPersistenceTypes.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kLayers = 200;
constexpr int kStrokesPerLayer = 50;
constexpr int kTouchedLayers = 50;
// Every fourth layer is touched, as an eraser stroke across the drawing would.
constexpr int kTouchedStep = kLayers / kTouchedLayers;

void SetUpOnce() {
    static const bool done = [] {
        DB_RegisterPersistenceTypes();
        GR_RegisterDrawingTypes();
        return true;
    }();
    (void)done;
}

GR_ColoredBezierPath2d StrokePath(int layer, int i) {
    GR_ColoredBezierPath2d path;
    const double x = i * 10.0;
    const double y = layer * 10.0;
    path.AppendLine({x, y}, {x + 7.5, y + 3.25});
    path.AppendLine({x + 7.5, y + 3.25}, {x + 2.0, y + 8.5});
    path.SetLineStyle(GR_LineStyle(GR_LineStyle::kThickLine, UT_UniqueId(i % 7), 2.0F));
    return path;
}

std::unique_ptr<GR_VectorDrawingObj> MakeDrawing(int layers, int strokesPerLayer) {
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    for (int l = 0; l < layers; ++l) {
        auto layer = std::make_unique<GR_Layer>(drawing.get());
        for (int i = 0; i < strokesPerLayer; ++i) (void)layer->CreateStroke(StrokePath(l, i));
        std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
        (void)drawing->InsertLayerNode(UT_NodePath{0, static_cast<std::uint32_t>(l)}, node);
    }
    return drawing;
}

GR_NodeChange ContentChange(int layer) {
    return GR_NodeChange{GR_NodeChange::kContentChanged, {0, static_cast<std::uint32_t>(layer)}, {}};
}

void BM_DrawingCommandRecord(benchmark::State& state) {
    SetUpOnce();
    const auto drawing = MakeDrawing(kLayers, kStrokesPerLayer);
    for (auto _ : state) {
        DT_VectorDrawingCommand command(1);
        for (int l = 0; l < kLayers; l += kTouchedStep)
            command.RecordChange(drawing.get(), drawing->GetLayerAt(l)->GetNode(), ContentChange(l));
        benchmark::DoNotOptimize(command.GetSize());
    }
    state.SetItemsProcessed(state.iterations() * kTouchedLayers);
}
BENCHMARK(BM_DrawingCommandRecord)->Unit(benchmark::kMicrosecond);

void BM_DrawingLayersArchiveOnly(benchmark::State& state) {
    SetUpOnce();
    const auto drawing = MakeDrawing(kLayers, kStrokesPerLayer);
    for (auto _ : state) {
        std::int64_t bytes = 0;
        for (int l = 0; l < kLayers; l += kTouchedStep) {
            DB_MemFile file;
            {
                DB_Archive archive(&file, true);
                GR_VectorDrawingObj::WriteLayerNode(archive, *drawing->GetLayerAt(l)->GetNode());
            }
            bytes += static_cast<std::int64_t>(file.GetSize());
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kTouchedLayers);
}
BENCHMARK(BM_DrawingLayersArchiveOnly)->Unit(benchmark::kMicrosecond);

// A further change of the first layer, whose record is the oldest of n: the lookup maps the
// layer's path back through every later record before it finds it, and records nothing.
void BM_DrawingCommandLookup(benchmark::State& state) {
    SetUpOnce();
    const auto records = static_cast<int>(state.range(0));
    const auto drawing = MakeDrawing(records, 1);
    DT_VectorDrawingCommand command(1);
    for (int l = 0; l < records; ++l)
        command.RecordChange(drawing.get(), drawing->GetLayerAt(l)->GetNode(), ContentChange(l));
    UT_Node* first = drawing->GetLayerAt(0)->GetNode();
    for (auto _ : state) {
        command.RecordChange(drawing.get(), first, ContentChange(0));
        benchmark::DoNotOptimize(command.GetRecordCount());
    }
    state.SetComplexityN(records);
}
BENCHMARK(BM_DrawingCommandLookup)->RangeMultiplier(4)->Range(64, 4096)->Complexity(benchmark::oN);

}  // namespace
