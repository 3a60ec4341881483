#!/usr/bin/python3
"""A new user imports a Flash movie of another writer through the timeline's cell menu
(Import and Vectorize › Import from File...): a 40-pixel red square inside a sprite placed with
the matrix [2 0 0 2], and beside it an 80-pixel blue square placed as it is. The Camera view
must show the red square as large as the blue one, at the place the file gives it."""
import os
import struct

import walk as harness
from walk import WalkFailed


class Bits:
    """SWF bit fields, most significant bit first, padded to a byte at the end."""
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def put(self, value, count):
        for i in range(count - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.n += 1
            if self.n == 8:
                self.out.append(self.acc)
                self.acc = self.n = 0

    def signed(self, value, count):
        self.put(value & ((1 << count) - 1), count)

    def done(self):
        if self.n:
            self.put(0, 8 - self.n)
        return bytes(self.out)


def rect(xmin, xmax, ymin, ymax):
    b = Bits()
    b.put(15, 5)
    for v in (xmin, xmax, ymin, ymax):
        b.signed(v, 15)
    return b.done()


def matrix(scale=None, tx=0, ty=0):
    b = Bits()
    if scale is None:
        b.put(0, 1)
    else:
        b.put(1, 1)
        b.put(20, 5)
        b.signed(int(scale * 65536), 20)
        b.signed(int(scale * 65536), 20)
    b.put(0, 1)  # no rotation
    b.put(16, 5)
    b.signed(tx, 16)
    b.signed(ty, 16)
    return b.done()


def tag(code, body):
    return struct.pack("<HI", (code << 6) | 0x3F, len(body)) + body


def square_shape(ident, size, rgb):
    """DefineShape: a square of size twips from (0, 0), fill 1 (right side) only, clockwise."""
    body = struct.pack("<H", ident) + rect(0, size, 0, size)
    body += bytes([1, 0x00]) + bytes(rgb) + bytes([0])  # one solid fill, no lines
    b = Bits()
    b.put(1, 4)  # fill bits
    b.put(0, 4)  # line bits
    b.put(0, 1)
    b.put(0b00101, 5)  # fill style 1, move to
    b.put(1, 5)
    b.signed(0, 1)
    b.signed(0, 1)
    b.put(1, 1)
    for dx, dy in ((size, 0), (0, size), (-size, 0), (0, -size)):
        b.put(1, 1)  # edge
        b.put(1, 1)  # straight
        b.put(14 - 2, 4)
        b.put(0, 1)  # vertical or horizontal
        if dx:
            b.put(0, 1)
            b.signed(dx, 14)
        else:
            b.put(1, 1)
            b.signed(dy, 14)
    b.put(0, 6)  # end of shape
    return tag(2, body + b.done())


def place(depth, character, m):
    return tag(26, bytes([0x06]) + struct.pack("<HH", depth, character) + m)


def movie():
    twips = 20
    tags = tag(9, bytes([255, 255, 255]))
    tags += square_shape(1, 40 * twips, (230, 20, 20))
    tags += square_shape(2, 80 * twips, (20, 20, 230))
    sprite = struct.pack("<HH", 3, 1) + place(1, 1, matrix()) + tag(1, b"") + tag(0, b"")
    tags += tag(39, sprite)
    tags += place(1, 3, matrix(2.0, 150 * twips, 150 * twips))
    tags += place(2, 2, matrix(None, 400 * twips, 150 * twips))
    tags += tag(1, b"") + tag(0, b"")
    header = rect(0, 640 * twips, 0, 480 * twips) + struct.pack("<HH", 24 << 8, 1)
    body = header + tags
    return b"FWS" + bytes([8]) + struct.pack("<I", 8 + len(body)) + body


def box_of(image, test):
    xs, ys = [], []
    px = image.load()
    for y in range(image.height):
        for x in range(image.width):
            if test(px[x, y]):
                xs.append(x)
                ys.append(y)
    if not xs:
        return None
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


def red(p):
    return p[0] > 180 and p[1] < 90 and p[2] < 90


def blue(p):
    return p[2] > 180 and p[0] < 90 and p[1] < 90


def body(w):
    path = os.path.join(w.documents, "scaled-sprite.swf")
    os.makedirs(w.documents, exist_ok=True)
    with open(path, "wb") as f:
        f.write(movie())

    with w.step("start the program and close the welcome screen"):
        w.start_program("start")
        w.close_welcome()
        w.maximise(w.main_window())

    with w.step("right-click the timeline's first cell: Import and Vectorize › Import from File..."):
        tracks = w.find(name="Timeline Tracks", what="the timeline's tracks").rect
        camera = w.canvas("Camera View").rect.inset(4)
        # The first row lies below the frame ruler, whose row is as high as an element's.
        cell = (tracks.x + 12, tracks.y + 19 + 19 // 2 + 2)
        w.click(cell)
        popup = w.context_menu(cell, "the cell's menu")
        harness._log(f"    the cell's menu: {w.popup_items(popup)}")
        entry = next((c for c in popup.children() if w.menu_text(c.name) == "Import and Vectorize"), None)
        if entry is None:
            raise WalkFailed(f"the cell's menu has no Import and Vectorize: {w.popup_items(popup)}")
        w.click(entry)
        w.click(w.popup_item("Import from File...", "Import and Vectorize › Import from File..."))
        w.file_dialog(path, "the import dialog")

    with w.step("the Camera view shows the sprite's square at twice its size"):
        def both():
            seen = w.grab(camera)
            r, b = box_of(seen, red), box_of(seen, blue)
            return (seen, r, b) if r and b else None

        w.wait_screen_still(camera)
        seen, r, b = w.wait_until(both, "both squares in the Camera view")
        seen.save(f"{w.artifacts}/camera-scaled-sprite.png")
        w.screenshot("scaled-sprite-window")
        rw, rh = r[2] - r[0], r[3] - r[1]
        bw, bh = b[2] - b[0], b[3] - b[1]
        harness._log(f"    red square {r} ({rw} x {rh}), blue square {b} ({bw} x {bh})")
        # The file's geometry drawn where the blue square (80 px, placed as it is) shows: pixels
        # per movie pixel from its width, the red square at (150, 150) to (230, 230).
        k = bw / 80.0
        ox, oy = b[0] - 400 * k, b[1] - 150 * k
        expected = (round(ox + 150 * k), round(oy + 150 * k), round(ox + 230 * k), round(oy + 230 * k))
        from PIL import Image, ImageDraw
        drawn = Image.new("RGB", seen.size, (255, 255, 255))
        ImageDraw.Draw(drawn).rectangle([expected[0], expected[1], expected[2] - 1, expected[3] - 1], fill=(230, 20, 20))
        drawn.save(f"{w.artifacts}/camera-scaled-sprite-expected.png")
        px, qx = seen.load(), drawn.load()
        both_red = either = 0
        # The view outlines the chosen element's drawing and antialiases its edges: a rim of
        # RIM pixels about the expected square's edge is left out of the comparison.
        rim = 3

        def on_rim(x, y):
            near_x = expected[0] - rim <= x < expected[2] + rim
            near_y = expected[1] - rim <= y < expected[3] + rim
            return (near_x and near_y) and (min(abs(x - expected[0]), abs(x - (expected[2] - 1))) < rim or
                                            min(abs(y - expected[1]), abs(y - (expected[3] - 1))) < rim)
        for y in range(seen.height):
            for x in range(seen.width):
                if on_rim(x, y):
                    continue
                a, e = red(px[x, y]), red(qx[x, y])
                both_red += a and e
                either += a or e
        overlap = both_red / either if either else 0.0
        harness._log(f"    expected red square {expected}; overlap with the screen {overlap:.3f}")
        if abs(rw - bw) > 3 or abs(rh - bh) > 3:
            raise WalkFailed(f"the sprite's square shows {rw} x {rh}, the 80-pixel square {bw} x {bh}")
        if overlap < 0.95:
            raise WalkFailed(f"the red square overlaps the file's geometry by {overlap:.3f} only")


if __name__ == "__main__":
    harness.run("import_scaled_sprite", body)
