/*
 * Checks the stages of centre-line extraction one at a time, on geometry small enough to work out
 * by hand. Rings become a GR_CenterlineInput of points and segments, the constrained triangulation
 * fills them with triangles that know their neighbours, BuildSkeleton links nodes across shared
 * edges and prunes the result, and TakeChains turns the remaining links into point lists.
 * Triangles can also be given directly, which lets the pruning test fix the mesh itself.
 * TakeChains uses up the links, so adjacency must be examined before it is called.
 */
#include "drawing/GR_CenterlineExtractor.h"
#include "drawing/GR_ConstrainedTriangulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

using Edge = std::pair<std::int32_t, std::int32_t>;

// Triangles from corner triples, with neighbours found from the shared edges.
std::vector<GR_MeshTriangle> mesh(const std::vector<std::array<std::int32_t, 3>>& corners) {
    // Keyed by the sorted corner pair, so two triangles that run along an edge in opposite
    // directions still meet in one entry. Each user is a triangle and the corner opposite the
    // edge.
    std::map<Edge, std::vector<std::pair<std::size_t, int>>> edges;
    std::vector<GR_MeshTriangle> triangles(corners.size());
    for (std::size_t t = 0; t < corners.size(); ++t) {
        triangles[t].corners = corners[t];
        triangles[t].neighbours = {-1, -1, -1};
        for (int i = 0; i < 3; ++i) {
            // Slot i belongs to the edge facing corner i, the convention the triangulation test
            // checks too. For {0, 1, 2} and {1, 2, 3} the shared edge 1-2 faces corner 0 of the
            // first and corner 2 of the second, so those two slots are linked.
            const std::int32_t a = corners[t][static_cast<std::size_t>((i + 1) % 3)];
            const std::int32_t b = corners[t][static_cast<std::size_t>((i + 2) % 3)];
            edges[{std::min(a, b), std::max(a, b)}].emplace_back(t, i);
        }
    }
    for (const auto& [edge, users] : edges) {
        // An edge with a single user is a border and keeps -1 as its neighbour.
        if (users.size() != 2) continue;
        triangles[users[0].first].neighbours[static_cast<std::size_t>(users[0].second)] = static_cast<std::int32_t>(users[1].first);
        triangles[users[1].first].neighbours[static_cast<std::size_t>(users[1].second)] = static_cast<std::int32_t>(users[0].first);
    }
    return triangles;
}

// Links are stored once in each direction, so looking at the from side alone finds every
// neighbour. The set is empty for a node without links and equally for a negative index, which is
// what FindNode gives for a point that is no node.
std::set<std::int32_t> neighboursOf(const GR_CenterlineExtractor& extractor, std::int32_t node) {
    std::set<std::int32_t> result;
    for (const auto& [from, to] : extractor.GetAdjacency()) {
        if (from == node) result.insert(to);
    }
    return result;
}

GR_CenterlineInput polygon(const std::vector<std::vector<GR_Point2d>>& rings, const std::vector<GR_Point2d>& holes = {}) {
    GR_CenterlineInput input;
    for (const auto& ring : rings) input.AddRing(ring);
    // Merging comes after the last ring, since points may be shared between rings and the segments
    // have to be renumbered to match.
    input.MergeEqualPoints();
    input.holePoints = holes;
    return input;
}

}  // namespace

TEST(ConstrainedTriangulationTest, SquareWithHoleKeepsOnlyTheRing) {
    GR_TriangulationInput input;
    input.points = {{0, 0}, {10, 0.5}, {10.5, 10}, {0.3, 9.6}, {3, 2.5}, {7.2, 3}, {6.8, 7.1}, {2.9, 6.6}};
    input.segments = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}};
    input.holes = {{5, 5}};
    const std::vector<GR_MeshTriangle> triangles = GR_ConstrainedTriangulation::Triangulate(input);
    // Eight border edges and eight triangles: each triangle has one edge on the border and two
    // shared ones, which the count of present neighbours confirms.
    ASSERT_EQ(triangles.size(), 8U);
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        int present = 0;
        for (int i = 0; i < 3; ++i) {
            const std::int32_t n = triangles[t].neighbours[static_cast<std::size_t>(i)];
            EXPECT_GE(triangles[t].corners[static_cast<std::size_t>(i)], 0);
            if (n < 0) continue;
            ++present;
            // The neighbour shares the two corners other than corner i and points back.
            const auto& other = triangles[static_cast<std::size_t>(n)];
            EXPECT_TRUE(std::find(other.neighbours.begin(), other.neighbours.end(), static_cast<std::int32_t>(t)) !=
                        other.neighbours.end());
            for (int k = 1; k <= 2; ++k) {
                const std::int32_t corner = triangles[t].corners[static_cast<std::size_t>((i + k) % 3)];
                EXPECT_TRUE(std::find(other.corners.begin(), other.corners.end(), corner) != other.corners.end());
            }
        }
        EXPECT_EQ(present, 2);  // every triangle of this ring is a sleeve
    }

    // Without the hole point the hole fills too; too few points give nothing.
    input.holes.clear();
    // The inner quadrilateral adds two triangles once it is filled, 8 + 2 = 10.
    EXPECT_EQ(GR_ConstrainedTriangulation::Triangulate(input).size(), 10U);
    EXPECT_TRUE(GR_ConstrainedTriangulation::Triangulate({{{0, 0}, {1, 0}}, {{0, 1}}, {}}).empty());
}

TEST(ConstrainedTriangulationTest, CrossingSegmentsAddAVertexWithoutIndex) {
    GR_TriangulationInput input;
    input.points = {{0, 0}, {10, 0.4}, {10.3, 10}, {0.2, 9.7}};
    input.segments = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}, {1, 3}};
    const std::vector<GR_MeshTriangle> triangles = GR_ConstrainedTriangulation::Triangulate(input);
    ASSERT_EQ(triangles.size(), 4U);
    for (const GR_MeshTriangle& t : triangles) {
        // The diagonals cross at a point that is not in the input, and the four triangles meet
        // there. That corner has no input index, hence the -1 in each.
        EXPECT_EQ(std::count(t.corners.begin(), t.corners.end(), -1), 1);
    }
    // Such triangles are passed over by the skeleton.
    GR_CenterlineExtractor extractor;
    extractor.BuildSkeleton(input.points, triangles);
    EXPECT_TRUE(extractor.GetAdjacency().empty());
}

TEST(CenterlineInputTest, RingsAreReversedClosedAndMerged) {
    GR_CenterlineInput input;
    input.AddRing({{0, 0}, {4, 0}, {4, 3}, {0, 0}});  // first point repeated at the end
    input.AddRing({{1, 1}, {2, 1}});                    // too short
    // The closing (0, 0) is dropped and the other three points are stored in reverse; the
    // two-point ring leaves no trace.
    ASSERT_EQ(input.points, (std::vector<GR_Point2d>{{4, 3}, {4, 0}, {0, 0}}));
    EXPECT_EQ(input.segments, (std::vector<Edge>{{0, 1}, {1, 2}, {2, 0}}));

    input.AddRing({{4, 0}, {8, 0}, {8, 3}});  // shares the point (4, 0)
    // Reversed, the new ring is (8, 3), (8, 0), (4, 0) at indices 3, 4, 5. Index 5 equals point 1,
    // so the segments 4-5 and 5-3 become 4-1 and 1-3, and six points shrink to five.
    input.MergeEqualPoints();
    ASSERT_EQ(input.points.size(), 5U);
    EXPECT_EQ(input.segments[3], (Edge{3, 4}));
    EXPECT_EQ(input.segments[4], (Edge{4, 1}));
    EXPECT_EQ(input.segments[5], (Edge{1, 3}));
    EXPECT_EQ(input.pointIndex.at(GR_Point2d(4, 0)), 1);
}

TEST(CenterlineInputTest, HolePointLiesInAnEmptyConvexCorner) {
    // Clockwise (y up) with a notch: the first corner's triangle holds the notch point, so
    // the next convex corner's is taken.
    const std::vector<GR_Point2d> ring{{0, 0}, {0, 10}, {10, 10}, {5, 6}, {10, 0}};
    // (5, 6) lies inside the triangle (0, 0), (0, 10), (10, 10). The next corner gives (0, 10),
    // (10, 10), (5, 6), whose centroid is (15/3, 26/3).
    const GR_Point2d hole = GR_CenterlineInput::HolePoint(ring);
    EXPECT_NEAR(hole.x, 5.0, 1e-12);
    EXPECT_NEAR(hole.y, 26.0 / 3.0, 1e-12);
    // A counter-clockwise triangle has no right turn: the centroid of the first three points.
    const GR_Point2d fallback = GR_CenterlineInput::HolePoint({{0, 0}, {3, 0}, {0, 3}});
    EXPECT_EQ(fallback, GR_Point2d(1, 1));
}

TEST(CenterlineExtractorTest, RegionsGiveTheirSkeletons) {
    {
        SCOPED_TRACE("one triangle");
        GR_CenterlineExtractor extractor;
        extractor.BuildSkeleton(polygon({{{0, 0}, {10, 1}, {3, 7}}}));
        EXPECT_TRUE(extractor.GetAdjacency().empty());
        EXPECT_TRUE(extractor.TakeChains().empty());
    }
    {
        SCOPED_TRACE("quadrilateral: two tips");
        GR_CenterlineExtractor extractor;
        extractor.BuildSkeleton(polygon({{{0, 0}, {10, -3}, {20, 0}, {10, 3}}}));
        const std::int32_t middle = extractor.FindNode({10, 0});
        const std::int32_t left = extractor.FindNode({0, 0});
        const std::int32_t right = extractor.FindNode({20, 0});
        ASSERT_GE(middle, 0);
        EXPECT_EQ(neighboursOf(extractor, middle), (std::set<std::int32_t>{left, right}));
        // Two links, middle to left and middle to right, each stored both ways.
        EXPECT_EQ(extractor.GetAdjacency().size(), 4U);
        EXPECT_EQ(std::set<std::int32_t>(extractor.GetTips().begin(), extractor.GetTips().end()),
                  (std::set<std::int32_t>{left, right}));
        // The width of a middle node is the length of the shared edge. The value 6 also tells
        // which diagonal was used, because both diagonals have their midpoint at (10, 0).
        EXPECT_NEAR(extractor.GetNodes()[static_cast<std::size_t>(middle)].width, 6.0, 1e-9);
        const auto chains = extractor.TakeChains();
        ASSERT_EQ(chains.size(), 1U);
        std::vector<GR_Point2d> chain = chains[0];
        if (chain.front().x > chain.back().x) std::reverse(chain.begin(), chain.end());
        EXPECT_EQ(chain, (std::vector<GR_Point2d>{{0, 0}, {10, 0}, {20, 0}}));
        EXPECT_TRUE(extractor.GetAdjacency().empty());
    }
    {
        SCOPED_TRACE("thin quadrilateral: the tips end at the centroids");
        GR_CenterlineExtractor extractor;
        extractor.BuildSkeleton(polygon({{{0, 0}, {51, -1}, {100, 0}, {49, 1}}}));
        EXPECT_TRUE(extractor.GetTips().empty());
        // The shared edge from (51, -1) to (49, 1) is about 2.83 long and each apex is 50 from its
        // middle, against 6 and 10 in the diamond above. The end node is then the triangle's
        // centroid, here (33.3, 0), and the apex becomes no node at all.
        EXPECT_GE(extractor.FindNode({(0.0 + 51 + 49) / 3.0, 0.0}), 0);
        EXPECT_GE(extractor.FindNode({(100.0 + 51 + 49) / 3.0, 0.0}), 0);
        EXPECT_LT(extractor.FindNode({0, 0}), 0);
        EXPECT_EQ(extractor.TakeChains().size(), 1U);
    }
    {
        SCOPED_TRACE("ring of sleeves: one closed chain");
        GR_CenterlineExtractor extractor;
        extractor.BuildSkeleton(polygon({{{0, 0}, {10, 0.5}, {10.5, 10}, {0.3, 9.6}}, {{3, 2.5}, {7.2, 3}, {6.8, 7.1}, {2.9, 6.6}}},
                                        {{5, 5}}));
        EXPECT_TRUE(extractor.GetTips().empty());
        EXPECT_TRUE(extractor.GetJunctions().empty());
        const auto chains = extractor.TakeChains();
        ASSERT_EQ(chains.size(), 1U);
        // Eight shared edges give eight nodes; the ninth point repeats the first to close the
        // chain.
        EXPECT_EQ(chains[0].size(), 9U);
        EXPECT_EQ(chains[0].front(), chains[0].back());
        // Nothing of the skeleton lies in the hole.
        for (const GR_Point2d& p : chains[0]) {
            EXPECT_FALSE(p.x > 3.5 && p.x < 6.5 && p.y > 3.5 && p.y < 6.5) << p.x << ", " << p.y;
        }
    }
}

TEST(CenterlineExtractorTest, PruningRemovesShortBranchesAndTheTipEndsOfLongOnes) {
    // A junction triangle (0,0) (0,10) (-8,5); to its right a strip 40 long ending in a tip,
    // above-left a short stub ending in a tip, below-left a thin tip.
    std::vector<GR_Point2d> points{{0, 0}, {0, 10}, {-8, 5}};
    // Unit normal of the side from (0, 10) to (-8, 5), pointing away from the junction triangle:
    // (-5, 8) times (-8, -5) is 40 - 40 = 0. The apex is placed 3 out from that side's midpoint
    // (-4, 7.5).
    const GR_Point2d n1 = GR_Point2d(-5, 8) / std::hypot(5.0, 8.0);
    points.push_back(GR_Point2d(-4, 7.5) + n1 * 3.0);    // 3: short stub's apex
    const GR_Point2d n2 = GR_Point2d(-5, -8) / std::hypot(5.0, 8.0);
    points.push_back(GR_Point2d(-4, 2.5) + n2 * 30.0);   // 4: thin tip's apex
    std::vector<std::array<std::int32_t, 3>> corners{{0, 1, 2}, {1, 2, 3}, {2, 0, 4}};
    std::int32_t lastBottom = 0;
    std::int32_t lastTop = 1;
    // Ten quadrilaterals, each cut from the old bottom to the new top corner. The first pass has
    // bottom = 5 and adds {0, 6, 1} and {0, 5, 6}. Midpoints of the uprights and diagonals put a
    // spine node at every second x from 0 to 40, all at y = 5.
    for (int x = 4; x <= 40; x += 4) {
        const auto bottom = static_cast<std::int32_t>(points.size());
        points.emplace_back(x, 0);
        points.emplace_back(x, 10);
        corners.push_back({lastBottom, bottom + 1, lastTop});
        corners.push_back({lastBottom, bottom, bottom + 1});
        lastBottom = bottom;
        lastTop = bottom + 1;
    }
    const auto apex = static_cast<std::int32_t>(points.size());
    points.emplace_back(45, 5);
    corners.push_back({lastBottom, apex, lastTop});

    GR_CenterlineExtractor extractor;
    extractor.BuildSkeleton(points, mesh(corners));

    // Centroid of the first triangle, ((0 + 0 - 8) / 3, (0 + 10 + 5) / 3), in the snapped form
    // that also ends the chains below.
    const std::int32_t junction = extractor.FindNode(GR_Point2d(-8.0 / 3.0, 5.0).Snapped());
    ASSERT_GE(junction, 0);
    EXPECT_TRUE(extractor.GetJunctions().contains(junction));
    // Pruning removes links but leaves the tip set alone: both tips are still listed although
    // their links are gone.
    EXPECT_EQ(extractor.GetTips().size(), 2U);  // the thin tip is none
    // The stub reached the junction within two mean widths: all of it went.
    EXPECT_TRUE(neighboursOf(extractor, extractor.FindNode(points[3])).empty());
    // The stub's two links are 3 and about 2.83 long, 5.83 together, far below the limit of about
    // 20.
    EXPECT_TRUE(neighboursOf(extractor, extractor.FindNode({-4, 7.5})).empty());
    // The long branch lost the edges within one mean width (about 10) of its tip.
    EXPECT_TRUE(neighboursOf(extractor, extractor.FindNode({45, 5})).empty());
    EXPECT_TRUE(neighboursOf(extractor, extractor.FindNode({40, 5})).empty());
    EXPECT_TRUE(neighboursOf(extractor, extractor.FindNode({38, 5})).empty());
    // Measured from the tip at x = 45, node 36 is 9 away and node 34 is 11. The link 38-36 lies
    // within the mean width and goes, the link 36-34 reaches past it and stays, so one neighbour
    // remains.
    EXPECT_EQ(neighboursOf(extractor, extractor.FindNode({36, 5})).size(), 1U);
    // Shared edges measure 10 for the uprights, about 10.77 for the diagonals and 9.43 for the
    // junction's slanted sides, so their mean falls between these bounds.
    EXPECT_GT(extractor.GetMeanWidth(), 9.0);
    EXPECT_LT(extractor.GetMeanWidth(), 11.0);

    // Cut at the junction: the thin tip's branch and the strip's spine.
    auto chains = extractor.TakeChains();
    // With the stub gone the junction has just two links left, yet the chains are still divided
    // there.
    ASSERT_EQ(chains.size(), 2U);
    // Sorting by length makes the indices below independent of the order in which chains are
    // taken.
    std::sort(chains.begin(), chains.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
    for (auto& chain : chains) {
        if (chain.back() == GR_Point2d(-8.0 / 3.0, 5.0).Snapped()) std::reverse(chain.begin(), chain.end());
        EXPECT_EQ(chain.front(), GR_Point2d(-8.0 / 3.0, 5.0).Snapped());
    }
    EXPECT_EQ(chains[0].size(), 3U);   // junction, edge midpoint, tip centroid
    EXPECT_EQ(chains[1].size(), 20U);  // junction, then x = 0, 2, ..., 36
    EXPECT_EQ(chains[1].back(), GR_Point2d(36, 5));
}
