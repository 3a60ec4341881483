/*
 * Drives the base selection tool through a small concrete tool and checks its cursors, arrow-key
 * nudges, drags, commits and feedback. The fixture puts one selected line in a view of one pixel
 * per drawing unit, so expected values follow from pixel positions. A press and a drag only build
 * up a matrix in the manipulator; the release commits it to the drawing as one undo step. Held
 * modifiers are set in the manager's keys rather than passed with the pointer events.
 */
#include "tests/render/views/ViewTestSupport.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/tools/framework/DrawingToolManagerTestSupport.h"

#include "tools/drawing/DT_DrawingTools.h"
#include "tools/framework/DT_BaseSelectionTool.h"
#include "tools/framework/DT_Selection.h"

#include "canvas/VS_Matrix4.h"

#include "drawing/GR_VectorStroke.h"
#include "drawing/render/GR_CanvasObjList.h"
#include "platform/UT_LocalizedString.h"

#include <QPointF>
#include <QTransform>

#include <gtest/gtest.h>

#include <vector>

namespace {

using Mode = DT_SelectableObjectManipulator::Mode;

// A selection tool over the manager's selection: a press on a handle starts its gesture, any
// other press a move; the release commits the matrix and ends the gesture.
class BoxTool : public DT_BaseSelectionTool {
public:
    BoxTool(DT_ToolContext* context, DT_Selection& selection) : DT_BaseSelectionTool(context), m_selection(selection) {}

    bool IsSelectionEmpty() override { return m_selection.IsEmpty(); }
    GR_BoundingBox GetSelectionBox() override { return m_selection.GetDrawingSelection().GetBoundingBox(); }
    // Counts the calls and notes where the model point (50, 0) lands under the given ops, which
    // shows whether the gesture's matrix was applied to them.
    void DrawSelection(GR_GraphicOps& ops) override {
        ++draws;
        drawnRightMiddle = ops.ModelToScreen({50, 0});
    }
    void ApplyTransform(const GR_Matrix2d& matrix, bool move) override {
        labels.push_back(GetManipulator().GetUndoLabel());
        CommitTransform(matrix, move);
    }
    void OnPointerPress(PL_KeyModifiers /*modifiers*/, UT_Point point, float /*pressure*/) override {
        SetLastPoint(point);
        (void)GetManipulator().PressHandle(point, GetCanvasContext(), GetSelectionBox(), ReadModifiers());
        // Runs whatever PressHandle answered, so a press that misses the handles still starts a
        // drag. The modifiers come from ReadModifiers rather than the argument, which lets the
        // tests pass empty ones.
        GetManipulator().BeginDrag(point, GetCanvasContext(), IsSelectionEmpty());
    }
    void OnPointerRelease(PL_KeyModifiers /*modifiers*/, UT_Point /*point*/) override {
        // An identity matrix means nothing was transformed, so a plain click leaves no undo step.
        if (!GetManipulator().GetMatrix().IsIdentity()) ApplyTransform(GetManipulator().GetMatrix(), true);
        // Must follow the commit: the box is read again here, so the gesture ends with the bounds
        // of the transformed selection.
        GetManipulator().EndTransform(GetSelectionBox());
    }

    int draws = 0;
    GR_Point2d drawnRightMiddle;  // where the selection's right middle was last drawn, in pixels
    std::vector<UT_String> labels;

private:
    DT_Selection& m_selection;
};

class BaseSelectionToolTest : public ManagerTest {
protected:
    BaseSelectionToolTest() {
        DT_InstallDrawingTools();
        Make();
        services.toolManager = manager.get();  // undo steps restore its selection
        Context().SetRenderingContext(UnitView());
        line = AddLine({-50, -25}, {50, 25});  // on screen (206, 153) to (306, 103)
        manager->GetSelection().GetDrawingSelection().SelectWholeLayer(*line);
        History().Clear();
        tool = std::make_unique<BoxTool>(&Context(), manager->GetSelection());
    }
    // The tool refers to the manager's context and selection, so it goes while both still exist.
    ~BaseSelectionToolTest() override {
        tool.reset();
        DT_UninstallDrawingTools();
    }

    // 512 by 256 pixels at one pixel per drawing unit, the origin at screen (256, 128), y up.
    static GR_GraphicOps UnitView() {
        GR_GraphicOps ops;
        ops.SetViewport(0, 0, 512, 256);
        VS_Matrix4 projection = VS_Matrix4::MakeIdentity();
        // Clip space runs from -1 to 1, hence 2 over the size: x = 50 becomes 0.195, and 256 +
        // 0.195 * 256 = 306. With y up, y = 25 also becomes 0.195 and lands at 128 - 25 = 103.
        projection.Scale(2.0f / 512, 2.0f / 256, 1.0f);
        ops.SetProjectionMatrix(projection);
        return ops;
    }
    [[nodiscard]] DT_VectorToolContext& Context() const {
        return *dynamic_cast<DT_VectorToolContext*>(manager->GetToolContext(DT_DrawingToolManager::kVectorTable));
    }
    [[nodiscard]] DT_DrawingSelection& Selection() const { return manager->GetSelection().GetDrawingSelection(); }
    // The visible line's end points, lowest x first.
    [[nodiscard]] std::pair<GR_Point2d, GR_Point2d> Line() const {
        GR_VectorDrawingObj& drawing = *DrawingAt(0);
        for (int l = 0; l < drawing.GetLayerCount(); ++l) {
            const GR_Layer* layer = drawing.GetLayerAt(l);
            for (int s = 0; s < layer->GetStrokeCount(); ++s) {
                const GR_VectorStroke* stroke = layer->GetStroke(s);
                if (stroke->GetLineStyle().GetKind() != 4) continue;
                const GR_BezierPath2d& path = stroke->GetPath();
                GR_Point2d a = path.GetPoint(0);
                GR_Point2d b = path.GetPoint(path.GetPointCount() - 1);
                // Ordering by x makes the answer independent of the direction the path is stored
                // in.
                if (b.x < a.x) std::swap(a, b);
                return {a, b};
            }
        }
        return {};
    }
    void DragTool(UT_Point from, UT_Point to) {
        tool->OnPointerPress(PL_KeyModifiers(), from, 1.0F);
        tool->OnPointerDrag(PL_KeyModifiers(), &to, nullptr, 1);
        tool->OnPointerRelease(PL_KeyModifiers(), to);
    }
    static UT_String ToolText(const char* key) { return UT_GetLocalizedString(key, "DT_Strings"); }
    static void ExpectNear(GR_Point2d actual, GR_Point2d expected) {
        EXPECT_NEAR(actual.x, expected.x, 1.0 / 1024);
        EXPECT_NEAR(actual.y, expected.y, 1.0 / 1024);
    }

    FakeCommandServices services;
    // Declared after the services it points to, so it is destroyed before them.
    ServicesScope scope{&services};
    GR_Layer* line = nullptr;
    std::unique_ptr<BoxTool> tool;
};

TEST_F(BaseSelectionToolTest, CursorIdsFollowTheLockTheHandlesAndTheGesture) {
    struct Case {
        UT_Point point;
        std::int32_t id;
    };
    // The box covers x 206 to 306 and y 103 to 153 on screen, and the handle points lie a pixel
    // lower. Opposite handles share an id: 6 and 8 for the two diagonals, 7 for left and right, 9
    // for top and bottom. (325, 129) is the rotation handle beside the box, (256, 129) is inside
    // it and (100, 40) is clear of it.
    const std::vector<Case> idle = {
        {{206, 104}, 6}, {{306, 154}, 6}, {{206, 129}, 7}, {{306, 129}, 7}, {{206, 154}, 8}, {{306, 104}, 8},
        {{256, 104}, 9}, {{256, 154}, 9}, {{325, 129}, 5}, {{256, 129}, 3}, {{100, 40}, 0},
    };
    for (const Case& c : idle) EXPECT_EQ(tool->GetCursorId(c.point), c.id) << c.point.x << ',' << c.point.y;

    // Once a gesture's mode is set it decides the cursor, so even (0, 0), far from the box, gets
    // an id.
    tool->GetManipulator().SetMode(Mode::kMove);
    EXPECT_EQ(tool->GetCursorId({0, 0}), 3);
    manager->keys = PL_KeyModifiers::kControl;
    EXPECT_EQ(tool->GetCursorId({0, 0}), 4);
    manager->Suspend();
    EXPECT_EQ(tool->GetCursorId({0, 0}), 3) << "a suspended manager copies nothing";
    manager->Resume();
    // Control is still held here, yet moving the pivot shows 3, not the 4 of a copying move.
    tool->GetManipulator().SetMode(Mode::kMovePivot);
    EXPECT_EQ(tool->GetCursorId({0, 0}), 3);
    tool->GetManipulator().SetMode(Mode::kRubberBand);
    EXPECT_EQ(tool->GetCursorId({0, 0}), 2);
    EXPECT_EQ(tool->GetCurrentCursorId(), 2);

    // The lock wins over the handles: (306, 129) gave 7 in the table and now gives 2.
    manager->GetCurrentDrawing()->SetLocked(true);
    tool->GetManipulator().SetMode(Mode::kIdle);
    EXPECT_EQ(tool->GetCursorId({306, 129}), 2);
    tool->Reset();
    EXPECT_EQ(tool->GetCurrentCursorId(), 0);
}

TEST_F(BaseSelectionToolTest, ArrowsNudgeOnePixelOrFiveWithShiftOneMoveStepEach) {
    const auto before = BytesOf(*DrawingAt(0));
    EXPECT_TRUE(tool->OnKeyDown(PL_KeyCode(Qt::Key_Right), false));
    ExpectNear(Line().first, {-49, -25});
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), ToolText("IDS_DT_MOVE_OBJECT"));
    ExpectUndoAndRedoRestore(*DrawingAt(0), before, BytesOf(*DrawingAt(0)));

    // With Shift the step is five pixels, which is five units in this view; y points up in the
    // drawing, so Up takes -25 to -20.
    manager->keys = PL_KeyModifiers::kShift;
    EXPECT_TRUE(tool->OnKeyDown(PL_KeyCode(Qt::Key_Up), false));
    ExpectNear(Line().first, {-49, -20});
    EXPECT_EQ(History().GetUndoCount(), 2U);
    EXPECT_EQ(History().GetUndoLabel(), ToolText("IDS_DT_MOVE_OBJECT"));
    EXPECT_EQ(tool->GetManipulator().GetMode(), Mode::kIdle);

    EXPECT_FALSE(tool->OnKeyDown(PL_KeyCode(Qt::Key_A), false));
    manager->GetSelection().Clear();
    EXPECT_FALSE(tool->OnKeyDown(PL_KeyCode(Qt::Key_Left), false));
    EXPECT_EQ(History().GetUndoCount(), 2U);
}

TEST_F(BaseSelectionToolTest, AModifierKeyRerunsTheDragStep) {
    const UT_Point corner{306, 154};
    const UT_Point to{356, 164};
    tool->OnPointerPress(PL_KeyModifiers(), corner, 1.0F);
    tool->OnPointerDrag(PL_KeyModifiers(), &to, nullptr, 1);
    const GR_Matrix2d free = tool->GetManipulator().GetMatrix();
    // Dragging 50 pixels right and 10 down from the corner of a 100 by 50 box scales by 1.5 across
    // and about 1.2 down, so the factors differ.
    EXPECT_NE(free.GetA(), free.GetD());

    // No pointer event follows: the key alone must run the last drag step again. Shift then gives
    // both axes the larger factor, 1.5.
    manager->keys = PL_KeyModifiers::kShift;
    EXPECT_TRUE(tool->OnKeyDown(PL_KeyCode(Qt::Key_Shift), false));
    EXPECT_NEAR(tool->GetManipulator().GetMatrix().GetA(), 1.5, 1e-6);
    EXPECT_NEAR(tool->GetManipulator().GetMatrix().GetD(), 1.5, 1e-6);
    manager->keys = 0;
    EXPECT_TRUE(tool->OnKeyUp(PL_KeyCode(Qt::Key_Shift)));
    // Exact equality shows that a re-run works from the start of the gesture instead of adding to
    // the previous matrix.
    EXPECT_EQ(tool->GetManipulator().GetMatrix(), free);
    EXPECT_FALSE(tool->OnKeyUp(PL_KeyCode(Qt::Key_B)));

    tool->GetManipulator().SetMode(Mode::kIdle);
    EXPECT_FALSE(tool->OnKeyDown(PL_KeyCode(Qt::Key_Shift), false)) << "no gesture, nothing to re-run";
}

TEST_F(BaseSelectionToolTest, EachGestureIsOneStepAndThePivotKeepsItsPlaceAfterScaleAndRotate) {
    struct Case {
        const char* label;
        UT_Point from;
        UT_Point to;
        bool pivotStays;
    };
    const std::vector<Case> cases = {
        {"IDS_DT_SCALE_OBJECT", {306, 129}, {356, 129}, true},
        {"IDS_DT_ROTATE_OBJECT", {0, 0}, {0, 0}, true},  // rotation handle, filled in below
        {"IDS_DT_MOVE_OBJECT", {0, 0}, {0, 0}, false},   // inside the box
    };
    // Taken by value because the zero points are replaced below. The cases build on each other:
    // after its undo and redo each leaves its result in place, so the box is measured anew for the
    // next.
    for (Case c : cases) {
        SCOPED_TRACE(c.label);
        const GR_Point2d centre = tool->GetSelectionBox().GetCenter();
        // In the scale case the right side goes from 50 to 100, so the centre moves from 0 to 25;
        // the pivot stays put only if its offset drops by 25.
        const GR_Point2d pivot = centre + tool->GetManipulator().GetPivotOffset();
        const GR_BoundingBox screen = Context().GetRenderingContext().ModelBoxToScreenBox(tool->GetSelectionBox());
        if (c.from.x == 0) {
            const int midY = static_cast<int>((screen.GetMin().y + screen.GetMax().y) / 2);
            // A point 20 pixels right of the box takes the rotation handle; one 10 pixels inside
            // the left edge and 10 below the middle takes no handle and so moves the selection.
            c.from = c.pivotStays ? UT_Point{static_cast<int>(screen.GetMax().x) + 20, midY + 1}
                                  : UT_Point{static_cast<int>(screen.GetMin().x) + 10, midY + 10};
            c.to = {c.from.x - 30, c.from.y - 40};
        }
        const auto before = BytesOf(*DrawingAt(0));
        const std::size_t steps = History().GetUndoCount();
        DragTool(c.from, c.to);
        ASSERT_EQ(History().GetUndoCount(), steps + 1);
        EXPECT_EQ(History().GetUndoLabel(), ToolText(c.label));
        EXPECT_FALSE(Selection().IsEmpty());
        const GR_Point2d after = tool->GetSelectionBox().GetCenter() + tool->GetManipulator().GetPivotOffset();
        if (c.pivotStays) {
            ExpectNear(after, pivot);
        } else {
            const GR_Point2d moved = tool->GetSelectionBox().GetCenter() - centre;
            ExpectNear(after, pivot + moved);
            // Without real travel the check above would also pass for a pivot that stayed behind.
            EXPECT_NE(moved.x, 0);
        }
        const GR_BoundingBox selected = Selection().GetBoundingBox();
        const auto done = BytesOf(*DrawingAt(0));
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(BytesOf(*DrawingAt(0)), before);
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(BytesOf(*DrawingAt(0)), done);
        EXPECT_EQ(Selection().GetBoundingBox(), selected) << "redo selects the result again";
    }
}

TEST_F(BaseSelectionToolTest, AMoveKeepsThePointerInsideTheViewAndFeedbackDrawsTheSelection) {
    const UT_Point inside{240, 130};  // drawing (-16, -2)
    const UT_Point far{900, -300};
    tool->OnPointerPress(PL_KeyModifiers(), inside, 1.0F);
    ASSERT_EQ(tool->GetManipulator().GetMode(), Mode::kMove);
    tool->OnPointerDrag(PL_KeyModifiers(), &far, nullptr, 1);
    // the pointer stops at the view's right and top edges: drawing (256, 128)
    const GR_Point2d moved = tool->GetManipulator().GetMatrix().TransformPoint({-16, -2});
    // The view is 512 by 256, so (900, -300) is held at pixel (512, 0), and the matrix must take
    // the pressed drawing point there.
    ExpectNear(moved, {256, 128});
    // The last point keeps the raw position, not the one held inside the view.
    EXPECT_EQ(tool->GetLastPoint(), far);

    tool->GetManipulator().SetMode(Mode::kIdle);
    tool->DrawFeedback(Context().GetRenderingContext());
    // A count of one also shows that the drag above drew nothing, as this test attaches no canvas
    // object list.
    EXPECT_EQ(tool->draws, 1);
    manager->GetSelection().Clear();
    tool->DrawFeedback(Context().GetRenderingContext());
    EXPECT_EQ(tool->draws, 1) << "nothing selected, nothing drawn";
}

TEST_F(BaseSelectionToolTest, ADragDrawsTheSelectionThroughTheMatrixAndLeavesTheDrawingAlone) {
    RecordingCanvas canvas;
    canvas.frameBegins = true;
    GR_CanvasObjList list;
    int repaints = 0;
    list.Attach([&repaints] { ++repaints; }, &canvas);
    // The context keeps a pointer to this local list, so the test takes it out again at its end.
    Context().SetCanvasObjList(&list);
    const auto before = BytesOf(*DrawingAt(0));

    const UT_Point handle{306, 129};
    const UT_Point to{356, 129};
    tool->OnPointerPress(PL_KeyModifiers(), handle, 1.0F);
    tool->OnPointerDrag(PL_KeyModifiers(), &to, nullptr, 1);
    EXPECT_EQ(tool->draws, 1);
    // The left side stays at -50 and the width grows from 100 to 150, so the right middle lands at
    // 100, which is pixel 356.
    EXPECT_NEAR(tool->drawnRightMiddle.x, 356, 1.0 / 1024) << "drawn scaled by 1.5 about the left side";
    EXPECT_NEAR(tool->drawnRightMiddle.y, 128, 1.0 / 1024);
    EXPECT_EQ(BytesOf(*DrawingAt(0)), before);
    EXPECT_EQ(History().GetUndoCount(), 0U);

    // the handle box of an idle tool draws on the canvas
    tool->GetManipulator().SetMode(Mode::kIdle);
    canvas.Clear();
    // A copy, so the canvas and picking mode set below do not touch the context.
    GR_GraphicOps ops = Context().GetRenderingContext();
    (void)ops.SetCanvas(&canvas);
    tool->DrawFeedback(ops);
    EXPECT_FALSE(canvas.GetOps().empty());
    canvas.Clear();
    DT_BaseSelectionTool::DrawManipulator handles(&tool->GetManipulator(), tool->GetSelectionBox());
    handles.Draw(ops);
    EXPECT_FALSE(canvas.GetOps().empty());
    canvas.Clear();
    ops.SetPickingMode(GR_GraphicOps::kPickElements);
    handles.Draw(ops);
    EXPECT_TRUE(canvas.GetOps().empty()) << "no handles in a picking pass";
    Context().SetCanvasObjList(nullptr);
}

TEST_F(BaseSelectionToolTest, ALockedDrawingNeitherDragsNorCommits) {
    manager->GetCurrentDrawing()->SetLocked(true);
    const auto before = BytesOf(*DrawingAt(0));
    DragTool({306, 129}, {356, 129});
    // The matrix stays at identity, so the release has nothing to commit.
    EXPECT_TRUE(tool->GetManipulator().GetMatrix().IsIdentity());
    (void)tool->OnKeyDown(PL_KeyCode(Qt::Key_Right), false);
    // Covers the arrow key too, whose return value is left open: only its effect is checked.
    EXPECT_EQ(BytesOf(*DrawingAt(0)), before);
    EXPECT_EQ(History().GetUndoCount(), 0U);
}

}  // namespace
