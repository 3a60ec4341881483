/*
 * Traces the boundaries between pixels of different value into paths and checks them against the
 * pixels. An Image writes the pixels, the vectorizer reads its map and hands out raw paths, and
 * vectorize takes these into owning storage. IdColors gives each colour the pixel value as its id,
 * so sideValue can turn a path's side back into the value it borders. Pixel centres have whole
 * coordinates: a crack midpoint is fractional on one axis, a pixel corner on both. Tracing changes
 * the image, so expectComplete compares the paths with the pixels as they are after the call.
 */
#include "drawing/GR_Bitmap2Vector.h"

#include "bitmap/BM_CacheableBitmapBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

// Colour n has the id n, for n up to the limit.
class IdColors : public GR_IndexColorSource {
public:
    // The default limit lies just above the largest 24-bit pixel value, 16,777,215, so each
    // nonzero pixel value gets a colour.
    explicit IdColors(std::int32_t limit = 1 << 24) : m_limit(limit) {}
    [[nodiscard]] UT_SharePtr<GR_Color> GetColor(std::int32_t index) const override {
        // Zero, negative and too large indices give an empty pointer, which a path shows as a side
        // without colour.
        if (index <= 0 || index > m_limit) return {};
        return GR_Color::CreateFromId(UT_UniqueId(index));
    }

private:
    std::int32_t m_limit;
};

// The index a side colour came from; 0 for none.
std::int32_t sideValue(const GR_ColoredBezierPath2d& path, int side) {
    const GR_Color* color = path.GetSideColor(side);
    if (color == nullptr) return 0;
    // Only ids 1 to 63 are recognised, so test images that check sides must keep their values in
    // that range.
    for (std::int32_t n = 1; n < 64; ++n) {
        if (color->GetColorId() == UT_UniqueId(n)) return n;
    }
    // A colour that is present but unknown must not look like an empty side. Cast to unsigned in
    // expectComplete, -1 becomes a value no test pixel can have, so the comparison fails.
    return -1;
}

// Holds the traced paths by unique_ptr, which frees them at the end of a test and makes the
// collection movable but not copyable.
struct Paths {
    std::vector<std::unique_ptr<GR_ColoredBezierPath2d>> owned;
    [[nodiscard]] std::size_t size() const { return owned.size(); }
    const GR_ColoredBezierPath2d& operator[](std::size_t i) const { return *owned[i]; }
};

template <class T>
Paths vectorize(GR_Bitmap2Vector<T>& vectorizer, const GR_IndexColorSource& colors = IdColors()) {
    std::vector<GR_ColoredBezierPath2d*> raw;
    vectorizer.Vectorize(raw, colors);
    Paths paths;
    // Vectorize fills the vector with plain pointers that the caller has to own; each one is
    // wrapped here.
    for (GR_ColoredBezierPath2d* p : raw) paths.owned.emplace_back(p);
    return paths;
}

std::vector<GR_Point2d> pointsOf(const GR_BezierPath2d& path) {
    std::vector<GR_Point2d> points;
    for (int i = 0; i < path.GetPointCount(); ++i) points.push_back(path.GetPoint(i));
    return points;
}

// Pixel access for the tests, pinning the memory for each call.
template <class T>
class Image {
public:
    // The pixels are locked once here and the pin is kept for the life of the Image, so Set and
    // Get can use addresses directly.
    Image(std::int32_t width, std::int32_t height) : map(width, height) { EXPECT_TRUE(map.LockPixels(m_pin)); }

    // Coordinates are not checked, so callers have to stay inside the image. Rows are stepped by
    // the map's bytes per row, which may exceed the bytes the pixels need.
    void Set(std::int32_t x, std::int32_t y, std::uint32_t value) {
        std::uint8_t* p = map.GetPixelAddress(0, 0) + static_cast<std::ptrdiff_t>(y) * map.GetBytesPerRow();
        if constexpr (std::is_same_v<T, BM_Pixel1>) {
            // Eight pixels share a byte, the leftmost in the highest bit: x = 5 is byte 0 with
            // mask 0x04. The other bits of the byte must survive the write.
            const auto bit = static_cast<std::uint8_t>(0x80u >> (x % 8));
            p[x / 8] = static_cast<std::uint8_t>(value != 0 ? (p[x / 8] | bit) : (p[x / 8] & ~bit));
        } else {
            p += static_cast<std::ptrdiff_t>(x) * 3;
            // The value is stored high byte first, so a small value such as 5 ends up in the third
            // byte alone. Get puts the bytes together in the same order.
            p[0] = static_cast<std::uint8_t>(value >> 16);
            p[1] = static_cast<std::uint8_t>(value >> 8);
            p[2] = static_cast<std::uint8_t>(value);
        }
    }
    [[nodiscard]] std::uint32_t Get(std::int32_t x, std::int32_t y) const {
        const std::uint8_t* p = map.GetConstPixelAddress(0, 0) + static_cast<std::ptrdiff_t>(y) * map.GetBytesPerRow();
        if constexpr (std::is_same_v<T, BM_Pixel1>) return (p[x / 8] >> (7 - x % 8)) & 1u;
        p += static_cast<std::ptrdiff_t>(x) * 3;
        return (static_cast<std::uint32_t>(p[0]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
    }
    // Both corners are inclusive: Fill(4, 4, 6, 6) sets nine pixels.
    void Fill(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint32_t value) {
        for (std::int32_t y = y0; y <= y1; ++y) {
            for (std::int32_t x = x0; x <= x1; ++x) Set(x, y, value);
        }
    }

    BM_PixelMap<T> map;

private:
    // Declared after `map` so that it is destroyed first, while the map still exists.
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> m_pin;
};

using Key = std::pair<double, double>;
// Whole and half coordinates are exact in a double, so they can serve as map keys without a
// tolerance.
Key key(GR_Point2d p) { return {p.x, p.y}; }
// True for a point such as (4.5, 4.5), where four pixels touch. (4.5, 3) is the crack between
// pixels (4, 3) and (5, 3) and gives false.
bool isCorner(GR_Point2d p) { return p.x != std::floor(p.x) && p.y != std::floor(p.y); }

// Checks that the paths cover every crack between pixels of different value exactly once
// (each path's own starting crack aside) and carry the values of both sides of each crack,
// the left one (y downwards) as side 1.
struct Traced {
    std::vector<GR_Point2d> points;
    std::int32_t side0 = 0;
    std::int32_t side1 = 0;
};

// Each path as one boundary; with join, all of them as the one boundary they continue.
std::vector<Traced> boundaries(const Paths& paths, bool join = false) {
    std::vector<Traced> result;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        std::vector<GR_Point2d> points = pointsOf(paths[i]);
        if (join && i > 0) {
            // A continuing path repeats the last point of the one before it, so its first point is
            // skipped. The side values of the joined boundary come from the first path alone.
            result.back().points.insert(result.back().points.end(), points.begin() + 1, points.end());
        } else {
            result.push_back({points, sideValue(paths[i], 0), sideValue(paths[i], 1)});
        }
    }
    return result;
}

template <class T>
void expectComplete(const Image<T>& image, const Paths& paths, bool join = false) {
    const std::vector<Traced> traced = boundaries(paths, join);
    const std::int32_t w = image.map.GetWidth();
    const std::int32_t h = image.map.GetHeight();
    std::map<Key, std::pair<std::uint32_t, std::uint32_t>> cracks;  // midpoint -> the two values
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            // Looking only right and down meets each neighbouring pair once. A lone set pixel at
            // (5, 5) gives four cracks: (4.5, 5), (5.5, 5), (5, 4.5) and (5, 5.5).
            if (x + 1 < w && image.Get(x, y) != image.Get(x + 1, y))
                cracks[{x + 0.5, y}] = {image.Get(x, y), image.Get(x + 1, y)};
            if (y + 1 < h && image.Get(x, y) != image.Get(x, y + 1))
                cracks[{x, y + 0.5}] = {image.Get(x, y), image.Get(x, y + 1)};
        }
    }
    std::set<Key> seen;
    for (const Traced& path : traced) {
        std::vector<GR_Point2d> points = path.points;
        ASSERT_GE(points.size(), 2U);
        // A ring ends on the point it began with; without dropping the repeat, that crack would be
        // reported as traced twice. Repeated corners need no such care, as the loop skips them.
        if (points.front() == points.back() && !isCorner(points.front())) points.pop_back();
        const std::set<std::uint32_t> sides{static_cast<std::uint32_t>(path.side0),
                                            static_cast<std::uint32_t>(path.side1)};
        for (std::size_t k = 0; k < points.size(); ++k) {
            const GR_Point2d p = points[k];
            if (isCorner(p)) continue;
            // This assertion also keeps the lookup below from inserting a new crack, which would
            // spoil the final count.
            ASSERT_TRUE(cracks.contains(key(p))) << "no crack at " << p.x << ", " << p.y;
            EXPECT_TRUE(seen.insert(key(p)).second) << "crack traced twice at " << p.x << ", " << p.y;
            const auto values = cracks[key(p)];
            // Compared as sets, so this shows that the right two values border the crack but not
            // which is on which side.
            EXPECT_EQ(sides, (std::set<std::uint32_t>{values.first, values.second}));
            // A straight step along parallel cracks shows which side is on the left.
            if (k + 1 < points.size() && !isCorner(points[k + 1])) {
                const GR_Point2d d = points[k + 1] - p;
                // Accepts only a step of one pixel along the boundary. At a whole x the crack
                // separates pixels above and below and the boundary runs horizontally, so the step
                // must be horizontal too; otherwise it must be vertical.
                if (std::abs(d.x) + std::abs(d.y) == 1.0 && (d.x == 0.0 || d.y == 0.0) &&
                    (p.x == std::floor(p.x)) == (d.x != 0.0)) {
                    // Turns the step a quarter to the left with y downwards. From (4.5, 3) to
                    // (4.5, 4) the step is (0, 1), which gives pixel (5, 3), the one to the right
                    // on screen.
                    const GR_Point2d left = p + GR_Point2d(d.y, -d.x) * 0.5;
                    EXPECT_EQ(image.Get(static_cast<std::int32_t>(left.x), static_cast<std::int32_t>(left.y)),
                              static_cast<std::uint32_t>(path.side1))
                        << "from " << p.x << ", " << p.y << " to " << points[k + 1].x << ", " << points[k + 1].y;
                }
            }
        }
    }
    // Each boundary leaves out exactly the crack it was started from. The lone pixel has four
    // cracks and three distinct points, so one is missing for its one ring.
    EXPECT_EQ(cracks.size() - seen.size(), traced.size());
}

}  // namespace

TEST(Bitmap2VectorTest, OneBitRingsFollowThePixels) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> set;
        std::size_t rings;
    };
    // A 4 by 4 block of ink with two clear pixels that touch only at a corner.
    std::vector<std::pair<int, int>> block;
    for (int y = 3; y <= 6; ++y) {
        for (int x = 3; x <= 6; ++x) {
            if (!((x == 4 && y == 4) || (x == 5 && y == 5))) block.emplace_back(x, y);
        }
    }
    std::vector<std::pair<int, int>> frame3;
    for (int y = 4; y <= 6; ++y) {
        for (int x = 4; x <= 6; ++x) {
            if (x != 5 || y != 5) frame3.emplace_back(x, y);
        }
    }
    // Ink joins across a corner and clear pixels do not: two diagonal set pixels share one ring,
    // while the two diagonal holes in the block get one each besides the outline.
    const Case cases[] = {
        {"single pixel", {{5, 5}}, 1},
        {"ring round a hole", frame3, 2},
        {"set pixels touching at a corner", {{4, 4}, {5, 5}}, 1},
        {"clear pixels touching at a corner inside ink", block, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image<BM_Pixel1> image(12, 12);
        for (auto [x, y] : c.set) image.Set(x, y, 1);
        GR_Bitmap2Vector<BM_Pixel1> vectorizer(&image.map);
        const Paths paths = vectorize(vectorizer);
        ASSERT_EQ(paths.size(), c.rings);
        for (std::size_t i = 0; i < paths.size(); ++i) {
            EXPECT_EQ(paths[i].GetPoint(0), paths[i].GetPoint(paths[i].GetPointCount() - 1));
            // Equal counts mean that no handle points occur: the traced path consists of straight
            // lines between anchors.
            EXPECT_EQ(paths[i].GetAnchorCount(), paths[i].GetPointCount());
        }
        expectComplete(image, paths);
    }
}

TEST(Bitmap2VectorTest, SinglePixelGivesThreeMidpointsAndTheFirstAgain) {
    Image<BM_Pixel1> image(12, 12);
    image.Set(5, 5, 1);
    GR_Bitmap2Vector<BM_Pixel1> vectorizer(&image.map);
    const Paths paths = vectorize(vectorizer);
    ASSERT_EQ(paths.size(), 1U);
    // The top crack (5, 4.5), where tracing starts, is missing between the first two points. The
    // ring goes right, top, left, bottom, which keeps the ink on its left, side 1.
    const std::vector<GR_Point2d> expected{{5.5, 5.0}, {4.5, 5.0}, {5.0, 5.5}, {5.5, 5.0}};
    EXPECT_EQ(pointsOf(paths[0]), expected);
    EXPECT_EQ(paths[0].GetSideColor(0), nullptr);
    EXPECT_EQ(sideValue(paths[0], 1), 1);

    // A second call starts from clear marks and finds the same ring.
    const Paths again = vectorize(vectorizer);
    ASSERT_EQ(again.size(), 1U);
    EXPECT_EQ(pointsOf(again[0]), expected);
}

TEST(Bitmap2VectorTest, InnerRingOfAHoleHasTheInkOnSideZero) {
    Image<BM_Pixel1> image(12, 12);
    image.Fill(4, 4, 6, 6, 1);
    image.Set(5, 5, 0);
    GR_Bitmap2Vector<BM_Pixel1> vectorizer(&image.map);
    const Paths paths = vectorize(vectorizer);
    ASSERT_EQ(paths.size(), 2U);
    // The outer ring starts on the top row; the hole's ring on the row of the hole.
    EXPECT_EQ(sideValue(paths[0], 1), 1);
    EXPECT_EQ(sideValue(paths[0], 0), 0);
    // Here the hole lies on the left of its ring, so the ink is on side 0, the reverse of the
    // outer ring.
    EXPECT_EQ(sideValue(paths[1], 0), 1);
    EXPECT_EQ(sideValue(paths[1], 1), 0);
}

TEST(Bitmap2VectorTest, FrameClearsTheOutermostTwoRowsAndColumns) {
    Image<BM_Pixel1> image(10, 10);
    // In a 10 by 10 image the frame is made of rows and columns 0, 1, 8 and 9, and each of these
    // pixels lies in at least one of them.
    const std::vector<std::pair<int, int>> framed{{0, 0}, {1, 5}, {5, 1}, {8, 5}, {9, 9}, {5, 8}};
    for (auto [x, y] : framed) image.Set(x, y, 1);
    image.Set(5, 5, 1);
    GR_Bitmap2Vector<BM_Pixel1> vectorizer(&image.map);
    const Paths paths = vectorize(vectorizer);
    ASSERT_EQ(paths.size(), 1U);
    EXPECT_EQ(paths[0].GetPoint(0), GR_Point2d(5.5, 5.0));
    // The frame is cleared in the source image itself, so a caller that still needs those pixels
    // has to copy them before tracing.
    for (auto [x, y] : framed) EXPECT_EQ(image.Get(x, y), 0U) << x << ", " << y;
    EXPECT_EQ(image.Get(5, 5), 1U);
}

TEST(Bitmap2VectorTest, AreaBoundsAreClampedAndPixelsOutsideStay) {
    {
        // Negative bounds are stored back as 0; the right and bottom ones reach past the image.
        Image<BM_Pixel1> image(10, 10);
        image.Set(8, 5, 1);  // in the frame of the clamped work area
        image.Set(6, 5, 1);
        BM_PixelMap<BM_Pixel2> work(3, 3);  // the wrong size: reallocated
        GR_Bitmap2Vector<BM_Pixel1> vectorizer(&image.map, &work, GR_PixelArea{-3, -1, 100, 100});
        const Paths paths = vectorize(vectorizer);
        // Only the negative bounds are changed in the stored area; 100 stays, although the work
        // area ends at the last pixel, 9.
        EXPECT_EQ(vectorizer.GetArea(), (GR_PixelArea{0, 0, 100, 100}));
        EXPECT_EQ(work.GetWidth(), 10);
        EXPECT_EQ(work.GetHeight(), 10);
        ASSERT_EQ(paths.size(), 1U);
        EXPECT_EQ(paths[0].GetPoint(0), GR_Point2d(6.5, 5.0));
        EXPECT_EQ(image.Get(8, 5), 0U);
    }
    {
        // Work area 2..8: its frame is cleared, pixels beyond it are neither traced nor changed.
        Image<BM_Pixel1> image(20, 20);
        image.Set(5, 5, 1);
        image.Set(2, 5, 1);
        image.Set(12, 12, 1);
        // The work area reaches two pixels beyond the given one on each side, which makes room for
        // the frame: 4 to 6 becomes 2 to 8.
        GR_Bitmap2Vector<BM_Pixel1> vectorizer(&image.map, GR_PixelArea{4, 4, 6, 6});
        const Paths paths = vectorize(vectorizer);
        ASSERT_EQ(paths.size(), 1U);
        EXPECT_EQ(paths[0].GetPoint(0), GR_Point2d(5.5, 5.0));
        EXPECT_EQ(image.Get(2, 5), 0U);
        EXPECT_EQ(image.Get(12, 12), 1U);
    }
}

TEST(Bitmap2VectorTest, TinyAndEmptyImagesGiveNothing) {
    // With two lines cleared at each edge, fewer than five rows or columns leave no pixel to
    // trace, however long the other side is.
    for (auto [w, h] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{3, 2}, std::pair{40, 3}}) {
        Image<BM_Pixel1> image(w, h);
        // Set does not check its coordinates, so the image without pixels must be left alone.
        if (w > 0 && h > 0) image.Set(0, 0, 1);
        GR_Bitmap2Vector<BM_Pixel1> vectorizer(&image.map);
        EXPECT_EQ(vectorize(vectorizer).size(), 0U) << w << " x " << h;
    }
}

TEST(Bitmap2VectorTest, ColourValuesBeyondTheListLeaveTheSideEmpty) {
    Image<BM_PixelBgr24> image(10, 10);
    image.Fill(3, 3, 6, 6, 5);
    GR_Bitmap2Vector<BM_PixelBgr24> vectorizer(&image.map);
    // The pixels hold 5 but the source stops at 4. The ring is still traced and simply has no
    // colour on either side.
    const Paths paths = vectorize(vectorizer, IdColors(4));
    ASSERT_EQ(paths.size(), 1U);
    EXPECT_EQ(paths[0].GetSideColor(0), nullptr);
    EXPECT_EQ(paths[0].GetSideColor(1), nullptr);
}

TEST(Bitmap2VectorTest, ChainsEndWhereThreeRegionsMeet) {
    Image<BM_PixelBgr24> image(10, 10);
    image.Fill(2, 2, 4, 4, 1);
    image.Fill(5, 2, 7, 4, 2);
    image.Fill(2, 5, 7, 7, 3);
    GR_Bitmap2Vector<BM_PixelBgr24> vectorizer(&image.map);
    const Paths paths = vectorize(vectorizer);
    int endingAtMeeting = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const GR_Point2d first = paths[i].GetPoint(0);
        const GR_Point2d last = paths[i].GetPoint(paths[i].GetPointCount() - 1);
        // A chain may run towards the meeting point or away from it, so both of its ends are
        // tested.
        if (first == GR_Point2d(4.5, 4.5) || last == GR_Point2d(4.5, 4.5)) ++endingAtMeeting;
    }
    // Three boundaries reach (4.5, 4.5): between 1 and 2, between 1 and 3, and between 2 and 3.
    EXPECT_EQ(endingAtMeeting, 3);
    // The chain between 1 and 2 runs from the junction met going up, through its start, down.
    const std::vector<GR_Point2d> between{{4.5, 1.5}, {4.5, 3.0}, {4.5, 4.0}, {4.5, 4.5}};
    bool found = false;
    for (std::size_t i = 0; i < paths.size(); ++i) found = found || pointsOf(paths[i]) == between;
    EXPECT_TRUE(found);
    expectComplete(image, paths);
}

TEST(Bitmap2VectorTest, ChainOneCrackLongHasTwoPoints) {
    Image<BM_PixelBgr24> image(10, 10);
    image.Fill(2, 2, 7, 7, 3);
    image.Set(3, 3, 1);
    image.Set(4, 3, 2);
    GR_Bitmap2Vector<BM_PixelBgr24> vectorizer(&image.map);
    const Paths paths = vectorize(vectorizer);
    // The only crack between the two pixels, (3.5, 3), is the starting one and is left out, so
    // just the corners at its ends remain. Heading down, the pixel on the left is (4, 3), hence
    // value 2 on side 1.
    const std::vector<GR_Point2d> chain{{3.5, 2.5}, {3.5, 3.5}};
    bool found = false;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (pointsOf(paths[i]) == chain) {
            found = true;
            EXPECT_EQ(sideValue(paths[i], 0), 1);
            EXPECT_EQ(sideValue(paths[i], 1), 2);
        }
    }
    EXPECT_TRUE(found);
    expectComplete(image, paths);
}

TEST(Bitmap2VectorTest, RandomImagesAreTracedCompletely) {
    std::mt19937 random(47);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        // Sizes start at 6, so at least two rows and columns lie inside the cleared frame.
        const int w = 6 + static_cast<int>(random() % 40);
        const int h = 6 + static_cast<int>(random() % 30);
        if (round % 2 == 0) {
            Image<BM_Pixel1> image(w, h);
            // Sets one, two or three quarters of the pixels on average, which covers sparse dots
            // as well as ink full of holes.
            const unsigned density = 1 + random() % 3;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) image.Set(x, y, random() % 4 < density ? 1 : 0);
            }
            GR_Bitmap2Vector<BM_Pixel1> vectorizer(&image.map);
            // The argument is evaluated before the check begins, so the image is read with its
            // frame already cleared.
            expectComplete(image, vectorize(vectorizer));
        } else {
            Image<BM_PixelBgr24> image(w, h);
            // Two to five different values, with 0 as the background.
            const unsigned values = 2 + random() % 4;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) image.Set(x, y, random() % values);
            }
            GR_Bitmap2Vector<BM_PixelBgr24> vectorizer(&image.map);
            expectComplete(image, vectorize(vectorizer));
        }
    }
}

TEST(Bitmap2VectorTest, BoundaryLongerThanOnePathContinuesInJoinedPaths) {
    // A comb whose outline has more crack midpoints than one path holds.
    const int w = 16404;
    Image<BM_Pixel1> image(w, 8);
    image.Fill(2, 2, w - 3, 2, 1);
    // 8,200 teeth, each one pixel wide and three high. They add seven cracks apiece, and with the
    // bar's top, its ends and the gaps between teeth the single outline has 82,002.
    for (int x = 2; x < w - 2; x += 2) image.Fill(x, 3, x, 5, 1);
    GR_Bitmap2Vector<BM_Pixel1> vectorizer(&image.map);
    const Paths paths = vectorize(vectorizer);
    ASSERT_GE(paths.size(), 2U);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        EXPECT_LE(paths[i].GetPointCount(), GR_BezierPath2d::kMaxPointCount);
        if (i > 0) {
            // Pieces must share their joining point, since boundaries drops the repeated one when
            // it joins them.
            EXPECT_EQ(paths[i].GetPoint(0), paths[i - 1].GetPoint(paths[i - 1].GetPointCount() - 1));
        }
        EXPECT_EQ(sideValue(paths[i], 1), 1);
    }
    EXPECT_EQ(paths[0].GetPoint(0), paths[paths.size() - 1].GetPoint(paths[paths.size() - 1].GetPointCount() - 1));
    // Joined, the pieces count as one boundary with one starting crack left out; counted singly, a
    // missing crack would be expected for each piece.
    expectComplete(image, paths, true);
}
