#!/usr/bin/env bash
# The Flash movie a walk exported, judged by third-party readers: the npm parser (swf-parser)
# parses it with no exception and finds the frame count, stage and rate; the Ruffle player (npm,
# in headless Chromium over a page served on 127.0.0.1) reports the frame count with no warning
# or error on the console, and its picture of the movie held at its start differs from our own
# render of frame 1 in at most the given share of pixels at an ImageMagick fuzz of 10%.
# The npm packages are those the SWF library's checks lock (tests/swf/thirdparty), installed
# into the work folder with npm ci; the pages are the Flash export checks' (tests/export/thirdparty).
# Usage: flash_readers.sh MOVIE FRAMES WIDTH HEIGHT RATE OUR_FRAME_1.png SHARE WORK
# Exit 77 with the reason when a tool is missing (scripts/packages.txt brings them) or the npm
# packages cannot be installed.
set -euo pipefail
movie="$1" frames="$2" width="$3" height="$4" rate="$5" ours="$6" share="$7" work="$8"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
locked="$root/tests/swf/thirdparty"
pages="$root/tests/export/thirdparty"

for tool in node npm chromium python3 compare convert; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done
mkdir -p "$work/npm" "$work/serve"
# The packages are kept between runs beside the build's other test artifacts when asked to.
cache="${PV_WALK_NPM_CACHE:-$work/npm}"
mkdir -p "$cache"
if ! cmp -s "$locked/package-lock.json" "$cache/package-lock.json" || [ ! -d "$cache/node_modules" ]; then
    cp "$locked/package.json" "$locked/package-lock.json" "$cache/"
    if ! (cd "$cache" && timeout 600 npm ci --no-audit --no-fund --loglevel=error); then
        rm -rf "$cache/node_modules" "$cache/package-lock.json"
        echo "skipped: the npm packages (swf-parser, @ruffle-rs/ruffle) could not be installed"
        exit 77
    fi
fi
cp "$pages/flash-export-check.mjs" "$cache/"

echo "== swf-parser"
node "$cache/flash-export-check.mjs" "$frames" "$width" "$height" "$rate" "$movie"

echo "== Ruffle in headless Chromium"
cp "$movie" "$work/serve/movie.swf"
sed "s/width:320px;height:240px/width:${width}px;height:${height}px/" "$pages/flash-export-check.html" \
    >"$work/serve/check.html"
ln -sfn "$cache/node_modules/@ruffle-rs/ruffle" "$work/serve/ruffle"
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
timeout 600 python3 -m http.server --bind 127.0.0.1 "$port" --directory "$work/serve" >"$work/http.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
python3 - "$port" <<'PY'
import socket, sys, time
deadline = time.monotonic() + 30
while True:
    try:
        socket.create_connection(("127.0.0.1", int(sys.argv[1])), 1).close()
        break
    except OSError:
        if time.monotonic() > deadline:
            sys.exit("the page server did not start")
        time.sleep(0.05)
PY

for budget in 20000 60000; do
    timeout 180 chromium --headless --no-sandbox --disable-gpu --no-first-run --user-data-dir="$work/chromium" \
        --enable-logging=stderr --v=0 --virtual-time-budget="$budget" --dump-dom \
        "http://127.0.0.1:$port/check.html?movie=movie.swf" >"$work/ruffle.dom" 2>"$work/ruffle.log" || true
    grep -q '<pre id="result">{' "$work/ruffle.dom" && break
done
python3 - "$work/ruffle.dom" "$work/ruffle.log" "$frames" <<'PY'
import html, json, re, sys
dom, log, frames = sys.argv[1:]
page = open(dom, encoding="utf-8", errors="replace").read()
found = re.search(r'<pre id="result">(.*?)</pre>', page, re.S)
if not found or found.group(1) == "pending":
    sys.exit("Ruffle reported nothing")
result = json.loads(html.unescape(found.group(1)))
meta = result["metadata"] or {}
problems = [] if meta.get("numFrames") == int(frames) else [f"numFrames {meta.get('numFrames')} (expected {frames})"]
bad = [line for line in result["console"] if re.search(r"\b(WARN|ERROR)", line)]
bad += [line for line in open(log, encoding="utf-8", errors="replace") if re.search(r":(WARNING|ERROR):CONSOLE", line)]
problems += [f"console: {line.strip()}" for line in bad]
print(f"Ruffle: numFrames {meta.get('numFrames')}, {json.dumps(meta)}")
if problems:
    sys.exit("Ruffle: " + "; ".join(problems))
PY

# The player is paused once the movie has loaded; a loaded machine can let it run a frame or
# two first, which in this scene still shows drawing 1. Up to three tries.
allowed="$(python3 -c "print(int($width * $height * $share))")"
convert "$ours" -alpha off "$work/ours.png"
for attempt in 1 2 3; do
    rm -f "$work/ruffle-full.png"
    timeout 180 chromium --headless --no-sandbox --disable-gpu --no-first-run --user-data-dir="$work/chromium" \
        --hide-scrollbars --window-size="$width,$height" --virtual-time-budget=20000 \
        --screenshot="$work/ruffle-full.png" "http://127.0.0.1:$port/check.html?movie=movie.swf&hold=1" \
        >"$work/ruffle-shot.log" 2>&1 || true
    [ -s "$work/ruffle-full.png" ] || continue
    convert "$work/ruffle-full.png" -crop "${width}x${height}+0+0" +repage -alpha off "$work/ruffle.png"
    differing="$(compare -metric AE -fuzz 10% "$work/ruffle.png" "$work/ours.png" "$work/ruffle-diff.png" 2>&1 || true)"
    echo "Ruffle's frame, try $attempt: $differing of $((width * height)) pixels differ from our render (at most $allowed)"
    if [[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le "$allowed" ]; then
        exit 0
    fi
done
exit 1
