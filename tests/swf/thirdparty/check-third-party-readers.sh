#!/usr/bin/env bash
# Writes the sample movies and has two third-party readers read them: the npm parser
# (swf-parser) must parse every sample with the right header, and the Ruffle player (npm, run in
# headless Chromium over a page served on 127.0.0.1) must report, for the two three-frame
# movies, the frame count, size and rate with no warning or error on the page's console. The
# four-shape movie must parse with the shape record counts we wrote, play with a clean console,
# and Ruffle's picture of it may differ from our own QPainter drawing in at most 2% of the
# pixels at an ImageMagick fuzz of 10%. The text movie must parse with its font's glyph count and
# our own tag 731 as a raw tag, and Ruffle must paint each glyph of "Hello" red and the gaps white.
# FFmpeg must read our stream sound as ADPCM at 22050 Hz in stereo of the right length, and an
# SWF file that FFmpeg makes with an MP3 stream must read back through our reader with the
# block count that the parser counts.
# Usage: check-third-party-readers.sh <swf_sample_movies program> <this folder> <work folder>
# Exit 77 (a skipped test) when node, npm, chromium or python3 is missing (scripts/packages.txt
# brings them), or when the npm packages cannot be installed.
set -euo pipefail
writer="$1"
here="$2"
work="$3"
readonly frames=3 width=320 height=240 rate=12

for tool in node npm chromium python3 compare convert ffmpeg ffprobe; do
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
cp "$here/swf-parser-check.mjs" "$here/swf-shapes-check.mjs" "$here/swf-font-check.mjs" "$here/swf-stream-check.mjs" "$work/npm/"

rm -f "$work/serve/"*.swf
"$writer" "$work/serve"

echo "== swf-parser"
node "$work/npm/swf-parser-check.mjs" "$frames" "$width" "$height" "$rate" \
    "$work/serve/three-fws.swf" "$work/serve/three-cws.swf" "$work/serve/sprite-sound.swf" \
    "$work/serve/stream-sound.swf"
node "$work/npm/swf-shapes-check.mjs" "$work/serve/four-shapes.swf" 5,5,5,3
node "$work/npm/swf-font-check.mjs" "$work/serve/text-hello.swf" 4 5
node "$work/npm/swf-parser-check.mjs" 1 "$width" "$height" "$rate" "$work/serve/jpeg-bitmaps.swf"

echo "== FFmpeg"
probe="$(ffprobe -v error -select_streams a:0 -show_entries stream=codec_name,sample_rate,channels -of csv=p=0 "$work/serve/stream-sound.swf")"
decoded="$(ffmpeg -v error -i "$work/serve/stream-sound.swf" -map a:0 -f s16le - | wc -c)"
echo "stream-sound.swf: $probe, $decoded bytes decoded"
if [ "$probe" != "adpcm_swf,22050,2" ] || [ "$decoded" -ne $((3 * 1837 * 4)) ]; then
    echo "stream-sound.swf: expected adpcm_swf,22050,2 and $((3 * 1837 * 4)) bytes"
    exit 1
fi
rm -f "$work/ffmpeg-mp3.swf"
ffmpeg -v error -f lavfi -i "sine=frequency=440:sample_rate=22050:duration=1" -c:a libmp3lame -f swf "$work/ffmpeg-mp3.swf"
ours="$("$writer" --stream-blocks "$work/ffmpeg-mp3.swf")"
theirs="$(node "$work/npm/swf-stream-check.mjs" "$work/ffmpeg-mp3.swf")"
echo "ffmpeg-mp3.swf: our reader: $ours; the parser: $theirs blocks"
if [ "$ours" != "mp3 $theirs" ] || [ "$theirs" -lt 1 ]; then
    exit 1
fi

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
        rm -rf "$work/chromium"  # a profile kept from an earlier run can leave the player's page blank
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
check_movie sprite-sound.swf "$frames"
check_movie stream-sound.swf "$frames"
check_movie text-hello.swf 1
check_movie jpeg-bitmaps.swf 1

source "$here/ruffle-screenshot.sh"

# Ruffle's picture of "Hello": red inside every glyph box, white in the gaps between them.
if ! ruffle_screenshot text-hello.swf "$work/text-hello-ruffle.png"; then
    echo "text-hello.swf: no screenshot"
    exit 1
fi
for i in 0 1 2 3 4; do
    inside="$(convert "$work/text-hello-ruffle.png" -format "%[fx:int(255*p{$((32 + i * 384 / 10 + 17)),110}.r)],%[fx:int(255*p{$((32 + i * 384 / 10 + 17)),110}.g)]" info:)"
    gap="$(convert "$work/text-hello-ruffle.png" -format "%[fx:int(255*p{$((32 + i * 384 / 10 + 36)),110}.g)]" info:)"
    echo "text-hello.swf: glyph $i red,green $inside; gap green $gap"
    IFS=, read -r red green <<<"$inside"
    if [ "$red" -lt 200 ] || [ "$green" -gt 60 ] || [ "$gap" -lt 200 ]; then
        status=1
    fi
done

# Ruffle's picture of the four shapes beside our own drawing of the same paths (ruffle_matches).
convert "$work/serve/four-shapes-ours.png" -alpha off "$work/four-shapes-ours.png"
ruffle_matches four-shapes.swf "$work/four-shapes-ours.png" four-shapes || status=1
exit "$status"
