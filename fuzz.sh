#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) and
# runs one or all of them.
#   ./fuzz.sh [target] [seconds]     target: a name under fuzz/ (default: all), seconds: per target (default 60)
# The XML readers' targets take inputs up to 64 KB (their .options files), room for the deep
# nesting their mutator builds.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
target="${1:-all}"
seconds="${2:-60}"
"$root/scripts/install-deps.sh" "$root/scripts/packages.txt" "$root/scripts/fuzz-packages.txt"
source "$root/scripts/build-env.sh"
build="$root/build/fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DPV_FUZZ=ON
cmake --build "$build" --target fuzz_all
cd "$build/fuzz"
targets=()
if [ "$target" = all ]; then
    for exe in fuzz_*; do [ "$exe" = fuzz_all ] || [ ! -x "$exe" ] || targets+=("${exe#fuzz_}"); done
else
    targets=("$target")
fi
status=0
for t in "${targets[@]}"; do
    corpus_seed="$(find "$root/fuzz" -type d -path "*/corpus/$t" | head -n 1)"
    work="$build/fuzz/corpus-$t"
    mkdir -p "$work"
    echo "== fuzzing $t for ${seconds}s"
    args=("$work")
    [ -z "$corpus_seed" ] || args+=("$corpus_seed")
    # Flags of the target's own, one line beside its corpus folder (fuzz/<folder>/<target>.options).
    options=()
    if [ -n "$corpus_seed" ] && [ -f "$corpus_seed/../../$t.options" ]; then
        read -r -a options < "$corpus_seed/../../$t.options"
    fi
    "./fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 "${options[@]}" "${args[@]}" || status=1
done
exit $status
