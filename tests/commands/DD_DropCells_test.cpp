// Dropping dragged cells: onto existing columns, as new levels, onto chosen columns; what the
// drop tells the observers, where the pasted runs land, the extension of short targets, and
// undo and redo of every drop giving back the project's bytes from before and after it.
#include "tests/commands/CommandTestSupport.h"

#include "commands/DC_RemoveLevelCommand.h"
#include "commands/DD_CellItrDragAdapter.h"
#include "commands/DD_DragObject.h"
#include "commands/DD_DropCommands.h"
#include "commands/DD_DroppedLevels.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_PasteCellsArgs.h"
#include "scene/CDopeSheetObj.h"
#include "scene/TB_Library.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include "platform/UT_ComplexCommand.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <vector>

namespace dd_drop_cells_test {

constexpr std::int32_t kAllEntries = 1;

// Flag 0 is the copy action, so these options ask for a copy in the given paste mode.
DS_PasteOptions CopyOptions(std::int32_t pasteMode) {
    DS_PasteOptions options(pasteMode);
    options.selectionFlags[0] = true;
    return options;
}

// Two vector levels in scene 1 are the source and three in scene 2 are the targets. Tests hold
// level ids and look columns up when needed, because a column index is only a place in the view
// order.
class DropCellsTest : public CommandTest {
protected:
    DropCellsTest() {
        DD_RegisterDragTypes();
        a = AddVectorLevel(1, u"A");
        b = AddVectorLevel(1, u"B");
        for (const char16_t* name : {u"T0", u"T1", u"T2"}) targets.push_back(AddVectorLevel(2, name));
    }
    // Asks the order anew on each call, so the answer fits the view even after a drop has added
    // levels.
    [[nodiscard]] AS_ViewPosition Column(std::int32_t scene, std::int32_t id) const {
        return Order(scene).GetViewPosition(kAllEntries, id);
    }
    // The cells of the levels (scene 1) over frames first..last.
    [[nodiscard]] DD_CellItrDragAdapter Drag(const std::vector<std::int32_t>& ids, std::int32_t first,
                                             std::int32_t last) const {
        std::vector<AS_ViewPosition> columns;
        for (const std::int32_t id : ids) columns.push_back(Column(1, id));
        return DD_CellItrDragAdapter(&Scene(1), &Order(1), columns, first, last, DS_CellCopyOptions());
    }
    // The cast is to a reference, so a level of another kind throws std::bad_cast instead of
    // giving null.
    [[nodiscard]] AS_DrawingLevelObj& Drawings(std::int32_t scene, std::int32_t id) const {
        return dynamic_cast<AS_DrawingLevelObj&>(*Scene(scene).GetLevel(id));
    }
    // Undoes and redoes the drop's undo and checks the bytes of both ends.
    void ExpectUndoAndRedo(std::unique_ptr<UT_Command> undo, const std::vector<std::uint8_t>& before) const {
        // Expects the drop to have been done already: making the command performs it, and the
        // command passed in is its undo. The caller must therefore take the bytes of before ahead
        // of building that command.
        ASSERT_NE(undo, nullptr);
        const std::vector<std::uint8_t> after = State();
        // Without this check a drop that did nothing would pass all the comparisons below.
        EXPECT_NE(after, before);
        // Executing a command returns its inverse, so undo gives redo and redo gives a new undo.
        std::unique_ptr<UT_Command> redo = undo->Execute();
        ASSERT_NE(redo, nullptr);
        EXPECT_EQ(State(), before);
        std::unique_ptr<UT_Command> undoAgain = redo->Execute();
        ASSERT_NE(undoAgain, nullptr);
        EXPECT_EQ(State(), after);
        // The last undo leaves the project as it was found, which lets a caller run several drops
        // one after another from the same state.
        ASSERT_NE(undoAgain->Execute(), nullptr);
        EXPECT_EQ(State(), before);
    }

    std::int32_t a = -1;
    std::int32_t b = -1;
    std::vector<std::int32_t> targets;
};

// The targets end at frame 2, so a drop at frame 7 leaves a gap behind them, while one at frame 1
// lands partly on existing cells.
TEST_F(DropCellsTest, EveryDropIsTakenBackAndBroughtAgainToTheSameBytes) {
    const struct {
        const char* name;
        bool newLevels;
        std::int32_t pasteMode;
        std::int32_t frame;
    } cases[] = {
        {"over existing cells", false, DS_PasteOptions::kOverwrite, 1},
        {"inserted into existing columns", false, DS_PasteOptions::kInsert, 2},
        {"past the targets' ends", false, DS_PasteOptions::kOverwrite, 7},
        {"as new levels", true, DS_PasteOptions::kOverwrite, 0},
        {"as new levels later on", true, DS_PasteOptions::kInsert, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new drag of two columns and three frames; for existing columns, the
        // column of the first target is where the drop starts.
        DD_CellItrDragAdapter drag = Drag({a, b}, 0, 2);
        const std::vector<std::uint8_t> before = State();
        ExpectUndoAndRedo(drag.CreateDropCommand(project.get(), &Scene(2), &Order(2), CopyOptions(c.pasteMode),
                                                 c.newLevels, kAllEntries, Column(2, targets[0]).index, c.frame,
                                                 false),
                          before);
    }
    DD_CellItrDragAdapter drag = Drag({a, b}, 0, 2);
    const std::vector<std::uint8_t> before = State();
    // The chosen columns are given as the third target and then the first, so they need not be
    // neighbours or in the order the targets were added.
    ExpectUndoAndRedo(drag.BuildColumnsDropCommand(project.get(), &Scene(2), &Order(2),
                                                   CopyOptions(DS_PasteOptions::kOverwrite),
                                                   {Column(2, targets[2]), Column(2, targets[0])}, 1, true),
                      before);
}

TEST_F(DropCellsTest, NewLevelsStayAndTheirRemovalIsTheUndoWithLevelsAddedTold) {
    // The recorder has to exist before the drop, since the updates are sent while the command is
    // being made.
    UpdateRecorder recorder(*project->GetNotifProxy());
    DD_CellItrDragAdapter drag = Drag({a, b}, 0, 2);
    const std::int32_t count = Scene(2).GetLevelCount();
    std::unique_ptr<UT_Command> undo = drag.CreateDropCommand(
        project.get(), &Scene(2), &Order(2), CopyOptions(DS_PasteOptions::kOverwrite), true, kAllEntries, 0, 3, false);
    // New levels are undone by removing them, so the undo is a level removal and not a paste of
    // old cells.
    ASSERT_NE(dynamic_cast<DC_RemoveLevelCommand*>(undo.get()), nullptr);
    EXPECT_EQ(Scene(2).GetLevelCount(), count + 2);
    ASSERT_FALSE(recorder.seen.empty());
    EXPECT_EQ(recorder.seen.back().code, AS_DopeSheetUpdateData::kCodeLevelsAdded);
    EXPECT_EQ(recorder.seen.back().levelIds.size(), 2U);
    const std::int32_t id = recorder.seen.back().levelIds.front();
    // The last dragged frame is 2 and the drop is at 3, so the level ends at 3 + 2 = 5.
    EXPECT_EQ(Drawings(2, id).GetLastFrame(), 5);  // frames 0..2 dropped at 3
}

TEST_F(DropCellsTest, TheUndoKeepsTheDroppedIdsTakenWhenLaterIdsWereHandedOut) {
    DD_CellItrDragAdapter drag = Drag({a}, 0, 2);
    std::unique_ptr<UT_Command> undo = drag.CreateDropCommand(
        project.get(), &Scene(2), &Order(2), CopyOptions(DS_PasteOptions::kOverwrite), true, kAllEntries, 0, 0, false);
    ASSERT_NE(undo, nullptr);
    // Only one level was dropped, so the counter stands at its id right after the drop.
    const std::int32_t dropped = Scene(2).GetLevelIdCounter();
    const std::int32_t later = Scene(2).NewLevelId();  // as a later command would take one
    ASSERT_NE(undo->Execute(), nullptr);
    // The undo may not wind the counter back past an id handed out since the drop, or that id
    // would be given twice.
    EXPECT_EQ(Scene(2).GetLevelIdCounter(), later);
    EXPECT_TRUE(Scene(2).HasLevel(dropped));  // kept, marked removed: its id is not handed out again
    // The level is gone from the view order although the scene still holds it under its id.
    EXPECT_EQ(Order(2).FindLevelIndex(dropped), -1);
}

TEST_F(DropCellsTest, PasteModeFourMovesTheCurrentCellWithoutTellingTheCellsButTheColumnsDropTellsThem) {
    const DS_PasteOptions merge = CopyOptions(DS_PasteOptions::kMerge);
    {
        // The scope ends this recorder before the second one starts, so each sees the updates of
        // its own drop only.
        UpdateRecorder recorder(*project->GetNotifProxy());
        DD_CellItrDragAdapter drag = Drag({a}, 0, 1);
        std::unique_ptr<UT_Command> undo = drag.CreateDropCommand(project.get(), &Scene(2), &Order(2), merge, false,
                                                                  kAllEntries, Column(2, targets[1]).index, 4, false);
        ASSERT_NE(undo, nullptr);
        // No cell change may be told at any point of the drop, not just at its end.
        for (const SeenUpdate& seen : recorder.seen) EXPECT_NE(seen.code, AS_DopeSheetUpdateData::kCodeCellsChanged);
        // The current cell is global state, not part of the project, and it has moved to the frame
        // and column of the drop.
        const AS_CellIteratorObservable& current = AS_CellIteratorObservable::GetGlobal();
        EXPECT_EQ(current.GetCurrentFrame(), 4);
        EXPECT_EQ(current.GetCurrentColumn(), Column(2, targets[1]).index);
    }
    UpdateRecorder recorder(*project->GetNotifProxy());
    DD_CellItrDragAdapter drag = Drag({a}, 0, 1);
    // The same merge mode through the columns drop does send the cell change, as its last update.
    ASSERT_NE(drag.BuildColumnsDropCommand(project.get(), &Scene(2), &Order(2), merge, {Column(2, targets[2])}, 6, true),
              nullptr);
    ASSERT_FALSE(recorder.seen.empty());
    EXPECT_EQ(recorder.seen.back().code, AS_DopeSheetUpdateData::kCodeCellsChanged);
}

TEST_F(DropCellsTest, ThreeColumnsOntoTheSecondToLastColumnAreRefusedWithNothingChanged) {
    const std::int32_t c = AddVectorLevel(1, u"C");
    const std::int32_t last = Order(2).GetViewCount(kAllEntries) - 1;
    // Both remaining columns are vector levels like the dragged ones, so a mismatch of kinds
    // cannot be the cause of the refusal.
    ASSERT_EQ(DD_GetLevelKindTag(Order(2).GetViewLevel({kAllEntries, last - 1})), "VEC");
    ASSERT_EQ(DD_GetLevelKindTag(Order(2).GetViewLevel({kAllEntries, last})), "VEC");
    DD_CellItrDragAdapter drag = Drag({a, b, c}, 0, 2);
    const std::vector<std::uint8_t> before = State();
    DD_DropOutcome outcome;
    // Three dragged columns starting at last - 1 would need last + 1, which does not exist. The
    // drop is refused as a whole, with no part of it pasted into the two columns that are there.
    EXPECT_EQ(DD_DropOnCell(drag, CopyOptions(DS_PasteOptions::kOverwrite), project.get(), &Scene(2), &Order(2),
                            kAllEntries, last - 1, 0, false, false, true, outcome),
              nullptr);
    EXPECT_FALSE(outcome.accepted);
    EXPECT_FALSE(outcome.commandMade);
    EXPECT_EQ(State(), before);

    // Onto the two columns before them it fits, with the dragged rectangle's size.
    std::unique_ptr<UT_Command> undo =
        DD_DropOnCell(drag, CopyOptions(DS_PasteOptions::kOverwrite), project.get(), &Scene(2), &Order(2), kAllEntries,
                      last - 2, 0, false, false, true, outcome);
    // Starting at last - 2 the three dragged columns take last - 2, last - 1 and last, so the same
    // drag is accepted after its refusal.
    EXPECT_NE(undo, nullptr);
    EXPECT_TRUE(outcome.accepted);
    EXPECT_TRUE(outcome.commandMade);
    EXPECT_EQ(outcome.columns, 3);
    // Frames 0 to 2 count as three: the outcome gives a size, not a last frame.
    EXPECT_EQ(outcome.frames, 3);
}

TEST_F(DropCellsTest, ATemplatesImageFilesComeOutBeforeItsLevelsAreDropped) {
    std::vector<UT_String> extracted;
    // The extractor is static and shared by the whole process; here it only notes the paths it is
    // asked for.
    TB_Library::SetAddedFilesExtractor([&](const UT_String& path) { extracted.push_back(path); });
    DD_CellItrDragAdapter drag = Drag({a}, 0, 2);
    // The drag's data object is its bitmap list, and the path set on it is what the extractor
    // later receives.
    dynamic_cast<DD_DragBmpList&>(*drag.GetDataObject()).SetPath(u"/library/Walk.tpl");
    EXPECT_NE(drag.CreateDropCommand(project.get(), &Scene(2), &Order(2), CopyOptions(DS_PasteOptions::kOverwrite),
                                     true, kAllEntries, 0, 0, false),
              nullptr);
    EXPECT_NE(drag.BuildColumnsDropCommand(project.get(), &Scene(2), &Order(2), CopyOptions(DS_PasteOptions::kOverwrite),
                                           {Column(2, targets[0])}, 0, true),
              nullptr);
    // The installed function refers to a local vector, so it must be taken out before the test
    // ends and that vector is gone.
    TB_Library::SetAddedFilesExtractor({});
    EXPECT_EQ(extracted, std::vector<UT_String>{u"/library/Walk.tpl"});  // the columns drop extracts nothing
}

TEST_F(DropCellsTest, ALinkOfCellsIsRefused) {
    DD_CellItrDragAdapter drag = Drag({a}, 0, 2);
    DS_PasteOptions link;
    // Flag 2 is the link action, the only one set here.
    link.selectionFlags[2] = true;
    const std::vector<std::uint8_t> before = State();
    DD_DropOutcome outcome;
    // A refused link gives no command, and the bytes compared below show that the scene was left
    // alone.
    EXPECT_EQ(DD_DropOnCell(drag, link, project.get(), &Scene(2), &Order(2), kAllEntries, Column(2, targets[0]).index, 0,
                            false, false, true, outcome),
              nullptr);
    EXPECT_EQ(State(), before);
}

TEST_F(DropCellsTest, PastedCellDataWithoutAnActionFlagIsPastedAsACopy) {
    // Writes frames 0 to 2 of the first source column into a file in memory, with options that
    // flag no action.
    std::unique_ptr<DB_MemFile> file =
        DD_CopyCellsToStream(AS_CellIterator(&Scene(1), &Order(1), AS_CellRef(0, kAllEntries, Column(1, a).index),
                                             AS_CellRef(2, kAllEntries, Column(1, a).index)),
                             DS_CellCopyOptions(), DS_PasteOptions());
    // The target is a single cell; how far the paste reaches comes from the stored data.
    const AS_CellRef at(4, kAllEntries, Column(2, targets[0]).index);
    const AS_CellIterator target(&Scene(2), &Order(2), at, at);
    const std::vector<std::uint8_t> before = State();
    // The archive works on the file through a plain pointer, so the file has to live longer than
    // the archive.
    DB_Archive archive(file.get(), true);
    std::int32_t columns = 0;
    std::int32_t frames = 0;
    std::unique_ptr<UT_Command> undo =
        DD_PasteCellData(false, project.get(), target, archive, DS_PasteOptions(DS_PasteOptions::kOverwrite), true,
                         true, columns, frames);
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(columns, 1);
    EXPECT_EQ(frames, 3);
    // Three frames pasted at frame 4 end at 4 + 2 = 6, although the target level ended at 2.
    EXPECT_EQ(Drawings(2, targets[0]).GetLastFrame(), 6);
    ASSERT_NE(undo->Execute(), nullptr);
    EXPECT_EQ(State(), before);
}

// The deciding point is whether the name met in the target belongs to the same drawing or to a
// different one.
TEST_F(DropCellsTest, DrawingModeTwoKeepsTheDrawingOnItsOwnContentAndAddsOneElsewhere) {
    const DS_PasteOptions keep = CopyOptions(DS_PasteOptions::kOverwrite);  // drawing mode 2
    // One frame is enough, since it carries the one drawing the level has.
    DD_CellItrDragAdapter own = Drag({a}, 0, 0);
    ASSERT_NE(own.CreateDropCommand(project.get(), &Scene(1), &Order(1), keep, false, kAllEntries, Column(1, a).index, 5,
                                    false),
              nullptr);
    EXPECT_EQ(std::distance(Drawings(1, a).DrawingsBegin(), Drawings(1, a).DrawingsEnd()), 1);  // the same drawing, exposed again

    // The same cell goes to a level of scene 2 that has its own drawing, so the count there rises
    // from 1 to 2.
    DD_CellItrDragAdapter other = Drag({a}, 0, 0);
    ASSERT_NE(other.CreateDropCommand(project.get(), &Scene(2), &Order(2), keep, false, kAllEntries,
                                      Column(2, targets[0]).index, 5, false),
              nullptr);
    EXPECT_EQ(std::distance(Drawings(2, targets[0]).DrawingsBegin(), Drawings(2, targets[0]).DrawingsEnd()), 2);  // "1" is taken there: a new drawing
}

TEST_F(DropCellsTest, ARunLandsShiftedByTheDropFrameLessTheDragsFirstFrame) {
    DD_DragLevel dragged;  // no items: only the pasted-cell corners move
    DD_DragVectorLevelDescriptor descriptor(1);
    // The run starts at frame 6 and is two frames long, so it covers 6 and 7.
    descriptor.AddRun(6, 2);
    DS_PasteOptions options;
    AS_PasteCellsArgs common;
    common.options = &options;
    // Both corners start with frame and column at -1, so the values read below can only come from
    // the paste.
    AS_CellRef first(-1, 1, -1);
    AS_CellRef last(-1, 1, -1);
    // The shift is the drop frame 10 less the drag's first frame 4, that is 6. The run's frames 6
    // and 7 thus land on 12 and 13, in the column 3 passed along with it.
    DD_PasteDroppedRuns(*Scene(2).GetLevel(targets[0]), dragged, descriptor, 10 - 4, 3, common, first, last);
    EXPECT_EQ(first.frame, 12);
    EXPECT_EQ(last.frame, 13);
    EXPECT_EQ(first.column, 3);
    EXPECT_EQ(last.column, 3);
}

TEST_F(DropCellsTest, TargetsEndingBeforeTheDropAreExtendedOnlyWithBothFlags) {
    // Each record names a target by its level id and its common id, taken from the level as it
    // stands now.
    const std::vector<DD_DropTarget> records{{targets[0], Scene(2).GetLevel(targets[0])->GetCommonId(), -1}};
    ASSERT_EQ(Drawings(2, targets[0]).GetLastFrame(), 2);
    DS_PasteOptions options = CopyOptions(DS_PasteOptions::kOverwrite);
    options.autoExtendExposure = true;
    options.drawingTiming = true;
    const std::vector<std::uint8_t> before = State();
    // The extension is done by the call itself, and the returned command takes it back.
    std::unique_ptr<UT_ComplexCommand> undo =
        DD_ExtendTargetLevels(options, records, 9, Scene(2), Order(2), project.get());
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(Drawings(2, targets[0]).GetLastFrame(), 8);  // six frames more, up to the frame before the drop
    ASSERT_NE(undo->Execute(), nullptr);
    EXPECT_EQ(State(), before);

    // Each flag is switched off alone, which shows that neither is enough without the other.
    options.autoExtendExposure = false;
    EXPECT_EQ(DD_ExtendTargetLevels(options, records, 9, Scene(2), Order(2), project.get()), nullptr);
    options.autoExtendExposure = true;
    options.drawingTiming = false;
    EXPECT_EQ(DD_ExtendTargetLevels(options, records, 9, Scene(2), Order(2), project.get()), nullptr);
    // Still the bytes from the start: the extension was undone, and the two calls without a
    // command changed nothing.
    EXPECT_EQ(State(), before);
}

}  // namespace dd_drop_cells_test
