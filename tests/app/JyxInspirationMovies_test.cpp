/*
 * Checks the button that plays a movie from the ZuvezavId resource folder at each click. The movie
 * player is replaced by a function that notes the chosen path and can be made to throw, so no
 * movie is really shown. A test fills a temporary folder, makes it the program folder and then
 * clicks; playlist, position and messages show the outcome. The fixture puts the real program
 * folder back at the end.
 */
#include "app/JyxInspirationMovies.h"

#include "app/WqApplication.h"

#include "tests/app/AppTestSupport.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestFolder.h"

#include "platform/QT_Exception.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_ResourceFolders.h"
#include "platform/UT_StringUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

class InspirationMovies : public AppProjectTest {
protected:
    void SetUp() override {
        AppProjectTest::SetUp();
        if (IsSkipped()) return;
        application->GetInspirationMovies().SetMoviePlayer([this](const std::vector<UT_String>& playlist, std::size_t position, QWidget*) {
            ASSERT_LT(position, playlist.size());
            // Noted before the throw, so a movie that fails to play still takes a place in the
            // list.
            played.push_back(UT_CStringFromWString(playlist[position]));
            if (failing) throw QT_Exception(QT_Exception::kNullResult);
        });
        // The expected texts are fetched here, while the program's own resources are still in use.
        noMovie = UT_GetLocalizedString("IDS_ZUVEZAVID_NO_MOVIE");
        playbackError = UT_GetLocalizedString("IDS_QUICKTIME_PLAYBACK_ERROR", "MMX_Strings");
        // Kept once, before any switch, so a test may change folders several times and still get
        // the first one back.
        programFolder = UT_GetApplicationFolder();
    }
    // The program's resources are those of the folder until the test's end.
    void UseProgramFolder(const TestFolder& folder) {
        UT_SetApplicationFolder(folder.Path().u16string());
        // Folders found earlier are forgotten, so that the next lookup goes to the new program
        // folder.
        UT_ResetResourceFolderCaches();
        switched = true;
    }
    void TearDown() override {
        if (switched) {
            UT_SetApplicationFolder(programFolder);
            UT_ResetResourceFolderCaches();
        }
        AppProjectTest::TearDown();
    }

    std::vector<std::string> played;
    bool failing = false;
    bool switched = false;
    UT_String programFolder;
    UT_String noMovie;
    UT_String playbackError;
};

// The four clicks play entries 0, 1, 2 and 0 again, which leaves the position at 1. The failing
// click tries entry 1 and moves on to 2, and the last click plays entry 2, the same movie as the
// third click. Names are compared as a set because the order is shuffled.
TEST_F(InspirationMovies, EachClickPlaysTheNextOfAShuffledListAndTheFourthOfThreeReplaysTheFirst) {
    MessageRecorder messages;
    const UT_MessageHandlerScope scope(&messages);
    const TestFolder program;
    for (const char* name : {"a.mov", "b.mov", "c.mov", "notes.txt"})
        (void)program.WriteFile(std::string("Resources/ZuvezavId/") + name, "movie");
    UseProgramFolder(program);
    for (int click = 0; click < 4; ++click) application->GetInspirationMovies().OnZuvezavIdButtonClicked();
    ASSERT_EQ(played.size(), 4u);
    EXPECT_EQ(played[3], played[0]);
    std::set<std::string> names;
    // Three different names from three clicks mean that no movie came twice in the first round.
    // The text file must not appear.
    for (std::size_t i = 0; i < 3; ++i) names.insert(std::filesystem::path(played[i]).filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"a.mov", "b.mov", "c.mov"}));
    EXPECT_TRUE(std::filesystem::path(played[0]).is_absolute());
    EXPECT_EQ(application->GetInspirationMovies().GetInspirationPosition(), 1u);

    // A movie that cannot be played is reported and the next click goes on with the next one.
    failing = true;
    application->GetInspirationMovies().OnZuvezavIdButtonClicked();
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], playbackError);
    EXPECT_EQ(messages.kinds[0], UT_MessageKind::Warning);
    EXPECT_EQ(application->GetInspirationMovies().GetInspirationPosition(), 2u);
    failing = false;
    application->GetInspirationMovies().OnZuvezavIdButtonClicked();
    ASSERT_EQ(played.size(), 6u);
    EXPECT_EQ(played[5], played[2]);
}

// The first folder has no ZuvezavId at all, the second has one without a .mov file. Both cases
// must give the same information message and leave the playlist empty.
TEST_F(InspirationMovies, WithoutTheFolderOrAnyMovieNothingPlaysAndTheUserIsTold) {
    MessageRecorder messages;
    const UT_MessageHandlerScope scope(&messages);
    const TestFolder without;
    (void)without.WriteFile("Resources/readme.txt", "no movies here");
    const TestFolder empty;
    (void)empty.WriteFile("Resources/ZuvezavId/clip.avi", "not a mov");
    for (const TestFolder* folder : {&without, &empty}) {
        UseProgramFolder(*folder);
        application->GetInspirationMovies().OnZuvezavIdButtonClicked();
    }
    EXPECT_TRUE(played.empty());
    EXPECT_TRUE(application->GetInspirationMovies().GetInspirationPlaylist().empty());
    ASSERT_EQ(messages.texts.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(messages.texts[i], noMovie);
        EXPECT_EQ(messages.kinds[i], UT_MessageKind::Information);
    }
}

}  // namespace
