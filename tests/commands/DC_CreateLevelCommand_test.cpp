/*
 * Exercises the commands that create levels, levels with a new parent, and effects, along with the
 * DC_CreateLevels function beneath them. The tests place an anchor level, predict the id of the
 * level to come, run the command at the anchor's column and then check names, order, parents and
 * notifications. Undo has to restore the composition order and redo has to bring the same ids
 * back. Column indices shift as levels are added or nested, so they are looked up again where they
 * are needed.
 */
#include "tests/commands/CommandTestSupport.h"

#include "commands/DC_CreateLevelCommand.h"

#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/FX_Factory.h"

#include "platform/UT_MessageHandlerScope.h"

#include "tests/support/MessageRecorder.h"

namespace {

using Codes = std::vector<std::pair<std::int32_t, std::int32_t>>;
constexpr std::int32_t kEntries = AS_CellIterator::kGlobalViewKind;  // view index = entry index

// Small lookups by level id in scene 1. They read the composition order afresh at each call, so a
// result is good only until the order changes.
class CreateLevelTest : public CommandTest {
protected:
    [[nodiscard]] AS_ViewPosition Column(std::int32_t levelId) const { return {kEntries, Order(1).FindLevelIndex(levelId)}; }
    // Gives -1 for a level that is not in the order, which is how the tests recognise an undone
    // creation.
    [[nodiscard]] std::int32_t Index(std::int32_t levelId) const { return Order(1).FindLevelIndex(levelId); }
    [[nodiscard]] std::int32_t ParentOf(std::int32_t levelId) const { return Order(1).GetParentIndexOfLevel(levelId); }
    [[nodiscard]] UT_String Name(std::int32_t levelId) const { return Scene(1).GetLevel(levelId)->GetName(); }
    [[nodiscard]] std::int32_t NextId() const { return Scene(1).NewLevelId() + 1; }  // takes one id itself
};

// Ink is taken, and INK 2 blocks Ink 2 because case does not count. Ink 3 belongs to a removed
// level and is free, so the two new levels become Ink 3 and Ink 4.
TEST_F(CreateLevelTest, TwoLevelsTakeTheNextFreeNamesAndStandInFrontOfTheAnchorInOrder) {
    (void)AddVectorLevel(1, u"Ink");
    (void)AddVectorLevel(1, u"INK 2");
    Scene(1).RemoveLevel(AddVectorLevel(1, u"Ink 3"), true);  // removed names are free again
    const std::int32_t anchor = AddVectorLevel(1, u"Anchor");
    (void)AddVectorLevel(1, u"Top");
    // Read after the setup levels are in, since each of them takes an id of its own.
    const std::int32_t first = NextId();
    const std::vector<std::uint8_t> before = OrderBytes(Order(1));
    UpdateRecorder recorder(*project->GetNotifProxy());

    DC_CreateLevelCommand create(project.get(), true, 2, u"Ink", kDC_VectorLevelKind, Column(anchor), 0, 1);
    ASSERT_TRUE(History().Execute(create, u"create"));
    const std::int32_t second = first + 1;
    EXPECT_EQ(Name(first), u"Ink 3");
    EXPECT_EQ(Name(second), u"Ink 4");
    EXPECT_EQ(Index(first) + 1, Index(second));
    EXPECT_EQ(Index(second) + 1, Index(anchor));
    // Two levels, but one record that lists both, with their content ids in the same order.
    ASSERT_EQ(recorder.Codes(), (Codes{{1, 15}}));
    EXPECT_EQ(recorder.seen[0].levelIds, (std::vector<std::int32_t>{first, second}));
    EXPECT_EQ(recorder.seen[0].contentIds, (std::vector<std::int32_t>{Scene(1).GetLevel(first)->GetCommonId(),
                                                                      Scene(1).GetLevel(second)->GetCommonId()}));
    const AS_CellRef cell = AS_CellIteratorObservable::GetGlobal().GetCurrentCell();
    EXPECT_EQ(cell.frame, 0);
    // The current cell goes to the first of the new levels, at the frame given to the command.
    EXPECT_EQ(cell.column, Index(first));

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Index(first), -1);
    EXPECT_EQ(Index(second), -1);
    EXPECT_EQ(OrderBytes(Order(1)), before);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(Index(second) + 1, Index(anchor));
    EXPECT_EQ(Name(second), u"Ink 4");
}

TEST_F(CreateLevelTest, EveryKindMakesItsLevelUnderANewIdAndOtherKindsNothing) {
    // Set before the loop because a new camera level takes its width and height from the scene.
    Scene(1).SetCameraSize(800, 600);
    const std::int32_t anchor = AddVectorLevel(1, u"Anchor");
    struct Case {
        std::int32_t kind;
        std::int32_t levelKind;  // -1: nothing is created
    };
    // Kinds 0 to 5 map to a level kind. 6 and -1 lie just outside that range at either end and
    // must create nothing.
    for (const Case c : {Case{0, AS_DopeSheetLevelObj::kVectorDrawing}, Case{1, AS_DopeSheetLevelObj::kBitmapDrawing},
                         Case{2, AS_DopeSheetLevelObj::kSound}, Case{3, AS_DopeSheetLevelObj::kPeg},
                         Case{4, AS_DopeSheetLevelObj::kCamera}, Case{5, AS_DopeSheetLevelObj::kMediaLink},
                         Case{6, -1}, Case{-1, -1}}) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        // Asked anew in each round, because both this call and the creation use up ids.
        const std::int32_t id = NextId();
        const std::int32_t levels = Scene(1).GetLevelCount();
        DC_CreateLevelCommand create(project.get(), false, 1, u"New", c.kind, Column(anchor), 5, 1);
        const bool done = History().Execute(create, u"create");
        if (c.levelKind == -1) {
            EXPECT_FALSE(done);
            EXPECT_EQ(Scene(1).GetLevelCount(), levels);
            continue;
        }
        ASSERT_TRUE(done);
        ASSERT_NE(Scene(1).GetLevel(id), nullptr);
        EXPECT_EQ(Scene(1).GetLevel(id)->GetKind(), c.levelKind);
        // A peg is the one kind here that starts out hidden in the order.
        EXPECT_EQ(Order(1).IsVisibleAt(Index(id)), c.kind != kDC_PegLevelKind);
        if (c.kind == kDC_CameraLevelKind) {
            const auto& camera = dynamic_cast<const AS_CameraLevelObj&>(*Scene(1).GetLevel(id));
            EXPECT_EQ(camera.GetWidth(), 800);
            EXPECT_EQ(camera.GetHeight(), 600);
        }
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(Index(id), -1);
        ASSERT_TRUE(History().Redo());
        // The redone level is found under the id it had before the undo.
        EXPECT_EQ(Scene(1).GetLevel(id)->GetKind(), c.levelKind);
    }
}

TEST_F(CreateLevelTest, SoundLevelsStayInFrontAndMoveTheCurrentCellEvenWithoutNotice) {
    const std::int32_t anchor = AddVectorLevel(1, u"Anchor");
    (void)AddVectorLevel(1, u"Top");
    const std::int32_t id = NextId();
    DC_CreateLevelCommand create(project.get(), false, 1, u"Voice", kDC_SoundLevelKind, Column(anchor), 0, 1);
    ASSERT_TRUE(History().Execute(create, u"create"));
    // The command was given the anchor's column, but a sound level goes to the front of the order
    // regardless.
    EXPECT_EQ(Index(id), 0);
    // The notify flag is false, so the move of the current cell does not depend on it.
    EXPECT_EQ(AS_CellIteratorObservable::GetGlobal().GetCurrentCell().column, 0);
}

TEST_F(CreateLevelTest, AnEmptyNameIsRefusedWithAMessage) {
    MessageRecorder messages;
    // Sends messages to the recorder while the scope lives, so the test can count and read them.
    const UT_MessageHandlerScope scope(&messages);
    const std::vector<std::uint8_t> before = State();
    DC_CreateLevelCommand create(project.get(), true, 1, u"", kDC_VectorLevelKind, {kEntries, 0}, 0, 1);
    EXPECT_FALSE(History().Execute(create, u"create"));
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_FALSE(messages.texts[0].empty());
    // The key itself would come back if the text were absent from the string table.
    EXPECT_NE(messages.texts[0], u"IDS_DC_CANT_CREATE_LEVEL_WITH_NAME");  // the table has it
    EXPECT_TRUE(State() == before);  // no level and no id taken
}

TEST_F(CreateLevelTest, AFailedCreationLeavesTheListsAndTheSceneAsTheyWere) {
    // The lists start with one entry each, so the test can tell appending from overwriting.
    std::vector<std::int32_t> ids{7};
    std::vector<std::int32_t> contentIds{8};
    const std::int32_t levels = Scene(1).GetLevelCount();
    // Two reasons to fail: a kind that does not exist, then a count of zero. Both return null.
    EXPECT_EQ(DC_CreateLevels(Scene(1), 3, u"New", 9, 0, ids, contentIds), nullptr);
    EXPECT_EQ(DC_CreateLevels(Scene(1), 0, u"New", kDC_VectorLevelKind, 0, ids, contentIds), nullptr);
    EXPECT_EQ(ids, std::vector<std::int32_t>{7});
    EXPECT_EQ(contentIds, std::vector<std::int32_t>{8});
    EXPECT_EQ(Scene(1).GetLevelCount(), levels);

    AS_DopeSheetLevelObj* first = DC_CreateLevels(Scene(1), 2, u"New", kDC_BitmapLevelKind, 0, ids, contentIds);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(ids.size(), 3u);
    // The return value is the first level made. Entry 0 is still the 7 from above, so the new ids
    // are at 1 and 2.
    EXPECT_EQ(first->GetId(), ids[1]);
    EXPECT_EQ(contentIds[2], Scene(1).GetLevel(ids[2])->GetCommonId());
}

TEST_F(CreateLevelTest, ALevelMadeAtANestedColumnBecomesTheElementsSibling) {
    const std::int32_t peg = AddPegLevel(1, u"Peg");
    const std::int32_t anchor = AddVectorLevel(1, u"Anchor");
    const std::int32_t other = AddVectorLevel(1, u"Other");
    // Both levels go under the peg so that the anchor has a sibling. The anchor's column is read
    // only after this, when the nesting is final.
    Reparent(1, other, peg);
    Reparent(1, anchor, peg);
    const std::int32_t id = NextId();
    DC_CreateLevelCommand create(project.get(), true, 1, u"New", kDC_VectorLevelKind, Column(anchor), 0, 1);
    ASSERT_TRUE(History().Execute(create, u"create"));
    // The new level joins the anchor's parent and stands directly before the anchor; the anchor
    // itself keeps its parent.
    EXPECT_EQ(ParentOf(id), Index(peg));
    EXPECT_EQ(Index(id) + 1, Index(anchor));
    EXPECT_EQ(ParentOf(anchor), Index(peg));
}

// The new peg goes between Outer and Anchor. Other, which also hangs under Outer, must stay where
// it is, so the command moves one element and not the whole group.
TEST_F(CreateLevelTest, ANewPegAboveAnElementIsUndoneBackToTheFormerHierarchy) {
    const std::int32_t outer = AddPegLevel(1, u"Outer");
    const std::int32_t anchor = AddVectorLevel(1, u"Anchor");
    const std::int32_t other = AddVectorLevel(1, u"Other");
    Reparent(1, anchor, outer);
    Reparent(1, other, outer);
    const std::vector<std::uint8_t> before = OrderBytes(Order(1));
    const std::int32_t id = NextId();
    const AS_CellIterator cells(&Scene(1), &Order(1));
    DC_CreateLevelReparentCommand create(project.get(), true, u"Peg", kDC_PegLevelKind, Column(anchor), 0, cells, 1);
    ASSERT_TRUE(History().Execute(create, u"create"));
    EXPECT_EQ(ParentOf(anchor), Index(id));
    EXPECT_EQ(ParentOf(id), Index(outer));
    EXPECT_EQ(ParentOf(other), Index(outer));
    const std::vector<std::uint8_t> after = OrderBytes(Order(1));

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Index(id), -1);
    // Comparing the bytes covers parents as well as positions: the anchor must be back under
    // Outer, not merely in the right place.
    EXPECT_EQ(OrderBytes(Order(1)), before);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(OrderBytes(Order(1)), after);
}

TEST_F(CreateLevelTest, EffectsComeWithTheirParameterGroupsVisibleBeneathThem) {
    const std::int32_t id = NextId();
    UpdateRecorder recorder(*project->GetNotifProxy());
    DC_CreateEffectCommand create(project.get(), true, u"Mask", 2, FX_Factory::kClipCode, 1);
    ASSERT_TRUE(History().Execute(create, u"create"));
    ASSERT_EQ(recorder.Codes(), (Codes{{1, 15}}));
    const std::vector<std::int32_t> ids = recorder.seen[0].levelIds;
    // Two effects with one group each make the minimum of four ids, and one record covers them.
    ASSERT_GE(ids.size(), 4u);  // two effects, each with at least one group
    EXPECT_EQ(ids.front(), id);
    EXPECT_EQ(recorder.seen[0].contentIds.size(), ids.size());
    // The ids come as an effect followed by its groups, then the next effect. The loop remembers
    // the last effect seen and expects the groups after it to be its children.
    std::int32_t effect = -1;
    for (const std::int32_t level : ids) {
        if (Scene(1).GetLevel(level)->GetKind() == AS_DopeSheetLevelObj::kEffect) {
            effect = level;
            continue;
        }
        EXPECT_EQ(Scene(1).GetLevel(level)->GetKind(), AS_DopeSheetLevelObj::kParamGroup);
        EXPECT_EQ(ParentOf(level), Index(effect));
        EXPECT_TRUE(Order(1).IsVisibleAt(Index(level)));
    }
    EXPECT_EQ(Name(ids.front()), u"Mask");
    ASSERT_TRUE(History().Undo());
    // Undo takes the parameter groups out together with their effects.
    for (const std::int32_t level : ids) EXPECT_EQ(Index(level), -1);

    // No effect has the code 99, so nothing is created and the history refuses the command.
    DC_CreateEffectCommand unknown(project.get(), true, u"Mask", 1, 99, 1);
    EXPECT_FALSE(History().Execute(unknown, u"create"));
}

}  // namespace
