/*
 * Pins down the ordering of drawing keys and the state a vector tool context keeps between calls:
 * its default pen, the paste offsets stored per key and the vectorization canvas. The last test
 * runs ApplyNewLayerOptions on small drawings made by the helpers, where the topmost layer plays
 * the one just drawn. It sets the options and hands the drawing to the context before that call,
 * then compares the layers with what they were. The contexts are given null for whatever a test
 * does not need.
 */
#include "tools/framework/DT_DrawingKey.h"
#include "tools/framework/DT_DrawingToolOptions.h"
#include "tools/framework/DT_ToolContext.h"

#include "canvas/picking/VS_VectorizationCanvas.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LineStyle.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/DT_DrawingSelection.h"
#include "tests/drawing/DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

TEST(DT_DrawingKey, NoDrawingIsMinusOneEachAndKeysSortBySceneLevelThenDrawing) {
    EXPECT_TRUE(DT_DrawingKey{}.IsNone());
    const DT_ToolContext context(nullptr, nullptr);
    // With nothing behind it the context must still answer, with -1 in each field and not 0: the
    // table below treats {0, 0, 0} as a different key that sorts after this one.
    EXPECT_EQ(context.GetCurrentCellKey(), (DT_DrawingKey{-1, -1, -1}));

    struct Case {
        DT_DrawingKey a;
        DT_DrawingKey b;
        std::strong_ordering order;
    };
    const std::vector<Case> cases = {
        {{1, 2, 3}, {1, 2, 3}, std::strong_ordering::equal},    // equal keys
        {{1, 9, 9}, {2, 0, 0}, std::strong_ordering::less},     // the scene decides first
        {{1, 2, 9}, {1, 3, 0}, std::strong_ordering::less},     // then the level
        {{1, 2, 3}, {1, 2, 4}, std::strong_ordering::less},     // then the drawing
        {{-1, -1, -1}, {0, 0, 0}, std::strong_ordering::less},  // no drawing sorts first
        {{3, 0, 0}, {2, 7, 7}, std::strong_ordering::greater},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a <=> c.b, c.order) << c.a.scene << ' ' << c.a.level << ' ' << c.a.drawing;
        // Equality and ordering have to agree, so two keys are equal exactly when the comparison
        // says neither sorts first.
        EXPECT_EQ(c.a == c.b, c.order == std::strong_ordering::equal);
    }
}

TEST(DT_VectorToolContext, ANewContextHoldsTheDefaultPen) {
    const DT_VectorToolContext context(nullptr, nullptr, nullptr);
    const CPenStyle& pen = context.GetPenStyle();
    EXPECT_EQ(pen.GetName(), u"Pen");
    EXPECT_EQ(pen.GetMinimumSize(), 3);
    EXPECT_EQ(pen.GetMaximumSize(), 12);
    EXPECT_EQ(pen.GetLineColorId(), UT_UniqueId(-1));
    EXPECT_TRUE(pen.GetPressureApplies());
    EXPECT_EQ(pen.GetSmoothing(), 2);
}

TEST(DT_VectorToolContext, PasteOffsetsAreFoundOnlyForTheirKeyAndReplacedInPlace) {
    DT_VectorToolContext context(nullptr, nullptr, nullptr);
    // The odd starting values show whether a failed lookup writes to its out parameter. It must
    // leave the caller's offset as it was.
    const DT_PasteOffset untouched{7, 8, 9, 10};
    DT_PasteOffset out = untouched;
    EXPECT_FALSE(context.FindPasteOffset({1, 2, 3}, out));
    EXPECT_EQ(out, untouched);

    context.SetPasteOffset({1, 2, 3}, {1, 1, 1, 1});
    // The same key again: this offset replaces {1, 1, 1, 1}, so the lookup finds {2, 3, 4, 5}. The
    // key after it differs in the drawing alone and must not disturb the entry, which shows that
    // all of the key counts.
    context.SetPasteOffset({1, 2, 3}, {2, 3, 4, 5});
    context.SetPasteOffset({1, 2, 4}, {6, 6, 6, 6});
    ASSERT_TRUE(context.FindPasteOffset({1, 2, 3}, out));
    EXPECT_EQ(out, (DT_PasteOffset{2, 3, 4, 5}));
    out = untouched;
    EXPECT_FALSE(context.FindPasteOffset({1, 3, 3}, out));
    EXPECT_EQ(out, untouched);
    context.ClearPasteOffsets();
    EXPECT_FALSE(context.FindPasteOffset({1, 2, 4}, out));
}

TEST(DT_VectorToolContext, TheVectorizationCanvasIsMadeOnceAtItsFullSize) {
    DT_VectorToolContext context(nullptr, nullptr, nullptr);
    VS_VectorizationCanvas& canvas = context.GetVectorizationCanvas();
    ASSERT_NE(canvas.GetBitmap(), nullptr);
    EXPECT_EQ(canvas.GetBitmap()->GetWidth(), 2048);
    EXPECT_EQ(canvas.GetBitmap()->GetHeight(), 2048);
    // An equal address means the second call returned the canvas that the first one made, bitmap
    // included, rather than building another.
    EXPECT_EQ(&context.GetVectorizationCanvas(), &canvas);
}

// ---- New-layer options ------------------------------------------------------------------------

GR_ColoredBezierPath2d VisibleLine(double y) {
    GR_ColoredBezierPath2d path;
    path.AppendLine({0, y}, {40, y + 5});
    path.SetLineStyle(GR_LineStyle(4, UT_UniqueId(5), 1.0F));
    return path;
}

// Drawings whose last layer is the one a tool just added on top.
enum class Shape { kOne, kTwo, kThree, kGroupedBelow };

void build(GR_VectorDrawingObj& drawing, Shape shape) {
    const int plain = shape == Shape::kOne ? 1 : shape == Shape::kTwo ? 2 : shape == Shape::kThree ? 3 : 1;
    // Each plain layer gets one stroke, at y = 0, 10 and 20 in turn, so a merge of two layers can
    // be told by a stroke count of 2. The grouped shape also starts with one such layer.
    for (int i = 0; i < plain; ++i) (void)AddLayer(drawing).CreateStroke(VisibleLine(10.0 * i));
    if (shape != Shape::kGroupedBelow) return;
    // A group holding one layer, then the new layer on top of it.
    GR_DrawingAccess access(nullptr);
    access.SetDrawing(&drawing);
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    // Paths run from the root down. The plain layer is at {0, 0}, so the group goes in at {0, 1}
    // and its own layer at {0, 1, 0}. That layer then lies directly below the new one but is not
    // its sibling, which is the case where a merge has to be refused.
    ASSERT_NE(access.InsertGroup({0, 1}), nullptr);
    GR_LayerNode* grouped = access.InsertLayer(0, {0, 1, 0});
    ASSERT_NE(grouped, nullptr);
    const GR_ColoredBezierPath2d line = VisibleLine(50);
    (void)access.CreateStroke(&line, grouped->GetLayer());
    access.EndChange();
    (void)AddLayer(drawing).CreateStroke(VisibleLine(70));
}

// Drawing on top wins when both options are set. It merges the new layer into the one below, and
// does nothing if there is none or if that one sits in a group; it does not fall back to moving
// behind. Drawing behind alone moves the new layer to index 0 and keeps the layer count, which for
// a single layer means it stays where it is.
TEST(DT_VectorToolContext, NewLayerOptionsMergeOnTopOrMoveBehindAsTheOptionsSay) {
    enum class Result { kUnchanged, kMerged, kMovedToBottom };
    struct Case {
        const char* name;
        bool drawOnTop;
        bool drawBehind;
        Shape shape;
        Result result;
    };
    const std::vector<Case> cases = {
        {"on top, a single layer", true, false, Shape::kOne, Result::kUnchanged},
        {"on top, two layers", true, false, Shape::kTwo, Result::kMerged},
        {"on top, three layers", true, false, Shape::kThree, Result::kMerged},
        {"on top, the layer below in a group", true, false, Shape::kGroupedBelow, Result::kUnchanged},
        {"both, a single layer", true, true, Shape::kOne, Result::kUnchanged},
        {"both, the layer below in a group", true, true, Shape::kGroupedBelow, Result::kUnchanged},
        {"both, three layers", true, true, Shape::kThree, Result::kMerged},
        {"behind, a single layer", false, true, Shape::kOne, Result::kMovedToBottom},
        {"behind, two layers", false, true, Shape::kTwo, Result::kMovedToBottom},
        {"behind, three layers", false, true, Shape::kThree, Result::kMovedToBottom},
        {"behind, a group below", false, true, Shape::kGroupedBelow, Result::kMovedToBottom},
        {"neither, three layers", false, false, Shape::kThree, Result::kUnchanged},
    };
    RegisterDrawingTestTypes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GR_VectorDrawingObj drawing;
        build(drawing, c.shape);
        DT_DrawingToolOptions options;
        options.SetDrawOnTop(c.drawOnTop);
        options.SetDrawBehind(c.drawBehind);
        DT_VectorToolContext context(nullptr, &options, nullptr);
        context.SetCurrentDrawing(&drawing, {1, 2, 3});
        const int count = drawing.GetLayerCount();
        // Taken before the call, because a move must keep this very layer object, which is
        // compared by address below, while a merge leaves one layer fewer.
        GR_Layer* top = drawing.GetTopLayer();
        const Bytes before = StoreBytes(drawing);

        context.ApplyNewLayerOptions();

        switch (c.result) {
        case Result::kUnchanged:
            EXPECT_EQ(StoreBytes(drawing), before);
            break;
        case Result::kMerged:
            EXPECT_EQ(drawing.GetLayerCount(), count - 1);
            ASSERT_NE(drawing.GetTopLayer(), nullptr);
            // Both strokes now share one layer. Starting from three layers, count is 3 and the
            // merged layer lies at {0, 1}; starting from two, it lies at {0, 0}.
            EXPECT_EQ(drawing.GetTopLayer()->GetStrokeCount(), 2);
            EXPECT_EQ(DT_DrawingSelection::GetLayerPath(*drawing.GetTopLayer()),
                      (UT_NodePath{0, static_cast<std::uint32_t>(count - 2)}));
            break;
        case Result::kMovedToBottom:
            EXPECT_EQ(drawing.GetLayerCount(), count);
            EXPECT_EQ(drawing.GetLayerAt(0), top);
            EXPECT_EQ(DT_DrawingSelection::GetLayerPath(*top), (UT_NodePath{0, 0}));
            break;
        }
        options.SetDrawOnTop(false);  // the option is kept in the preferences
    }
}

}  // namespace
