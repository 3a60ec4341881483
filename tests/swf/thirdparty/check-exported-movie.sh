#!/usr/bin/env bash
# Exports a scene as a Flash movie (uncompressed and compressed) and has two third-party
# readers read it: the npm parser (swf-parser) must find 24 frames at 12 per second, a
# 6400 x 4800 twips stage and one DefineSprite in both files; the Ruffle player (npm, in
# headless Chromium over a page served on 127.0.0.1) must report 24 frames with no warning or
# error on the console, and its picture may differ from our own off-screen rendering of the
# scene's first frame in at most 2% of the pixels at an ImageMagick fuzz of 10%. Ruffle's
# screenshot is kept in the work folder.
# Usage: check-exported-movie.sh <swf_export_movie program> <this folder> <work folder>
# Exit 77 (a skipped test) when a tool is missing (scripts/packages.txt brings them) or when the
# npm packages cannot be installed.
set -euo pipefail
writer="$1"
here="$2"
work="$3"
readonly frames=24 width=320 height=240 rate=12

for tool in node npm chromium python3 compare convert; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done

mkdir -p "$work/npm" "$work/serve"
if ! cmp -s "$here/package-lock.json" "$work/npm/package-lock.json" || [ ! -d "$work/npm/node_modules" ]; then
    cp "$here/package.json" "$here/package-lock.json" "$work/npm/"
    if ! (cd "$work/npm" && timeout 600 npm ci --no-audit --no-fund --loglevel=error); then
        rm -rf "$work/npm/node_modules" "$work/npm/package-lock.json"
        echo "skipped: the npm packages could not be installed"
        exit 77
    fi
fi
cp "$here/swf-export-check.mjs" "$work/npm/"

rm -f "$work/serve/"*.swf "$work/serve/"*.png
"$writer" "$work/serve"

echo "== swf-parser"
node "$work/npm/swf-export-check.mjs" "$frames" "$width" "$height" "$rate" \
    "$work/serve/export-fws.swf" "$work/serve/export-cws.swf"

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
for movie in export-fws.swf export-cws.swf; do
    for budget in 20000 60000; do
        timeout 180 chromium --headless --no-sandbox --disable-gpu --no-first-run --user-data-dir="$work/chromium" \
            --enable-logging=stderr --v=0 --virtual-time-budget="$budget" --dump-dom \
            "http://127.0.0.1:$port/ruffle-check.html?movie=$movie" >"$work/$movie.dom" 2>"$work/$movie.log" || true
        grep -q '<pre id="result">{' "$work/$movie.dom" && break
    done
    python3 - "$work/$movie.dom" "$work/$movie.log" "$movie" "$frames" "$width" "$height" "$rate" <<'PY' || status=1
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
done

# Ruffle's picture of the movie beside our own rendering of the scene's first frame.
# A loaded machine can make headless Chromium miss its time budget: up to three tries.
for _ in 1 2 3; do
    timeout 180 chromium --headless --no-sandbox --disable-gpu --no-first-run --user-data-dir="$work/chromium" \
        --hide-scrollbars --window-size="$width,$height" --virtual-time-budget=20000 \
        --screenshot="$work/export-ruffle-full.png" \
        "http://127.0.0.1:$port/ruffle-check.html?movie=export-fws.swf" >"$work/export-shot.log" 2>&1 || true
    [ -s "$work/export-ruffle-full.png" ] && break
done
if [ ! -s "$work/export-ruffle-full.png" ]; then
    echo "export-fws.swf: no screenshot"
    exit 1
fi
convert "$work/export-ruffle-full.png" -crop "${width}x${height}+0+0" +repage -alpha off "$work/export-ruffle.png"
convert "$work/serve/export-ours.png" -alpha off "$work/export-ours.png"
differing="$(compare -metric AE -fuzz 10% "$work/export-ruffle.png" "$work/export-ours.png" "$work/export-diff.png" 2>&1 >/dev/null || true)"
allowed=$((width * height * 2 / 100))
echo "export-fws.swf: $differing of $((width * height)) pixels differ (at most $allowed)"
if ! [[ "$differing" =~ ^[0-9]+$ ]] || [ "$differing" -gt "$allowed" ]; then
    status=1
fi
exit "$status"
