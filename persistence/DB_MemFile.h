#pragma once
#include "persistence/CPersistentObjBase.h"
#include "persistence/DB_Stream.h"

#include "platform/UT_ShareBase.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

// Growable memory stream: undo snapshots, clipboard and drag payloads, deep copies. Writes
// append at the end whatever the read position; reads go forward from the read position.
// Invariant: read position <= size <= capacity. It is itself a persistent object (its
// int32 size and its bytes) and a shared object released through UT_SharePtr.
// The capacity starts at 4096 and doubles, unless one write needs more (see Write).
//
// The inline writes check against the capacity alone: only growing goes out of line. (The
// processor fetches the lines ahead of a run of small writes by itself; asking for them
// from a call every kilobyte or so costs the calls and stalls on the requests.)
class DB_MemFile : public DB_Stream, public CPersistentObjBase, public UT_ShareBase {
public:
    static constexpr std::uint16_t kTypeId = 600;
    static constexpr std::int32_t kFirstCapacity = 4096;

    DB_MemFile() = default;
    ~DB_MemFile() override;

    // Throws "End of file on mem file" and reads nothing when fewer than count bytes remain.
    void Read(void* destination, std::size_t count) final { Consume(destination, count); }
    // Throws "Unable to write to mem file", leaving the stream as it was, when the buffer
    // cannot grow.
    void Write(const void* source, std::size_t count) final { Append(source, count); }
    [[nodiscard]] UT_String GetName() const override;
    void Rewind() override { m_readCursor = m_buffer; }

    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

    // Empties the stream for new writes, keeping its buffer (and capacity) for reuse.
    void Clear() noexcept {
        m_writeEnd = m_buffer;
        m_readCursor = m_buffer;
        if (m_viewing) m_capacityEnd = m_buffer;  // a window has no room of its own
    }

    // Makes the stream a window for reading bytes it does not own (a disk file's read-ahead):
    // the archive's fast path then reads them, from `position` on, as it reads its own. The
    // bytes are never written or freed through the window; a write that needs room throws
    // "Unable to write to mem file". A buffer the stream owned is freed first.
    void ViewForReading(const std::uint8_t* bytes, std::size_t size, std::size_t position) noexcept {
        if (!m_viewing) std::free(m_buffer);
        m_viewing = true;
        m_buffer = const_cast<std::uint8_t*>(bytes);  // never written through: the window is full
        m_writeEnd = m_buffer + size;
        m_capacityEnd = m_writeEnd;
        m_readCursor = m_buffer + position;
    }

    [[nodiscard]] std::int32_t GetSize() const noexcept { return static_cast<std::int32_t>(m_writeEnd - m_buffer); }
    [[nodiscard]] std::int32_t GetCapacity() const noexcept { return static_cast<std::int32_t>(m_capacityEnd - m_buffer); }
    [[nodiscard]] const std::uint8_t* GetData() const noexcept { return m_buffer; }
    [[nodiscard]] std::int32_t GetReadPosition() const noexcept { return static_cast<std::int32_t>(m_readCursor - m_buffer); }
    // Bytes between the read position and the end.
    [[nodiscard]] std::size_t GetRemaining() const noexcept { return static_cast<std::size_t>(m_writeEnd - m_readCursor); }

    // The stream operations without the virtual call; the archive's fast path.
    void Append(const void* source, std::size_t count) {
        if (count <= static_cast<std::size_t>(m_capacityEnd - m_writeEnd)) {
            if (count != 0) std::memcpy(m_writeEnd, source, count);
            m_writeEnd += count;
        } else {
            GrowAndAppend(source, count);
        }
    }
    void Consume(void* destination, std::size_t count) {
        if (count > GetRemaining()) ThrowEndOfFile();
        if (count != 0) std::memcpy(destination, m_readCursor, count);
        m_readCursor += count;
    }
    [[noreturn]] static void ThrowEndOfFile();

    // The archive's fast path, for values that fit where they go: each returns false and
    // touches nothing when the write would pass the capacity (append) or fewer bytes remain
    // (consume), and leaves that case to the caller (Append).
    // Appends an unsigned integer's bytes, least significant first.
    template <class U>
    [[nodiscard]] bool TryAppendLittleEndian(U value) noexcept {
        static_assert(std::is_unsigned_v<U>);
        if (!Fits(m_writeEnd, sizeof(U), m_capacityEnd)) [[unlikely]] return false;
        if constexpr (std::endian::native == std::endian::big) value = byteReversed(value);
        using Chunk = ChunkOf<sizeof(U)>;
        static_assert(sizeof(Chunk) == sizeof(U));
        *reinterpret_cast<Chunk*>(m_writeEnd) = std::bit_cast<Chunk>(value);
        m_writeEnd += sizeof(U);
        return true;
    }
    // Bulk forms; a count of 0 returns false, so that the caller decides what it means.
    [[nodiscard]] bool TryAppend(const void* source, std::size_t count) noexcept {
        if (count - 1 >= static_cast<std::size_t>(m_capacityEnd - m_writeEnd)) return false;
        std::memcpy(m_writeEnd, source, count);
        m_writeEnd += count;
        return true;
    }
    template <class T>
    [[nodiscard]] bool TryConsume(T& value) noexcept {
        static_assert(std::is_trivially_copyable_v<T>);
        if (!Fits(m_readCursor, sizeof(T), m_writeEnd)) [[unlikely]] return false;
        std::memcpy(&value, m_readCursor, sizeof(T));
        m_readCursor += sizeof(T);
        return true;
    }
    [[nodiscard]] bool TryConsume(void* destination, std::size_t count) noexcept {
        if (count - 1 >= GetRemaining()) return false;
        std::memcpy(destination, m_readCursor, count);
        m_readCursor += count;
        return true;
    }

    // Runs of values (DB_Archive::WriteValues and ReadValues), with one bounds check and one
    // position update for the whole run. TryReserve moves the end on by count bytes and sets
    // `at` to where they go, for StoreLittleEndian; false, moving nothing, when the run does
    // not fit in the capacity. TryConsumeBytes moves the read position on by count
    // bytes and sets `at` to where they are, for LoadLittleEndian; false, moving nothing, when
    // fewer bytes remain. (Flags rather than null pointers: the caller's test is then the
    // bounds check alone.)
    [[nodiscard]] bool TryReserve(std::size_t count, std::uint8_t*& at) noexcept {
        at = m_writeEnd;
        if (!Fits(at, count, m_capacityEnd)) [[unlikely]] return false;
        m_writeEnd = at + count;
        return true;
    }
    [[nodiscard]] bool TryConsumeBytes(std::size_t count, const std::uint8_t*& at) noexcept {
        at = m_readCursor;
        if (!Fits(at, count, m_writeEnd)) [[unlikely]] return false;
        m_readCursor += count;
        return true;
    }
    // An unsigned integer's bytes, least significant first, into the buffer (as one chunk,
    // see below) and back from anywhere.
    template <class U>
    static void StoreLittleEndian(std::uint8_t* to, U value) noexcept {
        static_assert(std::is_unsigned_v<U>);
        if constexpr (std::endian::native == std::endian::big) value = byteReversed(value);
        using Chunk = ChunkOf<sizeof(U)>;
        static_assert(sizeof(Chunk) == sizeof(U));
        *reinterpret_cast<Chunk*>(to) = std::bit_cast<Chunk>(value);
    }
    template <class U>
    [[nodiscard]] static U LoadLittleEndian(const std::uint8_t* from) noexcept {
        static_assert(std::is_unsigned_v<U>);
        U value;
        std::memcpy(&value, from, sizeof(U));
        if constexpr (std::endian::native == std::endian::big) value = byteReversed(value);
        return value;
    }

    // Short texts: appends an int32 count (least significant byte first) and a run of at most
    // kShortRunBytes bytes in one step; false, touching nothing, when they do not fit or the
    // run is longer.
    static constexpr std::size_t kShortRunBytes = 64;
    [[nodiscard]] bool TryAppendShortRun(std::uint32_t count, const void* source, std::size_t bytes) noexcept {
        if (bytes > kShortRunBytes || !Fits(m_writeEnd, sizeof count + bytes, m_capacityEnd)) return false;
        if constexpr (std::endian::native == std::endian::big) count = byteReversed(count);
        StoreChunk<sizeof count>(m_writeEnd, &count);
        StoreShortRun(m_writeEnd + sizeof count, static_cast<const std::uint8_t*>(source), bytes);
        m_writeEnd += sizeof count + bytes;
        return true;
    }

    // Short texts read back: the int32 count (least significant byte first) at the read
    // position and the count * unitBytes bytes after it, when the count is at most
    // kShortRunBytes / unitBytes and they are all there: gives the count and a pointer to the
    // bytes, and moves the read position past them. Null, touching nothing, otherwise.
    [[nodiscard]] const std::uint8_t* TryConsumeShortRun(std::size_t unitBytes, std::uint32_t& count) noexcept {
        std::uint32_t announced;
        if (!Fits(m_readCursor, sizeof announced, m_writeEnd)) return nullptr;
        std::memcpy(&announced, m_readCursor, sizeof announced);
        if constexpr (std::endian::native == std::endian::big) announced = byteReversed(announced);
        if (announced > kShortRunBytes / unitBytes) return nullptr;
        const std::size_t bytes = announced * unitBytes;
        if (!Fits(m_readCursor, sizeof announced + bytes, m_writeEnd)) return nullptr;
        const std::uint8_t* run = m_readCursor + sizeof announced;
        m_readCursor += sizeof announced + bytes;
        count = announced;
        return run;
    }
    // Copies up to kShortRunBytes bytes without a call (the reading side's StoreShortRun).
    static void CopyShortRun(void* destination, const std::uint8_t* from, std::size_t count) noexcept {
        auto* to = static_cast<std::uint8_t*>(destination);
        if (count >= 16) {
            for (std::size_t i = 0; i + 16 < count; i += 16) std::memcpy(to + i, from + i, 16);
            std::memcpy(to + count - 16, from + count - 16, 16);
        } else if (count >= 8) {
            std::memcpy(to, from, 8);
            std::memcpy(to + count - 8, from + count - 8, 8);
        } else if (count >= 4) {
            std::memcpy(to, from, 4);
            std::memcpy(to + count - 4, from + count - 4, 4);
        } else {
            for (std::size_t i = 0; i < count; ++i) to[i] = from[i];
        }
    }

private:
    // Whether count bytes from `from` end at or before `end`; computed on addresses as
    // integers, so that it holds for the null positions of an empty file too.
    [[nodiscard]] static bool Fits(const std::uint8_t* from, std::size_t count, const std::uint8_t* end) noexcept {
        return reinterpret_cast<std::uintptr_t>(from) + count <= reinterpret_cast<std::uintptr_t>(end);
    }
    // Copies up to kShortRunBytes bytes into the buffer without a call, by chunk stores (see
    // below): whole 16-, 8- or 4-byte moves, the last one ending with the run (overlapping the
    // one before), so no byte outside either run is read or written.
    static void StoreShortRun(std::uint8_t* to, const std::uint8_t* from, std::size_t count) noexcept {
        if (count >= 16) {
            for (std::size_t i = 0; i + 16 < count; i += 16) StoreChunk<16>(to + i, from + i);
            StoreChunk<16>(to + count - 16, from + count - 16);
        } else if (count >= 8) {
            StoreChunk<8>(to, from);
            StoreChunk<8>(to + count - 8, from + count - 8);
        } else if (count >= 4) {
            StoreChunk<4>(to, from);
            StoreChunk<4>(to + count - 4, from + count - 4);
        } else {
            for (std::size_t i = 0; i < count; ++i) StoreChunk<1>(to + i, from + i);
        }
    }

    // What TryAppendLittleEndian stores a value as: one store of N bytes without alignment,
    // of a type that may alias the other chunks and char8_t but, unlike the plain character
    // types (and memcpy), not the stream's own position pointers. The compiler then keeps
    // those positions in registers across a run of appends instead of reloading them after
    // every value. The nesting makes each chunk type contain the smaller ones, so that no two
    // stores into the buffer are ever taken as independent of each other.
    struct Chunk2 { char8_t bytes[2]; };
    struct Chunk4 { Chunk2 halves[2]; };
    struct Chunk8 { Chunk4 halves[2]; };
    struct Chunk16 { Chunk8 halves[2]; };
    template <std::size_t N>
    using ChunkOf = std::conditional_t<
        N == 1, char8_t,
        std::conditional_t<N == 2, Chunk2, std::conditional_t<N == 4, Chunk4, std::conditional_t<N == 8, Chunk8, Chunk16>>>>;

    // N bytes from anywhere into the buffer as one chunk.
    template <std::size_t N>
    static void StoreChunk(std::uint8_t* to, const void* from) noexcept {
        using Chunk = ChunkOf<N>;
        static_assert(sizeof(Chunk) == N);
        Chunk chunk;
        std::memcpy(&chunk, from, N);
        *reinterpret_cast<Chunk*>(to) = chunk;
    }

    template <class U>
    static U byteReversed(U value) noexcept {
        U reversed = 0;
        for (std::size_t i = 0; i < sizeof(U); ++i)
            reversed = static_cast<U>((reversed << 8) | ((value >> (8 * i)) & 0xFFu));
        return reversed;
    }

    // Append beyond the capacity.
    void GrowAndAppend(const void* source, std::size_t count);

    // The buffer (C heap: malloc/realloc/free) and three positions in it, kept as pointers so
    // that the inline operations compute no addresses: the end of the data (size), the end of
    // the allocation (capacity) and the next byte to read. All null before the first write.
    std::uint8_t* m_buffer = nullptr;
    std::uint8_t* m_writeEnd = nullptr;
    std::uint8_t* m_capacityEnd = nullptr;
    std::uint8_t* m_readCursor = nullptr;
    bool m_viewing = false;  // see ViewForReading
};
