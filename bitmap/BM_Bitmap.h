#pragma once
#include "bitmap/BM_BitmapRecord.h"
#include "bitmap/BM_CacheableBitmapBuffer.h"

#include "platform/UT_CacheablePtr.h"
#include "platform/UT_CacheablePtrRef.h"

#include <cstdint>
#include <memory>

// Abstract base of every raster image. The pixel memory lives in a BM_CacheableBitmapBuffer
// behind a cacheable holder: code that reads or writes pixels first pins it (LockPixels, or
// the holder's Lock), and an address taken from the bitmap is valid only while the pin lives.
// After the pixel data (pixelDataSize bytes) the buffer may hold attached records up to
// dataSize. The bitmap owns its holder and every buffer object it makes.
class BM_Bitmap {
public:
    BM_Bitmap(const BM_Bitmap&) = delete;
    BM_Bitmap& operator=(const BM_Bitmap&) = delete;
    virtual ~BM_Bitmap();

    // Format code: tag byte times 256 plus the bits per pixel.
    [[nodiscard]] virtual std::uint16_t GetFormat() const = 0;
    // A new bitmap of the same kind with a copy of the pixels; null when this bitmap's pixels
    // were stored out and could not be read back.
    [[nodiscard]] virtual std::unique_ptr<BM_Bitmap> Clone() const = 0;

    [[nodiscard]] int GetBitsPerPixel() const { return GetFormat() & 0xFF; }
    [[nodiscard]] std::int32_t GetWidth() const noexcept { return m_width; }
    [[nodiscard]] std::int32_t GetHeight() const noexcept { return m_height; }
    [[nodiscard]] std::int32_t GetDataSize() const noexcept { return m_dataSize; }
    [[nodiscard]] std::int32_t GetPixelDataSize() const noexcept { return m_pixelDataSize; }
    [[nodiscard]] bool OwnsData() const noexcept { return m_ownsData; }

    // The holder of the pixel memory, for pinning. Pinning does not change the image, so a
    // const bitmap can be pinned.
    [[nodiscard]] UT_CacheablePtr<BM_CacheableBitmapBuffer>& GetBuffer() const noexcept { return m_buffer; }
    // Pins the pixel memory with pin (reloading it when it was stored out) and, when asked,
    // registers it with the memory budget. False when the bitmap has data that is not in
    // memory after the pin (its reload failed): then no pixel may be addressed.
    [[nodiscard]] bool LockPixels(UT_CacheablePtrRef<BM_CacheableBitmapBuffer>& pin,
                                  bool registerWithBudget = true) const;
    // Whether the pixels are in memory now (true for a bitmap without data).
    [[nodiscard]] bool HasPixelsInMemory() const;

    // Attached records of a pinned bitmap, walked First, Next, ... until End. The walk stops
    // at a record whose stored size is smaller than a record header or runs past dataSize.
    // All three are null when the bitmap has no data in memory.
    [[nodiscard]] const BM_BitmapRecord* FirstRecord() const;
    [[nodiscard]] const BM_BitmapRecord* EndOfRecords() const;
    [[nodiscard]] const BM_BitmapRecord* NextRecord(const BM_BitmapRecord* record) const;
    // Appends a copy of record (record->size bytes, header included) after the data. A missing
    // record, one smaller than kMinRecordSize, or pixels that cannot be reloaded: nothing.
    void AppendRecord(const BM_BitmapRecord* record);
    // Overwrites the first record with the same key when the two sizes are equal (a record of
    // another size stays as it is); appends the record when no record has the key.
    void SetRecord(const BM_BitmapRecord* record);

protected:
    // A bitmap without a buffer object. The holder owns its buffer object when ownsBuffer is
    // set, and stays out of the disk cache and the memory budget when excludeFromCache is set
    // or ownsBuffer is not.
    BM_Bitmap(bool ownsBuffer, bool excludeFromCache);
    // A bitmap over data (size bytes, owned when ownsData); no buffer object when size is 0
    // (owned data is then freed at once).
    BM_Bitmap(std::uint8_t* data, std::int32_t size, bool ownsData, bool ownsBuffer, bool excludeFromCache);

    // The one way the pixel memory changes: installs data (size bytes) in the existing
    // buffer object, or in a new one, and sets width, height, ownsData and dataSize. Does not
    // touch pixelDataSize.
    void InstallBuffer(std::uint8_t* data, std::int32_t size, std::int32_t width, std::int32_t height, bool owns,
                       bool noStore);
    // Sets dataSize; a non-zero size pins the buffer once, which registers it with the budget.
    void SetDataSizeField(std::int32_t size);
    void SetPixelDataSize(std::int32_t size) noexcept { m_pixelDataSize = size; }
    void SetDimensions(std::int32_t width, std::int32_t height) noexcept {
        m_width = width;
        m_height = height;
    }
    // Pins and releases once, registering the buffer with the memory budget.
    void TouchBuffer() const;

    // Start of the pixel memory in memory, for reading or (marking the buffer changed) for
    // writing; null when there is none. The caller keeps the buffer pinned.
    [[nodiscard]] const std::uint8_t* ConstData() const;
    [[nodiscard]] std::uint8_t* WritableData();
    // Bytes at ConstData that the records may use: dataSize bounded by the buffer's size.
    [[nodiscard]] std::int32_t UsableDataSize() const;

private:
    // The buffer object without reloading it; null when the holder has none.
    [[nodiscard]] BM_CacheableBitmapBuffer* BufferObject() const noexcept;
    // Installs a new buffer object in the holder (which forgets the previous one).
    void InstallNewBufferObject(std::uint8_t* data, std::int32_t size, bool owns, bool ownsBuffer,
                                bool excludeFromCache);

    // The buffer object while the holder does not own it; destroyed after the holder.
    std::unique_ptr<BM_CacheableBitmapBuffer> m_unownedBufferObject;
    BM_CacheableBitmapBuffer* m_bufferObject = nullptr;  // the holder's object, seen without reloading
    mutable UT_CacheablePtr<BM_CacheableBitmapBuffer> m_buffer;
    std::int32_t m_dataSize = 0;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    bool m_ownsData = true;
    std::int32_t m_pixelDataSize = 0;
};
