// The rectangle, the paint bucket and the eraser used with the mouse in the hosted drawing
// view: a closed rectangle is drawn, filled with a click and erased across, each one undo
// step, and the view's picture is kept after each step.
#include "tests/tools/drawing/ShapeToolTestSupport.h"
#include "tests/tools/drawing/HostedToolSupport.h"

#include "tools/drawing/DT_BrushSelectionTool.h"
#include "tools/drawing/DT_PaintTool.h"

#include "render/views/CDrawingView.h"

#include <QApplication>
#include <QImage>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

class PaintEraseHostedTest : public HostedToolTest<ShapeToolTest> {};

TEST_F(PaintEraseHostedTest, ARectangleIsFilledWithTheBucketAndErasedAcross) {
    if (!HostDrawingView({320, 240}, 5000)) GTEST_SKIP() << "no canvas on this display";
    KeyboardManager& m = *manager;
    CPenStyle pen = UseDarkPen(4, 8);
    GR_VectorDrawingObj& drawing = *DrawingAt(0);
    QWidget* canvas = Canvas();
    const QPoint centre = canvas->rect().center();
    History().Clear();
    const QImage empty = Shot("paint-0-empty.png");

    // The rectangle.
    ChooseTool(kRectangleTool);
    DragMouse(canvas, centre - QPoint(80, 50), centre + QPoint(80, 50), 1);
    QApplication::processEvents();
    ASSERT_EQ(drawing.GetLayerCount(), 1);
    const QImage outlined = Shot("paint-1-rectangle.png");
    EXPECT_NE(outlined, empty);

    // The bucket, with the third colour of the palette.
    const UT_UniqueId fill = project->GetPaletteList()->GetPalette(0)->GetColor(3)->GetId();
    m.SetCurrentTool(ToInt(DT_ToolId::kPaint));
    ASSERT_NE(dynamic_cast<DT_PaintTool*>(m.GetCurrentTool()), nullptr);
    pen.SetLineColorId(fill);
    VectorContext().SetPenStyle(pen);
    m.GetCurrentTool()->ReloadPenStyle();
    HoverOver(canvas, centre);
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, centre + QPoint(20, 10));
    QApplication::processEvents();
    ASSERT_EQ(History().GetUndoCount(), 2U);
    EXPECT_EQ(History().GetUndoLabel(), Text("IDS_DT_PAINT_TOOL"));
    EXPECT_EQ(FillAt(centre), fill);
    const QImage painted = Shot("paint-2-filled.png");
    EXPECT_NE(painted, outlined);
    EXPECT_NE(painted.pixelColor(centre), outlined.pixelColor(centre));
    // The filled region is picked under the pointer: painting it again changes nothing.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, centre - QPoint(30, 20));
    QApplication::processEvents();
    EXPECT_EQ(History().GetUndoCount(), 2U);

    // The eraser, across the filled rectangle.
    m.SetCurrentTool(ToInt(DT_ToolId::kEraser));
    ASSERT_NE(dynamic_cast<DT_BrushSelectionTool*>(m.GetCurrentTool()), nullptr);
    pen.SetSizes(60, 120);
    VectorContext().SetPenStyle(pen);
    m.GetCurrentTool()->ReloadPenStyle();
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, centre - QPoint(110, 0));
    for (int step = 1; step <= 11; ++step) QTest::mouseMove(canvas, centre + QPoint(-110 + 20 * step, 0));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, centre + QPoint(110, 0));
    QApplication::processEvents();
    ASSERT_EQ(History().GetUndoCount(), 3U);
    EXPECT_EQ(History().GetUndoLabel(), Text("IDS_DT_ERASER_TOOL"));
    // The band under the stroke is unpainted again; the rest of the fill stays.
    EXPECT_EQ(FillAt(centre), UT_UniqueId(-1));
    EXPECT_EQ(FillAt(centre + QPoint(0, 35)), fill);
    const QImage erased = Shot("paint-3-erased.png");
    EXPECT_NE(erased, painted);
    EXPECT_EQ(erased.pixelColor(centre), empty.pixelColor(centre));

    m.SetCurrentTool(kRectangleTool);
    EndHosting();
}

}  // namespace
