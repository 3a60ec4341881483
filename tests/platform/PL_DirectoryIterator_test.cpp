/*
 * Walks real folders with the iterator and compares what it yields with the files just written. An
 * iterator is finished when it equals End(), which is also how empty, missing and unset folders
 * present themselves from the start. The last case checks that a copy advances independently and
 * that a moved-from iterator counts as finished.
 */
#include "platform/PL_DirectoryIterator.h"

#include "platform/UT_StringUtils.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

PL_FileSpec folderSpecOf(const std::filesystem::path& path) {
    return PL_FileSpec(UT_WStringFromCString(path.string()));
}

std::set<UT_String> listNames(const PL_FileSpec& folder) {
    std::set<UT_String> names;
    // Names are gathered in a set because the system lists a folder in no particular order.
    for (auto it = PL_DirectoryIterator::Begin(folder); it != PL_DirectoryIterator::End(); ++it)
        names.insert(it->GetFileName(true));
    return names;
}

}  // namespace

TEST(PL_DirectoryIterator, EmptyOrMissingFolderIsAtItsEndAtOnce) {
    const TestFolder folder;
    const auto empty = PL_DirectoryIterator::Begin(folderSpecOf(folder.Path()));
    EXPECT_TRUE(empty == PL_DirectoryIterator::End());
    EXPECT_FALSE(empty.GetCurrent().IsSet());
    EXPECT_TRUE(PL_DirectoryIterator::Begin(folderSpecOf(folder.Path() / "missing")) == PL_DirectoryIterator::End());
    EXPECT_TRUE(PL_DirectoryIterator::Begin(PL_FileSpec()) == PL_DirectoryIterator::End());
}

TEST(PL_DirectoryIterator, ListsFullPathsAndDotFilesButNeverDotAndDotDot) {
    const TestFolder folder;
    folder.WriteFile("a.txt");
    folder.WriteFile(".hidden");
    folder.WriteFile("sub/inner.txt");
    EXPECT_EQ(listNames(folderSpecOf(folder.Path())), (std::set<UT_String>{u"a.txt", u".hidden", u"sub"}));

    for (auto it = PL_DirectoryIterator::Begin(folderSpecOf(folder.Path())); it != PL_DirectoryIterator::End(); ++it) {
        // Cutting the last component off a copy of the entry has to give back the listed folder,
        // which proves that entries carry the full path.
        PL_FileSpec parent = *it;
        ASSERT_EQ(parent.RemoveLastComponent(), 0);
        EXPECT_EQ(parent, folderSpecOf(folder.Path()));
    }
}

TEST(PL_DirectoryIterator, RootEntriesHaveOneSeparator) {
    auto it = PL_DirectoryIterator::Begin(PL_FileSpec(UT_String(u"/")));
    ASSERT_TRUE(it != PL_DirectoryIterator::End());
    // The last separator being at index 0 means "/name" rather than "//name".
    EXPECT_EQ(it->GetString().rfind(u'/'), 0u);
}

TEST(PL_DirectoryIterator, CopyResumesAtTheSameEntryWithItsOwnListing) {
    const TestFolder folder;
    for (const char* name : {"1", "2", "3", "4"}) folder.WriteFile(name);
    auto it = PL_DirectoryIterator::Begin(folderSpecOf(folder.Path()));
    ++it;
    PL_DirectoryIterator copy = it;
    EXPECT_TRUE(copy == it);
    EXPECT_EQ(copy.GetCurrent(), it.GetCurrent());

    int rest = 0;
    for (; copy != PL_DirectoryIterator::End(); ++copy) ++rest;
    // Four files less the one stepped over leaves three, counting the entry the copy started on.
    EXPECT_EQ(rest, 3);
    EXPECT_TRUE(it != PL_DirectoryIterator::End());  // the original is still live

    // Noted before the move, since the source no longer has a current entry afterwards.
    const PL_FileSpec current = it.GetCurrent();
    PL_DirectoryIterator moved = std::move(it);
    EXPECT_EQ(moved.GetCurrent(), current);
    EXPECT_TRUE(it == PL_DirectoryIterator::End());  // NOLINT: a moved-from listing is at its end
}
