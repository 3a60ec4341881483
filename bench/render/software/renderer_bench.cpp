// Bitmap renderer against Cairo.
//
// A 1920 x 1080 frame of 2,000 filled brush strokes: closed cubic outlines of 40 to 100 path
// points (star-shaped round their centres, so they never cross themselves), one drawing layer
// each, random colours of which a tenth are translucent. Ours: the layers of one vector
// drawing rendered by the bitmap renderer (library settings: exact translucency) into a
// QImage canvas, topology built before timing. Cairo: the same cubic paths filled back to
// front with the default tolerance and antialiasing and the OVER operator into an ARGB32
// surface. Each side flattens its own curves.
#include "bench/render/software/renderer_bench.h"

#include "render/software/SR_BitMapCanvasQImage.h"
#include "render/software/SR_BitMapRenderer.h"
#include "render/software/SR_CoverageCell.h"

#include "drawing/render/GR_GraphicOps.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_RegisterDrawingTypes.h"
#include "drawing/GR_VectorDrawingObj.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "geometry/GR_Bezier2d.h"
#include "canvas/VL_View.h"

#include "bench/support/TimeInTurn.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kStrokeCount = 2000;
constexpr int kMinPoints = 40;
constexpr int kMaxPoints = 100;
constexpr int kTranslucentEvery = 10;
constexpr int kInsideTolerance = 2;  // levels per channel where no outline touches the pixel
constexpr int kEdgeShareLevels = 8;
constexpr std::uint32_t kSeed = 20261214u;

// One brush stroke: its cubic segments in drawing units (the origin at the frame's centre,
// y up; one unit a pixel) and its colour.
struct Stroke {
    std::vector<std::array<GR_Point2d, 4>> segments;
    CM_ColorRGBA color;
};

std::vector<Stroke> MakeStrokes() {
    std::mt19937 random(kSeed);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    std::vector<Stroke> strokes(kStrokeCount);
    for (int s = 0; s < kStrokeCount; ++s) {
        Stroke& stroke = strokes[static_cast<std::size_t>(s)];
        const GR_Point2d centre(uniform(-kWidth / 2.0, kWidth / 2.0), uniform(-kHeight / 2.0, kHeight / 2.0));
        const double radius = uniform(15.0, 110.0);
        const double stretch = uniform(1.0, 3.0);  // brush strokes are long
        const double tilt = uniform(0.0, std::numbers::pi);
        const int points = std::uniform_int_distribution<int>(kMinPoints, kMaxPoints)(random);
        const int n = points / 3;  // cubic segments: three path points each
        // a radius per anchor, varying smoothly, always positive: the outline is star-shaped
        std::vector<double> r(static_cast<std::size_t>(n));
        const double a1 = uniform(0.0, 0.2);
        const double a2 = uniform(0.0, 0.1);
        const double p1 = uniform(0.0, 6.3);
        const double p2 = uniform(0.0, 6.3);
        std::vector<GR_Point2d> anchors(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const double t = 2.0 * std::numbers::pi * i / n;
            const double rr = radius * (1.0 + a1 * std::sin(3 * t + p1) + a2 * std::sin(7 * t + p2));
            const double x = rr * stretch * std::cos(t);
            const double y = rr * std::sin(t);
            anchors[static_cast<std::size_t>(i)] = {centre.x + x * std::cos(tilt) - y * std::sin(tilt),
                                                    centre.y + x * std::sin(tilt) + y * std::cos(tilt)};
        }
        for (int i = 0; i < n; ++i) {
            // Catmull-Rom tangents: smooth and close to the polygon of the anchors
            const GR_Point2d& p0 = anchors[static_cast<std::size_t>((i + n - 1) % n)];
            const GR_Point2d& p1a = anchors[static_cast<std::size_t>(i)];
            const GR_Point2d& p2a = anchors[static_cast<std::size_t>((i + 1) % n)];
            const GR_Point2d& p3 = anchors[static_cast<std::size_t>((i + 2) % n)];
            stroke.segments.push_back({p1a, GR_Point2d(p1a.x + (p2a.x - p0.x) / 6, p1a.y + (p2a.y - p0.y) / 6),
                                       GR_Point2d(p2a.x - (p3.x - p1a.x) / 6, p2a.y - (p3.y - p1a.y) / 6), p2a});
        }
        auto byte = [&] { return static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 255)(random)); };
        stroke.color = CM_ColorRGBA(byte(), byte(), byte(), 255);
        if (s % kTranslucentEvery == 0) stroke.color.a = static_cast<std::uint8_t>(std::uniform_int_distribution<int>(64, 200)(random));
    }
    return strokes;
}

GR_Point2d ToPixels(GR_Point2d p) { return {kWidth / 2.0 + p.x, kHeight / 2.0 - p.y}; }

// A drawing view of the frame: its view matrix keeps the frame's proportions.
class FrameView : public VL_View {
public:
    [[nodiscard]] std::int32_t GetViewType() const override { return kDrawingView; }
    void GetViewMatrix(VS_Matrix4& out) const override {
        out.SetIdentity();
        out.Scale(1.0f, static_cast<float>(kWidth) / kHeight, 1.0f);
    }
};

// The strokes as one vector drawing, one layer each, drawn by the bitmap renderer.
class OurScene {
public:
    explicit OurScene(const std::vector<Stroke>& strokes) {
        GR_RegisterDrawingTypes();
        m_palettes.OnSceneAdded(1);
        CM_Palette* palette = m_palettes.CreatePalette(u"Bench", u"A");
        const UT_UniqueId version = palette->GetFlavours()[0].version;
        for (const Stroke& stroke : strokes) {
            const UT_UniqueId id = UT_UniqueId::New();
            auto color = std::make_unique<CM_Color>(version, u"c", CM_Color::kSolid, id, true);
            color->AddGradientStop(version, {0.0, stroke.color});
            palette->AppendColor(std::move(color));
            auto layer = std::make_unique<GR_Layer>(&m_drawing, static_cast<std::int16_t>(0));
            GR_ColoredBezierPath2d path;
            for (const auto& segment : stroke.segments) {
                GR_Bezier2d curve;
                for (unsigned k = 0; k < 4; ++k) curve.SetControlPoint(k, segment[k]);
                path.AppendSegment(curve);
            }
            path.GetSideColorRef(0) = GR_Color::CreateFromId(id);
            (void)layer->CreateStroke(path);
            layer->UpdateTopology();
            m_layers.push_back(layer.get());
            std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
            (void)m_drawing.InsertLayerNode(UT_NodePath{0, static_cast<std::uint32_t>(m_layers.size() - 1)}, node);
        }
        (void)m_canvas.SetSize(kWidth, kHeight, 32);
        m_canvas.SetViewport(0, 0, kWidth, kHeight);
        m_canvas.SetBackgroundColor(CM_ColorRGBA(255, 255, 255, 255));
        m_ops.SetViewport(0, 0, kWidth, kHeight);
        m_ops.SetPaletteList(&m_palettes, 1);
        m_ops.SetCanvas(&m_canvas);
        // one unit a pixel: the projection scales uniformly, the view matrix keeps the proportions
        m_ops.SetView(&m_view);
        VS_Matrix4 projection;
        projection.SetScale(2.0f / kWidth, 2.0f / kWidth, 1.0f);
        VS_Matrix4 view;
        m_view.GetViewMatrix(view);
        projection.SetProduct(projection, view);
        m_ops.SetProjectionMatrix(projection);
    }
    ~OurScene() { m_ops.SetCanvas(nullptr); }

    const QImage& Render() {
        SR_CoverageCell::ResetDitherIndex();
        (void)m_canvas.BeginFrame(true, true, false);
        m_renderer.BeginRender();
        for (GR_Layer* layer : m_layers) m_renderer.RenderLayer(m_ops, layer);
        m_renderer.EndRender();
        m_canvas.EndFrame(true);
        return m_canvas.GetImage();
    }

private:
    FrameView m_view;
    GR_VectorDrawingObj m_drawing;
    CM_PaletteList m_palettes{true};
    std::vector<GR_Layer*> m_layers;
    SR_BitMapCanvasQImage m_canvas;
    SR_BitMapRenderer m_renderer{true, true, false, false, true, true, false};
    GR_GraphicOps m_ops{&m_renderer};
};

void CairoRender(cairo_t* cr, const std::vector<Stroke>& strokes) {
    cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
    cairo_paint(cr);
    for (const Stroke& stroke : strokes) {
        const GR_Point2d start = ToPixels(stroke.segments.front()[0]);
        cairo_move_to(cr, start.x, start.y);
        for (const auto& segment : stroke.segments) {
            const GR_Point2d c1 = ToPixels(segment[1]);
            const GR_Point2d c2 = ToPixels(segment[2]);
            const GR_Point2d end = ToPixels(segment[3]);
            cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, end.x, end.y);
        }
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, stroke.color.r / 255.0, stroke.color.g / 255.0, stroke.color.b / 255.0,
                              stroke.color.a / 255.0);
        cairo_fill(cr);
    }
    cairo_surface_flush(cairo_get_target(cr));
}

// Pixels within reach of an outline: each curve sampled finely, each sample marking the
// pixels within 0.75 of it (each side flattens its curves on its own, and where the brush
// turns sharply a flattening strays up to that far from the true curve).
std::vector<std::uint8_t> OutlinePixels(const std::vector<Stroke>& strokes) {
    std::vector<std::uint8_t> touched(static_cast<std::size_t>(kWidth) * kHeight, 0);
    constexpr double kReach = 0.75;
    for (const Stroke& stroke : strokes) {
        for (const auto& s : stroke.segments) {
            const GR_Point2d p0 = ToPixels(s[0]);
            const GR_Point2d p3 = ToPixels(s[3]);
            const int steps = std::max(8, static_cast<int>(8.0 * std::hypot(p3.x - p0.x, p3.y - p0.y)));
            for (int i = 0; i <= steps; ++i) {
                const double t = static_cast<double>(i) / steps;
                const double u = 1.0 - t;
                const double bx = u * u * u * s[0].x + 3 * u * u * t * s[1].x + 3 * u * t * t * s[2].x + t * t * t * s[3].x;
                const double by = u * u * u * s[0].y + 3 * u * u * t * s[1].y + 3 * u * t * t * s[2].y + t * t * t * s[3].y;
                const GR_Point2d p = ToPixels({bx, by});
                for (int y = static_cast<int>(std::floor(p.y - kReach)); y <= static_cast<int>(std::floor(p.y + kReach)); ++y)
                    for (int x = static_cast<int>(std::floor(p.x - kReach)); x <= static_cast<int>(std::floor(p.x + kReach)); ++x)
                        if (x >= 0 && y >= 0 && x < kWidth && y < kHeight) touched[static_cast<std::size_t>(y) * kWidth + x] = 1;
            }
        }
    }
    return touched;
}

void TimeOurs(benchmark::State& state) {
    const auto strokes = MakeStrokes();
    OurScene scene(strokes);
    for (auto _ : state) benchmark::DoNotOptimize(scene.Render().constBits());
}

void TimeCairo(benchmark::State& state) {
    const auto strokes = MakeStrokes();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    for (auto _ : state) {
        CairoRender(cr, strokes);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// Both renders in every iteration, in turn (ours/cairo: the ratio of their total times).
void TimeBothInTurn(benchmark::State& state) {
    const auto strokes = MakeStrokes();
    OurScene scene(strokes);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    TimeInTurn(
        state, "ours/cairo",
        [&] {
            benchmark::DoNotOptimize(scene.Render().constBits());
        },
        [&] {
            CairoRender(cr, strokes);
            benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
        });
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

}  // namespace

bool CompareRendererWithCairo() {
    const auto strokes = MakeStrokes();
    OurScene scene(strokes);
    const QImage& ours = scene.Render();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    CairoRender(cr, strokes);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const auto touched = OutlinePixels(strokes);
    int worstInside = 0;
    int worstEdge = 0;
    long inside = 0;
    long insideOver = 0;
    long edges = 0;
    long edgesWithin = 0;
    for (int y = 0; y < kHeight; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < kWidth; ++x) {
            const QRgb a = ours.pixel(x, y);
            const std::uint32_t b = row[x];  // opaque, so premultiplied is plain
            const int d = std::max({std::abs(qRed(a) - static_cast<int>((b >> 16) & 0xff)),
                                    std::abs(qGreen(a) - static_cast<int>((b >> 8) & 0xff)),
                                    std::abs(qBlue(a) - static_cast<int>(b & 0xff))});
            if (touched[static_cast<std::size_t>(y) * kWidth + x] != 0) {
                ++edges;
                worstEdge = std::max(worstEdge, d);
                if (d <= kEdgeShareLevels) ++edgesWithin;
            } else {
                ++inside;
                worstInside = std::max(worstInside, d);
                if (d > kInsideTolerance) {
                    if (insideOver < 8)
                        std::printf("  differs at (%d, %d): ours %08x, Cairo %08x\n", x, y, static_cast<unsigned>(a), b);
                    ++insideOver;
                }
            }
        }
    }
    // PV_BENCH_DUMP names a folder that receives both pictures
    if (const char* dump = std::getenv("PV_BENCH_DUMP")) {
        (void)ours.save(QString::fromUtf8(dump) + "/ours.png", "PNG");
        cairo_surface_write_to_png(surface, (std::string(dump) + "/cairo.png").c_str());
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    const bool ok = insideOver == 0;
    std::printf("Brush strokes against Cairo, %d strokes on %d x %d:\n", kStrokeCount, kWidth, kHeight);
    std::printf("  pixels no outline touches: %ld, largest difference %d, beyond %d levels: %ld %s\n", inside,
                worstInside, kInsideTolerance, insideOver, ok ? "ok" : "FAILED");
    std::printf("  outline pixels: %ld, largest difference %d, within %d levels %.1f%%\n", edges, worstEdge,
                kEdgeShareLevels, edges > 0 ? 100.0 * static_cast<double>(edgesWithin) / static_cast<double>(edges) : 0.0);
    return ok;
}

void RegisterRendererBenchmarks() {
    benchmark::RegisterBenchmark("ours/strokes", TimeOurs)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("cairo/strokes", TimeCairo)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("in_turn/strokes", TimeBothInTurn)->UseManualTime()->Unit(benchmark::kMillisecond);
}
