// The selection commands on a scene, with no timeline window (the rows measure their check box,
// so a QApplication runs): a table of current elements and selections and the rows each command
// chooses, and the child a parent remembers.
#include "tests/timeline/LayerListSupport.h"

#include "timeline/TL_SelectionCommands.h"

#include <gtest/gtest.h>

namespace selection_commands_tests {

// Turns a level's number into the text that Place parses in its "id:depth" entries.
std::string Id(const AS_DopeSheetLevelObj& level) { return std::to_string(level.GetId()); }

// P (peg) holding A and B, C beside it at the top level.
class SelectionCommandsTest : public LayerListTest {
protected:
    // The rows come out as P 0, A 1, B 2, C 3, and the tests below address them by these numbers.
    // Adding or reordering an element here shifts the expected rows in both case tables.
    SelectionCommandsTest() {
        AS_PegLevelObj& p = Peg(u"P", 0, 10);
        AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "A");
        AS_VectorGraphicLevelObj& b = Drawing(u"B", 0, "B");
        AS_VectorGraphicLevelObj& c = Drawing(u"C", 0, "C");
        Place(Id(p) + ":1 " + Id(a) + ":2 " + Id(b) + ":2 " + Id(c) + ":1");
        AttachAndBuild();
    }
    // The cell is set by entry, not by row, so the row is first translated with GetRowEntry.
    // SelectCurrentCell then follows, because it works on the cell that was just set.
    void MakeCurrent(std::int32_t row) {
        cell.SetCurrentCell(0, 1, list.GetRowEntry(row));
        cell.SelectCurrentCell();
    }
    // Replaces the whole selection, so an empty list of positions clears it.
    void SelectShown(std::initializer_list<std::int32_t> positions) {
        TL_Selection selection;
        for (const std::int32_t position : positions) selection.AddRow(position);
        list.SetSelection(selection);
    }
    // Walks the rows from top to bottom and not the selection itself, so the names come in row
    // order whatever order the rows were selected in.
    [[nodiscard]] std::string SelectedNames() const {
        std::string names;
        for (std::int32_t row = 0; row < list.GetLayerCount(); ++row) {
            if (!list.GetRowSelection().ContainsRow(row)) continue;
            if (!names.empty()) names += ' ';
            // The cast narrows each UTF-16 unit to one char, which holds for the plain ASCII names
            // used here.
            for (const char16_t c : list.GetLayer(row)->GetName()) names += static_cast<char>(c);
        }
        return names;
    }
};

TEST_F(SelectionCommandsTest, EachCurrentElementGivesTheRowOfEachHierarchyStep) {
    ASSERT_EQ(ShownNames(), "P A B C");
    const std::optional<std::int32_t> none;
    struct Case {
        const char* current;
        std::int32_t row;
        // An empty optional means that the step has no target row.
        std::optional<std::int32_t> parent, child, next, previous;
    } const cases[] = {
        {"the peg", 0, none, 1, 3, none},
        {"its first child", 1, 0, none, 2, none},
        {"its last child", 2, 0, none, none, 1},
        {"the last top-level element", 3, none, none, none, 0},
    };
    // Next and previous move between siblings and skip subtrees: from the peg at row 0 the next is
    // C at row 3, not its child A at row 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        MakeCurrent(c.row);
        EXPECT_EQ(TL_SelectionCommands::ParentRow(list), c.parent);
        EXPECT_EQ(TL_SelectionCommands::ChildRow(list), c.child);
        EXPECT_EQ(TL_SelectionCommands::NextChildRow(list), c.next);
        EXPECT_EQ(TL_SelectionCommands::PreviousChildRow(list), c.previous);
    }
}

TEST_F(SelectionCommandsTest, EachSelectionGivesItsSubtreesAndWhetherTheChildrenCommandsApply) {
    struct Case {
        const char* what;
        std::initializer_list<std::int32_t> selected;
        const char* withSubtrees;
        bool oneRowWithChildren;
    } const cases[] = {
        {"the peg", {0}, "P A B", true},
        {"a child", {1}, "A", false},
        {"the peg and the element beside it", {0, 3}, "P A B C", false},
        {"nothing", {}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SelectShown(c.selected);
        // Asked before SelectWithSubtrees, which replaces the selection the question is about.
        EXPECT_EQ(TL_SelectionCommands::HasOneRowWithChildren(list), c.oneRowWithChildren);
        TL_SelectionCommands::SelectWithSubtrees(list, true);
        EXPECT_EQ(SelectedNames(), c.withSubtrees);
    }
    const TL_Selection all = TL_SelectionCommands::AllRows(list);
    EXPECT_EQ(all.GetCount(), 4);
    EXPECT_EQ(all.GetCurrentRow(), 0);
}

TEST_F(SelectionCommandsTest, TheParentRemembersTheChildItWasReachedFrom) {
    // Starts from B because an unvisited peg leads to its first child, row 1. The 2 expected after
    // SelectParent can therefore come from the remembered child alone.
    MakeCurrent(2);
    TL_SelectionCommands::SelectParent(list);
    EXPECT_EQ(SelectedNames(), "P");
    EXPECT_EQ(list.CurrentLevelEntry(), list.GetRowEntry(0));  // committed to the current cell
    EXPECT_EQ(TL_SelectionCommands::ChildRow(list), 2);
    TL_SelectionCommands::SelectChild(list);
    EXPECT_EQ(SelectedNames(), "B");
    TL_SelectionCommands::SelectNextChild(list);  // B is the peg's last child: nothing changes
    EXPECT_EQ(SelectedNames(), "B");
    TL_SelectionCommands::DeselectAll(list);
    EXPECT_EQ(SelectedNames(), "");
    TL_SelectionCommands::SelectAll(list);
    EXPECT_EQ(SelectedNames(), "P A B C");
}

}  // namespace selection_commands_tests
