#!/usr/bin/env bash
# Writes the sample movies and has two third-party readers read them: the npm parser
# (swf-parser) must parse every sample with the right header, and the Ruffle player (npm, run in
# headless Chromium over a page served on 127.0.0.1) must report, for the two three-frame
# movies, the frame count, size and rate with no warning or error on the page's console. The
# four-shape movie must parse with the shape record counts we wrote, play with a clean console,
# and Ruffle's picture of it may differ from our own QPainter drawing in at most 2% of the
# pixels at an ImageMagick fuzz of 10%.
# Usage: check-third-party-readers.sh <swf_sample_movies program> <this folder> <work folder>
# Exit 77 (a skipped test) when node, npm, chromium or python3 is missing (scripts/packages.txt
# brings them), or when the npm packages cannot be installed.
set -euo pipefail
writer="$1"
here="$2"
work="$3"
readonly frames=3 width=320 height=240 rate=12

for tool in node npm chromium python3 compare convert; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done

mkdir -p "$work/npm" "$work/serve"
# The readers come from npm at the versions of the lock file, installed once per lock file.
if ! cmp -s "$here/package-lock.json" "$work/npm/package-lock.json" || [ ! -d "$work/npm/node_modules" ]; then
    cp "$here/package.json" "$here/package-lock.json" "$work/npm/"
    if ! (cd "$work/npm" && timeout 600 npm ci --no-audit --no-fund --loglevel=error); then
        # Without the registry (an offline machine) the readers cannot be had: not a fault of ours.
        rm -rf "$work/npm/node_modules" "$work/npm/package-lock.json"
        echo "skipped: the npm packages could not be installed"
        exit 77
    fi
fi
cp "$here/swf-parser-check.mjs" "$here/swf-shapes-check.mjs" "$work/npm/"

rm -f "$work/serve/"*.swf
"$writer" "$work/serve"

echo "== swf-parser"
node "$work/npm/swf-parser-check.mjs" "$frames" "$width" "$height" "$rate" \
    "$work/serve/three-fws.swf" "$work/serve/three-cws.swf" "$work/serve/sprite-sound.swf"
node "$work/npm/swf-shapes-check.mjs" "$work/serve/four-shapes.swf" 5,5,5,3

echo "== Ruffle in headless Chromium"
cp "$here/ruffle-check.html" "$work/serve/"
ln -sfn "$work/npm/node_modules/@ruffle-rs/ruffle" "$work/serve/ruffle"
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
timeout 300 python3 -m http.server --bind 127.0.0.1 "$port" --directory "$work/serve" >"$work/http.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null && break
    sleep 0.1
done

status=0
check_movie() {
    local movie="$1" movieFrames="$2"
    # A slow machine may need more of the page's virtual time to load the player.
    for budget in 20000 60000; do
        timeout 180 chromium --headless --no-sandbox --disable-gpu --no-first-run --user-data-dir="$work/chromium" \
            --enable-logging=stderr --v=0 --virtual-time-budget="$budget" --dump-dom \
            "http://127.0.0.1:$port/ruffle-check.html?movie=$movie" >"$work/$movie.dom" 2>"$work/$movie.log" || true
        grep -q '<pre id="result">{' "$work/$movie.dom" && break
    done
    python3 - "$work/$movie.dom" "$work/$movie.log" "$movie" "$movieFrames" "$width" "$height" "$rate" <<'PY' || status=1
import html, json, re, sys
dom, log, movie, frames, width, height, rate = sys.argv[1:]
page = open(dom, encoding="utf-8", errors="replace").read()
found = re.search(r'<pre id="result">(.*?)</pre>', page, re.S)
if not found or found.group(1) == "pending":
    sys.exit(f"{movie}: Ruffle reported nothing")
result = json.loads(html.unescape(found.group(1)))
meta = result["metadata"] or {}
problems = []
for key, want in (("numFrames", frames), ("width", width), ("height", height), ("frameRate", rate)):
    if meta.get(key) is None or float(meta[key]) != float(want):
        problems.append(f"{key} {meta.get(key)} (expected {want})")
bad = [line for line in result["console"] if re.search(r"\b(WARN|ERROR)", line)]
bad += [line for line in open(log, encoding="utf-8", errors="replace")
        if re.search(r":(WARNING|ERROR):CONSOLE", line)]
problems += [f"console: {line.strip()}" for line in bad]
print(f"{movie}: {json.dumps(meta)}")
if problems:
    sys.exit(f"{movie}: " + "; ".join(problems))
PY
}
check_movie three-fws.swf "$frames"
check_movie three-cws.swf "$frames"
check_movie four-shapes.swf 1

# Ruffle's picture of the four shapes beside our own drawing of the same paths.
timeout 180 chromium --headless --no-sandbox --disable-gpu --no-first-run --user-data-dir="$work/chromium" \
    --hide-scrollbars --window-size="$width,$height" --virtual-time-budget=20000 \
    --screenshot="$work/four-shapes-ruffle-full.png" \
    "http://127.0.0.1:$port/ruffle-check.html?movie=four-shapes.swf" >"$work/four-shapes-shot.log" 2>&1 || true
if [ ! -s "$work/four-shapes-ruffle-full.png" ]; then
    echo "four-shapes.swf: no screenshot"
    exit 1
fi
convert "$work/four-shapes-ruffle-full.png" -crop "${width}x${height}+0+0" +repage -alpha off "$work/four-shapes-ruffle.png"
convert "$work/serve/four-shapes-ours.png" -alpha off "$work/four-shapes-ours.png"
differing="$(compare -metric AE -fuzz 10% "$work/four-shapes-ruffle.png" "$work/four-shapes-ours.png" "$work/four-shapes-diff.png" 2>&1 >/dev/null || true)"
allowed=$((width * height * 2 / 100))
echo "four-shapes.swf: $differing of $((width * height)) pixels differ (at most $allowed)"
if ! [[ "$differing" =~ ^[0-9]+$ ]] || [ "$differing" -gt "$allowed" ]; then
    status=1
fi
exit "$status"
