// The lattice's geometry without a view of its own: the bilinear mapping and its inverse, the
// moves of corners and edges, the hit test of the handles and the state it writes.
#include "tools/framework/DT_SelectableLatticeManipulator.h"

#include "drawing/render/GR_GraphicOps.h"
#include "canvas/VS_Matrix4.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

using Lattice = std::vector<GR_Point2d>;

// Neighbouring entries share an edge, and the last joins back to the first. Bilinear coordinates
// follow this order: u runs from corner 0 to corner 1, here along y, and v from corner 0 to corner
// 3, along x.
const Lattice kRectangle = {{0, 0}, {0, 50}, {100, 50}, {100, 0}};

// A manipulator whose current lattice is the given one, over a base lattice that defaults to
// the rectangle (0, 0)-(100, 50) in corner order.
class TestLattice : public DT_SelectableLatticeManipulator {
public:
    explicit TestLattice(const Lattice& current, const Lattice& base = kRectangle) { SetLattices(current, base); }
};

bool onGrid(double v) {
    return v * 1024.0 == std::floor(v * 1024.0);
}

// Drawing units are the pixels of a 200 x 200 view.
GR_GraphicOps latticeView() {
    constexpr float kSide = 200.0F;
    GR_GraphicOps ops;
    ops.SetViewport(0, 200, 200, 0);
    VS_Matrix4 projection;
    // The shift has to act before the scale: (0, 0) goes to (-100, -100) and then to (-1, 1), and
    // (200, 200) ends at (1, -1). The negative y factor turns the y axis over.
    projection.SetTranslation(-kSide / 2.0F, -kSide / 2.0F, 0.0F);
    VS_Matrix4 scale;
    scale.SetScale(2.0F / kSide, -2.0F / kSide, 1.0F);
    projection.SetProduct(projection, scale);
    ops.SetProjectionMatrix(projection);
    return ops;
}

TEST(DT_SelectableLatticeManipulator, AnUnchangedLatticePutsPointsOnTheGrid) {
    const Lattice base = {{0.3, 0.1}, {0.3, 50.7}, {100.9, 50.7}, {100.9, 0.1}};
    const TestLattice m(base, base);
    // The last point lies outside the lattice, so the mapping must also carry on beyond its edges.
    for (const GR_Point2d p : {GR_Point2d{1.0 / 3.0, 7.77}, GR_Point2d{50.123456, 25.987654}, GR_Point2d{-3.1, 80.05}}) {
        const GR_Point2d q = m.MapPoint(p);
        EXPECT_TRUE(onGrid(q.x) && onGrid(q.y)) << q.x << ", " << q.y;
        // Rounding to the nearest 1/1024 moves a value by at most half a step; the 1e-9 allows for
        // floating-point error in the mapping.
        EXPECT_NEAR(q.x, p.x, 0.5 / 1024.0 + 1e-9);
        EXPECT_NEAR(q.y, p.y, 0.5 / 1024.0 + 1e-9);
    }
    // Without a lattice the point stays, rounded.
    const DT_SelectableLatticeManipulator none;
    EXPECT_EQ(none.MapPoint({1.0 / 3.0, 2.0}).x, std::floor(1024.0 / 3.0 + 0.5) / 1024.0);
}

TEST(DT_SelectableLatticeManipulator, TheCornersMapToTheUnitSquareAndTheMovedLattice) {
    const Lattice moved = {{10, -5}, {-8, 60}, {130, 90}, {95, 3}};
    const TestLattice m(moved);
    const Lattice base = m.GetBaseLattice();
    const std::vector<GR_Point2d> unit = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (std::size_t i = 0; i < 4; ++i) {
        // The inverse is taken over the base lattice, not the moved one: base corner 1 at (0, 50)
        // must give (1, 0) although its current place is (-8, 60).
        const GR_Point2d uv = m.InverseBilinear(base[i]);
        EXPECT_NEAR(uv.x, unit[i].x, 1e-12) << i;
        EXPECT_NEAR(uv.y, unit[i].y, 1e-12) << i;
        // Exact equality can hold because the moved corners are whole numbers, so rounding to the
        // grid removes the small error of the inverse.
        EXPECT_EQ(m.MapPoint(base[i]), moved[i]) << i;
    }
}

TEST(DT_SelectableLatticeManipulator, InvertingAConvexLatticeGivesThePointBack) {
    // The fixed seed repeats the same lattices from run to run with the same standard library, so
    // a trial number in a failure can be looked up again.
    std::mt19937 random(20261215);
    std::uniform_real_distribution<double> jitter(-30.0, 30.0);
    for (int trial = 0; trial < 200; ++trial) {
        // A rectangle's corners moved by up to 30 units stay convex and in order.
        const Lattice base = {{0 + jitter(random), 0 + jitter(random)},
                              {0 + jitter(random), 200 + jitter(random)},
                              {300 + jitter(random), 200 + jitter(random)},
                              {300 + jitter(random), 0 + jitter(random)}};
        // Base and current are the same lattice, so the forward mapping and the inverse work over
        // the same four corners.
        TestLattice m(base, base);
        for (int i = 0; i <= 10; ++i)
            for (int j = 0; j <= 10; ++j) {
                const GR_Point2d uv{i / 10.0, j / 10.0};
                const GR_Point2d p = m.Bilinear(uv);
                // The round trip is compared as points rather than as (u, v), which puts the
                // tolerance in drawing units.
                const GR_Point2d back = m.Bilinear(m.InverseBilinear(p));
                ASSERT_NEAR(back.x, p.x, 1e-6) << trial << " at " << uv.x << ", " << uv.y;
                ASSERT_NEAR(back.y, p.y, 1e-6) << trial << " at " << uv.x << ", " << uv.y;
            }
    }
}

TEST(DT_SelectableLatticeManipulator, EdgeHandlesMoveBothCornersAndCornerHandlesOne) {
    const Lattice start = {{0, 0}, {0, 50}, {100, 50}, {100, 0}};
    struct Case {
        const char* name;
        std::int32_t handle;
        // Indices into the lattice, counted from 0, while handles count from 1. Corner i has
        // handle 2i + 1 and the edge from it to the next corner 2i + 2, so handle 8 moves corners
        // 3 and 0.
        std::vector<std::size_t> moved;
    };
    for (const Case& c : {Case{"edge 2", 2, {0, 1}}, Case{"edge 8", 8, {0, 3}}, Case{"corner 1", 1, {0}},
                          Case{"corner 5", 5, {2}}}) {
        SCOPED_TRACE(c.name);
        TestLattice m(start);
        m.SelectHandle(c.handle);
        ASSERT_TRUE(m.MoveCorners({4, 3}, false));
        ASSERT_TRUE(m.MoveCorners({10, -6}, false));  // a later step moves from the press, not the last step
        // If the two steps added up, the moved corners would be off by (14, -3) instead of (10,
        // -6). The corners that must stay are checked too.
        for (std::size_t i = 0; i < 4; ++i) {
            const bool moves = std::find(c.moved.begin(), c.moved.end(), i) != c.moved.end();
            EXPECT_EQ(m.GetLattice()[i], moves ? start[i] + GR_Point2d(10, -6) : start[i]) << i;
        }
    }
    // With no handle selected there is nothing to move, and the call reports that by returning
    // false.
    TestLattice idle(start);
    EXPECT_FALSE(idle.MoveCorners({1, 1}, false));
}

TEST(DT_SelectableLatticeManipulator, SpreadingAnEdgePlacesItsCornersAboutItsMiddle) {
    TestLattice m({{0, 0}, {0, 50}, {100, 50}, {100, 0}});
    m.SelectHandle(2);
    // With true the edge is spread instead of shifted. The drag (30, 40) is 50 long, so each
    // corner ends 50 from the middle instead of 25, and the edge turns from vertical to the drag's
    // direction.
    ASSERT_TRUE(m.MoveCorners({30, 40}, true));
    const GR_Point2d a = m.GetLattice()[0];
    const GR_Point2d b = m.GetLattice()[1];
    // Symmetric about (0, 25), at the drag's length, along its direction: corner 1 first.
    EXPECT_NEAR(b.x, 30.0, 1e-9);
    EXPECT_NEAR(b.y, 25.0 + 40.0, 1e-9);
    EXPECT_NEAR(a.x, -30.0, 1e-9);
    EXPECT_NEAR(a.y, 25.0 - 40.0, 1e-9);
    EXPECT_EQ(m.GetLattice()[2], (GR_Point2d{100, 50}));
}

TEST(DT_SelectableLatticeManipulator, HandlesAreHitWithinSevenPixelsEdgesBeforeCorners) {
    const GR_GraphicOps ops = latticeView();
    const double pixel = ops.ScreenLengthToModel(1.0);
    // The sides are 100 long, so neighbouring handles are 50 pixels apart and no point tested here
    // is within reach of two.
    const Lattice lattice = {{40, 40}, {40, 140}, {140, 140}, {140, 40}};
    const TestLattice m(lattice, lattice);
    const auto screen = [&ops](GR_Point2d p) {
        const GR_ScreenPixel s = ops.ModelToScreenPixel(p);
        return UT_Point{s.x, s.y};
    };
    for (std::int32_t i = 0; i < 4; ++i) {
        const GR_Point2d corner = lattice[static_cast<std::size_t>(i)];
        const GR_Point2d next = lattice[static_cast<std::size_t>((i + 1) % 4)];
        const GR_Point2d middle{(corner.x + next.x) / 2, (corner.y + next.y) / 2};
        EXPECT_EQ(m.PickHandle(screen(corner), ops), 2 * i + 1);
        EXPECT_EQ(m.PickHandle(screen(middle), ops), 2 * i + 2);
        UT_Point near = screen(corner);
        near.x += 6;
        EXPECT_EQ(m.PickHandle(near, ops), 2 * i + 1);
    }
    UT_Point far = screen({40, 40});
    // One pixel is about one drawing unit in this view, so this lands 8 or 9 pixels away,
    // depending on how the single-precision pixel length rounds, and beyond the reach either way.
    far.x += static_cast<std::int32_t>(std::ceil(7.0 / pixel)) + 1;
    EXPECT_EQ(m.PickHandle(far, ops), 0);

    // A squashed lattice: edge middles and corners fall together; the last corner's come first.
    const Lattice tiny = {{40, 40}, {40, 42}, {42, 42}, {42, 40}};
    const TestLattice crowded(tiny, tiny);
    // All eight handles are within 1.5 pixels of this point, so the search order alone decides.
    // Handle 8 is the edge between corners 3 and 0.
    EXPECT_EQ(crowded.PickHandle(screen({41, 41}), ops), 8);
}

TEST(DT_SelectableLatticeManipulator, ItsStateReadsBackAndDamagedStatesAreRefused) {
    const TestLattice m({{1.5, 2}, {3, 4}, {5, 6}, {7, 8}}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    DB_MemFile file;
    {
        // Each archive lives in its own block, so the writer is gone before the file is rewound
        // and a reader is set on it.
        DB_Archive archive(&file, true);
        m.WriteState(archive);
    }
    file.Rewind();
    DT_SelectableLatticeManipulator read;
    {
        DB_Archive archive(&file, true);
        ASSERT_TRUE(read.ReadState(archive));
    }
    EXPECT_EQ(read.GetLattice(), m.GetLattice());
    EXPECT_EQ(read.GetBaseLattice(), m.GetBaseLattice());

    struct Case {
        const char* name;
        std::int32_t current;
        std::int32_t base;
        double value;
    };
    // A count of 3 is refused even with plenty of data behind it. The infinite values fall in the
    // current lattice, as the base count there is 0.
    for (const Case& c : {Case{"three corners", 3, 4, 1.0}, Case{"negative count", -4, 4, 1.0},
                          Case{"not a number", 4, 4, std::nan("")}, Case{"infinite", 4, 0, HUGE_VAL}}) {
        SCOPED_TRACE(c.name);
        DB_MemFile bad;
        {
            DB_Archive archive(&bad, true);
            archive.WriteInt32(c.current).WriteInt32(c.base);
            // Sixteen doubles are enough for two lattices of four points, so a refusal comes from
            // the counts or the values and not from running out of data.
            for (int i = 0; i < 16; ++i) archive.WriteDouble(c.value);
        }
        bad.Rewind();
        // The target starts with a valid lattice, so finding it empty afterwards shows that a
        // refused read clears the old state instead of keeping it.
        TestLattice target({{1, 1}, {1, 2}, {2, 2}, {2, 1}});
        DB_Archive archive(&bad, true);
        EXPECT_FALSE(target.ReadState(archive));
        EXPECT_TRUE(target.GetLattice().empty());
    }
}

}  // namespace
