/*
 * Checks the sequence of frame, front-buffer and draw operations that the canvas object containers
 * produce. A RecordingCanvas logs the calls, NamedObj writes its name into the same log when
 * drawn, and Ops() reduces the log to short strings that are compared as a whole. Flags set on the
 * canvas beforehand decide whether the list redraws everything or only adds the overlay. The log
 * grows until it is cleared, so tests with several steps clear it between them.
 */
#include "drawing/render/GR_CanvasObjList.h"

#include "drawing/render/GR_ComplexCanvasObj.h"
#include "drawing/render/GR_GraphicOps.h"
#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Logs its name on the canvas of the context it is drawn with.
class NamedObj : public CCanvasObj {
public:
    explicit NamedObj(std::string name) : m_name(std::move(name)) {}
    // The cast gives null for a missing canvas or one of another type, and then nothing is logged.
    void Draw(GR_GraphicOps& context) override {
        if (auto* canvas = dynamic_cast<RecordingCanvas*>(context.GetCanvas())) canvas->Log("draw " + m_name);
    }

private:
    std::string m_name;
};

class CanvasObjListTest : public ::testing::Test {
protected:
    // The null entry is deliberate and keeps its place: a is at index 0, null at 1 and b at 2. The
    // list is attached without a repaint callback.
    CanvasObjListTest() {
        canvas.frameBegins = true;
        list.Attach(nullptr, &canvas);
        list.Add(std::make_unique<NamedObj>("a"));
        list.Add(nullptr);
        list.Add(std::make_unique<NamedObj>("b"));
    }

    // Frames, front-buffer copies and draws only.
    std::vector<std::string> Ops() const {
        std::vector<std::string> ops;
        for (const auto& call : canvas.GetCalls()) {
            std::string op = call.op;
            // rfind with position 0 can match only at the start, so it works as a prefix test,
            // while "Frame" and "Buffer" may stand anywhere in the name.
            if (op.rfind("draw ", 0) != 0 && op.find("Frame") == std::string::npos && op.find("Buffer") == std::string::npos)
                continue;
            // A nonzero second argument of BeginFrame means the frame starts cleared; otherwise
            // the previous picture is kept.
            if (op == "BeginFrame") op += call.args[1] != 0 ? " clear" : " keep";
            if (op == "EndFrame") op += call.args[0] != 0 ? " swap" : "";
            ops.push_back(op);
        }
        return ops;
    }

    // Declared first and so destroyed last, after the contexts and the list that may still point
    // to it.
    RecordingCanvas canvas;
    GR_GraphicOps context;
    GR_GraphicOps overlayContext;
    GR_CanvasObjList list;
    NamedObj overlay{"overlay"};
};

TEST_F(CanvasObjListTest, RedrawsSkipNullEntriesAndClearOnlyFromTheStart) {
    list.Redraw(context);
    EXPECT_EQ(Ops(), (std::vector<std::string>{"BeginFrame clear", "draw a", "draw b", "EndFrame swap"}));
    canvas.Clear();
    // Index 2 is b. Starting past 0 keeps the picture, since clearing would lose a, which is not
    // drawn again.
    list.RedrawFrom(context, 2);
    EXPECT_EQ(Ops(), (std::vector<std::string>{"BeginFrame keep", "draw b", "EndFrame swap"}));
    canvas.Clear();
    list.RedrawWith(context, &overlay);
    EXPECT_EQ(Ops(), (std::vector<std::string>{"BeginFrame clear", "draw a", "draw b", "draw overlay", "EndFrame swap"}));
}

TEST_F(CanvasObjListTest, RepaintRequestsGoToTheAttachedViewOnly) {
    list.UpdateWidget();  // attached without a request: nothing to ask
    int repaints = 0;
    // Attaching again replaces the earlier callback and canvas.
    list.Attach([&repaints] { ++repaints; }, &canvas);
    list.UpdateWidget();
    list.UpdateWidget();
    EXPECT_EQ(repaints, 2);
    // Detaching also lets go of the lambda, which refers to a counter local to this test.
    list.Attach(nullptr, nullptr);
    list.UpdateWidget();
    EXPECT_EQ(repaints, 2);
    EXPECT_EQ(list.GetCanvas(), nullptr);
}

// Each of the four drawing calls has to stop at the failed BeginFrame, so no draw and no EndFrame
// may be logged.
TEST_F(CanvasObjListTest, FailedFrameDrawsNothingAndEndsNoFrame) {
    canvas.frameBegins = false;
    list.Redraw(context);
    list.RedrawFrom(context, 1);
    list.DrawWithOverlay(context, overlayContext, &overlay, false);
    list.DrawIncremental(context, &overlay, false);
    for (const std::string& op : Ops()) EXPECT_EQ(op.rfind("BeginFrame", 0), 0u) << op;
}

TEST_F(CanvasObjListTest, WithoutFrontBufferReuseEverythingIsRedrawn) {
    canvas.SetAttached(true);
    canvas.SetSwapped(true);
    // Saving reports success although nothing is stored, because front-buffer reuse is not
    // switched on.
    EXPECT_TRUE(list.SaveBackBuffer());
    EXPECT_FALSE(list.IsBackBufferSaved());
    EXPECT_EQ(canvas.Count("SaveFrontBuffer"), 0u);
    EXPECT_TRUE(list.InvalidateBackBuffer());
    // Repeating the call still gives true here; with reuse on, the second call in a row gives
    // false.
    EXPECT_TRUE(list.InvalidateBackBuffer());

    canvas.Clear();
    list.DrawWithOverlay(context, overlayContext, &overlay, false);
    EXPECT_EQ(Ops(), (std::vector<std::string>{"BeginFrame clear", "draw a", "draw b", "draw overlay", "EndFrame swap"}));
    canvas.Clear();
    list.DrawWithOverlay(context, overlayContext, &overlay, true);  // skipped overlay
    EXPECT_EQ(Ops(), (std::vector<std::string>{"BeginFrame clear", "draw a", "draw b", "EndFrame swap"}));
    // Both contexts are left without a canvas once drawing is done.
    EXPECT_EQ(context.GetCanvas(), nullptr);
    EXPECT_EQ(overlayContext.GetCanvas(), nullptr);
}

// With reuse on and a saved picture, each drag step restores that picture and draws the overlay
// alone, without touching a or b.
TEST_F(CanvasObjListTest, DragFeedbackDrawsOnlyTheOverlayOverTheSavedPicture) {
    canvas.SetFrontBufferReuse(true);
    canvas.SetAttached(true);
    canvas.SetSwapped(true);
    canvas.restoreSucceeds = true;
    EXPECT_FALSE(list.InvalidateBackBuffer());  // nothing saved yet
    EXPECT_TRUE(list.SaveBackBuffer());
    EXPECT_EQ(canvas.Count("SaveFrontBuffer"), 1u);

    canvas.Clear();
    list.DrawWithOverlay(context, overlayContext, &overlay, true);  // the overlay is drawn even so
    EXPECT_EQ(Ops(), (std::vector<std::string>{"RestoreFrontBuffer", "BeginFrame keep", "draw overlay", "EndFrame swap"}));
    EXPECT_EQ(overlayContext.GetCanvas(), nullptr);

    canvas.Clear();
    // A failed restore ends the step before any frame begins; it does not fall back to a full
    // redraw.
    canvas.restoreSucceeds = false;
    list.DrawWithOverlay(context, overlayContext, &overlay, false);
    EXPECT_EQ(Ops(), std::vector<std::string>{"RestoreFrontBuffer"});

    // The first call drops the saved picture, so the second finds none.
    EXPECT_TRUE(list.InvalidateBackBuffer());
    EXPECT_FALSE(list.InvalidateBackBuffer());

    // Not attached: the slow path.
    canvas.SetAttached(false);
    canvas.Clear();
    list.DrawWithOverlay(context, overlayContext, &overlay, false);
    EXPECT_EQ(Ops().front(), "BeginFrame clear");
}

// Front-buffer reuse stays off here: the incremental path keeps the old picture without restoring
// anything.
TEST_F(CanvasObjListTest, IncrementalDrawingNeedsOnlyASwappedAttachedCanvas) {
    canvas.SetAttached(true);
    canvas.SetSwapped(true);
    list.DrawIncremental(context, &overlay, false);
    EXPECT_EQ(Ops(), (std::vector<std::string>{"BeginFrame keep", "draw overlay", "EndFrame swap"}));
    canvas.Clear();
    // Without a swapped canvas the whole list is redrawn, and the true flag then leaves the
    // overlay out.
    canvas.SetSwapped(false);
    list.DrawIncremental(context, &overlay, true);
    EXPECT_EQ(Ops(), (std::vector<std::string>{"BeginFrame clear", "draw a", "draw b", "EndFrame swap"}));
}

// A null member is skipped, and the others are drawn in the order they were added.
TEST(GR_ComplexCanvasObj, DrawsItsMembersInOrder) {
    RecordingCanvas canvas;
    GR_GraphicOps context;
    context.SetCanvas(&canvas);
    GR_ComplexCanvasObj complex;
    complex.Add(std::make_unique<NamedObj>("1"));
    complex.Add(nullptr);
    complex.Add(std::make_unique<NamedObj>("2"));
    complex.Draw(context);
    std::vector<std::string> draws;
    for (const std::string& op : canvas.GetOps())
        if (op.rfind("draw ", 0) == 0) draws.push_back(op);
    EXPECT_EQ(draws, (std::vector<std::string>{"draw 1", "draw 2"}));
    context.SetCanvas(nullptr);
}

}  // namespace
