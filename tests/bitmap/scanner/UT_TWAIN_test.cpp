/*
 * Checks UT_TWAIN::CopyStrip, which checks a strip of scanned rows against the image, the map and
 * the buffer and then converts it into the map. info() and bufferStrip() describe the strip, and
 * rowsOf() reads the whole map back, so rows that must stay untouched are compared as well.
 */
#include "bitmap/scanner/UT_TWAIN.h"

#include "bitmap/BM_PixelMap.h"

#include "tests/bitmap/BitmapCacheFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

class UT_TWAINCopyStripTest : public BitmapCacheFixture {};

// Returns all rows with their padding bytes, which is why the expected values below are longer
// than the pixels alone.
template <class P>
std::vector<std::uint8_t> rowsOf(const BM_PixelMap<P>& map) {
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
    EXPECT_TRUE(map.LockPixels(pin));
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < map.GetHeight(); ++y) {
        const std::uint8_t* row = map.GetConstPixelAddress(0, y);
        bytes.insert(bytes.end(), row, row + map.GetBytesPerRow());
    }
    return bytes;
}

UT_TWAINImageInfo info(int width, int height, int samples, int bitsPerPixel) {
    UT_TWAINImageInfo i;
    i.imageWidth = width;
    i.imageLength = height;
    i.samplesPerPixel = static_cast<std::int16_t>(samples);
    i.bitsPerPixel = static_cast<std::int16_t>(bitsPerPixel);
    return i;
}

UT_TWAINImageMemXfer bufferStrip(std::vector<std::uint8_t>& buffer, std::uint32_t yOffset, std::uint32_t rows,
                                 std::uint32_t bytesPerRow) {
    UT_TWAINImageMemXfer s;
    s.yOffset = yOffset;
    s.rows = rows;
    s.bytesPerRow = bytesPerRow;
    // The strip points into the caller's buffer without copying it, so the buffer must stay alive
    // and must not be resized while the strip is in use.
    s.memory = UT_TWAINMemory{kTwmfAppOwns | kTwmfPointer, static_cast<std::uint32_t>(buffer.size()), buffer.data()};
    return s;
}

TEST_F(UT_TWAINCopyStripTest, AStripFillsItsRowsFromItsOffset) {
    BM_PixelMap<BM_PixelGray8> map(3, 4);  // rows of 4 bytes
    std::vector<std::uint8_t> buffer{1, 2, 3, 9, 4, 5, 6, 9};
    ASSERT_TRUE(UT_TWAIN::CopyStrip(info(3, 4, 1, 8), bufferStrip(buffer, 1, 2, 4), map, buffer.size()));
    // Offset 1 and two rows fill rows 1 and 2; rows 0 and 3 keep their zeros. The source's fourth
    // byte, 9, lands in the padding because rows are copied up to the map's row length.
    EXPECT_EQ(rowsOf(map), (std::vector<std::uint8_t>{0, 0, 0, 0, 1, 2, 3, 9, 4, 5, 6, 9, 0, 0, 0, 0}));
}

TEST_F(UT_TWAINCopyStripTest, ColourIntoRgbAndLineArtIntoOneBitMaps) {
    BM_PixelMap<BM_PixelRgb24> rgb(1, 1);
    std::vector<std::uint8_t> colour{0x00, 0x10, 0xFF, 0x20, 0x80, 0x30};  // 48-bit, host order on a little-endian host
    ASSERT_TRUE(UT_TWAIN::CopyStrip(info(1, 1, 3, 48), bufferStrip(colour, 0, 1, 6), rgb, colour.size()));
    // The samples are 0x1000, 0x20FF and 0x3080, whose high bytes remain. The fourth byte is
    // padding and stays 0.
    EXPECT_EQ(rowsOf(rgb), (std::vector<std::uint8_t>{0x10, 0x20, 0x30, 0}));

    BM_PixelMap<BM_Pixel1> bits(12, 1);
    std::vector<std::uint8_t> art{0xA5, 0xF0};
    ASSERT_TRUE(UT_TWAIN::CopyStrip(info(12, 1, 1, 1), bufferStrip(art, 0, 1, 2), bits, art.size()));
    EXPECT_EQ(rowsOf(bits), (std::vector<std::uint8_t>{0xA5, 0xF0, 0, 0}));
}

TEST_F(UT_TWAINCopyStripTest, AStripThatClaimsMoreThanTheMapOrBufferIsRefusedAndWritesNothing) {
    BM_PixelMap<BM_PixelGray8> map(4, 2);
    // Filled with 7 while the map starts at 0, so a single byte written by a refused strip would
    // show.
    std::vector<std::uint8_t> buffer(64, 7);
    struct Case {
        const char* what;
        UT_TWAINImageInfo info;
        UT_TWAINImageMemXfer strip;
        std::uint64_t bytes;
    };
    // Each case breaks one limit and keeps the others. In the 16-bit case four pixels need 8 bytes
    // and the row has 6. The case before last passes a size of 65 against a memory record of 64.
    const Case cases[] = {
        {"rows past the height", info(4, 2, 1, 8), bufferStrip(buffer, 1, 2, 4), buffer.size()},
        {"offset past the height", info(4, 2, 1, 8), bufferStrip(buffer, 7, 1, 4), buffer.size()},
        {"rows shorter than the width", info(4, 2, 1, 8), bufferStrip(buffer, 0, 2, 3), buffer.size()},
        {"16-bit rows shorter than the width", info(4, 2, 1, 16), bufferStrip(buffer, 0, 2, 6), buffer.size()},
        {"more bytes than the buffer", info(4, 2, 1, 8), bufferStrip(buffer, 0, 2, 33), buffer.size()},  // 66 of 64
        {"buffer larger than the memory record", info(4, 2, 1, 8), bufferStrip(buffer, 0, 1, 4), buffer.size() + 1},
        {"image wider than the map", info(9, 2, 1, 8), bufferStrip(buffer, 0, 1, 9), buffer.size()},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(UT_TWAIN::CopyStrip(c.info, c.strip, map, c.bytes)) << c.what;
        EXPECT_EQ(rowsOf(map), std::vector<std::uint8_t>(8, 0)) << c.what;
    }
}

}  // namespace
