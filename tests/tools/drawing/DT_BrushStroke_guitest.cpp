// The brush stroke and its outline: the width law, and the traced outline held against the
// ideal capsules rasterised by Qt.
#include "tools/drawing/DT_BrushStroke.h"
#include "tools/drawing/DT_BrushTool.h"
#include "tools/framework/DT_ToolContext.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/render/GR_GraphicOps.h"
#include "geometry/GR_BezierPath2dFitter.h"
#include "geometry/GR_FlattenParams.h"
#include "geometry/GR_PathFlattener.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

namespace {

// The side of the screen the brush tests draw on, in pixels.
constexpr std::int32_t kBrushScreen = 1000;

// A rendering context whose screen is kBrushScreen pixels square, the drawing's origin at its
// centre, y up, and pixelsPerUnit screen pixels to a drawing unit.
GR_GraphicOps brushScreenOps(double pixelsPerUnit) {
    GR_GraphicOps ops;
    ops.SetViewport(0, 0, kBrushScreen, kBrushScreen);
    VS_Matrix4 scale;
    const auto s = static_cast<float>(2.0 * pixelsPerUnit / kBrushScreen);
    scale.SetScale(s, s, 1.0F);
    ops.SetProjectionMatrix(scale);
    return ops;
}

// Owns the outline paths a test receives.
struct BrushOutlines {
    BrushOutlines() = default;
    BrushOutlines(const BrushOutlines&) = delete;
    BrushOutlines& operator=(const BrushOutlines&) = delete;
    ~BrushOutlines() {
        for (GR_ColoredBezierPath2d* path : paths) delete path;
    }
    std::vector<GR_ColoredBezierPath2d*> paths;
};

// A brush on a vector context without manager, drawing on no canvas.
class BrushStrokeTest : public ::testing::Test {
protected:
    BrushStrokeTest() { SetScale(1.0); }

    void SetScale(double pixelsPerUnit) {
        context.SetRenderingContext(brushScreenOps(pixelsPerUnit));
        scale = pixelsPerUnit;
    }
    void SetPen(std::int32_t minimum, std::int32_t maximum, bool pressure, std::int32_t smoothing = 2) {
        CPenStyle pen;
        pen.SetSizes(minimum, maximum);
        pen.SetPressureApplies(pressure);
        pen.SetSmoothing(smoothing);
        context.SetPenStyle(pen);
        tool.ReloadPenStyle();
    }
    // Press at the first point, one drag over the rest, release at the last.
    void Stroke(const std::vector<UT_Point>& points, const std::vector<float>& pressures) {
        tool.OnPointerPress(PL_KeyModifiers(), points.front(), pressures.front());
        if (points.size() > 1)
            tool.OnPointerDrag(PL_KeyModifiers(), points.data() + 1, pressures.data() + 1,
                               static_cast<std::int32_t>(points.size() - 1));
        tool.OnPointerRelease(PL_KeyModifiers(), points.back());
    }
    // The screen box of the outlines' curves (flattened finely: control points lie off them).
    [[nodiscard]] GR_BoundingBox ScreenBox(const BrushOutlines& outlines) {
        const GR_GraphicOps& ops = context.GetRenderingContext();
        const GR_FlattenParams params(ops.ModelLengthToScreen(1.0) * 4.0);
        GR_BoundingBox box;
        for (const GR_ColoredBezierPath2d* path : outlines.paths) {
            std::vector<GR_Point2d> points;
            (void)GR_PathFlattener::Flatten(params, *path, points);
            for (const GR_Point2d& p : points) box.AddPoint(ops.ModelToScreen(p));
        }
        return box;
    }

    DT_VectorToolContext context{nullptr, nullptr, nullptr};
    DT_BrushTool tool{&context};
    double scale = 1.0;
};

TEST_F(BrushStrokeTest, HalfWidthsFollowThePenStyleAndNeverFallBelowAScreenPixel) {
    const struct {
        const char* name;
        double pixelsPerUnit;
        bool pressure;
        std::int32_t minimum;
        std::int32_t maximum;
    } cases[] = {
        {"pressure", 1.0, true, 3, 12},
        {"no pressure: the maximum throughout", 1.0, false, 12, 12},
        {"a pixel of 5.5 units", 1.0 / 5.5, true, 5, 12},
        {"a pixel of 20.7 units", 1.0 / 20.7, true, 20, 20},
        {"zoomed in", 8.0, true, 3, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetScale(c.pixelsPerUnit);
        SetPen(3, 12, c.pressure);
        tool.OnPointerPress(PL_KeyModifiers(), {500, 500}, 0.5F);
        ASSERT_NE(tool.GetStroke(), nullptr);
        EXPECT_EQ(tool.GetStroke()->GetMinimumHalfWidth(), c.minimum);
        EXPECT_EQ(tool.GetStroke()->GetMaximumHalfWidth(), c.maximum);
        tool.Reset();
    }
}

TEST_F(BrushStrokeTest, TheRadiusGrowsLinearlyWithThePressureAlongTheStroke) {
    DT_BrushStroke stroke;
    stroke.SetHalfWidths(3, 12);
    const GR_GraphicOps& ops = context.GetRenderingContext();
    stroke.AddSample(ops, {500, 500}, 0.0F);
    stroke.AddSample(ops, {500, 500}, 0.0F);  // the same point adds nothing
    stroke.AddSample(ops, {600, 500}, 1.0F);
    EXPECT_EQ(stroke.GetPath().GetPointCount(), 2);
    EXPECT_DOUBLE_EQ(stroke.GetArcLength(), 100.0);
    std::int32_t hint = -1;
    for (const double s : {0.0, 25.0, 50.0, 100.0, 150.0})
        EXPECT_NEAR(stroke.GetHalfWidthAt(s, hint), 3.0 + 9.0 * std::min(s, 100.0) / 100.0, 1e-5) << s;
}

TEST_F(BrushStrokeTest, AClickWithoutDragTracesADiscAndALoneZeroPressureCountsAsOne) {
    SetPen(3, 12, true);
    Stroke({{500, 500}}, {0.0F});
    ASSERT_EQ(tool.GetStroke()->GetPath().GetPointCount(), 1);
    BrushOutlines outlines;
    ASSERT_TRUE(tool.BuildOutlinePaths(outlines.paths, 2.0, true));
    ASSERT_EQ(outlines.paths.size(), 1U);
    EXPECT_FLOAT_EQ(tool.GetStroke()->GetSamples().front().pressure, 1.0F);
    const GR_BoundingBox box = ScreenBox(outlines);  // one pixel is one unit here
    EXPECT_NEAR(box.GetXMin(), 500.0 - 12.0, 1.0);
    EXPECT_NEAR(box.GetXMax(), 500.0 + 12.0, 1.0);
    EXPECT_NEAR(box.GetYMin(), 500.0 - 12.0, 1.0);
    EXPECT_NEAR(box.GetYMax(), 500.0 + 12.0, 1.0);
    // The drawing fills the left side (0) of a counter-clockwise ring: the pen colour is inside.
    const GR_ColoredBezierPath2d& ring = *outlines.paths.front();
    EXPECT_NE(ring.GetSideColor(0) != nullptr, ring.GetSideColor(1) != nullptr);
    EXPECT_EQ(ring.GetSideColor(0) != nullptr, ring.GetSignedArea() > 0.0);
}

TEST_F(BrushStrokeTest, BuildingTheOutlineRefitsAndSmoothsOnlyWithSmoothing) {
    SetPen(3, 12, true);
    std::vector<UT_Point> points;
    std::vector<float> pressures;
    for (int i = 0; i < 30; ++i) {
        points.push_back({300 + 12 * i, 500 + (i % 2 == 0 ? 0 : 9)});
        pressures.push_back(i % 3 == 0 ? 0.1F : 0.9F);
    }
    for (const double smoothing : {0.0, 2.0}) {
        SCOPED_TRACE(smoothing);
        Stroke(points, pressures);
        const DT_BrushStroke& stroke = *tool.GetStroke();
        GR_BezierPath2d path = stroke.GetPath();
        GR_PressureProfile profile = stroke;
        ASSERT_TRUE(stroke.IsPolyline());
        if (smoothing > 0.0) {
            GR_BezierPath2dFitter fitter(smoothing / context.GetRenderingContext().GetTessellationScale(), 3, 0, 1, 1, 1, 0,
                                         3, 100.0);
            fitter.Fit(path, path);
            profile.Smooth(1, 2);
        }
        BrushOutlines outlines;
        ASSERT_TRUE(tool.BuildOutlinePaths(outlines.paths, smoothing, true));
        EXPECT_FALSE(outlines.paths.empty());
        EXPECT_EQ(stroke.GetPath(), path);
        EXPECT_EQ(stroke.GetSamples(), profile.GetSamples());
        EXPECT_EQ(stroke.IsPolyline(), smoothing == 0.0);
        EXPECT_TRUE(tool.HasWorkBitmap());
    }
}

TEST_F(BrushStrokeTest, NoOutlineWithoutAStrokeOrAVectorContext) {
    BrushOutlines outlines;
    EXPECT_FALSE(tool.BuildOutlinePaths(outlines.paths, 2.0, true));
    DT_BitmapToolContext bitmapContext(nullptr, nullptr);
    bitmapContext.SetRenderingContext(brushScreenOps(1.0));
    DT_BrushTool bitmapBrush(&bitmapContext);
    bitmapBrush.OnPointerPress(PL_KeyModifiers(), {500, 500}, 1.0F);
    bitmapBrush.OnPointerRelease(PL_KeyModifiers(), {500, 500});
    EXPECT_FALSE(bitmapBrush.BuildOutlinePaths(outlines.paths, 2.0, true));
    Stroke({{400, 400}, {450, 420}}, {1.0F, 1.0F});
    tool.Reset();
    EXPECT_FALSE(tool.BuildOutlinePaths(outlines.paths, 0.0, true));
    EXPECT_TRUE(outlines.paths.empty());
    EXPECT_FALSE(tool.HasWorkBitmap());
}

TEST_F(BrushStrokeTest, AStrokeWiderThanTheGridIsTracedWhole) {
    SetPen(10, 10, false);
    std::vector<UT_Point> points;
    std::vector<float> pressures;
    for (int x = 100; x <= 3100; x += 100) {
        points.push_back({x, 500});
        pressures.push_back(1.0F);
    }
    Stroke(points, pressures);
    BrushOutlines outlines;
    ASSERT_TRUE(tool.BuildOutlinePaths(outlines.paths, 0.0, false));
    const GR_BoundingBox box = ScreenBox(outlines);
    // The press sample is dropped once a drag comes: the stroke starts at 200.
    EXPECT_NEAR(box.GetXMin(), 190.0, 2.0);
    EXPECT_NEAR(box.GetXMax(), 3110.0, 2.0);
    EXPECT_NEAR(box.GetYMin(), 490.0, 2.0);
    EXPECT_NEAR(box.GetYMax(), 510.0, 2.0);
}

// Fills the image where the painter's shapes go, without antialiasing.
QImage brushBlankImage() {
    QImage image(kBrushScreen, kBrushScreen, QImage::Format_Grayscale8);
    image.fill(0);
    return image;
}

// Intersection over union of the set pixels of two images of one size.
double brushIntersectionOverUnion(const QImage& a, const QImage& b) {
    std::int64_t both = 0;
    std::int64_t either = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* rowA = a.constScanLine(y);
        const uchar* rowB = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x) {
            both += rowA[x] != 0 && rowB[x] != 0 ? 1 : 0;
            either += rowA[x] != 0 || rowB[x] != 0 ? 1 : 0;
        }
    }
    return either == 0 ? 1.0 : static_cast<double>(both) / static_cast<double>(either);
}

// The union of the capsules of the centre line (screen pixels) with the radii (screen pixels):
// both discs of each segment and, unless one holds the other, the quadrilateral of the outer
// tangent points.
QImage brushIdealCapsules(const std::vector<UT_Point>& points, const std::vector<double>& radii) {
    QImage image = brushBlankImage();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const QPointF b(points[i].x, points[i].y);
        painter.drawEllipse(b, radii[i], radii[i]);
        if (i == 0) continue;
        const QPointF a(points[i - 1].x, points[i - 1].y);
        const double ra = radii[i - 1];
        const double rb = radii[i];
        const double h = std::hypot(b.x() - a.x(), b.y() - a.y());
        if (h <= std::abs(ra - rb)) continue;
        const QPointF u((b.x() - a.x()) / h, (b.y() - a.y()) / h);
        const QPointF normal(-u.y(), u.x());
        const double s = (rb - ra) / h;
        const double c = std::sqrt(1.0 - s * s);
        const QPointF n1 = -s * u + c * normal;
        const QPointF n2 = -s * u - c * normal;
        painter.drawPolygon(QPolygonF({a + ra * n1, b + rb * n1, b + rb * n2, a + ra * n2}));
    }
    return image;
}

// The outlines filled by the even-odd rule, flattened on screen.
QImage brushFilledOutlines(const BrushOutlines& outlines, const GR_GraphicOps& ops) {
    QPainterPath area;
    area.setFillRule(Qt::OddEvenFill);
    const GR_FlattenParams params(ops.ModelLengthToScreen(1.0) * 4.0);
    for (const GR_ColoredBezierPath2d* path : outlines.paths) {
        std::vector<GR_Point2d> points;
        (void)GR_PathFlattener::Flatten(params, *path, points);
        QPolygonF ring;
        for (const GR_Point2d& p : points) {
            const GR_Point2d s = ops.ModelToScreen(p);
            ring << QPointF(s.x, s.y);
        }
        area.addPolygon(ring);
        area.closeSubpath();
    }
    QImage image = brushBlankImage();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(area, Qt::white);
    return image;
}

TEST_F(BrushStrokeTest, TracedOutlinesMatchTheIdealCapsules) {
    std::mt19937 random(20261215);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    SetScale(1.5);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const auto minimum = static_cast<std::int32_t>(2 + 4 * unit(random));
        const auto maximum = static_cast<std::int32_t>(8 + 12 * unit(random));
        SetPen(minimum, maximum, true, 0);
        std::vector<UT_Point> points{{500, 500}};
        std::vector<float> pressures{1.0F};
        const int count = 8 + static_cast<int>(18 * unit(random));
        double heading = 2.0 * std::numbers::pi * unit(random);
        for (int i = 0; i < count; ++i) {
            heading += (unit(random) - 0.5) * 1.6;
            const double step = 6.0 + 34.0 * unit(random);
            const UT_Point last = points.back();
            UT_Point next{static_cast<std::int32_t>(std::lround(last.x + step * std::cos(heading))),
                          static_cast<std::int32_t>(std::lround(last.y + step * std::sin(heading)))};
            next.x = std::clamp(next.x, 150, 850);
            next.y = std::clamp(next.y, 150, 850);
            if (next == last) continue;
            points.push_back(next);
            pressures.push_back(static_cast<float>(0.05 + 0.9 * unit(random)));
        }
        Stroke(points, pressures);
        BrushOutlines outlines;
        ASSERT_TRUE(tool.BuildOutlinePaths(outlines.paths, 0.0, false));
        // The press sample is dropped once a drag comes: the stroke starts at the first drag point.
        const std::vector<UT_Point> centre(points.begin() + 1, points.end());
        std::vector<double> radii;
        for (std::size_t i = 1; i < points.size(); ++i)
            radii.push_back((minimum + (maximum - minimum) * static_cast<double>(pressures[i])) * scale);
        const double iou = brushIntersectionOverUnion(brushIdealCapsules(centre, radii),
                                                      brushFilledOutlines(outlines, context.GetRenderingContext()));
        EXPECT_GE(iou, 0.98);
    }
}

}  // namespace
