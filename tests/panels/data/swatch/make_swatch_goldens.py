#!/usr/bin/env python3
"""Writes the swatch pictures the swatch painter's tests compare against, pixel for pixel.

Each picture is computed here from the rules alone: 4 x 4 checker cells, grey (210, 210, 210)
where (column // 4 + row // 4) is odd and white elsewhere; a colour of alpha a over a
background b channel by channel as trunc(a / 255 * c) + trunc((255 - a) / 255 * b); a solid
colour plain in rows 0 to H // 2; gradients sampled with each channel interpolated between
the stops around t and truncated. Run it in this folder to write the files again.
"""
import math
import struct
import zlib


def checker(i, j):
    return (210, 210, 210) if (i // 4 + j // 4) % 2 else (255, 255, 255)


def over(color, i, j):
    a = color[3]
    return tuple(int(a / 255.0 * c) + int((255 - a) / 255.0 * b) for c, b in zip(color[:3], checker(i, j)))


def sample(stops, t):
    if t < 0.0:
        return stops[0][1]
    if t > 1.0:
        return stops[-1][1]
    hi = next((k for k, s in enumerate(stops) if s[0] > t), None)
    if hi is None:
        return stops[-1][1]
    if hi == 0:
        return stops[0][1]
    (p0, c0), (p1, c1) = stops[hi - 1], stops[hi]
    f = (t - p0) / (p1 - p0)
    return tuple(math.trunc(a + (float(b) - a) * f) for a, b in zip(c0, c1))


def solid(w, h, color):
    return [[color[:3] if j <= h // 2 else over(color, i, j) for i in range(w)] for j in range(h)]


def linear(w, h, stops):
    return [[over(sample(stops, i / (w - 1) if w > 1 else 0.0), i, j) for i in range(w)] for j in range(h)]


def radial(w, h, stops):
    cx, cy = int(w * 0.5), int(h * 0.5)
    r = math.sqrt(cx * cx + cy * cy)
    return [[over(sample(stops, math.sqrt((i - cx) ** 2 + (j - cy) ** 2) / r), i, j) for i in range(w)]
            for j in range(h)]


def write_png(name, rows):
    h, w = len(rows), len(rows[0])
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(name, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


THREE_STOPS = [(0.0, (255, 0, 0, 255)), (0.5, (0, 255, 0, 200)), (1.0, (0, 0, 255, 255))]

if __name__ == "__main__":
    write_png("solid_alpha128.png", solid(10, 9, (200, 40, 60, 128)))
    write_png("checks_transparent.png", linear(12, 12, [(0.0, (9, 9, 9, 0)), (1.0, (9, 9, 9, 0))]))
    write_png("radial_three_stops.png", radial(9, 7, THREE_STOPS))
    write_png("linear_three_stops.png", linear(9, 7, THREE_STOPS))
    write_png("linear_one_pixel.png", linear(1, 6, [(0.0, (30, 60, 90, 255)), (1.0, (250, 250, 250, 255))]))
