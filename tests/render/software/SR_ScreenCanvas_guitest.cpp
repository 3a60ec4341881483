// The software renderer beside the default screen canvas: the fixture drawings drawn by both
// must agree wherever no edge touches a pixel (edges are antialiased differently).
#include "tests/render/software/SR_GoldenDrawings.h"
#include "tests/render/software/SR_RendererFixture.h"

#include "drawing/render/GR_RendererAdaptorObj.h"
#include "canvas/opengl/VS_Canvas3D.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

using namespace sr_test;

namespace {

const bool kShareContexts = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

constexpr int kSize = 256;
constexpr int kTolerance = 2;  // levels per channel

// Distance from p to the segment ab.
double SegmentDistance(GR_Point2d p, GR_Point2d a, GR_Point2d b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// True when an edge, or a thick line (its thickness to either side), reaches into the pixel (one unit per pixel,
// the drawing's origin at the picture's centre, y up). The margin covers the pixel's own
// half-diagonal and the antialiasing ramps of both renderers.
bool EdgeTouches(const RendererFixture& f, int column, int row) {
    const GR_Point2d centre{column + 0.5 - kSize / 2.0, kSize / 2.0 - row - 0.5};
    for (const RendererFixture::Edge& edge : f.edges)
        if (SegmentDistance(centre, edge.a, edge.b) <= edge.thickness + 1.75) return true;
    return false;
}

// The drawing's tracked layers through the default layer renderer into the screen canvas.
QImage DrawOnScreenCanvas(RendererFixture& f, VS_Canvas3D& canvas) {
    GR_GraphicOps ops(GR_GetDefaultRendererAdaptor());
    canvas.SetViewport(0, 0, kSize, kSize);
    ops.SetViewport(0, 0, kSize, kSize);
    ops.SetPaletteList(&f.palettes, 1);
    (void)ops.SetCanvas(&canvas);
    ops.SetProjectionMatrix(f.ops.GetProjectionMatrix());
    canvas.SetBackgroundColor(kWhite);
    if (!canvas.BeginFrame(true, true, false)) return {};
    for (GR_Layer* layer : f.GetTrackedLayers()) ops.GetRendererAdaptor()->RenderLayer(ops, layer);
    canvas.EndFrame(true);
    (void)ops.SetCanvas(nullptr);
    return canvas.GetFrontImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

TEST(SR_ScreenCanvas, FixtureDrawingsAgreeWithTheScreenCanvasAwayFromEdges) {
    VS_Canvas3D canvas;
    if (!canvas.MakeCurrent()) GTEST_SKIP() << "no OpenGL compatibility context";
    struct Case {
        const char* name;
        std::function<void(RendererFixture&)> draw;
    };
    const Case cases[] = {
        {"solids", DrawSolids},
        {"gradients", DrawGradients},
    };
    for (const Case& c : cases) {
        RendererFixture f(kSize, kSize);
        c.draw(f);
        const QImage software = f.RenderAll().convertToFormat(QImage::Format_RGB32);
        const QImage screen = DrawOnScreenCanvas(f, canvas);
        ASSERT_EQ(screen.size(), software.size()) << c.name;
        int compared = 0;
        int worst = 0;
        std::string where;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                if (EdgeTouches(f, x, y)) continue;
                ++compared;
                const QRgb p = software.pixel(x, y);
                const QRgb q = screen.pixel(x, y);
                const int difference = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                                 std::abs(qBlue(p) - qBlue(q))});
                if (difference > worst) {
                    worst = difference;
                    where = std::to_string(x) + ", " + std::to_string(y);
                }
            }
        EXPECT_GT(compared, kSize * kSize / 2) << c.name;
        EXPECT_LE(worst, kTolerance) << c.name << " at " << where;
    }
}
