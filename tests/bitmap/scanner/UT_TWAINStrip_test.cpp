/*
 * Checks how scanned rows become bitmap rows: which depth a layout is given, how a row is
 * converted, and which strips are accepted. layout(), samples16() and strip() build the inputs,
 * and convert() runs the conversion on a destination prefilled with 0xEE. That value survives
 * wherever nothing is written, so an expected 0xEE marks a byte that must be left alone and a row
 * of nothing else marks a refusal.
 */
#include "bitmap/scanner/UT_TWAINStrip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace {

UT_TWAINImageInfo layout(int width, int samples, int bitsPerPixel) {
    // bitsPerPixel counts all samples of a pixel together, so three 16-bit samples are 48. The
    // length of 4 equals the map height used in the strip cases.
    UT_TWAINImageInfo info;
    info.imageWidth = width;
    info.imageLength = 4;
    info.samplesPerPixel = static_cast<std::int16_t>(samples);
    info.bitsPerPixel = static_cast<std::int16_t>(bitsPerPixel);
    return info;
}

// 16-bit samples in host order, as a scanner delivers them.
std::vector<std::uint8_t> samples16(std::initializer_list<std::uint16_t> values) {
    std::vector<std::uint8_t> bytes(values.size() * 2);
    std::size_t i = 0;
    // Copying the value's own memory gives the host's byte order, so the expected high bytes hold
    // on hosts of either order.
    for (std::uint16_t v : values) std::memcpy(&bytes[2 * i++], &v, 2);
    return bytes;
}

std::vector<std::uint8_t> convert(int destinationBits, const UT_TWAINImageInfo& info,
                                  const std::vector<std::uint8_t>& source, std::size_t destinationBytes, bool* ok = nullptr) {
    std::vector<std::uint8_t> row(destinationBytes, 0xEE);
    const bool converted = UT_TWAINConvertRow(destinationBits, info, source, row);
    if (ok) *ok = converted;
    return row;
}

UT_TWAINImageMemXfer strip(std::uint32_t yOffset, std::uint32_t rows, std::uint32_t bytesPerRow) {
    UT_TWAINImageMemXfer s;
    s.yOffset = yOffset;
    s.rows = rows;
    s.bytesPerRow = bytesPerRow;
    return s;
}

}  // namespace

TEST(UT_TWAINStrip, TheDestinationFollowsTheLayoutAndTheWishForGrey) {
    struct Case {
        int samples, bits;
        std::optional<int> colour, grey;
    };
    // Columns: samples, bits, depth without the grey wish, depth with it. An empty entry means no
    // map can be made. Three samples of 48 bits give 24, or 8 when grey is wanted; a single 1-bit
    // sample stays 1 unless grey is wanted.
    const Case cases[] = {
        {1, 1, 1, 8},   {1, 8, 8, 8},   {1, 16, 8, 8},          {3, 24, 24, 8},
        {3, 48, 24, 8}, {4, 32, {}, {}}, {3, 3, {}, {}}, {1, 4, {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UT_TWAINDestinationBits(c.samples, c.bits, false), c.colour) << c.samples << "/" << c.bits;
        EXPECT_EQ(UT_TWAINDestinationBits(c.samples, c.bits, true), c.grey) << c.samples << "/" << c.bits;
    }
}

TEST(UT_TWAINStrip, SixteenBitGreyKeepsTheHighBytes) {
    EXPECT_EQ(convert(8, layout(3, 1, 16), samples16({0x12FF, 0xAB00, 0x0001}), 4),
              (std::vector<std::uint8_t>{0x12, 0xAB, 0x00, 0xEE}));
}

TEST(UT_TWAINStrip, FortyEightBitColourBecomesTwentyFourBitOfHighBytes) {
    EXPECT_EQ(convert(24, layout(2, 3, 48), samples16({0x1011, 0x2022, 0x3033, 0xF0FF, 0x0E00, 0x0101}), 6),
              (std::vector<std::uint8_t>{0x10, 0x20, 0x30, 0xF0, 0x0E, 0x01}));
}

TEST(UT_TWAINStrip, OneBitRowsAreCopiedOrSpreadToBlackAndWhiteGrey) {
    const std::vector<std::uint8_t> bits{0b10100000, 0b01000000};  // pixels 0, 2 and 9 set
    EXPECT_EQ(convert(1, layout(10, 1, 1), bits, 4), (std::vector<std::uint8_t>{0b10100000, 0b01000000, 0xEE, 0xEE}));
    // The highest bit is the leftmost pixel. Ten pixels take the first byte and the top two bits
    // of the second, so 0b01000000 sets pixel 9.
    EXPECT_EQ(convert(8, layout(10, 1, 1), bits, 10),
              (std::vector<std::uint8_t>{255, 0, 255, 0, 0, 0, 0, 0, 0, 255}));
}

TEST(UT_TWAINStrip, ThreeSamplesIntoGreyTakeTheLargest) {
    EXPECT_EQ(convert(8, layout(2, 3, 24), {10, 200, 30, 90, 80, 70}, 2), (std::vector<std::uint8_t>{200, 90}));
    // The largest is found among the full 16-bit values and then cut to its high byte. 0x8001 must
    // beat 0x7000, which a signed comparison would get wrong.
    EXPECT_EQ(convert(8, layout(2, 3, 48), samples16({0x0100, 0x02FF, 0x0200, 0x7000, 0x6FFF, 0x8001}), 2),
              (std::vector<std::uint8_t>{0x02, 0x80}));
}

TEST(UT_TWAINStrip, CopiedRowsTakeAtMostTheDestinationRow) {
    // The width is 2, yet four bytes arrive: a plain copy brings the source's padding along until
    // the destination row is full.
    EXPECT_EQ(convert(8, layout(2, 1, 8), {1, 2, 3, 4, 5}, 4), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(convert(24, layout(1, 3, 24), {9, 8, 7}, 4), (std::vector<std::uint8_t>{9, 8, 7, 0xEE}));
}

TEST(UT_TWAINStrip, LayoutsOutsideTheTableAndShortRowsLeaveTheRowUntouched) {
    // Starts as true so that a false seen below must have come from convert().
    bool ok = true;
    EXPECT_EQ(convert(24, layout(1, 4, 32), {1, 2, 3, 4}, 4), (std::vector<std::uint8_t>(4, 0xEE)));
    EXPECT_EQ(convert(8, layout(1, 4, 32), {1, 2, 3, 4}, 4, &ok), (std::vector<std::uint8_t>(4, 0xEE)));
    EXPECT_FALSE(ok);
    EXPECT_EQ(convert(1, layout(8, 3, 24), std::vector<std::uint8_t>(24, 1), 4, &ok), (std::vector<std::uint8_t>(4, 0xEE)));
    EXPECT_FALSE(ok);
    // The source row is shorter than the width says.
    EXPECT_EQ(convert(8, layout(4, 1, 16), {1, 2, 3}, 4, &ok), (std::vector<std::uint8_t>(4, 0xEE)));
    EXPECT_FALSE(ok);
    // The destination row cannot hold the width.
    EXPECT_EQ(convert(24, layout(2, 3, 48), std::vector<std::uint8_t>(12, 1), 5, &ok), (std::vector<std::uint8_t>(5, 0xEE)));
    EXPECT_FALSE(ok);
}

TEST(UT_TWAINStrip, AStripMustLieInsideTheDestinationAndTheBuffer) {
    const UT_TWAINImageInfo grey = layout(10, 1, 8);
    struct Case {
        const char* what;
        UT_TWAINImageMemXfer strip;
        std::uint64_t buffer;
        bool fits;
    };
    // The map is 10 pixels by 4 rows. Padding is allowed: two rows of 12 bytes fill a buffer of 24
    // exactly. In the wrapping case 0xFFFFFFFF + 2 is 1 in 32 bits, so a plain sum would pass the
    // height check.
    const Case cases[] = {
        {"whole image", strip(0, 4, 10), 40, true},
        {"last rows", strip(2, 2, 12), 24, true},
        {"rows past the height", strip(3, 2, 10), 40, false},
        {"offset past the height", strip(5, 0, 10), 40, false},
        {"offset that wraps", strip(0xFFFFFFFF, 2, 10), 40, false},
        {"rows shorter than the width", strip(0, 1, 9), 40, false},
        {"more bytes than the buffer", strip(0, 4, 10), 39, false},
        {"don't-care fields", UT_TWAINImageMemXfer{}, 40, false},
    };
    for (const Case& c : cases) EXPECT_EQ(UT_TWAINStripFits(grey, c.strip, 10, 4, c.buffer), c.fits) << c.what;
    EXPECT_FALSE(UT_TWAINStripFits(layout(11, 1, 8), strip(0, 1, 11), 10, 4, 40)) << "image wider than the map";
    EXPECT_TRUE(UT_TWAINStripFits(layout(10, 1, 1), strip(0, 4, 2), 10, 4, 8)) << "1-bit rows need 2 bytes";
    // Ten pixels of 6 bytes need 60, so a row of 59 is refused although the buffer holds 60.
    EXPECT_FALSE(UT_TWAINStripFits(layout(10, 3, 48), strip(0, 1, 59), 10, 4, 60)) << "48-bit rows need 60 bytes";
}
