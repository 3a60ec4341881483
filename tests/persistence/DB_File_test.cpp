#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_File.h"

#include "platform/UT_StringUtils.h"

#include "tests/persistence/PersistenceTestSupport.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>

TEST(DB_File, WithoutAnOpenFileTellAndSeekDoNothing) {
    DB_File file;
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Tell(), 0);
    file.Seek(10);
    EXPECT_EQ(file.Tell(), 0);
    file.Rewind();
    EXPECT_TRUE(file.GetName().empty());
}

TEST(DB_File, AFailedOpenReturnsFalseAndKeepsTheFileThatWasOpen) {
    TestFolder folder;
    const auto existing = folder.WriteFile("scene.tsc", "abc");
    DB_File file;
    ASSERT_TRUE(file.OpenForReading(SpecOf(existing)));
    EXPECT_FALSE(file.OpenForReading(SpecOf(folder.Path() / "missing.tsc")));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.GetName(), u"scene.tsc");
    char c = 0;
    file.Read(&c, 1);
    EXPECT_EQ(c, 'a');
}

TEST(DB_File, WritesReadsBackAndMovesRelativeToThePosition) {
    TestFolder folder;
    DB_File file;
    ASSERT_TRUE(file.OpenForWriting(SpecOf(folder.Path() / "data.bin")));
    const std::uint8_t bytes[] = {1, 2, 3, 4, 5};
    file.Write(bytes, 5);
    EXPECT_EQ(file.Tell(), 5);
    file.Seek(-2);
    EXPECT_EQ(file.Tell(), 3);
    EXPECT_EQ(file.GetRemaining(), 2);
    file.Rewind();
    std::uint8_t out[5] = {};
    file.Read(out, 5);
    EXPECT_EQ(out[4], 5);
    file.Read(out, 0);  // nothing asked at the end: fine
    file.Close();
    EXPECT_FALSE(file.IsOpen());

    ASSERT_TRUE(file.OpenForAppend(SpecOf(folder.Path() / "data.bin")));
    const std::uint8_t more[] = {6};
    file.Write(more, 1);
    file.Close();
    EXPECT_EQ(std::filesystem::file_size(folder.Path() / "data.bin"), 6u);
}

TEST(DB_File, ReadingPastTheEndThrowsTheLocalisedEndOfFileText) {
    TestFolder folder;
    DB_File file;
    ASSERT_TRUE(file.OpenForReading(SpecOf(folder.WriteFile("short.bin", "xy"))));
    std::uint8_t out[3] = {};
    try {
        file.Read(out, 3);
        FAIL() << "no exception";
    } catch (const DB_Exception& e) {
        EXPECT_EQ(e.GetKey(), "IDS_DB_READING_PAST_EOF");
        EXPECT_EQ(e.GetMessage(), DB_GetString("IDS_DB_READING_PAST_EOF"));
    }
}

TEST(DB_File, OurTextsAreInTheStringTable) {
    for (const char* key : {"IDS_DB_READING_PAST_EOF", "IDS_DB_ERROR_READING_FROM_FILE", "IDS_DB_UNEXPECTED_DATA"}) {
        const UT_String text = DB_GetString(key);
        EXPECT_FALSE(text.empty()) << key;
        EXPECT_NE(text, UT_WStringFromCString(key)) << key;
    }
}

TEST(DB_File, AnArchiveRefusesAStringLongerThanTheRestOfTheFile) {
    TestFolder folder;
    // An int32 count of 0x10000000 units (512 MiB) in a file of a few bytes.
    const auto path = folder.WriteFile("bad.bin", std::string("\x00\x00\x00\x10" "abcd", 8));
    DB_File file;
    ASSERT_TRUE(file.OpenForReading(SpecOf(path)));
    DB_Archive archive(&file, false);
    try {
        (void)archive.ReadString();
        FAIL() << "no exception";
    } catch (const DB_Exception& e) {
        EXPECT_EQ(e.GetKey(), "IDS_DB_READING_PAST_EOF");
    }
}

// A file read ahead a buffer at a time: reads of every size across the buffer's edges, moves
// inside and outside what was read ahead, and the remaining count, all as the file's bytes say.
TEST(DB_File, ReadsAheadAcrossBufferEdgesAndMovesAndCountsAsTheFileSays) {
    TestFolder folder;
    std::string content(20000, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 % 251);
    const auto path = folder.WriteFile("long.bin", content);
    DB_File file;
    ASSERT_TRUE(file.OpenForReading(SpecOf(path)));
    std::size_t at = 0;
    std::string out(9000, '\0');
    for (const std::size_t size : {std::size_t{3}, std::size_t{8187}, std::size_t{5}, std::size_t{1}, std::size_t{9000}, std::size_t{100}}) {
        file.Read(out.data(), size);
        ASSERT_EQ(out.substr(0, size), content.substr(at, size)) << "at " << at << " size " << size;
        at += size;
        ASSERT_EQ(file.Tell(), static_cast<std::int32_t>(at));
        ASSERT_EQ(file.GetRemaining(), static_cast<std::int64_t>(content.size() - at));
    }
    for (const std::int32_t move : {-50, 40, -3000, 5000, -17000}) {
        file.Seek(move);
        at = static_cast<std::size_t>(static_cast<std::int64_t>(at) + move);
        ASSERT_EQ(file.Tell(), static_cast<std::int32_t>(at));
        char c = 0;
        file.Read(&c, 1);
        ASSERT_EQ(c, content[at]) << "after a move of " << move;
        ++at;
    }
    file.Rewind();
    EXPECT_EQ(file.Tell(), 0);
    // A read longer than what is left takes the rest and throws the end of the file.
    file.Seek(static_cast<std::int32_t>(content.size()) - 4);
    char tail[8] = {};
    EXPECT_THROW(file.Read(tail, 8), DB_Exception);
    EXPECT_EQ(std::string(tail, 4), content.substr(content.size() - 4));
    EXPECT_EQ(file.GetRemaining(), 0);
}

// An archive reads a disk file's read-ahead in place: values of every width that straddle the
// buffer's edges, texts, moves of the file between reads, and the file's own end-of-file error.
TEST(DB_File, AnArchiveReadsValuesAcrossTheReadAheadAndStopsAtTheFilesEnd) {
    TestFolder folder;
    const auto path = folder.Path() / "values.bin";
    {
        DB_File out;
        ASSERT_TRUE(out.OpenForWriting(SpecOf(path)));
        DB_Archive archive(&out, false);
        archive.WriteChar(static_cast<unsigned char>(7));  // every later value is then off its natural alignment
        for (std::int32_t i = 0; i < 3000; ++i) {
            archive.WriteInt32(i * 131).WriteUInt16(static_cast<std::uint16_t>(i)).WriteDouble(i * 0.5);
            if (i % 500 == 0) archive.WriteString(u"step " + UT_WStringFromCString(std::to_string(i)));
        }
        archive.WriteValues(std::int32_t{-1}, std::uint16_t{2}, std::uint8_t{3});
    }
    DB_File file;
    ASSERT_TRUE(file.OpenForReading(SpecOf(path)));
    DB_Archive archive(&file, false);
    ASSERT_EQ(archive.ReadUChar(), 7);
    for (std::int32_t i = 0; i < 3000; ++i) {
        ASSERT_EQ(archive.ReadInt32(), i * 131) << i;
        ASSERT_EQ(archive.ReadUInt16(), static_cast<std::uint16_t>(i)) << i;
        ASSERT_EQ(archive.ReadDouble(), i * 0.5) << i;
        if (i % 500 == 0) ASSERT_EQ(archive.ReadString(), u"step " + UT_WStringFromCString(std::to_string(i)));
        if (i == 1200) {
            // the file moved back and forth under the archive: it reads on where the file stands
            const std::int32_t at = file.Tell();
            file.Seek(-14);
            ASSERT_EQ(archive.ReadInt32(), i * 131);
            file.Seek(10);
            ASSERT_EQ(file.Tell(), at);
        }
    }
    std::int32_t a = 0;
    std::uint16_t b = 0;
    std::uint8_t c = 0;
    archive.ReadValues(a, b, c);
    EXPECT_EQ(std::tuple(a, b, c), std::tuple(-1, 2, 3));
    try {
        (void)archive.ReadInt32();
        FAIL() << "no exception";
    } catch (const DB_Exception& e) {
        EXPECT_EQ(e.GetKey(), "IDS_DB_READING_PAST_EOF");
    }
    // writing to a file opened for reading fails and leaves what it reads alone
    file.Rewind();
    EXPECT_THROW(archive.WriteInt32(5), DB_Exception);
    EXPECT_EQ(archive.ReadUChar(), 7);
}
