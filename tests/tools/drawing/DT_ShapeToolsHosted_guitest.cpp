// The pencil, line, rectangle and ellipse tools in the hosted drawing view: each one chosen
// through its action, dragged with the mouse, adds its stroke and shows its cursor.
#include "tests/tools/drawing/ShapeToolTestSupport.h"
#include "tests/support/HostedDrawingView.h"
#include "tests/tools/drawing/HostedToolSupport.h"

#include "editing/RM_CursorManager.h"

#include "render/views/CDrawingView.h"
#include "render/views/CScrollDrawView.h"
#include "render/views/CViewRecord.h"
#include "render/views/JyxCanvasBackEnds.h"
#include "render/views/VL_Views.h"
#include "render/canvas/VS_Framework.h"
#include "render/opengl/VS_FrameworkGL.h"
#include "gui/command/GUT_Action.h"
#include "gui/command/GUT_ActionTarget.h"

#include "color/CM_BaseColorObj.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "platform/UT_ResourceImages.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class ShapeToolsHostedTest : public ShapeToolTest {
protected:
    ~ShapeToolsHostedTest() override { VS_Framework::ResetChoice(); }

    RM_CursorManager cursors;
};

TEST_F(ShapeToolsHostedTest, EachToolChosenByItsActionDrawsItsStrokeAndShowsItsCursor) {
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
    CPenStyle pen = VectorContext().GetPenStyle();
    pen.SetLineColorId(DarkestOpaqueColor(*project, drawingView));
    pen.SetSizes(2, 4);
    VectorContext().SetPenStyle(pen);
    GR_VectorDrawingObj& drawing = *DrawingAt(0);
    QWidget* canvas = host.GetCanvasWidget();

    struct Case {
        const char* slot;
        std::int32_t tool;
        const char16_t* cursor;
        const char* shot;
    };
    int layers = 0;
    for (const Case& c : {Case{"1OnPencilTool()", kPencilTool, u"cursors/win32/stroke.png", "pencil-tool.png"},
                          Case{"1OnLineTool()", kLineTool, u"cursors/win32/line.png", "line-tool.png"},
                          Case{"1OnRectangleTool()", kRectangleTool, u"cursors/win32/rectangl.png",
                               "rectangle-tool.png"},
                          Case{"1OnEllipseTool()", kEllipseTool, u"cursors/win32/ellipse.png", "ellipse-tool.png"}}) {
        SCOPED_TRACE(c.slot);
        GUT_Action action(QStringLiteral("Tool"), {}, nullptr, QStringLiteral("ID_TOOL"));
        action.SetCommand(GUT_ActionTarget(QByteArrayLiteral("DrawingToolManager")), c.slot);
        action.GetAction()->trigger();
        ASSERT_EQ(m.GetCurrentToolId(), c.tool);
        m.GetCurrentTool()->ReloadPenStyle();
        History().Clear();
        const QImage before = canvas->grab().toImage();

        const QPoint centre = canvas->rect().center() + QPoint(0, 20 * layers - 30);
        QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, centre - QPoint(60, 25));
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(canvas, centre + QPoint(-60 + 15 * step, -25 + (step * step) % 7 * 4));
        QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, centre + QPoint(60, 20));
        QApplication::processEvents();

        ASSERT_EQ(drawing.GetLayerCount(), ++layers);
        ASSERT_NE(TopStroke(), nullptr);
        EXPECT_EQ(History().GetUndoCount(), 1U);
        HoverOver(canvas, centre);
        EXPECT_EQ(canvas->cursor().shape(), Qt::BitmapCursor);
        EXPECT_EQ(canvas->cursor().pixmap().toImage(), UT_LoadResourcePixmap(UT_String(c.cursor)).toImage());
        for (int paint = 0; paint < 2; ++paint) {
            host.GetBackEnd()->Repaint();
            QTest::qWait(50);
        }
        const QImage shot = canvas->grab().toImage();
        EXPECT_NE(shot, before);
        if (const char* folder = std::getenv("PV_SCREENSHOT_DIR"))
            (void)shot.save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(c.shot)));
    }
    host.SetView(nullptr);
    m.SetCanvasView(nullptr);
    m.SetActive(false);
}

}  // namespace
