#include "bitmap/BM_PixelFormatConversion.h"
#include "bitmap/BM_PixelMap.h"
#include "bitmap/BM_Resample.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr std::int32_t kSide = 4096;        // a 4k texture
constexpr std::int32_t kSmallSide = 1024;   // its quarter-size thumbnail
using BufferPin = UT_CacheablePtrRef<BM_CacheableBitmapBuffer>;

// Maps kept out of the disk cache, so that only the pixel work is timed.
template <class P>
std::unique_ptr<BM_PixelMap<P>> noiseMap(std::int32_t side) {
    auto map = std::make_unique<BM_PixelMap<P>>(side, side, true, true);
    BufferPin pin;
    if (map->LockPixels(pin)) {
        std::uint8_t* data = pin.Get()->GetData();
        std::uint32_t seed = 12345;
        for (std::int32_t i = 0; i < map->GetDataSize(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            data[i] = static_cast<std::uint8_t>(seed >> 24);
        }
    }
    return map;
}

template <class D, class S>
void convertPair(benchmark::State& state) {
    const auto src = noiseMap<S>(kSide);
    BM_PixelMap<D> dst(kSide, kSide, true, true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(BM_ConvertPixels(dst, *src));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * src->GetDataSize());
}

// memcpy of as many bytes as a 4k map of bytesPerPixel, for comparison.
void copyBytes(benchmark::State& state) {
    const auto bytes = static_cast<std::size_t>(kSide) * kSide * static_cast<std::size_t>(state.range(0));
    std::vector<std::uint8_t> from(bytes, 0x5A), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}

void resample(benchmark::State& state, std::int32_t from, std::int32_t to) {
    const auto src = noiseMap<BM_PixelRgba32>(from);
    BM_PixelMap<BM_PixelRgba32> dst(to, to, true, true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(BM_ResampleRgba32(*src, to, to, dst));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * to * to);  // destination pixels
}

void Bgra32ToRgba32(benchmark::State& state) { convertPair<BM_PixelRgba32, BM_PixelBgra32>(state); }
void Rgb24ToArgb32(benchmark::State& state) { convertPair<BM_PixelArgb32, BM_PixelRgb24>(state); }
void Bgra16ToBgra32(benchmark::State& state) { convertPair<BM_PixelBgra32, BM_PixelBgra16>(state); }
void Memcpy(benchmark::State& state) { copyBytes(state); }
void Resample4kTo1k(benchmark::State& state) { resample(state, kSide, kSmallSide); }
void Resample1kTo4k(benchmark::State& state) { resample(state, kSmallSide, kSide); }

BENCHMARK(Bgra32ToRgba32)->Unit(benchmark::kMillisecond);
BENCHMARK(Rgb24ToArgb32)->Unit(benchmark::kMillisecond);
BENCHMARK(Bgra16ToBgra32)->Unit(benchmark::kMillisecond);
BENCHMARK(Memcpy)->Arg(4)->Arg(3)->Arg(2)->Unit(benchmark::kMillisecond);  // bytes per source pixel
BENCHMARK(Resample4kTo1k)->Unit(benchmark::kMillisecond);
BENCHMARK(Resample1kTo4k)->Unit(benchmark::kMillisecond);

}  // namespace
