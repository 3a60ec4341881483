// Cell editing as a user does it: the dope sheet window on screen with the program's own
// forms and texts, twelve named cells made through the create-cells dialog, then "set
// exposure 2" chosen from a menu; the screen is kept.
#include "tests/dopesheet/GridTestSupport.h"

#include "dopesheet/CDopeSheetView.h"
#include "dopesheet/DS_DopeSheetGrid.h"
#include "dopesheet/DS_DopeSheetViewImpl.h"
#include "gui/UI_OKCancelButtons.h"
#include "gui/styled/ZUL_Style.h"
#include "scene/AS_CellIteratorObservable.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"

#include "tests/gui/ProgramResources.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

#include <gtest/gtest.h>

namespace {

// Drives a real window, so the order is fixed: styles are loaded in the constructor, each test
// fills the scene and points the global current cell at it, and then the view is built over both.
// The view is a member so that the destructor can take it down before the things it shows.
class CellEditingEndToEnd : public DopeSheetGridTest {
protected:
    // A fatal gtest assertion cannot be used in a constructor, so the outcome is kept in loaded
    // and the test that needs the skin asserts it. The styles are global, hence the clearing
    // before loading and again at the end.
    CellEditingEndToEnd() {
        ZUL_Style::ClearStyles();
        loaded = ZUL_Style::LoadStyles(UT_QStringFromWString(UT_GetResourcePath(u"Styles/styles.xml")));
    }
    ~CellEditingEndToEnd() override {
        // The view goes first, while the current cell still points at a live scene. The global
        // current cell outlives the fixture, so it is then emptied, or the next test would find
        // pointers to this test's scene.
        view.reset();
        AS_CellIteratorObservable::GetGlobal().Reset(nullptr, nullptr);
        ZUL_Style::ClearStyles();
    }

    // Opens the menu from the window's menu bar and clicks the item.
    void ChooseFromMenu(QMenu* menu, QAction* item) {
        // The clicks go through real geometry, so the view must be shown already. The second click
        // returns after the item's handler has run, including a modal dialog opened by it. A
        // failed wait leaves just this helper, and the caller goes on.
        QMenuBar* bar = view->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    }

    // As a member it is constructed before the constructor body runs, which is where the styles
    // path is looked up.
    ProgramResources resources;
    bool loaded = false;
    std::unique_ptr<CDopeSheetView> view;
};

TEST_F(CellEditingEndToEnd, TwelveNamedCellsThroughTheDialogThenSetExposureTwoFromTheMenuRunTwentyFourFrames) {
    auto level = AS_VectorGraphicLevelObj::Create(u"Walk", scene->NewLevelId());
    // Taken before the move, which empties level; from then on the scene owns the object and this
    // pointer merely watches it.
    AS_VectorGraphicLevelObj* walk = level.get();
    (void)scene->AddLevel(std::move(level));
    AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
    cells.Reset(scene, scene->GetCompositionOrder());
    view = std::make_unique<CDopeSheetView>(nullptr);
    ASSERT_TRUE(loaded);
    std::unique_ptr<ZUL_Style> skin = ZUL_Style::GetStyle(QStringLiteral("xsheet_grid"));
    ASSERT_NE(skin, nullptr);
    // Ownership passes from the unique_ptr to Qt: the parent is set first and the pointer released
    // right after, so the skin has an owner throughout and is not deleted twice.
    skin->setParent(view.get());
    view->SetGridStyle(skin.release());  // the window's child
    QMenu* menu = view->menuBar()->addMenu(QStringLiteral("Cells"));
    QAction* insert = menu->addAction(QStringLiteral("Insert Cells..."), view.get(), &CDopeSheetView::OnInsertCells);
    QAction* twos = menu->addAction(QStringLiteral("Set Exposure 2"), view.get(), &CDopeSheetView::OnSetExposureTo2);
    view->resize(1900, 300);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    DS_DopeSheetGrid& grid = *view->GetImpl().GetGrid();
    ASSERT_EQ(grid.GetElementCount(), 1);

    // The first cell, clicked; then the dialog asks for twelve named cells.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellGeometryAt(0, 0).center());
    ASSERT_TRUE(cells.IsSingleCell());
    bool answered = false;
    QTimer watcher;  // until the dialog is up
    watcher.setInterval(20);
    // The menu click blocks while the dialog runs its own event loop, so the answer has to come
    // from a timer started beforehand. It polls every 20 ms and stops itself on the first dialog,
    // so that the answer is given once.
    QObject::connect(&watcher, &QTimer::timeout, [&answered, &watcher] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr) return;
        watcher.stop();
        auto* number = dialog->findChild<QSpinBox*>(QStringLiteral("m_numberEdit"));
        auto* named = dialog->findChild<QCheckBox*>(QStringLiteral("m_namedCheckBox"));
        if (number == nullptr || named == nullptr) return;
        number->setFocus();
        // The typed 12 replaces the selected default instead of being added to its digits.
        number->selectAll();
        QTest::keyClicks(number, QStringLiteral("12"));
        // Read before OK closes the dialog: the cells are to be named by default, without the test
        // ticking the box.
        answered = named->isChecked() && named->isEnabled();
        dialog->findChild<UI_OKCancelButtons*>()->GetOKButton()->click();
    });
    watcher.start();
    ChooseFromMenu(menu, insert);
    EXPECT_TRUE(answered);
    // Frames count from 0, so twelve cells end at frame 11.
    ASSERT_EQ(walk->GetLastExposedFrame(), 11);
    for (int frame = 1; frame < 12; ++frame)
        EXPECT_NE(walk->GetDrawingIdAtFrame(frame), walk->GetDrawingIdAtFrame(frame - 1));

    // All twelve selected with the mouse, then twos.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellGeometryAt(0, 0).center());
    // The plain click sets the anchor at frame 0 and the shifted one extends to frame 11: 11 - 0 +
    // 1 = 12.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, grid.CellGeometryAt(11, 0).center());
    ASSERT_EQ(cells.GetSelectionLastFrame() - cells.GetSelectionFirstFrame() + 1, 12);
    ChooseFromMenu(menu, twos);
    ASSERT_TRUE(QTest::qWaitFor([walk] { return walk->GetLastExposedFrame() == 23; }));
    // Twelve drawings on twos fill frames 0 to 23, so the pairs 0/1, 2/3 up to 22/23 each hold one
    // drawing.
    for (int frame = 0; frame < 24; frame += 2)
        EXPECT_EQ(walk->GetDrawingIdAtFrame(frame), walk->GetDrawingIdAtFrame(frame + 1)) << frame;
    EXPECT_EQ(project.GetCommandHistory()->GetUndoLabel(), UT_GetLocalizedString("IDS_CHANGE_EXPOSURE", "DS_Strings"));
    // One step for the insertion and one for the exposure; the clicks that select cells add none.
    EXPECT_EQ(project.GetCommandHistory()->GetUndoCount(), 2U);

    grid.scrollTo(grid.model()->index(0, 0));
    // The grab copies what is on the screen, so the scrolled sheet needs time to be painted.
    QTest::qWait(300);
    const QImage screen = view->screen()->grabWindow(view->winId()).toImage();
    ASSERT_FALSE(screen.isNull());
    const QString kept = QDir::current().absoluteFilePath(QStringLiteral("dopesheet_cell_editing_end_to_end.png"));
    EXPECT_TRUE(screen.save(kept));
    RecordProperty("screenshot", kept.toStdString());
}

// A range chosen with the mouse in one element's row, then a plain click on a cell of another
// row: the click alone chooses that one cell, in the grid and in the current cell.
TEST_F(CellEditingEndToEnd, AClickInAnotherRowAfterARangeChoosesOneCell) {
    for (const char16_t* name : {u"Walk", u"Run"}) {
        auto level = AS_VectorGraphicLevelObj::Create(name, scene->NewLevelId());
        // Drawings "1" to "6" go to frames 0 to 5. The name is built from a single character,
        // which works up to 9.
        for (int n = 1; n <= 6; ++n)
            level->SetCell(level->NewDrawingNamed(UT_String(1, char16_t(u'0' + n)))->GetId(), n - 1);
        (void)scene->AddLevel(std::move(level));
    }
    AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
    cells.Reset(scene, scene->GetCompositionOrder());
    view = std::make_unique<CDopeSheetView>(nullptr);
    view->resize(1200, 300);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    DS_DopeSheetGrid& grid = *view->GetImpl().GetGrid();
    ASSERT_EQ(grid.GetElementCount(), 2);
    ASSERT_GE(grid.GetFrameCount(), 6);
    const auto click = [&](int frame, int row, Qt::KeyboardModifiers modifiers) {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, grid.CellGeometryAt(frame, row).center());
        QApplication::processEvents();
    };
    click(0, 0, Qt::NoModifier);
    click(4, 0, Qt::ShiftModifier);
    ASSERT_EQ(cells.GetSelectionLastFrame() - cells.GetSelectionFirstFrame() + 1, 5);
    // The range is edited before the next click, so a range left over from the edit, in the grid
    // or in the current cell, would show up below.
    view->OnSetExposureTo2();
    QTest::qWait(100);
    click(2, 1, Qt::NoModifier);
    QTest::qWait(100);  // the sheet's deferred updates
    EXPECT_TRUE(cells.IsSingleCell());
    EXPECT_EQ(cells.GetSelectionFirstFrame(), 2);
    EXPECT_EQ(cells.GetSelectionLastFrame(), 2);
    EXPECT_EQ(cells.GetCurrentFrame(), 2);
    // Neither expected value, frame 2 or row 1, is 0, so bounds that were never filled in fail the
    // checks.
    int firstFrame = 0;
    int firstRow = 0;
    int lastFrame = 0;
    int lastRow = 0;
    // The grid is asked for its own selection, apart from the current cell checked above, since
    // the two must agree.
    grid.GetSelectionBounds(firstFrame, firstRow, lastFrame, lastRow);
    EXPECT_EQ(firstFrame, 2);
    EXPECT_EQ(lastFrame, 2);
    EXPECT_EQ(firstRow, 1);
    EXPECT_EQ(lastRow, 1);
}

}  // namespace
