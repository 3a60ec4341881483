#include "drawing/render/GR_TextLayerRenderer.h"

#include "drawing/GR_Layer.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_PickingColorTransform.h"
#include "drawing/render/GR_RendererAdaptorObj.h"
#include "drawing/render/GR_TextLayerData.h"
#include "drawing/text/FontManagerWrap.h"
#include "drawing/text/GR_TextLayer.h"
#include "render/canvas/VS_CanvasObj.h"
#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TextLayerRendererTest : public ::testing::Test {
protected:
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

    void SetPixelsPerUnit(float pixels) {
        VS_Matrix4 projection;
        projection.SetScale(pixels / 100.0f, pixels / 100.0f, 1.0f);
        ops.SetProjectionMatrix(projection);
    }
    [[nodiscard]] int Draws() const {
        int count = 0;
        for (const auto& call : canvas.GetCalls()) count += call.op == "DrawArrays" || call.op == "DrawElements";
        return count;
    }

    RecordingCanvas canvas;
    GR_GraphicOps ops;
    GR_TextLayer text;
};

TEST_F(TextLayerRendererTest, OneDisplayObjectPerLevelOfDetailUntilTheTextChanges) {
    GR_TextLayerRenderer::RenderText(ops, text);
    EXPECT_GT(Draws(), 0);
    ASSERT_EQ(text.GetDisplayCache().size(), 1u);
    const VS_CanvasObj* first = text.GetDisplayCache().begin()->second.Get();
    SetPixelsPerUnit(8.0f);
    GR_TextLayerRenderer::RenderText(ops, text);
    ASSERT_EQ(text.GetDisplayCache().size(), 2u);
    SetPixelsPerUnit(1.0f);
    GR_TextLayerRenderer::RenderText(ops, text);
    ASSERT_EQ(text.GetDisplayCache().size(), 2u);
    EXPECT_EQ(text.GetDisplayCache().at(GR_LayerRenderer::LodKey(ops)).Get(), first);

    const GR_VectorDrawingObj* drawing = text.GetDrawing();
    ASSERT_TRUE(text.InsertChar(u'x'));
    EXPECT_TRUE(text.GetDisplayCache().empty());
    EXPECT_NE(text.GetDrawing(), drawing);
    EXPECT_GT(text.GetDrawing()->GetLayerAt(0)->GetStrokeCount(), 0);
}

TEST_F(TextLayerRendererTest, AnEmptyTextDrawsNothing) {
    GR_TextLayer empty;
    canvas.Clear();
    GR_TextLayerRenderer::RenderText(ops, empty);
    EXPECT_EQ(Draws(), 0);
    ASSERT_NE(empty.GetDrawing(), nullptr);
    EXPECT_EQ(empty.GetDrawing()->GetLayerAt(0)->GetStrokeCount(), 0);
}

TEST_F(TextLayerRendererTest, EveryPartPickingDrawRegistersItsOwnTextPickable) {
    GR_PickingColorTransform pick;
    pick.SetCurrentColor({9, 9, 9, 255});
    ops.SetColorTransform(&pick);
    ops.SetPickingMode(GR_GraphicOps::kPickParts);
    GR_TextLayerRenderer::RenderText(ops, text);
    GR_TextLayerRenderer::RenderText(ops, text);
    EXPECT_EQ(pick.GetPickableCount(), 2u);
    ops.SetColorTransform(nullptr);
    ops.SetPickingMode(GR_GraphicOps::kPickNone);
}

TEST_F(TextLayerRendererTest, TheDefaultAdaptorDrawsTextThroughTheTextRenderer) {
    canvas.Clear();
    GR_GetDefaultRendererAdaptor()->RenderTextLayer(ops, &text);
    EXPECT_GT(Draws(), 0);
    EXPECT_EQ(text.GetDisplayCache().size(), 1u);
}

}  // namespace
