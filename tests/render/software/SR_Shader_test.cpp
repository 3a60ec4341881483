/*
 * Checks the software shaders in two ways: against colours worked out by hand, and against slower
 * ways of getting the same result. Gradient lookups are compared with a plain walk over the stops,
 * float spans with single pixels, and stored spans with float spans turned into bytes. Shading
 * calls on a shader are made between Begin and End. Shaders may keep data from one row to the
 * next, so the span helpers reuse one shader for overlapping spans and in different call orders.
 * Helpers in unnamed namespaces do the comparing, and the tests supply matrices, stops and
 * pictures.
 */
#include "render/software/MMX_RenderSettings.h"
#include "render/software/SR_BitMapShader.h"
#include "render/software/SR_ConstantShader.h"
#include "render/software/SR_GradientShaderDual.h"
#include "render/software/SR_GradientShaderMultiple.h"
#include "render/software/SR_TextureCache.h"
#include "render/software/SR_TextureFiltered.h"
#include "tests/bitmap/BitmapCacheFixture.h"
#include "tests/render/software/SR_TestBitmaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Colour channels run on a scale of 0..255 but alpha on 0..1, and one tolerance serves both. The
// default therefore checks alpha far more loosely, relative to its range, than the colours.
void expectColor(const SR_Color& actual, const SR_Color& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.blue, expected.blue, tolerance);
    EXPECT_NEAR(actual.green, expected.green, tolerance);
    EXPECT_NEAR(actual.red, expected.red, tolerance);
    EXPECT_NEAR(actual.alpha, expected.alpha, tolerance);
}

// Opens and closes its own Begin/End pair for the one pixel, so it must not be called while the
// caller still has the same shader between Begin and End.
SR_Color shade(SR_Shader& shader, double x, double y) {
    SR_Color out;
    shader.Begin();
    shader.Shade(x, y, out);
    shader.End();
    return out;
}

// The tests rely on a default-constructed matrix being the identity: with both of these, device x
// is directly the gradient position or the s coordinate.
const SR_Matrix4d kIdentity;
const GR_Matrix2d kTextureIdentity;

// Colours are given as blue, green, red, the member order of SR_Color, and not as red, green,
// blue.
SR_GradientStop stop(float position, float blue, float green, float red, float alpha = 1.0f) {
    return {{blue, green, red, alpha}, position};
}

// The unpremultiplied colour at p by a plain walk over the sorted stops.
SR_Color referenceLookup(const std::vector<SR_GradientStop>& stops, float p) {
    // Needs at least one stop, since front() is read before any check. Positions at or before the
    // first stop take its colour unchanged.
    if (p <= stops.front().position) return stops.front().color;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        // The first stop at or above p ends the walk, so here a.position < p <= b.position and the
        // divisor below is above zero. With two stops both at 0.5, p = 0.5 stops at the first of
        // them and p = 0.6 passes both, so the empty gap is never interpolated.
        if (p <= stops[i].position) {
            const SR_GradientStop& a = stops[i - 1];
            const SR_GradientStop& b = stops[i];
            const float f = (p - a.position) / (b.position - a.position);
            return {a.color.blue + (b.color.blue - a.color.blue) * f, a.color.green + (b.color.green - a.color.green) * f,
                    a.color.red + (b.color.red - a.color.red) * f, a.color.alpha + (b.color.alpha - a.color.alpha) * f};
        }
    }
    // Reached when p lies beyond the last stop.
    return stops.back().color;
}

}  // namespace

TEST(SR_Color, OperationsKeepTheirScalesAndOrder) {
    // The bytes come in as red, green, blue, alpha and the expected colours are written blue
    // first. Alpha is 51 / 255 = 0.2, so premultiplying gives green 128 * 0.2 = 25.6 and red 255 *
    // 0.2 = 51.
    const std::uint8_t rgba[4] = {255, 128, 0, 51};
    expectColor(SR_Color::FromBytes(rgba), {0, 128, 255, 0.2f});
    expectColor(SR_Color::FromBytesPremultiplied(rgba), {0, 25.6f, 51, 0.2f});
    expectColor(SR_Color::FromFloatsPremultiplied(100, 50, 20, 0.5f), {10, 25, 50, 0.5f});
    // Already premultiplied, so compositing adds the background times 1 - 0.5 without scaling this
    // colour again: blue is 50 + 0.5 * 200 = 150, and over white each channel is 50 + 0.5 * 255 =
    // 177.5.
    const SR_Color half{50, 50, 50, 0.5f};
    expectColor(half.Over({200, 100, 0, 1.0f}), {150, 100, 50, 1.0f});
    expectColor(half.OverBackground(255, 255, 255), {177.5f, 177.5f, 177.5f, 1.0f});
}

TEST(SR_GradientShader, ThreeStopsInterpolateBetweenNeighbours) {
    // Position 0.25 is halfway from the first stop to the second, so blue is (0 + 100) / 2 = 50,
    // green 150 and red 100. The y of 7 must not matter to a linear gradient, and positions
    // outside 0..1 take the nearest end stop.
    const std::vector<SR_GradientStop> stops{stop(0.0f, 0, 100, 200), stop(0.5f, 100, 200, 0), stop(1.0f, 50, 50, 50)};
    SR_GradientShaderMultiple shader(kTextureIdentity, kIdentity, stops, false);
    EXPECT_FALSE(shader.IsTranslucent());
    expectColor(shade(shader, 0.25, 7.0), {50, 150, 100, 1.0f});
    expectColor(shade(shader, -3.0, 0.0), {0, 100, 200, 1.0f});
    expectColor(shade(shader, 9.0, 0.0), {50, 50, 50, 1.0f});
}

TEST(SR_GradientShader, TreeLookupAgreesWithAWalkOverTheStops) {
    // A fixed seed gives the engine the same sequence on every run, so a failing count and
    // position can be met again.
    std::mt19937 random(12);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int count = 3; count <= 17; ++count) {
        std::vector<SR_GradientStop> stops;
        float position = -0.3f;
        for (int i = 0; i < count; ++i) {
            // Each step is at least 0.02, so positions rise strictly and no two stops coincide. It
            // is at most 0.22, so even 17 stops end at or below -0.3 + 17 * 0.22 = 3.44, and the
            // samples drawn from -0.5 to 3.5 can fall before the first stop and past the last.
            position += 0.02f + unit(random) * 0.2f;
            stops.push_back(stop(position, 255 * unit(random), 255 * unit(random), 255 * unit(random), unit(random)));
        }
        SR_GradientShaderMultiple shader(kTextureIdentity, kIdentity, stops, false);
        for (int k = 0; k < 200; ++k) {
            const float p = -0.5f + 4.0f * unit(random);
            SCOPED_TRACE(testing::Message() << count << " stops at " << p);
            // Lookup must return colours not yet multiplied by alpha, as the reference does. The
            // tolerance is wider than the default because a gap of 0.02 can hold a change of 255:
            // at that slope a rounding of 2e-7 in p already moves a channel by about 0.003.
            expectColor(shader.Lookup(p), referenceLookup(stops, p), 0.01f);
        }
        // Exactly on a stop the tree may go to either side, and both neighbouring intervals must
        // give the stop's own colour there.
        for (const SR_GradientStop& s : stops) expectColor(shader.Lookup(s.position), s.color, 0.01f);
    }
}

TEST(SR_GradientShader, RadialGradientsUseTheDistanceFromTheOrigin) {
    // Point (3, 4) is at distance 5, the last stop, and the origin lies before the first stop at
    // 0.2, so it takes that stop's colour. Distance 2.6 is halfway, (2.6 - 0.2) / 4.8 = 0.5, which
    // gives blue 60 between 10 and 110.
    const std::vector<SR_GradientStop> stops{stop(0.2f, 10, 20, 30), stop(5.0f, 110, 120, 130)};
    SR_GradientShaderDual shader(kTextureIdentity, kIdentity, stops, true);
    expectColor(shade(shader, 0.0, 0.0), {10, 20, 30, 1.0f});
    expectColor(shade(shader, 3.0, 4.0), {110, 120, 130, 1.0f});
    // Reversed stop order gives the same gradient.
    const std::vector<SR_GradientStop> reversed{stops[1], stops[0]};
    SR_GradientShaderDual other(kTextureIdentity, kIdentity, reversed, true);
    expectColor(shade(other, 0.0, 2.6), {60, 70, 80, 1.0f});
    expectColor(shade(shader, 2.6, 0.0), {60, 70, 80, 1.0f});
}

TEST(SR_GradientShader, FewerThanTwoStopsPaintOneColourOrNothing) {
    // The single colour comes out premultiplied, 10 * 0.5 = 5 for blue, both at its own position
    // 0.3 and far to either side. With no stops at all Create must still return a usable shader,
    // one that paints the zero colour.
    const std::vector<SR_GradientStop> one{stop(0.3f, 10, 20, 30, 0.5f)};
    auto single = SR_GradientShader::Create(kTextureIdentity, kIdentity, one, false);
    ASSERT_TRUE(single->IsConstant());
    EXPECT_TRUE(single->IsTranslucent());
    for (double x : {-10.0, 0.3, 10.0}) expectColor(shade(*single, x, x), {5, 10, 15, 0.5f});
    auto none = SR_GradientShader::Create(kTextureIdentity, kIdentity, {}, false);
    expectColor(shade(*none, 1.0, 1.0), SR_Color::Zero());
    const std::vector<SR_GradientStop> two{stop(0.0f, 0, 0, 0), stop(1.0f, 100, 100, 100)};
    EXPECT_NE(dynamic_cast<SR_GradientShaderDual*>(SR_GradientShader::Create(kTextureIdentity, kIdentity, two, false).get()), nullptr);
}

TEST(SR_GradientShader, EqualPositionsSplitWithoutDividing) {
    // Equal positions count as a pair in reversed order, so the second stop's 200 lies below 0.5
    // and the first stop's 0 above it.
    const std::vector<SR_GradientStop> stops{stop(0.5f, 0, 0, 0), stop(0.5f, 200, 200, 200)};
    SR_GradientShaderDual shader(kTextureIdentity, kIdentity, stops, false);
    expectColor(shade(shader, 0.4, 0.0), {200, 200, 200, 1.0f});  // the second stop starts when not above
    expectColor(shade(shader, 0.6, 0.0), {0, 0, 0, 1.0f});
    const std::vector<SR_GradientStop> multiple{stop(0.0f, 0, 0, 0), stop(0.5f, 10, 10, 10), stop(0.5f, 90, 90, 90),
                                                stop(1.0f, 100, 100, 100)};
    SR_GradientShaderMultiple tree(kTextureIdentity, kIdentity, multiple, false);
    const SR_Color atSeam = shade(tree, 0.5, 0.0);
    // Either stop may answer at the seam, so both values are accepted. They are compared exactly,
    // because a division by the empty gap would give a NaN or an infinity, which equals neither.
    EXPECT_TRUE(atSeam.red == 10.0f || atSeam.red == 90.0f) << atSeam.red;
}

TEST(SR_GradientShader, TranslucencyFollowsStopsAndColourTransforms) {
    const std::vector<SR_GradientStop> opaque{stop(0.0f, 0, 0, 0), stop(1.0f, 255, 255, 255)};
    // One stop just under full alpha, here 0.999 in the middle, is enough to make the whole
    // gradient translucent.
    const std::vector<SR_GradientStop> almost{stop(0.0f, 0, 0, 0), stop(0.5f, 1, 1, 1, 0.999f), stop(1.0f, 255, 255, 255)};
    EXPECT_FALSE(SR_GradientShaderDual(kTextureIdentity, kIdentity, opaque, false).IsTranslucent());
    EXPECT_TRUE(SR_GradientShaderMultiple(kTextureIdentity, kIdentity, almost, false).IsTranslucent());
    SR_GradientShaderDual shader(kTextureIdentity, kIdentity, opaque, false);
    // Only the alpha parts of the transform count: scaling the colours or adding to a channel
    // while alpha stays at 1 leaves the shader opaque.
    shader.SetColorMultiplier(0.5f, 0.5f, 0.5f, 1.0f);
    shader.SetColorOffset(10.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_FALSE(shader.IsTranslucent());
    shader.SetColorMultiplier(1.0f, 1.0f, 1.0f, 0.5f);
    EXPECT_TRUE(shader.IsTranslucent());
    shader.SetColorMultiplier(1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_TRUE(shader.IsTranslucent());  // never cleared
    SR_GradientShaderDual offset(kTextureIdentity, kIdentity, opaque, false);
    offset.SetColorOffset(0.0f, 0.0f, 0.0f, -0.1f);
    EXPECT_TRUE(offset.IsTranslucent());
}

TEST(SR_GradientShader, ColourTransformsPremultiplyBelowFullAlphaOnly) {
    const std::vector<SR_GradientStop> stops{stop(0.0f, 100, 100, 100, 0.5f), stop(1.0f, 100, 100, 100, 0.5f)};
    struct Case {
        float alphaMultiplier;
        float alphaOffset;
        SR_Color expected;
    };
    // Colour channels: 100 * 2 + 4 (blue), 100 * 1 + 0 (green), 100 * 0.5 - 10 (red).
    const Case cases[] = {
        {2.0f, 0.0f, {204, 100, 40, 1.0f}},         // exactly 1: not multiplied by alpha
        {1.5f, 0.0f, {153, 75, 30, 0.75f}},         // below 1: multiplied
        {1.0f, 0.7f, {204, 100, 40, 1.0f}},         // above 1: clamped to the opaque branch
        {1.0f, -0.5f, {0, 0, 0, 0}},                // zero: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alphaMultiplier);
        SR_GradientShaderDual shader(kTextureIdentity, kIdentity, stops, false);
        // The transform arguments run red, green, blue, alpha, the reverse of the colour order in
        // SR_Color, so the 0.5 here halves red and the 2 doubles blue. The stops' alpha of 0.5 is
        // transformed first and then decides the branch: 0.5 * 1.5 = 0.75 turns blue 204 into 153,
        // while 0.5 + 0.7 = 1.2 is clamped to 1 and leaves 204.
        shader.SetColorMultiplier(0.5f, 1.0f, 2.0f, c.alphaMultiplier);
        shader.SetColorOffset(-10.0f, 0.0f, 4.0f, c.alphaOffset);
        expectColor(shade(shader, 0.5, 0.0), c.expected);
    }
    // With no transform set, the same stops are still premultiplied: 100 * 0.5 = 50.
    SR_GradientShaderDual plain(kTextureIdentity, kIdentity, stops, false);
    expectColor(shade(plain, 0.5, 0.0), {50, 50, 50, 0.5f});
}

TEST(SR_GradientShader, TextureMatrixPlacesTheGradient) {
    // Device x 0..10 maps onto s 0..1 through a drawing scale of 0.5 and a texture scale of 0.2.
    SR_Matrix4d deviceToDrawing;
    deviceToDrawing.SetBasic(0, 0.5, 0.5, 1.0);
    const GR_Matrix2d drawingToTexture(0.2, 0.0, 0.0, 0.2, 0.0, 0.0);
    const std::vector<SR_GradientStop> stops{stop(0.0f, 0, 0, 0), stop(1.0f, 200, 100, 50)};
    // The texture matrix is passed first but applied last: device 3 becomes 1.5 in the drawing and
    // 0.3 on the gradient, so blue is 200 * 0.3 = 60.
    SR_GradientShaderDual shader(drawingToTexture, deviceToDrawing, stops, false);
    expectColor(shade(shader, 3.0, 99.0), {60, 30, 15, 1.0f});
}

// Gives each bitmap test an opaque 4 x 4 picture whose blue tells the column and whose green tells
// the row, so an expected colour names the pixel that was read. The cache is declared after the
// map and so is destroyed before it.
class SR_BitMapShaderTest : public BitmapCacheFixture {
protected:
    // The maps are made once the bitmap memory budget is installed.
    void SetUp() override {
        BitmapCacheFixture::SetUp();
        // 4 x 4 BGRA, pixel (x, y) = (10x, 10y, 0, 255).
        m_map = srTest::makeMap<BM_PixelBgra32>(4, 4, [](int x, int y) {
            return std::vector<std::uint8_t>{static_cast<std::uint8_t>(10 * x), static_cast<std::uint8_t>(10 * y), 0,
                                             255};
        });
    }

    std::unique_ptr<BM_PixelMap<BM_PixelBgra32>> m_map;
    SR_TextureCache m_cache;
};

TEST_F(SR_BitMapShaderTest, UntiledCoordinatesFromZeroToOneAreInside) {
    SR_BitMapShader shader(kTextureIdentity, kIdentity, {}, m_map.get(), false, false, m_cache);
    // The picture itself is opaque, but an untiled shader paints nothing outside it and so must
    // report itself translucent. Both ends of 0..1 belong to the picture: s = 1 would be column 4
    // and has to be held to column 3, hence blue 30.
    EXPECT_TRUE(shader.IsTranslucent());
    expectColor(shade(shader, 0.0, 0.0), {0, 30, 0, 1.0f});  // the image is read at (s, 1 - t)
    expectColor(shade(shader, 1.0, 1.0), {30, 0, 0, 1.0f});
    expectColor(shade(shader, 1.0001, 0.5), SR_Color::Zero());
    expectColor(shade(shader, 0.5, -0.0001), SR_Color::Zero());
}

TEST_F(SR_BitMapShaderTest, APixelIsShadedAtItsCorner) {
    SR_Matrix4d quarter;
    quarter.SetBasic(0, 0.25, 0.25, 1.0);
    SR_BitMapShader shader(kTextureIdentity, quarter, {}, m_map.get(), false, false, m_cache);
    // (3, 3) is s = t = 0.75: column 3, row trunc(0.25 * 4) = 1 (the centre would give row 0).
    expectColor(shade(shader, 3.0, 3.0), {30, 10, 0, 1.0f});
}

TEST_F(SR_BitMapShaderTest, TiledShadersRepeatThePicture) {
    SR_BitMapShader shader(kTextureIdentity, kIdentity, {}, m_map.get(), true, false, m_cache);
    // The negative coordinate matters: -0.25 must wrap to 0.75, while cutting the whole part off
    // towards zero would leave -0.25.
    expectColor(shade(shader, -0.25, 2.0), shade(shader, 0.75, 0.0));
    expectColor(shade(shader, 5.5, 3.9), shade(shader, 0.5, 0.9));
}

TEST_F(SR_BitMapShaderTest, SmoothShadersTakeTheirCopyFromTheFootprintAtTheOrigin) {
    // One device pixel steps half the picture, 2 of its 4 columns, so a copy reduced to 2 columns
    // matches the step.
    SR_Matrix4d half;
    half.SetBasic(0, 0.5, 0.5, 1.0);
    SR_BitMapShader reduced(kTextureIdentity, half, {}, m_map.get(), false, true, m_cache);
    EXPECT_FLOAT_EQ(reduced.GetFootprintU(), 0.5f);
    auto* filtered = dynamic_cast<SR_TextureFiltered*>(&reduced.GetTexture());
    ASSERT_NE(filtered, nullptr);
    EXPECT_EQ(filtered->GetCopyWidth(), 2);
    // Here a pixel steps 0.1 of the picture, or 0.4 of a column, so the full picture is sampled
    // and no reduced copy is wanted. At x = 5, s is 0.5 and the sample sits at 0.5 * 4 - 0.5 =
    // 1.5, which mixes blue 10 and 20 to 15.
    SR_BitMapShader magnified(kTextureIdentity, SR_Matrix4d(std::array<double, 16>{0.1, 0, 0, 0, 0, 0.1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}),
                              {}, m_map.get(), false, true, m_cache);
    EXPECT_EQ(dynamic_cast<SR_TextureFiltered*>(&magnified.GetTexture()), nullptr);
    // Between columns 1 and 2 of the full picture, on row 3 (t = 0).
    expectColor(shade(magnified, 5.0, 0.0), {15, 30, 0, 1.0f});
    // Colour transforms apply to samples, and the outside takes the offset too.
    magnified.SetColorOffset(0.0f, 0.0f, 5.0f, 0.0f);
    expectColor(shade(magnified, 5.0, 0.0), {20, 30, 0, 1.0f});
    // x = 50 is s = 5, well outside. The zero colour there gains blue 5 and alpha 0.5, and is then
    // premultiplied to blue 2.5.
    magnified.SetColorOffset(0.0f, 0.0f, 5.0f, 0.5f);
    expectColor(shade(magnified, 50.0, 0.0), {2.5f, 0, 0, 0.5f});
}

TEST_F(SR_BitMapShaderTest, GreyTexturesAreOpaque) {
    auto grey = srTest::makeGrey(2, 2, [](int, int) { return 7; });
    // Tiling is on because an untiled shader counts as translucent even over an opaque picture.
    SR_BitMapShader shader(kTextureIdentity, kIdentity, {nullptr, 3}, grey.get(), true, true, m_cache);
    EXPECT_FALSE(shader.IsTranslucent());
    SR_ConstantShader constant({1, 2, 3, 1.0f});
    EXPECT_FALSE(constant.IsTranslucent());
    EXPECT_TRUE(constant.IsConstant());
}

TEST(MMX_RenderSettings, TextureAntiAliasingIsOnForTheWholeRun) {
    EXPECT_TRUE(MMX_GetTextureAntiAliasing());
}

namespace {

// Every pixel of rows y0 .. y0 + rows - 1 from x0, span by span, against Shade pixel by pixel.
void expectSpansMatchPixels(SR_Shader& shader, std::int32_t x0, std::int32_t y0, std::int32_t width,
                            std::int32_t rows) {
    std::vector<SR_Color> span(static_cast<std::size_t>(width));
    for (std::int32_t y = y0; y < y0 + rows; ++y) {
        // The pair is closed before the pixels are compared, since shade opens one of its own on
        // the same shader.
        shader.Begin();
        shader.ShadeSpan(x0, y, width, span.data());
        shader.End();
        for (std::int32_t i = 0; i < width; ++i) {
            SCOPED_TRACE(testing::Message() << "pixel (" << x0 + i << ", " << y << ")");
            // The integer pixel goes in as its corner, without a half added, which is where a span
            // must sample too. The tolerance leaves room for a span that rounds differently from a
            // pixel worked out alone.
            expectColor(span[static_cast<std::size_t>(i)], shade(shader, x0 + i, y), 1e-2f);
        }
    }
}

SR_Matrix4d scaled(double scale) {
    SR_Matrix4d m;
    // For example, scaled(1.0 / 40.0) makes 40 device pixels one unit, so a row from x = -3 to 46
    // runs from -0.075 to 1.15 and passes both ends of 0..1.
    m.SetBasic(0, scale, scale, 1.0);
    return m;
}

// A rotation and scale, with perspective when w is set (the step along a row varies then);
// its offsets put no pixel corner exactly on the picture's edge.
SR_Matrix4d skewed(double w) {
    // Elements 12 and 13 are the offsets and element 3 feeds x into the divisor, which is 1 + w *
    // x. With w = 0.004 it goes from 0.948 at x = -13 to 2.356 at x = 339, so it never reaches
    // zero on the spans used here. With w = 0, integer pixels move the coordinates in steps of
    // 0.01, which the offsets' last digits keep off 0 and 1.
    return SR_Matrix4d(std::array<double, 16>{0.03, 0.02, 0, w, -0.02, 0.03, 0, 0, 0, 0, 1, 0, -0.4037, 0.1013, 0, 1});
}

}  // namespace

TEST(SR_GradientShader, SpansShadeAsEachPixelDoes) {
    const std::vector<SR_GradientStop> two{stop(0.2f, 250, 30, 10), stop(0.8f, 20, 90, 240, 0.5f)};
    const std::vector<SR_GradientStop> five{stop(0.0f, 255, 0, 0), stop(0.2f, 255, 255, 0), stop(0.45f, 0, 200, 60),
                                            stop(0.7f, 0, 40, 255, 0.25f), stop(1.0f, 120, 0, 120)};
    // Two stops at one position, which no pixel corner below lands on exactly: a hard edge.
    const std::vector<SR_GradientStop> edge{stop(0.1f, 255, 0, 0), stop(0.6125f, 0, 255, 0, 0.5f),
                                            stop(0.6125f, 0, 0, 255), stop(0.9f, 40, 40, 40)};
    const GR_Matrix2d rotated(0.8, 0.6, -0.6, 0.8, 0.1, -0.2);
    struct Case {
        const char* name;
        GR_Matrix2d toTexture;
        SR_Matrix4d toDrawing;
        bool radial;
        bool transform;
    };
    const Case cases[] = {
        {"linear, the same on every row", kTextureIdentity, scaled(1.0 / 40.0), false, false},
        {"linear, rotated", rotated, scaled(1.0 / 40.0), false, false},
        {"linear, skewed with perspective", kTextureIdentity, skewed(0.002), false, false},
        {"radial", GR_Matrix2d(1, 0, 0, 1, -0.5, -0.5), scaled(1.0 / 40.0), true, false},
        {"radial, skewed with perspective", kTextureIdentity, skewed(0.002), true, false},
        {"linear, colour transform", kTextureIdentity, scaled(1.0 / 40.0), false, true},
    };
    for (const Case& c : cases) {
        for (const std::vector<SR_GradientStop>* stops : {&two, &five, &edge}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << stops->size() << " stops");
            // One shader serves all the spans of a case, so whatever it keeps from the first rows
            // is still there for the later ones.
            std::unique_ptr<SR_Shader> shader = SR_GradientShader::Create(c.toTexture, c.toDrawing, *stops, c.radial);
            if (c.transform) {
                // An opaque stop ends at alpha 1 * 0.8 + 0.1 = 0.9, so with this transform even
                // the opaque stops must be premultiplied.
                shader->SetColorMultiplier(0.5f, 1.0f, 2.0f, 0.8f);
                shader->SetColorOffset(10.0f, 0.0f, -20.0f, 0.1f);
            }
            // The first span covers x = -3 to 46. Of the two that follow, 10 to 16 lies wholly
            // inside it, and 30 to 69 begins inside and ends well past it.
            expectSpansMatchPixels(*shader, -3, -2, 50, 3);
            // A span inside, then one reaching past the last: a kept row must not answer for them wrongly.
            expectSpansMatchPixels(*shader, 10, 5, 7, 1);
            expectSpansMatchPixels(*shader, 30, 6, 40, 1);
        }
    }
}

TEST_F(SR_BitMapShaderTest, SpansShadeAsEachPixelDoes) {
    // Translucent and read through a pixel reader rather than as BGRA bytes.
    const auto translucent = srTest::makeMap<BM_PixelRgba32>(5, 3, [](int x, int y) {
        // The values stay within a byte: at the far corner (4, 2) red is 160, blue 140 and alpha
        // 255 - 200 - 40 = 15. Only pixel (0, 0) is opaque.
        return std::vector<std::uint8_t>{static_cast<std::uint8_t>(40 * x), 90, static_cast<std::uint8_t>(70 * y),
                                         static_cast<std::uint8_t>(255 - 50 * x - 20 * y)};
    });
    const auto grey = srTest::makeGrey(3, 5, [](int x, int y) { return 30 * x + 40 * y; });
    SR_Matrix4d far = scaled(1.0 / 9.0);
    // Element 12 is the x offset. A double still resolves about 6e-8 at this size, enough for
    // steps of 1/9, but neighbouring floats there are 32 apart, so the whole part has to be
    // dropped before any narrowing to float.
    far[12] = 4.0e8;  // beyond what a row walk holds: pixel by pixel
    struct Case {
        const char* name;
        SR_Matrix4d toDrawing;
        bool tiled;
        bool smooth;
    };
    const Case cases[] = {
        {"nearest, untiled", scaled(1.0 / 9.0), false, false},
        {"nearest, tiled", scaled(1.0 / 9.0), true, false},
        {"bilinear, magnified and tiled", scaled(1.0 / 30.0), true, true},
        {"bilinear, reduced", scaled(0.6), true, true},
        {"nearest, skewed with perspective", skewed(0.004), true, false},
        {"bilinear, skewed, untiled", skewed(0.0), false, true},
        {"nearest, skewed and tiled", skewed(0.0), true, false},
        {"bilinear, skewed and tiled", skewed(0.0), true, true},
        {"bilinear, tiled, far from the origin", far, true, true},
    };
    const std::pair<const char*, const BM_Bitmap*> maps[] = {
        {"opaque BGRA", m_map.get()}, {"translucent RGBA", translucent.get()}, {"grey", grey.get()}};
    for (const auto& [mapName, map] : maps) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << mapName << ", " << c.name);
            // A cache of its own: textures found by key would carry an earlier case's tiling.
            SR_TextureCache cache;
            SR_BitMapShader shader(kTextureIdentity, c.toDrawing, {}, map, c.tiled, c.smooth, cache);
            expectSpansMatchPixels(shader, -12, -3, 64, 4);
            // Inside the first rows' span, then reaching past it: columns kept from a row must
            // not answer for pixels they do not hold.
            expectSpansMatchPixels(shader, -5, 7, 40, 2);
            expectSpansMatchPixels(shader, 30, 9, 50, 1);
            // Set on a shader that has already shaded rows, so nothing it kept may bring back the
            // old colours. Opaque samples now have alpha 0.8 and must come out premultiplied.
            shader.SetColorOffset(0.0f, 5.0f, 0.0f, -0.2f);
            expectSpansMatchPixels(shader, -5, 10, 40, 2);
        }
    }
}

namespace {

// A wholly covered pixel of a premultiplied colour as a row writer stores it: blue, green, red
// in memory order, each channel / 255 clamped onto 0..1, times 255 and truncated; the alpha
// byte 255 for an opaque colour.
std::array<int, 4> expectedStored(const SR_Color& c) {
    // For example 300 becomes 255, -5 becomes 0 and 12.4 becomes 12. The negated test also sends a
    // NaN to 0. Scaling down and back up in floats need not return v exactly, and the bytes are
    // compared without tolerance, so the operations must stay in the order the row writer uses.
    const auto level = [](float v) {
        v *= 1.0f / 255.0f;
        if (v >= 1.0f) return 255;
        if (!(v > 0.0f)) return 0;
        return static_cast<int>(v * 255.0f);
    };
    return {level(c.blue), level(c.green), level(c.red), c.alpha >= 1.0f ? 255 : 0};
}

// Rows y0 .. y0 + rows - 1 from x0 as stored spans against the float spans: the pixels a row
// writer would store from those floats, exactly, when every colour of the span is opaque;
// otherwise the span is refused, the scratch colours are the float spans' and, for a shader
// that is not translucent, the pixels are left as they were.
// floatsFirst: which of the two the shader is asked for first on each row, so that rows kept
// by one path never answer for the other.
void expectStoredMatchFloats(SR_Shader& shader, std::int32_t x0, std::int32_t y0, std::int32_t width,
                             std::int32_t rows, bool floatsFirst) {
    // An opaque stored pixel has 255 as its last byte in memory, while this pattern has 0xDE or
    // 0xEF there, depending on byte order. A written pixel can therefore not be taken for an
    // untouched one.
    constexpr std::uint32_t kUnwritten = 0xDEADBEEFu;
    std::vector<SR_Color> floats(static_cast<std::size_t>(width));
    std::vector<SR_Color> scratch(static_cast<std::size_t>(width));
    for (std::int32_t y = y0; y < y0 + rows; ++y) {
        // One pixel of room on either side shows a span writing past its ends.
        std::vector<std::uint32_t> words(static_cast<std::size_t>(width) + 2, kUnwritten);
        // Both kinds of span are asked for within one Begin/End pair, so the second call meets
        // whatever the first left behind for this very row.
        shader.Begin();
        if (floatsFirst) shader.ShadeSpan(x0, y, width, floats.data());
        const bool stored = shader.ShadeSpanStored(x0, y, width, scratch.data(), words.data() + 1);
        if (!floatsFirst) shader.ShadeSpan(x0, y, width, floats.data());
        shader.End();
        EXPECT_EQ(words.front(), kUnwritten);
        EXPECT_EQ(words.back(), kUnwritten);
        const bool opaque = std::all_of(floats.begin(), floats.end(), [](const SR_Color& c) { return c.alpha >= 1.0f; });
        // Whether a span is stored depends on the colours in that span and not on IsTranslucent: a
        // translucent shader must still store a stretch that happens to be opaque. A failed ASSERT
        // leaves only this helper, so the caller goes on with its next span.
        ASSERT_EQ(stored, opaque) << "row " << y;
        // A translucent shader may have written some pixels before it met one that is not opaque,
        // so its words are not checked after a refusal. The guard words on either side are checked
        // above in every case.
        if (!stored && !shader.IsTranslucent())
            EXPECT_TRUE(std::all_of(words.begin(), words.end(), [](std::uint32_t w) { return w == kUnwritten; }));
        for (std::int32_t i = 0; i < width; ++i) {
            const SR_Color& c = floats[static_cast<std::size_t>(i)];
            if (!stored) {
                const SR_Color& s = scratch[static_cast<std::size_t>(i)];
                // Compared exactly, because after a refusal the caller goes on with the scratch
                // colours and they must be the same as an ordinary float span's.
                ASSERT_TRUE(s.blue == c.blue && s.green == c.green && s.red == c.red && s.alpha == c.alpha)
                    << "pixel (" << x0 + i << ", " << y << "): a refused span leaves the float colours";
                continue;
            }
            std::uint8_t bytes[4];
            // Copying the word out gives the bytes in memory order on any machine. The index is
            // one higher because the first word is the guard.
            std::memcpy(bytes, &words[static_cast<std::size_t>(i) + 1], sizeof bytes);
            const std::array<int, 4> actual{bytes[0], bytes[1], bytes[2], bytes[3]};
            ASSERT_EQ(actual, expectedStored(c)) << "pixel (" << x0 + i << ", " << y << "), float colour " << c.blue
                                                 << ", " << c.green << ", " << c.red << ", " << c.alpha;
        }
    }
}

// Spans of one shader that meet its kept rows: a wide span, a span inside it, one reaching
// past it, a few rows down each, first one path first, then the other.
void expectStoredMatchFloatsAlongRows(SR_Shader& shader) {
    // The same shader goes through both rounds, so the second one also meets rows kept from the
    // first. The spans cover x = -13 to 287, 10 to 16, 250 to 339 and the single pixel 3. Their
    // widths of 301, 7 and 1 are odd, so a loop taking pixels in groups has to deal with a
    // remainder.
    for (const bool floatsFirst : {false, true}) {
        SCOPED_TRACE(floatsFirst ? "floats first" : "stored first");
        expectStoredMatchFloats(shader, -13, -3, 301, 3, floatsFirst);
        expectStoredMatchFloats(shader, 10, 5, 7, 2, floatsFirst);
        expectStoredMatchFloats(shader, 250, 8, 90, 2, floatsFirst);
        expectStoredMatchFloats(shader, 3, 11, 1, 1, floatsFirst);
    }
}

}  // namespace

TEST(SR_GradientShader, StoredSpansAreTheFloatSpansAsRowsStoreThem) {
    const std::vector<SR_GradientStop> two{stop(0.1f, 250, 30, 10), stop(0.9f, 20, 90, 240)};
    const std::vector<SR_GradientStop> five{stop(0.0f, 255, 0, 0), stop(0.2f, 255, 255, 0), stop(0.45f, 0, 200, 60),
                                            stop(0.7f, 0, 40, 255), stop(1.0f, 120, 0, 120)};
    // Alpha reaches 1 only at position 0.5, so on the linear gradients a row of several pixels
    // must be refused as a whole even when one opaque pixel lies among them.
    const std::vector<SR_GradientStop> translucent{stop(0.2f, 250, 30, 10, 0.3f), stop(0.5f, 0, 255, 0),
                                                   stop(0.8f, 20, 90, 240, 0.0f)};
    const GR_Matrix2d rotated(0.8, -0.6, 0.6, 0.8, 0.0, 0.0);
    struct Case {
        const char* name;
        GR_Matrix2d toTexture;
        SR_Matrix4d toDrawing;
        bool radial;
        bool transform;
    };
    const Case cases[] = {
        {"linear, the same on every row", kTextureIdentity, scaled(1.0 / 300.0), false, false},
        {"linear, rotated", rotated, scaled(1.0 / 300.0), false, false},
        {"linear, skewed with perspective", kTextureIdentity, skewed(0.002), false, false},
        {"radial", GR_Matrix2d(1, 0, 0, 1, -0.5, -0.5), scaled(1.0 / 200.0), true, false},
        {"linear, colour transform", kTextureIdentity, scaled(1.0 / 300.0), false, true},
        {"radial, colour transform", GR_Matrix2d(1, 0, 0, 1, -0.5, -0.5), scaled(1.0 / 200.0), true, true},
    };
    for (const Case& c : cases) {
        for (const std::vector<SR_GradientStop>* stops : {&two, &five, &translucent}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << stops->size() << " stops");
            std::unique_ptr<SR_Shader> shader = SR_GradientShader::Create(c.toTexture, c.toDrawing, *stops, c.radial);
            if (c.transform) {
                // Channels pushed past both ends of their scale: the stored bytes clamp them.
                shader->SetColorMultiplier(0.5f, 1.5f, 2.0f, 0.8f);
                shader->SetColorOffset(10.0f, 0.0f, -60.0f, 0.1f);
            }
            expectStoredMatchFloatsAlongRows(*shader);
        }
    }
}

TEST(SR_ConstantShader, StoredSpansRepeatTheColourAsRowsStoreIt) {
    // Only the first and last colours are opaque and get stored, 12.4 as 12, 300 as 255 and -5 as
    // 0. The two between them must be refused, yet still fill the scratch colours.
    for (const SR_Color& color : {SR_Color::Opaque(12.4f, 200.5f, 255.0f), SR_Color{20.0f, 0.4f, 60.0f, 0.25f},
                                  SR_Color::Zero(), SR_Color{300.0f, -5.0f, 100.0f, 1.0f}}) {
        SR_ConstantShader shader(color);
        expectStoredMatchFloats(shader, 5, 0, 9, 1, false);
    }
}

TEST_F(SR_BitMapShaderTest, StoredSpansAreTheFloatSpansAsRowsStoreThem) {
    const auto translucent = srTest::makeMap<BM_PixelRgba32>(5, 3, [](int x, int y) {
        return std::vector<std::uint8_t>{static_cast<std::uint8_t>(40 * x), 90, static_cast<std::uint8_t>(70 * y),
                                         static_cast<std::uint8_t>(255 - 50 * x - 20 * y)};
    });
    const auto grey = srTest::makeGrey(3, 5, [](int x, int y) { return 30 * x + 40 * y; });
    struct Case {
        const char* name;
        SR_Matrix4d toDrawing;
        bool tiled;
        bool smooth;
        bool transform;
    };
    const Case cases[] = {
        {"nearest, tiled", scaled(1.0 / 9.0), true, false, false},
        {"nearest, untiled", scaled(1.0 / 9.0), false, false, false},
        {"bilinear, magnified and tiled", scaled(1.0 / 30.0), true, true, false},
        {"bilinear, reduced and tiled", scaled(0.6), true, true, false},
        {"bilinear, untiled", scaled(1.0 / 30.0), false, true, false},
        {"nearest, skewed and tiled", skewed(0.0), true, false, false},
        {"bilinear, skewed and tiled", skewed(0.0), true, true, false},
        {"bilinear, skewed with perspective", skewed(0.004), true, true, false},
        {"nearest, tiled, colour transform", scaled(1.0 / 9.0), true, false, true},
        {"bilinear, tiled, colour transform", scaled(1.0 / 30.0), true, true, true},
    };
    const std::pair<const char*, const BM_Bitmap*> maps[] = {
        {"opaque BGRA", m_map.get()}, {"translucent RGBA", translucent.get()}, {"grey", grey.get()}};
    for (const auto& [mapName, map] : maps) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << mapName << ", " << c.name);
            SR_TextureCache cache;
            SR_BitMapShader shader(kTextureIdentity, c.toDrawing, {}, map, c.tiled, c.smooth, cache);
            if (c.transform) {
                shader.SetColorMultiplier(1.5f, 0.5f, 1.0f, 0.7f);
                shader.SetColorOffset(0.0f, 5.0f, -30.0f, 0.1f);
            }
            // The untiled bilinear case shows both outcomes with an opaque map: at 1/30 the wide
            // span starts at x = -13, outside the picture, and must be refused, while the span
            // from 10 to 16 on rows 5 and 6 covers s = 0.33 to 0.53, where the samples are opaque.
            expectStoredMatchFloatsAlongRows(shader);
        }
    }
}
