// The cell drag stream of the dope clipboard, its paste, cut, cycle, media reset and project
// properties, without a system clipboard (the GUI tests cover that).
#include "tests/commands/CommandTestSupport.h"
#include "tests/commands/DopeSheetView.h"
#include "tests/commands/ImportTestSupport.h"

#include "commands/DC_ChangeASPropertiesCommand.h"
#include "commands/DC_CycleCommand.h"
#include "commands/DC_DopeClipboard.h"
#include "commands/DC_MediaCommand.h"
#include "commands/DD_CellItrDragAdapter.h"
#include "commands/DD_DragObject.h"

#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CommonDrawingLevel.h"
#include "scene/AS_CommonSoundLevel.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_MediaManager.h"
#include "scene/AS_MediaObj.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/TB_Node.h"

#include "drawing/GR_BitmapDrawingObj.h"

#include "bitmap/BM_PixelMap.h"

#include "platform/UT_LocalizedString.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include "tests/support/MessageRecorder.h"

#include <cstring>
#include <optional>

namespace {

// Copies the bytes instead of casting the pointer, because fields in the stream start at odd
// offsets such as 3 and 11. There is no bounds check: the caller must know that the four bytes
// from `at` lie inside the file.
std::int32_t ReadInt32At(const DB_MemFile& file, std::size_t at) {
    std::int32_t value = 0;
    std::memcpy(&value, file.GetData() + at, sizeof value);
    return value;
}

std::uint16_t ReadUInt16At(const DB_MemFile& file, std::size_t at) {
    std::uint16_t value = 0;
    std::memcpy(&value, file.GetData() + at, sizeof value);
    return value;
}

// Scene 1 gets three vector levels with six separately created drawings each, one per frame 0 to
// 5, and one peg level. Because each cell has a drawing of its own, a test can tell from a drawing
// id which cell it came from.
class DopeClipboardTest : public CommandTest {
protected:
    DopeClipboardTest() {
        // The drag types have to be registered before a drag stream is read back, since the stream
        // names its data object by a type id.
        DD_RegisterDragTypes();
        for (const char16_t* name : {u"A", u"B", u"C"}) {
            const std::int32_t id = AddVectorLevel(1, name);
            AS_DrawingLevelObj& level = Level(id);
            for (std::int32_t f = 0; f < 6; ++f) level.SetCell(level.CreateDrawingAuto(), f);
            ids.push_back(id);
        }
        peg = AddPegLevel(1, u"Peg");
    }

    // The cast result is dereferenced unchecked, so `id` must belong to a drawing level of scene
    // 1; the peg's id must not be passed.
    [[nodiscard]] AS_DrawingLevelObj& Level(std::int32_t id) const {
        return *dynamic_cast<AS_DrawingLevelObj*>(Scene(1).GetLevel(id));
    }
    // The column is looked up on each call, because it depends on the order of the levels in the
    // view and not on the order in which they were created.
    [[nodiscard]] std::int32_t Column(std::int32_t id) const { return Order(1).GetViewPosition(kView, id).index; }
    // Builds a selection of frames `first` to `last` over the columns between two levels, with the
    // current cell in its top left corner. The levels may be given in either order: for A and C, A
    // has the higher column, so min and max put C's column first.
    [[nodiscard]] AS_CellIterator Cells(std::int32_t firstId, std::int32_t lastId, std::int32_t first,
                                        std::int32_t last) const {
        AS_CellIterator cells(&Scene(1), &Order(1));
        const std::int32_t a = std::min(Column(firstId), Column(lastId));
        cells.SetSelection(kView, first, a, last, std::max(Column(firstId), Column(lastId)));
        cells.SetCurrentCell(first, kView, a);
        return cells;
    }
    // Gives one entry per exposed frame; an empty cell gives "-", so positions in the list stay
    // equal to frame numbers.
    [[nodiscard]] std::vector<UT_String> Names(std::int32_t id) const {
        std::vector<UT_String> shown;
        for (std::int32_t f = 0; f < Level(id).GetExposureCount(); ++f) {
            const AS_DopeSheetDrawingObj* drawing = Level(id).GetDrawingAtFrame(f);
            shown.push_back(drawing != nullptr ? drawing->GetName() : UT_String(u"-"));
        }
        return shown;
    }

    std::vector<std::int32_t> ids;
    std::int32_t peg = -1;
};

// Checks the stream twice: first byte by byte at fixed offsets, then through DD_ReadCellData. The
// first pass pins the format itself, which a round trip alone would not notice changing on both
// sides at once.
TEST_F(DopeClipboardTest, AThreeColumnCopyWritesTheOptionsThenThreeDescriptorsAndLevelsInColumnOrder) {
    // New levels come first: C, B, A.
    ASSERT_LT(Column(ids[2]), Column(ids[0]));
    DS_PasteOptions options = DS_PasteOptions::InitForCellEdit();
    // The caller's drawing mode does not reach the stream: 1 is set here, yet both the raw bytes
    // at offset 11 and the options read back give 2.
    options.drawingMode = 1;
    std::unique_ptr<DB_MemFile> file = DD_CopyCellsToStream(Cells(ids[0], ids[2], 1, 3), DS_CellCopyOptions(), options);
    // Seven bytes are examined after the 46 of the options: a 32-bit value at offset 46, one byte
    // at 50 and the 16-bit type id at 51. The size is asserted first so that those reads stay
    // inside the file.
    ASSERT_GT(file->GetSize(), DS_PasteOptions::kStreamSize + 7);
    // The options' 46 bytes: three flags, paste mode, sub-mode, then drawing mode 2.
    EXPECT_EQ(file->GetData()[0], 1);
    EXPECT_EQ(ReadInt32At(*file, 3), 2);
    EXPECT_EQ(ReadInt32At(*file, 11), 2);
    EXPECT_EQ(ReadInt32At(*file, DS_PasteOptions::kStreamSize), 58);
    EXPECT_EQ(file->GetData()[DS_PasteOptions::kStreamSize + 4], 1);
    EXPECT_EQ(ReadUInt16At(*file, DS_PasteOptions::kStreamSize + 5), DD_DragBmpList::kTypeId);

    // The file is read without a Rewind, so DD_CopyCellsToStream has to hand it back positioned at
    // its start. The paste tests below depend on this too.
    DB_Archive archive(file.get(), true);
    DS_PasteOptions read;
    std::unique_ptr<DD_DragObject> object = DD_ReadCellData(archive, read, false);
    EXPECT_EQ(read.drawingMode, 2);
    ASSERT_NE(object->GetLevelDescriptors(), nullptr);
    ASSERT_NE(object->GetDragLevels(), nullptr);
    EXPECT_NE(dynamic_cast<DD_DragBmpList*>(object->GetDataObject()), nullptr);
    const DD_DragLevelDescriptorList& descriptors = *object->GetLevelDescriptors();
    // One three-letter tag stands for each column, so three vector columns give nine characters.
    // DD_DropKindFits works on strings of this form.
    EXPECT_EQ(descriptors.GetKindTags(), "VECVECVEC");
    EXPECT_EQ(descriptors.GetGroups(), (std::vector<std::int32_t>{0, 3}));
    EXPECT_EQ(descriptors.LevelAt(0)->GetRun(0), (std::pair<std::int32_t, std::int32_t>{1, 3}));
    const DD_DragLevelList& levels = *object->GetDragLevels();
    ASSERT_EQ(levels.Count(), 3);
    EXPECT_EQ(levels.GetSceneNumber(), 1);
    EXPECT_EQ(levels.GetName(), u"B");  // the first element after the first column
    EXPECT_EQ(archive.GetVersion(), DB_Archive::kCurrentVersion);
    // The reader must use up the whole stream. Bytes left over here would mean that the writer and
    // the reader disagree about the layout.
    EXPECT_EQ(file->GetRemaining(), 0u);
}

// The first string holds the tags of the dragged columns, the second those of the target columns,
// and the number is the target column, counted from 0, where the first dragged column lands. The
// fit is one-sided: a bitmap goes onto a vector column, a vector column does not go onto a bitmap.
TEST_F(DopeClipboardTest, KindTagsMatchColumnByColumnAndABitmapMayGoOntoAVectorColumn) {
    EXPECT_TRUE(DD_DropKindFits("BMP", "VECSND", 0));
    EXPECT_FALSE(DD_DropKindFits("VEC", "BMPSND", 0));
    EXPECT_FALSE(DD_DropKindFits("VECVEC", "VECSND", 0));
    // Nothing is left to land on: the target has one column, index 0, and the drop starts at 1.
    EXPECT_FALSE(DD_DropKindFits("VEC", "VEC", 1));
    EXPECT_TRUE(DD_DropKindFits("VECPEG", "SNDVECPEG", 1));
    // The second dragged column would run past the end: from index 1 only the last VEC remains,
    // and two are needed.
    EXPECT_FALSE(DD_DropKindFits("VECVEC", "SNDVEC", 1));
}

// Frames 0 to 2 of A are pasted at frame 3 of B, which fills frames 3 to 5 and keeps B at six
// exposures. Undo and redo are compared through the bytes of State(), so a leftover that no single
// getter shows still fails the test.
TEST_F(DopeClipboardTest, APasteOverOtherCellsIsOneUndoStepAndUndoAndRedoAreExact) {
    std::unique_ptr<DB_MemFile> file = DD_CopyCellsToStream(Cells(ids[0], ids[0], 0, 2), DS_CellCopyOptions(),
                                                            DS_PasteOptions::InitForCellEdit());
    const std::vector<std::uint8_t> before = State();
    const std::vector<UT_String> source = Names(ids[0]);
    MessageRecorder messages;
    // The scope is held in an optional so that it can be ended by reset() right after the paste,
    // before the checks run.
    std::optional<UT_MessageHandlerScope> scope(&messages);
    std::int32_t columns = 0;
    std::int32_t frames = 0;
    ASSERT_TRUE(DC_PasteCellsFromData(project.get(), Cells(ids[1], ids[1], 3, 3), DS_PasteOptions::InitForCellEdit(),
                                      *file, columns, frames));
    scope.reset();
    EXPECT_TRUE(messages.texts.empty());
    // Both counts are results of the paste and give the size of the pasted block: one column, and
    // three frames for the copied range 0 to 2.
    EXPECT_EQ(columns, 1);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("IDS_DC_PASTE", "DC_Strings"));
    // Another content: the drawings come as new drawings of the target, under the same names.
    const std::vector<UT_String> pasted = Names(ids[1]);
    ASSERT_EQ(pasted.size(), 6u);
    for (std::int32_t f = 0; f < 3; ++f) EXPECT_EQ(pasted[3 + f].empty(), false);
    const std::vector<std::uint8_t> after = State();
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(State(), before);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(State(), after);
    EXPECT_EQ(Names(ids[0]), source);
}

// Pastes two columns of three frames in both modes at the top, across the end, directly at the end
// and beyond the end of levels with six exposures. Starting at 9 also leaves the gap of frames 6
// to 8 in between, which undo has to remove again.
TEST_F(DopeClipboardTest, APastePastTheExposuresIsTakenAwayWhole) {
    std::unique_ptr<DB_MemFile> bytes = DD_CopyCellsToStream(Cells(ids[0], ids[1], 1, 3), DS_CellCopyOptions(),
                                                             DS_PasteOptions::InitForCellEdit());
    for (const std::int32_t mode : {DS_PasteOptions::kInsert, DS_PasteOptions::kOverwrite})
        for (const std::int32_t at : {0, 4, 6, 9}) {
            const std::vector<std::uint8_t> before = State();
            DS_PasteOptions options = DS_PasteOptions::InitForCellEdit();
            options.pasteMode = mode;
            DB_MemFile file;
            // Reading moves the file's position, so each round pastes from a fresh copy of the
            // bytes, rewound because Append leaves the position behind them.
            file.Append(bytes->GetData(), static_cast<std::size_t>(bytes->GetSize()));
            file.Rewind();
            std::int32_t columns = 0;
            std::int32_t frames = 0;
            ASSERT_TRUE(DC_PasteCellsFromData(project.get(), Cells(ids[1], ids[2], at, at), options, file, columns, frames));
            // The pasted block ends at frame at + 2, so at least at + 3 exposures are needed: 7
            // when pasting at 4, 12 at 9, while at 0 the former 6 still hold. The check is a lower
            // bound because inserting can push existing cells further down.
            EXPECT_GE(Level(ids[1]).GetExposureCount(), std::max(at + 3, 6));
            EXPECT_NE(Level(ids[1]).GetDrawingAtFrame(at + 2), nullptr);
            const std::vector<std::uint8_t> after = State();
            ASSERT_TRUE(History().Undo());
            ASSERT_EQ(State(), before) << "mode " << mode << " at " << at;
            ASSERT_TRUE(History().Redo());
            ASSERT_EQ(State(), after) << "mode " << mode << " at " << at;
            // This last undo returns the scene to its start, so that the next round does not build
            // on the paste of this one.
            ASSERT_TRUE(History().Undo());
        }
}

// Source and target share their drawings here, so the paste must reuse the ids instead of making
// new drawings. That is why ids are compared and not names: frames 4 and 5 must show exactly the
// drawings of frames 0 and 1.
TEST_F(DopeClipboardTest, WithinTheSameLevelThePasteExposesTheSameDrawingsAgain) {
    std::unique_ptr<DB_MemFile> file = DD_CopyCellsToStream(Cells(ids[0], ids[0], 0, 1), DS_CellCopyOptions(),
                                                            DS_PasteOptions::InitForCellEdit());
    const std::vector<std::uint8_t> before = State();
    const std::vector<std::int32_t> drawings{Level(ids[0]).GetDrawingIdAtFrame(0), Level(ids[0]).GetDrawingIdAtFrame(1)};
    std::int32_t columns = 0;
    std::int32_t frames = 0;
    ASSERT_TRUE(DC_PasteCellsFromData(project.get(), Cells(ids[0], ids[0], 4, 4), DS_PasteOptions::InitForCellEdit(),
                                      *file, columns, frames));
    EXPECT_EQ(Level(ids[0]).GetDrawingIdAtFrame(4), drawings[0]);
    EXPECT_EQ(Level(ids[0]).GetDrawingIdAtFrame(5), drawings[1]);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(State(), before);
}

// Feeds the paste a target it must refuse, then shortened streams, then streams with one altered
// byte. Whatever the paste makes of them, the scene must end up byte for byte as it was and no
// undo step may remain.
TEST_F(DopeClipboardTest, RefusedAndDamagedDataPasteNothingAndWarn) {
    std::unique_ptr<DB_MemFile> file = DD_CopyCellsToStream(Cells(ids[0], ids[1], 0, 3), DS_CellCopyOptions(),
                                                            DS_PasteOptions::InitForCellEdit());
    // The bytes are kept apart from `file`, since the first paste may already move its position.
    const std::vector<std::uint8_t> bytes(file->GetData(), file->GetData() + file->GetSize());
    const std::vector<std::uint8_t> before = State();
    MessageRecorder messages;
    std::optional<UT_MessageHandlerScope> scope(&messages);
    std::int32_t columns = 0;
    std::int32_t frames = 0;
    // Two vector levels onto the last drawing column and the peg after it.
    AS_CellIterator onPeg(&Scene(1), &Order(1));
    onPeg.SetCurrentCell(0, kView, Column(ids[2]));
    EXPECT_FALSE(DC_PasteCellsFromData(project.get(), onPeg, DS_PasteOptions(), *file, columns, frames));
    // Every shortened payload, and one with each byte changed in turn.
    for (std::size_t length = 0; length < bytes.size(); length += 1 + length / 64) {
        // The length grows by 1 + length / 64, so each length up to 64 is tried, then every second
        // one, and from 128 on every third. The early fields are thus cut at each byte while long
        // streams stay quick to test.
        DB_MemFile cut;
        cut.Append(bytes.data(), length);
        cut.Rewind();
        EXPECT_FALSE(DC_PasteCellsFromData(project.get(), Cells(ids[1], ids[1], 2, 2), DS_PasteOptions(), cut, columns,
                                           frames))
            << length << " bytes";
    }
    // Starts behind the options and flips all eight bits of every seventh byte, at offsets 46, 53,
    // 60 and so on.
    for (std::size_t at = DS_PasteOptions::kStreamSize; at < bytes.size(); at += 7) {
        std::vector<std::uint8_t> damaged = bytes;
        damaged[at] = static_cast<std::uint8_t>(damaged[at] ^ 0xFF);
        DB_MemFile changed;
        changed.Append(damaged.data(), damaged.size());
        changed.Rewind();
        // Success is allowed here, because an altered byte can still leave readable data. In that
        // case the paste must have made a step that undo can take back; in both cases the state is
        // compared afterwards.
        if (DC_PasteCellsFromData(project.get(), Cells(ids[1], ids[1], 2, 2), DS_PasteOptions(), changed, columns,
                                  frames)) {
            ASSERT_TRUE(History().Undo()) << "byte " << at;
        }
        ASSERT_EQ(State(), before) << "byte " << at;
    }
    scope.reset();
    EXPECT_EQ(State(), before);
    // Undone pastes no longer count as undo steps, so zero holds even if some of the altered
    // streams were accepted.
    EXPECT_EQ(History().GetUndoCount(), 0u);
    ASSERT_FALSE(messages.texts.empty());
    // Only the first recorded message is compared; the later pastes may add others after it.
    EXPECT_EQ(messages.texts.front(), UT_GetLocalizedString("IDS_DC_PASTE_NOT_ALLOWED", "DC_Strings"));
    EXPECT_EQ(messages.kinds.front(), UT_MessageKind::Warning);
}

// Frames 1 and 2 of both A and B are cut. One cell is looked at in each column, and -1 is the
// drawing id of an empty cell.
TEST_F(DopeClipboardTest, CutRemovesTheCellsAsOneStepWhoseUndoPutsThemBack) {
    const std::vector<std::uint8_t> before = State();
    DC_CutCommand cut(project.get(), true, Cells(ids[0], ids[1], 1, 2), DS_PasteOptions(), 1);
    EXPECT_EQ(cut.GetSize(), 160u);
    ASSERT_TRUE(History().Execute(cut, u"Cut"));
    EXPECT_EQ(Level(ids[0]).GetDrawingIdAtFrame(1), -1);
    EXPECT_EQ(Level(ids[1]).GetDrawingIdAtFrame(2), -1);
    const std::vector<std::uint8_t> after = State();
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(State(), before);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(State(), after);
}

// A command returns its inverse from Execute. Copying has none and returns null, and a history
// takes a null result as a failure and drops its undo steps. So a copy must be executed directly
// and not through History().
TEST_F(DopeClipboardTest, CopyChangesNothingAndWouldEmptyAHistory) {
    // One step is put into the history first; without it the emptying at the end could not be
    // seen.
    DC_CutCommand first(project.get(), true, Cells(ids[0], ids[0], 0, 0), DS_PasteOptions(), 1);
    ASSERT_TRUE(History().Execute(first, u"Cut"));
    const std::vector<std::uint8_t> before = State();
    DC_CopyCommand copy(project.get(), true, Cells(ids[0], ids[1], 0, 2), DS_PasteOptions::InitForCellEdit(), 1);
    EXPECT_EQ(copy.Execute(), nullptr);
    EXPECT_EQ(State(), before);
    // The direct Execute does not touch the history, so the step of the cut is still there.
    EXPECT_EQ(History().GetUndoCount(), 1u);
    EXPECT_FALSE(History().Execute(copy, u"Copy"));
    EXPECT_EQ(History().GetUndoCount(), 0u);
}

// The count includes the original block. Four cells shown three times take frames 0 to 11, and the
// two cells that followed the block come after them, which makes 14 exposures.
TEST_F(DopeClipboardTest, ACycleOfCountThreeShowsTheBlockThreeTimesAndItsUndoTakesTheRepetitionsAway) {
    AS_DrawingLevelObj& level = Level(ids[0]);
    std::vector<std::int32_t> shown;
    for (std::int32_t f = 0; f < 6; ++f) shown.push_back(level.GetDrawingIdAtFrame(f));
    // The number of drawings is kept to show that the repetitions expose the same drawings again
    // and add no copies to the bank.
    const std::int32_t drawings = level.GetBank()->GetDrawingCount();
    const std::vector<std::uint8_t> before = State();
    UpdateRecorder recorder(*project->GetNotifProxy());
    DC_CycleCommand cycle(project.get(), Cells(ids[0], ids[0], 0, 3), 1, 3);
    ASSERT_TRUE(History().Execute(cycle, u"Cycle"));
    // The cells after the block move down behind the repetitions.
    ASSERT_EQ(level.GetExposureCount(), 14);
    // The block repeats every four frames: frame 9 shows the drawing of frame 9 % 4 = 1.
    for (std::int32_t f = 0; f < 12; ++f) EXPECT_EQ(level.GetDrawingIdAtFrame(f), shown[f % 4]) << f;
    EXPECT_EQ(level.GetDrawingIdAtFrame(12), shown[4]);
    EXPECT_EQ(level.GetDrawingIdAtFrame(13), shown[5]);
    EXPECT_EQ(level.GetBank()->GetDrawingCount(), drawings);
    // The whole cycle sends a single notification, not one per repetition or cell.
    EXPECT_EQ(recorder.Codes(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{3, 24}}));
    const std::vector<std::uint8_t> after = State();
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(level.GetExposureCount(), 6);
    EXPECT_EQ(State(), before);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(State(), after);
}

// The command sets one size on the cameras of all scenes, so its undo cannot simply write the
// former project size back. The extra camera of 320 by 200 in scene 2 would then come out wrong.
TEST_F(DopeClipboardTest, ProjectPropertiesChangeEveryCameraAndTheUndoGivesEachItsOwnSize) {
    const std::int32_t camera = Scene(2).NewLevelId();
    (void)Scene(2).AddLevel(CreateCameraLevel(u"Close-up", camera, 10, 320, 200));
    // A negative id selects the default camera of the scene. The pointer is used unchecked, so any
    // other id must name an existing camera.
    const auto sizeOf = [&](std::int32_t scene, std::int32_t id) {
        const AS_CameraLevelObj* c = id < 0 ? Scene(scene).GetDefaultCamera() : Scene(scene).FindCamera(id);
        return std::pair<double, double>{c->GetWidth(), c->GetHeight()};
    };
    const auto former = std::pair<double, double>{project->GetCameraWidth(), project->GetCameraHeight()};
    const std::vector<std::uint8_t> before = State();
    UpdateRecorder recorder(*project->GetNotifProxy());
    DC_ChangeASPropertiesCommand change(project.get(), 30, 720, 540);
    EXPECT_EQ(change.GetSize(), 28u);
    ASSERT_TRUE(History().Execute(change, u"Properties"));
    EXPECT_EQ(project->GetFrameRate(), 30);
    for (const auto& [scene, id] : std::vector<std::pair<std::int32_t, std::int32_t>>{{1, -1}, {2, -1}, {2, camera}})
        EXPECT_EQ(sizeOf(scene, id), (std::pair<double, double>{720, 540}));
    EXPECT_EQ(recorder.Codes(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{6, 39}}));
    // The same values again still announce the change and make a step.
    ASSERT_TRUE(History().Execute(change, u"Properties"));
    // The same command object ran twice and gave two steps and two notifications, although the
    // second run changed no value.
    EXPECT_EQ(History().GetUndoCount(), 2u);
    EXPECT_EQ(recorder.Codes().size(), 2u);
    // The first undo only goes back to 720 by 540, which the second step had found in place; the
    // second undo brings back the sizes from before.
    ASSERT_TRUE(History().Undo());
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(sizeOf(1, -1), former);
    EXPECT_EQ(sizeOf(2, camera), (std::pair<double, double>{320, 200}));
    EXPECT_EQ(State(), before);
    // One redo is enough to reach 720 by 540 again, since both steps set the same values.
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(sizeOf(2, camera), (std::pair<double, double>{720, 540}));
}

// A scene of one drawing level shown for `frames` frames: the media a media-link level plays.
std::unique_ptr<CDopeSheetObj> MakeMediaScene(std::int32_t frames) {
    auto scene = std::make_unique<CDopeSheetObj>();
    scene->Init(1, u"Template", nullptr);
    auto level = AS_VectorGraphicLevelObj::Create(u"Walk", scene->NewLevelId());
    AS_DopeSheetDrawingObj* drawing = level->NewDrawingNamed(u"1");
    level->SetCells(drawing->GetId(), 0, frames);
    scene->AddLevel(std::move(level));
    return scene;
}

// Here the undo is not produced by executing a command. The command is built from the state before
// the reset, the reset is then done directly on the level, and the command goes into the history
// as the finished inverse.
TEST_F(DopeClipboardTest, UndoOfAMediaResetBringsBackTheSegmentsAndTheirExposures) {
    TB_Node walkNode{UT_UniqueId(0x10u, 0x1u), u"Walk cycle", u"Global/Walk cycle", true};
    AS_MediaManager* manager = project->GetMediaManager();
    manager->RegisterTemplateNode(&walkNode);
    AS_MediaObj* walk = manager->GetOrCreateForTemplate(walkNode);
    walk->SetScene(MakeMediaScene(10));
    const std::int32_t id = Scene(1).NewLevelId();
    auto created = AS_MediaLinkLevelObj::CreateWithNewContent(u"Crowd", id);
    created->SetMediaManager(manager);
    // The plain pointer is taken before the scene receives ownership; moving the unique_ptr leaves
    // the level at the same address, so the pointer stays valid while the scene keeps the level.
    AS_MediaLinkLevelObj* media = created.get();
    (void)Scene(1).AddLevel(std::move(created));
    media->SetMediaCells(walk, 4, 0, 3);
    media->SetMediaCells(walk, 2, 5, 2);
    // Flattens the segments into start, stop and offset triples, so that a difference in any of
    // the three, or in their number or order, fails the comparison.
    const auto segments = [&] {
        std::vector<std::int32_t> values;
        for (const AS_MediaSegment& s : media->GetSegments()) values.insert(values.end(), {s.GetStart(), s.GetStop(), s.GetOffset()});
        return values;
    };
    // Frames without media count as 0. Twelve frames are read although the reset covers only the
    // first seven, so changes behind the reset range would show as well.
    const auto exposures = [&] {
        std::vector<std::int32_t> numbers;
        for (std::int32_t f = 0; f < 12; ++f) {
            std::int32_t number = 0;
            numbers.push_back(media->GetMediaFrameNumber(f, number) ? number : 0);
        }
        return numbers;
    };
    const std::vector<std::int32_t> formerSegments = segments();
    const std::vector<std::int32_t> formerExposures = exposures();
    AS_CellIterator cell(&Scene(1), &Order(1));
    // The column comes from FindLevelIndex, so the selection has to use the global view kind; the
    // indices of Column() belong to kView instead.
    cell.SetSelection(AS_CellIterator::kGlobalViewKind, 0, Order(1).FindLevelIndex(id), 6, Order(1).FindLevelIndex(id));
    cell.SetCurrentCell(0, AS_CellIterator::kGlobalViewKind, Order(1).FindLevelIndex(id));
    // This has to come before ResetSegments: the undo brings back the former segments, so the
    // command must take them while they are still there.
    auto command = std::make_unique<DC_MediaCommand>(project.get(), true, cell, 1);
    ASSERT_TRUE(media->ResetSegments(0, 7));
    const std::vector<std::int32_t> resetSegments = segments();
    const std::vector<std::int32_t> resetExposures = exposures();
    // Makes sure the reset changed something, as the undo check would otherwise pass without
    // restoring anything.
    ASSERT_NE(resetExposures, formerExposures);
    // Record stores the command without executing it; it runs for the first time on Undo and
    // yields the redo.
    History().Record(std::move(command), u"Reset media");
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(segments(), formerSegments);
    EXPECT_EQ(exposures(), formerExposures);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(segments(), resetSegments);
    EXPECT_EQ(exposures(), resetExposures);
    // Over a level of another kind nothing changes; the inverse comes all the same.
    DC_MediaCommand none(project.get(), true, Cells(ids[0], ids[0], 0, 0), 1);
    EXPECT_NE(none.Execute(), nullptr);
}

// Bitmap drawings pasted over the drawings of a clone of their own level (one content): the
// paste replaces the drawings' images, and its undo gives back each image whole.
class BitmapPasteTest : public ImportTest {};

TEST_F(BitmapPasteTest, UndoOfAPasteOverBitmapDrawingsGivesBackTheirImages) {
    // This fixture does not register the drag types itself, unlike DopeClipboardTest, so the test
    // does it before streaming.
    DD_RegisterDragTypes();
    const std::int32_t image = AddBitmapLevel(u"Image", 3);
    // Returns the three bytes of the pixel at 0, 0, or an empty vector if the frame has no bitmap
    // of this pixel type. It reports through EXPECT because ASSERT returns without a value and
    // cannot be used in a function that returns one.
    const auto firstPixel = [&](std::int32_t frame) {
        auto* content = dynamic_cast<GR_BitmapDrawingObj*>(Bitmap(image).GetDrawingAtFrame(frame)->GetDrawing());
        EXPECT_NE(content, nullptr);
        if (content == nullptr || content->GetBitmap() == nullptr) return std::vector<std::uint8_t>{};
        auto* map = dynamic_cast<BM_PixelMap<BM_PixelRgb24>*>(content->GetBitmap()->GetPixelMap());
        if (map == nullptr) return std::vector<std::uint8_t>{};
        // The pin must live until the bytes are copied, because the pixel address is used only
        // while the buffer is locked. The returned vector is built before the pin is destroyed.
        UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
        EXPECT_TRUE(map->LockPixels(pin));
        const std::uint8_t* first = map->GetPixelAddress(0, 0);
        return std::vector<std::uint8_t>{first, first + 3};
    };
    for (std::int32_t f = 0; f < 3; ++f) {
        // Each image differs in size, with 2, 3 and 4 as first dimension, and in its first byte,
        // 40, 80 and 120, so a swapped image cannot pass for the right one.
        auto map = std::make_unique<BM_PixelMap<BM_PixelRgb24>>(2 + f, 2);
        {
            // The inner block releases the lock before the map is moved into its bitmap.
            UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
            ASSERT_TRUE(map->LockPixels(pin));
            std::uint8_t* first = map->GetPixelAddress(0, 0);
            first[0] = static_cast<std::uint8_t>(40 * (f + 1));
            first[1] = 7;
            first[2] = 9;
        }
        Bitmap(image).GetDrawingAtFrame(f)->SetDrawing(
            GR_BitmapDrawingObj::GR_BitmapDrawingObjFromBitmap(std::make_unique<BM_KwyBitmap>(std::move(map))));
    }
    const std::int32_t clone = Scene(1).CloneLevel(image, -1, 0);
    ASSERT_NE(clone, -1);
    // The clone now shows the third drawing at frame 0 and the second at frame 1. Copying frames 0
    // and 1 of both levels therefore takes in all three drawings, the second one from both
    // columns.
    Bitmap(clone).SetCell(Bitmap(image).GetDrawingIdAtFrame(2), 0);
    Bitmap(clone).SetCell(Bitmap(image).GetDrawingIdAtFrame(1), 1);
    const std::vector<std::vector<std::uint8_t>> pixels{firstPixel(0), firstPixel(1), firstPixel(2)};
    // Confirms that firstPixel reads real pixels: two failed reads would give equal empty vectors
    // and make the later comparisons meaningless.
    ASSERT_EQ(pixels[1], (std::vector<std::uint8_t>{80, 7, 9}));

    // Frames 0 and 1 of both levels, with their images, onto frame 1 of both: each drawing
    // is replaced by a copy of itself, two of them twice.
    const auto cells = [&](std::int32_t first, std::int32_t last) {
        AS_CellIterator selection(&Scene(1), &Order(1));
        const std::int32_t a = Order(1).GetViewPosition(kView, image).index;
        const std::int32_t b = Order(1).GetViewPosition(kView, clone).index;
        selection.SetSelection(kView, first, std::min(a, b), last, std::max(a, b));
        selection.SetCurrentCell(first, kView, std::min(a, b));
        return selection;
    };
    std::unique_ptr<DB_MemFile> file =
        DD_CopyCellsToStream(cells(0, 1), DS_CellCopyOptions(), DS_PasteOptions::InitForCellEdit());
    const std::vector<std::uint8_t> before = State();
    std::int32_t columns = 0;
    std::int32_t frames = 0;
    ASSERT_TRUE(DC_PasteCellsFromData(project.get(), cells(1, 1), DS_PasteOptions::InitForCellEdit(), *file,
                                      columns, frames));
    const std::vector<std::uint8_t> after = State();
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(State(), before);
    for (std::int32_t f = 0; f < 3; ++f) EXPECT_EQ(firstPixel(f), pixels[static_cast<std::size_t>(f)]) << f;
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(State(), after);
    // The second undo runs the inverse made by the redo, which must hold the images just as the
    // first one did.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(State(), before);
    for (std::int32_t f = 0; f < 3; ++f) EXPECT_EQ(firstPixel(f), pixels[static_cast<std::size_t>(f)]) << f;
}

}  // namespace
