#!/usr/bin/env bash
# Makes the SWF files of other writers that the reader's tests and the fuzz seeds use, into
# the directory given (tests/swf/data by default). Run once; the files are committed.
#   ffmpeg-flv1.swf    ffmpeg: ten frames of video (VideoFrame tags), version 6, uncompressed
#   ffmpeg-mjpeg.swf   ffmpeg: one JPEG per frame, all with character id 0, no frame count
#   haxe-as3.swf       haxe: a compressed version-10 movie with FileAttributes and byte code
#   freehep-vector.swf FreeHEP: a compressed vector movie of DefineShape4 tags whose header
#                      states one byte more than the file holds
# Needs the packages ffmpeg, haxe, default-jdk-headless and libfreehep-graphicsio-swf-java
# with its libraries (scripts/packages.txt).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:-$here/../../tests/swf/data}"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

ffmpeg -loglevel error -y -f lavfi -i testsrc=size=32x24:rate=10 -frames:v 10 -c:v flv1 "$out/ffmpeg-flv1.swf"
ffmpeg -loglevel error -y -f lavfi -i testsrc=size=32x24:rate=10 -frames:v 3 -c:v mjpeg "$out/ffmpeg-mjpeg.swf"

cp "$here/HaxeMovie.hx" "$work/"
(cd "$work" && haxe -main HaxeMovie -swf haxe-as3.swf -swf-version 10 -swf-header 100:100:12:FFFFFF)
cp "$work/haxe-as3.swf" "$out/haxe-as3.swf"

classpath=""
for jar in freehep-graphicsio-swf freehep-graphicsio freehep-graphics2d freehep-graphicsbase freehep-io freehep-util; do
    classpath="$classpath:/usr/share/java/$jar.jar"
done
java -Djava.awt.headless=true -cp "${classpath#:}" "$here/VectorMovie.java" "$out/freehep-vector.swf"
