/*
 * Checks how a drawing level edits, measures, names, stores and copies its row of cells. The
 * fixture turns a line of text such as "A . B" into cells and back again, so most cases are a line
 * before, one call on the level and a line after. Cells hold drawing ids and the drawings sit in
 * the level's bank, which is why a cell can name an id that shows nothing and why clones can share
 * drawings while having cells of their own. Loops over cases make a new level each time, because
 * cells and bank would otherwise carry over.
 */
#include "tests/scene/DrawingTestSupport.h"

#include "scene/AS_BitmapLevelObj.h"
#include "scene/AS_CommonVectorDrawingLevel.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/DS_PasteOptions.h"
#include "drawing/GR_VectorDrawingObj.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A vector level "Walk" whose cells are written as names separated by blanks, "." for an
// empty cell and "?" for an id the bank lacks.
class AS_DrawingLevelObjTest : public DrawingTest {
protected:
    // No scene owns this level. Tests replace it freely, which also gives them an empty bank.
    AS_DrawingLevelObjTest() : level(AS_VectorGraphicLevelObj::Create(u"Walk", 2001)) {}

    // The first use of a name creates the drawing and later uses find it, so "A A B" needs two
    // drawings. A bare lookup of a name therefore changes the bank. The id 999 stays unknown to
    // the bank: the first drawing of a new level gets 1002.
    std::int32_t IdOf(const std::string& name) {
        if (name == ".") return -1;
        if (name == "?") return 999;
        const UT_String wide = UT_WStringFromCString(name);
        const std::int32_t id = level->FindDrawingId(wide);
        return id != -1 ? id : level->CreateDrawingNamed(wide);
    }
    // Writes from frame 0 and touches as many frames as there are names, so a longer row from
    // before keeps its tail. Each frame is cleared by overwriting first; this also lengthens the
    // row, which is how a "." at the end becomes a real, empty cell.
    void Expose(const std::string& cells) {
        std::istringstream in(cells);
        std::string name;
        for (std::int32_t frame = 0; in >> name; ++frame) {
            level->ClearCells(frame, false, 1);
            if (name != ".") level->SetCell(IdOf(name), frame);
        }
    }
    // An unknown id comes out as "." and not as "?", because GetDrawingAtFrame gives null for it
    // just as for an empty cell.
    std::string Cells() const {
        std::string text;
        for (std::int32_t frame = 0; frame < level->GetExposureCount(); ++frame) {
            const AS_DopeSheetDrawingObj* drawing = level->GetDrawingAtFrame(frame);
            text += (frame == 0 ? "" : " ") + (drawing != nullptr ? UT_CStringFromWString(drawing->GetName()) : ".");
        }
        return text;
    }
    // For a removal, sub-mode 0 closes the gap and sub-mode 1 leaves empty cells in place.
    static DS_PasteOptions Options(std::int32_t subMode, bool drawingTiming = true, bool autoExtend = false) {
        DS_PasteOptions options;
        options.subMode = subMode;
        options.drawingTiming = drawingTiming;
        options.autoExtendExposure = autoExtend;
        return options;
    }

    std::unique_ptr<AS_VectorGraphicLevelObj> level;
};

// Frame 1 holds the id 999, which the bank doesn't know: the id can still be read, but there is no
// drawing behind it. Negative frames and frames past the cells are allowed and give null, so
// callers needn't check the range first.
TEST_F(AS_DrawingLevelObjTest, FramesOutsideTheCellsOrWithUnknownIdsShowNoDrawing) {
    Expose("A ? .");
    EXPECT_NE(level->GetDrawingAtFrame(0), nullptr);
    for (const std::int32_t frame : {-1, 1, 2, 3, 1000}) EXPECT_EQ(level->GetDrawingAtFrame(frame), nullptr) << frame;
    EXPECT_EQ(level->GetDrawingIdAtFrame(1), 999);
    EXPECT_EQ(level->GetDrawingIdAtFrame(3), -1);
    // The file name joins the level's name and the drawing's name with a dash; an empty cell has
    // none.
    EXPECT_EQ(level->GetCellFileName(0), u"Walk-A");
    EXPECT_EQ(level->GetCellFileName(2), u"");
}

// Inserting pushes the cells from the given frame to the right, while overwriting blanks them in
// place. In the first case B moves from frame 1 to 1 + 2 = 3. In the fourth, the row grows from
// one cell to 3 + 1 = 4 and then gains two more, six in all.
TEST_F(AS_DrawingLevelObjTest, ClearCellsGrowsInsertsAndOverwrites) {
    const struct {
        const char* before;
        std::int32_t frame;
        bool insert;
        std::int32_t count;
        const char* after;
    } cases[] = {
        {"A B C", 1, true, 2, "A . . B C"},
        {"A B C", 1, false, 1, "A . C"},
        {"A B C", 2, false, 3, "A B . . ."},     // past the end: exactly frame + count cells
        {"A", 3, true, 2, "A . . . . ."},         // beyond the end: frame + 1, then the insertion
        {"A B", 2, false, 0, "A B"},              // at the end nothing to grow
    };
    for (const auto& c : cases) {
        // Expose doesn't shorten a row, so without a new level a longer case would leave its last
        // cells behind for the next one.
        level = AS_VectorGraphicLevelObj::Create(u"Walk", 2001);
        Expose(c.before);
        level->ClearCells(c.frame, c.insert, c.count);
        EXPECT_EQ(Cells(), c.after) << c.before << " @" << c.frame;
    }
}

// Two cells are removed at frame 1, B and C. Without drawing timing neither sub-mode touches the
// cells, so all four remain.
TEST_F(AS_DrawingLevelObjTest, RemovalClosesUpEmptiesOrLeavesCellsByOptions) {
    const struct {
        DS_PasteOptions options;
        const char* after;
    } cases[] = {
        {Options(0), "A D"},
        {Options(1), "A . . D"},
        {Options(1, false), "A B C D"},
        {Options(0, false), "A B C D"},  // the cells belong to the drawing timing
    };
    for (const auto& c : cases) {
        level = AS_VectorGraphicLevelObj::Create(u"Walk", 2001);
        Expose("A B C D");
        level->RemoveCells(1, 2, c.options, -1);
        EXPECT_EQ(Cells(), c.after);
    }
}

// Frames 5, 6 and 7, which show 4, 5 and 6, are emptied in place and then take the drawing of
// frame 4, which is 3. The 7 on frame 8 lies after the removed frames and doesn't move.
TEST_F(AS_DrawingLevelObjTest, AutoExtendHoldsThePreviousDrawingOverRemovedFrames) {
    Expose("1 1 2 2 3 4 5 6 7");
    level->RemoveCells(5, 3, Options(1, true, true), -1);
    EXPECT_EQ(Cells(), "1 1 2 2 3 3 3 3 7");
    level->RemoveCells(0, 1, Options(1, true, true), -1);  // nothing before frame 0 to hold
    EXPECT_EQ(Cells(), ". 1 2 2 3 3 3 3 7");
}

// A run touched by the `count` frames from `frame` gets the new length as a whole, even where it
// begins before `frame`; an empty cell in between stays as it is. `first` and `end` return the
// frames that the retimed runs now cover, with `end` exclusive: "A B C" with B set to 3 gives 1
// and 4. Both are -1 if no run was met.
TEST_F(AS_DrawingLevelObjTest, SetExposureLengthRetimesEveryRunMet) {
    const struct {
        const char* before;
        std::int32_t frame, count, length;
        const char* after;
        std::int32_t first, end;
    } cases[] = {
        {"A A A B", 0, 4, 2, "A A B B", 0, 4},
        {"A A A B", 2, 1, 1, "A B", 0, 1},          // starts at the run's first frame
        {"A . B B", 0, 4, 3, "A A A . B B B", 0, 7},
        {"A B", 5, 1, 2, "A B", -1, -1},            // past the cells
        {"A B C", 1, 1, 3, "A B B B C", 1, 4},
        {"A A B A C", 0, 3, 1, "A B A C", 0, 2},  // the runs met by the first three frames
        {"A A B A C", 0, 4, 0, "C", 0, 0},        // runs of length 0 go
    };
    for (const auto& c : cases) {
        level = AS_VectorGraphicLevelObj::Create(u"Walk", 2001);
        Expose(c.before);
        // Both start at 0, so the -1 expected for a frame past the cells shows that the call sets
        // them even when it changes nothing.
        std::int32_t first = 0;
        std::int32_t end = 0;
        level->SetExposureLength(c.frame, c.count, c.length, first, end);
        EXPECT_EQ(Cells(), c.after) << c.before;
        EXPECT_EQ(first, c.first) << c.before;
        EXPECT_EQ(end, c.end) << c.before;
    }
}

// B grows from frame 1 to frames 1 and 2. Its first cell keeps the note, and the added cell starts
// with an empty one instead of a copy.
TEST_F(AS_DrawingLevelObjTest, LengthenedCellsHaveEmptyNotesAndKeptCellsKeepTheirs) {
    Expose("A B");
    level->SetCellNote(1, u"hold");
    std::int32_t first = 0;
    std::int32_t end = 0;
    level->SetExposureLength(1, 1, 2, first, end);
    EXPECT_EQ(level->GetCellNote(1), u"hold");
    EXPECT_EQ(level->GetCellNote(2), u"");
}

TEST_F(AS_DrawingLevelObjTest, RunsOfEqualCells) {
    Expose("A A B . .");
    // The frame is passed by reference and moved back to the run's start: asking at frame 1 gives
    // length 2 and sets it to 0. A caller that still needs the frame it asked for has to keep a
    // copy.
    std::int32_t frame = 1;
    EXPECT_EQ(level->GetRunAt(frame), 2);
    EXPECT_EQ(frame, 0);
    frame = 3;
    EXPECT_EQ(level->GetRunAt(frame), 1);  // empty up to the end
    EXPECT_EQ(frame, 3);
    std::int32_t firstFrame = 0;
    std::vector<std::int32_t> lengths;
    // Ten frames are asked for, but the lengths stop at the end of the cells: 2 + 1 + 1 + 1 = 5.
    // The two empty cells at the end count one by one and not as a run of two.
    level->GetRunLengths(firstFrame, 10, lengths);
    EXPECT_EQ(lengths, (std::vector<std::int32_t>{2, 1, 1, 1}));
}

// Empty cells at either end don't count: ". A B ." runs from 1 to 2, so its length is 2 - 1 + 1 =
// 2. First and last are 0 both for a single drawing on frame 0 and for no drawing, so only the
// length tells these apart.
TEST_F(AS_DrawingLevelObjTest, ExposedFramesAndLength) {
    const struct {
        const char* cells;
        std::int32_t first, last, length;
    } cases[] = {
        {"", 0, 0, 0}, {"A", 0, 0, 1}, {".", 0, 0, 0}, {". A B .", 1, 2, 2}, {". .", 0, 0, 0},
    };
    for (const auto& c : cases) {
        level = AS_VectorGraphicLevelObj::Create(u"Walk", 2001);
        Expose(c.cells);
        EXPECT_EQ(level->GetFirstExposedFrame(), c.first) << c.cells;
        EXPECT_EQ(level->GetLastExposedFrame(), c.last) << c.cells;
        EXPECT_EQ(level->GetExposedLength(), c.length) << c.cells;
    }
}

// Names that are numbers compare by value, so 9 comes before 10, where plain text order would put
// "10" first. Here the numbers also come before the letters.
TEST_F(AS_DrawingLevelObjTest, ListedDrawingNamesSortNumbersByValue) {
    for (const char* name : {"10", "9", "b", "a"}) (void)IdOf(name);
    std::vector<AS_NamedCell> cells;
    level->ListDrawings(cells);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].sourceName, u"Walk");
    EXPECT_EQ(cells[0].itemNames, (std::vector<UT_String>{u"9", u"10", u"a", u"b"}));
    EXPECT_EQ(cells[0].source.Get(), level->GetBank());

    // A level without drawings adds no entry. The size stays 1, so the list is appended to and not
    // cleared; a caller can collect several levels in it.
    auto empty = AS_VectorGraphicLevelObj::Create(u"Empty", 2002);
    empty->ListDrawings(cells);
    EXPECT_EQ(cells.size(), 1u);
}

// In a new bank the first automatic drawing gets id 1002 and the name "1". Exposing it for two
// frames from frame 2 lengthens the empty row, and frames 0 and 1 become empty cells.
TEST_F(AS_DrawingLevelObjTest, NamedCellsExposeAndCreateByName) {
    EXPECT_EQ(level->CreateDrawingAuto(), 1002);
    EXPECT_EQ(level->GetDrawingById(1002)->GetName(), u"1");
    level->ExposeDrawingByName(u"1", 2, 2);
    EXPECT_EQ(Cells(), ". . 1 1");
    AS_NamedCell cell;
    level->GetNamedCell(3, cell);
    EXPECT_EQ(cell.sourceName, u"Walk");
    EXPECT_EQ(cell.itemNames, std::vector<UT_String>{u"1"});
    EXPECT_EQ(level->FindDrawingId(u"missing"), -1);
}

TEST_F(AS_DrawingLevelObjTest, StoredLevelsReadBackWithTheirBankAndCells) {
    Expose("A . B");
    level->SetCellNote(2, u"note");
    level->SetCompositingMode(2);
    DB_MemFile file;
    DB_Archive writer(&file, true);
    level->Store(writer);

    // A default-made level has none of the stored values, so its id, name, bank and cells all have
    // to come from the stream.
    AS_VectorGraphicLevelObj loaded;
    DB_Archive reader(&file, true);
    loaded.Load(reader);
    EXPECT_EQ(loaded.GetId(), 2001);
    EXPECT_EQ(loaded.GetName(), u"Walk");
    EXPECT_EQ(loaded.GetExposureCount(), 3);
    EXPECT_EQ(loaded.GetDrawingAtFrame(2)->GetName(), u"B");
    EXPECT_EQ(loaded.GetCellNote(2), u"note");
    EXPECT_EQ(loaded.GetCompositingMode(), 2);
    // The drawings that were read must refer to the bank read with them, and not to the bank of
    // the level that was stored.
    EXPECT_EQ(loaded.GetDrawingAtFrame(0)->GetCreator(), loaded.GetBank());
}

// A damaged count must end in an exception, and the level must be left without any cells, even
// when the count itself is within the limit.
TEST_F(AS_DrawingLevelObjTest, ExposureCountsBeyondTheFrameLimitOrTheStreamAreRefused) {
    for (const std::int32_t count : {100001, 50000}) {  // over the limit; within it but beyond the data
        DB_MemFile file;
        DB_Archive writer(&file, true);
        level->StoreWithoutContent(writer);
        const std::int32_t size = file.GetSize();
        AS_VectorGraphicLevelObj fresh(2001, new AS_CommonVectorDrawingLevel(u"Walk", 2001));
        DB_MemFile patched;
        // The level has no cells, so its copy form ends with the exposure count, a 32-bit zero.
        // Those last four bytes are left out and the wrong count is written in their place.
        patched.Write(file.GetData(), static_cast<std::size_t>(size) - 4);
        DB_Archive patch(&patched, true);
        patch.WriteInt32(count);
        DB_Archive reader(&patched, true);
        EXPECT_THROW(fresh.LoadWithoutContent(reader), DB_Exception) << count;
        EXPECT_EQ(fresh.GetExposureCount(), 0);
    }
}

// Builds the older layout by hand. Writer and reader are both set to version 31, because the
// version decides the order in which the fields are read.
TEST_F(AS_DrawingLevelObjTest, OldFilesHoldTheExposuresBeforeTheElementPegFields) {
    DB_MemFile file;
    DB_Archive writer(&file, true);
    writer.SetVersion(31);
    level->AS_ClonableLevel::StoreWithoutContent(writer);
    // Two cells, each as a drawing id followed by its note. The bank needs no drawings for this,
    // since a cell's id can be read without one.
    writer.WriteInt32(2).WriteUInt32(1002).WriteString(u"").WriteUInt32(1003).WriteString(u"");
    writer.WriteInt32(0);
    // The mode is set after the clonable part has been written, so a 5 in `loaded` can come only
    // from the element peg fields that follow the exposures.
    level->SetCompositingMode(5);
    level->StoreElementPegFields(writer);

    AS_VectorGraphicLevelObj loaded(2001, new AS_CommonVectorDrawingLevel(u"Walk", 2001));
    DB_Archive reader(&file, true);
    reader.SetVersion(31);
    loaded.LoadWithoutContent(reader);
    EXPECT_EQ(loaded.GetDrawingIdAtFrame(0), 1002);
    EXPECT_EQ(loaded.GetDrawingIdAtFrame(1), 1003);
    EXPECT_EQ(loaded.GetCompositingMode(), 5);
}

// Clone gives a second level on the same bank, while Duplicate gives one whose bank and drawing
// contents are copies.
TEST_F(AS_DrawingLevelObjTest, ClonesShareTheBankAndDuplicatesCopyTheDrawings) {
    Expose("A B");
    // A needs content of its own here: the checks below compare loaded drawings, and without
    // content there would be nothing to copy.
    level->GetDrawingById(IdOf("A"))->SetDrawing(std::make_unique<GR_VectorDrawingObj>());
    std::unique_ptr<AS_ClonableLevel> clone = level->Clone(2002, 1);
    std::unique_ptr<AS_ClonableLevel> copy = level->Duplicate(u"Run", 2003, 1);
    auto* cloned = dynamic_cast<AS_VectorGraphicLevelObj*>(clone.get());
    auto* copied = dynamic_cast<AS_VectorGraphicLevelObj*>(copy.get());
    ASSERT_NE(cloned, nullptr);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(cloned->GetBank(), level->GetBank());
    // While two levels use the bank, each shows a number after the name. The duplicate has its own
    // bank and doesn't count.
    EXPECT_EQ(level->GetDisplayName(), u"Walk(0)");
    EXPECT_EQ(cloned->GetDisplayName(), u"Walk(1)");
    EXPECT_EQ(cloned->GetExposureCount(), 2);
    EXPECT_NE(copied->GetBank(), level->GetBank());
    EXPECT_EQ(copied->GetName(), u"Run");
    EXPECT_NE(copied->GetDrawingAtFrame(0)->GetLoadedDrawing(), nullptr);
    EXPECT_NE(copied->GetDrawingAtFrame(0)->GetLoadedDrawing(), level->GetDrawingAtFrame(0)->GetLoadedDrawing());
    // Destroying the clone leaves one level on the bank, and the number disappears from its
    // display name.
    clone.reset();
    EXPECT_EQ(level->GetDisplayName(), u"Walk");
}

}  // namespace
