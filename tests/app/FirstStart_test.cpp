// A new user's very first start, on the real widgets: the introduction dialog shows over the
// new project; its sample-project button opens the bouncing ball, and playback moves the ball
// in the camera view. PV_SCREENSHOT_DIR keeps the pictures of each step.
#include "app/CViewHolder.h"
#include "app/JyxApplication.h"
#include "app/SU_IntroductionDlg.h"
#include "app/WqApplication.h"
#include "tests/app/AppFirstRunSupport.h"
#include "tests/app/AppTestSupport.h"

#include "render/views/CInteractivePlaybackControl.h"
#include "render/views/CScrollDrawView.h"
#include "render/views/JyxCanvasImplementation.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/CAnimationSetObj.h"
#include "scene/document/JyxDocument.h"

#include "platform/PR_PrefsGUI.h"
#include "platform/PR_PrefsRend.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandlerScope.h"

#include "tests/support/MessageRecorder.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The whole screen: the dialog over the main window, as the user sees them.
QImage Screen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->grabWindow(0).toImage() : QImage();
}

// Where the sample's ball colour shows: the number of its pixels and their mean height.
struct BallSpot {
    int pixels = 0;
    double meanY = 0.0;
};

BallSpot FindBall(const QImage& picture) {
    constexpr int kTolerance = 24;  // the ball's fill is (235, 84, 38)
    BallSpot spot;
    double sumY = 0.0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if (std::abs(qRed(pixel) - 235) <= kTolerance && std::abs(qGreen(pixel) - 84) <= kTolerance &&
                std::abs(qBlue(pixel) - 38) <= kTolerance) {
                ++spot.pixels;
                sumY += y;
            }
        }
    if (spot.pixels > 0) spot.meanY = sumY / spot.pixels;
    return spot;
}

class FirstStart : public AppRunTest {
protected:
    void SetUp() override {
        AppRunTest::SetUp();
        if (IsSkipped()) return;
        // A first start: the introduction is on and a new project is made.
        ASSERT_TRUE(PR_Preferences::WriteInt(u"General", u"showIntroductionDlg", 1));
        ASSERT_TRUE(PR_Preferences::WriteInt(u"General", u"StartupBehavior", JyxApplication::kStartNewProject));
    }

    MessageRecorder recorder;
};

TEST_F(FirstStart, TheIntroductionOpensTheSampleProjectWhichPlaysInTheCameraView) {
    ProgramRun run;
    WqApplication& application = run.application;
    const UT_MessageHandlerScope scope(&recorder);

    // The dialog comes up over the new project; the user picks the sample.
    bool shown = false;
    bool overNewProject = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<SU_IntroductionDlg*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) return;
        poll.stop();
        shown = true;
        const JyxDocument* document = application.GetDocument();
        overNewProject = document != nullptr && document->GetAnimationSet() != nullptr &&
                         document->GetAnimationSet()->GetName() == UT_GetLocalizedString("Untitled") &&
                         dialog->parentWidget() == application.GetMainWindow() &&
                         application.GetMainWindow()->isVisible();
        QTest::qWait(200);  // the dialog painted
        Keep(Screen(), "1-introduction.png");
        auto* button = dialog->findChild<QAbstractButton*>(QStringLiteral("OnBtnOpenSampleProject"));
        if (button != nullptr) button->click();
        else dialog->reject();
    });
    poll.start(20);
    const auto sampleOpen = [&] { return IsSampleProjectOpen(application); };
    ASSERT_TRUE(RunUntilLong([&] { return shown && (sampleOpen() || !recorder.texts.empty()); }));
    EXPECT_TRUE(overNewProject);
    ASSERT_TRUE(sampleOpen());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(application.GetMainWindow()));
    ASSERT_TRUE(RunUntilLong([&] {
        const CViewHolder* holder = application.GetViewHolder(JyxApplication::kCameraView);
        return holder != nullptr && holder->host != nullptr && holder->host->isVisible();
    }));
    QTest::qWait(100);
    Keep(application.GetMainWindow()->grab().toImage(), "2-sample-opened.png");

    // At the first frame the ball is high in the camera view.
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    EXPECT_EQ(cell.GetCurrentFrame(), 0);
    const QImage first = Picture(application, JyxApplication::kCameraView);
    Keep(first, "3-camera-frame-0.png");
    const BallSpot high = FindBall(first);
    EXPECT_GT(high.pixels, 100);

    // Played, the frame moves on; stopped away from the top of a bounce, the ball is lower.
    CInteractivePlaybackControl* playback = application.GetPlaybackControl();
    ASSERT_NE(playback, nullptr);
    playback->OnPlay();
    EXPECT_TRUE(playback->IsPlaying());
    ASSERT_TRUE(RunUntilLong([&] { return cell.GetCurrentFrame() >= 4; }));
    QTest::qWait(50);
    Keep(application.GetMainWindow()->grab().toImage(), "4-playing.png");
    playback->OnStop();
    ASSERT_TRUE(RunUntilLong([&] { return !playback->IsPlaying(); }));
    std::int32_t frame = cell.GetCurrentFrame();
    if (frame % 12 == 0) {  // the top again: one step further
        playback->OnNextFrame();
        ASSERT_TRUE(RunUntilLong([&] { return cell.GetCurrentFrame() != frame; }));
        frame = cell.GetCurrentFrame();
    }
    const QImage later = Picture(application, JyxApplication::kCameraView);
    Keep(later, "5-camera-later-frame.png");
    const BallSpot lower = FindBall(later);
    EXPECT_GT(lower.pixels, 100) << frame;
    EXPECT_GT(lower.meanY, high.meanY + 10.0) << frame;  // screen y grows downwards
    EXPECT_NE(first, later);

    for (const UT_String& text : recorder.texts) ADD_FAILURE() << QString::fromStdU16String(text).toStdString();
    application.OnQuit();
}

}  // namespace
