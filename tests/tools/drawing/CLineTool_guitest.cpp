// The line tool under the drawing tool manager: the lines a table of gestures commits, the
// undo step of each, and the feedback that Shift redraws during a drag.
#include "tests/tools/drawing/ShapeToolTestSupport.h"

#include "tools/drawing/CLineTool.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class LineToolTest : public ShapeToolTest {
protected:
    // The cast is dereferenced unchecked, so the current tool must be a CLineTool: call this only
    // after MakeWith(kLineTool).
    [[nodiscard]] CLineTool& Line() const { return *dynamic_cast<CLineTool*>(manager->GetCurrentTool()); }
};

TEST_F(LineToolTest, GesturesFromTheOriginCommitTheseLines) {
    struct Case {
        const char* name;
        std::function<void()> gestures;
        int lines;  // lines committed in all
        UT_Point start;
        UT_Point end;
    };
    // In these rows Shift turns the line to 0 or 15 degrees, whichever is nearer, and keeps its
    // length, with fractions of a pixel cut off. (99, 12) is 99.7 long at 6.9 degrees, below the
    // half-way mark of 7.5, so it ends at (99, 0). (99, 14) is just under 100 long at 8.05
    // degrees, so it turns to 15 degrees, and (96.6, 25.9) becomes (96, 25).
    const std::vector<Case> cases = {
        {"Shift, 100 px at 7 degrees: horizontal, same length",
         [this] { Gesture({0, 0}, {99, 12}, kShiftHeld); }, 1, {0, 0}, {99, 0}},
        {"Shift, 100 px at 8 degrees: at 15 degrees", [this] { Gesture({0, 0}, {99, 14}, kShiftHeld); }, 1,
         {0, 0}, {96, 25}},
        {"Shift pressed only at release: the constrained end",
         [this] {
             (void)Press({0, 0});
             (void)DragThrough({{99, 12}});
             (void)Release({99, 12}, kShiftHeld);
         },
         1, {0, 0}, {99, 0}},
        {"Alt at press after a committed line: from the previous end",
         [this] {
             // Leaves (50, 0) as the end to continue from, so the Alt press at (10, 40) does not
             // set the start and the second line runs from (50, 0) to (60, 60).
             Gesture({0, 0}, {50, 0});
             Gesture({10, 40}, {60, 60}, kAltHeld);
         },
         2, {50, 0}, {60, 60}},
        {"Alt at press after a reset: from the press",
         [this] {
             Gesture({0, 0}, {50, 0});
             // Reset makes the tool forget the previous end, so Alt has nothing to continue and
             // the line starts at its press.
             manager->Reset();
             Gesture({10, 40}, {60, 60}, kAltHeld);
         },
         2, {10, 40}, {60, 60}},
        {"Alt at the first press: from the press", [this] { Gesture({10, 40}, {60, 60}, kAltHeld); }, 1,
         {10, 40}, {60, 60}},
        {"release on the start point: nothing", [this] { Gesture({0, 0}, {0, 0}); }, 0, {}, {}},
        {"a drag back to the start point: nothing",
         [this] {
             (void)Press({0, 0});
             (void)DragThrough({{30, 30}});
             (void)Release({0, 0});
         },
         0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeWith(kLineTool);
        // Counting from an empty history lets the undo count be compared directly with the number
        // of lines.
        History().Clear();
        GR_VectorDrawingObj& drawing = *DrawingAt(0);
        const int layers = drawing.GetLayerCount();
        c.gestures();
        // Fatal on a mismatch, because the loop below indexes the layers this count promises.
        ASSERT_EQ(drawing.GetLayerCount(), layers + c.lines);
        EXPECT_EQ(History().GetUndoCount(), static_cast<std::size_t>(c.lines));
        EXPECT_FALSE(Line().IsDragging());
        if (c.lines == 0) {
            manager.reset();
            continue;
        }
        for (int i = layers; i < layers + c.lines; ++i) {
            GR_Layer* layer = drawing.GetLayerAt(i);
            EXPECT_EQ(layer->GetAttribute(), CLineTool::kLineLayerKind);
            ASSERT_EQ(layer->GetStrokeCount(), 1);
            const GR_BezierPath2d& path = layer->GetStroke(0)->GetPath();
            // Two points that are both anchors make a straight segment with no control points
            // between them.
            EXPECT_EQ(path.GetPointCount(), 2);
            EXPECT_EQ(path.GetAnchorCount(), 2);
            EXPECT_EQ(layer->GetStroke(0)->GetSideColor(0), nullptr);
            EXPECT_EQ(layer->GetStroke(0)->GetSideColor(1), nullptr);
        }
        // The top stroke is the last line committed, so in the rows with two gestures this checks
        // the second one.
        const GR_BezierPath2d& path = TopStroke()->GetPath();
        ExpectStoredAt(path.GetFirstPoint(), Model(c.start));
        ExpectStoredAt(path.GetLastPoint(), Model(c.end));
        EXPECT_EQ(Line().GetEndPoint(), c.end);  // a continuation starts from the stored end
        EXPECT_EQ(History().GetUndoLabel(), Text("IDS_DT_LINE_TOOL"));
        manager.reset();
    }
    // The loop compares layers with the constant itself, so only this line notices a change of its
    // value.
    EXPECT_EQ(CLineTool::kLineLayerKind, 10);
}

TEST_F(LineToolTest, ALineIsOneStepThatUndoesAndRedoesToTheSameBytes) {
    MakeWith(kLineTool);
    (void)AddLine();
    History().Clear();
    GR_VectorDrawingObj& drawing = *DrawingAt(0);
    const std::vector<std::uint8_t> before = BytesOf(drawing);
    Gesture({5, 5}, {70, 30});
    ASSERT_EQ(drawing.GetLayerCount(), 2);
    ASSERT_EQ(History().GetUndoCount(), 1U);
    const std::vector<std::uint8_t> after = BytesOf(drawing);
    ExpectUndoAndRedoRestore(drawing, before, after);

    // Position 5 holds no drawing, so the gesture has to create one. Drawing and line share one
    // step under the creation label, and a single undo removes both.
    GoTo(vectorId, 5);
    History().Clear();
    Gesture({5, 5}, {70, 30});
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), Text("IDS_DT_CREATE_DRAWING"));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(DrawingAt(5), nullptr);
}

TEST_F(LineToolTest, ShiftPressedOrReleasedDuringADragRedrawsTheLineAtOnce) {
    RecordingListView listView;
    KeyboardManager& m = MakeWith(kLineTool);
    m.SetCanvasView(&listView);
    ASSERT_TRUE(Press({0, 0}));
    ASSERT_TRUE(DragThrough({{99, 12}}));
    EXPECT_EQ(Line().GetEndPoint(), (UT_Point{99, 12}));

    // Emptied before the key event, so a counted EndFrame can come only from that event.
    listView.canvas.Clear();
    // KeyDown is given only the key, so the held modifiers are set on the manager first.
    m.keys = kShiftHeld;
    EXPECT_TRUE(KeyDown(Qt::Key_Shift));
    EXPECT_EQ(Line().GetEndPoint(), (UT_Point{99, 0}));
    EXPECT_GT(listView.canvas.Count("EndFrame"), 0U);

    listView.canvas.Clear();
    m.keys = 0;
    EXPECT_TRUE(KeyUp(Qt::Key_Shift));
    EXPECT_EQ(Line().GetEndPoint(), (UT_Point{99, 12}));  // free again, from where the pointer is
    EXPECT_GT(listView.canvas.Count("EndFrame"), 0U);

    listView.canvas.Clear();
    m.keys = kAltHeld;
    EXPECT_FALSE(KeyDown(Qt::Key_Alt));  // only Shift changes a line
    EXPECT_FALSE(KeyDown(Qt::Key_A));
    EXPECT_EQ(listView.canvas.Count("EndFrame"), 0U);
    m.keys = 0;
    ASSERT_TRUE(Release({99, 12}));
    EXPECT_FALSE(KeyDown(Qt::Key_Shift));  // not dragging
    // The view is a local while the manager belongs to the fixture, so it is detached before it
    // goes out of scope.
    m.SetCanvasView(nullptr);
    manager.reset();
}

}  // namespace
