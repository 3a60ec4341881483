// Mask and grey-level operations.
//
// The ink mask of a grey scan is built in one pass: the scan is inverted (ink becomes high),
// each pixel at or above the threshold sets its mask bit or, when lines are thickened, stamps
// a disc of the thickening radius (at most 31 x 31 pixels) into the mask. Thinning then
// erodes the thickened mask by the difference of the two radii with a label pass per step:
// background pixels carry label 0, set pixels the label steps + 1, and step s gives label
// s + 1 to every set pixel next to (left, right, above or below) a pixel of label s. What
// still carries steps + 1 at the end stays set. Labels are int32 and the step count is
// bounded by the mask's width plus height, after which nothing would stay set anyway.
//
// Every operation pins the maps it touches for its whole run and checks that their rows lie
// inside their memory before it changes anything.
#include "bitmap/BM_MaskOperations.h"
#include "bitmap/BM_PixelFormatConversion.h"
#include "bitmap/BM_RLECompressedGray8Bitmap.h"

#include "bitmap/detail/convertPixels.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <typeinfo>
#include <vector>

namespace {

using bitmap_detail::BufferPin;
using bitmap_detail::rowsFit;

constexpr std::uint8_t kDiscValue = 255;
constexpr std::uint8_t kTopBit = 0x80;
constexpr int kDistinctValuesOfBlackAndWhite = 2;

// The pixel rows of a pinned map: rowBytes bytes at the start of each of height rows.
struct Rows {
    std::uint8_t* data = nullptr;
    std::ptrdiff_t stride = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    [[nodiscard]] std::uint8_t* Row(std::int32_t y) const noexcept { return data + y * stride; }
};

// Pins map and gives its rows; nothing when its pixels cannot be had or its rows (whole
// rows of the stride when wholeRows) do not fit its memory. An empty map gives empty rows.
std::optional<Rows> pinRows(const BM_UncompressedBitmap& map, BufferPin& pin, bool wholeRows = false) {
    const std::int32_t width = map.GetWidth();
    const std::int32_t height = map.GetHeight();
    if (width < 0 || height < 0) return std::nullopt;
    if (width == 0 || height == 0) return Rows{nullptr, map.GetBytesPerRow(), width, height};
    if (!map.LockPixels(pin)) return std::nullopt;
    BM_CacheableBitmapBuffer* buffer = pin.Get();
    if (!buffer || !buffer->GetData()) return std::nullopt;
    const std::int64_t rowBytes =
        wholeRows ? map.GetBytesPerRow() : (std::int64_t{width} * map.GetBitsPerPixel() + 7) / 8;
    if (!rowsFit(map.GetBytesPerRow(), height, rowBytes, buffer->GetDataSize())) return std::nullopt;
    return Rows{buffer->GetData(), map.GetBytesPerRow(), width, height};
}

[[nodiscard]] bool maskBit(const Rows& mask, std::int32_t x, std::int32_t y) noexcept {
    return (mask.Row(y)[x / 8] & (kTopBit >> (x % 8))) != 0;
}
void setMaskBit(const Rows& mask, std::int32_t x, std::int32_t y) noexcept {
    mask.Row(y)[x / 8] |= static_cast<std::uint8_t>(kTopBit >> (x % 8));
}
void putMaskBit(const Rows& mask, std::int32_t x, std::int32_t y, bool on) noexcept {
    const auto bit = static_cast<std::uint8_t>(kTopBit >> (x % 8));
    std::uint8_t& byte = mask.Row(y)[x / 8];
    byte = static_cast<std::uint8_t>(on ? (byte | bit) : (byte & ~bit));
}

// A stamp: the non-zero pixels of a kernel of size x size, centred at offset r.
struct Stamp {
    std::vector<std::uint8_t> pixels;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

Stamp discStamp(int r) {
    Stamp stamp;
    stamp.width = stamp.height = 2 * r + 1;
    stamp.pixels.resize(static_cast<std::size_t>(stamp.width) * stamp.height);
    for (int j = 0; j < stamp.height; ++j)
        for (int i = 0; i < stamp.width; ++i)
            stamp.pixels[static_cast<std::size_t>(j) * stamp.width + i] =
                (i - r) * (i - r) + (j - r) * (j - r) <= r * r ? kDiscValue : 0;
    return stamp;
}

void stampInto(const Rows& mask, std::int32_t x, std::int32_t y, const std::uint8_t* kernel,
               std::ptrdiff_t kernelStride, std::int32_t kernelWidth, std::int32_t kernelHeight, int r) {
    for (std::int32_t ky = 0; ky < kernelHeight; ++ky) {
        const std::int64_t my = std::int64_t{y} - r + ky;
        if (my < 0 || my >= mask.height) continue;
        const std::uint8_t* row = kernel + ky * kernelStride;
        for (std::int32_t kx = 0; kx < kernelWidth; ++kx) {
            const std::int64_t mx = std::int64_t{x} - r + kx;
            if (row[kx] == 0 || mx < 0 || mx >= mask.width) continue;
            setMaskBit(mask, static_cast<std::int32_t>(mx), static_cast<std::int32_t>(my));
        }
    }
}

void erode(const Rows& mask, int steps) {
    const std::int32_t width = mask.width;
    const std::int32_t height = mask.height;
    if (steps <= 0 || width == 0 || height == 0) return;
    const std::int64_t bound = std::int64_t{width} + height;  // beyond this nothing stays set
    const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(steps, bound));
    const std::int32_t keep = n + 1;

    std::vector<std::int32_t> labels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    auto at = [&](std::int32_t x, std::int32_t y) -> std::int32_t& {
        return labels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    };
    for (std::int32_t y = 1; y < height; ++y)
        for (std::int32_t x = 1; x < width; ++x)
            if (maskBit(mask, x, y)) at(x, y) = keep;

    for (std::int32_t s = 0; s < n; ++s) {
        bool changed = false;
        for (std::int32_t y = 1; y < height; ++y) {
            for (std::int32_t x = 1; x < width; ++x) {
                std::int32_t& label = at(x, y);
                std::int32_t& left = at(x - 1, y);
                std::int32_t& up = at(x, y - 1);
                if (label == keep && (left == s || up == s)) {
                    label = s + 1;
                    changed = true;
                } else if (label == s) {
                    for (std::int32_t* neighbour : {&left, &up}) {
                        if (*neighbour != keep) continue;
                        *neighbour = s + 1;
                        changed = true;
                    }
                }
            }
        }
        if (!changed) break;  // no set pixel touches the background any more
    }
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) putMaskBit(mask, x, y, at(x, y) == keep);
}

void invertBytes(std::uint8_t* data, std::size_t count) noexcept {
    for (std::size_t i = 0; i < count; ++i) data[i] = static_cast<std::uint8_t>(~data[i]);
}

}  // namespace

bool BM_InvertBitmap(BM_UncompressedBitmap& map) {
    if (map.GetPixelDataSize() <= 0) return true;
    BufferPin pin;
    if (!map.LockPixels(pin)) return false;
    BM_CacheableBitmapBuffer* buffer = pin.Get();
    if (!buffer || !buffer->GetData()) return false;
    const auto count = std::min<std::size_t>(static_cast<std::size_t>(map.GetPixelDataSize()), buffer->GetDataSize());
    invertBytes(buffer->GetData(), count);
    return true;
}

bool BM_FlipVertically(BM_UncompressedBitmap& map) {
    BufferPin pin;
    const std::optional<Rows> rows = pinRows(map, pin, true);
    if (!rows) return false;
    if (!rows->data) return true;
    for (std::int32_t top = 0, bottom = rows->height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(rows->Row(top), rows->Row(top) + rows->stride, rows->Row(bottom));
    return true;
}

std::array<std::uint8_t, 256> BM_GrayLevelTable(std::uint8_t low, std::uint8_t high, std::uint8_t outLow,
                                                std::uint8_t outHigh) {
    std::array<std::uint8_t, 256> table{};
    if (low == 255) return table;
    const int span = outHigh - outLow;
    const int range = high - low;
    int d = span / 2;
    for (int i = low; i < high; ++i, d += span) {
        const int value = outLow + d / range;
        table[static_cast<std::size_t>(i)] = value >= 0 && value <= 255 ? static_cast<std::uint8_t>(value) : 255;
    }
    std::fill(table.begin() + std::max(low, high), table.end(), std::uint8_t{255});
    return table;
}

bool BM_StretchGrayLevels(BM_GrayMap& map, std::uint8_t low, std::uint8_t high, std::uint8_t outLow,
                          std::uint8_t outHigh) {
    BufferPin pin;
    const std::optional<Rows> rows = pinRows(map, pin);
    if (!rows) return false;
    if (!rows->data) return true;
    const std::array<std::uint8_t, 256> table = BM_GrayLevelTable(low, high, outLow, outHigh);
    for (std::int32_t y = 0; y < rows->height; ++y) {
        std::uint8_t* row = rows->Row(y);
        for (std::int32_t x = 0; x < rows->width; ++x) row[x] = table[row[x]];
    }
    return true;
}

bool BM_MakeDiscKernel(int r, BM_GrayMap& kernel) {
    if (r < 0 || r > kBM_MaxKernelRadius) return false;
    const Stamp disc = discStamp(r);
    kernel.Resize(disc.width, disc.height);
    BufferPin pin;
    const std::optional<Rows> rows = pinRows(kernel, pin);
    if (!rows || !rows->data) return false;
    for (std::int32_t y = 0; y < disc.height; ++y)
        std::memcpy(rows->Row(y), disc.pixels.data() + static_cast<std::size_t>(y) * disc.width,
                    static_cast<std::size_t>(disc.width));
    return true;
}

void BM_StampKernel(std::int32_t x, std::int32_t y, BM_MaskMap& mask, const BM_GrayMap& kernel, int r) {
    BufferPin kernelPin;
    BufferPin maskPin;
    const std::optional<Rows> stamp = pinRows(kernel, kernelPin);
    if (!stamp || !stamp->data) return;
    const std::optional<Rows> rows = pinRows(mask, maskPin);
    if (!rows || !rows->data) return;
    stampInto(*rows, x, y, stamp->data, stamp->stride, stamp->width, stamp->height, r);
}

void BM_SetMaskBit(std::int32_t x, std::int32_t y, BM_MaskMap& mask) {
    if (x < 0 || y < 0 || x >= mask.GetWidth() || y >= mask.GetHeight()) return;
    BufferPin pin;
    const std::optional<Rows> rows = pinRows(mask, pin);
    if (rows && rows->data) setMaskBit(*rows, x, y);
}

bool BM_ErodeMask(BM_MaskMap& mask, int steps) {
    if (steps <= 0) return true;
    BufferPin pin;
    const std::optional<Rows> rows = pinRows(mask, pin);
    if (!rows) return false;
    if (rows->data) erode(*rows, steps);
    return true;
}

std::optional<bool> BM_ThresholdToMask(BM_GrayMap& grey, BM_MaskMap& mask, int threshold, int thickening,
                                       int thinning) {
    BufferPin greyPin;
    const std::optional<Rows> input = pinRows(grey, greyPin);
    if (!input) return std::nullopt;
    if (mask.GetWidth() != input->width || mask.GetHeight() != input->height) mask.Resize(input->width, input->height);
    BufferPin maskPin;
    const std::optional<Rows> output = pinRows(mask, maskPin, true);
    if (!output) return std::nullopt;
    if (!BM_InvertBitmap(grey)) return std::nullopt;  // from here ink is high

    const int c = std::clamp(thinning, 0, kBM_MaxKernelRadius);
    const int b = std::max(std::clamp(thickening, 0, kBM_MaxKernelRadius), c);
    const int t = 255 - threshold;
    const Stamp disc = discStamp(b);
    if (output->data)
        for (std::int32_t y = 0; y < output->height; ++y)
            std::memset(output->Row(y), 0, static_cast<std::size_t>(output->stride));

    std::array<std::uint8_t, kDistinctValuesOfBlackAndWhite + 1> seen{};
    int distinct = 0;
    for (std::int32_t y = 0; y < input->height && input->data; ++y) {
        const std::uint8_t* row = input->Row(y);
        for (std::int32_t x = 0; x < input->width; ++x) {
            const std::uint8_t value = row[x];
            if (distinct <= kDistinctValuesOfBlackAndWhite &&
                std::find(seen.begin(), seen.begin() + distinct, value) == seen.begin() + distinct)
                seen[static_cast<std::size_t>(distinct++)] = value;
            if (value < t) continue;
            if (b == 0) setMaskBit(*output, x, y);
            else stampInto(*output, x, y, disc.pixels.data(), disc.width, disc.width, disc.height, b);
        }
    }

    if (b > 1 && c <= b - 2 && input->data) {
        for (std::int32_t y = 0; y < input->height; ++y) {
            std::uint8_t* row = input->Row(y);
            for (std::int32_t x = 0; x < input->width; ++x)
                if (!maskBit(*output, x, y)) row[x] = 0;
        }
    }
    if (b != c && output->data) erode(*output, b - c);
    if (!BM_InvertBitmap(mask)) return std::nullopt;  // ink 0, background 1
    return distinct <= kDistinctValuesOfBlackAndWhite;
}

bool BM_ThresholdToBits(BM_MaskMap& dst, const BM_Bitmap& src, int threshold) {
    const BM_GrayMap* grey = nullptr;
    BM_GrayMap converted(true, true);
    if (typeid(src) == typeid(BM_GrayMap)) {
        grey = static_cast<const BM_GrayMap*>(&src);
    } else {
        if (!BM_ConvertInto(converted, src)) return false;
        grey = &converted;
    }
    BufferPin greyPin;
    const std::optional<Rows> input = pinRows(*grey, greyPin);
    if (!input) return false;
    dst.Resize(input->width, input->height);
    BufferPin dstPin;
    const std::optional<Rows> output = pinRows(dst, dstPin);
    if (!output) return false;
    if (!input->data) return true;
    for (std::int32_t y = 0; y < input->height; ++y) {
        const std::uint8_t* row = input->Row(y);
        for (std::int32_t x = 0; x < input->width; ++x)
            if (row[x] >= threshold) setMaskBit(*output, x, y);
    }
    return true;
}

bool BM_ExpandRunLengthGray8(BM_GrayMap& dst, const BM_RLECompressedGray8Bitmap& src) { return src.DecodeInto(dst); }
