/*
 * Checks rectangle copies, alpha transfers and averaged-row writes on maps of a few pixels, so
 * that expected bytes can be worked out by hand. Each test prepares its maps, runs the bitmap
 * function, then reads the pixels back. The reading helpers take their own pin and return values
 * rather than addresses, so no pixel pointer outlives the pin that holds its buffer.
 */
#include "bitmap/BM_CopyRect.h"

#include "tests/bitmap/BitmapCacheFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

class BM_CopyRectTest : public BitmapCacheFixture {};
using Pin = UT_CacheablePtrRef<BM_CacheableBitmapBuffer>;

// Grey maps whose pixel (x, y) is 10 * y + x + 1, or all `fill`.
BM_PixelMap<BM_PixelGray8> numbered(int width, int height) {
    BM_PixelMap<BM_PixelGray8> map(width, height);
    Pin pin;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and so compiles only in
    // void functions. The largest value the tests build is 34, for pixel (3, 3), so numbered
    // pixels never equal the 0xEE background.
    EXPECT_TRUE(map.LockPixels(pin));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) *map.GetPixelAddress(x, y) = static_cast<std::uint8_t>(10 * y + x + 1);
    return map;
}

void fill(BM_UncompressedBitmap& map, std::uint8_t value) {
    Pin pin;
    ASSERT_TRUE(map.LockPixels(pin));
    BM_CacheableBitmapBuffer* buffer = pin.Get();
    // Writes raw bytes over the whole buffer, so a byte equals a pixel value only in 8-bit maps.
    std::fill(buffer->GetData(), buffer->GetData() + map.GetDataSize(), value);
}

std::uint8_t at(const BM_PixelMap<BM_PixelGray8>& map, int x, int y) {
    Pin pin;
    EXPECT_TRUE(map.LockPixels(pin));
    return *map.GetConstPixelAddress(x, y);
}

template <class P>
std::array<std::uint8_t, 4> pixel4(const BM_PixelMap<P>& map, int x, int y) {
    Pin pin;
    EXPECT_TRUE(map.LockPixels(pin));
    const std::uint8_t* p = map.GetConstPixelAddress(x, y);
    // Four bytes are read whatever the format. In a 24-bit map the fourth belongs to the next
    // pixel, so (x, y) must not be the last pixel.
    return {p[0], p[1], p[2], p[3]};
}

template <class P>
void setBytes(BM_PixelMap<P>& map, int x, int y, std::array<std::uint8_t, 4> bytes) {
    // The bytes go in as stored, whereas SetPixel takes a blue, green, red, alpha colour and
    // converts it to the map's format.
    map.SetPixelBytes(x, y, bytes.data());
}

TEST_F(BM_CopyRectTest, TheRectangleIsClippedToBothMaps) {
    const BM_PixelMap<BM_PixelGray8> src = numbered(5, 3);
    BM_PixelMap<BM_PixelGray8> dst(6, 4);
    fill(dst, 0xEE);
    BM_CopyRect(dst, 2, 1, 10, 10, src, 1, 1);
    // 4 columns (10, 5 - 1, 6 - 2) by 2 rows (10, 3 - 1, 4 - 1).
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            const bool copied = x >= 2 && y >= 1 && y <= 2;
            // Source column 1 lands on column 2, hence x - 1, while rows keep their number: (5, 2)
            // gets 10 * 2 + 4 + 1 = 25.
            const int expected = copied ? 10 * y + (x - 1) + 1 : 0xEE;
            EXPECT_EQ(at(dst, x, y), expected) << x << "," << y;
        }
    }
}

TEST_F(BM_CopyRectTest, AStartOutsideItsMapCopiesNothing) {
    const BM_PixelMap<BM_PixelGray8> src = numbered(5, 3);
    BM_PixelMap<BM_PixelGray8> dst(6, 4);
    fill(dst, 0xEE);
    BM_CopyRect(dst, 0, 0, 2, 2, src, 7, 0);
    // Row 3 equals the source height, the first row outside it; column 6 below is the same edge of
    // the destination.
    BM_CopyRect(dst, 0, 0, 2, 2, src, 0, 3);
    BM_CopyRect(dst, 6, 0, 2, 2, src, 0, 0);
    BM_CopyRect(dst, 0, 9, 2, 2, src, 0, 0);
    BM_CopyRect(dst, 0, 0, 0, 2, src, 0, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(at(dst, x, y), 0xEE);
}

TEST_F(BM_CopyRectTest, OneMapCanRepeatItsLastColumnAndRow) {
    BM_PixelMap<BM_PixelGray8> map = numbered(4, 3);
    BM_CopyRect(map, 3, 0, 1, 3, map, 2, 0);
    BM_CopyRect(map, 0, 2, 4, 1, map, 0, 1);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(at(map, x, 2), 10 + x + 1);
    EXPECT_EQ(at(map, 3, 0), 3);
    EXPECT_EQ(at(map, 3, 2), 13);
}

TEST_F(BM_CopyRectTest, AnOverlappingRectangleInOneMapIsCopiedAsItStood) {
    BM_PixelMap<BM_PixelGray8> map = numbered(4, 4);
    // Source and destination share pixels: (2, 2) must get the old (1, 1), which is 12. A plain
    // top-down copy would already have overwritten that with 1.
    BM_CopyRect(map, 1, 1, 3, 3, map, 0, 0);  // down and right by one
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 4; ++x) EXPECT_EQ(at(map, x, y), 10 * (y - 1) + (x - 1) + 1) << x << "," << y;
}

TEST_F(BM_CopyRectTest, CopiesWholePixelsOfEachFormat) {
    BM_PixelMap<BM_PixelRgb24> rgbSrc(3, 1);
    BM_PixelMap<BM_PixelRgb24> rgbDst(3, 1);
    const BM_PixelBgra32 colour{1, 2, 3, 4};
    rgbSrc.SetPixel(1, 0, &colour);
    rgbSrc.SetPixel(2, 0, &colour);
    BM_CopyRect(rgbDst, 0, 0, 2, 1, rgbSrc, 1, 0);
    // The trailing 3 is the red byte of pixel 1, which was copied too.
    EXPECT_EQ(pixel4(rgbDst, 0, 0), (std::array<std::uint8_t, 4>{3, 2, 1, 3}));

    BM_PixelMap<BM_PixelBgra32> bgraSrc(2, 1);
    BM_PixelMap<BM_PixelBgra32> bgraDst(2, 1);
    bgraSrc.SetPixel(1, 0, &colour);
    BM_CopyRect(bgraDst, 0, 0, 1, 1, bgraSrc, 1, 0);
    EXPECT_EQ(pixel4(bgraDst, 0, 0), (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(pixel4(bgraDst, 1, 0), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
}

TEST_F(BM_CopyRectTest, AlphaMovesBetweenThirtyTwoAndEightBitMaps) {
    BM_PixelMap<BM_PixelBgra32> bgra(2, 1);
    setBytes(bgra, 1, 0, {0x1E, 0xAA, 0xEE, 0xB4});
    BM_PixelMap<BM_Pixel8> alpha(2, 1);
    BM_ExtractAlpha(alpha, 0, 0, 1, 1, bgra, 1, 0);
    {
        Pin pin;
        ASSERT_TRUE(alpha.LockPixels(pin));
        EXPECT_EQ(alpha.GetConstPixelAddress(0, 0)[0], 0xB4);
        EXPECT_EQ(alpha.GetConstPixelAddress(1, 0)[0], 0);
        alpha.GetPixelAddress(1, 0)[0] = 0x73;
    }

    BM_PixelMap<BM_PixelRgba32> rgba(2, 1);
    setBytes(rgba, 0, 0, {0x11, 0x11, 0x11, 0x11});
    setBytes(rgba, 1, 0, {0x22, 0x22, 0x22, 0x22});
    // The 5 x 5 request shrinks to the one alpha pixel left from column 1, so pixel 1 of the
    // target keeps its bytes.
    BM_InsertAlpha(rgba, 0, 0, 5, 5, alpha, 1, 0);
    EXPECT_EQ(pixel4(rgba, 0, 0), (std::array<std::uint8_t, 4>{0x11, 0x11, 0x11, 0x73}));
    EXPECT_EQ(pixel4(rgba, 1, 0), (std::array<std::uint8_t, 4>{0x22, 0x22, 0x22, 0x22}));

    BM_ExtractAlpha(alpha, 0, 0, 2, 1, rgba, 0, 0);
    Pin pin;
    ASSERT_TRUE(alpha.LockPixels(pin));
    EXPECT_EQ(alpha.GetConstPixelAddress(0, 0)[0], 0x73);
    EXPECT_EQ(alpha.GetConstPixelAddress(1, 0)[0], 0x22);
}

TEST_F(BM_CopyRectTest, AveragedRowsDivideTheSumsAndClearThem) {
    std::vector<std::uint32_t> weights = {4, 2};
    std::vector<std::uint32_t> sums = {1023, 4, 3, 10, 20, 30};
    BM_PixelMap<BM_PixelRgba32> rgba(3, 2);
    // Each pixel has one weight and four sums. Division truncates: 1023 / 4 gives 255 and 3 / 4
    // gives 0. With true, alpha is 255 whatever its sum, here 10.
    BM_WriteAveragedRow(rgba, 1, 2, weights.data(), sums.data(), true);
    EXPECT_EQ(pixel4(rgba, 0, 1), (std::array<std::uint8_t, 4>{255, 1, 0, 255}));
    EXPECT_EQ(pixel4(rgba, 1, 1), (std::array<std::uint8_t, 4>{5, 10, 15, 255}));
    EXPECT_EQ(pixel4(rgba, 2, 1), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(pixel4(rgba, 0, 0), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(weights, (std::vector<std::uint32_t>{0, 0}));
    EXPECT_EQ(sums, std::vector<std::uint32_t>(6, 0));

    weights = {3};
    sums = {30, 60, 90, 300};
    BM_PixelMap<BM_PixelBgra32> bgra(1, 1);
    // With false, alpha is averaged as well, 300 / 3 = 100. Sums run red, green, blue, so 10, 20,
    // 30 are stored reversed in this format.
    BM_WriteAveragedRow(bgra, 0, 1, weights.data(), sums.data(), false);
    EXPECT_EQ(pixel4(bgra, 0, 0), (std::array<std::uint8_t, 4>{30, 20, 10, 100}));
    EXPECT_EQ(sums, std::vector<std::uint32_t>(4, 0));
    EXPECT_EQ(weights[0], 0u);
}

}  // namespace
