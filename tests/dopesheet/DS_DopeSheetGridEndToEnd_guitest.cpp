#include "tests/dopesheet/GridTestSupport.h"

#include "editing/DS_CellThumbnails.h"

#include "gui/styled/ZUL_Style.h"

#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_MediaManager.h"
#include "scene/TB_Node.h"

#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"

#include "tests/gui/ProgramResources.h"

#include <QtCore/QDir>
#include <QtGui/QScreen>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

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
    // The current cell holds no drawing: its white is tinted with the highlight.
    EXPECT_EQ(colourAt(12, 1), QColor(QStringLiteral("#dce6f6")));
    for (const auto& [frame, element] : {std::pair{11, 1}, std::pair{10, 1}, std::pair{12, 0}, std::pair{12, 2},
                                         std::pair{8, 0}})
        EXPECT_EQ(colourAt(frame, element), QColor(Qt::white)) << frame << ", " << element;
    EXPECT_EQ(colourAt(6, 2), QColor(QStringLiteral("#fafafa")));  // the end column
    // Right of the last column and below the last row: the skin's fill colour.
    const QRect lastCell = g.CellGeometryAt(g.columnAt(g.viewport()->width() - 1), 2);
    EXPECT_EQ(screen.pixelColor(QPoint(5, lastCell.bottom() + 5) + offset), QColor(QStringLiteral("#fafafa")));
}

TEST_F(DopeSheetGridEndToEnd, DrawingAndMediaCellsLieOnTheSkinsCellPatternStretchedToTheCell) {
    ASSERT_TRUE(loaded);
    AS_VectorGraphicLevelObj* drawings = AddSquareLevel(*scene, red, 10.0, 4);  // frames 0 to 3
    // A media element showing, at frames 0 to 4, a scene whose square lies in the middle of its frame.
    TB_Node node{UT_UniqueId(0x10u, 0x1u), u"Walk", u"Global/Walk", true};
    project.GetMediaManager()->RegisterTemplateNode(&node);
    AS_MediaObj* media = project.GetMediaManager()->GetOrCreateForTemplate(node);
    auto medium = std::make_unique<CDopeSheetObj>();
    medium->Init(1, u"Template", nullptr);
    AddSquareLevel(*medium, red, 160.0, 5);
    medium->EnsureDefaultCamera(640.0, 480.0);
    media->SetScene(std::move(medium));
    std::unique_ptr<AS_MediaLinkLevelObj> owned =
        AS_MediaLinkLevelObj::CreateWithNewContent(u"Crowd", scene->NewLevelId());
    owned->SetMediaManager(project.GetMediaManager());
    owned->SetMediaCells(media, 0, 0, 5);
    AS_MediaLinkLevelObj* mediaLevel = owned.get();
    (void)scene->AddLevel(std::move(owned));
    ASSERT_EQ(ElementCount(), 2);
    const int mediaRow = RowOf(*mediaLevel);
    const int drawingRow = RowOf(*drawings);

    DS_DopeSheetGrid& g = MakeGrid(16);
    std::unique_ptr<ZUL_Style> skin = ZUL_Style::GetStyle(QStringLiteral("xsheet_grid"));
    ASSERT_NE(skin, nullptr);
    const QImage pattern = skin->GetPixmap(QStringLiteral("cellBkgImg")).toImage();
    const QImage focus = skin->GetPixmap(QStringLiteral("cellFgImgCurrent")).toImage();
    ASSERT_FALSE(pattern.isNull());
    ASSERT_FALSE(focus.isNull());
    ASSERT_LT(pattern.width(), g.columnWidth(0)) << "the shipped cell picture is a pattern";
    const QColor line = pattern.pixelColor(pattern.width() - 1, 0);  // the right edge
    const QColor fill = pattern.pixelColor(pattern.width() / 2, pattern.height() / 2);
    const QColor frameColour = focus.pixelColor(focus.width() / 2, 0);
    const QColor highlight(skin->GetValue(QStringLiteral("fill_color_alt"), QString()));
    ASSERT_TRUE(highlight.isValid());
    skin->setParent(&g);
    g.setStyle(skin.release());  // the grid's child
    g.resize(1100, 200);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    const int end = g.ComputeEndColumn();
    ASSERT_EQ(end, 5);
    const int blank = end + 1;
    const int current = end + 3;
    g.SetCurrentCell(current, drawingRow);
    QTest::qWait(50);

    const QImage screen = g.screen()->grabWindow(g.winId()).toImage();
    ASSERT_FALSE(screen.isNull());
    const QString kept = QDir::current().absoluteFilePath(QStringLiteral("dopesheet_grid_cell_pattern.png"));
    EXPECT_TRUE(screen.save(kept));
    RecordProperty("screenshot", kept.toStdString());
    const QPoint offset = g.viewport()->mapTo(&g, QPoint(0, 0));
    const auto at = [&](int frame, int row, int x, int y) {
        const QRect cell = g.CellGeometryAt(frame, row);
        return screen.pixelColor(cell.topLeft() + QPoint(x < 0 ? cell.width() + x : x, y < 0 ? cell.height() + y : y) +
                                 offset);
    };
    const QRect cell = g.CellGeometryAt(1, mediaRow);
    const int middleX = cell.width() / 2;
    const int middleY = cell.height() / 2;

    // Every cell, whatever it shows, has the pattern's edge lines along its right and bottom
    // edges, and nothing of the pattern's own corner in its top-left corner.
    for (const auto& [frame, row] : {std::pair{1, mediaRow}, std::pair{1, drawingRow}, std::pair{blank, mediaRow},
                                     std::pair{blank, drawingRow}}) {
        EXPECT_EQ(at(frame, row, -1, middleY), line) << "right edge of " << frame << ", " << row;
        EXPECT_EQ(at(frame, row, pattern.width() - 1, 3), row == mediaRow ? fill : QColor(Qt::white))
            << "no picture tile in the corner of " << frame << ", " << row;
    }
    EXPECT_EQ(at(1, mediaRow, middleX, -1), line) << "bottom edge";
    EXPECT_EQ(at(blank, mediaRow, middleX, -1), line) << "bottom edge";
    // A frame without a drawing is white within the margin, its edge lines kept.
    EXPECT_EQ(at(blank, drawingRow, middleX, middleY), QColor(Qt::white));
    EXPECT_EQ(at(blank, drawingRow, -3, middleY), QColor(Qt::white));
    // The current cell, without a drawing, shows the highlight through its white and the skin's
    // frame round the whole cell.
    const QColor tinted = at(current, drawingRow, middleX, middleY);
    const auto between = [](int value, int white, int other) {
        return value > std::min(white, other) && value < std::max(white, other);
    };
    EXPECT_TRUE(between(tinted.red(), 255, highlight.red()) && between(tinted.green(), 255, highlight.green()) &&
                between(tinted.blue(), 255, highlight.blue()))
        << "between white and the highlight: " << tinted.name().toStdString();
    EXPECT_EQ(at(current, drawingRow, middleX, 0), frameColour);
    EXPECT_EQ(at(current, drawingRow, -1, middleY), frameColour);
    EXPECT_EQ(at(current, drawingRow, 0, middleY), frameColour);

    // A media cell shows the medium's square frame in the middle of the cell, on its background.
    const QImage frame = DS_RenderMediaCellImage(
        mediaLevel, 1, static_cast<std::uint32_t>(fill.red() | (fill.green() << 8) | (fill.blue() << 16)));
    const QColor square = frame.pixelColor(frame.width() / 2, frame.height() / 2);
    ASSERT_NE(square, fill) << "the medium's square shows in its frame";
    EXPECT_EQ(at(1, mediaRow, middleX, middleY), square) << "the medium's frame";
    EXPECT_EQ(at(1, mediaRow, 8, middleY), fill) << "left of the square";
    EXPECT_EQ(at(1, mediaRow, -8, middleY), fill) << "right of the square";
}

}  // namespace
