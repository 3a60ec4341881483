/*
 * Drives DS_DopeSheetGrid through its public calls, its headers and synthetic input, then compares
 * its geometry, its selection, the events it reported and the pixels it painted. The usual path is
 * to add levels to the scene, make a grid over them, size and show it, send input to the viewport
 * and read the result back. The fixture's log collects what the grid reports, and several tests
 * rely on its counts, so an event sent twice fails as surely as one not sent. Tests that change a
 * global, such as the command interface or the application style sheet, restore it through a local
 * object's destructor.
 */
#include "tests/dopesheet/GridTestSupport.h"

#include "dopesheet/DS_DopeSheetGridItem.h"

#include "render/views/JyxAppCommandInterface.h"

#include "gui/UI_ActionTable.h"
#include "gui/UI_MenuDefinition.h"
#include "gui/command/GUT_PopupMenu.h"
#include "gui/styled/ZUL_Style.h"

#include "tests/gui/ProgramResources.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

namespace {

// The point is in viewport coordinates, the same as CellGeometryAt returns. Each call paints the
// whole viewport again, so tests that read many pixels grab one picture and keep it.
QColor PixelAt(DS_DopeSheetGrid& grid, QPoint point) {
    return grid.viewport()->grab().toImage().pixelColor(point);
}

TEST_F(DopeSheetGridTest, RowsTakeTheRuleHeightsAndCannotBeResized) {
    AddSquareLevel(*scene, red, 10.0, 3);
    AddSquareLevel(*scene, red, 10.0, 3);
    DS_DopeSheetGrid& g = MakeGrid(10);
    // Elements are the rows: the grid is built untransposed.
    EXPECT_FALSE(g.IsTransposed());
    EXPECT_EQ(g.GetElementCount(), g.model()->rowCount());
    // With 10 frames and fewer elements the two counts differ, so a transposed grid could not pass
    // the line above by chance.
    EXPECT_NE(g.GetElementCount(), g.model()->columnCount());
    const int last = g.GetElementCount() - 1;
    ASSERT_GE(last, 1);
    EXPECT_EQ(g.rowHeight(0), 58);
    // The last row is 58 for the cells plus 20 for the frame-number strip. Without thumbnails the
    // same sum is 20 + 20 = 40.
    EXPECT_EQ(g.rowHeight(last), 78);
    // Resizing the section directly stands in for a user dragging the header's border; the rule
    // height must come back at once.
    g.verticalHeader()->resizeSection(0, 30);
    EXPECT_EQ(g.rowHeight(0), 58);

    // Without thumbnails the last row still keeps its frame-number strip below its cells.
    g.SetShowThumbnails(false);
    g.UpdateRowHeights();
    for (int row = 0; row < last; ++row) EXPECT_EQ(g.rowHeight(row), 20) << row;
    EXPECT_EQ(g.rowHeight(last), 40);
    g.verticalHeader()->resizeSection(last, 60);
    EXPECT_EQ(g.rowHeight(last), 40);
}

// Pixels of text in the area of the picture: darker than the light cells, antialiased edges
// of a one-pixel stroke included.
int InkPixels(const QImage& image, const QRect& area) {
    // The area is clipped to the picture, so a cell partly outside counts its visible part and one
    // wholly outside counts 0. Both ends of the loops are included because QRect's right and
    // bottom are the last pixels inside.
    int ink = 0;
    for (int y = std::max(area.top(), 0); y <= std::min(area.bottom(), image.height() - 1); ++y)
        for (int x = std::max(area.left(), 0); x <= std::min(area.right(), image.width() - 1); ++x)
            if (image.pixelColor(x, y).lightness() < 180) ++ink;
    return ink;
}

TEST_F(DopeSheetGridTest, TheRowHeaderNamesEachElementBesideItsRowAndFollowsRenames) {
    AS_VectorGraphicLevelObj* ball = AddSquareLevel(*scene, red, 10.0, 3);
    ball->SetName(u"Ball");
    AS_VectorGraphicLevelObj* ground = AddSquareLevel(*scene, red, 10.0, 3);
    ground->SetName(u"Ground");
    DS_DopeSheetGrid& g = MakeGrid(6);
    g.resize(700, 200);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    QHeaderView* header = g.verticalHeader();
    ASSERT_TRUE(header->isVisible());
    EXPECT_EQ(header->width(), DS_DopeSheetGrid::kElementNameWidth);
    // The header must end left of the viewport, or the names would cover the first frames.
    EXPECT_LE(header->geometry().right(), g.viewport()->geometry().left());
    EXPECT_EQ(g.model()->headerData(RowOf(*ball), Qt::Vertical).toString(), QStringLiteral("Ball"));
    EXPECT_EQ(g.model()->headerData(RowOf(*ground), Qt::Vertical).toString(), QStringLiteral("Ground"));
    EXPECT_FALSE(g.model()->headerData(0, Qt::Horizontal).isValid());
    // The header paints the name in the row's section, level with the row's cells.
    const QRect section(0, header->sectionViewportPosition(RowOf(*ball)), header->width(),
                        header->sectionSize(RowOf(*ball)));
    // Section positions are relative to the header's viewport and cell geometry to the grid's, so
    // equal tops show that the names line up with their rows.
    EXPECT_EQ(section.top(), g.CellGeometryAt(0, RowOf(*ball)).top());
    // Two pixels are trimmed from each side so that lines along the section's border are not
    // counted as text.
    EXPECT_GT(InkPixels(header->viewport()->grab().toImage(), section.adjusted(2, 2, -2, -2)), 10);

    ball->SetName(u"Hop");
    // Renaming the level and refreshing the grid are separate steps; the new name is read after
    // both.
    g.RefreshElementNames();
    EXPECT_EQ(g.model()->headerData(RowOf(*ball), Qt::Vertical).toString(), QStringLiteral("Hop"));
    AS_VectorGraphicLevelObj* sky = AddSquareLevel(*scene, red, 10.0, 1);
    sky->SetName(u"Sky");
    // A new element reaches the grid through its row count. The row is looked up again by level,
    // since adding a level can shift the rows.
    g.SetElementCount(ElementCount());
    EXPECT_EQ(g.model()->headerData(RowOf(*sky), Qt::Vertical).toString(), QStringLiteral("Sky"));
    // The count is one past the last valid row, and the answer there is an empty name.
    EXPECT_EQ(g.ElementName(ElementCount()), QString());
}

TEST_F(DopeSheetGridTest, ExposedCellsShowTheDrawingNameThenHoldMarksAndEmptyFramesNothing) {
    ProgramResources resources;
    AddSquareLevel(*scene, red, 10.0, 8);  // the animation runs to frame 7; the last row
    AS_VectorGraphicLevelObj* level = AddSquareLevel(*scene, red, 10.0, 2);
    level->SetName(u"Ball");
    AS_DopeSheetDrawingObj* second = level->NewDrawingNamed(u"kick");
    level->SetCells(second->GetId(), 2, 1);  // frames 0-1 "1", frame 2 "kick", frame 3 empty
    DS_DopeSheetGrid& g = MakeGrid(10);
    const int row = RowOf(*level);
    const DS_DopeSheetGridItem& item = g.GetItem();
    struct Case {
        bool elementNames;
        bool holdMarks;
        int frame;
        const char* label;
    };
    // With hold marks on, the first frame of an exposure carries the drawing's name and the frames
    // that hold it a bar; with them off, each exposed frame repeats the name. The element's name
    // goes before a drawing name but not before a bar, as frame 1 shows: "|" with marks, "Ball: 1"
    // without.
    for (const Case& c : {Case{false, true, 0, "1"}, Case{false, true, 1, "|"}, Case{false, true, 2, "kick"},
                          Case{false, true, 3, ""}, Case{false, false, 1, "1"}, Case{true, true, 0, "Ball: 1"},
                          Case{true, true, 1, "|"}, Case{true, false, 1, "Ball: 1"}}) {
        g.SetShowElementNames(c.elementNames);
        g.SetShowHoldMarks(c.holdMarks);
        EXPECT_EQ(item.CellLabel(row, c.frame), QString::fromLatin1(c.label))
            << "names " << c.elementNames << " holds " << c.holdMarks << " frame " << c.frame;
    }
    EXPECT_EQ(item.CellLabel(ElementCount(), 0), QString());  // past the last row

    // Painted: the drawing name and the hold mark show in their cells, an empty frame has no text.
    g.SetShowElementNames(false);
    g.SetShowHoldMarks(true);
    // Assistive tools read the same label.
    EXPECT_EQ(g.model()->index(row, 2).data(Qt::AccessibleTextRole).toString(), QStringLiteral("kick"));
    // The display role stays empty, so the label reaches other readers through the accessible text
    // alone.
    EXPECT_FALSE(g.model()->index(row, 2).data(Qt::DisplayRole).isValid());
    g.SetShowThumbnails(false);
    g.UpdateRowHeights();
    // A fill of 250 is far above the 180 that InkPixels takes as its limit, and thumbnails are
    // off, so the dark pixels counted below come from the labels.
    UseStyle(g, LargeCellSkin(QColor(250, 250, 250), 0));
    g.resize(1300, 200);
    // The current cell is put in another row and column, where its highlight and larger frame
    // number cannot touch the cells being measured.
    g.SetCurrentCell(9, ElementCount() - 1);
    const QImage picture = g.viewport()->grab().toImage();
    const int named = InkPixels(picture, g.CellGeometryAt(2, row));
    const int held = InkPixels(picture, g.CellGeometryAt(1, row));
    // The two cells are compared with each other, not with fixed counts, so the check does not
    // depend on the font: "kick" has more ink than a bar.
    EXPECT_GT(named, held);
    EXPECT_GT(held, 0);
    EXPECT_EQ(InkPixels(picture, g.CellGeometryAt(3, row)), 0);
}

TEST_F(DopeSheetGridTest, ANarrowColumnSpringsBackToFortyAndReportsThatWidth) {
    AddSquareLevel(*scene, red, 10.0, 3);
    DS_DopeSheetGrid& g = MakeGrid(10);
    EXPECT_EQ(g.columnWidth(3), 100);
    // The width asked for is below the minimum of 40. Putting it back is itself a resize, yet one
    // event must result, carrying the final 40 and not the 25.
    g.horizontalHeader()->resizeSection(3, 25);
    EXPECT_EQ(g.columnWidth(3), 40);
    const auto widths = log.OfKind(DS_GridEventKind::ColumnWidthChanged);
    ASSERT_EQ(widths.size(), 1U);
    EXPECT_EQ(widths[0].targetLevel, (AS_ViewPosition{3, 3}));
    // For this kind of event the frame member holds the new width in pixels.
    EXPECT_EQ(widths[0].frame, 40);

    g.horizontalHeader()->resizeSection(4, 130);
    ASSERT_EQ(log.OfKind(DS_GridEventKind::ColumnWidthChanged).size(), 2U);
    // A width above the minimum is kept and reported as it is; the reset then returns both the
    // corrected and the widened column to 100.
    EXPECT_EQ(log.OfKind(DS_GridEventKind::ColumnWidthChanged)[1].frame, 130);
    g.ResetColumnWidths();
    EXPECT_EQ(g.columnWidth(3), 100);
    EXPECT_EQ(g.columnWidth(4), 100);
}

TEST_F(DopeSheetGridTest, OnlyNavigationKeysMoveTheCurrentCell) {
    AddSquareLevel(*scene, red, 10.0, 3);
    AddSquareLevel(*scene, red, 10.0, 3);
    DS_DopeSheetGrid& g = MakeGrid(20);
    g.resize(800, 300);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    struct Case {
        Qt::Key key;
        bool moves;
    };
    const Case cases[] = {{Qt::Key_Right, true}, {Qt::Key_Left, true},     {Qt::Key_Down, true},
                          {Qt::Key_Up, true},    {Qt::Key_Tab, true},      {Qt::Key_Backtab, true},
                          {Qt::Key_Home, true},  {Qt::Key_End, true},      {Qt::Key_Return, true},
                          {Qt::Key_Enter, true}, {Qt::Key_A, false},       {Qt::Key_Delete, false},
                          {Qt::Key_Space, false}, {Qt::Key_Backspace, false}};
    for (const Case& c : cases) {
        // Each case starts afresh from column 5, which leaves room to both sides. Up starts in row
        // 1, because from row 0 it would have nowhere to go and would look like a key that does
        // not navigate.
        g.SetCurrentCell(5, c.key == Qt::Key_Up ? 1 : 0);
        const QModelIndex before = g.currentIndex();
        QKeyEvent press(QEvent::KeyPress, c.key, c.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        // The event is built and sent by hand so that its accepted flag can be read afterwards. A
        // key the grid does not accept goes on to its parent widgets, which is how shortcuts such
        // as Delete can still reach the window.
        QApplication::sendEvent(&g, &press);
        EXPECT_EQ(press.isAccepted(), c.moves) << QKeySequence(c.key).toString().toStdString();
        EXPECT_EQ(g.currentIndex() != before, c.moves) << QKeySequence(c.key).toString().toStdString();
    }
    g.SetCurrentCell(5, 0);
    QTest::keyClick(&g, Qt::Key_Right);
    EXPECT_EQ(g.currentIndex().column(), 6);
    QTest::keyClick(&g, Qt::Key_Down);
    EXPECT_EQ(g.currentIndex().row(), 1);
}

TEST_F(DopeSheetGridTest, AutoScrollMovesOneLineTowardsTheEdgeButNeverAboveRowZero) {
    for (int i = 0; i < 8; ++i) AddSquareLevel(*scene, red, 10.0, 3);
    DS_DopeSheetGrid& g = MakeGrid(60);
    // Eight rows of 20 pixels, the last one 40, make 180, more than the 100-pixel grid can show,
    // and 60 columns overrun its width. Both directions therefore have somewhere to scroll.
    g.SetShowThumbnails(false);
    g.UpdateRowHeights();
    g.resize(500, 100);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    const int height = g.viewport()->height();
    const int width = g.viewport()->width();

    g.AutoScrollAt(QPoint(width / 2, 3));  // near the top, row 0 shown
    EXPECT_EQ(g.rowAt(0), 0);
    EXPECT_EQ(g.verticalScrollBar()->value(), 0);

    const int firstColumn = g.columnAt(0);
    // Four pixels from the right edge and halfway down is near one edge only, so the column
    // advances by one and the row stays.
    g.AutoScrollAt(QPoint(width - 4, height / 2));
    EXPECT_EQ(g.columnAt(0), firstColumn + 1);
    g.AutoScrollAt(QPoint(width / 2, height / 2));  // away from the edges: no move
    EXPECT_EQ(g.columnAt(0), firstColumn + 1);

    const int firstRow = g.rowAt(0);
    g.AutoScrollAt(QPoint(width / 2, height - 3));
    EXPECT_EQ(g.rowAt(0), firstRow + 1);
    // Row and column are both one step on by now, so a single call in the corner has to undo both.
    g.AutoScrollAt(QPoint(4, 3));  // top-left corner: back one row and one column
    EXPECT_EQ(g.rowAt(0), firstRow);
    EXPECT_EQ(g.columnAt(0), firstColumn);

    g.StartAutoScroll();
    EXPECT_TRUE(g.IsAutoScrolling());
    // Auto-scrolling runs until the button is released; a release that did not end it would leave
    // the sheet moving with no button held.
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(g.IsAutoScrolling());
}

// A run's handle pressed at the sheet's right edge stays under the pointer: the sheet scrolls
// once the handle is dragged, not at the press.
TEST_F(DopeSheetGridTest, PressingAHandleAtTheEdgeLeavesTheSheetWhereItIs) {
    AS_VectorGraphicLevelObj* level = AddSquareLevel(*scene, red, 10.0, 2);  // frames 0 and 1
    DS_DopeSheetGrid& g = MakeGrid(12);
    g.SetShowThumbnails(false);
    g.UpdateRowHeights();
    const int row = RowOf(*level);
    // Frame 2 ends at the viewport's edge, right of the element names.
    g.resize(DS_DopeSheetGrid::kElementNameWidth + g.CellGeometryAt(2, row).left() + 2, 200);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    const QRect runEnd = g.CellGeometryAt(1, row);
    const QPoint handle(runEnd.right() - 1, runEnd.center().y());
    // Without this the wait below would show nothing: the handle has to lie inside the margin
    // where a drag would scroll.
    ASSERT_GT(handle.x(), g.viewport()->width() - DS_DopeSheetGrid::kAutoScrollMargin);
    ASSERT_TRUE(g.IsOnExposureHandle(handle));

    QTest::mousePress(g.viewport(), Qt::LeftButton, Qt::NoModifier, handle);
    ASSERT_TRUE(g.IsExposureDragActive());
    // Three timer intervals give a scroll wrongly started by the press time to show itself.
    QTest::qWait(3 * DS_DopeSheetGrid::kAutoScrollIntervalMs);
    EXPECT_EQ(g.horizontalScrollBar()->value(), 0);
    EXPECT_EQ(g.CellGeometryAt(1, row), runEnd);

    // A move event carries no button of its own, just the buttons held, hence NoButton followed by
    // LeftButton. One pixel is enough to count as dragging.
    QMouseEvent move(QEvent::MouseMove, QPointF(handle + QPoint(1, 0)), g.viewport()->mapToGlobal(QPointF(handle + QPoint(1, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(g.viewport(), &move);
    // sendEvent returns after the handler has run and no event loop turns before this check, so
    // exactly one step is expected.
    EXPECT_EQ(g.horizontalScrollBar()->value(), 1);  // dragged on at the edge: the sheet follows
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, Qt::NoModifier, handle);
    EXPECT_FALSE(g.IsExposureDragActive());
    EXPECT_FALSE(g.IsAutoScrolling());
}

// A click on a cell that shows only in part at the sheet's edge chooses that cell, current and
// selected, and the sheet does not move under the pointer.
TEST_F(DopeSheetGridTest, AClickOnACellHalfShownAtTheEdgeChoosesThatCell) {
    AS_VectorGraphicLevelObj* level = AddSquareLevel(*scene, red, 10.0, 6);
    DS_DopeSheetGrid& g = MakeGrid(12);
    g.SetShowThumbnails(false);
    g.UpdateRowHeights();
    const int row = RowOf(*level);
    // Frame 3 shows its left half at most, right of the element names.
    g.resize(DS_DopeSheetGrid::kElementNameWidth + g.CellGeometryAt(2, row).center().x(), 200);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    // The part of the cell inside the viewport. The two checks that follow make sure that some of
    // it shows and some does not; the click then goes to the middle of what shows.
    const QRect half = g.CellGeometryAt(2, row).intersected(g.viewport()->rect());
    ASSERT_FALSE(half.isEmpty());
    ASSERT_LT(half.width(), g.CellGeometryAt(2, row).width());

    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, half.center());
    EXPECT_EQ(g.currentIndex().column(), 2);
    // Making a cell current must not scroll it fully into view, or the next click at the same
    // point would hit a different cell.
    EXPECT_EQ(g.horizontalScrollBar()->value(), 0);
    const QModelIndexList selected = g.selectionModel()->selectedIndexes();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front().column(), 2);
    EXPECT_EQ(selected.front().row(), row);
}

TEST_F(DopeSheetGridTest, DraggingARunsHandleReportsTheExposureChangeOnce) {
    AS_VectorGraphicLevelObj* level = AddSquareLevel(*scene, red, 10.0, 3);  // frames 0 to 2
    DS_DopeSheetGrid& g = MakeGrid(12);
    g.SetShowThumbnails(false);
    g.UpdateRowHeights();
    g.resize(900, 200);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    const int row = RowOf(*level);
    const QRect runEnd = g.CellGeometryAt(2, row);
    const QPoint handle(runEnd.right() - 1, runEnd.center().y());
    EXPECT_TRUE(g.IsOnExposureHandle(handle));
    // Frame 1 is inside the run, so its right edge offers no handle; neither does the middle of
    // the last cell.
    EXPECT_FALSE(g.IsOnExposureHandle(g.CellGeometryAt(1, row).bottomRight() - QPoint(1, 1)));
    EXPECT_FALSE(g.IsOnExposureHandle(runEnd.center()));

    QTest::mousePress(g.viewport(), Qt::LeftButton, Qt::NoModifier, handle);
    ASSERT_TRUE(g.IsExposureDragActive());
    QMouseEvent move(QEvent::MouseMove, QPointF(g.CellGeometryAt(4, row).center()),
                     g.viewport()->mapToGlobal(QPointF(g.CellGeometryAt(4, row).center())), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(g.viewport(), &move);
    const QRect outline = g.GetExposureRect();
    // While dragging, the outline covers the run from its first frame to the frame under the
    // pointer, here 0 to 4, though the level itself still ends at 2.
    EXPECT_EQ(outline, g.CellGeometryAt(0, row).united(g.CellGeometryAt(4, row)));
    const QImage during = g.viewport()->grab().toImage();
    const QColor text = g.palette().color(QPalette::Text);
    // The outline is drawn two pixels inside the rectangle: the pixel at left + 2 has the text
    // colour and the one at left + 1 does not.
    EXPECT_EQ(during.pixelColor(outline.left() + 2, outline.center().y()), text);
    EXPECT_NE(during.pixelColor(outline.left() + 1, outline.center().y()), text);
    EXPECT_EQ(during.pixelColor(outline.center().x(), outline.top() + 2), text);

    QTest::mouseRelease(g.viewport(), Qt::LeftButton, Qt::NoModifier, g.CellGeometryAt(4, row).center());
    EXPECT_FALSE(g.IsExposureDragActive());
    const auto dragged = log.OfKind(DS_GridEventKind::ExposureDragged);
    ASSERT_EQ(dragged.size(), 1U);
    EXPECT_EQ(dragged[0].exposureLevel, (AS_ViewPosition{3, row}));
    EXPECT_EQ(dragged[0].targetLevel, (AS_ViewPosition{3, row}));
    // The event gives the run's first frame and the frame released on, which is enough for the
    // receiver to work out the new exposure of 0 to 4.
    EXPECT_EQ(dragged[0].startFrame, 0);
    EXPECT_EQ(dragged[0].frame, 4);
    EXPECT_EQ(level->GetLastExposedFrame(), 2);  // the dope sheet, not the grid, changes the exposure

    // A press elsewhere selects as usual and drags no exposure.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, g.CellGeometryAt(1, row).center());
    EXPECT_FALSE(g.IsExposureDragActive());
    EXPECT_EQ(g.currentIndex().column(), 1);
    EXPECT_EQ(log.OfKind(DS_GridEventKind::ExposureDragged).size(), 1U);
}

// A hand's pointer reaches the drag distance in one report well away from the pressed cell,
// off the grid even: the drag still starts, from the cell pressed.
TEST_F(DopeSheetGridTest, ACellDragStartsFromThePressedCellWhereverThePointerIsByThen) {
    AS_VectorGraphicLevelObj* level = AddSquareLevel(*scene, red, 10.0, 3);
    DS_DopeSheetGrid& g = MakeGrid(12);
    g.SetShowThumbnails(false);
    g.UpdateRowHeights();
    g.resize(900, 200);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    const QPoint cell = g.CellGeometryAt(1, RowOf(*level)).center();
    // On a handle the press would begin an exposure drag instead, and no cell drag would be
    // reported.
    ASSERT_FALSE(g.IsOnExposureHandle(cell));
    for (const QPoint far : {QPoint(-300, 400), cell + QPoint(60, 0)}) {
        SCOPED_TRACE(far.x());
        const std::size_t before = log.OfKind(DS_GridEventKind::StartCellDrag).size();
        QTest::mousePress(g.viewport(), Qt::LeftButton, Qt::NoModifier, cell);
        // The one-pixel move comes first, still on the pressed cell; the second jumps past the
        // drag distance in one go. With columns 100 wide, 60 pixels right of the centre is already
        // in the next frame.
        for (const QPoint at : {cell + QPoint(1, 0), far}) {
            QMouseEvent move(QEvent::MouseMove, QPointF(at), g.viewport()->mapToGlobal(QPointF(at)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(g.viewport(), &move);
        }
        QTest::mouseRelease(g.viewport(), Qt::LeftButton, Qt::NoModifier, far);
        // The count is compared with the one taken before the press, so each pass must add exactly
        // one drag.
        EXPECT_EQ(log.OfKind(DS_GridEventKind::StartCellDrag).size(), before + 1);
    }
}

TEST_F(DopeSheetGridTest, AReleaseOnThePressedFrameSendsNothing) {
    AS_VectorGraphicLevelObj* level = AddSquareLevel(*scene, red, 10.0, 3);
    DS_DopeSheetGrid& g = MakeGrid(12);
    g.resize(900, 200);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    const QRect runEnd = g.CellGeometryAt(2, RowOf(*level));
    const QPoint handle(runEnd.right() - 1, runEnd.center().y());
    QTest::mousePress(g.viewport(), Qt::LeftButton, Qt::NoModifier, handle);
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, Qt::NoModifier, handle);
    // Press and release on the same frame leave the exposure as it was, so nothing is reported,
    // and ordinary cell dragging must be enabled again afterwards.
    EXPECT_TRUE(log.OfKind(DS_GridEventKind::ExposureDragged).empty());
    EXPECT_TRUE(g.dragEnabled());
}

TEST_F(DopeSheetGridTest, AnEmptyDrawingFrameIsWhiteInTheSkinPictureLessItsMargin) {
    AS_VectorGraphicLevelObj* level = AddSquareLevel(*scene, red, 10.0, 2);
    AddSquareLevel(*scene, red, 10.0, 8);  // the animation runs to frame 7
    DS_DopeSheetGrid& g = MakeGrid(12);
    g.SetShowThumbnails(false);
    g.UpdateRowHeights();
    const QColor fill(10, 200, 30);
    auto style = LargeCellSkin(fill, 3);
    UseStyle(g, std::move(style));
    g.resize(1300, 200);
    // Keeps the highlight of the current cell away from the two cells probed below.
    g.SetCurrentCell(11, 0);
    const QRect empty = g.CellGeometryAt(4, RowOf(*level));  // after the level's two frames
    const QImage picture = g.viewport()->grab().toImage();
    // Above the last row's frame-number strip, inside the content area.
    const QPoint probe(empty.left() + 12, empty.top() + 8);
    EXPECT_EQ(picture.pixelColor(probe), QColor(Qt::white));
    // The margin is 3, so the white begins at offset 3 and the skin picture still shows at offset
    // 2. This pair fixes the margin to the pixel.
    EXPECT_EQ(picture.pixelColor(empty.topLeft() + QPoint(3, 3)), QColor(Qt::white));
    EXPECT_NE(picture.pixelColor(empty.topLeft() + QPoint(2, 2)), QColor(Qt::white));
    // A frame with a drawing, thumbnails off, keeps the background.
    const QRect drawn = g.CellGeometryAt(1, RowOf(*level));
    EXPECT_NE(picture.pixelColor(drawn.left() + 12, drawn.center().y()), QColor(Qt::white));
}

TEST_F(DopeSheetGridTest, TheEndColumnShowsTheLastCellPictureOrTheNotesAndNoFrameNumber) {
    ProgramResources resources;
    AddSquareLevel(*scene, red, 10.0, 5);  // frames 0 to 4
    AS_VectorGraphicLevelObj* level = AddSquareLevel(*scene, red, 10.0, 2);
    DS_DopeSheetGrid& g = MakeGrid(10);
    // The end column is the frame after the longest level: 4 + 1 = 5. The level probed below has
    // two frames, which shows that the column is common to all rows.
    EXPECT_EQ(g.ComputeEndColumn(), 5);
    auto style = LargeCellSkin(QColor(250, 250, 250), 0);
    // The size of a whole cell at the default width of 100 and a picture height of 58, so it
    // covers the centre probed below.
    QPixmap last(100, 58);
    last.fill(QColor(0, 0, 255));
    style->SetPixmap(QStringLiteral("lastCellImg"), last);
    UseStyle(g, std::move(style));
    g.resize(1100, 200);
    const int row = RowOf(*level);
    EXPECT_EQ(PixelAt(g, g.CellGeometryAt(5, row).center()), QColor(0, 0, 255));
    EXPECT_NE(PixelAt(g, g.CellGeometryAt(4, row).center()), QColor(0, 0, 255));

    // Without the picture: three lines of text; frame numbers below the last row but the end column's.
    DS_DopeSheetGrid& plain = MakeGrid(10);
    UseStyle(plain, LargeCellSkin(QColor(250, 250, 250), 0));
    plain.resize(1100, 200);
    const QImage image = plain.viewport()->grab().toImage();
    // Counts pixel rows that hold at least one dark pixel, leaving each row at its first, so the
    // result is the height of the text and not its amount. The area is not clipped here and must
    // lie inside the picture.
    const auto inkRows = [&image](const QRect& area) {
        int rows = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixelColor(x, y).lightness() < 100) {
                    ++rows;
                    break;
                }
        return rows;
    };
    // The last 20 pixels of a cell; in the 78-pixel last row that is the frame-number strip below
    // the 58-pixel picture.
    const auto strip = [](const QRect& cell) { return cell.adjusted(0, cell.height() - 20, 0, 0); };
    const int lastRow = plain.GetElementCount() - 1;
    ASSERT_EQ(plain.rowHeight(lastRow), 78);
    const QRect end = plain.CellGeometryAt(5, row);
    EXPECT_GT(inkRows(end), 20);                                    // three lines over the picture
    EXPECT_GT(inkRows(strip(plain.CellGeometryAt(6, lastRow))), 0);  // a frame number
    EXPECT_EQ(inkRows(strip(plain.CellGeometryAt(5, lastRow))), 0);  // none in the end column
}

// The application's menu loading over an empty action table: the grid's menu file uses
// inline items only.
class GridMenuServices : public JyxAppCommandInterface {
public:
    CCanvasViewInterface* GetFocusedCanvasView() override { return nullptr; }
    bool IsDopeSheetActive() override { return true; }
    bool IsDrawingViewActive() override { return false; }
    void RefreshAllEditorsLater(CCanvasViewInterface* /*view*/) override {}
    CToolManagerInterface* GetCurrentToolManager() override { return nullptr; }
    bool IsPlaying() override { return false; }
    bool IsArtLibraryVisible() override { return false; }
    void OnToolChanged(bool /*textTool*/) override {}
    void NotifyCanvasHosts(bool /*active*/) override {}
    void LoadMenus(const UT_String& file, QWidget* parent, UI_MenuMap& map) override {
        // The map is emptied first, so a request for any file other than the loadable one ends
        // with no menus, which the last part of the menu test relies on.
        map.clear();
        if (file == loadable) UI_LoadMenuDefinition(file, table, parent, &map);
    }

    UI_ActionTable table;
    UT_String loadable = u"dope_sheet_grid_menus.xml";
};

// Every text of the menu and its submenus.
void CollectMenuTexts(const QMenu& menu, QStringList& texts) {
    // Walks depth first: a submenu's own title comes before the texts inside it, and separators
    // are left out as they have none to check.
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator()) continue;
        texts << action->text();
        if (action->menu() != nullptr) CollectMenuTexts(*action->menu(), texts);
    }
}

TEST_F(DopeSheetGridTest, TheElementMenuComesFromTheGridsMenuFile) {
    ProgramResources resources;
    GridMenuServices services;
    // Puts the services in the global for this test and restores the former pointer when the scope
    // ends, also when an ASSERT returns early. It is declared after the services and so destroyed
    // before them, which keeps the global from pointing at a dead object.
    struct Installed {
        explicit Installed(JyxAppCommandInterface* services) : previous(g_AppCommandInterface) {
            g_AppCommandInterface = services;
        }
        ~Installed() { g_AppCommandInterface = previous; }
        JyxAppCommandInterface* previous;
    } installed(&services);
    DS_DopeSheetGrid& g = MakeGrid(4);
    ASSERT_NE(g.GetElementMenu(), nullptr);
    EXPECT_EQ(g.GetElementMenu()->parent(), &g);
    QStringList texts;
    CollectMenuTexts(*g.GetElementMenu(), texts);
    EXPECT_TRUE(texts.contains(QStringLiteral("Rename Element..."))) << texts.join(u',').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Bring to Front")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Reset Widths")));
    // A text that still starts with this prefix would be a string key shown to the user in place
    // of its wording.
    for (const QString& text : texts) EXPECT_FALSE(text.startsWith(QStringLiteral("IDS_"))) << text.toStdString();

    // A menu file without the menu leaves the grid without one.
    services.loadable = u"another.xml";
    DS_DopeSheetGrid& without = MakeGrid(4);
    EXPECT_EQ(without.GetElementMenu(), nullptr);
}

// The program sets an application style sheet, which wraps the grid's style in one of the
// sheet's own: the cells keep their skin, the highlighted ones their alternate fill.
TEST_F(DopeSheetGridTest, TheSkinStillPaintsTheCellsUnderAnApplicationStyleSheet) {
    AS_VectorGraphicLevelObj* level = AddSquareLevel(*scene, red, 10.0, 2);
    // Set before the grid is made, so that the grid is created under the sheet; the destructor
    // puts the former sheet back for the tests that follow.
    struct SheetInForce {
        SheetInForce() : previous(qApp->styleSheet()) {
            qApp->setStyleSheet(QStringLiteral("QPushButton { color: black; }"));
        }
        ~SheetInForce() { qApp->setStyleSheet(previous); }
        QString previous;
    } sheet;
    DS_DopeSheetGrid& g = MakeGrid(6);
    g.SetShowThumbnails(false);
    g.UpdateRowHeights();
    const QColor highlighted(200, 10, 30);
    auto skin = LargeCellSkin(QColor(10, 200, 30), 3);
    skin->SetValue(QStringLiteral("fill_color_alt"), highlighted.name());
    // The grid becomes the parent before the unique_ptr lets go, so the skin has an owner
    // throughout. The release afterwards is needed, or both would delete it.
    skin->setParent(&g);
    g.SetSkin(skin.get());
    const ZUL_Style* given = skin.release();  // the grid's child
    // The style the grid reports is the sheet's wrapper, so a cast of style() cannot find the
    // skin; painting has to go through GetSkin.
    EXPECT_EQ(dynamic_cast<const ZUL_Style*>(g.style()), nullptr);
    EXPECT_EQ(g.GetSkin(), given);
    g.resize(700, 200);
    const int row = RowOf(*level);
    // Frame 0 is both selected and current, and takes the alternate fill. Frame 1 has a drawing
    // but no highlight, and frame 3 lies past the end column at 2, so its white is that of a plain
    // empty frame.
    g.SelectFrames(row, 0, 0);
    g.SetCurrentCell(0, row);
    const QImage picture = g.viewport()->grab().toImage();
    const auto probe = [&](int frame) {
        const QRect cell = g.CellGeometryAt(frame, row);
        return picture.pixelColor(cell.left() + 12, cell.top() + 8);  // above the frame-number strip
    };
    EXPECT_EQ(probe(0), highlighted);
    EXPECT_NE(probe(1), highlighted);
    EXPECT_EQ(probe(3), QColor(Qt::white));  // no drawing: the skin picture's content area
}

}  // namespace
