#!/usr/bin/env bash
# Checks that ./fuzz.sh stays buildable without building it: configures the fuzz build (clang,
# the fuzz targets' flags) and parses every source its fuzz targets compile, templates
# instantiated, with no code generated. It catches what clang alone rejects (the sanitizer
# build compiles with gcc) at a small part of the cost of that build.
#   scripts/fuzz-syntax-check.sh [jobs]     jobs: sources parsed at once (default: the cores)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${1:-$(nproc)}"
build="$root/build/fuzz-syntax"
if ! command -v clang++-14 >/dev/null; then
    echo "fuzz-syntax-check: clang++-14 is not installed (scripts/packages.txt lists clang-14)" >&2
    exit 1
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DPV_FUZZ=ON >/dev/null
python3 "$root/scripts/syntax-check.py" "$build" fuzz_all --jobs "$jobs"
