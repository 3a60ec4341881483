#include "app/JyxNavigation.h"

#include "app/CViewHolder.h"
#include "app/JyxApplication.h"
#include "timeline/TL_Selection.h"
#include "timeline/TL_StrivelTimeline.h"
#include "app/WqApplication.h"
#include "app/JyxPanelBuilder.h"

#include "tests/app/AppNavigationFixture.h"
#include "tests/support/MessageRecorder.h"

#include "scene/DS_BkgAutoExtention.h"
#include "render/views/CInteractivePlaybackControl.h"
#include "render/views/CScrollDrawView.h"
#include "render/views/JyxAppServices.h"
#include "render/views/JyxCanvasImplementation.h"
#include "sceneplanning/SP_ScenePlanningToolManager.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/document/JyxDocument.h"
#include "tools/framework/DT_DrawingToolManager.h"

#include "platform/GUT_CmdUI.h"
#include "render/views/JyxAppCommandInterface.h"
#include "platform/PR_PrefsGUI.h"
#include "platform/PR_PrefsRend.h"
#include "platform/QT_MoviesError.h"
#include "platform/UT_MessageHandlerScope.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

TEST_F(Navigation, FrameEnablersFollowTheUserLevelAndTheSceneEnd) {
    const int last = DS_BkgAutoExtention::GetInstance().GetLastFrame();
    ASSERT_GE(last, 0);
    EXPECT_EQ(DS_BkgAutoExtention::GetInstance().GetLastFrame(&Scene()), last);
    const auto next = [&](int level, int frame) {
        application->SetUserLevel(level);
        GoTo(frame);
        return Enabled(&JyxNavigation::OnUpdateGlobalNextFrame);
    };
    // Beginners: the third frame ends the animation; past the scene's end nothing goes on.
    EXPECT_EQ(next(1, 2), 0);
    EXPECT_EQ(next(1, last + 1), 0);
    if (last >= 1) {
        EXPECT_EQ(next(1, 1), 1);
    }
    // The second level goes up to one past the scene's last frame.
    EXPECT_EQ(next(2, last), 1);
    EXPECT_EQ(next(2, last + 1), 0);
    // Elsewhere only the highest frame number bounds it.
    EXPECT_EQ(next(3, last + 50), 1);
    EXPECT_EQ(next(3, 99998), 1);
    EXPECT_EQ(next(3, 99999), 0);
    EXPECT_EQ(next(0, 99999), 0);

    const auto previous = [&](int level, int frame) {
        application->SetUserLevel(level);
        GoTo(frame);
        return Enabled(&JyxNavigation::OnUpdateGlobalPrevFrame);
    };
    EXPECT_EQ(previous(1, 0), 0);
    EXPECT_EQ(previous(1, 1), 1);
    EXPECT_EQ(previous(2, 0), 1);
    application->SetUserLevel(2);
}

TEST_F(Navigation, SteppingFramesMovesTheSelectionUnlessWholeColumnsAreSelected) {
    application->SetUserLevel(3);
    CellRecorder recorder;
    GoTo(4);
    application->GetNavigation().OnGlobalNextFrame();
    EXPECT_EQ(Cell().GetCurrentFrame(), 5);
    EXPECT_TRUE(Cell().IsSingleCell() && Cell().IsCurrentCellSelected());
    application->GetNavigation().OnGlobalPrevFrame();
    application->GetNavigation().OnGlobalPrevFrame();
    EXPECT_EQ(Cell().GetCurrentFrame(), 3);
    EXPECT_TRUE(Cell().IsCurrentCellSelected());
    EXPECT_EQ(recorder.updates, (std::vector<std::pair<int, int>>(3, {1, -1})));

    // Whole columns: the selection stays, the observers are told to refresh.
    recorder.updates.clear();
    Cell().SelectColumn(AS_CellIterator::kGlobalViewKind, std::max(DrawingColumn(), 0));
    Cell().SetWholeColumnMode(true);
    const AS_CellRef start = Cell().GetSelectionStartCell();
    application->GetNavigation().OnGlobalNextFrame();
    application->GetNavigation().OnGlobalPrevFrame();
    application->GetNavigation().OnGlobalPrevFrame();
    EXPECT_EQ(Cell().GetCurrentFrame(), 2);
    EXPECT_TRUE(Cell().IsWholeColumnMode());
    EXPECT_EQ(Cell().GetSelectionStartCell(), start);
    EXPECT_EQ(recorder.updates, (std::vector<std::pair<int, int>>(3, {0, -1})));

    // On frame 0 going back does nothing and tells nobody.
    recorder.updates.clear();
    GoTo(0);
    application->GetNavigation().OnGlobalPrevFrame();
    EXPECT_EQ(Cell().GetCurrentFrame(), 0);
    EXPECT_TRUE(recorder.updates.empty());
    // Nor does anything move while the pointer is down in the drawing view.
    GoTo(3);
    Pointer(true);
    application->GetNavigation().OnGlobalNextFrame();
    application->GetNavigation().OnGlobalPrevFrame();
    application->GetNavigation().OnGlobalNextDrawing();
    EXPECT_EQ(Cell().GetCurrentFrame(), 3);
    Pointer(false);
    application->GetNavigation().OnGlobalNextFrame();
    EXPECT_EQ(Cell().GetCurrentFrame(), 4);
}

TEST_F(Navigation, WhilePlaybackRunsNextFrameWaitsAndPreviousFrameStepsBack) {
    application->SetUserLevel(3);
    CInteractivePlaybackControl* playback = application->GetPlaybackControl();
    ASSERT_NE(playback, nullptr);
    playback->OnPlayStop();
    ASSERT_TRUE(application->IsPlaying());
    // The enablers write nothing, so both commands stay enabled where they would not be.
    application->SetUserLevel(1);
    GoTo(2);
    EXPECT_EQ(Enabled(&JyxNavigation::OnUpdateGlobalNextFrame), 1);
    GoTo(0);
    EXPECT_EQ(Enabled(&JyxNavigation::OnUpdateGlobalPrevFrame), 1);
    application->SetUserLevel(3);
    GoTo(3);
    application->GetNavigation().OnGlobalNextFrame();
    EXPECT_EQ(Cell().GetCurrentFrame(), 3);
    application->GetNavigation().OnGlobalPrevFrame();
    EXPECT_EQ(Cell().GetCurrentFrame(), 2);
}

TEST_F(Navigation, NextDrawingSkipsARunAndEmptyCellsToTheNextDrawing) {
    ASSERT_GE(DrawingColumn(), 0);
    AS_DrawingLevelObj& level = DrawingLevel();
    const std::int32_t first = level.CreateDrawingNamed(u"Walk-1");
    const std::int32_t second = level.CreateDrawingNamed(u"Walk-2");
    level.SetCells(first, 0, 3);   // frames 0 to 2
    level.SetCells(second, 5, 2);  // 3 and 4 stay empty
    ASSERT_EQ(level.GetDrawingIdAtFrame(3), -1);
    application->SetUserLevel(2);
    CellRecorder recorder;
    GoTo(0);
    application->GetNavigation().OnGlobalNextDrawing();
    EXPECT_EQ(Cell().GetCurrentFrame(), 5);
    EXPECT_TRUE(Cell().IsSingleCell() && Cell().IsCurrentCellSelected());
    EXPECT_EQ(recorder.updates, (std::vector<std::pair<int, int>>{{1, -1}}));
    // No later drawing: nothing moves, nobody is told.
    application->GetNavigation().OnGlobalNextDrawing();
    EXPECT_EQ(Cell().GetCurrentFrame(), 5);
    EXPECT_EQ(recorder.updates.size(), 1U);
    // A selection that is not the current cell stays and the news is a refresh.
    GoTo(1);
    Cell().SelectColumn(AS_CellIterator::kGlobalViewKind, DrawingColumn());
    recorder.updates.clear();
    application->GetNavigation().OnGlobalNextDrawing();
    EXPECT_EQ(Cell().GetCurrentFrame(), 5);
    EXPECT_FALSE(Cell().IsSingleCell());
    EXPECT_EQ(recorder.updates, (std::vector<std::pair<int, int>>{{0, -1}}));
    // Previous drawing steps back to the earlier drawing, and next drawing returns; beginners
    // have no next drawing.
    application->GetNavigation().OnGlobalPrevDrawing();
    EXPECT_LT(Cell().GetCurrentFrame(), 5);
    application->GetNavigation().OnGlobalNextDrawing();
    EXPECT_EQ(Cell().GetCurrentFrame(), 5);
    application->SetUserLevel(1);
    GoTo(0);
    application->GetNavigation().OnGlobalNextDrawing();
    EXPECT_EQ(Cell().GetCurrentFrame(), 0);
    application->SetUserLevel(2);
}

namespace navigation_rows {

// The timeline's rows as the level commands step them: selected by display position.
class TimelineRows {
public:
    explicit TimelineRows(TL_StrivelTimeline& timeline) : m_list(timeline.GetLayerList()) {}

    [[nodiscard]] int GetRowCount() const {
        m_list.InvalidateRows(true);
        m_list.Rebuild(true);
        return m_list.GetRowCount();
    }
    void SetSelectedRows(const std::vector<std::int32_t>& rows) {
        TL_Selection selection;
        for (const std::int32_t row : rows)
            if (row >= 0 && row < m_list.GetRowCount()) selection.AddRow(row);
        m_list.SetSelection(selection);
    }
    [[nodiscard]] std::vector<std::int32_t> GetSelectedRows() const {
        TL_Selection selection;
        m_list.GetSelection(selection);
        selection.Sort();
        std::vector<std::int32_t> rows;
        for (std::int32_t row = selection.First(); row != TL_Selection::kNoRow; row = selection.Next()) rows.push_back(row);
        return rows;
    }

private:
    TL_StrivelLayerList& m_list;
};

}  // namespace navigation_rows

using navigation_rows::TimelineRows;

TEST_F(Navigation, LevelSteppingSelectsTimelineRowsWithoutWrapping) {
    ASSERT_NE(application->GetPanelBuilder().GetTimeline(), nullptr);
    ASSERT_GE(DrawingColumn(), 0);
    ASSERT_GE(Scene().DuplicateLevel(DrawingLevel().GetId(), -1, 0), 0);
    TimelineRows timelineRows(*application->GetPanelBuilder().GetTimeline());
    TimelineRows* timeline = &timelineRows;
    const int rows = timeline->GetRowCount();
    ASSERT_GE(rows, 2);
    using Rows = std::vector<std::int32_t>;
    timeline->SetSelectedRows({});
    application->GetNavigation().OnGlobalNextLevel();
    EXPECT_EQ(timeline->GetSelectedRows(), Rows{0});
    application->GetNavigation().OnGlobalPrevLevel();  // on the first row it stays
    EXPECT_EQ(timeline->GetSelectedRows(), Rows{0});
    application->GetNavigation().OnGlobalNextLevel();
    EXPECT_EQ(timeline->GetSelectedRows(), Rows{1});
    timeline->SetSelectedRows({});
    application->GetNavigation().OnGlobalPrevLevel();
    EXPECT_EQ(timeline->GetSelectedRows(), Rows{rows - 1});
    application->GetNavigation().OnGlobalNextLevel();  // on the last row it stays
    EXPECT_EQ(timeline->GetSelectedRows(), Rows{rows - 1});
    // Several rows block both directions.
    timeline->SetSelectedRows({0, 1});
    application->GetNavigation().OnGlobalNextLevel();
    application->GetNavigation().OnGlobalPrevLevel();
    EXPECT_EQ(timeline->GetSelectedRows(), (Rows{0, 1}));
    // Nothing moves while the pointer is down in the drawing view.
    timeline->SetSelectedRows({0});
    Pointer(true);
    application->GetNavigation().OnGlobalNextLevel();
    EXPECT_EQ(timeline->GetSelectedRows(), Rows{0});
    Pointer(false);
    // The exposure sheet's level commands do nothing.
    application->GetNavigation().OnGlobalNextDopeSheetLevel();
    application->GetNavigation().OnGlobalPrevDopeSheetLevel();
    EXPECT_EQ(timeline->GetSelectedRows(), Rows{0});
}

TEST_F(Navigation, ZoomAndHandToolsGoToBothViewsAndTheActiveViewStaysActive) {
    DT_DrawingToolManager* drawing = application->GetDrawingToolManager();
    SP_ScenePlanningToolManager* scene = application->GetSceneToolManager();
    ASSERT_NE(drawing, nullptr);
    ASSERT_NE(scene, nullptr);
    // The camera view active.
    drawing->SetActive(false);
    scene->SetActive(true);
    application->GetNavigation().OnZoomTool();
    EXPECT_EQ(drawing->GetCurrentToolId(), DT_DrawingToolManager::kZoomTool);
    EXPECT_EQ(scene->GetCurrentToolId(), SP_ScenePlanningToolManager::kSceneZoomTool);
    EXPECT_TRUE(scene->IsActive());
    EXPECT_FALSE(drawing->IsActive());
    GUT_CmdUI zoom;
    application->GetNavigation().OnUpdateZoomTool(&zoom);
    EXPECT_TRUE(zoom.enabled && zoom.check && zoom.menuCheck);
    EXPECT_TRUE(zoom.text.empty());
    // The drawing view active.
    drawing->SetActive(true);
    scene->SetActive(false);
    application->GetNavigation().OnZoomTool();
    EXPECT_TRUE(drawing->IsActive());
    EXPECT_FALSE(scene->IsActive());

    // The hand tool is this edition's at every user level, as the toolbox's hand is: the
    // command chooses it in both views and its enabler enables and checks it.
    for (int level : {1, 2, 3}) {
        application->SetUserLevel(level);
        application->GetNavigation().OnZoomTool();
        GUT_CmdUI before;
        application->GetNavigation().OnUpdateGrabberTool(&before);
        EXPECT_TRUE(before.enabled) << level;
        EXPECT_FALSE(before.check) << level;
        application->GetNavigation().OnGrabberTool();
        EXPECT_EQ(drawing->GetCurrentToolId(), DT_DrawingToolManager::kHandTool) << level;
        EXPECT_EQ(scene->GetCurrentToolId(), SP_ScenePlanningToolManager::kSceneHandTool) << level;
        GUT_CmdUI hand;
        application->GetNavigation().OnUpdateGrabberTool(&hand);
        EXPECT_TRUE(hand.enabled && hand.check) << level;
    }
    // Rotate goes to the drawing view only: the hand button lets go, though the idle camera
    // view keeps its hand tool.
    drawing->OnRotateTool();
    GUT_CmdUI afterRotate;
    application->GetNavigation().OnUpdateGrabberTool(&afterRotate);
    EXPECT_TRUE(afterRotate.enabled);
    EXPECT_FALSE(afterRotate.check || afterRotate.menuCheck);
    application->SetUserLevel(2);
}

TEST_F(Navigation, CycleZoomWithTheCameraHandToolCyclesAsTheDrawingViewAndGivesTheActivityBack) {
    DT_DrawingToolManager* drawing = application->GetDrawingToolManager();
    SP_ScenePlanningToolManager* scene = application->GetSceneToolManager();
    ASSERT_NE(drawing, nullptr);
    ASSERT_NE(scene, nullptr);
    drawing->OnZoomTool();
    scene->OnSceneGrabberTool();
    drawing->SetActive(false);
    scene->SetActive(true);
    application->GetNavigation().OnCycleZoom();
    // Active for the cycle, the drawing tools went on from zoom to the next of the group.
    EXPECT_NE(drawing->GetCurrentToolId(), DT_DrawingToolManager::kZoomTool);
    if (drawing->GetCurrentToolId() == DT_DrawingToolManager::kHandTool) {
        EXPECT_EQ(scene->GetCurrentToolId(), SP_ScenePlanningToolManager::kSceneHandTool);
    }
    EXPECT_TRUE(scene->IsActive());
    EXPECT_FALSE(drawing->IsActive());
    // With the drawing view active it cycles back and stays active; the camera view follows.
    drawing->SetActive(true);
    scene->SetActive(false);
    const std::int32_t before = drawing->GetCurrentToolId();
    application->GetNavigation().OnCycleZoom();
    EXPECT_NE(drawing->GetCurrentToolId(), before);
    EXPECT_TRUE(drawing->IsActive());
    EXPECT_FALSE(scene->IsActive());
    if (drawing->GetCurrentToolId() == DT_DrawingToolManager::kZoomTool) {
        EXPECT_EQ(scene->GetCurrentToolId(), SP_ScenePlanningToolManager::kSceneZoomTool);
    }
}
