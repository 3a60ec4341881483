/*
 * Plays generated movies in the real dialog and reads the picture number back from the colour on
 * show, so a test can tell exactly which frame it has reached. MovieFiles makes the files once per
 * process, and the fixture skips its tests if that failed. SetUp registers the play/stop action in
 * a table that the dialog class reaches through a static setter, so this comes before MakeDialog.
 * The tests then use slots, buttons or the inner window and compare the list index, the reader's
 * picture, the clock and the action's state.
 */
#include "sound/dialogs/MMX_QuickTimePlaybackDlg.h"
#include "sound/dialogs/MMX_QuickTimeWnd.h"

#include "gui/UI_ActionTable.h"
#include "gui/command/GUT_Action.h"

#include "platform/QT_Exception.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QDialog>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

// The movie player on movies made by the ffmpeg program: 3 s of 25 pictures a second at
// 320 by 240 whose colour tells the picture's number (red 8 x (n mod 32), green 8 x (n / 32)),
// with a 440 Hz tone.

namespace quicktime_playback_test {

// Must match the r=25 in the ffmpeg command, since expected picture numbers are computed from it.
constexpr double kRate = 25.0;

class MovieFiles {
public:
    static const MovieFiles& Get() {
        // Made on the first call and destroyed at process exit, which is when the folder is
        // removed.
        static const MovieFiles files;
        return files;
    }
    ~MovieFiles() {
        std::error_code error;
        // The error_code overload reports failure without throwing, which matters in a destructor.
        std::filesystem::remove_all(m_folder, error);
    }
    MovieFiles(const MovieFiles&) = delete;
    MovieFiles& operator=(const MovieFiles&) = delete;

    // Joins names without checking that the file exists; a test relies on this to name a missing
    // movie.
    [[nodiscard]] UT_String Path(const std::string& name) const { return (m_folder / name).u16string(); }
    [[nodiscard]] bool Made() const noexcept { return m_made; }

private:
    MovieFiles() {
        // The process id keeps test processes running at the same time out of each other's folder.
        m_folder = std::filesystem::temp_directory_path() / ("pv-movies-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        // Picture 37 gets red 8 x 5 = 40 and green 8 x 1 = 8. The steps of 8 leave room for lossy
        // coding, as an error below 4 is rounded away on reading. The backslash keeps the comma
        // inside mod from ending the filter.
        const std::string pattern =
            "ffmpeg -v error -y -f lavfi -i \"color=c=black:s=320x240:r=25:d=3,format=rgb24,"
            "geq=r='8*mod(N\\,32)':g='8*floor(N/32)':b=128\" -f lavfi -i "
            "\"sine=frequency=440:sample_rate=44100:duration=3\" -c:v mpeg4 -q:v 2 -pix_fmt yuv420p -c:a aac "
            "-shortest ";
        m_made = true;
        for (const char* name : {"a.mov", "b.mp4", "c.mov"})
            if (std::system((pattern + "'" + (m_folder / name).string() + "'").c_str()) != 0) m_made = false;
        // Has a movie's extension but no movie content, so opening it must fail on what is inside.
        std::ofstream(m_folder / "text.mov") << "this is not a movie, only some words of text\n";
    }

    std::filesystem::path m_folder;
    bool m_made = false;
};

// The picture number the colour at the centre of the image tells.
int pictureNumber(const QImage& image) {
    const QColor colour = image.pixelColor(image.width() / 2, image.height() / 2);
    // Reverses the colour formula: red 40 and green 8 give 5 + 32 x 1 = 37. Rounding to the
    // nearest step absorbs small coding errors.
    return static_cast<int>(std::lround(colour.red() / 8.0)) + 32 * static_cast<int>(std::lround(colour.green() / 8.0));
}

class QuickTimePlaybackTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here leaves out the test body, but TearDown still runs, so TearDown may not
        // assume that the table was set.
        if (!MovieFiles::Get().Made()) GTEST_SKIP() << "the ffmpeg program could not make the movies";
        m_action = new GUT_Action(&m_actionOwner, QString::fromLatin1(MMX_QuickTimePlaybackDlg::kPlayStopAction));
        m_table.AddAction(QString::fromLatin1(MMX_QuickTimePlaybackDlg::kPlayStopAction), UI_ActionTable::kGlobalMode,
                          QString(), QString(), m_action);
        MMX_QuickTimePlaybackDlg::SetActionTable(&m_table);
    }
    // The table is a member of the fixture, so the static pointer to it is cleared before the
    // fixture is destroyed.
    void TearDown() override { MMX_QuickTimePlaybackDlg::SetActionTable(nullptr); }

    // The dialog writes its list position back into index, so the caller's variable must outlive
    // the dialog; the tests declare it first. The opened movie is moved into the dialog, which
    // owns it from then on. The checks are EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    [[nodiscard]] std::unique_ptr<MMX_QuickTimePlaybackDlg> MakeDialog(std::size_t& index, bool autoplay = false) {
        std::unique_ptr<MMX_QuickTimeMovie> movie = MMX_QuickTimeMovie::Open(m_paths.at(index));
        EXPECT_NE(movie, nullptr);
        auto dialog = std::make_unique<MMX_QuickTimePlaybackDlg>(m_paths, index, autoplay, u"Size report\nline 2",
                                                                 std::move(movie), nullptr);
        dialog->Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog->GetDialog()));
        return dialog;
    }
    [[nodiscard]] static MMX_QuickTimeInnerWnd& Inner(const MMX_QuickTimePlaybackDlg& dialog) {
        return *dialog.GetMovieWnd()->GetInnerWnd();
    }

    // The order matters: tests start from a given index and count on c.mov being the last of
    // three.
    std::vector<UT_String> m_paths = {MovieFiles::Get().Path("a.mov"), MovieFiles::Get().Path("b.mp4"),
                                      MovieFiles::Get().Path("c.mov")};
    QObject m_actionOwner;
    UI_ActionTable m_table;
    GUT_Action* m_action = nullptr;
};

TEST_F(QuickTimePlaybackTest, TheMoviesOpenAtTheirNaturalSize) {
    for (const UT_String& path : m_paths) {
        std::unique_ptr<MMX_QuickTimeMovie> movie = MMX_QuickTimeMovie::Open(path);
        ASSERT_NE(movie, nullptr);
        EXPECT_EQ(movie->GetReader().GetWidth(), 320);
        EXPECT_EQ(movie->GetReader().GetHeight(), 240);
        EXPECT_NEAR(movie->GetReader().GetDuration(), 3.0, 0.1);
        EXPECT_NEAR(movie->GetReader().GetFrameRate(), kRate, 0.01);
        EXPECT_TRUE(movie->HasSoundTrack());
        // A movie just opened already holds its first picture, before any play or step.
        EXPECT_EQ(pictureNumber(movie->GetReader().GetImage()), 0);
    }
}

TEST_F(QuickTimePlaybackTest, TheWindowIsFixedAndPlayStopKeepsTheAction) {
    std::size_t index = 0;
    auto dialog = MakeDialog(index);
    QWidget* window = dialog->GetDialog();
    EXPECT_EQ(window->size(), QSize(560, 460));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(window->minimumSize(), QSize(560, 460));
    EXPECT_EQ(window->maximumSize(), QSize(560, 460));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Zuvezav Id"));
    EXPECT_EQ(Inner(*dialog).minimumSize(), QSize(80, 60));
    auto* playStop = dialog->FindWidget<QToolButton>("m_btnPlayStop");
    ASSERT_NE(playStop, nullptr);
    EXPECT_TRUE(playStop->isEnabled());
    const QString play = UT_QStringFromWString(UT_GetLocalizedString(u"IDS_PLAYPLAYBACK_PLAY"));
    const QString stop = UT_QStringFromWString(UT_GetLocalizedString(u"IDS_PLAYPLAYBACK_STOP"));
    // The action's text names what the next press does: play while stopped, stop while playing.
    EXPECT_EQ(m_action->GetText(), play);

    playStop->click();
    EXPECT_TRUE(dialog->IsPlaying());
    EXPECT_TRUE(playStop->isChecked());
    EXPECT_TRUE(m_action->IsChecked());
    EXPECT_EQ(m_action->GetText(), stop);
    // Runs the event loop so that playback can advance; sleeping without events would leave the
    // window's timers unserved.
    QTest::qWait(300);
    EXPECT_GT(Inner(*dialog).GetCurrentTime(), 0.0);

    // Queued so that the grab happens inside the wait below, while the movie is still playing.
    QTimer::singleShot(0, [window] {
        const QImage shot = window->screen()->grabWindow(window->winId()).toImage();
        const QString kept = QDir::current().absoluteFilePath(QStringLiteral("MMX_QuickTimePlaybackDlg.png"));
        EXPECT_TRUE(shot.save(kept));
        ::testing::Test::RecordProperty("screenshot", kept.toStdString());
    });
    QTest::qWait(100);

    playStop->click();
    EXPECT_FALSE(dialog->IsPlaying());
    EXPECT_FALSE(playStop->isChecked());
    EXPECT_FALSE(m_action->IsChecked());
    EXPECT_EQ(m_action->GetText(), play);
}

TEST_F(QuickTimePlaybackTest, TheListGoesRoundBothWays) {
    // Starts on the last of three movies, so next wraps from 2 to 0 and previous wraps from 0 back
    // to 2.
    std::size_t index = 2;
    auto dialog = MakeDialog(index);
    dialog->GoToNextMovie();
    EXPECT_EQ(index, 0U);
    dialog->GoToPreviousMovie();
    EXPECT_EQ(index, 2U);
    dialog->GoToPreviousMovie();
    EXPECT_EQ(index, 1U);
    ASSERT_NE(dialog->GetMovie(), nullptr);
    // Moving replaces the movie, so the inner window has to be pointed at the new one as well.
    EXPECT_EQ(Inner(*dialog).GetMovie(), dialog->GetMovie());
    // Despite the widget's name, this button moves to the next movie: from 1 to 2 here.
    auto* next = dialog->FindWidget<QToolButton>("m_btnGoToLast");
    ASSERT_NE(next, nullptr);
    next->click();
    EXPECT_EQ(index, 2U);
}

TEST_F(QuickTimePlaybackTest, AMovieThatFailsWhileMovingThroughTheListClosesTheDialog) {
    // Added before the dialog is made, so the list has four entries and the text file is next
    // after index 2.
    m_paths.push_back(MovieFiles::Get().Path("text.mov"));
    std::size_t index = 2;
    auto dialog = MakeDialog(index);
    // Called directly, the failure reaches the caller as an exception and the dialog is left
    // without a movie.
    EXPECT_THROW(dialog->GoToNextMovie(), QT_Exception);
    EXPECT_EQ(dialog->GetMovie(), nullptr);
    auto* previous = dialog->FindWidget<QToolButton>("m_btnGoToFirst");
    ASSERT_NE(previous, nullptr);
    // The dialog shares this variable, so setting it to 0 makes previous wrap to entry 3, the text
    // file.
    index = 0;
    previous->click();  // round to the text file
    // Behind a button the same failure is kept as a flag and closes the dialog, since Qt does not
    // support exceptions passing through signals and slots.
    EXPECT_TRUE(dialog->HasFailed());
    EXPECT_FALSE(dialog->IsVisible());
}

TEST_F(QuickTimePlaybackTest, WhatIsNoMovieThrowsBeforeAnythingShows) {
    const std::vector<UT_String> cases = {MovieFiles::Get().Path("text.mov"), MovieFiles::Get().Path("missing.mov"),
                                          UT_String()};
    for (const UT_String& path : cases) {
        const std::vector<UT_String> paths{path};
        std::size_t index = 0;
        EXPECT_THROW(MMX_PlayMovieList(paths, index, true, UT_String(), nullptr), QT_Exception);
        EXPECT_THROW(MMX_PlayMovieFile(path, false, UT_String(), nullptr), QT_Exception);
    }
    std::size_t index = 0;
    // An empty list has no entry for index 0 and is refused with the same exception.
    EXPECT_THROW(MMX_PlayMovieList({}, index, true, UT_String(), nullptr), QT_Exception);
}

TEST_F(QuickTimePlaybackTest, AMovieKeepsItsProportionsInItsFrame) {
    // At 4:3 the full width of 400 gives a height of 300, and the spare 100 is split into 50 above
    // and below.
    EXPECT_EQ(MMX_QuickTimeWnd::FitMovie(QSize(400, 400), QSize(320, 240)), QRect(0, 50, 400, 300));
    // The height limits here: 200 x 320 / 240 = 266.7, cut to 266, and (400 - 266) / 2 = 67 at the
    // left.
    EXPECT_EQ(MMX_QuickTimeWnd::FitMovie(QSize(400, 200), QSize(320, 240)), QRect(67, 0, 266, 200));
    // A movie without a size has no proportions to keep, so it gets the whole frame.
    EXPECT_EQ(MMX_QuickTimeWnd::FitMovie(QSize(400, 300), QSize(0, 0)), QRect(0, 0, 400, 300));

    std::unique_ptr<MMX_QuickTimeMovie> movie = MMX_QuickTimeMovie::Open(m_paths[0]);
    ASSERT_NE(movie, nullptr);
    MMX_QuickTimeWnd window(nullptr);
    window.SetMovie(movie.get());
    EXPECT_EQ(window.sizeHint(), QSize(320, 240));
    window.resize(400, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.GetInnerWnd()->geometry(), QRect(0, 50, 400, 300));
    // The window was given a plain pointer, so it is detached while the movie is still alive.
    window.SetMovie(nullptr);
}

TEST_F(QuickTimePlaybackTest, PlayAtTheEndStartsFromTheBeginning) {
    std::size_t index = 0;
    auto dialog = MakeDialog(index);
    MMX_QuickTimeInnerWnd& inner = Inner(*dialog);
    inner.GoToEnd();
    EXPECT_GT(inner.GetCurrentTime(), 2.8);
    // 3 s at 25 a second make pictures 0 to 74, so 72 allows the end to fall two pictures short.
    EXPECT_GE(pictureNumber(dialog->GetMovie()->GetReader().GetImage()), 72);
    inner.Play();
    // No events run between Play and these checks, so they see the rewind itself, before playback
    // moves on.
    EXPECT_LT(inner.GetCurrentTime(), 0.1);
    EXPECT_EQ(pictureNumber(dialog->GetMovie()->GetReader().GetImage()), 0);
    inner.Stop();
}

TEST_F(QuickTimePlaybackTest, StepsMoveOnePictureAndTheTimeSliderMovesTheMovie) {
    std::size_t index = 0;
    auto dialog = MakeDialog(index);
    MMX_QuickTimeInnerWnd& inner = Inner(*dialog);
    // Belongs to the current movie, so the reference holds only while the dialog stays on this
    // list entry.
    const MMX_MovieReader& reader = dialog->GetMovie()->GetReader();
    dialog->onBtnFor();
    dialog->onBtnFor();
    EXPECT_EQ(pictureNumber(reader.GetImage()), 2);
    dialog->onBtnRew();
    EXPECT_EQ(pictureNumber(reader.GetImage()), 1);
    // The slider counts thousandths of the duration. 1.5 s x 25 = 37.5, and picture 37 stays on
    // show until 38 is due.
    dialog->onSldTimeValueChanged(500);  // half of 3 s: picture 37
    EXPECT_NEAR(inner.GetCurrentTime(), 1.5, 0.05);
    EXPECT_EQ(pictureNumber(reader.GetImage()), 37);
    dialog->onBtnGoToFirst();
    EXPECT_EQ(pictureNumber(reader.GetImage()), 0);
    // Stepping back from the first picture stays there and does not wrap to the end.
    inner.Step(-1);
    EXPECT_EQ(pictureNumber(reader.GetImage()), 0);
}

TEST_F(QuickTimePlaybackTest, AfterOneSecondOfPlayingThePictureFollowsTheClock) {
    std::size_t index = 1;
    auto dialog = MakeDialog(index);
    QElapsedTimer clock;
    // Started before playing, so the measured time covers the start of playback too.
    clock.start();
    dialog->onBtnPlay();
    QTest::qWait(1000);
    const double elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    // Grabs what the widget paints, not the reader's image, so a picture decoded but not drawn
    // would show up as late.
    const QImage shown = Inner(*dialog).grab().toImage();
    dialog->onBtnStop();
    // Picture 25 after exactly 1 s; a busy machine's wait may run a little longer.
    const int expected = static_cast<int>(elapsed * kRate);
    // Scaled back to the movie's size before the centre is read. Two pictures of tolerance are 80
    // ms.
    EXPECT_NEAR(pictureNumber(shown.scaled(320, 240)), expected, 2) << "after " << elapsed << " s";
}

TEST_F(QuickTimePlaybackTest, VolumeAndMuteAreAGainOnTheSound) {
    std::size_t index = 0;
    auto dialog = MakeDialog(index);
    MMX_QuickTimeInnerWnd& inner = Inner(*dialog);
    // The slider runs in thousandths, so 250 is a gain of 0.25.
    dialog->onSldVolumeValueChanged(250);
    EXPECT_FLOAT_EQ(dialog->GetMovie()->GetGain(), 0.25f);
    inner.Mute(true);
    EXPECT_FLOAT_EQ(dialog->GetMovie()->GetGain(), 0.0f);
    // Muting sets the gain to 0 but keeps the volume, so unmuting brings back 0.25 without
    // touching the slider.
    inner.Mute(false);
    EXPECT_FLOAT_EQ(dialog->GetMovie()->GetGain(), 0.25f);
}

TEST_F(QuickTimePlaybackTest, TheTimerUnchecksPlayWhenTheMovieEnds) {
    std::size_t index = 0;
    auto dialog = MakeDialog(index);
    MMX_QuickTimeInnerWnd& inner = Inner(*dialog);
    // Leaves about 0.1 s to play, so the 600 ms wait goes well past the end.
    inner.SetTime(2.9);
    dialog->onBtnPlay();
    EXPECT_TRUE(dialog->IsPlaying());
    QTest::qWait(600);
    EXPECT_FALSE(dialog->IsPlaying());
    // The end of the movie also stops the dialog's timer, so it does not go on ticking for a
    // stopped movie.
    EXPECT_FALSE(dialog->GetTimer().isActive());
    EXPECT_FALSE(dialog->FindWidget<QToolButton>("m_btnPlayStop")->isChecked());
}

}  // namespace quicktime_playback_test

namespace quicktime_playback_test {

TEST_F(QuickTimePlaybackTest, AutoplayStartsFromTheBeginningOnceTheWindowRuns) {
    std::size_t index = 0;
    auto dialog = MakeDialog(index, true);
    // Polled rather than waited for a fixed time: on a loaded machine a long wait would let the movie run on.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->IsPlaying(); }, 5000));
    // Playback has begun near the start; the limit is wide because the poll may notice it late.
    EXPECT_LT(Inner(*dialog).GetCurrentTime(), 1.0);
    EXPECT_TRUE(dialog->FindWidget<QToolButton>("m_btnPlayStop")->isChecked());
    dialog->GoToNextMovie();
    // Gives the event loop a turn, so that the check sees the new movie after pending events have
    // run.
    QTest::qWait(50);
    EXPECT_EQ(index, 1U);
    EXPECT_TRUE(dialog->IsPlaying()) << "each movie of the list plays in turn";
    dialog->onBtnStop();
}

}  // namespace quicktime_playback_test
