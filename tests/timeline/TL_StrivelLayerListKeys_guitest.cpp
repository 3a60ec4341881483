// The layer list's key and peg edits and its element edits: which channels a keyframe keys
// under each scene-planning tool, colour-transform keys, constant Z, locking, keys kept by a
// saved project, showing and hiding, arranging, parent pegs and the element limit.
#include "tests/timeline/LayerListSupport.h"
#include "tests/timeline/TimelineTestResources.h"

#include "timeline/TL_ArrangeCommands.h"
#include "timeline/TL_LayerKinds.h"
#include "timeline/TL_ElementCommands.h"
#include "timeline/TL_KeyCommands.h"

#include "sceneplanning/SP_ScenePlanningToolManager.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/DB_ProjectSaveLoad.h"
#include "scene/FX_ColorTransform.h"

#include "functions/C3DFunction.h"
#include "functions/C3DFunctionPoint.h"
#include "functions/CCatmullCurve.h"
#include "functions/CFunctionBase.h"

#include "platform/UT_CommandHistory.h"

#include <gtest/gtest.h>

#include <string>

namespace layer_list_keys_tests {

// Place takes entries of an id, a colon and a nesting depth, separated by blanks. "7:1 9:2" would
// put level 9 under the peg 7.
std::string Id(const AS_DopeSheetLevelObj& level) { return std::to_string(level.GetId()); }

// Which channels have a key at a frame relative to the peg's start: "P" position, "R"
// rotation, "S" both scales, "K" skew.
std::string KeyedChannels(const AS_PegLevelBase& peg, double frame) {
    // The letters are appended in the fixed order P, R, S, K, so callers can compare the whole
    // string. A channel whose function is null counts as not keyed, and a peg without any key at
    // the frame gives an empty string.
    std::string keyed;
    const C3DFunction* path = peg.GetMotionPath();
    if (path != nullptr) {
        // -1 means that no point lies at the frame and must be ruled out before GetPoint. A point
        // that exists without being a key frame does not count either.
        const std::int16_t at = path->FindPointAtFrame(frame);
        if (at != -1 && path->GetPoint(at)->IsKeyFrame()) keyed += 'P';
    }
    if (peg.GetRotation() != nullptr && peg.GetRotation()->IsKeyFrame(frame)) keyed += 'R';
    // Both axes must be keyed for the S; a key on the X scale alone leaves the letter out.
    if (peg.GetScaleX() != nullptr && peg.GetScaleX()->IsKeyFrame(frame) && peg.GetScaleY()->IsKeyFrame(frame))
        keyed += 'S';
    if (peg.GetSkew() != nullptr && peg.GetSkew()->IsKeyFrame(frame)) keyed += 'K';
    return keyed;
}

// Adds to the layer list fixture the English string tables, copied below root, and short ways to
// select rows, choose the current cell and read visibility. root is a member, so it already exists
// when the constructor body copies into it.
class KeysTest : public LayerListTest {
protected:
    KeysTest() {
        CopyTimelineResources(root, {"English.lproj/TL_Strings.strings", "English.lproj/DS_Strings.strings",
                                     "English.lproj/GUT_Strings.strings"});
    }
    // Selects rows by their position in the list and makes the first one given the current row. It
    // sets only the list's selection; a test that also needs a frame calls MakeCurrent before it.
    void SelectShown(std::initializer_list<std::int32_t> positions) {
        TL_Selection selection;
        for (const std::int32_t position : positions) selection.AddRow(position);
        // An empty list has no first element to read, so the current row then stays as a new
        // TL_Selection has it.
        if (positions.size() > 0) selection.SetCurrentRow(*positions.begin());
        list.SetSelection(selection);
    }
    // The frame is a frame of the scene, not one counted from the level's start. The column is
    // looked up in the order at the time of the call, so the level must have been placed before.
    void MakeCurrent(const AS_DopeSheetLevelObj& level, std::int32_t frame) {
        cell.SetCurrentCell(frame, 1, Order().FindLevelIndex(level.GetId()));
        cell.SelectCurrentCell();
    }
    [[nodiscard]] UT_CommandHistory& History() { return *project.GetCommandHistory(); }
    // Gives one mark for each entry of the scene's order, pegs included: "-v" is a hidden first
    // entry and a shown second one. It reads the order and not the rows, so it needs no rebuild
    // after a command.
    [[nodiscard]] std::string ShownVisibility() const {
        std::string marks;
        for (std::int32_t i = 0; i < Order().GetCount(); ++i) marks += Order().IsVisibleAt(i) ? 'v' : '-';
        return marks;
    }

    ResourceTestRoot root;
};

TEST_F(KeysTest, TheCurrentScenePlanningToolDecidesWhichChannelsAKeyframeKeys) {
    // Tools 5, 4, 6 and 7 each narrow the key to one channel group, while 8 and 0 key all four.
    // The expected strings use the letter order of KeyedChannels.
    const struct {
        std::int32_t tool;
        const char* keyed;
    } cases[] = {{5, "S"}, {4, "R"}, {6, "K"}, {7, "P"}, {8, "PRSK"}, {0, "PRSK"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        // Each pass makes its own peg, so keys left by an earlier tool can't be mistaken for keys
        // of this one.
        AS_PegLevelObj& peg = Peg(u"P", 0, 24);
        Place(Id(peg) + ":1");
        AttachAndBuild();
        SP_ScenePlanningToolManager tools;
        tools.SetCurrentToolId(c.tool);
        list.SetKeyframeOptions(&tools);
        MakeCurrent(peg, 12);
        // Emptied so that the count of 1 below covers the keyframe command alone, however many
        // channels it keyed.
        History().Clear();
        TL_KeyCommands::AddKeyframe(list);
        EXPECT_EQ(KeyedChannels(peg, 12), c.keyed);
        EXPECT_EQ(History().GetUndoCount(), 1U);
        EXPECT_EQ(History().GetUndoLabel(), u"Add Keyframe");
        // Undo must take back each channel the tool keyed, and redo must bring back the same set
        // and no more.
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(KeyedChannels(peg, 12), "");
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(KeyedChannels(peg, 12), c.keyed);
        // tools ends with this pass while the list lives on in the fixture, so the list has to let
        // go of the pointer here.
        list.SetKeyframeOptions(nullptr);
    }
}

TEST_F(KeysTest, WithoutToolsAKeyframeKeysEveryChannelAndRemovingItIsOneStep) {
    AS_PegLevelObj& a = Peg(u"A", 0, 24);
    AS_PegLevelObj& b = Peg(u"B", 0, 24);
    Place(Id(a) + ":1 " + Id(b) + ":1");
    AttachAndBuild();
    // The order matters: this call gives the command its frame, 6, and SelectShown then sets the
    // two rows it works on.
    MakeCurrent(a, 6);
    SelectShown({0, 1});
    TL_KeyCommands::AddKeyframe(list);
    EXPECT_EQ(KeyedChannels(a, 6), "PRSK");
    EXPECT_EQ(KeyedChannels(b, 6), "PRSK");
    // Two pegs with four channel groups each still make a single undo step.
    EXPECT_EQ(History().GetUndoCount(), 1U);
    TL_KeyCommands::RemoveKeyframe(list);
    EXPECT_EQ(KeyedChannels(a, 6), "");
    EXPECT_EQ(KeyedChannels(b, 6), "");
    EXPECT_EQ(History().GetUndoLabel(), u"Remove Keyframe");
    // Only the removal is undone. The keys come back because the step that added them is still in
    // effect.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(KeyedChannels(b, 6), "PRSK");
    // The selection is kept.
    EXPECT_TRUE(list.GetRowSelection().ContainsRow(0));
    EXPECT_TRUE(list.GetRowSelection().ContainsRow(1));
}

TEST_F(KeysTest, UniformAndConstantIntervalEditTheKeysAtTheCurrentFrame) {
    AS_PegLevelObj& peg = Peg(u"P", 0, 24);
    Place(Id(peg) + ":1");
    AttachAndBuild();
    MakeCurrent(peg, 8);
    TL_KeyCommands::AddKeyframe(list);
    History().Clear();
    TL_KeyCommands::SetConstantInterval(list, true);
    // The segment that holds frame 8 starts at the key just added there. The pointer is checked
    // first because the next line reads through it.
    ASSERT_NE(peg.GetRotation()->FindSegmentStartKey(8), nullptr);
    EXPECT_TRUE(peg.GetRotation()->FindSegmentStartKey(8)->IsHold());
    EXPECT_EQ(History().GetUndoCount(), 1U);
    ASSERT_TRUE(History().Undo());
    // The key is looked up again after the undo instead of being kept in a variable, so the check
    // does not depend on the key object surviving the undo.
    EXPECT_FALSE(peg.GetRotation()->FindSegmentStartKey(8)->IsHold());
    TL_KeyCommands::UniformKeyframe(list, true, true);
    EXPECT_EQ(History().GetUndoLabel(), u"Uniform Keyframe");
}

TEST_F(KeysTest, AColourTransformKeyIsPlacedRelativeToTheEffectStartAndNotPastItsEnd) {
    auto created = AS_EffectLevel::Create(u"Tint", scene->NewLevelId(),
                                          FX_Factory::Instance().Create(FX_Factory::kColorTransformCode));
    // The reference is taken before the move. Ownership passes to the scene, but the effect itself
    // stays where it is, so tint remains usable afterwards.
    AS_EffectLevel& tint = *created;
    ASSERT_TRUE(scene->AddLevel(std::move(created)));
    tint.SetStartFrame(5);
    Place(Id(tint) + ":1");
    AttachAndBuild();
    auto* transform = dynamic_cast<FX_ColorTransform*>(tint.GetEffect());
    ASSERT_NE(transform, nullptr);
    // The last frame inside the effect. last + 1 is therefore the first frame outside, the closest
    // one at which a key must be refused.
    const std::int32_t last = tint.GetStartFrame() + tint.GetFrameCount() - 1;

    MakeCurrent(tint, last + 1);
    TL_KeyCommands::AddKeyframe(list);
    // A refused key leaves no empty step in the history.
    EXPECT_TRUE(History().IsUndoEmpty());

    MakeCurrent(tint, 8);
    TL_KeyCommands::AddKeyframe(list);
    EXPECT_EQ(History().GetUndoCount(), 1U);
    // The effect starts at 5, so scene frame 8 is stored as 8 - 5 = 3. The check at 8.0 rules out
    // that the scene frame itself was stored.
    EXPECT_TRUE(transform->IsKeyFrame(3.0));
    EXPECT_FALSE(transform->IsKeyFrame(8.0));
}

TEST_F(KeysTest, ConstantZFromAFirstPegWithTheOptionOnTurnsItOffOnEverySelectedPeg) {
    AS_PegLevelObj& a = Peg(u"A", 0, 10);
    AS_PegLevelObj& b = Peg(u"B", 0, 10);
    // The option belongs to the curve class, so the motion paths are cast to it; a path of another
    // class would give null and stop the test here.
    auto* first = dynamic_cast<CCatmullCurve*>(a.GetMotionPath());
    auto* second = dynamic_cast<CCatmullCurve*>(b.GetMotionPath());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Both paths start with the option on. The first peg's state decides the direction, so one
    // toggle has to switch both off.
    first->SetConstantZ(true);
    second->SetConstantZ(true);
    Place(Id(a) + ":1 " + Id(b) + ":1");
    AttachAndBuild();
    SelectShown({0, 1});
    TL_KeyCommands::ToggleConstantZ(list, true);
    // The paths are fetched again from the pegs instead of reusing first and second, so the checks
    // hold whether the command edits a path in place or puts another in its place.
    EXPECT_FALSE(dynamic_cast<CCatmullCurve*>(a.GetMotionPath())->GetOptionFlag());
    EXPECT_FALSE(dynamic_cast<CCatmullCurve*>(b.GetMotionPath())->GetOptionFlag());
    EXPECT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), u"Set Constant Z");
    ASSERT_TRUE(History().Undo());
    EXPECT_TRUE(dynamic_cast<CCatmullCurve*>(b.GetMotionPath())->GetOptionFlag());
}

TEST_F(KeysTest, LockingMarksLevelsAndRowsWithoutAnUndoStep) {
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "AA");
    Place(Id(a) + ":1");
    AttachAndBuild();
    SelectShown({0});
    TL_KeyCommands::LockSelected(list);
    EXPECT_TRUE(a.IsLocked());
    // The row carries the lock as well as the level, and it does so here without a rebuild.
    EXPECT_TRUE(list.GetLayer(0)->IsLocked());
    EXPECT_TRUE(History().IsUndoEmpty());
    TL_KeyCommands::UnlockSelected(list);
    EXPECT_FALSE(a.IsLocked());
    EXPECT_TRUE(History().IsUndoEmpty());
}

TEST_F(KeysTest, KeysAtThreeFramesSurviveASavedAndReopenedProject) {
    AS_PegLevelObj& peg = Peg(u"Arm", 0, 24);
    Place(Id(peg) + ":1");
    AttachAndBuild();
    // The first, a middle and the last frame of a peg that covers frames 0 to 23, so both ends of
    // its range are tried.
    for (const std::int32_t frame : {0, 12, 23}) {
        MakeCurrent(peg, frame);
        TL_KeyCommands::AddKeyframe(list);
    }
    // Gives the middle key a value of its own, so that the reopened project is checked for key
    // values and not just for key positions.
    ASSERT_TRUE(peg.GetRotation()->SetKeyValue(peg.GetRotation()->GetKeyIndexAt(12), 30.0));
    const double rotation12 = peg.GetRotationAt(12);
    // The list leaves the project and the cell first, so it takes no part in the saving.
    list.Attach(nullptr, nullptr, false);
    ASSERT_TRUE(DB_SaveProject(Folder("saved"), project));

    // A second project object, so what is checked below can only come from the saved files.
    CAnimationSetObj opened;
    ASSERT_TRUE(DB_OpenProject(Folder("saved/project.zvp"), opened));
    CDopeSheetObj* reopenedScene = opened.GetSceneOrder().front();
    auto* reopened = dynamic_cast<AS_PegLevelObj*>(reopenedScene->FindLevelByName(u"Arm"));
    // Null here means either that no level has the name or that it came back as something other
    // than a peg.
    ASSERT_NE(reopened, nullptr);
    for (const double frame : {0.0, 12.0, 23.0}) EXPECT_EQ(KeyedChannels(*reopened, frame), "PRSK") << frame;
    EXPECT_DOUBLE_EQ(reopened->GetRotationAt(12), rotation12);
    // The comparison above shows that saving changed nothing; this one shows that the value was
    // the 30 set before, and not two equal wrong values.
    EXPECT_DOUBLE_EQ(reopened->GetRotationAt(12), 30.0);
}

// ---- Element edits.

TEST_F(KeysTest, ShowingASelectionWithAHiddenDrawingLeavesHiddenPegsHiddenAsOneStep) {
    AS_PegLevelObj& peg = Peg(u"P", 0, 10);
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "AA");
    Place(Id(peg) + ":1 " + Id(a) + ":1");
    // Both entries are hidden straight in the order before the rows are built, so the history
    // holds nothing but the command's own step.
    Order().SetVisibleAt(0, false);
    Order().SetVisibleAt(1, false);
    AttachAndBuild();
    SelectShown({0, 1});
    TL_ElementCommands::ShowHideSelected(list);
    // The selection contains a hidden drawing, so the press shows: the drawing at entry 1 turns to
    // v, while the selected peg at entry 0 keeps its mark.
    EXPECT_EQ(ShownVisibility(), "-v");
    EXPECT_EQ(History().GetUndoCount(), 1U);
    // All shown but the peg (hidden): the next press hides both, pegs included.
    TL_ElementCommands::ShowHideSelected(list);
    EXPECT_EQ(ShownVisibility(), "--");
    // Takes back the second press only, which returns to the state after the first one.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(ShownVisibility(), "-v");
}

TEST_F(KeysTest, ShowAllNeverTouchesPegsHideAllHidesThemAndHideAllOthersIsOneStep) {
    AS_PegLevelObj& peg = Peg(u"P", 0, 10);
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "AA");
    AS_VectorGraphicLevelObj& b = Drawing(u"B", 0, "BB");
    Place(Id(peg) + ":1 " + Id(a) + ":1 " + Id(b) + ":1");
    Order().SetVisibleAt(0, false);
    Order().SetVisibleAt(1, false);
    AttachAndBuild();
    TL_ElementCommands::ShowAll(list, true);
    // Only A changes from the starting "--v". The peg was hidden and stays so, and B was shown
    // already.
    EXPECT_EQ(ShownVisibility(), "-vv");
    TL_ElementCommands::ShowAll(list, false);
    EXPECT_EQ(ShownVisibility(), "---");
    TL_ElementCommands::ShowAll(list, true);
    // The rows are brought up to date before one of them is selected by position.
    RebuildAll();
    SelectShown({1});
    History().Clear();
    TL_ElementCommands::ShowAllOthers(list, false);
    // The selected A keeps its mark and B is hidden. The peg was hidden before, so undo gives
    // "-vv" and not "vvv".
    EXPECT_EQ(ShownVisibility(), "-v-");
    EXPECT_EQ(History().GetUndoCount(), 1U);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(ShownVisibility(), "-vv");
}

TEST_F(KeysTest, BringingAThirdChildToFrontPutsItFirstUnderTheSamePeg) {
    AS_PegLevelObj& peg = Peg(u"P", 0, 10);
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "A");
    AS_VectorGraphicLevelObj& b = Drawing(u"B", 0, "B");
    AS_VectorGraphicLevelObj& c = Drawing(u"C", 0, "C");
    Place(Id(peg) + ":1 " + Id(a) + ":2 " + Id(b) + ":2 " + Id(c) + ":2");
    AttachAndBuild();
    SelectShown({3});
    (void)TL_ArrangeCommands::Perform(list, TL_ArrangeCommands::BringToFront(list));
    // The front is the first place among the siblings and not the top of the list: P stays ahead
    // of its children.
    EXPECT_EQ(ShownNames(), "P C A B");
    // Indexes shift when an entry moves, so both levels are looked up again by id.
    EXPECT_EQ(Order().GetParentIndex(Order().FindLevelIndex(c.GetId())), Order().FindLevelIndex(peg.GetId()));
    EXPECT_EQ(History().GetUndoCount(), 1U);
}

TEST_F(KeysTest, DetachingAPegWithOneOfItsChildrenMovesOnlyThePeg) {
    AS_PegLevelObj& outer = Peg(u"O", 0, 10);
    AS_PegLevelObj& peg = Peg(u"P", 0, 10);
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "A");
    Place(Id(outer) + ":1 " + Id(peg) + ":2 " + Id(a) + ":3");
    AttachAndBuild();
    // Row 1 is P and row 2 its child A. Both are selected, yet only P may be detached.
    SelectShown({1, 2});
    (void)TL_ArrangeCommands::Detach(list);
    // -1 is the parent index of an entry at the top level. A keeps P as its parent, so the pair
    // moves out together.
    EXPECT_EQ(Order().GetParentIndex(Order().FindLevelIndex(peg.GetId())), -1);
    EXPECT_EQ(Order().GetParentIndex(Order().FindLevelIndex(a.GetId())), Order().FindLevelIndex(peg.GetId()));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Order().GetParentIndex(Order().FindLevelIndex(peg.GetId())), Order().FindLevelIndex(outer.GetId()));
}

TEST_F(KeysTest, AParentPegTakesTheElementsPlaceUnderAUniqueName) {
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "AA");
    // This peg is in the scene but not in the order, so it gets no row; its name is taken all the
    // same and the new parent must get another.
    Peg(u"A-P", 0, 10);
    Place(Id(a) + ":1");
    AttachAndBuild();
    SelectShown({0});
    (void)TL_ArrangeCommands::AddParentPegs(list);
    // The new peg enters the order before the drawing and shifts it, so the index is looked up
    // after the command.
    const std::int32_t entry = Order().FindLevelIndex(a.GetId());
    const std::int32_t parent = Order().GetParentIndex(entry);
    // Without a parent the index would be -1, which must not reach GetLevelAt.
    ASSERT_GE(parent, 0);
    const AS_DopeSheetLevelObj* created = Order().GetLevelAt(parent);
    EXPECT_EQ(created->GetKind(), AS_DopeSheetLevelObj::kPeg);
    EXPECT_NE(created->GetName(), u"A-P");
    EXPECT_EQ(History().GetUndoCount(), 1U);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Order().GetParentIndex(Order().FindLevelIndex(a.GetId())), -1);
}

TEST_F(KeysTest, AddingElementsStopsAtTheElementLimit) {
    // Lowers the limit to 2, so that it is reached with a few levels instead of the default 10000.
    class SmallLimitList : public TL_StrivelLayerList {
    public:
        [[nodiscard]] std::int32_t GetMaxElements() const override { return 2; }
    } limited;
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "A");
    Place(Id(a) + ":1");
    limited.Attach(&project, &cell, false);
    TL_ElementCommands::AddElements(limited, 5, u"New", TL_ElementType::kDrawing, 10);
    // Five are asked for, but with one element present and a limit of 2 just one is added.
    EXPECT_EQ(Order().GetCount(), 2);
    TL_ElementCommands::AddElements(limited, 1, u"More", TL_ElementType::kDrawing, 10);
    EXPECT_EQ(Order().GetCount(), 2);
    // The second call adds nothing and leaves no step, so the count is still that of the first.
    EXPECT_EQ(History().GetUndoCount(), 1U);
    // limited ends with this test, before the project and the cell of the fixture, so it leaves
    // both first.
    limited.Attach(nullptr, nullptr, false);
}

TEST_F(KeysTest, AClassWithoutATitleKeyRenamesUnderAnEmptyTitle) {
    AS_ParamGroupLevel& group = Parameters(u"G");
    // Null stands for "no title key"; a caller has to allow for it before using the text.
    EXPECT_EQ(TL_ElementCommands::RenameTitleKey(group), nullptr);
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "A");
    EXPECT_STREQ(TL_ElementCommands::RenameTitleKey(a), "IDS_TL_RENAME_DRAWING_ELEMENT");
}

TEST_F(KeysTest, AMediaTypeInAMediaObjectsSceneIsRefused) {
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "A");
    Place(Id(a) + ":1");
    AttachAndBuild();
    project.SetCurrentScene(scene, CAnimationSetObj::kMediaSceneKind);
    TL_ElementCommands::AddElement(list, TL_ElementType::kMedia);
    // The count is still that of the one drawing placed: the refusal adds no entry to the order.
    EXPECT_EQ(Order().GetCount(), 1);
}

}  // namespace layer_list_keys_tests
