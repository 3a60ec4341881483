// The cutter used with the mouse in the hosted drawing view: a lasso around part of a painted
// rectangle and a 40-pixel drag move that part as one undo step, which undo takes back; the
// view's picture is kept after each step.
#include "tests/tools/drawing/ShapeToolTestSupport.h"
#include "tests/tools/drawing/HostedToolSupport.h"

#include "tools/drawing/DT_CutterTool.h"

#include "render/views/CDrawingView.h"

#include <QApplication>
#include <QImage>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <iterator>

namespace {

class CutterHostedTest : public HostedToolTest<ShapeToolTest> {};

TEST_F(CutterHostedTest, ALassoedPieceOfAPaintedRectangleIsDraggedAndPutBackByUndo) {
    if (!HostDrawingView({320, 240}, 5000)) GTEST_SKIP() << "no canvas on this display";
    KeyboardManager& m = *manager;
    CPenStyle pen = UseDarkPen(4, 8);
    QWidget* canvas = Canvas();
    const QPoint centre = canvas->rect().center();

    // A rectangle, filled with the bucket.
    ChooseTool(kRectangleTool);
    DragMouse(canvas, centre - QPoint(80, 50), centre + QPoint(80, 50), 1);
    const UT_UniqueId fill = project->GetPaletteList()->GetPalette(0)->GetColor(3)->GetId();
    m.SetCurrentTool(ToInt(DT_ToolId::kPaint));
    // The bucket fills with the pen's line colour, so the style is changed in the context first
    // and then reloaded by the tool that is now current.
    pen.SetLineColorId(fill);
    VectorContext().SetPenStyle(pen);
    m.GetCurrentTool()->ReloadPenStyle();
    HoverOver(canvas, centre);
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, centre + QPoint(20, 10));
    QApplication::processEvents();
    ASSERT_EQ(FillAt(centre), fill);
    // Drawing and filling the rectangle are steps of their own; without them the count of 1 below
    // stands for the move alone.
    History().Clear();
    GR_VectorDrawingObj& drawing = *DrawingAt(0);
    const std::vector<std::uint8_t> before = BytesOf(drawing);
    const QImage painted = Shot("cutter-0-painted.png");

    // A lasso around the left part, Alt held.
    m.SetCurrentTool(ToInt(DT_ToolId::kScissor));
    auto* cutter = dynamic_cast<DT_CutterTool*>(m.GetCurrentTool());
    ASSERT_NE(cutter, nullptr);
    // The last point lies 2 pixels below the first, so the lasso ends almost closed but not on its
    // start.
    const QPoint lasso[] = {centre + QPoint(-100, -70), centre + QPoint(-20, -70), centre + QPoint(-20, 70),
                            centre + QPoint(-100, 70), centre + QPoint(-100, -68)};
    // Alt is given twice, in the manager's key state and as the modifier of the Qt events, and
    // stays held until after the release.
    m.keys = kAltHeld;
    QTest::mousePress(canvas, Qt::LeftButton, Qt::AltModifier, lasso[0]);
    for (std::size_t i = 1; i < std::size(lasso); ++i)
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(canvas, lasso[i - 1] + (lasso[i] - lasso[i - 1]) * step / 10);
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::AltModifier, lasso[std::size(lasso) - 1]);
    m.keys = 0;
    QApplication::processEvents();
    ASSERT_EQ(cutter->GetState(), DT_CutterTool::kPieceCut);
    // The cut shows in the view but is not yet written to the drawing.
    EXPECT_EQ(BytesOf(drawing), before);
    const QImage cut = Shot("cutter-1-cut.png");
    EXPECT_NE(cut, painted);

    // The piece dragged 40 pixels down.
    const QPoint grab = centre + QPoint(-50, 0);
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, grab);
    // Moves of 10, 20, 30 and 40 pixels from the grab point, so the release adds no further
    // distance.
    for (int step = 1; step <= 4; ++step) QTest::mouseMove(canvas, grab + QPoint(0, 10 * step));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, grab + QPoint(0, 40));
    QApplication::processEvents();
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), Text("IDS_DT_CUTTER_TOOL"));
    // Relative to the centre, the rectangle spans y -50 to 50, and the lasso took what lies left
    // of x -20. Moved down by 40, that part spans y -10 to 90: the point at y 75 is newly filled
    // and the one at y -40 is empty. The point at x 40 lies right of the cut and keeps its fill.
    EXPECT_EQ(FillAt(centre + QPoint(-50, 75)), fill);
    EXPECT_EQ(FillAt(centre + QPoint(-50, -40)), UT_UniqueId(-1));
    EXPECT_EQ(FillAt(centre + QPoint(40, -40)), fill);
    const QImage moved = Shot("cutter-2-moved.png");
    EXPECT_NE(moved, painted);

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(BytesOf(drawing), before);
    EXPECT_EQ(FillAt(centre + QPoint(-50, -40)), fill);
    (void)Shot("cutter-3-undone.png");

    m.SetCurrentTool(kRectangleTool);
    EndHosting();
}

}  // namespace
