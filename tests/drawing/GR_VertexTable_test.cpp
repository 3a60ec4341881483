/*
 * Checks the table that maps points to stroke sides by running it beside a std::map and comparing
 * them after each step. The map sorts with the table's own PointLess, so its iteration order is
 * also the expected result of GetHeadsInPointOrder. A second test covers keys for which plain
 * floating-point comparison is awkward: negative zero and NaN.
 */
#include "drawing/GR_VertexTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <random>
#include <vector>

namespace {

// A head naming a stroke by a made-up address: the table never follows it.
GR_StrokeSide vertexTableHead(int n) {
    // Adding 1 keeps the address non-null for n = 0, and the factor 16 gives each n its own
    // address: n = 3 yields address 64, side 1.
    return {reinterpret_cast<GR_VectorStroke*>(std::uintptr_t{16} * static_cast<std::uintptr_t>(n + 1)), n & 1};
}

struct VertexTablePointLess {
    bool operator()(GR_Point2d a, GR_Point2d b) const noexcept { return GR_VertexTable::PointLess(a, b); }
};

TEST(VertexTableTest, FollowsAnOrderedMapThroughGrowthAndErasure) {
    // Few distinct points on the drawing grid, so that additions, look-ups and erasures keep
    // meeting the same probe runs while the table grows.
    std::mt19937 random(7);
    // 81 values per axis give 6561 possible points, so 20000 steps must revisit some.
    std::uniform_int_distribution<int> coordinate(-40, 40);
    std::uniform_int_distribution<int> action(0, 2);
    GR_VertexTable table;
    std::map<GR_Point2d, GR_StrokeSide, VertexTablePointLess> expected;
    for (int step = 0; step < 20000; ++step) {
        const GR_Point2d point(coordinate(random) * GR_Point2d::kGridStep, coordinate(random) * 0.5);
        // About a third of the steps erase, and the point may be absent; erasing it must then
        // change nothing.
        if (action(random) == 0) {
            table.Erase(point);
            expected.erase(point);
        } else {
            table[point] = vertexTableHead(step);
            expected[point] = vertexTableHead(step);
        }
        const GR_StrokeSide* found = table.Find(point);
        const auto want = expected.find(point);
        ASSERT_EQ(found != nullptr, want != expected.end()) << "step " << step;
        if (found != nullptr) {
            ASSERT_EQ(*found, want->second);
        }
    }
    ASSERT_EQ(table.GetCount(), expected.size());
    std::vector<GR_StrokeSide> inOrder;
    for (const auto& [point, head] : expected) inOrder.push_back(head);
    EXPECT_EQ(table.GetHeadsInPointOrder(), inOrder);
    // Erasing from the table while walking the map is fine, since the map itself is not changed.
    for (const auto& [point, head] : expected) table.Erase(point);
    EXPECT_EQ(table.GetCount(), 0U);
    EXPECT_TRUE(table.GetHeadsInPointOrder().empty());
}

TEST(VertexTableTest, NegativeZeroMatchesZeroAndNaNsMatchEachOtherAndRankLast) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    GR_VertexTable table;
    // Looking up and erasing must also work on a table that has never held an entry.
    EXPECT_EQ(table.Find({0, 0}), nullptr);
    table.Erase({0, 0});
    table[{0.0, 0.0}] = vertexTableHead(1);
    table[{nan, 1.0}] = vertexTableHead(2);
    table[{5.0, nan}] = vertexTableHead(3);
    table[{5.0, 2.0}] = vertexTableHead(4);
    ASSERT_NE(table.Find({-0.0, -0.0}), nullptr);
    EXPECT_EQ(*table.Find({-0.0, -0.0}), vertexTableHead(1));
    ASSERT_NE(table.Find({-nan, 1.0}), nullptr);
    EXPECT_EQ(*table.Find({-nan, 1.0}), vertexTableHead(2));
    // A NaN x matches the stored one, but y must match as well: 2 is not 1.
    EXPECT_EQ(table.Find({nan, 2.0}), nullptr);
    // Writes over the entry for (0, 0) instead of adding one, so the count stays 4 and head 5
    // replaces head 1.
    table[{-0.0, 0.0}] = vertexTableHead(5);
    EXPECT_EQ(table.GetCount(), 4U);
    // Points order by x, then y, with NaN last in each: (0, 0), (5, 2), (5, NaN), (NaN, 1).
    EXPECT_EQ(table.GetHeadsInPointOrder(),
              (std::vector<GR_StrokeSide>{vertexTableHead(5), vertexTableHead(4), vertexTableHead(3), vertexTableHead(2)}));
    table.Clear();
    EXPECT_EQ(table.GetCount(), 0U);
    EXPECT_EQ(table.Find({0, 0}), nullptr);
}

}  // namespace
