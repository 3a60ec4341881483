#include "geometry/GR_KwyTriangulation.h"
#include "tests/support/TriangulationRings.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

// Records every piece handed to the callback.
class PieceRecorder : public GR_KwyTriangulation::TriangulationCallback {
public:
    std::vector<GR_Point2d>& GetPolygon() override { return m_polygon; }
    void OnPolygon() override { pieces.push_back(m_polygon); }

    std::vector<std::vector<GR_Point2d>> pieces;

private:
    std::vector<GR_Point2d> m_polygon;
};

void Fill(GR_KwyTriangulation& tri, const Rings& rings) {
    LoadRings(tri, rings);
    tri.Triangulate();
}

GR_Point2d PointOf(const GR_KwyTriangulation& tri, int index) {
    return tri.GetVertexList().GetVertex(index).GetPoint();
}

double SignedArea(const GR_KwyTriangulation& tri, const GR_TriTriangle& t) {
    const GR_Point2d a = PointOf(tri, t.a);
    const GR_Point2d b = PointOf(tri, t.b);
    const GR_Point2d c = PointOf(tri, t.c);
    return 0.5 * (b - a).CrossProduct(c - a);
}

double CoveredArea(const GR_KwyTriangulation& tri) {
    double area = 0.0;
    for (const GR_TriTriangle& t : tri.GetTriangles())
        area += std::fabs(SignedArea(tri, t));
    return area;
}

Ring SquareRing(double x0, double y0, double size, bool counterClockwise = true) {
    Ring ring = {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
    if (!counterClockwise)
        std::reverse(ring.begin(), ring.end());
    return ring;
}

Ring Reversed(Ring ring) {
    std::reverse(ring.begin(), ring.end());
    return ring;
}

// Regular polygon (or star, with two radii) around (cx, cy).
Ring Star(double cx, double cy, int points, double outer, double inner, double turn = 0.0) {
    Ring ring;
    const int n = inner > 0.0 ? 2 * points : points;
    for (int i = 0; i < n; ++i) {
        const double r = (inner > 0.0 && i % 2 == 1) ? inner : outer;
        const double a = turn + 2.0 * std::numbers::pi * i / n;
        ring.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return ring;
}

}  // namespace

// ---- Crossing removal ---------------------------------------------------------------------

TEST(GR_KwyTriangulation, TwoSquaresOverlappingAtACornerGetFourCoincidentVerticesInTwoPasses) {
    GR_KwyTriangulation tri;
    Fill(tri, {SquareRing(0, 0, 2), SquareRing(1, 1, 2)});
    EXPECT_EQ(tri.GetAddedVertexCount(), 4);
    EXPECT_EQ(tri.GetCrossingPassCount(), 2);
    const GR_TriVertexList& list = tri.GetVertexList();
    ASSERT_EQ(list.GetCount(), 12);
    std::vector<GR_Point2d> added;
    for (int i = 8; i < 12; ++i) {
        EXPECT_TRUE(list.GetVertex(i).coincident) << i;
        added.push_back(list.GetVertex(i).GetPoint());
    }
    for (GR_Point2d p : added) {
        const int same = static_cast<int>(std::count(added.begin(), added.end(), p));
        EXPECT_EQ(same, 2);
        EXPECT_TRUE(p == GR_Point2d(1, 2) || p == GR_Point2d(2, 1));
    }
    // Each added vertex sits in the ring between the two ends of the edge it cut.
    for (int i = 8; i < 12; ++i) {
        const GR_TriVertex& v = list.GetVertex(i);
        EXPECT_EQ(list.GetVertex(v.ringPrev).ringNext, i);
        EXPECT_EQ(list.GetVertex(v.ringNext).ringPrev, i);
    }
    EXPECT_NEAR(CoveredArea(tri), 7.0, 1e-9);
}

TEST(GR_KwyTriangulation, CutsOnlyTheOtherEdgeAtATJunctionAndBothAtACollinearOverlap) {
    struct Case {
        const char* name;
        Rings rings;
        int added;
        double area;
    };
    const std::vector<Case> cases = {
        // The corner (2, 1) of the triangle lies inside the square's right edge.
        {"T-junction", {SquareRing(0, 0, 2), {{2, 1}, {4, 0}, {4, 2}}}, 1, 6.0},
        // Squares sharing part of an edge: each shared edge is cut at the other's end.
        {"overlapping edges", {SquareRing(0, 0, 2), SquareRing(2, 1, 2)}, 2, 8.0},
        // A crossing exactly at a vertex creates nothing.
        {"touching corners", {SquareRing(0, 0, 2), SquareRing(2, 2, 2)}, 0, 8.0},
    };
    for (const Case& c : cases) {
        GR_KwyTriangulation tri;
        Fill(tri, c.rings);
        EXPECT_EQ(tri.GetAddedVertexCount(), c.added) << c.name;
        EXPECT_NEAR(CoveredArea(tri), c.area, 1e-9) << c.name;
    }
}

TEST(GR_KwyTriangulation, ACrossingSnappedOntoAnEdgeEndCutsOnlyTheOtherEdge) {
    // The long edge passes a fraction of a grid step below the square's corner (4, 2),
    // crossing its left and top edges there: on those edges the crossings snap onto the
    // corner and make no vertex; the long edge is cut once, at the corner's point.
    GR_KwyTriangulation tri;
    Fill(tri, {{{0, 0}, {8, 3.9998}, {0, 3.9998}}, SquareRing(4, 0, 2)});
    ASSERT_EQ(tri.GetAddedVertexCount(), 1);
    const int added = tri.GetVertexList().GetCount() - 1;
    EXPECT_EQ(PointOf(tri, added), GR_Point2d(4, 2));
    EXPECT_TRUE(tri.GetVertexList().GetVertex(added).coincident);
    EXPECT_EQ(tri.GetCrossingPassCount(), 2);
}

TEST(GR_KwyTriangulation, EveryEdgeOfACrowdedColumnOfTheCrossingSearchIsMet) {
    // A wide square far to the left makes the columns of the crossing search wide: the forty
    // edges of twenty thin upright strips all fall in one of them, with a bar across the
    // strips. Each of the bar's two edges crosses each upright edge once.
    constexpr int kStrips = 20;
    Rings rings = {SquareRing(0, 0, 900)};
    for (int i = 0; i < kStrips; ++i) {
        const double x = 1000.0 + 0.5 * i;
        rings.push_back({{x, 0}, {x + 0.25, 0}, {x + 0.25, 10}, {x, 10}});
    }
    rings.push_back({{999, 4}, {1011, 4}, {1011, 5}, {999, 5}});
    GR_KwyTriangulation tri;
    Fill(tri, rings);
    EXPECT_EQ(tri.GetAddedVertexCount(), 2 * 2 * 2 * kStrips);
    EXPECT_EQ(tri.GetCrossingPassCount(), 2);
    EXPECT_NEAR(CoveredArea(tri), 900.0 * 900.0 + kStrips * 0.25 * 10 + 12.0 - kStrips * 0.25, 1e-6);
}

TEST(GR_KwyTriangulation, AWeaveOfBarsCutThousandsOfTimesCoversTheirUnionOnce) {
    // Thirty bars across and thirty up, on grid coordinates: every edge of a bar crosses two
    // edges of each bar the other way, which cuts both. Thousands of cuts on a few hundred
    // vertices are sorted by counting, each long edge's sixty by comparison. The bars up are
    // taller to the right, so the sweep meets them right to left: the cuts of an edge across
    // are found in the reverse of their order along it.
    constexpr int kBars = 30;
    Rings rings;
    double upArea = 0.0;
    for (int i = 0; i < kBars; ++i) {
        const double y = 1.0 + 1.5 * i;
        rings.push_back({{0, y}, {100, y}, {100, y + 0.5}, {0, y + 0.5}});
        const double x = 10.0 + 3.0 * i;
        const double top = 50.0 + i;
        rings.push_back({{x, 0}, {x + 1, 0}, {x + 1, top}, {x, top}});
        upArea += top;
    }
    GR_KwyTriangulation tri;
    Fill(tri, rings);
    EXPECT_EQ(tri.GetAddedVertexCount(), 2 * 4 * kBars * kBars);
    EXPECT_EQ(tri.GetCrossingPassCount(), 2);
    EXPECT_NEAR(CoveredArea(tri), kBars * 100.0 * 0.5 + upArea - kBars * kBars * 0.5, 1e-6);
}

TEST(GR_KwyTriangulation, StopsAfterTwentyOnePassesWithTheWarningWhenCrossingsDoNotSettle) {
    // Nearly parallel long edges crossing at tiny angles: moving a crossing onto the grid
    // slides the next crossing along the edges, so every pass makes new ones.
    Ring fan;
    const int n = 13;
    for (int i = 0; i < n; ++i) {
        const double a = 0.0001 * ((i * 7) % n) / n;
        const double side = (i % 2) ? 1.0 : -1.0;
        fan.push_back({side * 1000.0 * std::cos(a) + 0.003 * ((i * 5) % 7),
                       side * 1000.0 * std::sin(a) + 0.002 * ((i * 3) % 5)});
    }
    GR_KwyTriangulation tri;
    LoadRings(tri, {fan});
    testing::internal::CaptureStdout();
    tri.Triangulate();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Warning.... infinite loop detected in triangulation.");
    EXPECT_EQ(tri.GetCrossingPassCount(), 21);
    // The sweep still runs on the rings as they are, and every index it gives is valid.
    for (const GR_TriTriangle& t : tri.GetTriangles())
        for (const int i : {t.a, t.b, t.c})
            EXPECT_TRUE(i >= 0 && i < tri.GetVertexList().GetCount());

    // A fill that settles prints nothing.
    testing::internal::CaptureStdout();
    Fill(tri, {SquareRing(0, 0, 2), SquareRing(1, 1, 2)});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// ---- Small inputs ----------------------------------------------------------------------------

TEST(GR_KwyTriangulation, ThreeVerticesAlwaysGiveTheOneTriangleFewerGiveNone) {
    const std::vector<Ring> threes = {{{0, 0}, {4, 0}, {0, 3}}, {{0, 0}, {1, 1}, {2, 2}}, {{0, 0}, {0, 0.0001}, {5, 5}}};
    for (const Ring& ring : threes) {
        PieceRecorder recorder;
        GR_KwyTriangulation tri(&recorder);
        Fill(tri, {ring});
        ASSERT_EQ(tri.GetTriangles().size(), 1u);
        EXPECT_EQ(tri.GetTriangles()[0], (GR_TriTriangle{0, 1, 2}));
        ASSERT_EQ(recorder.pieces.size(), 1u);
        EXPECT_EQ(recorder.pieces[0].size(), 3u);
    }
    for (const Ring& ring : std::vector<Ring>{{{1, 1}}, {{1, 1}, {3, 4}}, {}}) {
        GR_KwyTriangulation tri;
        Fill(tri, {ring});
        EXPECT_TRUE(tri.GetTriangles().empty());
    }
}

TEST(GR_KwyTriangulation, ForgetsTheTrianglesOfThePreviousFill) {
    GR_KwyTriangulation tri;
    Fill(tri, {SquareRing(0, 0, 1)});
    EXPECT_EQ(tri.GetTriangles().size(), 2u);
    Fill(tri, {{{0, 0}, {1, 1}}});
    EXPECT_TRUE(tri.GetTriangles().empty());
    Fill(tri, {SquareRing(0, 0, 3, false)});
    EXPECT_NEAR(CoveredArea(tri), 9.0, 1e-9);
}

// ---- Winding -------------------------------------------------------------------------------

TEST(GR_KwyTriangulation, ASquareIsOnePieceWhicheverWayItTurns) {
    for (const bool ccw : {true, false}) {
        PieceRecorder recorder;
        GR_KwyTriangulation tri(&recorder);
        Fill(tri, {SquareRing(0, 0, 4, ccw)});
        EXPECT_EQ(recorder.pieces.size(), 1u) << ccw;
        EXPECT_EQ(tri.GetTriangles().size(), 2u) << ccw;
        EXPECT_NEAR(CoveredArea(tri), 16.0, 1e-9) << ccw;
    }
}

TEST(GR_KwyTriangulation, AnInnerRingOfOppositeTurnCutsAHoleAndOfTheSameTurnIsCovered) {
    struct Case {
        const char* name;
        Rings rings;
        double area;
    };
    const std::vector<Case> cases = {
        {"hole", {SquareRing(0, 0, 10), SquareRing(3, 3, 4, false)}, 84.0},
        {"hole, outer clockwise", {SquareRing(0, 0, 10, false), SquareRing(3, 3, 4)}, 84.0},
        {"same turn", {SquareRing(0, 0, 10), SquareRing(3, 3, 4)}, 100.0},
        {"island in a hole", {SquareRing(0, 0, 10), SquareRing(2, 2, 6, false), SquareRing(4, 4, 2)}, 68.0},
        {"diamond hole", {SquareRing(0, 0, 10), Reversed({{5, 2}, {8, 5}, {5, 8}, {2, 5}})}, 82.0},
        {"figure eight", {{{0, 0}, {2, 2}, {4, 0}, {4, 4}, {2, 2}, {0, 4}}}, 8.0},
        {"rings touching at a vertex", {SquareRing(0, 0, 2), SquareRing(2, 2, 2, false)}, 8.0},
        {"bow tie", {{{0, 0}, {4, 4}, {4, 0}, {0, 4}}}, 8.0},
        {"cancelling rings", {SquareRing(0, 0, 4), SquareRing(0, 0, 4, false)}, 0.0},
        {"spike", {{{0, 0}, {4, 0}, {4, 4}, {2, 4}, {2, 8}, {2, 4}, {0, 4}}}, 16.0},
        {"spike into the area", {{{0, 0}, {4, 0}, {4, 4}, {2, 4}, {2, 1}, {2, 4}, {0, 4}}}, 16.0},
        // A spike whose tip touches another edge: the tip and the edge's cut meet in a
        // cluster, and the pieces on both sides of the spike still end there.
        {"spike tip on an edge", {{{176, 80}, {16, 240}, {48, 176}, {80, 176}, {16, 176}}}, 4096.0},
    };
    for (const Case& c : cases) {
        GR_KwyTriangulation tri;
        Fill(tri, c.rings);
        EXPECT_NEAR(CoveredArea(tri), c.area, 1e-9) << c.name;
    }
}

TEST(GR_KwyTriangulation, PiecesOpeningAndClosingAmongManyActiveOnesCoverEachRingOnce) {
    // Tall framed columns keep dozens of pieces active across the whole sweep, and small
    // squares between them open and close at staggered heights: pieces are listed and dropped
    // in the middle of a long active list, left of pieces looked up again much later. Each
    // case turns the frames or the squares the other way, or lists the rings in reverse.
    constexpr int kColumns = 24;
    constexpr int kRows = 12;
    struct Case {
        const char* name;
        bool framesClockwise;
        bool squaresClockwise;
        bool reverseRings;
    };
    const Case cases[] = {
        {"as drawn", false, false, false},
        {"frames clockwise", true, false, false},
        {"squares clockwise", false, true, false},
        {"rings in reverse", false, false, true},
    };
    for (const Case& c : cases) {
        Rings rings;
        double area = 0.0;
        for (int i = 0; i < kColumns; ++i) {
            const double x = 10.0 * i;
            const double top = 200.0 + 3.0 * (i % 5);
            // A column of width 4 with a hole of width 2 all along it: two pieces either side.
            rings.push_back({{x, 0}, {x + 4, 0}, {x + 4, top}, {x, top}});
            rings.push_back(Reversed({{x + 1, 1}, {x + 3, 1}, {x + 3, top - 1}, {x + 1, top - 1}}));
            if (c.framesClockwise) {
                rings[rings.size() - 2] = Reversed(rings[rings.size() - 2]);
                rings.back() = Reversed(rings.back());
            }
            area += 4.0 * top - 2.0 * (top - 2.0);
            for (int j = 0; j < kRows; ++j) {
                const double y = 5.0 + 15.0 * j + 2.0 * (i % 3);
                rings.push_back(SquareRing(x + 5, y, 4, !c.squaresClockwise));
                area += 16.0;
            }
        }
        if (c.reverseRings)
            std::reverse(rings.begin(), rings.end());
        GR_KwyTriangulation tri;
        Fill(tri, rings);
        EXPECT_EQ(tri.GetAddedVertexCount(), 0) << c.name;
        EXPECT_NEAR(CoveredArea(tri), area, 1e-6) << c.name;
        for (const GR_TriTriangle& t : tri.GetTriangles())
            EXPECT_GT(std::fabs(SignedArea(tri, t)), 0.0) << c.name;
    }
}

TEST(GR_KwyTriangulation, AreaOfWindingZeroReachesNeitherTheCallbackNorTheTriangles) {
    PieceRecorder recorder;
    GR_KwyTriangulation tri(&recorder);
    Fill(tri, {SquareRing(0, 0, 4), SquareRing(0, 0, 4, false), SquareRing(10, 0, 2), SquareRing(10.5, 0.5, 1, false)});
    EXPECT_NEAR(CoveredArea(tri), 3.0, 1e-9);
    for (const auto& piece : recorder.pieces)
        for (GR_Point2d p : piece)
            EXPECT_GE(p.x, 10.0);  // only pieces of the framed square on the right
}

TEST(GR_KwyTriangulation, AConvexPieceOfNVerticesGivesNMinusTwoTriangles) {
    for (const int n : {4, 5, 7, 12, 64}) {
        PieceRecorder recorder;
        GR_KwyTriangulation tri(&recorder);
        Fill(tri, {Star(0, 0, n, 100, 0, 0.1)});
        EXPECT_EQ(recorder.pieces.size(), 1u) << n;
        EXPECT_EQ(static_cast<int>(tri.GetTriangles().size()), n - 2) << n;
    }
}

TEST(GR_KwyTriangulation, HandsEveryPieceToTheCallbackBeforeTriangulatingIt) {
    PieceRecorder recorder;
    GR_KwyTriangulation tri(&recorder);
    // A U shape: two pieces below the notch join into one above... seen from the sweep, the
    // notch bottom is a merge vertex.
    Fill(tri, {{{0, 0}, {6, 0}, {6, 6}, {4, 6}, {4, 2}, {2, 2}, {2, 6}, {0, 6}}});
    std::size_t listed = 0;
    for (const auto& piece : recorder.pieces)
        listed += piece.size() - 2;
    EXPECT_EQ(listed, tri.GetTriangles().size());
    EXPECT_NEAR(CoveredArea(tri), 28.0, 1e-9);
}
