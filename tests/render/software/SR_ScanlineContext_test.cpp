/*
 * Checks how a scanline context gathers colour and coverage for one row of pixels. Objects are
 * painted front to back, so each one reaches just the samples that those before it left open. The
 * tests build coverage cells, composite them as opaque or translucent paint, and read back
 * accumulators, fragment chains, opaque spans and the queries for full and open pixels. With a
 * fragment pool translucent paint is kept in chains per pixel; without one it becomes a thinner
 * mask. ResetRow has to bring a used context back to an empty row.
 */
#include "render/software/SR_ScanlineContext.h"

#include "tests/render/software/SR_RasterTestHelpers.h"

#include <gtest/gtest.h>

namespace {

// k counts sixteenths of the pixel's width. A full cell has 256 samples, so Left(8) covers 128 of
// them and Left(12) covers 192.
SR_CoverageCell Left(int k) {
    SR_CoverageCell c;
    c.SetLeftOf(k);
    return c;
}
// The complement of Left for the same k: together they fill the pixel without overlap. Right(4)
// covers 192 samples.
SR_CoverageCell Right(int k) {
    SR_CoverageCell c;
    c.SetRightOf(k);
    return c;
}
SR_CoverageCell FullCell() {
    SR_CoverageCell c;
    c.SetFull();
    return c;
}

// Colour channels run to 255 and alpha to 1, hence the tighter tolerance for alpha.
void ExpectColor(const SR_Color& got, const SR_Color& want) {
    EXPECT_NEAR(got.red, want.red, 1e-3f);
    EXPECT_NEAR(got.green, want.green, 1e-3f);
    EXPECT_NEAR(got.blue, want.blue, 1e-3f);
    EXPECT_NEAR(got.alpha, want.alpha, 1e-4f);
}

const SR_Color kScanRed = SR_Color::Opaque(255, 0, 0);
const SR_Color kScanBlue = SR_Color::Opaque(0, 0, 255);

}  // namespace

TEST(SR_ScanlineContext, TwoOpaqueHalvesFillThePixel) {
    SR_ScanlineContext context(4, 0, false, true, nullptr);
    EXPECT_TRUE(context.IsRowUntouched());
    auto left = Left(8);
    auto right = Right(8);
    context.CompositeOpaque(1, left, kScanRed);
    context.CompositeOpaque(1, right, kScanBlue);
    EXPECT_TRUE(context.IsPixelFull(1));
    // Each half adds its colour weighted by its area, 255 * 0.5 = 127.5, and the two areas sum to
    // alpha 1.
    ExpectColor(context.GetAccumulator(1).color, {127.5f, 0, 127.5f, 1.0f});
    EXPECT_FALSE(context.IsRowUntouched());
    // Pixels 0, 2 and 3 are still open, so the row is neither untouched nor full.
    EXPECT_FALSE(context.IsRowFull());
    // a later object never reaches a full pixel
    auto behind = FullCell();
    context.CompositeOpaque(1, behind, SR_Color::Opaque(0, 255, 0));
    ExpectColor(context.GetAccumulator(1).color, {127.5f, 0, 127.5f, 1.0f});
    for (int i : {0, 2, 3}) {
        auto f = FullCell();
        context.CompositeOpaque(i, f, kScanRed);
    }
    EXPECT_TRUE(context.IsRowFull());
}

TEST(SR_ScanlineContext, OpaqueBehindFragmentTakesFragmentOverIt) {
    SR_FragmentPool pool(4);
    SR_ScanlineContext context(4, 0, true, true, &pool);
    const SR_Color glass = SR_Color::FromFloatsPremultiplied(0, 255, 0, 0.5f);
    auto left = Left(8);
    context.CompositeTranslucent(0, left, glass);
    ASSERT_TRUE(context.AreChainsAllocated());
    auto full = FullCell();
    context.CompositeOpaque(0, full, kScanRed);
    EXPECT_TRUE(context.IsPixelFull(0));
    // SR_Color lists blue, green, red, alpha. In the left half the glass gives green 127.5 and
    // lets through red 127.5; weighted by half the area that is 63.75 each. The bare right half
    // adds red 127.5, which makes red 191.25.
    ExpectColor(context.GetAccumulator(0).color, {0.0f, 127.5f * 0.5f, 127.5f * 0.5f + 127.5f, 1.0f});
    const SR_Fragment* f = context.GetFragments(0);
    ASSERT_NE(f, nullptr);
    // The fragment stays in the chain but has no samples left: its paint has moved to the
    // accumulator, and counting it again would make the pixel too green.
    EXPECT_EQ(f->cell.CountBits(), 0);
    ExpectColor(context.GetPixelColor(0), {0.0f, 63.75f, 191.25f, 1.0f});
}

TEST(SR_ScanlineContext, TwoTranslucentObjectsMergeFirstOverSecond) {
    SR_FragmentPool pool(4);
    SR_ScanlineContext context(4, 0, true, true, &pool);
    const SR_Color a = SR_Color::FromFloatsPremultiplied(255, 0, 0, 0.5f);
    const SR_Color b = SR_Color::FromFloatsPremultiplied(0, 0, 255, 0.5f);
    auto c1 = FullCell();
    auto c2 = FullCell();
    context.CompositeTranslucent(2, c1, a);
    context.CompositeTranslucent(2, c2, b);
    const SR_Fragment* first = context.GetFragments(2);
    ASSERT_NE(first, nullptr);
    // Both objects cover the same samples, so the first fragment gives all of its coverage to a
    // new one that holds the merged colour.
    EXPECT_TRUE(SR_CoverageCell(first->cell).IsEmpty());
    ASSERT_NE(first->next, nullptr);
    EXPECT_TRUE(SR_CoverageCell(first->next->cell).IsFull());
    ExpectColor(first->next->color, a.Over(b));
    EXPECT_EQ(first->next->next, nullptr);
    ExpectColor(context.GetPixelColor(2), a.Over(b));
    // The merged alpha is 0.5 + 0.5 * 0.5 = 0.75. Every sample is covered, yet light still passes,
    // so the pixel must stay open for objects behind.
    EXPECT_FALSE(context.IsPixelFull(2));
    // the next row starts clean
    context.ResetRow(1);
    EXPECT_FALSE(context.AreChainsAllocated());
    EXPECT_TRUE(context.IsRowUntouched());
}

TEST(SR_ScanlineContext, WithoutFragmentsTranslucencyIsAThinnedMask) {
    // Which samples a thinned mask keeps depends on the shared dither index, so the test starts it
    // from a known place.
    SR_CoverageCell::ResetDitherIndex();
    SR_ScanlineContext context(2, 0, false, true, nullptr);
    const SR_Color glass = SR_Color::FromFloatsPremultiplied(255, 255, 255, 0.5f);
    auto full = FullCell();
    context.CompositeTranslucent(0, full, glass);
    EXPECT_FALSE(context.AreChainsAllocated());
    // Alpha 0.5 keeps 128 of the 256 samples and paints those at full strength, which averages to
    // the same 127.5 and alpha 0.5 as real glass.
    EXPECT_EQ(SR_CoverageCell(context.GetAccumulator(0).cell).CountBits(), 128);
    ExpectColor(context.GetAccumulator(0).color, {127.5f, 127.5f, 127.5f, 0.5f});
    // alpha 0 is dropped
    auto more = FullCell();
    context.CompositeTranslucent(1, more, SR_Color::Zero());
    EXPECT_EQ(context.GetAccumulator(1).cell.state, SR_CoverageCell::kEmpty);
}

TEST(SR_ScanlineContext, FlattenModeLetsOnlyTheFrontMostMemberPaint) {
    SR_FragmentPool pool(2);
    SR_ScanlineContext context(2, 0, true, true, &pool);
    const SR_Color a = SR_Color::FromFloatsPremultiplied(255, 0, 0, 0.5f);
    // In flatten mode overlapping members count as one object. Left(12) and Right(4) share the
    // middle half of the pixel; painted normally, that half would get the colour twice and reach
    // alpha 0.75.
    context.SetFlattenMode(true);
    auto c1 = Left(12);
    auto c2 = Right(4);
    context.CompositeTranslucent(0, c1, a);
    context.CompositeTranslucent(0, c2, a);
    context.SetFlattenMode(false);
    int total = 0;
    for (const SR_Fragment* f = context.GetFragments(0); f; f = f->next) total += f->cell.CountBits();
    // The first member holds 192 samples and the second adds the 64 that remain, not its own 192,
    // so the sum is 256 and the whole pixel shows the colour once.
    EXPECT_EQ(total, 256);
    ExpectColor(context.GetPixelColor(0), a);
}

TEST(SR_ScanlineContext, StencilsCutCoverage) {
    SR_ScanlineContext context(8, 0, false, true, nullptr);
    SR_RowMask stencil(8, 0);
    // The mask spans pixels 2 to 3. A pixel outside that span, such as 5, is cut away entirely and
    // keeps 0 samples.
    stencil.Extend(2, 3);
    stencil.Cell(2).SetEmpty();    // inverted: nothing of pixel 2 is cut
    stencil.Cell(3).SetRightOf(8); // inverted: the right half of pixel 3 is cut
    context.PushStencil(&stencil);
    for (auto [pixel, bits] : {std::pair{2, 256}, std::pair{3, 128}, std::pair{5, 0}}) {
        auto cell = FullCell();
        context.ApplyStencils(pixel, cell);
        EXPECT_EQ(cell.CountBits(), bits) << pixel;
    }
    context.PopStencil();
    EXPECT_FALSE(context.HasStencils());
}

TEST(SR_ScanlineContext, RowsWiderThanSixteenBitsComposite) {
    // Wider than 65536, so a pixel index or a fragment link kept in 16 bits would wrap.
    constexpr int kWidth = 70000;
    SR_FragmentPool pool(kWidth);
    SR_ScanlineContext context(kWidth, 0, true, true, &pool);
    const SR_Color a = SR_Color::FromFloatsPremultiplied(255, 0, 0, 0.5f);
    const SR_Color b = SR_Color::FromFloatsPremultiplied(0, 0, 255, 0.5f);
    for (int i = 0; i < kWidth; ++i) {
        auto c = Left(8);
        context.CompositeTranslucent(i, c, a);
    }
    for (int i = 0; i < kWidth; ++i) {
        auto c = FullCell();
        context.CompositeTranslucent(i, c, b);
    }
    // Every pixel needs fragments for its two objects, more than one block of the pool holds at
    // this width.
    EXPECT_GE(pool.GetBlockCount(), 2u);
    // The picks sit at both ends and around 65535, where index 65536 would wrap to 0.
    for (int i : {0, 65534, 65535, 65536, 69999}) {
        // The left half shows a over b, the right half b alone, each weighted by 0.5. Alpha is
        // 0.75 * 0.5 + 0.5 * 0.5 = 0.625.
        const SR_Color want = {a.Over(b).blue * 0.5f + b.blue * 0.5f, 0.0f, a.Over(b).red * 0.5f, a.Over(b).alpha * 0.5f + b.alpha * 0.5f};
        ExpectColor(context.GetPixelColor(i), want);
    }
}

TEST(SR_ScanlineContext, PolygonRowCoverageAndThreshold) {
    auto square = sr_test::MakePolygon({{{1.5f, 0.0f}, {1.5f, 2.0f}, {4.25f, 2.0f}, {4.25f, 0.0f}}}, kScanRed, true);
    const auto coverage = sr_test::Rasterise(*square, 6, 2);
    // Adding 6 skips to row 1. The shape runs from x = 1.5 to 4.25, so pixel 1 is half covered,
    // pixel 2 fully and pixel 4 by a quarter.
    EXPECT_NEAR(coverage[6 + 1], 0.5f, 1e-6f);
    EXPECT_NEAR(coverage[6 + 2], 1.0f, 1e-6f);
    EXPECT_NEAR(coverage[6 + 4], 0.25f, 1e-6f);
    // Without antialiasing a pixel is all or nothing: half coverage counts as covered, a quarter
    // does not.
    const auto hard = sr_test::Rasterise(*square, 6, 2, false);
    EXPECT_EQ(hard[6 + 1], 1.0f);
    EXPECT_EQ(hard[6 + 4], 0.0f);
}

// A run paints exactly what painting its pixels one by one with full cells paints: full pixels
// stay, half-covered ones take the rest, fragments settle, and a new row starts empty.
TEST(SR_ScanlineContext, OpaqueRunEqualsFullCellsOneByOne) {
    SR_FragmentPool poolA(8);
    SR_FragmentPool poolB(8);
    SR_ScanlineContext byRun(8, 0, true, true, &poolA);
    SR_ScanlineContext byCell(8, 0, true, true, &poolB);
    const SR_Color translucent{20.0f, 40.0f, 60.0f, 0.5f};
    // Both contexts start with the same mix: pixel 2 full, pixel 3 half covered, pixel 5 holding a
    // translucent fragment and the rest untouched.
    for (SR_ScanlineContext* c : {&byRun, &byCell}) {
        c->ResetRow(0);
        auto full = FullCell();
        c->CompositeOpaque(2, full, kScanBlue);
        auto left = Left(8);
        c->CompositeOpaque(3, left, kScanBlue);
        auto right = Right(4);
        c->CompositeTranslucent(5, right, translucent);
    }
    // The run reaches past both ends of the row and must be cut to pixels 0 to 7.
    byRun.CompositeOpaqueRun(-3, 20, kScanRed);
    for (int i = 0; i < 8; ++i) {
        auto full = FullCell();
        byCell.CompositeOpaque(i, full, kScanRed);
    }
    for (int i = 0; i < 8; ++i) {
        ExpectColor(byRun.GetPixelColor(i), byCell.GetPixelColor(i));
        EXPECT_TRUE(byRun.IsPixelFull(i)) << i;
    }
    EXPECT_TRUE(byRun.IsRowFull());
    byRun.ResetRow(1);
    EXPECT_TRUE(byRun.IsRowUntouched());
    EXPECT_FALSE(byRun.IsSpanFull(0, 7));
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(byRun.GetAccumulator(i).cell.state, SR_CoverageCell::kEmpty) << i;
        EXPECT_EQ(byRun.GetAccumulator(i).color, SR_Color{}) << i;
    }
    // the next row: a half cell over a fresh pixel, then a run that must paint only the other half
    auto half = Left(8);
    byRun.CompositeOpaque(1, half, kScanBlue);
    EXPECT_EQ(byRun.GetAccumulator(1).cell.state, SR_CoverageCell::kPartial);
    ExpectColor(byRun.GetPixelColor(1), SR_Color{127.5f, 0.0f, 0.0f, 0.5f});
    byRun.CompositeOpaqueRun(0, 3, kScanRed);
    ExpectColor(byRun.GetPixelColor(1), SR_Color{127.5f, 0.0f, 127.5f, 1.0f});
    for (int i : {0, 2, 3}) ExpectColor(byRun.GetPixelColor(i), kScanRed);
    EXPECT_TRUE(byRun.IsSpanFull(0, 3));
    EXPECT_EQ(byRun.GetAccumulator(4).cell.state, SR_CoverageCell::kEmpty);
}

// Runs over untouched pixels are kept as opaque spans: neighbours of one colour join, other
// colours and pixels painted cell by cell stay apart, and every pixel reads as it was painted.
TEST(SR_ScanlineContext, OpaqueRunsOverFreshPixelsBecomeSortedSpans) {
    SR_ScanlineContext context(300, 0, false, true, nullptr);
    context.ResetRow(0);
    auto half = Left(8);
    context.CompositeOpaque(100, half, kScanBlue);
    context.CompositeOpaqueRun(150, 299, kScanRed);
    context.CompositeOpaqueRun(0, 69, kScanRed);
    // Pixel 100 is half blue already, so the run splits there: 70 to 99 extends the first span to
    // 0 .. 99, pixel 100 takes red in its open half, and 101 to 120 starts a span of its own.
    context.CompositeOpaqueRun(70, 120, kScanRed);  // joins 0 .. 69, stops at the touched pixel
    context.CompositeOpaqueRun(130, 149, kScanBlue);
    const auto& spans = context.GetOpaqueSpans();
    ASSERT_EQ(spans.size(), 4U);
    // The list comes out sorted by position although the run at 150 was painted first. The spans
    // 130 .. 149 and 150 .. 299 touch but differ in colour, so they stay two.
    const std::int32_t want[][2] = {{0, 99}, {101, 120}, {130, 149}, {150, 299}};
    for (std::size_t k = 0; k < spans.size(); ++k) {
        EXPECT_EQ(spans[k].lo, want[k][0]) << k;
        EXPECT_EQ(spans[k].hi, want[k][1]) << k;
    }
    for (const std::int32_t i : {0, 69, 70, 99, 101, 120, 150, 299}) {
        EXPECT_EQ(context.GetAccumulator(i).cell.state, SR_CoverageCell::kFull) << i;
        ExpectColor(context.GetPixelColor(i), kScanRed);
    }
    ExpectColor(context.GetPixelColor(140), kScanBlue);
    ExpectColor(context.GetPixelColor(100), SR_Color{127.5f, 0.0f, 127.5f, 1.0f});
    EXPECT_EQ(context.GetAccumulator(125).cell.state, SR_CoverageCell::kEmpty);
    EXPECT_FALSE(context.IsSpanFull(0, 299));
    EXPECT_EQ(context.FindOpenPixel(0, 299), 121);
    // Closes the last gap. It touches red at 120 and blue at 130, and joins just the blue, so the
    // count stays at four.
    context.CompositeOpaqueRun(121, 129, kScanBlue);
    EXPECT_TRUE(context.IsRowFull());
    EXPECT_EQ(context.FindOpenPixel(0, 299), -1);
    // spans painted after the list was read join it: the blue run meets the blue span after it
    const auto& joined = context.GetOpaqueSpans();
    ASSERT_EQ(joined.size(), 4U);
    EXPECT_EQ(joined[2].lo, 121);
    EXPECT_EQ(joined[2].hi, 149);
    ExpectColor(context.GetPixelColor(125), kScanBlue);
    // a new row forgets the spans and finds every pixel empty
    context.ResetRow(1);
    EXPECT_TRUE(context.GetOpaqueSpans().empty());
    for (std::int32_t i = 0; i < 300; ++i) {
        EXPECT_EQ(context.GetAccumulator(i).cell.state, SR_CoverageCell::kEmpty) << i;
        EXPECT_EQ(context.GetAccumulator(i).color, SR_Color{}) << i;
    }
    EXPECT_EQ(context.FindOpenPixel(0, 299), 0);
}

// The search for open pixels skips words of 64 covered pixels: whatever mix of runs and single
// cells covered the row, and after a reset, it answers as a pixel-by-pixel search does.
TEST(SR_ScanlineContext, OpenPixelSearchAgreesWithEveryPixel) {
    constexpr std::int32_t kWidth = 700;
    SR_ScanlineContext context(kWidth, 0, false, true, nullptr);
    std::uint32_t seed = 77u;
    const auto next = [&seed](std::uint32_t below) {
        // A fixed seed makes each failure repeatable. The unsigned arithmetic wraps by design, and
        // the shift drops the low bits, which repeat after short periods in this kind of
        // generator.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<std::int32_t>((seed >> 8) % below);
    };
    for (int trial = 0; trial < 60; ++trial) {
        // One context serves all trials, so coverage left over from an earlier row would show up
        // as a wrong answer.
        context.ResetRow(trial);
        // From 0 to 11 paints, so some rows stay empty and others come close to full.
        const int paints = next(12);
        for (int k = 0; k < paints; ++k) {
            const std::int32_t lo = next(kWidth);
            const std::int32_t hi = std::min(kWidth - 1, lo + next(300));
            if (next(3) == 0) {
                for (std::int32_t i = lo; i <= hi; ++i) {
                    SR_CoverageCell full = FullCell();
                    context.CompositeOpaque(i, full, kScanRed);
                }
            } else {
                context.CompositeOpaqueRun(lo, hi, next(2) == 0 ? kScanRed : kScanBlue);
            }
        }
        for (int query = 0; query < 40; ++query) {
            const std::int32_t lo = next(kWidth);
            const std::int32_t hi = std::min(kWidth - 1, lo + next(kWidth));
            // The plain search is the reference: the first pixel in lo .. hi that is not full, or
            // -1 if there is none.
            std::int32_t want = -1;
            for (std::int32_t i = lo; i <= hi && want < 0; ++i) {
                if (!context.IsPixelFull(i)) want = i;
            }
            ASSERT_EQ(context.FindOpenPixel(lo, hi), want) << "trial " << trial << " " << lo << ".." << hi;
            ASSERT_EQ(context.IsSpanFull(lo, hi), want < 0) << "trial " << trial;
        }
    }
}
