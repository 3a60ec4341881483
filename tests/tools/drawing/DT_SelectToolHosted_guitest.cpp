// The select tool in the hosted drawing view with the drawing tools installed: two shapes
// framed with a rubber band, dragged, copied and pasted with the keyboard; each step one undo
// step that undo and redo take back and forth to the same bytes.
#include "tests/tools/drawing/ShapeToolTestSupport.h"
#include "tests/tools/drawing/HostedToolSupport.h"
#include "tests/render/views/ViewTestSupport.h"

#include "tools/framework/DT_SelectTool.h"
#include "editing/RM_CursorManager.h"

#include "drawing/render/DT_DrawingSelection.h"
#include "render/views/CDrawingView.h"

#include <QApplication>
#include <QImage>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

class SelectToolHostedTest : public HostedToolTest<ShapeToolTest> {
protected:
    static void MouseDrag(QWidget* canvas, QPoint from, QPoint to) {
        DragMouse(canvas, from, to, 6);
        QApplication::processEvents();
    }

    RM_CursorManager cursors;
    std::vector<QImage> shots;
};

TEST_F(SelectToolHostedTest, FramedShapesAreDraggedCopiedAndPastedEachAsOneUndoStep) {
    if (!HostDrawingView({320, 240}, 5000)) GTEST_SKIP() << "no canvas on this display";
    KeyboardManager& m = *manager;
    // Undo and redo find the manager whose selection they carry across.
    FakeCommandServices services;
    services.toolManager = &m;
    const ServicesScope scope(&services);
    (void)UseDarkPen(2, 4);
    GR_VectorDrawingObj& drawing = *DrawingAt(0);
    QWidget* canvas = Canvas();
    const QPoint centre = canvas->rect().center();

    // two rectangles
    ChooseTool(kRectangleTool);
    MouseDrag(canvas, centre + QPoint(-100, -40), centre + QPoint(-40, 20));
    MouseDrag(canvas, centre + QPoint(10, -40), centre + QPoint(70, 20));
    ASSERT_EQ(drawing.GetLayerCount(), 2);
    History().Clear();
    shots.push_back(Shot("select-1-shapes.png"));

    // a rubber band around both selects both
    m.SetCurrentTool(DT_DrawingToolManager::kSelectTool);
    MouseDrag(canvas, centre + QPoint(-130, -70), centre + QPoint(100, 60));
    const DT_DrawingSelection& selection = m.GetSelection().GetDrawingSelection();
    EXPECT_EQ(selection.GetLayerSelections().size(), 2U);
    EXPECT_EQ(History().GetUndoCount(), 0U);
    shots.push_back(Shot("select-2-framed.png"));

    // dragging them is one step
    std::vector<std::uint8_t> before = BytesOf(drawing);
    MouseDrag(canvas, centre + QPoint(-100, -10), centre + QPoint(-80, 20));
    EXPECT_EQ(History().GetUndoCount(), 1U);
    std::vector<std::uint8_t> after = BytesOf(*DrawingAt(0));
    EXPECT_NE(after, before);
    ExpectUndoAndRedoRestore(*DrawingAt(0), before, after);
    shots.push_back(Shot("select-3-dragged.png"));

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
    shots.push_back(Shot("select-4-pasted.png"));
    EXPECT_NE(shots.front(), shots.back());

    EndHosting();
}

}  // namespace
