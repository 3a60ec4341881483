// The lattice tool in the hosted drawing view: a rectangle of four lines selected whole, one
// lattice corner dragged with the mouse, deforms the rectangle as one undo step.
#include "tests/tools/drawing/HostedToolSupport.h"
#include "tests/tools/framework/DrawingToolManagerTestSupport.h"

#include "tools/framework/DT_LatticeTool.h"
#include "tools/framework/DT_OverlayWindow.h"
#include "tools/framework/DT_ToolId.h"

#include "tools/drawing/DT_DrawingTools.h"

#include "render/views/CDrawingView.h"
#include "render/views/JyxCanvasBackEnds.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Drives the lattice tool through real Qt mouse events on a hosted canvas, so the path from widget
// to tool to undo history is exercised as a whole. The strokes are made directly through the
// drawing access, and the history is cleared afterwards so that it counts the drag alone. The
// outcome is then read from the undo count, the drawing's bytes and the tool's drag mode, and one
// undo must bring the starting bytes back.
class LatticeToolHostedTest : public HostedToolTest<ManagerTest> {
protected:
    // The drawing tools install the undo step of drawing edits.
    LatticeToolHostedTest() { DT_InstallDrawingTools(); }
};

TEST_F(LatticeToolHostedTest, DraggingALatticeCornerDeformsTheRectangleAsOneStep) {
    if (!HostDrawingView({320, 240}, 400)) GTEST_SKIP() << "no canvas on this display";
    KeyboardManager& m = *manager;
    m.SetCurrentTool(ToInt(DT_ToolId::kPerspective));
    auto* tool = dynamic_cast<DT_LatticeTool*>(m.GetCurrentTool());
    ASSERT_NE(tool, nullptr);
    QWidget* canvas = Canvas();
    const GR_GraphicOps& ops = *View().GetGraphicOps();

    // A rectangle around the middle of the view, 120 x 80 pixels, in a dark colour.
    const QPoint centre = canvas->rect().center();
    // The corners are chosen in canvas pixels and converted, so the rectangle keeps its size on
    // the screen whatever scale the view has.
    const auto model = [&ops](QPoint p) { return ops.ScreenToModel(GR_Point2d(p.x(), p.y())); };
    const GR_Point2d a = model(centre + QPoint(-60, -40));
    const GR_Point2d b = model(centre + QPoint(60, -40));
    const GR_Point2d c = model(centre + QPoint(60, 40));
    const GR_Point2d d = model(centre + QPoint(-60, 40));
    auto* vector = dynamic_cast<DT_VectorToolContext*>(m.GetToolContext(DT_DrawingToolManager::kVectorTable));
    ASSERT_NE(vector, nullptr);
    GR_DrawingAccess& access = vector->GetDrawingAccess();
    const GR_LineStyle style(GR_LineStyle::kThickLine, DarkestOpaqueColor(*project, View()), 3.0F);
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    GR_Layer* layer = access.InsertLayerAfter(0, nullptr);
    // Each side starts where the one before it ended and the last returns to a, so four separate
    // strokes close the rectangle.
    for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, d}, std::pair{d, a}}) {
        GR_ColoredBezierPath2d side;
        side.AppendLine(from, to);
        side.SetLineStyle(style);
        (void)access.CreateStroke(&side, layer);
    }
    access.EndChange();
    m.selectAll();
    ASSERT_TRUE(tool->HasSelection());
    ASSERT_EQ(tool->GetManipulator().GetLattice().size(), 4U);
    History().Clear();
    const std::vector<std::uint8_t> before = BytesOf(*DrawingAt(0));
    Host().GetBackEnd()->Repaint();
    QApplication::processEvents();

    // The press point comes from the tool's own lattice, not from c, so it lands on the handle
    // even if the lattice does not match the rectangle exactly.
    const GR_ScreenPixel corner = ops.ModelToScreenPixel(tool->GetManipulator().GetLattice()[2]);
    const QPoint press(corner.x, corner.y);
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, press);
    // The sixth move ends at (7 * 6, 5 * 6) = (42, 30), the same offset as the release, so letting
    // go adds no further movement.
    for (int step = 1; step <= 6; ++step) QTest::mouseMove(canvas, press + QPoint(7 * step, 5 * step));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, press + QPoint(42, 30));
    QApplication::processEvents();

    EXPECT_EQ(History().GetUndoCount(), 1U);
    EXPECT_NE(BytesOf(*DrawingAt(0)), before);
    EXPECT_EQ(tool->GetDragMode(), DT_LatticeTool::DragMode::kApplied);
    for (int paint = 0; paint < 2; ++paint) {
        Host().GetBackEnd()->Repaint();
        QTest::qWait(50);
    }
    const QImage shot = canvas->grab().toImage();
    // The picture is written only when the variable is set, and a failed save does not fail the
    // test.
    if (const char* folder = std::getenv("PV_SCREENSHOT_DIR"))
        (void)shot.save(QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("lattice-corner-drag.png")));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(BytesOf(*DrawingAt(0)), before);
    EndHosting();
}

}  // namespace
