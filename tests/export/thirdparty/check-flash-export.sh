#!/usr/bin/env bash
# Exports a project through the Flash exporter and has third-party readers read the movie:
# the npm parser (swf-parser) must parse it with no exception and find 24 frames at 12 per
# second on a 6400 x 4800 twips stage; FFmpeg's ffprobe must read its stream sound as
# adpcm_swf; the Ruffle player (npm, in headless Chromium over a page served on 127.0.0.1)
# must report 24 frames with no warning or error on the console, and its picture of the
# movie held near its start may differ from our own software rendering of the frame it shows
# in at most 2% of the pixels at an ImageMagick fuzz of 10%. The npm packages are those the SWF library's
# checks lock (tests/swf/thirdparty). Ruffle's screenshot is kept in the work folder.
# Usage: check-flash-export.sh <flash_export_movie program> <this folder> <SWF checks folder> <work folder>
# Exit 77 (a skipped test) when a tool is missing (scripts/packages.txt brings them) or when the
# npm packages cannot be installed.
set -euo pipefail
writer="$1"
here="$2"
swfchecks="$3"
work="$4"
readonly frames=24 width=320 height=240 rate=12

for tool in node npm chromium python3 compare convert ffprobe; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done

mkdir -p "$work/npm" "$work/serve"
if ! cmp -s "$swfchecks/package-lock.json" "$work/npm/package-lock.json" || [ ! -d "$work/npm/node_modules" ]; then
    cp "$swfchecks/package.json" "$swfchecks/package-lock.json" "$work/npm/"
    if ! (cd "$work/npm" && timeout 600 npm ci --no-audit --no-fund --loglevel=error); then
        rm -rf "$work/npm/node_modules" "$work/npm/package-lock.json"
        echo "skipped: the npm packages could not be installed"
        exit 77
    fi
fi
cp "$here/flash-export-check.mjs" "$work/npm/"

rm -f "$work/serve/"*.swf "$work/serve/"*.png "$work/serve/"*.txt
"$writer" "$work/serve"
movie="$work/serve/flash-export.swf"
if [ "$(head -c 3 "$movie")" != "FWS" ]; then
    echo "flash-export.swf: not an uncompressed movie"
    exit 1
fi

echo "== swf-parser"
node "$work/npm/flash-export-check.mjs" "$frames" "$width" "$height" "$rate" "$movie"

echo "== ffprobe"
probe="$(ffprobe -v error -select_streams a:0 -show_entries stream=codec_name -of csv=p=0 "$movie")"
echo "flash-export.swf: sound $probe"
if [ "$probe" != "adpcm_swf" ]; then
    echo "flash-export.swf: expected the stream sound as adpcm_swf"
    exit 1
fi

echo "== Ruffle in headless Chromium"
cp "$here/flash-export-check.html" "$work/serve/"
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
for budget in 20000 60000; do
    rm -rf "$work/chromium"  # a profile kept from an earlier run can leave the player's page blank
    timeout 180 chromium --headless --no-sandbox --disable-gpu --no-first-run --user-data-dir="$work/chromium" \
        --enable-logging=stderr --v=0 --virtual-time-budget="$budget" --dump-dom \
        "http://127.0.0.1:$port/flash-export-check.html?movie=flash-export.swf" >"$work/flash-export.dom" \
        2>"$work/flash-export.log" || true
    grep -q '<pre id="result">{' "$work/flash-export.dom" && break
done
python3 - "$work/flash-export.dom" "$work/flash-export.log" "$frames" "$width" "$height" "$rate" <<'PY' || status=1
import html, json, re, sys
dom, log, frames, width, height, rate = sys.argv[1:]
page = open(dom, encoding="utf-8", errors="replace").read()
found = re.search(r'<pre id="result">(.*?)</pre>', page, re.S)
if not found or found.group(1) == "pending":
    sys.exit("flash-export.swf: Ruffle reported nothing")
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
print(f"flash-export.swf: {json.dumps(meta)}")
if problems:
    sys.exit("flash-export.swf: " + "; ".join(problems))
PY

# Ruffle's picture of the held movie beside our own rendering of each frame. The player is
# paused once its stage first shows a picture (paused at the load, it can be held before it drew
# its first frame), but a loaded machine can let it run a few frames first, so
# the picture is matched against the frame it is closest to. A blank or misdrawn stage matches
# none of them (both squares are inside the field in every frame). Up to three tries.
allowed=$((width * height * 2 / 100))
for frame in $(seq -f "%02g" 1 "$frames"); do
    convert "$work/serve/flash-export-ours-$frame.png" -alpha off "$work/flash-export-ours-$frame.png"
done
matched=0
for attempt in 1 2 3; do
    rm -f "$work/flash-export-ruffle-full.png"
    rm -rf "$work/chromium"  # a profile kept from an earlier run can leave the player's page blank
    timeout 180 chromium --headless --no-sandbox --disable-gpu --no-first-run --user-data-dir="$work/chromium" \
        --hide-scrollbars --window-size="$width,$height" --virtual-time-budget=20000 \
        --screenshot="$work/flash-export-ruffle-full.png" \
        "http://127.0.0.1:$port/flash-export-check.html?movie=flash-export.swf&hold=drawn" >"$work/flash-export-shot.log" 2>&1 || true
    [ -s "$work/flash-export-ruffle-full.png" ] || continue
    convert "$work/flash-export-ruffle-full.png" -crop "${width}x${height}+0+0" +repage -alpha off "$work/flash-export-ruffle.png"
    best="" best_frame=""
    for frame in $(seq -f "%02g" 1 "$frames"); do
        differing="$(compare -metric AE -fuzz 10% "$work/flash-export-ruffle.png" "$work/flash-export-ours-$frame.png" \
            null: 2>&1 || true)"
        [[ "$differing" =~ ^[0-9]+$ ]] || continue
        if [ -z "$best" ] || [ "$differing" -lt "$best" ]; then
            best="$differing"
            best_frame="$frame"
        fi
    done
    echo "flash-export.swf, try $attempt: closest to our frame ${best_frame:-none}, ${best:-all} of $((width * height)) pixels differ (at most $allowed)"
    if [ -n "$best" ] && [ "$best" -le "$allowed" ]; then
        compare -fuzz 10% "$work/flash-export-ruffle.png" "$work/flash-export-ours-$best_frame.png" \
            "$work/flash-export-diff.png" 2>/dev/null || true
        matched=1
        break
    fi
done
[ "$matched" = 1 ] || status=1
exit "$status"
