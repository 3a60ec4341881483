// The thumbnail work list: what Add re-orders and what it leaves, the order of a full update,
// removal and completion; and the spiral order in which visible cells are offered to it.
#include "dopesheet/DS_DopeSheetViewImpl.h"
#include "dopesheet/DS_ThumbnailQueue.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using QueueKeys = std::vector<DS_ThumbnailKey>;

QueueKeys listedKeys(const DS_ThumbnailQueue& queue) { return {queue.GetList().begin(), queue.GetList().end()}; }

}  // namespace

TEST(DS_ThumbnailQueue, UnknownKeysAreListedOnlyWhenNotSkippedAndStayUnknown) {
    DS_ThumbnailQueue queue;
    queue.Add({3, 1}, true, false);
    EXPECT_EQ(queue.GetListedCount(), 0u);
    queue.Add({3, 1}, false, false);
    EXPECT_EQ(listedKeys(queue), (QueueKeys{{3, 1}}));
    EXPECT_FALSE(queue.IsKnown({3, 1}));
    ASSERT_TRUE(queue.Front().has_value());
    EXPECT_EQ(*queue.Front(), (DS_ThumbnailKey{3, 1}));
}

TEST(DS_ThumbnailQueue, DoneKeysAreLeftAloneBySkippingAddsButQueuedAgainOtherwise) {
    DS_ThumbnailQueue queue;
    queue.MarkDone({0, 5});
    queue.Add({0, 5}, true, false);
    EXPECT_EQ(queue.GetListedCount(), 0u);
    // A colour change asks again without skip: the key goes to the front when asked so.
    queue.Add({1, 5}, false, false);
    queue.Add({0, 5}, false, true);
    EXPECT_EQ(listedKeys(queue), (QueueKeys{{0, 5}, {1, 5}}));
    EXPECT_TRUE(queue.IsFlagged({0, 5}));
}

TEST(DS_ThumbnailQueue, ClearPendingUnflagsListedKeysSoAnOrdinaryRefreshReordersThem) {
    DS_ThumbnailQueue queue;
    queue.MarkDone({0, 1});
    queue.MarkDone({0, 2});
    queue.Add({0, 1}, false, false);
    queue.Add({0, 2}, false, false);
    queue.ClearPending();
    EXPECT_EQ(queue.GetListedCount(), 0u);
    EXPECT_FALSE(queue.IsFlagged({0, 1}));
    // The refresh offers them in a new order with skip: both come back, in that order.
    queue.Add({0, 2}, true, false);
    queue.Add({0, 1}, true, false);
    EXPECT_EQ(listedKeys(queue), (QueueKeys{{0, 2}, {0, 1}}));
}

TEST(DS_ThumbnailQueue, QueueAllPendingListsUnflaggedKeysByLevelThenFrame) {
    DS_ThumbnailQueue queue;
    queue.SetFlag({7, 2}, false);
    queue.SetFlag({1, 2}, false);
    queue.SetFlag({4, 1}, false);
    queue.SetFlag({0, 1}, true);  // done: stays out
    queue.QueueAllPending();
    EXPECT_EQ(listedKeys(queue), (QueueKeys{{4, 1}, {1, 2}, {7, 2}}));
    queue.QueueAllPending();  // all flagged now: nothing twice
    EXPECT_EQ(queue.GetListedCount(), 3u);

    queue.Remove({1, 2});
    EXPECT_FALSE(queue.IsFlagged({1, 2}));
    queue.MarkDone({4, 1});
    EXPECT_EQ(listedKeys(queue), (QueueKeys{{7, 2}}));
    queue.ClearAll();
    EXPECT_FALSE(queue.Front().has_value());
    EXPECT_FALSE(queue.IsKnown({7, 2}));
}

TEST(DS_DopeSheetViewImpl, SpiralWalkVisitsEveryCellOnceFromTheCurrentCellOutwards) {
    std::vector<std::pair<int, int>> visited;  // (element, frame)
    DS_DopeSheetViewImpl::WalkSpiral(0, 0, 3, 2, 1, 1,
                                     [&](int element, int frame) { visited.emplace_back(element, frame); });
    const std::vector<std::pair<int, int>> expected = {
        {1, 1}, {1, 2}, {1, 0}, {1, 3},  // the current element: after, before, after
        {2, 1}, {2, 2}, {2, 0}, {2, 3},  // then below
        {0, 1}, {0, 2}, {0, 0}, {0, 3},  // then above
    };
    EXPECT_EQ(visited, expected);

    // A current cell outside the range starts at the range's first cell.
    visited.clear();
    DS_DopeSheetViewImpl::WalkSpiral(2, 1, 3, 1, 9, 0,
                                     [&](int element, int frame) { visited.emplace_back(element, frame); });
    EXPECT_EQ(visited, (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}}));
    // An empty range offers nothing.
    visited.clear();
    DS_DopeSheetViewImpl::WalkSpiral(3, 0, 2, 0, 0, 0,
                                     [&](int element, int frame) { visited.emplace_back(element, frame); });
    EXPECT_TRUE(visited.empty());
}
