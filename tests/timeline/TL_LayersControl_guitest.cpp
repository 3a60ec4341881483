// The layers area over a fake layer list: when a drag of rows starts, the drop zones of a row,
// where "after" lands, and the move handed to the list at the release.
#include "RecordingWindowImplementation.h"
#include "TimelineLayerSupport.h"

#include "timeline/TL_LayerKinds.h"
#include "timeline/TL_LayersControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Accepts every move and records it.
class MovingLayerList : public SelectingLayerList {
public:
    struct Move {
        std::int32_t target;
        bool onto;
        bool after;
        // Lets the tests compare the whole list of recorded moves with an expected one.
        bool operator==(const Move&) const = default;
    };
    std::vector<Move> moves;
    bool accept = true;

    // The control asks this while dragging; with accept set to false a test can play a refused
    // drop.
    [[nodiscard]] bool CanMoveRows(std::int32_t /*target*/, bool /*onto*/, bool /*after*/) const override {
        return accept;
    }
    void MoveRows(std::int32_t target, bool onto, bool after) override { moves.push_back({target, onto, after}); }
};

std::unique_ptr<TL_ElementLayer> HeaderRow(std::int32_t depth) {
    return std::make_unique<TL_ElementLayer>(nullptr, nullptr, TL_RowState{.name = u"Row", .depth = depth, .length = 5},
                                             false);
}

// Rows at depths 0, 1, 1, 0 in a control 200 pixels wide.
struct LayersFixture {
    // The control is declared last and so destroyed first, while the window, list and rows it
    // points to still exist.
    RecordingBasicWindow window;
    MovingLayerList list;
    std::vector<std::unique_ptr<TL_ElementLayer>> rows;
    TL_LayersControl layers;

    LayersFixture() {
        for (const std::int32_t depth : {0, 1, 1, 0}) rows.push_back(HeaderRow(depth));
        // The list gets plain pointers; the fixture's vector keeps the ownership. Rows are added
        // before the list is handed to the control, so it finds all four.
        for (const auto& row : rows) list.rows.push_back(row.get());
        layers.SetWindow(&window);
        layers.SetSize(200, 4 * TL_LayersControl::kRowHeight);
        layers.SetLayerList(&list);
    }
};

const PL_KeyModifiers kNone;

}  // namespace

// The limit is tested per axis and in both directions: 4 across with 4 down is still a click, 5 on
// either axis is a drag.
TEST(TL_LayersControl, ADragStartsPastFourPixelsAcrossOrFiveDown) {
    struct Case {
        std::int32_t dx;
        std::int32_t dy;
        bool drags;
    };
    for (const Case& c : {Case{4, 0, false}, Case{-4, 4, false}, Case{5, 0, true}, Case{0, 5, true}, Case{0, -5, true},
                          Case{-5, 0, true}})
        EXPECT_EQ(TL_LayersControl::IsDragDistance(c.dx, c.dy), c.drags) << c.dx << "," << c.dy;

    LayersFixture fixture;
    // y 25 falls in row 1, which covers 19 to 37. The press selects the row at once and returns
    // the control itself, which later moves and the release must be given back.
    TL_VisualControl* taken = fixture.layers.OnLeftPress(150, 25, kNone);
    ASSERT_EQ(taken, &fixture.layers);
    EXPECT_TRUE(fixture.list.selection.ContainsRow(1));
    fixture.layers.OnMouseMove(154, 25, kNone, taken);
    EXPECT_FALSE(fixture.layers.IsDraggingRows());
    // The distance counts from the press at 150, not from the last move: this step is 1 pixel, but
    // 155 - 150 = 5 starts the drag.
    fixture.layers.OnMouseMove(155, 25, kNone, taken);
    EXPECT_TRUE(fixture.layers.IsDraggingRows());
}

TEST(TL_LayersControl, DropZonesAndWhereAfterLands) {
    struct ZoneCase {
        std::int32_t y;
        TL_LayersControl::DropZone zone;
    };
    // A row of 19 pixels splits into 0 to 3, 4 to 14 and 15 to 18. The cases are the first and
    // last pixel of each zone.
    for (const ZoneCase& c : {ZoneCase{0, TL_LayersControl::kBefore}, ZoneCase{3, TL_LayersControl::kBefore},
                              ZoneCase{4, TL_LayersControl::kOnto}, ZoneCase{14, TL_LayersControl::kOnto},
                              ZoneCase{15, TL_LayersControl::kAfter}, ZoneCase{18, TL_LayersControl::kAfter}})
        EXPECT_EQ(TL_LayersControl::GetDropZone(c.y), c.zone) << c.y;

    LayersFixture fixture;
    std::int32_t target = 0;
    bool onto = false;
    bool after = false;
    // Row 3 is the last one, so "after" it means the end of the top level, written as target -1
    // with onto set.
    fixture.layers.ResolveDropTarget(3, TL_LayersControl::kAfter, target, onto, after);
    EXPECT_EQ(target, -1);
    EXPECT_TRUE(onto);
    // Row 1 is a child of row 0, so a drop between them lands before row 1 and becomes the first
    // child, not a sibling of row 0.
    fixture.layers.ResolveDropTarget(0, TL_LayersControl::kAfter, target, onto, after);  // next row deeper
    EXPECT_EQ(target, 1);
    EXPECT_FALSE(onto || after);
    fixture.layers.ResolveDropTarget(1, TL_LayersControl::kAfter, target, onto, after);  // same depth
    EXPECT_EQ(target, 1);
    EXPECT_TRUE(after);
}

TEST(TL_LayersControl, ReleasingADragOfRowsMovesThemWhereTheMarkerShowed) {
    LayersFixture fixture;
    TL_VisualControl* taken = fixture.layers.OnLeftPress(150, 5, kNone);
    // The offset 17 in row 3 is in its "after" zone, so the move resolves to target -1, onto, as
    // in the test above.
    fixture.layers.OnMouseMove(150, 3 * 19 + 17, kNone, taken);  // after the last row
    EXPECT_EQ(fixture.layers.GetInsertionRow(), 3);
    EXPECT_TRUE(fixture.layers.IsMarkerShown());
    EXPECT_EQ(fixture.layers.GetMarkerDepth(), 0);  // the top level
    // Mode 2 marks the row that carries the insertion line; the release must set it back to 1, or
    // the line would stay.
    EXPECT_EQ(fixture.rows[3]->GetSeparatorMode(), 2);
    EXPECT_EQ(fixture.window.native->dropActions, 1);
    fixture.layers.OnLeftRelease(150, 3 * 19 + 17, kNone, taken);
    EXPECT_EQ(fixture.list.moves, (std::vector<MovingLayerList::Move>{{-1, true, false}}));
    EXPECT_EQ(fixture.rows[3]->GetSeparatorMode(), 1);
    EXPECT_EQ(fixture.layers.GetInsertionRow(), -1);

    // A refused move shows no marker and moves nothing.
    fixture.list.accept = false;
    taken = fixture.layers.OnLeftPress(150, 5, kNone);
    // Offset 8 in row 2 means onto that row. The list refuses, so the drop action falls from 1 to
    // 0, and the one recorded move is from the first drag.
    fixture.layers.OnMouseMove(150, 2 * 19 + 8, kNone, taken);
    EXPECT_FALSE(fixture.layers.IsMarkerShown());
    EXPECT_EQ(fixture.window.native->dropActions, 0);
    fixture.layers.OnLeftRelease(150, 2 * 19 + 8, kNone, taken);
    EXPECT_EQ(fixture.list.moves.size(), 1U);
}

TEST(TL_LayersControl, AClickOnASelectedRowOfSeveralSelectsItAlone) {
    LayersFixture fixture;
    fixture.list.selection = TL_Selection(0);
    fixture.list.selection.AddRow(2);
    // Row 2 is already selected with row 0. Narrowing the selection is put off until the release,
    // because doing it at the press would make it impossible to drag both rows.
    TL_VisualControl* taken = fixture.layers.OnLeftPress(150, 2 * 19 + 5, kNone);
    EXPECT_EQ(fixture.list.selection.GetCount(), 2);  // kept while a drag may follow
    fixture.layers.OnLeftRelease(150, 2 * 19 + 5, kNone, taken);
    EXPECT_EQ(fixture.list.selection.GetCount(), 1);
    EXPECT_TRUE(fixture.list.selection.ContainsRow(2));
    // Alt selects a row with its deeper rows.
    taken = fixture.layers.OnLeftPress(150, 5, PL_KeyModifiers::FromBits(PL_KeyModifiers::kAlt));
    EXPECT_EQ(fixture.list.selection.GetCount(), 3);
    EXPECT_FALSE(fixture.list.selection.ContainsRow(3));
}
