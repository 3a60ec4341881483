/*
 * Copies cells out of a drawing level and pastes them into other levels, checking exposures, bank
 * contents, notes and undo. The fixture builds one scene with a source level that shows A, nothing
 * and B on frames 0 to 2; a test takes a range of it as a DD_DragSequence and pastes that into a
 * fresh level under chosen paste options. Writing and reading have separate object tables, because
 * content that was already written travels as a reference. Pastes that belong together share one
 * reading table and one bank list, and the paste holding the content itself has to come before
 * those that refer to it. Results are read back as drawing ids by frame and as content bytes.
 */
#include "tests/scene/ProjectTestSupport.h"

#include "scene/AS_CellCreation.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_CommonVectorDrawingLevel.h"
#include "scene/AS_CopyCellsArgs.h"
#include "scene/AS_DrawingLevelDrag.h"
#include "scene/AS_PasteCellsArgs.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/DD_DragDataStore.h"
#include "scene/DD_DragFrame.h"
#include "scene/DD_DragObjectTable.h"
#include "scene/DD_DragSequence.h"
#include "scene/DD_SharedCellsBankList.h"
#include "scene/DS_PasteOptions.h"
#include "drawing/render/DT_DrawingSelection.h"
#include "drawing/render/GR_StyledStrokeData.h"

#include "persistence/DB_Archive.h"
#include "platform/UT_ComplexCommand.h"

#include <memory>
#include <vector>

namespace {

// The bytes are what DrawingBytes reads back later, so tests can tell which content arrived even
// where the drawing has a new id or is another object.
std::unique_ptr<GR_VectorDrawingObj> Content(std::vector<std::uint8_t> data) {
    auto content = std::make_unique<GR_VectorDrawingObj>();
    SetDrawingBytes(*content, std::move(data));
    return content;
}

// The drawing id shown at each frame, -1 for an empty cell.
std::vector<std::int32_t> IdsOf(const AS_DrawingLevelObj& level, std::int32_t frames) {
    // The result has exactly `frames` entries: frames past the level's last cell read as -1 too,
    // so a test may ask for more frames than the level has.
    std::vector<std::int32_t> ids;
    for (std::int32_t f = 0; f < frames; ++f) ids.push_back(level.GetDrawingIdAtFrame(f));
    return ids;
}

// An empty cell and a drawing without vector content both give an empty list, so a match with a
// non-empty list also proves that the frame shows a drawing.
std::vector<std::uint8_t> DataAt(const AS_DrawingLevelObj& level, std::int32_t frame) {
    AS_DopeSheetDrawingObj* drawing = level.GetDrawingAtFrame(frame);
    auto* content = drawing != nullptr ? dynamic_cast<GR_VectorDrawingObj*>(drawing->GetDrawing()) : nullptr;
    return content != nullptr ? DrawingBytes(*content) : std::vector<std::uint8_t>{};
}

// The scene belongs to `project` and the levels belong to the scene, so `scene`, `source` and the
// pointers from AddLevel are valid just as long as the fixture lives and must not be deleted.
class AS_DrawingLevelDragTest : public ProjectTest {
protected:
    AS_DrawingLevelDragTest() {
        SetCurrentAnimationSet(&project);
        project.CreateDefaultPalette();
        scene = project.CreateBaseScene(u"Scene 1");
        source = AddLevel(u"Source");
        a = AddDrawing(*source, u"A", {1, 1});
        b = AddDrawing(*source, u"B", {2, 2});
        // Frame 1 gets no cell, so a copy of three frames covers a filled cell, an empty one and
        // another filled one.
        source->SetCells(a, 0, 1);
        source->SetCells(b, 2, 1);
        // The note travels with its cell: in the dragged frame it appears as GetCellName, and
        // after a paste it is the target cell's note.
        source->SetCellNote(0, u"first");
    }

    AS_VectorGraphicLevelObj* AddLevel(const UT_String& name) {
        auto level = AS_VectorGraphicLevelObj::Create(name, scene->NewLevelId());
        // The pointer is taken before the move, because `level` is null once the scene has it.
        AS_VectorGraphicLevelObj* added = level.get();
        scene->AddLevel(std::move(level));
        return added;
    }
    // Puts the drawing into the level's bank without exposing it; a frame shows it after SetCells.
    // The id is returned because cells refer to drawings by id.
    static std::int32_t AddDrawing(AS_DrawingLevelObj& level, const UT_String& name, std::vector<std::uint8_t> data) {
        AS_DopeSheetDrawingObj* drawing = level.NewDrawingNamed(name);
        drawing->SetDrawing(Content(std::move(data)));
        return drawing->GetId();
    }

    // Gives null if the level's copy is something other than a DD_DragSequence. Passing one table
    // to several calls lets the later copies refer to content that the first one wrote.
    std::unique_ptr<DD_DragSequence> Copy(AS_DrawingLevelObj& level, std::int32_t first, std::int32_t count,
                                          DD_DragObjectTable& table) const {
        AS_CopyCellsArgs args;
        args.firstFrame = first;
        args.count = count;
        args.dragTable = &table;
        args.contextValue = scene->GetNumber();
        // Through the level's own copy, as the exposure sheet calls it.
        std::unique_ptr<CPersistentObjBase> copied = level.CopyCells(args);
        // Ownership passes from the base class pointer to a sequence pointer. The cast is checked
        // while `copied` still owns the object, so a failed cast frees it, and the release comes
        // just before the new owner takes over.
        auto* sequence = dynamic_cast<DD_DragSequence*>(copied.get());
        if (sequence == nullptr) return nullptr;
        (void)copied.release();
        return std::unique_ptr<DD_DragSequence>(sequence);
    }

    // `first` and `count` describe the target range and not the sequence, which may hold more
    // entries than `count`. The bank list and the table come from the caller because they carry
    // knowledge from one paste to the next. `group` collects the undo commands and stays null
    // where a test doesn't look at undo.
    bool Paste(AS_DrawingLevelObj& level, DD_DragSequence& frames, std::int32_t first, std::int32_t count,
               const DS_PasteOptions& options, DD_SharedCellsBankList& banks, DD_DragObjectTable& table,
               UT_ComplexCommand* group = nullptr) {
        AS_PasteCellsArgs args;
        args.firstFrame = first;
        args.count = count;
        args.dragData = &frames;
        args.options = &options;
        args.dragTable = &table;
        args.contextValue = scene->GetNumber();
        args.project = &project;
        args.compositionOrder = scene->GetCompositionOrder();
        args.commandGroup = group;
        args.banks = &banks;
        return level.PasteCells(args);
    }

    CAnimationSetObj project;
    CDopeSheetObj* scene = nullptr;
    AS_VectorGraphicLevelObj* source = nullptr;
    // -1 is the value that GetDrawingIdAtFrame gives for an empty cell, so neither id can be
    // mistaken for a drawing until the constructor has set it.
    std::int32_t a = -1;
    std::int32_t b = -1;
};

// An empty cell keeps its place as a null entry, so entry i stands for frame i of the copied
// range; a reader of the sequence must expect nulls.
TEST_F(AS_DrawingLevelDragTest, CopyingCellsGivesOneEntryPerFrameWithEmptyCellsEmpty) {
    DD_DragObjectTable table;
    const auto frames = Copy(*source, 0, 3, table);
    ASSERT_EQ(frames->Count(), 3u);
    const auto* first = dynamic_cast<const DD_DragFrame*>(frames->At(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetDrawingName(), u"A");
    EXPECT_EQ(first->GetCellName(), u"first");
    EXPECT_EQ(first->HasContent(), 1);
    EXPECT_EQ(frames->At(1), nullptr);
    ASSERT_NE(frames->At(2), nullptr);
    ASSERT_TRUE(frames->HasOffset());
    EXPECT_EQ(frames->GetOffset()->Get(), 0);
}

// Without content the three cells still get entries, but these hold no drawing data. The bank's
// two drawings are appended after them with their data, so entry 0 has no content and entry 3, the
// first appended one, has: 3 + 2 = 5 entries.
TEST_F(AS_DrawingLevelDragTest, CopyingWithoutContentCarriesNoOffset) {
    DD_DragObjectTable table;
    AS_CopyCellsArgs args;
    args.firstFrame = 0;
    args.count = 3;
    args.dragTable = &table;
    args.withoutContent = true;
    args.withAllDrawings = true;
    const auto frames = AS_DrawingLevelDrag::CopyCells(*source, args, nullptr);
    // The offset object exists here as well; kNoOffset is the value in it that says there is no
    // offset.
    EXPECT_EQ(frames->GetOffset()->Get(), DD_DragOffset::kNoOffset);
    ASSERT_EQ(frames->Count(), 5u);  // three cells and the two drawings
    EXPECT_EQ(dynamic_cast<const DD_DragFrame&>(*frames->At(0)).HasContent(), 0);
    EXPECT_EQ(dynamic_cast<const DD_DragFrame&>(*frames->At(3)).HasContent(), 1);
    // keepOffset brings a real offset back even though the content is left out: a copy that begins
    // at frame 2 reports -2.
    args.keepOffset = true;
    args.firstFrame = 2;
    EXPECT_EQ(AS_DrawingLevelDrag::CopyCells(*source, args, nullptr)->GetOffset()->Get(), -2);
}

// The target holds X on frames 0 to 3 and receives A, empty, B. The result is A, empty, B, X: the
// null entry clears frame 1 instead of skipping it, and frame 3 lies outside the three pasted
// frames.
TEST_F(AS_DrawingLevelDragTest, OverwritePasteEmptiesTheTargetOfAnEmptyEntry) {
    DD_DragObjectTable table;
    const auto frames = Copy(*source, 0, 3, table);
    AS_VectorGraphicLevelObj* target = AddLevel(u"Target");
    const std::int32_t x = AddDrawing(*target, u"X", {9});
    target->SetCells(x, 0, 4);
    DS_PasteOptions options;
    options.pasteMode = DS_PasteOptions::kOverwrite;
    DD_SharedCellsBankList banks;
    DD_DragObjectTable readTable;
    EXPECT_TRUE(Paste(*target, *frames, 0, 3, options, banks, readTable));
    const std::vector<std::int32_t> ids = IdsOf(*target, 4);
    // The paste creates the drawing in the target's own bank, so its id isn't known beforehand. It
    // can only be told apart from X here; the bytes below show which drawing it is.
    EXPECT_NE(ids[0], x);
    EXPECT_EQ(ids[1], -1);
    EXPECT_EQ(ids[3], x);
    EXPECT_EQ(DataAt(*target, 0), (std::vector<std::uint8_t>{1, 1}));
    EXPECT_EQ(DataAt(*target, 2), (std::vector<std::uint8_t>{2, 2}));
    EXPECT_EQ(target->GetCellNote(0), u"first");
    // After the paste the list has an entry under the target level's name and another one under
    // the global name.
    EXPECT_NE(banks.Find(u"Target"), nullptr);
    EXPECT_NE(banks.Find(DD_SharedCellsBank::kGlobalBankName), nullptr);
}

TEST_F(AS_DrawingLevelDragTest, InsertPasteOpensRoomForTheFrames) {
    DD_DragObjectTable table;
    const auto frames = Copy(*source, 0, 3, table);
    AS_VectorGraphicLevelObj* target = AddLevel(u"Target");
    const std::int32_t x = AddDrawing(*target, u"X", {9});
    target->SetCells(x, 0, 2);
    DD_SharedCellsBankList banks;
    DD_DragObjectTable readTable;
    // Default options insert. The target is X X, and three frames inserted at frame 1 give X, A,
    // empty, B, X: the second X moves from frame 1 to 1 + 3 = 4.
    EXPECT_TRUE(Paste(*target, *frames, 1, 3, DS_PasteOptions(), banks, readTable));
    const std::vector<std::int32_t> ids = IdsOf(*target, 5);
    EXPECT_EQ(ids[0], x);
    EXPECT_EQ(ids[2], -1);
    EXPECT_EQ(ids[4], x);
}

// One dragged content reaches three levels. The target and its clone share a bank, so the content
// becomes a single drawing with one id there, while the other level's bank needs a drawing of its
// own.
TEST_F(AS_DrawingLevelDragTest, OneContentMakesOneDrawingInClonesAndACopyInAnotherBank) {
    // Two clone levels and an unrelated one, each with a column dragged from the source.
    DD_DragObjectTable writeTable;
    const auto first = Copy(*source, 0, 1, writeTable);
    const auto second = Copy(*source, 0, 1, writeTable);  // the same content: a reference
    const auto third = Copy(*source, 0, 1, writeTable);
    AS_VectorGraphicLevelObj* target = AddLevel(u"Target");
    // The clone is made while the bank is still empty, so any drawing seen in either level later
    // on comes from the pastes.
    const std::int32_t cloneId = scene->CloneLevel(target->GetId(), -1, 0);
    auto* clone = dynamic_cast<AS_VectorGraphicLevelObj*>(scene->GetLevel(cloneId));
    ASSERT_NE(clone, nullptr);
    AS_VectorGraphicLevelObj* other = AddLevel(u"Other");

    DS_PasteOptions options;
    options.pasteMode = DS_PasteOptions::kOverwrite;
    DD_SharedCellsBankList banks;
    DD_DragObjectTable readTable;
    // The order matters: `first` carries the content itself and the later sequences refer to it,
    // which `readTable` can resolve only after the content has been read.
    ASSERT_TRUE(Paste(*target, *first, 0, 1, options, banks, readTable));
    ASSERT_TRUE(Paste(*clone, *second, 0, 1, options, banks, readTable));
    ASSERT_TRUE(Paste(*other, *third, 0, 1, options, banks, readTable));
    EXPECT_EQ(target->GetBank()->GetDrawingCount(), 1);
    EXPECT_EQ(target->GetDrawingIdAtFrame(0), clone->GetDrawingIdAtFrame(0));
    ASSERT_EQ(other->GetBank()->GetDrawingCount(), 1);
    // The content objects differ although their bytes are equal, so a change to a drawing in one
    // bank can't show up in the other.
    EXPECT_NE(other->GetDrawingAtFrame(0)->GetDrawing(), target->GetDrawingAtFrame(0)->GetDrawing());
    EXPECT_EQ(DataAt(*other, 0), DataAt(*target, 0));
}

// Both rounds paste A with bytes 1, 1 on frame 3 of a level whose bank already has an A with byte
// 7. Mode 1 keeps that drawing's id and replaces its content; mode 2 leaves it in the bank and
// adds a second drawing under another name.
TEST_F(AS_DrawingLevelDragTest, DrawingModeOneReplacesTheNamedDrawingAndModeTwoAddsANewOne) {
    DD_DragObjectTable writeTable;
    const auto frames = Copy(*source, 0, 1, writeTable);
    // The target, bank list and reading table are new in each round, while `frames` is pasted
    // twice: a paste doesn't use the sequence up.
    for (const std::int32_t drawingMode : {1, 2}) {
        AS_VectorGraphicLevelObj* target = AddLevel(drawingMode == 1 ? u"One" : u"Two");
        const std::int32_t existing = AddDrawing(*target, u"A", {7});
        DS_PasteOptions options;
        options.pasteMode = DS_PasteOptions::kOverwrite;
        options.drawingMode = drawingMode;
        DD_SharedCellsBankList banks;
        DD_DragObjectTable readTable;
        ASSERT_TRUE(Paste(*target, *frames, 3, 1, options, banks, readTable));
        if (drawingMode == 1) {
            EXPECT_EQ(target->GetDrawingIdAtFrame(3), existing);
            EXPECT_EQ(DataAt(*target, 3), (std::vector<std::uint8_t>{1, 1}));
            ASSERT_NE(banks.Find(u"One")->GetReplacedData(u"A"), nullptr);  // the old content, for undo
        } else {
            EXPECT_NE(target->GetDrawingIdAtFrame(3), existing);
            EXPECT_NE(target->GetDrawingAtFrame(3)->GetName(), u"A");  // the next automatic name
            EXPECT_EQ(target->GetBank()->GetDrawingCount(), 2);
        }
    }
}

// Drawings-only mode adds A and B to the bank and leaves the level without cells. The empty entry
// adds nothing, hence two drawings from three entries.
TEST_F(AS_DrawingLevelDragTest, DrawingsOnlyAndFramesBeyondTheCountOnlyFillTheBank) {
    DD_DragObjectTable writeTable;
    const auto frames = Copy(*source, 0, 3, writeTable);
    AS_VectorGraphicLevelObj* target = AddLevel(u"Target");
    DS_PasteOptions options;
    options.pasteMode = DS_PasteOptions::kDrawingsOnly;
    DD_SharedCellsBankList banks;
    DD_DragObjectTable readTable;
    EXPECT_TRUE(Paste(*target, *frames, 0, 3, options, banks, readTable));
    EXPECT_EQ(target->GetBank()->GetDrawingCount(), 2);
    EXPECT_EQ(target->GetExposureCount(), 0);

    // Now `count` is 1 although the sequence has three entries. B, at index 2, still reaches the
    // bank, but frame 2 lies beyond the count and stays empty.
    AS_VectorGraphicLevelObj* shortTarget = AddLevel(u"Short");
    DD_SharedCellsBankList otherBanks;
    DD_DragObjectTable otherTable;
    options.pasteMode = DS_PasteOptions::kOverwrite;
    EXPECT_TRUE(Paste(*shortTarget, *frames, 0, 1, options, otherBanks, otherTable));
    EXPECT_EQ(shortTarget->GetBank()->GetDrawingCount(), 2);
    EXPECT_EQ(shortTarget->GetDrawingIdAtFrame(2), -1);
}

// With drawing timing off, the dragged exposures don't reach the cells. Auto-extend then holds the
// drawing before the pasted range instead.
TEST_F(AS_DrawingLevelDragTest, WithoutDrawingTimingAutoExtendHoldsThePreviousDrawing) {
    AS_VectorGraphicLevelObj* target = AddLevel(u"Target");
    const std::int32_t four = AddDrawing(*target, u"4", {4});
    target->SetCells(four, 9, 1);
    DD_DragObjectTable writeTable;
    const auto frames = Copy(*source, 0, 3, writeTable);
    DS_PasteOptions options;
    options.drawingTiming = false;
    options.autoExtendExposure = true;
    options.pasteMode = DS_PasteOptions::kOverwrite;
    DD_SharedCellsBankList banks;
    DD_DragObjectTable readTable;
    (void)Paste(*target, *frames, 10, 3, options, banks, readTable);
    // The drawing on frame 9 is held over frames 10, 11 and 12, the three frames of the paste, and
    // frame 13 is past them and stays empty.
    EXPECT_EQ(IdsOf(*target, 14), (std::vector<std::int32_t>{-1, -1, -1, -1, -1, -1, -1, -1, -1, four, four, four,
                                                              four, -1}));
}

// Merging appends to the drawing that the cell already shows: bytes 9 and then 1, 1 give 9, 1, 1.
// The cell keeps X, so other cells showing X would change as well.
TEST_F(AS_DrawingLevelDragTest, MergeModeAddsTheContentToTheTargetDrawing) {
    DD_DragObjectTable writeTable;
    const auto frames = Copy(*source, 0, 1, writeTable);
    AS_VectorGraphicLevelObj* target = AddLevel(u"Target");
    const std::int32_t x = AddDrawing(*target, u"X", {9});
    target->SetCells(x, 0, 1);
    DS_PasteOptions options;
    options.pasteMode = DS_PasteOptions::kMerge;
    DD_SharedCellsBankList banks;
    DD_DragObjectTable readTable;
    UT_ComplexCommand group;
    ASSERT_TRUE(Paste(*target, *frames, 0, 1, options, banks, readTable, &group));
    EXPECT_EQ(target->GetDrawingIdAtFrame(0), x);
    EXPECT_EQ(DataAt(*target, 0), (std::vector<std::uint8_t>{9, 1, 1}));
    ASSERT_EQ(group.GetCount(), 1u);
    // Execute returns the reverse command, so undo and redo are the same call. The returned
    // command has to be kept, or the redo is lost.
    std::unique_ptr<UT_Command> redo = group.Execute();  // undo
    EXPECT_EQ(DataAt(*target, 0), (std::vector<std::uint8_t>{9}));
    (void)redo->Execute();
    EXPECT_EQ(DataAt(*target, 0), (std::vector<std::uint8_t>{9, 1, 1}));
    // No merge source may stay set on the level once the paste is over.
    EXPECT_EQ(target->GetMergeSource(), nullptr);
}

// Merging into an empty cell needs a function that creates the cell's drawing first. Without one
// the frame is left as it was: no drawing enters the bank and the group records nothing to undo.
TEST_F(AS_DrawingLevelDragTest, MergeModeLeavesAnEmptyCellAloneWithoutACellCreator) {
    // The command layer installs the cell creation; the scene alone has none.
    ASSERT_EQ(AS_GetCreateCellsFunction(), nullptr);
    DD_DragObjectTable writeTable;
    const auto frames = Copy(*source, 0, 1, writeTable);
    AS_VectorGraphicLevelObj* target = AddLevel(u"Target");
    DS_PasteOptions options;
    options.pasteMode = DS_PasteOptions::kMerge;
    DD_SharedCellsBankList banks;
    DD_DragObjectTable readTable;
    UT_ComplexCommand group;
    (void)Paste(*target, *frames, 2, 1, options, banks, readTable, &group);
    EXPECT_EQ(target->GetDrawingAtFrame(2), nullptr);
    EXPECT_EQ(target->GetBank()->GetDrawingCount(), 0);
    EXPECT_TRUE(group.IsEmpty());
}

// A merge selection limits the merge to the source's selected layers. The first selection holds a
// layer of an unrelated drawing, so nothing in `from` matches, the result is null and `into` keeps
// its single byte 6. Once a layer of `from` is selected, its byte 5 is appended.
TEST_F(AS_DrawingLevelDragTest, AMergeSelectionWithoutTheLayerCopiesNothing) {
    AS_VectorGraphicLevelObj* target = AddLevel(u"Target");
    auto other = Content({4});
    GR_Layer* otherLayer = other->GetFirstLayerNode()->GetLayer();
    DT_DrawingSelection selection;
    ASSERT_TRUE(selection.SelectObject(GR_StyledStrokeData(otherLayer->GetStroke(0), otherLayer)));
    target->SetMergeSelection(&selection);
    auto from = Content({5});
    auto into = Content({6});
    EXPECT_EQ(AS_DrawingLevelDrag::MergeDrawing(*target, true, *from, true, *into), nullptr);
    EXPECT_EQ(DrawingBytes(*into), (std::vector<std::uint8_t>{6}));

    // a selected layer of the source is copied
    GR_Layer* fromLayer = from->GetFirstLayerNode()->GetLayer();
    ASSERT_TRUE(selection.SelectObject(GR_StyledStrokeData(fromLayer->GetStroke(0), fromLayer)));
    EXPECT_NE(AS_DrawingLevelDrag::MergeDrawing(*target, true, *from, true, *into), nullptr);
    EXPECT_EQ(DrawingBytes(*into), (std::vector<std::uint8_t>{6, 5}));
    // `selection` is a local variable, while the level lives on in the scene, so the pointer is
    // taken back before it would dangle.
    target->SetMergeSelection(nullptr);
}

// The drop takes over the content, names the drawing itself and exposes it on the given frame. The
// bank list records the new id under that name.
TEST_F(AS_DrawingLevelDragTest, ADroppedDrawingGetsTheNextAutomaticName) {
    AS_VectorGraphicLevelObj* target = AddLevel(u"Target");
    DD_SharedCellsBankList banks;
    DS_PasteOptions options;
    options.pasteMode = DS_PasteOptions::kOverwrite;
    AS_DopeSheetDrawingObj* drawing = AS_DrawingLevelDrag::AddDroppedDrawing(*target, Content({3}), 4, options, banks);
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(target->GetDrawingIdAtFrame(4), drawing->GetId());
    EXPECT_EQ(banks.Find(u"Target")->GetDrawingId(drawing->GetName()), drawing->GetId());
    // In drawings-only mode the frame passed with the drop is ignored: the bank grows to two
    // drawings and frame 6 stays empty.
    options.pasteMode = DS_PasteOptions::kDrawingsOnly;
    (void)AS_DrawingLevelDrag::AddDroppedDrawing(*target, Content({4}), 6, options, banks);
    EXPECT_EQ(target->GetBank()->GetDrawingCount(), 2);
    EXPECT_EQ(target->GetDrawingIdAtFrame(6), -1);
}

// Unreadable content comes back as null and not as an exception, so callers have to check the
// result.
TEST_F(AS_DrawingLevelDragTest, DamagedDraggedContentPastesNothingForTheFrame) {
    auto store = std::make_unique<DD_DragDataStore>();
    store->GetArchive().WriteUInt16(1).WriteUInt16(9999);  // an unknown type
    DD_DragFrame frame(u"Z", u"", UT_UniqueId::New(), {}, {}, std::move(store));
    DD_DragObjectTable table;
    EXPECT_EQ(AS_ReadDraggedContent(frame, table, nullptr, false, 1), nullptr);
}

// The id, name and common id form a header in front of the level's own fields. Whoever receives
// the data reads the header first, since LoadFromDragData continues from the position after it.
TEST_F(AS_DrawingLevelDragTest, DragDataCarriesTheLevelHeaderAndTheElementPegFields) {
    source->SetNote(u"walk");
    source->SetCompositingMode(2);
    source->SetRotationPivot({1.5f, -2.0f, 0.0f});
    const auto store = source->CreateDragData();
    ASSERT_NE(store, nullptr);
    store->Rewind();
    DB_Archive& archive = store->GetArchive();
    EXPECT_EQ(archive.ReadUInt32(), static_cast<std::uint32_t>(source->GetId()));
    EXPECT_EQ(archive.ReadString(), source->GetName());
    EXPECT_EQ(archive.ReadInt32(), source->GetCommonId());
    // This level has its own id and bank and none of the three values set, so they can only come
    // from the drag data.
    AS_VectorGraphicLevelObj target(3001, new AS_CommonVectorDrawingLevel(u"T", 3001));
    target.LoadFromDragData(*store, true);
    EXPECT_EQ(target.GetNote(), u"walk");
    EXPECT_EQ(target.GetCompositingMode(), 2);
    EXPECT_EQ(target.GetRotationPivot(), (AS_BaseLevelElement::Point3{1.5f, -2.0f, 0.0f}));
}

}  // namespace
