#!/bin/sh
# Runs one test program on an X display of its own when the suite runs on a display at all:
# test programs run side by side, and on a shared display one program's windows would take the
# keyboard focus from another's. Without a display, or without Xvfb, the program runs as it is.
# Either way the program gets a private runtime folder (as a desktop session gives one) and no
# shader cache of Mesa's, so that neither fills the test's output with warnings.
folder=$(mktemp -d "${TMPDIR:-/tmp}/pv-display-XXXXXX") || exec "$@"
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    mkdir -m 700 "$folder/run" && XDG_RUNTIME_DIR="$folder/run" && export XDG_RUNTIME_DIR
fi
MESA_SHADER_CACHE_DISABLE=true
export MESA_SHADER_CACHE_DISABLE

run_and_clean() {
    "$@"
    status=$?
    rm -rf "$folder"
    exit "$status"
}

if [ -z "${DISPLAY:-}" ] || ! command -v Xvfb >/dev/null 2>&1; then
    run_and_clean "$@"
fi
# "-displayfd 1" picks a free display and writes its number once the server accepts clients;
# "-noreset" keeps it up between the test's applications (a server resets when its last client
# leaves, and one connecting meanwhile is refused).
Xvfb -displayfd 1 -screen 0 1920x1080x24 -nolisten tcp -noreset >"$folder/number" 2>"$folder/log" &
server=$!
tries=0
while [ ! -s "$folder/number" ] && kill -0 "$server" 2>/dev/null && [ "$tries" -lt 200 ]; do
    sleep 0.05
    tries=$((tries + 1))
done
number=$(tr -d '[:space:]' <"$folder/number")
if [ -z "$number" ]; then
    # No server of our own: the shared display is still better than none.
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    run_and_clean "$@"
fi
DISPLAY=":$number" "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$folder"
exit "$status"
