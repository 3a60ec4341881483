#pragma once
// Times ours and a peer in every iteration, in turn, so that both see the same state of the
// machine (another process, the processor's clock): the counter `ratioName` is the ratio of
// their total times (ours / theirs), the iteration time is ours. Which side goes first changes every
// iteration, so that neither always meets the caches as the other left them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

// Times ours and a peer in turn, with `resetOurs` run untimed after each run of ours (an undo
// that puts back the state ours starts from). The counters ours_ms and theirs_ms are each side's
// mean time.
template <class Ours, class Reset, class Theirs>
void TimeInTurnResetting(benchmark::State& state, const char* ratioName, Ours&& runOurs, Reset&& resetOurs,
                         Theirs&& runTheirs) {
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{};
    Clock::duration theirs{};
    bool oursFirst = true;
    const auto timeOurs = [&] {
        const auto t0 = Clock::now();
        runOurs();
        const auto time = Clock::now() - t0;
        ours += time;
        resetOurs();
        return time;
    };
    const auto timeTheirs = [&] {
        const auto t0 = Clock::now();
        runTheirs();
        theirs += Clock::now() - t0;
    };
    for (auto _ : state) {
        Clock::duration time{};
        if (oursFirst) {
            time = timeOurs();
            timeTheirs();
        } else {
            timeTheirs();
            time = timeOurs();
        }
        oursFirst = !oursFirst;
        state.SetIterationTime(std::chrono::duration<double>(time).count());
    }
    const double oursSeconds = std::chrono::duration<double>(ours).count();
    const double theirsSeconds = std::chrono::duration<double>(theirs).count();
    const auto runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters[ratioName] = oursSeconds / std::max(1e-12, theirsSeconds);
    state.counters["ours_ms"] = 1e3 * oursSeconds / runs;
    state.counters["theirs_ms"] = 1e3 * theirsSeconds / runs;
}

// TimeInTurn with nothing to put back between runs.
template <class Ours, class Theirs>
void TimeInTurn(benchmark::State& state, const char* ratioName, Ours&& runOurs, Theirs&& runTheirs) {
    TimeInTurnResetting(state, ratioName, runOurs, [] {}, runTheirs);
}
