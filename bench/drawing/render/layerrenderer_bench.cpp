// The layer renderer's display objects against the GLU tessellator (non-zero winding,
// triangles only) fed the same flattened contours, on layers of 200, 2,000 and 20,000 filled
// regions: a grid of cells bounded by wavy cubic strokes shared between neighbours, every
// stroke drawn as a thick line, cells coloured from a palette of eight colours.
//
// BM_LayerBuildVsGlu builds the whole display object (flattening, fills, strokes with round
// caps and joins) and, on the same layer, runs GLU over each region's flattened outline and
// holes; the counter glu/ours is the ratio of the total times (above 1: we are faster). Both
// are timed on the thread's CPU clock, so that a shared, loaded machine does not charge one
// of them for time it spent descheduled.
// BM_LayerFillsVsGlu does the same with the fills alone. BM_LayerZoomSweep renders the
// largest layer through a zoom sweep of 48 steps of x1.1 with and without the quality flag
// and reports the share of renders served from the cache (hit rate).
// BM_TriangulatorOnLayerVsGlu times the contour triangulator alone on GLU's input.

// GCC 12 takes the release of a colour reference, inlined here, for a delete of a non-heap
// object (the shared base sits at an offset in GR_Color): a false positive of optimised builds.
#pragma GCC diagnostic ignored "-Wfree-nonheap-object"

#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_LayerRenderer.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Component.h"
#include "drawing/GR_Contour.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_RegisterDrawingTypes.h"
#include "drawing/GR_StrokeSide.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "geometry/GR_Bezier2d.h"
#include "geometry/GR_FlattenParams.h"
#include "geometry/GR_KwyTriangulation.h"
#include "geometry/GR_PathFlattener.h"
#include "canvas/VS_Canvas.h"
#include "canvas/VS_CanvasObj.h"
#include "canvas/VS_TextureRegistry.h"
#include "tests/support/GluTessellator.h"

#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <array>
#include <ctime>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr double kCell = 20.0;

// A canvas that keeps its matrices and draws nothing: the display objects are only built.
class NullCanvas : public VS_Canvas {
public:
    void LoadProjectionMatrix(const VS_Matrix4& m) override { m_projection = m; }
    void LoadModelViewMatrix(const VS_Matrix4& m) override { m_modelView = m; }
    void GetProjectionMatrix(VS_Matrix4& out) const override { out = m_projection; }
    void GetModelViewMatrix(VS_Matrix4& out) const override { out = m_modelView; }
    [[nodiscard]] double GetOriginDepth() const override { return 0.0; }

private:
    VS_Matrix4 m_projection = VS_Matrix4::MakeIdentity();
    VS_Matrix4 m_modelView = VS_Matrix4::MakeIdentity();
};

// A layer of rows x columns cells with its palette, drawing context and canvas.
struct LayerSetup {
    GR_VectorDrawingObj drawing;
    GR_Layer* layer = nullptr;
    CM_PaletteList palettes{true};
    std::vector<UT_UniqueId> colors;
    std::vector<UT_SharePtr<GR_Color>> colorRefs;
    NullCanvas canvas;
    GR_GraphicOps ops;

    LayerSetup(int rows, int columns) {
        static const bool registered = (GR_RegisterDrawingTypes(), true);
        static_cast<void>(registered);
        palettes.OnSceneAdded(1);
        CM_Palette* palette = palettes.CreatePalette(u"P", u"A");
        const UT_UniqueId version = palette->GetFlavours()[0].version;
        for (int i = 0; i < 8; ++i) {
            const UT_UniqueId id = UT_UniqueId::New();
            auto color = std::make_unique<CM_Color>(version, u"c", CM_Color::kSolid, id, true);
            color->AddGradientStop(version, {0.0, CM_ColorRGBA(static_cast<std::uint8_t>(30 * i), 100, 200, 255)});
            palette->AppendColor(std::move(color));
            colors.push_back(id);
        }
        auto owned = std::make_unique<GR_Layer>(&drawing, 0);
        layer = owned.get();
        std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(owned));
        (void)drawing.InsertLayerNode(UT_NodePath{0, 0}, node);

        // One colour reference per palette colour, shared by the sides of its cells.
        for (const UT_UniqueId& id : colors) colorRefs.push_back(GR_Color::CreateFromId(id));
        auto cellColor = [&](int row, int column) -> GR_Color* {
            if (row < 0 || column < 0 || row >= rows || column >= columns) return nullptr;
            return colorRefs[static_cast<std::size_t>((row * 7 + column * 3) % 8)].Get();
        };
        const GR_LineStyle style(4, colors[0], 1.5f);
        auto edge = [&](GR_Point2d a, GR_Point2d b, GR_Color* left, GR_Color* right) {
            // A wave across the edge: control points pushed to either side of the chord.
            const GR_Point2d d{b.x - a.x, b.y - a.y};
            const GR_Point2d n{-d.y * 0.12, d.x * 0.12};
            GR_Bezier2d curve(3, 1, 1);
            curve.SetControlPoint(0, a);
            curve.SetControlPoint(1, {a.x + d.x / 3 + n.x, a.y + d.y / 3 + n.y});
            curve.SetControlPoint(2, {a.x + 2 * d.x / 3 - n.x, a.y + 2 * d.y / 3 - n.y});
            curve.SetControlPoint(3, b);
            GR_ColoredBezierPath2d path;
            path.AppendSegment(curve);
            path.SetSideColor(0, left);
            path.SetSideColor(1, right);
            path.SetLineStyle(style);
            layer->CreateStroke(path);
        };
        for (int row = 0; row <= rows; ++row)
            for (int column = 0; column < columns; ++column)
                edge({column * kCell, row * kCell}, {(column + 1) * kCell, row * kCell}, cellColor(row, column),
                     cellColor(row - 1, column));
        for (int column = 0; column <= columns; ++column)
            for (int row = 0; row < rows; ++row)
                edge({column * kCell, row * kCell}, {column * kCell, (row + 1) * kCell}, cellColor(row, column - 1),
                     cellColor(row, column));
        layer->UpdateTopology();
        ops.SetCanvas(&canvas);
        ops.SetPaletteList(&palettes, 1);
        SetPixelsPerUnit(1.0f);
    }
    ~LayerSetup() { VS_TextureRegistry::Instance().RemoveKey(static_cast<std::int32_t>(layer->GetTextureKey())); }
    LayerSetup(const LayerSetup&) = delete;
    LayerSetup& operator=(const LayerSetup&) = delete;

    void SetPixelsPerUnit(float pixels) {
        VS_Matrix4 projection;
        projection.SetScale(pixels / 100.0f, pixels / 100.0f, 1.0f);
        ops.SetProjectionMatrix(projection);
    }

    // Each filled region's flattened outline and the outlines of the components nested in
    // it, flattened at the renderer's level of detail.
    [[nodiscard]] std::vector<Rings> FlattenedRegions() const {
        GR_FlattenParams params(GR_LayerRenderer::LodKey(ops));
        std::map<const GR_VectorStroke*, Ring> flat;
        auto ringOf = [&](const GR_Contour& contour) {
            Ring ring;
            for (const GR_StrokeSide& side : contour.GetSides()) {
                auto found = flat.find(side.GetStroke());
                if (found == flat.end()) {
                    Ring points;
                    GR_PathFlattener::Flatten(params, side.GetStroke()->GetPath(), points);
                    found = flat.emplace(side.GetStroke(), std::move(points)).first;
                }
                const Ring& p = found->second;
                if (side.GetSide() == 1)
                    ring.insert(ring.end(), p.begin(), p.end() - 1);
                else
                    ring.insert(ring.end(), p.rbegin(), p.rend() - 1);
            }
            return ring;
        };
        std::vector<Rings> regions;
        for (const GR_Contour* contour : layer->GetContours()) {
            if (contour->IsOuterContour() || !contour->GetFillColor()) continue;
            Rings rings{ringOf(*contour)};
            for (const GR_Component* nested : contour->GetNestedComponents())
                if (nested->GetOuterContour() != nullptr) rings.push_back(ringOf(*nested->GetOuterContour()));
            regions.push_back(std::move(rings));
        }
        return regions;
    }
};

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

std::pair<int, int> GridOf(std::int64_t regions) {
    switch (regions) {
    case 200:
        return {10, 20};
    case 2000:
        return {40, 50};
    default:
        return {100, 200};
    }
}

void SetSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"regions"});
    for (const int regions : {200, 2000, 20000}) b->Args({regions});
}

void RunVsGlu(benchmark::State& state, bool lines) {
    const auto [rows, columns] = GridOf(state.range(0));
    LayerSetup setup(rows, columns);
    const std::vector<Rings> regions = setup.FlattenedRegions();
    GR_LayerRenderer renderer;
    GluTessellator glu;
    double ours = 0.0;
    double theirs = 0.0;
    std::size_t groups = 0;
    std::size_t vertices = 0;
    for (auto _ : state) {
        const double t0 = ThreadSeconds();
        UT_SharePtr<VS_CanvasObj> object = renderer.BuildDisplayObject(setup.ops, setup.layer, true, lines, 2.0);
        const double t1 = ThreadSeconds();
        benchmark::DoNotOptimize(glu.Run(regions));
        const double t2 = ThreadSeconds();
        groups = object->Count(VS_CanvasRecord::kGroup);
        vertices = object->GetVertices().size();
        object = nullptr;
        ours += t1 - t0;
        theirs += t2 - t1;
        state.SetIterationTime(t1 - t0);
    }
    state.counters["glu/ours"] = theirs / std::max(1e-12, ours);
    state.counters["glu_ms"] = 1000.0 * theirs / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
    state.counters["groups"] = static_cast<double>(groups);
    state.counters["regions"] = static_cast<double>(regions.size());
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["lod"] = GR_LayerRenderer::LodKey(setup.ops);

}

// The contour triangulator alone over the same flattened regions as GLU: the share of the
// fill build that the triangulator itself takes.
void BM_TriangulatorOnLayerVsGlu(benchmark::State& state) {
    const auto [rows, columns] = GridOf(state.range(0));
    LayerSetup setup(rows, columns);
    const std::vector<Rings> regions = setup.FlattenedRegions();
    GR_KwyTriangulation tri;
    GluTessellator glu;
    double ours = 0.0;
    double theirs = 0.0;
    for (auto _ : state) {
        const double t0 = ThreadSeconds();
        std::size_t triangles = 0;
        for (const Rings& rings : regions) {
            GR_TriVertexList& list = tri.GetVertexList();
            list.Clear();
            for (const Ring& ring : rings) {
                list.BeginContour();
                for (GR_Point2d p : ring) list.AddVertex(p);
                list.EndContour();
            }
            tri.Triangulate();
            triangles += tri.GetTriangles().size();
        }
        benchmark::DoNotOptimize(triangles);
        const double t1 = ThreadSeconds();
        benchmark::DoNotOptimize(glu.Run(regions));
        const double t2 = ThreadSeconds();
        ours += t1 - t0;
        theirs += t2 - t1;
        state.SetIterationTime(t1 - t0);
    }
    state.counters["glu/ours"] = theirs / std::max(1e-12, ours);
}
BENCHMARK(BM_TriangulatorOnLayerVsGlu)->Apply(SetSizes)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LayerBuildVsGlu(benchmark::State& state) { RunVsGlu(state, true); }
BENCHMARK(BM_LayerBuildVsGlu)->Apply(SetSizes)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LayerFillsVsGlu(benchmark::State& state) { RunVsGlu(state, false); }
BENCHMARK(BM_LayerFillsVsGlu)->Apply(SetSizes)->UseManualTime()->Unit(benchmark::kMillisecond);

// Renders through a zoom sweep; hit rate = renders that found a display object / renders.
void BM_LayerZoomSweep(benchmark::State& state) {
    const bool quality = state.range(0) != 0;
    LayerSetup setup(40, 50);
    setup.ops.SetHighQuality(quality);
    GR_LayerRenderer renderer;
    const auto key = static_cast<std::int32_t>(setup.layer->GetTextureKey());
    std::size_t renders = 0;
    std::size_t builds = 0;
    for (auto _ : state) {
        VS_TextureRegistry::Instance().RemoveKey(key);
        float pixels = 0.05f;
        for (int step = 0; step < 48; ++step, pixels *= 1.1f) {
            setup.SetPixelsPerUnit(pixels);
            const std::size_t before = VS_TextureRegistry::Instance().CountEntries(key);
            renderer.Render(setup.ops, setup.layer);
            builds += VS_TextureRegistry::Instance().CountEntries(key) - before;
            ++renders;
        }
    }
    state.counters["hit_rate"] = 1.0 - static_cast<double>(builds) / static_cast<double>(std::max<std::size_t>(1, renders));
}
BENCHMARK(BM_LayerZoomSweep)->ArgNames({"quality"})->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
