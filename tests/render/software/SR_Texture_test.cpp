#include "render/software/SR_TextureCache.h"
#include "render/software/SR_TextureFiltered.h"
#include "render/software/SR_TextureInterpolated.h"
#include "render/software/SR_TextureUnfiltered.h"
#include "tests/bitmap/BitmapCacheFixture.h"
#include "tests/render/software/SR_TestBitmaps.h"

#include "bitmap/BM_RLECompressedGray8Bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>

namespace {

class SR_TextureTest : public BitmapCacheFixture {
protected:
    // Samples a texture of bitmap made on the side (no cache).
    static SR_Color SampleNearest(const BM_Bitmap* bitmap, float u, float v) {
        SR_TextureUnfiltered texture(nullptr, {}, bitmap, false);
        SR_Color out;
        texture.Sample(u, v, out);
        return out;
    }
};

void expectTexel(const SR_Color& actual, const SR_Color& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.blue, expected.blue, tolerance);
    EXPECT_NEAR(actual.green, expected.green, tolerance);
    EXPECT_NEAR(actual.red, expected.red, tolerance);
    EXPECT_NEAR(actual.alpha, expected.alpha, tolerance / 255.0f);
}

template <class P>
std::unique_ptr<BM_Bitmap> onePixel(std::vector<std::uint8_t> bytes) {
    return srTest::makeMap<P>(1, 1, [&](std::int32_t, std::int32_t) { return bytes; });
}

const SR_Color kOpaqueBlack{0.0f, 0.0f, 0.0f, 1.0f};
const SR_Color kOpaqueRed{0.0f, 0.0f, 255.0f, 1.0f};

TEST_F(SR_TextureTest, EachFormatIsReadByItsOwnByteLayout) {
    const std::vector<std::uint8_t> b{10, 20, 30, 40};
    constexpr float k5 = 255.0f / 31.0f;
    // 16-bit words, stored in machine order: blue 31, green 0, red 16, alpha set / clear.
    const std::uint16_t bgra16 = static_cast<std::uint16_t>((1u << 15) | (31u << 10) | (0u << 5) | 16u);
    const std::uint16_t argb16 = static_cast<std::uint16_t>((31u << 11) | (0u << 6) | (16u << 1) | 0u);
    auto wordBytes = [](std::uint16_t w) {
        std::vector<std::uint8_t> bytes(2);
        std::memcpy(bytes.data(), &w, 2);
        return bytes;
    };
    struct Case {
        std::string name;
        std::unique_ptr<BM_Bitmap> bitmap;
        SR_Color expected;
    };
    Case cases[] = {
        {"Bgra32", onePixel<BM_PixelBgra32>(b), {10, 20, 30, 40 / 255.0f}},
        {"Rgba32", onePixel<BM_PixelRgba32>(b), {30, 20, 10, 40 / 255.0f}},
        {"Argb32", onePixel<BM_PixelArgb32>(b), {40, 30, 20, 10 / 255.0f}},
        {"Gbar32", onePixel<BM_PixelGbar32>(b), {20, 10, 40, 30 / 255.0f}},
        {"Bgr24", onePixel<BM_PixelBgr24>({10, 20, 30}), {10, 20, 30, 1.0f}},
        {"Rgb24", onePixel<BM_PixelRgb24>({10, 20, 30}), {30, 20, 10, 1.0f}},
        {"Bgra16", onePixel<BM_PixelBgra16>(wordBytes(bgra16)), {255.0f, 0.0f, 16 * k5, 1.0f}},
        {"Argb16", onePixel<BM_PixelArgb16>(wordBytes(argb16)), {255.0f, 0.0f, 16 * k5, 0.0f}},
        {"Gray8", onePixel<BM_PixelGray8>({77}), {77, 77, 77, 1.0f}},
        {"Rgba64", onePixel<BM_PixelRgba64>({1, 2, 3, 4, 5, 6, 7, 8}), kOpaqueBlack},
        {"Hsva32", onePixel<BM_PixelHsva32>(b), kOpaqueBlack},
        {"Pixel8", onePixel<BM_Pixel8>({3}), kOpaqueBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectTexel(SampleNearest(c.bitmap.get(), 0.5f, 0.5f), c.expected);
    }
    expectTexel(SampleNearest(nullptr, 0.5f, 0.5f), kOpaqueBlack);
}

TEST_F(SR_TextureTest, RunLengthGreyIsReadThroughACopy) {
    auto grey = srTest::makeGrey(5, 3, [](int x, int y) { return 10 * x + 100 * y; });
    BM_RLECompressedGray8Bitmap rle(*grey);
    ASSERT_TRUE(rle.IsValid());
    SR_TextureUnfiltered texture(nullptr, {}, &rle, false);
    EXPECT_GT(texture.GetMemorySize(), 0);
    EXPECT_FALSE(texture.MayBeTranslucent());
    SR_Color out;
    texture.Sample(0.65f, 0.5f, out);  // column 3, row 1
    expectTexel(out, {130, 130, 130, 1.0f});
    EXPECT_EQ(texture.ReleaseMemory(), 8 * 3);  // rows padded to 8 bytes
    texture.Sample(0.0f, 1.0f, out);  // prepared again
    expectTexel(out, {200, 200, 200, 1.0f});
}

TEST_F(SR_TextureTest, NearestSamplingTruncatesAndClampsAtOne) {
    auto grey = srTest::makeGrey(10, 4, [](int x, int y) { return 10 * x + y; });
    const std::pair<float, int> columns[] = {{0.0f, 0}, {0.55f, 5}, {0.999f, 9}, {1.0f, 9}, {1.5f, 9}, {-0.2f, 0}};
    for (const auto& [u, column] : columns) {
        SCOPED_TRACE(u);
        EXPECT_EQ(SampleNearest(grey.get(), u, 0.0f).red, static_cast<float>(10 * column));
    }
    EXPECT_EQ(SampleNearest(grey.get(), 0.0f, 1.0f).red, 3.0f);
    EXPECT_EQ(SampleNearest(grey.get(), 0.0f, 0.74f).red, 2.0f);
}

TEST_F(SR_TextureTest, GreyLevelsAreStretchedOnACopy) {
    auto grey = srTest::makeGrey(3, 1, [](int x, int) { return std::array{40, 100, 200}[x]; });
    srTest::attachLevels(*grey, 50, 150);
    // Below low 0, (127 + (100 - 50) * 255) / 100 = 128, from high on 255.
    EXPECT_EQ(SampleNearest(grey.get(), 0.0f, 0.0f).red, 0.0f);
    EXPECT_EQ(SampleNearest(grey.get(), 0.5f, 0.0f).red, 128.0f);
    EXPECT_EQ(SampleNearest(grey.get(), 1.0f, 0.0f).red, 255.0f);
    BM_RLECompressedGray8Bitmap rle(*srTest::makeGrey(3, 1, [](int, int) { return 100; }));
    srTest::attachLevels(rle, 50, 150);
    EXPECT_EQ(SampleNearest(&rle, 0.5f, 0.0f).red, 128.0f);
}

TEST_F(SR_TextureTest, AColourBitmapWithLevelsIsReadAsItsGreyCopy) {
    // Wide enough that reading the one-byte copy as four-byte pixels would leave its memory.
    auto colour = srTest::makeMap<BM_PixelBgra32>(64, 2, [](int, int) {
        return std::vector<std::uint8_t>{100, 100, 100, 255};
    });
    srTest::attachLevels(*colour, 50, 150);
    SR_TextureUnfiltered texture(nullptr, {}, colour.get(), false);
    ASSERT_NE(texture.GetPixelMap(), colour.get());
    EXPECT_EQ(texture.GetPixelMap()->GetFormat(), BM_PixelGray8::kFormat);
    SR_Color out;
    texture.Sample(1.0f, 1.0f, out);
    EXPECT_EQ(out.blue, out.red);
    EXPECT_NEAR(out.red, 128.0f, 1.0f);
    EXPECT_EQ(out.alpha, 1.0f);
}

TEST_F(SR_TextureTest, TiledInterpolationBlendsAcrossTheSeam) {
    auto grey = srTest::makeGrey(4, 1, [](int x, int) { return std::array{0, 60, 120, 200}[x]; });
    SR_TextureInterpolated tiled(nullptr, {}, grey.get(), true);
    SR_TextureInterpolated clamped(nullptr, {}, grey.get(), false);
    SR_Color out;
    tiled.Sample(0.0f, 0.5f, out);
    EXPECT_FLOAT_EQ(out.red, 100.0f);
    clamped.Sample(0.0f, 0.5f, out);
    EXPECT_FLOAT_EQ(out.red, 0.0f);
    clamped.Sample(0.25f, 0.5f, out);  // between columns 0 and 1
    EXPECT_FLOAT_EQ(out.red, 30.0f);
    tiled.Sample(1.0f, 0.5f, out);
    EXPECT_FLOAT_EQ(out.red, 100.0f);
}

TEST_F(SR_TextureTest, FilteredTexturesAreSizedByTheirFootprint) {
    auto wide = srTest::makeGrey(1000, 10, [](int x, int) { return x % 256; });
    SR_TextureCache cache;
    struct Case {
        float footprintU;
        float footprintV;
        std::int32_t width;  // 0: the interpolated texture
        std::int32_t height;
    };
    const Case cases[] = {{0.25f, 0.5f, 4, 2}, {0.0001f, 0.0001f, 0, 0}, {2.0f, 2.0f, 1, 1}, {0.0f, 1.0f, 1000, 1},
                          {0.0001f, 0.125f, 1000, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.footprintU);
        SR_Texture& texture = cache.FindOrCreateFiltered({}, wide.get(), c.footprintU, c.footprintV, false);
        if (c.width == 0) {
            EXPECT_NE(dynamic_cast<SR_TextureInterpolated*>(&texture), nullptr);
        } else {
            auto* filtered = dynamic_cast<SR_TextureFiltered*>(&texture);
            ASSERT_NE(filtered, nullptr);
            EXPECT_EQ(filtered->GetCopyWidth(), c.width);
            EXPECT_EQ(filtered->GetCopyHeight(), c.height);
        }
        texture.ReleaseRef();
    }
}

TEST_F(SR_TextureTest, FilteredSamplesBlendTheReducedCopy) {
    auto map = srTest::makeMap<BM_PixelBgra32>(8, 8, [](int x, int) {
        return x < 4 ? std::vector<std::uint8_t>{200, 100, 50, 255} : std::vector<std::uint8_t>{0, 0, 0, 255};
    });
    SR_TextureCache cache;
    cache.SetBudget(1 << 20);
    SR_Texture& texture = cache.FindOrCreateFiltered({}, map.get(), 0.5f, 0.5f, false);
    auto& filtered = dynamic_cast<SR_TextureFiltered&>(texture);
    SR_Color out;
    filtered.Sample(0.25f, 0.5f, out);  // the centre of the left texel of a 2 x 2 copy
    expectTexel(out, {200, 100, 50, 1.0f});
    filtered.Sample(0.5f, 0.5f, out);
    expectTexel(out, {100, 50, 25, 1.0f});
    EXPECT_EQ(filtered.GetMemorySize(), 2 * 2 * 4);
    EXPECT_EQ(cache.GetUsedBytes(), 2 * 2 * 4);
    texture.ReleaseRef();
}

TEST_F(SR_TextureTest, FilteredSamplesAreTheBilinearBlendOfTheFourCopyTexels) {
    // 2 x 2 blocks of one colour each, translucent ones among them: the 4 x 4 copy holds the
    // blocks' colours exactly, and every sample must be their bilinear blend.
    constexpr int kCopy = 4;
    const auto block = [](int bx, int by) {
        return std::array<int, 4>{(37 * bx + 11 * by) % 256, (90 + 53 * by) % 256, (200 - 41 * bx) % 256,
                                  255 - 30 * ((bx + by) % 3)};
    };
    auto map = srTest::makeMap<BM_PixelBgra32>(2 * kCopy, 2 * kCopy, [&](int x, int y) {
        const std::array<int, 4> c = block(x / 2, y / 2);
        return std::vector<std::uint8_t>{static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]),
                                         static_cast<std::uint8_t>(c[2]), static_cast<std::uint8_t>(c[3])};
    });
    // Texel centres lie half a texel in; past an edge the copy wraps when tiled, else sticks.
    const auto taps = [](float u, bool tiled, int& i0, int& i1, float& w) {
        const float e = std::clamp(u * kCopy - 0.5f, -0.5f, kCopy - 0.5f);
        const int base = static_cast<int>(std::floor(e));
        w = 1.0f - (e - static_cast<float>(base));
        i0 = base < 0 ? (tiled ? kCopy - 1 : 0) : base;
        i1 = base + 1 >= kCopy ? (tiled ? 0 : kCopy - 1) : base + 1;
    };
    std::mt19937 random(31);
    std::uniform_real_distribution<float> unit(-0.1f, 1.1f);
    for (const bool tiled : {false, true}) {
        SCOPED_TRACE(tiled ? "tiled" : "untiled");
        SR_TextureCache cache;
        cache.SetBudget(1 << 20);
        SR_Texture& texture = cache.FindOrCreateFiltered({}, map.get(), 1.0f / kCopy, 1.0f / kCopy, tiled);
        auto& filtered = dynamic_cast<SR_TextureFiltered&>(texture);
        for (int n = 0; n < 200; ++n) {
            float u = unit(random);
            float v = unit(random);
            if (tiled) {
                u -= std::floor(u);
                v -= std::floor(v);
            }
            int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
            float wx = 0.0f, wy = 0.0f;
            taps(u, tiled, x0, x1, wx);
            taps(v, tiled, y0, y1, wy);
            float expected[4];
            for (int c = 0; c < 4; ++c) {
                const auto at = [&](int x, int y) { return static_cast<float>(block(x, y)[static_cast<std::size_t>(c)]); };
                const float upper = wx * at(x0, y0) + (1.0f - wx) * at(x1, y0);
                const float lower = wx * at(x0, y1) + (1.0f - wx) * at(x1, y1);
                expected[c] = wy * upper + (1.0f - wy) * lower;
            }
            SR_Color out;
            filtered.Sample(u, v, out);
            SCOPED_TRACE(testing::Message() << "at (" << u << ", " << v << ")");
            expectTexel(out, {expected[0], expected[1], expected[2], expected[3] / 255.0f}, 1e-3f);
        }
        texture.ReleaseRef();
    }
}

TEST_F(SR_TextureTest, ACopyThatCannotBeBuiltSamplesOpaqueRed) {
    auto wide = srTest::makeMap<BM_PixelRgba64>(8, 8, [](int, int) { return std::vector<std::uint8_t>(8, 9); });
    SR_TextureCache cache;
    SR_Texture& texture = cache.FindOrCreateFiltered({}, wide.get(), 0.5f, 0.5f, false);
    SR_Color out;
    texture.Sample(0.5f, 0.5f, out);
    expectTexel(out, kOpaqueRed);
    texture.ReleaseRef();
    SR_Texture& empty = cache.FindOrCreateFiltered({nullptr, 5}, nullptr, 0.5f, 0.5f, false);
    empty.Sample(0.5f, 0.5f, out);
    expectTexel(out, kOpaqueBlack);  // nothing to reduce: the interpolated texture of nothing
    empty.ReleaseRef();
}

}  // namespace
