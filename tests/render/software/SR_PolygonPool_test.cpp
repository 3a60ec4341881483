/*
 * Checks that polygons reused through a pool draw exactly like newly made ones, both taken singly
 * and as the segments of a stroked line. Ownership moves out of the pool with Take and back with
 * Give, so the spare count shows whether everything was returned. Expected images come from
 * objects that never touched the pool, and they are compared for exact equality, without a
 * tolerance.
 */
#include "render/software/SR_ConstantShader.h"
#include "render/software/SR_PolyLine.h"
#include "render/software/SR_PolygonPool.h"
#include "render/software/SR_RowMask.h"
#include "render/software/SR_ScanlineContext.h"

#include "tests/render/software/SR_RandomPolygons.h"
#include "tests/render/software/SR_RasterTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace {

constexpr int kSide = 96;

std::unique_ptr<SR_Shader> White() { return std::make_unique<SR_ConstantShader>(SR_Color::Opaque(255, 255, 255)); }

// Coverage of every pixel of the line's rows, row-major.
std::vector<float> LineCoverage(SR_PolyLine& line) {
    std::vector<float> out(static_cast<std::size_t>(kSide * kSide), 0.0f);
    // A line that prepares to nothing yields an all-zero image.
    if (!line.Prepare(kSide, kSide, SR_RenderOptions{})) return out;
    SR_ScanlineContext context(kSide, 0, false, true, nullptr);
    for (int r = 0; r < kSide; ++r) {
        context.ResetRow(r);
        SR_RowMask& mask = context.GetResetLineMask();
        line.RenderRowCoverage(context, mask);
        // The mask's bounds are clamped to the target, because a column outside it would be
        // written into a neighbouring row of the row-major output.
        for (int x = std::max(mask.GetLow(), 0); x <= std::min(mask.GetHigh(), kSide - 1); ++x)
            out[static_cast<std::size_t>(r * kSide + x)] = mask.Cell(x).Coverage();
    }
    return out;
}

}  // namespace

TEST(SR_PolygonPool, ARecycledPolygonDrawsExactlyAsANewOne) {
    // each shape goes into the polygon the last one left, prepared and stopped half way down
    // its rows: nothing of the earlier outline or its row passes may show
    SR_PolygonPool pool;
    const SR_Polygon* first = nullptr;
    // Successive shapes differ in kind and point count, and a star with a hole is followed by a
    // one-contour sliver, so a leftover contour would show.
    for (const auto& shape : sr_test::MakeRandomShapes(40, kSide, kSide, 11u)) {
        std::unique_ptr<SR_Polygon> polygon = pool.Take(false, White());
        if (!first) first = polygon.get();
        EXPECT_EQ(polygon.get(), first) << "the one spare comes back";
        // An empty outline reports the largest row number, so a smaller value would come from
        // earlier points.
        EXPECT_EQ(polygon->GetMinRow(), std::numeric_limits<std::int32_t>::max());
        EXPECT_TRUE(polygon->GetContours().empty());
        for (const auto& contour : shape) {
            polygon->BeginContour();
            for (auto [x, y] : contour) polygon->AddPoint(x, y);
            polygon->EndContour();
        }
        auto fresh = sr_test::MakePolygon(shape);
        EXPECT_EQ(polygon->GetContours(), fresh->GetContours());
        EXPECT_EQ(sr_test::Rasterise(*polygon, kSide, kSide), sr_test::Rasterise(*fresh, kSide, kSide));
        (void)polygon->Prepare(kSide, kSide, SR_RenderOptions{});
        SR_ScanlineContext context(kSide, 0, false, true, nullptr);
        // Stopping after row 47 hands the polygon back with its row pass unfinished.
        for (int r = 0; r < kSide / 2; ++r) {
            context.ResetRow(r);
            polygon->RenderRow(context);
        }
        pool.Give(std::move(polygon));
        EXPECT_EQ(pool.GetSpareCount(), 1u);
        // Taking it with no shader would reveal the white one if the pool had kept it.
        std::unique_ptr<SR_Polygon> again = pool.Take(false, nullptr);
        EXPECT_EQ(again->GetShader(), nullptr) << "the shader went with the render";
        // The polygon has to go back here, or the next shape would find no spare and fail the
        // address check.
        pool.Give(std::move(again));
    }
}

TEST(SR_PolygonPool, ALineOnPooledPolygonsCoversAsOneOnItsOwn) {
    const std::vector<SR_Polygon::Point> points{{5.5f, 8.0f}, {60.0f, 20.5f}, {30.0f, 70.0f}, {85.0f, 88.0f}, {10.0f, 50.0f}};
    SR_PolygonPool pool;
    SR_PolyLine alone(3.5f, nullptr);
    for (const auto& p : points) alone.AddPoint(p);
    const std::vector<float> expected = LineCoverage(alone);
    // The first round starts with an empty pool, the later ones with the polygons returned before
    // them.
    for (int round = 0; round < 3; ++round) {
        {
            SR_PolyLine pooled(3.5f, nullptr, &pool);
            for (const auto& p : points) pooled.AddPoint(p);
            EXPECT_EQ(LineCoverage(pooled), expected) << "round " << round;
            // a second Prepare gives the first one's polygons back and takes them again
            EXPECT_EQ(LineCoverage(pooled), expected) << "round " << round << ", prepared again";
            // The line still holds all its polygons. Had the second Prepare taken new ones before
            // returning the old, four spares would remain.
            EXPECT_EQ(pool.GetSpareCount(), 0u);
        }
        // Leaving the block destroys the line, which returns its polygons. Five points make four
        // segments, and the count stays at four in later rounds because they are reused.
        EXPECT_EQ(pool.GetSpareCount(), points.size() - 1) << "every segment's polygon came back";
    }
}
