#include "persistence/detail/objectPool.h"

#include "persistence/CPersistentObjBase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace {

struct PooledShape : CPersistentObjBase {
    std::int32_t id = 0;
    double x = 0;
    void Load(DB_Archive&) override {}
    void Store(DB_Archive&) override {}
};

struct LargeShape : CPersistentObjBase {
    char bytes[objectPool::kMaxPooledBytes * 2] = {};
    void Load(DB_Archive&) override {}
    void Store(DB_Archive&) override {}
};

struct alignas(64) AlignedShape : CPersistentObjBase {
    double value = 0;
    void Load(DB_Archive&) override {}
    void Store(DB_Archive&) override {}
};

}  // namespace

TEST(objectPool, BlocksAreAlignedDistinctAndUsedAgainAfterRelease) {
    for (const std::size_t bytes : {std::size_t{1}, std::size_t{16}, std::size_t{17}, std::size_t{200},
                                    objectPool::kMaxPooledBytes}) {
        std::vector<void*> blocks;
        std::set<void*> distinct;
        for (int i = 0; i < 3000; ++i) {  // more than a chunk holds of most sizes
            void* block = objectPool::allocate(bytes);
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % objectPool::kGranule, 0u);
            std::memset(block, 0xA5, bytes);  // the whole block is ours
            blocks.push_back(block);
            distinct.insert(block);
        }
        EXPECT_EQ(distinct.size(), blocks.size()) << bytes;
        for (void* block : blocks)
            objectPool::release(block, bytes);
        EXPECT_LE(objectPool::cachedBlocks(bytes), objectPool::kMaxCachedBlocks);
        // The blocks come back from the lists rather than from new chunks.
        void* again = objectPool::allocate(bytes);
        EXPECT_TRUE(distinct.contains(again)) << bytes;
        objectPool::release(again, bytes);
    }
    objectPool::release(nullptr, 16);
    // Beyond the largest class: the global heap.
    void* large = objectPool::allocate(objectPool::kMaxPooledBytes + 1);
    std::memset(large, 0, objectPool::kMaxPooledBytes + 1);
    objectPool::release(large, objectPool::kMaxPooledBytes + 1);
    EXPECT_EQ(objectPool::cachedBlocks(objectPool::kMaxPooledBytes + 1), 0u);
}

TEST(objectPool, BlocksDroppedOnAnotherThreadServeTheNextAllocations) {
    // One thread makes, another drops, as a loader handing objects over would: the dropping
    // thread's surplus and its lists at its end go to the shared lists, which the making
    // thread then draws on instead of carving ever more chunks.
    constexpr std::size_t kBytes = 48;
    constexpr int kCount = 10000;
    std::vector<void*> made;
    for (int i = 0; i < kCount; ++i)
        made.push_back(objectPool::allocate(kBytes));
    const std::set<void*> first(made.begin(), made.end());
    std::thread dropper([&made] {
        for (void* block : made)
            objectPool::release(block, kBytes);
        EXPECT_LE(objectPool::cachedBlocks(kBytes), objectPool::kMaxCachedBlocks);
    });
    dropper.join();
    // Drain this thread's own list first, then the blocks must come from the dropped ones.
    std::vector<void*> again;
    int reused = 0;
    for (int i = 0; i < kCount; ++i) {
        again.push_back(objectPool::allocate(kBytes));
        reused += first.contains(again.back()) ? 1 : 0;
    }
    EXPECT_GT(reused, kCount / 2);
    for (void* block : again)
        objectPool::release(block, kBytes);
}

TEST(objectPool, PersistentObjectsOfEverySizeAndAlignmentAreMadeAndDeleted) {
    std::vector<std::unique_ptr<CPersistentObjBase>> objects;
    for (int i = 0; i < 500; ++i) {
        auto shape = std::make_unique<PooledShape>();
        shape->id = i;
        objects.push_back(std::move(shape));
        objects.push_back(std::make_unique<LargeShape>());
        auto aligned = std::make_unique<AlignedShape>();
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(aligned.get()) % 64, 0u);
        objects.push_back(std::move(aligned));
    }
    for (std::size_t i = 0; i < objects.size(); i += 3)
        EXPECT_EQ(static_cast<PooledShape*>(objects[i].get())->id, static_cast<int>(i / 3));
    objects.clear();  // deleted through the base: each with its own size
}
