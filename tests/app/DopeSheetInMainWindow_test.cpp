// The dope sheet in the real main window: a new project shows it in its place with the
// scene's elements, a click on a cell moves the current cell (and the drawing view follows),
// and the create-cells dialog is filled and accepted through its widgets. Pictures are kept
// for a person to look at.
#include "app/JyxApplication.h"
#include "app/WqApplication.h"
#include "app/JyxPanelBuilder.h"
#include "tests/app/AppTestSupport.h"

#include "editing/CCreateCellDialog.h"
#include "dopesheet/CDopeSheetView.h"
#include "dopesheet/DS_DopeSheetGrid.h"
#include "dopesheet/DS_DopeSheetViewImpl.h"
#include "gui/UI_OKCancelButtons.h"
#include "render/views/JyxAppCommandInterface.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "tools/framework/DT_DrawingToolManager.h"

#include "platform/UT_Config.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QSplitter>

#include <gtest/gtest.h>

namespace {

}  // namespace

class DopeSheetInMainWindow : public AppProjectTest {
protected:
    [[nodiscard]] CDopeSheetObj* Scene() const { return application->GetProject()->GetCurrentScene(); }
};

TEST_F(DopeSheetInMainWindow, ANewProjectShowsTheSceneAndACellClickMovesTheCurrentCell) {
    CDopeSheetView* sheet = application->GetPanelBuilder().GetExposureSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->objectName(), QStringLiteral("DopeSheetView"));
    QWidget* place = application->GetMainWindow()->centralWidget()->findChild<QWidget*>(QStringLiteral("xsheet"));
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(sheet->parentWidget(), place);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->isVisible(); }, 2000));

    DS_DopeSheetGrid* grid = sheet->GetImpl().GetGrid();
    ASSERT_NE(grid, nullptr);
    const AS_CompositionOrder* order = Scene()->GetCompositionOrder();
    ASSERT_GT(order->GetViewCount(3), 0);
    EXPECT_EQ(grid->GetElementCount(), order->GetViewCount(3));
    EXPECT_GE(grid->GetFrameCount(), 2);

    // A drawing row: the first whose element shows drawings.
    int row = -1;
    for (int r = 0; r < order->GetViewCount(3) && row < 0; ++r) {
        const AS_DopeSheetLevelObj* level = order->GetViewLevel2(3, r);
        if (level->GetKind() == AS_DopeSheetLevelObj::kVectorDrawing) row = r;
    }
    ASSERT_GE(row, 0);
    auto* level = static_cast<AS_DrawingLevelObj*>(order->GetViewLevel2(3, row));
    AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
    cells.SetCurrentCell(1, 3, row);
    cells.NotifyObservers(nullptr, {AS_CellIteratorObserverData::kMoved, -1});
    QApplication::processEvents();

    application->GetMainWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(application->GetMainWindow()));
    application->GetMainWindow()->setFocus();
    EXPECT_FALSE(g_AppCommandInterface->IsDopeSheetActive());
    const QRect cell = grid->CellGeometryAt(0, row);
    ASSERT_TRUE(cell.isValid());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QApplication::processEvents();
    EXPECT_EQ(cells.GetCurrentFrame(), 0);
    EXPECT_EQ(cells.GetCurrentCellInView(3).column, row);
    EXPECT_EQ(grid->currentIndex().column(), 0);
    grid->setFocus();
    EXPECT_TRUE(g_AppCommandInterface->IsDopeSheetActive());
    if (AS_DopeSheetDrawingObj* drawing = level->GetDrawingAtFrame(0)) {
        const DT_DrawingToolManager* tools = application->GetDrawingToolManager();
        ASSERT_NE(tools, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return tools->GetCurrentDrawing() == drawing; }, 2000));
    }
    KeepWidgetPicture(application->GetMainWindow(), QStringLiteral("dopesheet_main_window.png"));
    KeepWidgetPicture(sheet, QStringLiteral("dopesheet_view.png"));
}

// The window as it starts (about 1015 x 690) gives the sheet a pane of its own beside the views,
// wide enough for the element names and more than a frame; a larger window widens it, and so
// does the user's drag of its handle.
TEST_F(DopeSheetInMainWindow, TheSheetsPaneIsWideEnoughAndTheUserDragsItsHandle) {
    QMainWindow* window = application->GetMainWindow();
    window->resize(1015, 690);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QApplication::processEvents();
    auto* splitter = window->centralWidget()->findChild<QSplitter*>(QStringLiteral("mainSplitter"));
    auto* pane = window->centralWidget()->findChild<QWidget*>(QStringLiteral("rightPanel"));
    auto* views = window->centralWidget()->findChild<QWidget*>(QStringLiteral("cameraViewFrame"));
    ASSERT_NE(splitter, nullptr);
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(views, nullptr);
    ASSERT_EQ(splitter->count(), 2);
    EXPECT_EQ(splitter->widget(1), pane);
    DS_DopeSheetGrid* grid = application->GetPanelBuilder().GetExposureSheet()->GetImpl().GetGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->isVisible(); }, 2000));
    // Beside the views at their least width: the element names and more than a frame of 100.
    constexpr int kLeastUsableWidth = 250;
    EXPECT_GE(pane->width(), kLeastUsableWidth);
    EXPECT_GT(grid->viewport()->width(), grid->GetDefaultColumnWidth());
    EXPECT_TRUE(grid->verticalHeader()->isVisible());
    EXPECT_GT(pane->mapTo(window, QPoint(0, 0)).x(), views->mapTo(window, QPoint(views->width(), 0)).x() - 1);

    // A larger window gives the pane a share of the growth.
    const int first = pane->width();
    window->resize(1900, 1000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pane->width() > first + 100; }, 2000)) << pane->width();

    // The handle, dragged 150 pixels to the left, widens the pane by as much.
    QSplitterHandle* handle = splitter->handle(1);
    ASSERT_NE(handle, nullptr);
    EXPECT_FALSE(handle->accessibleName().isEmpty());
    const int before = pane->width();
    const QPoint middle = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, middle);
    QTest::mouseMove(handle, middle - QPoint(150, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, middle - QPoint(150, 0));
    QApplication::processEvents();
    EXPECT_NEAR(pane->width(), before + 150, 4);
}

TEST_F(DopeSheetInMainWindow, TheCreateCellsDialogIsFilledThroughItsWidgetsAndAccepted) {
    CDopeSheetView* sheet = application->GetPanelBuilder().GetExposureSheet();
    ASSERT_NE(sheet, nullptr);
    CCreateCellDialog dialog(true, sheet);
    ASSERT_NE(dialog.GetDialog(), nullptr);
    bool filled = false;
    QTimer::singleShot(0, [&] {
        QWidget* shown = dialog.GetDialog();
        auto* number = shown->findChild<QSpinBox*>(QStringLiteral("m_numberEdit"));
        auto* all = shown->findChild<QCheckBox*>(QStringLiteral("m_inAllElementsCheckBox"));
        auto* after = shown->findChild<QRadioButton*>(QStringLiteral("m_afterButton"));
        auto* buttons = shown->findChild<UI_OKCancelButtons*>(QStringLiteral("m_OKCancelButtons"));
        if (number == nullptr || all == nullptr || after == nullptr || buttons == nullptr) {
            dialog.Reject();
            return;
        }
        (void)QTest::qWaitForWindowExposed(shown);
        number->setValue(12);
        QTest::mouseClick(all, Qt::LeftButton, Qt::NoModifier, QPoint(5, all->height() / 2));
        QTest::mouseClick(after, Qt::LeftButton, Qt::NoModifier, QPoint(5, after->height() / 2));
        KeepWidgetPicture(shown, QStringLiteral("dopesheet_create_cells.png"));
        filled = true;
        QTest::mouseClick(buttons->GetOKButton(), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.Exec(), UI_DialogController::kResultAccepted);
    EXPECT_TRUE(filled);
    EXPECT_EQ(dialog.GetNumber(), 12);
    EXPECT_TRUE(dialog.IsInAllElements());
    EXPECT_FALSE(dialog.IsNamed());
    EXPECT_FALSE(dialog.IsBefore());
}
