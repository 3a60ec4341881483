// The paint-unpainted tool under the drawing tool manager: a table of drawings and gestures
// with the regions each paints, the undo step, and the interior point of a region.
#include "tests/tools/drawing/CutterToolTestSupport.h"

#include "tools/drawing/DT_PaintUnpaintedTool.h"
#include "tools/framework/DT_DrawingToolOptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Each test drives the tool with simulated mouse gestures and reads the outcome back from the tool
// or the drawing. The fixture selects the tool and gives the pen a colour before each test, so a
// region that shows this colour was painted by a gesture. The table test redraws one shared
// drawing for each case, runs the gesture, then checks sample points, the drawing's bytes and the
// undo history. The remaining tests cover the choice between rectangle and lasso, and the point
// computed inside a region.
constexpr std::int32_t kPaintUnpaintedTool = ToInt(DT_ToolId::kPaintUnpainted);

class PaintUnpaintedTest : public RegionToolTest {
protected:
    void SetUp() override {
        RegionToolTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // lines below would run on a fixture that is not set up.
        if (IsSkipped()) return;
        Use(kPaintUnpaintedTool);
        paintColor = AddColor(0);
        UsePenColor(paintColor);
    }
    [[nodiscard]] DT_PaintUnpaintedTool& Tool() const {
        // The reference cast throws when another tool is current, so a wrong tool ends the test
        // here.
        return dynamic_cast<DT_PaintUnpaintedTool&>(*manager->GetCurrentTool());
    }
    UT_UniqueId paintColor;
};

TEST_F(PaintUnpaintedTest, TheToolIsMadeByItsIdAndActionAndShowsItsGestureAsCursor) {
    EXPECT_EQ(Tool().GetCursorId({0, 0}), DT_PaintUnpaintedTool::kRectangleCursor);
    // The idle cursor follows this key state, while the press below carries Alt in its own
    // modifiers.
    manager->keys = kAltHeld;
    EXPECT_EQ(Tool().GetCursorId({0, 0}), DT_PaintUnpaintedTool::kLassoCursor);
    (void)Press({10, 10}, kAltHeld);
    manager->keys = 0;
    // Alt let go during the gesture: still a lasso.
    EXPECT_TRUE(Tool().IsRecordingLasso());
    EXPECT_EQ(Tool().GetCursorId({0, 0}), DT_PaintUnpaintedTool::kLassoCursor);
    manager->Reset();
    EXPECT_FALSE(Tool().IsRecording());
    // Another tool is chosen first, otherwise the last check would hold even if the action did
    // nothing.
    manager->SetCurrentTool(ToInt(DT_ToolId::kSelect));
    manager->OnPaintUnpaintedTool();
    EXPECT_EQ(manager->GetCurrentToolId(), kPaintUnpaintedTool);
}

TEST_F(PaintUnpaintedTest, GesturesPaintTheUnpaintedRegionsTheyTouch) {
    struct Case {
        std::string name;
        std::function<void()> draw;
        std::vector<UT_Point> gesture;
        std::uint32_t modifiers;
        // Points that must show paintColor afterwards. An empty list means the gesture must leave
        // the drawing and the history untouched.
        std::vector<UT_Point> painted;
        std::vector<UT_Point> unpainted;
    };
    const std::vector<Case> cases = {
        {"a rectangle inside one large region", [&] { (void)AddSquare({40, 40}, {220, 220}); },
         {{80, 80}, {120, 120}}, 0, {{60, 60}}, {}},
        {"a lasso crossing three regions and enclosing a fourth; a filled one is kept",
         [&] {
             (void)AddSquare({40, 40}, {80, 80});
             (void)AddSquare({100, 40}, {140, 80});
             (void)AddSquare({160, 40}, {200, 80});
             (void)AddSquare({100, 110}, {140, 150});
             // This square lies wholly inside the lasso, which spans 60 to 210 by 60 to 170, so
             // only its existing fill keeps it from being painted.
             GR_Layer* filled = AddSquare({160, 110}, {190, 150});
             Fill(filled, {175, 130}, fillColor);
         },
         {{60, 60}, {180, 60}, {210, 60}, {210, 170}, {60, 170}, {60, 63}},
         kAltHeld,
         {{50, 50}, {120, 50}, {190, 50}, {120, 130}},
         {}},
        {"a region bounded by strokes of two layers",
         [&] {
             (void)AddPolyline({{40, 120}, {40, 40}, {120, 40}, {120, 120}});
             (void)AddPolyline({{120, 120}, {40, 120}});
         },
         {{70, 70}, {90, 90}}, 0, {{60, 100}}, {}},
        {"a gesture inside a hole paints the hole, not the region around it",
         [&] {
             (void)AddSquare({40, 40}, {220, 220});
             (void)AddSquare({100, 100}, {160, 160});
         },
         {{115, 115}, {145, 145}}, 0, {{110, 110}}, {{60, 60}}},
        {"gaps are not closed", [&] { (void)AddPolygon({{40, 40}, {200, 40}, {200, 200}, {40, 200}}, 1.0F, 6.0); },
         {{80, 80}, {120, 120}}, 0, {}, {{60, 60}}},
    };
    // Set for the whole table so that the last case shows the option has no effect here: its
    // outline with 6.0 gaps must stay unfilled.
    manager->GetOptions()->SetGapClosing(DT_DrawingToolOptions::kGapLarge);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VectorContext().GetDrawingAccess().RemoveAllStrokes();
        c.draw();
        GR_VectorDrawingObj& drawing = *DrawingAt(0);
        History().Clear();
        // Only the lasso case has a fill at this point. In the first case it lies in the empty
        // square and reads -1 before the gesture paints it, so the comparison below has to be
        // skipped there.
        const UT_UniqueId keptFill = FillAt({175, 130});
        const std::vector<std::uint8_t> before = BytesOf(drawing);
        DragAlong(c.gesture, c.modifiers);
        for (const UT_Point p : c.painted) EXPECT_EQ(FillAt(p), paintColor) << p.x << "," << p.y;
        for (const UT_Point p : c.unpainted) EXPECT_EQ(FillAt(p), UT_UniqueId(-1)) << p.x << "," << p.y;
        if (keptFill != UT_UniqueId(-1)) {
            EXPECT_EQ(FillAt({175, 130}), keptFill);
        }
        if (c.painted.empty()) {
            EXPECT_EQ(BytesOf(drawing), before);
            EXPECT_EQ(History().GetUndoCount(), 0U);
            continue;
        }
        // The lasso case paints four regions and still records a single step.
        ASSERT_EQ(History().GetUndoCount(), 1U);
        EXPECT_EQ(History().GetUndoLabel(), Text("IDS_DT_PAINT_UNPAINT_TOOL"));
        ExpectUndoAndRedoRestore(drawing, before, BytesOf(drawing));
    }
}

TEST_F(PaintUnpaintedTest, TheInteriorPointLiesBetweenTheFirstTwoCrossings) {
    GR_Layer* layer = AddSquare({40, 40}, {200, 100});
    // No gesture runs in this test, so the topology is brought up to date directly before the
    // region is looked up.
    layer->UpdateTopology();
    const GR_Contour* region = layer->FindContourAt(Model({100, 70}));
    ASSERT_NE(region, nullptr);
    const GR_Point2d inside = DT_PaintUnpaintedTool::InteriorPoint(*region);
    EXPECT_TRUE(region->ContainsPoint(inside, true));
    // Wider than high: the probe runs across the height, through the middle of the width.
    EXPECT_NEAR(inside.x, Model({120, 70}).x, 2 * kStoredStep);
}

}  // namespace
