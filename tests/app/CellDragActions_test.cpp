// Cells dragged in the exposure grid of the real program with the mouse, the modifier keys
// held on the display's own keyboard: a block of three elements by four frames moved onto
// other elements as one undo step; Control (copy) and Alt (link) refused by the grid, which
// takes only moves of its own cells; a drag ended by Escape and one dropped on a view that
// refuses it leave the history and the project as they were. Pictures of each stage are kept.
#include "app/JyxApplication.h"
#include "app/WqApplication.h"
#include "app/JyxMenuBar.h"
#include "app/JyxPanelBuilder.h"
#include "tests/app/AppFirstRunSupport.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/SheetDragDriver.h"
#include "tests/app/XTestKeyboard.h"
#include "tests/support/ProjectState.h"

#include "dopesheet/CDopeSheetView.h"
#include "dopesheet/DS_DopeSheetGrid.h"
#include "dopesheet/DS_DopeSheetViewImpl.h"
#include "render/views/DD_DropReceiver.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_StringUtils.h"

#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QImage>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace cell_drag_actions_test {

constexpr int kDraggedElements = 3;
constexpr int kDraggedFrames = 4;
constexpr int kWindowWidth = 1600;
constexpr int kWindowHeight = 1000;
constexpr int kTargetFrame = 1;  // where the block lands on the target elements: the panel shows two frames

// A top-level view that takes drags of levels and refuses every drop.
class RefusingView : public QWidget, public DD_DropReceiver {
public:
    RefusingView() {
        AddAcceptedKind(QStringLiteral("DD_DragLevelDescriptorList"));
        AddAcceptedKind(QStringLiteral("DD_DragVectorLevelDescriptor"));
        AttachComponent(DD_QtComponent(this));
    }
    bool Drop(const DS_PasteOptions& /*options*/, DD_DropSource& /*source*/) override {
        ++drops;
        return false;
    }
    int drops = 0;
};

class CellDragActions : public AppProjectTest {
protected:
    void SetUp() override {
        AppProjectTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (!keyboard.IsAvailable()) GTEST_SKIP() << "Control and Alt cannot be held: " << keyboard.WhyUnavailable();
        application->SetUserLevel(3);  // the level that shows the exposure sheet
        application->GetMenuBar().BuildMenuBar();
        sheet = application->GetPanelBuilder().GetExposureSheet();
        ASSERT_NE(sheet, nullptr);
        grid = sheet->GetImpl().GetGrid();
        ASSERT_NE(grid, nullptr);
        AddDrawingElements();
        application->GetMainWindow()->resize(kWindowWidth, kWindowHeight);
        QApplication::processEvents();
        application->GetMainWindow()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(application->GetMainWindow()));
    }
    [[nodiscard]] CDopeSheetObj& Scene() const { return *application->GetProject()->GetCurrentScene(); }
    [[nodiscard]] UT_CommandHistory& History() const { return *application->GetProject()->GetCommandHistory(); }
    [[nodiscard]] const AS_DrawingLevelObj* LevelAt(int row) const {
        return static_cast<const AS_DrawingLevelObj*>(Scene().GetCompositionOrder()->GetViewLevel2(3, row));
    }

    // Six drawing elements side by side; the first three show drawings "<element>-<frame>"
    // in their first four frames, the other three are empty. A new element goes on top.
    void AddDrawingElements() {
        CDopeSheetObj& scene = Scene();
        for (int e = 2 * kDraggedElements - 1; e >= 0; --e) {
            const std::string name = "Dragged" + std::to_string(e);
            auto level = AS_VectorGraphicLevelObj::Create(UT_String(name.begin(), name.end()), scene.NewLevelId());
            if (e < kDraggedElements) {
                for (int f = 0; f < kDraggedFrames; ++f) {
                    const std::string drawing = std::to_string(e) + "-" + std::to_string(f);
                    AS_DopeSheetDrawingObj* cell = level->NewDrawingNamed(UT_String(drawing.begin(), drawing.end()));
                    level->SetCells(cell->GetId(), f, 1);
                }
            }
            ASSERT_TRUE(scene.AddLevel(std::move(level)));
        }
        sheet->GetImpl().RebuildGrid();
        sheet->GetImpl().RefreshElementList();
        QApplication::processEvents();
        const AS_CompositionOrder* order = scene.GetCompositionOrder();
        for (int r = 0; r < order->GetViewCount(3); ++r)
            if (UT_CStringFromWString(order->GetViewLevel2(3, r)->GetName()) == "Dragged0") first = r;
        ASSERT_GE(first, 0);
        for (int e = 0; e < 2 * kDraggedElements; ++e)
            ASSERT_EQ(UT_CStringFromWString(LevelAt(first + e)->GetName()), "Dragged" + std::to_string(e));
        ASSERT_EQ(grid->GetElementCount(), order->GetViewCount(3));
        ASSERT_GT(grid->GetFrameCount(), kTargetFrame);
    }

    [[nodiscard]] QPoint CellInWindow(int frame, int row) const {
        return grid->viewport()->mapTo(application->GetMainWindow(), grid->CellGeometryAt(frame, row).center());
    }

    // Selects the first four frames of the three filled elements as a user does in the narrow
    // panel: a click on the first cell, Shift with the arrow keys to the block's far corner, and
    // the grid scrolled back to its first frame.
    void SelectDraggedBlock() const {
        grid->horizontalScrollBar()->setValue(0);
        grid->verticalScrollBar()->setValue(0);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->CellGeometryAt(0, first).center());
        for (int f = 1; f < kDraggedFrames; ++f) QTest::keyClick(grid, Qt::Key_Right, Qt::ShiftModifier);
        for (int e = 1; e < kDraggedElements; ++e) QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
        grid->horizontalScrollBar()->setValue(0);
        QApplication::processEvents();
        int firstFrame = 0;
        int firstElement = 0;
        int lastFrame = 0;
        int lastElement = 0;
        grid->GetSelectionBounds(firstFrame, firstElement, lastFrame, lastElement);
        EXPECT_EQ(firstFrame, 0);
        EXPECT_EQ(lastFrame, kDraggedFrames - 1);
        EXPECT_EQ(firstElement, first);
        EXPECT_EQ(lastElement, first + kDraggedElements - 1);
        // The pressed cell and the target show in the panel.
        EXPECT_TRUE(grid->viewport()->rect().contains(grid->CellGeometryAt(0, first).center()));
        EXPECT_TRUE(grid->viewport()->rect().contains(grid->CellGeometryAt(kTargetFrame, first + kDraggedElements).center()));
    }

    // Presses on the block's first cell and drags it to the point of the main window, holding
    // the key on the display's keyboard from the drag's start to its end; returns when the
    // drag has ended.
    void DragBlockTo(QPoint target, std::optional<XTestKeyboard::Key> key, SheetDragEnd end) {
        QWindow* window = application->GetMainWindow()->windowHandle();
        ASSERT_NE(window, nullptr);
        const auto holdKey = [&] {
            if (key) keyboard.Press(*key);
        };
        const SheetDrag drag =
            DragOnTheSheet(*application->GetMainWindow(), sheet->GetImpl(), CellInWindow(0, first), target, end, holdKey);
        if (key) keyboard.Release(*key);
        if (end == SheetDragEnd::Escape) QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, target);
        QApplication::processEvents();
        ASSERT_TRUE(drag.ended);
        ASSERT_TRUE(drag.started) << "no drag started from the block";
    }

    // The drawing names an element shows in the frames, "-" for an empty cell.
    [[nodiscard]] std::string Shown(int row, int firstFrame, int frames) const {
        std::string text;
        const AS_DrawingLevelObj* level = LevelAt(row);
        for (int frame = firstFrame; frame < firstFrame + frames; ++frame) {
            const AS_DopeSheetDrawingObj* drawing = level->GetDrawingAtFrame(frame);
            if (!text.empty()) text += ' ';
            text += drawing != nullptr ? UT_CStringFromWString(drawing->GetName()) : std::string("-");
        }
        return text;
    }
    [[nodiscard]] static std::string Filled(int element, int frames) {
        std::string text;
        for (int f = 0; f < frames; ++f) text += (f > 0 ? " " : "") + std::to_string(element) + "-" + std::to_string(f);
        return text;
    }

    XTestKeyboard keyboard;
    CDopeSheetView* sheet = nullptr;
    DS_DopeSheetGrid* grid = nullptr;
    int first = -1;  // the row of the first filled element
};

TEST_F(CellDragActions, APlainDragMovesTheBlockAsOneUndoStepThatUndoesToTheSameProject) {
    SelectDraggedBlock();
    const std::vector<std::uint8_t> before = test_support::ProjectStateBytes(*application->GetProject());
    const std::size_t steps = History().GetUndoCount();
    KeepWidgetPicture(application->GetMainWindow(), QStringLiteral("cell_drag_selected_block.png"));
    KeepWidgetPicture(sheet, QStringLiteral("cell_drag_selected_sheet.png"));

    DragBlockTo(CellInWindow(kTargetFrame, first + kDraggedElements), std::nullopt, SheetDragEnd::Release);

    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("IDS_DS_EDIT_MOVE", "DS_Strings"));
    for (int e = 0; e < kDraggedElements; ++e) {
        EXPECT_EQ(Shown(first + kDraggedElements + e, kTargetFrame, kDraggedFrames), Filled(e, kDraggedFrames)) << e;
        EXPECT_EQ(Shown(first + e, 0, kDraggedFrames), "- - - -") << e;
    }
    KeepWidgetPicture(application->GetMainWindow(), QStringLiteral("cell_drag_moved_block.png"));

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(History().GetUndoCount(), steps);
    EXPECT_TRUE(test_support::ProjectStateBytes(*application->GetProject()) == before);
    for (int e = 0; e < kDraggedElements; ++e)
        EXPECT_EQ(Shown(first + e, 0, kDraggedFrames), Filled(e, kDraggedFrames)) << e;
}

// Control asks for a copy and Alt for a link; the grid offers neither for its own cells, so
// the drop is refused and the source records nothing.
TEST_F(CellDragActions, ControlAndAltDragsOntoTheGridAreRefusedAndLeaveNoStep) {
    const struct {
        XTestKeyboard::Key key;
        const char* picture;
    } cases[] = {{XTestKeyboard::Key::Control, "cell_drag_control_refused.png"},
                 {XTestKeyboard::Key::Alt, "cell_drag_alt_refused.png"}};
    for (const auto& held : cases) {
        SelectDraggedBlock();
        const std::vector<std::uint8_t> before = test_support::ProjectStateBytes(*application->GetProject());
        const std::size_t steps = History().GetUndoCount();
        DragBlockTo(CellInWindow(kTargetFrame, first + kDraggedElements), held.key, SheetDragEnd::Release);
        EXPECT_EQ(History().GetUndoCount(), steps) << held.picture;
        EXPECT_TRUE(test_support::ProjectStateBytes(*application->GetProject()) == before) << held.picture;
        EXPECT_EQ(Shown(first + kDraggedElements, kTargetFrame, kDraggedFrames), "- - - -") << held.picture;
        KeepWidgetPicture(application->GetMainWindow(), QString::fromLatin1(held.picture));
    }
}

TEST_F(CellDragActions, EscapeAndAViewThatRefusesTheDropLeaveTheHistoryUnchanged) {
    SelectDraggedBlock();
    const std::vector<std::uint8_t> before = test_support::ProjectStateBytes(*application->GetProject());
    const std::size_t steps = History().GetUndoCount();
    DragBlockTo(CellInWindow(kTargetFrame, first + kDraggedElements), std::nullopt, SheetDragEnd::Escape);
    EXPECT_EQ(History().GetUndoCount(), steps);
    EXPECT_TRUE(test_support::ProjectStateBytes(*application->GetProject()) == before);
    KeepWidgetPicture(application->GetMainWindow(), QStringLiteral("cell_drag_escaped.png"));

    RefusingView refusing;
    refusing.setWindowTitle(QStringLiteral("Refusing view"));
    const QRect main = application->GetMainWindow()->geometry();
    refusing.setGeometry(main.x() + main.width() / 2, main.y() + main.height() / 2, 200, 150);
    refusing.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&refusing));
    refusing.raise();
    application->GetMainWindow()->activateWindow();
    SelectDraggedBlock();
    const QPoint inside = refusing.mapToGlobal(QPoint(100, 75)) - application->GetMainWindow()->mapToGlobal(QPoint(0, 0));
    DragBlockTo(inside, std::nullopt, SheetDragEnd::Release);
    EXPECT_EQ(refusing.drops, 1);
    EXPECT_EQ(History().GetUndoCount(), steps);
    EXPECT_TRUE(test_support::ProjectStateBytes(*application->GetProject()) == before);
    for (int e = 0; e < kDraggedElements; ++e)
        EXPECT_EQ(Shown(first + e, 0, kDraggedFrames), Filled(e, kDraggedFrames)) << e;
    KeepWidgetPicture(application->GetMainWindow(), QStringLiteral("cell_drag_refused_by_view.png"));
}

}  // namespace cell_drag_actions_test
