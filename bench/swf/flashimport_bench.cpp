// Importing a long movie into a scene as the Flash import does: 1,000 frames of 50 filled
// polygons moving on circles (written by tests/swf/import/fixtures/make-bench-movie.py, not
// by our writer). Beside it, the bare read of the same bytes, which every import pays first:
// the conversion should cost at most a few reads.
#include "swf/import/FL_FlashImport.h"

#include "swf/flaMovie.h"
#include "swf/flaRead.h"

#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_MessageHandlerScope.h"

#include "tests/support/ScratchProject.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace flash_import_bench {

const std::vector<std::uint8_t>& movieBytes() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::ifstream in(PV_BENCH_FLASH_MOVIE, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

class QuietMessages : public UT_MessageHandler {
public:
    int ShowMessage(UT_MessageKind, const UT_String&, const UT_String&, const UT_String&, const UT_String&,
                    const UT_String&) override {
        return 0;
    }
};

void BM_FlashImportRead(benchmark::State& state) {
    const std::vector<std::uint8_t>& bytes = movieBytes();
    if (bytes.empty()) {
        state.SkipWithError("the benchmark movie is missing");
        return;
    }
    for (auto _ : state) {
        flaMovie movie;
        const bool read = movie.ImportMemory(bytes.data(), static_cast<std::int32_t>(bytes.size()), nullptr);
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_FlashImportRead)->Unit(benchmark::kMillisecond);

// The read and the conversion into a fresh project's scene (the project is made outside the
// timing).
void BM_FlashImport(benchmark::State& state) {
    const std::vector<std::uint8_t>& bytes = movieBytes();
    if (bytes.empty()) {
        state.SkipWithError("the benchmark movie is missing");
        return;
    }
    test_support::RegisterProjectTypes();
    QuietMessages messages;
    UT_MessageHandlerScope scope(&messages);
    for (auto _ : state) {
        state.PauseTiming();
        auto project = std::make_unique<CAnimationSetObj>();
        project->CreateDefaultPalette();
        project->CreateBaseScene(u"Scene 1");
        SetCurrentAnimationSet(project.get());
        state.ResumeTiming();
        FL_FlashImport import(u"bench.swf", *project->GetScene(1), nullptr);
        std::unique_ptr<flaMovie> movie =
            import.ReadMovie(PL_FileSpec(), bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        const FL_ImportResult result = import.Convert(*movie);
        benchmark::DoNotOptimize(result.levelIds.data());
        state.PauseTiming();
        SetCurrentAnimationSet(nullptr);
        project.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FlashImport)->Unit(benchmark::kMillisecond);

}  // namespace flash_import_bench
