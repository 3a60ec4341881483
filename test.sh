#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer test build and runs every test under a virtual display.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$root/build/test"
started=$SECONDS
step_times=()
step() {  # step NAME COMMAND...: runs the command and notes how long it took, also when it fails
    local name="$1" begin=$SECONDS status=0
    shift
    "$@" || status=$?
    step_times+=("$(printf '%-8s %5d s' "$name" $((SECONDS - begin)))$( ((status == 0)) || echo "  (failed, status $status)")")
    return "$status"
}
# Where the time went, also when a step fails.
report() {
    local status=$?
    echo "== time per step"
    printf '%s\n' "${step_times[@]}"
    echo "total    $((SECONDS - started)) s"
    if [[ -f "$build/.ninja_log" ]]; then
        echo "== the build"
        python3 "$root/scripts/build-report.py" "$build" --top 5 || true
    fi
    exit "$status"
}
trap report EXIT

step install "$root/scripts/install-deps.sh"
source "$root/scripts/build-env.sh"
step cmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPV_SANITIZE=ON -DPV_BUILD_BENCH=ON
step build cmake --build "$build"
# As many tests at once as there are cores, and as fit in memory: a sanitizer test program
# with its display takes up to about 1.5 GB.
jobs=$(nproc)
available_kb=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo)
by_memory=$((available_kb / (1536 * 1024)))
((by_memory < jobs)) && jobs=$by_memory
((jobs < 1)) && jobs=1
cd "$build"
step tests xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --output-on-failure --no-tests=error -j "$jobs" --timeout 600
