/*
 * Checks the behaviour that the tools share through their common base class: capability masks,
 * locked drawings, clipboard formats, movement threshold, angle snapping, cursor, canvas, pen
 * style, drawing access and layer feedback. The tests share a fixture that holds one vector tool
 * context, and the tools are built on that context. A test changes the context and then asks the
 * tool, which shows what the tool looks up at the call and what it keeps until told to reload. The
 * feedback tests add a recording canvas and judge the drawing by the names of the logged calls.
 */
#include "tools/framework/CDrawTool.h"

#include "tools/framework/DT_CanvasMoveTool.h"
#include "tools/framework/DT_CanvasRotateTool.h"
#include "tools/framework/DT_CanvasZoomTool.h"
#include "tools/framework/DT_ContourEditingTool.h"
#include "tools/framework/DT_DrawingToolOptions.h"
#include "tools/framework/DT_EditTransformTool.h"
#include "tools/framework/DT_InvalidCanvasError.h"
#include "tools/framework/DT_LatticeTool.h"
#include "tools/framework/DT_PickTool.h"
#include "tools/framework/DT_RepositionAllDrawingTool.h"
#include "tools/framework/DT_SelectTool.h"
#include "tools/framework/DT_TextTool.h"
#include "tools/framework/DT_ToolContext.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/DT_DrawingSelection.h"
#include "drawing/render/GR_CanvasObjList.h"
#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A tool of no particular kind whose cursor id the test chooses.
class PlainTool : public CDrawTool {
public:
    using CDrawTool::CDrawTool;
    void Reset() override {}
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
    std::int32_t GetCursorId(UT_Point /*point*/) override { return cursorId; }
    std::int32_t cursorId = 1;
};

// One tool with the answers expected of it. The unique_ptr makes a case move-only, so the table is
// walked by reference.
struct ToolCase {
    std::string name;
    std::unique_ptr<CDrawTool> tool;
    std::uint32_t capabilities;
    bool locked;
};

// The returned table owns the tools, but they are built on the caller's context and selection, so
// both must outlive it. The masks are written as literals, so a changed capability in a tool shows
// up as a failure here.
std::vector<ToolCase> AllTools(DT_ToolContext* context, DT_DrawingSelection* selection) {
    std::vector<ToolCase> tools;
    const auto add = [&](std::string name, CDrawTool* tool, std::uint32_t capabilities, bool locked = false) {
        tools.push_back({std::move(name), std::unique_ptr<CDrawTool>(tool), capabilities, locked});
    };
    add("hand", new DT_CanvasMoveTool(context), 32, true);
    add("zoom", new DT_CanvasZoomTool(context), 32, true);
    add("rotate", new DT_CanvasRotateTool(context), 32, true);
    add("select", new DT_SelectTool(selection, context), 1 | 2 | 4 | 8 | 16, true);
    add("contour editing", new DT_ContourEditingTool(context), 1 | 2 | 8);
    add("edit transform", new DT_EditTransformTool(context), 4 | 8);
    add("lattice", new DT_LatticeTool(context), 8);
    add("pick", new DT_PickTool(context), 0, true);
    add("reposition", new DT_RepositionAllDrawingTool(context), 0);
    add("text", new DT_TextTool(context), 8);
    return tools;
}

// The framework builds a new fixture for each test, so options, canvas or drawing set in one test
// do not carry over to the next.
class DrawToolTest : public ::testing::Test {
protected:
    DT_VectorToolContext context{nullptr, &options, nullptr};
    DT_DrawingToolOptions options;  // read before the context uses it: no store is set up, defaults only
    DT_DrawingSelection selection;
};

TEST_F(DrawToolTest, EveryToolAnswersItsCapabilitiesAndWhetherItWorksOnALockedDrawing) {
    for (const ToolCase& c : AllTools(&context, &selection)) {
        // An empty mask asks for nothing, so even the tools with no capabilities answer true.
        EXPECT_TRUE(c.tool->Supports(0)) << c.name;
        // Walks the six single bits 1, 2, 4, 8, 16 and 32, so a capability that a tool has beyond
        // its listed mask fails as well as a missing one.
        for (std::uint32_t bit = 1; bit <= 32; bit <<= 1)
            EXPECT_EQ(c.tool->Supports(bit), (c.capabilities & bit) != 0) << c.name << " bit " << bit;
        EXPECT_EQ(c.tool->WorksOnLockedDrawing(), c.locked) << c.name;
        // The expected format hangs on the name given in AllTools; renaming that entry there must
        // be followed here.
        const bool textureMapping = c.name == "edit transform";
        EXPECT_EQ(c.tool->GetClipboardFormat(),
                  textureMapping ? UT_String(u"Marblequiller Texture Mapping 1.0") : UT_String(u"Marblequiller Vector 1.0"))
            << c.name;
    }
    // masks of several bits need every one of them
    DT_TextTool text(&context);
    DT_EditTransformTool transform(&context);
    DT_SelectTool select(&selection, &context);
    // 12 is 4 | 8. The text tool has 8 alone and is refused, while the transform tool has both.
    EXPECT_FALSE(text.Supports(12));
    EXPECT_TRUE(transform.Supports(12));
    EXPECT_TRUE(select.Supports(4));
    EXPECT_TRUE(select.Supports(31));
    // 33 is 32 | 1. The select tool has 1 but not 32, so one missing bit is enough to refuse the
    // mask.
    EXPECT_FALSE(select.Supports(33));
    EXPECT_EQ(select.GetSelection(), &selection);
}

// The distance is taken per axis, not along the diagonal: (12, 12) is about 2.8 pixels from (10,
// 10) but only 2 along each axis, so it does not count. Exactly 3 does, in either direction.
TEST_F(DrawToolTest, ThePointerHasMovedOnceItIsThreePixelsAwayAlongAnAxis) {
    PlainTool tool(&context);
    tool.SetLastPoint({10, 10});
    EXPECT_FALSE(tool.HasMovedFromLastPoint({12, 12}));
    EXPECT_FALSE(tool.HasMovedFromLastPoint({8, 8}));
    EXPECT_TRUE(tool.HasMovedFromLastPoint({13, 10}));
    EXPECT_TRUE(tool.HasMovedFromLastPoint({10, 7}));
}

// The snapped point keeps the distance from the origin and changes only the direction. Truncation
// goes toward zero: for (-10, 1) the length is 10.05, so x becomes -10.05 and ends as -10, where
// rounding down would give -11. For (110, 109) each offset is 13.45 * 0.707 = 9.51, which ends as
// 109 and not 110.
TEST_F(DrawToolTest, SnappingTurnsToTheNearestFifteenDegreesAndTruncates) {
    struct Case {
        UT_Point origin;
        UT_Point target;
        UT_Point expected;
    };
    for (const Case& c : {Case{{0, 0}, {10, 1}, {10, 0}},      // 5.7 degrees: 0
                          Case{{0, 0}, {10, 3}, {10, 2}},      // 16.7 degrees: 15, (10.08, 2.70)
                          Case{{5, 5}, {5, 5}, {5, 5}},        // no direction
                          Case{{0, 0}, {-10, 1}, {-10, 0}},    // 174.3 degrees: 180
                          Case{{100, 100}, {110, 109}, {109, 109}},  // 42 degrees: 45, length 13.45
                          Case{{0, 0}, {0, -20}, {0, -20}}}) {
        const UT_Point snapped = CDrawTool::SnapAngle(c.origin, c.target);
        EXPECT_EQ(snapped, c.expected) << c.target.x << "," << c.target.y << " gives " << snapped.x << "," << snapped.y;
    }
}

TEST_F(DrawToolTest, AToolKeepsOneCursorObjectCarryingTheLatestId) {
    PlainTool tool(&context);
    tool.cursorId = 4;
    const UT_SharePtr<DT_Cursor> first = tool.GetCursor({0, 0});
    tool.cursorId = 9;
    const UT_SharePtr<DT_Cursor> second = tool.GetCursor({3, 3});
    ASSERT_TRUE(first);
    // Compares the object itself, not its id: the second call must update the existing cursor, so
    // the holder of the first one sees id 9 too.
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(second->GetId(), 9);
    EXPECT_EQ(second->GetReferenceCount(), 3);  // the tool's and these two
}

TEST_F(DrawToolTest, WithoutACanvasAToolFailsWithTheInvalidCanvasError) {
    PlainTool tool(&context);
    try {
        (void)tool.GetCanvas();
        // Reached only when nothing was thrown; FAIL also returns from the test, so the checks
        // below are then skipped.
        FAIL() << "no error";
    } catch (const DT_InvalidCanvasError& error) {
        EXPECT_STREQ(error.what(), "Invalid canvas abort");
    }
    RecordingCanvas canvas;
    context.SetCanvas(&canvas);
    // The tool was made before the context had a canvas, so this passes only if the canvas is
    // looked up at the call.
    EXPECT_EQ(tool.GetCanvas(), &canvas);
    // A tool with no context at all reports the same error type as one whose context lacks a
    // canvas.
    PlainTool orphan(nullptr);
    EXPECT_THROW((void)orphan.GetCanvas(), DT_InvalidCanvasError);
}

TEST_F(DrawToolTest, ThePenStyleIsTheContextsOnceReloaded) {
    PlainTool tool(&context);
    CPenStyle pen;
    pen.SetSizes(2, 40);
    context.SetPenStyle(pen);
    // The tool still has its earlier style although the context has changed. The check needs a
    // maximum size other than 40 in that earlier style.
    EXPECT_NE(tool.GetPenStyle().GetMaximumSize(), 40);
    tool.ReloadPenStyle();
    EXPECT_EQ(tool.GetPenStyle().GetMaximumSize(), 40);
}

TEST_F(DrawToolTest, TheDrawingAccessFollowsTheContextsCurrentDrawing) {
    PlainTool tool(&context);
    GR_VectorDrawingObj drawing;
    context.SetCurrentDrawing(&drawing, {1, 2, 3});
    EXPECT_EQ(tool.GetDrawingAccess().GetDrawing(), &drawing);
    EXPECT_EQ(context.GetVectorDrawing(), &drawing);
    EXPECT_EQ(context.GetSourceReference(), (DT_SourceReference{1, 2, 3}));
    // Clearing the drawing also resets the source reference, to -1 in all three fields.
    context.SetCurrentDrawing(nullptr, {});
    EXPECT_EQ(tool.GetDrawingAccess().GetDrawing(), nullptr);
    EXPECT_EQ(context.GetSourceReference(), (DT_SourceReference{-1, -1, -1}));
}

TEST_F(DrawToolTest, TheWorldDeltaIsTheMoveFromTheLastPointInDrawingUnits) {
    PlainTool tool(&context);
    GR_GraphicOps ops;
    ops.SetViewport(0, 0, 200, 200);
    context.SetRenderingContext(ops);
    tool.SetLastPoint({100, 100});
    // Expected is the difference of the two mapped points, so an offset in the mapping cancels out
    // and its scale remains.
    const GR_Point2d delta = tool.GetWorldDelta({150, 100});
    const GR_Point2d a = ops.ScreenToModel(GR_Point2d{100, 100});
    const GR_Point2d b = ops.ScreenToModel(GR_Point2d{150, 100});
    EXPECT_NEAR(delta.x, b.x - a.x, 1e-9);
    EXPECT_NEAR(delta.y, b.y - a.y, 1e-9);
    // Without this, a mapping that sends both points to the same place would pass the two
    // comparisons above.
    EXPECT_NE(delta.x, 0.0);
}

// Layer feedback: drawn over the canvas objects through the shared layer renderer, unless the
// switches ask for a full redraw.
class LayerFeedbackTest : public DrawToolTest {
protected:
    // The list and the ops draw on the same recording canvas, so the log holds both the redraw of
    // the canvas objects and the layer's own drawing. No object is put into the list, which leaves
    // the layer's stroke as the source of vertices.
    LayerFeedbackTest() {
        canvas.frameBegins = true;
        canvas.logDraws = true;
        list.Attach(nullptr, &canvas);
        ops.SetViewport(0, 0, 200, 200);
        (void)ops.SetCanvas(&canvas);
        context.SetRenderingContext(ops);
        context.SetCanvas(&canvas);
        context.SetCanvasObjList(&list);
        GR_ColoredBezierPath2d path;
        path.AppendLine({0, 0}, {50, 50});
        path.SetLineStyle(GR_LineStyle(GR_LineStyle::kThickLine, UT_UniqueId(5), 3.0F));
        (void)layer.CreateStroke(path);
    }

    // Matches the exact operation name anywhere in the log since the last Clear; order and number
    // of calls are not looked at.
    [[nodiscard]] bool Drew(const std::string& op) const {
        const auto& calls = canvas.GetCalls();
        return std::any_of(calls.begin(), calls.end(), [&](const RecordingCanvas::Call& c) { return c.op == op; });
    }

    RecordingCanvas canvas;
    GR_CanvasObjList list;
    GR_GraphicOps ops;
    GR_VectorDrawingObj drawing;
    // Built on the drawing but never inserted into it, so the fixture owns it. The drawing is
    // declared first and is therefore destroyed after the layer.
    GR_Layer layer{&drawing};
    PlainTool tool{&context};
};

TEST_F(LayerFeedbackTest, TheLayerIsDrawnOverTheCanvasObjects) {
    canvas.Clear();
    tool.DrawLayerFeedback(&layer);
    EXPECT_TRUE(Drew("AddVertex"));
    canvas.Clear();
    tool.DrawLayerFeedback(nullptr);
    // A null layer is accepted and does nothing at all: not even a frame is begun.
    EXPECT_TRUE(canvas.GetCalls().empty());
}

TEST_F(LayerFeedbackTest, DrawingOnTopWithAColourThatIsNotOpaqueOnlyRedraws) {
    options.SetDrawOnTop(true);  // the pen's colour is unknown: not opaque
    canvas.Clear();
    tool.DrawLayerFeedback(&layer);
    EXPECT_TRUE(Drew("BeginFrame"));
    EXPECT_FALSE(Drew("AddVertex"));
    // Switched off again so that the second half tests the show-strokes option by itself.
    options.SetDrawOnTop(false);
    options.SetShowStrokes(true);
    canvas.Clear();
    tool.DrawLayerFeedback(&layer);
    EXPECT_FALSE(Drew("AddVertex"));
}

}  // namespace
