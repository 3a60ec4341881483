// The cutter used with the mouse in the hosted drawing view: a lasso around part of a painted
// rectangle and a 40-pixel drag move that part as one undo step, which undo takes back; the
// view's picture is kept after each step.
#include "tests/tools/drawing/ShapeToolTestSupport.h"
#include "tests/support/HostedDrawingView.h"
#include "tests/tools/drawing/HostedToolSupport.h"

#include "tools/drawing/DT_CutterTool.h"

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
#include <iterator>

namespace {

class CutterHostedTest : public ShapeToolTest {
protected:
    ~CutterHostedTest() override { VS_Framework::ResetChoice(); }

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

TEST_F(CutterHostedTest, ALassoedPieceOfAPaintedRectangleIsDraggedAndPutBackByUndo) {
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

    // A rectangle, filled with the bucket.
    m.SetCurrentTool(kRectangleTool);
    m.GetCurrentTool()->ReloadPenStyle();
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, centre - QPoint(80, 50));
    QTest::mouseMove(canvas, centre + QPoint(80, 50));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, centre + QPoint(80, 50));
    const UT_UniqueId fill = project->GetPaletteList()->GetPalette(0)->GetColor(3)->GetId();
    m.SetCurrentTool(ToInt(DT_ToolId::kPaint));
    pen.SetLineColorId(fill);
    VectorContext().SetPenStyle(pen);
    m.GetCurrentTool()->ReloadPenStyle();
    HoverOver(canvas, centre);
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, centre + QPoint(20, 10));
    QApplication::processEvents();
    ASSERT_EQ(FillAt(centre), fill);
    History().Clear();
    const std::vector<std::uint8_t> before = BytesOf(drawing);
    const QImage painted = Shot(host, "cutter-0-painted.png");

    // A lasso around the left part, Alt held.
    m.SetCurrentTool(ToInt(DT_ToolId::kScissor));
    auto* cutter = dynamic_cast<DT_CutterTool*>(m.GetCurrentTool());
    ASSERT_NE(cutter, nullptr);
    const QPoint lasso[] = {centre + QPoint(-100, -70), centre + QPoint(-20, -70), centre + QPoint(-20, 70),
                            centre + QPoint(-100, 70), centre + QPoint(-100, -68)};
    m.keys = kAltHeld;
    QTest::mousePress(canvas, Qt::LeftButton, Qt::AltModifier, lasso[0]);
    for (std::size_t i = 1; i < std::size(lasso); ++i)
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(canvas, lasso[i - 1] + (lasso[i] - lasso[i - 1]) * step / 10);
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::AltModifier, lasso[std::size(lasso) - 1]);
    m.keys = 0;
    QApplication::processEvents();
    ASSERT_EQ(cutter->GetState(), DT_CutterTool::kPieceCut);
    EXPECT_EQ(BytesOf(drawing), before);
    const QImage cut = Shot(host, "cutter-1-cut.png");
    EXPECT_NE(cut, painted);

    // The piece dragged 40 pixels down.
    const QPoint grab = centre + QPoint(-50, 0);
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, grab);
    for (int step = 1; step <= 4; ++step) QTest::mouseMove(canvas, grab + QPoint(0, 10 * step));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, grab + QPoint(0, 40));
    QApplication::processEvents();
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), Text("IDS_DT_CUTTER_TOOL"));
    EXPECT_EQ(FillAt(centre + QPoint(-50, 75)), fill);
    EXPECT_EQ(FillAt(centre + QPoint(-50, -40)), UT_UniqueId(-1));
    EXPECT_EQ(FillAt(centre + QPoint(40, -40)), fill);
    const QImage moved = Shot(host, "cutter-2-moved.png");
    EXPECT_NE(moved, painted);

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(BytesOf(drawing), before);
    EXPECT_EQ(FillAt(centre + QPoint(-50, -40)), fill);
    (void)Shot(host, "cutter-3-undone.png");

    m.SetCurrentTool(kRectangleTool);
    host.SetView(nullptr);
    m.SetCanvasView(nullptr);
    m.SetActive(false);
}

}  // namespace
