/*
 * Runs the clone and duplicate commands through the undo history of a test project and checks the
 * new levels, the update records sent and the state after undo and redo. A clone shares its
 * source's content, while a duplicate gets content of its own. The tests predict the new level's
 * id before executing, then look the level up by it. The last test calls the two import functions
 * directly, without the history.
 */
#include "tests/commands/CommandTestSupport.h"

#include "commands/DC_CloneLevelCommand.h"

#include "scene/AS_ClonableLevel.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DrawingLevelObj.h"

#include "platform/UT_FormatString.h"

namespace {

using Codes = std::vector<std::pair<std::int32_t, std::int32_t>>;

class CloneLevelTest : public CommandTest {
protected:
    // The reference cast throws std::bad_cast for a level that is not clonable, which ends the
    // test at once.
    [[nodiscard]] AS_ClonableLevel& Level(std::int32_t id) const {
        return dynamic_cast<AS_ClonableLevel&>(*Scene(1).GetLevel(id));
    }
    // Asking for an id uses it up, so the next level gets the one after. Call this last, after the
    // setup has added its levels.
    [[nodiscard]] std::int32_t NextId() const { return Scene(1).NewLevelId() + 1; }
};

TEST_F(CloneLevelTest, AClonesAndItsSourceShowTheirCloneNumbersAndItsUndoKeepsTheContent) {
    const std::int32_t walk = AddVectorLevel(1, u"Walk");
    const std::int32_t id = NextId();
    UpdateRecorder recorder(*project->GetNotifProxy());
    DC_CloneLevelCommand clone(project.get(), true, 1, walk);
    ASSERT_TRUE(History().Execute(clone, u"clone"));

    ASSERT_EQ(recorder.Codes(), (Codes{{1, 14}}));
    EXPECT_EQ(recorder.seen[0].levelIds, std::vector<std::int32_t>{id});
    // The clone brings no new content, so the record names the level alone.
    EXPECT_TRUE(recorder.seen[0].contentIds.empty());
    ASSERT_TRUE(Level(id).SharesContentWith(Level(walk)));
    for (const std::int32_t level : {walk, id})
        EXPECT_EQ(Level(level).GetDisplayName(), UT_FormatString("%S(%d)", UT_String(u"Walk"), Level(level).GetCloneNumber()));
    EXPECT_NE(Level(walk).GetCloneNumber(), Level(id).GetCloneNumber());

    recorder.seen.clear();
    ASSERT_TRUE(History().Undo());
    ASSERT_EQ(recorder.Codes(), (Codes{{1, 16}, {1, 9}}));
    EXPECT_TRUE(recorder.seen[0].contentIds.empty());  // the source keeps the content
    EXPECT_EQ(Order(1).FindLevelIndex(id), -1);
    ASSERT_TRUE(History().Redo());
    // The lookup uses the old id, so redo has to bring the clone back under the same one.
    EXPECT_TRUE(Level(id).SharesContentWith(Level(walk)));
}

TEST_F(CloneLevelTest, DuplicatesTakeTheNextNamesAndContentOfTheirOwn) {
    const std::int32_t walk = AddVectorLevel(1, u"Walk");
    const std::int32_t first = NextId();
    UpdateRecorder recorder(*project->GetNotifProxy());
    DC_DuplicateLevelCommand duplicate(project.get(), true, 1, walk);
    ASSERT_TRUE(History().Execute(duplicate, u"duplicate"));
    ASSERT_TRUE(History().Execute(duplicate, u"duplicate"));
    // The newest copy is read from the front of the order, so its id need not follow directly on
    // the first one.
    const std::int32_t second = Order(1).GetLevelIdAt(0);
    EXPECT_EQ(Level(first).GetName(), u"Walk 2");
    EXPECT_EQ(Level(second).GetName(), u"Walk 3");
    ASSERT_EQ(recorder.Codes(), (Codes{{1, 14}, {1, 14}}));
    EXPECT_EQ(recorder.seen[0].levelIds, std::vector<std::int32_t>{first});
    EXPECT_EQ(recorder.seen[0].contentIds, std::vector<std::int32_t>{Level(first).GetCommonId()});
    EXPECT_NE(Level(first).GetCommonId(), Level(walk).GetCommonId());

    auto& copy = dynamic_cast<AS_DrawingLevelObj&>(Level(first));
    auto& source = dynamic_cast<AS_DrawingLevelObj&>(Level(walk));
    ASSERT_NE(copy.GetDrawingAtFrame(1), nullptr);  // cells come along
    copy.GetDrawingAtFrame(1)->SetName(u"edited");
    EXPECT_EQ(source.GetDrawingAtFrame(1)->GetName(), u"1");
}

TEST_F(CloneLevelTest, MissingOrRemovedSourcesFailAndChangeNothing) {
    const std::int32_t walk = AddVectorLevel(1, u"Walk");
    Scene(1).RemoveLevel(walk, true);
    // Taken after the removal, so the comparison covers the commands alone.
    const std::vector<std::uint8_t> before = State();
    for (const std::int32_t source : {walk, 99999}) {
        DC_CloneLevelCommand clone(project.get(), true, 1, source);
        DC_DuplicateLevelCommand duplicate(project.get(), true, 1, source);
        EXPECT_FALSE(History().Execute(clone, u"clone"));
        EXPECT_FALSE(History().Execute(duplicate, u"duplicate"));
    }
    EXPECT_TRUE(State() == before);
}

TEST_F(CloneLevelTest, ImportFunctionsCloneByIdAndGatherContentsOnce) {
    const std::int32_t walk = AddVectorLevel(1, u"Walk");
    const std::int32_t run = AddVectorLevel(1, u"Run");
    std::int32_t clone = 0;
    ASSERT_TRUE(DC_CloneLevelById(Scene(1), walk, clone, 0));
    EXPECT_TRUE(Level(clone).SharesContentWith(Level(walk)));

    // The entry -5 shows that an empty id list leaves the caller's list as it was.
    std::vector<std::int32_t> contents{-5};
    DC_CollectSharedContentIds(Scene(1), {}, contents);
    EXPECT_EQ(contents, std::vector<std::int32_t>{-5});
    contents.clear();
    // The clone yields the content id it shares with Walk, 424242 is skipped, Run adds its own,
    // and Walk adds nothing because its content is already listed. Four ids give two entries, in
    // order of first appearance.
    DC_CollectSharedContentIds(Scene(1), {clone, 424242, run, walk}, contents);
    EXPECT_EQ(contents, (std::vector<std::int32_t>{Level(walk).GetCommonId(), Level(run).GetCommonId()}));

    // Starts at 0, so the -1 checked below must have been written by the failing call.
    std::int32_t missing = 0;
    EXPECT_FALSE(DC_CloneLevelById(Scene(1), 424242, missing, 0));
    EXPECT_EQ(missing, -1);
}

}  // namespace
