/*
 * Sends pointer and key events to the hand and zoom tools and checks the resulting pan, zoom step,
 * cursor, busy state and rubber-band colour. The fixture makes a fake view active in a manager and
 * borrows that manager's tool context, which a test passes to its own tool with each event. Zoom
 * steps add up within a test, so the order of its gestures matters.
 */
#include "sceneplanning/SP_CanvasGrabberTool.h"
#include "sceneplanning/SP_CanvasZoomTool.h"

#include "tests/sceneplanning/SceneToolTestSupport.h"

#include <QtCore/Qt>

#include <gtest/gtest.h>

#include <cmath>

namespace sp_grabber_zoom_test {

using scene_tool_test::FakeSceneView;

// A zoom tool whose Alt key the test holds.
class ZoomTool : public SP_CanvasZoomTool {
public:
    // Separate from the modifiers passed with pointer events, so a test can set either one alone.
    bool alt = false;

protected:
    [[nodiscard]] bool IsAltHeld() const override { return alt; }
};

class ViewToolTest : public ::testing::Test {
protected:
    ViewToolTest() {
        manager.SetActiveView(&view);
        ctx = &manager.GetToolContext();
    }
    [[nodiscard]] std::int32_t ZoomStep() { return view.view.GetState().zoomStep; }
    [[nodiscard]] double Zoom() {
        view.view.UpdateZoom();
        return view.view.GetZoomFactor();
    }
    // Runs a whole gesture with a single move: one sample at the end point, then the release at
    // that same point.
    void Drag(SP_CanvasTool& tool, UT_Point from, UT_Point to, PL_KeyModifiers keys = PL_KeyModifiers()) {
        tool.OnPointerPress(*ctx, keys, from, 1.0f);
        const float pressure = 1.0f;
        tool.OnPointerDrag(*ctx, keys, &to, &pressure, 1);
        tool.OnPointerRelease(*ctx, keys, to);
    }

    FakeSceneView view;
    SP_ScenePlanningToolManager manager;
    SP_ToolContext* ctx = nullptr;
};

TEST_F(ViewToolTest, TheGrabberKeepsTheGrabbedPointUnderThePointerWithAClosedHand) {
    SP_CanvasGrabberTool hand;
    EXPECT_EQ(hand.GetCursorId(*ctx, {}), 12);
    const GR_Point2d grabbed = view.context.ScreenToCamera(GR_Point2d(100, 100));
    hand.OnPointerPress(*ctx, PL_KeyModifiers(), {100, 100}, 1.0f);
    EXPECT_EQ(hand.GetCursorId(*ctx, {}), 11);
    EXPECT_TRUE(hand.IsBusy());
    // Both moves are compared with the point grabbed at the press, so an error that adds up from
    // move to move would show.
    for (const UT_Point at : {UT_Point{130, 110}, UT_Point{170, 60}}) {
        const float pressure = 1.0f;
        hand.OnPointerDrag(*ctx, PL_KeyModifiers(), &at, &pressure, 1);
        const GR_Point2d under = view.context.ScreenToCamera(GR_Point2d(at.x, at.y));
        EXPECT_NEAR(under.x, grabbed.x, 1e-6);
        EXPECT_NEAR(under.y, grabbed.y, 1e-6);
    }
    EXPECT_EQ(view.repaints, 2);
    EXPECT_EQ(view.scrollUpdates, 2);
    hand.CancelGesture(*ctx);
    EXPECT_EQ(hand.GetCursorId(*ctx, {}), 12);
    EXPECT_FALSE(hand.IsBusy());
}

TEST_F(ViewToolTest, GrabberArrowKeysPanByAQuarter) {
    SP_CanvasGrabberTool hand;
    const struct {
        int key;
        double dx;
        double dy;
    } cases[] = {{Qt::Key_Up, 0, -0.25}, {Qt::Key_Down, 0, 0.25}, {Qt::Key_Left, 0.25, 0},
                 {Qt::Key_Right, -0.25, 0}, {Qt::Key_A, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // Pans add up through the loop, so a case is judged by the change around its own key.
        view.view.GetPan(x0, y0);
        EXPECT_TRUE(hand.OnKeyPress(*ctx, c.key, false));
        view.view.GetPan(x1, y1);
        EXPECT_DOUBLE_EQ(x1 - x0, c.dx);
        EXPECT_DOUBLE_EQ(y1 - y0, c.dy);
    }
}

TEST_F(ViewToolTest, AZoomDragOf24PixelsIsAStepAndOf25ZoomsToTheRectangle) {
    ZoomTool zoom;
    Drag(zoom, {100, 100}, {124, 124});
    EXPECT_EQ(ZoomStep(), 1);
    view.view.SetupRenderContext(view.context, 0.0);
    // The middle of 100 to 125 is 112.5; the whole pixel 112 is the expected centre.
    const GR_Point2d centre = view.context.ScreenToCamera(GR_Point2d(112, 107));
    // One side of 25 is enough. The width gives 400 / 25 = 16, less than 300 / 14, about 21.4.
    // Nine steps make about 13.3 and ten about 17.8, so nine are added to the one already there.
    Drag(zoom, {100, 100}, {125, 114});
    // The 25 x 14 rectangle fills the 400 x 300 viewport in its tighter direction: a factor of
    // 16, nine whole steps of 4/3; its centre comes to the middle of the view.
    EXPECT_EQ(ZoomStep(), 10);
    view.view.SetupRenderContext(view.context, 0.0);
    const GR_Point2d middle = view.context.ScreenToCamera(GR_Point2d(200, 150));
    EXPECT_NEAR(middle.x, centre.x, 1e-6);
    EXPECT_NEAR(middle.y, centre.y, 1e-6);
    EXPECT_FALSE(zoom.IsBusy());
}

TEST_F(ViewToolTest, AnAltPressZoomsOutAtOnceAndADoubleClickZoomsTwice) {
    ZoomTool zoom;
    zoom.OnPointerPress(*ctx, PL_KeyModifiers(Qt::AltModifier), {50, 50}, 1.0f);
    EXPECT_EQ(ZoomStep(), -1);
    zoom.OnPointerRelease(*ctx, PL_KeyModifiers(Qt::AltModifier), {50, 50});
    EXPECT_EQ(ZoomStep(), -1);
    // A double click: the first click's press and release, then the double click.
    zoom.OnPointerPress(*ctx, PL_KeyModifiers(), {50, 50}, 1.0f);
    zoom.OnPointerRelease(*ctx, PL_KeyModifiers(), {50, 50});
    // The first click brought the step from -1 to 0, and the double click adds one more.
    zoom.OnPointerDoubleClick(*ctx, PL_KeyModifiers(), {50, 50});
    EXPECT_EQ(ZoomStep(), 1);
    // The modifiers alone make this zoom out, as alt is still false: 1 - 1 = 0.
    Drag(zoom, {10, 10}, {12, 12}, PL_KeyModifiers(Qt::AltModifier));
    EXPECT_EQ(ZoomStep(), 0);
}

TEST_F(ViewToolTest, TheZoomCursorFollowsAltAndTheRubberBandIsGreyBelow25Pixels) {
    ZoomTool zoom;
    EXPECT_EQ(zoom.GetCursorId(*ctx, {}), 44);
    zoom.alt = true;
    EXPECT_EQ(zoom.GetCursorId(*ctx, {}), 43);
    zoom.OnPointerPress(*ctx, PL_KeyModifiers(), {100, 100}, 1.0f);
    // Distances count from the press at (100, 100) in either direction: 24 on both axes stays
    // grey, 25 on one axis turns black.
    const struct {
        UT_Point corner;
        std::uint32_t color;
    } cases[] = {{{124, 124}, 0xA0A0A0}, {{76, 76}, 0xA0A0A0}, {{125, 100}, 0x000000}, {{100, 75}, 0x000000}};
    for (const auto& c : cases) {
        const float pressure = 1.0f;
        zoom.OnPointerDrag(*ctx, PL_KeyModifiers(), &c.corner, &pressure, 1);
        EXPECT_EQ(zoom.GetRubberBandColor(), c.color) << c.corner.x << "," << c.corner.y;
    }
    EXPECT_TRUE(zoom.IsBusy());
    zoom.CancelGesture(*ctx);
    EXPECT_FALSE(zoom.IsBusy());
}

}  // namespace sp_grabber_zoom_test
