// An Illustrator body of 12,000 and of 100,000 closed, filled four-point paths, parsed with
// the reader's actions collecting every path, and scanned into tokens alone. Beside it,
// Ghostscript rendering the same paths, written as PostScript, to its null device. Goal: the
// parse under the Ghostscript time, and linear in the number of paths. Without Ghostscript on
// the path the peer is skipped.
#include "import/illustrator/IM_IllustratorAi.h"

#include "scene/AS_CellIterator.h"

#include "bench/import/GhostscriptNullDevice.h"

#include <benchmark/benchmark.h>

#include <QDir>

#include <string>

namespace illustrator_parse_bench {

// Path i: a small square on a grid of the page, its own grey.
std::string Body(int paths) {
    std::string body;
    body.reserve(static_cast<std::size_t>(paths) * 80);
    for (int i = 0; i < paths; ++i) {
        const int x = 20 + (i % 100) * 5;
        const int y = 20 + (i / 100) % 150 * 5;
        body += std::to_string((i % 10) / 10.0).substr(0, 3) + " g\n";
        body += std::to_string(x) + " " + std::to_string(y) + " m\n";
        body += std::to_string(x + 4) + " " + std::to_string(y) + " l\n";
        body += std::to_string(x + 4) + " " + std::to_string(y + 4) + " l\n";
        body += std::to_string(x) + " " + std::to_string(y + 4) + " l\nf\n";
    }
    body += "%%PageTrailer\n";
    return body;
}

std::string PostScript(int paths) {
    std::string text = "%!PS\n";
    for (int i = 0; i < paths; ++i) {
        const int x = 20 + (i % 100) * 5;
        const int y = 20 + (i / 100) % 150 * 5;
        text += std::to_string((i % 10) / 10.0).substr(0, 3) + " setgray " + std::to_string(x) + " " +
                std::to_string(y) + " moveto 4 0 rlineto 0 4 rlineto -4 0 rlineto closepath fill\n";
    }
    text += "showpage\n";
    return text;
}

void BM_IllustratorParse(benchmark::State& state) {
    const std::string body = Body(static_cast<int>(state.range(0)));
    IM_IllustratorAi reader(AS_CellIterator(), {}, nullptr);
    for (auto _ : state) {
        const std::int32_t result = reader.ReadBody(PL_FileSpec(), body);
        if (result != 0 || reader.GetPathList().size() != static_cast<std::size_t>(state.range(0)))
            state.SkipWithError("the body was not read whole");
        benchmark::DoNotOptimize(reader.GetPathList().size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_IllustratorParse)->Arg(12000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The token scanner alone over the same body: its share of the parse.
void BM_IllustratorScan(benchmark::State& state) {
    const std::string body = Body(static_cast<int>(state.range(0)));
    IM_AiScanner scanner;
    for (auto _ : state) {
        scanner.RestartOnText(body, false);
        IM_AiToken token;
        std::size_t tokens = 0;
        while (scanner.Next(token) != kAiEndOfInput) ++tokens;
        benchmark::DoNotOptimize(tokens);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_IllustratorScan)->Arg(12000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_GhostscriptNullDevice(benchmark::State& state) {
    RunGhostscriptNullDevice(state, PostScript(static_cast<int>(state.range(0))));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GhostscriptNullDevice)->Arg(12000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace illustrator_parse_bench
