/*
 * Keeps an owned byte buffer and its count in step: wherever no buffer results, the count becomes
 * 0, so CopyBytes can check its bounds against the count alone.
 */
#include "bitmap/BM_ImageFileData.h"

#include <algorithm>
#include <cstring>
#include <new>

void BM_ImageFileData::SetBuffer(std::unique_ptr<std::uint8_t[]> buffer, std::int32_t count) {
    m_buffer = std::move(buffer);
    m_size = m_buffer ? std::max(count, 0) : 0;
}

void BM_ImageFileData::Resize(std::int32_t count) {
    Clear();
    if (count <= 0) return;
    m_buffer.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(count)]);  // owned by m_buffer
    m_size = m_buffer ? count : 0;
}

bool BM_ImageFileData::CopyBytes(const std::uint8_t* bytes, std::int32_t count) {
    // A count of 0 succeeds even with null bytes or no buffer.
    if (count < 0 || count > m_size || (count > 0 && !bytes)) return false;
    if (count > 0) std::memcpy(m_buffer.get(), bytes, static_cast<std::size_t>(count));
    return true;
}

void BM_ImageFileData::Clear() noexcept {
    m_buffer.reset();
    m_size = 0;
}
