#include "render/software/SR_CoverageCell.h"
#include "render/software/SR_PolygonCoverage.h"
#include "render/software/SR_RowMask.h"
#include "render/software/SR_ScanlineContext.h"
#include "render/software/SR_WindingBuffer.h"

#include "tests/render/software/SR_RandomPolygons.h"
#include "tests/render/software/SR_RasterTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <memory>
#include <tuple>

namespace {

SR_CoverageCell WithBits(int count) {
    SR_CoverageCell cell;
    cell.Expand();
    for (int s = 0; s < count; ++s) cell.SetSubRow(s / 16, static_cast<std::uint16_t>(cell.GetSubRow(s / 16) | (1u << (s % 16))));
    return cell;
}

struct InteriorCase {
    std::vector<float> crossings;
    int width;
    // expected state per cell and, for partial cells, the covered sub-columns [from, to)
    std::vector<std::tuple<int, int, int, int>> cells;  // index, state, from, to
};

}  // namespace

TEST(SR_CoverageCell, SetOperations) {
    SR_CoverageCell a;
    a.SetLeftOf(8);
    SR_CoverageCell b;
    b.SetRightOf(4);
    SR_CoverageCell u = a;
    u.Union(b);
    EXPECT_TRUE(u.IsFull());
    SR_CoverageCell i = a;
    i.Intersect(b);
    EXPECT_EQ(i.CountBits(), 4 * 16);
    SR_CoverageCell d = a;
    d.Subtract(b);
    EXPECT_EQ(d.CountBits(), 4 * 16);
    EXPECT_TRUE(d.GetSample(3, 9));
    EXPECT_FALSE(d.GetSample(4, 9));
    d.Invert();
    EXPECT_EQ(d.CountBits(), 12 * 16);
    SR_CoverageCell full;
    full.SetFull();
    d.Subtract(full);
    EXPECT_TRUE(d.IsEmpty());
    SR_CoverageCell e;
    e.AddRightOf(16);
    EXPECT_TRUE(e.IsEmpty());
    e.SetLeftOf(0);
    EXPECT_EQ(e.state, SR_CoverageCell::kEmpty);
    e.SetLeftOf(16);
    EXPECT_EQ(e.state, SR_CoverageCell::kFull);
    e.KeepLeftOf(0);
    EXPECT_EQ(e.state, SR_CoverageCell::kEmpty);
}

TEST(SR_CoverageCell, ThresholdAtHalf) {
    SR_CoverageCell half = WithBits(128);
    half.Threshold(0.5f);
    EXPECT_EQ(half.state, SR_CoverageCell::kFull);
    SR_CoverageCell below = WithBits(127);
    below.Threshold(0.5f);
    EXPECT_EQ(below.state, SR_CoverageCell::kEmpty);
}

TEST(SR_CoverageCell, ThinKeepsAboutAlphaOfTheSamples) {
    SR_CoverageCell::ResetDitherIndex();
    SR_CoverageCell cell;
    cell.SetFull();
    cell.Thin(0.0f);
    EXPECT_TRUE(cell.IsEmpty());
    cell.SetFull();
    cell.Thin(1.0f);
    EXPECT_TRUE(cell.IsFull());
    for (float alpha : {0.25f, 0.5f, 0.75f}) {
        for (int n = 0; n < 300; ++n) {
            cell.SetFull();
            cell.Thin(alpha);
            ASSERT_EQ(cell.CountBits(), static_cast<int>(alpha * 256.0f)) << alpha;
        }
    }
    // the same start of the counter gives the same pattern
    SR_CoverageCell::ResetDitherIndex();
    SR_CoverageCell first;
    first.SetFull();
    first.Thin(0.5f);
    SR_CoverageCell second;
    second.SetFull();
    second.Thin(0.5f);
    SR_CoverageCell::ResetDitherIndex();
    SR_CoverageCell again;
    again.SetFull();
    again.Thin(0.5f);
    EXPECT_EQ(std::memcmp(first.words, again.words, sizeof first.words), 0);
    EXPECT_NE(std::memcmp(first.words, second.words, sizeof first.words), 0);
}

TEST(SR_PolygonCoverage, CoverInteriorTable) {
    const std::vector<InteriorCase> cases = {
        {{2.25f, 2.75f}, 8, {{2, SR_CoverageCell::kPartial, 4, 12}}},
        {{0.0f, 3.0f}, 8, {{0, 0, 0, 16}, {1, 0, 0, 16}, {2, 0, 0, 16}, {3, SR_CoverageCell::kEmpty, 0, 0}}},
        {{5.5f, 20.0f}, 8, {{5, SR_CoverageCell::kPartial, 8, 16}, {6, 0, 0, 16}, {7, 0, 0, 16}}},
        {{-4.0f, 1.5f}, 8, {{0, 0, 0, 16}, {1, SR_CoverageCell::kPartial, 0, 8}}},
        {{1.0f, 2.0f, 3.0f}, 8, {}},
    };
    for (const auto& c : cases) {
        SR_ScanlineContext context(c.width, 0, false, true, nullptr);
        SR_RowMask& mask = context.GetResetObjectMask();
        SR_ScanlineRow row;
        row.crossings = c.crossings;
        SR_PolygonCoverage::Cover(row, context.GetRow(), context, context.GetCoverageSpans());
        SR_PolygonCoverage::WriteMask(context.GetCoverageSpans(), mask, context);
        if (c.cells.empty()) {
            EXPECT_GT(mask.GetLow(), mask.GetHigh());
        }
        for (auto [index, state, from, to] : c.cells) {
            const SR_CoverageCell& cell = mask.Cell(index);
            EXPECT_TRUE(mask.Contains(index) || state == SR_CoverageCell::kEmpty);
            EXPECT_EQ(cell.state, state) << c.crossings[0] << " cell " << index;
            if (state == SR_CoverageCell::kPartial) {
                for (int k = 0; k < 16; ++k) {
                    EXPECT_EQ(cell.GetSubRow(k), static_cast<std::uint16_t>(((1u << to) - 1u) & ~((1u << from) - 1u)));
                }
            }
        }
    }
}

// The pixels a horizontal edge passes whole are folded without the winding buffer unless even
// spans are turned off; the cells are the same.
TEST(SR_PolygonCoverage, HorizontalEdgeRaisesTheSubRowsAboveIt) {
    for (const bool even : {true, false}) {
        SR_ScanlineContext context(8, 3, false, true, nullptr);
        context.SetEvenSpans(even);
        SR_RowMask& mask = context.GetResetObjectMask();
        SR_EdgeRecord edge{1.0f, 0.0f, 3.5f};
        SR_ScanlineRow row;
        row.spans.push_back({1.0f, 3.0f, &edge});
        SR_PolygonCoverage::Cover(row, context.GetRow(), context, context.GetCoverageSpans());
        SR_PolygonCoverage::WriteMask(context.GetCoverageSpans(), mask, context);
        for (int p = 1; p <= 2; ++p) {
            const SR_CoverageCell& cell = mask.Cell(p);
            for (int k = 0; k < 16; ++k) EXPECT_EQ(cell.GetSubRow(k), k < 8 ? 0xFFFF : 0) << even << " " << p << " " << k;
        }
        EXPECT_EQ(context.GetWindingBuffer().IsPassed(1), !even);
        EXPECT_FALSE(context.GetWindingBuffer().IsPassed(3));
    }
}

// Shapes full of horizontal edges, painted front to back (opaque ones straight into the row,
// translucent ones through their coverage cells) with even spans on and off: every pixel's
// colour, state and samples agree. The edges lie on the grid of sixteenths, on pixel rows and
// between them, facing either way; the shapes overlap, leave holes, make slivers within a row,
// meet sloped edges in the pixels a horizontal one passes, and reach past the row's ends.
TEST(SR_PolygonCoverage, HorizontalEdgesFoldAsTheirWalks) {
    constexpr int kWidth = 96;
    constexpr int kHeight = 40;
    std::mt19937 rng(20261229u);
    const auto grid = [&](float lo, float hi, float step) {
        const auto steps = static_cast<int>((hi - lo) / step);
        return lo + step * static_cast<float>(std::uniform_int_distribution<int>(0, steps)(rng));
    };
    const auto rect = [](float x0, float y0, float x1, float y1, bool flip) {
        sr_test::Contour c = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        if (flip) std::reverse(c.begin(), c.end());
        return c;
    };
    std::vector<std::vector<sr_test::Contour>> shapes;
    for (int n = 0; n < 160; ++n) {
        const float step = (n % 3 == 0) ? 1.0f : (n % 3 == 1 ? 0.25f : 0.0625f);
        const float x0 = grid(-8.0f, kWidth - 4.0f, step);
        const float x1 = x0 + grid(0.0625f, 70.0f, step);
        const float y0 = grid(-2.0f, kHeight - 2.0f, step);
        const float y1 = y0 + grid(0.0625f, 14.0f, step);
        const bool flip = rng() % 4 == 0;
        switch (n % 5) {
        case 0:  // a rectangle
            shapes.push_back({rect(x0, y0, x1, y1, flip)});
            break;
        case 1: {  // a staircase: a horizontal edge at every step
            sr_test::Contour c = {{x0, y1}};
            float x = x0;
            float y = y0;
            while (x < x1) {
                c.emplace_back(x, y);
                x = std::min(x1, x + grid(0.0625f, 12.0f, step));
                c.emplace_back(x, y);
                y = std::min(y1 - 0.0625f, y + grid(-3.0f, 3.0f, step));
            }
            c.emplace_back(x1, y1);
            if (flip) std::reverse(c.begin(), c.end());
            shapes.push_back({c});
            break;
        }
        case 2: {  // a trapezoid whose sloped sides pass the pixels its flat ones pass
            const float lean = grid(-6.0f, 6.0f, step);
            sr_test::Contour c = {{x0, y0}, {x1, y0}, {x1 + lean, y1}, {x0 - lean, y1}};
            if (flip) std::reverse(c.begin(), c.end());
            shapes.push_back({c});
            break;
        }
        case 3:  // two rectangles, overlapping or one a hole in the other
            shapes.push_back({rect(x0, y0, x1, y1, flip), rect(x0 + 2.0f, y0 + grid(0.0f, 2.0f, step), x1 + 6.0f,
                                                              y0 + grid(0.0625f, 3.0f, step), rng() % 2 == 0)});
            break;
        default:  // a sliver within one pixel row, or two rows
            shapes.push_back({rect(x0, y0, x1, y0 + grid(0.0625f, 1.5f, 0.0625f), flip)});
            break;
        }
    }
    SR_RenderOptions options;
    std::vector<std::unique_ptr<SR_Polygon>> polygons[2];
    for (std::size_t k = 0; k < shapes.size(); ++k) {
        // every third one translucent
        const SR_Color color = k % 3 == 2 ? SR_Color{0.3f, 0.1f, 0.2f, 0.6f}
                                          : SR_Color::Opaque(static_cast<int>(k * 37 % 256), static_cast<int>(k * 91 % 256), 90);
        for (auto& list : polygons) {
            auto polygon = sr_test::MakePolygon(shapes[k], color);
            if (polygon->Prepare(kHeight, kWidth, options)) list.push_back(std::move(polygon));
        }
    }
    ASSERT_EQ(polygons[0].size(), polygons[1].size());
    ASSERT_GT(polygons[0].size(), 100U);
    // a few polygons at a time, so that some rows hold full, partial and untouched pixels
    for (std::size_t first = 0; first < polygons[0].size(); first += 8) {
        SR_ScanlineContext even(kWidth, 0, false, true, nullptr);
        SR_ScanlineContext walked(kWidth, 0, false, true, nullptr);
        walked.SetEvenSpans(false);
        for (int r = 0; r < kHeight; ++r) {
            even.ResetRow(r);
            walked.ResetRow(r);
            for (std::size_t k = first; k < std::min(first + 8, polygons[0].size()); ++k) {
                const SR_Polygon& p = *polygons[0][k];
                if (r < std::max(p.GetMinRow(), 0) || r > std::min(p.GetMaxRow(), kHeight - 1)) continue;
                SR_CoverageCell::ResetDitherIndex();
                polygons[0][k]->RenderRow(even);
                SR_CoverageCell::ResetDitherIndex();
                polygons[1][k]->RenderRow(walked);
            }
            for (std::int32_t i = 0; i < kWidth; ++i) {
                ASSERT_EQ(even.GetPixelColor(i), walked.GetPixelColor(i)) << "polygons from " << first << ", row " << r << " pixel " << i;
                const SR_PixelAccumulator a = even.GetAccumulator(i);
                const SR_PixelAccumulator b = walked.GetAccumulator(i);
                ASSERT_EQ(a.cell.state, b.cell.state) << "polygons from " << first << ", row " << r << " pixel " << i;
                if (a.cell.state == SR_CoverageCell::kPartial) {
                    ASSERT_EQ(std::memcmp(a.cell.words, b.cell.words, sizeof a.cell.words), 0)
                        << "polygons from " << first << ", row " << r << " pixel " << i;
                }
            }
        }
    }
}

// A span's sub-columns take their depths from the edge's own height at each of them, the first
// sub-column at the span's start: the samples between the edge and the band's top are raised.
// An edge at the band's top or just above it (a span start rounded left) counts in the top
// sub-row there and nowhere else; the heights further along stay the edge's. The terms are
// dyadic, so every height is exact and so is each sub-column's depth.
TEST(SR_PolygonCoverage, SpanDepthsFollowTheEdgeFromTheSpanStart) {
    constexpr int kWidth = 6;
    constexpr int kRow = 2;
    struct Case {
        const char* name;
        float slope;
        float intercept;
        float x0;
        float x1;
    };
    const Case cases[] = {
        {"falling from the top", -0.5f, 1.5f + kRow, 1.0f, 3.0f},
        {"falling from just above the top", -0.5f, 1.5f + kRow, 0.9375f, 3.0f},
        {"falling from the top mid-pixel", -0.25f, 1.125f + kRow, 0.5f, 4.5f},
        {"rising to the top", 0.25f, -0.125f + kRow, 0.5f, 4.5f},
    };
    for (const Case& c : cases) {
        SR_ScanlineContext context(kWidth, kRow, false, true, nullptr);
        SR_RowMask& mask = context.GetResetObjectMask();
        const SR_EdgeRecord edge{1.0f, c.slope, c.intercept};
        SR_ScanlineRow row;
        row.spans.push_back({c.x0, c.x1, &edge});
        SR_PolygonCoverage::Cover(row, context.GetRow(), context, context.GetCoverageSpans());
        SR_PolygonCoverage::WriteMask(context.GetCoverageSpans(), mask, context);
        const int tFirst = static_cast<int>(c.x0 * 16.0);
        const int tEnd = static_cast<int>(c.x1 * 16.0);
        for (int p = 0; p < kWidth; ++p) {
            const SR_CoverageCell& cell = mask.Cell(p);
            for (int k = 0; k < 16; ++k) {
                std::uint16_t expected = 0;
                for (int column = 0; column < 16; ++column) {
                    const int t = p * 16 + column;
                    if (t < tFirst || t >= tEnd) continue;
                    const double x = c.x0 + (t - tFirst) / 16.0;
                    const double below = 16.0 - (c.slope * x + c.intercept - kRow) * 16.0;
                    // 1 .. 16 samples; an edge under the row counts none
                    int depth = below >= 1.0 && below < 17.0 ? static_cast<int>(below) : 0;
                    if (below > -1.0 && below <= 0.0) depth = 1;
                    if (k < depth) expected = static_cast<std::uint16_t>(expected | (1u << column));
                }
                const std::uint16_t actual = mask.Contains(p) && cell.state != SR_CoverageCell::kEmpty
                                                 ? (cell.state == SR_CoverageCell::kFull ? 0xFFFF : cell.GetSubRow(k))
                                                 : 0;
                EXPECT_EQ(actual, expected) << c.name << ", pixel " << p << ", sub-row " << k;
            }
        }
    }
}

// Passes of opposite edges through the same sub-columns count: what one raises and the other
// lowers stays as the sample line says.
TEST(SR_PolygonCoverage, PassesThroughOneSubColumnAreCounted) {
    SR_ScanlineContext context(4, 0, false, true, nullptr);
    SR_EdgeRecord below{1.0f, 0.0f, 0.25f};   // raises sub-rows 0..11
    SR_EdgeRecord above{-1.0f, 0.0f, 0.75f};  // lowers sub-rows 0..3
    SR_ScanlineRow row;
    row.spans.push_back({1.0f, 1.5f, &below});
    row.spans.push_back({1.25f, 2.0f, &above});
    SR_RowMask& mask = context.GetResetObjectMask();
    SR_PolygonCoverage::Cover(row, context.GetRow(), context, context.GetCoverageSpans());
    SR_PolygonCoverage::WriteMask(context.GetCoverageSpans(), mask, context);
    const SR_CoverageCell& cell = mask.Cell(1);
    ASSERT_EQ(cell.state, SR_CoverageCell::kPartial);
    for (int k = 0; k < 16; ++k) {
        // sub-columns 0..3 raised alone, 4..7 raised and lowered, 8..15 lowered alone (nothing to clear)
        const std::uint16_t expected = k < 4 ? 0x000F : (k < 12 ? 0x00FF : 0x0000);
        EXPECT_EQ(cell.GetSubRow(k), expected) << k;
    }
}

// Many passes through the sub-columns of one pixel, up and down, one sub-column or a whole
// pixel's worth at a time, fold to the samples whose summed count is positive set and negative
// cleared, whatever the cell held before. One buffer serves every trial: a reset leaves nothing
// of the counts before it.
TEST(SR_WindingBuffer, ManyPassesFoldToTheSignOfTheirSums) {
    std::uint32_t seed = 12345u;
    const auto next = [&seed](std::uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    SR_WindingBuffer winding(3, 0);
    int shortFolds = 0;
    for (int trial = 0; trial < 200; ++trial) {
        winding.Reset(trial);
        int counts[16][16] = {};
        // every third trial one or two passes, which mostly keep to a single pass per sub-column
        const int passes = 1 + static_cast<int>(next(trial % 3 == 0 ? 2 : 40));
        for (int p = 0; p < passes; ++p) {
            const int step = next(2) == 0 ? 1 : -1;
            if (next(2) == 0) {
                const int column = static_cast<int>(next(16));
                const int n = 1 + static_cast<int>(next(16));
                winding.Add(16 + column, n, step);
                for (int k = 0; k < n; ++k) counts[column][k] += step;
                continue;
            }
            const auto columns = static_cast<std::uint16_t>(1 + next(0xFFFF));
            std::uint8_t depth[16] = {};
            for (int i = 0; i < 16; ++i) {
                if (((columns >> i) & 1u) == 0) continue;
                depth[i] = static_cast<std::uint8_t>(1 + next(16));
                for (int k = 0; k < depth[i]; ++k) counts[i][k] += step;
            }
            winding.AddPixel(1, columns, depth, step);
        }
        SR_CoverageCell base;
        base.Expand();
        for (int k = 0; k < 16; ++k) base.SetSubRow(k, static_cast<std::uint16_t>(next(0x10000)));
        SR_CoverageCell cell = base;
        winding.Fold(1, cell);
        for (int k = 0; k < 16; ++k) {
            std::uint16_t expected = base.GetSubRow(k);
            for (int i = 0; i < 16; ++i) {
                if (counts[i][k] > 0) expected = static_cast<std::uint16_t>(expected | (1u << i));
                if (counts[i][k] < 0) expected = static_cast<std::uint16_t>(expected & ~(1u << i));
            }
            ASSERT_EQ(cell.GetSubRow(k), expected) << "trial " << trial << " sub-row " << k;
        }
        // the same fold over one sample line's answer in every sub-row, which also says
        // whether the pixel came out full or empty
        const auto rows = static_cast<std::uint16_t>(next(4) == 0 ? (next(2) == 0 ? 0u : 0xFFFFu) : next(0x10000));
        SR_CoverageCell uniform;
        uniform.Expand();
        for (int k = 0; k < 16; ++k) uniform.SetSubRow(k, rows);
        winding.Fold(1, uniform);
        SR_CoverageCell folded;
        winding.FoldRows(1, rows, folded);
        SR_CoverageCell normalised = uniform;
        (void)normalised.IsFull();
        (void)normalised.IsEmpty();
        ASSERT_EQ(folded.state, normalised.state) << "trial " << trial;
        if (folded.state == SR_CoverageCell::kPartial) {
            for (int k = 0; k < 16; ++k) ASSERT_EQ(folded.GetSubRow(k), uniform.GetSubRow(k)) << "trial " << trial << " sub-row " << k;
        }
        // kept short, the fold gives the same sample count and state, and the same samples once expanded
        SR_CoverageCell kept;
        const int count = winding.FoldShort(1, rows, kept);
        if (count >= 0) {
            ++shortFolds;
            ASSERT_EQ(count, folded.CountBits()) << "trial " << trial;
            ASSERT_EQ(kept.state, folded.state) << "trial " << trial;
            if (kept.state == SR_CoverageCell::kPartial) {
                ASSERT_EQ(SR_WindingBuffer::ShortCount(kept), count) << "trial " << trial;
                SR_WindingBuffer::ExpandShort(kept);
                ASSERT_EQ(kept.state, SR_CoverageCell::kPartial) << "trial " << trial;
                ASSERT_EQ(std::memcmp(kept.words, folded.words, sizeof kept.words), 0) << "trial " << trial;
            }
        }
    }
#if defined(__SSE2__)
    EXPECT_GT(shortFolds, 20);
#endif
    // a pixel no pass reached keeps the sample line's answer, and is never kept short
    winding.Reset(0);
    SR_CoverageCell untouched;
    winding.FoldRows(1, 0xFFFFu, untouched);
    EXPECT_EQ(untouched.state, SR_CoverageCell::kFull);
    winding.FoldRows(1, 0u, untouched);
    EXPECT_EQ(untouched.state, SR_CoverageCell::kEmpty);
    winding.FoldRows(1, 0x00F0u, untouched);
    EXPECT_EQ(untouched.state, SR_CoverageCell::kPartial);
    EXPECT_EQ(untouched.CountBits(), 4 * 16);
    EXPECT_EQ(winding.FoldShort(1, 0x00F0u, untouched), -1);
}

TEST(SR_RowMask, ResetTouchesOnlyTheDirtyRangeAndUnionExtends) {
    SR_RowMask a(10, 0);
    SR_RowMask b(10, 0);
    b.Extend(4, 6);
    b.Cell(5).SetFull();
    a.UnionFrom(b);
    EXPECT_EQ(a.GetLow(), 4);
    EXPECT_EQ(a.GetHigh(), 6);
    EXPECT_FALSE(a.IsEmpty());
    a.Reset(1);
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.Cell(5).state, SR_CoverageCell::kEmpty);
}

TEST(SR_PolygonCoverage, PixelAlreadyFullTakesNoWork) {
    SR_ScanlineContext context(6, 0, false, true, nullptr);
    SR_CoverageCell full;
    full.SetFull();
    context.CompositeOpaque(2, full, SR_Color::Opaque(1, 2, 3));
    SR_RowMask& mask = context.GetResetObjectMask();
    SR_ScanlineRow row;
    row.crossings = {2.5f, 2.75f};
    SR_PolygonCoverage::Cover(row, context.GetRow(), context, context.GetCoverageSpans());
    SR_PolygonCoverage::WriteMask(context.GetCoverageSpans(), mask, context);
    EXPECT_EQ(mask.Cell(2).state, SR_CoverageCell::kEmpty);
}

// A shallow top edge through one pixel row, walked from the end where it touches the band's
// top and from the end where it touches the sample line: each pixel's coverage is the area
// under the edge, to within one sub-row, wherever along the span the pixel lies.
TEST(SR_PolygonCoverage, ShallowEdgeKeepsItsHeightAlongTheWholeSpan) {
    constexpr int kWidth = 40;
    constexpr int kRow = 10;
    constexpr float kGrid = 1.0f / 16.0f + 0.01f;  // an edge this shallow counts whole sub-rows
    struct Case {
        const char* name;
        float leftY;   // the top edge's height at x = 0 and at x = kWidth
        float rightY;
    };
    const Case cases[] = {{"falling to the right", 11.0f, 10.0f}, {"rising to the right", 10.0f, 11.0f}};
    for (const Case& c : cases) {
        auto polygon = sr_test::MakePolygon({{{0.0f, 0.0f}, {float(kWidth), 0.0f}, {float(kWidth), c.rightY}, {0.0f, c.leftY}}});
        const std::vector<float> coverage = sr_test::Rasterise(*polygon, kWidth, kRow + 2);
        for (int x = 0; x < kWidth; ++x) {
            const float centre = (static_cast<float>(x) + 0.5f) / kWidth;
            const float exact = c.leftY + (c.rightY - c.leftY) * centre - static_cast<float>(kRow);
            EXPECT_NEAR(coverage[static_cast<std::size_t>(kRow * kWidth + x)], exact, kGrid) << c.name << ", pixel " << x;
        }
    }
}

// Opaque polygon rows are painted straight into the row as their coverage is worked out; that
// gives every pixel (colour, state and samples) that painting each polygon's coverage cells one
// by one gives, front to back over what the polygons before it left.
TEST(SR_PolygonCoverage, OpaqueRowsPaintWhatTheirCellsPaint) {
    constexpr int kWidth = 160;
    constexpr int kHeight = 120;
    const auto shapes = sr_test::MakeRandomShapes(80, kWidth, kHeight, 99u);
    std::vector<std::unique_ptr<SR_Polygon>> direct;
    std::vector<std::unique_ptr<SR_Polygon>> byCells;
    std::vector<SR_Color> colors;
    SR_RenderOptions options;
    for (std::size_t k = 0; k < shapes.size(); ++k) {
        const SR_Color color = SR_Color::Opaque(static_cast<int>(40 + (k * 37) % 200), static_cast<int>((k * 91) % 256), 200);
        auto a = sr_test::MakePolygon(shapes[k], color);
        auto b = sr_test::MakePolygon(shapes[k], color);
        if (!a->Prepare(kHeight, kWidth, options) || !b->Prepare(kHeight, kWidth, options)) continue;
        direct.push_back(std::move(a));
        byCells.push_back(std::move(b));
        colors.push_back(color);
    }
    ASSERT_GT(direct.size(), 40U);
    SR_ScanlineContext painted(kWidth, 0, false, true, nullptr);
    SR_ScanlineContext celled(kWidth, 0, false, true, nullptr);
    SR_RowMask target(kWidth, 0);
    for (int r = 0; r < kHeight; ++r) {
        painted.ResetRow(r);
        celled.ResetRow(r);
        for (std::size_t k = 0; k < direct.size(); ++k) {
            if (r < std::max(direct[k]->GetMinRow(), 0) || r > std::min(direct[k]->GetMaxRow(), kHeight - 1)) continue;
            direct[k]->RenderRow(painted);
            target.Reset(r);
            byCells[k]->RenderRowCoverage(celled, target);
            for (std::int32_t i = target.GetLow(); i <= target.GetHigh(); ++i) {
                SR_CoverageCell& cell = target.Cell(i);
                if (cell.state == SR_CoverageCell::kEmpty || celled.IsPixelFull(i)) continue;
                if (cell.state == SR_CoverageCell::kFull) celled.CompositeOpaqueRun(i, i, colors[k]);
                else celled.CompositeOpaque(i, cell, colors[k]);
            }
        }
        // a translucent cell over every pixel on every fifth row: the painted edge pixels give
        // their samples up to it as the cells do (the thinning repeats its pattern per pass)
        if (r % 5 == 0) {
            const SR_Color glaze{0.2f, 0.1f, 0.0f, 0.5f};
            for (SR_ScanlineContext* context : {&painted, &celled}) {
                SR_CoverageCell::ResetDitherIndex();
                for (std::int32_t i = 0; i < kWidth; ++i) {
                    SR_CoverageCell half;
                    half.SetLeftOf(8);
                    context->CompositeTranslucent(i, half, glaze);
                }
            }
        }
        for (std::int32_t i = 0; i < kWidth; ++i) {
            ASSERT_EQ(painted.GetPixelColor(i), celled.GetPixelColor(i)) << "row " << r << " pixel " << i;
            const SR_PixelAccumulator a = painted.GetAccumulator(i);
            const SR_PixelAccumulator b = celled.GetAccumulator(i);
            ASSERT_EQ(a.cell.state, b.cell.state) << "row " << r << " pixel " << i;
            if (a.cell.state == SR_CoverageCell::kPartial) {
                ASSERT_EQ(std::memcmp(a.cell.words, b.cell.words, sizeof a.cell.words), 0) << "row " << r << " pixel " << i;
            }
        }
    }
}
