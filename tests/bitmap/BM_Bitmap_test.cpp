/*
 * Checks the keyed records a bitmap can hold after its pixel bytes: how they are appended,
 * replaced, walked and copied. The tests build small grey maps, where a pixel is one byte, so that
 * expected sizes can be added up by hand. Two helpers do the reading: walk lists the keys and
 * sizes in stored order, and payloadOf fetches the number behind one key. Both pin the pixels
 * first, because records share the pixels' buffer and are reached by raw pointers.
 */
#include "bitmap/BM_Bitmap.h"
#include "bitmap/BM_PixelMap.h"

#include "tests/bitmap/BitmapCacheFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

class BM_BitmapRecordsTest : public BitmapCacheFixture {};

// A record with an int32 payload, as the renderer keeps its levels.
struct IntRecord {
    // Must stay the first member: the tests pass a pointer to the header as the whole record, and
    // payloadOf looks for the value right behind it.
    BM_BitmapRecord header;
    std::int32_t value = 0;
};

IntRecord intRecord(std::int32_t key, std::int32_t value) {
    IntRecord record;
    record.header.key = key;
    // The size counts the header too: 8 bytes of key and size plus 4 of value make 12.
    record.header.size = sizeof(IntRecord);
    record.value = value;
    return record;
}

struct Walked {
    std::int32_t key;
    std::int32_t size;
};

std::vector<Walked> walk(const BM_Bitmap& map) {
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
    EXPECT_TRUE(map.LockPixels(pin));
    std::vector<Walked> found;
    const BM_BitmapRecord* end = map.EndOfRecords();
    for (const BM_BitmapRecord* at = map.FirstRecord(); at != end; at = map.NextRecord(at)) {
        found.push_back({at->key, at->size});
        // The EXPECT that follows then fails on the count, where an endless walk would hang the
        // test run.
        if (found.size() > 100) break;  // a walk that does not end
    }
    return found;
}

std::int32_t payloadOf(const BM_Bitmap& map, std::int32_t key) {
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
    EXPECT_TRUE(map.LockPixels(pin));
    const BM_BitmapRecord* end = map.EndOfRecords();
    for (const BM_BitmapRecord* at = map.FirstRecord(); at != end; at = map.NextRecord(at)) {
        if (at->key != key) continue;
        std::int32_t value = 0;
        // Copied by bytes, since the address is that of a header and not of an int32 object.
        std::memcpy(&value, reinterpret_cast<const std::uint8_t*>(at) + sizeof(BM_BitmapRecord), sizeof value);
        return value;
    }
    // Stands for a missing key, so the tests use payloads other than -1.
    return -1;
}

TEST_F(BM_BitmapRecordsTest, ShortOrMissingRecordsAreNotAppended) {
    BM_PixelMap<BM_PixelGray8> map(4, 2);
    // Size 8 is the header alone, with no payload. The data size therefore stays at the 4 x 2
    // pixel bytes.
    BM_BitmapRecord headerOnly{7, 8};
    map.AppendRecord(&headerOnly);
    map.AppendRecord(nullptr);
    EXPECT_EQ(map.GetDataSize(), 8);
    EXPECT_TRUE(walk(map).empty());
}

TEST_F(BM_BitmapRecordsTest, AppendedRecordsFollowThePixelsInOrder) {
    BM_PixelMap<BM_PixelGray8> map(4, 2);
    const BM_PixelBgra32 grey{9, 9, 9, 255};
    map.SetPixel(3, 1, &grey);
    const IntRecord low = intRecord(1, 10);
    const IntRecord high = intRecord(2, 200);
    map.AppendRecord(&low.header);
    map.AppendRecord(&high.header);

    EXPECT_EQ(map.GetPixelDataSize(), 8);
    EXPECT_EQ(map.GetDataSize(), 8 + 2 * 12);
    const std::vector<Walked> found = walk(map);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].key, 1);
    EXPECT_EQ(found[1].key, 2);
    EXPECT_EQ(payloadOf(map, 2), 200);

    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
    ASSERT_TRUE(map.LockPixels(pin));
    const BM_BitmapRecord* second = map.NextRecord(map.FirstRecord());
    EXPECT_EQ(map.NextRecord(second), map.EndOfRecords());
    EXPECT_EQ(map.NextRecord(nullptr), map.EndOfRecords());
    EXPECT_EQ(map.GetConstPixelAddress(3, 1)[0], 9);  // the pixels came along
}

TEST_F(BM_BitmapRecordsTest, CopiesCarryTheRecordBytesButShowNoRecords) {
    BM_PixelMap<BM_PixelGray8> map(4, 1);
    const IntRecord record = intRecord(4, 1);
    map.AppendRecord(&record.header);

    // The map holds 4 pixel bytes and a 12-byte record. The clone counts all 16 as pixel data,
    // which leaves no room behind the pixels for a walk to find records in.
    const std::unique_ptr<BM_Bitmap> clone = map.Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetDataSize(), 16);
    EXPECT_EQ(clone->GetPixelDataSize(), 16);
    EXPECT_TRUE(walk(*clone).empty());

    BM_PixelMap<BM_PixelGray8> target;
    ASSERT_TRUE(target.CopyFrom(map));
    EXPECT_TRUE(walk(target).empty());
}

TEST_F(BM_BitmapRecordsTest, SetRecordOverwritesOnlyARecordOfTheSameSize) {
    BM_PixelMap<BM_PixelGray8> map(4, 1);
    const IntRecord first = intRecord(1, 5);
    map.SetRecord(&first.header);  // no record with the key: appended
    ASSERT_EQ(walk(map).size(), 1u);

    const IntRecord replaced = intRecord(1, 6);
    map.SetRecord(&replaced.header);
    EXPECT_EQ(payloadOf(map, 1), 6);
    EXPECT_EQ(map.GetDataSize(), 4 + 12);

    struct Longer {
        BM_BitmapRecord header{1, 16};
        std::int32_t values[2] = {7, 8};
    } longer;
    // The longer record needs 16 bytes where the stored one has 12, so writing it in place would
    // run past the end of the buffer.
    map.SetRecord(&longer.header);  // same key, other size: left as it is
    EXPECT_EQ(payloadOf(map, 1), 6);
    EXPECT_EQ(map.GetDataSize(), 4 + 12);
}

TEST_F(BM_BitmapRecordsTest, ARecordSmallerThanItsHeaderEndsTheWalk) {
    // Pixels (one row of 4 grey bytes), a good record, then records whose stored sizes are
    // 0, 4 and past the end: none of them may be walked into.
    for (const std::int32_t badSize : {0, 4, -12, 1000}) {
        std::vector<std::uint8_t> block(4 + 12 + 12, 0);
        const IntRecord good = intRecord(1, 42);
        std::memcpy(block.data() + 4, &good, sizeof good);
        const BM_BitmapRecord bad{2, badSize};
        std::memcpy(block.data() + 16, &bad, sizeof bad);
        const BM_PixelMap<BM_PixelGray8> map(block.data(), 4, 1, 4, static_cast<std::int32_t>(block.size()), false);
        ASSERT_EQ(map.GetPixelDataSize(), 4);

        const std::vector<Walked> found = walk(map);
        ASSERT_EQ(found.size(), 1u) << "stored size " << badSize;
        EXPECT_EQ(found[0].key, 1);

        const BM_BitmapRecord firstBad{2, badSize};
        // The map reads block's own memory, so overwriting the good record at offset 4 is seen
        // without building a new map.
        std::memcpy(block.data() + 4, &firstBad, sizeof firstBad);
        EXPECT_TRUE(walk(map).empty()) << "stored size " << badSize;
    }
}

}  // namespace
