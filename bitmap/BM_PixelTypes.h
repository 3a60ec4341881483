#pragma once
#include <algorithm>
#include <cstdint>

// The sixteen pixel types of the pixel maps. Each type names its 16-bit format code (tag byte
// times 256 plus the bits per pixel) and tells how a canonical colour (a BM_PixelBgra32 value)
// is stored in it: byte formats write their bytes into a buffer with FromCanonical(colour,
// bytes); the 1-, 2- and 4-bit formats return the pixel value in the low bits.
// Multi-byte channels and 16-bit pixels are little-endian in memory. Pixel conversions never
// round: narrowing keeps a channel's top bits, grey is the largest of red, green and blue.

// Bits per pixel of a format code: its low byte.
[[nodiscard]] constexpr int BM_BitsPerPixel(std::uint16_t format) noexcept { return format & 0xFF; }

// Grey level of a colour: the largest of its three colour channels.
[[nodiscard]] constexpr std::uint8_t BM_GreyOf(std::uint8_t r, std::uint8_t g, std::uint8_t b) noexcept {
    return std::max({r, g, b});
}

// Hue, saturation and value of a colour, each 0-255. The hue circle has 256 units in six
// sectors of 128/3 units: red at 0, green at 85, blue at 170. Colours become HSV values
// through BM_RgbToHsv (BM_PixelConversion.h) and back through BM_HsvToRgb.
struct BM_Hsv {
    std::uint8_t h = 0;
    std::uint8_t s = 0;
    std::uint8_t v = 0;
};

struct BM_PixelBgra32 {
    static constexpr std::uint16_t kFormat = 0x2120;
    std::uint8_t b = 0, g = 0, r = 0, a = 0;
    static void FromCanonical(const BM_PixelBgra32& c, std::uint8_t* out) noexcept {
        out[0] = c.b; out[1] = c.g; out[2] = c.r; out[3] = c.a;
    }
};

struct BM_PixelRgba32 {
    static constexpr std::uint16_t kFormat = 0x2320;
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    static void FromCanonical(const BM_PixelBgra32& c, std::uint8_t* out) noexcept {
        out[0] = c.r; out[1] = c.g; out[2] = c.b; out[3] = c.a;
    }
};

// Four 16-bit channels; a canonical 8-bit channel is stored shifted left by 7.
struct BM_PixelRgba64 {
    static constexpr std::uint16_t kFormat = 0x4140;
    static constexpr int kChannelShift = 7;
    std::uint16_t r = 0, g = 0, b = 0, a = 0;
    static void FromCanonical(const BM_PixelBgra32& c, std::uint8_t* out) noexcept {
        const std::uint8_t channels[4] = {c.r, c.g, c.b, c.a};
        for (int i = 0; i < 4; ++i) {
            const auto word = static_cast<std::uint16_t>(channels[i] << kChannelShift);
            out[2 * i] = static_cast<std::uint8_t>(word & 0xFF);
            out[2 * i + 1] = static_cast<std::uint8_t>(word >> 8);
        }
    }
};

struct BM_PixelArgb32 {
    static constexpr std::uint16_t kFormat = 0x2020;
    std::uint8_t a = 0, r = 0, g = 0, b = 0;
    static void FromCanonical(const BM_PixelBgra32& c, std::uint8_t* out) noexcept {
        out[0] = c.a; out[1] = c.r; out[2] = c.g; out[3] = c.b;
    }
};

struct BM_PixelGbar32 {
    static constexpr std::uint16_t kFormat = 0x2520;
    std::uint8_t g = 0, b = 0, a = 0, r = 0;
    static void FromCanonical(const BM_PixelBgra32& c, std::uint8_t* out) noexcept {
        out[0] = c.g; out[1] = c.b; out[2] = c.a; out[3] = c.r;
    }
};

struct BM_PixelHsva32 {
    static constexpr std::uint16_t kFormat = 0x2420;
    std::uint8_t h = 0, s = 0, v = 0, a = 0;
    // Through BM_RgbToHsv, the one colour-to-HSV conversion of the pixel formats.
    static void FromCanonical(const BM_PixelBgra32& c, std::uint8_t* out) noexcept;
};

struct BM_PixelBgr24 {
    static constexpr std::uint16_t kFormat = 0x1918;
    std::uint8_t b = 0, g = 0, r = 0;
    static void FromCanonical(const BM_PixelBgra32& c, std::uint8_t* out) noexcept {
        out[0] = c.b; out[1] = c.g; out[2] = c.r;
    }
};

struct BM_PixelRgb24 {
    static constexpr std::uint16_t kFormat = 0x1818;
    std::uint8_t r = 0, g = 0, b = 0;
    static void FromCanonical(const BM_PixelBgra32& c, std::uint8_t* out) noexcept {
        out[0] = c.r; out[1] = c.g; out[2] = c.b;
    }
};

struct BM_PixelHsv24 {
    static constexpr std::uint16_t kFormat = 0x2018;
    std::uint8_t h = 0, s = 0, v = 0;
    // Through BM_RgbToHsv, the one colour-to-HSV conversion of the pixel formats.
    static void FromCanonical(const BM_PixelBgra32& c, std::uint8_t* out) noexcept;
};

// One 16-bit word: red bits 0-4, green 5-9, blue 10-14, alpha flag bit 15.
// SetPixel sets the flag for any alpha above 0 (the format conversions use 16 and up).
struct BM_PixelBgra16 {
    static constexpr std::uint16_t kFormat = 0x1210;
    std::uint16_t value = 0;
    static void FromCanonical(const BM_PixelBgra32& c, std::uint8_t* out) noexcept {
        const auto word = static_cast<std::uint16_t>((c.r >> 3) | ((c.g >> 3) << 5) | ((c.b >> 3) << 10) |
                                                     (c.a != 0 ? 0x8000 : 0));
        out[0] = static_cast<std::uint8_t>(word & 0xFF);
        out[1] = static_cast<std::uint8_t>(word >> 8);
    }
};

// One 16-bit word: alpha flag bit 0, red bits 1-5, green 6-10, blue 11-15.
struct BM_PixelArgb16 {
    static constexpr std::uint16_t kFormat = 0x1310;
    std::uint16_t value = 0;
    static void FromCanonical(const BM_PixelBgra32& c, std::uint8_t* out) noexcept {
        const auto word = static_cast<std::uint16_t>((c.a != 0 ? 1 : 0) | ((c.r >> 3) << 1) | ((c.g >> 3) << 6) |
                                                     ((c.b >> 3) << 11));
        out[0] = static_cast<std::uint8_t>(word & 0xFF);
        out[1] = static_cast<std::uint8_t>(word >> 8);
    }
};

// Packed 2-3-3 colour byte: red bits 0-1, green 2-4, blue 5-7; no alpha.
struct BM_Pixel8 {
    static constexpr std::uint16_t kFormat = 0x0808;
    std::uint8_t value = 0;
    static void FromCanonical(const BM_PixelBgra32& c, std::uint8_t* out) noexcept {
        out[0] = static_cast<std::uint8_t>((c.b & 0xE0) | ((c.g >> 3) & 0x1C) | (c.r >> 6));
    }
};

struct BM_PixelGray8 {
    static constexpr std::uint16_t kFormat = 0x0008;
    std::uint8_t value = 0;
    static void FromCanonical(const BM_PixelBgra32& c, std::uint8_t* out) noexcept {
        out[0] = BM_GreyOf(c.r, c.g, c.b);
    }
};

// Sub-byte grey levels, packed from the most significant bit down.
struct BM_Pixel4 {
    static constexpr std::uint16_t kFormat = 0x0404;
    [[nodiscard]] static std::uint8_t FromCanonical(const BM_PixelBgra32& c) noexcept {
        return static_cast<std::uint8_t>(BM_GreyOf(c.r, c.g, c.b) >> 4);
    }
};

struct BM_Pixel2 {
    static constexpr std::uint16_t kFormat = 0x0202;
    [[nodiscard]] static std::uint8_t FromCanonical(const BM_PixelBgra32& c) noexcept {
        return static_cast<std::uint8_t>(BM_GreyOf(c.r, c.g, c.b) >> 6);
    }
};

struct BM_Pixel1 {
    static constexpr std::uint16_t kFormat = 0x0101;
    [[nodiscard]] static std::uint8_t FromCanonical(const BM_PixelBgra32& c) noexcept {
        return static_cast<std::uint8_t>(BM_GreyOf(c.r, c.g, c.b) >> 7);
    }
};

static_assert(sizeof(BM_PixelBgra32) == 4 && sizeof(BM_PixelRgba32) == 4 && sizeof(BM_PixelArgb32) == 4 &&
              sizeof(BM_PixelGbar32) == 4 && sizeof(BM_PixelHsva32) == 4);
static_assert(sizeof(BM_PixelBgr24) == 3 && sizeof(BM_PixelRgb24) == 3 && sizeof(BM_PixelHsv24) == 3);
static_assert(sizeof(BM_PixelRgba64) == 8 && sizeof(BM_PixelBgra16) == 2 && sizeof(BM_PixelArgb16) == 2);
static_assert(sizeof(BM_Pixel8) == 1 && sizeof(BM_PixelGray8) == 1);
