#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// A block of bytes of the media layer, handed around by pointer (QT_RawHandle). While it is
// locked its bytes stay where they are, so it cannot be resized.
struct QT_MemoryBlock {
    std::vector<std::uint8_t> bytes;
    bool locked = false;
};
using QT_RawHandle = QT_MemoryBlock*;

// Frees a block that a holder released; null does nothing.
void QT_DisposeHandle(QT_RawHandle handle) noexcept;

// Holder of one block (empty when it has none); it frees the block. Allocation failures
// throw QT_Exception with QT_Exception::kMemoryFull.
class QT_Handle {
public:
    QT_Handle() = default;
    // A new block of size bytes, zeroed.
    explicit QT_Handle(std::size_t size);
    ~QT_Handle();
    QT_Handle(const QT_Handle&) = delete;
    QT_Handle& operator=(const QT_Handle&) = delete;

    // Replaces the held block with a new one holding a copy of the bytes.
    void FromBytes(const void* bytes, std::size_t size);
    // 0 when empty.
    [[nodiscard]] std::size_t GetSize() const noexcept;
    // Resizes the block (new bytes zeroed); nothing when empty. A locked block throws
    // QT_Exception with the code of a locked block (-117).
    void SetSize(std::size_t size);
    // Null when empty.
    [[nodiscard]] std::uint8_t* GetBytes() const noexcept;
    [[nodiscard]] QT_RawHandle Get() const noexcept { return m_handle; }
    [[nodiscard]] bool IsEmpty() const noexcept { return m_handle == nullptr; }

    // Hands the block to the caller, who frees it (QT_DisposeHandle); the holder is empty.
    [[nodiscard]] QT_RawHandle Release() noexcept;
    // Frees the held block and takes the given one (the other holder becomes empty).
    void Reset(QT_RawHandle handle = nullptr) noexcept;
    void Reset(QT_Handle& other) noexcept;

private:
    QT_RawHandle m_handle = nullptr;
};
