/*
 * Checks three ways of filling levels: importing one image into a cell, inserting whole files as
 * new levels, and writing a repeated walk of drawing names into a column. The tests execute a
 * command, or call the function that fills and returns the undo, then compare the shown names, the
 * live level ids or the full state before and after undo and redo. Refused input must give null
 * and leave the scene as it was. For file insertion, the fixture's importer counts the attempts
 * and its message list collects the error reports.
 */
#include "tests/commands/ImportTestSupport.h"

#include "commands/DC_AdvancedColumnate.h"
#include "commands/DC_ImportImageCommand.h"
#include "commands/DC_InsertFileCommand.h"

#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_SoundLevel.h"
#include "scene/AS_VectorGraphicLevelObj.h"

#include "drawing/GR_BitmapDrawingObj.h"

#include "bitmap/BM_PixelMap.h"

#include "platform/UT_ComplexCommand.h"

#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

// ---- Import image

class ImportImageTest : public ImportTest {
protected:
    // Options as the scanner's creator gives them: the undo closes the gap again.
    static DS_PasteOptions ScanOptions() {
        DS_PasteOptions options = DS_PasteOptions::InitForCellEdit();
        // The cell-edit options overwrite by default, so the mode is the one setting changed here.
        options.pasteMode = DS_PasteOptions::kInsert;
        return options;
    }
};

// The cell is inserted in every paste mode, so its undo closes the gap again: the cell-edit
// options (overwrite) the general importer uses must not leave an empty cell behind.
TEST_F(ImportImageTest, TheImageGoesIntoANewCellAndUndoTakesCellAndDrawingAway) {
    // Both option sets run through the same expectations, because the paste mode must make no
    // difference to the result.
    for (const DS_PasteOptions& options : {ScanOptions(), DS_PasteOptions::InitForCellEdit()}) {
        SCOPED_TRACE(options.pasteMode);
        // Each pass gets its own new level, so both start from the cells 1, 2, 3.
        const std::int32_t id = AddBitmapLevel(u"Scan", 3);
        const std::vector<std::uint8_t> before = State();
        UpdateRecorder recorder(*project->GetNotifProxy());
        // Width 7 and height 5 differ, so swapped dimensions would be noticed below.
        DC_ImportImageCommand command(project.get(), true, CellAt(id, 1), WriteImage("page.png", 7, 5), options, 1);
        ASSERT_TRUE(History().Execute(command, u"Import"));

        AS_BitmapLevelObj& level = Bitmap(id);
        EXPECT_EQ(ShownNames(level), (Names{"1", "4", "2", "3"}));  // later cells moved down
        auto* content = dynamic_cast<GR_BitmapDrawingObj*>(level.GetContentAtFrame(1));
        ASSERT_NE(content, nullptr);
        ASSERT_NE(content->GetBitmap(), nullptr);
        EXPECT_EQ(content->GetBitmap()->GetWidth(), 7);
        EXPECT_EQ(content->GetBitmap()->GetHeight(), 5);
        EXPECT_EQ(recorder.Codes(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{3, 24}}));
        const std::vector<std::uint8_t> after = State();

        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(ShownNames(level), (Names{"1", "2", "3"}));
        // The drawing has to leave the level as well; an undo that only removed the cell would
        // leave an unexposed 4 behind.
        EXPECT_EQ(level.FindDrawingByName(u"4"), nullptr);
        EXPECT_EQ(State(), before);
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(ShownNames(level), (Names{"1", "4", "2", "3"}));
        // The redo must bring back the same bytes as the first import, not just the same names.
        EXPECT_EQ(State(), after);
    }
}

TEST_F(ImportImageTest, AtOrPastTheLastCellTheUndoAlsoTakesThePaddingAway) {
    const std::int32_t id = AddBitmapLevel(u"Scan", 2);
    const std::vector<std::uint8_t> before = State();
    // The level has cells 0 and 1. Frame 2 is directly after them, while frame 5 needs empty cells
    // at 2, 3 and 4 first. Both frames can share one level because each pass ends undone.
    for (const std::int32_t frame : {2, 5}) {
        DC_ImportImageCommand command(project.get(), false, CellAt(id, frame), WriteImage("page.png"), ScanOptions(), 1);
        ASSERT_TRUE(History().Execute(command, u"Import"));
        // The level holds drawings 1 and 2, so the imported one is named 3. at() throws if the
        // column wasn't lengthened as far as the frame.
        EXPECT_EQ(ShownNames(Bitmap(id)).at(static_cast<std::size_t>(frame)), "3");
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(State(), before) << frame;
        // The redo pads the column again, and the undo it leaves behind must take that padding
        // away a second time.
        ASSERT_TRUE(History().Redo());
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(State(), before) << frame;
    }
}

TEST_F(ImportImageTest, NothingChangesForAnUnreadableFileOrALevelThatIsNoBitmapElement) {
    const std::int32_t bitmap = AddBitmapLevel(u"Scan", 2);
    const std::int32_t vector = AddVectorLevel(1, u"Ink");
    const std::vector<std::uint8_t> before = State();
    UpdateRecorder recorder(*project->GetNotifProxy());
    const UT_String image = WriteImage("page.png");
    struct Case {
        std::int32_t level;
        UT_String file;
    };
    // The last case pairs a readable image with a vector level, so its refusal can only come from
    // the level's type.
    for (const Case& c : {Case{bitmap, WriteText("broken.png")}, Case{bitmap, u""}, Case{vector, image}}) {
        DC_ImportImageCommand command(project.get(), true, CellAt(c.level, 1), c.file, ScanOptions(), 1);
        EXPECT_EQ(command.Execute(), nullptr) << UT_CStringFromWString(c.file);
    }
    // This constructor takes a bitmap already in memory. The bitmap is a valid 2 by 2 image, so
    // here too the vector level is the reason for the null.
    DC_ImportImageCommand inMemory(project.get(), true, CellAt(vector, 0),
                                   std::make_unique<BM_KwyBitmap>(std::make_unique<BM_PixelMap<BM_PixelRgb24>>(2, 2)),
                                   ScanOptions(), 1);
    EXPECT_EQ(inMemory.Execute(), nullptr);
    // One comparison at the end covers all the attempts, since none of them may change or
    // broadcast anything.
    EXPECT_EQ(State(), before);
    EXPECT_TRUE(recorder.seen.empty());
}

// ---- Insert file

class InsertFileTest : public ImportTest {
protected:
    [[nodiscard]] std::unique_ptr<DC_InsertFileCommand> Insert(std::vector<UT_String> files, std::int32_t frame = 2,
                                                               UT_Progress* progress = nullptr) {
        // The frame is set on a copy, so preparing a command doesn't move the application's
        // current cell.
        AS_CellIterator cell(Global());
        cell.SetCurrentFrame(frame);
        return std::make_unique<DC_InsertFileCommand>(project.get(), true, cell, 1, std::move(files), progress);
    }
    // Ids of scene 1's live levels.
    [[nodiscard]] std::vector<std::int32_t> LiveIds() const {
        std::vector<std::int32_t> ids;
        // Removed levels keep their entry with a flag set, so counting the entries alone would
        // include levels that an undo has taken away.
        for (std::int32_t i = 0; i < Scene(1).GetLevelCount(); ++i)
            if (!Scene(1).GetEntry(i).removed) ids.push_back(Scene(1).GetEntry(i).level->GetId());
        return ids;
    }
    // New levels are found by difference: the ids that are live now but weren't in the earlier
    // list.
    [[nodiscard]] std::vector<std::int32_t> NewIds(const std::vector<std::int32_t>& before) const {
        std::vector<std::int32_t> added;
        for (const std::int32_t id : LiveIds())
            if (std::ranges::find(before, id) == before.end()) added.push_back(id);
        return added;
    }
};

TEST_F(InsertFileTest, TwoImagesAndASoundGiveThreeElementsInOneUndoStepAndOneBroadcast) {
    const std::vector<std::int32_t> before = LiveIds();
    // The sound stands between the images, so the command has to change file kind twice within one
    // run.
    const std::vector<UT_String> files = {WriteImage("one.png"), WriteSound("voice.wav"), WriteImage("two.png")};
    UpdateRecorder recorder(*project->GetNotifProxy());
    std::unique_ptr<DC_InsertFileCommand> command = Insert(files, 2);
    ASSERT_TRUE(History().Execute(*command, u"Insert"));

    const std::vector<std::int32_t> added = NewIds(before);
    ASSERT_EQ(added.size(), 3u);
    std::vector<std::string> names;
    // The order of the new levels isn't part of the check, which is why the names are collected
    // and sorted before they are compared.
    for (const std::int32_t id : added) {
        AS_DopeSheetLevelObj* level = Scene(1).GetLevel(id);
        names.push_back(UT_CStringFromWString(level->GetName()));
        if (auto* bitmap = dynamic_cast<AS_BitmapLevelObj*>(level)) {
            EXPECT_EQ(ShownNames(*bitmap).at(2), "1") << names.back();  // exposed from the insertion frame
            // The dash is an empty cell: nothing may be exposed before the insertion frame.
            EXPECT_EQ(ShownNames(*bitmap).at(1), "-") << names.back();
        } else {
            auto* sound = dynamic_cast<AS_SoundLevel*>(level);
            ASSERT_NE(sound, nullptr);
            // A sound has no drawings to expose, so its place in time is checked through the start
            // frame of its single clip.
            ASSERT_EQ(sound->GetClips().size(), 1u);
            EXPECT_EQ(sound->GetClips()[0].GetStartFrame(), 2);
        }
    }
    std::ranges::sort(names);
    EXPECT_EQ(names, (std::vector<std::string>{"one.png", "two.png", "voice.wav"}));
    // Other updates may be sent during the insertion, so only those of kind 1 with code 14 are
    // counted. There must be a single one that carries all three ids, not one per file.
    std::vector<SeenUpdate> levelsAdded;
    for (const SeenUpdate& update : recorder.seen)
        if (update.kind == 1 && update.code == 14) levelsAdded.push_back(update);
    ASSERT_EQ(levelsAdded.size(), 1u);
    EXPECT_EQ(levelsAdded[0].levelIds.size(), 3u);
    // The three files form one undo step, so the single undo below must remove all of them.
    EXPECT_EQ(History().GetUndoCount(), 1u);
    EXPECT_TRUE(messages.texts.empty());

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(LiveIds(), before);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(NewIds(before).size(), 3u);
}

TEST_F(InsertFileTest, NamesAreCutToSixteenCharactersAndMadeUnique) {
    const std::string longName = "a_rather_long_name_of_30ch.png";
    // This guards the test's own data: the name must be longer than 16 characters for the cut to
    // show.
    ASSERT_EQ(longName.size(), 30u);
    const UT_String file = WriteImage(longName);
    const std::vector<std::int32_t> before = LiveIds();
    ASSERT_NE(Insert({file})->Execute(), nullptr);
    const std::vector<std::int32_t> first = NewIds(before);
    ASSERT_EQ(first.size(), 1u);
    // The cut counts from the start of the full file name, so the extension is lost here along
    // with the rest.
    EXPECT_EQ(Scene(1).GetLevel(first[0])->GetName(), u"a_rather_long_na");
    // The expected name is asked for after the first insertion, when the cut name is already
    // taken, and before the second one uses up the answer.
    const UT_String expected = Scene(1).MakeUniqueLevelName(u"a_rather_long_na");
    ASSERT_NE(Insert({file})->Execute(), nullptr);
    std::vector<std::int32_t> all = NewIds(before);
    ASSERT_EQ(all.size(), 2u);
    // The second level is picked by excluding the first id, so the test doesn't depend on where
    // new levels are placed.
    const std::int32_t second = all[0] == first[0] ? all[1] : all[0];
    EXPECT_EQ(Scene(1).GetLevel(second)->GetName(), expected);
    EXPECT_NE(expected, u"a_rather_long_na");
}

TEST_F(InsertFileTest, FilesOfNoKindAndUnreadableImagesAreReportedAndTheRestIsInserted) {
    const std::vector<std::int32_t> before = LiveIds();
    const UT_String good = WriteImage("good.png");
    // The good file stands between two that fail, which shows that a failure doesn't stop the
    // files after it.
    std::unique_ptr<UT_Command> result =
        Insert({WriteText("notes.txt"), good, WriteText("broken.png")})->Execute();
    auto* group = dynamic_cast<UT_ComplexCommand*>(result.get());
    ASSERT_NE(group, nullptr);
    // The group holds one command, for the good file; failed files leave nothing in the undo step.
    EXPECT_EQ(group->GetCount(), 1u);
    EXPECT_EQ(NewIds(before).size(), 1u);  // the element of the broken image went again
    ASSERT_EQ(messages.texts.size(), 1u);
    const std::string report = UT_CStringFromWString(messages.texts[0]);
    EXPECT_EQ(report.find("The following errors"), 0u) << report;
    // The numbers count the failures, not the files: broken.png is the third file but the second
    // error, so it is listed as 2.
    EXPECT_NE(report.find("\n1- "), std::string::npos) << report;
    EXPECT_NE(report.find("notes.txt"), std::string::npos) << report;
    EXPECT_NE(report.find("\n2- "), std::string::npos) << report;
    EXPECT_NE(report.find("broken.png"), std::string::npos) << report;
    // The importer's list of failed files must be emptied once reported, or the next insertion
    // would report them again.
    EXPECT_TRUE(importer.GetFailedFiles().empty());
}

TEST_F(InsertFileTest, WhenEveryFileFailsTheResultIsNullTheSceneUnchangedAndTheReportShownOnce) {
    const std::vector<std::int32_t> before = LiveIds();
    // Both files are valid, so the failure comes from the importer alone. The count of 2 below
    // shows that the second file was still tried after the first had failed.
    importer.failAll = true;
    EXPECT_EQ(Insert({WriteImage("a.png"), WriteSound("b.wav")})->Execute(), nullptr);
    EXPECT_EQ(LiveIds(), before);
    EXPECT_EQ(importer.imports, 2);
    // Both errors share one message, recognised by the entry numbered 2 in it.
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(UT_CStringFromWString(messages.texts[0]).find("\n2- "), std::string::npos);

    DC_InstallFileImporter(nullptr);  // without an importer nothing is tried
    // The image is readable, so null here results from having no importer.
    EXPECT_EQ(Insert({WriteImage("c.png")})->Execute(), nullptr);
    EXPECT_EQ(LiveIds(), before);
}

TEST_F(InsertFileTest, CancellingStopsBeforeTheNextFileAndTheInsertedFilesUndoTogether) {
    const std::vector<std::int32_t> before = LiveIds();
    // With a limit of 2, a.png and b.png are inserted, while c.png is neither announced to the
    // progress nor imported.
    CancellingProgress progress(2);
    std::unique_ptr<DC_InsertFileCommand> command =
        Insert({WriteImage("a.png"), WriteImage("b.png"), WriteImage("c.png")}, 0, &progress);
    // A cancelled run still counts as a successful command, because the files already inserted
    // need a step that can undo them.
    ASSERT_TRUE(History().Execute(*command, u"Insert"));
    EXPECT_EQ(NewIds(before).size(), 2u);
    EXPECT_EQ(importer.imports, 2);
    EXPECT_EQ(progress.texts.back(), u"b.png");
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(LiveIds(), before);
}

// ---- Advanced columnate

class ColumnateTest : public ImportTest {
protected:
    ColumnateTest() {
        CDopeSheetObj& scene = Scene(1);
        levelId = scene.NewLevelId();
        auto level = AS_VectorGraphicLevelObj::Create(u"Walk", levelId);
        // The names 0 to 3 match the items of the groups below. The name x is in no group, so a
        // cell that still shows x is one the fill didn't write.
        for (const char16_t* name : {u"0", u"1", u"2", u"3", u"x"}) (void)level->NewDrawingNamed(name);
        // The column starts as four cells of x, frames 0 to 3.
        level->ExposeDrawingByName(u"x", 0, 4);
        (void)scene.AddLevel(std::move(level));
        // Two groups let a walk cross from one to the other: group 0 ends with 2 and group 1
        // continues with 3.
        groups.resize(2);
        groups[0].itemNames = {u"0", u"1", u"2"};
        groups[1].itemNames = {u"3"};
    }
    [[nodiscard]] AS_DrawingLevelObj& Level() const {
        return dynamic_cast<AS_DrawingLevelObj&>(*Scene(1).GetLevel(levelId));
    }
    // The walk runs from one group and index to another. Each name is held for each cells, except
    // the walk's end name, which is held for last cells, until count cells are filled.
    [[nodiscard]] std::unique_ptr<UT_Command> Fill(std::int32_t frame, int fromGroup, int fromIndex, int toGroup,
                                                   int toIndex, int each, int last, int count, bool backAndForth,
                                                   bool insert) {
        return DC_AdvancedColumnate(project.get(), CellAt(levelId, frame), groups, fromGroup, fromIndex, toGroup,
                                    toIndex, each, last, count, backAndForth, insert, 1);
    }

    std::int32_t levelId = -1;
    std::vector<AS_NamedCell> groups;
};

TEST_F(ColumnateTest, TheWalkHoldsEachNameAndLoops) {
    struct Case {
        int fromGroup, fromIndex, toGroup, toIndex, each, last, count;
        bool backAndForth;
        Names expected;
    };
    // In the first row, holds of 2 and 3 give 0 0 1 1 2 2 2, exactly 7 cells. The second row turns
    // back after that: 1 1 0 0, then 1 again, where the count of 12 cuts the hold short. The
    // turning names 2 and 0 aren't repeated when the direction changes, and the longer hold
    // belongs to 2 alone.
    const Case cases[] = {
        {0, 0, 0, 2, 2, 3, 7, false, {"0", "0", "1", "1", "2", "2", "2"}},
        {0, 0, 0, 2, 2, 3, 12, true, {"0", "0", "1", "1", "2", "2", "2", "1", "1", "0", "0", "1"}},
        {0, 0, 0, 2, 1, 1, 7, false, {"0", "1", "2", "0", "1", "2", "0"}},
        {0, 1, 0, 1, 2, 3, 7, true, {"1", "1", "1", "1", "1", "1", "1"}},  // one name: held for expose-last
        {0, 2, 0, 0, 1, 2, 6, false, {"2", "1", "0", "0", "2", "1"}},        // backwards
        {0, 1, 1, 0, 1, 1, 6, true, {"1", "2", "3", "2", "1", "2"}},         // across groups
        {1, 0, 0, 1, 1, 1, 5, false, {"3", "2", "1", "3", "2"}},             // back across groups
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> before = State();
        std::unique_ptr<UT_Command> undo =
            Fill(0, c.fromGroup, c.fromIndex, c.toGroup, c.toIndex, c.each, c.last, c.count, c.backAndForth, false);
        ASSERT_NE(undo, nullptr);
        Names shown = ShownNames(Level());
        // Only the cells the walk should have written are compared. Each count exceeds the four
        // cells the column starts with, so the undo must also shorten the column again.
        shown.resize(static_cast<std::size_t>(c.count));
        EXPECT_EQ(shown, c.expected) << c.fromGroup << c.fromIndex << " to " << c.toGroup << c.toIndex;
        // The undo is executed directly and not through the history, so its context is restored by
        // hand first.
        undo->RestoreContext();
        (void)undo->Execute();
        EXPECT_EQ(State(), before) << c.fromGroup << c.fromIndex << " to " << c.toGroup << c.toIndex;
    }
}

TEST_F(ColumnateTest, OverwriteAndInsertUndoExactly) {
    const std::vector<std::uint8_t> before = State();
    // Overwriting two cells from frame 1 replaces frames 1 and 2, and the column keeps its four
    // cells.
    std::unique_ptr<UT_Command> undo = Fill(1, 0, 0, 0, 1, 1, 1, 2, false, false);
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(ShownNames(Level()), (Names{"x", "0", "1", "x"}));
    undo->RestoreContext();
    (void)undo->Execute();
    EXPECT_EQ(ShownNames(Level()), (Names{"x", "x", "x", "x"}));
    EXPECT_EQ(State(), before);

    // Inserting three cells at frame 1 pushes the remaining three x cells down, so the column
    // grows from 4 to 7. The walk has only two names, so the third cell loops back to 0.
    undo = Fill(1, 0, 0, 0, 1, 1, 1, 3, false, true);
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(ShownNames(Level()), (Names{"x", "0", "1", "0", "x", "x", "x"}));
    undo->RestoreContext();
    (void)undo->Execute();
    EXPECT_EQ(ShownNames(Level()), (Names{"x", "x", "x", "x"}));
    EXPECT_EQ(State(), before);
}

TEST_F(ColumnateTest, HoldsBelowOneAndWalksThroughGroupsWithoutNamesAreRefused) {
    // The new group goes in the middle, so the former group 1 is now group 2 and a walk from 0 to
    // 2 has to pass the empty one.
    groups.insert(groups.begin() + 1, AS_NamedCell{});  // 0: 0 1 2, 1: none, 2: 3
    const std::vector<std::uint8_t> before = State();
    UpdateRecorder recorder(*project->GetNotifProxy());
    // The first three calls set one number each to 0: the hold, the hold of the last name, and the
    // cell count. All must be at least 1, in overwrite and insert mode alike.
    EXPECT_EQ(Fill(0, 0, 0, 0, 2, 0, 3, 7, false, false), nullptr);
    EXPECT_EQ(Fill(0, 0, 0, 0, 2, 2, 0, 7, false, true), nullptr);
    EXPECT_EQ(Fill(0, 0, 0, 0, 2, 2, 2, 0, false, true), nullptr);
    // Both ends name existing items; the empty group between them is enough for a refusal, in
    // either direction.
    EXPECT_EQ(Fill(0, 0, 0, 2, 0, 1, 1, 7, true, false), nullptr);  // through the empty group
    EXPECT_EQ(Fill(0, 2, 0, 0, 1, 1, 1, 7, true, true), nullptr);   // back through it
    // Group 0 has indices 0 to 2, so the start at 5 is out of range. The next call puts the end in
    // group 4, although there are just three groups.
    EXPECT_EQ(Fill(0, 0, 5, 0, 1, 1, 1, 7, false, false), nullptr);  // no such name
    EXPECT_EQ(Fill(0, 0, 0, 4, 0, 1, 1, 7, false, false), nullptr);  // no such group
    EXPECT_EQ(State(), before);
    EXPECT_TRUE(recorder.seen.empty());
    // A level without named cells.
    const std::int32_t peg = AddPegLevel(1, u"Peg");
    // The walk from 0 to 1 is valid in itself, so the refusal comes from the level the cell lies
    // on.
    EXPECT_EQ(DC_AdvancedColumnate(project.get(), CellAt(peg, 0), groups, 0, 0, 0, 1, 1, 1, 2, false, true, 1), nullptr);
}

}  // namespace
