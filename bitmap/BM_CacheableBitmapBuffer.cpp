#include "bitmap/BM_CacheableBitmapBuffer.h"

#include "bitmap/detail/bitmapDiagnostic.h"

#include <cstring>
#include <new>

BM_CacheableBitmapBuffer::BM_CacheableBitmapBuffer(BM_Bitmap* owner, std::uint8_t* data, std::uint32_t size,
                                                   bool ownsData, bool noStore) noexcept
    : m_data(data, ownsData), m_size(size), m_noStore(noStore || !ownsData), m_owner(owner) {}

BM_CacheableBitmapBuffer::~BM_CacheableBitmapBuffer() {
    if (m_data.Owns()) bitmapDiagnostic("Deleting BM_CacheableBitmapBuffer", this);
}

void BM_CacheableBitmapBuffer::Release() noexcept {
    m_data.Reset();
    m_size = 0;
}

void BM_CacheableBitmapBuffer::Reset(BM_Bitmap* owner, std::uint8_t* data, std::uint32_t size, bool ownsData,
                                     bool noStore) noexcept {
    m_data.Reset(data, ownsData);  // frees the old memory when it was owned and is not data
    m_owner = owner;
    m_size = size;
    m_noStore = noStore;
    m_storeFailed = false;
}

std::uint8_t* BM_CacheableBitmapBuffer::AllocateZeroed(std::uint32_t size) {
    if (size == 0) return nullptr;
    return new std::uint8_t[size]();  // throws std::bad_alloc
}

int BM_CacheableBitmapBuffer::FreeMemory() {
    // Pixels that were never written out (never storable, or their write failed) would be
    // lost for good: they stay in memory.
    if (m_data.Owns() && !m_noStore && !m_storeFailed) {
        bitmapDiagnostic("BM_CacheableBitmapBuffer::FreeMemory", this);
        Release();
    }
    return static_cast<int>(m_size);
}
