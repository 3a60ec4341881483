#pragma once
#include "persistence/DB_Stream.h"

#include "platform/UT_MaybeOwnedPtr.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Read-only stream over a byte buffer handed over by its producer (the template library).
// When it owns the buffer (allocated with new[]) it frees it on replacement and destruction.
// Writes are accepted and ignored.
class DB_BufferFile : public DB_Stream {
public:
    DB_BufferFile() = default;
    ~DB_BufferFile() override;

    // Frees the current buffer when owned, then takes the new one; the read position stays.
    void SetBuffer(std::uint8_t* buffer, std::int32_t size, bool owns);

    // Throws "Read paste end of file" and reads nothing when fewer than count bytes remain.
    void Read(void* destination, std::size_t count) final { Consume(destination, count); }
    void Write(const void* source, std::size_t count) final;
    [[nodiscard]] UT_String GetName() const override;
    void Rewind() override { m_readPosition = 0; }

    [[nodiscard]] std::int32_t GetSize() const noexcept { return m_size; }
    [[nodiscard]] std::int32_t GetReadPosition() const noexcept { return m_readPosition; }
    // Bytes between the read position and the end (none when a new buffer is shorter than
    // the position left over from the previous one).
    [[nodiscard]] std::size_t GetRemaining() const noexcept {
        return m_readPosition < m_size ? static_cast<std::size_t>(m_size - m_readPosition) : 0;
    }

    // Read without the virtual call; the archive's fast path.
    void Consume(void* destination, std::size_t count) {
        if (count > GetRemaining()) ThrowEndOfFile();
        if (count != 0) std::memcpy(destination, m_buffer.Get() + m_readPosition, count);
        m_readPosition += static_cast<std::int32_t>(count);
    }
    [[noreturn]] static void ThrowEndOfFile();

private:
    UT_MaybeOwnedPtr<std::uint8_t[]> m_buffer;
    std::int32_t m_size = 0;
    std::int32_t m_readPosition = 0;
};
