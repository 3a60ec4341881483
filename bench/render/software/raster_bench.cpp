// Rasteriser against Cairo.
//
// Every random shape (convex, concave, with a hole, slivers, near-horizontal and near-vertical
// edges; contours oriented as the rasteriser requires) is filled by our 16 x 16 coverage and by
// Cairo's default antialiased even-odd fill into 8-bit masks. Pixels no edge touches must agree
// exactly (0 or 255 in both); a pixel m edges cross may differ by 48 x m levels (the two sample
// grids); over edge pixels the mean difference must stay at or below 16 levels. Then all shapes
// are filled into one 1920 x 1080 mask by each: ours composites them front to back row by row
// with an opaque colour, Cairo fills them one after the other.
#include "bench/render/software/raster_bench.h"

#include "tests/render/software/SR_RandomPolygons.h"
#include "tests/render/software/SR_RasterTestHelpers.h"

#include "bench/support/TimeInTurn.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Random shapes from one fixed seed become polygons for our rasteriser and paths for Cairo, and
// the results meet in two ways. The comparison rasterises each shape alone on a small square and
// judges every pixel by the number of edges crossing it. The timed fill goes through OurFill,
// which keeps a depth-ordered list of the polygons on each row, renders them into one scanline
// context and hands the row to StoreMaskRow. Shapes, polygons and surfaces are made outside the
// timed loops.
constexpr int kShapeCount = 200;
constexpr int kCompareSide = 512;
constexpr int kFillWidth = 1920;
constexpr int kFillHeight = 1080;
// The allowance grows with the edge count: two edges allow 96 levels, and six allow 288, more than
// two bytes can differ.
constexpr int kLevelsPerEdge = 48;
constexpr double kMaxMeanEdgeDifference = 16.0;
constexpr std::uint32_t kSeed = 4242u;

// All contours go into one path before the single fill, so that under the even-odd rule a hole
// cancels its surroundings; filled one by one, the hole would be painted. The caller must have set
// that rule, since Cairo defaults to winding. Each contour needs at least one point. cairo_fill
// clears the path, so the next shape starts empty.
void CairoFill(cairo_t* cr, const sr_test::RandomShape& shape) {
    for (const auto& c : shape) {
        cairo_move_to(cr, c[0].first, c[0].second);
        for (std::size_t i = 1; i < c.size(); ++i) cairo_line_to(cr, c[i].first, c[i].second);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
}

std::vector<int> CairoMask(const sr_test::RandomShape& shape, int side) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, side, side);
    cairo_t* cr = cairo_create(surface);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    CairoFill(cr, shape);
    // Cairo requires a flush before its pixels are read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<int> out(static_cast<std::size_t>(side * side));
    for (int y = 0; y < side; ++y) {
        // Source rows are stride bytes apart, which may exceed side; the result is packed, so its
        // index is y * side + x.
        for (int x = 0; x < side; ++x) out[static_cast<std::size_t>(y * side + x)] = data[y * stride + x];
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return out;
}

std::vector<std::unique_ptr<SR_Polygon>> MakePolygons(const std::vector<sr_test::RandomShape>& shapes) {
    std::vector<std::unique_ptr<SR_Polygon>> polygons;
    for (const auto& shape : shapes) polygons.push_back(sr_test::MakePolygon(shape));
    return polygons;
}

std::uint8_t MaskLevel(float alpha) { return static_cast<std::uint8_t>(std::min(alpha, 1.0f) * 255.0f + 0.5f); }

// Eight mask bytes from eight pixel bits: 255 where the bit is set, 0 elsewhere.
struct ByteMasks {
    std::uint64_t bytes[256] = {};
    ByteMasks() {
        // Bit k governs byte k counted from the low end: b = 5 (bits 0 and 2) gives
        // 0x0000000000FF00FF. Copied to memory on a little-endian machine, byte k lands on pixel
        // k.
        for (int b = 0; b < 256; ++b)
            for (int k = 0; k < 8; ++k)
                if ((b >> k) & 1) bytes[b] |= std::uint64_t{0xFF} << (8 * k);
    }
};
const ByteMasks kByteMasks;

// The row's alpha as mask levels. The colour is opaque, so a full pixel is 255 and one nothing
// reached is 0: those are stored eight at a time from the row's bits and only the others read
// their accumulators.
void StoreMaskRow(const SR_ScanlineContext& context, std::uint8_t* out) {
    const std::uint64_t* full = context.GetFullBits();
    const std::uint64_t* touched = context.GetTouchedBits();
    // One word covers 64 pixels. A width of 1920 is exactly 30 words, so the shorter tail is
    // needed only for a width that is no multiple of 64.
    for (int x0 = 0; x0 < kFillWidth; x0 += 64) {
        const int n = std::min(64, kFillWidth - x0);
        const std::uint64_t fullWord = full[x0 / 64];
        const std::uint64_t touchedWord = touched[x0 / 64];
        if (n == 64 && (fullWord == 0 || fullWord == ~std::uint64_t{0})) {
            std::memset(out + x0, fullWord == 0 ? 0 : 255, 64);
        } else if (n == 64) {
            for (int k = 0; k < 64; k += 8) {
                const std::uint64_t bytes = kByteMasks.bytes[(fullWord >> k) & 0xFFu];
                std::memcpy(out + x0 + k, &bytes, sizeof bytes);
            }
        } else {
            for (int k = 0; k < n; ++k) out[x0 + k] = ((fullWord >> k) & 1u) != 0 ? 255 : 0;
        }
        // Keeps bits past the row's end out of the loop below. A shift by 64 would be undefined,
        // hence the separate case for a whole word.
        const std::uint64_t last = n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
        // Overwrites the zeros just stored for touched but not full pixels. Each pass clears the
        // lowest set bit: 0b10100 visits k = 2, then k = 4.
        for (std::uint64_t partial = touchedWord & ~fullWord & last; partial != 0; partial &= partial - 1) {
            const int k = std::countr_zero(partial);
            bool covered = false;
            const SR_Color& color = context.GetPartialColor(x0 + k, covered);
            out[x0 + k] = covered ? MaskLevel(color.alpha) : 0;
        }
    }
}

// All shapes front to back into one mask.
void OurFill(std::vector<std::unique_ptr<SR_Polygon>>& polygons, std::vector<std::uint8_t>& mask) {
    SR_RenderOptions options;
    std::vector<SR_Polygon*> live;
    // live keeps the order of polygons, so a lower index lies further in front. Polygons whose
    // Prepare returns false take no part and are not released at the end.
    for (auto& p : polygons) {
        if (p->Prepare(kFillHeight, kFillWidth, options)) live.push_back(p.get());
    }
    // the polygons by first row; those reaching the row are kept in front-to-back order
    std::vector<std::size_t> byFirstRow(live.size());
    // Indices are sorted, not live itself, because the index is also the depth. First rows 40, 5,
    // 5 give the order 1, 2, 0.
    for (std::size_t k = 0; k < live.size(); ++k) byFirstRow[k] = k;
    std::stable_sort(byFirstRow.begin(), byFirstRow.end(),
                     [&](std::size_t a, std::size_t b) { return live[a]->GetMinRow() < live[b]->GetMinRow(); });
    std::vector<std::size_t> active;
    std::size_t next = 0;
    SR_ScanlineContext context(kFillWidth, 0, false, true, nullptr);
    for (int r = 0; r < kFillHeight; ++r) {
        context.ResetRow(r);
        // Erasing keeps the remaining indices ascending, as the lower_bound below needs.
        std::erase_if(active, [&](std::size_t k) { return live[k]->GetMaxRow() < r; });
        for (; next < byFirstRow.size() && live[byFirstRow[next]]->GetMinRow() <= r; ++next) {
            const std::size_t k = byFirstRow[next];
            // Inserted by depth, not by arrival: k = 2 joining {0, 3} gives {0, 2, 3}. A polygon
            // that already ended above this row is passed over for good.
            if (live[k]->GetMaxRow() >= r) active.insert(std::lower_bound(active.begin(), active.end(), k), k);
        }
        for (const std::size_t k : active) {
            live[k]->RenderRow(context);
            // Everything later in the list lies behind a row that is already full, so it cannot
            // show.
            if (context.IsRowFull()) break;
        }
        std::uint8_t* out = &mask[static_cast<std::size_t>(r) * kFillWidth];
        // The mask row is left as it was, so the caller must pass a mask that is zeroed or was
        // last filled from the same polygons.
        if (context.IsRowUntouched()) continue;
        StoreMaskRow(context, out);
    }
    // Pairs with Prepare above, so every call prepares afresh and the timings include that work.
    for (SR_Polygon* p : live) p->ReleasePrepared();
}

void TimeOurs(benchmark::State& state) {
    auto polygons = MakePolygons(sr_test::MakeRandomShapes(kShapeCount, kFillWidth, kFillHeight, kSeed));
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(kFillWidth) * kFillHeight);
    for (auto _ : state) {
        OurFill(polygons, mask);
        benchmark::DoNotOptimize(mask.data());
    }
}

void TimeCairo(benchmark::State& state) {
    const auto shapes = sr_test::MakeRandomShapes(kShapeCount, kFillWidth, kFillHeight, kSeed);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, kFillWidth, kFillHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // The surface is not cleared between iterations; the time is that of the fills and the flush
    // alone.
    for (auto _ : state) {
        for (const auto& shape : shapes) CairoFill(cr, shape);
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// Both fills in every iteration, in turn (ours/cairo: the ratio of their total times).
void TimeBothInTurn(benchmark::State& state) {
    const auto shapes = sr_test::MakeRandomShapes(kShapeCount, kFillWidth, kFillHeight, kSeed);
    auto polygons = MakePolygons(shapes);
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(kFillWidth) * kFillHeight);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, kFillWidth, kFillHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // RatioReporter in shading_bench.cpp looks for a counter named "ours/cairo", so the label must
    // match. The lambdas capture by reference, so the surface is destroyed only after this call.
    TimeInTurn(
        state, "ours/cairo",
        [&] {
            OurFill(polygons, mask);
            benchmark::DoNotOptimize(mask.data());
        },
        [&] {
            for (const auto& shape : shapes) CairoFill(cr, shape);
            cairo_surface_flush(surface);
            benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
        });
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

}  // namespace

bool CompareRasterWithCairo() {
    const auto shapes = sr_test::MakeRandomShapes(kShapeCount, kCompareSide, kCompareSide, kSeed);
    int worstInside = 0;
    int worstEdge = 0;
    double edgeSum = 0.0;
    long edgePixels = 0;
    long withinOne = 0;
    long over = 0;
    for (const auto& shape : shapes) {
        auto polygon = sr_test::MakePolygon(shape);
        const auto ours = sr_test::Rasterise(*polygon, kCompareSide, kCompareSide);
        const auto cairo = CairoMask(shape, kCompareSide);
        const auto edges = sr_test::EdgeCounts(shape, kCompareSide, kCompareSide);
        for (std::size_t p = 0; p < ours.size(); ++p) {
            // Not clamped, unlike MaskLevel: coverage above 1 shows up as a level over 255 and so
            // as a difference.
            const int a = static_cast<int>(std::lround(ours[p] * 255.0f));
            const int b = cairo[p];
            const int d = std::abs(a - b);
            if (edges[p] == 0) {
                worstInside = std::max(worstInside, d);
                // Equal values are not enough here: 128 on both sides still counts, because a
                // pixel without edges must be empty or full.
                if (d != 0 || (a != 0 && a != 255)) ++over;
            } else {
                worstEdge = std::max(worstEdge, d);
                edgeSum += d;
                ++edgePixels;
                if (d <= 1) ++withinOne;
                // With two edges a difference of 96 passes and 97 counts.
                if (d > kLevelsPerEdge * edges[p]) ++over;
            }
        }
    }
    const double mean = edgePixels > 0 ? edgeSum / static_cast<double>(edgePixels) : 0.0;
    // A single pixel over its limit fails the run, however good the mean; withinOne is only
    // printed.
    const bool ok = over == 0 && mean <= kMaxMeanEdgeDifference;
    std::printf("Coverage against Cairo, %d shapes on %d x %d:\n", kShapeCount, kCompareSide, kCompareSide);
    std::printf("  pixels no edge touches: largest difference %d\n", worstInside);
    std::printf("  edge pixels: %ld, largest difference %d, mean %.2f, within 1 level %.1f%%\n", edgePixels, worstEdge, mean,
                edgePixels > 0 ? 100.0 * static_cast<double>(withinOne) / static_cast<double>(edgePixels) : 0.0);
    std::printf("  pixels beyond tolerance: %ld %s\n", over, ok ? "ok" : "FAILED");
    return ok;
}

// The folder must be non-null and already exist; if the file cannot be opened, nothing is written
// or reported.
void DumpRasterFill(const char* folder) {
    auto polygons = MakePolygons(sr_test::MakeRandomShapes(kShapeCount, kFillWidth, kFillHeight, kSeed));
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(kFillWidth) * kFillHeight);
    OurFill(polygons, mask);
    const std::string path = std::string(folder) + "/fill.pgm";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        // Binary PGM is this text header followed by raw rows from the top, which is the mask's
        // own layout. Binary mode keeps bytes equal to a newline from being translated.
        std::fprintf(f, "P5\n%d %d\n255\n", kFillWidth, kFillHeight);
        std::fwrite(mask.data(), 1, mask.size(), f);
        std::fclose(f);
    }
}

// main looks the results up by these exact names, so a rename here must be repeated there.
void RegisterRasterBenchmarks() {
    benchmark::RegisterBenchmark("ours/fill", TimeOurs)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("cairo/fill", TimeCairo)->Unit(benchmark::kMillisecond);
    // Manual time adds a suffix to the full run name, which is why RatioReporter files the ratio
    // under function_name.
    benchmark::RegisterBenchmark("in_turn/fill", TimeBothInTurn)->UseManualTime()->Unit(benchmark::kMillisecond);
}
