// Shading of the software renderer against Cairo.
//
// Each pattern is painted by our shaders and by Cairo over the same area. The shaders sample
// a device pixel at its integer corner and read images at (s, 1 - t); Cairo samples at pixel
// centres, so its pattern matrix is our device-to-texture mapping after a half-pixel shift
// (and, for images, a flip of the rows). Besides the patterns of the shading goal, a rotated
// linear gradient times the per-pixel colour work that a gradient the same on every row
// leaves out. Our side shades each row as the 8-bit pixels the renderer stores for a wholly
// covered run (ShadeSpanStored: truncated, as the row writers store), or as float colours
// rounded to bytes where a span is not opaque.
// First every pattern is compared pixel by pixel on a 512 x 512 area (premultiplied channels,
// at most kTolerance levels apart); then both are timed on a 1920 x 1080 area, each on its
// own and in turn (both sides in every iteration), and the ratio ours / Cairo is printed per
// pattern beside the goal. The same patterns are also filled through the bitmap renderer: one
// polygon over the whole 1920 x 1080 frame, composited and stored into the QImage canvas the
// program's previews use, against Cairo filling that rectangle with the pattern; the frame is
// compared with the shader's own stored bytes (which it must equal) and both are timed in
// turn. The program exits with 1 when a comparison fails.
#include "bench/render/software/raster_bench.h"
#include "bench/render/software/renderer_bench.h"
#include "bench/support/TimeInTurn.h"
#include "render/software/SR_BitMapCanvasQImage.h"
#include "render/software/SR_BitMapRenderer.h"
#include "render/software/SR_BitMapShader.h"
#include "render/software/SR_DrawingLayer.h"
#include "render/software/SR_GradientShader.h"
#include "render/software/SR_TextureCache.h"

#include "drawing/render/GR_GraphicOps.h"

#include "bitmap/BM_PixelMap.h"
#include "bitmap/BM_PixelTypes.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kCompareSide = 512;
constexpr int kTimedWidth = 1920;
constexpr int kTimedHeight = 1080;
constexpr int kTolerance = 3;  // levels per channel
constexpr int kRenderedTolerance = 0;  // levels: the renderer stores the shader's stored pixels
constexpr int kImageWidth = 37;
constexpr int kImageHeight = 23;
constexpr double kMagnification = 3.0;
constexpr double kGoalRatio = 1.0;  // every pattern at most Cairo's time

using BufferPin = UT_CacheablePtrRef<BM_CacheableBitmapBuffer>;

// One pattern: our shader for an area, and Cairo's source for the same mapping.
struct Pattern {
    std::string name;
    std::function<std::unique_ptr<SR_Shader>(SR_TextureCache&, int width, int height)> makeShader;
    std::function<cairo_pattern_t*(int width, int height)> makeCairo;
};

// An opaque BGRA image kept out of the disk cache, its pixels pinned for the whole run.
struct Image {
    Image() : map(kImageWidth, kImageHeight, true, true) {
        if (!map.LockPixels(pin)) return;
        std::uint8_t* data = pin.Get()->GetData();
        std::uint32_t seed = 84;
        for (int y = 0; y < kImageHeight; ++y)
            for (int x = 0; x < kImageWidth; ++x) {
                std::uint8_t* p = data + y * map.GetBytesPerRow() + x * 4;
                for (int c = 0; c < 3; ++c) {
                    seed = seed * 1664525u + 1013904223u;
                    p[c] = static_cast<std::uint8_t>(seed >> 24);
                }
                p[3] = 255;
            }
    }
    BM_PixelMap<BM_PixelBgra32> map;
    BufferPin pin;
};

Image& image() {
    static Image instance;
    return instance;
}

SR_GradientStop stop(float position, int red, int green, int blue) {
    return {{static_cast<float>(blue), static_cast<float>(green), static_cast<float>(red), 1.0f}, position};
}

const std::vector<SR_GradientStop> kTwoStops{stop(0.1f, 250, 30, 10), stop(0.9f, 20, 90, 240)};
const std::vector<SR_GradientStop> kFiveStops{stop(0.0f, 255, 0, 0), stop(0.2f, 255, 255, 0), stop(0.45f, 0, 200, 60),
                                              stop(0.7f, 0, 40, 255), stop(1.0f, 120, 0, 120)};

SR_Matrix4d deviceScale(double scale) {
    SR_Matrix4d m;
    m.SetBasic(0, scale, scale, 1.0);
    return m;
}

cairo_pattern_t* withStops(cairo_pattern_t* pattern, const std::vector<SR_GradientStop>& stops) {
    for (const SR_GradientStop& s : stops)
        cairo_pattern_add_color_stop_rgb(pattern, s.position, s.color.red / 255.0, s.color.green / 255.0,
                                         s.color.blue / 255.0);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    return pattern;
}

// Cairo's pattern matrix: device point (x + 0.5, y + 0.5) goes where ours takes (x, y).
void setMatrix(cairo_pattern_t* pattern, double xx, double yy, double x0, double y0) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, xx, 0.0, 0.0, yy, x0 - 0.5 * xx, y0 - 0.5 * yy);
    cairo_pattern_set_matrix(pattern, &m);
}

Pattern linear(const std::string& name, const std::vector<SR_GradientStop>& stops) {
    // s runs 0 .. 1 across the area's width.
    return {name,
            [stops](SR_TextureCache&, int width, int) {
                return SR_GradientShader::Create(GR_Matrix2d(), deviceScale(1.0 / width), stops, false);
            },
            [stops](int width, int) {
                cairo_pattern_t* p = withStops(cairo_pattern_create_linear(0.0, 0.0, 1.0, 0.0), stops);
                setMatrix(p, 1.0 / width, 1.0 / width, 0.0, 0.0);
                return p;
            }};
}

Pattern rotatedLinear(const std::string& name, const std::vector<SR_GradientStop>& stops) {
    // s = (0.8 x + 0.6 y) / width: the parameter changes along the rows and down the columns,
    // so no row can take the colours of the one before.
    return {name,
            [stops](SR_TextureCache&, int width, int) {
                return SR_GradientShader::Create(GR_Matrix2d(0.8, -0.6, 0.6, 0.8, 0.0, 0.0), deviceScale(1.0 / width),
                                                 stops, false);
            },
            [stops](int width, int) {
                cairo_pattern_t* p = withStops(cairo_pattern_create_linear(0.0, 0.0, 1.0, 0.0), stops);
                const double xx = 0.8 / width;
                const double xy = 0.6 / width;
                const double yx = -0.6 / width;
                const double yy = 0.8 / width;
                cairo_matrix_t m;
                cairo_matrix_init(&m, xx, yx, xy, yy, -0.5 * (xx + xy), -0.5 * (yx + yy));
                cairo_pattern_set_matrix(p, &m);
                return p;
            }};
}

Pattern radial(const std::string& name, const std::vector<SR_GradientStop>& stops) {
    // Radius 1 is half the area's height, around its centre.
    return {name,
            [stops](SR_TextureCache&, int width, int height) {
                const double half = height / 2.0;
                const GR_Matrix2d centred(1.0, 0.0, 0.0, 1.0, -width / 2.0 / half, -1.0);
                return SR_GradientShader::Create(centred, deviceScale(1.0 / half), stops, true);
            },
            [stops](int width, int height) {
                const double half = height / 2.0;
                cairo_pattern_t* p = withStops(cairo_pattern_create_radial(0.0, 0.0, 0.0, 0.0, 0.0, 1.0), stops);
                setMatrix(p, 1.0 / half, 1.0 / half, -width / 2.0 / half, -1.0);
                return p;
            }};
}

Pattern tiledImage() {
    // s = x / (3 W), t = y / (3 H); the image is read at (s, 1 - t), so Cairo's row is H - y / 3.
    return {"tiled image x3",
            [](SR_TextureCache& cache, int, int) -> std::unique_ptr<SR_Shader> {
                SR_Matrix4d m;
                m.SetBasic(0, 1.0 / (kMagnification * kImageWidth), 1.0 / (kMagnification * kImageHeight), 1.0);
                return std::make_unique<SR_BitMapShader>(GR_Matrix2d(), m, SR_TextureKey{nullptr, 1}, &image().map,
                                                         true, true, cache);
            },
            [](int, int) {
                cairo_surface_t* surface = cairo_image_surface_create_for_data(
                    image().pin.Get()->GetData(), CAIRO_FORMAT_ARGB32, kImageWidth, kImageHeight,
                    image().map.GetBytesPerRow());
                cairo_pattern_t* p = cairo_pattern_create_for_surface(surface);
                cairo_surface_destroy(surface);
                cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
                cairo_pattern_set_filter(p, CAIRO_FILTER_BILINEAR);
                setMatrix(p, 1.0 / kMagnification, -1.0 / kMagnification, 0.0, kImageHeight);
                return p;
            }};
}

const std::vector<Pattern>& patterns() {
    static const std::vector<Pattern> all{linear("linear 2 stops", kTwoStops), linear("linear 5 stops", kFiveStops),
                                          rotatedLinear("linear 5 rotated", kFiveStops),
                                          radial("radial 2 stops", kTwoStops), radial("radial 5 stops", kFiveStops),
                                          tiledImage()};
    return all;
}

// Premultiplied BGRA word of a shaded colour: each channel clamped onto 0..255 and rounded
// half up, alpha scaled from 0..1.
std::uint32_t toWord(const SR_Color& c) {
    const __m128 scale = _mm_set_ps(255.0f, 1.0f, 1.0f, 1.0f);
    __m128 v = _mm_mul_ps(_mm_loadu_ps(&c.blue), scale);
    v = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(255.0f));
    const __m128i i = _mm_cvttps_epi32(_mm_add_ps(v, _mm_set1_ps(0.5f)));
    const __m128i w = _mm_packs_epi32(i, i);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(w, w)));
}

// Shades width x height into premultiplied BGRA words (Cairo's ARGB32 layout), a row span
// at a time as the compositor does: the stored pixels of an opaque span (their alpha byte
// 255), else the span's float colours rounded here.
void shadeArea(SR_Shader& shader, int width, int height, std::vector<std::uint32_t>& out,
               std::vector<SR_Color>& span) {
    static_assert(sizeof(SR_Color) == 4 * sizeof(float));
    out.resize(static_cast<std::size_t>(width) * height);
    span.resize(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = out.data() + static_cast<std::size_t>(y) * width;
        shader.Begin();
        const bool stored = shader.ShadeSpanStored(0, y, width, span.data(), row);
        shader.End();
        if (!stored)
            for (int x = 0; x < width; ++x) row[x] = toWord(span[static_cast<std::size_t>(x)]);
    }
}

struct CairoArea {
    CairoArea(int width, int height)
        : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), cr(cairo_create(surface)) {}
    ~CairoArea() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    // The rectangle of the whole area filled with the pattern, as a path is filled.
    void Fill(cairo_pattern_t* pattern) {
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_set_source(cr, pattern);
        cairo_rectangle(cr, 0.0, 0.0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
        cairo_fill(cr);
        cairo_surface_flush(surface);
    }
    void Paint(cairo_pattern_t* pattern) {
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source(cr, pattern);
        cairo_paint(cr);
        cairo_surface_flush(surface);
    }
    [[nodiscard]] std::uint32_t Pixel(int x, int y) const {
        const auto* data = cairo_image_surface_get_data(surface);
        return reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(surface))[x];
    }
    cairo_surface_t* surface;
    cairo_t* cr;
};

// Largest channel difference over the area; prints the first pixel beyond the tolerance.
int compare(const Pattern& pattern) {
    SR_TextureCache cache;
    std::vector<std::uint32_t> ours;
    {
        const std::unique_ptr<SR_Shader> shader = pattern.makeShader(cache, kCompareSide, kCompareSide);
        std::vector<SR_Color> span;
        shadeArea(*shader, kCompareSide, kCompareSide, ours, span);
    }
    CairoArea area(kCompareSide, kCompareSide);
    cairo_pattern_t* source = pattern.makeCairo(kCompareSide, kCompareSide);
    area.Paint(source);
    cairo_pattern_destroy(source);
    int worst = 0;
    bool reported = false;
    for (int y = 0; y < kCompareSide; ++y)
        for (int x = 0; x < kCompareSide; ++x) {
            const std::uint32_t a = ours[static_cast<std::size_t>(y) * kCompareSide + x];
            const std::uint32_t b = area.Pixel(x, y);
            for (int shift = 0; shift < 32; shift += 8) {
                const int d = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
                worst = std::max(worst, d);
                if (d > kTolerance && !reported) {
                    std::printf("  %s: first difference at (%d, %d): ours %08x, Cairo %08x\n", pattern.name.c_str(), x,
                                y, a, b);
                    reported = true;
                }
            }
        }
    return worst;
}

void timeOurs(benchmark::State& state, const Pattern* pattern) {
    SR_TextureCache cache;
    std::vector<std::uint32_t> out;
    std::vector<SR_Color> span;
    const std::unique_ptr<SR_Shader> shader = pattern->makeShader(cache, kTimedWidth, kTimedHeight);
    for (auto _ : state) {
        shadeArea(*shader, kTimedWidth, kTimedHeight, out, span);
        benchmark::DoNotOptimize(out.data());
    }
}

// Ours and Cairo in every iteration, in turn.
void timeBothInTurn(benchmark::State& state, const Pattern* pattern) {
    SR_TextureCache cache;
    std::vector<std::uint32_t> out;
    std::vector<SR_Color> span;
    const std::unique_ptr<SR_Shader> shader = pattern->makeShader(cache, kTimedWidth, kTimedHeight);
    CairoArea area(kTimedWidth, kTimedHeight);
    cairo_pattern_t* source = pattern->makeCairo(kTimedWidth, kTimedHeight);
    TimeInTurn(
        state, "ours/cairo",
        [&] {
            shadeArea(*shader, kTimedWidth, kTimedHeight, out, span);
            benchmark::DoNotOptimize(out.data());
        },
        [&] {
            area.Paint(source);
            benchmark::DoNotOptimize(area.Pixel(0, 0));
        });
    cairo_pattern_destroy(source);
}

void timeCairo(benchmark::State& state, const Pattern* pattern) {
    CairoArea area(kTimedWidth, kTimedHeight);
    cairo_pattern_t* source = pattern->makeCairo(kTimedWidth, kTimedHeight);
    for (auto _ : state) {
        area.Paint(source);
        benchmark::DoNotOptimize(area.Pixel(0, 0));
    }
    cairo_pattern_destroy(source);
}

// The bitmap renderer as the program's previews use it (exact translucency, smoothed
// textures), drawing into a QImage canvas of the frame's size.
struct RenderedArea {
    RenderedArea(int width, int height)
        : renderer(true, true, false, false, true, true, false), ops(&renderer), m_width(width), m_height(height) {
        (void)canvas.SetSize(width, height, 32);
        canvas.SetViewport(0, 0, width, height);
        ops.SetViewport(0, 0, width, height);
        ops.SetCanvas(&canvas);
        canvas.SetBackgroundColor(CM_ColorRGBA{0, 0, 0, 255});
        (void)canvas.BeginFrame(true, true, false);
    }
    ~RenderedArea() { ops.SetCanvas(nullptr); }
    // One polygon over the whole frame filled by the pattern's shader, rendered.
    void Render(const Pattern& pattern) {
        renderer.BeginRender();
        auto polygon = std::make_unique<SR_Polygon>(false, pattern.makeShader(renderer.GetTextureCache(), m_width, m_height));
        polygon->BeginContour();
        for (const auto& [x, y] : {std::pair{0, m_height}, std::pair{0, 0}, std::pair{m_width, 0}, std::pair{m_width, m_height}})
            polygon->AddPoint(static_cast<float>(x), static_cast<float>(y));
        polygon->EndContour();
        auto layer = std::make_unique<SR_DrawingLayer>();
        layer->AddFill(std::move(polygon));
        renderer.RenderDeviceLayer(std::move(layer));
        renderer.EndRender();
    }
    [[nodiscard]] std::uint32_t Pixel(int x, int y) const {
        return reinterpret_cast<const std::uint32_t*>(canvas.GetImage().constScanLine(y))[x];
    }

    SR_BitMapCanvasQImage canvas;
    SR_BitMapRenderer renderer;
    GR_GraphicOps ops;

private:
    int m_width = 0;
    int m_height = 0;
};

// Largest channel difference between the rendered frame and the shader's own stored pixels
// over the same area: the renderer must store each pixel as the shader stores it.
int compareRendered(const Pattern& pattern) {
    RenderedArea ours(kTimedWidth, kTimedHeight);
    ours.Render(pattern);
    std::vector<std::uint32_t> shaded;
    {
        SR_TextureCache cache;
        const std::unique_ptr<SR_Shader> shader = pattern.makeShader(cache, kTimedWidth, kTimedHeight);
        std::vector<SR_Color> span;
        shadeArea(*shader, kTimedWidth, kTimedHeight, shaded, span);
    }
    int worst = 0;
    bool reported = false;
    for (int y = 0; y < kTimedHeight; ++y)
        for (int x = 0; x < kTimedWidth; ++x) {
            const std::uint32_t a = ours.Pixel(x, y);
            const std::uint32_t b = shaded[static_cast<std::size_t>(y) * kTimedWidth + x];
            for (int shift = 0; shift < 24; shift += 8) {
                const int d = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
                worst = std::max(worst, d);
                if (d > kRenderedTolerance && !reported) {
                    std::printf("  %s: first difference at (%d, %d): rendered %08x, shaded %08x\n", pattern.name.c_str(), x,
                                y, a, b);
                    reported = true;
                }
            }
        }
    return worst;
}

// The polygon rendered by the bitmap renderer and Cairo's rectangle fill, in turn.
void timeRenderedInTurn(benchmark::State& state, const Pattern* pattern) {
    RenderedArea ours(kTimedWidth, kTimedHeight);
    CairoArea area(kTimedWidth, kTimedHeight);
    cairo_pattern_t* source = pattern->makeCairo(kTimedWidth, kTimedHeight);
    TimeInTurn(
        state, "ours/cairo",
        [&] {
            ours.Render(*pattern);
            benchmark::DoNotOptimize(ours.Pixel(0, 0));
        },
        [&] {
            area.Fill(source);
            benchmark::DoNotOptimize(area.Pixel(0, 0));
        });
    cairo_pattern_destroy(source);
}

// Keeps the real time of each benchmark by name, for the ratios: the median when it was
// repeated, else its one run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name != "median") continue;
                medians.insert(name);
            } else if (medians.count(name) != 0) {
                continue;
            }
            times[name] = run.GetAdjustedRealTime();
            const auto ratio = run.counters.find("ours/cairo");
            if (ratio != run.counters.end()) inTurn[run.run_name.function_name] = ratio->second.value;
            for (const char* side : {"ours_ms", "theirs_ms"}) {
                const auto ms = run.counters.find(side);
                if (ms != run.counters.end()) inTurnMs[run.run_name.function_name + "|" + side] = ms->second.value;
            }
        }
    }
    std::map<std::string, double> times;
    // the ours/cairo counters of the benchmarks that run both sides in turn
    std::map<std::string, double> inTurn;
    // their ours_ms and theirs_ms counters, by "name|counter"
    std::map<std::string, double> inTurnMs;

private:
    std::set<std::string> medians;
};

}  // namespace

int main(int argc, char** argv) {
    bool failed = false;
    std::printf("Pixel comparison with Cairo on %d x %d (tolerance %d levels):\n", kCompareSide, kCompareSide,
                kTolerance);
    for (const Pattern& pattern : patterns()) {
        const int worst = compare(pattern);
        std::printf("  %-16s largest difference %d %s\n", pattern.name.c_str(), worst,
                    worst <= kTolerance ? "ok" : "FAILED");
        failed = failed || worst > kTolerance;
    }
    std::printf("Pixel comparison of each pattern filled through the renderer with its shaded bytes on %d x %d "
                "(tolerance %d levels):\n", kTimedWidth, kTimedHeight, kRenderedTolerance);
    for (const Pattern& pattern : patterns()) {
        const int worst = compareRendered(pattern);
        std::printf("  %-16s largest difference %d %s\n", pattern.name.c_str(), worst,
                    worst <= kRenderedTolerance ? "ok" : "FAILED");
        failed = failed || worst > kRenderedTolerance;
    }
    failed = !CompareRasterWithCairo() || failed;
    failed = !CompareRendererWithCairo() || failed;
    // PV_BENCH_DUMP names a folder that receives our pictures
    if (const char* dump = std::getenv("PV_BENCH_DUMP")) DumpRasterFill(dump);
    RegisterRasterBenchmarks();
    RegisterRendererBenchmarks();
    for (const Pattern& pattern : patterns()) {
        benchmark::RegisterBenchmark(("ours/" + pattern.name).c_str(), timeOurs, &pattern)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("cairo/" + pattern.name).c_str(), timeCairo, &pattern)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("in_turn/" + pattern.name).c_str(), timeBothInTurn, &pattern)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("rendered_in_turn/" + pattern.name).c_str(), timeRenderedInTurn, &pattern)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("Time ours / Cairo on %d x %d:\n", kTimedWidth, kTimedHeight);
    for (const Pattern& pattern : patterns()) {
        const auto ours = reporter.times.find("ours/" + pattern.name);
        const auto cairo = reporter.times.find("cairo/" + pattern.name);
        if (ours != reporter.times.end() && cairo != reporter.times.end() && cairo->second > 0.0)
            std::printf("  %-16s %.2f\n", pattern.name.c_str(), ours->second / cairo->second);
    }
    std::printf("Shaders run in turn with Cairo on %d x %d (goal: ours / Cairo at most %.2f):\n", kTimedWidth,
                kTimedHeight, kGoalRatio);
    for (const Pattern& pattern : patterns()) {
        const std::string name = "in_turn/" + pattern.name;
        const auto ratio = reporter.inTurn.find(name);
        if (ratio == reporter.inTurn.end()) continue;
        std::printf("  %-16s ours %7.2f ms  Cairo %7.2f ms  ratio %5.2f  goal <= %.2f  %s\n", pattern.name.c_str(),
                    reporter.inTurnMs[name + "|ours_ms"], reporter.inTurnMs[name + "|theirs_ms"], ratio->second,
                    kGoalRatio, ratio->second <= kGoalRatio ? "met" : "NOT MET");
    }
    std::printf("A full-frame polygon of each pattern through the renderer, in turn with Cairo's fill, on %d x %d "
                "(goal: ours / Cairo at most %.2f):\n", kTimedWidth, kTimedHeight, kGoalRatio);
    for (const Pattern& pattern : patterns()) {
        const std::string name = "rendered_in_turn/" + pattern.name;
        const auto ratio = reporter.inTurn.find(name);
        if (ratio == reporter.inTurn.end()) continue;
        std::printf("  %-16s ours %7.2f ms  Cairo %7.2f ms  ratio %5.2f  goal <= %.2f  %s\n", pattern.name.c_str(),
                    reporter.inTurnMs[name + "|ours_ms"], reporter.inTurnMs[name + "|theirs_ms"], ratio->second,
                    kGoalRatio, ratio->second <= kGoalRatio ? "met" : "NOT MET");
    }
    const auto ours = reporter.times.find("ours/fill");
    const auto cairo = reporter.times.find("cairo/fill");
    if (ours != reporter.times.end() && cairo != reporter.times.end() && cairo->second > 0.0)
        std::printf("  %-16s %.2f\n", "polygon fill", ours->second / cairo->second);
    const auto oursStrokes = reporter.times.find("ours/strokes");
    const auto cairoStrokes = reporter.times.find("cairo/strokes");
    if (oursStrokes != reporter.times.end() && cairoStrokes != reporter.times.end() && cairoStrokes->second > 0.0)
        std::printf("  %-16s %.2f (ours %.1f ms, Cairo %.1f ms)\n", "brush strokes", oursStrokes->second / cairoStrokes->second,
                    oursStrokes->second, cairoStrokes->second);
    // the same two run in turn, iteration by iteration: the figure to go by on a busy machine
    for (const auto& [name, label] : {std::pair{"in_turn/fill", "polygon fill"}, std::pair{"in_turn/strokes", "brush strokes"}}) {
        const auto ratio = reporter.inTurn.find(name);
        if (ratio != reporter.inTurn.end()) std::printf("  %-16s %.2f (run in turn)\n", label, ratio->second);
    }
    return failed ? 1 : 0;
}
