/*
 * Checks that a renderer adaptor follows the canvas of its graphics context, and that pick
 * payloads carry plain pointers. Setting a canvas on the context also sets it on the adaptor,
 * which passes mask calls to the canvas bound at that moment. A binding object swaps the canvas
 * for a scope and then puts the previous one back. The recording canvases log the calls they get,
 * so the tests compare logs and addresses.
 */
#include "drawing/render/GR_RendererAdaptor.h"

#include "drawing/render/GR_CanvasBinding.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_SolidContourData.h"
#include "drawing/render/GR_StyledStrokeData.h"
#include "drawing/render/GR_TextLayerData.h"

#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>

namespace {

// Renders nothing, so the canvas logs hold no drawing calls.
class NullAdaptor : public GR_RendererAdaptor {
public:
    void RenderLayer(GR_GraphicOps&, GR_Layer*) override {}
    void RenderBitmap(GR_GraphicOps&, BM_KwyBitmap*) override {}
    void RenderBitmapFrame(GR_GraphicOps&, BM_KwyBitmap*, CM_ColorRGBA) override {}
    void RenderTextLayer(GR_GraphicOps&, GR_TextLayer*) override {}
};

}  // namespace

TEST(GR_RendererAdaptor, MaskBracketsGoToTheCanvasBoundAtTheCall) {
    NullAdaptor adaptor;
    GR_GraphicOps ops(&adaptor);
    RecordingCanvas first;
    RecordingCanvas second;
    adaptor.BeginMask(true);  // no canvas: nothing
    ops.SetCanvas(&first);
    EXPECT_EQ(adaptor.GetCanvas(), &first);
    // Drops anything logged while binding, so the list checked below starts with the mask calls.
    first.Clear();
    adaptor.BeginMask(true);
    adaptor.EndMaskDefinition();
    // Switches canvas between the mask calls: the adaptor does not remember where the mask began,
    // so PopMask goes to the second canvas.
    ops.SetCanvas(&second);
    second.Clear();
    adaptor.PopMask();
    adaptor.BeginObjectMask(ops);
    EXPECT_TRUE(ops.IsMaskMode());
    adaptor.EndObjectMask(ops);
    EXPECT_FALSE(ops.IsMaskMode());
    EXPECT_EQ(first.GetOps(), (std::vector<std::string>{"BeginMask", "EndMaskDefinition"}));
    EXPECT_EQ(first.GetCalls()[0].args, (std::vector<double>{1, 0, 0, 0, 0, 0, 0, 0}));
    // The object mask is a level of its own, opened and closed through the mask operations.
    EXPECT_EQ(second.GetOps(), (std::vector<std::string>{"PopMask", "BeginObjectMask", "BeginMask", "EndObjectMask",
                                                         "EndMaskDefinition", "PopMask"}));
    // The return value is not the previous canvas, which was the second one.
    EXPECT_EQ(adaptor.SetCanvas(nullptr), nullptr);
}

TEST(GR_RendererAdaptor, CanvasBindingRestoresThePreviousCanvas) {
    NullAdaptor adaptor;
    GR_GraphicOps ops(&adaptor);
    RecordingCanvas outer;
    RecordingCanvas inner;
    ops.SetCanvas(&outer);
    {
        GR_CanvasBinding binding(ops, &inner);
        EXPECT_EQ(ops.GetCanvas(), &inner);
        // Were this to take effect, inner would be saved as the previous canvas and stay bound
        // after the scope.
        binding.Bind(ops, &outer);  // already bound: nothing
        EXPECT_EQ(ops.GetCanvas(), &inner);
        EXPECT_EQ(adaptor.GetCanvas(), &inner);
    }
    EXPECT_EQ(ops.GetCanvas(), &outer);
    EXPECT_EQ(adaptor.GetCanvas(), &outer);
    GR_CanvasBinding later;
    // Null is bound like another canvas, so a null canvas does not mean the binding is idle:
    // Release still restores outer, and a second Release changes nothing.
    later.Bind(ops, nullptr);
    EXPECT_EQ(ops.GetCanvas(), nullptr);
    later.Release();
    later.Release();
    EXPECT_EQ(ops.GetCanvas(), &outer);
}

TEST(GR_RendererAdaptor, PickPayloadsAreNullByDefaultAndCopiesShareTheirObjects) {
    EXPECT_EQ(GR_StyledStrokeData().GetStroke(), nullptr);
    EXPECT_EQ(GR_StyledStrokeData().GetLayer(), nullptr);
    EXPECT_EQ(GR_SolidContourData().GetContour(), nullptr);
    EXPECT_EQ(GR_SolidContourData().GetLayer(), nullptr);
    EXPECT_EQ(GR_TextLayerData().GetTextLayer(), nullptr);

    // Addresses only: the payloads never look at what they point to.
    int storage[3] = {};
    auto* stroke = reinterpret_cast<GR_VectorStroke*>(&storage[0]);
    auto* contour = reinterpret_cast<GR_Contour*>(&storage[1]);
    auto* layer = reinterpret_cast<GR_Layer*>(&storage[2]);
    auto* text = reinterpret_cast<GR_TextLayer*>(&storage[0]);
    const GR_StyledStrokeData strokeData(stroke, layer);
    const GR_StyledStrokeData strokeCopy(strokeData);
    EXPECT_EQ(strokeCopy.GetStroke(), stroke);
    EXPECT_EQ(strokeCopy.GetLayer(), layer);
    const GR_SolidContourData contourCopy(GR_SolidContourData(contour, layer));
    EXPECT_EQ(contourCopy.GetContour(), contour);
    EXPECT_EQ(contourCopy.GetLayer(), layer);
    GR_TextLayerData textCopy;
    // Assignment has to replace the null pointer of the default payload.
    textCopy = GR_TextLayerData(text);
    EXPECT_EQ(textCopy.GetTextLayer(), text);

    // Consumers tell payloads apart by their dynamic type.
    const GR_PickableObj* picked = &strokeData;
    EXPECT_NE(dynamic_cast<const GR_StyledStrokeData*>(picked), nullptr);
    EXPECT_EQ(dynamic_cast<const GR_SolidContourData*>(picked), nullptr);
    EXPECT_NE(dynamic_cast<const GR_ManipulableObj*>(picked), nullptr);
}
