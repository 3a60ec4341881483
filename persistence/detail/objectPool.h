#pragma once
// Free lists by size class for small objects made and dropped in large numbers: every
// persistent object comes from here (CPersistentObjBase's operator new), most of them made
// one after another by an archive reading a stream.
//
// Sizes up to kMaxPooledBytes are rounded up to a multiple of kGranule (which keeps every
// block aligned for any fundamental type); larger ones go to the global operator new. Each
// thread takes blocks from its own lists without a lock; an empty list is refilled from a
// batch on the shared lists or carved from a chunk of kChunkBytes. A thread's list holding
// more than kMaxCachedBlocks hands a batch to the shared lists, so that blocks made on one
// thread and dropped on another are used again and no thread hoards them; a thread's lists
// go to the shared lists when it ends. Chunks are never given back: the pool holds as much as
// the most objects alive at once needed, as the C library's small-block heap does.
#include <cstddef>

class objectPool {
public:
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kMaxPooledBytes = 256;
    static constexpr std::size_t kChunkBytes = 64 * 1024;
    static constexpr std::size_t kMaxCachedBlocks = 2048;
    // Blocks moved at a time between a thread's lists and the shared ones.
    static constexpr std::size_t kBatchBlocks = 512;

    // A block of at least `bytes` bytes; throws std::bad_alloc as operator new does.
    [[nodiscard]] static void* allocate(std::size_t bytes);
    // Gives back a block from allocate with the same `bytes`; null is ignored.
    static void release(void* block, std::size_t bytes) noexcept;

    // Blocks of the size class of `bytes` on the calling thread's list (for tests).
    [[nodiscard]] static std::size_t cachedBlocks(std::size_t bytes) noexcept;

private:
    // A free block; in the shared lists the first block of each batch also links the next
    // batch (every block has room for two pointers).
    struct FreeBlock {
        FreeBlock* next;
        FreeBlock* nextBatch;
    };
    static_assert(sizeof(FreeBlock) <= kGranule);
    static constexpr std::size_t kClasses = kMaxPooledBytes / kGranule;

    // The calling thread's lists; plain data, so that reaching them costs no guard.
    struct ThreadLists {
        FreeBlock* head[kClasses];
        std::size_t count[kClasses];
        char* chunkNext;
        char* chunkEnd;
    };
    static thread_local ThreadLists t_lists;

    [[nodiscard]] static std::size_t classOf(std::size_t bytes) noexcept { return (bytes - 1) / kGranule; }
    [[nodiscard]] static void* allocateSlow(std::size_t sizeClass);
    static void releaseSlow(std::size_t sizeClass) noexcept;
    // A block goes onto an empty list: the thread's lists are handed on when it ends.
    static void firstRelease() noexcept;
    friend struct objectPoolThreadExit;
};

inline void* objectPool::allocate(std::size_t bytes) {
    if (bytes == 0 || bytes > kMaxPooledBytes) [[unlikely]]
        return ::operator new(bytes);
    const std::size_t sizeClass = classOf(bytes);
    ThreadLists& lists = t_lists;
    if (FreeBlock* block = lists.head[sizeClass]) [[likely]] {
        lists.head[sizeClass] = block->next;
        --lists.count[sizeClass];
        return block;
    }
    return allocateSlow(sizeClass);
}

inline void objectPool::release(void* block, std::size_t bytes) noexcept {
    if (block == nullptr)
        return;
    if (bytes == 0 || bytes > kMaxPooledBytes) [[unlikely]] {
        ::operator delete(block);
        return;
    }
    const std::size_t sizeClass = classOf(bytes);
    ThreadLists& lists = t_lists;
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = lists.head[sizeClass];
    if (freed->next == nullptr) [[unlikely]]
        firstRelease();
    lists.head[sizeClass] = freed;
    if (++lists.count[sizeClass] > kMaxCachedBlocks) [[unlikely]]
        releaseSlow(sizeClass);
}
