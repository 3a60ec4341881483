// Overlay shapes and fill shaders read back in pixels from both screen canvases: the default
// off-screen canvas and the OpenGL canvas.
#include "render/views/VS_OverlayShapes.h"

#include "drawing/render/GR_GraphicOps.h"

#include "bitmap/BM_KwyBitmap.h"
#include "bitmap/BM_PixelMap.h"
#include "color/CM_Color.h"
#include "canvas/VS_GradientShader.h"
#include "canvas/VS_KwyBitmapHook.h"
#include "canvas/VS_TextureRegistry.h"
#include "canvas/VS_TextureShader.h"
#include "canvas/opengl/VS_Canvas3D.h"
#include "canvas/opengl/VS_CanvasGLQt.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <utility>

namespace {

const bool kShareContextsForShapes = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

constexpr std::int32_t kSide = 32;
constexpr CM_ColorRGBA kWhite{255, 255, 255, 255};
constexpr CM_ColorRGBA kRed{255, 0, 0, 255};
constexpr CM_ColorRGBA kGreen{0, 255, 0, 255};
constexpr CM_ColorRGBA kBlue{0, 0, 255, 255};

enum class Kind { Default3D, OpenGL };

using Pixels = std::set<std::pair<int, int>>;

// A canvas of either kind over kSide x kSide pixels with a rendering context whose world
// units are the canvas's pixels, y up from the bottom row, at the given zoom around the
// canvas centre.
class ShapesGL : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        if (GetParam() == Kind::Default3D)
            m_canvas = std::make_unique<VS_Canvas3D>();
        else
            m_canvas = std::make_unique<VS_CanvasGLQt>();
        if (!m_canvas->MakeCurrent()) GTEST_SKIP() << "no OpenGL compatibility context";
        m_canvas->SetViewport(0, 0, kSide, kSide);
        m_canvas->SetBackgroundColor(kWhite);
        m_canvas->SetBlendingEnabled(false);
        m_ops.SetViewport(0, 0, kSide, kSide);
        SetZoom(1.0f);
        m_ops.SetCanvas(m_canvas.get());
    }
    void TearDown() override { VS_TextureRegistry::Instance().Reset(); }

    void SetZoom(float zoom) {
        VS_Matrix4 projection;
        projection.SetTranslation(-kSide / 2.0f, -kSide / 2.0f, 0.0f);
        VS_Matrix4 scale;
        scale.SetScale(zoom * 2.0f / kSide, zoom * 2.0f / kSide, 1.0f);
        projection.SetProduct(projection, scale);
        m_ops.SetProjectionMatrix(projection);
    }
    void Begin() { ASSERT_TRUE(m_canvas->BeginFrame(true, true, false)); }
    void End() { m_canvas->EndFrame(true); }

    [[nodiscard]] CM_ColorRGBA Pixel(int x, int y) const {
        CM_ColorRGBA out;
        m_canvas->ReadPixel(out, x, y);
        out.a = 255;
        return out;
    }
    // Every pixel that is not the background.
    [[nodiscard]] Pixels Covered() const {
        Pixels out;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                if (Pixel(x, y) != kWhite) out.insert({x, y});
        return out;
    }
    void FillRect(float x0, float y0, float x1, float y1) {
        m_canvas->BeginTriangleFan();
        m_canvas->AddColor(kBlue);
        m_canvas->AddVertex({x0, y0, 0});
        m_canvas->AddVertex({x1, y0, 0});
        m_canvas->AddVertex({x1, y1, 0});
        m_canvas->AddVertex({x0, y1, 0});
        m_canvas->EndPrimitive();
    }
    // A texture or gradient fill of the area min..max of the shader of the key, whose space
    // maps onto pixels by the scale and then the offset.
    void TextureFill(std::int32_t key, float scale, VS_Vec3 min, VS_Vec3 max, float offset = 0.0f) {
        VS_Matrix4 matrix;
        matrix.SetScale(scale, scale, 1.0f);
        matrix.Translate3(offset, offset, 0.0f);
        m_canvas->BeginTextureFill(nullptr, 0x10, key, nullptr, min, max, matrix);
        FillRect(min.x * scale + offset, min.y * scale + offset, max.x * scale + offset, max.y * scale + offset);
        m_canvas->DrawTextureFill(nullptr, 0xff, &m_ops);
    }

    std::unique_ptr<VS_CanvasGLQt> m_canvas;
    GR_GraphicOps m_ops;
};

Pixels square(int x0, int y0, int x1, int y1) {
    Pixels out;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) out.insert({x, y});
    return out;
}

TEST_P(ShapesGL, RotatedHandleIsTheSquareAroundThePointOrItsDiamond) {
    Begin();
    VS_DrawRotatedHandle(m_ops, VS_Vec3{16.5f, 16.5f, 0}, 0.0, kBlue, kRed, 7);
    const Pixels upright = Covered();
    End();
    // The reference: the same square drawn straight in screen pixels.
    Begin();
    m_ops.SetModelMatrix(m_ops.GetScreenToWorldMatrix());
    const VS_Vec3 s = m_ops.WorldToScreen3d(VS_Vec3{16.5f, 16.5f, 0});
    VS_DrawRect(m_ops, *m_canvas, UT_DoubleRect(s.x - 3.5, s.y - 3.5, s.x + 3.5, s.y + 3.5), true, kRed, true, kBlue, 1);
    m_ops.SetModelMatrix(VS_Matrix4::MakeIdentity());
    EXPECT_EQ(Covered(), upright);
    End();
    // It holds the 7 x 7 pixels around the point, with at most the outline's row and column
    // beyond them.
    const Pixels inner = square(13, 13, 19, 19);
    for (const auto& p : inner) EXPECT_TRUE(upright.contains(p)) << p.first << "," << p.second;
    for (const auto& p : upright) EXPECT_TRUE(square(12, 12, 20, 20).contains(p)) << p.first << "," << p.second;
    EXPECT_EQ(Pixel(16, 16), kRed);

    Begin();
    VS_DrawRotatedHandle(m_ops, VS_Vec3{16.5f, 16.5f, 0}, 45.0, kBlue, kRed, 7);
    const Pixels diamond = Covered();
    End();
    // Tips 7 / sqrt 2 = 4.9 pixels out along the axes; the square's corners left out.
    for (const auto& p : {std::pair{20, 16}, std::pair{12, 16}, std::pair{16, 20}, std::pair{16, 12}})
        EXPECT_TRUE(diamond.contains(p)) << p.first << "," << p.second;
    for (const auto& p : {std::pair{13, 13}, std::pair{19, 19}, std::pair{13, 19}, std::pair{19, 13}})
        EXPECT_FALSE(diamond.contains(p)) << p.first << "," << p.second;
    for (const auto& [x, y] : diamond) EXPECT_LE(std::abs(x - 16) + std::abs(y - 16), 6) << x << "," << y;
}

TEST_P(ShapesGL, HandlesKeepTheirPixelsAtEveryZoom) {
    std::size_t first = 0;
    for (const float zoom : {1.0f, 3.0f, 0.5f}) {
        SetZoom(zoom);
        Begin();
        // The world point that lands on (16.3, 16.4) at this zoom: off the pixel centres, so
        // that no edge passes through a sample.
        const VS_Vec3 point = m_ops.ScreenToWorld3d(VS_Vec3{16.3f, kSide - 16.4f, 0});
        VS_DrawSquareHandle(m_ops, point, kBlue, kRed, 8);
        const Pixels octagon = Covered();
        End();
        if (first == 0) first = octagon.size();
        EXPECT_EQ(octagon.size(), first) << zoom;
        // All of it within the circle of radius 4 (and the outline's pixel) around the point.
        for (const auto& [x, y] : octagon) EXPECT_LE(std::hypot(x + 0.5 - 16.3, y + 0.5 - 16.4), 5.0) << zoom;
        EXPECT_TRUE(octagon.contains({19, 16}));
        EXPECT_TRUE(octagon.contains({13, 16}));
    }
    EXPECT_GT(first, 30U);
}

TEST_P(ShapesGL, TexturesTileTheFillAndShowChangedPixels) {
    // 16 x 16 pixels: left half red, right half green; one tile covers 16 pixels.
    BM_KwyBitmap bitmap(std::make_unique<BM_PixelMap<BM_PixelRgba32>>(16, 16));
    auto* map = static_cast<BM_PixelMap<BM_PixelRgba32>*>(bitmap.GetPixelMap());
    const auto paint = [map](CM_ColorRGBA left, CM_ColorRGBA right) {
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const CM_ColorRGBA c = x < 8 ? left : right;
                const std::uint8_t bytes[4] = {c.r, c.g, c.b, c.a};
                map->SetPixelBytes(x, y, bytes);
            }
    };
    paint(kRed, kGreen);
    auto hook = std::make_unique<VS_KwyBitmapHook>();
    const std::int32_t key = hook->GetKey();
    bitmap.SetHook(std::move(hook));
    auto* shader = new VS_TextureShader(map);
    VS_TextureRegistry::Instance().Insert(key, VS_ShaderRef(shader), 0.0f);

    Begin();
    TextureFill(key, 16.0f, {0.25f, 0.25f, 0}, {1.75f, 1.75f, 0});
    // Cells -1 to 1 of 16 pixels each: cell 0 covers pixels 0 to 15, cell 1 pixels 16 to 31.
    for (const int y : {6, 20}) {
        EXPECT_EQ(Pixel(5, y), kRed) << y;
        EXPECT_EQ(Pixel(10, y), kGreen) << y;
        EXPECT_EQ(Pixel(20, y), kRed) << y;
        EXPECT_EQ(Pixel(26, y), kGreen) << y;
    }
    EXPECT_EQ(Pixel(2, 16), kWhite);  // outside the fill
    End();

    paint(kBlue, kBlue);
    bitmap.NotifyChanged();
    EXPECT_TRUE(shader->IsUnloaded());
    shader->SetTiled(false);
    Begin();
    TextureFill(key, 16.0f, {0.25f, 0.25f, 0}, {1.75f, 1.75f, 0});
    EXPECT_EQ(Pixel(10, 10), kBlue);  // cell (0, 0), the new picture
    EXPECT_EQ(Pixel(20, 20), kWhite);  // no other cell
    EXPECT_EQ(Pixel(26, 10), kWhite);
    End();
}

TEST_P(ShapesGL, LinearGradientFollowsTheColourModelAlongItsAxis) {
    const UT_UniqueId version = UT_UniqueId::New();
    CM_Color color(version, u"ramp", CM_Color::kLinear, UT_UniqueId::New(), false);
    color.AddGradientStop(version, CM_GradientData(0.0, CM_ColorRGBA(250, 10, 0, 255)));
    color.AddGradientStop(version, CM_GradientData(1.0, CM_ColorRGBA(0, 100, 200, 255)));
    // The area lies inside x 0.25 to 0.75: the strip still runs from 0 to 1, clipped.
    Begin();
    TextureFill(color.GetRenderKey(), kSide, {0.25f, 0.0f, 0}, {0.75f, 1.0f, 0});
    EXPECT_EQ(Pixel(4, 16), kWhite);
    EXPECT_EQ(Pixel(28, 16), kWhite);
    for (int x = 8; x < 24; ++x) {
        const CM_ColorRGBA expected = color.GetColorAt(version, (x + 0.5) / kSide);
        const CM_ColorRGBA actual = Pixel(x, 16);
        EXPECT_LE(std::abs(int(actual.r) - int(expected.r)), 1) << x;
        EXPECT_LE(std::abs(int(actual.g) - int(expected.g)), 1) << x;
        EXPECT_LE(std::abs(int(actual.b) - int(expected.b)), 1) << x;
    }
    End();

    // Radial: a ring from the centre shading from the first stop to the second.
    color.SetGradientType(CM_Color::kRadial);
    Begin();
    TextureFill(color.GetRenderKey(), kSide / 2.0f, {-1, -1, 0}, {1, 1, 0}, kSide / 2.0f);
    const CM_ColorRGBA centre = Pixel(16, 16);
    EXPECT_LE(std::abs(int(centre.r) - 250), 16);
    EXPECT_EQ(Pixel(1, 1), CM_ColorRGBA(0, 100, 200, 255));  // beyond the last stop
    End();
}

TEST_P(ShapesGL, RadialGradientKeepsItsPaceWhenTheFillEndsInsideItsLastStop) {
    // One gradient unit spans 300 pixels and the fill, centred on the bottom-left corner,
    // reaches only about 45 of them: the rings end well inside the span to the last stop.
    const UT_UniqueId version = UT_UniqueId::New();
    CM_Color color(version, u"glow", CM_Color::kRadial, UT_UniqueId::New(), false);
    color.AddGradientStop(version, CM_GradientData(0.0, CM_ColorRGBA(250, 10, 0, 255)));
    color.AddGradientStop(version, CM_GradientData(1.0, CM_ColorRGBA(0, 100, 200, 255)));
    constexpr float kRadius = 300.0f;
    Begin();
    TextureFill(color.GetRenderKey(), kRadius, {0, 0, 0}, {kSide / kRadius, kSide / kRadius, 0});
    const std::pair<int, int> samples[] = {{0, 0}, {8, 0}, {16, 0}, {31, 0}, {0, 20}, {12, 12}, {22, 22}, {31, 31}};
    for (const auto& [x, y] : samples) {
        const double radius = std::hypot(x + 0.5, y + 0.5) / kRadius;
        const CM_ColorRGBA expected = color.GetColorAt(version, radius);
        const CM_ColorRGBA actual = Pixel(x, y);
        EXPECT_LE(std::abs(int(actual.r) - int(expected.r)), 1) << x << ", " << y;
        EXPECT_LE(std::abs(int(actual.g) - int(expected.g)), 1) << x << ", " << y;
        EXPECT_LE(std::abs(int(actual.b) - int(expected.b)), 1) << x << ", " << y;
    }
    End();
}

INSTANTIATE_TEST_SUITE_P(BothCanvases, ShapesGL, ::testing::Values(Kind::Default3D, Kind::OpenGL),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             return info.param == Kind::Default3D ? std::string("Default3D") : std::string("OpenGL");
                         });

}  // namespace
