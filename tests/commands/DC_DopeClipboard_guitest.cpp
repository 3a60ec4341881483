// The dope clipboard on the system clipboard: the entry's bytes, copy, cut and paste through
// it, and the entry travelling to and from a second running program.
#include "tests/commands/CommandTestSupport.h"

#include "commands/DC_DopeClipboard.h"
#include "commands/DD_CellItrDragAdapter.h"
#include "commands/DD_DragObject.h"

#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"

#include "platform/UT_LocalizedString.h"

#include "persistence/DB_MemFile.h"

#include "tests/support/MessageRecorder.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QMimeData>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryFile>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <cstring>

namespace {

constexpr std::int32_t kView = AS_CellIterator::kDopeSheetViewKind;

QString formatName() { return QString::fromStdU16String(DC_GetDopeClipboardFormat()); }

// Returns the raw bytes stored under the dope format, or an empty array if the clipboard has no
// such data.
QByteArray entry() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr ? data->data(formatName()) : QByteArray();
}

// Runs the event loop until the condition holds or ten seconds pass: this program must go on
// answering the display's requests for the entry it owns while the peer reads it.
template <class Condition>
bool waitFor(Condition condition) {
    QDeadlineTimer deadline(10000);
    while (!condition() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asks once more after the loop, so a condition met just as the time ran out still counts. A
    // condition that reads or collects data must therefore tolerate an extra call.
    return condition();
}

// Gives each test two vector levels with six filled frames and an empty system clipboard.
class DopeClipboardGuiTest : public CommandTest {
protected:
    DopeClipboardGuiTest() {
        DD_RegisterDragTypes();
        for (const char16_t* name : {u"A", u"B"}) {
            const std::int32_t id = AddVectorLevel(1, name);
            AS_DrawingLevelObj& level = Level(id);
            // Each frame gets a drawing created for it, so the drawing ids show which cells a
            // paste has moved.
            for (std::int32_t f = 0; f < 6; ++f) level.SetCell(level.CreateDrawingAuto(), f);
            ids.push_back(id);
        }
        // The clipboard belongs to the whole desktop session and outlives a test, so data from an
        // earlier one has to go first.
        QGuiApplication::clipboard()->clear();
    }

    // The level must exist and be a drawing level: a failed pointer cast gives null, which is
    // dereferenced here.
    [[nodiscard]] AS_DrawingLevelObj& Level(std::int32_t id) const {
        return *dynamic_cast<AS_DrawingLevelObj*>(Scene(1).GetLevel(id));
    }
    // Selects the frames first to last, both included, in the column of one level and puts the
    // current cell at the first. The column is looked up at the call, so make a new iterator after
    // the order has changed.
    [[nodiscard]] AS_CellIterator Cells(std::int32_t id, std::int32_t first, std::int32_t last) const {
        AS_CellIterator cells(&Scene(1), &Order(1));
        const std::int32_t column = Order(1).GetViewPosition(kView, id).index;
        cells.SetSelection(kView, first, column, last, column);
        cells.SetCurrentCell(first, kView, column);
        return cells;
    }
    // Lists the drawing ids of the frames first to last; an empty cell shows as -1.
    [[nodiscard]] std::vector<std::int32_t> Shown(std::int32_t id, std::int32_t first, std::int32_t last) const {
        std::vector<std::int32_t> shown;
        for (std::int32_t f = first; f <= last; ++f) shown.push_back(Level(id).GetDrawingIdAtFrame(f));
        return shown;
    }

    // Holds level A at index 0 and level B at index 1.
    std::vector<std::int32_t> ids;
};

// The entry starts with the byte 1, followed by the options in kStreamSize bytes, a four-byte 58
// and another byte 1, with the cell data after that.
TEST_F(DopeClipboardGuiTest, TheEntryIsTheByteOneThenTheOptionsWithDrawingModeTwo) {
    DS_PasteOptions options = DS_PasteOptions::InitForCellEdit();
    // Set to 1 so that the 2 found in the entry must come from the writing code and not from the
    // caller's options.
    options.drawingMode = 1;
    DC_CopyCommand copy(project.get(), true, Cells(ids[0], 0, 2), options, 1);
    // Null does not mean failure here: a copy leaves the model alone and so has no inverse to
    // return. Success shows in the clipboard.
    EXPECT_EQ(copy.Execute(), nullptr);
    EXPECT_TRUE(DC_IsDopeClipboardDataAvailable());
    const QByteArray bytes = entry();
    // Makes sure the reads below stay inside the array; the 5 covers the four-byte number and the
    // byte after it.
    ASSERT_GT(bytes.size(), 1 + DS_PasteOptions::kStreamSize + 5);
    EXPECT_EQ(bytes[0], 1);
    std::int32_t drawingMode = 0;
    // The field sits 11 bytes into the options, which start after the first byte. Copying the
    // bytes avoids reading an integer at an unaligned address.
    std::memcpy(&drawingMode, bytes.constData() + 1 + 11, sizeof drawingMode);
    EXPECT_EQ(drawingMode, 2);
    std::int32_t version = 0;
    std::memcpy(&version, bytes.constData() + 1 + DS_PasteOptions::kStreamSize, sizeof version);
    EXPECT_EQ(version, 58);
    EXPECT_EQ(bytes[1 + DS_PasteOptions::kStreamSize + 4], 1);

    DS_PasteOptions read;
    std::unique_ptr<DD_DragObject> object = DC_ReadDragObjectFromClipboard(read);
    ASSERT_NE(object, nullptr);
    ASSERT_NE(object->GetDragLevels(), nullptr);
    EXPECT_EQ(object->GetDragLevels()->Count(), 1);
    ASSERT_TRUE(DC_WriteDragObjectToClipboard(*object, DS_PasteOptions::InitForCellEdit()));
    // The object read back produces the same entry, even though these options did not have their
    // drawing mode set to 1 first: the entry stores 2 either way.
    EXPECT_EQ(entry(), bytes);
}

TEST_F(DopeClipboardGuiTest, WithoutDopeDataAPasteIsRefusedSilentlyAndOtherDataIsNotRead) {
    MessageRecorder messages;
    const UT_MessageHandlerScope scope(&messages);
    const std::vector<std::uint8_t> before = State();
    // Both start at -1, so the zeros below show that a refused paste also resets its results.
    std::int32_t columns = -1;
    std::int32_t frames = -1;
    EXPECT_FALSE(DC_IsDopeClipboardDataAvailable());
    EXPECT_FALSE(DC_PasteCellsFromClipboard(project.get(), Cells(ids[1], 0, 0), DS_PasteOptions(), columns, frames));
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(columns, 0);
    EXPECT_EQ(frames, 0);
    // Data under the format that does not open with 1 is not taken.
    DC_CopyCommand copy(project.get(), true, Cells(ids[0], 0, 2), DS_PasteOptions(), 1);
    (void)copy.Execute();
    QByteArray foreign = entry();
    // Everything after the first byte is still a valid copy, so that byte alone decides the
    // refusal.
    foreign[0] = 2;
    auto data = std::make_unique<QMimeData>();
    data->setData(formatName(), foreign);
    // The clipboard takes ownership of the data object, hence the release.
    QGuiApplication::clipboard()->setMimeData(data.release());
    EXPECT_FALSE(DC_PasteCellsFromClipboard(project.get(), Cells(ids[1], 0, 0), DS_PasteOptions(), columns, frames));
    EXPECT_EQ(State(), before);
    EXPECT_EQ(History().GetUndoCount(), 0u);
}

// Undoing the cut restores the cells but leaves the clipboard alone, so the same cells can be
// pasted elsewhere afterwards.
TEST_F(DopeClipboardGuiTest, AfterTheUndoOfACutAPasteStillGetsTheCutCells) {
    const std::vector<std::int32_t> cut = Shown(ids[0], 1, 2);
    DC_CutCommand command(project.get(), true, Cells(ids[0], 1, 2), DS_PasteOptions(), 1);
    ASSERT_TRUE(History().Execute(command, u"Cut"));
    EXPECT_EQ(Shown(ids[0], 1, 2), (std::vector<std::int32_t>{-1, -1}));
    const QByteArray bytes = entry();
    ASSERT_FALSE(bytes.isEmpty());
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Shown(ids[0], 1, 2), cut);
    EXPECT_EQ(entry(), bytes);
    ASSERT_TRUE(History().Redo());
    // The redo cuts the same cells again, so the entry must come out byte for byte the same.
    EXPECT_EQ(entry(), bytes);
    ASSERT_TRUE(History().Undo());
    std::int32_t columns = 0;
    std::int32_t frames = 0;
    ASSERT_TRUE(DC_PasteCellsFromClipboard(project.get(), Cells(ids[0], 4, 4), DS_PasteOptions::InitForCellEdit(),
                                           columns, frames));
    // The two cells cut from frames 1 and 2 arrive at 4 and 5, starting at the current cell.
    EXPECT_EQ(Shown(ids[0], 4, 5), cut);
    EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("IDS_DC_PASTE", "DC_Strings"));
}

TEST_F(DopeClipboardGuiTest, LevelsPasteOntoTheTargetColumnsFromTheDestinationFrame) {
    DC_CopyCommand copy(project.get(), true, Cells(ids[1], 0, 1), DS_PasteOptions::InitForCellEdit(), 1);
    (void)copy.Execute();
    const std::vector<std::int32_t> copied = Shown(ids[1], 0, 1);
    const std::vector<AS_ViewPosition> target{Order(1).GetViewPosition(kView, ids[1])};
    // Without target columns there is nowhere to paste, and the call fails.
    EXPECT_FALSE(DC_PasteLevelsFromClipboard(project.get(), &Scene(1), &Order(1), {}, 3, DS_PasteOptions()));
    ASSERT_TRUE(DC_PasteLevelsFromClipboard(project.get(), &Scene(1), &Order(1), target, 3,
                                            DS_PasteOptions::InitForCellEdit()));
    EXPECT_EQ(Shown(ids[1], 3, 4), copied);
    // Only the successful paste is counted; the copy was executed directly and the refused paste
    // left no step.
    EXPECT_EQ(History().GetUndoCount(), 1u);
}

TEST_F(DopeClipboardGuiTest, APasteOntoAColumnOfAnotherKindWarnsAndLeavesTheHistory) {
    DC_CopyCommand copy(project.get(), true, Cells(ids[0], 0, 2), DS_PasteOptions(), 1);
    (void)copy.Execute();
    // Added after the copy but before the snapshot, so the peg is part of the state that must stay
    // unchanged.
    const std::int32_t peg = AddPegLevel(1, u"Peg");
    MessageRecorder messages;
    const UT_MessageHandlerScope scope(&messages);
    const std::vector<std::uint8_t> before = State();
    AS_CellIterator onPeg(&Scene(1), &Order(1));
    const std::int32_t kind = AS_CellIterator::kGlobalViewKind;
    onPeg.SetCurrentCell(0, kind, Order(1).GetViewPosition(kind, peg).index);
    std::int32_t columns = 0;
    std::int32_t frames = 0;
    EXPECT_FALSE(DC_PasteCellsFromClipboard(project.get(), onPeg, DS_PasteOptions(), columns, frames));
    // Exactly one warning, unlike the paste without dope data, which is refused silently.
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], UT_GetLocalizedString("IDS_DC_PASTE_NOT_ALLOWED", "DC_Strings"));
    EXPECT_EQ(State(), before);
    EXPECT_EQ(History().GetUndoCount(), 0u);
}

TEST_F(DopeClipboardGuiTest, AnotherRunningProgramReadsTheCopyAndOffersCellsThatPasteHere) {
    // This program's copy, read by the other one.
    DC_CopyCommand copy(project.get(), true, Cells(ids[0], 0, 2), DS_PasteOptions::InitForCellEdit(), 1);
    (void)copy.Execute();
    const QByteArray bytes = entry();
    ASSERT_FALSE(bytes.isEmpty());
    QProcess reader;
    reader.start(QStringLiteral(PV_CLIPBOARD_PEER), {QStringLiteral("read"), formatName()});
    ASSERT_TRUE(reader.waitForStarted());
    // Waiting for the end first makes the exit code and the collected output below final.
    ASSERT_TRUE(waitFor([&] { return reader.state() == QProcess::NotRunning; }));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    // The peer prints the bytes as hexadecimal text, so zero bytes and line ends survive the trip
    // through its output.
    EXPECT_EQ(reader.readAllStandardOutput(), bytes.toHex());

    // Cells of another project, offered by the other program, pasted here.
    std::unique_ptr<DB_MemFile> stream;
    {
        // The second project lives only in this block. What the paste needs must be in the stream,
        // because its scene and levels are gone by then.
        CAnimationSetObj other;
        other.CreateDefaultPalette();
        other.CreateDefaultPenStyles();
        other.CreateBaseScene(u"Elsewhere");
        CDopeSheetObj& scene = *other.GetSceneOrder().front();
        auto level = AS_VectorGraphicLevelObj::Create(u"Far", scene.NewLevelId());
        level->SetCells(level->NewDrawingNamed(u"1")->GetId(), 0, 3);
        // Read before the level is moved into the scene, after which the local pointer is empty.
        const std::int32_t source = level->GetId();
        (void)scene.AddLevel(std::move(level));
        AS_CellIterator cells(&scene, scene.GetCompositionOrder());
        const std::int32_t column = scene.GetCompositionOrder()->GetViewPosition(kView, source).index;
        cells.SetSelection(kView, 0, column, 2, column);
        stream = DD_CopyCellsToStream(cells, DS_CellCopyOptions(), DS_PasteOptions());
    }
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    // The byte 1 opens the entry, and the stream with options and cells follows it, as in an entry
    // this program writes.
    file.write(QByteArray(1, '\1'));
    file.write(reinterpret_cast<const char*>(stream->GetData()), stream->GetSize());
    // Closing flushes the data so the peer can read it whole. The file itself stays until the
    // object is destroyed at the end of the test.
    file.close();
    // Removes this program's own copy, so dope data found from here on must come from the peer.
    QGuiApplication::clipboard()->clear();
    QProcess offerer;
    offerer.start(QStringLiteral(PV_CLIPBOARD_PEER), {QStringLiteral("offer"), formatName(), file.fileName()});
    ASSERT_TRUE(offerer.waitForStarted());
    QByteArray said;
    ASSERT_TRUE(waitFor([&] {
        // Output can arrive in pieces, so it is collected until the whole word is there.
        said += offerer.readAllStandardOutput();
        return said.contains("ready");
    }));
    // The peer's word and the clipboard change reach this program by different ways, so the entry
    // is waited for separately.
    ASSERT_TRUE(waitFor([] { return DC_IsDopeClipboardDataAvailable(); }));
    std::int32_t columns = 0;
    std::int32_t frames = 0;
    // The result is kept and asserted only after the peer has been told to finish, since a failing
    // assertion would leave the test before that.
    const bool pasted = DC_PasteCellsFromClipboard(project.get(), Cells(ids[1], 3, 3), DS_PasteOptions::InitForCellEdit(),
                                                   columns, frames);
    // Ends the peer's standard input; the next line expects it to exit after that.
    offerer.closeWriteChannel();
    EXPECT_TRUE(waitFor([&] { return offerer.state() == QProcess::NotRunning; }));
    ASSERT_TRUE(pasted);
    EXPECT_EQ(columns, 1);
    // The source selection runs from frame 0 to 2, so three frames land on 3, 4 and 5.
    EXPECT_EQ(frames, 3);
    for (std::int32_t f = 3; f < 6; ++f) {
        const AS_DopeSheetDrawingObj* drawing = Level(ids[1]).GetDrawingAtFrame(f);
        ASSERT_NE(drawing, nullptr);
    }
    // The source showed one drawing across its cells, so the paste must make one shared drawing
    // and not a separate one for each frame.
    EXPECT_EQ(Level(ids[1]).GetDrawingAtFrame(3), Level(ids[1]).GetDrawingAtFrame(5));
}

}  // namespace
