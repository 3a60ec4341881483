#include "render/software/SR_FragmentPool.h"
#include "render/software/SR_PolyLine.h"
#include "render/software/SR_Polygon.h"
#include "render/software/SR_ScanlineContext.h"

#include "tests/render/software/SR_RandomPolygons.h"
#include "tests/render/software/SR_RasterTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using sr_test::MakePolygon;

namespace {

SR_RenderOptions Spans(bool on) {
    SR_RenderOptions options;
    options.edgeSpans = on ? 1 : 0;
    return options;
}

std::vector<int> RowsWithCrossings(const SR_Polygon& polygon) {
    std::vector<int> rows;
    const auto* table = polygon.GetTable();
    for (std::size_t i = 0; i < table->rows.size(); ++i) {
        if (!table->rows[i].crossings.empty()) rows.push_back(table->firstRow + static_cast<int>(i));
    }
    return rows;
}

// Every pixel's coverage of a prepared line in a target height x width.
std::vector<float> LineCoverage(SR_PolyLine& line, int height, int width) {
    std::vector<float> coverage(static_cast<std::size_t>(height * width), 0.0f);
    SR_ScanlineContext context(width, 0, false, true, nullptr);
    for (int r = 0; r < height; ++r) {
        context.ResetRow(r);
        SR_RowMask& mask = context.GetResetLineMask();
        line.RenderRowCoverage(context, mask);
        for (int i = std::max(mask.GetLow(), 0); i <= std::min(mask.GetHigh(), width - 1); ++i)
            coverage[static_cast<std::size_t>(r * width + i)] = mask.Cell(i).Coverage();
    }
    return coverage;
}

}  // namespace

TEST(SR_Polygon, SquareCrossesOnlyRowsBelowItsTopAndUpToItsBottom) {
    auto square = MakePolygon({{{1, 1}, {3, 1}, {3, 3}, {1, 3}}});
    ASSERT_TRUE(square->Prepare(10, 10, Spans(true)));
    EXPECT_EQ(RowsWithCrossings(*square), (std::vector<int>{2, 3}));
    EXPECT_EQ(square->GetScanlineRow(2)->crossings, (std::vector<float>{1.0f, 3.0f}));
    // the horizontal edge at y = 1 adds a span to row 1 but no crossing
    EXPECT_EQ(square->GetScanlineRow(1)->spans.size(), 1u);
    // the vertical edge from y 1 to 3 adds row 3 (its larger y) but not row 1
    EXPECT_TRUE(square->GetScanlineRow(1)->crossings.empty());
}

TEST(SR_Polygon, EdgeSpanFlagClearMakesNoRecordsOrSpans) {
    auto triangle = MakePolygon({{{0.5f, 0.5f}, {8.5f, 2.5f}, {3.5f, 7.5f}}});
    ASSERT_TRUE(triangle->Prepare(10, 10, Spans(false)));
    EXPECT_EQ(triangle->GetEdgeRecordCount(), 0u);
    for (const auto& row : triangle->GetTable()->rows) EXPECT_TRUE(row.spans.empty());
    ASSERT_TRUE(triangle->Prepare(10, 10, Spans(true)));
    EXPECT_GT(triangle->GetEdgeRecordCount(), 0u);
}

TEST(SR_Polygon, HorizontalSpanNeedsExtentAboveOneHundredth) {
    auto thin = MakePolygon({{{1.0f, 1.5f}, {1.005f, 1.5f}, {1.005f, 4.0f}}});
    ASSERT_TRUE(thin->Prepare(10, 10, Spans(true)));
    EXPECT_TRUE(thin->GetScanlineRow(1)->spans.empty());
    auto wide = MakePolygon({{{1.0f, 1.5f}, {1.02f, 1.5f}, {1.02f, 4.0f}}});
    ASSERT_TRUE(wide->Prepare(10, 10, Spans(true)));
    EXPECT_EQ(wide->GetScanlineRow(1)->spans.size(), 1u);
}

TEST(SR_Polygon, ContourEndingCleanup) {
    auto repeated = MakePolygon({{{1, 1}, {5, 1}, {5, 4}, {1, 1}}});
    auto plain = MakePolygon({{{1, 1}, {5, 1}, {5, 4}}});
    EXPECT_EQ(repeated->GetContours(), plain->GetContours());
    EXPECT_EQ(sr_test::Rasterise(*repeated, 8, 8), sr_test::Rasterise(*plain, 8, 8));
    // fewer than three points, or three with the first repeated, are dropped
    EXPECT_TRUE(MakePolygon({{{1, 1}, {5, 1}}})->GetContours().empty());
    EXPECT_TRUE(MakePolygon({{{1, 1}, {5, 1}, {1, 1}}})->GetContours().empty());
}

TEST(SR_Polygon, ObjectOutsideTheTargetRowsPreparesToNothing) {
    EXPECT_FALSE(MakePolygon({{{1, 20}, {5, 20}, {5, 24}}})->Prepare(10, 10, Spans(true)));
    EXPECT_FALSE(MakePolygon({{{1, -20}, {5, -20}, {5, -4}}})->Prepare(10, 10, Spans(true)));
    EXPECT_FALSE(SR_Polygon(false, nullptr).Prepare(10, 10, Spans(true)));
    EXPECT_TRUE(MakePolygon({{{1, -20}, {5, -20}, {5, 0.5f}}})->Prepare(10, 10, Spans(true)));
}

TEST(SR_Polygon, RowsComeOutTheSameWhicheverOrderThePassesTakeThem) {
    // row passes build their rows from the edges reaching them as they go down; a pass going
    // back up or skipping rows must still get every edge of its row
    constexpr int kSide = 96;
    for (const auto& shape : sr_test::MakeRandomShapes(40, kSide, kSide, 7u)) {
        auto polygon = MakePolygon(shape);
        const std::vector<float> downwards = sr_test::Rasterise(*polygon, kSide, kSide);
        SR_ScanlineContext context(kSide, 0, false, true, nullptr);
        auto matches = [&](int r) {
            context.ResetRow(r);
            polygon->RenderRow(context);
            for (int x = 0; x < kSide; ++x) {
                if (context.GetAccumulator(x).color.alpha != downwards[static_cast<std::size_t>(r * kSide + x)]) return false;
            }
            return true;
        };
        for (int r = kSide - 1; r >= 0; --r) EXPECT_TRUE(matches(r)) << "upwards, row " << r;
        for (int r = 0; r < kSide; r += 7) EXPECT_TRUE(matches(r)) << "every seventh row, row " << r;
        // the whole table, built for inspection, pairs its crossings (none for a shape off the target)
        const SR_ScanlineTable* table = polygon->GetTable();
        if (!table) continue;
        for (const SR_ScanlineRow& row : table->rows) EXPECT_EQ(row.crossings.size() % 2, 0u);
    }
}

TEST(SR_PolyLine, CapPointsFollowTheHalfWidth) {
    // one segment: 4 corner points plus the points of the two caps
    for (auto [halfWidth, capPoints] : {std::pair{3.0f, 3u}, std::pair{0.5f, 1u}, std::pair{5.0f, 5u}}) {
        SR_PolyLine line(halfWidth, nullptr);
        line.AddPoint({10, 10});
        line.AddPoint({30, 10});
        ASSERT_TRUE(line.Prepare(50, 50, Spans(true)));
        ASSERT_EQ(line.GetPolygons().size(), 1u);
        EXPECT_EQ(line.GetPolygons()[0]->GetContours()[0].size(), 4u + 2u * capPoints) << halfWidth;
    }
}

TEST(SR_PolyLine, CollinearPointsGetOnlyTheJoinCorner) {
    SR_PolyLine line(2.0f, nullptr);
    line.AddPoint({5, 10});
    line.AddPoint({15, 10});
    line.AddPoint({25, 10});
    ASSERT_TRUE(line.Prepare(50, 50, Spans(true)));
    ASSERT_EQ(line.GetPolygons().size(), 2u);
    const auto& first = line.GetPolygons()[0]->GetContours()[0];
    // start cap (2 points), P0 - l, P1 - l, join P1 - K, P1 + l, P0 + l
    ASSERT_EQ(first.size(), 7u);
    EXPECT_EQ(first[4], first[3]);  // P1 - K equals P1 - l
}

TEST(SR_PolyLine, APreparedAgainLineDrawsWhatItHoldsNowAndNothingOfBefore) {
    // A view prepares the line it shows for every picture, a growing one among others: each
    // Prepare starts from the points alone, and releasing leaves nothing drawn.
    constexpr int kSide = 48;
    const std::vector<SR_Polygon::Point> path = {{4, 6}, {30, 12}, {12, 30}, {40, 42}};
    SR_PolyLine growing(2.5f, nullptr);
    growing.AddPoint(path[0]);
    for (std::size_t count = 2; count <= path.size(); ++count) {
        growing.AddPoint(path[count - 1]);
        SR_PolyLine fresh(2.5f, nullptr);
        for (std::size_t k = 0; k < count; ++k) fresh.AddPoint(path[k]);
        ASSERT_TRUE(growing.Prepare(kSide, kSide, Spans(true))) << count;
        ASSERT_TRUE(fresh.Prepare(kSide, kSide, Spans(true))) << count;
        EXPECT_EQ(growing.GetPolygons().size(), count - 1);
        EXPECT_EQ(LineCoverage(growing, kSide, kSide), LineCoverage(fresh, kSide, kSide)) << count << " points";
    }
    // a target the line misses prepares nothing, and what the last picture prepared is gone
    EXPECT_FALSE(growing.Prepare(2, 2, Spans(true)));
    EXPECT_TRUE(growing.GetPolygons().empty());
    const std::vector<float> none(static_cast<std::size_t>(kSide * kSide), 0.0f);
    EXPECT_EQ(LineCoverage(growing, kSide, kSide), none);
    ASSERT_TRUE(growing.Prepare(kSide, kSide, Spans(true)));
    growing.ReleasePrepared();
    EXPECT_TRUE(growing.GetPolygons().empty());
    EXPECT_EQ(LineCoverage(growing, kSide, kSide), none);
}

TEST(SR_PolyLine, CoverageOfAHorizontalStroke) {
    SR_PolyLine line(1.0f, nullptr);
    line.AddPoint({2, 5});
    line.AddPoint({12, 5});
    ASSERT_TRUE(line.Prepare(10, 16, Spans(true)));
    SR_ScanlineContext context(16, 0, false, true, nullptr);
    float total = 0.0f;
    for (int r = 0; r < 10; ++r) {
        context.ResetRow(r);
        SR_RowMask& mask = context.GetResetLineMask();
        line.RenderRowCoverage(context, mask);
        for (int i = mask.GetLow(); i <= mask.GetHigh(); ++i) total += mask.Cell(i).Coverage();
        if (r == 4 || r == 5) {
            EXPECT_FLOAT_EQ(mask.Cell(7).Coverage(), 1.0f) << r;
        }
    }
    // a 10 x 2 rectangle and two half discs of radius 1 drawn with a single arc point
    EXPECT_NEAR(total, 20.0f + 2.0f * 1.0f, 0.6f);
}

TEST(SR_PolyLine, ZeroLengthAndOffTargetSegmentsDrawNothing) {
    SR_PolyLine dot(2.0f, nullptr);
    dot.AddPoint({5, 5});
    dot.AddPoint({5, 5});
    if (dot.Prepare(20, 20, Spans(true))) {
        SR_ScanlineContext context(20, 0, false, true, nullptr);
        for (int r = 0; r < 20; ++r) {
            context.ResetRow(r);
            SR_RowMask& mask = context.GetResetLineMask();
            dot.RenderRowCoverage(context, mask);
            EXPECT_TRUE(mask.IsEmpty()) << r;
        }
    }
    SR_PolyLine away(1.0f, nullptr);
    away.AddPoint({-50, 5});
    away.AddPoint({-40, 5});
    EXPECT_FALSE(away.Prepare(20, 20, Spans(true)));
}

TEST(SR_PolyLine, RightAngleJoinsCoverTheCornerInBothTurnDirections) {
    const std::vector<SR_Polygon::Point> path = {{10, 10}, {40, 10}, {40, 40}};
    for (bool backwards : {false, true}) {
        SR_PolyLine line(3.0f, nullptr);
        if (backwards) {
            for (auto it = path.rbegin(); it != path.rend(); ++it) line.AddPoint(*it);
        } else {
            for (const auto& p : path) line.AddPoint(p);
        }
        ASSERT_TRUE(line.Prepare(60, 60, Spans(true)));
        SR_ScanlineContext context(60, 0, false, true, nullptr);
        float total = 0.0f;
        for (int r = 0; r < 60; ++r) {
            context.ResetRow(r);
            SR_RowMask& mask = context.GetResetLineMask();
            line.RenderRowCoverage(context, mask);
            for (int i = mask.GetLow(); i <= mask.GetHigh(); ++i) {
                const float c = mask.Cell(i).Coverage();
                total += c;
                if (r == 9 && i >= 12 && i <= 38) {  // along the first segment
                    EXPECT_EQ(c, 1.0f) << i;
                }
                if (i == 39 && r >= 12 && r <= 38) {  // along the second
                    EXPECT_EQ(c, 1.0f) << r;
                }
                if (r == 8 && i == 41) {  // the outer corner, rounded
                    EXPECT_EQ(c, 1.0f) << backwards;
                }
                if (r == 20 && i == 20) {  // inside the bend
                    EXPECT_EQ(c, 0.0f);
                }
            }
        }
        // two 30 x 6 strokes sharing a corner, caps and the rounded join: united, never summed twice
        EXPECT_GT(total, 2.0f * 30.0f * 6.0f);
        EXPECT_LT(total, 2.0f * 30.0f * 6.0f + 2.0f * 3.1416f * 9.0f / 2.0f + 9.0f * 3.1416f / 4.0f + 1.0f);
    }
}

TEST(SR_FragmentPool, HandsOutBlockByBlockAndTakesBackPerRow) {
    SR_FragmentPool pool(2);
    SR_Fragment* a = pool.Alloc();
    SR_Fragment* b = pool.Alloc();
    SR_Fragment* c = pool.Alloc();
    EXPECT_EQ(pool.GetBlockCount(), 2u);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    pool.FreeLast();
    EXPECT_EQ(pool.Alloc(), c);
    pool.ResetAll();
    EXPECT_EQ(pool.Alloc(), a);
    EXPECT_EQ(pool.GetBlockCount(), 2u);
}

// Shapes far larger than the target, slivers and edges a hair from horizontal or vertical: every
// pixel's coverage stays a fraction from 0 to 1, and what lies wholly inside is covered whole.
TEST(SR_Polygon, ExtremeShapesGiveCoverageWithinRange) {
    constexpr int kSide = 16;
    struct Case {
        const char* name;
        sr_test::RandomShape shape;
        int insideX;  // a pixel wholly inside, or -1
        int insideY;
    };
    const Case cases[] = {
        {"a triangle of 1e30 across", {{{-1e30f, -1e30f}, {1e30f, -1e30f}, {1e30f, 1e30f}}}, 15, 0},
        {"a band of 1e30 long", {{{-1e30f, 4.0f}, {1e30f, 4.0f}, {1e30f, 9.0f}, {-1e30f, 9.0f}}}, 3, 6},
        {"a sliver", {{{0.0f, 0.0f}, {16.0f, 8.0f}, {16.0f, 8.00001f}}}, -1, -1},
        {"an edge a hair from horizontal", {{{0.5f, 3.0f}, {15.5f, 3.0000001f}, {15.5f, 9.0f}, {0.5f, 9.0f}}}, 7, 5},
        {"a shallow edge of 6e9 long", {{{-3e9f, 2.0f}, {3e9f, 2.0001f}, {3e9f, 12.0f}, {-3e9f, 12.0f}}}, 8, 7},
        {"a spike a hair wide", {{{2.0f, 1.0f}, {2.00001f, 14.0f}, {2.00002f, 1.0f}}}, -1, -1},
    };
    for (const Case& c : cases) {
        auto polygon = MakePolygon(c.shape);
        const std::vector<float> coverage = sr_test::Rasterise(*polygon, kSide, kSide);
        for (std::size_t p = 0; p < coverage.size(); ++p) {
            ASSERT_TRUE(coverage[p] >= 0.0f && coverage[p] <= 1.0f) << c.name << ", pixel " << p << ": " << coverage[p];
        }
        if (c.insideX >= 0) EXPECT_EQ(coverage[static_cast<std::size_t>(c.insideY * kSide + c.insideX)], 1.0f) << c.name;
    }
}
