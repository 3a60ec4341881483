// Reading 2,000 vector drawings that use 200 palette colours, all present in the project's
// palette list, as a project open does (every drawing read runs the colour recovery), beside
// the same reads with recovery switched off (no palette list in the archive's context, so
// the colour references are read and dropped). Goal: recovery adds under 10 %.
#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_RegisterDrawingTypes.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"

#include "geometry/GR_Bezier2d.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "color/CM_RegisterColorTypes.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"
#include "persistence/DB_RegisterPersistenceTypes.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kDrawings = 2'000;
constexpr int kColors = 200;
constexpr int kPalettes = 4;
constexpr int kStrokesPerDrawing = 24;
constexpr std::int32_t kScene = 1;

GR_ColoredBezierPath2d StrokePath(int i, const UT_UniqueId& lineColor) {
    GR_ColoredBezierPath2d path;
    const double x = (i % 8) * 20.0;
    const double y = (i / 8) * 20.0;
    GR_Bezier2d curve(3, 1, 1);
    curve.SetControlPoint(0, {x, y});
    curve.SetControlPoint(1, {x + 4.3, y + 9.1});
    curve.SetControlPoint(2, {x + 11.7, y + 8.9});
    curve.SetControlPoint(3, {x + 16.0, y});
    path.AppendSegment(curve);
    path.SetLineStyle(GR_LineStyle(GR_LineStyle::kThickLine, lineColor, 2.0F));
    return path;
}

struct Fixture {
    CM_PaletteList list{true};
    std::vector<UT_UniqueId> colors;
    std::vector<std::vector<std::uint8_t>> files;  // one stored drawing each

    Fixture() {
        DB_RegisterPersistenceTypes();
        CM_RegisterColorTypes();
        GR_RegisterDrawingTypes();
        list.OnSceneAdded(kScene);
        for (int p = 0; p < kPalettes; ++p) {
            CM_Palette* palette = list.CreatePalette(u"Inks", u"Day");
            const UT_UniqueId version = palette->GetCurrentFlavourVersion();
            list.SetSceneFlavour(kScene, palette->GetId(), version);
            for (int c = 0; c < kColors / kPalettes; ++c) {
                auto color = std::make_unique<CM_Color>(version, u"c", CM_Color::kSolid, UT_UniqueId::New(), false);
                color->AddGradientStop(version, {0.0, {static_cast<std::uint8_t>(c), 0, 0, 255}});
                colors.push_back(color->GetId());
                palette->AppendColor(std::move(color));
            }
        }
        // Each drawing draws its lines in 12 colours and fills in 12 others; together the
        // drawings use every colour.
        for (int d = 0; d < kDrawings; ++d) {
            GR_VectorDrawingObj drawing;
            auto layer = std::make_unique<GR_Layer>(&drawing);
            GR_Layer* target = layer.get();
            std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
            (void)drawing.InsertLayerNode(UT_NodePath{0, 0}, node);
            for (int s = 0; s < kStrokesPerDrawing; ++s) {
                const auto pick = [&](int k) { return colors[static_cast<std::size_t>((d * 7 + k) % kColors)]; };
                GR_VectorStroke* stroke = target->CreateStroke(StrokePath(s, pick(s % 12)));
                stroke->SetSideColor(1, new GR_Color(pick(12 + s % 12)));
            }
            DB_MemFile file;
            DB_Archive writer(&file, false);
            writer.SetContext(&list, kScene);
            (void)writer.WriteObject(drawing);
            files.emplace_back(file.GetData(), file.GetData() + file.GetSize());
        }
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// Reads every drawing, with the palette list in the context (recovery on) or without.
void ReadAll(benchmark::State& state, bool recover) {
    Fixture& f = fixture();
    for (auto _ : state) {
        for (const std::vector<std::uint8_t>& bytes : f.files) {
            DB_MemFile file;
            file.Write(bytes.data(), bytes.size());
            DB_Archive reader(&file, false);
            if (recover) reader.SetContext(&f.list, kScene);
            auto drawing = reader.ReadNewObjectOf<GR_VectorDrawingObj>();
            benchmark::DoNotOptimize(drawing.get());
        }
    }
    if (f.list.GetPaletteCount() != kPalettes) state.SkipWithError("a colour was recovered: one was missing");
    state.SetItemsProcessed(state.iterations() * kDrawings);
}

void BM_ReadDrawingsWithRecovery(benchmark::State& state) { ReadAll(state, true); }
BENCHMARK(BM_ReadDrawingsWithRecovery)->Unit(benchmark::kMillisecond);

void BM_ReadDrawingsWithoutRecovery(benchmark::State& state) { ReadAll(state, false); }
BENCHMARK(BM_ReadDrawingsWithoutRecovery)->Unit(benchmark::kMillisecond);

}  // namespace
