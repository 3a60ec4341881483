/*
 * Draws triangle fans and line strips into a bitmap of one bit per pixel and checks the stored
 * bytes or the values read back. Until a test sets matrices, vertex coordinates are already pixel
 * positions. Triangles, triangle strips and colours leave the bits alone, so only fans and line
 * strips supply shapes here. The tests also cover clipping, clearing frames and resizing.
 */
#include "canvas/picking/VS_VectorizationCanvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The byte holding pixel (x, y).
std::uint8_t byteAt(VS_VectorizationCanvas& canvas, std::int32_t x, std::int32_t y) {
    BM_PixelMap<BM_Pixel1>* bitmap = canvas.GetBitmap();
    // Rows are stepped by the bitmap's own bytes per row, which may exceed the width divided by 8:
    // a 40 pixel row takes 8 bytes, not 5.
    return bitmap->GetPixelAddress(0, 0)[static_cast<std::ptrdiff_t>(y) * bitmap->GetBytesPerRow() + x / 8];
}

bool isSet(const VS_VectorizationCanvas& canvas, std::int32_t x, std::int32_t y) {
    CM_ColorRGBA c;
    canvas.ReadPixel(c, x, y);
    // A set pixel reads as (1, 1, 1, 255) and a clear or outside one as (0, 0, 0, 255), so red
    // alone decides.
    return c.r == 1;
}

void fan(VS_Canvas& canvas, std::vector<VS_Vec3> points) {
    canvas.BeginTriangleFan();
    for (const VS_Vec3& p : points) canvas.AddVertex(p);
    canvas.EndPrimitive();
}

void lineStrip(VS_Canvas& canvas, std::vector<VS_Vec3> points) {
    canvas.BeginLineStrip();
    for (const VS_Vec3& p : points) canvas.AddVertex(p);
    canvas.EndPrimitive();
}

}  // namespace

TEST(VS_VectorizationCanvas, SpansSetTheirBitsMostSignificantFirst) {
    VS_VectorizationCanvas canvas(64, 8);
    ASSERT_NE(canvas.GetBitmap(), nullptr);
    EXPECT_EQ(canvas.GetBitmap()->GetBytesPerRow(), 8);
    // Pixel 0 is the highest bit of a byte. Pixels 2 to 5 give 00111100, which is 0x3C; a span
    // whose end comes before its start gives no bits.
    EXPECT_EQ(canvas.GetSpanMask(2, 5), 0x3C);
    EXPECT_EQ(canvas.GetSpanMask(0, 7), 0xFF);
    EXPECT_EQ(canvas.GetSpanMask(7, 7), 0x01);
    EXPECT_EQ(canvas.GetSpanMask(5, 2), 0x00);
    // A thin fan whose rows 1 and 2 run from pixel 2 to pixel 5.
    fan(canvas, {{2, 1, 0}, {5, 1, 0}, {5, 3, 0}, {2, 3, 0}});
    EXPECT_EQ(byteAt(canvas, 0, 1), 0x3C);
    EXPECT_EQ(byteAt(canvas, 0, 2), 0x3C);
    EXPECT_EQ(byteAt(canvas, 0, 3), 0x00);  // the bottom row is not included
    EXPECT_EQ(byteAt(canvas, 0, 0), 0x00);

    // A long span: partial ends and whole bytes between.
    fan(canvas, {{5, 5, 0}, {30, 5, 0}, {30, 6, 0}, {5, 6, 0}});
    EXPECT_EQ(byteAt(canvas, 0, 5), 0x07);
    EXPECT_EQ(byteAt(canvas, 8, 5), 0xFF);
    EXPECT_EQ(byteAt(canvas, 16, 5), 0xFF);
    EXPECT_EQ(byteAt(canvas, 24, 5), 0xFE);
    EXPECT_TRUE(isSet(canvas, 30, 5));
    EXPECT_FALSE(isSet(canvas, 31, 5));
}

TEST(VS_VectorizationCanvas, FansCrossingTheEdgesAreClippedToTheBitmap) {
    VS_VectorizationCanvas canvas(16, 16);
    // The left part is cut at column 0, while the right edge keeps its place: column 6 is set and
    // column 7 is not.
    fan(canvas, {{-20, 2, 0}, {6, 2, 0}, {6, 6, 0}, {-20, 6, 0}});
    for (std::int32_t x = 0; x <= 6; ++x) EXPECT_TRUE(isSet(canvas, x, 3)) << x;
    EXPECT_FALSE(isSet(canvas, 7, 3));

    // Above the top row and past the bottom and right: rows 0 to 15 of columns 10 to 15.
    VS_VectorizationCanvas other(16, 16);
    fan(other, {{10, -40, 0}, {40, -40, 0}, {40, 40, 0}, {10, 40, 0}});
    for (std::int32_t y = 0; y < 16; ++y) {
        EXPECT_TRUE(isSet(other, 10, y)) << y;
        EXPECT_TRUE(isSet(other, 15, y)) << y;
        EXPECT_FALSE(isSet(other, 9, y)) << y;
    }
    // Wholly outside: nothing.
    VS_VectorizationCanvas outside(16, 16);
    // The first fan ends at -1, just short of pixel 0, and the second starts at 20, beyond the
    // last pixel 15.
    fan(outside, {{-9, -9, 0}, {-1, -9, 0}, {-1, -1, 0}});
    fan(outside, {{20, 20, 0}, {30, 20, 0}, {30, 30, 0}});
    for (std::int32_t y = 0; y < 16; ++y)
        for (std::int32_t x = 0; x < 16; ++x) EXPECT_FALSE(isSet(outside, x, y));
}

TEST(VS_VectorizationCanvas, LinesProjectionAndFrames) {
    VS_VectorizationCanvas canvas(8, 8);
    // The diagonal has slope one, so cutting off its negative part must leave exactly the pixels
    // (i, i) from (0, 0) on.
    lineStrip(canvas, {{-3, -3, 0}, {3, 3, 0}, {7, 3, 0}});
    CM_ColorRGBA c;
    canvas.ReadPixel(c, 0, 0);
    EXPECT_EQ(c, CM_ColorRGBA(1, 1, 1, 255));
    for (std::int32_t i = 0; i <= 3; ++i) EXPECT_TRUE(isSet(canvas, i, i)) << i;
    for (std::int32_t x = 3; x <= 7; ++x) EXPECT_TRUE(isSet(canvas, x, 3)) << x;
    EXPECT_FALSE(isSet(canvas, 1, 0));
    // Outside and clear pixels both read as opaque black, so ReadPixel cannot tell them apart on
    // this canvas.
    canvas.ReadPixel(c, 8, 0);
    EXPECT_EQ(c, CM_ColorRGBA(0, 0, 0, 255));
    canvas.ReadPixel(c, 1, 0);
    EXPECT_EQ(c, CM_ColorRGBA(0, 0, 0, 255));

    // Clearing frames empty the bitmap; frames that keep it do not.
    EXPECT_TRUE(canvas.BeginFrame(true, false, false));
    EXPECT_TRUE(isSet(canvas, 2, 2));
    EXPECT_TRUE(canvas.BeginFrame(true, true, false));
    EXPECT_FALSE(isSet(canvas, 2, 2));

    // Vertices go through projection and model-view straight to pixels.
    VS_Matrix4 scale;
    scale.SetScale(2, 2, 1);
    canvas.SetProjectionMatrix(scale);
    VS_Matrix4 move;
    move.SetTranslation(1, 0, 0);
    canvas.SetModelViewMatrix(move);
    // The model-view move comes first and the scale second: (0, 1) becomes (1, 1), then (2, 2).
    // The other order would end at (1, 2). Two equal points still set one pixel.
    lineStrip(canvas, {{0, 1, 0}, {0, 1, 0}});
    EXPECT_TRUE(isSet(canvas, 2, 2));
    VS_Matrix4 back;
    canvas.GetProjectionMatrix(back);
    EXPECT_EQ(back, scale);
    EXPECT_FLOAT_EQ(static_cast<float>(canvas.GetOriginDepth()), 0.0f);
}

TEST(VS_VectorizationCanvas, OtherPrimitivesAndColoursAreIgnored) {
    VS_VectorizationCanvas canvas(8, 8);
    canvas.BeginTriangles();
    canvas.AddColor(CM_ColorRGBA(9, 9, 9, 9));
    for (const VS_Vec3 p : {VS_Vec3{0, 0, 0}, VS_Vec3{7, 0, 0}, VS_Vec3{0, 7, 0}}) canvas.AddVertex(p);
    canvas.EndPrimitive();
    canvas.BeginTriangleStrip();
    for (const VS_Vec3 p : {VS_Vec3{0, 0, 0}, VS_Vec3{7, 0, 0}, VS_Vec3{0, 7, 0}, VS_Vec3{7, 7, 0}}) canvas.AddVertex(p);
    canvas.EndPrimitive();
    for (std::int32_t y = 0; y < 8; ++y)
        for (std::int32_t x = 0; x < 8; ++x) EXPECT_FALSE(isSet(canvas, x, y));
    CM_ColorRGBA background;
    canvas.GetBackgroundColor(background);
    EXPECT_EQ(background, CM_ColorRGBA(0, 0, 0, 255));
    EXPECT_FALSE(canvas.RestoreFrontBuffer());

    // A new size: a new empty bitmap.
    canvas.AddColor(CM_ColorRGBA(0, 0, 0, 0));
    fan(canvas, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}});
    EXPECT_TRUE(isSet(canvas, 3, 1));
    EXPECT_TRUE(canvas.SetSize(40, 3, 32));
    EXPECT_EQ(canvas.GetBitmap()->GetWidth(), 40);
    // Five bytes would hold 40 pixels, but a row takes 8, so row addresses must not be worked out
    // from the width.
    EXPECT_EQ(canvas.GetBitmap()->GetBytesPerRow(), 8);
    EXPECT_FALSE(isSet(canvas, 3, 1));
}
