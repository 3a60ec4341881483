/*
 * Sends pointer gestures through the tool manager to the zoom, hand and rotate tools and checks
 * what they do to zoom factor, pan and rotation. A gesture is a press, perhaps drags, and a
 * release, in pixels of a 400 x 300 viewport whose centre is (200, 150). The manager is given a
 * canvas view that owns a real projection, and the assertions read that same projection back.
 * Zoom, pan and rotation carry over from one gesture to the next within a test, so a test with
 * several gestures compares with a value read just before or accounts for the earlier ones.
 */
#include "tests/tools/framework/DrawingToolManagerTestSupport.h"

#include "tools/framework/DT_CanvasMoveTool.h"
#include "tools/framework/DT_CanvasRotateTool.h"
#include "tools/framework/DT_CanvasZoomTool.h"

#include "render/views/VL_Views.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A view with a drawing-view projection over a 400 x 300 viewport.
class ProjectedView : public CountingView {
public:
    // Gives the projection a usable state before a tool can ask for it: the viewport first, then
    // the matching aspect ratio, then the setup into ops.
    ProjectedView() {
        ops.SetViewport(0, 0, kWidth, kHeight);
        // The cast keeps the division out of integers: 400 / 300 would give 1 instead of 1.333.
        projection.SetAspectRatio(static_cast<double>(kWidth) / kHeight);
        projection.SetupRenderContext(ops, 0.0);
    }
    // Hands out the member itself, which this object still owns, so a tool's change to it shows up
    // at once in the test's own reads.
    VL_View* GetView() override { return &projection; }

    static constexpr std::int32_t kWidth = 400;
    static constexpr std::int32_t kHeight = 300;
    VL_DrawingView projection;
};

// Stands the manager's view in for the plain counting one and chooses a view tool.
class CanvasToolsTest : public ManagerTest {
protected:
    // Make() has to come first because the next line already uses the manager. The projected
    // member is ready by then, since members are built before the constructor body runs.
    CanvasToolsTest() {
        Make();
        manager->SetCanvasView(&projected);
    }

    [[nodiscard]] VL_View& View() { return projected.projection; }
    // Fetches the context of the current tool on each call, so a view tool must have been chosen
    // before.
    [[nodiscard]] GR_GraphicOps& ToolOps() { return manager->GetCurrentToolContext()->GetRenderingContext(); }
    void Drag(UT_Point point) {
        const float pressure = 1.0F;
        (void)manager->OnPointerEvent(DT_ToolManager::kDrag, PL_KeyModifiers(), &point, &pressure, 1, PL_WindowRef());
    }
    void Press(UT_Point point, PL_KeyModifiers modifiers = PL_KeyModifiers()) {
        const float pressure = 1.0F;
        (void)manager->OnPointerEvent(DT_ToolManager::kPress, modifiers, &point, &pressure, 1, PL_WindowRef());
    }
    // Differs from a press in the pressure too: the pen has left the surface, so it is 0.
    void Release(UT_Point point, PL_KeyModifiers modifiers = PL_KeyModifiers()) {
        const float pressure = 0.0F;
        (void)manager->OnPointerEvent(DT_ToolManager::kRelease, modifiers, &point, &pressure, 1, PL_WindowRef());
    }

    ProjectedView projected;
};

// The two steps are reciprocal (4/3 and 3/4), so one click in and one click out bring back the
// starting zoom factor.
constexpr double kZoomInStep = 1.3333333333333333;
constexpr double kZoomOutStep = 0.75;

TEST_F(CanvasToolsTest, AZoomClickZoomsInAboutThePointerAndAnAltClickZoomsOut) {
    manager->OnZoomTool();
    const double before = View().GetZoomFactor();
    Press({300, 100});
    Release({300, 100});
    EXPECT_NEAR(View().GetZoomFactor(), before * kZoomInStep, 1e-12);
    double x = 0.0;
    double y = 0.0;
    // The pointer is 100 px right of and 50 px above the centre. Zooming alone would push the
    // point under it outwards, so a pan has to make up for it.
    View().GetPan(x, y);
    EXPECT_TRUE(x != 0.0 || y != 0.0) << "a click off the centre keeps its point in place";

    const PL_KeyModifiers alt(Qt::AltModifier);
    const double zoomed = View().GetZoomFactor();
    Press({300, 100}, alt);  // zooms out at the press itself
    EXPECT_NEAR(View().GetZoomFactor(), zoomed * kZoomOutStep, 1e-12);
    // The gesture is already over here, which is why the release that follows must not zoom a
    // second time.
    EXPECT_FALSE(dynamic_cast<DT_CanvasZoomTool*>(manager->GetCurrentTool())->IsPressed());
    Release({300, 100}, alt);  // nothing more: the press ended the gesture
    EXPECT_NEAR(View().GetZoomFactor(), zoomed * kZoomOutStep, 1e-12);
}

TEST_F(CanvasToolsTest, ZoomDragsThatAreNoRectangleZoomAsAClick) {
    manager->OnZoomTool();
    struct Case {
        UT_Point press;
        UT_Point drag;
        UT_Point release;
        const char* what;
    };
    // Each case has to fall back to a click for a different reason. The last one gets past the 10
    // px threshold with its drag but ends only 2 px from the press on each axis, so the release
    // point decides and not the farthest point reached.
    const Case cases[] = {
        {{100, 100}, {109, 109}, {109, 109}, "under 10 px: the pointer never moved"},
        {{100, 100}, {100, 140}, {100, 140}, "purely vertical 40 px: no width to fit"},
        {{100, 100}, {140, 100}, {140, 100}, "purely horizontal 40 px: no height to fit"},
        {{100, 100}, {140, 140}, {102, 102}, "moved, but released within 3 px"},
    };
    for (const Case& c : cases) {
        // Read anew for each case, because every earlier case has already multiplied the zoom by
        // 4/3.
        const double before = View().GetZoomFactor();
        Press(c.press);
        Drag(c.drag);
        Release(c.release);
        EXPECT_NEAR(View().GetZoomFactor(), before * kZoomInStep, 1e-12) << c.what;
        // The rubber band must be gone after a fallback too, also when the drag had already
        // counted as a move.
        EXPECT_EQ(dynamic_cast<DT_CanvasZoomTool*>(manager->GetCurrentTool())->GetRecorder(), nullptr) << c.what;
    }
}

TEST_F(CanvasToolsTest, AZoomDragToARectangleCentresAndFitsIt) {
    manager->OnZoomTool();
    auto* tool = dynamic_cast<DT_CanvasZoomTool*>(manager->GetCurrentTool());
    const double before = View().GetZoomFactor();
    // Dragged from the lower right to the upper left on purpose, so that the rectangle only comes
    // out right if its corners are put in order.
    Press({250, 200});
    Drag({150, 130});
    ASSERT_TRUE(tool->HasMoved());
    const std::vector<UT_Point> rubber = {{150, 130}, {150, 200}, {250, 200}, {250, 130}, {150, 130}};
    EXPECT_EQ(tool->GetRecorder()->GetPoints(), rubber) << "normalised, smaller corner first";
    // The width limits the fit: 400 / 100 is 4, while 300 / 70 is about 4.29.
    Release({150, 130});
    // 100 x 70 pixels fill 400 x 300 at a fit of 4: four steps of 4/3 (4 / (4/3)^3 still exceeds 4/3).
    EXPECT_NEAR(View().GetZoomFactor(), before * std::pow(kZoomInStep, 4), 1e-9);
    EXPECT_EQ(tool->GetRecorder(), nullptr);
}

TEST_F(CanvasToolsTest, TheHandOnlyPreviewsWhileDraggingAndPansAtTheRelease) {
    manager->OnGrabberTool();
    CDrawTool* tool = manager->GetCurrentTool();
    EXPECT_EQ(tool->GetCursorId({0, 0}), DT_CanvasMoveTool::kOpenHandCursor);
    Press({100, 100});
    EXPECT_EQ(tool->GetCursorId({0, 0}), DT_CanvasMoveTool::kClosedHandCursor);
    Drag({130, 80});
    Drag({160, 60});
    double x = 0.0;
    double y = 0.0;
    View().GetPan(x, y);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
    // Both points are converted before the release, so the expected shift uses the mapping that
    // held during the drag. It runs from the press to the release at (170, 50), not to the last
    // drag at (160, 60).
    const GR_Point2d a = ToolOps().ScreenToCamera(GR_Point2d(100, 100));
    const GR_Point2d b = ToolOps().ScreenToCamera(GR_Point2d(170, 50));
    Release({170, 50});
    View().GetPan(x, y);
    EXPECT_NEAR(x, b.x - a.x, 1e-12);
    EXPECT_NEAR(y, b.y - a.y, 1e-12);
    EXPECT_NE(x, 0.0);
    EXPECT_EQ(tool->GetCursorId({0, 0}), DT_CanvasMoveTool::kOpenHandCursor);
}

TEST_F(CanvasToolsTest, AResetDuringAHandDragLeavesTheViewAlone) {
    manager->OnGrabberTool();
    Press({100, 100});
    Drag({160, 60});
    manager->GetCurrentTool()->Reset();
    Release({170, 50});
    // Starts at 1 so that the zeros below must come from GetPan and not from the initial values.
    double x = 1.0;
    double y = 1.0;
    View().GetPan(x, y);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
}

TEST_F(CanvasToolsTest, AQuarterTurnAboutTheCentreTurnsTheViewNinetyDegrees) {
    manager->OnRotateTool();
    ASSERT_EQ(manager->GetCurrentToolId(), DT_DrawingToolManager::kRotateTool);
    // Centre (200, 150): from the right (angle 0) to below (angle 90) is 0 - 90.
    Press({300, 150});
    Drag({200, 250});
    EXPECT_EQ(View().GetRotation(), 0.0) << "the drag only previews";
    Release({200, 250});
    EXPECT_NEAR(View().GetRotation(), -90.0, 1e-4);
    // And back the other way.
    Press({200, 250});
    Release({300, 150});
    EXPECT_NEAR(View().GetRotation(), 0.0, 1e-4);
}

TEST_F(CanvasToolsTest, ARotateGestureAtTheExactCentreChangesNothing) {
    manager->OnRotateTool();
    // A point on the centre has no direction to it, so no angle can be measured. The first gesture
    // has this at its press, the second at its release; both must leave the rotation exactly 0.
    Press({200, 150});
    Drag({300, 150});
    Release({200, 250});
    EXPECT_EQ(View().GetRotation(), 0.0);
    Press({300, 150});
    Release({200, 150});
    EXPECT_EQ(View().GetRotation(), 0.0);
}

TEST_F(CanvasToolsTest, ViewToolsWorkOnLockedDrawingsAndInTheMediaContextAndNeverEditOrRecord) {
    GR_VectorDrawingObj* drawing = DrawingAt(0);
    ASSERT_NE(drawing, nullptr);
    (void)AddLine();
    // Taken after the line is added, so that the comparison at the end covers a drawing with
    // content.
    const std::vector<std::uint8_t> bytes = BytesOf(*drawing);
    const std::size_t undo = History().GetUndoCount();
    manager->GetCurrentDrawing()->SetLocked(true);
    for (const std::int32_t id : {DT_DrawingToolManager::kHandTool, DT_DrawingToolManager::kZoomTool,
                                  DT_DrawingToolManager::kRotateTool}) {
        for (const int table : {DT_DrawingToolManager::kVectorTable, DT_DrawingToolManager::kMediaTable}) {
            CDrawTool* tool = manager->GetTool(table, id);
            ASSERT_NE(tool, nullptr) << id;
            EXPECT_TRUE(tool->Supports(CDrawTool::kViewTool));
            EXPECT_TRUE(tool->Supports(0));
            // One unsupported bit is enough for a refusal, even next to a supported one.
            EXPECT_FALSE(tool->Supports(CDrawTool::kViewTool | CDrawTool::kDeletes));
            EXPECT_FALSE(tool->Supports(CDrawTool::kClipboard));
            EXPECT_TRUE(tool->WorksOnLockedDrawing());
        }
        manager->SetCurrentTool(id);
        const double zoom = View().GetZoomFactor();
        const double rotation = View().GetRotation();
        double x0 = 0.0;
        double y0 = 0.0;
        View().GetPan(x0, y0);
        // One gesture serves all three tools: the hand shifts by (-100, 100), the zoom tool gets a
        // 100 x 100 rectangle and the rotate tool a quarter turn about the centre.
        Press({300, 150});
        Drag({200, 250});
        Release({200, 250});
        double x1 = 0.0;
        double y1 = 0.0;
        View().GetPan(x1, y1);
        EXPECT_TRUE(View().GetZoomFactor() != zoom || View().GetRotation() != rotation || x1 != x0 || y1 != y0)
            << "tool " << id << " acts on the view of a locked drawing";
    }
    EXPECT_EQ(BytesOf(*drawing), bytes);
    EXPECT_EQ(History().GetUndoCount(), undo);

    GoTo(mediaId, 0);
    manager->SetCurrentTool(DT_DrawingToolManager::kRotateTool);
    ASSERT_EQ(manager->GetCurrentTool(),
              manager->GetTool(DT_DrawingToolManager::kMediaTable, DT_DrawingToolManager::kRotateTool));
    // The loop above has already turned the view, so the expected angle is relative to this
    // reading.
    const double rotation = View().GetRotation();
    Press({300, 150});
    Release({200, 250});
    EXPECT_NEAR(View().GetRotation(), rotation - 90.0, 1e-4);
}

}  // namespace
