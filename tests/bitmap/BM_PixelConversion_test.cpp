/*
 * Pins down the per-pixel conversion rules as exact values: 16-bit and 8-bit packed colours, grey
 * levels, sub-byte pixels and the trip through hue, saturation and value. Helpers turn the colour
 * structs into integer tuples, so one comparison covers the channels and a failure prints numbers.
 * Single cases fix where the bit fields lie and how rounding goes. Exhaustive or dense loops then
 * check that encoders undo decoders, exactly for packed colours and within an error bound for hue.
 */
#include "bitmap/BM_PixelConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace {

std::tuple<int, int, int, int> rgba(BM_PixelBgra32 c) { return {c.r, c.g, c.b, c.a}; }
std::tuple<int, int, int> hsv(BM_Hsv v) { return {v.h, v.s, v.v}; }

}  // namespace

TEST(BM_PixelConversion, SixteenBitDecodingShiftsFieldsWithoutRepeatingHighBits) {
    // Red sits in the low five bits, green in the next five, blue above them and alpha in bit 15.
    // A full field decodes to 31 << 3 = 248, not 255.
    EXPECT_EQ(rgba(BM_ColorFromBgra16(0x801F)), std::make_tuple(248, 0, 0, 255));
    EXPECT_EQ(rgba(BM_ColorFromBgra16(0x7FFF)), std::make_tuple(248, 248, 248, 0));
    EXPECT_EQ(rgba(BM_ColorFromBgra16(0x03E0)), std::make_tuple(0, 248, 0, 0));
    // Here alpha is bit 0 and red starts at bit 1, so 0x0843 holds 1 in each field and 1 << 3
    // gives 8.
    EXPECT_EQ(rgba(BM_ColorFromArgb16(0x0843)), std::make_tuple(8, 8, 8, 255));
    EXPECT_EQ(rgba(BM_ColorFromArgb16(0xF800)), std::make_tuple(0, 0, 248, 0));
}

TEST(BM_PixelConversion, SixteenBitEncodingKeepsTopBitsAndSetsAlphaFromSixteen) {
    EXPECT_EQ(BM_Bgra16FromColor(BM_MakeColor(7, 7, 7, 15)), 0x0000);
    EXPECT_EQ(BM_Bgra16FromColor(BM_MakeColor(7, 7, 7, 16)), 0x8000);
    EXPECT_EQ(BM_Argb16FromColor(BM_MakeColor(7, 7, 7, 15)), 0x0000);
    EXPECT_EQ(BM_Argb16FromColor(BM_MakeColor(7, 7, 7, 16)), 0x0001);
    // The fields are 0x56 >> 3 = 10, 0x34 >> 3 = 6 and 0x12 >> 3 = 2, so 2 << 10 | 6 << 5 | 10 =
    // 0x08CA, and alpha 16 adds 0x8000.
    EXPECT_EQ(BM_Bgra16FromColor(BM_MakeColor(0x56, 0x34, 0x12, 0x10)), 0x88CA);
    EXPECT_EQ(BM_Bgra16FromColor(BM_MakeColor(0x56, 0x34, 0x12, 0x0F)), 0x08CA);
    EXPECT_EQ(BM_Argb16FromColor(BM_MakeColor(8, 8, 8)), 0x0843);  // no alpha given: opaque
    EXPECT_EQ(BM_Bgra16FromArgb16(0x0843), 0x8421);
    EXPECT_EQ(BM_Argb16FromBgra16(0x8421), 0x0843);
    // The counter is wider than 16 bits because a 16-bit one would wrap to 0 and the loop would
    // not end. The direct word conversion must match the route through a full colour, where alpha
    // is 0 or 255 and so falls clearly on one side of 16.
    for (unsigned w = 0; w <= 0xFFFF; ++w) {
        const auto word = static_cast<std::uint16_t>(w);
        ASSERT_EQ(BM_Bgra16FromArgb16(word), BM_Bgra16FromColor(BM_ColorFromArgb16(word))) << w;
        ASSERT_EQ(BM_Argb16FromBgra16(word), BM_Argb16FromColor(BM_ColorFromBgra16(word))) << w;
    }
}

TEST(BM_PixelConversion, PackedColourByteDecodesAndEncodesTwoThreeThree) {
    EXPECT_EQ(rgba(BM_ColorFromPixel8(0xFF)), std::make_tuple(192, 224, 224, 255));
    // Red is the low two bits, green the next three, blue the top three: 0xB6 gives 2 * 64 = 0x80
    // and twice 5 * 32 = 0xA0.
    EXPECT_EQ(rgba(BM_ColorFromPixel8(0xB6)), std::make_tuple(0x80, 0xA0, 0xA0, 255));
    EXPECT_EQ(rgba(BM_ColorFromPixel8(200)), std::make_tuple(0, 64, 192, 255));
    EXPECT_EQ(BM_Pixel8FromColor(BM_MakeColor(255, 255, 255)), 0xFF);
    EXPECT_EQ(BM_Pixel8FromColor(BM_MakeColor(0x80, 0xA0, 0xA0)), 0xB6);
    EXPECT_EQ(BM_Pixel8FromColor(BM_ColorFromBgra16(0x7FFF)), 0xFF);  // all three fields 31
    EXPECT_EQ(BM_Pixel8FromColor(BM_ColorFromBgra16(0x03E0)), 0x1C);
    for (int v = 0; v < 256; ++v)
        ASSERT_EQ(BM_Pixel8FromColor(BM_ColorFromPixel8(static_cast<std::uint8_t>(v))), v);
}

TEST(BM_PixelConversion, GreyIsTheLargestChannelAndSubBytePixelsWiden) {
    EXPECT_EQ(BM_GreyOf(10, 200, 30), 200);
    EXPECT_EQ(rgba(BM_ColorFromGrey(90)), std::make_tuple(90, 90, 90, 255));
    // Four-bit and two-bit levels are shifted up, 15 * 16 = 240 and 3 * 64 = 192, so they stop
    // short of 255; a single bit maps to 0 or 255.
    EXPECT_EQ(BM_GreyFromPixel4(15), 240);
    EXPECT_EQ(BM_GreyFromPixel2(3), 192);
    EXPECT_EQ(BM_GreyFromPixel1(1), 255);
    EXPECT_EQ(BM_GreyFromPixel1(0), 0);
    // Pixel 0 is in the highest bits of the byte.
    EXPECT_EQ(BM_SubBytePixel<4>(0xA5, 0), 0xA);
    EXPECT_EQ(BM_SubBytePixel<4>(0xA5, 1), 0x5);
    EXPECT_EQ(BM_SubBytePixel<2>(0b10'01'11'00, 0), 2);
    EXPECT_EQ(BM_SubBytePixel<2>(0b10'01'11'00, 2), 3);
    EXPECT_EQ(BM_SubBytePixel<1>(0b1000'0001, 0), 1);
    EXPECT_EQ(BM_SubBytePixel<1>(0b1000'0001, 6), 0);
    EXPECT_EQ(BM_SubBytePixel<1>(0b1000'0001, 7), 1);
    EXPECT_EQ(BM_SetPixel1(0x00, 0, 1), 0x80);
    EXPECT_EQ(BM_SetPixel1(0xFF, 7, 0), 0xFE);
    EXPECT_EQ(BM_SetPixel1(0x5A, 3, 3), 0x5A | 0x10);  // only the low bit of the value counts
}

TEST(BM_PixelConversion, ColourToHsvCases) {
    EXPECT_EQ(hsv(BM_RgbToHsv(255, 0, 0)), std::make_tuple(0, 255, 255));
    EXPECT_EQ(hsv(BM_RgbToHsv(0, 0, 0)), std::make_tuple(0, 0, 0));
    EXPECT_EQ(hsv(BM_RgbToHsv(90, 90, 90)), std::make_tuple(0, 0, 90));
    // A full turn is 256 units, so green lies at 256 / 3 = 85.33 and rounds to 85.
    EXPECT_EQ(hsv(BM_RgbToHsv(0, 255, 0)), std::make_tuple(85, 255, 255));
    EXPECT_EQ(hsv(BM_RgbToHsv(0, 0, 255)), std::make_tuple(171, 255, 255));  // 170 2/3
    EXPECT_EQ(hsv(BM_RgbToHsv(0, 255, 255)), std::make_tuple(128, 255, 255));
    EXPECT_EQ(hsv(BM_RgbToHsv(255, 0, 1)), std::make_tuple(0, 255, 255));   // just below red wraps to 0
    EXPECT_EQ(hsv(BM_RgbToHsv(255, 0, 64)), std::make_tuple(245, 255, 255));  // -10.71 rounds to -11
    EXPECT_EQ(BM_RgbToHsv(200, 100, 100).s, 127);  // 100 * 255 / 200
}

TEST(BM_PixelConversion, HsvToColourCases) {
    EXPECT_EQ(rgba(BM_HsvToRgb({0, 255, 255})), std::make_tuple(255, 0, 0, 255));
    // 255 * 6 / 256 is 5.98, so blue is what remains of the last sector, 255 * 0.0234 = 5.98, cut
    // to 5.
    EXPECT_EQ(rgba(BM_HsvToRgb({255, 255, 255}, 7)), std::make_tuple(255, 0, 5, 7));  // sector 5
    for (int h = 0; h < 256; h += 17)
        EXPECT_EQ(rgba(BM_HsvToRgb({static_cast<std::uint8_t>(h), 0, 77})), std::make_tuple(77, 77, 77, 255));
    EXPECT_EQ(rgba(BM_HsvToRgb({128, 255, 255})), std::make_tuple(0, 255, 255, 255));  // sector 3 start
    EXPECT_EQ(rgba(BM_HsvToRgb({43, 255, 255})), std::make_tuple(253, 255, 0, 255));
}

// Every value keeps its largest channel; the hue grid of 256 units limits how closely the
// others come back: within one for nearly grey colours, within 2 + 3 * delta / 255 for all.
TEST(BM_PixelConversion, ColourThroughHsvComesBackWithinTheHueGrid) {
    int worst = 0;
    for (int r = 0; r < 256; r += 3) {
        for (int g = 0; g < 256; g += 5) {
            for (int b = 0; b < 256; ++b) {
                const auto c8 = [](int v) { return static_cast<std::uint8_t>(v); };
                const BM_PixelBgra32 back = BM_HsvToRgb(BM_RgbToHsv(c8(r), c8(g), c8(b)));
                const int delta = std::max({r, g, b}) - std::min({r, g, b});
                const int error = std::max({std::abs(back.r - r), std::abs(back.g - g), std::abs(back.b - b)});
                worst = std::max(worst, error);
                // The general bound would still allow 2 here, so nearly grey colours need this
                // tighter check.
                if (delta <= 16) {
                    ASSERT_LE(error, 1) << r << "," << g << "," << b;
                }
                ASSERT_LE(error, 2.0 + 3.0 * delta / 255.0) << r << "," << g << "," << b;
                if (delta == 0) {
                    ASSERT_EQ(error, 0);
                }
            }
        }
    }
    EXPECT_LE(worst, 4);
}
