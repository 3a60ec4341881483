#include "tests/dopesheet/GridTestSupport.h"

#include "gui/styled/ZUL_Style.h"

#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"

#include "tests/gui/ProgramResources.h"

#include <QtCore/QDir>
#include <QtGui/QScreen>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// The grid as the dope sheet shows it: a real window under the test display with the
// program's "xsheet_grid" skin, driven by keys, read back from the screen.
class DopeSheetGridEndToEnd : public DopeSheetGridTest {
protected:
    DopeSheetGridEndToEnd() {
        ZUL_Style::ClearStyles();
        loaded = ZUL_Style::LoadStyles(UT_QStringFromWString(UT_GetResourcePath(u"Styles/styles.xml")));
    }
    ~DopeSheetGridEndToEnd() override { ZUL_Style::ClearStyles(); }

    ProgramResources resources;
    bool loaded = false;
};

TEST_F(DopeSheetGridEndToEnd, ArrowsMoveTheCurrentCellAndTheScreenShowsTheSkinColours) {
    for (int i = 0; i < 3; ++i) AddSquareLevel(*scene, red, 10.0, 6);  // frames 0 to 5
    ASSERT_TRUE(loaded);
    ASSERT_EQ(ElementCount(), 3);
    DS_DopeSheetGrid& g = MakeGrid(24);
    std::unique_ptr<ZUL_Style> skin = ZUL_Style::GetStyle(QStringLiteral("xsheet_grid"));
    ASSERT_NE(skin, nullptr);
    skin->setParent(&g);
    g.setStyle(skin.release());  // the grid's child
    g.resize(1000, 260);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    g.activateWindow();
    g.setFocus();

    g.SetCurrentCell(10, 0);
    QTest::keyClick(&g, Qt::Key_Right);
    QTest::keyClick(&g, Qt::Key_Right);
    QTest::keyClick(&g, Qt::Key_Down);
    EXPECT_EQ(g.currentIndex().column(), 12);
    EXPECT_EQ(g.currentIndex().row(), 1);
    EXPECT_EQ(g.ComputeEndColumn(), 6);
    EXPECT_EQ(g.rowHeight(0), 58);
    EXPECT_EQ(g.rowHeight(2), 78);
    QTest::qWait(50);

    const QImage screen = g.screen()->grabWindow(g.winId()).toImage();
    ASSERT_FALSE(screen.isNull());
    const QString kept = QDir::current().absoluteFilePath(QStringLiteral("dopesheet_grid_end_to_end.png"));
    EXPECT_TRUE(screen.save(kept));
    RecordProperty("screenshot", kept.toStdString());
    const QPoint offset = g.viewport()->mapTo(&g, QPoint(0, 0));
    const auto colourAt = [&](int frame, int element) {
        return screen.pixelColor(g.CellGeometryAt(frame, element).center() + offset);
    };
    EXPECT_EQ(colourAt(12, 1), QColor(QStringLiteral("#bacdee")));  // the current cell
    for (const auto& [frame, element] : {std::pair{11, 1}, std::pair{10, 1}, std::pair{12, 0}, std::pair{12, 2},
                                         std::pair{8, 0}, std::pair{6, 2}})
        EXPECT_EQ(colourAt(frame, element), QColor(QStringLiteral("#fafafa"))) << frame << ", " << element;
    // Right of the last column and below the last row: the skin's fill colour.
    const QRect lastCell = g.CellGeometryAt(g.columnAt(g.viewport()->width() - 1), 2);
    EXPECT_EQ(screen.pixelColor(QPoint(5, lastCell.bottom() + 5) + offset), QColor(QStringLiteral("#fafafa")));
}

}  // namespace
