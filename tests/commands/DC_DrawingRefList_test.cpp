/*
 * Checks the list of drawing references that commands work with, and the paste options that travel
 * in a stream. A list is filled from a cell selection or by hand, and can be written in two
 * separate parts: the references with their exposures, and the data stores attached to them. The
 * tests pin byte counts and offsets besides comparing what is read back, because a round trip
 * alone would accept a changed format. The options are also checked for the conversion between two
 * numberings of their modes.
 */
#include "tests/commands/CommandTestSupport.h"

#include "commands/DC_DrawingRefList.h"

#include "scene/AS_DrawingLevelObj.h"
#include "scene/DS_PasteOptions.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include "tests/support/ArchiveRoundTrip.h"

#include <tuple>

namespace {

// One drawing is shown at frames 0 to 3 of the walk level and at frames 5 and 6 of its clone, so a
// selection in the walk column alone can be told from the full set of exposures.
class DC_DrawingRefListTest : public CommandTest {
protected:
    DC_DrawingRefListTest() {
        walk = AddVectorLevel(1, u"Walk");
        clone = Scene(1).CloneLevel(walk, -1, 0);
        level = dynamic_cast<AS_DrawingLevelObj*>(Scene(1).GetLevel(walk));
        drawing = level->GetDrawingIdAtFrame(0);
        level->SetCells(drawing, 0, 4);  // frames 0 to 3
        dynamic_cast<AS_DrawingLevelObj*>(Scene(1).GetLevel(clone))->SetCells(drawing, 5, 2);
    }

    // The walk column over frames 0 to 5.
    [[nodiscard]] AS_CellIterator WalkCells() const {
        AS_CellIterator cells(&Scene(1), &Order(1));
        const std::int32_t column = Order(1).GetViewPosition(AS_CellIterator::kDopeSheetViewKind, walk).index;
        cells.SetSelection(AS_CellIterator::kDopeSheetViewKind, 0, column, 5, column);
        return cells;
    }

    std::int32_t walk = -1;
    std::int32_t clone = -1;
    AS_DrawingLevelObj* level = nullptr;
    std::int32_t drawing = -1;
};

// The selection decides which drawings are listed, but not which exposures are collected: the
// clone's cells 5 and 6 appear although only the walk column is selected. Four cells with the same
// drawing still give one reference.
TEST_F(DC_DrawingRefListTest, ADrawingShownInFourCellsGivesOneReferenceWithEveryExposureOfItsContent) {
    DC_DrawingRefList plain;
    plain.AddDrawingsOfSelection(WalkCells(), false);
    ASSERT_EQ(plain.GetCount(), 1u);
    EXPECT_EQ(plain[0], DC_DrawingRef(1, level->GetCommonId(), drawing));
    EXPECT_TRUE(plain[0].exposures.empty());

    DC_DrawingRefList collected;
    collected.AddDrawingsOfSelection(WalkCells(), true);
    ASSERT_EQ(collected.GetCount(), 1u);
    const std::vector<DC_DrawingRef::Exposure> expected = {{walk, 0}, {walk, 1}, {walk, 2}, {walk, 3}, {clone, 5}, {clone, 6}};
    EXPECT_EQ(collected.GetSingleExposures(), expected);
}

TEST_F(DC_DrawingRefListTest, AListWritesItsDocumentedBytesAndReadsBackEqual) {
    DC_DrawingRefList refs;
    refs.AddRef(1, 7, 1002);
    refs[0].exposures = {{3, 0}, {3, 1}, {4, 9}};
    refs.AddRef(2, 8, 1003);
    DB_MemFile file;
    {
        DB_Archive archive(&file, true);
        refs.Write(archive);
    }
    // Counted in bytes: 4 for the number of references, 12 for each reference of three 32-bit
    // values, then per reference 4 for its number of exposures and 8 for each exposure. That is 4
    // + 24 + 4 + 24 + 4 = 60; the second reference has no exposures but still writes its count.
    EXPECT_EQ(file.GetSize(), 4 + 2 * 12 + 4 + 3 * 8 + 4);
    file.Rewind();
    DB_Archive archive(&file, true);
    DC_DrawingRefList read;
    // The list is not empty before reading, to show that Read replaces the content and does not
    // append to it.
    read.AddRef(9, 9, 9);
    read.Read(archive);
    ASSERT_EQ(read.GetCount(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(read[i], refs[i]);
        EXPECT_EQ(read[i].exposures, refs[i].exposures);
    }
}

TEST_F(DC_DrawingRefListTest, ATruncatedListIsRefusedAndTheOldContentStays) {
    DB_MemFile file;
    {
        DB_Archive archive(&file, true);
        archive.WriteUInt32(3).WriteInt32(1).WriteInt32(2);  // three references announced, less than one written
    }
    file.Rewind();
    DB_Archive archive(&file, true);
    DC_DrawingRefList refs;
    refs.AddRef(1, 2, 3);
    // The stream ends after 12 bytes, while three references alone need 36 after the count. Read
    // may therefore change the list only once everything has been read.
    EXPECT_THROW(refs.Read(archive), DB_Exception);
    ASSERT_EQ(refs.GetCount(), 1u);
    EXPECT_EQ(refs[0], DC_DrawingRef(1, 2, 3));
}

// A reference owns its data store, so moving the reference moves the store and leaves null behind.
// The store is put back afterwards because WriteData needs it in the list.
TEST_F(DC_DrawingRefListTest, DataStoresTravelApartAndMovingAReferenceTakesItsStore) {
    DC_DrawingRefList refs;
    auto store = std::make_unique<DD_DragDataStore>();
    store->GetArchive().WriteInt32(42);
    refs.AddRefWithData(DC_DrawingRef(1, 2, 3), std::move(store));
    refs.AddRef(1, 2, 4);
    DC_DrawingRef moved = std::move(refs[0]);
    ASSERT_NE(moved.data, nullptr);
    EXPECT_EQ(refs[0].data, nullptr);  // the source keeps no store
    refs[0].data = std::move(moved.data);

    DB_MemFile file;
    {
        DB_Archive archive(&file, true);
        refs.WriteData(archive);
    }
    file.Rewind();
    DB_Archive archive(&file, true);
    // WriteData does not write the references themselves, so ReadData needs a list that already
    // holds the same ones in the same order. The missing store of the second reference must come
    // back as null.
    DC_DrawingRefList read = refs.CopyWithoutData();
    read.ReadData(archive);
    ASSERT_NE(read[0].data, nullptr);
    EXPECT_EQ(read[1].data, nullptr);
    read[0].data->Rewind();
    EXPECT_EQ(read[0].data->GetArchive().ReadInt32(), 42);
}

// Each number moves to the other place and shifts by one, because paste modes count from 1 and
// sub-modes from 0: converted mode = sub + 1, converted sub = mode - 1. So (2, 3) becomes (4, 1),
// and converting that gives (2, 3) again.
TEST(DS_PasteOptions, ConvertModesSwapsTheNumberingAndTwiceGivesThePairBack) {
    // (paste mode, sub-mode) -> converted pair
    const std::tuple<int, int, int, int> cases[] = {
        {1, 0, 1, 0}, {1, 1, 2, 0}, {1, 2, 3, 0}, {1, 3, 4, 0}, {2, 0, 1, 1}, {2, 1, 2, 1}, {2, 2, 3, 1}, {2, 3, 4, 1},
        {3, 0, 1, 2}, {3, 1, 2, 2}, {3, 2, 3, 2}, {3, 3, 4, 2}, {4, 0, 1, 3}, {4, 1, 2, 3}, {4, 2, 3, 3}, {4, 3, 4, 3},
    };
    for (const auto& [mode, sub, convertedMode, convertedSub] : cases) {
        DS_PasteOptions options;
        options.pasteMode = mode;
        options.subMode = sub;
        const DS_PasteOptions converted = options.ConvertedModes();
        EXPECT_EQ(converted.pasteMode, convertedMode) << mode << ", " << sub;
        EXPECT_EQ(converted.subMode, convertedSub) << mode << ", " << sub;
        EXPECT_EQ(converted.ConvertedModes(), options) << mode << ", " << sub;
    }
    const DS_PasteOptions defaults = DS_PasteOptions().ConvertedModes();
    // The result (2, 0) means that default options hold paste mode 1 and sub-mode 1.
    EXPECT_EQ(std::pair(defaults.pasteMode, defaults.subMode), std::pair(2, 0));
}

TEST(DS_PasteOptions, TheStreamIs46BytesAndReadsBackEqual) {
    DS_PasteOptions options = DS_PasteOptions::InitForCellEdit();
    options.SetTemplateSource(UT_UniqueId(1u, 2u), UT_UniqueId(3u, 4u));
    options.updateColors = true;
    options.velocity = false;
    DB_MemFile file;
    {
        DB_Archive archive(&file, true);
        options.Write(archive);
    }
    ASSERT_EQ(file.GetSize(), DS_PasteOptions::kStreamSize);
    const std::vector<std::uint8_t> bytes = BytesOf(file);
    EXPECT_EQ(bytes[0], 1);   // first selection flag
    // Reading 2 from the single byte at offset 3 relies on the 32-bit paste mode being stored with
    // its low byte first.
    EXPECT_EQ(bytes[3], 2);   // paste mode
    EXPECT_EQ(bytes[15], 1);  // range set
    file.Rewind();
    DB_Archive archive(&file, true);
    DS_PasteOptions read;
    read.Read(archive);
    EXPECT_EQ(read, options);
    EXPECT_EQ(options.drawingMode, 2);
    EXPECT_FALSE(options.autoExtendExposure);
}

}  // namespace
