#pragma once
#include "lipsync/LipsyncHeap.h"
#include <cstddef>
#include <string>
#include <vector>

// The memory of one lip-sync run. Every block the recogniser takes is chained here, newest
// first, so that whatever a module still holds when the run ends is released in one sweep,
// after every module has reset its process-wide state. Lives on the stack of the lip-sync
// driver; while it exists it is the current manager, which the block functions below use.
class LipsyncMemoryManager {
public:
    explicit LipsyncMemoryManager(LipsyncHeap& heap = LipsyncHeap::CHeap());
    ~LipsyncMemoryManager();
    LipsyncMemoryManager(const LipsyncMemoryManager&) = delete;
    LipsyncMemoryManager& operator=(const LipsyncMemoryManager&) = delete;

    // The payload of a new block of `size` bytes, or null when the heap refuses it.
    [[nodiscard]] void* Allocate(std::size_t size);
    // Null does nothing; a payload that is not of this manager is left alone.
    void Free(void* payload) noexcept;
    [[nodiscard]] int GetBlockCount() const noexcept;

    [[nodiscard]] static LipsyncMemoryManager* Current() noexcept;
    // Records the name of each module reset the destructor runs, in order (null: none).
    static void SetResetTrace(std::vector<std::string>* trace) noexcept;

private:
    struct BlockHeader;
    friend std::size_t LipsyncSizeOf(const void* payload) noexcept;

    LipsyncHeap& m_heap;
    BlockHeader* m_head = nullptr;
};

// Block operations on the current manager; each returns null (and links nothing) when there is
// no current manager or the heap refuses.
[[nodiscard]] void* LipsyncAlloc(std::size_t size);
void LipsyncFree(void* payload) noexcept;
[[nodiscard]] void* LipsyncAllocZeroed(std::size_t count, std::size_t elementSize);
// A new block of `newSize` bytes holding the smaller of the two sizes from the old block,
// which is freed; a null payload only allocates. Null when refused, the old block kept.
[[nodiscard]] void* LipsyncRealloc(void* payload, std::size_t newSize);
[[nodiscard]] std::size_t LipsyncSizeOf(const void* payload) noexcept;  // 0 for null
