// The layer list's answers to the tracks and layers areas: moving rows by dragging them (the
// move test and the hierarchy change, one undo step), effect-parameter rows that need their
// effect, and a bar end dropped on a peg row changing the peg's timing.
#include "tests/timeline/LayerListSupport.h"
#include "tests/timeline/TimelineTestResources.h"

#include "timeline/TL_LayerKinds.h"

#include "platform/UT_CommandHistory.h"
#include "scene/AS_CellIteratorObserverData.h"

#include <gtest/gtest.h>

namespace layer_list_arrange_tests {

std::string Id(const AS_DopeSheetLevelObj& level) { return std::to_string(level.GetId()); }

class ArrangeTest : public LayerListTest {
protected:
    // The shown rows as "name:depth".
    [[nodiscard]] std::string Tree() const {
        std::string out;
        for (std::int32_t i = 0; i < list.GetRowCount(); ++i) {
            if (!out.empty()) out += ' ';
            for (const char16_t c : list.GetRow(i)->GetName()) out += static_cast<char>(c);
            out += ':' + std::to_string(list.GetRow(i)->GetDepth());
        }
        return out;
    }
    void SelectShown(std::initializer_list<std::int32_t> positions) {
        TL_Selection selection;
        for (const std::int32_t position : positions) selection.AddRow(position);
        list.SetSelection(selection);
    }

    ResourceTestRoot root;
};

TEST_F(ArrangeTest, DraggedRowsMoveBeforeOrUnderATargetAsOneUndoStep) {
    AS_PegLevelObj& peg = Peg(u"P", 0, 10);
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "A");
    AS_VectorGraphicLevelObj& b = Drawing(u"B", 0, "B");
    AS_VectorGraphicLevelObj& c = Drawing(u"C", 0, "C");
    Place(Id(peg) + ":1 " + Id(a) + ":2 " + Id(b) + ":1 " + Id(c) + ":1");
    AttachAndBuild();
    ASSERT_EQ(Tree(), "P:1 A:2 B:1 C:1");
    UT_CommandHistory& history = *project.GetCommandHistory();
    history.Clear();

    SelectShown({3});
    ASSERT_TRUE(list.CanMoveRows(0, false, false));
    list.MoveRows(0, false, false);
    EXPECT_EQ(Tree(), "C:1 P:1 A:2 B:1");
    EXPECT_EQ(history.GetUndoCount(), 1U);
    ASSERT_TRUE(history.Undo());
    RebuildAll();
    EXPECT_EQ(Tree(), "P:1 A:2 B:1 C:1");

    // Onto the peg: the row becomes its last child.
    SelectShown({2});
    ASSERT_TRUE(list.CanMoveRows(0, true, false));
    list.MoveRows(0, true, false);
    EXPECT_EQ(Tree(), "P:1 A:2 B:2 C:1");
    // After the last row: back to the top level's end.
    SelectShown({2});
    ASSERT_TRUE(list.CanMoveRows(-1, true, false));
    list.MoveRows(-1, true, false);
    EXPECT_EQ(Tree(), "P:1 A:2 C:1 B:1");
}

TEST_F(ArrangeTest, MovesThatChangeNothingOrBreakTheHierarchyAreRefused) {
    AS_PegLevelObj& peg = Peg(u"P", 0, 10);
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "A");
    AS_VectorGraphicLevelObj& b = Drawing(u"B", 0, "B");
    AS_VectorGraphicLevelObj& c = Drawing(u"C", 0, "C");
    Place(Id(peg) + ":1 " + Id(a) + ":2 " + Id(b) + ":1 " + Id(c) + ":1");
    AttachAndBuild();
    SelectShown({2});
    EXPECT_FALSE(list.CanMoveRows(2, false, false));  // before itself
    EXPECT_FALSE(list.CanMoveRows(3, false, false));  // before the next row: stays where it is
    EXPECT_TRUE(list.CanMoveRows(1, false, false));   // before A, under the peg
    EXPECT_TRUE(list.CanMoveRows(1, false, true));    // after A: under the peg too
    SelectShown({3});
    EXPECT_FALSE(list.CanMoveRows(2, false, true));   // after the row before it
    SelectShown({2, 3});
    EXPECT_FALSE(list.CanMoveRows(3, true, false));   // onto a row that moves too
    SelectShown({0});
    EXPECT_FALSE(list.CanMoveRows(1, true, false));   // into its own subtree
    SelectShown({});
    EXPECT_TRUE(list.CanMoveRows(1, true, false));
}

TEST_F(ArrangeTest, ParameterRowsGoOnlyWithTheirEffect) {
    AS_EffectLevel& effect = Effect(u"Fx");
    AS_ParamGroupLevel& parameters = Parameters(u"P1");
    AS_VectorGraphicLevelObj& drawing = Drawing(u"D", 0, "A");
    Place(Id(effect) + ":1 " + Id(parameters) + ":2 " + Id(drawing) + ":1");
    AttachAndBuild();
    SelectShown({1});
    EXPECT_FALSE(list.AreParameterRowsWithEffect());
    SelectShown({0, 1});
    EXPECT_TRUE(list.AreParameterRowsWithEffect());
    SelectShown({2});
    EXPECT_TRUE(list.AreParameterRowsWithEffect());
}

TEST_F(ArrangeTest, DroppingAPegsBarEndChangesItsTimingAsOneUndoStep) {
    CopyTimelineResources(root, {"English.lproj/TL_Strings.strings"});
    AS_PegLevelObj& peg = Peg(u"P", 2, 10);
    Place(Id(peg) + ":1");
    AttachAndBuild();
    ASSERT_EQ(list.GetRow(0)->GetTrack().GetLength(), 10);
    UT_CommandHistory& history = *project.GetCommandHistory();
    history.Clear();
    SelectShown({0});
    list.DropBarEnd(15, PL_KeyModifiers());  // the last frame becomes 15
    EXPECT_EQ(peg.GetStartFrame(), 2);
    EXPECT_EQ(peg.GetPassLength(), 14);
    EXPECT_EQ(history.GetUndoCount(), 1U);
    EXPECT_EQ(history.GetUndoLabel(), u"Change Duration");
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(peg.GetPassLength(), 10);

    // The same end again changes nothing and records nothing.
    RebuildAll();
    SelectShown({0});
    list.DropBarEnd(11, PL_KeyModifiers());
    EXPECT_EQ(history.GetUndoCount(), 0U);
}

// The end of a drawing's last exposure dropped on another frame: later, its last drawing is
// held over the new frames; earlier, its cells after the frame go; one undo step either way.
TEST_F(ArrangeTest, DroppingADrawingsBarEndLengthensOrShortensItsLastExposureAsOneUndoStep) {
    CopyTimelineResources(root, {"English.lproj/TL_Strings.strings"});
    AS_VectorGraphicLevelObj& drawing = Drawing(u"D", 2, "AB.B");  // frames 2 to 5, a gap at 4
    Place(Id(drawing) + ":1");
    // The program's current cell, which the cell commands give the cells they change.
    AS_CellIteratorObservable& global = AS_CellIteratorObservable::GetGlobal();
    struct GlobalCellScope {
        ~GlobalCellScope() { AS_CellIteratorObservable::GetGlobal().Reset(nullptr, nullptr); }
    } scope;
    global.Reset(scene, scene->GetCompositionOrder());
    list.Attach(&project, &global, false);
    ASSERT_EQ(list.GetRow(0)->GetTrack().GetStart(), 2);
    ASSERT_EQ(list.GetRow(0)->GetTrack().GetLength(), 4);
    UT_CommandHistory& history = *project.GetCommandHistory();
    history.Clear();
    const auto shows = [&] {
        std::string out;
        for (std::int32_t frame = 0; frame < 10; ++frame) {
            const std::int32_t id = drawing.GetDrawingIdAtFrame(frame);
            out += id < 0 ? '.' : id == drawing.GetDrawingIdAtFrame(2) ? 'A' : 'B';
        }
        return out;
    };
    const struct {
        std::int32_t frame;
        const char* after;
    } drops[] = {
        {8, "..AB.BBBB."},  // later: B held to frame 8
        {3, "..AB......"},  // earlier: the cells after frame 3 go
        {0, "..A......."},  // before the start: the first frame stays
        {15999, nullptr},   // the frame limit: checked by length below
    };
    for (const auto& drop : drops) {
        SCOPED_TRACE(drop.frame);
        RebuildAll();
        SelectShown({0});
        list.DropBarEnd(drop.frame, PL_KeyModifiers());
        ASSERT_EQ(history.GetUndoCount(), 1U);
        EXPECT_EQ(history.GetUndoLabel(), u"Change Duration");
        // The next move of the current cell (any view's) leaves the dragged bar selected.
        global.NotifyObservers(nullptr, {AS_CellIteratorObserverData::kMoved, -1});
        TL_Selection selected;
        list.GetSelection(selected);
        EXPECT_EQ(selected.First(), 0) << "the dragged bar stays selected";
        EXPECT_FALSE(selected.GetCells().IsSet()) << "without the changed cells";
        if (drop.after != nullptr) EXPECT_EQ(shows(), drop.after);
        else EXPECT_EQ(drawing.GetLastExposedFrame(), 15999);
        ASSERT_TRUE(history.Undo());
        EXPECT_EQ(shows(), "..AB.B....");
        history.Clear();
    }

    // The same end again changes nothing and records nothing.
    RebuildAll();
    SelectShown({0});
    list.DropBarEnd(5, PL_KeyModifiers());
    EXPECT_EQ(history.GetUndoCount(), 0U);
    EXPECT_EQ(shows(), "..AB.B....");
}

// What a drawing level shows from frame 0 to `last`: the letter of each drawing, '.' for none.
std::string Exposures(const AS_VectorGraphicLevelObj& level, const std::string& letters, std::int32_t last) {
    std::string out;
    for (std::int32_t frame = 0; frame <= last; ++frame) {
        const std::int32_t id = level.GetDrawingIdAtFrame(frame);
        out += id < 0 ? '.' : letters[static_cast<std::size_t>(id - level.GetDrawingIdAtFrame(0))];
    }
    return out;
}

TEST_F(ArrangeTest, CellsMovedAwayAreRemovedLeavingAGapOrClosingIt) {
    CopyTimelineResources(root, {"English.lproj/TL_Strings.strings"});
    AS_VectorGraphicLevelObj& level = Drawing(u"A", 0, "ABCD");
    Place(Id(level) + ":1");
    AttachAndBuild();
    UT_CommandHistory& history = *project.GetCommandHistory();
    history.Clear();
    list.SelectCells(0, 1, 0, 2);
    list.DeleteCells(false);
    EXPECT_EQ(Exposures(level, "ABCD", 4), "A..D.");
    EXPECT_EQ(history.GetUndoLabel(), u"Delete Cells");
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(Exposures(level, "ABCD", 4), "ABCD.");
    RebuildAll();
    list.SelectCells(0, 1, 0, 2);
    list.DeleteCells(true);
    EXPECT_EQ(Exposures(level, "ABCD", 4), "AD...");
}

}  // namespace layer_list_arrange_tests
