/*
 * Renders a small drawing into a picking canvas and checks which object is found at a pixel. The
 * fixture ties canvas, projection, palettes and drawing to one vector context, and the tests add
 * strokes or text before a pass. A pass is Begin, RenderDrawing and End in that order, after which
 * PickAt answers for single pixels; Reset follows once the result has been read. Picture rows
 * count downwards while the drawing's y runs upwards, so y values are converted before a lookup.
 */
#include "tests/tools/framework/DrawingToolManagerTestSupport.h"

#include "tools/framework/DT_Picking.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/render/GR_RendererAdaptorObj.h"
#include "drawing/render/GR_SolidContourData.h"
#include "drawing/render/GR_StyledStrokeData.h"
#include "drawing/render/GR_TextLayerData.h"
#include "drawing/GR_TextNode.h"
#include "drawing/text/GR_TextLayer.h"

#include "color/CM_BaseColorObj.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "canvas/VS_TextureRegistry.h"
#include "canvas/opengl/VS_Canvas3D.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace {

constexpr std::int32_t kPickSide = 64;

// A detached vector context over a 64 x 64 canvas whose world units are its pixels, y up from
// the bottom row, drawing one vector drawing coloured from the project's default palette.
class DT_PickingPassTest : public ManagerTest {
protected:
    void SetUp() override {
        canvas = std::make_unique<VS_Canvas3D>();
        if (!canvas->MakeCurrent()) GTEST_SKIP() << "no OpenGL context";
        canvas->SetViewport(0, 0, kPickSide, kPickSide);
        GR_GraphicOps ops(GR_GetDefaultRendererAdaptor());
        ops.SetViewport(0, 0, kPickSide, kPickSide);
        VS_Matrix4 projection;
        projection.SetTranslation(-kPickSide / 2.0F, -kPickSide / 2.0F, 0.0F);
        VS_Matrix4 scale;
        scale.SetScale(2.0F / kPickSide, 2.0F / kPickSide, 1.0F);
        // The translation has to act before the scale: x = 0 goes to -32 and then to -1, x = 64 to
        // 32 and then to 1. In the other order the shift of 32 would apply in clip space and push
        // the drawing out of view.
        projection.SetProduct(projection, scale);
        ops.SetProjectionMatrix(projection);
        ops.SetPaletteList(project->GetPaletteList(), Scene().GetNumber());
        ops.SetCanvas(canvas.get());
        context.SetRenderingContext(ops);
        // The context needs the canvas itself as well as through ops: Begin returns false for a
        // context that was given none.
        context.SetCanvas(canvas.get());
        context.SetCurrentDrawing(&drawing, DT_SourceReference{});
        const CM_Palette& palette = *project->GetPaletteList()->GetPalette(0);
        // The next lines read colours 0 and 1, so at least two must exist.
        ASSERT_GE(palette.GetColorCount(), 2U);
        lineColor = palette.GetColor(1)->GetId();
        fillColor = palette.GetColor(0)->GetId();
    }
    // The registry is a singleton that outlives the test. TearDown runs before the fixture's
    // members are destroyed, so the reset happens while the canvas still exists.
    void TearDown() override { VS_TextureRegistry::Instance().Reset(); }

    GR_Layer& NewLayer() {
        auto layer = std::make_unique<GR_Layer>(&drawing);
        // The reference is taken before the unique_ptr moves into the node; the move passes on
        // ownership and leaves the layer at its address.
        GR_Layer& result = *layer;
        std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
        const UT_Node* root = drawing.GetLayerRoot();
        const auto position = static_cast<std::uint32_t>(root != nullptr ? root->GetChildCount() : 0);
        // ASSERT_TRUE would return without a value, which GoogleTest allows only in void
        // functions, so this helper uses EXPECT_TRUE.
        EXPECT_TRUE(drawing.InsertLayerNode(UT_NodePath{0, position}, node));
        return result;
    }
    void Stroke(GR_Layer& layer, std::initializer_list<GR_Point2d> points, bool filled) {
        GR_ColoredBezierPath2d path;
        for (const GR_Point2d p : points) (void)path.AddPoint(p, true);
        if (filled) path.GetSideColorRef(0) = GR_Color::CreateFromId(fillColor);
        path.SetLineStyle(GR_LineStyle(GR_LineStyle::kThinLine, lineColor, 1.0F));
        ASSERT_NE(layer.CreateStroke(path), nullptr);
    }
    // One pass over the drawing; the object at the pixel.
    GR_ManipulableObj* Pick(std::int32_t x, std::int32_t y) {
        EXPECT_TRUE(picking.Begin(context));
        picking.RenderDrawing(context);
        picking.End();
        // The lookup comes after End, when the pass is complete. The tests inspect the returned
        // object before they call Reset.
        return picking.PickAt(x, y);
    }

    std::unique_ptr<VS_Canvas3D> canvas;
    GR_VectorDrawingObj drawing;
    DT_VectorToolContext context{nullptr, nullptr, nullptr};
    DT_Picking picking;
    UT_UniqueId lineColor;
    UT_UniqueId fillColor;
};

TEST_F(DT_PickingPassTest, AThinStrokeIsPickedFromWithinFiveRingsAndAnEmptyAreaGivesNothing) {
    Stroke(NewLayer(), {{8, 32}, {56, 32}}, false);
    // The picture's rows count from the top: the stroke at y 32 lies on row 63 - 32.
    const std::int32_t row = kPickSide - 1 - 32;
    // The stroke is on row 31, so these offsets look at rows 31, 34, 36 and 26. The rows 37 and 25
    // in the next loop are one step too far, which pins the limit at exactly five on both sides.
    for (const std::int32_t dy : {0, 3, 5, -5}) {
        EXPECT_NE(dynamic_cast<GR_StyledStrokeData*>(Pick(32, row + dy)), nullptr) << dy << " pixels off the stroke";
        picking.Reset();
    }
    for (const std::int32_t dy : {6, -6, 20}) {
        EXPECT_EQ(Pick(32, row + dy), nullptr) << dy << " pixels off: beyond the five rings";
        picking.Reset();
    }
}

TEST_F(DT_PickingPassTest, AContourIsPickedAtAnInnerPixel) {
    Stroke(NewLayer(), {{8, 8}, {56, 8}, {56, 56}, {8, 56}, {8, 8}}, true);
    // The search reaches five pixels, so the outline 24 pixels away cannot answer here and the hit
    // has to come from the fill.
    auto* contour = dynamic_cast<GR_SolidContourData*>(Pick(32, 32));  // 24 pixels from every edge
    ASSERT_NE(contour, nullptr);
    EXPECT_EQ(contour->GetLayer(), drawing.GetLayerAt(0));
    picking.Reset();
}

TEST_F(DT_PickingPassTest, ATextLayerIsPickedAtAPixelOfItsText) {
    auto owned = std::make_unique<GR_TextLayer>();
    GR_TextLayer& text = *owned;
    ASSERT_TRUE(text.InsertText(u"MMMM"));
    std::unique_ptr<UT_Node> node = std::make_unique<GR_TextNode>(std::move(owned));
    ASSERT_TRUE(drawing.InsertTextNode(UT_NodePath{0, 0}, node));
    // One pass serves the whole search below, whereas Pick would render the drawing again for each
    // pixel.
    ASSERT_TRUE(picking.Begin(context));
    picking.RenderDrawing(context);
    picking.End();
    // The text's glyphs sit somewhere near the origin in the font's own size: look for them.
    int hits = 0;
    for (std::int32_t y = 1; y < kPickSide; ++y)
        for (std::int32_t x = 0; x < kPickSide; ++x)
            if (GR_ManipulableObj* picked = picking.PickAt(x, y)) {
                auto* data = dynamic_cast<GR_TextLayerData*>(picked);
                ASSERT_NE(data, nullptr);
                EXPECT_EQ(data->GetTextLayer(), &text);
                ++hits;
            }
    // The checks in the loop run only for pixels that hit something; without this line a pass that
    // drew no text would succeed.
    EXPECT_GT(hits, 0);
    picking.Reset();
}

TEST_F(DT_PickingPassTest, NothingIsPickedBeforeAPassOrWithoutACanvas) {
    DT_Picking fresh;
    EXPECT_EQ(fresh.PickAt(32, 32), nullptr);
    // This context has neither a canvas nor a drawing. Begin must report false, and a lookup after
    // the refused pass must still give null.
    DT_VectorToolContext detached(nullptr, nullptr, nullptr);
    EXPECT_FALSE(fresh.Begin(detached));
    EXPECT_EQ(fresh.PickAt(32, 32), nullptr);
}

}  // namespace
