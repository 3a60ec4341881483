// The tracks view over a window without a display: its content width, its playback range and
// its number dialogs, and the zoom that keeps the current frame in place.
#include "tests/timeline/RecordingWindowImplementation.h"
#include "tests/timeline/TimelineLayerSupport.h"

#include "timeline/TL_LayersView.h"
#include "timeline/TL_TracksView.h"

#include <gtest/gtest.h>

#include <memory>

namespace tracks_view_test {

// A list whose frame span the test sets.
class SpanLayerList : public FakeLayerList {
public:
    std::int32_t firstFrame = 0;
    std::int32_t frameCount = 0;
    std::int32_t endFrame = 0;

    [[nodiscard]] std::int32_t GetFirstFrame() const override { return firstFrame; }
    [[nodiscard]] std::int32_t GetFrameCount(bool /*withFeedback*/) const override { return frameCount; }
    [[nodiscard]] std::int32_t GetEndFrame(bool /*withFeedback*/) const override { return endFrame; }
};

// A display-less window that answers the number dialog with a value, or cancels it.
class AnsweringImplementation : public RecordingWindowImplementation {
public:
    bool accept = true;
    std::int32_t answer = 1;
    std::int32_t asked = 0;
    std::int32_t shownValue = 0;

    bool AskInteger(const UT_String& /*title*/, const UT_String& /*label*/, std::int32_t /*minimum*/,
                    std::int32_t /*maximum*/, std::int32_t& value) override {
        ++asked;
        shownValue = value;
        if (accept) value = answer;
        return accept;
    }
};

class Codes : public TL_Listener {
public:
    std::vector<int> codes;
    void OnNotify(TL_Notifier& /*sender*/, int code) override { codes.push_back(code); }
};

class TracksViewTest : public ::testing::Test {
protected:
    TracksViewTest() {
        auto implementation = std::make_unique<AnsweringImplementation>();
        native = implementation.get();
        view.Initialise(std::move(implementation));
        view.SetLayerList(&list);
        view.AddListener(&heard);
        view.OnSize();
    }

    SpanLayerList list;
    TL_TracksView view;
    AnsweringImplementation* native = nullptr;
    Codes heard;
};

TEST_F(TracksViewTest, TheContentNeverReachesBeyondTheMaximumFramesColumn) {
    // Whatever the ruler and the tracks ask for, the content ends with the last frame's column.
    list.endFrame = 20000;
    view.SetCurrentFrame(TL_LayerList::kMaxFrame + 500, false);
    EXPECT_EQ(view.ComputeContentWidth(), TL_LayerList::kMaxFrame * view.GetRuler().GetCellWidth());
    view.UpdateContentSize();
    EXPECT_EQ(view.GetTracksControl().GetWidth(), TL_LayerList::kMaxFrame * view.GetRuler().GetCellWidth());
    EXPECT_EQ(view.GetRuler().GetWidth(), view.GetTracksControl().GetWidth());
    // A short scene: whole columns beyond the widest of the window, the ruler and the tracks.
    list.endFrame = 10;
    view.SetCurrentFrame(2, false);
    const std::int32_t cell = view.GetRuler().GetCellWidth();
    const std::int32_t width = view.ComputeContentWidth();
    EXPECT_EQ(width % cell, 0);
    EXPECT_GT(width, native->width);
    EXPECT_LE(width, native->width + cell);
}

TEST_F(TracksViewTest, FittingTheRangeOfAnEmptySceneGivesOneFrame) {
    list.firstFrame = 4;
    list.frameCount = 0;
    view.SetPlaybackRangeFree(true, false);
    view.FitPlaybackRange();
    EXPECT_EQ(view.GetPlaybackStart(), 4);
    EXPECT_EQ(view.GetPlaybackEnd(), 4);
    EXPECT_FALSE(view.IsPlaybackRangeFree());
    EXPECT_EQ(heard.codes, std::vector<int>{0});
    // A scene of 12 frames from frame 3.
    list.firstFrame = 3;
    list.frameCount = 12;
    view.FitPlaybackRange();
    EXPECT_EQ(view.GetPlaybackStart(), 3);
    EXPECT_EQ(view.GetPlaybackEnd(), 14);
    view.FreePlaybackRange();
    EXPECT_TRUE(view.IsPlaybackRangeFree());
}

TEST_F(TracksViewTest, TheNumberDialogsShowFramesFromOneAndMoveTheOtherEndWhenPassed) {
    view.SetPlaybackStart(10, false);
    view.SetPlaybackEnd(20, false);
    view.SetCurrentFrame(6, false);
    // The end before the start: the start comes along.
    native->answer = 5;
    view.ChangePlaybackEnd();
    EXPECT_EQ(native->shownValue, 7);
    EXPECT_EQ(view.GetPlaybackEnd(), 4);
    EXPECT_EQ(view.GetPlaybackStart(), 4);
    // The start after the end: the end comes along.
    native->answer = 31;
    view.ChangePlaybackStart();
    EXPECT_EQ(view.GetPlaybackStart(), 30);
    EXPECT_EQ(view.GetPlaybackEnd(), 30);
    native->answer = 12;
    view.ChangeCurrentFrame();
    EXPECT_EQ(view.GetCurrentFrame(), 11);
    EXPECT_EQ(view.GetTracksControl().GetCurrentFrame(), 11);
    EXPECT_EQ(heard.codes, (std::vector<int>{0, 0, 0}));
    // A cancelled dialog changes nothing and tells nobody.
    native->accept = false;
    view.ChangePlaybackEnd();
    view.ChangeCurrentFrame();
    EXPECT_EQ(view.GetPlaybackEnd(), 30);
    EXPECT_EQ(view.GetCurrentFrame(), 11);
    EXPECT_EQ(heard.codes.size(), 3U);
}

// The current frame's screen x: its column's left edge less the strip's offset.
std::int32_t ScreenX(TL_TracksView& view) {
    return view.GetCurrentFrame() * view.GetRuler().GetCellWidth() - view.GetStrip().GetOffsetX();
}

TEST_F(TracksViewTest, ZoomingKeepsTheCurrentFrameInPlaceUnlessTheEdgesHoldIt) {
    list.endFrame = 2000;
    view.SetCurrentFrame(300, false);
    view.UpdateContentSize();
    view.GetStrip().SetOffsetX(300 * view.GetRuler().GetCellWidth() - 250);
    ASSERT_EQ(ScreenX(view), 250);
    TL_TimelineBar& zoom = view.GetZoomBar();
    for (const std::int32_t cell : {30, 5, 9, 22}) {
        zoom.SetCellWidth(cell);
        zoom.Notify(TL_NotifyCode::Changed);
        EXPECT_EQ(view.GetRuler().GetCellWidth(), zoom.GetCellWidth()) << cell;
        EXPECT_EQ(view.GetTracksControl().GetCellWidth(), zoom.GetCellWidth()) << cell;
        EXPECT_EQ(ScreenX(view), 250) << cell;
    }
    // Near the start the offset stops at 0: the frame moves on screen.
    zoom.SetCellWidth(30);
    zoom.Notify(TL_NotifyCode::Changed);
    view.SetCurrentFrame(3, false);
    view.GetStrip().SetOffsetX(0);
    zoom.SetCellWidth(5);
    zoom.Notify(TL_NotifyCode::Changed);
    EXPECT_EQ(view.GetStrip().GetOffsetX(), 0);
    EXPECT_EQ(ScreenX(view), 3 * 5);
}

TEST_F(TracksViewTest, ARulerDragIsPassedOnWithItsCodes) {
    TL_TimelineRuler& ruler = view.GetRuler();
    for (const TL_NotifyCode code : {TL_NotifyCode::DragBegin, TL_NotifyCode::Tracking, TL_NotifyCode::DragEnd})
        ruler.Notify(code);
    EXPECT_EQ(heard.codes, (std::vector<int>{9898, 2, 9899}));
}

TEST(TL_LayersView, APressAboveTheRowsTakesNothingAndTheHeadersScrollUnderTheLabel) {
    TL_LayersView view;
    auto implementation = std::make_unique<RecordingWindowImplementation>();
    view.SetImplementation(std::move(implementation));
    SpanLayerList list;
    view.SetLayerList(&list);
    view.OnSize();
    EXPECT_EQ(view.GetLayersControl().GetY(), TL_Ruler::kHeight);
    EXPECT_EQ(view.OnLeftPress(10, TL_Ruler::kHeight - 1, PL_KeyModifiers()), nullptr);
    view.SetVerticalScroll(40, true);
    EXPECT_EQ(view.GetVerticalScroll(), 40);
    EXPECT_EQ(view.GetLayersControl().GetY(), TL_Ruler::kHeight - 40);
    // The label keeps its place: a press there takes no header scrolled under it.
    EXPECT_EQ(view.OnLeftPress(10, TL_Ruler::kHeight - 1, PL_KeyModifiers()), nullptr);
    view.SetVerticalScroll(-5, false);
    EXPECT_EQ(view.GetVerticalScroll(), 0);
    // Rows or not, the headers fill the window.
    EXPECT_EQ(view.GetLayersControl().GetHeight(), 400);
    EXPECT_GE(view.GetLayersControl().GetWidth(), 800);
}

}  // namespace tracks_view_test
