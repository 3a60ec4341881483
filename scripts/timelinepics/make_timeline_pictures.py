#!/usr/bin/env python3
"""Writes the timeline's small pictures into resources/Resources (run from the repository root).

Each picture is drawn from simple shapes; the PNGs are RGBA, the BMPs 24-bit with a black and
white mask beside them (black where the picture shows)."""
import math
import os
import struct
import sys
import zlib

ROOT = os.path.join(sys.argv[1] if len(sys.argv) > 1 else ".", "resources", "Resources")


def png(path, w, h, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    write(path, data)


def bmp(path, w, h, pixel):
    stride = (w * 3 + 3) & ~3
    body = b""
    for y in reversed(range(h)):
        row = b"".join(bytes(reversed(pixel(x, y)[:3])) for x in range(w))
        body += row + b"\0" * (stride - len(row))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    write(path, header + info + body)


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as out:
        out.write(data)


CLEAR = (0, 0, 0, 0)


def inside_round(x, y, cx, cy, r):
    return (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r


def frame_icon(colour, mark):
    """A 16 by 16 element icon: a dark-edged tile in the colour with a mark drawn on it."""
    def pixel(x, y):
        if x < 1 or y < 1 or x > 14 or y > 14:
            return CLEAR
        if x in (1, 14) or y in (1, 14):
            return (40, 40, 40, 255)
        if mark(x, y):
            return (255, 255, 255, 255)
        return colour + (255,)
    return pixel


def gray_icon(shape):
    """A 16 by 16 grey picture for tinting: the shape in mid grey with a dark outline."""
    def pixel(x, y):
        if shape(x, y):
            edge = not all(shape(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            return (60, 60, 60, 255) if edge else (150, 150, 150, 255)
        return CLEAR
    return pixel


def main():
    diag = lambda x, y: x == y or x + 1 == y
    film = lambda x, y: (x in (3, 12) and y % 3 == 0) or diag(x, y)
    tri = lambda x, y: 4 <= x <= 11 and abs(y - 7.5) <= (x - 3) * 0.6
    icons = {
        "image_element": ((70, 130, 200), lambda x, y: y > 9 and abs(x - 7) < y - 8),
        "anim_image_element": ((70, 130, 200), film),
        "peg_element": ((120, 160, 60), lambda x, y: x in (7, 8) or (y in (4, 5) and 4 <= x <= 11)),
        "camera_element": ((110, 110, 110), lambda x, y: 4 <= x <= 9 and 5 <= y <= 10 or (x >= 10 and abs(y - 7.5) <= x - 9)),
        "sound_element": ((200, 140, 40), lambda x, y: abs(math.sin(x * 0.9) * 4 + 7.5 - y) < 1),
        "vector_element": ((200, 80, 80), lambda x, y: abs(x - 7.5) < 1 and y < 12 or (y == 12 and 4 <= x <= 11)),
        "anim_vector_element": ((200, 80, 80), film),
        "media_element": ((140, 90, 180), tri),
        "effect_element": ((60, 160, 160), lambda x, y: abs(x - 7.5) + abs(y - 7.5) < 4),
        "effectparam_element": ((60, 160, 160), lambda x, y: y in (5, 10) and 3 <= x <= 12 or x in (6, 9) and 4 <= y <= 11),
    }
    for name, (colour, mark) in icons.items():
        png("icons/element/%s.png" % name, 16, 16, frame_icon(colour, mark))

    eye = lambda x, y: abs(y - 7.5) < 4 - abs(x - 7.5) * 0.5 and 1 <= x <= 14
    pupil = lambda x, y: inside_round(x, y, 8, 8, 2)
    png("icons/TimelineLib/eye.png", 16, 16,
        lambda x, y: (0, 0, 0, 255) if pupil(x, y) else (230, 230, 230, 255) if eye(x, y) else CLEAR)
    png("icons/TimelineLib/eye_right.png", 16, 16,
        lambda x, y: (0, 0, 0, 255) if inside_round(x, y, 11, 8, 2) else (230, 230, 230, 255) if eye(x, y) else CLEAR)
    png("icons/magnifier.png", 16, 16, lambda x, y: (40, 40, 40, 255) if (
        inside_round(x, y, 6, 6, 5) and not inside_round(x, y, 6, 6, 3.5)) or (x >= 9 and y >= 9 and abs(x - y) <= 1)
        else (200, 230, 255, 255) if inside_round(x, y, 6, 6, 3.5) else CLEAR)

    tinted = {
        "icons/TimelineLib/separate_view.png": lambda x, y: 2 <= x <= 13 and 3 <= y <= 12 and x != 7,
        "icons/add.png": lambda x, y: (6 <= x <= 9 and 2 <= y <= 13) or (6 <= y <= 9 and 2 <= x <= 13),
        "icons/delete.png": lambda x, y: 3 <= x <= 12 and 3 <= y <= 12 and (abs(x - y) <= 1 or abs(x + y - 15) <= 1),
        "icons/TimelineLib/add_peg.png": lambda x, y: (x in (4, 5) and 2 <= y <= 13) or (y in (3, 4) and 2 <= x <= 7)
        or (11 <= x <= 12 and 8 <= y <= 13) or (10 <= y <= 11 and 9 <= x <= 14),
        "icons/TimelineLib/add_peg_reparent.png": lambda x, y: (x in (4, 5) and 2 <= y <= 13) or (y in (3, 4) and 2 <= x <= 7)
        or (y in (10, 11) and 6 <= x <= 13) or (x == 12 and 8 <= y <= 13),
        "icons/context.png": lambda x, y: 3 <= x <= 12 and y in (4, 5, 8, 9, 12, 13),
        "icons/TimelineLib/solo_off.png": lambda x, y: inside_round(x, y, 8, 8, 6) and not inside_round(x, y, 8, 8, 4),
        "icons/TimelineLib/solo_on.png": lambda x, y: inside_round(x, y, 8, 8, 6),
        "icons/scene.png": lambda x, y: 2 <= x <= 13 and 4 <= y <= 11,
    }
    for path, shape in tinted.items():
        png(path, 16, 16, gray_icon(shape))
    png("icons/TimelineLib/simple_keyframe.png", 9, 9, gray_icon(lambda x, y: abs(x - 4) + abs(y - 4) <= 4))

    def radio(fill):
        def pixel(x, y):
            if not inside_round(x, y, 6.5, 6.5, 6.5):
                return (255, 0, 255)
            if not inside_round(x, y, 6.5, 6.5, 5.5):
                return (64, 64, 64)
            return fill(x, y)
        return pixel

    white = lambda x, y: (255, 255, 255)
    radios = {
        "radio_up": white,
        "radio_down": lambda x, y: (0, 0, 0) if inside_round(x, y, 6.5, 6.5, 3) else (255, 255, 255),
        "radio_semi_down": lambda x, y: (128, 128, 128) if inside_round(x, y, 6.5, 6.5, 3) else (255, 255, 255),
    }
    mask = lambda x, y: (0, 0, 0) if inside_round(x, y, 6.5, 6.5, 6.5) else (255, 255, 255)
    for name, fill in radios.items():
        bmp("timeline/%s.bmp" % name, 13, 13, radio(fill))
        bmp("timeline/%s_mask.bmp" % name, 13, 13, mask)
    fx = lambda x, y: (6 <= x <= 9 and 2 <= y <= 13) or (6 <= y <= 9 and 2 <= x <= 13)
    bmp("timeline/addfx.bmp", 16, 16, lambda x, y: (60, 160, 160) if fx(x, y) else (255, 0, 255))
    bmp("timeline/addfx_mask.bmp", 16, 16, lambda x, y: (0, 0, 0) if fx(x, y) else (255, 255, 255))


if __name__ == "__main__":
    main()
