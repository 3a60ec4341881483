#!/usr/bin/env bash
# Builds the sound tests with ThreadSanitizer and runs the tests whose players work on their own
# threads; any report fails the run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/build-env.sh"
build="$root/build/tsan"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPV_TSAN=ON -DPV_BUILD_BENCH=OFF
cmake --build "$build" --target sound_tests -- ${PV_TSAN_JOBS:+-j "$PV_TSAN_JOBS"}
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/scripts/tsan.supp"
"$build/bin/sound_tests" --gtest_brief=1 --gtest_filter='SoundPlayers.*:SceneMixers.*'
