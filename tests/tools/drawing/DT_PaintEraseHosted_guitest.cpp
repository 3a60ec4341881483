// The rectangle, the paint bucket and the eraser used with the mouse in the hosted drawing
// view: a closed rectangle is drawn, filled with a click and erased across, each one undo
// step, and the view's picture is kept after each step.
#include "tests/tools/drawing/ShapeToolTestSupport.h"
#include "tests/support/HostedDrawingView.h"
#include "tests/tools/drawing/HostedToolSupport.h"

#include "tools/drawing/DT_BrushSelectionTool.h"
#include "tools/drawing/DT_PaintTool.h"

#include "render/views/CDrawingView.h"
#include "render/views/CScrollDrawView.h"
#include "render/views/JyxCanvasBackEnds.h"
#include "render/canvas/VS_Framework.h"
#include "render/opengl/VS_FrameworkGL.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_Contour.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class PaintEraseHostedTest : public ShapeToolTest {
protected:
    ~PaintEraseHostedTest() override { VS_Framework::ResetChoice(); }

    // Two repaints, then the picture; kept under the name when screenshots are asked for.
    QImage Shot(CScrollDrawView& host, const char* name) {
        for (int paint = 0; paint < 2; ++paint) {
            host.GetBackEnd()->Repaint();
            QTest::qWait(50);
        }
        const QImage shot = host.GetCanvasWidget()->grab().toImage();
        if (const char* folder = std::getenv("PV_SCREENSHOT_DIR"))
            (void)shot.save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(name)));
        return shot;
    }
    // The fill of the topmost filled region holding the widget point; the empty id for none.
    UT_UniqueId FillAt(QPoint at) const {
        GR_VectorDrawingObj* drawing = DrawingAt(0);
        const GR_Point2d p = Model({at.x(), at.y()});
        for (int i = drawing->GetLayerCount() - 1; i >= 0; --i)
            if (GR_Contour* contour = drawing->GetLayerAt(i)->FindContourAt(p))
                if (const UT_SharePtr<GR_Color> fill = contour->GetFillColor(); fill != nullptr)
                    return fill->GetColorId();
        return UT_UniqueId(-1);
    }
};

TEST_F(PaintEraseHostedTest, ARectangleIsFilledWithTheBucketAndErasedAcross) {
    VS_FrameworkGL::Register();
    VS_Framework::ResetChoice();
    ASSERT_TRUE(VS_Framework::SelectDirectDraw(false, false));
    KeyboardManager& m = Make();
    m.SetActive(true);
    CDrawingView drawingView(project.get());
    HostedDrawingView hosted(&m, &drawingView, {320, 240}, 5000);
    ASSERT_TRUE(hosted.WaitExposed());
    if (!hosted.HasCanvas()) GTEST_SKIP() << "no canvas on this display";
    CScrollDrawView& host = hosted.Host();
    host.GetBackEnd()->Repaint();
    QApplication::processEvents();
    m.SetCanvasView(&drawingView);
    const UT_UniqueId dark = DarkestOpaqueColor(*project, drawingView);
    CPenStyle pen = VectorContext().GetPenStyle();
    pen.SetLineColorId(dark);
    pen.SetSizes(4, 8);
    VectorContext().SetPenStyle(pen);
    GR_VectorDrawingObj& drawing = *DrawingAt(0);
    QWidget* canvas = host.GetCanvasWidget();
    const QPoint centre = canvas->rect().center();
    History().Clear();
    const QImage empty = Shot(host, "paint-0-empty.png");

    // The rectangle.
    m.SetCurrentTool(kRectangleTool);
    m.GetCurrentTool()->ReloadPenStyle();
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, centre - QPoint(80, 50));
    QTest::mouseMove(canvas, centre + QPoint(80, 50));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, centre + QPoint(80, 50));
    QApplication::processEvents();
    ASSERT_EQ(drawing.GetLayerCount(), 1);
    const QImage outlined = Shot(host, "paint-1-rectangle.png");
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
    const QImage painted = Shot(host, "paint-2-filled.png");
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
    const QImage erased = Shot(host, "paint-3-erased.png");
    EXPECT_NE(erased, painted);
    EXPECT_EQ(erased.pixelColor(centre), empty.pixelColor(centre));

    m.SetCurrentTool(kRectangleTool);
    host.SetView(nullptr);
    m.SetCanvasView(nullptr);
    m.SetActive(false);
}

}  // namespace
