#include "platform/UT_ColorConversion.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr float kColorTolerance = 1e-5f;

struct Hsv {
    float h, s, v;
};

void expectHsv(std::uint32_t rgb, Hsv expected) {
    float h = -1.0f, s = -1.0f, v = -1.0f;
    UT_RGBToHSV(rgb, h, s, v);
    EXPECT_NEAR(h, expected.h, kColorTolerance) << std::hex << rgb;
    EXPECT_NEAR(s, expected.s, kColorTolerance) << std::hex << rgb;
    EXPECT_NEAR(v, expected.v, kColorTolerance) << std::hex << rgb;
}

}  // namespace

TEST(UT_ColorConversion, HsvToRgbGivesTheReferenceColours) {
    struct Case {
        float h, s, v;
        std::uint32_t rgb;
    };
    const Case cases[] = {
        {0, 1, 1, 0x0000FF},       // red, in the low byte
        {120, 1, 1, 0x00FF00},     // green
        {240, 1, 1, 0xFF0000},     // blue
        {360, 1, 1, 0x0000FF},     // a full turn is red again
        {60, 1, 1, 0x00FFFF},      // yellow
        {30, 1, 1, 0x007FFF},      // t = 0.5 truncates to 127
        {0, 0, 0.5f, 0x7F7F7F},    // 0.5 x 255.99609375 = 127.998 truncates to 127
        {0, 0, 1, 0xFFFFFF},
        {0, 0, 0, 0x000000},
        {-61, 1, 1, 0x000000},     // sector -1: black
        {420, 1, 1, 0x000000},     // sector 7: black
    };
    for (const Case& c : cases)
        EXPECT_EQ(UT_HSVToRGB(c.h, c.s, c.v), c.rgb) << c.h << " " << c.s << " " << c.v;
}

TEST(UT_ColorConversion, RgbToHsvGivesHueInDegreesAndGreysHueZero) {
    expectHsv(0x0000FF, {0, 1, 1});
    expectHsv(0xFF0000, {240, 1, 1});
    expectHsv(0x00FFFF, {60, 1, 1});
    expectHsv(0xFF00FF, {300, 1, 1});  // magenta: a negative hue gets 360 added
    expectHsv(0x000000, {0, 0, 0});
    expectHsv(0x808080, {0, 0, 128.0f / 255.0f});
}

TEST(UT_ColorConversion, RgbToHslOfGreysAndSaturatedColours) {
    float h = -1.0f, s = -1.0f, l = -1.0f;
    UT_RGBToHSL(0x404040, h, s, l);
    EXPECT_EQ(h, 0.0f);
    EXPECT_EQ(s, 0.0f);
    EXPECT_NEAR(l, 64.0f / 255.0f, kColorTolerance);
    UT_RGBToHSL(0x0000FF, h, s, l);
    EXPECT_NEAR(h, 0.0f, kColorTolerance);
    EXPECT_NEAR(s, 1.0f, kColorTolerance);
    EXPECT_NEAR(l, 0.5f, kColorTolerance);
    // Light green (128, 255, 128): l above one half takes the second saturation formula.
    UT_RGBToHSL(0x80FF80, h, s, l);
    EXPECT_NEAR(h, 120.0f, kColorTolerance);
    EXPECT_NEAR(s, 1.0f, kColorTolerance);
    EXPECT_NEAR(l, (255.0f + 128.0f) / 510.0f, kColorTolerance);
}

TEST(UT_ColorConversion, HslToRgbGivesTheReferenceColours) {
    EXPECT_EQ(UT_HSLToRGB(0, 1, 0.5f), 0x0000FFu);
    EXPECT_EQ(UT_HSLToRGB(120, 1, 0.5f), 0x00FF00u);
    EXPECT_EQ(UT_HSLToRGB(240, 1, 0.5f), 0xFF0000u);
    EXPECT_EQ(UT_HSLToRGB(0, 0, 0.5f), 0x7F7F7Fu);
    EXPECT_EQ(UT_HSLChannel(0.0f, 1.0f, 390.0f), 0.5f);  // 390 - 360 = 30: halfway up
    EXPECT_EQ(UT_HSLChannel(0.0f, 1.0f, -330.0f), 0.5f);  // -330 + 360 = 30
    EXPECT_EQ(UT_HSLChannel(0.25f, 1.0f, 210.0f), 0.625f);  // halfway down from 180 to 240
}

TEST(UT_ColorConversion, ConvertingToHueModelsAndBackKeepsTheColour) {
    for (std::uint32_t rgb = 0; rgb < 0x1000000; rgb += 0x010307) {
        float a = 0, b = 0, c = 0;
        UT_RGBToHSV(rgb, a, b, c);
        EXPECT_EQ(UT_HSVToRGB(a, b, c), rgb) << std::hex << rgb;
        UT_RGBToHSL(rgb, a, b, c);
        EXPECT_EQ(UT_HSLToRGB(a, b, c), rgb) << std::hex << rgb;
    }
}

TEST(UT_ColorConversion, BlendTakesTheTopAlphaAndTruncatesEachProduct) {
    EXPECT_EQ(UT_BlendColors(0x112233, 0xFFAABBCC), 0xAABBCCu);  // alpha 255: the top colour
    EXPECT_EQ(UT_BlendColors(0xAA112233, 0x00AABBCC), 0x112233u);  // alpha 0: the base, top byte 0
    // Alpha 51 is one fifth: 200 / 5 + 100 x 4 / 5 = 40 + 80.
    EXPECT_EQ(UT_BlendColors(0x646464, 0x33C8C8C8), 0x787878u);
}

TEST(UT_ColorConversion, ContrastGreysOfDarkMidAndLightColours) {
    struct Case {
        std::uint32_t colour;
        UT_ContrastGreys greys;
    };
    const Case cases[] = {
        {0xFFFFFF, {0x000000, 0x666666}},  // v = 1: black, then 0 + 0.4 -> 102
        {0x000000, {0xFFFFFF, 0x999999}},  // v = 0: white, then 1 - 0.4 -> 153
        {0x808080, {0x000000, 0xFFFFFF}},  // v = 0.502: black and white
        {0x666666, {0x000000, 0xFFFFFF}},  // v = 102/255, as a float just above 0.4: mid
        {0x4D4D4D, {0xB2B2B2, 0x4C4C4C}},  // v = 0.302: 0.698 -> 178, 0.298 -> 76
        {0x0000FF, {0x000000, 0x666666}},  // pure red has value 1
    };
    for (const Case& c : cases) EXPECT_EQ(UT_GetContrastGreys(c.colour), c.greys) << std::hex << c.colour;
}
