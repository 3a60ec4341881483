#include "swf/import/FL_ImportBitmap.h"

#include "swf/flaBitsJpeg.h"
#include "swf/flaLosslessBits.h"
#include "swf/flaMovie.h"

#include "color/CM_Texture.h"

#include "bitmap/BM_ImageFiles.h"
#include "bitmap/BM_PixelMap.h"

#include "platform/QT_Exception.h"

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace {

constexpr int kOpaqueDepth = 0;  // the image's own depth
constexpr int kAlphaDepth = 32;
// zlib's deflate gains at most about 1032 to 1: a plane that would inflate further is damaged.
constexpr std::uint64_t kMaxInflateRatio = 1032;
// Pixels a JPEG stream may describe per byte of it. Real encoders spend more than two bits on
// every 8 × 8 block (at most 256 pixels a byte); the margin leaves room for odd encoders while
// a few bytes cannot make the decoder allocate a huge image.
constexpr std::uint64_t kMaxPixelsPerJpegByte = 4096;
constexpr std::uint64_t kFreePixels = 1u << 20;  // images this small are always decoded

// The width and height of the first frame header of a JPEG stream; false when none is found.
bool FL_JpegDimensions(const std::uint8_t* jpeg, std::int32_t length, std::uint32_t& width, std::uint32_t& height) {
    std::int64_t at = 2;  // after the start marker
    while (at + 4 <= length) {
        if (jpeg[at] != 0xFF) return false;
        const std::uint8_t marker = jpeg[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0xD8 || marker == 0xD9 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const std::int64_t segment = (jpeg[at + 2] << 8) | jpeg[at + 3];
        const bool frameHeader = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frameHeader) {
            if (at + 9 > length) return false;
            height = (static_cast<std::uint32_t>(jpeg[at + 5]) << 8) | jpeg[at + 6];
            width = (static_cast<std::uint32_t>(jpeg[at + 7]) << 8) | jpeg[at + 8];
            return true;
        }
        at += 2 + segment;
    }
    return false;
}

// Whether the stream names a frame small enough for its own size.
bool FL_IsPlausibleJpeg(const std::uint8_t* jpeg, std::int32_t length) {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (!FL_JpegDimensions(jpeg, length, width, height)) return true;  // the decoder refuses it
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * height;
    return pixels <= kFreePixels || pixels <= kMaxPixelsPerJpegByte * static_cast<std::uint64_t>(length);
}

// Undoes the premultiplication of one pixel whose alpha the plane gave.
void FL_Unpremultiply(std::uint8_t* rgba) {
    const std::uint32_t alpha = rgba[3];
    if (alpha == 255) return;
    if (alpha == 0) {
        rgba[0] = rgba[1] = rgba[2] = 0;
        return;
    }
    std::uint32_t c[3];
    std::uint32_t largest = 0;
    for (int i = 0; i < 3; ++i) {
        c[i] = (static_cast<std::uint32_t>(rgba[i]) * 256) / (alpha + 1);
        largest = std::max(largest, c[i]);
    }
    for (int i = 0; i < 3; ++i)
        rgba[i] = static_cast<std::uint8_t>(largest > 255 ? 255 * c[i] / largest : c[i]);
}

// Puts the inflated plane into the map's alpha; nothing when it does not inflate to a byte
// per pixel.
void FL_ApplyAlphaPlane(BM_PixelMap<BM_PixelRgba32>& map, const std::uint8_t* plane, std::int32_t length) {
    const auto width = static_cast<std::size_t>(map.GetWidth());
    const auto height = static_cast<std::size_t>(map.GetHeight());
    if (length <= 0 || width * height > kMaxInflateRatio * static_cast<std::uint64_t>(length)) return;
    std::vector<std::uint8_t> alpha;
    try {
        alpha.resize(width * height);
    } catch (const std::bad_alloc&) {
        return;
    }
    uLongf inflated = static_cast<uLongf>(alpha.size());
    if (uncompress(alpha.data(), &inflated, plane, static_cast<uLong>(length)) != Z_OK || inflated != alpha.size())
        return;
    for (std::size_t y = 0; y < height; ++y) {
        std::uint8_t* row = map.GetPixelAddress(0, static_cast<std::int32_t>(y));
        if (row == nullptr) return;
        for (std::size_t x = 0; x < width; ++x) {
            std::uint8_t* pixel = row + 4 * x;
            pixel[3] = alpha[y * width + x];
            FL_Unpremultiply(pixel);
        }
    }
}

// Bytes of a row of `count` items of `size` bytes, padded to a multiple of 4 as the lossless
// formats store their rows.
[[nodiscard]] std::size_t paddedRow(std::size_t count, std::size_t size) { return (count * size + 3) / 4 * 4; }

// One channel of 5 bits widened to 8, the top bits repeated below.
[[nodiscard]] std::uint8_t widen5(std::uint32_t v) { return static_cast<std::uint8_t>((v << 3) | (v >> 2)); }

// The pixels of a lossless bitmap as RGBA. The character's bytes inflate to, after a colour
// table for format 3 (RGB entries, or RGBA for the alpha kind), rows of 8-bit indices (format
// 3), of 16-bit big-endian pixels with 5 bits a channel (format 4), each row padded to 4
// bytes, or of 32-bit pixels (format 5: an unused byte then RGB, or for the alpha kind ARGB).
// The alpha kind's colours are premultiplied. Null when the bytes do not inflate to as many
// as the size needs, or when the size is one no deflate stream of this length can give.
std::unique_ptr<BM_UncompressedBitmap> FL_DecodeLossless(const flaLosslessBits& bits, bool withAlpha) {
    if (bits.width <= 0 || bits.height <= 0 || bits.data.empty()) return nullptr;
    const auto width = static_cast<std::size_t>(bits.width);
    const auto height = static_cast<std::size_t>(bits.height);
    const std::size_t entry = withAlpha ? 4 : 3;
    std::size_t table = 0;
    std::size_t row = 0;
    switch (bits.format) {
        case flaLosslessBits::kColorMapped:
            table = static_cast<std::size_t>(std::max(bits.colorCount, 1)) * entry;
            row = paddedRow(width, 1);
            break;
        case flaLosslessBits::kRgb15: row = paddedRow(width, 2); break;
        case flaLosslessBits::kRgb32: row = width * 4; break;
        default: return nullptr;
    }
    const std::uint64_t needed = table + static_cast<std::uint64_t>(row) * height;
    if (needed > kMaxInflateRatio * static_cast<std::uint64_t>(bits.data.size()) + kMaxInflateRatio) return nullptr;
    std::vector<std::uint8_t> plain;
    std::unique_ptr<BM_PixelMap<BM_PixelRgba32>> map;
    try {
        plain.resize(static_cast<std::size_t>(needed));
        map = std::make_unique<BM_PixelMap<BM_PixelRgba32>>(bits.width, bits.height);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    uLongf inflated = static_cast<uLongf>(plain.size());
    const int status = uncompress(plain.data(), &inflated, bits.data.data(), static_cast<uLong>(bits.data.size()));
    if ((status != Z_OK && status != Z_BUF_ERROR) || inflated != plain.size()) return nullptr;
    const std::uint8_t* colours = plain.data();
    const std::size_t entries = table / entry;
    for (std::size_t y = 0; y < height; ++y) {
        std::uint8_t* out = map->GetPixelAddress(0, static_cast<std::int32_t>(y));
        if (out == nullptr) return nullptr;
        const std::uint8_t* in = plain.data() + table + y * row;
        for (std::size_t x = 0; x < width; ++x, out += 4) {
            if (bits.format == flaLosslessBits::kColorMapped) {
                const std::size_t index = in[x];
                if (index >= entries) {
                    out[0] = out[1] = out[2] = out[3] = 0;  // past the table: nothing to show
                    continue;
                }
                const std::uint8_t* c = colours + index * entry;
                out[0] = c[0];
                out[1] = c[1];
                out[2] = c[2];
                out[3] = withAlpha ? c[3] : 255;
            } else if (bits.format == flaLosslessBits::kRgb15) {
                const std::uint32_t v = (static_cast<std::uint32_t>(in[2 * x]) << 8) | in[2 * x + 1];
                out[0] = widen5((v >> 10) & 0x1F);
                out[1] = widen5((v >> 5) & 0x1F);
                out[2] = widen5(v & 0x1F);
                out[3] = 255;
            } else {
                const std::uint8_t* p = in + 4 * x;
                out[0] = p[1];
                out[1] = p[2];
                out[2] = p[3];
                out[3] = withAlpha ? p[0] : 255;
            }
            if (withAlpha) FL_Unpremultiply(out);
        }
    }
    return map;
}

// The lossless bitmap of the id, and whether it is of the alpha kind; null for none.
std::pair<const flaLosslessBits*, bool> FL_FindLossless(const flaMovie& movie, std::int32_t id) {
    for (const auto& bits : movie.GetLossless())
        if (bits->GetId() == id) return {bits.get(), false};
    for (const auto& bits : movie.GetLossless2())
        if (bits->GetId() == id) return {bits.get(), true};
    return {nullptr, false};
}

}  // namespace

std::unique_ptr<BM_UncompressedBitmap> FL_ImportBitmapPixelMap(const flaMovie& movie, std::int32_t characterId) {
    const flaBitsJpegBase* bitmap = movie.FindJpeg(characterId);
    if (bitmap == nullptr) {
        const auto [lossless, withAlpha] = FL_FindLossless(movie, characterId);
        return lossless != nullptr ? FL_DecodeLossless(*lossless, withAlpha) : nullptr;
    }
    flaJpegView view;
    if (bitmap == nullptr || !bitmap->GetJpeg(view) || view.jpeg == nullptr || view.jpegLength <= 0) return nullptr;
    const bool withAlpha = view.alpha != nullptr && view.alphaLength > 0;
    if (!FL_IsPlausibleJpeg(view.jpeg, view.jpegLength)) return nullptr;
    BM_ImageFileData data("jpg", 0);
    data.Resize(view.jpegLength);
    if (!data.CopyBytes(view.jpeg, view.jpegLength)) return nullptr;
    std::unique_ptr<BM_UncompressedBitmap> map;
    try {
        map = BM_ReadImageData(data, withAlpha ? kAlphaDepth : kOpaqueDepth);
    } catch (const QT_Exception&) {
        return nullptr;
    }
    if (map == nullptr || map->GetWidth() <= 0 || map->GetHeight() <= 0) return nullptr;
    if (withAlpha)
        if (auto* rgba = dynamic_cast<BM_PixelMap<BM_PixelRgba32>*>(map.get()))
            FL_ApplyAlphaPlane(*rgba, view.alpha, view.alphaLength);
    return map;
}

std::unique_ptr<CM_Texture> FL_ImportTextureFromFill(const flaMovie& movie, std::int32_t characterId,
                                                     const UT_String& name, const UT_UniqueId& colourId,
                                                     const UT_UniqueId& version) {
    std::unique_ptr<BM_UncompressedBitmap> map = FL_ImportBitmapPixelMap(movie, characterId);
    if (map == nullptr) return nullptr;
    return std::make_unique<CM_Texture>(version, name, std::move(map), false, colourId);
}

std::unique_ptr<CM_Texture> FL_ImportTextureNamed(const flaMovie& movie, std::int32_t characterId,
                                                  const UT_String& name, const UT_UniqueId& version) {
    std::unique_ptr<BM_UncompressedBitmap> map = FL_ImportBitmapPixelMap(movie, characterId);
    if (map == nullptr) return nullptr;
    return std::make_unique<CM_Texture>(version, name, std::move(map), true);
}
