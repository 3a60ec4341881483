// Washing and highlighting colours, as onion skins, light tables and selected elements do for
// every colour of a drawing: one million different colours through the wash and the
// highlight transforms, beside QColor's HSV round trip of the same colours (to HSV, then
// back with the saturation halved). Goal: both transforms faster than QColor.

#include "drawing/render/GR_GraphicOpsHiliteColorTransform.h"
#include "drawing/render/GR_GraphicOpsWashColorTransform.h"

#include <QtGui/QColor>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::size_t kColours = 1'000'000;

// Distinct colours spread over the cube (a multiplicative walk), so no cache helps.
const std::vector<CM_ColorRGBA>& colours() {
    static const std::vector<CM_ColorRGBA> all = [] {
        std::vector<CM_ColorRGBA> out;
        out.reserve(kColours);
        std::uint32_t x = 1;
        for (std::size_t i = 0; i < kColours; ++i) {
            x = x * 1664525u + 1013904223u;
            out.emplace_back(static_cast<std::uint8_t>(x >> 8), static_cast<std::uint8_t>(x >> 16),
                             static_cast<std::uint8_t>(x >> 24), 255);
        }
        return out;
    }();
    return all;
}

void transformAll(benchmark::State& state, GR_GraphicOpsColorTransform& transform) {
    const auto& in = colours();
    std::vector<CM_ColorRGBA> out(in.size());
    for (auto _ : state) {
        transform.TransformColors(in.data(), in.data() + in.size(), out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
}

void BM_WashTransform(benchmark::State& state) {
    GR_GraphicOpsWashColorTransform wash(0.5f);
    transformAll(state, wash);
}
BENCHMARK(BM_WashTransform)->Unit(benchmark::kMillisecond);

void BM_HighlightTransform(benchmark::State& state) {
    GR_GraphicOpsHiliteColorTransform highlight(0.5f);
    transformAll(state, highlight);
}
BENCHMARK(BM_HighlightTransform)->Unit(benchmark::kMillisecond);

void BM_QColorHsvRoundTrip(benchmark::State& state) {
    const auto& in = colours();
    std::vector<QRgb> out(in.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < in.size(); ++i) {
            const QColor c(in[i].r, in[i].g, in[i].b, in[i].a);
            float h = 0.0f;
            float s = 0.0f;
            float v = 0.0f;
            float a = 0.0f;
            c.getHsvF(&h, &s, &v, &a);
            out[i] = QColor::fromHsvF(h, s * 0.5f, v, a).rgba();
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
}
BENCHMARK(BM_QColorHsvRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace
