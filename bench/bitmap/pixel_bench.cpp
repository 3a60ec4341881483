/*
 * Times pixel format conversion and resampling on square noise maps, with memcpy and Qt as
 * yardsticks. The templates build their source and destination before the timed loop, so that only
 * the conversion is measured, and thin named functions bind them to concrete pixel types for
 * Google Benchmark. Two of the templates keep their own clocks and publish a ratio as a counter.
 * The conversion table is registered from type lists while the program's statics are initialised,
 * the rest through the BENCHMARK macro.
 */
#include "bitmap/BM_PixelFormatConversion.h"
#include "bitmap/BM_PixelMap.h"
#include "bitmap/BM_Resample.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

constexpr std::int32_t kSide = 4096;        // a 4k texture
constexpr std::int32_t kSmallSide = 1024;   // its quarter-size thumbnail
using BufferPin = UT_CacheablePtrRef<BM_CacheableBitmapBuffer>;

// Maps kept out of the disk cache, so that only the pixel work is timed.
template <class P>
std::unique_ptr<BM_PixelMap<P>> noiseMap(std::int32_t side) {
    // The map is filled through a pin that ends with this function, so callers get a map that is
    // no longer locked by it.
    auto map = std::make_unique<BM_PixelMap<P>>(side, side, true, true);
    BufferPin pin;
    if (map->LockPixels(pin)) {
        std::uint8_t* data = pin.Get()->GetData();
        // The fixed seed gives maps of equal data size the same bytes in every run, which keeps
        // timings comparable.
        std::uint32_t seed = 12345;
        for (std::int32_t i = 0; i < map->GetDataSize(); ++i) {
            // Unsigned arithmetic wraps modulo 2^32 by definition. The first step from 12345 gives
            // 87628868, whose top byte is 5.
            seed = seed * 1664525u + 1013904223u;
            // The top byte is taken because the low bits of such a generator repeat after very few
            // steps.
            data[i] = static_cast<std::uint8_t>(seed >> 24);
        }
    }
    return map;
}

// The destination type comes first, the source second, as in BM_ConvertPixels and the reverse of
// the benchmark names: Bgra32ToRgba32 passes Rgba32, then Bgra32.
template <class D, class S>
void convertPair(benchmark::State& state) {
    const auto src = noiseMap<S>(kSide);
    BM_PixelMap<D> dst(kSide, kSide, true, true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(BM_ConvertPixels(dst, *src));
        // Forces the compiler to treat the written pixels as observed, so the stores cannot be
        // dropped.
        benchmark::ClobberMemory();
    }
    // Throughput counts source bytes only, so a conversion that widens its pixels is rated by what
    // it reads, not by what it writes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * src->GetDataSize());
}

// memcpy of as many bytes as a 4k map of bytesPerPixel, for comparison.
void copyBytes(benchmark::State& state) {
    // Argument 4 gives 4096 x 4096 x 4 = 67108864 bytes.
    const auto bytes = static_cast<std::size_t>(kSide) * kSide * static_cast<std::size_t>(state.range(0));
    // Both vectors are written here, so the first timed copy does not pay for untouched memory
    // pages.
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
    // The cast comes first, so the whole product is computed in 64 bits. Going down to 1k counts
    // 1048576 items an iteration, going up to 4k 16777216.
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

// ---- The peer: QImage::convertToFormat on the pairs Qt converts too, beside ours ----------------

using Clock = std::chrono::steady_clock;

// Ours and Qt's on the same 4k pixels, alternately; the iteration time is ours, the counter
// qt/ours the ratio of the total times (above 1: we are faster).
template <class D, class S>
void versusQt(benchmark::State& state, QImage::Format from, QImage::Format to) {
    const auto src = noiseMap<S>(kSide);
    BM_PixelMap<D> dst(kSide, kSide, true, true);
    // The source bytes are copied in unconverted, so the format passed as from must have the pixel
    // width of S; nothing checks it.
    QImage image(kSide, kSide, from);
    {
        BufferPin pin;
        if (src->LockPixels(pin)) {
            const std::uint8_t* data = pin.Get()->GetData();
            const std::size_t rowBytes = static_cast<std::size_t>(image.bytesPerLine());
            // Copied row by row because the two row strides may differ: QImage aligns its rows to
            // 4 bytes. The shorter stride bounds each copy, so neither buffer is overrun.
            for (std::int32_t y = 0; y < kSide; ++y)
                std::memcpy(image.scanLine(y), data + static_cast<std::size_t>(y) * src->GetBytesPerRow(),
                            std::min<std::size_t>(rowBytes, static_cast<std::size_t>(src->GetBytesPerRow())));
        }
    }
    QImage converted;
    Clock::duration ours{};
    Clock::duration theirs{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(BM_ConvertPixels(dst, *src));
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        // convertToFormat allocates its result, and the assignment frees the previous one, so Qt's
        // time includes that memory work while ours writes into a map made beforehand.
        converted = image.convertToFormat(to);
        // constBits does not detach; bits could add a deep copy to Qt's time.
        benchmark::DoNotOptimize(converted.constBits());
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        ours += t1 - t0;
        theirs += t2 - t1;
        // Takes seconds, and is reported only because these benchmarks are registered with
        // UseManualTime.
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    // Totals of 30 ms for Qt and 10 ms for ours give 3. The floor of 1e-12 avoids a division by
    // zero when no time was recorded.
    state.counters["qt/ours"] = std::chrono::duration<double>(theirs).count() /
                                std::max(1e-12, std::chrono::duration<double>(ours).count());
}

void Rgb24ToArgb32VsQt(benchmark::State& state) {
    versusQt<BM_PixelArgb32, BM_PixelRgb24>(state, QImage::Format_RGB888, QImage::Format_ARGB32);
}
void Rgb16ToArgb32VsQt(benchmark::State& state) {
    // Qt's RGB16 is 5-6-5: of ours the nearest 16-bit format is timed against it.
    versusQt<BM_PixelArgb32, BM_PixelBgra16>(state, QImage::Format_RGB16, QImage::Format_ARGB32);
}
void Argb32ToRgba32VsQt(benchmark::State& state) {
    // Qt's ARGB32 is B, G, R, A in memory on a little-endian machine: our Bgra32.
    versusQt<BM_PixelRgba32, BM_PixelBgra32>(state, QImage::Format_ARGB32, QImage::Format_RGBA8888);
}
BENCHMARK(Rgb24ToArgb32VsQt)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Rgb16ToArgb32VsQt)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Argb32ToRgba32VsQt)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- Every pair of the conversion table beside memcpy ---------------------------------------------

constexpr std::int32_t kTableSide = 2048;

// Ours on one pair, with a memcpy of the larger of the source's and the destination's bytes
// timed after each conversion (clock stopped): the counter of_memcpy is memcpy's time over
// ours, the share of memcpy's bandwidth the conversion reaches.
template <class D, class S>
void tablePair(benchmark::State& state) {
    const auto src = noiseMap<S>(kTableSide);
    BM_PixelMap<D> dst(kTableSide, kTableSide, true, true);
    // A 3-byte source and a 4-byte destination are compared with a copy of the 4-byte size.
    const auto bytes = static_cast<std::size_t>(std::max(src->GetDataSize(), dst.GetDataSize()));
    std::vector<std::uint8_t> from(bytes, 0x5A), to(bytes);
    Clock::duration ours{};
    Clock::duration copy{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(BM_ConvertPixels(dst, *src));
        benchmark::ClobberMemory();
        ours += Clock::now() - t0;
        // Keeps the memcpy out of the reported iteration time; the ratio rests on the two clocks
        // kept here.
        state.PauseTiming();
        const auto t1 = Clock::now();
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
        copy += Clock::now() - t1;
        state.ResumeTiming();
    }
    // A copy total of 2 ms against 4 ms of conversion gives 0.5.
    state.counters["of_memcpy"] = std::chrono::duration<double>(copy).count() /
                                  std::max(1e-12, std::chrono::duration<double>(ours).count());
}

// Holds no data: an empty value of it lets a function template deduce the pack of pixel types.
template <class... P>
struct PixelList {};

using Writable = PixelList<BM_PixelBgra32, BM_PixelRgba32, BM_PixelArgb32, BM_PixelGbar32, BM_PixelHsva32,
                           BM_PixelBgr24, BM_PixelRgb24, BM_PixelHsv24, BM_PixelBgra16, BM_PixelArgb16, BM_Pixel8,
                           BM_PixelGray8>;
using Readable = PixelList<BM_PixelBgra32, BM_PixelRgba32, BM_PixelArgb32, BM_PixelGbar32, BM_PixelHsva32,
                           BM_PixelBgr24, BM_PixelRgb24, BM_PixelHsv24, BM_PixelBgra16, BM_PixelArgb16, BM_Pixel8,
                           BM_PixelGray8, BM_Pixel4, BM_Pixel2, BM_Pixel1>;

// The last branch catches every type not named before it, so a format added to the lists needs its
// own branch or its benchmarks are labelled Pixel1.
template <class P>
const char* pixelName() {
    if constexpr (std::is_same_v<P, BM_PixelBgra32>) return "Bgra32";
    else if constexpr (std::is_same_v<P, BM_PixelRgba32>) return "Rgba32";
    else if constexpr (std::is_same_v<P, BM_PixelArgb32>) return "Argb32";
    else if constexpr (std::is_same_v<P, BM_PixelGbar32>) return "Gbar32";
    else if constexpr (std::is_same_v<P, BM_PixelHsva32>) return "Hsva32";
    else if constexpr (std::is_same_v<P, BM_PixelBgr24>) return "Bgr24";
    else if constexpr (std::is_same_v<P, BM_PixelRgb24>) return "Rgb24";
    else if constexpr (std::is_same_v<P, BM_PixelHsv24>) return "Hsv24";
    else if constexpr (std::is_same_v<P, BM_PixelBgra16>) return "Bgra16";
    else if constexpr (std::is_same_v<P, BM_PixelArgb16>) return "Argb16";
    else if constexpr (std::is_same_v<P, BM_Pixel8>) return "Pixel8";
    else if constexpr (std::is_same_v<P, BM_PixelGray8>) return "Gray8";
    else if constexpr (std::is_same_v<P, BM_Pixel4>) return "Pixel4";
    else if constexpr (std::is_same_v<P, BM_Pixel2>) return "Pixel2";
    else return "Pixel1";
}

template <class D, class... S>
void registerInto(PixelList<S...>) {
    // From appears in no parameter and cannot be deduced, hence the explicit operator() call in
    // the fold below. Same-type pairs are skipped at compile time: 12 x 15 less 12 leaves 168
    // benchmarks.
    const auto one = []<class From>() {
        if constexpr (!std::is_same_v<D, From>)
            benchmark::RegisterBenchmark((std::string("Table/") + pixelName<From>() + "To" + pixelName<D>()).c_str(),
                                         &tablePair<D, From>)
                ->Unit(benchmark::kMillisecond);
    };
    (one.template operator()<S>(), ...);
}

template <class... D>
void registerTable(PixelList<D...>) {
    (registerInto<D>(Readable{}), ...);
}

// The variable exists for its initialiser, which runs the registration before main, in time for
// the library to list and filter the table.
const bool kTableRegistered = [] {
    registerTable(Writable{});
    return true;
}();

}  // namespace
