// The scene views' cell clipboard on the system clipboard: cut, copy and paste of the cells at
// the current frame, the stored paste-special options, and the manager's edit slots.
#include "sceneplanning/SP_SceneCellClipboard.h"
#include "sceneplanning/SP_SceneTools.h"

#include "tests/commands/CommandTestSupport.h"
#include "tests/scene/SquareDrawing.h"

#include "editing/TL_PasteSpecialDlgIntr.h"
#include "sceneplanning/SP_ScenePlanningToolManager.h"

#include "commands/DC_DopeClipboard.h"
#include "commands/DD_DragObject.h"

#include "scene/AS_CellIteratorObserverData.h"
#include "scene/AS_CellIteratorObserverInterface.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DrawingLevelObj.h"

#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"

#include "platform/GUT_CmdUI.h"
#include "platform/UT_LocalizedString.h"

#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <cstdlib>
#include <vector>

namespace sp_cell_clipboard_test {

// Runs cell cut, copy and paste through one clipboard object and the global cell iterator, then
// checks the levels, the undo history and the system clipboard. The fixture binds the iterator to
// scene 1, and a test picks the current cell with At before each operation. Results are compared
// in two ways: Shown lists drawing ids, and Half measures the drawn square. Both are needed
// because a paste makes a new drawing, so the size matches its source while the id does not. The
// last fixture sends the same operations through the tool manager's slots.
constexpr std::int32_t kSceneView = 1;

// The cell paste-options dialog with a scripted answer.
class ScriptedPasteDialog : public TL_PasteSpecialDlgIntr {
public:
    // Counts its runs, so a test can tell that the paste really opened the dialog and did so once.
    int DoModal() override {
        ++runs;
        return result;
    }
    [[nodiscard]] int GetResult() const override { return result; }
    void Show() override {}
    void Hide() override {}
    [[nodiscard]] bool IsVisible() const override { return false; }
    void SetOptions(const DS_PasteOptions& options) override { shown = options; }
    [[nodiscard]] DS_PasteOptions GetOptions() const override { return chosen; }

    // The tests use 1 for a confirmed dialog and 0 for a cancelled one.
    int result = 1;
    int runs = 0;
    // Holds what the paste handed in, apart from the scripted answer in chosen, so the starting
    // options and the returned ones can be checked separately.
    DS_PasteOptions shown;
    DS_PasteOptions chosen;
};

// Any other dialog.
class OtherDialog : public UT_Dialog {
public:
    // Answers 1 like a confirmed dialog, so when a paste refuses it the cause is its type and not
    // its result.
    int DoModal() override { return 1; }
    [[nodiscard]] int GetResult() const override { return 1; }
    void Show() override {}
    void Hide() override {}
    [[nodiscard]] bool IsVisible() const override { return false; }
};

// Records the code and value of every notice in order. It is registered by address, so it must be
// removed before it goes out of scope.
class MovesSeen : public AS_CellIteratorObserverInterface {
public:
    void Update(const AS_CellIteratorObserverData& data) override { seen.push_back({data.code, data.value}); }
    std::vector<std::pair<std::int32_t, std::int32_t>> seen;
};

// Peg P with drawing A below it and drawing B on its own; A and B show a drawing of their own
// at each of the frames 0 to 9.
class SceneCellClipboardTest : public CommandTest {
protected:
    SceneCellClipboardTest() {
        DD_RegisterDragTypes();
        peg = AddPegLevel(1, u"P");
        a = AddVectorLevel(1, u"A");
        b = AddVectorLevel(1, u"B");
        Reparent(1, a, peg);
        const UT_UniqueId color = AddSolidColor(*project->GetPaletteList(), {200, 10, 10, 255});
        // Each frame gets its own size, 10 + f, so a pasted square reveals the frame it came from:
        // frame 3 is built with 13 and frame 8 with 18.
        for (const std::int32_t id : {a, b}) {
            for (std::int32_t f = 0; f < 10; ++f) {
                AS_DopeSheetDrawingObj* drawing = Level(id).NewDrawingAuto();
                drawing->SetDrawing(MakeSquareDrawing(color, 10.0 + f));
                Level(id).SetCell(drawing->GetId(), f);
            }
        }
        // The iterator is shared by all tests, so it is bound here, once the levels exist, and
        // released in the destructor, which runs before the base fixture is torn down.
        Cells().Reset(&Scene(1), &Order(1));
        // The system clipboard outlives a test; cells left by an earlier one would spoil the
        // checks that nothing is available yet.
        QGuiApplication::clipboard()->clear();
    }
    ~SceneCellClipboardTest() override { Cells().Reset(nullptr, nullptr); }

    [[nodiscard]] static AS_CellIteratorObservable& Cells() { return AS_CellIteratorObservable::GetGlobal(); }
    // Pass a or b only: the cast result is dereferenced unchecked, so the id must name a drawing
    // level.
    [[nodiscard]] AS_DrawingLevelObj& Level(std::int32_t id) const {
        return *dynamic_cast<AS_DrawingLevelObj*>(Scene(1).GetLevel(id));
    }
    // Looked up on each call because the column is the level's place in the view order, not its
    // id.
    [[nodiscard]] std::int32_t Column(std::int32_t id) const { return Order(1).GetViewPosition(kSceneView, id).index; }
    void At(std::int32_t id, std::int32_t frame) const { Cells().SetCurrentCell(frame, kSceneView, Column(id)); }
    // Drawing ids of frames 0 to 9, with -1 for an empty cell. Taken before an operation and
    // compared after the undo, it proves that the whole level came back.
    [[nodiscard]] std::vector<std::int32_t> Shown(std::int32_t id) const {
        std::vector<std::int32_t> shown;
        for (std::int32_t f = 0; f < 10; ++f) shown.push_back(Level(id).GetDrawingIdAtFrame(f));
        return shown;
    }
    // The half side of the square the cell shows; -1 for an empty cell.
    [[nodiscard]] double Half(std::int32_t id, std::int32_t frame) const {
        AS_DopeSheetDrawingObj* drawing = Level(id).GetDrawingAtFrame(frame);
        auto* content = drawing != nullptr ? dynamic_cast<GR_VectorDrawingObj*>(drawing->GetDrawing()) : nullptr;
        // An empty cell, content that is not a vector drawing and a drawing without a layer all
        // end up as -1.
        if (content == nullptr || content->GetFirstLayerNode() == nullptr) return -1.0;
        const GR_BoundingBox box = content->GetFirstLayerNode()->GetLayer()->GetBoundingBox();
        return (box.GetXMax() - box.GetXMin()) / 2.0;
    }

    SP_SceneCellClipboard clipboard;
    std::int32_t peg = -1;
    std::int32_t a = -1;
    std::int32_t b = -1;
};

TEST_F(SceneCellClipboardTest, CutTakesTheCurrentFramesCellsOfThePegAndItsElementAsOneUndoStep) {
    const std::vector<std::int32_t> aBefore = Shown(a);
    const std::vector<std::int32_t> bBefore = Shown(b);
    // With no selection, the cut has only the current cell to go by: the peg's column at frame 4.
    Cells().ClearSelection();
    At(peg, 4);
    clipboard.Cut(project.get());
    EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("IDS_EDIT_CUT", "DS_Strings"));
    // The cut works on the peg and on A, yet a single undo has to bring everything back.
    EXPECT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(Level(a).GetDrawingIdAtFrame(4), -1);
    // Frame 5 keeps its drawing, so the cut leaves a gap at frame 4 and does not pull later cells
    // forward.
    EXPECT_EQ(Level(a).GetDrawingIdAtFrame(5), aBefore[5]);
    EXPECT_EQ(Shown(b), bBefore);  // not gathered
    EXPECT_TRUE(DC_IsDopeClipboardDataAvailable());
    EXPECT_TRUE(History().Undo());
    EXPECT_EQ(Shown(a), aBefore);
}

TEST_F(SceneCellClipboardTest, CutOfAnElementAloneIsUndone) {
    const std::vector<std::int32_t> bBefore = Shown(b);
    At(b, 4);
    clipboard.Cut(project.get());
    EXPECT_EQ(Level(b).GetDrawingIdAtFrame(4), -1);
    EXPECT_TRUE(History().Undo());
    EXPECT_EQ(Shown(b), bBefore);
}

TEST_F(SceneCellClipboardTest, NothingIsCutOrCopiedWithoutACurrentLevel) {
    // Unbinding the iterator leaves no current level, so both calls must return without touching
    // the history or the clipboard.
    Cells().Reset(nullptr, nullptr);
    clipboard.Cut(project.get());
    clipboard.Copy(project.get());
    EXPECT_TRUE(History().IsUndoEmpty());
    EXPECT_FALSE(DC_IsDopeClipboardDataAvailable());
}

TEST_F(SceneCellClipboardTest, CopyPutsTheCellsInTheDopeSheetFormatAndPasteOverwritesAtTheCurrentCell) {
    At(b, 3);
    clipboard.Copy(project.get());
    const QByteArray bytes =
        QGuiApplication::clipboard()->mimeData()->data(QString::fromStdU16String(DC_GetDopeClipboardFormat()));
    // Stops the test here when the format is absent, since reading the first byte of an empty
    // array is not valid.
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_EQ(bytes[0], 1);
    EXPECT_TRUE(History().IsUndoEmpty());

    // Measured before the paste, so the expected value does not depend on what the paste does.
    const double copied = Half(b, 3);
    const std::vector<std::int32_t> before = Shown(b);
    At(b, 8);
    // The selection covers frames 1 and 2 while the current cell stays at frame 8, which shows
    // that the paste follows the current cell and not the selection.
    Cells().SelectRange(kSceneView, 1, Column(b), 2, Column(b));
    MovesSeen moves;
    // Added only after the cell and the selection are set, so that just the notices of the paste
    // are recorded.
    Cells().AddObserver(&moves);
    EXPECT_TRUE(clipboard.Paste(project.get(), false, nullptr, true));
    Cells().RemoveObserver(&moves);
    EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("IDS_DC_PASTE", "DC_Strings"));
    // Pasted over the current cell; the selection is given back; one notice.
    EXPECT_DOUBLE_EQ(Half(b, 8), copied);
    EXPECT_NE(Level(b).GetDrawingIdAtFrame(8), Level(b).GetDrawingIdAtFrame(3));  // a new drawing
    // One copied cell replaces one cell; the next frame is left as it was.
    EXPECT_EQ(Level(b).GetDrawingIdAtFrame(9), before[9]);
    EXPECT_EQ(Cells().GetSelectionFirstFrame(), 1);
    EXPECT_EQ(Cells().GetSelectionLastFrame(), 2);
    EXPECT_EQ(moves.seen, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, -1}}));
    EXPECT_TRUE(History().Undo());
    EXPECT_EQ(Shown(b), before);
}

TEST_F(SceneCellClipboardTest, APasteSpecialStoresTheConfirmedOptionsAndACancelKeepsThemAndPastesNothing) {
    At(b, 3);
    clipboard.Copy(project.get());
    At(b, 7);
    // Kept as a copy, because the confirmed paste below replaces the stored options.
    const DS_PasteOptions initial = clipboard.GetPasteOptions();
    ScriptedPasteDialog dialog;
    dialog.chosen.velocity = false;
    dialog.chosen.scaling = false;
    EXPECT_TRUE(clipboard.Paste(project.get(), true, &dialog, true));
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_EQ(dialog.shown, initial);
    ASSERT_TRUE(clipboard.HasStoredPasteOptions());
    EXPECT_EQ(clipboard.GetPasteOptions(), dialog.chosen);
    EXPECT_DOUBLE_EQ(Half(b, 7), Half(b, 3));
    // Baseline for the rest of the test: the cancelled paste must leave this count alone and the
    // repeat must add one.
    const std::size_t steps = History().GetUndoCount();

    ScriptedPasteDialog cancelled;
    cancelled.result = 0;
    // Differs from the stored options in motion, so an answer wrongly taken over from a cancelled
    // dialog would show up below.
    cancelled.chosen.motion = false;
    At(b, 5);
    const std::vector<std::int32_t> before = Shown(b);
    // A cancel still returns true: the request was handled, although nothing was pasted.
    EXPECT_TRUE(clipboard.Paste(project.get(), true, &cancelled, true));
    EXPECT_EQ(cancelled.runs, 1);
    EXPECT_EQ(cancelled.shown, dialog.chosen);  // the dialog starts from the stored options
    EXPECT_EQ(clipboard.GetPasteOptions(), dialog.chosen);
    EXPECT_EQ(Shown(b), before);
    EXPECT_EQ(History().GetUndoCount(), steps);

    // Again: the stored options, no dialog.
    EXPECT_TRUE(clipboard.Paste(project.get(), true, nullptr, true));
    // The current cell is still frame 5, so the square built with 13 replaces the one built with
    // 15.
    EXPECT_DOUBLE_EQ(Half(b, 5), Half(b, 3));
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
}

TEST_F(SceneCellClipboardTest, PasteSpecialAgainBeforeAnyConfirmedDialogIsAPlainPaste) {
    At(b, 3);
    clipboard.Copy(project.get());
    At(b, 6);
    // Asks for a special paste with neither a dialog nor stored options; it runs as a plain paste
    // and stores nothing.
    EXPECT_TRUE(clipboard.Paste(project.get(), true, nullptr, true));
    EXPECT_FALSE(clipboard.HasStoredPasteOptions());
    EXPECT_DOUBLE_EQ(Half(b, 6), Half(b, 3));
    EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("IDS_DC_PASTE", "DC_Strings"));
}

TEST_F(SceneCellClipboardTest, AnotherDialogIsNotTakenForACellPaste) {
    At(b, 3);
    clipboard.Copy(project.get());
    OtherDialog other;
    // False means the request was not taken at all, unlike a cancelled cell dialog, which returns
    // true.
    EXPECT_FALSE(clipboard.Paste(project.get(), true, &other, true));
    EXPECT_TRUE(History().IsUndoEmpty());
}

// The manager's edit slots reach the installed clipboard.
class ManagerEditSlotsTest : public SceneCellClipboardTest {
protected:
    // The base fixture has already built the scene at this point, and the uninstall runs before
    // the base takes it down.
    ManagerEditSlotsTest() { SP_InstallSceneTools(); }
    ~ManagerEditSlotsTest() override { SP_UninstallSceneTools(); }
};

TEST_F(ManagerEditSlotsTest, TheEditSlotsCutCopyAndPasteCellsAndTheirEnablersFollowTheClipboard) {
    SP_ScenePlanningToolManager manager(project.get(), nullptr);
    At(b, 2);
    GUT_CmdUI cut;
    manager.updateCut(&cut);
    EXPECT_TRUE(cut.enabled);
    EXPECT_EQ(cut.text, UT_GetLocalizedString("IDS_DS_CUT_CELLS", "DS_Strings"));
    GUT_CmdUI paste;
    manager.updatePaste(&paste);
    // Disabled because the fixture emptied the clipboard and nothing has been copied yet.
    EXPECT_FALSE(paste.enabled);

    manager.copy();
    // Reuses the object that was just disabled, so the update has to switch it back on.
    manager.updatePaste(&paste);
    EXPECT_TRUE(paste.enabled);
    GUT_CmdUI again;
    manager.OnUpdateEditPasteSpecialAgain(&again);
    // Enabled by the copied cells alone; no dialog has been confirmed so far.
    EXPECT_TRUE(again.enabled);
    const double copied = Half(b, 2);
    At(b, 9);
    manager.paste();
    EXPECT_DOUBLE_EQ(Half(b, 9), copied);
    At(b, 0);
    manager.OnEditPasteSpecialAgain();
    EXPECT_DOUBLE_EQ(Half(b, 0), copied);
    ScriptedPasteDialog dialog;
    At(b, 1);
    manager.OnEditPasteSpecial(&dialog);
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_DOUBLE_EQ(Half(b, 1), copied);

    // The peg's column can be cut too, and its child A loses the cell at frame 4.
    At(peg, 4);
    manager.updateCut(&cut);
    EXPECT_TRUE(cut.enabled);
    manager.cut();
    EXPECT_EQ(Level(a).GetDrawingIdAtFrame(4), -1);
    EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("IDS_EDIT_CUT", "DS_Strings"));
}

}  // namespace sp_cell_clipboard_test
