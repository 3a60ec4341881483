/*
 * Exercises the failing side of movie list playback, where the caller gets an exception and its
 * index has to survive.
 */
#include "sound/dialogs/MMX_QuickTimePlaybackDlg.h"

#include "platform/QT_Exception.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

namespace {

// A movie that cannot be opened throws before any window shows, and the index stays.
TEST(MMX_PlayMovieList, AMovieThatCannotBeOpenedThrowsTheNullResult) {
    const TestFolder folder;
    const std::vector<UT_String> paths = {(folder.Path() / "missing.mov").u16string(), folder.Path().u16string()};
    // Start 0 names a missing file, 1 an existing folder, and 2 lies one past the end of the list;
    // all three must fail alike.
    for (std::size_t start : {std::size_t{0}, std::size_t{1}, std::size_t{2}}) {
        std::size_t index = start;
        try {
            MMX_PlayMovieList(paths, index, true, UT_String(), nullptr);
            ADD_FAILURE() << "no exception at " << start;
        } catch (const QT_Exception& error) {
            EXPECT_EQ(error.GetCode(), QT_Exception::kNullResult) << start;
        }
        EXPECT_EQ(index, start);
    }
}

}  // namespace
