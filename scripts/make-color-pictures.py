import zlib, struct, colorsys, math, os
# Draws the pictures of the colour pots, the colour dialog and the pen list (run from anywhere).
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
def png(path, w, h, px):
    raw = b''.join(b'\x00' + b''.join(bytes(px(x, y)) for x in range(w)) for y in range(h))
    def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    open(path, 'wb').write(data)
base = ROOT + '/resources/Resources/Styles/Ormidge.skin/colorPalette/'
def spectrum(w, h, grey):
    hw = w - grey
    def px(x, y):
        if x >= hw:
            v = round(255 * (1 - y / (h - 1)))
            return (v, v, v, 255)
        hue = x / hw
        half = h // 2
        if y < half: s, v = y / half, 1.0
        else: s, v = 1.0, 1 - (y - half) / (h - half)
        r, g, b = colorsys.hsv_to_rgb(hue, s, v)
        return (round(r * 255), round(g * 255), round(b * 255), 255)
    return px
png(base + 'colorSampling.png', 192, 96, spectrum(192, 96, 12))
png(base + 'colorSamplingLarge.png', 384, 192, spectrum(384, 192, 24))
def disc(size, inner, outer, ring, fill):
    c = (size - 1) / 2
    def px(x, y):
        d = math.hypot(x - c, y - c)
        if d <= inner: return fill
        if d <= outer: return ring
        return (0, 0, 0, 0)
    return px
png(base + 'colorPreviewBackground.png', 48, 48, disc(48, 19.5, 23.5, (60, 64, 72, 255), (0, 0, 0, 0)))
png(base + 'colorPreviewMask.png', 48, 48, disc(48, 20.5, 20.5, (0, 0, 0, 0), (0, 0, 0, 255)))
png(base + 'pot.png', 24, 24, disc(24, 9.0, 11.0, (90, 96, 104, 255), (0, 0, 0, 0)))
png(base + 'pot_selected.png', 24, 24, disc(24, 8.0, 11.5, (255, 255, 255, 255), (0, 0, 0, 0)))
png(base + 'pot_mask.png', 24, 24, disc(24, 10.0, 10.0, (0, 0, 0, 0), (0, 0, 0, 255)))
icons = ROOT + '/resources/Resources/icons/'
def brush(x, y):
    if abs((x - 2) - (13 - y)) <= 1 and 3 <= x <= 11: return (120, 80, 40, 255)
    if math.hypot(x - 12, y - 3) <= 2.5: return (30, 30, 30, 255)
    return (0, 0, 0, 0)
def eraser(x, y):
    if 3 <= x <= 12 and 5 <= y <= 11: return (230, 120, 150, 255) if x > 6 else (90, 120, 200, 255)
    return (0, 0, 0, 0)
png(icons + 'brush_penstyle.png', 16, 16, brush)
png(icons + 'eraser_penstyle.png', 16, 16, eraser)
