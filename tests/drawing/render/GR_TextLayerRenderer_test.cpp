/*
 * Renders text layers into a canvas that records its calls, then reads the recorded calls back to
 * check what was drawn, in which colour and in which order. The shared fixture installs one fixed
 * font, gives the graphic ops the recording canvas and sets a scale. That scale decides the key
 * under which a layer keeps its display object, so a change of scale adds a cache entry and an
 * edit of the text empties the cache. Tests that set a colour transform take it off the ops before
 * they end, because the ops live longer than the transform.
 */
#include "drawing/render/GR_TextLayerRenderer.h"

#include "drawing/GR_Layer.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/render/GR_GraphicNormalColorTransform.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_GraphicOpsWashColorTransform.h"
#include "drawing/render/GR_PickingColorTransform.h"
#include "drawing/render/GR_RendererAdaptorObj.h"
#include "drawing/render/GR_TextLayerData.h"
#include "drawing/text/FontManagerWrap.h"
#include "drawing/text/GR_TextLayer.h"
#include "canvas/VS_CanvasObj.h"
#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class TextLayerRendererTest : public ::testing::Test {
protected:
    // The font source has to be in place before the text goes in, because text layers measure
    // their lines through the font manager. The manager is global to the process, so the
    // destructor puts a source without files back for the tests that follow.
    TextLayerRendererTest() {
        FontManagerWrap::resetInstance(std::make_unique<FM_FixedFontFileSource>(
            std::vector<std::string>{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}));
        canvas.logDraws = true;
        ops.SetCanvas(&canvas);
        SetPixelsPerUnit(1.0f);
        EXPECT_TRUE(text.InsertText(u"Hi"));
    }
    ~TextLayerRendererTest() override {
        FontManagerWrap::resetInstance(std::make_unique<FM_FixedFontFileSource>());
    }

    // The projection scales x and y by pixels / 100, so 1 gives 0.01 and 8 gives 0.08. Calling
    // this between two renders is how a test moves to another level of detail.
    void SetPixelsPerUnit(float pixels) {
        VS_Matrix4 projection;
        projection.SetScale(pixels / 100.0f, pixels / 100.0f, 1.0f);
        ops.SetProjectionMatrix(projection);
    }
    // Each comparison adds 0 or 1, so only the two drawing calls count. Recorded state calls such
    // as SetColor, and the triangle fans of a selection, are left out.
    [[nodiscard]] int Draws() const {
        int count = 0;
        for (const auto& call : canvas.GetCalls()) count += call.op == "DrawArrays" || call.op == "DrawElements";
        return count;
    }

    // The ops keep a pointer to the canvas. Members are destroyed in reverse order, so the canvas
    // has to stay declared before the ops to outlive them.
    RecordingCanvas canvas;
    GR_GraphicOps ops{GR_GetDefaultRendererAdaptor()};
    GR_TextLayer text;
};

TEST_F(TextLayerRendererTest, OneDisplayObjectPerLevelOfDetailUntilTheTextChanges) {
    GR_TextLayerRenderer::RenderText(ops, text);
    EXPECT_GT(Draws(), 0);
    ASSERT_EQ(text.GetDisplayCache().size(), 1u);
    // The address is kept only to be compared: finding it again after the scale has gone to 8 and
    // back shows that the entry was reused and not rebuilt.
    const VS_CanvasObj* first = text.GetDisplayCache().begin()->second.Get();
    SetPixelsPerUnit(8.0f);
    GR_TextLayerRenderer::RenderText(ops, text);
    ASSERT_EQ(text.GetDisplayCache().size(), 2u);
    SetPixelsPerUnit(1.0f);
    GR_TextLayerRenderer::RenderText(ops, text);
    ASSERT_EQ(text.GetDisplayCache().size(), 2u);
    EXPECT_EQ(text.GetDisplayCache().at(GR_LayerRenderer::LodKey(ops)).Get(), first);

    // the drawing is built again with the new glyph (its address may well be the old one's)
    const auto strokesBefore = text.GetDrawing()->GetLayerAt(0)->GetStrokeCount();
    // The edit empties the cache, so the pointer saved above must not be followed from here on.
    ASSERT_TRUE(text.InsertChar(u'x'));
    EXPECT_TRUE(text.GetDisplayCache().empty());
    EXPECT_GT(text.GetDrawing()->GetLayerAt(0)->GetStrokeCount(), strokesBefore);
}

TEST_F(TextLayerRendererTest, AnEmptyTextDrawsNothing) {
    GR_TextLayer empty;
    canvas.Clear();
    GR_TextLayerRenderer::RenderText(ops, empty);
    EXPECT_EQ(Draws(), 0);
    // An empty text still yields a drawing with one layer to ask, only without strokes, so callers
    // can test the stroke count instead of a null drawing.
    ASSERT_NE(empty.GetDrawing(), nullptr);
    EXPECT_EQ(empty.GetDrawing()->GetLayerAt(0)->GetStrokeCount(), 0);
}

TEST_F(TextLayerRendererTest, EveryPartPickingDrawRegistersItsOwnTextPickable) {
    GR_PickingColorTransform pick;
    pick.SetCurrentColor({9, 9, 9, 255});
    ops.SetColorTransform(&pick);
    ops.SetPickingMode(GR_GraphicOps::kPickParts);
    GR_TextLayerRenderer::RenderText(ops, text);
    // The second render has the same text and the same scale, yet it adds a second pickable.
    // Registration therefore belongs to each draw and not to the making of the cached display
    // object.
    GR_TextLayerRenderer::RenderText(ops, text);
    EXPECT_EQ(pick.GetPickableCount(), 2u);
    // The transform is a local object and the ops belong to the fixture, so the pointer is cleared
    // before the local goes out of scope.
    ops.SetColorTransform(nullptr);
    ops.SetPickingMode(GR_GraphicOps::kPickNone);
}

TEST_F(TextLayerRendererTest, TheDefaultAdaptorDrawsTextThroughTheTextRenderer) {
    canvas.Clear();
    GR_GetDefaultRendererAdaptor()->RenderTextLayer(ops, &text);
    EXPECT_GT(Draws(), 0);
    // The entry in the layer's own cache shows that the adaptor took the same route as a direct
    // RenderText call.
    EXPECT_EQ(text.GetDisplayCache().size(), 1u);
}

// A display object that only notes how it is drawn.
class SpyObject : public VS_CanvasObj {
public:
    void Draw(VS_RenderContext& /*context*/, VS_ColorTransform* transform, bool /*cull*/, const VS_Vec3& /*min*/,
              const VS_Vec3& /*max*/, std::int32_t mask) override {
        withTransform = transform != nullptr;
        options = mask;
    }
    bool withTransform = false;
    // No case expects -1, so the first case fails if the object is never drawn. Neighbouring cases
    // expect different values, so a skipped draw shows up later as well.
    std::int32_t options = -1;
};

TEST_F(TextLayerRendererTest, NormalDrawOptionsFollowTheTransformAndTheSceneRenderFlag) {
    GR_TextLayerRenderer::RenderText(ops, text);
    const float key = GR_LayerRenderer::LodKey(ops);
    auto* spy = new SpyObject;
    // The renderer looks the object up under this key, so the scale must not change before the
    // loop. The spy is read through the raw pointer, which needs the cache entry to stay: an edit
    // of the text here would drop it.
    text.GetDisplayCache()[key] = UT_SharePtr<VS_CanvasObj>(spy);
    GR_GraphicOpsWashColorTransform wash(0.5f);
    struct Case {
        bool identity;
        bool sceneFlag;
        std::int32_t options;
    };
    // The expected options add up from 1: a colour transform adds 4 and a cleared scene flag adds
    // 16. With both, 1 + 4 + 16 = 21; with the flag cleared and no transform, 1 + 16 = 17.
    for (const Case c : {Case{true, true, 1}, Case{true, false, 17}, Case{false, true, 5}, Case{false, false, 21}}) {
        ops.SetColorTransform(c.identity ? nullptr : &wash);
        ops.SetSceneRenderFlag(2, c.sceneFlag);
        GR_TextLayerRenderer::RenderText(ops, text);
        EXPECT_EQ(spy->options, c.options) << c.identity << c.sceneFlag;
        EXPECT_EQ(spy->withTransform, !c.identity) << c.identity << c.sceneFlag;
    }
    ops.SetColorTransform(nullptr);
}

TEST_F(TextLayerRendererTest, PartPickingDrawsTheWholeTextInTheNewPickColour) {
    GR_PickingColorTransform pick;
    // This colour differs from the one the text will be given, which lets the end of the test tell
    // whether it was put back after the draw.
    pick.SetCurrentColor({9, 9, 9, 255});
    ops.SetColorTransform(&pick);
    ops.SetPickingMode(GR_GraphicOps::kPickParts);
    canvas.Clear();
    GR_TextLayerRenderer::RenderText(ops, text);
    // The transform is new, so the text is its first pickable and takes the colour of index 1.
    const CM_ColorRGBA first = GR_PickingColorTransform::ColorOfIndex(1);
    std::vector<std::vector<double>> set;
    for (const auto& call : canvas.GetCalls())
        if (call.op == "SetColor") set.push_back(call.args);
    ASSERT_FALSE(set.empty());
    EXPECT_EQ(set.front(), (std::vector<double>{double(first.r), double(first.g), double(first.b), double(first.a)}));
    // Every drawn vertex carries the text's pick colour, and the previous one is current again.
    std::size_t vertices = 0;
    for (const auto& call : canvas.GetCalls()) {
        if (call.op != "DrawElements") continue;
        // In a recorded DrawElements call args[1] is the vertex count and the vertices start at
        // args[2], eight numbers each with the colour at offsets 4 to 7. The red of vertex 1 is
        // thus at 2 + 8 + 4 = 14.
        const std::size_t count = static_cast<std::size_t>(call.args[1]);
        for (std::size_t i = 0; i < count; ++i, ++vertices)
            EXPECT_EQ(call.args[2 + i * 8 + 4], double(first.r));
    }
    // Without this check the loop above would also pass when nothing had been drawn.
    EXPECT_GT(vertices, 0u);
    EXPECT_EQ(pick.GetPickingColor(), CM_ColorRGBA(9, 9, 9, 255));
    ops.SetColorTransform(nullptr);
    ops.SetPickingMode(GR_GraphicOps::kPickNone);
}

TEST_F(TextLayerRendererTest, OverlappingOutlinesAreNormalisedOnlyWithAContext) {
    GR_TextLayer overlap;
    // A full stop drawn inside the ink of a full block: a region nested in a filled one.
    ASSERT_TRUE(overlap.InsertText(u"\u2588."));
    // One character from position 1 is the full stop alone, so the negative spacing is set on it
    // and not on the block.
    overlap.SetSelection(1, 1);
    ASSERT_TRUE(overlap.SetSpacing(-15));
    // Without a context the outlines come out as they are. The assertion on the fills also proves
    // that the chosen spacing really makes the two glyphs overlap; if it did not, the rest of the
    // test would show nothing.
    const std::unique_ptr<GR_VectorDrawingObj> plain = overlap.ConvertToDrawing();
    ASSERT_FALSE(plain->HasConsistentFills());
    EXPECT_EQ(plain->GetNormalizationMark(), GR_VectorDrawingObj::kMarkNone);

    const std::unique_ptr<GR_VectorDrawingObj> normalised = overlap.ConvertToDrawing(&ops);
    EXPECT_TRUE(normalised->HasConsistentFills());
    // The mark set for the access is cleared by it once the strokes are re-inserted.
    EXPECT_EQ(normalised->GetNormalizationMark(), GR_VectorDrawingObj::kMarkNone);
    // The stop's outline, with the block's colour on both sides, draws nothing and goes.
    EXPECT_EQ(plain->GetLayerAt(0)->GetStrokeCount(), 2);
    EXPECT_EQ(normalised->GetLayerAt(0)->GetStrokeCount(), 1);

    // Outlines that do not overlap are left as they are.
    const std::unique_ptr<GR_VectorDrawingObj> separate = text.ConvertToDrawing(&ops);
    EXPECT_TRUE(separate->HasConsistentFills());
    EXPECT_EQ(separate->GetLayerAt(0)->GetStrokeCount(), text.ConvertToDrawing()->GetLayerAt(0)->GetStrokeCount());
    // MakeDrawing is handed no context by its caller, yet its result matches the normalised
    // drawing, with one stroke and not two.
    const std::unique_ptr<GR_VectorDrawingObj> made = GR_TextLayerRenderer::MakeDrawing(overlap);
    EXPECT_TRUE(made->HasConsistentFills());
    EXPECT_EQ(made->GetLayerAt(0)->GetStrokeCount(), normalised->GetLayerAt(0)->GetStrokeCount());
}

TEST_F(TextLayerRendererTest, SelectionDrawsGrownBlackBoxesThenWhiteOutlines) {
    GR_TextLayer two;
    ASSERT_TRUE(two.InsertText(u"HI\rIH"));
    GR_Matrix2d placement;
    placement.Translate({-50.0, 20.0});
    two.SetPlacement(placement);
    SetPixelsPerUnit(0.25f);
    // A wash is in force on purpose: the selection must still come out in pure black and white,
    // and the wash must be the current transform again afterwards.
    GR_GraphicOpsWashColorTransform wash(0.5f);
    ops.SetColorTransform(&wash);

    // Nothing selected: nothing drawn.
    canvas.Clear();
    GR_TextLayerRenderer::DrawSelection(ops, two);
    EXPECT_TRUE(canvas.GetCalls().empty());

    // "I", the line break and "I": one box on each line.
    two.SetSelection(1, 3);
    std::vector<GR_BoundingBox> boxes;
    // The boxes come back in the layer's own coordinates, before placement, and serve below as the
    // expected values.
    ASSERT_NE(two.ConvertSelectionToDrawing(&boxes, nullptr), nullptr);
    ASSERT_EQ(boxes.size(), 2u);
    canvas.Clear();
    GR_TextLayerRenderer::DrawSelection(ops, two);
    EXPECT_EQ(ops.GetColorTransform(), &wash);
    // The boxes grow by one screen pixel on each side, whatever the scale, so the margin is
    // converted to world length at the scale set above.
    const double pixel = ops.ScreenLengthToWorld(1.0);
    const auto& calls = canvas.GetCalls();
    std::size_t fan = 0;
    std::size_t i = 0;
    // The index is shared with the loop over the outlines further down. It stops just past the
    // last fan, so outlines found from there on are known to follow the boxes.
    for (; i < calls.size() && fan < boxes.size(); ++i) {
        if (calls[i].op != "BeginTriangleFan") continue;
        ASSERT_EQ(calls[i - 1].op, "AddColor");
        EXPECT_EQ(calls[i - 1].args, (std::vector<double>{0, 0, 0, 255}));
        const GR_BoundingBox& box = boxes[fan++];
        // The corners run from the lower left to the lower right, upper right and upper left, each
        // pushed outwards by one pixel.
        const double x[4] = {box.GetXMin() - pixel, box.GetXMax() + pixel, box.GetXMax() + pixel, box.GetXMin() - pixel};
        const double y[4] = {box.GetYMin() - pixel, box.GetYMin() - pixel, box.GetYMax() + pixel, box.GetYMax() + pixel};
        for (int k = 0; k < 4; ++k) {
            ASSERT_EQ(calls[i + 1 + k].op, "AddVertex");
            // The recorded vertices are already placed, so the translation by -50 and 20 is added
            // to the layer coordinates. The tolerance allows for single precision on the way to
            // the canvas.
            EXPECT_NEAR(calls[i + 1 + k].args[0], x[k] - 50.0, 1e-3);
            EXPECT_NEAR(calls[i + 1 + k].args[1], y[k] + 20.0, 1e-3);
        }
    }
    EXPECT_EQ(fan, 2u);
    // Then the two selected outlines, every vertex white.
    std::size_t drawn = 0;
    for (; i < calls.size(); ++i) {
        if (calls[i].op != "DrawElements") continue;
        const std::size_t count = static_cast<std::size_t>(calls[i].args[1]);
        // Offsets 4 to 7 of each eight-number vertex are its colour channels, and all four have to
        // be 255.
        for (std::size_t k = 0; k < count; ++k, ++drawn)
            for (int channel = 0; channel < 4; ++channel) EXPECT_EQ(calls[i].args[2 + k * 8 + 4 + channel], 255.0);
    }
    EXPECT_GT(drawn, 0u);
    ops.SetColorTransform(nullptr);
}

}  // namespace
