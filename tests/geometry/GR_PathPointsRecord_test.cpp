/*
 * Paths are encoded to bytes and decoded again, with both directions held to one layout: a 16-bit
 * point count, one anchor bit per point, then two floats per point. Encode and CanStore must agree
 * on which paths fit, and a refused path leaves the output bytes as they were. Decode reports how
 * many bytes it used, and on failure it keeps the target path and reports 0.
 */
#include "geometry/GR_PathPointsRecord.h"

#include "tests/geometry/GeometryTestHelpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Status = GR_PathPointsRecord::Status;

GR_BezierPath2d quadraticAndLine() {
    // These coordinates are all exact in a 32-bit float, so neither the byte comparison nor the
    // round trip is blurred by rounding.
    return MakePath({{{1, 2}, true}, {{-0.5, 3}, false}, {{4, 0.25}, true}, {{0, 0}, true}});
}

} // namespace

TEST(GR_PathPointsRecord, WritesCountAnchorBitsAndFloatPairsLittleEndian) {
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(GR_PathPointsRecord::Encode(quadraticAndLine(), bytes));
    // The record takes 2 + 1 + 4 * 8 = 35 bytes. Point i owns bit i of the flags, lowest bit
    // first.
    const std::vector<std::uint8_t> golden{
        0x04, 0x00,                                              // 4 points
        0x0D,                                                    // anchors 0, 2, 3: bits 1101
        0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40,          // (1, 2)
        0x00, 0x00, 0x00, 0xBF, 0x00, 0x00, 0x40, 0x40,          // (-0.5, 3)
        0x00, 0x00, 0x80, 0x40, 0x00, 0x00, 0x80, 0x3E,          // (4, 0.25)
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,          // (0, 0)
    };
    EXPECT_EQ(bytes, golden);
}

TEST(GR_PathPointsRecord, AnchorBitsSpanAsManyBytesAsNeeded) {
    GR_BezierPath2d path;
    for (int i = 0; i < 9; ++i) path.AddPoint({double(i), 0}, true);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(GR_PathPointsRecord::Encode(path, bytes));
    // Nine anchor bits need a second flag byte, so the floats start at offset 4 instead of 3.
    ASSERT_EQ(bytes.size(), 2u + 2u + 9u * 8u);
    EXPECT_EQ(bytes[2], 0xFF);
    // Point 8 is bit 0 of the second byte; the seven unused bits above it are written as 0.
    EXPECT_EQ(bytes[3], 0x01);
}

TEST(GR_PathPointsRecord, ReadingBackGivesTheSamePathWithAnExplicitList) {
    GR_BezierPath2d stepped = TwoCubics();
    ASSERT_EQ(stepped.CompressAnchorIndices(), 3u);
    for (const GR_BezierPath2d& path : {quadraticAndLine(), stepped, GR_BezierPath2d()}) {
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(GR_PathPointsRecord::Encode(path, bytes));
        bytes.push_back(0xAA);  // whatever follows the record is not read
        // Decoding must replace this point, not append to it.
        GR_BezierPath2d read = MakePath({{{9, 9}, true}});
        std::size_t consumed = 0;
        ASSERT_EQ(GR_PathPointsRecord::Decode(bytes, read, consumed), Status::Ok);
        EXPECT_EQ(consumed, bytes.size() - 1);
        // For the stepped path this holds although one side stores a step and the other a list:
        // equality looks at the anchors, not at how they are stored.
        EXPECT_EQ(read, path);
        EXPECT_EQ(read.GetAnchorStep(), 0u);
    }
}

TEST(GR_PathPointsRecord, APathTooLongForTheSixteenBitCountIsRefused) {
    GR_BezierPath2d path;
    // The limit is 65535 points, the largest 16-bit count, which is why both count bytes read 0xFF
    // below.
    for (std::size_t i = 0; i < GR_PathPointsRecord::kMaxPointCount; ++i) path.AddPoint({double(i), 0}, true);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(GR_PathPointsRecord::Encode(path, bytes));
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFF);
    ASSERT_TRUE(path.AddPoint({1, 1}, true));  // 65536 points: a legal path
    // The marker byte shows that a refusal neither clears nor extends the output.
    std::vector<std::uint8_t> refused{0x42};
    EXPECT_FALSE(GR_PathPointsRecord::CanStore(path));
    EXPECT_FALSE(GR_PathPointsRecord::Encode(path, refused));
    EXPECT_EQ(refused, std::vector<std::uint8_t>{0x42});
}

TEST(GR_PathPointsRecord, APathTheReaderWouldRefuseIsNotWritten) {
    const GR_BezierPath2d unfinished = MakePath({{{0, 0}, true}, {{1, 1}, false}});
    std::vector<std::uint8_t> bytes;
    EXPECT_FALSE(GR_PathPointsRecord::Encode(unfinished, bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST(GR_PathPointsRecord, OnlyAnchorsAtBothEndsAtMostThreeApartCanBeStored) {
    // Points lie one apart on the x axis, so only the anchor pattern differs between the
    // hand-built cases.
    const auto points = [](std::initializer_list<bool> anchors) {
        GR_BezierPath2d path;
        double x = 0;
        for (bool anchor : anchors) path.AddPoint({x++, 0}, anchor);
        return path;
    };
    GR_BezierPath2d stepped = TwoCubics();
    ASSERT_EQ(stepped.CompressAnchorIndices(), 3u);
    struct Case { const char* name; GR_BezierPath2d path; bool storable; };
    const std::vector<Case> cases = {
        {"no points", GR_BezierPath2d(), true},
        {"one anchor", points({true}), true},
        {"a line", points({true, true}), true},
        {"a cubic", points({true, false, false, true}), true},
        {"anchors as a step", stepped, true},
        {"four apart", points({true, false, false, false, true}), false},
        {"first not an anchor", points({false, true, true}), false},
        {"last not an anchor", points({true, true, false}), false},
        {"one control point alone", points({false}), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GR_PathPointsRecord::CanStore(c.path), c.storable) << c.name;
        std::vector<std::uint8_t> bytes;
        EXPECT_EQ(GR_PathPointsRecord::Encode(c.path, bytes), c.storable) << c.name;
    }
}

TEST(GR_PathPointsRecord, DamagedOrTruncatedRecordsAreRefusedAndTheTargetKept) {
    std::vector<std::uint8_t> good;
    ASSERT_TRUE(GR_PathPointsRecord::Encode(quadraticAndLine(), good));
    struct Case { const char* name; std::vector<std::uint8_t> bytes; Status status; };
    // Byte 2 holds the flags, right after the count. From the good 0x0D (1101), 0x0C (1100) clears
    // the first point's bit and 0x05 (0101) clears the last one's. Each case changes its own copy.
    auto withFlags = [&good](std::uint8_t flags) { auto b = good; b[2] = flags; return b; };
    // 0x11 sets bits 0 and 4: both ends are anchors, but three control points lie between them.
    // Filling up to the full 43 bytes makes the anchor gap the only reason for refusal, so the
    // status is Damaged and not Truncated.
    std::vector<std::uint8_t> fiveApart{0x05, 0x00, 0x11};
    fiveApart.resize(3 + 5 * 8, 0);
    const std::vector<Case> cases = {
        {"first point not an anchor", withFlags(0x0C), Status::Damaged},
        {"last point not an anchor", withFlags(0x05), Status::Damaged},
        {"no anchors", withFlags(0x00), Status::Damaged},
        {"anchor gap of 4", fiveApart, Status::Damaged},
        {"count only", {0x04}, Status::Truncated},
        {"missing points", std::vector<std::uint8_t>(good.begin(), good.end() - 1), Status::Truncated},
        {"nothing", {}, Status::Truncated},
    };
    for (const Case& c : cases) {
        GR_BezierPath2d target = TwoCubics();
        // Starting from 99 proves that a failed read writes the 0 itself.
        std::size_t consumed = 99;
        EXPECT_EQ(GR_PathPointsRecord::Decode(c.bytes, target, consumed), c.status) << c.name;
        EXPECT_EQ(target, TwoCubics()) << c.name;
        EXPECT_EQ(consumed, 0u) << c.name;
    }
}
