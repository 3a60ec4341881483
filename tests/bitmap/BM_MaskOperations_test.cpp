/*
 * Checks the operations on 8-bit grey maps and 1-bit masks: thresholding, thickening with discs,
 * eroding, stretching grey levels, inverting, flipping and expanding run-length data. Small maps
 * are built from rows of numbers or lines of text, changed in place by the call under test, then
 * read back pixel by pixel or as text. Pixel memory is reached through a pin, which has to stay
 * alive as long as an address taken from the map is in use. In the masks made by
 * BM_ThresholdToMask ink is a clear bit, so a picture shows ink as dots.
 */
#include "bitmap/BM_MaskOperations.h"
#include "bitmap/BM_RLECompressedGray8Bitmap.h"

#include "tests/bitmap/BitmapCacheFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pin = UT_CacheablePtrRef<BM_CacheableBitmapBuffer>;

class BM_MaskOperationsTest : public BitmapCacheFixture {};

// A grey map from rows of levels.
BM_GrayMap greyMap(const std::vector<std::vector<std::uint8_t>>& rows) {
    // The first row sets the width, so the list must not be empty and the rows must all have the
    // same length.
    BM_GrayMap map(static_cast<std::int32_t>(rows.front().size()), static_cast<std::int32_t>(rows.size()));
    // Keeps the pixels in memory while the loop writes through raw addresses; it is released on
    // return, before the caller uses the map.
    Pin pin;
    EXPECT_TRUE(map.LockPixels(pin));
    for (std::size_t y = 0; y < rows.size(); ++y)
        std::copy(rows[y].begin(), rows[y].end(), map.GetPixelAddress(0, static_cast<std::int32_t>(y)));
    return map;
}

std::uint8_t greyAt(const BM_GrayMap& map, std::int32_t x, std::int32_t y) {
    Pin pin;
    EXPECT_TRUE(map.LockPixels(pin));
    return *map.GetConstPixelAddress(x, y);
}

bool bitAt(const BM_MaskMap& mask, std::int32_t x, std::int32_t y) {
    Pin pin;
    EXPECT_TRUE(mask.LockPixels(pin));
    // The address is that of the byte holding the pixel, with the leftmost pixel in its highest
    // bit. For x = 10 the bit tested is 0x80 >> 2 = 0x20.
    return (*mask.GetConstPixelAddress(x, y) & (0x80 >> (x % 8))) != 0;
}

// The mask as text, one line per row: '#' for a set bit, '.' for a clear one.
std::string picture(const BM_MaskMap& mask) {
    std::string text;
    for (std::int32_t y = 0; y < mask.GetHeight(); ++y) {
        for (std::int32_t x = 0; x < mask.GetWidth(); ++x) text += bitAt(mask, x, y) ? '#' : '.';
        text += '\n';
    }
    return text;
}

// The reverse of picture(), without the line ends. Only set bits are written, which relies on a
// new mask starting all clear.
BM_MaskMap maskFrom(const std::vector<std::string>& lines) {
    BM_MaskMap mask(static_cast<std::int32_t>(lines.front().size()), static_cast<std::int32_t>(lines.size()));
    for (std::size_t y = 0; y < lines.size(); ++y)
        for (std::size_t x = 0; x < lines[y].size(); ++x)
            if (lines[y][x] == '#') BM_SetMaskBit(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), mask);
    return mask;
}

TEST_F(BM_MaskOperationsTest, ThresholdingReportsWhetherTheScanIsPureBlackAndWhite) {
    BM_GrayMap blackAndWhite = greyMap({{255, 0, 255}, {0, 255, 255}});
    BM_MaskMap mask;
    // The result has three outcomes: true for a scan of 0 and 255 only, false when other greys
    // occur, and no value when the call fails.
    EXPECT_EQ(BM_ThresholdToMask(blackAndWhite, mask, 128, 0, 0), std::optional<bool>(true));
    // Ink is 0 in the mask, background 1.
    EXPECT_EQ(picture(mask), "#.#\n.##\n");
    // The scan is left inverted.
    EXPECT_EQ(greyAt(blackAndWhite, 1, 0), 255);

    // The single 40 makes the answer false. Being below 128 it still counts as ink, so its bit is
    // clear.
    BM_GrayMap threeLevels = greyMap({{255, 0, 255}, {0, 255, 40}});
    EXPECT_EQ(BM_ThresholdToMask(threeLevels, mask, 128, 0, 0), std::optional<bool>(false));
    EXPECT_EQ(picture(mask), "#.#\n.#.\n");
}

TEST_F(BM_MaskOperationsTest, AGreyAtTheThresholdIsInkAndOneAboveIsNot) {
    BM_GrayMap scan = greyMap({{128, 129, 127, 255}});
    BM_MaskMap mask;
    ASSERT_TRUE(BM_ThresholdToMask(scan, mask, 128, 0, 0).has_value());
    EXPECT_EQ(picture(mask), ".#.#\n");
}

TEST_F(BM_MaskOperationsTest, ThickeningStampsADiscAndClearsTheScanOutsideIt) {
    std::vector<std::vector<std::uint8_t>> rows(9, std::vector<std::uint8_t>(9, 255));
    rows[4][4] = 0;    // one ink dot
    rows[0][8] = 200;  // light grey, no ink
    BM_GrayMap plain = greyMap(rows);
    BM_MaskMap mask;
    ASSERT_TRUE(BM_ThresholdToMask(plain, mask, 128, 0, 0).has_value());
    EXPECT_EQ(greyAt(plain, 8, 0), 55);  // inverted, kept

    BM_GrayMap thick = greyMap(rows);
    ASSERT_EQ(BM_ThresholdToMask(thick, mask, 128, 3, 3), std::optional<bool>(false));
    // The disc of radius 3 covers the offsets with dx² + dy² <= 9. Offset (2, 2) gives 8 and is
    // inside, (1, 3) gives 10 and is outside, which leaves one dot in the outermost rows. The
    // result is false because of the grey 200.
    EXPECT_EQ(picture(mask),
              "#########\n"
              "####.####\n"
              "##.....##\n"
              "##.....##\n"
              "#.......#\n"
              "##.....##\n"
              "##.....##\n"
              "####.####\n"
              "#########\n");

    // Thickened by 3, thinned to 0: the scan outside the thick lines is cleared, and the mask
    // is the disc eroded by 3.
    BM_GrayMap thinned = greyMap(rows);
    ASSERT_TRUE(BM_ThresholdToMask(thinned, mask, 128, 3, 0).has_value());
    // Without thickening this pixel kept its inverted level of 55. It lies outside the disc, so
    // now it is cleared.
    EXPECT_EQ(greyAt(thinned, 8, 0), 0);
    EXPECT_EQ(greyAt(thinned, 4, 4), 255);
    // Only the centre survives: the nearest pixel outside the disc is 4 steps away, counted along
    // rows and columns, and three steps are taken off. The pixel at (4, 2) is 2 steps from the
    // outside and becomes background.
    EXPECT_FALSE(bitAt(mask, 4, 4));
    EXPECT_TRUE(bitAt(mask, 4, 2));
}

TEST_F(BM_MaskOperationsTest, TheGreyLevelTableRampsBetweenLowAndHigh) {
    // The rounding term is half of the output range, 255 / 2 = 127, and not half of the divisor
    // 150.
    const auto table = BM_GrayLevelTable(50, 200, 0, 255);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(table[i], 0) << i;
    EXPECT_EQ(table[50], 0);     // 127 / 150
    EXPECT_EQ(table[125], 128);  // (127 + 75 * 255) / 150
    EXPECT_EQ(table[199], 254);  // (127 + 149 * 255) / 150
    for (int i = 200; i < 256; ++i) EXPECT_EQ(table[i], 255) << i;

    // Here even entry 255 stays 0, whereas in the next table the entry at the low level is already
    // 255.
    for (const std::uint8_t entry : BM_GrayLevelTable(255, 255, 0, 255)) EXPECT_EQ(entry, 0);
    const auto threshold = BM_GrayLevelTable(100, 60, 0, 255);  // high <= low: a threshold at low
    EXPECT_EQ(threshold[99], 0);
    EXPECT_EQ(threshold[100], 255);
    EXPECT_EQ(threshold[60], 0);
    EXPECT_EQ(BM_GrayLevelTable(0, 10, 0, 100)[5], 55);  // (50 + 5 * 100) / 10
    // On a falling ramp the rounding term is negative as well: -950 / 10 = -95, which leaves 5.
    EXPECT_EQ(BM_GrayLevelTable(0, 10, 100, 0)[9], 5);   // 100 + (-50 - 9 * 100) / 10
    EXPECT_EQ(BM_GrayLevelTable(0, 10, 0, 0)[3], 0);

    BM_GrayMap map = greyMap({{10, 50, 199}, {200, 255, 125}});
    ASSERT_TRUE(BM_StretchGrayLevels(map, 50, 200, 0, 255));
    const std::uint8_t expected[2][3] = {{0, 0, 254}, {255, 255, 128}};
    for (std::int32_t y = 0; y < 2; ++y)
        for (std::int32_t x = 0; x < 3; ++x) EXPECT_EQ(greyAt(map, x, y), expected[y][x]);
}

TEST_F(BM_MaskOperationsTest, DiscKernelsAndStamps) {
    BM_GrayMap kernel;
    ASSERT_TRUE(BM_MakeDiscKernel(1, kernel));
    ASSERT_EQ(kernel.GetWidth(), 3);
    const std::uint8_t cross[3][3] = {{0, 255, 0}, {255, 255, 255}, {0, 255, 0}};
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 3; ++x) EXPECT_EQ(greyAt(kernel, x, y), cross[y][x]);
    // A refused radius leaves the kernel from the call before untouched, so its width is still 3.
    EXPECT_FALSE(BM_MakeDiscKernel(16, kernel));
    EXPECT_FALSE(BM_MakeDiscKernel(-1, kernel));
    EXPECT_EQ(kernel.GetWidth(), 3);

    // Stamped at a corner, the part outside the mask is skipped.
    BM_MaskMap mask(4, 3);
    // The first stamp keeps (0, 0), (1, 0) and (0, 1) of the cross, the second (3, 2), (2, 2) and
    // (3, 1). Single bits outside the mask are ignored in the same way.
    BM_StampKernel(0, 0, mask, kernel, 1);
    BM_StampKernel(3, 2, mask, kernel, 1);
    BM_SetMaskBit(9, 9, mask);
    BM_SetMaskBit(-1, 0, mask);
    EXPECT_EQ(picture(mask), "##..\n#..#\n..##\n");
}

TEST_F(BM_MaskOperationsTest, ErodingByOneClearsPixelsTouchingTheBackgroundAndTheTopLeftEdges) {
    BM_MaskMap mask = maskFrom({"######",
                                "######",
                                "######",
                                "###.##",
                                "######"});
    ASSERT_TRUE(BM_ErodeMask(mask, 1));
    // Row 0 and column 0 count as background, so the second row and column go too. The right and
    // bottom edges do not: the corner at (5, 4) stays set. The hole at (3, 3) takes its four
    // direct neighbours with it.
    const std::string eroded =
        "......\n"
        "......\n"
        "..#.##\n"
        ".....#\n"
        "..#.##\n";
    EXPECT_EQ(picture(mask), eroded);
    ASSERT_TRUE(BM_ErodeMask(mask, 0));
    EXPECT_EQ(picture(mask), eroded);
    // Far more steps than the mask has rows or columns simply leave it empty.
    ASSERT_TRUE(BM_ErodeMask(mask, 1000));
    EXPECT_EQ(picture(mask), "......\n......\n......\n......\n......\n");
}

TEST_F(BM_MaskOperationsTest, ErosionRemovesWhatLiesWithinTheStepCountOfTheBackground) {
    // The fixed seed gives the same mask on every run, with about one pixel in 13 clear.
    std::mt19937 random(5);
    // A width that is no multiple of 8 ends each row inside a byte, and wide rows make the erosion
    // carry across byte borders.
    const std::int32_t width = 23;
    const std::int32_t height = 17;
    BM_MaskMap original(width, height);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            if (random() % 13 != 0) BM_SetMaskBit(x, y, original);
    // Background: clear pixels, row 0 and column 0.
    std::vector<std::pair<std::int32_t, std::int32_t>> background;
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            if (x == 0 || y == 0 || !bitAt(original, x, y)) background.emplace_back(x, y);
    for (const int steps : {1, 2, 4}) {
        // Erosion works in place, so each step count starts from a fresh copy.
        BM_MaskMap mask(width, height);
        for (std::int32_t y = 0; y < height; ++y)
            for (std::int32_t x = 0; x < width; ++x)
                if (bitAt(original, x, y)) BM_SetMaskBit(x, y, mask);
        ASSERT_TRUE(BM_ErodeMask(mask, steps));
        for (std::int32_t y = 0; y < height; ++y) {
            for (std::int32_t x = 0; x < width; ++x) {
                // Starts at 40, above the greatest possible distance of 22 + 16 = 38. Distance is
                // the sum of the column and row differences, and a bit must survive exactly when
                // it exceeds the step count.
                int nearest = width + height;
                for (const auto& [u, v] : background) nearest = std::min(nearest, std::abs(u - x) + std::abs(v - y));
                EXPECT_EQ(bitAt(mask, x, y), nearest > steps) << x << ", " << y << " steps " << steps;
            }
        }
    }
}

TEST_F(BM_MaskOperationsTest, InvertingAndFlippingWorkOnThePixelRows) {
    BM_GrayMap map = greyMap({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    struct {
        BM_BitmapRecord header{2, 12};
        std::int32_t value = 99;
    } record;
    // Only the header's address is passed; the value lies directly behind it in the struct. The
    // record then shares the map's buffer, where inverting must leave it alone.
    map.AppendRecord(&record.header);
    ASSERT_TRUE(BM_InvertBitmap(map));
    EXPECT_EQ(greyAt(map, 0, 0), 254);
    EXPECT_EQ(greyAt(map, 2, 2), 246);
    {
        Pin pin;
        ASSERT_TRUE(map.LockPixels(pin));
        ASSERT_NE(map.FirstRecord(), map.EndOfRecords());
        EXPECT_EQ(map.FirstRecord()->key, 2);  // records are not pixels
    }
    ASSERT_TRUE(BM_FlipVertically(map));
    EXPECT_EQ(greyAt(map, 0, 0), 255 - 7);
    EXPECT_EQ(greyAt(map, 1, 1), 255 - 5);  // the middle row stays
    EXPECT_EQ(greyAt(map, 2, 2), 255 - 3);

    // With an even number of rows there is no middle row, so the two inner rows must change places
    // as well.
    BM_GrayMap even = greyMap({{1}, {2}, {3}, {4}});
    ASSERT_TRUE(BM_FlipVertically(even));
    EXPECT_EQ(greyAt(even, 0, 0), 4);
    EXPECT_EQ(greyAt(even, 0, 1), 3);
}

TEST_F(BM_MaskOperationsTest, ThresholdToBitsTakesTheGreyLevelOfAnyFormat) {
    BM_PixelMap<BM_PixelRgb24> colour(10, 2);
    const BM_PixelBgra32 dark{10, 20, 99, 255};    // grey 99
    const BM_PixelBgra32 light{100, 20, 30, 255};  // grey 100
    colour.SetPixel(0, 0, &dark);
    colour.SetPixel(9, 1, &light);
    BM_MaskMap bits(3, 3);
    // The level at the threshold sets its bit: 99 stays clear and 100 is set. BM_ThresholdToMask
    // does the opposite, clearing the bit at its threshold. The mask also has to grow from 3 by 3
    // to the size of the source.
    ASSERT_TRUE(BM_ThresholdToBits(bits, colour, 100));
    EXPECT_EQ(bits.GetWidth(), 10);
    EXPECT_EQ(bits.GetHeight(), 2);
    EXPECT_EQ(picture(bits), "..........\n.........#\n");

    BM_GrayMap grey = greyMap({{0, 200, 50}});
    ASSERT_TRUE(BM_ThresholdToBits(bits, grey, 50));
    EXPECT_EQ(picture(bits), ".##\n");
}

TEST_F(BM_MaskOperationsTest, ExpandingARunLengthBitmapDecodesIt) {
    BM_GrayMap grey = greyMap({{0, 0, 9}, {7, 0, 0}});
    const BM_RLECompressedGray8Bitmap rle(grey);
    BM_GrayMap out;
    // The output starts as an empty map and takes its size from the compressed bitmap.
    ASSERT_TRUE(BM_ExpandRunLengthGray8(out, rle));
    EXPECT_EQ(greyAt(out, 2, 0), 9);
    EXPECT_EQ(greyAt(out, 0, 1), 7);
}

}  // namespace
