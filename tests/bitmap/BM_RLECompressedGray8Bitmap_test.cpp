/*
 * Checks the run-length row codec against byte sequences written out by hand, then the bitmap that
 * keeps a grey map as such encoded rows. The codec tests work on plain byte vectors. The bitmap
 * tests build a map or a block of encoded bytes, let the bitmap encode or scan it, and compare its
 * buffer and the map it decodes to. Pixels are read through a pin that is taken first and kept
 * while the row addresses are in use. Other cases cover cloning, refused input, attached records
 * and a buffer evicted from memory.
 */
#include "bitmap/BM_RLECompressedGray8Bitmap.h"
#include "bitmap/BM_RleRowCodec.h"

#include "tests/bitmap/BitmapCacheFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using GreyMap = BM_PixelMap<BM_PixelGray8>;
using Pin = UT_CacheablePtrRef<BM_CacheableBitmapBuffer>;

// The base class supplies Evict, which the disk cache test calls. The codec tests need no cache
// and use plain TEST.
class BM_RLECompressedGray8BitmapTest : public BitmapCacheFixture {};

Bytes encodeRow(const Bytes& row) {
    Bytes out;
    BM_EncodeRleRow(row, out);
    return out;
}

Bytes encodeLength(std::uint32_t length) {
    Bytes out;
    BM_EncodeRleLength(length, out);
    return out;
}

// The first width bytes of every row of a grey map.
Bytes greyPixelsOf(const GreyMap& map) {
    // The pin stays in scope until the copy is done, as the row addresses point into the locked
    // buffer. EXPECT is used because ASSERT cannot return from a function that has a result.
    Pin pin;
    EXPECT_TRUE(map.LockPixels(pin));
    Bytes out;
    for (std::int32_t y = 0; y < map.GetHeight(); ++y) {
        const std::uint8_t* row = map.GetConstPixelAddress(0, y);
        // Copying by width drops the padding at the end of each row: a 3 x 2 map with rows of 4
        // bytes gives 6 bytes.
        out.insert(out.end(), row, row + map.GetWidth());
    }
    return out;
}

// The pixels are packed without padding, row after row, and must hold at least width times height
// bytes. Going through the row address puts each row at the map's own stride.
void fillGrey(GreyMap& map, const Bytes& pixels) {
    Pin pin;
    ASSERT_TRUE(map.LockPixels(pin));
    for (std::int32_t y = 0; y < map.GetHeight(); ++y)
        std::copy_n(pixels.begin() + y * map.GetWidth(), map.GetWidth(), map.GetPixelAddress(0, y));
}

Bytes bufferOf(const BM_Bitmap& bitmap) {
    Pin pin;
    EXPECT_TRUE(bitmap.LockPixels(pin));
    const BM_CacheableBitmapBuffer* buffer = pin.GetConst();
    // A bitmap without pixels may have no buffer at all and then gives an empty vector.
    if (!buffer || !buffer->GetData()) return {};
    // The data size includes any records after the pixels, so they are copied as well.
    return Bytes(buffer->GetData(), buffer->GetData() + bitmap.GetDataSize());
}

// A block from new[] holding bytes, for the constructors that take ownership.
std::uint8_t* ownedCopy(const Bytes& bytes) {
    // The block is not released here; the caller must hand it to an object that takes ownership.
    auto* block = new std::uint8_t[bytes.size()];
    std::copy(bytes.begin(), bytes.end(), block);
    return block;
}

// The header is the first member, so a pointer to it can be turned back into a pointer to the
// whole record, which the tests do to read the value.
struct GreyIntRecord {
    // The key is 4, and the size covers the header together with the value.
    BM_BitmapRecord header{4, sizeof(GreyIntRecord)};
    std::int32_t value = 0;
};

TEST(BM_RleRowCodec, RowsEncodeAsAlternatingZeroAndLiteralRuns) {
    // A row starts with the length of a zero run, even when that run is empty: 5 0 0 0 becomes a
    // zero run of 0, a literal run of 1 with the byte 5, and a zero run of 3. Nothing follows once
    // the row is complete, and an empty row has no encoding at all.
    const struct {
        Bytes row;
        Bytes encoded;
    } cases[] = {
        {{0, 0, 5, 7}, {0x02, 0x02, 0x05, 0x07}},
        {{5, 0, 0, 0}, {0x00, 0x01, 0x05, 0x03}},
        {{0, 0, 0, 0}, {0x04}},
        {{1, 2, 3, 4}, {0x00, 0x04, 0x01, 0x02, 0x03, 0x04}},
        {{0, 9, 0, 9}, {0x01, 0x01, 0x09, 0x01, 0x01, 0x09}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encodeRow(c.row), c.encoded);
        // The fill is not zero, so a zero run that was counted but not written would show.
        Bytes decoded(c.row.size(), 0xAA);
        // The decoder returns the number of encoded bytes it used, which must be all of them here.
        EXPECT_EQ(BM_DecodeRleRow(decoded, c.encoded), c.encoded.size());
        EXPECT_EQ(decoded, c.row);
    }
}

// A byte below F0 ends a length and adds its own value, while a byte from F1 to FF adds 240 for
// each step above F0 and lets the length go on. So 1000 is 4 times 240 plus 40, written F4 28, and
// 7440 is 3600 + 3600 + 240 + 0.
TEST(BM_RleRowCodec, LongRunsUseChunkBytesAndNeverTheByteF0) {
    EXPECT_EQ(encodeLength(239), (Bytes{0xEF}));
    EXPECT_EQ(encodeLength(240), (Bytes{0xF1, 0x00}));
    EXPECT_EQ(encodeLength(1000), (Bytes{0xF4, 0x28}));
    EXPECT_EQ(encodeLength(3600), (Bytes{0xFF, 0x00}));
    EXPECT_EQ(encodeLength(3839), (Bytes{0xFF, 0xEF}));
    EXPECT_EQ(encodeLength(7440), (Bytes{0xFF, 0xFF, 0xF1, 0x00}));
    for (std::uint32_t length = 1; length <= 4000; ++length) {
        const Bytes encoded = encodeLength(length);
        ASSERT_EQ(std::count(encoded.begin(), encoded.end(), 0xF0), 0) << length;
        // A row of zeros alone is encoded as just its length, so the encoded length can be decoded
        // as a whole row.
        Bytes zeros(length, 0xAA);
        ASSERT_EQ(BM_DecodeRleRow(zeros, encoded), encoded.size()) << length;
        ASSERT_EQ(std::count(zeros.begin(), zeros.end(), 0), static_cast<std::ptrdiff_t>(length));
    }
}

TEST(BM_RleRowCodec, DamagedRowsAreRefusedWithoutWritingPastTheRow) {
    const Bytes damaged[] = {
        {0x05},                          // a zero run longer than the row
        {0x00, 0x05, 1, 2, 3, 4, 5},     // a literal run longer than the row
        {0xF1, 0x00},                    // a chunk byte alone overshoots
        {0x02, 0x03, 1, 2, 3},           // runs add up past the row
        {0x00, 0x04, 1, 2},              // literal bytes missing
        {0x01},                          // ends before the row is complete
        {0xF1},                          // a length without its end byte
        {},
    };
    for (const Bytes& encoded : damaged) {
        // The decoder is given a span of the first four bytes only, so the other four show whether
        // it wrote past the end of the row.
        Bytes guarded(8, 0xAA);  // the row is the first four bytes
        EXPECT_FALSE(BM_DecodeRleRow(std::span(guarded).first(4), encoded).has_value());
        EXPECT_TRUE(std::all_of(guarded.begin() + 4, guarded.end(), [](std::uint8_t b) { return b == 0xAA; }));
    }
    // The byte F0 is read as a chunk byte adding nothing.
    Bytes row(4);
    // F0 adds nothing and 04 ends the length, so two bytes give a run of four zeros.
    EXPECT_EQ(BM_DecodeRleRow(row, Bytes{0xF0, 0x04}), 2U);
}

TEST_F(BM_RLECompressedGray8BitmapTest, EncodesEveryRowAtTheMapsRowLengthPaddingIncluded) {
    // 3 x 2 with 4-byte rows; the padding bytes hold 9, the map carries a record.
    Bytes memory = {0, 0, 5, 9, 7, 0, 0, 9};
    auto* block = ownedCopy(memory);
    // Ownership goes to the map. No stride is passed, so it follows from the width: 3 pixels take
    // a row of 4 bytes.
    GreyMap map(block, 3, 2, true);
    GreyIntRecord record;
    record.value = 77;
    map.AppendRecord(&record.header);
    ASSERT_EQ(map.GetDataSize(), 8 + static_cast<std::int32_t>(sizeof(GreyIntRecord)));

    const BM_RLECompressedGray8Bitmap rle(map);
    ASSERT_TRUE(rle.IsValid());
    EXPECT_EQ(rle.GetFormat(), GreyMap::kFormat);
    EXPECT_EQ(rle.GetBytesPerRow(), 4);  // the map's stride, not its data size over its height
    EXPECT_EQ(std::vector<std::uint32_t>(rle.GetRowOffsets().begin(), rle.GetRowOffsets().end()),
              (std::vector<std::uint32_t>{0, 4}));
    // Row 0 is two zeros and the literals 5 and 9. Row 1 is no zeros, the literal 7, two zeros and
    // the literal 9. They take 4 and 6 bytes, hence the offsets 0 and 4.
    EXPECT_EQ(bufferOf(rle), (Bytes{0x02, 0x02, 0x05, 0x09, 0x00, 0x01, 0x07, 0x02, 0x01, 0x09}));
    EXPECT_EQ(rle.GetPixelDataSize(), 10);
    EXPECT_EQ(rle.GetDataSize(), 10);  // the map's records stay with the map

    // The padding comes back in the decoded row.
    Bytes row(4);
    const Bytes encoded = bufferOf(rle);
    // The second row starts at offset 4 and can be decoded without the first, because no run
    // crosses from one row into the next.
    EXPECT_EQ(BM_DecodeRleRow(row, std::span<const std::uint8_t>(encoded).subspan(4)), 6U);
    EXPECT_EQ(row, (Bytes{7, 0, 0, 9}));

    GreyMap decoded;
    ASSERT_TRUE(rle.DecodeInto(decoded));
    EXPECT_EQ(decoded.GetWidth(), 3);
    EXPECT_EQ(decoded.GetHeight(), 2);
    EXPECT_EQ(greyPixelsOf(decoded), (Bytes{0, 0, 5, 7, 0, 0}));
}

TEST_F(BM_RLECompressedGray8BitmapTest, AWrappedMapIsReadByItsOwnStride) {
    // Width 2, rows 6 bytes apart; the bytes between the rows are not pixels of the image.
    Bytes memory = {1, 2, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0};
    // The rows start at bytes 0 and 6, so the pixels are 1 2 and 0 3. The map only refers to the
    // vector, which must outlive it.
    GreyMap map(memory.data(), 2, 2, 6, false);
    const BM_RLECompressedGray8Bitmap rle(map);
    ASSERT_TRUE(rle.IsValid());
    EXPECT_EQ(rle.GetBytesPerRow(), 6);
    GreyMap decoded;
    ASSERT_TRUE(rle.DecodeInto(decoded));
    EXPECT_EQ(greyPixelsOf(decoded), (Bytes{1, 2, 0, 3}));

    // A stride shorter than the width is refused and leaves the bitmap as it was.
    GreyMap narrow(memory.data(), 4, 2, 2, false);
    // This bitmap already holds a good image, so the failed Encode has something to destroy if it
    // changed the object before checking the stride.
    BM_RLECompressedGray8Bitmap kept(map);
    const Bytes before = bufferOf(kept);
    EXPECT_FALSE(kept.Encode(narrow));
    EXPECT_EQ(bufferOf(kept), before);
    EXPECT_EQ(kept.GetWidth(), 2);
}

TEST_F(BM_RLECompressedGray8BitmapTest, AnEmptyMapGivesAnEmptyBitmap) {
    const GreyMap empty(5, 0);
    const BM_RLECompressedGray8Bitmap rle(empty);
    EXPECT_TRUE(rle.IsValid());
    EXPECT_EQ(rle.GetBytesPerRow(), 0);
    EXPECT_EQ(rle.GetDataSize(), 0);
    EXPECT_FALSE(rle.GetBuffer().HasObject());
    // The target starts with another size, which shows that decoding an empty image still sets
    // width and height.
    GreyMap decoded(2, 2);
    ASSERT_TRUE(rle.DecodeInto(decoded));
    EXPECT_EQ(decoded.GetWidth(), 5);
    EXPECT_EQ(decoded.GetHeight(), 0);
}

TEST_F(BM_RLECompressedGray8BitmapTest, EncodedBytesHandedInAreScannedAndTheirRecordsKept) {
    // 3 x 2, rows of 4 bytes: 0 0 5 7 | 5 0 0 0, then a record.
    Bytes bytes = {0x02, 0x02, 0x05, 0x07, 0x00, 0x01, 0x05, 0x03};
    GreyIntRecord record;
    record.value = 1234;
    const auto* recordBytes = reinterpret_cast<const std::uint8_t*>(&record);
    bytes.insert(bytes.end(), recordBytes, recordBytes + sizeof record);

    // The size passed in covers the record too. The scan finds the end of each row by adding up
    // its runs to 4 bytes, so the pixel data ends after 8 bytes and the rest counts as records.
    const BM_RLECompressedGray8Bitmap rle(ownedCopy(bytes), static_cast<std::int32_t>(bytes.size()), 3, 2, true);
    ASSERT_TRUE(rle.IsValid());
    EXPECT_EQ(rle.GetBytesPerRow(), 4);
    EXPECT_EQ(rle.GetPixelDataSize(), 8);
    EXPECT_EQ(rle.GetRowOffsets()[1], 4U);

    const std::unique_ptr<BM_Bitmap> clone = rle.Clone();
    ASSERT_NE(dynamic_cast<BM_RLECompressedGray8Bitmap*>(clone.get()), nullptr);
    EXPECT_EQ(bufferOf(*clone), bytes);

    GreyMap decoded;
    ASSERT_TRUE(static_cast<const BM_RLECompressedGray8Bitmap&>(*clone).DecodeInto(decoded));
    // The last byte of each decoded row, 7 and 0, is padding and is not among the pixels.
    EXPECT_EQ(greyPixelsOf(decoded), (Bytes{0, 0, 5, 5, 0, 0}));
    // The record lies in the map's buffer, so the map must stay locked while the pointer to it is
    // used.
    Pin pin;
    ASSERT_TRUE(decoded.LockPixels(pin));
    const BM_BitmapRecord* first = decoded.FirstRecord();
    ASSERT_NE(first, decoded.EndOfRecords());
    EXPECT_EQ(first->key, 4);
    EXPECT_EQ(reinterpret_cast<const GreyIntRecord*>(first)->value, 1234);
}

// A width of 2 would give rows of 4 bytes, but these have 8. Row 0 is one zero, the literal 8 and
// six zeros; scanned for 4 bytes, its last run would overshoot and the clone would be refused.
TEST_F(BM_RLECompressedGray8BitmapTest, CloneKeepsARowLengthOtherThanTheAlignedWidth) {
    Bytes memory = {0, 8, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0};
    GreyMap map(memory.data(), 2, 2, 8, false);
    const BM_RLECompressedGray8Bitmap rle(map);
    const std::unique_ptr<BM_Bitmap> clone = rle.Clone();
    const auto& copy = static_cast<const BM_RLECompressedGray8Bitmap&>(*clone);
    ASSERT_TRUE(copy.IsValid());
    EXPECT_EQ(copy.GetBytesPerRow(), 8);
    GreyMap decoded;
    ASSERT_TRUE(copy.DecodeInto(decoded));
    EXPECT_EQ(greyPixelsOf(decoded), (Bytes{0, 8, 6, 0}));
}

TEST_F(BM_RLECompressedGray8BitmapTest, DamagedEncodedBytesAreRefused) {
    const Bytes damaged[] = {
        {0x05, 0x04},                    // row 0 overshoots its 4 bytes
        {0x04, 0x00, 0x06, 1, 2, 3},     // row 1's literal run overshoots
        {0x04, 0x00, 0x04, 1, 2},        // row 1 runs past the end
        {0x04},                          // row 1 missing
    };
    for (const Bytes& bytes : damaged) {
        const BM_RLECompressedGray8Bitmap owned(ownedCopy(bytes), static_cast<std::int32_t>(bytes.size()), 4, 2,
                                                true);
        // A refused block leaves an empty bitmap with no size and no row offsets, not one holding
        // the rows before the damage.
        EXPECT_FALSE(owned.IsValid());
        EXPECT_EQ(owned.GetWidth(), 0);
        EXPECT_EQ(owned.GetDataSize(), 0);
        EXPECT_TRUE(owned.GetRowOffsets().empty());
        GreyMap target(1, 1);
        ASSERT_TRUE(owned.DecodeInto(target));  // an empty image
        EXPECT_EQ(target.GetWidth(), 0);

        Bytes caller = bytes;  // memory the bitmap does not own stays as it was
        const BM_RLECompressedGray8Bitmap wrapped(caller.data(), static_cast<std::int32_t>(caller.size()), 4, 2,
                                                  false);
        EXPECT_FALSE(wrapped.IsValid());
        EXPECT_EQ(caller, bytes);
    }
    Bytes row = {0x04};
    // A negative size is refused even though the byte itself is a complete row of four zeros, as
    // the last check here shows.
    EXPECT_FALSE(BM_RLECompressedGray8Bitmap(row.data(), -1, 4, 1, false).IsValid());
    EXPECT_FALSE(BM_RLECompressedGray8Bitmap(row.data(), 1, 4, 1, 2, false).IsValid());  // rows shorter than the width
    EXPECT_TRUE(BM_RLECompressedGray8Bitmap(row.data(), 1, 4, 1, false).IsValid());
}

TEST_F(BM_RLECompressedGray8BitmapTest, EncodedRowsSurviveTheDiskCache) {
    GreyMap map(300, 3);
    Bytes pixels(900, 0);
    // The value stays between 1 and 251 and so is never zero. Each literal is followed by six
    // zeros, which gives every row many short runs.
    for (std::size_t i = 0; i < pixels.size(); i += 7) pixels[i] = static_cast<std::uint8_t>(i % 251 + 1);
    fillGrey(map, pixels);
    const BM_RLECompressedGray8Bitmap rle(map);
    const Bytes before = bufferOf(rle);

    Evict(rle.GetBuffer());
    // Without this check the test would pass even if the bytes had never left memory.
    ASSERT_FALSE(rle.HasPixelsInMemory());
    // Locking the pixels brings the evicted buffer back, and it must hold the same encoded bytes
    // as before.
    EXPECT_EQ(bufferOf(rle), before);
    GreyMap decoded;
    ASSERT_TRUE(rle.DecodeInto(decoded));
    EXPECT_EQ(greyPixelsOf(decoded), pixels);
}

}  // namespace
