/*
 * Checks box scaling, which reduces a bitmap by averaging blocks of source pixels, and the calls
 * that choose a target size or fall back to resampling. Sources are painted from a function of x
 * and y, so the expected value of a destination pixel can be worked out by blockMean from the same
 * function, without reading the source map. rgbaAt reads the result back in the same red, green,
 * blue, alpha order for comparison. The cases run from whole factors through uneven ones to
 * reducing a map into itself and sizes that are refused.
 */
#include "bitmap/BM_BoxScaling.h"

#include "tests/bitmap/BitmapCacheFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>

namespace {

using Pin = UT_CacheablePtrRef<BM_CacheableBitmapBuffer>;
using RgbaMap = BM_PixelMap<BM_PixelRgba32>;
using BgraMap = BM_PixelMap<BM_PixelBgra32>;

class BM_BoxScalingTest : public BitmapCacheFixture {};

// The canonical colour of pixel (x, y) of a test pattern.
using Pattern = std::function<BM_PixelBgra32(std::int32_t, std::int32_t)>;

// The braces fill blue, green, red, alpha in that order, and each level wraps at 256. Pixel (3, 2)
// gets blue 27, green 6, red 93 + 34 = 127 and alpha 13. The four formulas differ so that swapped
// channels or swapped axes show up as wrong means.
BM_PixelBgra32 patternColour(std::int32_t x, std::int32_t y) {
    auto level = [](std::int32_t v) { return static_cast<std::uint8_t>(v % 256); };
    return BM_PixelBgra32{level(x * 7 + y * 3), level(x * y), level(x * 31 + y * 17), level(x + y * 5)};
}

template <class P>
void paint(BM_PixelMap<P>& map, const Pattern& pattern) {
    // Held over the whole loop so the pixel memory stays loaded between the SetPixel calls.
    Pin pin;
    // A failed ASSERT returns from paint alone; the calling test goes on with an unpainted map.
    ASSERT_TRUE(map.LockPixels(pin));
    for (std::int32_t y = 0; y < map.GetHeight(); ++y)
        for (std::int32_t x = 0; x < map.GetWidth(); ++x) {
            const BM_PixelBgra32 colour = pattern(x, y);
            map.SetPixel(x, y, &colour);
        }
}

// Red, green, blue, alpha of a pixel of an RGBA 32 map.
std::array<int, 4> rgbaAt(const RgbaMap& map, std::int32_t x, std::int32_t y) {
    // Has to outlive the reads through p below; the four bytes are copied into the result before
    // the pin is released.
    Pin pin;
    EXPECT_TRUE(map.LockPixels(pin));
    const std::uint8_t* p = map.GetConstPixelAddress(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// The truncated mean of the block [x0, x1) x [y0, y1) of the pattern, as red, green, blue, alpha.
std::array<int, 4> blockMean(const Pattern& pattern, std::int32_t x0, std::int32_t x1, std::int32_t y0,
                             std::int32_t y1, bool opaque) {
    // Int sums are wide enough for the small blocks used here: a 6 x 6 block adds up to at most 36
    // x 255 = 9180 per channel.
    std::array<int, 4> sum{};
    for (std::int32_t y = y0; y < y1; ++y)
        for (std::int32_t x = x0; x < x1; ++x) {
            const BM_PixelBgra32 c = pattern(x, y);
            sum[0] += c.r;
            sum[1] += c.g;
            sum[2] += c.b;
            sum[3] += c.a;
        }
    // Counts the pixels really in the block, so a narrower block at the right edge is divided by
    // its own size: 4 columns by 6 rows gives 24.
    const int count = (x1 - x0) * (y1 - y0);
    // Integer division drops the fraction, and the box reduction has to match it exactly. For an
    // opaque source the pattern's alpha is ignored, because a 24-bit map could not store it.
    return {sum[0] / count, sum[1] / count, sum[2] / count, opaque ? 255 : sum[3] / count};
}

TEST_F(BM_BoxScalingTest, AWholeFactorAveragesSquareBlocks) {
    // Block (1, 1) has reds 127 x 8 and 131: sum 1147, mean 127 truncated.
    const Pattern pattern = [](std::int32_t x, std::int32_t y) {
        if (x >= 3 && x < 6 && y >= 3 && y < 6)
            return BM_PixelBgra32{0, 0, static_cast<std::uint8_t>(x == 5 && y == 5 ? 131 : 127), 255};
        return patternColour(x, y);
    };
    RgbaMap source(9, 9);
    paint(source, pattern);
    RgbaMap thumbnail;
    ASSERT_TRUE(BM_ShrinkBitmap(source, 3, 3, thumbnail));
    ASSERT_EQ(thumbnail.GetWidth(), 3);
    ASSERT_EQ(thumbnail.GetHeight(), 3);
    EXPECT_EQ(rgbaAt(thumbnail, 1, 1)[0], 127);
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 3; ++x)
            EXPECT_EQ(rgbaAt(thumbnail, x, y), blockMean(pattern, 3 * x, 3 * x + 3, 3 * y, 3 * y + 3, false))
                << x << ", " << y;
}

TEST_F(BM_BoxScalingTest, EverySourceLayoutAveragesTheSameChannels) {
    // Reduces one 8 x 8 source into three destination layouts and expects the same 4 x 4 block
    // means from each. The sources were painted with the same pattern, so a difference can come
    // only from how a layout is read or written.
    auto check = [](const BM_Bitmap& source, bool opaque) {
        RgbaMap toRgba;
        ASSERT_TRUE(BM_ShrinkBitmap(source, 2, 2, toRgba));
        BgraMap toBgra;
        ASSERT_TRUE(BM_ShrinkBitmap(source, 2, 2, toBgra));
        BM_PixelMap<BM_PixelRgb24> toRgb;  // through a temporary BGRA 32 map
        ASSERT_TRUE(BM_ShrinkBitmap(source, 2, 2, toRgb));
        // Both pins stay alive to the end of the lambda, since the loop reads through raw pixel
        // addresses of the two maps.
        Pin a, b;
        ASSERT_TRUE(toBgra.LockPixels(a) && toRgb.LockPixels(b));
        for (std::int32_t y = 0; y < 2; ++y)
            for (std::int32_t x = 0; x < 2; ++x) {
                const std::array<int, 4> mean = blockMean(patternColour, 4 * x, 4 * x + 4, 4 * y, 4 * y + 4, opaque);
                EXPECT_EQ(rgbaAt(toRgba, x, y), mean) << source.GetFormat();
                const std::uint8_t* bgra = toBgra.GetConstPixelAddress(x, y);
                // BGRA bytes are picked in the order 2, 1, 0, 3 to line up with the red-first
                // mean.
                EXPECT_EQ((std::array<int, 4>{bgra[2], bgra[1], bgra[0], bgra[3]}), mean);
                const std::uint8_t* rgb = toRgb.GetConstPixelAddress(x, y);
                EXPECT_EQ((std::array<int, 3>{rgb[0], rgb[1], rgb[2]}),
                          (std::array<int, 3>{mean[0], mean[1], mean[2]}));
            }
    };
    BM_PixelMap<BM_PixelRgba32> rgba(8, 8);
    BM_PixelMap<BM_PixelBgra32> bgra(8, 8);
    BM_PixelMap<BM_PixelRgb24> rgb(8, 8);
    BM_PixelMap<BM_PixelBgr24> bgr(8, 8);
    paint(rgba, patternColour);
    paint(bgra, patternColour);
    paint(rgb, patternColour);
    paint(bgr, patternColour);
    check(rgba, false);
    check(bgra, false);
    check(rgb, true);  // 24-bit sources give alpha 255
    check(bgr, true);
}

TEST_F(BM_BoxScalingTest, TheSourceSizeConvertsAndLargerSizesResample) {
    BM_PixelMap<BM_PixelRgb24> source(4, 3);
    paint(source, patternColour);
    RgbaMap same;
    ASSERT_TRUE(BM_ShrinkBitmap(source, 4, 3, same));
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 4; ++x) {
            const BM_PixelBgra32 c = patternColour(x, y);
            EXPECT_EQ(rgbaAt(same, x, y), (std::array<int, 4>{c.r, c.g, c.b, 255}));
        }
    RgbaMap wider;
    // Wider but lower than the source, so this is no plain reduction; only the resulting size is
    // checked, not the resampled colours.
    ASSERT_TRUE(BM_ShrinkBitmap(source, 8, 2, wider));
    EXPECT_EQ(wider.GetWidth(), 8);
    EXPECT_EQ(wider.GetHeight(), 2);
    // A grey source is not a box source: it is resampled to the size asked for.
    BM_PixelMap<BM_PixelGray8> grey(9, 9);
    RgbaMap fromGrey;
    ASSERT_TRUE(BM_ShrinkBitmap(grey, 3, 3, fromGrey));
    EXPECT_EQ(fromGrey.GetWidth(), 3);
}

TEST_F(BM_BoxScalingTest, FactorsThatAreNotWholeFillEveryDestinationPixel) {
    // The mean of a flat colour is that colour wherever the block borders fall, so a skipped pixel
    // or a wrong divisor shows up without working out the uneven blocks.
    const BM_PixelBgra32 flat{40, 80, 120, 200};
    const Pattern constant = [&](std::int32_t, std::int32_t) { return flat; };
    const struct {
        std::int32_t srcWidth, srcHeight, width, height;
    } cases[] = {{10, 7, 3, 2}, {3003, 2, 3000, 1}, {5, 5, 4, 4}, {1000, 3, 7, 3}, {7, 1, 1, 1}};
    for (const auto& c : cases) {
        RgbaMap source(c.srcWidth, c.srcHeight);
        paint(source, constant);
        RgbaMap reduced;
        ASSERT_TRUE(BM_ShrinkBitmap(source, c.width, c.height, reduced));
        ASSERT_EQ(reduced.GetWidth(), c.width);
        ASSERT_EQ(reduced.GetHeight(), c.height);
        for (std::int32_t y = 0; y < c.height; ++y)
            for (std::int32_t x = 0; x < c.width; ++x)
                ASSERT_EQ(rgbaAt(reduced, x, y), (std::array<int, 4>{120, 80, 40, 200}))
                    << c.srcWidth << " to " << c.width << " at " << x << ", " << y;
    }
}

TEST_F(BM_BoxScalingTest, ReduceBitmapKeepsAtLeastTheMinimumPixelBytes) {
    RgbaMap source(640, 480);  // 1,228,800 bytes
    paint(source, patternColour);

    RgbaMap byFour;
    ASSERT_TRUE(BM_ReduceBitmap(source, 4.0F, byFour));
    EXPECT_EQ(byFour.GetWidth(), 160);
    EXPECT_EQ(byFour.GetHeight(), 120);
    // Pixel (17, 9) at factor 4 averages columns 68 to 71 and rows 36 to 39.
    EXPECT_EQ(rgbaAt(byFour, 17, 9), blockMean(patternColour, 68, 72, 36, 40, false));

    // By 8 would leave 153,600 bytes: the factor becomes 1,228,800 / 204,800 = 6.
    RgbaMap byEight;
    ASSERT_TRUE(BM_ReduceBitmap(source, 8.0F, byEight));
    // 640 / 6 is 106.67 and is rounded up, so the last column takes the source columns that are
    // left over.
    EXPECT_EQ(byEight.GetWidth(), 107);
    EXPECT_EQ(byEight.GetHeight(), 80);
    EXPECT_EQ(rgbaAt(byEight, 105, 3), blockMean(patternColour, 630, 636, 18, 24, false));
    EXPECT_EQ(rgbaAt(byEight, 106, 3), blockMean(patternColour, 636, 640, 18, 24, false));  // 4 columns wide

    RgbaMap small(100, 100);  // 40,000 bytes
    RgbaMap kept;
    // 40,000 bytes are already below the 204,800 minimum, so the size is kept although a factor of
    // 4 was asked for.
    ASSERT_TRUE(BM_ReduceBitmap(small, 4.0F, kept));
    EXPECT_EQ(kept.GetWidth(), 100);
    EXPECT_EQ(kept.GetHeight(), 100);
    // A factor this close to 1 leaves the size alone. The map still holds the 100 x 100 result,
    // which the call has to replace.
    ASSERT_TRUE(BM_ReduceBitmap(source, 1.000001F, kept));
    EXPECT_EQ(kept.GetWidth(), 640);
}

TEST_F(BM_BoxScalingTest, ScalingByAFactorReducesEverySourceFormat) {
    BM_PixelMap<BM_PixelArgb32> argb(12, 8);
    paint(argb, patternColour);
    RgbaMap fromArgb;  // through a temporary BGRA 32 map
    ASSERT_TRUE(BM_ScaleBitmapByFactor(argb, 4.0, fromArgb));
    EXPECT_EQ(fromArgb.GetWidth(), 3);
    EXPECT_EQ(fromArgb.GetHeight(), 2);
    EXPECT_EQ(rgbaAt(fromArgb, 2, 1), blockMean(patternColour, 8, 12, 4, 8, false));

    // Formats the box does not read are resampled to the same reduced size, not enlarged.
    BM_PixelMap<BM_PixelGray8> grey(12, 8);
    BM_PixelMap<BM_PixelGray8> reducedGrey;
    ASSERT_TRUE(BM_ScaleBitmapByFactor(grey, 4.0, reducedGrey));
    EXPECT_EQ(reducedGrey.GetWidth(), 3);
    EXPECT_EQ(reducedGrey.GetHeight(), 2);

    RgbaMap half;
    // A factor below 1 multiplies the sides, 12 x 0.5 = 6, whereas 4.0 above divided them, 12 / 4
    // = 3. Both make the bitmap smaller.
    ASSERT_TRUE(BM_ScaleBitmapByFactor(argb, 0.5, half));
    EXPECT_EQ(half.GetWidth(), 6);
    // Zero and negative factors give no usable size and are refused.
    EXPECT_FALSE(BM_ScaleBitmapByFactor(argb, 0.0, half));
    EXPECT_FALSE(BM_ScaleBitmapByFactor(argb, -2.0, half));
}

TEST_F(BM_BoxScalingTest, ASourceCanBeReducedIntoItself) {
    RgbaMap map(6, 6);
    paint(map, patternColour);
    // Source and destination are the same object, so the result must not overwrite pixels that are
    // still to be averaged. The expected means come from the pattern because the painted pixels
    // are gone afterwards.
    ASSERT_TRUE(BM_ShrinkBitmap(map, 2, 2, map));
    EXPECT_EQ(map.GetWidth(), 2);
    EXPECT_EQ(rgbaAt(map, 1, 0), blockMean(patternColour, 3, 6, 0, 3, false));

    RgbaMap other(6, 6);
    paint(other, patternColour);
    ASSERT_TRUE(BM_BoxReduce(other, 3.0, 3.0, other, 2, 2));
    EXPECT_EQ(rgbaAt(other, 0, 1), blockMean(patternColour, 0, 3, 3, 6, false));
}

TEST_F(BM_BoxScalingTest, BoxReduceRefusesSizesItCannotFill) {
    RgbaMap source(4, 4);
    RgbaMap dst(1, 1);
    // At factor 1 a source of 4 columns cannot fill 5, and a width of 0 leaves nothing to fill.
    // The destination keeps its old 1 x 1 size after both refusals.
    EXPECT_FALSE(BM_BoxReduce(source, 1.0, 1.0, dst, 5, 4));
    EXPECT_FALSE(BM_BoxReduce(source, 1.0, 1.0, dst, 0, 4));
    EXPECT_EQ(dst.GetWidth(), 1);
    // A wrapped destination of the right size whose rows do not fit its memory.
    std::array<std::uint8_t, 8> memory{};
    // Two RGBA 32 pixels need 8 bytes a row, but the rows are declared as 4 bytes apart.
    RgbaMap wrapped(memory.data(), 2, 2, 4, false);
    EXPECT_FALSE(BM_BoxReduce(source, 2.0, 2.0, wrapped, 2, 2));
}

}  // namespace
