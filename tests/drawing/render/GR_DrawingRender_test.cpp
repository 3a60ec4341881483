// Drawings render through the context they are handed: its renderer adaptor and its mappings.
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_ImageRenderer.h"
#include "drawing/render/GR_RendererAdaptor.h"

#include "drawing/GR_BitmapDrawingObj.h"
#include "drawing/GR_DrawingRenderBridge.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_TextNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/text/GR_TextLayer.h"

#include "bitmap/BM_KwyBitmap.h"
#include "bitmap/BM_PixelMap.h"
#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Logs what reaches it, then draws bitmaps with the image renderer into the bound canvas.
class LoggingAdaptor : public GR_RendererAdaptor {
public:
    // The object is kept as an untyped address because the tests just compare identity. Calls that
    // carry no colour leave rgba at its default.
    struct Entry {
        std::string op;
        const void* object = nullptr;
        CM_ColorRGBA rgba{};
    };

    void RenderLayer(GR_GraphicOps&, GR_Layer* layer) override { log.push_back({"Layer", layer}); }
    void RenderBitmap(GR_GraphicOps& ops, BM_KwyBitmap* bitmap) override {
        log.push_back({"Bitmap", bitmap});
        renderer.Render(ops, bitmap);
    }
    // The colour arrives already unpacked and is logged before drawing, so a test can compare it
    // with the one it packed.
    void RenderBitmapFrame(GR_GraphicOps& ops, BM_KwyBitmap* bitmap, CM_ColorRGBA rgba) override {
        log.push_back({"BitmapFrame", bitmap, rgba});
        renderer.RenderFrame(ops, bitmap, rgba);
    }
    void RenderTextLayer(GR_GraphicOps&, GR_TextLayer* layer) override { log.push_back({"Text", layer}); }

    std::vector<Entry> log;
    GR_ImageRenderer renderer;
};

std::unique_ptr<GR_BitmapDrawingObj> bitmapDrawing(std::int32_t width, std::int32_t height) {
    return GR_BitmapDrawingObj::GR_BitmapDrawingObjFromBitmap(
        std::make_unique<BM_KwyBitmap>(std::make_unique<BM_PixelMap<BM_PixelBgra32>>(width, height)));
}

// Keeps the AddVertex points in call order, so front() and back() are the first and last corners
// drawn.
std::vector<VS_Vec3> vertices(const RecordingCanvas& canvas) {
    std::vector<VS_Vec3> out;
    for (const auto& call : canvas.GetCalls())
        if (call.op == "AddVertex")
            out.push_back(
                {static_cast<float>(call.args[0]), static_cast<float>(call.args[1]), static_cast<float>(call.args[2])});
    return out;
}

// Members are built in declaration order: the adaptor exists before ops takes its address, and the
// constructor body runs once the canvas is ready to be bound.
struct Fixture {
    LoggingAdaptor adaptor;
    GR_GraphicOps ops{&adaptor};
    RecordingCanvas canvas;

    Fixture() {
        ops.SetCanvas(&canvas);
        // Picking draws plain quads, so the canvas log shows the rectangle without a texture.
        ops.SetPickingMode(GR_GraphicOps::kPickElements);
        // Binding a canvas sends it matrices at once, so the log is emptied to start a test from
        // zero calls.
        canvas.Clear();
    }
};

}  // namespace

TEST(GR_DrawingRender, BitmapDrawingDrawsItsImageThroughTheAdaptor) {
    Fixture f;
    auto drawing = bitmapDrawing(200, 100);
    const GR_DrawingObj& base = *drawing;
    base.Render(f.ops);
    ASSERT_EQ(f.adaptor.log.size(), 1u);
    EXPECT_EQ(f.adaptor.log[0].op, "Bitmap");
    EXPECT_EQ(f.adaptor.log[0].object, drawing->GetBitmap());
    const auto v = vertices(f.canvas);
    ASSERT_EQ(v.size(), 4u);
    // The width is stretched to 5000 units and the height keeps the ratio: 200 x 100 pixels give
    // 25 units per pixel, so 5000 x 2500 centred on the origin.
    EXPECT_EQ(v.front(), (VS_Vec3{-2500, -1250, 0}));
    EXPECT_EQ(v.back(), (VS_Vec3{2500, 1250, 0}));
}

TEST(GR_DrawingRender, BitmapDrawingDrawsItsFrameInTheGivenColour) {
    Fixture f;
    auto drawing = bitmapDrawing(100, 200);
    const CM_ColorRGBA red(255, 0, 0, 128);
    // The colour travels packed with red in the low byte, here 0x800000ff, and must reach the
    // adaptor as the same four channels.
    drawing->RenderDirect(f.ops, GR_PackRgba(red));
    ASSERT_EQ(f.adaptor.log.size(), 1u);
    EXPECT_EQ(f.adaptor.log[0].op, "BitmapFrame");
    EXPECT_EQ(f.adaptor.log[0].object, drawing->GetBitmap());
    EXPECT_EQ(f.adaptor.log[0].rgba, red);
    EXPECT_EQ(f.canvas.Count("BeginLineStrip"), 1u);
    const auto v = vertices(f.canvas);
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(v.front(), v.back());
}

TEST(GR_DrawingRender, NothingIsDrawnWithoutABitmapOrWithoutAnAdaptor) {
    Fixture f;
    GR_BitmapDrawingObj empty;
    // A drawing without a bitmap must return before it reaches the adaptor, in both ways of
    // rendering.
    empty.Render(f.ops);
    empty.RenderDirect(f.ops, 0xffffffffu);
    EXPECT_TRUE(f.adaptor.log.empty());

    GR_GraphicOps bare;
    bare.SetCanvas(&f.canvas);
    // Binding logged the matrices of `bare`; without this the final emptiness check would fail on
    // them.
    f.canvas.Clear();
    auto drawing = bitmapDrawing(10, 10);
    drawing->Render(bare);
    drawing->RenderDirect(bare, 0xffffffffu);
    EXPECT_TRUE(f.canvas.GetCalls().empty());
}

TEST(GR_DrawingRender, BitmapScreenBoxFollowsTheWorldToScreenMappingOnly) {
    Fixture f;
    f.ops.SetViewport(0, 0, 400, 200);
    VS_Matrix4 projection;
    // World x 2500 becomes device 0.5 and, in a viewport 400 wide, screen x 300.
    projection.SetScale(1.0f / 5000, 1.0f / 2500, 1);
    f.ops.SetProjectionMatrix(projection);
    auto drawing = bitmapDrawing(200, 100);
    // Taken while the model matrix is still the identity, so it serves as the reference for the
    // box asked for later under a moved model.
    const GR_BoundingBox expected = f.ops.WorldBoxToScreenBox(drawing->GetBoundingBox());
    ASSERT_FALSE(expected.IsEmpty());
    // Guards the test itself: if the mapping left the box unchanged, the comparisons below could
    // pass without any mapping.
    EXPECT_NE(expected.GetMin(), drawing->GetBoundingBox().GetMin());

    VS_Matrix4 model;
    model.SetTranslation(1000, 0, 0);  // moves the drawing, not its screen box
    f.ops.SetModelMatrix(model);
    const GR_BoundingBox box = drawing->GetScreenBoundingBox(f.ops);
    EXPECT_EQ(box.GetMin(), expected.GetMin());
    EXPECT_EQ(box.GetMax(), expected.GetMax());
    EXPECT_TRUE(GR_BitmapDrawingObj().GetScreenBoundingBox(f.ops).IsEmpty());
}

TEST(GR_DrawingRender, VectorDrawingHandsLayersThenTextLayersInTreeOrder) {
    Fixture f;
    GR_VectorDrawingObj drawing;
    std::vector<const void*> layers;
    for (std::uint32_t i = 0; i < 2; ++i) {
        auto layer = std::make_unique<GR_Layer>(&drawing);
        // The address is noted before the move, after which `layer` is null.
        layers.push_back(layer.get());
        std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
        ASSERT_TRUE(drawing.InsertLayerNode(UT_NodePath{0, i}, node));
    }
    auto text = std::make_unique<GR_TextLayer>();
    const void* textLayer = text.get();
    std::unique_ptr<UT_Node> textNode = std::make_unique<GR_TextNode>(std::move(text));
    ASSERT_TRUE(drawing.InsertTextNode(UT_NodePath{0, 0}, textNode));

    // Returns the calls since the last look and empties the log, so each expectation covers one
    // render.
    auto seen = [&] {
        std::vector<std::pair<std::string, const void*>> out;
        for (const auto& entry : f.adaptor.log) out.emplace_back(entry.op, entry.object);
        f.adaptor.log.clear();
        return out;
    };
    const GR_DrawingObj& base = drawing;
    base.Render(f.ops);
    EXPECT_EQ(seen(), (std::vector<std::pair<std::string, const void*>>{
                          {"Layer", layers[0]}, {"Layer", layers[1]}, {"Text", textLayer}}));
    // With this flag the layers arrive in the reverse of the default order; the text layer still
    // comes last.
    f.ops.SetSceneRenderFlag(GR_VectorDrawingObj::kTreeOrderRenderFlag, true);
    base.Render(f.ops);
    EXPECT_EQ(seen(), (std::vector<std::pair<std::string, const void*>>{
                          {"Layer", layers[1]}, {"Layer", layers[0]}, {"Text", textLayer}}));
    // Drawing directly in one colour passes none of the layers on: the adaptor sees no call.
    drawing.RenderDirect(f.ops, 0xff0000ffu);
    EXPECT_TRUE(seen().empty());
}

TEST(GR_DrawingRender, PackedColoursKeepRedInTheLowByte) {
    // Checked at compile time, which also requires both functions to stay constexpr. Channel 1
    // lands in bits 0 to 7 and alpha 4 in bits 24 to 31.
    static_assert(GR_PackRgba(CM_ColorRGBA(1, 2, 3, 4)) == 0x04030201u);
    static_assert(GR_UnpackRgba(0x04030201u) == CM_ColorRGBA(1, 2, 3, 4));
    EXPECT_NE(GR_DrawingRenderBridge::Get(), nullptr);
}
