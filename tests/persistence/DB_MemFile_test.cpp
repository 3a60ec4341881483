/*
 * Checks the in-memory file through its buffer: how the capacity grows, how reading and writing
 * keep separate positions, and what its stored form looks like. Tests write bytes directly or
 * through a DB_Archive and compare size, capacity and content afterwards. Damaged input and reads
 * past the end must throw and leave the file as it was. The last test points a file at bytes owned
 * by someone else, which it may read but not write or free.
 */
#include "tests/persistence/PersistenceTestTypes.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

std::vector<std::uint8_t> Filled(std::size_t count, std::uint8_t value = 0xAB) {
    return std::vector<std::uint8_t>(count, value);
}

}  // namespace

TEST(DB_MemFile, ANewMemoryFileIsEmptyWithoutABuffer) {
    DB_MemFile file;
    EXPECT_EQ(file.GetSize(), 0);
    EXPECT_EQ(file.GetCapacity(), 0);
    EXPECT_EQ(file.GetReadPosition(), 0);
    EXPECT_EQ(file.GetData(), nullptr);
    EXPECT_EQ(file.GetName(), u"<memory file>");
}

// A write that does not fit grows the buffer by its current capacity, by at least 4096, or by what
// is missing if that is more. After 10000 bytes one more byte gives 20000; after 4096 bytes
// another 20000 give 24096. Filling the buffer exactly does not grow it, and an empty write
// allocates nothing.
TEST(DB_MemFile, CapacityStartsAt4096AndDoublesUnlessOneWriteNeedsMore) {
    struct Case {
        std::vector<std::size_t> writes;
        std::int32_t capacity;
    };
    const Case cases[] = {
        {{1}, 4096},
        {{1, 4095}, 4096},
        {{1, 4096}, 8192},
        {{10000}, 10000},
        {{10000, 1}, 20000},
        {{4096, 20000}, 24096},  // the step (4096) is smaller than what the write needs
        {{0}, 0},
    };
    for (const Case& c : cases) {
        DB_MemFile file;
        std::int32_t total = 0;
        for (const std::size_t n : c.writes) {
            const auto bytes = Filled(n);
            file.Write(bytes.data(), n);
            total += static_cast<std::int32_t>(n);
        }
        EXPECT_EQ(file.GetCapacity(), c.capacity) << "after " << c.writes.size() << " writes, first " << c.writes[0];
        EXPECT_EQ(file.GetSize(), total);
    }
}

TEST(DB_MemFile, ReadingPastTheEndThrowsAndLeavesThePositionAlone) {
    DB_MemFile file;
    const std::uint8_t bytes[] = {1, 2, 3};
    file.Write(bytes, 3);
    std::uint8_t out[4] = {};
    file.Read(out, 2);
    try {
        // One byte is left and two are asked for. The read takes nothing at all, unlike DB_File,
        // which hands over the rest before it throws; the last byte can therefore still be read
        // below.
        file.Read(out, 2);
        FAIL() << "no exception";
    } catch (const DB_Exception& e) {
        EXPECT_EQ(e.GetMessage(), u"End of file on mem file");
        EXPECT_STREQ(e.what(), "End of file on mem file");
    }
    EXPECT_EQ(file.GetReadPosition(), 2);
    file.Read(out, 1);
    EXPECT_EQ(out[0], 3);
    file.Read(out, 0);  // nothing left, nothing asked: fine
    EXPECT_EQ(file.GetReadPosition(), 3);
}

TEST(DB_MemFile, WritesAppendWhateverTheReadPositionAndRewindKeepsTheData) {
    DB_MemFile file;
    const std::uint8_t first[] = {1, 2};
    const std::uint8_t second[] = {3};
    file.Write(first, 2);
    std::uint8_t out[3] = {};
    file.Read(out, 1);
    // Writing goes to the end of the data, not to the read position, which stays at 1. Rewind
    // moves only the read position, so the three bytes can be read from the start.
    file.Write(second, 1);
    EXPECT_EQ(file.GetReadPosition(), 1);
    EXPECT_EQ(BytesOf(file), (std::vector<std::uint8_t>{1, 2, 3}));
    file.Rewind();
    file.Read(out, 3);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[2], 3);
}

TEST(DB_MemFile, AppendingItsOwnBytesSurvivesTheBufferMoving) {
    DB_MemFile file;
    const auto bytes = Filled(4096, 7);
    file.Write(bytes.data(), bytes.size());
    // The buffer is exactly full, so this write has to grow it while its source lies inside it.
    // The bytes must be taken before the old buffer is given up, or the copy would read freed
    // memory.
    file.Write(file.GetData(), 4096);  // grows, so the source moves with the buffer
    EXPECT_EQ(file.GetSize(), 8192);
    EXPECT_EQ(BytesOf(file), Filled(8192, 7));
}

TEST(DB_MemFile, StoresAndLoadsAsAPersistentObjectThenReadsFromItsStart) {
    RegisterTestTypes();
    DB_MemFile inner;
    const std::uint8_t payload[] = {9, 8, 7, 6, 5};
    inner.Write(payload, 5);
    std::uint8_t skip[2];
    inner.Read(skip, 2);  // the read position is not part of the stored form

    DB_MemFile outer;
    DB_Archive writer(&outer, true);
    ASSERT_TRUE(writer.WriteObject(inner));
    // After two bytes that WriteObject puts in front come the size as a little-endian int32 (5, 0,
    // 0, 0) and the five bytes themselves.
    EXPECT_EQ(BytesOf(outer), (std::vector<std::uint8_t>{0x58, 0x02, 5, 0, 0, 0, 9, 8, 7, 6, 5}));

    DB_Archive reader(&outer, true);
    std::unique_ptr<CPersistentObjBase> object = reader.ReadNewObject();
    auto* loaded = dynamic_cast<DB_MemFile*>(object.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetSize(), 5);
    // Loading allocates exactly the stored size and not the usual 4096, so the next write to such
    // a file has to grow it.
    EXPECT_EQ(loaded->GetCapacity(), 5);
    EXPECT_EQ(loaded->GetReadPosition(), 0);
    EXPECT_EQ(BytesOf(*loaded), (std::vector<std::uint8_t>{9, 8, 7, 6, 5}));
}

TEST(DB_MemFile, ADamagedSizeIsRefusedBeforeAllocatingAndKeepsTheOldContent) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char16_t* message;  // null: unexpected data
    };
    // The size is checked against what the stream still holds: 0x7FFFFFFF with two bytes left must
    // fail before a buffer of 2 GB is requested. A negative size is a different error, as no
    // stream could satisfy it.
    const Case cases[] = {
        {"negative size", {0xFF, 0xFF, 0xFF, 0xFF}, nullptr},
        {"size beyond the stream", {0xFF, 0xFF, 0xFF, 0x7F, 1, 2}, u"End of file on mem file"},
        {"one byte short", {3, 0, 0, 0, 1, 2}, u"End of file on mem file"},
        {"no size at all", {3, 0}, u"End of file on mem file"},
    };
    for (const Case& c : cases) {
        DB_MemFile source;
        source.Write(c.bytes.data(), c.bytes.size());
        DB_MemFile target;
        const std::uint8_t old[] = {42};
        target.Write(old, 1);
        DB_Archive archive(&source, true);
        try {
            target.Load(archive);
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const DB_Exception& e) {
            if (c.message != nullptr) EXPECT_EQ(e.GetMessage(), c.message) << c.what;
            else EXPECT_EQ(e.GetKey(), "IDS_DB_UNEXPECTED_DATA") << c.what;
        }
        // The old byte survives because the target's content is replaced only after the size has
        // passed its checks.
        EXPECT_EQ(BytesOf(target), std::vector<std::uint8_t>{42}) << c.what;
    }
}

TEST(DB_MemFile, AnEmptyStoredMemoryFileLoadsAsEmpty) {
    DB_MemFile source;
    const std::uint8_t zero[] = {0, 0, 0, 0};
    source.Write(zero, 4);
    DB_MemFile target;
    // Gives the target two bytes of its own, so that an empty result proves that loading dropped
    // them.
    target.Write(zero, 2);
    DB_Archive archive(&source, true);
    target.Load(archive);
    EXPECT_EQ(target.GetSize(), 0);
    EXPECT_EQ(target.GetReadPosition(), 0);
}

// Small values written through an archive in long runs take the inline path most of the
// time and the out-of-line one every few kilobytes and at every growth: the bytes must be
// the same whichever path each value took, after emptying the file (which keeps its
// capacity) and after loading one (whose buffer is exactly full).
TEST(DB_MemFile, LongRunsOfSmallValuesKeepTheirBytesAcrossGrowthClearAndLoad) {
    constexpr int kValues = 20000;
    std::vector<std::uint8_t> expected;
    // Builds the expected bytes without the archive, lowest byte first: a value of 0x5A5B with
    // size 2 gives 0x5B, 0x5A.
    auto put = [&expected](std::uint64_t value, int size) {
        for (int i = 0; i < size; ++i) expected.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    // A round is 15 bytes long, so values do not line up with the buffer's edges: after 273 rounds
    // 4095 bytes are used, and the next int32 no longer fits into the 4096.
    for (int i = 0; i < kValues; ++i) {
        put(static_cast<std::uint32_t>(i * 7), 4);
        put(static_cast<std::uint8_t>(i), 1);
        put(0x0102030405060708ull + static_cast<std::uint64_t>(i), 8);
        put(static_cast<std::uint16_t>(i ^ 0x5A5A), 2);
    }
    auto write = [](DB_MemFile& file) {
        DB_Archive archive(&file, true);
        for (int i = 0; i < kValues; ++i) {
            archive.WriteInt32(i * 7).WriteChar(static_cast<char>(i));
            archive.WriteInt64(0x0102030405060708ll + i).WriteUInt16(static_cast<std::uint16_t>(i ^ 0x5A5A));
        }
    };

    DB_MemFile file;
    write(file);
    EXPECT_EQ(BytesOf(file), expected);
    const std::int32_t capacity = file.GetCapacity();
    file.Clear();
    write(file);
    EXPECT_EQ(BytesOf(file), expected);
    // The second run fits into the buffer that the first one left, so an unchanged capacity shows
    // that Clear kept it and that nothing grew.
    EXPECT_EQ(file.GetCapacity(), capacity);

    DB_MemFile stored;
    DB_Archive storer(&stored, true);
    file.Store(storer);
    DB_MemFile loaded;
    DB_Archive loader(&stored, true);
    loaded.Load(loader);
    // The loaded file is full to the last byte, so the very first value has to grow it, and the
    // values must follow the loaded ones without overwriting them.
    write(loaded);
    std::vector<std::uint8_t> twice = expected;
    twice.insert(twice.end(), expected.begin(), expected.end());
    EXPECT_EQ(BytesOf(loaded), twice);
}

// A window onto bytes it does not own reads them from the given position, never writes into
// them (a write throws, a cleared window takes nothing) and never frees them.
TEST(DB_MemFile, AReadingWindowReadsItsBytesAndRefusesWrites) {
    const std::vector<std::uint8_t> bytes{1, 2, 3, 4, 5, 6};
    auto window = std::make_unique<DB_MemFile>();
    window->Write(Filled(10).data(), 10);  // a buffer of its own first, freed for the window
    // Starts at offset 2 of six bytes, which leaves four to read, beginning with the 3.
    window->ViewForReading(bytes.data(), bytes.size(), 2);
    EXPECT_EQ(window->GetRemaining(), 4u);
    std::uint8_t out[3] = {};
    window->Read(out, 3);
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + 3), (std::vector<std::uint8_t>{3, 4, 5}));
    EXPECT_THROW(window->Write(out, 1), DB_Exception);
    window->Clear();
    // Clearing must not turn the window into an ordinary file that accepts data again. The archive
    // below is tried as well, because its small writes may take the inline path and must be
    // refused there too.
    EXPECT_THROW(window->Write(out, 1), DB_Exception);
    DB_Archive archive(window.get(), false);
    EXPECT_THROW(archive.WriteInt32(9), DB_Exception);
    window.reset();  // the bytes stay the owner's
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
}
