#include "persistence/detail/objectPool.h"

#include <mutex>
#include <new>
#include <vector>

thread_local objectPool::ThreadLists objectPool::t_lists{};

namespace {

// The lists every thread hands its surplus to, and every chunk ever carved (so that the
// blocks stay reachable to leak checkers). Made once and never destroyed: threads may give
// back blocks while the program ends. Surplus comes as whole batches of kBatchBlocks, kept
// linked so that a thread takes one without walking it; the lists of ended threads come
// loose.
struct objectPoolShared {
    static constexpr std::size_t kClasses = objectPool::kMaxPooledBytes / objectPool::kGranule;
    std::mutex mutex;
    void* batches[kClasses] = {};
    void* loose[kClasses] = {};
    std::vector<void*> chunks;
};

objectPoolShared& sharedLists() {
    static objectPoolShared* const shared = new objectPoolShared;  // never destroyed, see above
    return *shared;
}

}  // namespace

// Hands the thread's lists to the shared ones when the thread ends. Made only by a thread that
// carves a chunk or takes a batch, so that the fast paths reach plain thread data alone.
struct objectPoolThreadExit {
    objectPoolThreadExit() = default;
    objectPoolThreadExit(const objectPoolThreadExit&) = delete;
    objectPoolThreadExit& operator=(const objectPoolThreadExit&) = delete;
    ~objectPoolThreadExit() {
        objectPool::ThreadLists& lists = objectPool::t_lists;
        objectPoolShared& shared = sharedLists();
        const std::lock_guard lock(shared.mutex);
        for (std::size_t c = 0; c < objectPool::kClasses; ++c) {
            while (objectPool::FreeBlock* block = lists.head[c]) {
                lists.head[c] = block->next;
                block->next = static_cast<objectPool::FreeBlock*>(shared.loose[c]);
                shared.loose[c] = block;
            }
            lists.count[c] = 0;
        }
        // What is left of the chunk being carved is given up.
        lists.chunkNext = lists.chunkEnd = nullptr;
    }
};

namespace {

void armThreadExit() {
    thread_local objectPoolThreadExit exit;
    (void)exit;
}

}  // namespace

void* objectPool::allocateSlow(std::size_t sizeClass) {
    ThreadLists& lists = t_lists;
    const std::size_t blockBytes = (sizeClass + 1) * kGranule;
    // The rest of the chunk being carved first: no lock. The shared lists are looked at
    // only when it is used up.
    if (static_cast<std::size_t>(lists.chunkEnd - lists.chunkNext) >= blockBytes && lists.chunkNext != nullptr) {
        void* block = lists.chunkNext;
        lists.chunkNext += blockBytes;
        return block;
    }
    armThreadExit();
    objectPoolShared& shared = sharedLists();
    {
        const std::lock_guard lock(shared.mutex);
        // A whole batch when there is one, else up to a batch of loose blocks.
        if (auto* batch = static_cast<FreeBlock*>(shared.batches[sizeClass])) {
            shared.batches[sizeClass] = batch->nextBatch;
            lists.head[sizeClass] = batch->next;
            lists.count[sizeClass] = kBatchBlocks - 1;
            return batch;
        }
        if (auto* first = static_cast<FreeBlock*>(shared.loose[sizeClass])) {
            FreeBlock* last = first;
            std::size_t taken = 1;
            while (taken < kBatchBlocks && last->next != nullptr) {
                last = last->next;
                ++taken;
            }
            shared.loose[sizeClass] = last->next;
            last->next = nullptr;
            lists.head[sizeClass] = first->next;
            lists.count[sizeClass] = taken - 1;
            return first;
        }
    }
    auto* chunk = static_cast<char*>(::operator new(kChunkBytes));
    {
        const std::lock_guard lock(shared.mutex);
        try {
            shared.chunks.push_back(chunk);
        } catch (...) {
            ::operator delete(chunk);
            throw;
        }
    }
    lists.chunkNext = chunk;
    lists.chunkEnd = chunk + kChunkBytes;
    void* block = lists.chunkNext;
    lists.chunkNext += blockBytes;
    return block;
}

void objectPool::releaseSlow(std::size_t sizeClass) noexcept {
    ThreadLists& lists = t_lists;
    // The newest batch goes: cutting it off walks no further than the batch.
    FreeBlock* first = lists.head[sizeClass];
    FreeBlock* last = first;
    for (std::size_t i = 1; i < kBatchBlocks; ++i)
        last = last->next;
    lists.head[sizeClass] = last->next;
    lists.count[sizeClass] -= kBatchBlocks;
    last->next = nullptr;
    objectPoolShared& shared = sharedLists();
    const std::lock_guard lock(shared.mutex);
    first->nextBatch = static_cast<FreeBlock*>(shared.batches[sizeClass]);
    shared.batches[sizeClass] = first;
}

void objectPool::firstRelease() noexcept {
    armThreadExit();
}

std::size_t objectPool::cachedBlocks(std::size_t bytes) noexcept {
    if (bytes == 0 || bytes > kMaxPooledBytes)
        return 0;
    return t_lists.count[classOf(bytes)];
}
