// Resolving colour ids, as the renderers do for every stroke and fill: CM_PaletteList::FindColor
// over 20 palettes of 500 colours, beside one std::unordered_map lookup of the same ids (the
// least a lookup by id can cost). Goal: FindColor within three times the map.

#include "color/CM_Color.h"
#include "color/CM_PaletteList.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kPalettes = 20;
constexpr int kColorsPerPalette = 500;
constexpr int kScene = 1;

struct Fixture {
    CM_PaletteList list{true};
    std::unordered_map<UT_UniqueId, CM_BaseColorObj*> map;
    std::vector<UT_UniqueId> nearTheEnd;  // the last colours of the last palettes
    std::vector<UT_UniqueId> unknown;

    Fixture() {
        list.OnSceneAdded(kScene);
        for (int p = 0; p < kPalettes; ++p) {
            CM_Palette* palette = list.CreatePalette(u"P", u"F");
            const UT_UniqueId version = palette->GetCurrentFlavourVersion();
            for (int c = 0; c < kColorsPerPalette; ++c) {
                auto color = std::make_unique<CM_Color>(version, u"c", CM_Color::kSolid, UT_UniqueId(), false);
                color->AddGradientStop(version, {0.0, {static_cast<std::uint8_t>(c), 0, 0, 255}});
                map.emplace(color->GetId(), color.get());
                if (p >= kPalettes - 2 && c >= kColorsPerPalette - 50) nearTheEnd.push_back(color->GetId());
                palette->AppendColor(std::move(color));
            }
        }
        for (int i = 0; i < 100; ++i) unknown.push_back(UT_UniqueId::New());
        (void)list.FindColor(kScene, nearTheEnd.front());  // builds the index once
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

const std::vector<UT_UniqueId>& idsOf(const benchmark::State& state) {
    return state.range(0) == 0 ? fixture().nearTheEnd : fixture().unknown;
}

void BM_FindColor(benchmark::State& state) {
    const std::vector<UT_UniqueId>& ids = idsOf(state);
    for (auto _ : state)
        for (const UT_UniqueId& id : ids) {
            const CM_FoundColor found = fixture().list.FindColor(kScene, id);
            benchmark::DoNotOptimize(found);
        }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(ids.size()));
}
BENCHMARK(BM_FindColor)->Arg(0)->Arg(1)->ArgNames({"unknown"});

void BM_UnorderedMapFind(benchmark::State& state) {
    const std::vector<UT_UniqueId>& ids = idsOf(state);
    const auto& map = fixture().map;
    for (auto _ : state)
        for (const UT_UniqueId& id : ids) {
            const auto found = map.find(id);
            benchmark::DoNotOptimize(found);
        }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(ids.size()));
}
BENCHMARK(BM_UnorderedMapFind)->Arg(0)->Arg(1)->ArgNames({"unknown"});

}  // namespace
