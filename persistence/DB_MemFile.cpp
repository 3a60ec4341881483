#include "persistence/DB_MemFile.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>

namespace {

constexpr std::int64_t kMaxSize = std::numeric_limits<std::int32_t>::max();  // sizes are int32

struct FreeDeleter {
    void operator()(std::uint8_t* p) const noexcept { std::free(p); }
};

}  // namespace

DB_MemFile::~DB_MemFile() {
    if (!m_viewing) std::free(m_buffer);
}

UT_String DB_MemFile::GetName() const {
    return u"<memory file>";
}

void DB_MemFile::ThrowEndOfFile() {
    throw DB_Exception("End of file on mem file");
}

void DB_MemFile::GrowAndAppend(const void* source, std::size_t count) {
    if (m_viewing) throw DB_Exception("Unable to write to mem file");
    const std::int64_t size = GetSize();
    const std::int64_t capacity = GetCapacity();
    if (static_cast<std::uint64_t>(count) > static_cast<std::uint64_t>(kMaxSize - size))
        throw DB_Exception("Unable to write to mem file");
    const std::int64_t needed = size + static_cast<std::int64_t>(count) - capacity;
    const std::int64_t step = capacity != 0 ? capacity : kFirstCapacity;
    // The doubling stops at the int32 limit; the bytes asked for always fit below it.
    const std::int64_t increment = std::min(std::max(step, needed), kMaxSize - capacity);

    // The source may lie inside our own buffer (a stream copying part of itself).
    const auto* bytes = static_cast<const std::uint8_t*>(source);
    const bool fromSelf = m_buffer != nullptr && bytes >= m_buffer && bytes < m_capacityEnd;
    const std::ptrdiff_t selfOffset = fromSelf ? bytes - m_buffer : 0;
    const std::ptrdiff_t readPosition = m_readCursor - m_buffer;

    void* grown = std::realloc(m_buffer, static_cast<std::size_t>(capacity + increment));
    if (grown == nullptr) throw DB_Exception("Unable to write to mem file");
    m_buffer = static_cast<std::uint8_t*>(grown);
    m_capacityEnd = m_buffer + capacity + increment;
    m_readCursor = m_buffer + readPosition;
    m_writeEnd = m_buffer + size;
    if (fromSelf) bytes = m_buffer + selfOffset;
    std::memcpy(m_writeEnd, bytes, count);
    m_writeEnd += count;
}

void DB_MemFile::Load(DB_Archive& archive) {
    // The size is checked against what the archive's stream still holds before anything is
    // allocated, so a damaged size is refused without touching this stream.
    const std::size_t size = archive.ReadCount(1);
    std::unique_ptr<std::uint8_t, FreeDeleter> fresh;
    if (size != 0) {
        fresh.reset(static_cast<std::uint8_t*>(std::malloc(size)));
        if (!fresh) throw std::bad_alloc();
        archive.ReadBytes(fresh.get(), size);
    }
    std::free(m_buffer);
    m_buffer = fresh.release();
    m_writeEnd = m_buffer + size;
    m_capacityEnd = m_writeEnd;
    m_readCursor = m_buffer;
}

void DB_MemFile::Store(DB_Archive& archive) {
    const std::int32_t size = GetSize();
    archive.WriteInt32(size);
    archive.WriteBytes(m_buffer, static_cast<std::size_t>(size));
}
