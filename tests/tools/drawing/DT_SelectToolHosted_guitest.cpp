// The select tool in the hosted drawing view with the drawing tools installed: two shapes
// framed with a rubber band, dragged, copied and pasted with the keyboard; each step one undo
// step that undo and redo take back and forth to the same bytes.
#include "tests/tools/drawing/ShapeToolTestSupport.h"
#include "tests/support/HostedDrawingView.h"
#include "tests/tools/drawing/HostedToolSupport.h"
#include "tests/render/views/ViewTestSupport.h"

#include "tools/framework/DT_SelectTool.h"
#include "editing/RM_CursorManager.h"

#include "drawing/render/DT_DrawingSelection.h"
#include "render/views/CDrawingView.h"
#include "render/views/CScrollDrawView.h"
#include "render/views/JyxCanvasBackEnds.h"
#include "render/canvas/VS_Framework.h"
#include "render/opengl/VS_FrameworkGL.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

class SelectToolHostedTest : public ShapeToolTest {
protected:
    ~SelectToolHostedTest() override { VS_Framework::ResetChoice(); }

    void Shot(QWidget* canvas, CScrollDrawView& host, const char* name) {
        for (int paint = 0; paint < 2; ++paint) {
            host.GetBackEnd()->Repaint();
            QTest::qWait(50);
        }
        const QImage shot = canvas->grab().toImage();
        shots.push_back(shot);
        if (const char* folder = std::getenv("PV_SCREENSHOT_DIR"))
            (void)shot.save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(name)));
    }
    static void MouseDrag(QWidget* canvas, QPoint from, QPoint to) {
        QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= 6; ++step) QTest::mouseMove(canvas, from + (to - from) * step / 6);
        QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, to);
        QApplication::processEvents();
    }

    RM_CursorManager cursors;
    std::vector<QImage> shots;
};

TEST_F(SelectToolHostedTest, FramedShapesAreDraggedCopiedAndPastedEachAsOneUndoStep) {
    VS_FrameworkGL::Register();
    VS_Framework::ResetChoice();
    ASSERT_TRUE(VS_Framework::SelectDirectDraw(false, false));
    KeyboardManager& m = Make();
    m.SetActive(true);
    // Undo and redo find the manager whose selection they carry across.
    FakeCommandServices services;
    services.toolManager = &m;
    const ServicesScope scope(&services);
    CDrawingView drawingView(project.get());
    HostedDrawingView hosted(&m, &drawingView, {320, 240}, 5000);
    ASSERT_TRUE(hosted.WaitExposed());
    if (!hosted.HasCanvas()) GTEST_SKIP() << "no canvas on this display";
    CScrollDrawView& host = hosted.Host();
    host.GetBackEnd()->Repaint();
    QApplication::processEvents();
    m.SetCanvasView(&drawingView);
    CPenStyle pen = VectorContext().GetPenStyle();
    pen.SetLineColorId(DarkestOpaqueColor(*project, drawingView));
    pen.SetSizes(2, 4);
    VectorContext().SetPenStyle(pen);
    GR_VectorDrawingObj& drawing = *DrawingAt(0);
    QWidget* canvas = host.GetCanvasWidget();
    const QPoint centre = canvas->rect().center();

    // two rectangles
    m.SetCurrentTool(kRectangleTool);
    m.GetCurrentTool()->ReloadPenStyle();
    MouseDrag(canvas, centre + QPoint(-100, -40), centre + QPoint(-40, 20));
    MouseDrag(canvas, centre + QPoint(10, -40), centre + QPoint(70, 20));
    ASSERT_EQ(drawing.GetLayerCount(), 2);
    History().Clear();
    Shot(canvas, host, "select-1-shapes.png");

    // a rubber band around both selects both
    m.SetCurrentTool(DT_DrawingToolManager::kSelectTool);
    MouseDrag(canvas, centre + QPoint(-130, -70), centre + QPoint(100, 60));
    const DT_DrawingSelection& selection = m.GetSelection().GetDrawingSelection();
    EXPECT_EQ(selection.GetLayerSelections().size(), 2U);
    EXPECT_EQ(History().GetUndoCount(), 0U);
    Shot(canvas, host, "select-2-framed.png");

    // dragging them is one step
    std::vector<std::uint8_t> before = BytesOf(drawing);
    MouseDrag(canvas, centre + QPoint(-100, -10), centre + QPoint(-80, 20));
    EXPECT_EQ(History().GetUndoCount(), 1U);
    std::vector<std::uint8_t> after = BytesOf(*DrawingAt(0));
    EXPECT_NE(after, before);
    ExpectUndoAndRedoRestore(*DrawingAt(0), before, after);
    Shot(canvas, host, "select-3-dragged.png");

    // the Copy and Paste commands (Ctrl+C, Ctrl+V)
    m.copy();
    before = BytesOf(*DrawingAt(0));
    const std::size_t layers = static_cast<std::size_t>(DrawingAt(0)->GetLayerCount());
    m.paste();
    QApplication::processEvents();
    EXPECT_EQ(static_cast<std::size_t>(DrawingAt(0)->GetLayerCount()), 2 * layers);
    EXPECT_EQ(History().GetUndoCount(), 2U);
    after = BytesOf(*DrawingAt(0));
    ExpectUndoAndRedoRestore(*DrawingAt(0), before, after);
    Shot(canvas, host, "select-4-pasted.png");
    EXPECT_NE(shots.front(), shots.back());

    host.SetView(nullptr);
    m.SetCanvasView(nullptr);
    m.SetActive(false);
}

}  // namespace
