#include "canvas/VS_Canvas.h"

#include "canvas/VS_RenderContext.h"
#include "canvas/VS_TextureRegistry.h"
#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

class MaskModeContext : public VS_RenderContext {
public:
    VS_Canvas* GetCanvas() const override { return nullptr; }
    void SetMaskMode(bool on) override { maskMode = on; }
    bool maskMode = false;
};

}  // namespace

TEST(VS_Canvas, MaskLevelsOwnOneStencilBitEach) {
    RecordingCanvas canvas;
    struct Step {
        const char* name;
        void (*apply)(RecordingCanvas&);
        std::uint32_t write;
        std::uint32_t reference;
    };
    const Step steps[] = {
        {"shown level", [](RecordingCanvas& c) { c.BeginMask(false, nullptr, {}, {}); }, 0b001, 0b000},
        {"active", [](RecordingCanvas& c) { c.EndMaskDefinition(); }, 0b000, 0b001},
        {"second shown", [](RecordingCanvas& c) { c.BeginMask(false, nullptr, {}, {}); }, 0b010, 0b001},
        // A mask-only level writes only its own bit and the shown levels above it.
        {"mask only", [](RecordingCanvas& c) { c.BeginMask(true, nullptr, {}, {}); }, 0b100, 0b001},
        {"shown above", [](RecordingCanvas& c) { c.BeginMask(false, nullptr, {}, {}); }, 0b1100, 0b001},
        {"pop", [](RecordingCanvas& c) { c.PopMask(); }, 0b100, 0b001},
        {"pop again", [](RecordingCanvas& c) { c.PopMask(); }, 0b010, 0b001},
    };
    for (const Step& s : steps) {
        s.apply(canvas);
        EXPECT_EQ(canvas.GetMaskWriteBits(), s.write) << s.name;
        EXPECT_EQ(canvas.GetMaskReferenceBits(), s.reference) << s.name;
        EXPECT_EQ(canvas.GetMaskCompareBits(), s.write | s.reference) << s.name;
    }
}

TEST(VS_Canvas, NestedClipsPassOnlyWhereBothShapesWereDrawn) {
    RecordingCanvas canvas;
    // Four pixels: in shape A only, in B only, in both, in neither.
    std::uint32_t aOnly = 0;
    std::uint32_t bOnly = 0;
    std::uint32_t both = 0;
    std::uint32_t none = 0;
    canvas.BeginClip(true);
    EXPECT_EQ(canvas.GetMaskWriteBits(), 1U);
    EXPECT_TRUE(canvas.StencilFragment(aOnly));
    EXPECT_TRUE(canvas.StencilFragment(both));
    EXPECT_FALSE(canvas.StencilFragment(both));  // a pixel is marked once per level
    canvas.EndClipDefinition();
    canvas.BeginClip(true);
    EXPECT_EQ(canvas.GetMaskWriteBits(), 2U);
    EXPECT_EQ(canvas.GetMaskReferenceBits(), 1U);
    // B is drawn over bOnly and both: only the pixel inside A takes the mark.
    EXPECT_FALSE(canvas.StencilFragment(bOnly));
    EXPECT_TRUE(canvas.StencilFragment(both));
    canvas.EndClipDefinition();
    EXPECT_EQ(canvas.GetMaskReferenceBits(), 3U);
    for (std::uint32_t* pixel : {&aOnly, &bOnly, &both, &none}) {
        std::uint32_t copy = *pixel;
        EXPECT_EQ(canvas.StencilFragment(copy), pixel == &both);
    }
    EXPECT_EQ(canvas.GetRenderStateDepth(), 2U);
    canvas.EndClip();
    canvas.EndClip();
    EXPECT_TRUE(canvas.GetMaskStack().empty());
    EXPECT_EQ(canvas.GetRenderStateDepth(), 0U);
}

TEST(VS_Canvas, ScreenPointsAreTwoFansPerVisiblePoint) {
    RecordingCanvas canvas;
    canvas.SetViewport(0, 0, 100, 50);
    struct Case {
        float size;
        std::vector<VS_Vec3> points;
        std::size_t drawn;  // points drawn
        bool innerHasArea;
    };
    // Identity matrices: a point's depth is its z.
    const std::vector<Case> cases = {
        {4.0f, {{0, 0, 0}}, 1, true},
        {2.0f, {{0.5f, 0.5f, 0}}, 1, false},
        {4.0f, {{0, 0, -1}, {0, 0, 1}, {0, 0, 0.5f}, {0, 0, 1.5f}}, 1, true},
    };
    const std::vector<CM_ColorRGBA> colors = {{1, 1, 1, 255}, {2, 2, 2, 255}, {3, 3, 3, 255},
                                              {4, 4, 4, 255}, {5, 5, 5, 255}, {6, 6, 6, 255},
                                              {7, 7, 7, 255}, {8, 8, 8, 255}};
    for (const Case& c : cases) {
        canvas.Clear();
        canvas.logDraws = true;
        canvas.SetPointSizeRecordable(c.size);
        canvas.DrawScreenPoints(static_cast<std::int32_t>(c.points.size()), c.points.data(), colors.data());
        const auto fans = CallsNamed(canvas, "DrawArrays");
        ASSERT_EQ(fans.size(), 2 * c.drawn) << c.size;
        for (std::size_t i = 0; i < fans.size(); ++i) {
            const auto& args = fans[i].args;
            EXPECT_EQ(args[0], VS_CanvasObjBuilder::kTriangleFan);
            EXPECT_EQ(args[1], 4.0);
            EXPECT_EQ(args[2], i % 2 == 0 ? 0.0 : 4.0);
            // The colours of the drawn points are the first ones of the list: skipped points
            // take none.
            EXPECT_EQ(args[4 + 3], i % 2 == 0 ? 1.0 : 2.0);
        }
        const auto& outer = fans[0].args;
        const auto& inner = fans[1].args;
        // Outer half width: size / width in device units.
        EXPECT_NEAR(outer[4 + 7] - outer[4], 2.0 * c.size / 100.0, 1e-6);
        const double innerWidth = inner[4 + 7] - inner[4];
        if (c.innerHasArea)
            EXPECT_NEAR(innerWidth, 2.0 * (c.size - 2.0) / 100.0, 1e-6);
        else
            EXPECT_EQ(innerWidth, 0.0);  // only the outer colour shows
        // The matrices come back.
        const auto loads = CallsNamed(canvas, "LoadModelViewMatrix");
        ASSERT_EQ(loads.size(), 2U);
        const VS_Matrix4 identity = VS_Matrix4::MakeIdentity();
        EXPECT_EQ(loads.back().args, std::vector<double>(identity.Data(), identity.Data() + 16));
    }
    // A point where w is 0 is skipped without a division.
    VS_Matrix4 projection = VS_Matrix4::MakeIdentity();
    projection.Data()[15] = 0.0f;
    canvas.SetProjectionMatrix(projection);
    canvas.Clear();
    const VS_Vec3 origin{};
    canvas.DrawScreenPoints(1, &origin, colors.data());
    EXPECT_EQ(canvas.Count("DrawArrays"), 0U);
}

TEST(VS_Canvas, TextureFillWithoutKeyOrFlagKeepsOnlyTheColour) {
    RecordingCanvas canvas;
    canvas.logDraws = true;
    const CM_ColorRGBA blue{0, 0, 255, 255};
    const VS_Matrix4 identity = VS_Matrix4::MakeIdentity();
    struct Case {
        std::int32_t key;
        std::int32_t flags;
    };
    for (const Case c : {Case{0, 0x10}, Case{5, 0x01}}) {
        canvas.Clear();
        canvas.BeginTextureFill(nullptr, c.flags, c.key, &blue, {}, {1, 1, 0}, identity);
        EXPECT_EQ(canvas.GetTextureFillKey(), 0);
        EXPECT_EQ(canvas.GetFillColor(), blue);
        EXPECT_EQ(canvas.GetRenderStateDepth(), 0U);
        EXPECT_TRUE(canvas.GetMaskStack().empty());
        canvas.DrawTextureFill(nullptr, c.flags, nullptr);
        EXPECT_EQ(canvas.GetOps(), (std::vector<std::string>{"BeginTextureFill", "DrawTextureFill"})) << c.key;
    }
    // With a key and flag 0x10 the fill opens a mask-only level and saves the state; the
    // colour turns opaque black. DrawTextureFill closes both.
    const std::int32_t key = VS_TextureRegistry::Instance().NewKey();
    canvas.BeginTextureFill(nullptr, 0x11, key, &blue, {}, {1, 1, 0}, identity);
    EXPECT_EQ(canvas.GetTextureFillKey(), key);
    EXPECT_EQ(canvas.GetFillColor(), CM_ColorRGBA(0, 0, 0, 255));
    EXPECT_EQ(canvas.GetMaskStack(), std::vector<std::int32_t>{VS_Canvas::kMaskDefineOnly});
    EXPECT_EQ(canvas.GetRenderStateDepth(), 1U);
    canvas.DrawTextureFill(nullptr, 0x11, nullptr);
    EXPECT_TRUE(canvas.GetMaskStack().empty());
    EXPECT_EQ(canvas.GetRenderStateDepth(), 0U);
}

TEST(VS_Canvas, LogicOperationCodes) {
    RecordingCanvas canvas;
    struct Step {
        std::int32_t code;
        bool enabled;
        std::int32_t operation;
    };
    const Step steps[] = {{VS_Canvas::kLogicXor, true, 12}, {1, false, 12}, {16, true, 12}, {5, true, 5},
                          {1, false, 5}, {99, true, 5}};
    for (const Step& s : steps) {
        canvas.SetLogicOp(s.code);
        EXPECT_EQ(canvas.logicOpEnabled, s.enabled) << s.code;
        EXPECT_EQ(canvas.logicOp, s.operation) << s.code;
    }
}

TEST(VS_Canvas, ObjectMaskSetsTheContextFlagAroundAShownLevel) {
    RecordingCanvas canvas;
    MaskModeContext context;
    canvas.BeginObjectMask(context, 0);
    EXPECT_TRUE(context.maskMode);
    EXPECT_EQ(canvas.GetMaskStack(), std::vector<std::int32_t>{VS_Canvas::kMaskDefineShown});
    canvas.EndObjectMask(context, 0, 0);
    EXPECT_FALSE(context.maskMode);
    EXPECT_TRUE(canvas.GetMaskStack().empty());
}

TEST(VS_Canvas, BaseQueriesAndFlags) {
    RecordingCanvas canvas;
    EXPECT_FALSE(canvas.UsesObjectPath());
    EXPECT_EQ(canvas.GetDepthFunc(), VS_CanvasObjBuilder::kDepthNever);
    EXPECT_TRUE(canvas.IsBlendingEnabled());
    EXPECT_FALSE(canvas.IsAntialiasingEnabled());
    EXPECT_EQ(canvas.GetPointSize(), 1.0f);
    CM_ColorRGBA background{9, 9, 9, 9};
    canvas.GetBackgroundColor(background);
    EXPECT_EQ(background, CM_ColorRGBA(0, 0, 0, 255));
    CM_ColorRGBA pixel{9, 9, 9, 9};
    canvas.ReadPixel(pixel, 0, 0);
    EXPECT_EQ(pixel, CM_ColorRGBA(0, 0, 0, 0));
    EXPECT_FALSE(canvas.BeginFrame(true, true, false));
    EXPECT_FALSE(canvas.RestoreFrontBuffer());
    EXPECT_FALSE(canvas.SetSize(10, 10, 32));
    EXPECT_TRUE(canvas.AttachDevice(nullptr));
    // A full state push restores the flags it saved.
    canvas.PushState();
    canvas.SetBlending(false);
    canvas.SetAntialiasingRecordable(true);
    canvas.PopState();
    EXPECT_TRUE(canvas.IsBlendingEnabled());
    EXPECT_FALSE(canvas.IsAntialiasingEnabled());
}
