// A plug-in file asking the palette manager for 20,000 solid colours over 2,000 distinct
// values, into a palette that already holds 2,000 colours (half of the values are among them,
// half are new). Beside it, a hash lookup of the same values in a map of 2,000 entries: the
// manager's lookups should cost a small multiple of that. Goal: under 200 ms a file.
#include "import/plugins/IM_FrameworkImpl.h"
#include "import/plugins/IM_MessageHandlerImpl.h"
#include "import/plugins/IM_PaletteManagerImpl.h"

#include "scene/CDopeSheetObj.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"

#include "tests/support/ScratchProject.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

namespace plugin_colours_bench {

constexpr int kPaletteColours = 2000;
constexpr int kDistinctValues = 2000;
constexpr int kRequests = 20000;

using Rgba = std::array<std::uint8_t, 4>;

[[nodiscard]] Rgba valueOf(int i) {
    return {static_cast<std::uint8_t>(i & 0xff), static_cast<std::uint8_t>((i >> 8) & 0xff), 77, 255};
}

// The values asked, in a scattered order: every distinct value ten times.
const std::vector<Rgba>& requests() {
    static const std::vector<Rgba> values = [] {
        std::vector<Rgba> result;
        result.reserve(kRequests);
        for (int i = 0; i < kRequests; ++i)
            result.push_back(valueOf(kPaletteColours / 2 + (i * 7919) % kDistinctValues));
        return result;
    }();
    return values;
}

void addPalette(CAnimationSetObj& project) {
    CM_Palette* palette = project.GetCurrentScene()->GetPaletteList()->CreatePalette(u"Bench", u"Style");
    const UT_UniqueId version = palette->GetCurrentFlavourVersion();
    for (int i = 0; i < kPaletteColours; ++i) {
        const Rgba v = valueOf(i);
        auto color = std::make_unique<CM_Color>(version, u"c", CM_Color::kSolid, UT_UniqueId::New(), true);
        (void)color->AddGradientStop(version, CM_GradientData(0.0, {v[0], v[1], v[2], v[3]}));
        (void)color->AddGradientStop(version, CM_GradientData(1.0, {v[0], v[1], v[2], v[3]}));
        palette->AppendColor(std::move(color));
    }
}

void BM_PluginColours(benchmark::State& state) {
    IM_PaletteManagerImpl manager;
    IM_MessageHandlerImpl messages;
    IM_FrameworkImpl framework(&manager, &messages);
    manager.SetFramework(&framework);
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CAnimationSetObj> project = test_support::MakeScratchProject();
        addPalette(*project);
        framework.SetCurrentProject(project.get());
        state.ResumeTiming();
        CM_Palette* palette = manager.FindPalette("Bench");
        for (const Rgba& value : requests()) benchmark::DoNotOptimize(manager.FindColor(palette, value.data()));
        manager.EndImport();
        state.PauseTiming();
        framework.SetCurrentProject(nullptr);
        SetCurrentAnimationSet(nullptr);
        project.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PluginColours)->Unit(benchmark::kMillisecond);

void BM_PluginColoursHashPeer(benchmark::State& state) {
    std::unordered_map<std::uint32_t, int> map;
    for (int i = 0; i < kPaletteColours; ++i) {
        const Rgba v = valueOf(i);
        std::uint32_t key = 0;
        std::memcpy(&key, v.data(), sizeof key);
        map.emplace(key, i);
    }
    for (auto _ : state) {
        for (const Rgba& value : requests()) {
            std::uint32_t key = 0;
            std::memcpy(&key, value.data(), sizeof key);
            benchmark::DoNotOptimize(map.find(key));
        }
    }
}
BENCHMARK(BM_PluginColoursHashPeer)->Unit(benchmark::kMillisecond);

}  // namespace plugin_colours_bench
