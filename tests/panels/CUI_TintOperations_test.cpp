/*
 * Checks the arithmetic that tints single colours, then its use on a whole palette. An RGB tint
 * adds scaled offsets to the channels, an HSV tint shifts hue, saturation and value, and a blend
 * mixes toward a second colour by percentage. On a palette a call reads its source colours from a
 * separate copy and writes to the live palette, so repeated calls do not add up. It changes the
 * current style only, pairs gradient stops by key and leaves textures alone.
 */
#include "tests/panels/PaletteTestSupport.h"

#include "panels/palette/CUI_TintOperations.h"

#include "color/CM_Color.h"
#include "color/CM_Texture.h"

#include "bitmap/BM_PixelMap.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include "tests/bitmap/BitmapCacheFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

CUI_TintParameters rgb(std::int32_t r, std::int32_t g, std::int32_t b, float amount, std::int32_t alpha = 0) {
    CUI_TintParameters p;
    p.mode = CUI_TintParameters::Mode::kRgb;
    p.redOffset = r;
    p.greenOffset = g;
    p.blueOffset = b;
    p.alphaOffset = alpha;
    p.amount = amount;
    return p;
}

CUI_TintParameters hsv(float h, float s, float v, float amount = 1.0f) {
    CUI_TintParameters p;
    p.mode = CUI_TintParameters::Mode::kHsv;
    p.hueOffset = h;
    p.saturationOffset = s;
    p.valueOffset = v;
    p.amount = amount;
    return p;
}

void expectNear(CM_ColorRGBA actual, CM_ColorRGBA expected) {
    // The channels promote to int, so the difference may be negative. One step of slack covers
    // rounding on the way through HSV; alpha takes no part in that and has to match exactly.
    EXPECT_LE(std::abs(actual.r - expected.r), 1);
    EXPECT_LE(std::abs(actual.g - expected.g), 1);
    EXPECT_LE(std::abs(actual.b - expected.b), 1);
    EXPECT_EQ(actual.a, expected.a);
}

}  // namespace

TEST(CUI_TintOperations, RgbOffsetsScaleCutAndClampEachChannel) {
    struct Case {
        CUI_TintParameters parameters;
        CM_ColorRGBA in;
        CM_ColorRGBA out;
    };
    // 100 * 0.5 adds 50: 200 becomes 250 and 240 stops at 255. The fraction is cut from the sum:
    // 10 + 1.5 gives 11, and 10 - 1.5 = 8.5 gives 8.
    const Case cases[] = {
        {rgb(100, 0, 0, 0.5f), {200, 10, 20, 255}, {250, 10, 20, 255}},
        {rgb(100, 0, 0, 0.5f), {240, 10, 20, 255}, {255, 10, 20, 255}},
        {rgb(-300, -300, -300, 1.0f, -300), {200, 0, 255, 128}, {0, 0, 0, 0}},
        {rgb(3, -3, 1, 0.5f, 1), {10, 10, 10, 10}, {11, 8, 10, 10}},  // 1.5 and -1.5 cut toward zero
        {rgb(0, 0, 0, 1.0f), {13, 200, 77, 90}, {13, 200, 77, 90}},
        {rgb(50, 50, 50, 0.0f), {13, 200, 77, 90}, {13, 200, 77, 90}},
    };
    for (const Case& c : cases) EXPECT_EQ(CUI_TintOffsetColor(c.parameters, c.in), c.out);
}

TEST(CUI_TintOperations, HuesWrapIntoAFullTurnAndZeroHsvOffsetsKeepTheColour) {
    struct HueCase {
        float hue;
        float offset;
        float expected;
    };
    // 380 wraps to 20 and -20 to 340. In these cases a shifted hue comes out in whole degrees,
    // 360.1 as 0, while offset 0 returns 123.4 as it is. Inputs a hair above and below 10 must
    // both land on 340.
    const HueCase hues[] = {{350, 30, 20}, {10, -30, 340}, {350, 10, 0}, {359.6f, 0.5f, 0}, {0, 720, 0},
                            {10.000002f, -30, 340}, {9.999998f, -30, 340}, {123.4f, 0, 123.4f}};
    for (const HueCase& c : hues) EXPECT_EQ(CUI_OffsetHue(c.hue, c.offset), c.expected) << c.hue << " + " << c.offset;

    // Pure red has hue 0 exactly.
    expectNear(CUI_TintOffsetColor(hsv(20, 0, 0), {255, 0, 0, 255}), {255, 85, 0, 255});
    expectNear(CUI_TintOffsetColor(hsv(-30, 0, 0), {255, 0, 0, 255}), {255, 0, 127, 255});
    // Saturation and value stay within 0..1.
    const CM_ColorRGBA pinkish{255, 51, 51, 255};  // saturation 0.8
    // 0.8 + 0.5 is held at 1, which is pure red.
    expectNear(CUI_TintOffsetColor(hsv(0, 0.5f, 0), pinkish), {255, 0, 0, 255});
    expectNear(CUI_TintOffsetColor(hsv(0, 0, -2), pinkish), {0, 0, 0, 255});
    // A neutral tint changes nothing, whatever the colour.
    for (const CM_ColorRGBA color : {CM_ColorRGBA{13, 200, 77, 90}, CM_ColorRGBA{1, 2, 3, 4}, CM_ColorRGBA{250, 251, 7, 255}}) {
        // Compared exactly, without the slack of expectNear: a trip through HSV could move a
        // channel by one, so a neutral tint must give back the input itself. An amount of 0 is
        // neutral whatever the offsets.
        EXPECT_EQ(CUI_TintOffsetColor(hsv(0, 0, 0), color), color);
        EXPECT_EQ(CUI_TintOffsetColor(hsv(40, 0.3f, 0.2f, 0.0f), color), color);
    }
}

TEST(CUI_TintOperations, BlendMixesEachChannelAlphaIncluded) {
    EXPECT_EQ(CUI_BlendChannel(255, 0, 50), 127);
    EXPECT_EQ(CUI_BlendChannel(77, 200, 0), 77);
    EXPECT_EQ(CUI_BlendChannel(77, 200, 100), 200);
    EXPECT_EQ(CUI_BlendChannel(255, 255, 50), 254);  // each half cut on its own
    // Percentages outside 0..100 must still give a channel within 0..255.
    EXPECT_EQ(CUI_BlendChannel(255, 255, 150), 255);
    EXPECT_EQ(CUI_BlendChannel(0, 255, -50), 0);
}

class CUI_TintPaletteTest : public BitmapCacheFixture {
protected:
    void SetUp() override {
        BitmapCacheFixture::SetUp();
        m_live = MakePalette(u"P", UT_UniqueId::New(), 0, {{u"A", m_a}, {u"B", m_b}});
        CM_Color::Stops gradient{{0.0, {100, 0, 0, 255}}, {1.0, {0, 0, 100, 200}}};
        // Keys 4 and 9 differ from the indices 0 and 1, so a mix-up of key and index shows.
        gradient[0].key = 4;
        gradient[1].key = 9;
        AddColor(*m_live, u"g", UT_UniqueId::New(), CM_Color::kLinear, {{m_a, gradient}, {m_b, gradient}});
        auto map = std::make_unique<BM_PixelMap<BM_PixelRgba32>>(2, 2);
        m_live->AppendColor(std::make_unique<CM_Texture>(m_a, u"t", std::move(map), false));
        AddSolid(*m_live, u"s", {10, 20, 30, 255});
        // Taken last, so the copy has all three entries: gradient 0, texture 1, solid 2.
        m_copy = CopyThroughArchive(*m_live);
    }

    const UT_UniqueId m_a = UT_UniqueId::New();
    const UT_UniqueId m_b = UT_UniqueId::New();
    std::unique_ptr<CM_Palette> m_live;
    std::unique_ptr<CM_Palette> m_copy;
};

namespace {

// The cast to a reference throws on an entry that is no CM_Color, such as the texture at index 1.
const CM_Color& colorAt(const CM_Palette& palette, std::size_t i) { return dynamic_cast<const CM_Color&>(*palette.GetColor(i)); }

}  // namespace

TEST_F(CUI_TintPaletteTest, EveryCallStartsFromTheCopyAndTouchesTheCurrentStyleAlone) {
    const auto& texture = dynamic_cast<const CM_Texture&>(*m_live->GetColor(1));
    const CM_Texture::VersionMap textureBefore = texture.GetVersions();
    CUI_ApplyTintOffset(*m_live, *m_copy, rgb(100, 0, 0, 0.5f));
    CUI_ApplyTintOffset(*m_live, *m_copy, rgb(100, 0, 0, 0.5f));  // the same again: no accumulation
    const auto stops = colorAt(*m_live, 0).GetGradientStops(m_a);
    ASSERT_EQ(stops.size(), 2u);
    // 100 + 50 = 150 after both calls; tinting the tinted colour would have reached 200.
    EXPECT_EQ(stops[0].color, (CM_ColorRGBA{150, 0, 0, 255}));
    EXPECT_EQ(stops[1].color, (CM_ColorRGBA{50, 0, 100, 200}));
    EXPECT_EQ(stops[0].key, 4);
    EXPECT_EQ(stops[1].key, 9);
    EXPECT_EQ(colorAt(*m_live, 2).GetColorValue(m_a), (CM_ColorRGBA{60, 20, 30, 255}));
    // The other style is untouched.
    EXPECT_EQ(colorAt(*m_live, 0).GetGradientStops(m_b)[0].color, (CM_ColorRGBA{100, 0, 0, 255}));
    EXPECT_EQ(colorAt(*m_live, 2).GetColorValue(m_b), (CM_ColorRGBA{10, 20, 30, 255}));

    CUI_BlendParameters blend;
    blend.color = {0, 0, 0, 0};
    blend.percentage = 50;
    // Blends from the copy, not from the tint above: red is 100 * 0.5 = 50, where the tinted 150
    // would give 75.
    CUI_ApplyTintBlend(*m_live, *m_copy, blend);
    EXPECT_EQ(colorAt(*m_live, 0).GetGradientStops(m_a)[0].color, (CM_ColorRGBA{50, 0, 0, 127}));
    EXPECT_EQ(colorAt(*m_live, 2).GetColorValue(m_a), (CM_ColorRGBA{5, 10, 15, 127}));
    EXPECT_EQ(colorAt(*m_live, 2).GetColorValue(m_b), (CM_ColorRGBA{10, 20, 30, 255}));
    EXPECT_EQ(texture.GetVersions(), textureBefore);
}

TEST_F(CUI_TintPaletteTest, StopsPairByKeyWhenTheLiveOrderDiffers) {
    // The live gradient's first stop moved past the second: the keys still pair the colours.
    auto& live = dynamic_cast<CM_Color&>(*m_live->GetColor(0));
    CM_GradientData moved = live.GetStopByKey(m_a, 4);
    moved.position = 1.0;
    live.ReplaceGradientStop(m_a, moved);
    CUI_ApplyTintOffset(*m_live, *m_copy, rgb(0, 0, 10, 1.0f));
    // Pairing by order could hand key 4 the colour that belongs to key 9.
    EXPECT_EQ(live.GetStopByKey(m_a, 4).color, (CM_ColorRGBA{100, 0, 10, 255}));
    EXPECT_EQ(live.GetStopByKey(m_a, 9).color, (CM_ColorRGBA{0, 0, 110, 200}));
    // Only the colour comes from the copy; its position 0.0 for this stop must not undo the move.
    EXPECT_EQ(live.GetStopByKey(m_a, 4).position, 1.0);
}
