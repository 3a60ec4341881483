// One step of a tint preview: the whole current style of a 500-entry palette of three-stop
// gradients recomputed from the untouched copy (HSV offset, the heaviest), beside copying the
// palette as the tint dialog does when it opens. Goal: a step under 16 ms (one frame).

#include "panels/palette/CUI_TintOperations.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_RegisterColorTypes.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

constexpr int kEntries = 500;

std::unique_ptr<CM_Palette> copyOf(CM_Palette& palette) {
    DB_MemFile file;
    DB_Archive writer(&file, true);
    writer.WriteObject(palette);
    file.Rewind();
    DB_Archive reader(&file, true);
    return reader.ReadNewObjectOf<CM_Palette>();
}

struct TintFixture {
    std::unique_ptr<CM_Palette> live = std::make_unique<CM_Palette>(u"Palette", u"Day");
    std::unique_ptr<CM_Palette> copy;

    TintFixture() {
        CM_RegisterColorTypes();
        const UT_UniqueId day = live->GetCurrentFlavourVersion();
        for (int c = 0; c < kEntries; ++c) {
            auto color = std::make_unique<CM_Color>(day, u"colour", CM_Color::kRadial, UT_UniqueId(), false);
            for (int s = 0; s < 3; ++s)
                color->AddGradientStop(day, {s * 0.5, {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(40 * s), 90, 255}});
            live->AppendColor(std::move(color));
        }
        live->DuplicateFlavour(u"Night");
        copy = copyOf(*live);
    }
};

TintFixture& tintFixture() {
    static TintFixture f;
    return f;
}

void BM_TintPreview(benchmark::State& state) {
    TintFixture& f = tintFixture();
    CUI_TintParameters parameters;
    parameters.mode = CUI_TintParameters::Mode::kHsv;
    parameters.hueOffset = 30.0f;
    parameters.saturationOffset = 0.1f;
    parameters.valueOffset = -0.1f;
    parameters.amount = 0.75f;
    for (auto _ : state) {
        CUI_ApplyTintOffset(*f.live, *f.copy, parameters);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_TintPreview)->Unit(benchmark::kMicrosecond);

void BM_CopyPalette(benchmark::State& state) {
    TintFixture& f = tintFixture();
    for (auto _ : state) {
        std::unique_ptr<CM_Palette> copy = copyOf(*f.live);
        benchmark::DoNotOptimize(copy.get());
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_CopyPalette)->Unit(benchmark::kMicrosecond);

}  // namespace
