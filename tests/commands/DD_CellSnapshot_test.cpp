// The cell commands' undo data: the cell-data stream of the selected columns, pasted back
// through the drop of dragged cells.
#include "tests/commands/CommandTestSupport.h"
#include "tests/commands/DopeSheetView.h"

#include "commands/DC_RemoveCellsCommand.h"
#include "commands/DC_ReplaceCellsCommands.h"
#include "commands/DD_CellSnapshot.h"
#include "commands/DD_DragObject.h"

#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_PegLevelObj.h"

#include "functions/CFunctionBase.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace cell_snapshot_test {

constexpr std::int32_t kAll = AS_CellIterator::kGlobalViewKind;  // pegs have no exposure-sheet column

// Two drawing levels of ten single-frame drawings and a peg with rotation keys at 2 and 6.
class CellSnapshotTest : public CommandTest {
protected:
    CellSnapshotTest() {
        for (const char16_t* name : {u"A", u"B"}) {
            const std::int32_t id = AddVectorLevel(1, name);
            AS_DrawingLevelObj& level = Level(id);
            for (std::int32_t f = 0; f < 10; ++f) level.SetCell(level.CreateDrawingAuto(), f);
            ids.push_back(id);
        }
        peg = AddPegLevel(1, u"Peg");
        Rotation().AddKey(true, false, 2.0, 30.0, true);
        Rotation().AddKey(false, true, 6.0, -15.0, true);
    }

    [[nodiscard]] AS_DrawingLevelObj& Level(std::int32_t id) const {
        return *dynamic_cast<AS_DrawingLevelObj*>(Scene(1).GetLevel(id));
    }
    [[nodiscard]] CFunctionBase& Rotation() const {
        return *dynamic_cast<AS_PegLevelObj*>(Scene(1).GetLevel(peg))->GetRotation();
    }
    [[nodiscard]] std::int32_t Column(std::int32_t id) const { return Order(1).GetViewPosition(kAll, id).index; }
    // The columns of the given levels (adjacent in the global view) over frames first..last.
    [[nodiscard]] AS_CellIterator Cells(const std::vector<std::int32_t>& levels, std::int32_t first,
                                        std::int32_t last) const {
        std::int32_t low = Column(levels.front());
        std::int32_t high = low;
        for (const std::int32_t id : levels) {
            low = std::min(low, Column(id));
            high = std::max(high, Column(id));
        }
        AS_CellIterator cells(&Scene(1), &Order(1));
        cells.SetSelection(kAll, first, low, last, high);
        cells.SetCurrentCell(first, kAll, low);
        return cells;
    }

    std::vector<std::int32_t> ids;
    std::int32_t peg = -1;
};

// The undo data is the stream the clipboard and the drop read: one dragged level per column
// with its frames, a peg's data among them where the former form kept only a frame count.
TEST_F(CellSnapshotTest, TheUndoDataIsTheCellDataStreamAndCarriesThePegsData) {
    const std::unique_ptr<DB_MemFile> file =
        DD_CopyCellsToMemFile(Cells({peg}, 1, 7), DS_CellCopyOptions(), DS_PasteOptions());
    DB_Archive archive(file.get(), true);
    DS_PasteOptions options;
    const std::unique_ptr<DD_DragObject> drag = DD_ReadCellData(archive, options, true);
    ASSERT_NE(drag, nullptr);
    const DD_DragLevelDescriptorList* descriptors = drag->GetLevelDescriptors();
    const DD_DragLevelList* levels = drag->GetDragLevels();
    ASSERT_NE(descriptors, nullptr);
    ASSERT_NE(levels, nullptr);
    ASSERT_EQ(descriptors->Count(), 1);
    EXPECT_EQ(descriptors->GetKindTags(), "PEG");
    ASSERT_EQ(descriptors->LevelAt(0)->RunCount(), 1);
    EXPECT_EQ(descriptors->LevelAt(0)->GetRun(0), std::make_pair(1, 7));
    ASSERT_EQ(levels->At(0)->ItemCount(), 1);
    EXPECT_NE(levels->At(0)->GetItem(0), nullptr);
    EXPECT_EQ(options.drawingMode, 2);
}

// Replacing cells over the cells there puts back what it copied, to the same bytes.
TEST_F(CellSnapshotTest, ReplacingCellsPutsTheCopiedCellsBackByteForByte) {
    const std::vector<std::uint8_t> before = State();
    const AS_CellIterator cells = Cells(ids, 2, 7);
    DC_ReplaceCellsCommand replace(project.get(), false, cells, DS_PasteOptions(DS_PasteOptions::kOverwrite), 1);
    ASSERT_TRUE(replace.HasCellCopy());
    // The change the replacement takes back: the selected cells emptied in place.
    for (std::int32_t f = 2; f <= 7; ++f) {
        Level(ids[0]).SetCell(-1, f);
        Level(ids[1]).SetCell(-1, f);
    }
    ASSERT_NE(State(), before);
    ASSERT_NE(replace.Execute(), nullptr);
    EXPECT_EQ(State(), before);
}

// The whole stream is read and checked before anything changes: damaged data pastes nothing,
// where the former form had pasted the columns before the damage.
TEST_F(CellSnapshotTest, DamagedUndoDataPastesNothing) {
    const AS_CellIterator cells = Cells(ids, 2, 5);
    const std::unique_ptr<DB_MemFile> file = DD_CopyCellsToMemFile(cells, DS_CellCopyOptions(), DS_PasteOptions());
    for (std::int32_t f = 2; f <= 5; ++f) {
        Level(ids[0]).SetCell(-1, f);
        Level(ids[1]).SetCell(-1, f);
    }
    const std::vector<std::uint8_t> before = State();
    for (const std::int32_t cut : {file->GetSize() / 2, file->GetSize() - 8, file->GetSize() - 1}) {
        DB_MemFile damaged;
        damaged.Append(file->GetData(), static_cast<std::size_t>(cut));
        damaged.Rewind();
        DB_Archive archive(&damaged, true);
        std::int32_t length = -1;
        EXPECT_EQ(DD_PasteDragDataAtCell(project.get(), cells, archive, DS_PasteOptions(DS_PasteOptions::kOverwrite),
                                         false, 1, length),
                  nullptr)
            << "cut at " << cut;
        EXPECT_EQ(length, 0);
        EXPECT_EQ(State(), before) << "cut at " << cut;
    }
    // The whole data pastes the cells back.
    file->Rewind();
    DB_Archive archive(file.get(), true);
    std::int32_t length = 0;
    EXPECT_NE(DD_PasteDragDataAtCell(project.get(), cells, archive, DS_PasteOptions(DS_PasteOptions::kOverwrite), false,
                                     1, length),
              nullptr);
    EXPECT_EQ(length, 4);
    EXPECT_NE(Level(ids[0]).GetDrawingIdAtFrame(3), -1);
    EXPECT_NE(Level(ids[1]).GetDrawingIdAtFrame(5), -1);
}

// Frames past the drawings' exposures carry nothing: their removal removes nothing and its
// undo puts nothing back, both ways round.
TEST_F(CellSnapshotTest, UndoDataOfFramesPastTheExposuresPutsNothingBack) {
    const std::vector<std::uint8_t> before = State();
    DS_PasteOptions closeUp;
    closeUp.subMode = DS_PasteOptions::kSubModeCloseUp;
    DC_RemoveCellsCommand remove(project.get(), false, Cells(ids, 20, 22), closeUp, 1, -1);
    std::unique_ptr<UT_Command> undo = remove.Execute();
    ASSERT_NE(undo, nullptr);
    std::unique_ptr<UT_Command> redo = undo->Execute();
    EXPECT_NE(redo, nullptr);
    EXPECT_EQ(State(), before);
}

}  // namespace cell_snapshot_test
