/*
 * Checks that registry writes made during a batch stay in memory and reach the store files on
 * commit or when the batch ends. The fixture moves the current user's store into a temporary
 * folder. FileText and file existence show what is on disk, while the UT_RegRead functions show
 * what a caller sees, and comparing the two tells held values from saved ones.
 */
#include "platform/UT_RegWriteBatch.h"
#include "platform/UT_Registry.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const UT_String kBase = u"Software\\Maker\\Product 2.0\\";
const UT_String kOtherBase = u"Software\\Maker\\Other\\";

UT_String ActionName(int number) {
    const std::string digits = std::to_string(number);
    // Decimal digits are ASCII, so widening them one character at a time gives correct UTF-16.
    return u"Action" + UT_String(digits.begin(), digits.end());
}

class UT_RegWriteBatchTest : public ::testing::Test {
protected:
    UT_RegWriteBatchTest() { UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, m_folder.Path()); }
    // The store is detached here, before m_folder is destroyed, since members go after the
    // destructor body.
    ~UT_RegWriteBatchTest() override { UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {}); }

    [[nodiscard]] static std::string FileText(const UT_String& base) {
        // A file that does not exist gives an empty text, not an error.
        std::ifstream in(UT_RegGetStoreFile(UT_RegRoot::CurrentUser, base));
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TestFolder m_folder;
};

TEST_F(UT_RegWriteBatchTest, WritesReachTheFilesOnlyWhenTheBatchCommitsAndReadBackMeanwhile) {
    ASSERT_TRUE(UT_RegWriteInt(UT_RegRoot::CurrentUser, kBase, u"Window", u"Width", 640));
    // The write above ran outside a batch and was saved at once, so this is the file's state
    // before the batch.
    const std::string before = FileText(kBase);
    {
        UT_RegWriteBatch batch;
        for (int i = 0; i < 300; ++i)
            ASSERT_TRUE(UT_RegWriteString(UT_RegRoot::CurrentUser, kBase, u"Shortcuts", ActionName(i), u"Ctrl+K"));
        ASSERT_TRUE(UT_RegWriteInt(UT_RegRoot::CurrentUser, kBase, u"Window", u"Width", 1920));
        ASSERT_TRUE(UT_RegWriteInt(UT_RegRoot::CurrentUser, kOtherBase, u"Group", u"Value", 7));
        UT_RegDelete(UT_RegRoot::CurrentUser, kBase, u"Shortcuts", u"Action0");
        // Nothing is on disk yet: the batch keeps every value in memory.
        EXPECT_EQ(FileText(kBase), before);
        EXPECT_FALSE(std::filesystem::exists(UT_RegGetStoreFile(UT_RegRoot::CurrentUser, kOtherBase)));
        // What the batch holds is what a reader sees.
        EXPECT_EQ(UT_RegReadInt(UT_RegRoot::CurrentUser, kBase, u"Window", u"Width", 0), 1920);
        EXPECT_EQ(UT_RegReadString(UT_RegRoot::CurrentUser, kBase, u"Shortcuts", u"Action299", u""), u"Ctrl+K");
        EXPECT_EQ(UT_RegReadString(UT_RegRoot::CurrentUser, kBase, u"Shortcuts", u"Action0", u"gone"), u"gone");
        EXPECT_TRUE(batch.Commit());
        EXPECT_NE(FileText(kBase), before);
        // A commit leaves the batch open for further writes, saved at its end.
        ASSERT_TRUE(UT_RegWriteInt(UT_RegRoot::CurrentUser, kBase, u"Window", u"Height", 1080));
    }
    // The store is pointed elsewhere and back before reading. Height was written after Commit, so
    // it can only have been saved when the batch object ended.
    UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
    UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, m_folder.Path());
    EXPECT_EQ(UT_RegReadInt(UT_RegRoot::CurrentUser, kBase, u"Window", u"Width", 0), 1920);
    EXPECT_EQ(UT_RegReadInt(UT_RegRoot::CurrentUser, kBase, u"Window", u"Height", 0), 1080);
    EXPECT_EQ(UT_RegReadString(UT_RegRoot::CurrentUser, kBase, u"Shortcuts", u"Action1", u""), u"Ctrl+K");
    EXPECT_EQ(UT_RegReadString(UT_RegRoot::CurrentUser, kBase, u"Shortcuts", u"Action0", u"gone"), u"gone");
    EXPECT_EQ(UT_RegReadInt(UT_RegRoot::CurrentUser, kOtherBase, u"Group", u"Value", 0), 7);
    // Outside a batch a write is on disk at once again.
    ASSERT_TRUE(UT_RegWriteInt(UT_RegRoot::CurrentUser, kBase, u"Window", u"Width", 800));
    EXPECT_NE(FileText(kBase).find("Width=800"), std::string::npos);
}

TEST_F(UT_RegWriteBatchTest, AnInnerBatchJoinsTheOuterOneWhichAloneSaves) {
    UT_RegWriteBatch outer;
    {
        UT_RegWriteBatch inner;
        ASSERT_TRUE(UT_RegWriteInt(UT_RegRoot::CurrentUser, kBase, u"Group", u"Value", 3));
        // An inner commit succeeds without saving: its true result does not mean the values are on
        // disk, as the missing file below shows.
        EXPECT_TRUE(inner.Commit());
    }
    EXPECT_FALSE(std::filesystem::exists(UT_RegGetStoreFile(UT_RegRoot::CurrentUser, kBase)));
    EXPECT_TRUE(outer.Commit());
    EXPECT_NE(FileText(kBase).find("Value=3"), std::string::npos);
}

TEST_F(UT_RegWriteBatchTest, AStoreThatCannotBeSavedMakesTheCommitFail) {
    // The store file's place is taken by a folder: the values cannot be saved.
    std::filesystem::create_directories(UT_RegGetStoreFile(UT_RegRoot::CurrentUser, kBase));
    UT_RegWriteBatch batch;
    (void)UT_RegWriteInt(UT_RegRoot::CurrentUser, kBase, u"Group", u"Value", 3);
    // The write's own result is discarded above, because the failure has to surface here, where
    // the held values are to go to the file.
    EXPECT_FALSE(batch.Commit());
}

}  // namespace
