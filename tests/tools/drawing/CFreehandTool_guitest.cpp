// The brush under the drawing tool manager: what a stroke commits and records, what it draws
// while it is dragged, and a stroke drawn with the mouse in the hosted drawing view.
#include "tests/tools/framework/DrawingToolManagerTestSupport.h"
#include "tests/tools/drawing/HostedToolSupport.h"

#include "tools/drawing/CFreehandTool.h"
#include "tools/drawing/DT_DrawingTools.h"
#include "tests/support/RecordingCanvas.h"

#include "render/views/CDrawingView.h"
#include "render/views/CViewRecord.h"
#include "render/views/VL_Views.h"

#include "color/CM_BaseColorObj.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "platform/UT_LocalizedString.h"

#include <QApplication>
#include <QImage>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

class FreehandCommitTest : public ManagerTest {
protected:
    // The tools are installed before a test body runs, so they are there when it calls Make.
    FreehandCommitTest() { DT_InstallDrawingTools(); }
    ~FreehandCommitTest() override { DT_UninstallDrawingTools(); }

    [[nodiscard]] DT_VectorToolContext& VectorContext() const {
        // Needs a manager, so Make comes first. The result is dereferenced unchecked: the context
        // of the vector table has to be a vector one.
        return *dynamic_cast<DT_VectorToolContext*>(manager->GetToolContext(DT_DrawingToolManager::kVectorTable));
    }
    // The pen of the vector context and of the current tool.
    void SetPenSizes(std::int32_t minimum, std::int32_t maximum) {
        // The sizes are changed on a local pen, which counts only once it is set back on the
        // context. The current tool must then reload it, or it would go on with the pen it had.
        CPenStyle pen = VectorContext().GetPenStyle();
        pen.SetSizes(minimum, maximum);
        VectorContext().SetPenStyle(pen);
        manager->GetCurrentTool()->ReloadPenStyle();
    }
    // One drag event of the points, at full pressure.
    bool DragThrough(const std::vector<UT_Point>& points) {
        // One pressure for each point, as both arrays are passed with the same count.
        const std::vector<float> pressures(points.size(), 1.0F);
        return manager->OnPointerEvent(DT_ToolManager::kDrag, PL_KeyModifiers(), points.data(), pressures.data(),
                                       static_cast<std::int32_t>(points.size()), PL_WindowRef());
    }
    static UT_String Text(const char* key) { return UT_GetLocalizedString(key, "DT_Strings"); }
};

TEST_F(FreehandCommitTest, AStrokeIsOneNewTopLayerOfBrushOutlinesAndOneStep) {
    Make();
    (void)AddLine();
    // Drops the step that adding the line may have recorded, so the count below is the stroke's
    // alone.
    History().Clear();
    GR_VectorDrawingObj& drawing = *DrawingAt(0);
    const std::vector<std::uint8_t> before = BytesOf(drawing);
    ASSERT_TRUE(Drag({10, 10}, {60, 40}));
    ASSERT_EQ(drawing.GetLayerCount(), 2);
    // Index 0 is the line that was there before; the stroke must land above it.
    GR_Layer* top = drawing.GetLayerAt(1);
    EXPECT_EQ(top->GetAttribute(), CFreehandTool::kBrushLayerKind);
    EXPECT_EQ(CFreehandTool::kBrushLayerKind, 2);
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), Text("IDS_DT_BRUSH_TOOL"));
    const std::vector<std::uint8_t> after = BytesOf(drawing);
    // The comparison is by the drawing's bytes, so undo has to restore the whole drawing and not
    // just its number of layers.
    ExpectUndoAndRedoRestore(drawing, before, after);
}

TEST_F(FreehandCommitTest, AStrokeInAnEmptyCellIsOneCreationStepThatTakesTheStrokeAlong) {
    Make();
    // Frame 5 lies just past the last exposed frame, 4, so the stroke has to create a drawing
    // first.
    GoTo(vectorId, 5);
    History().Clear();
    ASSERT_TRUE(Drag());
    ASSERT_NE(DrawingAt(5), nullptr);
    EXPECT_EQ(DrawingAt(5)->GetLayerCount(), 1);
    ASSERT_EQ(History().GetUndoCount(), 1U);
    // The step carries the label of the creation, not of the brush, since the stroke is folded
    // into it.
    EXPECT_EQ(History().GetUndoLabel(), Text("IDS_DT_CREATE_DRAWING"));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(DrawingAt(5), nullptr);
    // Undo must take back the exposure as well as the drawing.
    EXPECT_EQ(Vector().GetLastExposedFrame(), 4);
    ASSERT_TRUE(History().Redo());
    ASSERT_NE(DrawingAt(5), nullptr);
    // The one layer shows that redo brings the stroke back together with the drawing, without a
    // second step.
    EXPECT_EQ(DrawingAt(5)->GetLayerCount(), 1);
}

TEST_F(FreehandCommitTest, AStrokeWithoutOutlineChangesAndRecordsNothing) {
    // Frame 4 already has a drawing and frame 5 has none, so both ways of starting a stroke are
    // covered.
    for (const std::int32_t frame : {4, 5}) {
        SCOPED_TRACE(frame);
        Make();
        GoTo(vectorId, frame);
        SetPenSizes(0, 0);  // a click of no radius at all: nothing is painted to trace
        History().Clear();
        const std::int32_t layers = DrawingAt(4)->GetLayerCount();
        (void)Pointer(DT_ToolManager::kPress, {20, 20});
        (void)Pointer(DT_ToolManager::kRelease, {20, 20});
        EXPECT_EQ(History().GetUndoCount(), 0U);
        // A group left open would swallow the steps of later edits.
        EXPECT_FALSE(History().IsGroupOpen());
        EXPECT_EQ(DrawingAt(4)->GetLayerCount(), layers);
        EXPECT_EQ(DrawingAt(5), nullptr);  // a drawing made for the stroke went again
        EXPECT_EQ(Vector().GetLastExposedFrame(), 4);
        // The next round makes its own manager and starts from a fresh scene.
        manager.reset();
    }
}

TEST_F(FreehandCommitTest, AResetDuringTheDragCommitsNothing) {
    Make();
    History().Clear();
    ASSERT_TRUE(Pointer(DT_ToolManager::kPress, {10, 10}));
    ASSERT_TRUE(DragThrough({{20, 15}, {30, 20}}));
    // The reset comes while the button is still down, so the release that follows finds no stroke
    // to finish.
    manager->Reset();
    (void)Pointer(DT_ToolManager::kRelease, {30, 20});
    (void)Pointer(DT_ToolManager::kRelease, {30, 20});  // a stray release commits nothing either
    EXPECT_EQ(DrawingAt(0)->GetLayerCount(), 0);
    EXPECT_EQ(History().GetUndoCount(), 0U);
}

TEST_F(FreehandCommitTest, AStrokeClearsTheSelectionAndItsUndoBringsItBack) {
    KeyboardManager& m = Make();
    GR_Layer* selected = AddLine();
    History().Clear();
    ASSERT_TRUE(m.GetSelection().GetDrawingSelection().SelectNode(*selected));
    ASSERT_TRUE(Drag());
    EXPECT_TRUE(m.GetSelection().IsEmpty());
    EXPECT_FALSE(m.GetSelection().HasSaved());
    EXPECT_EQ(DrawingAt(0)->GetLayerCount(), 2);
    // Clearing the selection must not add a step of its own: the stroke and the cleared selection
    // are one.
    ASSERT_EQ(History().GetUndoCount(), 1U);
}

TEST_F(FreehandCommitTest, EachDragEventDrawsOneCapsulePerNewPointOverThePictureOnScreen) {
    RecordingCanvas canvas;
    canvas.frameBegins = true;
    (void)view.ops.SetCanvas(&canvas);
    Make();
    (void)AddLine();
    ASSERT_TRUE(Pointer(DT_ToolManager::kPress, {10, 10}));
    EXPECT_EQ(canvas.Count("BeginTriangleFan"), 0U);  // the press draws nothing
    // Two events of different lengths, 3 points and then 2, show that only the new points are
    // drawn and not the stroke so far.
    for (const std::vector<UT_Point>& event : {std::vector<UT_Point>{{14, 12}, {18, 15}, {25, 19}},
                                               std::vector<UT_Point>{{30, 22}, {38, 26}}}) {
        // Cleared before each event, so the counts belong to that event alone: 3 fans and 6 ended
        // primitives for the first, 2 and 4 for the second.
        canvas.Clear();
        ASSERT_TRUE(DragThrough(event));
        EXPECT_EQ(canvas.Count("BeginTriangleFan"), event.size());
        EXPECT_EQ(canvas.Count("EndPrimitive"), 2 * event.size());  // a fan and a line each
        EXPECT_EQ(canvas.Count("BeginGroup"), 0U);                   // no layer of the drawing
        const auto frames = CallsNamed(canvas, "BeginFrame");
        // Asserted, not just expected, because the next line reads the first element.
        ASSERT_EQ(frames.size(), 1U);
        EXPECT_EQ(frames[0].args, (std::vector<double>{1, 0, 1}));
        const auto ends = CallsNamed(canvas, "EndFrame");
        ASSERT_EQ(ends.size(), 1U);
        EXPECT_EQ(ends[0].args, (std::vector<double>{1}));
        const auto blending = CallsNamed(canvas, "SetBlending");
        ASSERT_FALSE(blending.empty());
        EXPECT_EQ(blending.front().args, (std::vector<double>{0}));
    }
    ASSERT_TRUE(Pointer(DT_ToolManager::kRelease, {38, 26}));
    // The line added at the start plus one stroke: both drag events ended up in the same layer.
    EXPECT_EQ(DrawingAt(0)->GetLayerCount(), 2);
    (void)view.ops.SetCanvas(nullptr);
    // The canvas is a local of this test while the manager belongs to the fixture. Taking the
    // canvas out of the view and ending the manager here keeps either from using it after it is
    // gone.
    manager.reset();
}

// Adds the hosted view to the commit fixture and keeps its helpers and installed tools. The commit
// tests are not run again, as they belong to the other suite.
class FreehandHostedTest : public HostedToolTest<FreehandCommitTest> {};

TEST_F(FreehandHostedTest, AMouseStrokeInTheDrawingViewShowsAndIsOneUndoStep) {
    if (!HostDrawingView({320, 240}, 5000)) GTEST_SKIP() << "no canvas on this display";
    KeyboardManager& m = *manager;
    ASSERT_EQ(m.GetCurrentToolId(), DT_DrawingToolManager::kBrushTool);
    (void)UseDarkPen();
    // The tool has to pick up the changed pen before the stroke starts.
    m.GetCurrentTool()->ReloadPenStyle();
    GR_VectorDrawingObj& drawing = *DrawingAt(0);
    History().Clear();
    const std::vector<std::uint8_t> before = BytesOf(drawing);
    QWidget* canvas = Canvas();
    // The view before the stroke, for comparison with the shot taken afterwards.
    const QImage empty = canvas->grab().toImage();

    const QPoint centre = canvas->rect().center();
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, centre - QPoint(60, 30));
    // Ten even moves of 12,6 from the press at -60,-30 off the centre: the first reaches -48,-24
    // and the last 60,30, exactly where the button is released.
    for (int step = 1; step <= 10; ++step) QTest::mouseMove(canvas, centre + QPoint(-60 + 12 * step, -30 + 6 * step));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, centre + QPoint(60, 30));
    // Lets events still queued by the stroke run before the drawing is examined.
    QApplication::processEvents();

    // The drawing started empty, so the stroke is its only layer.
    ASSERT_EQ(drawing.GetLayerCount(), 1);
    EXPECT_FALSE(drawing.GetBoundingBox().IsEmpty());
    ASSERT_EQ(History().GetUndoCount(), 1U);
    // The first paint shows the frame the live stroke presented; the next one draws the drawing.
    EXPECT_NE(Shot("brush-stroke.png"), empty);
    const std::vector<std::uint8_t> after = BytesOf(drawing);
    ExpectUndoAndRedoRestore(drawing, before, after);
    EndHosting();
}

}  // namespace
