// The timeline in the program's main window: it shows the scene's rows in the "timelineview"
// frame, a click on a cell moves the current frame, the current-frame selector drags the frame
// the drawing view shows, the zoom slider keeps the current frame in place, and the marker
// runs with playback. The pictures are kept in test-artifacts/app.
#include "tests/app/AppNavigationFixture.h"
#include "tests/timeline/TimelineControlSupport.h"

#include "timeline/TL_Selection.h"
#include "timeline/TL_StrivelTimeline.h"
#include "timeline/TL_TracksView.h"

#include "commands/SPO_SettingsMgr.h"
#include "app/JyxPanelBuilder.h"

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QFrame>

#include <gtest/gtest.h>

namespace timeline_main_window {

constexpr QRgb kMarkerColour = qRgb(255, 0, 0);
constexpr int kMarkerY = 10;  // inside the ruler

class TimelineInMainWindow : public Navigation {
protected:
    [[nodiscard]] TL_StrivelTimeline& Timeline() const { return *application->GetPanelBuilder().GetTimeline(); }
    [[nodiscard]] TL_TracksView& Tracks() const { return Timeline().GetTracksView(); }
    [[nodiscard]] QWidget* TracksPane() const { return Tracks().GetBasicImplementation()->GetWidget(); }
    [[nodiscard]] QImage Picture() const {
        QApplication::processEvents();
        return TracksPane()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The left edge of the marker on the ruler, -1 when it is not shown.
    [[nodiscard]] int MarkerX() const {
        const QImage picture = Picture();
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, kMarkerY) == kMarkerColour) return x;
        return -1;
    }
    [[nodiscard]] int ColumnX(std::int32_t frame) const {
        return frame * Tracks().GetRuler().GetCellWidth() - Tracks().GetStrip().GetOffsetX();
    }
    void Save(const char* name) const {
        const QDir folder(QStringLiteral(PV_TEST_ARTIFACTS));
        ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
        EXPECT_TRUE(application->GetMainWindow()->grab().save(folder.filePath(QString::fromLatin1(name))));
    }
};

TEST_F(TimelineInMainWindow, TheTimelineFollowsClicksTheSelectorTheZoomAndPlayback) {
    ASSERT_NE(application->GetPanelBuilder().GetTimeline(), nullptr);
    QWidget* central = application->GetMainWindow()->centralWidget();
    auto* frame = central->findChild<QFrame*>(QStringLiteral("timelineview"));
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(application->GetPanelBuilder().GetTimelineDockWidget()->parentWidget(), frame);
    application->GetMainWindow()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(application->GetMainWindow()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return TracksPane()->isVisible() && TracksPane()->width() > 100; }, 2000));
    // The scene's rows, one per element the timeline shows.
    const std::int32_t rows = Timeline().GetLayerList().GetRowCount();
    ASSERT_GT(rows, 0);
    EXPECT_EQ(Tracks().GetTracksControl().GetTotalHeight(), rows * TL_TracksControl::kRowHeight);
    Save("timeline_main_window.png");

    // A click on the first row's cell at frame 3.
    const std::int32_t cell = Tracks().GetRuler().GetCellWidth();
    const QPoint onCell(ColumnX(3) + cell / 2, TL_Ruler::kHeight + TL_TracksControl::kRowHeight / 2);
    QTest::mouseClick(TracksPane(), Qt::LeftButton, Qt::NoModifier, onCell);
    EXPECT_EQ(Cell().GetCurrentFrame(), 3);
    EXPECT_EQ(Tracks().GetCurrentFrame(), 3);
    TL_Selection selection;
    Timeline().GetLayerList().GetSelection(selection);
    EXPECT_EQ(selection.First(), 0);
    EXPECT_EQ(Picture().pixel(ColumnX(3) + cell / 2, kMarkerY), kMarkerColour);

    // The current-frame selector dragged three columns right: the frame follows at once.
    SendTimelineMouse(TracksPane(), QEvent::MouseButtonPress, QPoint(ColumnX(3) + cell / 2, kMarkerY), Qt::LeftButton,
                      Qt::LeftButton);
    for (const std::int32_t target : {4, 5, 6}) {
        SendTimelineMouse(TracksPane(), QEvent::MouseMove, QPoint(ColumnX(target) + cell / 2, kMarkerY), Qt::NoButton,
                          Qt::LeftButton);
        EXPECT_EQ(Cell().GetCurrentFrame(), target);
    }
    SendTimelineMouse(TracksPane(), QEvent::MouseButtonRelease, QPoint(ColumnX(6) + cell / 2, kMarkerY),
                      Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Cell().GetCurrentFrame(), 6);
    Save("timeline_selector_dragged.png");

    // The zoom slider from one end to the other: 5, then 30 pixels per column, the current
    // frame at the same place on screen. A long custom range gives the tracks room to scroll.
    Timeline().SetCustomPlaybackRange(true, true);
    Timeline().SetPlaybackEndFrame(400, true);
    Tracks().GetStrip().SetOffsetX(6 * cell - 20);
    Tracks().GetStrip().Notify(TL_NotifyCode::Changed);
    ASSERT_EQ(ColumnX(6), 20);
    TL_TimelineBar& zoom = Tracks().GetZoomBar();
    const QPoint slider(zoom.GetX() + TL_TimelineBar::kSelectorLeft + TL_ScaleFactorSelector::kTrackLeft,
                        zoom.GetY() + zoom.GetHeight() / 2);
    SendTimelineMouse(TracksPane(), QEvent::MouseButtonPress, slider, Qt::LeftButton, Qt::LeftButton);
    SendTimelineMouse(TracksPane(), QEvent::MouseButtonRelease, slider, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Tracks().GetRuler().GetCellWidth(), 5);
    EXPECT_EQ(ColumnX(6), 20);
    const QPoint far = slider + QPoint(TL_ScaleFactorSelector::kTrackLength, 0);
    SendTimelineMouse(TracksPane(), QEvent::MouseButtonPress, slider, Qt::LeftButton, Qt::LeftButton);
    SendTimelineMouse(TracksPane(), QEvent::MouseMove, far, Qt::NoButton, Qt::LeftButton);
    SendTimelineMouse(TracksPane(), QEvent::MouseButtonRelease, far, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Tracks().GetRuler().GetCellWidth(), 30);
    EXPECT_EQ(ColumnX(6), 20);
    EXPECT_GE(MarkerX(), ColumnX(6));
    EXPECT_LT(MarkerX(), ColumnX(7));
    Save("timeline_zoomed.png");

    // Playback: the marker runs.
    const int before = MarkerX();
    ASSERT_GE(before, 0);
    application->GetPlaybackControl()->OnPlay();
    ASSERT_TRUE(application->GetPlaybackControl()->IsPlaying());
    EXPECT_TRUE(QTest::qWaitFor([&] { return MarkerX() != before; }, 3000));
    Save("timeline_playing.png");
    application->GetPlaybackControl()->OnPlayStop();
}

}  // namespace timeline_main_window
