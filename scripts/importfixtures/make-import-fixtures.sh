#!/usr/bin/env bash
# Makes the outside files the import acceptance test brings into a scene, each with the program
# that makes such files, into the folder given:
#   circle.png     ImageMagick: a 320 x 240 picture of a circle
#   pattern.tga    ffmpeg: a run-length coded TGA picture, top-left origin
#   voice.wav      espeak-ng and sox: a spoken line, 8 kHz mono
#   voice44.wav    the same line, 44.1 kHz stereo
#   clip.swf       ffmpeg's swf muxer: ten frames of MJPEG pictures with an MP3 stream (the muxer
#                  writes no other sound codec)
#   shapes.swf     FreeHEP's SWFGraphics2D: four filled shapes in one frame
#   shapes-java.png  the same shapes drawn by Java's own 2-D renderer
#   star.ai        Ghostscript's ps2ai.ps of the star drawing, made an Illustrator 5 file
#   star-ps2ai.ai  ps2ai's file as it wrote it, which Ghostscript draws
#   notes.txt      a plain text file
# A missing program ends the script with exit code 77 and its name on the error stream.
# Needs the packages imagemagick, ffmpeg, espeak-ng, sox, ghostscript, default-jdk-headless and
# libfreehep-graphicsio-swf-java (scripts/packages.txt).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:?the folder to write into}"
mkdir -p "$out"

for tool in convert ffmpeg espeak-ng sox gs java; do
    if ! command -v "$tool" > /dev/null; then
        echo "missing program: $tool" >&2
        exit 77
    fi
done
ps2ai="$(find /usr/share/ghostscript -name ps2ai.ps -print -quit 2> /dev/null || true)"
if [ -z "$ps2ai" ]; then
    echo "missing program: Ghostscript's ps2ai.ps" >&2
    exit 77
fi
classpath=""
for jar in freehep-graphicsio-swf freehep-graphicsio freehep-graphics2d freehep-graphicsbase freehep-io freehep-util; do
    if [ ! -f "/usr/share/java/$jar.jar" ]; then
        echo "missing program: FreeHEP ($jar.jar)" >&2
        exit 77
    fi
    classpath="$classpath:/usr/share/java/$jar.jar"
done

convert -size 320x240 xc:white -fill '#d04020' -stroke '#203080' -strokewidth 6 \
    -draw 'circle 160,120 160,30' "PNG24:$out/circle.png"
ffmpeg -loglevel error -y -f lavfi -i testsrc=size=64x48:rate=1 -frames:v 1 -c:v targa -pix_fmt bgr24 \
    "$out/pattern.tga"
espeak-ng -w "$out/spoken.wav" "Files from other programs come into the scene."
sox "$out/spoken.wav" -r 8000 -c 1 -b 16 "$out/voice.wav"
sox "$out/spoken.wav" -r 44100 -c 2 -b 16 "$out/voice44.wav"
rm -f "$out/spoken.wav"
ffmpeg -loglevel error -y -f lavfi -i testsrc=size=160x120:rate=10 -f lavfi -i sine=frequency=440:sample_rate=11025:duration=1 \
    -frames:v 10 -t 1 -c:v mjpeg -q:v 2 -c:a libmp3lame -ar 11025 -ac 1 -f swf "$out/clip.swf"
java -Djava.awt.headless=true -cp "${classpath#:}" "$here/ShapesMovie.java" "$out/shapes.swf" "$out/shapes-java.png"
# ps2ai writes the drawing on its standard output; its creator line names no program the
# reader knows, so it becomes that of an Illustrator 5 file and a layer starts after the setup.
gs -q -dNODISPLAY -dNOSAFER -dBATCH "$ps2ai" "$here/../../tests/import/data/ghostscript/star_curve_text.ps" \
    > "$out/star-ps2ai.ai"
sed -e 's/^%%Creator:.*$/%%Creator: Adobe Illustrator(R) 5.0/' \
    -e '/^%%EndSetup$/a %AI5_BeginLayer\n0 1 0 1 0 0 0 79 128 255 Lb' "$out/star-ps2ai.ai" > "$out/star.ai"
printf 'not a picture\n' > "$out/notes.txt"
