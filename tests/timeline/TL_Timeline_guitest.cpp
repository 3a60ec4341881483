// The three-pane timeline window: its panes as the splitter makes them, and the second tracks
// view kept in step with the main one.
#include "tests/timeline/TimelineLayerSupport.h"

#include "timeline/TL_Timeline.h"
#include "timeline/TL_WindowsQT.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace timeline_window_test {

// The timeline window without a model behind its range: it counts the range refreshes.
class PlainTimeline : public TL_Timeline {
public:
    using TL_Timeline::TL_Timeline;
    int refreshes = 0;
    int scrubStarts = 0;
    int scrubStops = 0;
    void RefreshPlaybackRange(bool /*repaint*/) override { ++refreshes; }
    void StartScrubSound() override { ++scrubStarts; }
    void StopScrubSound() override { ++scrubStops; }
};

// A timeline in a shown host widget.
class TimelineWindowTest : public ::testing::Test {
protected:
    explicit TimelineWindowTest(int userLevel = 3) {
        auto splitter = std::make_unique<TL_SplitterWindowQT>(nullptr);
        splitterQt = splitter.get();
        timeline = std::make_unique<PlainTimeline>(std::move(splitter), userLevel);
        splitterQt->SetParentWidget(&host);
        timeline->Create();
        timeline->SetLayerList(&list);
        host.resize(900, 300);
        splitterQt->GetWidget()->resize(900, 300);
        host.show();
        QApplication::processEvents();
    }

    [[nodiscard]] static QWidget* Pane(TL_BasicWindow& view) { return view.GetBasicImplementation()->GetWidget(); }

    QWidget host;
    TL_SplitterWindowQT* splitterQt = nullptr;
    std::unique_ptr<PlainTimeline> timeline;
    SelectingLayerList list;
};

TEST_F(TimelineWindowTest, ThePanesAreAtLeast75WideAndTheSecondTracksPaneIsHidden) {
    for (TL_BasicWindow* view : {static_cast<TL_BasicWindow*>(&timeline->GetLayersView()),
                                 static_cast<TL_BasicWindow*>(&timeline->GetSecondTracksView()),
                                 static_cast<TL_BasicWindow*>(&timeline->GetTracksView())})
        EXPECT_GE(Pane(*view)->minimumWidth(), 75);
    EXPECT_TRUE(Pane(timeline->GetLayersView())->isVisible());
    EXPECT_FALSE(Pane(timeline->GetSecondTracksView())->isVisible());
    EXPECT_TRUE(Pane(timeline->GetTracksView())->isVisible());
    EXPECT_FALSE(timeline->IsSecondViewShown());
}

class SimpleTimelineTest : public TimelineWindowTest {
protected:
    SimpleTimelineTest() : TimelineWindowTest(1) {}
};

class SecondLevelTimelineTest : public TimelineWindowTest {
protected:
    SecondLevelTimelineTest() : TimelineWindowTest(2) {}
};

TEST_F(SimpleTimelineTest, TheLayersPaneIsHiddenAtTheSimpleUserLevel) {
    EXPECT_FALSE(Pane(timeline->GetLayersView())->isVisible());
    EXPECT_TRUE(Pane(timeline->GetTracksView())->isVisible());
}

// The level the program starts at: the element names stand beside the tracks.
TEST_F(SecondLevelTimelineTest, TheLayersPaneShowsBesideTheTracksFromTheSecondUserLevel) {
    QWidget* layers = Pane(timeline->GetLayersView());
    QWidget* tracks = Pane(timeline->GetTracksView());
    ASSERT_TRUE(layers->isVisible());
    EXPECT_GE(layers->width(), 75);
    EXPECT_LE(layers->geometry().right(), tracks->geometry().left());
}

TEST_F(TimelineWindowTest, TheMainTracksViewsChangesReachTheSecondView) {
    TL_TracksView& main = timeline->GetTracksView();
    TL_TracksView& second = timeline->GetSecondTracksView();
    main.SetPlaybackStart(4, false);
    main.Notify(TL_NotifyCode::Changed);
    EXPECT_EQ(second.GetPlaybackStart(), 4);
    main.SetPlaybackEnd(17, false);
    main.Notify(TL_NotifyCode::Changed);
    EXPECT_EQ(second.GetPlaybackEnd(), 17);
    main.SetPlaybackRangeFree(true, false);
    main.Notify(TL_NotifyCode::Changed);
    EXPECT_TRUE(second.IsPlaybackRangeFree());
    EXPECT_EQ(timeline->refreshes, 1);
    // A code 2 (the current-frame selector dragged) moves every view's frame at once.
    main.GetRuler().SetCurrentFrame(9, false);
    main.GetRuler().Notify(TL_NotifyCode::Tracking);
    EXPECT_EQ(second.GetCurrentFrame(), 9);
    EXPECT_EQ(timeline->GetLayersView().GetFrame(), 9);
    // The selector's press and release start and stop the scrubbing.
    main.GetRuler().Notify(TL_NotifyCode::DragBegin);
    main.GetRuler().Notify(TL_NotifyCode::DragEnd);
    EXPECT_EQ(timeline->scrubStarts, 1);
    EXPECT_EQ(timeline->scrubStops, 1);
}

TEST_F(TimelineWindowTest, AScrolledMainViewSkipsTheRangeUntilTheLayersViewScrollsItBack) {
    std::vector<std::unique_ptr<TL_Layer>> rows;
    for (int i = 0; i < 40; ++i) {
        rows.push_back(std::make_unique<TL_PegLayer>(
            nullptr,
            TL_RowState{
                .name = u"Peg", .depth = 0, .hasChildren = true, .length = 10, .colour = TL_MakeColour(0, 0, 200)},
            10, nullptr));
        list.rows.push_back(rows.back().get());
    }
    timeline->RefreshViews();
    QApplication::processEvents();
    TL_TracksView& main = timeline->GetTracksView();
    main.GetRowsArea().SetScrollY(5 * 19);
    ASSERT_EQ(main.GetVerticalScroll(), 5 * 19);
    // While the main view is scrolled its notices copy only the scroll position.
    main.SetPlaybackStart(8, false);
    main.Notify(TL_NotifyCode::Changed);
    EXPECT_EQ(main.GetVerticalScroll(), 5 * 19);
    EXPECT_NE(timeline->GetSecondTracksView().GetPlaybackStart(), 8);
    // The headers followed the tracks; a notice from the layers view scrolled back to the top
    // brings the tracks back there too.
    EXPECT_EQ(timeline->GetLayersView().GetVerticalScroll(), 5 * 19);
    timeline->GetLayersView().SetVerticalScroll(0, false);
    timeline->GetLayersView().Notify(TL_NotifyCode::Changed);
    EXPECT_EQ(main.GetVerticalScroll(), 0);
    list.rows.clear();
    timeline->SetLayerList(nullptr);
}

TEST_F(TimelineWindowTest, ALayerListNoticeLeavesTheTimelineRegisteredOnce) {
    const int before = list.GetListenerCount();
    list.Notify(TL_NotifyCode::Changed);
    list.Notify(TL_NotifyCode::Changed);
    EXPECT_EQ(list.GetListenerCount(), before);
    EXPECT_EQ(timeline->refreshes, 2);  // the range follows the scene while it is not free
}

}  // namespace timeline_window_test
