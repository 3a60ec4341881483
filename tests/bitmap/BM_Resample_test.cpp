/*
 * Checks area-averaging resampling of 32-bit RGBA maps, and format conversion around it, against
 * hand-worked values and a slow exact integral. A typical test writes pixels through fillPixels,
 * calls the resampler and reads the result back with pixelAt or allPixels, which address pixels by
 * each map's own row stride. Pixels can only be touched while a pin holds them, so each helper
 * locks the map for itself. The fixture's memory budget keeps buffers resident between those
 * locks.
 */
#include "bitmap/BM_Resample.h"

#include "bitmap/BM_PixelMap.h"

#include "tests/bitmap/BitmapCacheFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using BufferPin = UT_CacheablePtrRef<BM_CacheableBitmapBuffer>;
using RgbaMap = BM_PixelMap<BM_PixelRgba32>;
using Pixel = std::array<int, 4>;

// Rounding offset of each channel in R, G, B, A order, added to the average before the fraction is
// cut off. An average of 10.5 gives 10 in red (10.99) but 11 in green (11.02), so expected values
// must be worked out per channel.
constexpr double kOffset[4] = {0.49, 0.52, 0.49, 0.5};

// A map whose pixel (x, y) is pixels[y * width + x].
template <class Map = RgbaMap>
void fillPixels(Map& map, const std::vector<Pixel>& pixels) {
    // The pin must live as long as data is used. A failed ASSERT leaves only this helper, not the
    // test that called it.
    BufferPin pin;
    ASSERT_TRUE(map.LockPixels(pin));
    std::uint8_t* data = pin.Get()->GetData();
    const int width = map.GetWidth();
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Index i is split into row and column before the stride is applied, so row padding is
        // skipped and never written. With width 3, i = 4 lands on row 1, column 1. An empty list
        // never reaches the division by width.
        std::uint8_t* p = data + static_cast<int>(i) / width * map.GetBytesPerRow() + static_cast<int>(i) % width * 4;
        for (int c = 0; c < 4; ++c) p[c] = static_cast<std::uint8_t>(pixels[i][static_cast<std::size_t>(c)]);
    }
}

// Returns a copy, so the result outlives the pin. It uses EXPECT because gtest's ASSERT macros
// need a function returning void.
Pixel pixelAt(const RgbaMap& map, int x, int y) {
    BufferPin pin;
    EXPECT_TRUE(map.LockPixels(pin));
    const std::uint8_t* p = pin.GetConst()->GetData() + y * map.GetBytesPerRow() + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Lists pixels row by row, the order fillPixels takes, so the two can be compared directly. The
// outer pin holds the buffer for the whole walk while pixelAt pins it again for each pixel.
std::vector<Pixel> allPixels(const RgbaMap& map) {
    BufferPin pin;
    EXPECT_TRUE(map.LockPixels(pin));
    std::vector<Pixel> out;
    for (int y = 0; y < map.GetHeight(); ++y)
        for (int x = 0; x < map.GetWidth(); ++x) out.push_back(pixelAt(map, x, y));
    return out;
}

std::vector<Pixel> noise(int count, std::uint32_t seed) {
    std::vector<Pixel> out(static_cast<std::size_t>(count));
    for (Pixel& p : out)
        for (int& c : p) {
            // A linear congruential generator whose unsigned arithmetic wraps modulo 2^32, so a
            // seed gives the same pixels on every platform. The top byte is used because the low
            // bits of such a generator repeat quickly. Seed 1 becomes 1015568748, whose top byte
            // is 60.
            seed = seed * 1664525u + 1013904223u;
            c = static_cast<int>(seed >> 24);
        }
    return out;
}

// The exact average of channel c over the source area that destination pixel (j, i) covers.
double integrate(const std::vector<Pixel>& src, int w, int h, int dstW, int dstH, int j, int i, int c) {
    const double ix = static_cast<double>(w) / dstW;
    const double iy = static_cast<double>(h) / dstH;
    // The destination pixel's edges in source coordinates. Going from width 7 to 3, pixel 1 spans
    // 2.333 to 4.667 and takes source columns 2, 3 and 4 with weights 0.667, 1 and 0.667.
    const double x0 = j * ix, x1 = (j + 1) * ix, y0 = i * iy, y1 = (i + 1) * iy;
    double sum = 0.0, area = 0.0;
    // The min with h, and with w below, matters when rounding puts the far edge a hair beyond the
    // source: ceil would then add a row or column that does not exist.
    for (int sy = static_cast<int>(std::floor(y0)); sy < std::min(h, static_cast<int>(std::ceil(y1))); ++sy) {
        const double oy = std::min(y1, sy + 1.0) - std::max(y0, static_cast<double>(sy));
        for (int sx = static_cast<int>(std::floor(x0)); sx < std::min(w, static_cast<int>(std::ceil(x1))); ++sx) {
            const double ox = std::min(x1, sx + 1.0) - std::max(x0, static_cast<double>(sx));
            sum += src[static_cast<std::size_t>(sy * w + sx)][static_cast<std::size_t>(c)] * ox * oy;
            area += ox * oy;
        }
    }
    // Dividing by the summed overlap turns the weighted sum into an average, for enlarging too.
    // From width 5 to 12, pixel 2 spans 0.833 to 1.25 and mixes two source pixels with weights
    // 0.167 and 0.25.
    return sum / area;
}

}  // namespace

// Pixel memory stays resident in a memory budget, as in the application.
class BM_Resample : public BitmapCacheFixture {};

TEST_F(BM_Resample, DoublingOneByOneGivesFourCopies) {
    RgbaMap src(1, 1), dst;
    fillPixels(src, {{11, 22, 33, 44}});
    ASSERT_TRUE(BM_ResampleRgba32(src, 2, 2, dst));
    EXPECT_EQ(allPixels(dst), (std::vector<Pixel>(4, Pixel{11, 22, 33, 44})));
}

TEST_F(BM_Resample, DoublingTwoByOneCopiesEachSourcePixelTwice) {
    RgbaMap src(2, 1), dst;
    fillPixels(src, {{0, 0, 0, 255}, {100, 0, 0, 255}});
    ASSERT_TRUE(BM_ResampleRgba32(src, 4, 2, dst));
    for (int y = 0; y < 2; ++y) {
        std::vector<int> reds;
        for (int x = 0; x < 4; ++x) reds.push_back(pixelAt(dst, x, y)[0]);
        EXPECT_EQ(reds, (std::vector<int>{0, 0, 100, 100}));
    }
}

// Each destination pixel is 1.5 source pixels wide, so the middle one is split between both. Red
// on the left is (10 + 100) / 1.5 = 73.33, plus 0.49, cut to 73.
TEST_F(BM_Resample, ThreeToTwoWeighsTheSharedPixelByHalf) {
    const std::vector<Pixel> row = {{10, 20, 30, 40}, {200, 101, 7, 255}, {50, 60, 70, 0}};
    RgbaMap src(3, 1), dst;
    fillPixels(src, row);
    ASSERT_TRUE(BM_ResampleRgba32(src, 2, 1, dst));
    for (std::size_t c = 0; c < 4; ++c) {
        EXPECT_EQ(pixelAt(dst, 0, 0)[c], static_cast<int>((row[0][c] * 1.0 + row[1][c] * 0.5) / 1.5 + kOffset[c]));
        EXPECT_EQ(pixelAt(dst, 1, 0)[c], static_cast<int>((row[1][c] * 0.5 + row[2][c] * 1.0) / 1.5 + kOffset[c]));
    }
}

TEST_F(BM_Resample, HalvingAveragesBlocksWithEachChannelsOffset) {
    RgbaMap src(4, 4), dst;
    std::vector<Pixel> pixels;
    // The width is even, so i % 2 makes alternating columns of 10 and 11, and each 2 x 2 block
    // averages exactly 10.5.
    for (int i = 0; i < 16; ++i) pixels.push_back(i % 2 ? Pixel{11, 11, 11, 11} : Pixel{10, 10, 10, 10});
    fillPixels(src, pixels);
    ASSERT_TRUE(BM_ResampleRgba32(src, 2, 2, dst));
    // 10.5 + 0.49, 10.5 + 0.52, 10.5 + 0.49, 10.5 + 0.5
    EXPECT_EQ(allPixels(dst), (std::vector<Pixel>(4, Pixel{10, 11, 10, 11})));
}

TEST_F(BM_Resample, DestinationWidthOneAveragesTheWholeRow) {
    RgbaMap src(5, 2), dst;
    fillPixels(src, {{0, 1, 2, 3}, {10, 1, 2, 3}, {20, 1, 2, 3}, {30, 1, 2, 3}, {45, 1, 2, 3},
               {1, 2, 4, 0}, {1, 2, 4, 0}, {1, 2, 4, 0}, {1, 2, 4, 0}, {1, 2, 4, 255}});
    ASSERT_TRUE(BM_ResampleRgba32(src, 1, 2, dst));
    // Red is (0 + 10 + 20 + 30 + 45) / 5 = 21. In the second row alpha is 255 / 5 = 51, while the
    // colours keep their values.
    EXPECT_EQ(pixelAt(dst, 0, 0), (Pixel{21, 1, 2, 3}));
    EXPECT_EQ(pixelAt(dst, 0, 1), (Pixel{1, 2, 4, 51}));
}

TEST_F(BM_Resample, AreaAveragingAgreesWithExactIntegrationWithinOne) {
    struct Size {
        int w, h, dstW, dstH;
    };
    // The sizes cover shrinking, enlarging, one axis of each, an axis left unchanged and a single
    // destination pixel.
    const Size sizes[] = {{7, 5, 3, 2},   {5, 3, 12, 7},  {13, 11, 4, 11}, {6, 6, 6, 2},   {9, 4, 1, 1},
                          {3, 8, 7, 3},   {64, 48, 17, 29}, {10, 10, 23, 41}, {31, 1, 7, 5}, {100, 3, 33, 1}};
    std::uint32_t seed = 1;
    for (const Size& s : sizes) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " -> " << s.dstW << "x" << s.dstH);
        const std::vector<Pixel> pixels = noise(s.w * s.h, seed++);
        RgbaMap src(s.w, s.h), dst;
        fillPixels(src, pixels);
        ASSERT_TRUE(BM_ResampleRgba32(src, s.dstW, s.dstH, dst));
        ASSERT_EQ(dst.GetWidth(), s.dstW);
        ASSERT_EQ(dst.GetHeight(), s.dstH);
        const std::vector<Pixel> result = allPixels(dst);
        for (int i = 0; i < s.dstH; ++i)
            for (int j = 0; j < s.dstW; ++j)
                for (int c = 0; c < 4; ++c) {
                    const double exact = integrate(pixels, s.w, s.h, s.dstW, s.dstH, j, i, c);
                    const Pixel& got = result[static_cast<std::size_t>(i * s.dstW + j)];
                    // The tolerance of one is needed because the reference rounds at 0.5 and the
                    // channels do not. An exact 10.49 gives 10 here but 11 in green, as 10.49 +
                    // 0.52 passes 11.
                    ASSERT_NEAR(got[static_cast<std::size_t>(c)], std::floor(exact + 0.5), 1.0)
                        << "pixel " << j << "," << i << " channel " << c;
                }
    }
}

TEST_F(BM_Resample, MapsAreAddressedByTheirOwnRowStride) {
    const std::vector<Pixel> pixels = noise(5 * 3, 99);
    RgbaMap packedSrc(5, 3), expected;
    fillPixels(packedSrc, pixels);
    ASSERT_TRUE(BM_ResampleRgba32(packedSrc, 3, 7, expected));

    // The filler differs from the zero of a fresh map. Reading this source as packed rows would
    // start row 1 at byte 20, inside the padding, and the result would differ from the packed one.
    Bytes source(3 * 28, 0xCD);  // rows of 20 pixel bytes, 28 apart
    Bytes target(7 * 16, 0xEE);  // rows of 12 pixel bytes, 16 apart
    RgbaMap src(source.data(), 5, 3, 28, false);
    RgbaMap dst(target.data(), 3, 7, 16, false);
    fillPixels(src, pixels);
    ASSERT_TRUE(BM_ResampleRgba32(src, 3, 7, dst));
    EXPECT_EQ(allPixels(dst), allPixels(expected));
    for (int y = 0; y < 7; ++y)
        for (int k = 12; k < 16; ++k) EXPECT_EQ(target[static_cast<std::size_t>(y * 16 + k)], 0xEE);
}

TEST_F(BM_Resample, ZeroSizedSourceIsRefusedAndLeavesAnEmptyDestinationOfTheAskedSize) {
    RgbaMap src(0, 3);
    RgbaMap dst(1, 1);
    fillPixels(dst, {{9, 9, 9, 9}});
    // A refusal still replaces the destination: the old 9s are gone and all eight pixels of the
    // new 4 x 2 map are zero.
    EXPECT_FALSE(BM_ResampleRgba32(src, 4, 2, dst));
    EXPECT_EQ(dst.GetWidth(), 4);
    EXPECT_EQ(dst.GetHeight(), 2);
    EXPECT_EQ(allPixels(dst), (std::vector<Pixel>(8, Pixel{0, 0, 0, 0})));

    BM_PixelMap<BM_PixelRgb24> rgb(2, 2);
    EXPECT_FALSE(BM_ResizeBitmap(src, 3, 3, rgb));
    EXPECT_EQ(rgb.GetWidth(), 3);
}

TEST_F(BM_Resample, EmptyOrNegativeDestinationSizes) {
    RgbaMap src(3, 3), dst(2, 2);
    // A zero width is a valid request that yields an empty map. A negative one is refused before
    // the destination changes, so kept stays 2 wide.
    EXPECT_TRUE(BM_ResampleRgba32(src, 0, 5, dst));
    EXPECT_EQ(dst.GetWidth(), 0);
    EXPECT_EQ(dst.GetHeight(), 5);
    RgbaMap kept(2, 2);
    EXPECT_FALSE(BM_ResampleRgba32(src, -1, 5, kept));
    EXPECT_EQ(kept.GetWidth(), 2);
}

TEST_F(BM_Resample, SourceAndDestinationMayBeOneMap) {
    RgbaMap map(2, 1);
    fillPixels(map, {{0, 0, 0, 0}, {100, 100, 100, 100}});
    // The source pixels have to be read before the map takes its new size, or the enlarged row
    // would be built from overwritten data.
    ASSERT_TRUE(BM_ResampleRgba32(map, 4, 1, map));
    EXPECT_EQ(allPixels(map), (std::vector<Pixel>{{0, 0, 0, 0}, {0, 0, 0, 0}, {100, 100, 100, 100}, {100, 100, 100, 100}}));
}

TEST_F(BM_Resample, AnIntermediateTooLargeThrowsAndLeaksNothing) {
    RgbaMap src(1, 20000), dst;
    // Source and destination are small here, 80,000 and 120,000 bytes. Only the step between them,
    // with the new width and the old height, reaches 2,400,000,000 bytes.
    EXPECT_THROW((void)BM_ResampleRgba32(src, 30000, 1, dst), std::bad_alloc);  // 30000 x 20000 x 4 bytes
}

TEST_F(BM_Resample, ResizeToTheSameSizeConvertsWithoutResampling) {
    BM_PixelMap<BM_PixelBgra32> src(2, 1);
    {
        BufferPin pin;
        ASSERT_TRUE(src.LockPixels(pin));
        const std::uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 8};
        std::copy(std::begin(bytes), std::end(bytes), pin.Get()->GetData());
    }
    BM_PixelMap<BM_PixelRgb24> dst;
    ASSERT_TRUE(BM_ResizeBitmap(src, 2, 1, dst));
    BufferPin pin;
    ASSERT_TRUE(dst.LockPixels(pin));
    // Each B, G, R, A group comes out as R, G, B with alpha dropped, so 1, 2, 3, 4 becomes 3, 2,
    // 1.
    EXPECT_EQ(Bytes(pin.GetConst()->GetData(), pin.GetConst()->GetData() + 6), (Bytes{3, 2, 1, 7, 6, 5}));
}

TEST_F(BM_Resample, ResizeBetweenOtherFormatsGoesThroughRgba) {
    BM_PixelMap<BM_PixelRgb24> src(4, 4);
    {
        BufferPin pin;
        ASSERT_TRUE(src.LockPixels(pin));
        for (int i = 0; i < 16; ++i) {
            std::uint8_t* p = pin.Get()->GetData() + i / 4 * src.GetBytesPerRow() + i % 4 * 3;
            p[0] = 10;
            // Green alternates by column, so each block averages 40.5 and shows the green offset
            // at work. Red and blue are constant and unequal, which exposes swapped channels.
            p[1] = static_cast<std::uint8_t>(i % 2 ? 41 : 40);
            p[2] = 30;
        }
    }
    BM_PixelMap<BM_PixelBgra32> dst;
    ASSERT_TRUE(BM_ResizeBitmap(src, 2, 2, dst));
    ASSERT_EQ(dst.GetWidth(), 2);
    BufferPin pin;
    ASSERT_TRUE(dst.LockPixels(pin));
    // Bytes B, G, R, A of pixel (1, 1): green 40.5 + 0.52 gives 41.
    const std::uint8_t* p = pin.GetConst()->GetData() + dst.GetBytesPerRow() + 4;
    EXPECT_EQ(Bytes(p, p + 4), (Bytes{30, 41, 10, 255}));
}

TEST_F(BM_Resample, SourceStoredOutByTheDiskCacheIsReloaded) {
    RgbaMap src(1, 1), dst;
    fillPixels(src, {{11, 22, 33, 44}});
    // The pin taken by fillPixels has already gone, so removing the budget's pin sends the pixels
    // to disk. The resampler has to lock the source to get them back.
    Evict(src.GetBuffer());
    ASSERT_TRUE(BM_ResampleRgba32(src, 3, 1, dst));
    EXPECT_EQ(allPixels(dst), (std::vector<Pixel>(3, Pixel{11, 22, 33, 44})));
}
