#!/usr/bin/env python3
"""Writes a tiny TrueType font (a space, "A" with a curved side, "B" as a square, a kerning
pair A-B) as a seed for the font-file fuzz target: python3 make_font_seed.py out.ttf [family]
(a family name with a "?" makes readers take the full name instead)."""
import struct
import sys


def glyph(contours):
    """A simple glyph from contours of (x, y, on_curve) points."""
    if not contours:
        return b""
    points = [p for c in contours for p in c]
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    data = struct.pack(">hhhhh", len(contours), min(xs), min(ys), max(xs), max(ys))
    end = -1
    for c in contours:
        end += len(c)
        data += struct.pack(">H", end)
    data += struct.pack(">H", 0)  # no instructions
    data += bytes(1 if p[2] else 0 for p in points)
    px = py = 0
    for p in points:
        data += struct.pack(">h", p[0] - px)
        px = p[0]
    for p in points:
        data += struct.pack(">h", p[1] - py)
        py = p[1]
    return data + b"\0" * (len(data) % 2)


def main(path, family="Seed"):
    glyphs = [
        glyph([]),  # .notdef
        glyph([]),  # space
        glyph([[(50, 0, True), (300, 700, False), (550, 0, True)]]),  # A
        glyph([[(100, 0, True), (100, 600, True), (500, 600, True), (500, 0, True)]]),  # B
    ]
    advances = [600, 300, 600, 600]
    glyf = b"".join(glyphs)
    offsets = [0]
    for g in glyphs:
        offsets.append(offsets[-1] + len(g))
    loca = b"".join(struct.pack(">H", o // 2) for o in offsets)
    head = struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0, 1000, 0, 0,
                       0, 0, 600, 700, 0, 8, 2, 0, 0)
    hhea = struct.pack(">Ihhh" + "H" + "hhh" + "hhh" + "hhhh" + "hH", 0x00010000, 800, -200, 0, 600,
                       0, 0, 600, 1, 0, 0, 0, 0, 0, 0, 0, len(glyphs))
    maxp = struct.pack(">IHHHHHHHHHHHHHH", 0x00010000, len(glyphs), 4, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0)
    hmtx = b"".join(struct.pack(">Hh", a, 0) for a in advances)
    # cmap format 4: space (32) -> 1, A..B (65..66) -> 2..3, and the closing segment.
    ends, starts, deltas = [32, 66, 0xFFFF], [32, 65, 0xFFFF], [(1 - 32) & 0xFFFF, (2 - 65) & 0xFFFF, 1]
    seg = len(ends)
    sub = struct.pack(">HHHHHHH", 4, 16 + 8 * seg, 0, seg * 2, 4, 1, seg * 2 - 4)
    sub += b"".join(struct.pack(">H", e) for e in ends) + struct.pack(">H", 0)
    sub += b"".join(struct.pack(">H", s) for s in starts)
    sub += b"".join(struct.pack(">H", d) for d in deltas)
    sub += b"".join(struct.pack(">H", 0) for _ in range(seg))
    cmap = struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub
    names = [(1, family), (2, "Regular"), (4, "Seed Full Name")]
    strings = b""
    records = b""
    for name_id, text in names:
        encoded = text.encode("utf-16-be")
        records += struct.pack(">HHHHHH", 3, 1, 0x409, name_id, len(encoded), len(strings))
        strings += encoded
    name = struct.pack(">HHH", 0, len(names), 6 + len(records)) + records + strings
    post = struct.pack(">IIhhIIIII", 0x00030000, 0, -100, 50, 0, 0, 0, 0, 0)
    kern = struct.pack(">HH", 0, 1) + struct.pack(">HHHHHHH", 0, 14 + 6, 0x0001, 1, 6, 0, 0)
    kern += struct.pack(">HHh", 2, 3, -80)
    tables = {b"cmap": cmap, b"glyf": glyf, b"head": head, b"hhea": hhea, b"hmtx": hmtx,
              b"kern": kern, b"loca": loca, b"maxp": maxp, b"name": name, b"post": post}
    count = len(tables)
    out = struct.pack(">IHHHH", 0x00010000, count, 128, 3, count * 16 - 128)
    offset = 12 + 16 * count
    body = b""
    for tag in sorted(tables):
        data = tables[tag]
        padded = data + b"\0" * (-len(data) % 4)
        checksum = sum(struct.unpack(">%dI" % (len(padded) // 4), padded)) & 0xFFFFFFFF
        out += struct.pack(">4sIII", tag, checksum, offset + len(body), len(data))
        body += padded
    with open(path, "wb") as f:
        f.write(out + body)


if __name__ == "__main__":
    main(sys.argv[1], *sys.argv[2:3])
