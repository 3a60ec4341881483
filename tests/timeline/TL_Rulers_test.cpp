// The ruler above the tracks and the zoom bar without a display: handle tolerances, which
// control a press reaches, the marker's notifications and repaints, and the zoom arithmetic.
#include "RecordingWindowImplementation.h"

#include "timeline/TL_Listener.h"
#include "timeline/TL_Notifier.h"
#include "timeline/TL_Rulers.h"
#include "timeline/TL_TimelineMapper.h"

#include "platform/UT_TimeUnits.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Keeps the codes in the order they arrive and ignores who sent them.
class CodeRecorder : public TL_Listener {
public:
    std::vector<int> codes;
    void OnNotify(TL_Notifier& /*sender*/, int code) override { codes.push_back(code); }
};

const PL_KeyModifiers kNoKeys;

// A timeline ruler of 100 frames at the given cell width in a recording window.
struct RulerFixture {
    // The ruler is given the addresses of the window and the mapper. Declared before it, they are
    // destroyed after it.
    RecordingBasicWindow window;
    TL_TimelineMapper mapper;
    TL_TimelineRuler ruler;
    CodeRecorder heard;

    explicit RulerFixture(std::int32_t cellWidth) {
        ruler.SetMapper(&mapper);
        ruler.SetWindow(&window);
        ruler.SetCellWidth(cellWidth);
        // Added last, so the codes sent while the ruler is being set up are not recorded.
        ruler.AddListener(&heard);
    }
};

}  // namespace

TEST(TL_Rulers, TheRulerIs23PixelsHighAndSpansItsFrameCount) {
    RulerFixture fixture(16);
    EXPECT_EQ(fixture.ruler.GetHeight(), 23);
    // The fixture sets no frame count: the ruler starts with 100 frames, here 16 pixels each.
    // Columns count from 0, so the last one is 99.
    EXPECT_EQ(fixture.ruler.GetWidth(), 1600);
    EXPECT_EQ(fixture.ruler.GetSelector().GetMaximum(), 99);
    fixture.ruler.SetCellWidth(30);
    EXPECT_EQ(fixture.ruler.GetWidth(), 3000);
    // The marker's last column follows the new width.
    EXPECT_EQ(fixture.ruler.GetSelector().GetMaximum(), 99);
}

TEST(TL_Rulers, TheHandleToleranceIsHalfACellAtMostFour) {
    struct Case {
        std::int32_t cellWidth;
        std::int32_t tolerance;
    };
    // Half the cell width in whole pixels, capped at 4: 5 gives 2, 8 gives 4, and 30 would give 15
    // but stays at 4.
    for (const Case& c : {Case{4, 2}, Case{30, 4}, Case{8, 4}, Case{5, 2}}) {
        TL_RangeBar bar;
        bar.SetCellWidth(c.cellWidth);
        EXPECT_EQ(bar.GetHandleTolerance(), c.tolerance) << c.cellWidth;
    }
    TL_RangeBar bar;
    bar.SetSize(400, 23);
    bar.SetCellWidth(4);
    bar.SetInactive(false);
    bar.SetStartColumn(5);
    // The end handle sits at the right edge of its column, (10 + 1) * 4 = 44, and the start handle
    // at the left edge of its own, 5 * 4 = 20.
    bar.SetEndColumn(10);
    // The end handle at 44, the start handle at 20, each [x - 2, x + 2).
    EXPECT_TRUE(bar.HitTest(42, 5));
    EXPECT_TRUE(bar.HitTest(45, 5));
    EXPECT_FALSE(bar.HitTest(46, 5));
    EXPECT_FALSE(bar.HitTest(41, 5));
    EXPECT_TRUE(bar.HitTest(18, 0));
    // Same x as the hit above; y = 23 is already below a bar 23 pixels high.
    EXPECT_FALSE(bar.HitTest(18, 23));
}

TEST(TL_Rulers, APressOnTheCurrentCellInsideAHandleMovesTheCurrentFrame) {
    RulerFixture fixture(16);
    fixture.ruler.SetRangeEditable(true);
    fixture.ruler.SetStartFrame(2);
    fixture.ruler.SetEndFrame(5);
    fixture.ruler.SetCurrentFrame(5, false);
    // x = 94 lies inside the end handle (96 +- 4) and on the current cell (80 .. 95).
    TL_VisualControl* taken = fixture.ruler.OnLeftPress(94, 10, kNoKeys);
    // The marker wins where the two overlap; otherwise a current frame at the end of the range
    // could hardly be grabbed near its right edge.
    EXPECT_EQ(taken, &fixture.ruler.GetSelector());
    EXPECT_EQ(fixture.ruler.GetEndFrame(), 5);
    // x = 97 is in the handle but past the current cell: the range bar takes it.
    EXPECT_EQ(fixture.ruler.OnLeftPress(97, 10, kNoKeys), &fixture.ruler.GetRangeBar());
    // The two presses together set the cursor once.
    EXPECT_EQ(fixture.window.native->cursors, std::vector<std::int32_t>{0});
}

TEST(TL_Rulers, AnInactiveRangeBarIgnoresPressesAndTheMarkerTakesThem) {
    RulerFixture fixture(16);
    fixture.ruler.SetStartFrame(2);
    fixture.ruler.SetEndFrame(5);
    EXPECT_FALSE(fixture.ruler.IsRangeEditable());
    // Asked directly, the bar refuses a press even at the exact middle of its end handle, 6 * 16 =
    // 96.
    EXPECT_EQ(fixture.ruler.GetRangeBar().OnLeftPress(96, 10, kNoKeys), nullptr);
    // The same point that the range bar takes when the range is editable. Here it falls to the
    // marker, which jumps to column 97 / 16 = 6, past the end of the range.
    EXPECT_EQ(fixture.ruler.OnLeftPress(97, 10, kNoKeys), &fixture.ruler.GetSelector());
    EXPECT_EQ(fixture.ruler.GetCurrentFrame(), 6);
    EXPECT_EQ(fixture.ruler.GetEndFrame(), 5);
}

TEST(TL_Rulers, DraggingTheRangeHandlesStopsAtTheOtherEnd) {
    RulerFixture fixture(10);
    fixture.ruler.SetRangeEditable(true);
    fixture.ruler.SetStartFrame(10);
    fixture.ruler.SetEndFrame(20);
    TL_RangeBar& bar = fixture.ruler.GetRangeBar();
    // The end handle of frame 20 is at 21 * 10 = 210. The drag to x = 30 aims far left of the
    // start frame 10 and stops there, leaving a range of one frame.
    ASSERT_EQ(fixture.ruler.OnLeftPress(210, 5, kNoKeys), &bar);
    fixture.ruler.OnMouseMove(30, 5, kNoKeys, &bar);
    fixture.ruler.OnLeftRelease(30, 5, kNoKeys, &bar);
    EXPECT_EQ(fixture.ruler.GetEndFrame(), 10);
    EXPECT_EQ(fixture.ruler.GetStartFrame(), 10);
    // Opens the range again so that the start handle has room to move right.
    fixture.ruler.SetEndFrame(20);
    ASSERT_EQ(fixture.ruler.OnLeftPress(98, 5, kNoKeys), &bar);  // the start handle alone
    // Released without a move before it, so the release itself has to apply its position, limited
    // to the end frame 20.
    fixture.ruler.OnLeftRelease(500, 5, kNoKeys, &bar);
    EXPECT_EQ(fixture.ruler.GetStartFrame(), 20);
}

TEST(TL_Rulers, DraggingTheMarkerSendsBeginEachFrameAndEnd) {
    RulerFixture fixture(10);
    TL_CurrentFrameSelector& marker = fixture.ruler.GetSelector();
    // The marker starts on frame 0, so the press at 35 already moves it to frame 3 and sends a 2
    // ahead of the 9898.
    ASSERT_EQ(fixture.ruler.OnLeftPress(35, 5, kNoKeys), &marker);
    fixture.ruler.OnMouseMove(45, 5, kNoKeys, &marker);
    fixture.ruler.OnMouseMove(47, 5, kNoKeys, &marker);  // the same column: nothing
    // A timer tick during the drag moves the marker just as a mouse move does, here to frame 5.
    fixture.ruler.OnTimer(55, 5, kNoKeys, &marker);
    fixture.ruler.OnLeftRelease(55, 5, kNoKeys, &marker);
    // After the press come one 2 for frame 4, one for frame 5 from the timer, and one from the
    // release, which sends it although the frame stays 5.
    EXPECT_EQ(fixture.heard.codes, (std::vector<int>{2, 9898, 2, 2, 2, 9899}));
    EXPECT_EQ(fixture.ruler.GetCurrentFrame(), 5);
    // Dragging past either end clamps to the columns.
    fixture.heard.codes.clear();
    fixture.ruler.OnLeftPress(5, 5, kNoKeys);
    fixture.ruler.OnMouseMove(-40, 5, kNoKeys, &marker);
    EXPECT_EQ(fixture.ruler.GetCurrentFrame(), 0);
    fixture.ruler.OnMouseMove(5000, 5, kNoKeys, &marker);
    EXPECT_EQ(fixture.ruler.GetCurrentFrame(), 99);
}

TEST(TL_Rulers, MovingTheMarkerRepaintsTheOldAndTheNewCellOnly) {
    RulerFixture fixture(16);
    fixture.ruler.SetPosition(40, 7);
    fixture.ruler.SetCurrentFrame(3, true);
    ASSERT_EQ(fixture.window.native->invalidated.size(), 2U);
    // The old cell comes first, then the new one, in window coordinates: 40 + 3 * 16 = 88. Right
    // and bottom are one past the last pixel, so 7 + 23 gives 30.
    EXPECT_EQ(fixture.window.native->invalidated[0], (TL_Rect{40, 7, 56, 30}));
    EXPECT_EQ(fixture.window.native->invalidated[1], (TL_Rect{88, 7, 104, 30}));
}

TEST(TL_Rulers, TimeUnitsLabelEveryTenthFrameOrFeetAndFrames) {
    UT_TimeUnits& units = UT_TimeUnits::Instance();
    // The units are one shared object, so the mode found here is put back at the end for other
    // tests.
    const int mode = units.GetMode();
    units.SetUnit(UT_TimeUnits::kFrames);
    // Frames count from 0 here, so index 9 is the tenth frame and gets the label.
    EXPECT_TRUE(units.IsMajorMark(9));
    EXPECT_FALSE(units.IsMajorMark(10));
    units.SetUnit(UT_TimeUnits::kFeetAndFrames);
    // A foot has 16 frames: index 15 is the sixteenth frame, one foot and no frames over. Index 31
    // likewise completes the second foot.
    EXPECT_EQ(units.FormatFrame(15), UT_String(std::u16string(u"1:0")));
    EXPECT_TRUE(units.IsMajorMark(31));
    units.SetUnit(mode);
}

TEST(TL_Rulers, TheZoomValueGivesFiveToThirtyPixelsPerColumn) {
    TL_TimelineBar bar;
    CodeRecorder heard;
    bar.AddListener(&heard);
    TL_ScaleFactorSelector& slider = bar.GetSelector();
    EXPECT_EQ(bar.GetWidth(), 82);
    EXPECT_EQ(slider.GetStops(), (std::vector<std::int32_t>{0, 100}));
    EXPECT_EQ(bar.GetStopCount(), 0);
    struct Case {
        std::int32_t x;  // in the slider
        std::int32_t value;
        std::int32_t cellWidth;
    };
    // The values fit (x - 5) * 100 / 48, limited to 0 .. 100, and a cell width of 5 + value * 25 /
    // 100, both cut to whole numbers. So x = 29 gives 50 and 17, and x = 6 gives 2 and 5.
    for (const Case& c : {Case{-3, 0, 5}, Case{4, 0, 5}, Case{5, 0, 5}, Case{53, 100, 30}, Case{60, 100, 30},
                          Case{29, 50, 17}, Case{6, 2, 5}}) {
        // The press has to land inside the slider to start the drag, so -3 is pressed at 0; the
        // move then goes to the real x.
        ASSERT_EQ(slider.OnLeftPress(std::max(c.x, 0), 5, kNoKeys), &slider);
        slider.OnMouseMove(c.x, 5, kNoKeys, &slider);
        EXPECT_EQ(slider.GetValue(), c.value) << c.x;
        EXPECT_EQ(bar.GetCellWidth(), c.cellWidth) << c.x;
    }
    EXPECT_FALSE(heard.codes.empty());
    // Outside the slider's band nothing is taken.
    EXPECT_EQ(slider.OnLeftPress(10, 0, kNoKeys), nullptr);
    EXPECT_EQ(slider.OnLeftPress(10, 13, kNoKeys), nullptr);
    // The opposite direction: a cell width set on the bar moves the slider.
    bar.SetCellWidth(30);
    EXPECT_EQ(slider.GetValue(), 100);
    // The value is limited to 0; unlimited, -4 would give a width of 4.
    slider.SetValue(-4);
    EXPECT_EQ(bar.GetCellWidth(), 5);
}

TEST(TL_Rulers, StopsAreDefinedInOrderAndRedefiningStopZeroStartsAgain) {
    TL_ScaleFactorSelector slider;
    slider.SetStop(0, 3);
    // Just one stop exists at this point, so the next index accepted is 1.
    slider.SetStop(2, 9);  // out of order: ignored
    slider.SetStop(1, 7);
    EXPECT_EQ(slider.GetStops(), (std::vector<std::int32_t>{3, 7}));
    // Setting stop 0 drops every stop defined before, the 7 included.
    slider.SetStop(0, 1);
    EXPECT_EQ(slider.GetStops(), (std::vector<std::int32_t>{1}));
    // A count of 0 still reads back as 1.
    slider.SetStopCount(0);
    EXPECT_EQ(slider.GetStopCount(), 1);
}
