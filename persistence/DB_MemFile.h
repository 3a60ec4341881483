#pragma once
#include "persistence/CPersistentObjBase.h"
#include "persistence/DB_Stream.h"

#include "platform/UT_ShareBase.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Growable memory stream: undo snapshots, clipboard and drag payloads, deep copies. Writes
// append at the end whatever the read position; reads go forward from the read position.
// Invariant: read position <= size <= capacity. It is itself a persistent object (its
// int32 size and its bytes) and a shared object released through UT_SharePtr.
// The capacity starts at 4096 and doubles, unless one write needs more (see Write).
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

private:
    void GrowAndAppend(const void* source, std::size_t count);

    // The buffer (C heap: malloc/realloc/free) and three positions in it, kept as pointers so
    // that the inline operations compute no addresses: the end of the data (size), the end of
    // the allocation (capacity) and the next byte to read. All null before the first write.
    std::uint8_t* m_buffer = nullptr;
    std::uint8_t* m_writeEnd = nullptr;
    std::uint8_t* m_capacityEnd = nullptr;
    std::uint8_t* m_readCursor = nullptr;
};
