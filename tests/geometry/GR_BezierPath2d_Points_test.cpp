/*
 * Checks how GR_BezierPath2d writes its points to a DB_Archive and reads them back, with
 * GR_PathPointsRecord::Encode as the measure of the right bytes. Failures are reported as
 * DB_Exception and told apart by their keys. A refused write must leave the file empty, and a
 * failed read must leave the target path as it was.
 */
#include "geometry/GR_BezierPath2dArchive.h"

#include "geometry/GR_PathPointsRecord.h"
#include "tests/geometry/GeometryTestHelpers.h"
#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::uint8_t> bytesOf(const DB_MemFile& file) {
    return {file.GetData(), file.GetData() + file.GetSize()};
}

// The key of the DB_Exception that reading the bytes into target throws, empty when none.
std::string readError(const std::vector<std::uint8_t>& bytes, GR_BezierPath2d& target) {
    DB_MemFile file;
    file.Write(bytes.data(), bytes.size());
    DB_Archive ar(&file, false);
    try {
        target.ReadPoints(ar);
    } catch (const DB_Exception& e) {
        return e.GetKey().empty() ? std::string("(no key)") : e.GetKey();
    }
    return {};
}

} // namespace

TEST(GR_BezierPath2d_Points, StoresTheRecordThroughTheArchiveAndReadsItBack) {
    GR_BezierPath2d stepped = TwoCubics();
    ASSERT_EQ(stepped.CompressAnchorIndices(), 3u);
    DB_MemFile file;
    DB_Archive out(&file, false);
    stepped.WritePoints(out);
    // This marker follows the record directly. Reading 77 back at the end shows that ReadPoints
    // consumed exactly its own bytes.
    out.WriteInt32(77);
    std::vector<std::uint8_t> expected;
    ASSERT_TRUE(GR_PathPointsRecord::Encode(stepped, expected));
    std::vector<std::uint8_t> written = bytesOf(file);
    // Drops the four bytes of the marker before comparing.
    written.resize(written.size() - 4);
    EXPECT_EQ(written, expected);

    file.Rewind();
    DB_Archive in(&file, false);
    GR_BezierPath2d read = MakePath({{{1, 1}, true}});
    read.ReadPoints(in);
    EXPECT_EQ(read, stepped);
    EXPECT_EQ(in.ReadInt32(), 77);
}

TEST(GR_BezierPath2d_Points, AFullSixteenBitPathIsRefusedInsteadOfWrittenWithCountZero) {
    GR_BezierPath2d path;
    for (int i = 0; i < GR_BezierPath2d::kMaxPointCount; ++i) ASSERT_TRUE(path.AddPoint({double(i), 1}, true));
    DB_MemFile file;
    DB_Archive ar(&file, false);
    try {
        path.WritePoints(ar);
        FAIL() << "a path of 65536 points was written";
    } catch (const DB_Exception& e) {
        EXPECT_EQ(e.GetKey(), "IDS_DB_PATH_TOO_LONG");
    }
    // The length must be checked before the first byte is written, or part of a record would
    // remain.
    EXPECT_EQ(file.GetSize(), 0);
}

TEST(GR_BezierPath2d_Points, ADamagedRecordIsUnexpectedDataAndLeavesThePath) {
    std::vector<std::uint8_t> good;
    ASSERT_TRUE(GR_PathPointsRecord::Encode(TwoCubics(), good));
    struct Case { const char* name; std::vector<std::uint8_t> bytes; bool damaged; };
    // Returns a copy of the good record with only its third byte replaced.
    auto flags = [&good](std::uint8_t f) { auto b = good; b[2] = f; return b; };
    const std::vector<Case> cases = {
        {"gap of 6", flags(0x41), true},
        {"first not an anchor", flags(0x48), true},
        {"last not an anchor", flags(0x09), true},
        {"cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 3), false},
        {"huge count, no data", {0xFF, 0xFF, 0x01}, false},
    };
    for (const Case& c : cases) {
        GR_BezierPath2d target = MakePath({{{5, 5}, true}, {{6, 6}, true}});
        const std::string key = readError(c.bytes, target);
        EXPECT_FALSE(key.empty()) << c.name;
        // The specific key is required only for complete records with bad contents; those that run
        // out of data may fail with another.
        if (c.damaged) {
            EXPECT_EQ(key, "IDS_DB_UNEXPECTED_DATA") << c.name;
        }
        EXPECT_EQ(target, MakePath({{{5, 5}, true}, {{6, 6}, true}})) << c.name;
    }
}
