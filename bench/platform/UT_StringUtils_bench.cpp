/*
 * Times UTF-8 decoding and encoding over the same mixed text, which is built before the timed
 * loop; the result of each conversion is kept alive so the work cannot be optimised away.
 */
#include "platform/UT_StringUtils.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr std::size_t kTextBytes = 64 * 1024;

// About 64 KiB of names and notes as the program stores them: mostly ASCII, with accented
// letters, symbols and characters outside the basic plane.
std::string MixedText() {
    static const char* const kPieces[] = {"Scene 12 ", "caf\xC3\xA9 ", "\xE2\x82\xAC 5 ", "Zeichnung ",
                                          "\xE6\x97\xA5\xE6\x9C\xAC ", "\xF0\x9F\x8E\xAC ", "layer_3/"};
    std::string text;
    // Only whole pieces are added, so no multi-byte character is cut: 1,285 rounds of 51 bytes
    // give 65,535, and one more piece ends the text at 65,544.
    for (std::size_t i = 0; text.size() < kTextBytes; ++i) text += kPieces[i % std::size(kPieces)];
    return text;
}

void BM_Utf8Decode(benchmark::State& state) {
    const std::string text = MixedText();
    for (auto _ : state) benchmark::DoNotOptimize(UT_WStringFromCString(text.c_str()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_Utf8Decode);

void BM_Utf8Encode(benchmark::State& state) {
    const std::string text = MixedText();
    const UT_String wide = UT_WStringFromCString(text.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(UT_CStringFromWString(wide));
    // Counts UTF-8 bytes, not wide units, so this rate compares directly with the decoder's.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_Utf8Encode);

}  // namespace
