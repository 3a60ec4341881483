/*
 * Implements the owning holder of a memory block and turns a failed allocation into
 * QT_Exception::kMemoryFull, so that callers meet one kind of error.
 */
#include "platform/QT_Handle.h"

#include "platform/QT_Exception.h"

#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace {

constexpr std::int32_t kBlockLocked = -117;

std::unique_ptr<QT_MemoryBlock> newBlock(std::size_t size) {
    try {
        auto block = std::make_unique<QT_MemoryBlock>();
        block->bytes.resize(size);
        return block;
    } catch (const std::bad_alloc&) {
        throw QT_Exception(QT_Exception::kMemoryFull);
    } catch (const std::length_error&) {
        throw QT_Exception(QT_Exception::kMemoryFull);
    }
}

}  // namespace

void QT_DisposeHandle(QT_RawHandle handle) noexcept { delete handle; }

QT_Handle::QT_Handle(std::size_t size) : m_handle(newBlock(size).release()) {}

QT_Handle::~QT_Handle() { Reset(); }

void QT_Handle::FromBytes(const void* bytes, std::size_t size) {
    // The copy is complete before the held block is freed, so a failed allocation leaves the
    // holder unchanged and the bytes may come from the held block itself.
    std::unique_ptr<QT_MemoryBlock> block = newBlock(size);
    if (size != 0) std::memcpy(block->bytes.data(), bytes, size);
    Reset(block.release());
}

std::size_t QT_Handle::GetSize() const noexcept { return m_handle ? m_handle->bytes.size() : 0; }

void QT_Handle::SetSize(std::size_t size) {
    if (m_handle == nullptr) return;
    if (m_handle->locked && size != m_handle->bytes.size()) throw QT_Exception(kBlockLocked);
    try {
        // Growing may move the bytes, so a pointer taken from GetBytes before the call must be
        // fetched again.
        m_handle->bytes.resize(size);
    } catch (const std::bad_alloc&) {
        throw QT_Exception(QT_Exception::kMemoryFull);
    } catch (const std::length_error&) {
        throw QT_Exception(QT_Exception::kMemoryFull);
    }
}

std::uint8_t* QT_Handle::GetBytes() const noexcept { return m_handle ? m_handle->bytes.data() : nullptr; }

QT_RawHandle QT_Handle::Release() noexcept { return std::exchange(m_handle, nullptr); }

void QT_Handle::Reset(QT_RawHandle handle) noexcept {
    // Taking the block already held would otherwise free it and leave the holder pointing at freed
    // memory.
    if (handle == m_handle) return;
    QT_DisposeHandle(std::exchange(m_handle, handle));
}

void QT_Handle::Reset(QT_Handle& other) noexcept {
    if (&other != this) Reset(other.Release());
}
