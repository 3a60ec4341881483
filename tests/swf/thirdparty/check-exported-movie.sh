#!/usr/bin/env bash
# Exports scenes as Flash movies (swf_export_movie says which) and has two third-party readers
# read them.
# - The npm parser (swf-parser): the bitmap scene has 24 frames at 12 per second, a 6400 x 4800
#   twips stage and one DefineSprite in both files; for the vector, random and text-and-sound
#   movies it must find what our export says it wrote: DefineShape and DefineText counts, the
#   clip depths of frame 1, the font's glyph count, each DefineSound's format, rate and sample
#   count and every StartSound's points.
# - The Ruffle player (npm, in headless Chromium over a page served on 127.0.0.1) must report 24
#   frames of every movie with no warning or error on the console. Its picture of the bitmap and
#   vector movies may differ from our own off-screen rendering of the first frame in at most 2%
#   of the pixels at an ImageMagick fuzz of 10%; its ink of "Hello" must match ours with an
#   intersection over union of at least 0.9. Ruffle's screenshots are kept in the work folder.
# The stream sound is espeak-ng speech made stereo at 22050 Hz by sox; the event sound an MP3
# that FFmpeg makes.
# Usage: check-exported-movie.sh <swf_export_movie program> <this folder> <work folder>
# Exit 77 (a skipped test) when a tool is missing (scripts/packages.txt brings them) or when the
# npm packages cannot be installed.
set -euo pipefail
writer="$1"
here="$2"
work="$3"
readonly frames=24 width=320 height=240 rate=12

for tool in node npm chromium python3 compare convert ffmpeg espeak-ng sox; do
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
cp "$here/swf-export-check.mjs" "$here/swf-contents-check.mjs" "$work/npm/"

rm -f "$work/serve/"*.swf "$work/serve/"*.png "$work/serve/"*.json "$work/serve/"*.wav "$work/serve/"*.mp3
espeak-ng -w "$work/voice.wav" "Hello, this is the stream sound"
sox "$work/voice.wav" -r 22050 -c 2 -b 16 "$work/serve/speech.wav" pad 0 3 trim 0 2
ffmpeg -v error -y -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=1" -c:a libmp3lame "$work/serve/event.mp3"
"$writer" "$work/serve"

echo "== swf-parser"
node "$work/npm/swf-export-check.mjs" "$frames" "$width" "$height" "$rate" \
    "$work/serve/export-fws.swf" "$work/serve/export-cws.swf"
status=0
for movie in vector random text-sound; do
    node "$work/npm/swf-contents-check.mjs" "$work/serve/$movie.swf" "$work/serve/$movie.json" || status=1
done
# The text movie: one font of the four glyphs of "Hello", one text.
python3 - "$work/serve/text-sound.json" <<'PY' || status=1
import json, sys
wrote = json.load(open(sys.argv[1]))
if wrote["fonts"] != [4] or wrote["texts"] != 1:
    sys.exit(f"text-sound.swf: fonts {wrote['fonts']}, texts {wrote['texts']} (expected [4] and 1)")
PY

echo "== Ruffle in headless Chromium"
cp "$here/ruffle-check.html" "$work/serve/"
ln -sfn "$work/npm/node_modules/@ruffle-rs/ruffle" "$work/serve/ruffle"
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
timeout 600 python3 -m http.server --bind 127.0.0.1 "$port" --directory "$work/serve" >"$work/http.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null && break
    sleep 0.1
done

for movie in export-fws.swf export-cws.swf vector.swf random.swf text-sound.swf; do
    for budget in 20000 60000; do
        rm -rf "$work/chromium"  # a profile kept from an earlier run can leave the player's page blank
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

# Ruffle's picture of the movie, cropped to the stage: work/<name>-ruffle.png.
source "$here/ruffle-screenshot.sh"
screenshot() {
    local name="$1"
    if ! ruffle_screenshot "$name.swf" "$work/$name-ruffle-full.png"; then
        echo "$name.swf: no screenshot"
        return 1
    fi
    convert "$work/$name-ruffle-full.png" -crop "${width}x${height}+0+0" +repage -alpha off "$work/$name-ruffle.png"
}

# Ruffle's picture beside our own rendering of the scene's first frame (ruffle_matches).
compare_pictures() {
    local name="$1" ours="$2"
    convert "$work/serve/$ours" -alpha off "$work/$ours"
    ruffle_matches "$name.swf" "$work/$ours" "$name"
}
compare_pictures export-fws export-ours.png || status=1
compare_pictures vector vector-ours.png || status=1

# The ink (darker than middle grey) of Ruffle's "Hello" against ours: intersection over union,
# of one of three pictures as above.
ink_count() { convert "$@" -format "%[fx:round((1-mean)*w*h)]" info:; }
convert "$work/serve/text-ours.png" -alpha off -colorspace gray -threshold 50% "$work/text-ink-ours.png"
matched=0
for _ in 1 2 3; do
    screenshot text-sound || break
    convert "$work/text-sound-ruffle.png" -colorspace gray -threshold 50% "$work/text-ink-ruffle.png"
    both="$(ink_count "$work/text-ink-ruffle.png" "$work/text-ink-ours.png" -compose lighten -composite)"
    either="$(ink_count "$work/text-ink-ruffle.png" "$work/text-ink-ours.png" -compose darken -composite)"
    echo "text-sound.swf: ink in both $both, in either $either pixels"
    if python3 -c "import sys; both, either = map(int, sys.argv[1:]); sys.exit(0 if either >= 20 and both >= 0.9 * either else 1)" \
        "$both" "$either"; then
        matched=1
        break
    fi
done
[ "$matched" = 1 ] || status=1
exit "$status"
