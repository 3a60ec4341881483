/*
 * Tests the output stream from single bits up to the saved file. The first tests write into a
 * fresh flaDump and compare its buffer byte by byte, covering bit packing, size reports and
 * patches of bytes already written. The last two save to a temporary folder; compressed files are
 * read back through flaRead, so they also depend on that class inflating correctly.
 */
#include "swf/flaDump.h"
#include "swf/flaMatrix.h"
#include "swf/flaRead.h"
#include "platform/PL_FileSpec.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <vector>

namespace {
using Bytes = std::vector<std::uint8_t>;

// Keeps the reports in the order they arrive, so a test can check the sequence as well as the
// sums.
struct RecordingCallback : flaDump::SizeCallback {
    void Report(std::int32_t category, std::int32_t bits) override { reports.emplace_back(category, bits); }
    std::vector<std::pair<std::int32_t, std::int32_t>> reports;
};

// Binary mode keeps line-end bytes unchanged. A file that cannot be opened gives an empty result,
// which the size check in the save test catches.
Bytes ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Widens the path one char at a time, which is right for ASCII paths.
PL_FileSpec SpecOf(const std::filesystem::path& path) {
    const std::string text = path.string();
    return PL_FileSpec(UT_String(std::u16string(text.begin(), text.end())));
}

// An 8-byte header of the given version and total length, then length − 8 body bytes.
Bytes MovieLikeBuffer(std::uint8_t version, std::size_t length, bool compressible) {
    // The length includes the header and must be at least 8. It is stored low byte first: 4000
    // becomes A0 0F 00 00.
    Bytes bytes{'F', 'W', 'S', version};
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
    // A fixed seed makes the random body the same in every run, so whether it shrinks does not
    // vary.
    std::mt19937 random(7);
    for (std::size_t i = 8; i < length; ++i)
        bytes.push_back(compressible ? static_cast<std::uint8_t>(i % 5) : static_cast<std::uint8_t>(random()));
    return bytes;
}
}  // namespace

TEST(flaDump, WritesBitFieldsAndValuesAsTheFormatLaysThemOut) {
    struct Case {
        const char* what;
        void (*write)(flaDump&);
        Bytes expected;
    };
    // Bits fill a byte from the top: 101 becomes 0xA0, and the u16 that follows starts on a new
    // byte. For the tags, 2 << 6 | 62 is 0xBE; a length of 63 takes the value reserved for the
    // long form, so four length bytes follow. The identity matrix is two zero flags, the width 2
    // in five bits and two zero offsets of 2 bits: 11 bits, padded to 04 00.
    const Case cases[] = {
        {"3 bits then a byte-mode u16",
         [](flaDump& d) { const std::uint8_t v = 0b101; d.WriteU8(&v, 3, true); d.WriteU16(0x1234); },
         {0xA0, 0x34, 0x12}},
        {"u32 little-endian", [](flaDump& d) { d.WriteU32(0x01020304); }, {0x04, 0x03, 0x02, 0x01}},
        {"a signed field in bit mode", [](flaDump& d) { d.WriteSignedBits(-1, 3); d.Align(); }, {0xE0}},
        {"a string with its NUL", [](flaDump& d) { d.WriteString("ab"); }, {'a', 'b', 0}},
        {"the identity MATRIX", [](flaDump& d) { flaMatrix().Write(d); }, {0x04, 0x00}},
        {"a tag of length 62 has the short header", [](flaDump& d) { d.WriteTagHeader(2, 62); }, {0xBE, 0x00}},
        {"a tag of length 63 has the long header",
         [](flaDump& d) { d.WriteTagHeader(2, 63); },
         {0xBF, 0x00, 63, 0, 0, 0}},
        {"bytes align first", [](flaDump& d) { d.WriteBit(1); const std::uint8_t b[] = {9, 8}; d.WriteBytes(b, 2); },
         {0x80, 9, 8}},
    };
    for (const Case& c : cases) {
        flaDump dump(640, nullptr);
        c.write(dump);
        // Flushes a partial last byte. For cases that end on a byte boundary it adds nothing.
        dump.Align();
        EXPECT_EQ(dump.GetBuffer(), c.expected) << c.what;
    }
}

TEST(flaDump, TellsTheSizeCallbackEveryWriteAndThePaddingButNoPatch) {
    RecordingCallback callback;
    flaDump dump(640, &callback);
    // Must come before the writes, because each report carries the category set at that time.
    dump.SetSizeCategory(7);
    const std::uint8_t v = 0b101;
    dump.WriteU8(&v, 3, true);
    dump.WriteU16(0x1234);
    // The padding is 8 - 3 = 5 bits and is reported after the u16 that made it necessary. 3 + 16 +
    // 5 is 24 bits, the three bytes of the buffer.
    const std::vector<std::pair<std::int32_t, std::int32_t>> expected{{7, 3}, {7, 16}, {7, 5}};
    EXPECT_EQ(callback.reports, expected);

    const std::uint16_t patch = 0xBEEF;
    // Overwrites the two bytes of the u16. Their bits were counted when first written, so a
    // further report would count them twice.
    dump.WriteAt(1, &patch, 16, 16, false);
    EXPECT_EQ(callback.reports, expected);
    EXPECT_EQ(dump.GetBuffer(), (Bytes{0xA0, 0xEF, 0xBE}));
    EXPECT_EQ(dump.GetPosition(), 3);
}

// The width is the bits of the magnitude plus one for the sign, with 2 as the smallest result. 20
// needs 5 bits and gives 6; 12800 lies between 8192 and 16384, needs 14 and gives 15.
TEST(flaDump, SignedFieldWidthsCountTheSignBit) {
    EXPECT_EQ(flaDump::SignedWidth(0), 2);
    EXPECT_EQ(flaDump::SignedWidth(-1), 2);
    EXPECT_EQ(flaDump::SignedWidth(20), 6);
    EXPECT_EQ(flaDump::SignedWidth(12800), 15);
}

TEST(flaDump, PatchingInBitModeIsRefusedWithAMessageAndChangesNothing) {
    flaDump dump(640, nullptr);
    dump.WriteU32(0);
    const std::uint32_t value = 0xFFFFFFFF;
    testing::internal::CaptureStdout();
    // The last argument asks for bit mode. The target bytes exist and the value is all ones, so
    // even a partial write would show in the zero buffer.
    dump.WriteAt(0, &value, 32, 32, true);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: Can't fix a not align byte\n");
    EXPECT_EQ(dump.GetBuffer(), (Bytes{0, 0, 0, 0}));
}

TEST(flaDump, APatchLeavesTheEndAndAPendingPartialByteAlone) {
    flaDump dump(640, nullptr);
    for (int i = 0; i < 8; ++i) dump.WriteU8(0);
    dump.WriteBit(1);  // pending in the partial byte
    const std::uint32_t length = 0x11223344;
    dump.WriteAt(4, &length, 32, 32, false);
    // The position counts complete bytes only; the pending bit is not in it.
    EXPECT_EQ(dump.GetPosition(), 8);
    // Joins the pending bit in the same byte: 11 padded with zeros is 0xC0. Had the patch flushed
    // or cleared the partial byte, the last byte would differ.
    dump.WriteBit(1);
    dump.Align();
    EXPECT_EQ(dump.GetBuffer(), (Bytes{0, 0, 0, 0, 0x44, 0x33, 0x22, 0x11, 0xC0}));
}

TEST(flaDump, SaveFileCompressesOnlyWhenAskedAndWhenItShrinks) {
    TestFolder folder;
    struct Case {
        const char* what;
        Bytes buffer;
        bool askCompressed;
        bool expectCompressed;
        std::uint8_t expectedVersion;
    };
    // Compressed files need version 6 or later, so a lower version is raised and a higher one
    // kept. With 8 bytes there is no body to compress, and random bytes do not get smaller, so
    // both are saved plain despite the request.
    const Case cases[] = {
        {"8 bytes stay as they are", MovieLikeBuffer(7, 8, true), true, false, 7},
        {"version 7 stays 7", MovieLikeBuffer(7, 4000, true), true, true, 7},
        {"version 4 becomes 6", MovieLikeBuffer(4, 4000, true), true, true, 6},
        {"version 9 stays 9", MovieLikeBuffer(9, 4000, true), true, true, 9},
        {"an incompressible body stays", MovieLikeBuffer(7, 4000, false), true, false, 7},
        {"not asked", MovieLikeBuffer(4, 4000, true), false, false, 4},
    };
    for (const Case& c : cases) {
        flaDump dump(640, nullptr);
        dump.WriteBytes(c.buffer.data(), static_cast<std::int32_t>(c.buffer.size()));
        const auto path = folder.Path() / "movie.swf";
        // Goes in as the request and comes back as what was done, so each case needs a fresh copy.
        bool compress = c.askCompressed;
        ASSERT_TRUE(dump.SaveFile(SpecOf(path), &compress)) << c.what;
        EXPECT_EQ(compress, c.expectCompressed) << c.what;
        const Bytes file = ReadWholeFile(path);
        ASSERT_GE(file.size(), 8u) << c.what;
        EXPECT_EQ(file[3], c.expectedVersion) << c.what;
        // The length field keeps the uncompressed size even in a compressed file.
        EXPECT_TRUE(std::equal(file.begin() + 4, file.begin() + 8, c.buffer.begin() + 4)) << c.what;
        if (!c.expectCompressed) {
            // A plain file must match completely, including a version below 6.
            EXPECT_EQ(file, c.buffer) << c.what;
            continue;
        }
        EXPECT_EQ(Bytes(file.begin(), file.begin() + 3), (Bytes{'C', 'W', 'S'})) << c.what;
        EXPECT_LT(file.size(), c.buffer.size()) << c.what;
        // The constructor already inflates the body, so the data can be compared directly. The
        // first 8 bytes are left out because the version may have been raised.
        flaRead inflated(static_cast<std::int32_t>(file.size()), file.data());
        const Bytes back(inflated.GetData(), inflated.GetData() + inflated.GetDataLength());
        EXPECT_EQ(Bytes(back.begin() + 8, back.end()), Bytes(c.buffer.begin() + 8, c.buffer.end())) << c.what;
    }
}

TEST(flaDump, SaveFileReportsAPathThatCannotBeOpened) {
    TestFolder folder;
    // The folder in between is not created, so opening the file fails, and SaveFile must not
    // create it either.
    const auto path = folder.Path() / "missing" / "movie.swf";
    flaDump dump(640, nullptr);
    dump.WriteU32(1);
    bool compress = true;
    // The message goes to standard output, so capturing has to start before the call.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(dump.SaveFile(SpecOf(path), &compress));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Cannot open file for write: " + path.string() + "\n");
    EXPECT_FALSE(std::filesystem::exists(path));
}
