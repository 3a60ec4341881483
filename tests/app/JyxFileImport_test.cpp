// The File menu's imports as the user chooses them: File › Import Files... offers every kind
// the program reads and brings the chosen files in as new elements, one undo step; a file of
// no kind it reads is named with that reason; File › Import Movie Clip... offers movies alone.
// The files are made by ImageMagick and ffmpeg.
#include "app/JyxApplication.h"
#include "app/WqApplication.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/MessageRecorder.h"

#include "scene/AS_BitmapLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "gui/GUT_FileDialogs.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_QtString.h"

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

namespace jyx_file_import_test {

// A program of the path run with the arguments: false when it is missing or fails.
bool RunTool(const QString& program, const QStringList& arguments) {
    // Searches the executable path. An empty result means the program is not installed, and the
    // tests then skip instead of failing.
    const QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty()) return false;
    QProcess process;
    process.start(found, arguments);
    // Waits up to 60000 milliseconds. A timeout, a crash and an exit code other than 0 all count
    // as failure. When the time runs out, the process is killed as the QProcess object is
    // destroyed.
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Runs the import commands with the file dialog replaced by a function that records what it was
// asked and answers from a queue. A test therefore queues its files before it chooses the menu
// item, and no dialog waits for a user.
class FileImportTest : public AppProjectTest {
protected:
    void SetUp() override {
        AppProjectTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        application->SetUserLevel(3);
        application->BuildLayout();
        // The function it replaces is kept and put back in TearDown, because this one captures the
        // fixture and must not outlive it.
        m_previous = GUT_SetFileDialogFunction(
            [this](GUT_FileDialogMode, QWidget*, const QString& caption, const QString&, const QString& filter) {
                captions.push_back(caption);
                filters.push_back(filter);
                // With no reply queued the dialog answers with an empty list, as if the user had
                // cancelled. The caption and filter are already recorded by then.
                if (replies.empty()) return QStringList();
                QStringList reply = replies.front();
                replies.pop_front();
                return reply;
            });
    }
    void TearDown() override {
        (void)GUT_SetFileDialogFunction(m_previous);
        AppProjectTest::TearDown();
    }
    [[nodiscard]] CDopeSheetObj& Scene() const { return *application->GetProject()->GetCurrentScene(); }
    [[nodiscard]] UT_CommandHistory& History() const { return *application->GetProject()->GetCommandHistory(); }
    // The full path of a file in the folder where WriteFile puts its files, so written files and
    // those made by the tools lie side by side.
    [[nodiscard]] QString Made(const std::string& name) const {
        return QString::fromStdString((world.Path() / "files" / name).string());
    }

    // One entry for each dialog, used up from the front; an entry may name several files.
    std::deque<QStringList> replies;
    std::vector<QString> captions;
    std::vector<QString> filters;

private:
    GUT_FileDialogFunction m_previous;
};

// Three files go in through one dialog: a picture, a movie and a text file. The first two become
// levels in one undo step, and the third is refused by name without stopping the others.
TEST_F(FileImportTest, ImportFilesBringsEveryKindInAsNewElementsInOneStepAndNamesWhatItRefuses) {
    (void)world.WriteFile("notes.txt", "not a picture");
    if (!RunTool(QStringLiteral("convert"), {QStringLiteral("-size"), QStringLiteral("16x12"), QStringLiteral("xc:orange"),
                                         Made("spot.png")}))
        GTEST_SKIP() << "ImageMagick (convert) is not installed";
    // One second of a test pattern at 10 pictures a second, 64 by 48 points.
    if (!RunTool(QStringLiteral("ffmpeg"), {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                                        QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                        QStringLiteral("testsrc=size=64x48:rate=10"), QStringLiteral("-t"),
                                        QStringLiteral("1"), QStringLiteral("-c:v"), QStringLiteral("mpeg4"),
                                        Made("pattern.mp4")}))
        GTEST_SKIP() << "ffmpeg is not installed";
    MessageRecorder messages;
    const UT_MessageHandlerScope scope(&messages);

    // Counts are compared with this start value, so steps already in the history do not matter.
    const std::size_t steps = History().GetUndoCount();
    replies.push_back({Made("spot.png"), Made("pattern.mp4"), Made("notes.txt")});
    Choose("fileImportFiles");
    ASSERT_EQ(captions.size(), 1U);
    EXPECT_EQ(captions[0], UT_QStringFromWString(UT_GetLocalizedString("IDS_IMPORT_FILES_TITLE")));
    // The filter offers every kind: pictures, sounds, movies, Flash movies, Illustrator files.
    for (const char* pattern : {"*.png", "*.wav", "*.mov", "*.mp4", "*.avi", "*.swf", "*.ai"})
        EXPECT_TRUE(filters[0].contains(QString::fromLatin1(pattern))) << pattern;

    // The cast gives null both when the level is missing and when it is of another type, so the
    // checks below cover both.
    const auto* spot = dynamic_cast<const AS_BitmapLevelObj*>(Scene().FindLevelByName(u"spot.png"));
    const auto* movie = dynamic_cast<const AS_BitmapLevelObj*>(Scene().FindLevelByName(u"pattern.mp4"));
    ASSERT_NE(spot, nullptr);
    ASSERT_NE(movie, nullptr);
    // Frames count from 0, so the last frame of the first second is the rate less one: at 24
    // frames a second, frame 23.
    EXPECT_NE(movie->GetDrawingAtFrame(application->GetProject()->GetFrameRate() - 1), nullptr);  // a second of it
    EXPECT_EQ(Scene().FindLevelByName(u"notes.txt"), nullptr);
    // Two levels were added but the history grew by one, so a single undo has to remove both.
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    ASSERT_EQ(messages.texts.size(), 1U);
    // Only part of the text is looked for, as the message may say more than this one reason.
    EXPECT_NE(messages.texts[0].find(
                  UT_FormatWString(UT_GetLocalizedString("IDS_DC_NOT_A_KIND_READ", "DC_Strings"), u"notes.txt")),
              UT_String::npos);

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Scene().FindLevelByName(u"spot.png"), nullptr);
    EXPECT_EQ(Scene().FindLevelByName(u"pattern.mp4"), nullptr);

    // Only a refused file: no step, and the reason.
    replies.push_back({Made("notes.txt")});
    Choose("fileImportFiles");
    // The undo above brought the count back to its start, and a refused file must leave it there.
    EXPECT_EQ(History().GetUndoCount(), steps);
    EXPECT_EQ(messages.texts.size(), 2U);
}

// The dialog is opened twice: first with no reply queued, to look at its title and filter, then
// with a movie to import.
TEST_F(FileImportTest, ImportMovieClipOffersMoviesAloneAndMakesAnElementOfTheMoviesPictures) {
    (void)world.WriteFile("bars.mov");  // the folder, for ffmpeg to write into
    // The placeholder bars.mov already exists, so the -y option is needed: it lets ffmpeg
    // overwrite the file without asking.
    if (!RunTool(QStringLiteral("ffmpeg"), {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                                        QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                        QStringLiteral("smptebars=size=64x48:rate=10"), QStringLiteral("-t"),
                                        QStringLiteral("1"), QStringLiteral("-c:v"), QStringLiteral("mpeg4"),
                                        Made("bars.mov")}))
        GTEST_SKIP() << "ffmpeg is not installed";
    const std::size_t steps = History().GetUndoCount();
    Choose("fileImportMovieClip");  // cancelled: nothing happens
    EXPECT_EQ(History().GetUndoCount(), steps);
    ASSERT_EQ(captions.size(), 1U);
    EXPECT_EQ(captions[0], UT_QStringFromWString(UT_GetLocalizedString("IDS_IMPORT_MOVIE_CLIP_TITLE")));
    for (const char* pattern : {"*.mov", "*.mp4", "*.avi"})
        EXPECT_TRUE(filters[0].contains(QString::fromLatin1(pattern))) << pattern;
    // The kinds that Import Files also offers must be missing from this filter.
    for (const char* pattern : {"*.png", "*.wav", "*.swf", "*.ai"})
        EXPECT_FALSE(filters[0].contains(QString::fromLatin1(pattern))) << pattern;

    replies.push_back({Made("bars.mov")});
    Choose("fileImportMovieClip");
    const auto* bars = dynamic_cast<const AS_BitmapLevelObj*>(Scene().FindLevelByName(u"bars.mov"));
    ASSERT_NE(bars, nullptr);
    EXPECT_NE(bars->GetDrawingAtFrame(0), nullptr);
    // The cancelled dialog added nothing, so this one step belongs to the import.
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
}

}  // namespace jyx_file_import_test
