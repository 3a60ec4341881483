/*
 * Checks how tool feedback is drawn over a view without redrawing it: lasso, rectangle and text
 * caret. The fixture sets up a recording canvas in place of a real one, and the tests count its
 * calls to see what was drawn. The overlay remembers the canvas's frame counter from its last
 * drawing; if another frame has come in between, the lasso is drawn whole again. Where the saved
 * image cannot be restored, the rectangle falls back to a rubber band widget, and the caret is a
 * rubber band as well.
 */
#include "tools/framework/DT_OverlayWindow.h"

#include "drawing/render/GR_GraphicOps.h"
#include "tests/support/RecordingCanvas.h"

#include <QRubberBand>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// What a rubber band of the shape shows for a rectangle (the style may adjust it).
QRect ShownGeometry(QRubberBand::Shape shape, QWidget* parent, const QRect& rect) {
    QRubberBand band(shape, parent);
    band.setGeometry(rect);
    band.show();
    return band.geometry();
}

struct OverlayFixture : ::testing::Test {
    OverlayFixture() {
        widget.resize(200, 100);
        // By default beginning a frame and restoring the saved image both succeed; a test for the
        // fallback turns the second one off.
        canvas.frameBegins = true;
        canvas.restoreSucceeds = true;
        ops.SetViewport(0, 0, 200, 100);
        ops.SetCanvas(&canvas);
        // Forgets whatever setting up recorded, so the counts in the tests start from nothing.
        canvas.Clear();
    }
    // The operations must not keep a pointer to the canvas while the fixture is taken down.
    ~OverlayFixture() override { ops.SetCanvas(nullptr); }

    // The frame the overlay drew last: the number of vertices of its line strip.
    std::size_t LineStripVertices() const {
        std::size_t vertices = 0;
        bool inStrip = false;
        for (const RecordingCanvas::Call& call : canvas.GetCalls()) {
            if (call.op == "BeginLineStrip") {
                inStrip = true;
                // Starting over at each strip leaves the count of the last one. Vertices outside a
                // strip, such as those of a filled rectangle, are not counted.
                vertices = 0;
            } else if (call.op == "EndPrimitive") {
                inStrip = false;
            } else if (inStrip && call.op == "AddVertex") {
                ++vertices;
            }
        }
        return vertices;
    }

    QWidget widget;
    RecordingCanvas canvas;
    GR_GraphicOps ops;
};

TEST_F(OverlayFixture, LassoDrawsOnlyNewSegmentsUntilTheViewRedraws) {
    DT_OverlayWindow overlay(&widget);
    std::vector<UT_Point> points{{10, 10}, {20, 10}, {30, 20}};
    overlay.DrawLassoTail(ops, points, 2);  // the canvas drew before: the whole outline
    EXPECT_EQ(LineStripVertices(), 3u);
    points.push_back({40, 25});
    canvas.Clear();
    // One new point needs one segment, from the old end to the new one, hence 2 vertices and not
    // 4.
    overlay.DrawLassoTail(ops, points, 1);
    EXPECT_EQ(LineStripVertices(), 2u);
    EXPECT_EQ(canvas.GetCalls().front().op, "BeginFrame");
    EXPECT_EQ(canvas.GetCalls().front().args, (std::vector<double>{1, 0, 0}));
    // n above what is there is limited; n = 0 draws nothing
    canvas.Clear();
    overlay.DrawLassoTail(ops, points, 9);
    // There are four points, so asking for nine new ones draws these four and does not reach
    // before the first.
    EXPECT_EQ(LineStripVertices(), 4u);
    canvas.Clear();
    overlay.DrawLassoTail(ops, points, 0);
    EXPECT_EQ(canvas.Count("BeginFrame"), 0u);
    // a redraw of the view in between: everything again
    ASSERT_TRUE(canvas.BeginFrame(true, true, false));
    canvas.EndFrame(true);
    points.push_back({50, 30});
    canvas.Clear();
    overlay.DrawLassoTail(ops, points, 1);
    // One new point was announced, but all five are drawn, because the earlier segments are no
    // longer on the screen.
    EXPECT_EQ(LineStripVertices(), 5u);
}

// A segment needs two points. With fewer, not even a frame is begun, so the canvas records nothing
// at all.
TEST_F(OverlayFixture, OnePointLassoDrawsNothing) {
    DT_OverlayWindow overlay(&widget);
    overlay.DrawLassoTail(ops, {{10, 10}}, 1);
    overlay.DrawLassoTail(ops, {}, 1);
    EXPECT_TRUE(canvas.GetCalls().empty());
}

TEST_F(OverlayFixture, RectangleOverTheSavedImage) {
    DT_OverlayWindow overlay(&widget);
    overlay.DrawRectangle(ops, 10, 10, 50, 40);
    EXPECT_EQ(canvas.Count("RestoreFrontBuffer"), 1u);
    EXPECT_EQ(canvas.Count("BeginTriangleStrip"), 1u);
    // Four corners and the first one again to close the outline.
    EXPECT_EQ(LineStripVertices(), 5u);
    EXPECT_EQ(canvas.Count("EndFrame"), 1u);
    // The stamp has to match the counter after drawing, or the overlay would take its own frame
    // for a redraw of the view.
    EXPECT_EQ(overlay.GetFrameStamp(), canvas.GetFrameCounter());
    // the fill is the highlight darkened, mostly transparent; the outline opaque
    const QColor highlight = widget.palette().color(QPalette::Active, QPalette::Highlight);
    std::vector<std::vector<double>> colors;
    for (const auto& call : canvas.GetCalls())
        if (call.op == "AddColor") colors.push_back(call.args);
    ASSERT_EQ(colors.size(), 2u);
    const QColor dark = highlight.darker(120);
    // The fill colour comes first and the outline second; 50 of 255 lets the drawing show through.
    EXPECT_EQ(colors[0], (std::vector<double>{double(dark.red()), double(dark.green()), double(dark.blue()), 50}));
    EXPECT_EQ(colors[1][3], 255);
    EXPECT_EQ(overlay.GetRubberBand(), nullptr);
}

TEST_F(OverlayFixture, WithoutASavedImageTheRectangleIsARubberBandDrawnTwiceGone) {
    canvas.restoreSucceeds = false;
    // In Qt a child counts as visible only while its parents are shown, so the rubber band checks
    // need this.
    widget.show();
    DT_OverlayWindow overlay(&widget);
    // The corners come in reverse order, and the band must still cover (10, 10) to (50, 40), both
    // included.
    overlay.DrawRectangle(ops, 50, 40, 10, 10);
    ASSERT_NE(overlay.GetRubberBand(), nullptr);
    EXPECT_TRUE(overlay.GetRubberBand()->isVisible());
    EXPECT_EQ(overlay.GetRubberBand()->geometry(),
              ShownGeometry(QRubberBand::Rectangle, &widget, QRect(QPoint(10, 10), QPoint(50, 40))));
    EXPECT_EQ(canvas.Count("BeginFrame"), 0u);
    // The same rectangle a second time takes the band away, so a caller erases by repeating its
    // last call.
    overlay.DrawRectangle(ops, 50, 40, 10, 10);
    EXPECT_FALSE(overlay.GetRubberBand()->isVisible());
}

TEST_F(OverlayFixture, CaretIsTwoPixelsWideAndRecreatedAfterItsParentDestroysIt) {
    auto parent = std::make_unique<QWidget>();
    parent->resize(100, 100);
    parent->show();
    DT_OverlayWindow overlay(parent.get());
    // The ends at y 30 and y 10 give a top of 10 and a height of 21, as both rows count; columns
    // 20 and 21 give the width of 2.
    overlay.ShowCaret(ops, {20, 30}, {20, 10});
    QRubberBand* caret = overlay.GetCaret();
    ASSERT_NE(caret, nullptr);
    EXPECT_EQ(caret->shape(), QRubberBand::Line);
    EXPECT_EQ(caret->parentWidget(), parent.get());
    // reversed corners normalised; the right edge one past the column
    EXPECT_EQ(caret->geometry(), ShownGeometry(QRubberBand::Line, parent.get(), QRect(20, 10, 2, 21)));
    EXPECT_TRUE(caret->isVisible());
    overlay.Hide();
    EXPECT_FALSE(caret->isVisible());
    // Deleted from outside, as happens when a parent widget destroys its children. The overlay
    // must notice and not keep the old pointer.
    delete caret;
    EXPECT_EQ(overlay.GetCaret(), nullptr);
    overlay.HideCaret(ops, {}, {});  // nothing to hide
    overlay.ShowCaret(ops, {5, 5}, {5, 15});
    ASSERT_NE(overlay.GetCaret(), nullptr);
    EXPECT_TRUE(overlay.GetCaret()->isVisible());
}

}  // namespace
