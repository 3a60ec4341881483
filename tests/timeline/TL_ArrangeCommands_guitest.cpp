// The arrange commands on a scene, with no timeline window (the rows measure their check box, so
// a QApplication runs): a table of selections and the reordering
// each asks for, the levels detaching, deleting and parent pegs work on, and one performed move
// undone and redone.
#include "tests/timeline/LayerListSupport.h"

#include "timeline/TL_ArrangeCommands.h"

#include "scene/AS_CameraLevelObj.h"
#include "platform/UT_CommandHistory.h"

#include <gtest/gtest.h>

namespace arrange_commands_tests {

// Gives the id as text for the "id:depth" entries that Place reads.
std::string Id(const AS_DopeSheetLevelObj& level) { return std::to_string(level.GetId()); }

// P (peg) holding A, B and C; D beside it at the top level; E (effect) with its parameter row Q.
class ArrangeCommandsTest : public LayerListTest {
protected:
    // Builds the rows that the tables below address by position: 0 P, 1 A, 2 B, 3 C, 4 D, 5 E, 6
    // Q. Adding or moving an entry here shifts the expected targets in every table.
    ArrangeCommandsTest() {
        AS_PegLevelObj& p = Peg(u"P", 0, 10);
        AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "A");
        AS_VectorGraphicLevelObj& b = Drawing(u"B", 0, "B");
        AS_VectorGraphicLevelObj& c = Drawing(u"C", 0, "C");
        AS_VectorGraphicLevelObj& d = Drawing(u"D", 0, "D");
        AS_EffectLevel& e = Effect(u"E");
        AS_ParamGroupLevel& q = Parameters(u"Q");
        Place(Id(p) + ":1 " + Id(a) + ":2 " + Id(b) + ":2 " + Id(c) + ":2 " + Id(d) + ":1 " + Id(e) + ":1 " +
              Id(q) + ":2");
        AttachAndBuild();
    }
    // Sets no current row, unlike SelectShownRows. The order of the positions matters, because the
    // first one added decides for some commands; an empty list gives an empty selection.
    void SelectShown(std::initializer_list<std::int32_t> positions) {
        TL_Selection selection;
        for (const std::int32_t position : positions) selection.AddRow(position);
        list.SetSelection(selection);
    }
    // The level must exist in the scene, since the result of the lookup is used directly.
    // Narrowing each character is lossless only because the fixture's names are plain ASCII.
    [[nodiscard]] std::string NameOfLevel(std::int32_t levelId) const {
        std::string name;
        for (const char16_t c : scene->GetLevel(levelId)->GetName()) name += static_cast<char>(c);
        return name;
    }
    [[nodiscard]] std::string NamesOfLevels(const std::vector<std::int32_t>& ids) const {
        std::string names;
        for (const std::int32_t id : ids) names += (names.empty() ? "" : " ") + NameOfLevel(id);
        return names;
    }
};

// The expected moves carry the target row, then whether to go under it, then whether to go after
// it. C at row 3 moves forward to row 2, before B. P at row 0 moves backward to row 4, after D,
// because rows 1 to 3 are its own children and D is its next sibling. With {2, 1} selected, B
// comes first and gives row 3; A would have given row 2.
TEST_F(ArrangeCommandsTest, EachSelectionAsksForTheMoveOfItsCommand) {
    // Stops the test if the rows are not where the table expects them, since every position in it
    // would then mean another element.
    ASSERT_EQ(ShownNames(), "P A B C D Clipping: E Q");
    using Question = std::optional<TL_RowMove> (*)(const TL_StrivelLayerList&);
    const std::optional<TL_RowMove> none;
    struct Case {
        const char* what;
        std::initializer_list<std::int32_t> selected;
        Question command;
        std::optional<TL_RowMove> move;
    } const cases[] = {
        {"forward: before the previous sibling", {3}, &TL_ArrangeCommands::BringForward,
         TL_RowMove{"IDS_DS_ARRANGE_SEND_FORWARD", "DS_Strings", 2, false, false}},
        {"forward from the first child: nowhere", {1}, &TL_ArrangeCommands::BringForward, none},
        {"to front: before the first sibling", {3}, &TL_ArrangeCommands::BringToFront,
         TL_RowMove{"IDS_DS_ARRANGE_SEND_TO_FRONT", "DS_Strings", 1, false, false}},
        {"to front of a top-level row, past its subtree-holding sibling", {4}, &TL_ArrangeCommands::BringToFront,
         TL_RowMove{"IDS_DS_ARRANGE_SEND_TO_FRONT", "DS_Strings", 0, false, false}},
        {"to front from the front: nowhere", {0}, &TL_ArrangeCommands::BringToFront, none},
        {"backward: after the next sibling", {1}, &TL_ArrangeCommands::SendBackward,
         TL_RowMove{"IDS_DS_ARRANGE_SEND_BACKWARD", "DS_Strings", 2, false, true}},
        {"backward skips the next sibling's subtree", {0}, &TL_ArrangeCommands::SendBackward,
         TL_RowMove{"IDS_DS_ARRANGE_SEND_BACKWARD", "DS_Strings", 4, false, true}},
        {"backward from the last child: nowhere", {3}, &TL_ArrangeCommands::SendBackward, none},
        {"attach: under the next sibling", {4}, &TL_ArrangeCommands::AttachToNextObject,
         TL_RowMove{"IDS_TL_ARRANGE_ATTACHTONEXTOBJECT", "TL_Strings", 5, true, false}},
        {"the row selected first decides", {2, 1}, &TL_ArrangeCommands::SendBackward,
         TL_RowMove{"IDS_DS_ARRANGE_SEND_BACKWARD", "DS_Strings", 3, false, true}},
        {"no selection: nothing", {}, &TL_ArrangeCommands::BringForward, none},
        {"no selection: nothing to attach", {}, &TL_ArrangeCommands::AttachToNextObject, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SelectShown(c.selected);
        // The command only answers with a move and nothing performs it, so all cases share one
        // hierarchy. Two empty optionals compare equal, which covers the "nowhere" cases.
        EXPECT_EQ(c.command(list), c.move);
    }
}

// What is offered follows from the siblings around the row: B has one on each side and gets all
// three commands, A has none before it, and C has none after it, which rules out both moving
// backward and attaching.
TEST_F(ArrangeCommandsTest, TheMenuOffersTheCommandsForOneMovableRow) {
    struct Case {
        const char* what;
        std::initializer_list<std::int32_t> selected;
        bool forward, backward, attach;
    } const cases[] = {
        {"a middle child", {2}, true, true, true},
        {"the first child", {1}, false, true, true},
        {"the last child", {3}, true, false, false},
        {"a drawing before an effect", {4}, true, true, true},
        {"a parameter row cannot be reordered", {6}, false, false, false},
        {"two rows", {1, 2}, false, false, false},
        {"nothing", {}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SelectShown(c.selected);
        EXPECT_EQ(TL_ArrangeCommands::CanBringForward(list), c.forward);
        EXPECT_EQ(TL_ArrangeCommands::CanSendBackward(list), c.backward);
        EXPECT_EQ(TL_ArrangeCommands::CanAttachToNextObject(list), c.attach);
    }
}

// The three lists differ in how far they reach. With P and B selected, B is already covered by P,
// so the topmost list is P alone, while deleting takes the whole subtree P A B C. Q alone is still
// listed for deletion, but CanDelete refuses it because its effect is not selected.
TEST_F(ArrangeCommandsTest, EachSelectionNamesTheLevelsDetachingDeletingAndParentPegsWorkOn) {
    struct Case {
        const char* what;
        std::initializer_list<std::int32_t> selected;
        const char* topmost;
        const char* deleted;
        bool canDelete;
        const char* pegs;
    } const cases[] = {
        {"a peg with one of its children", {0, 2}, "P", "P A B C", true, "P-P"},
        {"two children", {1, 3}, "A C", "A C", true, "A-P C-P"},
        {"an effect brings its parameters", {5}, "E", "E Q", true, "E-P"},
        {"parameters without their effect", {6}, "Q", "Q", false, "Q-P"},
        {"nothing: the current cell's element gets the peg", {}, "", "", false, "P-P"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SelectShown(c.selected);
        EXPECT_EQ(NamesOfLevels(TL_ArrangeCommands::TopmostSelectedLevels(list)), c.topmost);
        EXPECT_EQ(NamesOfLevels(TL_ArrangeCommands::LevelsToDelete(list)), c.deleted);
        EXPECT_EQ(TL_ArrangeCommands::CanDelete(list), c.canDelete);
        // Each peg is named after its level with "-P" added, and there is one for each topmost
        // level, so A and C give "A-P C-P".
        std::string pegs;
        for (const TL_ParentPeg& peg : TL_ArrangeCommands::ParentPegs(list)) {
            if (!pegs.empty()) pegs += ' ';
            for (const char16_t ch : peg.name) pegs += static_cast<char>(ch);
        }
        EXPECT_EQ(pegs, c.pegs);
    }
}

TEST_F(ArrangeCommandsTest, APerformedMoveIsOneUndoStepThatGivesTheHierarchyBack) {
    UT_CommandHistory& history = *project.GetCommandHistory();
    SelectShown({3});
    // C goes from row 3 to row 1, ahead of A but still inside P, because the front is that of its
    // siblings and not of the whole list.
    ASSERT_TRUE(TL_ArrangeCommands::Perform(list, TL_ArrangeCommands::BringToFront(list)));
    EXPECT_EQ(ShownNames(), "P C A B D Clipping: E Q");
    EXPECT_EQ(history.GetUndoCount(), 1U);
    ASSERT_TRUE(history.Undo());
    // Undo works on the scene's order, so the rows are rebuilt here before they are read again.
    RebuildAll();
    EXPECT_EQ(ShownNames(), "P A B C D Clipping: E Q");
    ASSERT_TRUE(history.Redo());
    RebuildAll();
    EXPECT_EQ(ShownNames(), "P C A B D Clipping: E Q");
    // An empty move, which the commands return when there is nowhere to go, is refused and adds no
    // undo step.
    EXPECT_FALSE(TL_ArrangeCommands::Perform(list, std::nullopt));
    EXPECT_EQ(history.GetUndoCount(), 1U);
}

TEST_F(ArrangeCommandsTest, DetachingMovesOnlyTheTopmostSelectedRowsToTheTopLevel) {
    // Ids are taken before the move because rows shift: once B is detached, row 2 shows C.
    const std::int32_t p = list.GetRowLevelId(0), a = list.GetRowLevelId(1), b = list.GetRowLevelId(2);
    // Looks the index up afresh on each call, since a move changes the positions in the order. A
    // parent of -1 means the top level.
    const auto parentOf = [&](std::int32_t level) { return Order().GetParentIndex(Order().FindLevelIndex(level)); };
    SelectShown({2});
    ASSERT_TRUE(TL_ArrangeCommands::Detach(list));
    EXPECT_EQ(parentOf(b), -1);
    EXPECT_EQ(parentOf(a), Order().FindLevelIndex(p));
    EXPECT_EQ(ShownNames(), "P A C D Clipping: E Q B");  // last at the top level
    ASSERT_TRUE(project.GetCommandHistory()->Undo());
    EXPECT_EQ(parentOf(b), Order().FindLevelIndex(p));
    SelectShown({});
    EXPECT_FALSE(TL_ArrangeCommands::Detach(list));
    // The undo above emptied the undo stack, so a step added by the refused detach would show
    // here.
    EXPECT_EQ(project.GetCommandHistory()->GetUndoCount(), 0U);
}

}  // namespace arrange_commands_tests
