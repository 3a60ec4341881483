// The pencil, line, rectangle and ellipse tools in the hosted drawing view: each one chosen
// through its action, dragged with the mouse, adds its stroke and shows its cursor.
#include "tests/tools/drawing/ShapeToolTestSupport.h"
#include "tests/tools/drawing/HostedToolSupport.h"

#include "editing/RM_CursorManager.h"

#include "render/views/CDrawingView.h"
#include "render/views/CViewRecord.h"
#include "render/views/VL_Views.h"
#include "gui/command/GUT_Action.h"
#include "gui/command/GUT_ActionTarget.h"

#include "color/CM_BaseColorObj.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "platform/UT_ResourceImages.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

class ShapeToolsHostedTest : public HostedToolTest<ShapeToolTest> {
protected:
    RM_CursorManager cursors;
};

TEST_F(ShapeToolsHostedTest, EachToolChosenByItsActionDrawsItsStrokeAndShowsItsCursor) {
    if (!HostDrawingView({320, 240}, 5000)) GTEST_SKIP() << "no canvas on this display";
    KeyboardManager& m = *manager;
    (void)UseDarkPen(2, 4);
    GR_VectorDrawingObj& drawing = *DrawingAt(0);
    QWidget* canvas = Canvas();

    struct Case {
        // Slot signature with the leading 1 that Qt's SLOT() macro puts in front, written out by
        // hand here.
        const char* slot;
        std::int32_t tool;
        const char16_t* cursor;
        const char* shot;
    };
    // Counts the shapes finished so far and serves twice: as the expected layer count and as the
    // vertical shift, which puts the four drags at -30, -10, 10 and 30 from the canvas centre.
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
        // Grabbed anew in each pass, so that the picture compared at the end can't differ merely
        // because of an earlier tool's stroke.
        const QImage before = canvas->grab().toImage();

        const QPoint centre = canvas->rect().center() + QPoint(0, 20 * layers - 30);
        // The drag runs from (-60, -25) to (60, 20) about centre. Its moves advance by 15 across
        // while the remainder bends the path: step 2 gives 4 % 7 * 4 = 16, so y is -9, and step 7
        // gives 0, so y is -25.
        QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, centre - QPoint(60, 25));
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(canvas, centre + QPoint(-60 + 15 * step, -25 + (step * step) % 7 * 4));
        QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, centre + QPoint(60, 20));
        QApplication::processEvents();

        // gtest evaluates the argument once, so the increment here is the one place where the
        // count moves on.
        ASSERT_EQ(drawing.GetLayerCount(), ++layers);
        ASSERT_NE(TopStroke(), nullptr);
        EXPECT_EQ(History().GetUndoCount(), 1U);
        HoverOver(canvas, centre);
        // A pixmap cursor reports this shape whatever its picture, so the pixels are compared as
        // well.
        EXPECT_EQ(canvas->cursor().shape(), Qt::BitmapCursor);
        EXPECT_EQ(canvas->cursor().pixmap().toImage(), UT_LoadResourcePixmap(UT_String(c.cursor)).toImage());
        EXPECT_NE(Shot(c.shot), before);
    }
    EndHosting();
}

}  // namespace
