/*
 * Sorts a scan's samples and bits per pixel into one Layout, which decides both the depth of the
 * destination and the loop that fills it. UT_TWAINStripFits checks a strip's claimed numbers as a
 * whole, while UT_TWAINConvertRow handles a single row and measures both spans itself before
 * writing. sourceRowBytes gives the two the same idea of a row's least length. No state is kept
 * between calls.
 */
#include "bitmap/scanner/UT_TWAINStrip.h"

#include <algorithm>
#include <cstring>

namespace {

enum class Layout { Bit1, Grey8, Grey16, Rgb24, Rgb48, Other };

Layout layoutOf(int samplesPerPixel, int bitsPerPixel) noexcept {
    if (samplesPerPixel == 1) {
        if (bitsPerPixel == 1) return Layout::Bit1;
        if (bitsPerPixel == 8) return Layout::Grey8;
        if (bitsPerPixel == 16) return Layout::Grey16;
    } else if (samplesPerPixel == 3) {
        if (bitsPerPixel == 24) return Layout::Rgb24;
        if (bitsPerPixel == 48) return Layout::Rgb48;
    }
    return Layout::Other;
}

// Rounds the row's bits up to whole bytes: 10 pixels at 1 bit give (10 + 7) / 8 = 2 bytes. Callers
// rule out a width of zero or less first, as the cast would turn a negative one into a huge
// number.
std::uint64_t sourceRowBytes(std::int64_t width, int bitsPerPixel) noexcept {
    return (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bitsPerPixel) + 7) / 8;
}

// Goes through memcpy because the sample may sit at an odd address, where reading it through a
// 16-bit pointer would be undefined.
std::uint16_t sample16(const std::uint8_t* bytes) noexcept {
    std::uint16_t value = 0;
    std::memcpy(&value, bytes, sizeof value);  // host byte order
    return value;
}

std::uint8_t high(std::uint16_t value) noexcept { return static_cast<std::uint8_t>(value >> 8); }

void copyRow(std::span<const std::uint8_t> source, std::span<std::uint8_t> destination) noexcept {
    std::memcpy(destination.data(), source.data(), std::min(source.size(), destination.size()));
}

}  // namespace

std::optional<int> UT_TWAINDestinationBits(int samplesPerPixel, int bitsPerPixel, bool wantsGrey) noexcept {
    const Layout layout = layoutOf(samplesPerPixel, bitsPerPixel);
    // Refused before grey is considered, so wanting grey does not admit an unconvertible layout.
    if (layout == Layout::Other) return std::nullopt;
    if (wantsGrey) return 8;
    switch (layout) {
        case Layout::Bit1: return 1;
        case Layout::Grey8:
        case Layout::Grey16: return 8;
        default: return 24;
    }
}

bool UT_TWAINStripFits(const UT_TWAINImageInfo& info, const UT_TWAINImageMemXfer& strip,
                       std::int32_t destinationWidth, std::int32_t destinationHeight,
                       std::uint64_t bufferBytes) noexcept {
    if (info.imageWidth <= 0 || info.bitsPerPixel <= 0 || destinationHeight < 0) return false;
    if (info.imageWidth > destinationWidth) return false;
    const std::uint64_t rows = strip.rows;
    // Both operands are widened first: a yOffset of 0xFFFFFFFF plus 1 row gives 2^32 here and is
    // refused, where a 32-bit sum would wrap to 0 and pass.
    if (static_cast<std::uint64_t>(strip.yOffset) + rows > static_cast<std::uint64_t>(destinationHeight)) return false;
    if (strip.bytesPerRow < sourceRowBytes(info.imageWidth, info.bitsPerPixel)) return false;
    return rows * strip.bytesPerRow <= bufferBytes;
}

bool UT_TWAINConvertRow(int destinationBits, const UT_TWAINImageInfo& info, std::span<const std::uint8_t> source,
                        std::span<std::uint8_t> destination) noexcept {
    const Layout layout = layoutOf(info.samplesPerPixel, info.bitsPerPixel);
    const std::int64_t width = info.imageWidth;
    if (width <= 0 || source.size() < sourceRowBytes(width, info.bitsPerPixel)) return false;
    if (destinationBits == 1) {
        if (layout != Layout::Bit1 || destination.size() < sourceRowBytes(width, 1)) return false;
        copyRow(source, destination);
        return true;
    }
    if (destinationBits == 24) {
        if (destination.size() < static_cast<std::uint64_t>(width) * 3) return false;
        if (layout == Layout::Rgb24) {
            copyRow(source, destination);
            return true;
        }
        if (layout != Layout::Rgb48) return false;
        for (std::int64_t i = 0; i < width * 3; ++i) destination[i] = high(sample16(&source[i * 2]));
        return true;
    }
    if (destinationBits != 8 || destination.size() < static_cast<std::uint64_t>(width)) return false;
    switch (layout) {
        case Layout::Bit1:
            // Pixel 9 reads source[1] with the mask 0x80 >> 1 = 0x40, the second bit from the top.
            for (std::int64_t x = 0; x < width; ++x)
                destination[x] = (source[x / 8] & (0x80u >> (x % 8))) ? 255 : 0;
            return true;
        case Layout::Grey8: copyRow(source, destination); return true;
        case Layout::Grey16:
            for (std::int64_t x = 0; x < width; ++x) destination[x] = high(sample16(&source[x * 2]));
            return true;
        case Layout::Rgb24:
            for (std::int64_t x = 0; x < width; ++x)
                destination[x] = std::max({source[x * 3], source[x * 3 + 1], source[x * 3 + 2]});
            return true;
        case Layout::Rgb48:
            // Whole 16-bit samples are compared and only the winner is cut to its high byte:
            // 0x1234, 0x80FF and 0x7FFF give 0x80.
            for (std::int64_t x = 0; x < width; ++x)
                destination[x] = high(std::max({sample16(&source[x * 6]), sample16(&source[x * 6 + 2]),
                                                sample16(&source[x * 6 + 4])}));
            return true;
        case Layout::Other: break;
    }
    return false;
}
