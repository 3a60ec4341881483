// The tracks area's gestures over a fake layer list: bar-end drags, cell selection by dragging,
// Shift extension, clicks and the older selection gestures, and the current-frame repaint.
#include "RecordingWindowImplementation.h"
#include "TimelineLayerSupport.h"

#include "timeline/TL_LayerKinds.h"
#include "timeline/TL_TracksControl.h"

#include "platform/PR_Preferences.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A peg row (0 .. 9) above a drawing row (0 .. 9), 16 pixels a column.
struct TracksFixture {
    RecordingBasicWindow window;
    SelectingLayerList list;
    std::unique_ptr<TL_PegLayer> peg = std::make_unique<TL_PegLayer>(
        nullptr, TL_RowState{.name = u"Peg", .depth = 0, .hasChildren = true, .length = 10}, 10, nullptr);
    std::unique_ptr<TL_ElementLayer> drawing =
        std::make_unique<TL_ElementLayer>(nullptr, nullptr, TL_RowState{.name = u"Drawing", .length = 10}, false);
    // Declared last and so destroyed first, while the window, the list and the rows it reaches are
    // still alive.
    TL_TracksControl tracks{16};

    TracksFixture() {
        // The list gets plain pointers; the fixture keeps ownership. Their order gives the rows: y
        // 0 to 18 is the peg, y 19 to 37 the drawing.
        list.rows = {peg.get(), drawing.get()};
        tracks.SetWindow(&window);
        tracks.SetLayerList(&list);
        tracks.SetSize(1600, 2 * TL_TracksControl::kRowHeight);
    }
};

PL_KeyModifiers Keys(std::uint32_t bits) { return PL_KeyModifiers::FromBits(bits); }

// Restores the preference a test changes.
class OldSelectionScope {
public:
    // Reads the old value in the initialiser, before the body overwrites it; the destructor then
    // restores it, also when a failed ASSERT leaves the test early.
    explicit OldSelectionScope(bool on) : m_saved(PR_Preferences::Instance().GetOldTimelineSelection()) {
        PR_Preferences::Instance().SetOldTimelineSelection(on);
    }
    ~OldSelectionScope() { PR_Preferences::Instance().SetOldTimelineSelection(m_saved); }
    OldSelectionScope(const OldSelectionScope&) = delete;
    OldSelectionScope& operator=(const OldSelectionScope&) = delete;

private:
    bool m_saved;
};

}  // namespace

TEST(TL_TracksControl, APressNearAResizableEndDragsItEvenOnSelectedCells) {
    TracksFixture fixture;
    fixture.list.SelectCells(0, 5, 0, 9);
    // Ten frames of 16 pixels end at x 160, so 158 is two pixels inside the end. The cells there
    // are already selected, yet the press must start a resize and not a cell drag.
    TL_VisualControl* taken = fixture.tracks.OnLeftPress(158, 5, Keys(0));
    ASSERT_EQ(taken, &fixture.tracks);
    EXPECT_TRUE(fixture.tracks.IsResizing());
    EXPECT_FALSE(fixture.tracks.IsSelectingCells());
    EXPECT_EQ(fixture.window.native->cursors.front(), 0);
    fixture.tracks.OnMouseMove(200, 5, Keys(0), taken);
    EXPECT_EQ(fixture.peg->GetFeedbackStart(), 0);
    // x 200 falls in column 12 (200 / 16), so the feedback runs over frames 0 to 12, 13 cells.
    EXPECT_EQ(fixture.peg->GetFeedbackCount(), 13);
    EXPECT_EQ(fixture.peg->GetFeedbackColour(), kTL_FeedbackOrange);
    fixture.tracks.OnLeftRelease(200, 5, Keys(0), taken);
    EXPECT_FALSE(fixture.tracks.IsResizing());
    EXPECT_EQ(fixture.peg->GetFeedbackCount(), 0);
    // A drawing row's end, the end of its last exposure, is dragged the same way; its start
    // is not.
    taken = fixture.tracks.OnLeftPress(158, 25, Keys(0));
    ASSERT_EQ(taken, &fixture.tracks);
    EXPECT_TRUE(fixture.tracks.IsResizing());
    fixture.tracks.OnMouseMove(200, 25, Keys(0), taken);
    EXPECT_EQ(fixture.drawing->GetFeedbackStart(), 0);
    EXPECT_EQ(fixture.drawing->GetFeedbackCount(), 13);
    fixture.tracks.OnLeftRelease(200, 25, Keys(0), taken);
    EXPECT_FALSE(fixture.tracks.IsResizing());
    // The press is still taken by the control, so the returned pointer does not tell the two cases
    // apart; IsResizing does.
    EXPECT_EQ(fixture.tracks.OnLeftPress(1, 25, Keys(0)), &fixture.tracks);
    EXPECT_FALSE(fixture.tracks.IsResizing());
}

TEST(TL_TracksControl, ACellDragStaysInThePressedRowAndShiftExtendsWithoutCapture) {
    TracksFixture fixture;
    TL_VisualControl* taken = fixture.tracks.OnLeftPress(40, 25, Keys(0));
    ASSERT_EQ(taken, &fixture.tracks);
    EXPECT_EQ(fixture.list.GetCurrentCellFrame(), 2);
    fixture.tracks.OnMouseMove(100, 5, Keys(0), taken);  // over the other row
    fixture.tracks.OnLeftRelease(100, 5, Keys(0), taken);
    ASSERT_EQ(fixture.list.selection.GetCount(), 1);
    EXPECT_EQ(fixture.list.selection.First(), 1);
    // Start and count: x 100 is column 6, and 2 to 6 makes five cells.
    EXPECT_EQ(fixture.list.selection.GetCells(), TL_CellsSelection(2, 5));
    const int captures = fixture.window.native->captures;
    // A null result means no drag follows, hence the unchanged capture count. The press is over
    // row 0, but the selection keeps row 1 and its start: x 165 is column 10, and 2 to 10 makes
    // nine cells, one past the row's last frame 9.
    EXPECT_EQ(fixture.tracks.OnLeftPress(165, 5, Keys(PL_KeyModifiers::kShift)), nullptr);
    EXPECT_EQ(fixture.window.native->captures, captures);
    EXPECT_EQ(fixture.list.selection.First(), 1);
    EXPECT_EQ(fixture.list.selection.GetCells(), TL_CellsSelection(2, 9));
}

TEST(TL_TracksControl, AClickOnAnUnselectedRowSelectsThatCellAndMovesTheCurrentFrame) {
    TracksFixture fixture;
    // Row 1 starts out selected so that the click has to replace it with row 0.
    fixture.list.selection = TL_Selection(1);
    TL_VisualControl* taken = fixture.tracks.OnLeftPress(70, 5, Keys(0));
    fixture.tracks.OnLeftRelease(70, 5, Keys(0), taken);
    EXPECT_EQ(fixture.list.selection.GetCount(), 1);
    EXPECT_EQ(fixture.list.selection.First(), 0);
    EXPECT_EQ(fixture.list.selection.GetCells(), TL_CellsSelection(4, 1));
    EXPECT_EQ(fixture.list.GetCurrentCellFrame(), 4);
    EXPECT_TRUE(fixture.peg->IsSelected());
    EXPECT_FALSE(fixture.drawing->IsSelected());
    // Outside the rows the selection empties.
    EXPECT_EQ(fixture.tracks.OnLeftPress(70, 50, Keys(0)), nullptr);
    EXPECT_EQ(fixture.list.selection.GetCount(), 0);
}

TEST(TL_TracksControl, TheOlderGesturesSelectRowsAndShiftSelectsARange) {
    TracksFixture fixture;
    OldSelectionScope old(true);
    TL_VisualControl* taken = fixture.tracks.OnLeftPress(40, 25, Keys(0));
    EXPECT_EQ(taken, &fixture.tracks);  // on the bar: ready to move it
    EXPECT_FALSE(fixture.tracks.IsSelectingCells());
    EXPECT_EQ(fixture.list.selection.GetCount(), 1);
    EXPECT_FALSE(fixture.list.selection.HasCells());
    EXPECT_EQ(fixture.list.GetCurrentCellFrame(), 2);
    // Row 1 from the first press is the other end of the range, which runs upward here to row 0.
    EXPECT_EQ(fixture.tracks.OnLeftPress(40, 5, Keys(PL_KeyModifiers::kShift)), nullptr);
    EXPECT_TRUE(fixture.list.selection.ContainsRow(0));
    EXPECT_TRUE(fixture.list.selection.ContainsRow(1));
    // Alt picks cells as the newer gestures do.
    fixture.list.selection = TL_Selection();
    // x 300 is column 18, beyond the bar's ten frames, so there is no bar to move under the press.
    EXPECT_EQ(fixture.tracks.OnLeftPress(300, 25, Keys(PL_KeyModifiers::kAlt)), &fixture.tracks);
    EXPECT_TRUE(fixture.tracks.IsSelectingCells());
}

TEST(TL_TracksControl, MovingTheCurrentFrameRepaintsTheOldAndTheNewColumn) {
    TracksFixture fixture;
    fixture.tracks.SetCurrentFrame(5, true);
    ASSERT_EQ(fixture.window.native->invalidated.size(), 2U);
    // Rectangles hold left, top, right and bottom edges. The old frame 0 covers x 0 to 16, the new
    // frame 5 x 80 to 96 (5 * 16), both over the full 38 pixels of the rows.
    EXPECT_EQ(fixture.window.native->invalidated[0], (TL_Rect{0, 0, 16, 38}));
    EXPECT_EQ(fixture.window.native->invalidated[1], (TL_Rect{80, 0, 96, 38}));
    EXPECT_EQ(fixture.tracks.GetTotalHeight(), 38);
}
