#!/usr/bin/env python3
"""Writes palette files byte by byte from the file layout alone (no program code), for the
palette file tests and as seeds of the palette file fuzz target.

Layout, little-endian: the header text and a NUL; int32 version; two wide strings (int32
count of UTF-16 units, the units): the template copyright and name; int32 palette count; per
palette uint16 type id 122, the name, the 8-byte id (low word first), int32 current style,
int32 style count, per style int32 index, name and (version 55 on) the 8-byte version id,
(version 58 on) one flag byte, int32 entry count and the entries as objects. A colour is type
121: int32 gradient kind, its versions, name, id and (version 57 on) an empty int32 list. A
texture is type 124: its versions (each a tile byte and the image as a new shared object of
type 125), name and id. Versions from 55 on: int32 count, then per version its id and value;
before 55: int32 current index, int32 count and the values in style order.

Run from anywhere: python3 tests/panels/data/make_palette_files.py
"""
import os
import struct

HEADER = b"Palette - Plumvale Animation (c)2006\0"
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
SEEDS = os.path.join(ROOT, "fuzz", "panels", "corpus", "palettefile")


def i32(v):
    return struct.pack("<i", v)


def u16(v):
    return struct.pack("<H", v)


def uid(high, low):
    return struct.pack("<II", low, high)


def wstr(text):
    units = text.encode("utf-16-le")
    return i32(len(units) // 2) + units


def stops(items):
    out = i32(len(items))
    for position, rgba, key in items:
        out += struct.pack("<d", position) + bytes(rgba) + i32(key)
    return out


def versions(version, values, style_ids):
    """values: one encoded value per style, in style order."""
    if version >= 55:
        pairs = sorted(zip(style_ids, values), key=lambda p: struct.unpack("<q", uid(*p[0]))[0])
        return i32(len(pairs)) + b"".join(uid(*vid) + value for vid, value in pairs)
    return i32(0) + i32(len(values)) + b"".join(values)


def colour(version, kind, name, cid, values, style_ids):
    out = u16(121) + i32(kind) + versions(version, values, style_ids) + wstr(name) + uid(*cid)
    if version >= 57:
        out += i32(0)
    return out


def image(version, width, height, seed):
    rows = bytes((seed + i) % 256 for i in range(width * height * 4))
    record = struct.pack("<Iiii", len(rows), width, height, 32) + rows + b"\0"
    if version >= 58:
        # Copy-mode flag of the shared image (pixels inline), then the record's inline flag.
        return b"\0" + b"\1" + record
    return record


def texture(version, name, cid, style_ids, seed):
    values = [b"\1" + u16(1) + u16(125) + image(version, 2, 2, seed + n) for n in range(len(style_ids))]
    return u16(124) + versions(version, values, style_ids) + wstr(name) + uid(*cid)


def palette(version, name, pid, current, styles, entries):
    out = u16(122) + wstr(name) + uid(*pid) + i32(current) + i32(len(styles))
    for index, (style_name, vid) in enumerate(styles):
        out += i32(index) + wstr(style_name)
        if version >= 55:
            out += uid(*vid)
    if version >= 58:
        out += b"\0"
    return out + i32(len(entries)) + b"".join(entries)


def palette_file(version, palettes, copyright_text="\u00a9 Ann 2026", name="Ann"):
    return HEADER + i32(version) + wstr(copyright_text) + wstr(name) + i32(len(palettes)) + b"".join(palettes)


# The two palettes the writer test builds with the same ids and values.
SKIN_STYLES = [("Day", (0x11, 0x22)), ("Night", (0x11, 0x33))]
LINE_STYLES = [("Default", (0x11, 0x44))]
SKIN_IDS = [vid for _, vid in SKIN_STYLES]


def skin(version, textured=False):
    face_day = stops([(0.0, (200, 150, 120, 255), 0), (1.0, (200, 150, 120, 255), 1)])
    face_night = stops([(0.0, (100, 75, 60, 255), 0), (1.0, (100, 75, 60, 255), 1)])
    shade = stops([(0.0, (0, 0, 0, 255), 0), (0.5, (10, 20, 30, 128), 1), (1.0, (255, 255, 255, 0), 2)])
    entries = [
        colour(version, 0, "Face", (0x21, 0x01), [face_day, face_night], SKIN_IDS),
        colour(version, 1, "Shade", (0x21, 0x02), [shade, shade], SKIN_IDS),
    ]
    if textured:
        entries.append(texture(version, "Cloth", (0x21, 0x03), SKIN_IDS, 7))
    return palette(version, "Skin", (0x01020304, 0x05060708), 1, SKIN_STYLES, entries)


def line(version):
    black = stops([(0.0, (0, 0, 0, 255), 0), (1.0, (0, 0, 0, 255), 1)])
    return palette(version, "Line", (0x01020304, 0x0A0B0C0D), 0, LINE_STYLES,
                   [colour(version, 0, "Black", (0x21, 0x04), [black], [vid for _, vid in LINE_STYLES])])


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def main():
    os.makedirs(SEEDS, exist_ok=True)
    for version in (54, 57, 58):
        plain = palette_file(version, [skin(version), line(version)])
        textured = palette_file(version, [skin(version, True)])
        write(os.path.join(HERE, "palettes_v%d.qxpl" % version), plain)
        write(os.path.join(HERE, "textured_v%d.qxpl" % version), textured)
        write(os.path.join(SEEDS, "palettes_v%d" % version), plain)
        write(os.path.join(SEEDS, "textured_v%d" % version), textured)
    write(os.path.join(SEEDS, "empty_v58"), palette_file(58, []))


if __name__ == "__main__":
    main()
