#!/bin/sh
# Counts a benchmark's instructions with callgrind:
#   scripts/callgrind-bench.sh <benchmark program> <filter> [function pattern to count within] [output file]
# e.g. scripts/callgrind-bench.sh build/release/bin/bench_functions 'BM_Spline$' '*RunFunctions*'
# One iteration of each benchmark the filter selects is run. Valgrind 3.19 cannot run RDTSCP,
# which a library that FFmpeg links (libhwy) runs while it loads on some processors: a small
# stand-in for its two timer functions, built here once, is preloaded.
set -eu
program=$1
filter=$2
pattern=${3:-}
out=${4:-callgrind.out}
shim_dir=${TMPDIR:-/tmp}/pv-callgrind-shim
shim=$shim_dir/libhwytimer.so
if [ ! -f "$shim" ]; then
    mkdir -p "$shim_dir"
    cat > "$shim_dir/shim.cpp" <<'CPP'
#include <cstdint>
namespace hwy::platform {
__attribute__((visibility("default"))) std::uint64_t TimerResolution() { return 1; }
__attribute__((visibility("default"))) double InvariantTicksPerSecond() { return 1e9; }
}
CPP
    echo 'HWY_0 { global: *; };' > "$shim_dir/shim.map"
    c++ -O2 -shared -fPIC -Wl,--version-script="$shim_dir/shim.map" "$shim_dir/shim.cpp" -o "$shim"
fi
set -- --tool=callgrind --callgrind-out-file="$out"
[ -n "$pattern" ] && set -- "$@" --toggle-collect="$pattern"
LD_PRELOAD=$shim valgrind "$@" "$program" --benchmark_filter="$filter" --benchmark_min_time=0.00001
callgrind_annotate "$out" | sed -n '/PROGRAM TOTALS/,$p' | head -25
