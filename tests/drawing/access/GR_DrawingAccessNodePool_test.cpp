// The node pool behind the drawing access's pending strokes and changed layers, held against
// the standard containers it serves: the same answers through growth, erasure and release.
#include "drawing/detail/nodePool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <unordered_set>
#include <vector>

namespace {

// The same random steps go to containers on the pool and to ordinary ones. With 3001 possible keys
// and 20000 steps, keys are inserted, overwritten, erased and inserted again; a third of the steps
// erase, often a key that is absent.
TEST(DrawingAccessNodePoolTest, ContainersOnThePoolFollowTheirHeapTwinsThroughChurnAndRelease) {
    drawing_detail::nodePool pool;
    std::mt19937 random(11);
    std::uniform_int_distribution<int> key(0, 3000);
    for (int round = 0; round < 3; ++round) {
        {
            // The inner block destroys both containers before release() below; were they alive
            // then, their nodes would lie in freed blocks.
            std::pmr::map<int, std::uint32_t> map(&pool);
            std::pmr::unordered_set<std::intptr_t> set(&pool);
            std::map<int, std::uint32_t> expectedMap;
            std::set<std::intptr_t> expectedSet;
            for (int step = 0; step < 20000; ++step) {
                const int k = key(random);
                if (step % 3 == 0) {
                    map.erase(k);
                    expectedMap.erase(k);
                    set.erase(k);
                    expectedSet.erase(k);
                } else {
                    map[k] = static_cast<std::uint32_t>(step);
                    expectedMap[k] = static_cast<std::uint32_t>(step);
                    set.insert(k);
                    expectedSet.insert(k);
                }
            }
            // Sizes come first because std::equal is given no end for the second range and would
            // read past a shorter one.
            ASSERT_EQ(map.size(), expectedMap.size());
            EXPECT_TRUE(std::equal(map.begin(), map.end(), expectedMap.begin()));
            ASSERT_EQ(set.size(), expectedSet.size());
            // The unordered set has no order to compare by; equal size plus every expected key
            // present means equal content.
            for (const std::intptr_t k : expectedSet) EXPECT_TRUE(set.contains(k));
        }
        // Every node has gone back: the blocks can go, and the next round starts afresh.
        pool.release();
    }
}

TEST(DrawingAccessNodePoolTest, SlotsOfOneSizeAreReusedAndNeverShared) {
    drawing_detail::nodePool pool;
    std::pmr::memory_resource& resource = pool;
    // Each small size class, the largest slot, and a request beyond it (which the heap serves).
    for (const std::size_t bytes : {std::size_t{1}, std::size_t{16}, std::size_t{24}, std::size_t{48},
                                    drawing_detail::nodePool::kLargestSlot, std::size_t{200}}) {
        std::vector<void*> taken;
        for (int i = 0; i < 5000; ++i) {
            void* p = resource.allocate(bytes, alignof(std::max_align_t));
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0U);
            // Fills the whole slot with the low byte of its index, so slot 300 holds 44. Distinct
            // addresses alone would not show slots that overlap; a neighbour writing over the last
            // byte does.
            std::memset(p, i & 0xFF, bytes);
            taken.push_back(p);
        }
        std::set<void*> distinct(taken.begin(), taken.end());
        EXPECT_EQ(distinct.size(), taken.size());
        for (std::size_t i = 0; i < taken.size(); ++i) {
            const auto* bytesAt = static_cast<const unsigned char*>(taken[i]);
            EXPECT_EQ(bytesAt[bytes - 1], static_cast<unsigned char>(i & 0xFF)) << bytes << " bytes, slot " << i;
        }
        void* last = taken.back();
        resource.deallocate(last, bytes, alignof(std::max_align_t));
        taken.pop_back();
        void* again = resource.allocate(bytes, alignof(std::max_align_t));
        // The slot freed last is handed out first. That is asked of the pool's own slots and not
        // of the heap's answer to larger requests.
        if (bytes <= drawing_detail::nodePool::kLargestSlot) EXPECT_EQ(again, last);
        taken.push_back(again);
        // A memory resource must be given back the same size and alignment that were asked for.
        for (void* p : taken) resource.deallocate(p, bytes, alignof(std::max_align_t));
    }
}

}  // namespace
