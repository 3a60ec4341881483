// Timing edits in the program's main window: a drawing element's bar dropped two frames later
// starts two frames later in the timeline and in the scene the exposure sheet shows, and a peg's
// bar end dragged with the mouse from frame 24 to 30 changes its duration as one undo step that
// undo and redo follow. The pictures are kept in test-artifacts/app.
#include "tests/app/AppNavigationFixture.h"
#include "tests/timeline/TimelineControlSupport.h"

#include "timeline/TL_Layer.h"
#include "timeline/TL_Rulers.h"
#include "timeline/TL_Selection.h"
#include "timeline/TL_StrivelTimeline.h"
#include "timeline/TL_TracksView.h"

#include "scene/AS_PegLevelObj.h"
#include "scene/CAnimationSetObj.h"

#include "platform/UT_CommandHistory.h"
#include "app/JyxPanelBuilder.h"

#include <QtCore/QDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace timeline_timing_main_window {

class TimelineTimingInMainWindow : public Navigation {
protected:
    [[nodiscard]] TL_StrivelTimeline& Timeline() const { return *application->GetPanelBuilder().GetTimeline(); }
    [[nodiscard]] TL_StrivelLayerList& List() const { return Timeline().GetLayerList(); }
    [[nodiscard]] TL_TracksView& Tracks() const { return Timeline().GetTracksView(); }
    [[nodiscard]] QWidget* TracksPane() const { return Tracks().GetBasicImplementation()->GetWidget(); }
    [[nodiscard]] UT_CommandHistory& History() const {
        return *application->GetDocument()->GetAnimationSet()->GetCommandHistory();
    }
    [[nodiscard]] int CellWidth() const { return Tracks().GetRuler().GetCellWidth(); }
    [[nodiscard]] int ColumnX(std::int32_t frame) const {
        return frame * CellWidth() - Tracks().GetStrip().GetOffsetX();
    }
    [[nodiscard]] int RowY(std::int32_t position) const {
        return TL_Ruler::kHeight + position * TL_TracksControl::kRowHeight + TL_TracksControl::kRowHeight / 2;
    }
    // The display position of a level's row; -1 when it is not shown.
    [[nodiscard]] std::int32_t PositionOf(std::int32_t levelId) const {
        return List().GetRowPosition(List().GetLayer(List().FindRowOfLevel(levelId)));
    }
    void Refresh() const {
        List().InvalidateRows(true);
        List().Rebuild(true);
        Timeline().RefreshViews();
        QApplication::processEvents();
    }
    void Save(const char* name) const {
        const QDir folder(QStringLiteral(PV_TEST_ARTIFACTS));
        ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
        EXPECT_TRUE(application->GetMainWindow()->grab().save(folder.filePath(QString::fromLatin1(name))));
    }
};

TEST_F(TimelineTimingInMainWindow, BarsDroppedLaterAndABarEndDraggedAreOneUndoStepEach) {
    application->GetMainWindow()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(application->GetMainWindow()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return TracksPane()->isVisible() && TracksPane()->width() > 100; }, 2000));
    // A long custom range gives the tracks room past the peg's end.
    Timeline().SetCustomPlaybackRange(true, true);
    Timeline().SetPlaybackEndFrame(100, true);
    // The drawing element shows two drawings over frames 2 to 4.
    AS_DrawingLevelObj& drawing = DrawingLevel();
    drawing.SetCells(drawing.CreateDrawingNamed(u"a"), 2, 2);
    drawing.SetCells(drawing.CreateDrawingNamed(u"b"), 4, 1);
    const std::int32_t firstBefore = drawing.GetFirstExposedFrame();
    ASSERT_EQ(firstBefore, 2);

    // A peg of 25 frames (last frame 24) beside the drawing.
    CDopeSheetObj& scene = Scene();
    auto created = CreatePegLevel(u"Peg", scene.NewLevelId(), 25);
    AS_PegLevelObj& peg = *created;
    ASSERT_TRUE(scene.AddLevel(std::move(created)));
    Refresh();
    const std::int32_t drawingPosition = PositionOf(drawing.GetId());
    const std::int32_t pegPosition = PositionOf(peg.GetId());
    ASSERT_GE(drawingPosition, 0);
    ASSERT_GE(pegPosition, 0);
    Save("timeline_timing_before.png");
    History().Clear();

    // The drawing's bar: a click on it selects the row, the drop two frames later moves it.
    QTest::mouseClick(TracksPane(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(ColumnX(firstBefore) + CellWidth() / 2, RowY(drawingPosition)));
    TL_Selection selection;
    List().GetSelection(selection);
    ASSERT_TRUE(selection.ContainsRow(drawingPosition));
    List().SelectRowAlone(drawingPosition);
    List().DropBars(0, firstBefore + 2, PL_KeyModifiers());
    Refresh();
    EXPECT_EQ(drawing.GetFirstExposedFrame(), firstBefore + 2);
    EXPECT_EQ(List().GetRow(PositionOf(drawing.GetId()))->GetTrack().GetStart(), firstBefore + 2);
    EXPECT_EQ(History().GetUndoCount(), 1U);
    Save("timeline_timing_bar_moved.png");
    ASSERT_TRUE(History().Undo());
    Refresh();
    EXPECT_EQ(drawing.GetFirstExposedFrame(), firstBefore);

    // The peg's bar end, grabbed 2 pixels left of its end, dragged to frame 30, with frame 20
    // scrolled to the pane's left.
    List().SelectRowAlone(PositionOf(peg.GetId()));
    Tracks().GetStrip().SetOffsetX(20 * CellWidth() - 20);
    Tracks().GetStrip().Notify(TL_NotifyCode::Changed);
    Refresh();
    ASSERT_LT(ColumnX(31), TracksPane()->width());
    const int y = RowY(PositionOf(peg.GetId()));
    const int end = ColumnX(25);
    SendTimelineMouse(TracksPane(), QEvent::MouseButtonPress, QPoint(end - 2, y), Qt::LeftButton, Qt::LeftButton);
    for (const std::int32_t frame : {26, 28, 30})
        SendTimelineMouse(TracksPane(), QEvent::MouseMove, QPoint(ColumnX(frame) + CellWidth() / 2, y), Qt::NoButton,
                          Qt::LeftButton);
    SendTimelineMouse(TracksPane(), QEvent::MouseButtonRelease, QPoint(ColumnX(30) + CellWidth() / 2, y),
                      Qt::LeftButton, Qt::NoButton);
    Refresh();
    EXPECT_EQ(peg.GetAnimationLength(), 31);
    EXPECT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), u"Change Duration");
    EXPECT_EQ(List().GetRow(PositionOf(peg.GetId()))->GetTrack().GetLength(), 31);
    Save("timeline_timing_peg_end_dragged.png");

    ASSERT_TRUE(History().Undo());
    Refresh();
    EXPECT_EQ(peg.GetAnimationLength(), 25);
    ASSERT_TRUE(History().Redo());
    Refresh();
    EXPECT_EQ(peg.GetAnimationLength(), 31);
    EXPECT_EQ(List().GetRow(PositionOf(peg.GetId()))->GetTrack().GetLength(), 31);
}

}  // namespace timeline_timing_main_window
