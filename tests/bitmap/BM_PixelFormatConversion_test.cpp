/*
 * Checks whole-bitmap conversion between pixel formats, from the exact bytes produced to the size,
 * row length and refusals. Maps are built from a run-time format code, filled row by row through a
 * pinned buffer, converted, and read back as raw bytes. Twelve formats serve as destinations, and
 * three sub-byte formats join them as sources. Further cases cover row padding, memory supplied by
 * the caller, copies within one format, and pixels that have left the memory budget.
 */
#include "bitmap/BM_PixelFormatConversion.h"

#include "bitmap/BM_PixelMap.h"

#include "tests/bitmap/BitmapCacheFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using BufferPin = UT_CacheablePtrRef<BM_CacheableBitmapBuffer>;

// Turns a run-time format code into a typed map: null unless the code is that of P, which lets
// makeMap try the types in turn.
template <class P>
std::unique_ptr<BM_UncompressedBitmap> makeIf(std::uint16_t format, int width, int height) {
    if (format != P::kFormat) return nullptr;
    return std::make_unique<BM_PixelMap<P>>(width, height);
}

// A zero-filled map of any of the sixteen formats.
std::unique_ptr<BM_UncompressedBitmap> makeMap(std::uint16_t format, int width = 0, int height = 0) {
    // The assignments are chained with ||, which stops at the first non-null map; without that
    // stop a later mismatch would overwrite the result with null. A code that matches no type
    // gives null.
    std::unique_ptr<BM_UncompressedBitmap> map;
    (void)((map = makeIf<BM_PixelBgra32>(format, width, height)) || (map = makeIf<BM_PixelRgba32>(format, width, height)) ||
           (map = makeIf<BM_PixelRgba64>(format, width, height)) || (map = makeIf<BM_PixelArgb32>(format, width, height)) ||
           (map = makeIf<BM_PixelGbar32>(format, width, height)) || (map = makeIf<BM_PixelHsva32>(format, width, height)) ||
           (map = makeIf<BM_PixelBgr24>(format, width, height)) || (map = makeIf<BM_PixelRgb24>(format, width, height)) ||
           (map = makeIf<BM_PixelHsv24>(format, width, height)) || (map = makeIf<BM_PixelBgra16>(format, width, height)) ||
           (map = makeIf<BM_PixelArgb16>(format, width, height)) || (map = makeIf<BM_Pixel8>(format, width, height)) ||
           (map = makeIf<BM_PixelGray8>(format, width, height)) || (map = makeIf<BM_Pixel4>(format, width, height)) ||
           (map = makeIf<BM_Pixel2>(format, width, height)) || (map = makeIf<BM_Pixel1>(format, width, height)));
    return map;
}

// Copies bytes to the start of row y and leaves the rest of the row as it was. Nothing checks the
// bounds, so y and the byte count must fit the buffer. A failed lock ends only this helper, not
// the calling test.
void writeRow(BM_UncompressedBitmap& map, int y, const Bytes& bytes) {
    BufferPin pin;
    ASSERT_TRUE(map.LockPixels(pin));
    std::copy(bytes.begin(), bytes.end(), pin.Get()->GetData() + y * map.GetBytesPerRow());
}

// The offset counts bytes from the start of the buffer, so callers work out row starts themselves.
// The bytes are copied out while the pin is still held. A failed lock is reported with EXPECT
// because ASSERT cannot be used in a function that returns a value.
Bytes readBytes(const BM_UncompressedBitmap& map, std::size_t offset, std::size_t count) {
    BufferPin pin;
    EXPECT_TRUE(map.LockPixels(pin));
    const std::uint8_t* data = pin.GetConst()->GetData() + offset;
    return Bytes(data, data + count);
}

// Includes row padding. An empty map has no buffer to read, so it is answered without locking.
Bytes wholeBuffer(const BM_UncompressedBitmap& map) {
    return map.GetDataSize() ? readBytes(map, 0, static_cast<std::size_t>(map.GetDataSize())) : Bytes{};
}

// The 64-bit format is in neither list; its refusal has a test of its own below.
constexpr std::uint16_t kWritable[] = {BM_PixelBgra32::kFormat, BM_PixelRgba32::kFormat, BM_PixelArgb32::kFormat,
                                       BM_PixelGbar32::kFormat, BM_PixelHsva32::kFormat, BM_PixelBgr24::kFormat,
                                       BM_PixelRgb24::kFormat,  BM_PixelHsv24::kFormat,  BM_PixelBgra16::kFormat,
                                       BM_PixelArgb16::kFormat, BM_Pixel8::kFormat,      BM_PixelGray8::kFormat};
constexpr std::uint16_t kReadOnly[] = {BM_Pixel4::kFormat, BM_Pixel2::kFormat, BM_Pixel1::kFormat};

// One row of pixels and the bytes it must become. Bytes are in memory order, so the 16-bit word
// 0x801F is written 0x1F, 0x80.
struct GoldenCase {
    std::uint16_t from;
    int width;
    Bytes source;
    std::uint16_t to;
    Bytes expected;
};

}  // namespace

// Pixel memory stays resident in a memory budget, as in the application.
class BM_PixelFormatConversion : public BitmapCacheFixture {};

TEST_F(BM_PixelFormatConversion, GoldenPixelsOfEachKindOfPair) {
    // Grey levels move to and from Pixel8 as plain bytes, so 200 stays 200, while colours are
    // packed: Argb16 0x7FFF has fields 31, 31 and 15, which pack to 3 | 7 << 2 | 3 << 5 = 0x7F.
    // Grey 100 in 16 bits is 100 >> 3 = 12 in each field plus alpha, 0xB18C. Between the two HSV
    // layouts the bytes carry over unchanged, and a source without alpha yields 255.
    const GoldenCase cases[] = {
        {BM_PixelBgra16::kFormat, 1, {0x1F, 0x80}, BM_PixelBgra32::kFormat, {0x00, 0x00, 0xF8, 0xFF}},
        {BM_PixelBgra16::kFormat, 1, {0x1F, 0x00}, BM_PixelRgba32::kFormat, {0xF8, 0x00, 0x00, 0x00}},
        {BM_PixelBgra32::kFormat, 1, {0x12, 0x34, 0x56, 0x10}, BM_PixelBgra16::kFormat, {0xCA, 0x88}},
        {BM_PixelBgra32::kFormat, 1, {0x12, 0x34, 0x56, 0x0F}, BM_PixelBgra16::kFormat, {0xCA, 0x08}},
        {BM_Pixel8::kFormat, 1, {0xB6}, BM_PixelRgba32::kFormat, {0x80, 0xA0, 0xA0, 0xFF}},
        {BM_PixelRgb24::kFormat, 1, {0x80, 0xA0, 0xA0}, BM_Pixel8::kFormat, {0xB6}},
        {BM_PixelBgra16::kFormat, 1, {0xFF, 0x7F}, BM_Pixel8::kFormat, {0xFF}},
        {BM_PixelBgra16::kFormat, 1, {0xE0, 0x03}, BM_Pixel8::kFormat, {0x1C}},
        {BM_PixelArgb16::kFormat, 1, {0xFF, 0x7F}, BM_Pixel8::kFormat, {0x7F}},
        {BM_PixelArgb16::kFormat, 1, {0x43, 0x08}, BM_PixelBgra16::kFormat, {0x21, 0x84}},
        {BM_Pixel4::kFormat, 1, {0xF0}, BM_PixelBgra16::kFormat, {0xDE, 0xFB}},
        {BM_Pixel1::kFormat, 2, {0x80}, BM_PixelBgra32::kFormat, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0xFF}},
        {BM_Pixel1::kFormat, 2, {0x40}, BM_Pixel8::kFormat, {0x00, 0xFF}},
        {BM_Pixel4::kFormat, 1, {0xF0}, BM_Pixel8::kFormat, {0xF0}},
        {BM_Pixel2::kFormat, 4, {0b11'10'01'00}, BM_PixelRgb24::kFormat,
         {192, 192, 192, 128, 128, 128, 64, 64, 64, 0, 0, 0}},
        {BM_PixelBgra32::kFormat, 1, {10, 200, 30, 5}, BM_PixelGray8::kFormat, {200}},
        {BM_PixelBgra16::kFormat, 1, {0x1F, 0x00}, BM_PixelGray8::kFormat, {248}},
        {BM_PixelGray8::kFormat, 1, {200}, BM_Pixel8::kFormat, {200}},
        {BM_Pixel8::kFormat, 1, {200}, BM_PixelGray8::kFormat, {200}},
        {BM_PixelGray8::kFormat, 1, {100}, BM_PixelBgra16::kFormat, {0x8C, 0xB1}},
        {BM_Pixel8::kFormat, 1, {0xFF}, BM_PixelBgra16::kFormat, {0x98, 0xF3}},
        {BM_PixelBgr24::kFormat, 1, {1, 2, 3}, BM_PixelArgb32::kFormat, {255, 3, 2, 1}},
        {BM_PixelArgb32::kFormat, 1, {9, 1, 2, 3}, BM_PixelGbar32::kFormat, {2, 3, 9, 1}},
        {BM_PixelGbar32::kFormat, 1, {2, 3, 9, 1}, BM_PixelBgr24::kFormat, {3, 2, 1}},
        {BM_PixelBgra32::kFormat, 1, {90, 90, 90, 77}, BM_PixelHsva32::kFormat, {0, 0, 90, 77}},
        {BM_PixelBgra32::kFormat, 1, {0, 0, 0, 77}, BM_PixelHsva32::kFormat, {0, 0, 0, 77}},
        {BM_PixelRgba32::kFormat, 1, {255, 0, 0, 9}, BM_PixelHsv24::kFormat, {0, 255, 255}},
        {BM_PixelHsva32::kFormat, 1, {0, 255, 255, 9}, BM_PixelArgb32::kFormat, {9, 255, 0, 0}},
        {BM_PixelHsv24::kFormat, 1, {0, 255, 255}, BM_PixelGbar32::kFormat, {0, 0, 255, 255}},
        {BM_PixelHsva32::kFormat, 1, {200, 100, 50, 7}, BM_PixelHsv24::kFormat, {200, 100, 50}},
        {BM_PixelHsv24::kFormat, 1, {1, 2, 3}, BM_PixelHsva32::kFormat, {1, 2, 3, 255}},
        {BM_PixelHsva32::kFormat, 1, {99, 200, 77, 0}, BM_PixelGray8::kFormat, {77}},
        {BM_PixelHsv24::kFormat, 1, {0, 255, 255}, BM_Pixel8::kFormat, {0x03}},
        {BM_PixelGray8::kFormat, 1, {90}, BM_PixelHsv24::kFormat, {0, 0, 90}},
        {BM_Pixel4::kFormat, 1, {0xF0}, BM_PixelHsva32::kFormat, {0, 0, 240, 255}},
        {BM_PixelArgb16::kFormat, 1, {0x01, 0xF8}, BM_PixelHsva32::kFormat, {171, 255, 248, 255}},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.from << " -> " << c.to);
        auto src = makeMap(c.from, c.width, 1);
        // Made without a size, so the conversion has to allocate the destination itself.
        auto dst = makeMap(c.to);
        writeRow(*src, 0, c.source);
        ASSERT_TRUE(BM_ConvertBitmap(*dst, *src));
        // Checked as fatal because a narrower destination would make the read below run past its
        // buffer.
        ASSERT_EQ(dst->GetWidth(), c.width);
        EXPECT_EQ(readBytes(*dst, 0, c.expected.size()), c.expected);
    }
}

TEST_F(BM_PixelFormatConversion, EveryWritableAndReadablePairConvertsToTheSourceSize) {
    std::vector<std::uint16_t> readable(std::begin(kWritable), std::end(kWritable));
    readable.insert(readable.end(), std::begin(kReadOnly), std::end(kReadOnly));
    // Twelve destinations by fifteen sources give 180 pairs, those with equal formats included.
    // Only success, format and size are checked here, not pixel values.
    for (std::uint16_t to : kWritable) {
        for (std::uint16_t from : readable) {
            SCOPED_TRACE(testing::Message() << std::hex << from << " -> " << to);
            auto src = makeMap(from, 5, 3);
            writeRow(*src, 2, Bytes(static_cast<std::size_t>(src->GetBytesPerRow()), 0xA7));
            // Narrower and taller than the source, so both dimensions have to change.
            auto dst = makeMap(to, 2, 9);
            ASSERT_TRUE(BM_ConvertBitmap(*dst, *src));
            EXPECT_EQ(dst->GetFormat(), to);
            EXPECT_EQ(dst->GetWidth(), 5);
            EXPECT_EQ(dst->GetHeight(), 3);
        }
    }
}

TEST_F(BM_PixelFormatConversion, UnsupportedPairsReturnFalseAndLeaveTheDestinationUntouched) {
    auto rgba64 = makeMap(BM_PixelRgba64::kFormat, 2, 2);
    auto bgra = makeMap(BM_PixelBgra32::kFormat, 3, 1);
    writeRow(*bgra, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    const Bytes before = wholeBuffer(*bgra);
    EXPECT_FALSE(BM_ConvertBitmap(*bgra, *rgba64));
    // The typed entry point must refuse as well. The cast holds because makeMap built exactly this
    // type for the code.
    EXPECT_FALSE(BM_ConvertInto(static_cast<BM_PixelMap<BM_PixelBgra32>&>(*bgra), *rgba64));
    EXPECT_EQ(bgra->GetWidth(), 3);
    EXPECT_EQ(bgra->GetHeight(), 1);
    EXPECT_EQ(wholeBuffer(*bgra), before);

    // The source is a convertible format here, so the refusal comes from the destination alone.
    for (std::uint16_t to : {BM_PixelRgba64::kFormat, BM_Pixel4::kFormat, BM_Pixel2::kFormat, BM_Pixel1::kFormat}) {
        auto dst = makeMap(to, 4, 4);
        // A non-zero byte makes a cleared or reallocated buffer differ from the saved copy.
        writeRow(*dst, 0, {0x5A});
        const Bytes was = wholeBuffer(*dst);
        EXPECT_FALSE(BM_ConvertBitmap(*dst, *bgra)) << to;
        EXPECT_EQ(dst->GetWidth(), 4);
        EXPECT_EQ(wholeBuffer(*dst), was);
    }
}

TEST_F(BM_PixelFormatConversion, ZeroWideSourceGivesAZeroWideDestination) {
    // A source with no columns still has a height of 7, and the conversion counts as a success
    // that carries this size over.
    BM_PixelMap<BM_PixelRgb24> src(nullptr, 0, 7, 0, false);
    BM_PixelMap<BM_PixelBgra32> dst(4, 4);
    ASSERT_TRUE(BM_ConvertBitmap(dst, src));
    EXPECT_EQ(dst.GetWidth(), 0);
    EXPECT_EQ(dst.GetHeight(), 7);
    EXPECT_EQ(dst.GetDataSize(), 0);
}

TEST_F(BM_PixelFormatConversion, RowsAreWalkedByEachMapsOwnStrideAndPaddingIsKept) {
    // A 3 x 2 RGB 24 source with 20-byte rows; a BGRA 32 destination of the same size with
    // 16-byte rows whose last four bytes must survive.
    Bytes source(40, 0xCC);
    // Row 1 starts at value 10, so reading it with a stride of 9 or 12 instead of 20 would pick up
    // 0xCC padding and fail.
    for (int y = 0; y < 2; ++y)
        for (int i = 0; i < 9; ++i) source[static_cast<std::size_t>(y * 20 + i)] = static_cast<std::uint8_t>(y * 10 + i);
    Bytes target(32, 0xEE);
    BM_PixelMap<BM_PixelRgb24> src(source.data(), 3, 2, 20, false);
    // The size already matches, so the destination must keep this memory and its 16-byte rows; a
    // map that sized itself would use 12. That is why the vector can be checked directly
    // afterwards.
    BM_PixelMap<BM_PixelBgra32> dst(target.data(), 3, 2, 16, false);
    ASSERT_TRUE(BM_ConvertBitmap(dst, src));
    EXPECT_EQ(dst.GetBytesPerRow(), 16);
    const Bytes expected = {2,  1,  0,  255, 5,  4,  3,  255, 8,  7,  6,  255, 0xEE, 0xEE, 0xEE, 0xEE,
                            12, 11, 10, 255, 15, 14, 13, 255, 18, 17, 16, 255, 0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(target, expected);
}

TEST_F(BM_PixelFormatConversion, DestinationOfAnotherSizeIsResizedByTheRowRule) {
    BM_PixelMap<BM_PixelGray8> src(5, 2);
    BM_PixelMap<BM_PixelRgb24> dst(1, 9);
    ASSERT_TRUE(BM_ConvertBitmap(dst, src));
    EXPECT_EQ(dst.GetWidth(), 5);
    EXPECT_EQ(dst.GetHeight(), 2);
    // 5 * 3 = 15 bytes, rounded up to a multiple of 4.
    EXPECT_EQ(dst.GetBytesPerRow(), 16);
}

TEST_F(BM_PixelFormatConversion, OddWidthPixel4IgnoresTheUnusedLowBitsOfEachRow) {
    BM_PixelMap<BM_Pixel4> src(3, 2);
    // Three pixels fill one and a half bytes; the F in the second byte lies past the row's end and
    // must not show up as a fourth pixel.
    writeRow(src, 0, {0x12, 0x3F});
    writeRow(src, 1, {0x45, 0x6F});
    BM_PixelMap<BM_PixelGray8> dst;
    ASSERT_TRUE(BM_ConvertBitmap(dst, src));
    EXPECT_EQ(readBytes(dst, 0, 3), (Bytes{0x10, 0x20, 0x30}));
    // Three grey bytes round up to a 4-byte row, so row 1 starts at offset 4.
    EXPECT_EQ(readBytes(dst, 4, 3), (Bytes{0x40, 0x50, 0x60}));
}

TEST_F(BM_PixelFormatConversion, SameFormatCopiesStrideAndWholeBufferAndIntoItselfChangesNothing) {
    Bytes source(40);
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint8_t>(i);
    BM_PixelMap<BM_PixelRgb24> src(source.data(), 3, 2, 20, false);
    BM_PixelMap<BM_PixelRgb24> dst(7, 7);
    ASSERT_TRUE(BM_ConvertBitmap(dst, src));
    // Within one format the source's stride is taken over, padding and all, where a newly sized
    // map would have 12-byte rows.
    EXPECT_EQ(dst.GetBytesPerRow(), 20);
    EXPECT_EQ(wholeBuffer(dst), source);
    // Source and destination share one buffer here, so dropping the old pixels before copying
    // would lose them.
    ASSERT_TRUE(BM_ConvertBitmap(dst, dst));
    EXPECT_EQ(wholeBuffer(dst), source);
}

TEST_F(BM_PixelFormatConversion, GreyLevelBytesRoundTripThroughPixel8) {
    BM_PixelMap<BM_PixelGray8> grey(256, 1);
    Bytes levels(256);
    for (int i = 0; i < 256; ++i) levels[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    writeRow(grey, 0, levels);
    BM_PixelMap<BM_Pixel8> packed;
    BM_PixelMap<BM_PixelGray8> back;
    // Two or three bits per channel could not hold 256 grey levels; the round trip works because
    // the byte is stored as it is.
    ASSERT_TRUE(BM_ConvertBitmap(packed, grey));
    ASSERT_TRUE(BM_ConvertBitmap(back, packed));
    EXPECT_EQ(readBytes(back, 0, 256), levels);
}

TEST_F(BM_PixelFormatConversion, WrappedMapWhoseRowsDoNotFitIsRefused) {
    Bytes source(12, 1);
    BM_PixelMap<BM_PixelBgra32> src(source.data(), 3, 2, 6, false);  // rows of 12 bytes, 6 apart
    BM_PixelMap<BM_PixelRgb24> dst(1, 1);
    // The refusal must come before the destination is resized, which the two size checks below
    // confirm.
    EXPECT_FALSE(BM_ConvertBitmap(dst, src));
    EXPECT_EQ(dst.GetWidth(), 1);
    EXPECT_EQ(dst.GetHeight(), 1);
}

TEST_F(BM_PixelFormatConversion, SourceStoredOutByTheDiskCacheIsReloadedForConversion) {
    BM_PixelMap<BM_PixelRgb24> src(2, 1);
    writeRow(src, 0, {1, 2, 3, 4, 5, 6});
    Evict(src.GetBuffer());
    // The check after this makes sure the pixels really are out of the budget; otherwise the
    // conversion could succeed without any reload.
    ASSERT_FALSE(InBudget(src.GetBuffer()));
    BM_PixelMap<BM_PixelBgra32> dst;
    ASSERT_TRUE(BM_ConvertBitmap(dst, src));
    EXPECT_EQ(readBytes(dst, 0, 8), (Bytes{3, 2, 1, 255, 6, 5, 4, 255}));
}
