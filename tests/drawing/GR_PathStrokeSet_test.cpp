#include "drawing/GR_PathStrokeSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace {

// A stroke named by a made-up address: the set never follows it.
GR_VectorStroke* pathStrokeSetStroke(int n) {
    return reinterpret_cast<GR_VectorStroke*>(std::uintptr_t{16} * static_cast<std::uintptr_t>(n + 1));
}

TEST(PathStrokeSetTest, HoldsEachStrokeOnceInAddressOrderAsAnOrderedSetWould) {
    GR_PathStrokeSet strokes;
    std::set<GR_VectorStroke*> expected;
    EXPECT_TRUE(strokes.empty());
    EXPECT_EQ(strokes.begin(), strokes.end());
    // Growing from one to many, shrinking back to one and to none, with repeats and strokes
    // that are not in.
    const std::vector<std::pair<bool, int>> steps{{true, 5},  {true, 5},  {false, 3}, {true, 2},  {true, 9},
                                                  {true, 2},  {false, 5}, {false, 5}, {false, 9}, {true, 7},
                                                  {false, 2}, {false, 7}, {true, 4}};
    for (const auto& [add, n] : steps) {
        GR_VectorStroke* stroke = pathStrokeSetStroke(n);
        if (add) {
            EXPECT_EQ(strokes.insert(stroke), expected.insert(stroke).second) << "add " << n;
        } else {
            EXPECT_EQ(strokes.erase(stroke), expected.erase(stroke)) << "remove " << n;
        }
        ASSERT_EQ(strokes.size(), expected.size());
        EXPECT_EQ(strokes.empty(), expected.empty());
        EXPECT_EQ(std::vector<GR_VectorStroke*>(strokes.begin(), strokes.end()),
                  std::vector<GR_VectorStroke*>(expected.begin(), expected.end()));
    }
    EXPECT_EQ(strokes.erase(nullptr), 0U);
}

}  // namespace
