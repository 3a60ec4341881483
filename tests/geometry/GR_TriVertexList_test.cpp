#include "geometry/GR_TriVertexList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// Vertex indices from head to tail along the sweep links.
std::vector<int> SweepOrder(const GR_TriVertexList& list) {
    std::vector<int> order;
    for (int v = list.GetHead(); v != -1 && static_cast<int>(order.size()) <= list.GetCount();
         v = list.GetSweepNext(v))
        order.push_back(v);
    return order;
}

// Each ring as a contour of the list.
void AddRings(GR_TriVertexList& list, const std::vector<std::vector<GR_Point2d>>& rings) {
    for (const auto& ring : rings) {
        list.BeginContour();
        for (GR_Point2d p : ring)
            list.AddVertex(p);
        list.EndContour();
    }
}

}  // namespace

TEST(GR_TriVertexList, DropsARepeatOfThePreviousPointButKeepsTheFirstPointRepeatedAsSecond) {
    GR_TriVertexList list;
    list.BeginContour();
    EXPECT_EQ(list.AddVertex({1, 1}), 0);
    EXPECT_EQ(list.AddVertex({1, 1}), 1);  // the contour's first point repeated: kept
    EXPECT_EQ(list.AddVertex({2, 1}), 2);
    EXPECT_EQ(list.AddVertex({2, 1}), 0);  // repeat of the previous point: dropped
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.AddVertex({2.0001, 1}), 0);  // snaps onto the previous point
    EXPECT_EQ(list.GetCount(), 3);
    list.EndContour();
    EXPECT_EQ(list.GetVertex(2).ringNext, 0);
    EXPECT_EQ(list.GetVertex(0).ringPrev, 2);
    EXPECT_EQ(list.GetVertex(0).ringNext, 1);
    EXPECT_EQ(list.GetVertex(1).ringPrev, 0);
}

TEST(GR_TriVertexList, SnapsToTheGridAndMarksEqualPointsCoincident) {
    GR_TriVertexList list;
    list.BeginContour();
    list.AddVertex({0.0004, 5});
    list.AddVertex({3, 0.3});
    list.EndContour();
    list.BeginContour();
    list.AddVertex({0, 5});
    list.AddVertex({-1, -1});
    list.EndContour();
    EXPECT_EQ(list.GetVertex(0).x, 0.0);
    EXPECT_EQ(list.GetVertex(1).y, 307.0 / 1024.0);  // 0.3 * 1024 = 307.2 rounds to 307
    EXPECT_TRUE(list.GetVertex(0).coincident);
    EXPECT_TRUE(list.GetVertex(2).coincident);
    EXPECT_FALSE(list.GetVertex(1).coincident);
    EXPECT_FALSE(list.GetVertex(3).coincident);
}

TEST(GR_TriVertexList, SnapsAsTheGridRuleDoesAtHalfStepsAndFarOut) {
    // Half steps round up on both sides of zero; values past 2^52 grid steps and up to the
    // largest doubles are whole numbers of steps already.
    const double step = 1.0 / 1024.0;
    const double cases[] = {0.5 * step, -0.5 * step, 1.5 * step, -1.5 * step, 0.49 * step, -0.49 * step,
                            -0.0,       1e-300,      -3.7,       12345.678,   -9.9e11,     4.4e12,
                            -4.4e12,    4398046511103.9, -4398046511103.9, 1e17, -1e17, 1e300};
    for (const double v : cases) {
        GR_TriVertexList list;
        list.BeginContour();
        list.AddVertex({v, -v});
        ASSERT_EQ(list.GetCount(), 1) << v;
        EXPECT_EQ(list.GetVertex(0).x, GR_Point2d::SnapCoordinate(v)) << v;
        EXPECT_EQ(list.GetVertex(0).y, GR_Point2d::SnapCoordinate(-v)) << v;
    }
}

TEST(GR_TriVertexList, KeepsTheSweepListOrderedWithEqualPointsAdjacent) {
    // Points added in scattered order, some equal, several contours.
    const std::vector<std::vector<GR_Point2d>> rings = {
        {{0, 0}, {5, 9}, {2, 3}, {7, 3}, {1, 8}},
        {{2, 3}, {-4, 3}, {6, -2}, {5, 9}},
        {{3, 3}, {2, 3}, {9, 9}},
    };
    GR_TriVertexList list;
    AddRings(list, rings);
    const std::vector<int> order = SweepOrder(list);
    ASSERT_EQ(static_cast<int>(order.size()), list.GetCount());
    for (std::size_t i = 1; i < order.size(); ++i) {
        const GR_TriVertex& a = list.GetVertex(order[i - 1]);
        const GR_TriVertex& b = list.GetVertex(order[i]);
        EXPECT_TRUE(a.y > b.y || (a.y == b.y && a.x <= b.x)) << i;
        EXPECT_EQ(list.GetSweepPrev(order[i]), order[i - 1]);
    }
    EXPECT_EQ(list.GetTail(), order.back());
    // Every vertex shares its point with another exactly when it is flagged coincident.
    for (int i = 0; i < list.GetCount(); ++i) {
        int same = 0;
        for (int j = 0; j < list.GetCount(); ++j)
            same += (list.GetVertex(j).GetPoint() == list.GetVertex(i).GetPoint()) ? 1 : 0;
        EXPECT_EQ(list.GetVertex(i).coincident, same > 1) << i;
    }
}

TEST(GR_TriVertexList, LinksAOneVertexContourToItselfAndClearEmptiesEverything) {
    GR_TriVertexList list;
    list.BeginContour();
    list.AddVertex({4, 4});
    list.EndContour();
    EXPECT_EQ(list.GetVertex(0).ringPrev, 0);
    EXPECT_EQ(list.GetVertex(0).ringNext, 0);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetHead(), -1);
    EXPECT_EQ(list.GetTail(), -1);
    list.EndContour();  // nothing to link
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(GR_TriVertexList, RefusesPointsThatAreNotFinite) {
    GR_TriVertexList list;
    list.BeginContour();
    list.AddVertex({0, 0});
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(list.AddVertex({inf, 1}), 0);
    EXPECT_EQ(list.AddVertex({1, std::numeric_limits<double>::quiet_NaN()}), 0);
    EXPECT_EQ(list.AddVertex({1e308, 1}), 0);  // overflows when put on the grid
    EXPECT_EQ(list.GetCount(), 1);
}

TEST(GR_TriVertexList, BoundsCoverTheSnappedPointsKeptAndClearEmptiesThem) {
    GR_TriVertexList list;
    EXPECT_TRUE(list.GetBounds().empty);
    list.BeginContour();
    list.AddVertex({0.3, -2});
    list.AddVertex({std::numeric_limits<double>::infinity(), 50});  // refused: not counted
    list.AddVertex({-7.0001, 9});
    list.AddVertex({-7.0001, 9});  // a repeat, dropped
    list.AddVertex({4, -3.5});
    list.EndContour();
    const GR_TriVertexList::Bounds& bounds = list.GetBounds();
    EXPECT_FALSE(bounds.empty);
    EXPECT_EQ(bounds.minX, GR_Point2d::SnapCoordinate(-7.0001));
    EXPECT_EQ(bounds.maxX, 4.0);
    EXPECT_EQ(bounds.minY, -3.5);
    EXPECT_EQ(bounds.maxY, 9.0);
    list.Clear();
    EXPECT_TRUE(list.GetBounds().empty);
}

namespace {

// The sweep-order insertion done the plain way: a walk from the nearest of the last added
// vertex, the head and the tail, one link at a time. Returns the resulting order.
std::vector<int> PlainWalkOrder(const std::vector<std::vector<GR_Point2d>>& rings) {
    struct Node {
        double x, y;
        int prev = -1, next = -1;
    };
    std::vector<Node> nodes;
    int head = -1, tail = -1, last = -1, contourStart = 0;
    const auto precedes = [](double ax, double ay, const Node& b) { return ay > b.y || (ay == b.y && ax < b.x); };
    for (const auto& ring : rings) {
        contourStart = static_cast<int>(nodes.size());
        for (GR_Point2d raw : ring) {
            const GR_Point2d p = raw.Snapped();
            if (last > contourStart && nodes[last].x == p.x && nodes[last].y == p.y)
                continue;
            Node n{p.x, p.y};
            const int index = static_cast<int>(nodes.size());
            if (nodes.empty()) {
                nodes.push_back(n);
                head = tail = last = 0;
                continue;
            }
            int c = last;
            const double gap = std::abs(nodes[last].y - p.y);
            if (std::abs(nodes[head].y - p.y) < gap)
                c = head;
            else if (std::abs(nodes[tail].y - p.y) < gap)
                c = tail;
            last = index;
            const auto same = [&](int i) { return nodes[i].x == p.x && nodes[i].y == p.y; };
            if (precedes(p.x, p.y, nodes[c])) {
                while (precedes(p.x, p.y, nodes[c]) && nodes[c].prev != -1)
                    c = nodes[c].prev;
            } else {
                while (nodes[c].next != -1 && !precedes(p.x, p.y, nodes[c]) && !same(c))
                    c = nodes[c].next;
            }
            if (!precedes(p.x, p.y, nodes[c]) && !same(c)) {
                n.prev = c;
                n.next = nodes[c].next;
                if (n.next != -1)
                    nodes[n.next].prev = index;
                nodes[c].next = index;
            } else {
                n.next = c;
                n.prev = nodes[c].prev;
                if (n.prev != -1)
                    nodes[n.prev].next = index;
                nodes[c].prev = index;
            }
            if (n.next == -1)
                tail = index;
            if (n.prev == -1)
                head = index;
            nodes.push_back(n);
        }
    }
    std::vector<int> order;
    for (int v = head; v != -1; v = nodes[v].next)
        order.push_back(v);
    return order;
}

}  // namespace

TEST(GR_TriVertexList, LongInsertionsGiveTheSameOrderAsAWalkOneLinkAtATime) {
    // Many contours side by side (every insertion passes the others' vertices), on a coarse
    // lattice so that most points are shared: the order within a run of equal points depends
    // on the direction the insertion came from, and must come out the same.
    for (const unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> lattice(0, 40);
        std::vector<std::vector<GR_Point2d>> rings(30);
        for (auto& ring : rings)
            for (int i = 0; i < 100; ++i)
                ring.push_back({lattice(rng) * 0.5, lattice(rng) * 0.25 + 0.0001 * (i % 3)});
        GR_TriVertexList list;
        AddRings(list, rings);
        EXPECT_EQ(SweepOrder(list), PlainWalkOrder(rings)) << seed;
    }
}

TEST(GR_TriVertexList, ReadingTheOrderBetweenAddsLeavesTheSameOrder) {
    // The order is read after every few contours (as the triangulator does between crossing
    // passes). Signs and magnitudes mixed, so that every byte of the coordinates varies; and
    // small lattice steps, so that the points added between reads pack into one word each,
    // also far from the origin, where a packed point is a large base plus a small offset.
    struct Case {
        double scales[4];
        int extent;
        GR_Point2d origin;
    };
    const Case cases[] = {{{1.0 / 1024.0, 0.5, 300.0, 1.0e7}, 20, {0, 0}},
                          {{1.0 / 1024.0, 0.25, 0.5, 3.0}, 6, {0, 0}},
                          {{1.0 / 1024.0, 0.5, 3.0, 40.0}, 20, {-3.0e9, 7.5e8}}};
    for (const Case& c : cases) {
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> lattice(-c.extent, c.extent);
        std::uniform_int_distribution<int> scale(0, 3);
        std::vector<std::vector<GR_Point2d>> rings(40);
        for (auto& ring : rings)
            for (int i = 0; i < 60; ++i)
                ring.push_back({c.origin.x + lattice(rng) * c.scales[scale(rng)],
                                c.origin.y + lattice(rng) * c.scales[scale(rng)]});
        GR_TriVertexList list;
        for (std::size_t r = 0; r < rings.size(); ++r) {
            list.BeginContour();
            for (GR_Point2d p : rings[r])
                list.AddVertex(p);
            list.EndContour();
            if (r % 7 == 3) {
                const std::vector<std::vector<GR_Point2d>> sofar(rings.begin(),
                                                                 rings.begin() + static_cast<std::ptrdiff_t>(r) + 1);
                EXPECT_EQ(SweepOrder(list), PlainWalkOrder(sofar)) << c.extent << " " << r;
            }
        }
        EXPECT_EQ(SweepOrder(list), PlainWalkOrder(rings)) << c.extent;
    }
}

TEST(GR_TriVertexList, AFillLargeEnoughToSortInWideDigitsGivesTheSameOrderAsTheWalk) {
    // Overlapping rings on a quarter-unit lattice, about 19,000 vertices: shared points and
    // points repeated within a ring, in a span that makes the packed points some 36 bits.
    std::vector<std::vector<GR_Point2d>> rings;
    for (int i = 0; i < 14; ++i)
        for (int j = 0; j < 14; ++j) {
            std::vector<GR_Point2d> ring;
            for (int k = 0; k < 100; ++k) {
                const double a = 2.0 * 3.141592653589793 * k / 100.0;
                ring.push_back({std::round((i * 10.0 + 7.0 * std::cos(a)) * 4.0) / 4.0,
                                std::round((j * 10.0 + 7.0 * std::sin(a)) * 4.0) / 4.0});
            }
            rings.push_back(ring);
        }
    GR_TriVertexList list;
    AddRings(list, rings);
    ASSERT_GT(list.GetCount(), 16384);
    EXPECT_EQ(SweepOrder(list), PlainWalkOrder(rings));
}
