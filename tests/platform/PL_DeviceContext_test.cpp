/*
 * Draws through a device context into an in-memory image and reads single pixels back. Colours go
 * in with red in the low byte and come out as QRgb with blue there, so a mixed-up byte order shows
 * as a wrong colour. Many cases probe the coordinate range, whose last drawable value is 16383
 * once the origin has been added. The others cover the pen, clipping, draw modes and a context
 * that has no painter.
 */
#include "platform/PL_DeviceContext.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <vector>

namespace {

constexpr std::uint32_t kRed = 0x0000FF;        // red in the low byte
constexpr std::uint32_t kGreenish = 0xAA00FF00;  // the top byte is ignored
constexpr QRgb kWhite = 0xFFFFFFFF;

// A picture one row wider than the coordinate range reaches, and a context drawing on it.
class Canvas {
public:
    // The default width reaches past column 16383 on purpose. In a picture ending there, the image
    // edge would hide a missing range check.
    explicit Canvas(int width = 16400, int height = 4) : m_image(width, height, QImage::Format_ARGB32) {
        m_image.fill(kWhite);
        m_painter.begin(&m_image);
        m_context.SetPainter(&m_painter);
    }
    ~Canvas() { m_painter.end(); }

    PL_DeviceContext& dc() { return m_context; }
    // The raster painter draws straight into the picture's memory.
    QRgb pixel(int x, int y) const { return m_image.pixel(x, y); }

private:
    // Members are destroyed in reverse order: the context goes before the painter it was given,
    // and the painter before the image it draws on.
    QImage m_image;
    QPainter m_painter;
    PL_DeviceContext m_context;
};

}  // namespace

TEST(PL_DeviceContext, SetPixelDrawsNothingBeyondTheCoordinateRange) {
    Canvas canvas;
    canvas.dc().SetPixel({16383, 1}, kRed);
    canvas.dc().SetPixel({16384, 1}, kRed);
    canvas.dc().SetOrigin({10, 0});
    canvas.dc().SetPixel({16374, 2}, kRed);  // 16384 once moved by the origin
    // 16373 + 10 = 16383, the last column in range. The top byte 0xAA has no effect: the pixel
    // comes out as opaque green.
    canvas.dc().SetPixel({16373, 2}, kGreenish);
    EXPECT_EQ(canvas.pixel(16383, 1), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(16384, 1), kWhite);
    EXPECT_EQ(canvas.pixel(16384, 2), kWhite);
    EXPECT_EQ(canvas.pixel(16383, 2), qRgb(0, 255, 0));
}

TEST(PL_DeviceContext, SetPixelLeavesThePenAsItWas) {
    Canvas canvas(8, 8);
    canvas.dc().SetPen(kRed, 3);
    canvas.dc().SetPixel({1, 1}, 0xFF0000);
    EXPECT_EQ(canvas.dc().GetPainter()->pen().width(), 3);
    // The pen is still red and 3 wide, although the pixel in between was drawn in blue.
    EXPECT_EQ(canvas.dc().GetPainter()->pen().color(), QColor(255, 0, 0));
    EXPECT_EQ(canvas.pixel(1, 1), qRgb(0, 0, 255));
}

TEST(PL_DeviceContext, FillRectClampsItsCornersIntoTheRange) {
    Canvas canvas;
    canvas.dc().SetBrushColor(kRed);
    // The right edge 20000 is pulled back to 16383 instead of the whole rectangle being dropped.
    // Rows 0 and 1 are filled, row 2 is not.
    canvas.dc().FillRect(16380, 0, 20000, 1);
    EXPECT_EQ(canvas.pixel(16380, 0), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(16383, 1), qRgb(255, 0, 0));  // corners are inclusive
    EXPECT_EQ(canvas.pixel(16384, 0), kWhite);
    EXPECT_EQ(canvas.pixel(16379, 0), kWhite);
    EXPECT_EQ(canvas.pixel(16381, 2), kWhite);
}

TEST(PL_DeviceContext, FrameRectOutlinesTheInclusiveCorners) {
    Canvas canvas(10, 10);
    canvas.dc().SetPen(kRed, 1);
    canvas.dc().FrameRect(2, 2, 5, 5);
    EXPECT_EQ(canvas.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(6, 5), kWhite);
    EXPECT_EQ(canvas.pixel(5, 6), kWhite);
}

TEST(PL_DeviceContext, LineToBeyondTheRangeDrawsNothingButStillMoves) {
    Canvas canvas(10, 10);
    canvas.dc().SetPen(kRed, 1);
    canvas.dc().SetOrigin({-30000, 0});
    canvas.dc().MoveTo({29990, 5});
    canvas.dc().LineTo({29995, 5});  // both ends left of -16384
    // The position is kept in the caller's coordinates: it reads 29995, whereas adding the origin
    // would give -5.
    EXPECT_EQ(canvas.dc().GetPosition(), (UT_Point{29995, 5}));
    canvas.dc().SetOrigin({0, 0});
    EXPECT_EQ(canvas.pixel(0, 5), kWhite);
    // A line from far outside is cut at the edge and still reaches the picture.
    canvas.dc().MoveTo({-100000, 3});
    canvas.dc().LineTo({5, 3});
    EXPECT_EQ(canvas.pixel(0, 3), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(4, 3), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.dc().GetPosition(), (UT_Point{5, 3}));
}

TEST(PL_DeviceContext, PolylineIsAllOrNothing) {
    Canvas canvas(10, 10);
    canvas.dc().SetPen(kRed, 1);
    // The last point alone is out of range. Pixel (4, 1) lies on the first segment, which is
    // wholly inside, so finding it white shows that the entire line was dropped.
    const std::vector<UT_Point> outside{{1, 1}, {8, 1}, {16384, 1}};
    canvas.dc().Polyline(outside);
    EXPECT_EQ(canvas.pixel(4, 1), kWhite);
    const std::vector<UT_Point> inside{{1, 1}, {8, 1}, {8, 8}};
    canvas.dc().Polyline(inside);
    EXPECT_EQ(canvas.pixel(4, 1), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(8, 4), qRgb(255, 0, 0));
}

TEST(PL_DeviceContext, ClipRectAndViewportAreThePaintersLessTheOrigin) {
    Canvas canvas(40, 30);
    canvas.dc().SetOrigin({5, 7});
    UT_IntRect clip;
    ASSERT_TRUE(canvas.dc().GetClipRect(clip));
    // The painter covers 0..39 by 0..29. Taking off the origin (5, 7) gives -5..34 by -7..22.
    EXPECT_EQ(clip, (UT_IntRect{{-5, -7}, {34, 22}}));
    EXPECT_EQ(canvas.dc().GetViewportSize(), (PL_DeviceContext::ViewportSize{40, 30}));
    // Moved by the origin, the corner (30, 20) becomes (35, 27), still inside 40 by 30.
    EXPECT_TRUE(canvas.dc().IntersectsViewport({{30, 20}, {100, 100}}));
    EXPECT_FALSE(canvas.dc().IntersectsViewport({{36, 0}, {100, 100}}));  // starts at x 41
}

TEST(PL_DeviceContext, DrawModeReportsWhetherItWasExclusiveOr) {
    Canvas canvas(4, 4);
    // The result tells about the mode before the call: false here, as the painter was not in Xor
    // yet, and true for the next call, which leaves Xor. 1 selects Xor and 0 SourceOver, while
    // Multiply is taken as a composition mode as it stands.
    EXPECT_FALSE(canvas.dc().SetDrawMode(1));
    EXPECT_EQ(canvas.dc().GetPainter()->compositionMode(), QPainter::CompositionMode_Xor);
    EXPECT_TRUE(canvas.dc().SetDrawMode(0));
    EXPECT_EQ(canvas.dc().GetPainter()->compositionMode(), QPainter::CompositionMode_SourceOver);
    EXPECT_FALSE(canvas.dc().SetDrawMode(QPainter::CompositionMode_Multiply));
    EXPECT_EQ(canvas.dc().GetPainter()->compositionMode(), QPainter::CompositionMode_Multiply);
}

TEST(PL_DeviceContext, WithoutAPainterNothingHappens) {
    PL_DeviceContext dc;
    dc.SetPixel({0, 0}, kRed);
    dc.FillRect(0, 0, 5, 5);
    dc.LineTo({3, 3});
    // The position moves even without a painter.
    EXPECT_EQ(dc.GetPosition(), (UT_Point{3, 3}));
    UT_IntRect clip{{1, 2}, {3, 4}};
    EXPECT_FALSE(dc.GetClipRect(clip));
    EXPECT_EQ(clip, (UT_IntRect{{1, 2}, {3, 4}}));
    EXPECT_EQ(dc.GetTextWidth(u"abc"), 0);
}
