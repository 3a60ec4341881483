/*
 * Exercises picking by colour: each registered object gets its own colour, and a pixel read back
 * leads to the object again. The first two tests use the colour transform alone, without a canvas.
 * The others share a 20 x 20 recording canvas, a graphics context and a picker. There Begin opens
 * a pass, End closes it, and PickAt then reads canvas pixels, widening the search ring by ring up
 * to the radius.
 */
#include "drawing/render/GR_PickingCanvas.h"

#include "drawing/render/GR_GraphicOps.h"
#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Pickable : GR_PickableObj {};

TEST(GR_PickingColorTransform, ColoursNumberObjectsInTheLowThreeBytes) {
    GR_PickingColorTransform picking;
    // Borrowed pointers: the transform owns the objects once registered, so these are used only
    // until Reset.
    GR_PickableObj* first = nullptr;
    GR_PickableObj* last = nullptr;
    // Red is the lowest byte, so number 1 is (1, 0, 0), 256 is (0, 1, 0) and 65536, the first to
    // reach the third byte, is (0, 0, 1). The (1, 0, 1) looked up below is 65537, one past the
    // last object.
    for (int i = 1; i <= 65536; ++i) {
        auto object = std::make_unique<Pickable>();
        if (i == 1) first = object.get();
        last = object.get();
        picking.RegisterPickable(std::move(object));
        if (i == 1) {
            EXPECT_EQ(picking.GetPickingColor(), CM_ColorRGBA(1, 0, 0, 255));
        }
        if (i == 256) {
            EXPECT_EQ(picking.GetPickingColor(), CM_ColorRGBA(0, 1, 0, 255));
        }
    }
    EXPECT_EQ(picking.GetPickingColor(), CM_ColorRGBA(0, 0, 1, 255));
    EXPECT_EQ(picking.LookupPickable(CM_ColorRGBA(1, 0, 0, 255)), first);
    EXPECT_EQ(picking.LookupPickable(CM_ColorRGBA(0, 0, 1, 0)), last);  // alpha is not read
    // "Nothing": the low three bytes 0, whatever the alpha, and numbers not registered.
    for (const CM_ColorRGBA color : {CM_ColorRGBA(0, 0, 0, 255), CM_ColorRGBA(0, 0, 0, 7), CM_ColorRGBA(1, 0, 1, 255),
                                     CM_ColorRGBA(255, 255, 255, 255)})
        EXPECT_EQ(picking.LookupPickable(color), nullptr);

    // The stale entry must vanish: the output is replaced and gets one entry for each input
    // colour.
    std::vector<CM_ColorRGBA> out{CM_ColorRGBA(9, 9, 9, 9)};
    picking.FillPickingColors({CM_ColorRGBA(), CM_ColorRGBA()}, out);
    EXPECT_EQ(out, std::vector<CM_ColorRGBA>(2, CM_ColorRGBA(0, 0, 1, 255)));

    picking.Reset();
    EXPECT_EQ(picking.GetPickableCount(), 0u);
    EXPECT_EQ(picking.GetPickingColor(), CM_ColorRGBA(0, 0, 0, 255));
    EXPECT_EQ(picking.LookupPickable(CM_ColorRGBA(1, 0, 0, 255)), nullptr);
}

TEST(GR_PickingColorTransform, NestedRegistrationPutsTheOuterColourBack) {
    GR_PickingColorTransform picking;
    // Registration returns the colour current before it, black when nothing was registered, so
    // that a caller can put it back after drawing a nested object.
    const CM_ColorRGBA beforeA = picking.RegisterPickable(std::make_unique<Pickable>());
    EXPECT_EQ(beforeA, CM_ColorRGBA(0, 0, 0, 255));
    const CM_ColorRGBA colorA = picking.GetPickingColor();
    const CM_ColorRGBA beforeB = picking.RegisterPickable(std::make_unique<Pickable>());
    EXPECT_EQ(beforeB, colorA);
    EXPECT_EQ(picking.GetPickingColor(), CM_ColorRGBA(2, 0, 0, 255));
    picking.SetCurrentColor(beforeB);
    EXPECT_EQ(picking.GetPickingColor(), colorA);
    // The plain per-channel transform does not give picking colours.
    EXPECT_EQ(picking.Transform(CM_ColorRGBA(10, 20, 30, 40)), CM_ColorRGBA(10, 20, 30, 40));
}

class PickingCanvasTest : public ::testing::Test {
protected:
    PickingCanvasTest() {
        canvas.SetImageSize(20, 20);
        canvas.frameBegins = true;
        // The grey, smoothing and blending differ from what a pass sets, so a setting that is not
        // restored shows up.
        canvas.SetBackgroundColor(CM_ColorRGBA(200, 200, 200, 255));
        canvas.SetAntialiasing(true);
        canvas.SetBlendingEnabled(true);
    }

    // Begins a pass and registers the objects, painting each at its pixel.
    std::vector<GR_PickableObj*> Draw(const std::vector<std::pair<int, int>>& pixels) {
        EXPECT_TRUE(picking.Begin(&canvas, &context));
        std::vector<GR_PickableObj*> objects;
        for (const auto& [x, y] : pixels) {
            auto object = std::make_unique<Pickable>();
            objects.push_back(object.get());
            const CM_ColorRGBA before = picking.GetColorTransform().RegisterPickable(std::move(object));
            canvas.Paint(x, y, picking.GetColorTransform().GetPickingColor());
            // Puts back the colour but not the number: in a fresh picker the second object still
            // gets (2, 0, 0), although black was current again before it.
            picking.GetColorTransform().SetCurrentColor(before);
        }
        picking.End();
        return objects;
    }

    // The arguments of the last call of the operation.
    std::vector<double> LastCall(const std::string& op) const {
        // Walks the log backwards so the latest call wins. An operation never called gives an
        // empty list, like one logged without arguments.
        for (auto call = canvas.GetCalls().rbegin(); call != canvas.GetCalls().rend(); ++call)
            if (call->op == op) return call->args;
        return {};
    }

    // Canvas and context are declared before the picker and so outlive it, as members are
    // destroyed in reverse order.
    RecordingCanvas canvas;
    GR_GraphicOps context;
    GR_PickingCanvas picking;
};

TEST_F(PickingCanvasTest, PassDrawsOnBlackWithoutSmoothingAndRestoresTheCanvas) {
    GR_GraphicOpsColorTransform* before = context.GetColorTransform();
    ASSERT_TRUE(picking.Begin(&canvas, &context));
    EXPECT_EQ(context.GetCanvas(), &canvas);
    EXPECT_EQ(context.GetColorTransform(), &picking.GetColorTransform());
    EXPECT_FALSE(canvas.IsAntialiasingEnabled());
    EXPECT_FALSE(canvas.IsBlendingEnabled());
    CM_ColorRGBA clear;
    canvas.GetBackgroundColor(clear);
    EXPECT_EQ(clear, CM_ColorRGBA(0, 0, 0, 255));
    EXPECT_EQ(LastCall("BeginFrame"), (std::vector<double>{1, 1, 0}));  // back buffer, cleared
    picking.End();

    EXPECT_EQ(LastCall("EndFrame"), std::vector<double>{0});  // no swap: read from the back buffer
    EXPECT_EQ(context.GetColorTransform(), before);
    EXPECT_TRUE(canvas.IsAntialiasingEnabled());
    EXPECT_TRUE(canvas.IsBlendingEnabled());
    canvas.GetBackgroundColor(clear);
    EXPECT_EQ(clear, CM_ColorRGBA(200, 200, 200, 255));
    EXPECT_TRUE(picking.IsUpToDate(&canvas));
    EXPECT_FALSE(picking.IsUpToDate(nullptr));

    ASSERT_TRUE(canvas.BeginFrame(true, true, false));  // any other frame
    canvas.EndFrame(true);
    EXPECT_FALSE(picking.IsUpToDate(&canvas));
    picking.Reset();
    EXPECT_EQ(context.GetCanvas(), nullptr);
}

TEST_F(PickingCanvasTest, FailedFrameRestoresTheCanvasAndKeepsNothing) {
    canvas.frameBegins = false;
    GR_GraphicOpsColorTransform* before = context.GetColorTransform();
    // No End follows a Begin that returned false, so Begin itself has to undo its changes to
    // canvas and context.
    EXPECT_FALSE(picking.Begin(&canvas, &context));
    EXPECT_FALSE(picking.IsPassOpen());
    EXPECT_TRUE(canvas.IsAntialiasingEnabled());
    EXPECT_TRUE(canvas.IsBlendingEnabled());
    CM_ColorRGBA clear;
    canvas.GetBackgroundColor(clear);
    EXPECT_EQ(clear, CM_ColorRGBA(200, 200, 200, 255));
    EXPECT_EQ(context.GetColorTransform(), before);
    EXPECT_EQ(context.GetCanvas(), nullptr);
    EXPECT_EQ(picking.PickAt(5, 5, 3), nullptr);
}

TEST_F(PickingCanvasTest, RowZeroIsNeverReadColumnZeroIs) {
    // Both pixels are painted, so the null for (3, 0) comes from its row, not from a missing
    // object.
    const auto objects = Draw({{3, 0}, {0, 4}});
    EXPECT_EQ(picking.PickAt(3, 0, 0), nullptr);
    EXPECT_EQ(picking.PickAt(0, 4, 0), objects[1]);
    for (const auto& [x, y] : {std::pair{-1, 4}, std::pair{20, 4}, std::pair{4, 20}})
        EXPECT_EQ(picking.PickAt(x, y, 0), nullptr);
    EXPECT_EQ(picking.PickAt(5, 5, 0), nullptr);  // black: nothing, and radius 0 searches no further
}

TEST_F(PickingCanvasTest, RingsAreSearchedRowsFirstLeftToRight) {
    const int x = 10;
    const int y = 10;
    {
        // All three lie one step from (10, 10) and are registered against the search order, so
        // (11, 9) wins because row 9 is read first.
        const auto objects = Draw({{x + 1, y}, {x - 1, y}, {x + 1, y - 1}});
        EXPECT_EQ(picking.PickAt(x, y, 1), objects[2]);
    }
    {
        // The new pass clears the image, so (11, 9) is gone; column 9 is now read before column
        // 11.
        const auto objects = Draw({{x + 1, y}, {x - 1, y}});
        EXPECT_EQ(picking.PickAt(x, y, 1), objects[1]);
        EXPECT_EQ(picking.PickAt(x, y, 0), nullptr);
    }
    {
        const auto objects = Draw({{x + 1, y}});
        EXPECT_EQ(picking.PickAt(x, y, 1), objects[0]);
        // From x = 8 a radius of 2 ends at column 10, one short of the object at 11.
        EXPECT_EQ(picking.PickAt(x - 2, y, 2), nullptr);  // out of reach
        EXPECT_EQ(picking.PickAt(x - 2, y, 3), objects[0]);
    }
    // A radius of 5 reads at most 121 pixels.
    Draw({});
    canvas.Clear();
    const std::size_t reads = canvas.GetReads().size();
    EXPECT_EQ(picking.PickAt(x, y, 5), nullptr);
    // Rows and columns 5 to 15 make 11 x 11 = 121. All lie inside the image and off row 0, so no
    // read is skipped, and none is repeated as the rings grow.
    EXPECT_EQ(canvas.GetReads().size() - reads, 121u);
}

TEST_F(PickingCanvasTest, ColourNotRegisteredUnderThePixelGivesNothing) {
    const auto objects = Draw({{6, 5}});
    // Painted after End, yet PickAt sees it, as pixels are read when picking. Number 7 matches no
    // object and, right under the point, ends the search although (6, 5) is one step away.
    canvas.Paint(5, 5, CM_ColorRGBA(7, 0, 0, 255));  // a mixed edge colour
    EXPECT_EQ(picking.PickAt(5, 5, 2), nullptr);
    EXPECT_EQ(picking.PickAt(4, 5, 2), objects[0]);  // in the ring, search goes on past it
}

TEST_F(PickingCanvasTest, PickingOnTheCurrentImageDrawsNothing) {
    const auto objects = Draw({{2, 2}});
    // Drops the image but keeps the registered objects, so the same one can be found again below.
    picking.Reset();
    EXPECT_EQ(picking.PickAt(2, 2, 0), nullptr);  // no image after a reset
    // Empties the call log; the painted pixel at (2, 2) stays.
    canvas.Clear();
    ASSERT_TRUE(picking.BeginOnCurrentImage(&canvas, &context));
    EXPECT_EQ(canvas.Count("BeginFrame"), 0u);
    EXPECT_EQ(context.GetCanvas(), &canvas);
    EXPECT_EQ(picking.PickAt(2, 2, 0), objects[0]);
    picking.Reset();
    EXPECT_EQ(context.GetCanvas(), nullptr);
}

}  // namespace
