#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_FileHeader.h"
#include "persistence/DB_MemFile.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_StringUtils.h"

#include "tests/persistence/PersistenceTestTypes.h"
#include "tests/persistence/PersistenceTestSupport.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string kTag = "PlumvaleTechnologiesInc ";

std::vector<std::uint8_t> TextBytes(const std::string& text) { return {text.begin(), text.end()}; }

// tag NUL version NUL int32 kind [flag byte]
std::vector<std::uint8_t> Header(const std::string& tag, const std::string& version, std::int32_t kind,
                                 const std::vector<std::uint8_t>& rest = {0}) {
    std::vector<std::uint8_t> bytes = TextBytes(tag);
    bytes.push_back(0);
    const std::vector<std::uint8_t> versionBytes = TextBytes(version);
    bytes.insert(bytes.end(), versionBytes.begin(), versionBytes.end());
    bytes.push_back(0);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(kind) >> (8 * i)));
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}

// Reads a header from the bytes; the archive is left for inspection.
struct HeaderReader {
    explicit HeaderReader(const std::vector<std::uint8_t>& bytes) : archive(&file, false) {
        file.Write(bytes.data(), bytes.size());
        file.Rewind();
    }
    DB_MemFile file;
    DB_Archive archive;
};

// A refusal's text: the localised format of the key filled with the name.
UT_String Refusal(const char* key, const UT_String& name = {}) {
    return UT_FormatWString(DB_GetString(key), name);
}

UT_String ReadError(const std::vector<std::uint8_t>& bytes, std::int32_t kind) {
    HeaderReader reader(bytes);
    try {
        DB_ReadFileHeader(reader.archive, kind);
    } catch (const DB_Exception& exception) {
        return exception.GetMessage();
    }
    return u"accepted";
}

}  // namespace

TEST(DB_FileHeader, AProjectHeaderOfVersion58IsTheTagTheVersionTheKindAndAZeroByte) {
    DB_MemFile file;
    DB_Archive archive(&file, false);
    DB_WriteFileHeader(archive, kDB_ProjectFileKind);
    const std::vector<std::uint8_t> bytes = BytesOf(file);
    EXPECT_EQ(bytes, Header(kTag, "58", 0));
    EXPECT_EQ(bytes.size(), 33u);
}

TEST(DB_FileHeader, SupportedVersionsAre51To58And30And31) {
    for (std::int32_t version = -1; version <= 60; ++version) {
        const bool expected = (version >= 51 && version <= 58) || version == 30 || version == 31;
        EXPECT_EQ(DB_IsSupportedVersion(version), expected) << version;
        EXPECT_EQ(IsOldStreamVersion(version), version == 30 || version == 31) << version;
    }
}

TEST(DB_FileHeader, VersionsAreReadWithTheFlagByteExceptForTheTwoOldOnes) {
    struct Case {
        std::string version;
        std::vector<std::uint8_t> rest;
        std::int32_t expectedVersion;
        bool expectedFlag;
        std::size_t expectedRemaining;  // bytes after the header that stay unread
    };
    const std::vector<Case> cases = {
        {"58", {0, 7}, 58, false, 1}, {"58", {1}, 58, true, 0},    {"51", {2}, 51, false, 0},
        {"30", {1, 7}, 30, false, 2}, {"31", {1}, 31, false, 1},   {" +57", {1}, 57, true, 0},
    };
    for (const Case& c : cases) {
        HeaderReader reader(Header(kTag, c.version, 1, c.rest));
        DB_ReadFileHeader(reader.archive, 1);
        EXPECT_EQ(reader.archive.GetVersion(), c.expectedVersion) << c.version;
        EXPECT_EQ(reader.archive.GetHeaderFlag(), c.expectedFlag) << c.version;
        EXPECT_EQ(reader.file.GetRemaining(), c.expectedRemaining) << c.version;
    }
}

TEST(DB_FileHeader, UnsupportedVersionsAndForeignFilesAreRefused) {
    const UT_String streamName = DB_MemFile().GetName();
    const UT_String notOurs = Refusal("IDS_DB_IS_NOT_JYX_FILE", streamName);
    const UT_String notSupported = Refusal("IDS_DB_NOT_SUPPORTED_VERSION", streamName);
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::int32_t expectedKind;
        UT_String expected;
    };
    const std::vector<Case> cases = {
        {Header(kTag, "50", 0), 0, notSupported},
        {Header(kTag, "59", 0), 0, notSupported},
        {Header(kTag, "abc", 0), 0, notSupported},
        {Header(kTag, "99999999999999999999", 0), 0, notSupported},
        {Header(kTag, "58", 1), 3, notOurs},                                      // written as kind 1, read as 3
        {Header("PlumvaleTechnologiesInc", "58", 0), 0, notOurs},                 // the final blank missing
        {Header("PlumvaleTechnologiesInd ", "abc", 0), 0, notOurs},               // tag checked before version
        {Header(kTag + "and much more text that never ends", "58", 0), 0, notOurs},  // no NUL within 25 bytes
        {Header(kTag, std::string(40, '5'), 0), 0, notSupported},                 // version text without bound
    };
    for (const Case& c : cases) EXPECT_EQ(ReadError(c.bytes, c.expectedKind), c.expected);
}

TEST(DB_FileHeader, ATruncatedHeaderThrowsTheStreamsEndOfData) {
    const std::vector<std::uint8_t> full = Header(kTag, "58", 0);
    for (const std::size_t length : {0u, 10u, 25u, 28u, 30u, 32u}) {
        const std::vector<std::uint8_t> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
        HeaderReader reader(cut);
        EXPECT_THROW(DB_ReadFileHeader(reader.archive, 0), DB_Exception) << length;
    }
}

class DB_ObjectFileTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestTypes(); }
    PL_FileSpec File(const std::string& name) const { return SpecOf(m_folder.Path() / name); }

    TestFolder m_folder;
};

TEST_F(DB_ObjectFileTest, ASingleObjectFileReadsBackIntoAnObject) {
    TestPoint written;
    written.x = 7;
    written.y = -3;
    DB_SaveObject(File("point.kwy"), written, kDB_ObjectFileKind, 4, nullptr, 0);
    TestPoint read;
    DB_LoadObjectInto(File("point.kwy"), read, kDB_ObjectFileKind, nullptr);
    EXPECT_EQ(read.x, 7);
    EXPECT_EQ(read.y, -3);
}

TEST_F(DB_ObjectFileTest, AnOlderVersionAskedForIsWrittenInTheHeader) {
    TestPoint written;
    DB_SaveObject(File("old.kwy"), written, kDB_ObjectFileKind, -1, nullptr, 55);
    std::ifstream in(m_folder.Path() / "old.kwy", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.substr(25, 3), std::string("55\0", 3));
}

TEST_F(DB_ObjectFileTest, ACatalogueFileReturnsANewRootOfItsClass) {
    TestPoint written;
    written.x = 11;
    DB_SaveNewObject(File("catalog.ctl"), written, kDB_CatalogFileKind);
    const std::unique_ptr<CPersistentObjBase> read = DB_LoadNewObject(File("catalog.ctl"), kDB_CatalogFileKind);
    const auto* point = dynamic_cast<const TestPoint*>(read.get());
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->x, 11);
    EXPECT_THROW((void)DB_LoadNewObject(File("catalog.ctl"), kDB_ObjectFileKind), DB_Exception);
}

TEST_F(DB_ObjectFileTest, FilesThatCannotBeOpenedNameTheFile) {
    TestPoint point;
    try {
        DB_LoadObjectInto(File("missing.kwy"), point, kDB_ObjectFileKind, nullptr);
        FAIL();
    } catch (const DB_Exception& exception) {
        EXPECT_EQ(exception.GetMessage(), Refusal("IDS_DB_IS_NOT_JYX_FILE", u"missing.kwy"));
    }
    try {
        DB_LoadAnimationSet(File("missing.zvp"), point, kDB_ProjectFileKind, nullptr);
        FAIL();
    } catch (const DB_Exception& exception) {
        EXPECT_EQ(exception.GetMessage(), Refusal("IDS_DB_IS_READ_ONLY", u"missing.zvp"));
    }
    EXPECT_THROW(DB_SaveObject(File("no/such/folder.kwy"), point, 1, 0, nullptr, 0), DB_Exception);
}

TEST_F(DB_ObjectFileTest, AProjectFileHoldsTheRootsFieldsWithoutATypeId) {
    TestPoint written;
    written.x = 1;
    written.y = 2;
    DB_SaveAnimationSet(File("project.zvp"), written, kDB_ProjectFileKind, nullptr);
    EXPECT_EQ(std::filesystem::file_size(m_folder.Path() / "project.zvp"), 33u + 8u);
    TestPoint read;
    DB_LoadAnimationSet(File("project.zvp"), read, kDB_ProjectFileKind, nullptr);
    EXPECT_EQ(read.y, 2);
}

TEST_F(DB_ObjectFileTest, ObjectFilesUseTheInstalledSceneNumberAsContext) {
    struct ContextProbe : TestPoint {
        void Store(DB_Archive& archive) override {
            x = archive.GetContextValue();
            TestPoint::Store(archive);
        }
    };
    EXPECT_EQ(DB_GetCurrentSceneNumber(), -1);
    DB_SetCurrentSceneNumberSource([] { return std::int32_t{6}; });
    ContextProbe probe;
    DB_SaveAnimationSet(File("p.zvp"), probe, kDB_ProjectFileKind, nullptr);
    DB_SetCurrentSceneNumberSource(nullptr);
    EXPECT_EQ(probe.x, 6);
    EXPECT_EQ(DB_GetCurrentSceneNumber(), -1);
}
