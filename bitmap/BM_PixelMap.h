#pragma once
#include "bitmap/BM_PixelTypes.h"
#include "bitmap/BM_UncompressedBitmap.h"

#include "platform/UT_Assert.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>

// A map of pixels of type P (BM_PixelTypes.h). Rows that the map sizes itself are
// AlignedRowBytes(width, 4) long; callers that hand in memory may give any row length.
// Memory handed in with owns set must come from new[]; it becomes the map's. Memory handed
// in without it stays the caller's: never freed, never stored out or counted by the budget.
// Pixel addresses are valid only while the buffer is pinned (LockPixels).
template <class P>
class BM_PixelMap : public BM_UncompressedBitmap {
public:
    using Pixel = P;
    static constexpr std::uint16_t kFormat = P::kFormat;
    static constexpr int kBitsPerPixel = BM_BitsPerPixel(P::kFormat);
    static constexpr int kRowAlignment = 4;

    // Empty map: no buffer object, all sizes 0.
    explicit BM_PixelMap(bool ownsBuffer = true, bool excludeFromCache = false)
        : BM_UncompressedBitmap(ownsBuffer, excludeFromCache) {}
    // A zero-filled width x height map (no buffer when either is 0). Throws std::bad_alloc
    // when the memory cannot be had.
    BM_PixelMap(std::int32_t width, std::int32_t height, bool ownsBuffer = true, bool excludeFromCache = false)
        : BM_UncompressedBitmap(AllocateRows(width, height), RowByteCount(width, height), true, ownsBuffer,
                                excludeFromCache) {
        SetDimensions(width, height);
        SetBytesPerRow(static_cast<std::int32_t>(AlignedRowBytes(width, kRowAlignment)));
        SetPixelDataSize(GetDataSize());
        if (GetDataSize() != 0) TouchBuffer();  // registers the new pixels with the memory budget
    }
    // Maps over memory handed in: rows by the row rule, or of bytesPerRow bytes; the data
    // size is bytesPerRow * height unless given (bytes past the rows are attached records).
    // Throws std::length_error when that size does not fit in 32 bits.
    BM_PixelMap(std::uint8_t* data, std::int32_t width, std::int32_t height, bool owns)
        : BM_PixelMap(data, width, height, static_cast<std::int32_t>(AlignedRowBytes(width, kRowAlignment)), owns) {}
    BM_PixelMap(std::uint8_t* data, std::int32_t width, std::int32_t height, std::int32_t bytesPerRow, bool owns)
        : BM_PixelMap(data, width, height, bytesPerRow, WrappedByteCount(bytesPerRow, height), owns) {}
    BM_PixelMap(std::uint8_t* data, std::int32_t width, std::int32_t height, std::int32_t bytesPerRow,
                std::int32_t dataSize, bool owns)
        : BM_UncompressedBitmap(data, dataSize, owns, owns, false) {
        SetDimensions(width, height);
        SetBytesPerRow(bytesPerRow);
        // Bytes past the rows are records handed in with the pixels.
        const std::int64_t rows = static_cast<std::int64_t>(std::max(bytesPerRow, 0)) * std::max(height, 0);
        SetPixelDataSize(static_cast<std::int32_t>(std::min<std::int64_t>(rows, GetDataSize())));
    }
    // A cacheable copy of other's data, size and row length (pixel bytes as they stand).
    explicit BM_PixelMap(const BM_UncompressedBitmap& other) : BM_UncompressedBitmap(true, false) {
        (void)CopyFrom(other);
    }
    BM_PixelMap(const BM_PixelMap& other) : BM_PixelMap(static_cast<const BM_UncompressedBitmap&>(other)) {}
    BM_PixelMap& operator=(const BM_PixelMap&) = delete;

    [[nodiscard]] std::uint16_t GetFormat() const override { return kFormat; }
    [[nodiscard]] std::unique_ptr<BM_Bitmap> Clone() const override {
        auto copy = std::make_unique<BM_PixelMap>(true, false);
        if (!copy->CopyFrom(*this)) return nullptr;
        return copy;
    }

    // Pixel accessors take (x, y) inside the map (UT_ASSERT; outside, nothing is written and
    // no address is given). (0, 0) is also the start of an empty map's memory.
    void SetPixel(std::int32_t x, std::int32_t y, const BM_PixelBgra32* colour) override {
        if (!colour || !UT_ASSERT(IsInside(x, y))) return;
        if constexpr (kBitsPerPixel >= 8) {
            std::uint8_t bytes[kBitsPerPixel / 8];
            P::FromCanonical(*colour, bytes);
            SetPixelBytes(x, y, bytes);
        } else {
            const std::uint8_t value = P::FromCanonical(*colour);
            const std::int64_t bit = static_cast<std::int64_t>(x) * kBitsPerPixel;
            const int shift = 8 - kBitsPerPixel - static_cast<int>(bit % 8);
            const auto mask = static_cast<std::uint8_t>(((1u << kBitsPerPixel) - 1u) << shift);
            WritePixels([&](std::uint8_t* data) {
                std::uint8_t& byte = data[static_cast<std::ptrdiff_t>(y) * GetBytesPerRow() + bit / 8];
                byte = static_cast<std::uint8_t>((byte & ~mask) | ((value << shift) & mask));
            });
        }
    }
    // Copies bitsPerPixel / 8 bytes (none for the sub-byte formats) to pixel (x, y).
    void SetPixelBytes(std::int32_t x, std::int32_t y, const std::uint8_t* bytes) {
        constexpr std::size_t count = kBitsPerPixel / 8;
        if (!UT_ASSERT(IsInside(x, y))) return;
        if constexpr (count > 0) {
            WritePixels([&](std::uint8_t* data) { std::memcpy(data + PixelOffset(x, y), bytes, count); });
        }
    }
    // Address of pixel (x, y) for writing (marks the buffer changed) or for reading; both
    // reload stored-out pixels. Null when the map has no pixels in memory.
    [[nodiscard]] std::uint8_t* GetPixelAddress(std::int32_t x, std::int32_t y) {
        if (!UT_ASSERT(IsInside(x, y))) return nullptr;
        std::uint8_t* data = WritableData();
        return data ? data + PixelOffset(x, y) : nullptr;
    }
    [[nodiscard]] const std::uint8_t* GetConstPixelAddress(std::int32_t x, std::int32_t y) const {
        if (!UT_ASSERT(IsInside(x, y))) return nullptr;
        const std::uint8_t* data = ConstData();
        return data ? data + PixelOffset(x, y) : nullptr;
    }

    // The row rule: bytes for width pixels, and that rounded up to a multiple of alignment.
    [[nodiscard]] static constexpr std::int64_t BytesForWidth(std::int64_t width) noexcept {
        return (width * kBitsPerPixel + 7) / 8;
    }
    [[nodiscard]] static constexpr std::int64_t AlignedRowBytes(std::int64_t width, std::int64_t alignment) noexcept {
        const std::int64_t bytes = BytesForWidth(width);
        return alignment > 1 ? (bytes + alignment - 1) / alignment * alignment : bytes;
    }

    // New zero-filled pixels of the given size (the old ones are dropped, not scaled).
    void Resize(std::int32_t width, std::int32_t height) {
        const std::int32_t size = RowByteCount(width, height);
        std::uint8_t* data = AllocateRows(width, height);
        // Memory the map allocates itself is always its own to free.
        SetBuffer(data, size, width, height, true, IsNoStore());
        SetBytesPerRow(static_cast<std::int32_t>(AlignedRowBytes(width, kRowAlignment)));
    }
    // Installs caller memory of height * bytesPerRow bytes (rows by the row rule when not given).
    void Attach(std::uint8_t* data, std::int32_t width, std::int32_t height, std::int32_t bytesPerRow, bool owns,
                bool noStore) {
        SetBuffer(data, WrappedByteCount(bytesPerRow, height), width, height, owns, noStore);
        SetBytesPerRow(bytesPerRow);
    }
    void Attach(std::uint8_t* data, std::int32_t width, std::int32_t height, bool owns, bool noStore) {
        Attach(data, width, height, static_cast<std::int32_t>(AlignedRowBytes(width, kRowAlignment)), owns, noStore);
    }
    // No pixels, size 0 x 0.
    void Clear() {
        SetBuffer(nullptr, 0, 0, 0, true, false);
        SetBytesPerRow(0);
    }

private:
    [[nodiscard]] bool IsInside(std::int32_t x, std::int32_t y) const noexcept {
        return (x == 0 && y == 0) || (x >= 0 && y >= 0 && x < GetWidth() && y < GetHeight());
    }
    [[nodiscard]] std::ptrdiff_t PixelOffset(std::int32_t x, std::int32_t y) const noexcept {
        return static_cast<std::ptrdiff_t>(y) * GetBytesPerRow() +
               static_cast<std::ptrdiff_t>(x) * kBitsPerPixel / 8;
    }
    // Runs write on the pixel memory, pinning it for the call when nothing pins it yet.
    template <class Write>
    void WritePixels(Write&& write) {
        if (GetBuffer().GetRefCount() > 0) {
            if (std::uint8_t* data = WritableData()) write(data);
            return;
        }
        UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
        if (!LockPixels(pin)) return;
        if (std::uint8_t* data = WritableData()) write(data);
    }
    // Bytes of a width x height map by the row rule; 0 when either is 0 or below.
    [[nodiscard]] static std::int32_t RowByteCount(std::int32_t width, std::int32_t height) {
        if (width <= 0 || height <= 0) return 0;
        const std::int64_t bytes = AlignedRowBytes(width, kRowAlignment) * height;
        if (bytes > std::numeric_limits<std::int32_t>::max()) throw std::bad_alloc();
        return static_cast<std::int32_t>(bytes);
    }
    [[nodiscard]] static std::uint8_t* AllocateRows(std::int32_t width, std::int32_t height) {
        return BM_CacheableBitmapBuffer::AllocateZeroed(static_cast<std::uint32_t>(RowByteCount(width, height)));
    }
    [[nodiscard]] static std::int32_t WrappedByteCount(std::int32_t bytesPerRow, std::int32_t height) {
        if (bytesPerRow <= 0 || height <= 0) return 0;
        const std::int64_t bytes = static_cast<std::int64_t>(bytesPerRow) * height;
        if (bytes > std::numeric_limits<std::int32_t>::max()) throw std::length_error("BM_PixelMap: data too large");
        return static_cast<std::int32_t>(bytes);
    }
};

extern template class BM_PixelMap<BM_PixelBgra32>;
extern template class BM_PixelMap<BM_PixelRgba32>;
extern template class BM_PixelMap<BM_PixelRgba64>;
extern template class BM_PixelMap<BM_PixelArgb32>;
extern template class BM_PixelMap<BM_PixelGbar32>;
extern template class BM_PixelMap<BM_PixelHsva32>;
extern template class BM_PixelMap<BM_PixelBgr24>;
extern template class BM_PixelMap<BM_PixelRgb24>;
extern template class BM_PixelMap<BM_PixelHsv24>;
extern template class BM_PixelMap<BM_PixelBgra16>;
extern template class BM_PixelMap<BM_PixelArgb16>;
extern template class BM_PixelMap<BM_Pixel8>;
extern template class BM_PixelMap<BM_PixelGray8>;
extern template class BM_PixelMap<BM_Pixel4>;
extern template class BM_PixelMap<BM_Pixel2>;
extern template class BM_PixelMap<BM_Pixel1>;
