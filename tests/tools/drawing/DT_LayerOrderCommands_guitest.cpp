/*
 * Runs the arrange, group, ungroup and merge commands on small layer trees written as text and
 * compares the tree they leave with another text. Bars separate layers from back to front, the
 * names between them are strokes, and parentheses enclose a group, which may hold further groups.
 * A test builds a tree, selects strokes by name, runs a command and reads back the tree, the
 * selected layers and the undo history. The later tests cover text layers, a locked drawing and
 * the manager's own entry points.
 */
#include "tests/tools/drawing/LayerTreeTestSupport.h"

#include "tools/drawing/DT_ArrangeSelection.h"
#include "tools/drawing/DT_GroupSelection.h"

#include "platform/GUT_CmdUI.h"

#include <functional>

namespace {

using LayerCommand = std::function<void(DT_VectorToolContext&, const DT_DrawingSelection&)>;

// Shares the undo check among the commands. A test must have built its tree and made its selection
// before calling it, with nothing left in the undo history, because the count is compared with
// exactly 1.
class LayerOrderCommandsTest : public LayerTreeTest {
protected:
    // Runs the command on the live selection and checks that it made exactly one undo step
    // under the label, which gives the drawing's bytes back and redoes them.
    void RunAsOneStep(const LayerCommand& command, const char* labelKey) {
        const std::vector<std::uint8_t> before = BytesOf(Drawing());
        command(Context(), Selection());
        // A fatal failure here returns only from this helper; the calling test goes on with its
        // own checks.
        ASSERT_EQ(History().GetUndoCount(), 1U);
        EXPECT_EQ(History().GetUndoLabel(), ToolText(labelKey));
        const std::string after = Describe();
        ExpectUndoAndRedoRestore(Drawing(), before, BytesOf(Drawing()));
        // The tree is compared once more after undo and redo, so the caller finds the drawing as
        // the command left it.
        EXPECT_EQ(Describe(), after);
    }
};

// One row of the arrange table: the tree to build, the strokes to select, the command with its
// undo label, and the tree and selected layers expected. The names in selectedAfter are whole
// layers, so a group shows up there with all its members even if one stroke was picked.
struct ArrangeOrderCase {
    const char* name;
    const char* tree;
    std::vector<std::string> selected;
    LayerCommand command;
    const char* labelKey;
    const char* result;
    std::set<std::string> selectedAfter;
};

TEST_F(LayerOrderCommandsTest, ArrangeMovesSelectedContentIntoNewLayersAndGroupsWhole) {
    // In the case "parts of A and B up", A0 leaves A1 behind and goes above what is left of B, and
    // B0 goes above C0: A1 | B1 | A0 | C0 | B0. Each part moves one place from its own source
    // layer, so the two do not end up side by side. Where a layer is wholly selected, its emptied
    // source has to disappear.
    const std::vector<ArrangeOrderCase> cases = {
        {"part of B to the front", "A0 A1 | B0 B1 | C0", {"B0"}, DT_SendToFront, "IDS_DT_BRING_TO_FRONT",
         "A0 A1 | B1 | C0 | B0", {"B0"}},
        {"part of B to the back", "A0 A1 | B0 B1 | C0", {"B0"}, DT_SendToBack, "IDS_DT_SEND_TO_BACK",
         "B0 | A0 A1 | B1 | C0", {"B0"}},
        {"a grouped layer takes its group to the front", "A0 | (G0,G1) | B0", {"G0"}, DT_SendToFront,
         "IDS_DT_BRING_TO_FRONT", "A0 | B0 | (G0,G1)", {"G0", "G1"}},
        {"a group and part of A to the front", "(G0,G1) | A0 A1 | B0", {"G1", "A0"}, DT_SendToFront,
         "IDS_DT_BRING_TO_FRONT", "A1 | B0 | (G0,G1) | A0", {"G0", "G1", "A0"}},
        {"parts of A and B up", "A0 A1 | B0 B1 | C0", {"A0", "B0"}, DT_SendUpOneLayer, "IDS_DT_BRING_FORWARD",
         "A1 | B1 | A0 | C0 | B0", {"A0", "B0"}},
        {"parts of B and C down", "A0 | B0 B1 | C0 C1", {"B0", "C0"}, DT_SendDownOneLayer, "IDS_DT_SEND_BACKWARD",
         "B0 | A0 | C0 | B1 | C1", {"B0", "C0"}},
        {"a wholly selected layer moved up leaves no empty source", "A0 | B0 | C0", {"A0"}, DT_SendUpOneLayer,
         "IDS_DT_BRING_FORWARD", "B0 | A0 | C0", {"A0"}},
    };
    for (const ArrangeOrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one drawing and one selection, so both are emptied before the next tree
        // is built.
        ClearTree();
        Selection().Clear();
        Build(c.tree);
        Select(c.selected);
        RunAsOneStep(c.command, c.labelKey);
        EXPECT_EQ(Describe(), c.result);
        EXPECT_EQ(SelectedLayers(), c.selectedAfter);
    }
}

TEST_F(LayerOrderCommandsTest, GroupsStayWhereTheyAreWhenSentUpOrDown) {
    Build("A0 | (G0,G1) | B0");
    Select({"G0"});
    // Sending to the front or back carries a group along, but the one-layer moves leave it in
    // place. Selecting G0 still selects G1 as well, and neither call may record a step.
    DT_SendDownOneLayer(Context(), Selection());
    DT_SendUpOneLayer(Context(), Selection());
    EXPECT_EQ(Describe(), "A0 | (G0,G1) | B0");
    EXPECT_EQ(SelectedLayers(), (std::set<std::string>{"G0", "G1"}));
    EXPECT_EQ(History().GetUndoCount(), 0U) << "nothing changed, nothing recorded";
}

TEST_F(LayerOrderCommandsTest, NewLayersKeepTheirSourcesCodes) {
    // The code is set on the layer that holds B0, which is also B1's layer. When B1 moves to a new
    // layer at index 3, both the old and the new layer must carry 7.
    Build("A0 | B0 B1 | C0", {{"B0", 7}});
    Select({"B1"});
    DT_SendToFront(Context(), Selection());
    ASSERT_EQ(Describe(), "A0 | B0 | C0 | B1");
    EXPECT_EQ(LayerOf("B0")->GetAttribute(), 7);
    EXPECT_EQ(Drawing().GetLayerAt(3)->GetAttribute(), 7);
}

TEST_F(LayerOrderCommandsTest, SelectedTextLayersAreReplacedByCopiesAndOneUndoRestoresThem) {
    Build("A0 | B0");
    for (std::uint32_t i = 0; i < 3; ++i) (void)AddText(i);
    History().Clear();
    struct TextCase {
        LayerCommand command;
        const char* texts;
    };
    // The cases build on each other, since every round ends with a redo. From "abc", the front
    // gives "bca", the back "abc" again, one up "bac" and one down "abc".
    for (const TextCase& c : {TextCase{DT_SendToFront, "bca"}, TextCase{DT_SendToBack, "abc"},
                              TextCase{DT_SendUpOneLayer, "bac"}, TextCase{DT_SendDownOneLayer, "abc"}}) {
        Selection().Clear();
        // "a" is the first text, wherever it is now
        for (const GR_TextNode* node = Drawing().GetFirstTextNode(); node != nullptr; node = node->GetNextTextNode())
            if (node->GetTextLayer()->GetText()[0] == u'a') (void)Selection().SelectTextLayer(*node->GetTextLayer());
        const std::string texts = Texts();
        const std::vector<std::uint8_t> before = BytesOf(Drawing());
        // Steps pile up over the rounds, so each one is measured against the count before its
        // command.
        const std::size_t undoCount = History().GetUndoCount();
        c.command(Context(), Selection());
        EXPECT_EQ(History().GetUndoCount(), undoCount + 1);
        EXPECT_EQ(Texts(), c.texts);
        ASSERT_EQ(Selection().GetTextLayers().size(), 1U);
        // The selection must have moved on to the copy; the layer selected before the command has
        // been replaced.
        EXPECT_EQ(Selection().GetTextLayers()[0]->GetText()[0], u'a');
        const std::vector<std::uint8_t> after = BytesOf(Drawing());
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(BytesOf(Drawing()), before);
        EXPECT_EQ(Texts(), texts);
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(BytesOf(Drawing()), after);
    }
}

TEST_F(LayerOrderCommandsTest, GroupGathersTheSelectionAboveItsHighestItem) {
    Build("A0 A1 | B0");
    Select({"A0", "A1"});
    RunAsOneStep([](auto& context, const auto& selection) { (void)DT_GroupSelection(context, selection); },
                 "IDS_DT_GROUP_SELECTION");
    // Two strokes of one layer count as two items, yet they stay together in a single layer inside
    // the new group.
    EXPECT_EQ(Describe(), "(A0 A1) | B0");
    EXPECT_EQ(SelectedLayers(), std::set<std::string>{"A0 A1"});

    ClearTree();
    Selection().Clear();
    Build("A0 A1 | (G0,G1) | B0");
    Select({"A0", "G1"});
    EXPECT_TRUE(DT_GroupSelection(Context(), Selection()));
    // G1 brings its whole group, which is nested unchanged beside A0. The new group stands where
    // the highest item was, above A1, which was not selected and stays outside.
    EXPECT_EQ(Describe(), "A1 | (A0,(G0,G1)) | B0");
    EXPECT_EQ(SelectedLayers(), (std::set<std::string>{"A0", "G0", "G1"}));
}

TEST_F(LayerOrderCommandsTest, GroupNeedsTwoItems) {
    Build("A0 A1 | B0");
    Select({"A0"});
    // One stroke is a single item, so the call answers false and A0 is not even split from A1.
    EXPECT_FALSE(DT_GroupSelection(Context(), Selection()));
    EXPECT_EQ(Describe(), "A0 A1 | B0");
    EXPECT_EQ(History().GetUndoCount(), 0U);
}

TEST_F(LayerOrderCommandsTest, UngroupDissolvesOneLevelHighestGroupFirst) {
    Build("A0 | (L1,(L2),L4) | B0");
    Select({"L1"});
    RunAsOneStep(DT_UnGroupSelection, "IDS_DT_UNGROUP_SELECTION");
    // Only the outer group is dissolved: (L2) remains a group of its own, now at the top level.
    EXPECT_EQ(Describe(), "A0 | L1 | (L2) | L4 | B0");
    EXPECT_EQ(SelectedLayers(), (std::set<std::string>{"L1", "L2", "L4"}));

    ClearTree();
    Selection().Clear();
    Build("(X0,X1) | A0 | (Y0)");
    // Two groups are dissolved in one call, while A0, which is in no group, keeps its place and
    // stays selected.
    Select({"X0", "Y0", "A0"});
    DT_UnGroupSelection(Context(), Selection());
    EXPECT_EQ(Describe(), "X0 | X1 | A0 | Y0");
    EXPECT_EQ(SelectedLayers(), (std::set<std::string>{"X0", "X1", "A0", "Y0"}));

    History().Clear();
    Selection().Clear();
    Select({"A0"});
    DT_UnGroupSelection(Context(), Selection());
    EXPECT_EQ(History().GetUndoCount(), 0U) << "no grouped layer";
}

TEST_F(LayerOrderCommandsTest, MergeToOneLayerGoesAboveTheHighestItemWithTheCommonCode) {
    Build("A0 A1 | B0 | C0 C1", {{"A0", 4}, {"C0", 4}});
    Select({"A0", "C1"});
    RunAsOneStep(DT_MergeXLayersTo1, "IDS_DT_MERGE_X_1");
    EXPECT_EQ(Describe(), "A1 | B0 | C0 | A0 C1");
    EXPECT_EQ(SelectedLayers(), std::set<std::string>{"A0 C1"});
    // Both source layers carry 4, so the merged layer does too. In the next tree the codes are 4
    // and 5, and without a common value the result is 0.
    EXPECT_EQ(Drawing().GetLayerAt(3)->GetAttribute(), 4);

    ClearTree();
    Selection().Clear();
    Build("A0 | B0 | (G0,G1) | C0", {{"A0", 4}, {"G0", 5}});
    Select({"A0", "G0"});
    DT_MergeXLayersTo1(Context(), Selection());
    // The highest item lies inside a group, but the merged layer must not become a member of it.
    // The group has lost all its strokes and is gone.
    EXPECT_EQ(Describe(), "B0 | A0 G0 G1 | C0") << "directly above the group, outside it";
    EXPECT_EQ(Drawing().GetLayerAt(1)->GetAttribute(), 0);
}

TEST_F(LayerOrderCommandsTest, MergeToNLayersPutsItsLayersOnTop) {
    Build("A0 | B0 | (G0) | C0");
    Select({"A0", "B0"});
    RunAsOneStep(DT_MergeXLayersToN, "IDS_DT_MERGE_X_N");
    const std::string result = Describe();
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // untouched layers come first, at the back, in their old order.
    ASSERT_EQ(result.rfind("(G0) | C0 | ", 0), 0U) << result;
    std::set<std::string> merged;
    for (const std::string& layer : SelectedLayers()) merged.insert(layer);
    EXPECT_FALSE(merged.empty());
    // How the strokes are divided among the new layers is left open; it is enough that A0 and B0
    // are both found somewhere in the selected ones.
    std::string strokes;
    for (const std::string& layer : merged) strokes += layer + " ";
    EXPECT_NE(strokes.find("A0"), std::string::npos);
    EXPECT_NE(strokes.find("B0"), std::string::npos);
}

TEST_F(LayerOrderCommandsTest, TextsAloneMergeNothing) {
    Build("A0");
    (void)Selection().SelectTextLayer(*AddText(0));
    History().Clear();
    DT_MergeXLayersTo1(Context(), Selection());
    DT_MergeXLayersToN(Context(), Selection());
    EXPECT_EQ(History().GetUndoCount(), 0U);
    EXPECT_EQ(Describe(), "A0");
}

TEST_F(LayerOrderCommandsTest, ALockedDrawingIsLeftAloneAndTheMenuEntriesAreOff) {
    Build("A0 A1 | (G0,G1) | B0");
    Select({"A0", "A1", "G0"});
    // Gives every update handler a fresh command state and returns what it left in the enabled
    // flag, so one query cannot affect the next.
    const auto enabled = [&](void (DT_DrawingToolManager::*update)(GUT_CmdUI*)) {
        GUT_CmdUI ui;
        (manager.get()->*update)(&ui);
        return ui.enabled;
    };
    // These entries must be on before the lock is set; otherwise the checks at the end could pass
    // for some other reason than the lock.
    EXPECT_TRUE(enabled(&DT_DrawingToolManager::OnUpdateGroupSelection));
    EXPECT_TRUE(enabled(&DT_DrawingToolManager::OnUpdateUnGroupSelection));
    EXPECT_TRUE(enabled(&DT_DrawingToolManager::OnUpdateMergeXLayersTo1));
    manager->GetCurrentDrawing()->SetLocked(true);
    const std::vector<std::uint8_t> before = BytesOf(Drawing());
    // All eight operations are called directly, past the menu state, so each has to respect the
    // lock by itself. The two manager commands after them must do the same.
    for (const LayerCommand& command :
         std::vector<LayerCommand>{DT_SendToFront, DT_SendToBack, DT_SendUpOneLayer, DT_SendDownOneLayer,
                              [](auto& context, const auto& selection) { (void)DT_GroupSelection(context, selection); },
                              DT_UnGroupSelection, DT_MergeXLayersTo1, DT_MergeXLayersToN})
        command(Context(), Selection());
    manager->OnGroupSelection();
    manager->OnUnGroupSelection();
    EXPECT_EQ(BytesOf(Drawing()), before);
    EXPECT_EQ(History().GetUndoCount(), 0U);
    for (auto update : {&DT_DrawingToolManager::OnUpdateGroupSelection, &DT_DrawingToolManager::OnUpdateUnGroupSelection,
                        &DT_DrawingToolManager::OnUpdateMergeXLayersTo1, &DT_DrawingToolManager::OnUpdateMergeXLayersToN,
                        &DT_DrawingToolManager::OnUpdateSendToFront})
        EXPECT_FALSE(enabled(update));
}

// Each step starts from the tree the one before it left. Ungrouping needs no new selection because
// grouping leaves the new group selected. The last merge takes A1 and B0 and lands in B0's place,
// below A0.
TEST_F(LayerOrderCommandsTest, TheManagersCommandsReachTheOperations) {
    Build("A0 A1 | B0");
    Select({"A0", "A1"});
    manager->OnGroupSelection();
    EXPECT_EQ(Describe(), "(A0 A1) | B0");
    manager->OnUnGroupSelection();
    EXPECT_EQ(Describe(), "A0 A1 | B0");
    Selection().Clear();
    Select({"A0"});
    manager->OnSendToFront();
    EXPECT_EQ(Describe(), "A1 | B0 | A0");
    Selection().Clear();
    Select({"A1", "B0"});
    manager->OnMergeXLayersTo1();
    EXPECT_EQ(Describe(), "A1 B0 | A0");
}

}  // namespace
