/*
 * Tests a registry kept as INI files: typed reads and writes, defaults, deletion, paths and the
 * layout on disk. Each fixture test works on an empty store in its own temporary folder, addressed
 * by the same base key. Most tests write through the interface and read back through it, while
 * ReadIni parses the file independently, so that an error made alike in writing and reading would
 * still show.
 */
#include "platform/UT_Registry.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

namespace {

const UT_String kBase = u"Software\\Maker\\Product 2.0\\";

// The registry of the current user lives in a private folder for the test.
class UT_RegistryTest : public ::testing::Test {
protected:
    UT_RegistryTest() { UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, m_folder.Path()); }
    // Runs before m_folder is destroyed, so the store no longer points at the folder when it goes.
    ~UT_RegistryTest() override { UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {}); }

    [[nodiscard]] std::filesystem::path StoreFile() const { return UT_RegGetStoreFile(UT_RegRoot::CurrentUser, kBase); }

    TestFolder m_folder;
};

// A minimal INI reader, as another program would read the file: "[section]" lines and
// "key=value" lines, keyed "section/key".
std::map<std::string, std::string> ReadIni(const std::filesystem::path& file) {
    // A missing file gives an empty map, and the tests' at() then throws and fails them. Values
    // are taken as they stand, with no unescaping, and a repeated key keeps its last value.
    std::map<std::string, std::string> values;
    std::ifstream in(file);
    std::string line, section;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (line.front() == '[' && line.back() == ']') {
            // "[Bin]" has five characters, so substr(1, 3) gives "Bin". Keys before the first
            // section get an empty section name, as in "/key".
            section = line.substr(1, line.size() - 2);
            continue;
        }
        const auto equals = line.find('=');
        // Only the first "=" divides the line: "a=b=c" in section S gives "S/a" with the value
        // "b=c".
        if (equals != std::string::npos) values[section + "/" + line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
}

TEST(UT_Registry, HexTextHasTwoUpperCaseDigitsPerByte) {
    EXPECT_EQ(UT_BytesToHex(std::string("\x0A\xFF", 2)), u"0AFF");
    EXPECT_EQ(UT_BytesToHex(std::string()), u"");
    EXPECT_EQ(UT_HexToBytes(u"0AFF"), std::string("\x0A\xFF", 2));
    EXPECT_EQ(UT_HexToBytes(u"0aff"), std::string("\x0A\xFF", 2));
    EXPECT_EQ(UT_HexToBytes(u"0AF"), std::string("\x0A", 1));  // unpaired digit ignored
    const std::string all = [] {
        std::string bytes;
        for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
        return bytes;
    }();
    // All 256 byte values make the round trip. Those from 0x80 up are negative where char is
    // signed and give wrong digits if widened without going through unsigned char.
    EXPECT_EQ(UT_HexToBytes(UT_BytesToHex(all)), all);
}

TEST_F(UT_RegistryTest, BaseKeyPathBecomesAnIniFileBelowTheFolder) {
    // The leading "Software" is dropped and the last part names the file. ".ini" is appended, not
    // put in place of an extension, which would turn "Product 2.0" into "Product 2.ini".
    EXPECT_EQ(StoreFile(), m_folder.Path() / "Maker" / "Product 2.0.ini");
    // Forward slashes and a missing final separator lead to the same file.
    EXPECT_EQ(UT_RegGetStoreFile(UT_RegRoot::CurrentUser, u"Software/Maker/Product 2.0"), StoreFile());
    // With nothing after "Software" there is no name for a file, and the empty path says so.
    EXPECT_TRUE(UT_RegGetStoreFile(UT_RegRoot::CurrentUser, u"Software\\").empty());
}

TEST_F(UT_RegistryTest, ValuesKeepTheirKinds) {
    ASSERT_TRUE(UT_RegWriteInt(UT_RegRoot::CurrentUser, kBase, u"Animation", u"frameRate", 24));
    ASSERT_TRUE(UT_RegWriteInt(UT_RegRoot::CurrentUser, kBase, u"Animation", u"offset", -7));
    // Comma, quotes, "@" and a non-ASCII letter must all survive the way through the file.
    ASSERT_TRUE(UT_RegWriteString(UT_RegRoot::CurrentUser, kBase, u"Template", u"name", u"Zoë, \"quoted\" @home"));
    ASSERT_TRUE(UT_RegWriteString(UT_RegRoot::CurrentUser, kBase, u"", u"lang", u"fr"));
    // The length is given because the middle byte is zero; taken as a C string, the data would end
    // after one byte.
    ASSERT_TRUE(UT_RegWriteHexBinary(UT_RegRoot::CurrentUser, kBase, u"General", u"mainWindowPos",
                                     std::string("\x01\x00\xFE", 3)));

    EXPECT_EQ(UT_RegReadInt(UT_RegRoot::CurrentUser, kBase, u"Animation", u"frameRate", 0), 24);
    EXPECT_EQ(UT_RegReadInt(UT_RegRoot::CurrentUser, kBase, u"Animation", u"offset", 0), -7);
    EXPECT_EQ(UT_RegReadString(UT_RegRoot::CurrentUser, kBase, u"Template", u"name", u"x"), u"Zoë, \"quoted\" @home");
    EXPECT_EQ(UT_RegReadString(UT_RegRoot::CurrentUser, kBase, u"", u"lang", u"en"), u"fr");
    EXPECT_EQ(UT_RegReadHexBinary(UT_RegRoot::CurrentUser, kBase, u"General", u"mainWindowPos", "d"),
              std::string("\x01\x00\xFE", 3));
    // Binary data is stored as hex text, so a string read of the same value gives the digits.
    EXPECT_EQ(UT_RegReadString(UT_RegRoot::CurrentUser, kBase, u"General", u"mainWindowPos", u""), u"0100FE");
}

TEST_F(UT_RegistryTest, StringReadsBackWithoutTerminatorOrNulUnits) {
    ASSERT_TRUE(UT_RegWriteString(UT_RegRoot::CurrentUser, kBase, u"G", u"plain", u"abc"));
    // The explicit length keeps the embedded NUL. Three units go in, and "ab" comes back.
    const UT_String withNul(u"a\0b", 3);
    ASSERT_TRUE(UT_RegWriteString(UT_RegRoot::CurrentUser, kBase, u"G", u"nul", withNul));
    ASSERT_TRUE(UT_RegWriteString(UT_RegRoot::CurrentUser, kBase, u"G", u"empty", u""));
    const UT_String plain = UT_RegReadString(UT_RegRoot::CurrentUser, kBase, u"G", u"plain", u"");
    EXPECT_EQ(plain.size(), 3u);
    EXPECT_EQ(UT_RegReadString(UT_RegRoot::CurrentUser, kBase, u"G", u"nul", u""), u"ab");
    // A stored empty string is a value, not a missing one, so the default is not used.
    EXPECT_EQ(UT_RegReadString(UT_RegRoot::CurrentUser, kBase, u"G", u"empty", u"default"), u"");
}

TEST_F(UT_RegistryTest, MissingValuesGiveTheDefault) {
    EXPECT_EQ(UT_RegReadInt(UT_RegRoot::CurrentUser, kBase, u"Animation", u"none", 42), 42);
    EXPECT_EQ(UT_RegReadString(UT_RegRoot::CurrentUser, kBase, u"Animation", u"none", u"d"), u"d");
    EXPECT_EQ(UT_RegReadHexBinary(UT_RegRoot::CurrentUser, kBase, u"Animation", u"none", "d"), "d");
    // The empty optional lets a caller tell a missing value from empty data, which a default
    // cannot do.
    EXPECT_FALSE(UT_RegReadBinary(UT_RegRoot::CurrentUser, kBase, u"Animation", u"none").has_value());
    ASSERT_TRUE(UT_RegWriteString(UT_RegRoot::CurrentUser, kBase, u"Animation", u"text", u"twelve"));
    // Text that is not a number counts as missing for an integer read.
    EXPECT_EQ(UT_RegReadInt(UT_RegRoot::CurrentUser, kBase, u"Animation", u"text", 5), 5);
}

TEST_F(UT_RegistryTest, UnreadableStoreGivesZeroForIntegersAndDefaultsOtherwise) {
    std::filesystem::create_directories(StoreFile());  // a folder where the file should be
    // The caller's default of 42 is ignored here: an integer read gives 0 when the store itself
    // cannot be read, and the default only when the store is readable but lacks a usable value.
    // String reads give the default in both cases.
    EXPECT_EQ(UT_RegReadInt(UT_RegRoot::CurrentUser, kBase, u"Animation", u"frameRate", 42), 0);
    EXPECT_EQ(UT_RegReadString(UT_RegRoot::CurrentUser, kBase, u"Animation", u"name", u"d"), u"d");
    EXPECT_FALSE(UT_RegWriteInt(UT_RegRoot::CurrentUser, kBase, u"Animation", u"frameRate", 1));
}

TEST_F(UT_RegistryTest, BinaryDataRoundTripsAsHexText) {
    const unsigned char data[] = {0x00, 0x7F, 0x80, 0xFF};
    ASSERT_TRUE(UT_RegWriteBinary(UT_RegRoot::CurrentUser, kBase, u"Bin", u"data", data, sizeof data));
    const auto read = UT_RegReadBinary(UT_RegRoot::CurrentUser, kBase, u"Bin", u"data");
    ASSERT_TRUE(read.has_value());
    // The size is passed along because the first byte is zero.
    EXPECT_EQ(*read, std::string(reinterpret_cast<const char*>(data), sizeof data));
    EXPECT_EQ(ReadIni(StoreFile()).at("Bin/data"), "007F80FF");
}

TEST_F(UT_RegistryTest, FileIsPlainIniWithGroupsAsSections) {
    ASSERT_TRUE(UT_RegWriteInt(UT_RegRoot::CurrentUser, kBase, u"AnnoyingMessage", u"IDS_REMOVE_SOUND", 1));
    ASSERT_TRUE(UT_RegWriteString(UT_RegRoot::CurrentUser, kBase, u"Export", u"UserPath", u"/home/user/movies"));
    ASSERT_TRUE(UT_RegWriteString(UT_RegRoot::CurrentUser, kBase, u"Renderer/Soft", u"mode", u"fast"));
    const auto ini = ReadIni(StoreFile());
    EXPECT_EQ(ini.at("AnnoyingMessage/IDS_REMOVE_SOUND"), "1");
    EXPECT_EQ(ini.at("Export/UserPath"), "/home/user/movies");
    // Only the first part of the group becomes the section; the rest goes into the key, joined by
    // a back slash: [Renderer] holds Soft\mode=fast.
    EXPECT_EQ(ini.at("Renderer/Soft\\mode"), "fast");  // a sub-group inside its group's section
}

TEST_F(UT_RegistryTest, SlashOrBackSlashInAGroupOrNameOpensASubGroup) {
    // Group and name form one path, here A, B, C, d. Where the caller divides it between the two
    // arguments makes no difference, so both reads below find the 3.
    ASSERT_TRUE(UT_RegWriteInt(UT_RegRoot::CurrentUser, kBase, u"A\\B", u"C/d", 3));
    EXPECT_EQ(UT_RegReadInt(UT_RegRoot::CurrentUser, kBase, u"A/B/C", u"d", 0), 3);
    EXPECT_EQ(UT_RegReadInt(UT_RegRoot::CurrentUser, kBase, u"A", u"B\\C\\d", 0), 3);
}

TEST_F(UT_RegistryTest, DeleteRemovesAValueOrAWholeGroup) {
    ASSERT_TRUE(UT_RegWriteInt(UT_RegRoot::CurrentUser, kBase, u"List", u"File1", 1));
    ASSERT_TRUE(UT_RegWriteInt(UT_RegRoot::CurrentUser, kBase, u"List", u"File2", 2));
    ASSERT_TRUE(UT_RegWriteInt(UT_RegRoot::CurrentUser, kBase, u"Keep", u"x", 9));

    UT_RegDelete(UT_RegRoot::CurrentUser, kBase, u"List", u"File1");
    // The default of -1 differs from every value stored here, so getting it back proves that the
    // value is gone.
    EXPECT_EQ(UT_RegReadInt(UT_RegRoot::CurrentUser, kBase, u"List", u"File1", -1), -1);
    EXPECT_EQ(UT_RegReadInt(UT_RegRoot::CurrentUser, kBase, u"List", u"File2", -1), 2);

    // An empty name stands for the whole group. With the group empty as well, the call below must
    // change nothing.
    UT_RegDelete(UT_RegRoot::CurrentUser, kBase, u"List", u"");
    EXPECT_EQ(UT_RegReadInt(UT_RegRoot::CurrentUser, kBase, u"List", u"File2", -1), -1);
    UT_RegDelete(UT_RegRoot::CurrentUser, kBase, u"", u"");  // never the whole store
    EXPECT_EQ(UT_RegReadInt(UT_RegRoot::CurrentUser, kBase, u"Keep", u"x", -1), 9);
}

TEST_F(UT_RegistryTest, PathsRoundTripAndAMissingPathIsWrittenEmpty) {
    const PL_FileSpec existing(UT_String(m_folder.Path().u16string()));
    ASSERT_TRUE(UT_RegWritePath(UT_RegRoot::CurrentUser, kBase, u"Paths", u"project", existing));
    EXPECT_EQ(UT_RegReadPath(UT_RegRoot::CurrentUser, kBase, u"Paths", u"project", PL_FileSpec()), existing);

    // Writing a path that does not exist succeeds but stores an empty text. The string read below
    // would give "d" if no entry had been written.
    ASSERT_TRUE(UT_RegWritePath(UT_RegRoot::CurrentUser, kBase, u"Paths", u"gone", PL_FileSpec(u"/no/such/folder")));
    EXPECT_EQ(UT_RegReadString(UT_RegRoot::CurrentUser, kBase, u"Paths", u"gone", u"d"), u"");

    const PL_FileSpec fallback(u"/tmp");
    EXPECT_EQ(UT_RegReadPath(UT_RegRoot::CurrentUser, kBase, u"Paths", u"none", fallback), fallback);
    ASSERT_TRUE(UT_RegWriteString(UT_RegRoot::CurrentUser, kBase, u"Paths", u"relative", u"a/b"));
    // A stored path that is not absolute gives an unset path, not the fallback, which is kept for
    // a missing entry.
    EXPECT_FALSE(UT_RegReadPath(UT_RegRoot::CurrentUser, kBase, u"Paths", u"relative", fallback).IsSet());
}

}  // namespace
