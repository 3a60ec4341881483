#!/usr/bin/env bash
# Installs what is missing, builds the program alone (Release; no tests, no benchmarks) and starts it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/scripts/install-deps.sh"
source "$root/scripts/build-env.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPV_BUILD_TESTS=OFF -DPV_BUILD_BENCH=OFF
cmake --build "$build" --target plumvale-animation
exec "$root/scripts/start-program.sh" "$build/bin/plumvale-animation" "$@"
