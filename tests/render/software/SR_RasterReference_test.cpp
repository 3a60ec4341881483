// The rasteriser against an independent one: every random shape is filled here and by Qt's
// antialiased raster engine (even-odd rule) into 8-bit coverage. Pixels no edge touches must
// agree exactly; a pixel that m edges cross may differ by the two sampling grids (at most
// 48 levels per edge); over all edge pixels the mean difference stays small.
#include "tests/render/software/SR_RandomPolygons.h"
#include "tests/render/software/SR_RasterTestHelpers.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kSide = 64;
constexpr int kLevelsPerEdge = 48;
constexpr double kMaxMeanEdgeDifference = 16.0;

std::vector<int> Reference(const sr_test::RandomShape& shape) {
    QImage image(kSide, kSide, QImage::Format_Alpha8);
    image.fill(0);
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const auto& c : shape) {
        path.moveTo(c[0].first, c[0].second);
        for (std::size_t i = 1; i < c.size(); ++i) path.lineTo(c[i].first, c[i].second);
        path.closeSubpath();
    }
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.fillPath(path, QColor(0, 0, 0, 255));
    }
    std::vector<int> out(kSide * kSide);
    for (int y = 0; y < kSide; ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < kSide; ++x) out[static_cast<std::size_t>(y * kSide + x)] = line[x];
    }
    return out;
}

}  // namespace

TEST(SR_RasterReference, RandomShapesAgreeWithQtWithinTheSamplingGrids) {
    const auto shapes = sr_test::MakeRandomShapes(200, kSide, kSide, 20261214u);
    double edgeSum = 0.0;
    long edgePixels = 0;
    int worst = 0;
    for (std::size_t s = 0; s < shapes.size(); ++s) {
        auto polygon = sr_test::MakePolygon(shapes[s]);
        const auto ours = sr_test::Rasterise(*polygon, kSide, kSide);
        const auto theirs = Reference(shapes[s]);
        const auto edges = sr_test::EdgeCounts(shapes[s], kSide, kSide);
        for (int p = 0; p < kSide * kSide; ++p) {
            const int a = static_cast<int>(std::lround(ours[static_cast<std::size_t>(p)] * 255.0f));
            const int b = theirs[static_cast<std::size_t>(p)];
            const int m = edges[static_cast<std::size_t>(p)];
            if (m == 0) {
                ASSERT_EQ(a, b) << "shape " << s << " pixel " << p % kSide << "," << p / kSide;
                ASSERT_TRUE(a == 0 || a == 255) << "shape " << s;
            } else {
                ASSERT_LE(std::abs(a - b), kLevelsPerEdge * m) << "shape " << s << " pixel " << p % kSide << "," << p / kSide;
                edgeSum += std::abs(a - b);
                ++edgePixels;
                worst = std::max(worst, std::abs(a - b));
            }
        }
    }
    ASSERT_GT(edgePixels, 0);
    EXPECT_LE(edgeSum / static_cast<double>(edgePixels), kMaxMeanEdgeDifference) << "worst " << worst;
}
