/*
 * Runs level removals through the undo history and compares the scene before, after and again
 * after undo and redo. The tests build levels, pegs, clones or a camera in scene 1, execute a
 * removal, and look at three things: the broadcast updates, the composition order and the
 * serialized state. Some also build an add command over levels still present, without executing
 * it, to see which marker its snapshot opens with. Much of the checking concerns clones, where two
 * levels share one content and the undo must restore that sharing instead of making a second
 * content.
 */
#include "tests/commands/CommandTestSupport.h"

#include "commands/DC_AddLevelCommand.h"
#include "commands/DC_RemoveLevelCommand.h"
#include "commands/DC_RenameLevelCommand.h"

#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_ClonableLevel.h"

#include "persistence/CPersistentTypeBase.h"
#include "persistence/DB_Archive.h"

namespace {

using Codes = std::vector<std::pair<std::int32_t, std::int32_t>>;

class RemoveLevelTest : public CommandTest {
protected:
    // The cast is to a reference, so a level of another type throws std::bad_cast and fails the
    // test at once.
    [[nodiscard]] AS_ClonableLevel& Level(std::int32_t id) const {
        return dynamic_cast<AS_ClonableLevel&>(*Scene(1).GetLevel(id));
    }
    // The marker and type id that open the snapshot.
    [[nodiscard]] static std::pair<std::int16_t, std::uint16_t> FirstEntry(const DC_AddLevelCommand& add) {
        // The archive reads from a private copy, so the bytes held by the command are left as they
        // were.
        DB_MemFile copy;
        copy.Write(add.GetSnapshot()->GetData(), static_cast<std::size_t>(add.GetSnapshot()->GetSize()));
        DB_Archive archive(&copy, true);
        // The marker comes first in the stream and has to be consumed before the type id can be
        // read.
        const std::int16_t marker = archive.ReadInt16();
        return {marker, archive.ReadUInt16()};
    }
};

TEST_F(RemoveLevelTest, RemovingSeveralLevelsBroadcastsOnceBeforeAndOnceAfter) {
    const std::int32_t a = AddVectorLevel(1, u"A");
    const std::int32_t b = AddPegLevel(1, u"B");
    UpdateRecorder recorder(*project->GetNotifProxy());
    DC_RemoveLevelCommand remove(project.get(), true, 1, {a, b});
    ASSERT_TRUE(History().Execute(remove, u"remove"));

    // Two levels are removed, yet there is one update with code 16 before the change and one with
    // code 9 after it, not a pair per level.
    ASSERT_EQ(recorder.Codes(), (Codes{{1, 16}, {1, 9}}));
    EXPECT_EQ(recorder.seen[0].levelIds, (std::vector<std::int32_t>{a, b}));
    EXPECT_EQ(recorder.seen[0].contentIds, (std::vector<std::int32_t>{a, b}));
    EXPECT_EQ(recorder.seen[1].object, nullptr);
    EXPECT_EQ(Order(1).FindLevelIndex(a), -1);
    EXPECT_EQ(Order(1).FindLevelIndex(b), -1);
    EXPECT_NE(Scene(1).GetLevel(a), nullptr);  // kept for undo

    // Emptied so that index 0 below is the update sent by the undo.
    recorder.seen.clear();
    ASSERT_TRUE(History().Undo());
    ASSERT_EQ(recorder.Codes(), (Codes{{1, 14}}));
    EXPECT_EQ(recorder.seen[0].levelIds, (std::vector<std::int32_t>{a, b}));
    EXPECT_EQ(recorder.seen[0].contentIds, (std::vector<std::int32_t>{a, b}));
}

TEST_F(RemoveLevelTest, ALevelWithALiveCloneIsKeptWithoutItsContent) {
    const std::int32_t a = AddVectorLevel(1, u"A");
    const std::int32_t clone = Scene(1).CloneLevel(a, -1, 0);
    DC_AddLevelCommand add(project.get(), true, 1, {clone});
    ASSERT_TRUE(add.HasSnapshot());
    // The clone shares its content with a, which is not in the list, so the content outlives the
    // removal and the snapshot opens with the shared marker.
    EXPECT_EQ(FirstEntry(add), std::make_pair(DC_AddLevelCommand::kSharedLevelMarker, *FindPersistentTypeId(Level(clone))));
    EXPECT_EQ(add.GetSize(), static_cast<std::uint32_t>(add.GetSnapshot()->GetSize()) + 48);

    UpdateRecorder recorder(*project->GetNotifProxy());
    DC_RemoveLevelCommand remove(project.get(), true, 1, {clone});
    ASSERT_TRUE(History().Execute(remove, u"remove"));
    // No content goes away with the clone because a still holds it, so listeners are given an
    // empty content list.
    EXPECT_TRUE(recorder.seen.front().contentIds.empty());
}

TEST_F(RemoveLevelTest, ALevelRemovedWithItsOnlyCloneIsKeptWhole) {
    const std::int32_t a = AddVectorLevel(1, u"A");
    const std::int32_t clone = Scene(1).CloneLevel(a, -1, 0);
    DC_AddLevelCommand add(project.get(), true, 1, {a, clone});
    ASSERT_TRUE(add.HasSnapshot());
    // With both holders of the content in the list nothing outside keeps it alive, so the snapshot
    // must open with the full marker.
    EXPECT_EQ(FirstEntry(add), std::make_pair(DC_AddLevelCommand::kFullLevelMarker, *FindPersistentTypeId(Level(a))));

    UpdateRecorder recorder(*project->GetNotifProxy());
    DC_RemoveLevelCommand remove(project.get(), true, 1, {a, clone});
    ASSERT_TRUE(History().Execute(remove, u"remove"));
    // There is one entry per removed level, and the clone's entry is the id of a because the
    // content is shared.
    EXPECT_EQ(recorder.seen.front().contentIds, (std::vector<std::int32_t>{a, a}));
    ASSERT_TRUE(History().Undo());
    // Compares addresses: two separate contents with equal data would not pass.
    EXPECT_EQ(Level(a).GetContent(), Level(clone).GetContent());
}

TEST_F(RemoveLevelTest, UndoRestoresTheWholeHierarchyExactly) {
    const std::int32_t peg = AddPegLevel(1, u"Peg");
    const std::int32_t child = AddVectorLevel(1, u"Child");
    const std::int32_t grandChild = AddPegLevel(1, u"Grand child");
    const std::int32_t other = AddVectorLevel(1, u"Other");
    Reparent(1, child, peg);
    Reparent(1, grandChild, child);
    AS_CompositionOrder& order = Order(1);
    // Gives neighbouring entries different flags so that a lost or shifted flag shows up. Index 0
    // is expanded, without layer flag and not visible; index 1 is the exact reverse; index 2 is
    // expanded with the layer flag and not visible.
    for (std::int32_t i = 0; i < order.GetCount(); ++i) {
        order.SetExpandedAt(i, i % 2 == 0);
        order.SetLayerFlagAt(i, i % 3 != 0);
        order.SetVisibleAt(i, i % 2 == 1);
    }
    order.SetShownAt(order.FindLevelIndex(other), false);
    const std::vector<std::uint8_t> orderBefore = OrderBytes(order);
    const std::vector<std::uint8_t> before = State();

    // Neither the peg nor the grandchild is named here, so the undo has to put child back under a
    // parent that stayed and bring back a descendant that was not listed.
    DC_RemoveLevelCommand remove(project.get(), true, 1, {child, other});
    ASSERT_TRUE(History().Execute(remove, u"remove"));
    EXPECT_EQ(order.FindLevelIndex(grandChild), -1);  // went with its parent's sub-tree
    const std::vector<std::uint8_t> removed = State();
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(OrderBytes(order), orderBefore);
    EXPECT_EQ(order.GetParentIndexOfLevel(grandChild), order.FindLevelIndex(child));
    EXPECT_EQ(State(), before);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(State(), removed);
}

TEST_F(RemoveLevelTest, UndoResharesTheContentOfTheCloneSoEditsShowInBoth) {
    const std::int32_t a = AddVectorLevel(1, u"A");
    const std::int32_t clone = Scene(1).CloneLevel(a, -1, 0);
    // The clone is not removed and keeps this content alive, so the pointer remains valid for the
    // comparison after the undo.
    AS_CommonLevel* content = Level(clone).GetContent();
    DC_RemoveLevelCommand remove(project.get(), true, 1, {a});
    ASSERT_TRUE(History().Execute(remove, u"remove"));
    ASSERT_TRUE(History().Undo());

    EXPECT_EQ(Level(a).GetContent(), content);
    // The two references are those of a and the clone; the undo has to attach to the existing
    // content.
    EXPECT_EQ(content->GetReferenceCount(), 2);
    EXPECT_FALSE(Level(a).IsUnique());
    // The name belongs to the shared content, so renaming through the clone must be readable
    // through a.
    Level(clone).SetName(u"Renamed");
    EXPECT_EQ(Level(a).GetName(), u"Renamed");
}

TEST_F(RemoveLevelTest, UndoFailsWhenTheLevelSharingTheContentIsGone) {
    const std::int32_t a = AddVectorLevel(1, u"A");
    const std::int32_t clone = Scene(1).CloneLevel(a, -1, 0);
    DC_RemoveLevelCommand remove(project.get(), true, 1, {a});
    ASSERT_TRUE(History().Execute(remove, u"remove"));
    Scene(1).RemoveLevel(clone, false);  // behind the history's back
    const std::vector<std::uint8_t> before = State();
    EXPECT_FALSE(History().Undo());
    // A failed undo must leave nothing half restored.
    EXPECT_EQ(State(), before);
}

TEST_F(RemoveLevelTest, TheCurrentCameraStaysCurrentThroughRemovalAndUndo) {
    const std::int32_t camera = Scene(1).NewLevelId();
    (void)Scene(1).AddLevel(CreateCameraLevel(u"Camera", camera, 10, 640, 480));
    Scene(1).SetCurrentCamera(Scene(1).FindCamera(camera));
    DC_RemoveLevelCommand remove(project.get(), true, 1, {camera});
    ASSERT_TRUE(History().Execute(remove, u"remove"));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Scene(1).GetCurrentCamera(), Scene(1).GetLevel(camera));
    (void)State();  // stores the current camera's id
}

TEST_F(RemoveLevelTest, UndoMovesTheCurrentCellToTheFirstLevelsColumn) {
    const std::int32_t a = AddVectorLevel(1, u"A");
    (void)AddVectorLevel(1, u"B");
    // Taken before the removal, while a still has a column; the undo has to bring the level back
    // to this column for the last check to hold.
    const std::int32_t expected = Order(1).GetViewPosition(3, a).index;
    DC_RemoveLevelCommand remove(project.get(), true, 1, {a});
    ASSERT_TRUE(History().Execute(remove, u"remove"));
    ASSERT_TRUE(History().Undo());
    // The current cell is held by a global iterator and not by the project, so it is checked apart
    // from the scene.
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    EXPECT_EQ(cell.GetCurrentFrame(), 0);
    EXPECT_EQ(cell.GetCurrentCellInView(3).column, expected);
}

}  // namespace
