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

// How far past the end the write limit goes at a time, and how far ahead of the end the
// lines about to be written are asked for. (A step of 4 KiB asking 8 KiB ahead would save
// about 2 % of the instructions of a stream of small values, but writes a 50 MB stream about
// 10 % slower, measured: its bursts of 64 line requests at a time outrun the memory system.)
constexpr std::size_t kWriteLimitStep = 1024;
constexpr std::size_t kWriteAhead = 4096;
constexpr std::size_t kCacheLine = 64;

struct FreeDeleter {
    void operator()(std::uint8_t* p) const noexcept { std::free(p); }
};

}  // namespace

DB_MemFile::~DB_MemFile() {
    std::free(m_buffer);
}

UT_String DB_MemFile::GetName() const {
    return u"<memory file>";
}

void DB_MemFile::ThrowEndOfFile() {
    throw DB_Exception("End of file on mem file");
}

void DB_MemFile::AppendPastLimit(const void* source, std::size_t count) {
    // How far ahead the lines have been asked for: kWriteAhead - kWriteLimitStep past the
    // limit, unless the limit stands at the end (a fresh, emptied or grown buffer).
    const std::size_t askedAhead =
        m_writeLimit > m_writeEnd ? static_cast<std::size_t>(m_writeLimit - m_writeEnd) + (kWriteAhead - kWriteLimitStep) : 0;
    const std::size_t written = static_cast<std::size_t>(m_writeEnd - m_buffer);
    if (count <= static_cast<std::size_t>(m_capacityEnd - m_writeEnd)) {
        if (count != 0) std::memcpy(m_writeEnd, source, count);
        m_writeEnd += count;
        AdvanceWriteLimit(written + askedAhead);
    } else {
        GrowAndAppend(source, count);
        AdvanceWriteLimit(0);
    }
}

void DB_MemFile::AdvanceWriteLimit(std::size_t askedUpTo) noexcept {
    // Offsets from the buffer's start: the lines not asked for yet up to kWriteAhead past
    // the end are asked for, and the limit goes kWriteLimitStep past the end.
    const std::size_t end = static_cast<std::size_t>(m_writeEnd - m_buffer);
    const std::size_t capacity = static_cast<std::size_t>(m_capacityEnd - m_buffer);
    const std::size_t askUpTo = std::min(capacity, end + kWriteAhead);
    std::size_t offset = std::max(askedUpTo, end);
    for (; offset + 4 * kCacheLine <= askUpTo; offset += 4 * kCacheLine) {
        __builtin_prefetch(m_buffer + offset, 1, 3);
        __builtin_prefetch(m_buffer + offset + kCacheLine, 1, 3);
        __builtin_prefetch(m_buffer + offset + 2 * kCacheLine, 1, 3);
        __builtin_prefetch(m_buffer + offset + 3 * kCacheLine, 1, 3);
    }
    for (; offset < askUpTo; offset += kCacheLine) __builtin_prefetch(m_buffer + offset, 1, 3);
    m_writeLimit = m_buffer + std::min(capacity, end + kWriteLimitStep);
}

void DB_MemFile::GrowAndAppend(const void* source, std::size_t count) {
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
    m_writeLimit = m_writeEnd;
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
    m_writeLimit = m_writeEnd;
    m_capacityEnd = m_writeEnd;
    m_readCursor = m_buffer;
}

void DB_MemFile::Store(DB_Archive& archive) {
    const std::int32_t size = GetSize();
    archive.WriteInt32(size);
    archive.WriteBytes(m_buffer, static_cast<std::size_t>(size));
}
