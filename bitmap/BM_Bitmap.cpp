/*
 * Keeps a bitmap's pixels and the records attached after them in one block, held by a buffer
 * object that a cacheable holder can store out and reload. Data enters through the constructor,
 * InstallBuffer or AppendRecord, which give the block to a new buffer object or reset the existing
 * one. Readers pin the holder first, then take addresses from ConstData or WritableData, which
 * last only as long as the pin. The record walk starts at pixelDataSize and checks each stored
 * size against the bytes really held, so a damaged size ends the walk instead of leading past the
 * block.
 */
#include "bitmap/BM_Bitmap.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {
using BufferPin = UT_CacheablePtrRef<BM_CacheableBitmapBuffer>;

// Copies the bytes because a record may start at any offset after the pixels, where a direct
// 32-bit read could be misaligned.
std::int32_t readInt32(const std::uint8_t* at) noexcept {
    std::int32_t value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}
}  // namespace

BM_Bitmap::BM_Bitmap(bool ownsBuffer, bool excludeFromCache) : m_buffer(nullptr, 0, ownsBuffer, excludeFromCache) {}

BM_Bitmap::BM_Bitmap(std::uint8_t* data, std::int32_t size, bool ownsData, bool ownsBuffer, bool excludeFromCache)
    : m_buffer(nullptr, 0, ownsBuffer, excludeFromCache), m_ownsData(ownsData) {
    if (size <= 0) {
        if (ownsData) delete[] data;  // nothing to hold, but the block was handed over
        return;
    }
    InstallNewBufferObject(data, size, ownsData, ownsBuffer, excludeFromCache);
    // Set directly, without pinning the buffer. Width, height and pixelDataSize are still 0 here,
    // and until pixelDataSize is set a record walk would start at the first pixel byte.
    m_dataSize = size;
}

BM_Bitmap::~BM_Bitmap() {
    // Empties the existing buffer object while the holder is still alive; with no object, null
    // data and size 0 create none.
    InstallBuffer(nullptr, 0, 0, 0, true, false);
    m_pixelDataSize = 0;
}

// Asks the holder first, because the raw pointer is not cleared here and means nothing once the
// holder has no object.
BM_CacheableBitmapBuffer* BM_Bitmap::BufferObject() const noexcept {
    return m_buffer.HasObject() ? m_bufferObject : nullptr;
}

void BM_Bitmap::InstallNewBufferObject(std::uint8_t* data, std::int32_t size, bool owns, bool ownsBuffer,
                                       bool excludeFromCache) {
    auto object = std::make_unique<BM_CacheableBitmapBuffer>(this, data, static_cast<std::uint32_t>(size), owns,
                                                             excludeFromCache);
    m_bufferObject = object.get();
    if (ownsBuffer) {
        // The holder gets the new object before the old unowned one is destroyed, in both
        // branches, so it never points at a freed object.
        m_buffer.SetObject(object.release(), size, true, excludeFromCache);
        m_unownedBufferObject.reset();
    } else {
        m_buffer.SetObject(object.get(), size, false, excludeFromCache);
        m_unownedBufferObject = std::move(object);
    }
}

void BM_Bitmap::InstallBuffer(std::uint8_t* data, std::int32_t size, std::int32_t width, std::int32_t height,
                              bool owns, bool noStore) {
    SetDimensions(width, height);
    if (BM_CacheableBitmapBuffer* object = BufferObject()) {
        // The same object, id and cache entry; the change makes the next store write again.
        object->Reset(this, data, static_cast<std::uint32_t>(std::max(size, 0)), owns, noStore);
        m_buffer.SetSize(size);
        m_buffer.MarkChanged();
    } else if (data || size > 0) {
        // Memory that is not the bitmap's own is never stored out or counted by the budget.
        InstallNewBufferObject(data, size, owns, true, noStore || !owns);
    }
    m_ownsData = owns;
    SetDataSizeField(size);
    if (size != 0) TouchBuffer();
}

void BM_Bitmap::SetDataSizeField(std::int32_t size) {
    m_dataSize = size;
    if (size != 0) TouchBuffer();
}

void BM_Bitmap::TouchBuffer() const {
    BufferPin pin;
    m_buffer.Lock(pin, true);
}

bool BM_Bitmap::LockPixels(UT_CacheablePtrRef<BM_CacheableBitmapBuffer>& pin, bool registerWithBudget) const {
    m_buffer.Lock(pin, registerWithBudget);
    return HasPixelsInMemory();
}

// Having nothing to load counts as success, so a bitmap without data passes LockPixels although
// ConstData may give null.
bool BM_Bitmap::HasPixelsInMemory() const {
    const BM_CacheableBitmapBuffer* object = BufferObject();
    return !object || m_dataSize == 0 || !object->IsUnloaded();
}

const std::uint8_t* BM_Bitmap::ConstData() const {
    if (!BufferObject()) return nullptr;
    const BM_CacheableBitmapBuffer* object = m_buffer.GetConst();
    return object ? object->GetData() : nullptr;
}

std::uint8_t* BM_Bitmap::WritableData() {
    if (!BufferObject()) return nullptr;
    BM_CacheableBitmapBuffer* object = m_buffer.Get();
    return object ? object->GetData() : nullptr;
}

std::int32_t BM_Bitmap::UsableDataSize() const {
    const BM_CacheableBitmapBuffer* object = BufferObject();
    if (!object || !object->GetData()) return 0;
    const auto held = static_cast<std::int64_t>(object->GetDataSize());
    // With dataSize 120 but only 100 bytes held this gives 100; a negative dataSize gives 0.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(m_dataSize, 0, held));
}

// Records.

const BM_BitmapRecord* BM_Bitmap::EndOfRecords() const {
    const std::uint8_t* data = ConstData();
    if (!data || m_dataSize == 0) return nullptr;
    return reinterpret_cast<const BM_BitmapRecord*>(data + UsableDataSize());
}

const BM_BitmapRecord* BM_Bitmap::FirstRecord() const {
    const std::uint8_t* data = ConstData();
    if (!data || m_dataSize == 0) return nullptr;
    const std::int32_t usable = UsableDataSize();
    // For example, with 100 usable bytes and pixelDataSize 64, a record of size 36 just fits,
    // while one of size 37 makes the walk end at once.
    const std::int32_t offset = std::clamp(m_pixelDataSize, 0, usable);
    const std::uint8_t* end = data + usable;
    const std::uint8_t* first = data + offset;
    // A record must hold its header and fit before the end; anything else ends the walk.
    if (end - first < BM_BitmapRecord::kHeaderSize) return reinterpret_cast<const BM_BitmapRecord*>(end);
    const std::int32_t size = readInt32(first + sizeof(std::int32_t));
    if (size < BM_BitmapRecord::kHeaderSize || size > end - first) return reinterpret_cast<const BM_BitmapRecord*>(end);
    return reinterpret_cast<const BM_BitmapRecord*>(first);
}

// Checks the current record and the one after it, so a returned pointer is either a record that
// fits or the end. A size must be at least a header, so each step moves forward and a zero size
// cannot loop. Passing the end gives the end again.
const BM_BitmapRecord* BM_Bitmap::NextRecord(const BM_BitmapRecord* record) const {
    const BM_BitmapRecord* endRecord = EndOfRecords();
    if (!record || !endRecord) return endRecord;
    const auto* end = reinterpret_cast<const std::uint8_t*>(endRecord);
    const auto* data = ConstData();
    const auto* at = reinterpret_cast<const std::uint8_t*>(record);
    if (at < data || end - at < BM_BitmapRecord::kHeaderSize) return endRecord;
    const std::int32_t size = readInt32(at + sizeof(std::int32_t));
    if (size < BM_BitmapRecord::kHeaderSize || size > end - at) return endRecord;
    const std::uint8_t* next = at + size;
    if (end - next < BM_BitmapRecord::kHeaderSize) return endRecord;
    const std::int32_t nextSize = readInt32(next + sizeof(std::int32_t));
    if (nextSize < BM_BitmapRecord::kHeaderSize || nextSize > end - next) return endRecord;
    return reinterpret_cast<const BM_BitmapRecord*>(next);
}

void BM_Bitmap::AppendRecord(const BM_BitmapRecord* record) {
    if (!record) return;
    const auto* recordBytes = reinterpret_cast<const std::uint8_t*>(record);
    const std::int32_t recordSize = readInt32(recordBytes + sizeof(std::int32_t));
    if (recordSize < BM_BitmapRecord::kMinRecordSize) return;
    // Summed in 64 bits, since two valid 32-bit sizes can overflow together; a total that does not
    // fit leaves the bitmap unchanged.
    const std::int64_t newSize = static_cast<std::int64_t>(std::max(m_dataSize, 0)) + recordSize;
    if (newSize > std::numeric_limits<std::int32_t>::max()) return;

    BufferPin pin;
    if (!LockPixels(pin)) return;  // the pixels could not be reloaded: nothing to append to
    const std::int32_t kept = UsableDataSize();
    auto block = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(newSize));  // zeroed
    if (kept > 0) std::memcpy(block.get(), ConstData(), static_cast<std::size_t>(kept));
    // The record goes at dataSize, not after the kept bytes. With dataSize 100, 80 bytes held and
    // a record of 20, the block has 120 bytes: 0 to 79 copied, 80 to 99 zero, the record from 100.
    // Both copies are made before Reset replaces the old block, which record itself may point
    // into.
    std::memcpy(block.get() + std::max(m_dataSize, 0), recordBytes, static_cast<std::size_t>(recordSize));

    const auto size32 = static_cast<std::int32_t>(newSize);
    if (BM_CacheableBitmapBuffer* object = BufferObject()) {
        object->Reset(this, block.release(), static_cast<std::uint32_t>(size32), true, false);
        m_buffer.SetSize(size32);
        m_buffer.MarkChanged();
    } else {
        InstallNewBufferObject(block.release(), size32, true, true, !m_buffer.IsCacheable());
    }
    // Even if the earlier data was borrowed, the bitmap now holds its own copy.
    m_ownsData = true;
    m_dataSize = size32;
}

void BM_Bitmap::SetRecord(const BM_BitmapRecord* record) {
    if (!record) return;
    const auto* recordBytes = reinterpret_cast<const std::uint8_t*>(record);
    const std::int32_t key = readInt32(recordBytes);
    const std::int32_t size = readInt32(recordBytes + sizeof(std::int32_t));
    BufferPin pin;
    if (!LockPixels(pin)) return;
    const BM_BitmapRecord* end = EndOfRecords();
    for (const BM_BitmapRecord* at = FirstRecord(); at != end; at = NextRecord(at)) {
        const auto* atBytes = reinterpret_cast<const std::uint8_t*>(at);
        if (readInt32(atBytes) != key) continue;
        if (readInt32(atBytes + sizeof(std::int32_t)) == size) {
            // Taken as an offset before WritableData is asked for its address, so the write lands
            // on the same record in whatever block that returns.
            const std::ptrdiff_t offset = atBytes - ConstData();
            std::memcpy(WritableData() + offset, recordBytes, static_cast<std::size_t>(size));
        }
        return;
    }
    // Also reached when the bitmap has no data: first and end are then both null and the loop does
    // not run.
    AppendRecord(record);
}
