#include "drawing/render/GR_LayerRenderer.h"

#include "drawing/render/DT_DrawingChangeListener.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_GraphicOpsWashColorTransform.h"
#include "drawing/render/GR_PickingColorTransform.h"
#include "drawing/render/GR_RendererAdaptorObj.h"

#include "../DrawingTestSupport.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_Texture.h"
#include "bitmap/BM_PixelMap.h"
#include "geometry/GR_Bezier2d.h"
#include "drawing/GR_Component.h"
#include "drawing/GR_Contour.h"
#include "canvas/VS_CanvasObj.h"
#include "canvas/VS_TextureRegistry.h"
#include "tests/support/RecordingCanvas.h"

#include <QPainterPath>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <random>
#include <set>
#include <vector>

namespace {

// Primitive kinds of the records.
struct Kind {
    static constexpr std::int32_t LineStrip = VS_CanvasObjBuilder::kLineStrip;
    static constexpr std::int32_t TriangleFan = VS_CanvasObjBuilder::kTriangleFan;
    static constexpr std::int32_t IndexedTriangles = VS_CanvasObjBuilder::kIndexedTriangles;
};

constexpr CM_ColorRGBA kLayerRed{255, 0, 0, 255};
constexpr CM_ColorRGBA kLayerGreen{0, 255, 0, 255};
constexpr CM_ColorRGBA kInvisible{64, 128, 255, 255};

// One group of a display object: key, flags, its colour and the kinds of its primitives.
struct Group {
    std::int32_t key = 0;
    std::int32_t flags = 0;
    CM_ColorRGBA color;
    std::vector<std::int32_t> primitives;
    std::vector<std::uint32_t> sizes;
};

std::vector<Group> GroupsOf(const VS_CanvasObj& object) {
    std::vector<Group> groups;
    bool open = false;
    for (const VS_CanvasRecord& r : object.GetRecords()) {
        const std::int32_t kind = r.GetKind();
        if (kind == VS_CanvasRecord::kGroup) {
            groups.push_back({r.Int(6), r.Int(7), {}, {}, {}});
            open = true;
        } else if (kind == VS_CanvasRecord::kEndGroup) {
            open = false;
        } else if (open && (kind == Kind::LineStrip || kind == Kind::TriangleFan || kind == Kind::IndexedTriangles)) {
            const std::int32_t colorStart = kind == Kind::IndexedTriangles ? r.Int(2) : r.Int(4);
            groups.back().color = object.GetColors()[static_cast<std::size_t>(colorStart)];
            groups.back().primitives.push_back(kind);
            groups.back().sizes.push_back(static_cast<std::uint32_t>(r.Int(0)));
        }
    }
    return groups;
}

// The groups a draw showed: (key, colour) per BeginGroup in the log, with the colour that
// followed it.
std::vector<std::pair<std::int32_t, CM_ColorRGBA>> DrawnGroups(const RecordingCanvas& canvas) {
    std::vector<std::pair<std::int32_t, CM_ColorRGBA>> drawn;
    for (const auto& call : canvas.GetCalls()) {
        if (call.op == "BeginGroup") drawn.push_back({static_cast<std::int32_t>(call.args[6]), {}});
        if (call.op == "SetColor" && !drawn.empty())
            drawn.back().second = CM_ColorRGBA(static_cast<std::uint8_t>(call.args[0]), static_cast<std::uint8_t>(call.args[1]),
                                               static_cast<std::uint8_t>(call.args[2]), static_cast<std::uint8_t>(call.args[3]));
    }
    return drawn;
}

// Compares the triangles of the object's fills with the reference's winding fill at the
// points of a grid from lo to hi: every point farther than margin from the reference's edges
// must be covered once inside it and not at all outside. Returns the points compared.
int ExpectCoverage(const VS_CanvasObj& object, const QPainterPath& reference, QPointF lo, QPointF hi, double step,
                   double margin) {
    const auto& vertices = object.GetVertices();
    const auto& indices = object.GetIndices();
    auto covered = [&](double x, double y) {
        int hits = 0;
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const VS_Vec3& a = vertices[static_cast<std::size_t>(indices[i])];
            const VS_Vec3& b = vertices[static_cast<std::size_t>(indices[i + 1])];
            const VS_Vec3& c = vertices[static_cast<std::size_t>(indices[i + 2])];
            const double d1 = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
            const double d2 = (c.x - b.x) * (y - b.y) - (c.y - b.y) * (x - b.x);
            const double d3 = (a.x - c.x) * (y - c.y) - (a.y - c.y) * (x - c.x);
            if ((d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0)) ++hits;
        }
        return hits;
    };
    int compared = 0;
    for (double y = lo.y(); y < hi.y(); y += step)
        for (double x = lo.x(); x < hi.x(); x += step) {
            // Away from edges: the reference agrees at the four neighbours.
            const bool in = reference.contains(QPointF(x, y));
            bool edge = false;
            for (const QPointF d : {QPointF(margin, 0), QPointF(-margin, 0), QPointF(0, margin), QPointF(0, -margin)})
                edge = edge || reference.contains(QPointF(x, y) + d) != in;
            if (edge) continue;
            ++compared;
            const int hits = covered(x, y);
            EXPECT_EQ(hits > 0, in) << x << ", " << y;
            EXPECT_LE(hits, 1) << x << ", " << y;  // no region drawn twice
        }
    return compared;
}

class LayerRendererTest : public ::testing::Test {
protected:
    LayerRendererTest() : layer(AddLayer(drawing)) {
        RegisterDrawingTestTypes();
        palettes.OnSceneAdded(1);
        palette = palettes.CreatePalette(u"P", u"A");
        red = AddSolid(kLayerRed);
        green = AddSolid(kLayerGreen);
        canvas.logDraws = true;
        ops.SetCanvas(&canvas);
        ops.SetPaletteList(&palettes, 1);
        SetPixelsPerUnit(1.0f);
    }
    ~LayerRendererTest() override { VS_TextureRegistry::Instance().RemoveKey(Key()); }

    // The viewport is 200 pixels across clip space: a projection scale of s / 100 shows a
    // model unit as s pixels.
    void SetPixelsPerUnit(float pixels) {
        VS_Matrix4 projection;
        projection.SetScale(pixels / 100.0f, pixels / 100.0f, 1.0f);
        ops.SetProjectionMatrix(projection);
    }

    UT_UniqueId AddSolid(CM_ColorRGBA value) {
        const UT_UniqueId id = UT_UniqueId::New();
        const UT_UniqueId version = palette->GetFlavours()[0].version;
        auto color = std::make_unique<CM_Color>(version, u"c", CM_Color::kSolid, id, true);
        color->AddGradientStop(version, {0.0, value});
        palette->AppendColor(std::move(color));
        return id;
    }

    // A closed polygon of line strokes through the points (counter-clockwise: filled inside).
    std::vector<GR_VectorStroke*> Polygon(const std::vector<GR_Point2d>& points, const UT_UniqueId* fill,
                                          const GR_LineStyle& style = {}) {
        std::vector<GR_VectorStroke*> strokes;
        for (std::size_t i = 0; i < points.size(); ++i) {
            GR_ColoredBezierPath2d path = LinePath(points[i], points[(i + 1) % points.size()]);
            if (fill != nullptr) path.GetSideColorRef(0) = GR_Color::CreateFromId(*fill);
            path.SetLineStyle(style);
            strokes.push_back(layer.CreateStroke(path));
        }
        return strokes;
    }
    std::vector<GR_VectorStroke*> Square(double x, double y, double size, const UT_UniqueId* fill,
                                         const GR_LineStyle& style = {}) {
        return Polygon({{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}}, fill, style);
    }

    [[nodiscard]] std::int32_t Key() { return static_cast<std::int32_t>(layer.GetTextureKey()); }
    UT_SharePtr<VS_CanvasObj> Build() { return renderer.BuildDisplayObject(ops, &layer, true, true, 2.0); }
    UT_SharePtr<VS_CanvasObj> Cached(float lod) {
        return UT_SharePtr<VS_CanvasObj>(
            dynamic_cast<VS_CanvasObj*>(VS_TextureRegistry::Instance().FindMatch(Key(), lod, 1.0f).Get()));
    }

    GR_VectorDrawingObj drawing;
    GR_Layer& layer;
    CM_PaletteList palettes{true};
    CM_Palette* palette = nullptr;
    UT_UniqueId red;
    UT_UniqueId green;
    RecordingCanvas canvas;
    GR_GraphicOps ops;
    GR_LayerRenderer renderer;
};

TEST_F(LayerRendererTest, TheLevelOfDetailIsTheTessellationScaleRoundedDownToAPowerOfTwo) {
    struct Case {
        float pixelsPerUnit;  // tessellation scale 1.25 x this
        bool quality;
        float key;
    };
    for (const Case& c : {Case{2.48f, true, 2.0f}, Case{0.56f, true, 0.5f}, Case{2.0f, false, 2.0f},
                          Case{0.8f, true, 1.0f}, Case{0.8f, false, 0.5f}, Case{100.0f, true, 4.0f}}) {
        SetPixelsPerUnit(c.pixelsPerUnit);
        ops.SetHighQuality(c.quality);
        EXPECT_EQ(GR_LayerRenderer::LodKey(ops), c.key) << c.pixelsPerUnit << " quality " << c.quality;
    }
}

TEST_F(LayerRendererTest, AnObjectIsReusedAcrossLevelsOfDetailOnlyWithoutTheQualityFlag) {
    Square(0, 0, 10, &red);
    for (bool quality : {true, false}) {
        VS_TextureRegistry::Instance().RemoveKey(Key());
        ops.SetHighQuality(quality);
        SetPixelsPerUnit(quality ? 0.8f : 1.0f);  // key 1
        renderer.Render(ops, &layer);
        SetPixelsPerUnit(quality ? 1.6f : 2.5f);  // key 2
        renderer.Render(ops, &layer);
        EXPECT_EQ(VS_TextureRegistry::Instance().CountEntries(Key()), quality ? 2U : 1U) << quality;
    }
}

TEST_F(LayerRendererTest, AnObjectWhoseMemoryWasReleasedIsRebuilt) {
    Square(0, 0, 10, &red);
    renderer.Render(ops, &layer);
    const float lod = GR_LayerRenderer::LodKey(ops);
    const UT_SharePtr<VS_CanvasObj> first = Cached(lod);
    ASSERT_TRUE(first);
    renderer.Render(ops, &layer);
    EXPECT_EQ(Cached(lod).Get(), first.Get());
    first->SetUnloaded(true);
    renderer.Render(ops, &layer);
    ASSERT_TRUE(Cached(lod));
    EXPECT_NE(Cached(lod).Get(), first.Get());
    EXPECT_EQ(VS_TextureRegistry::Instance().CountEntries(Key()), 1U);
}

TEST_F(LayerRendererTest, NothingIsBuiltOrDrawnOffTheDepthRangeOrForKind3InPass4) {
    Square(0, 0, 10, &red);
    struct Case {
        double depth;
        std::int32_t pass;
        std::int16_t kind;
        bool drawn;
    };
    for (const Case& c : {Case{1.5, 0, 0, false}, Case{-1.01, 0, 0, false}, Case{0.0, 4, 3, false},
                          Case{0.0, 4, 0, true}, Case{0.0, 1, 3, true}, Case{1.0, 0, 0, true}}) {
        VS_TextureRegistry::Instance().RemoveKey(Key());
        canvas.Clear();
        canvas.originDepth = c.depth;
        ops.SetRenderPass(c.pass);
        layer.SetAttribute(c.kind);
        renderer.Render(ops, &layer);
        EXPECT_EQ(canvas.GetCalls().empty(), !c.drawn) << c.depth << " " << c.pass << " " << c.kind;
        EXPECT_EQ(VS_TextureRegistry::Instance().CountEntries(Key()), c.drawn ? 1U : 0U);
    }
}

TEST_F(LayerRendererTest, GroupFlagsKeepNoColorFillsAndInvisibleLinesForPicking) {
    const UT_UniqueId noColor(-1);
    const GR_LineStyle invisible(2, UT_UniqueId(0), 1.0f);
    const GR_LineStyle hairline(3, green, 1.0f);
    Square(0, 0, 10, &red, hairline);
    Square(20, 0, 10, &noColor, invisible);
    const UT_SharePtr<VS_CanvasObj> object = Build();
    ASSERT_TRUE(object);
    const std::vector<Group> groups = GroupsOf(*object);
    // Two fills (the NoColor id sorts first), then one group per stroke.
    ASSERT_EQ(groups.size(), 2U + 8U);
    EXPECT_EQ(groups[0].flags, 2);
    EXPECT_EQ(groups[0].key, 2);
    EXPECT_EQ(groups[1].flags, 7);
    EXPECT_EQ(groups[1].color, kLayerRed);
    for (std::size_t i = 2; i < groups.size(); ++i) {
        const bool drawnLine = groups[i].color == kLayerGreen;
        EXPECT_EQ(groups[i].flags, drawnLine ? 3 : 2);
        if (!drawnLine) {
            EXPECT_EQ(groups[i].color, kInvisible);
        }
        // Hairlines are strips; the invisible line is one screen pixel wide at key 1 (2 pixels).
        EXPECT_EQ(groups[i].primitives.front(), drawnLine ? Kind::LineStrip : Kind::TriangleFan);
        // Chains continue the keys after the regions; each square's strokes form one chain.
        EXPECT_EQ(groups[i].key, drawnLine ? 3 : 4);
    }

    // Draw options: a normal draw shows the red fill and the green lines only; a picking
    // pass shows every group, in the picking colour.
    struct Case {
        std::int32_t picking;
        std::size_t groupsShown;
    };
    GR_PickingColorTransform pick;
    pick.SetCurrentColor({1, 2, 3, 255});
    renderer.Render(ops, &layer);
    for (const Case& c : {Case{0, 1 + 4}, Case{1, 10}, Case{0, 5}}) {
        canvas.Clear();
        ops.SetPickingMode(c.picking);
        ops.SetColorTransform(c.picking != 0 ? &pick : nullptr);
        renderer.Render(ops, &layer);
        const auto drawn = DrawnGroups(canvas);
        EXPECT_EQ(drawn.size(), c.groupsShown) << c.picking;
        for (const auto& [key, color] : drawn) {
            EXPECT_EQ(color, c.picking != 0 ? CM_ColorRGBA(1, 2, 3, 255) : (key == 1 ? kLayerRed : kLayerGreen)) << key;
        }
    }
}

TEST_F(LayerRendererTest, ATransformedDrawPassesColoursThroughTheTransform) {
    Square(0, 0, 10, &red);
    GR_GraphicOpsWashColorTransform wash(0.5f);
    ops.SetColorTransform(&wash);
    ASSERT_FALSE(wash.IsIdentity());
    renderer.Render(ops, &layer);
    canvas.Clear();
    renderer.Render(ops, &layer);
    const auto drawn = DrawnGroups(canvas);
    ASSERT_EQ(drawn.size(), 1U);
    EXPECT_EQ(drawn[0].second, wash.Transform(kLayerRed));
    // Without the third scene-render flag the normal options carry 16, which no group
    // flag shares: the same groups show.
    ops.SetSceneRenderFlag(2, false);
    canvas.Clear();
    renderer.Render(ops, &layer);
    EXPECT_EQ(DrawnGroups(canvas).size(), 1U);
}

TEST_F(LayerRendererTest, StrokesAreLineStripsUpTo1Point2PixelsAndRoundPolygonsAbove) {
    // At 2 pixels per unit the key is 2: a pixel width is 4 x thickness.
    SetPixelsPerUnit(1.6f);
    ASSERT_EQ(GR_LayerRenderer::LodKey(ops), 2.0f);
    struct Case {
        GR_LineStyle style;
        std::vector<std::int32_t> primitives;
        std::vector<std::uint32_t> sizes;  // vertices per primitive
    };
    GR_ColoredBezierPath2d path;
    path.AppendLine({0, 0}, {10, 0});
    path.AppendLine({10, 0}, {10, 10});
    path.AppendLine({10, 10}, {20, 20});
    const std::vector<Case> cases = {
        // Hairlines are one pixel whatever their thickness.
        {GR_LineStyle(3, red, 40.0f), {Kind::LineStrip}, {4}},
        // Pixel width 4 x 0.3 = 1.2: still a strip (0.3 keeps kind 4 only above the thin limit).
        {GR_LineStyle(4, red, 1.0f), {Kind::TriangleFan, Kind::TriangleFan, Kind::TriangleFan}, {}},
        // Pixel width 20: circle 5 of 8 vectors; the first segment has both half caps.
        {GR_LineStyle(4, red, 5.0f), {Kind::TriangleFan, Kind::TriangleFan, Kind::TriangleFan}, {4 + 6, 0, 0}},
        // Pixel width 400: circle 24 of 27 vectors.
        {GR_LineStyle(4, red, 100.0f), {Kind::TriangleFan, Kind::TriangleFan, Kind::TriangleFan}, {4 + 27, 0, 0}},
    };
    for (const Case& c : cases) {
        canvas.BeginObject(false);
        renderer.DrawPathWithLineStyle(ops, path, c.style, 1.0);
        const UT_SharePtr<VS_CanvasObj> object = canvas.EndObject();
        const std::vector<Group> groups = GroupsOf(*object);
        ASSERT_EQ(groups.size(), 1U);
        EXPECT_EQ(groups[0].flags, 1);
        EXPECT_EQ(groups[0].primitives, c.primitives) << int(c.style.GetKind()) << " " << c.style.GetThickness();
        if (!c.sizes.empty() && c.sizes[0] != 0) {
            EXPECT_EQ(groups[0].sizes[0], c.sizes[0]) << c.style.GetThickness();
        }
        if (c.style.GetKind() == 4) {
            // Every vertex of segment j's polygon lies at the half-width from that segment.
            const double w = c.style.GetThickness();
            const GR_Point2d pts[4] = {{0, 0}, {10, 0}, {10, 10}, {20, 20}};
            int segment = 0;
            for (const VS_CanvasRecord& r : object->GetRecords()) {
                if (r.GetKind() != Kind::TriangleFan) continue;
                ASSERT_LT(segment, 3);
                const GR_Point2d a = pts[segment];
                const GR_Point2d b = pts[segment + 1];
                const double dx = b.x - a.x;
                const double dy = b.y - a.y;
                for (std::int32_t i = 0; i < r.Int(0); ++i) {
                    const VS_Vec3& p = object->GetVertices()[static_cast<std::size_t>(r.Int(1) + i)];
                    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
                    EXPECT_NEAR(std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)), w, 1e-3 * w)
                        << segment << ": " << p.x << ", " << p.y;
                }
                ++segment;
            }
        }
    }
    // A thickness at the limit: pixel width exactly 1.2 stays a strip.
    SetPixelsPerUnit(0.8f);  // key 1: pixel width 2 x thickness
    canvas.BeginObject(false);
    renderer.DrawPath(ops, path, kLayerRed, false, 0.6, 1.0);
    EXPECT_EQ(GroupsOf(*canvas.EndObject())[0].primitives, std::vector<std::int32_t>{Kind::LineStrip});
    canvas.BeginObject(false);
    renderer.DrawPath(ops, path, kLayerRed, false, 0.61, 1.0);
    EXPECT_EQ(GroupsOf(*canvas.EndObject())[0].primitives.front(), Kind::TriangleFan);
}

TEST_F(LayerRendererTest, TwoEqualPointsOfAThickStrokeMakeAFullCircleDot) {
    GR_ColoredBezierPath2d path;
    path.AppendLine({5, 5}, {5, 5});
    canvas.BeginObject(false);
    renderer.DrawPath(ops, path, kLayerRed, false, 20.0, 1.0);  // key 1, pixel width 40: circle 10
    const UT_SharePtr<VS_CanvasObj> object = canvas.EndObject();
    const std::vector<Group> groups = GroupsOf(*object);
    ASSERT_EQ(groups.size(), 1U);
    ASSERT_EQ(groups[0].primitives, std::vector<std::int32_t>{Kind::TriangleFan});
    EXPECT_EQ(groups[0].sizes[0], 13U);
    for (const VS_Vec3& p : object->GetVertices()) EXPECT_NEAR(std::hypot(p.x - 5.0, p.y - 5.0), 20.0, 1e-3);
}

TEST_F(LayerRendererTest, SharedStrokesAreFlattenedOnceAndRegionsOfOneColourFollowEachOther) {
    // Three squares in a row, the middle one green: the inner edges are shared.
    const std::vector<GR_Point2d> bottom = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    const std::vector<GR_Point2d> top = {{0, 10}, {10, 10}, {20, 10}, {30, 10}};
    for (int i = 0; i < 3; ++i) {
        const UT_UniqueId& fill = i == 1 ? green : red;
        GR_ColoredBezierPath2d b = LinePath(bottom[static_cast<std::size_t>(i)], bottom[static_cast<std::size_t>(i) + 1]);
        b.GetSideColorRef(0) = GR_Color::CreateFromId(fill);
        layer.CreateStroke(b);
        GR_ColoredBezierPath2d t = LinePath(top[static_cast<std::size_t>(i) + 1], top[static_cast<std::size_t>(i)]);
        t.GetSideColorRef(0) = GR_Color::CreateFromId(fill);
        layer.CreateStroke(t);
    }
    for (int i = 0; i < 4; ++i) {
        GR_ColoredBezierPath2d v = LinePath(bottom[static_cast<std::size_t>(i)], top[static_cast<std::size_t>(i)]);
        if (i > 0) v.GetSideColorRef(1) = GR_Color::CreateFromId(i == 2 ? green : red);
        if (i < 3) v.GetSideColorRef(0) = GR_Color::CreateFromId(i == 1 ? green : red);
        layer.CreateStroke(v);
    }
    const UT_SharePtr<VS_CanvasObj> object = Build();
    ASSERT_TRUE(object);
    // Ten strokes of two points each, no crossing vertices.
    EXPECT_EQ(renderer.GetPointBuffer().size(), 20U);
    const std::vector<Group> groups = GroupsOf(*object);
    ASSERT_EQ(groups.size(), 3U);
    const bool greenFirst = GR_CompareFillColorIds(green, red);
    EXPECT_EQ(groups[greenFirst ? 0 : 2].color, kLayerGreen);
    EXPECT_EQ(groups[1].color, kLayerRed);
    for (const Group& g : groups) EXPECT_EQ(g.sizes, std::vector<std::uint32_t>{6});  // two triangles each
}

TEST_F(LayerRendererTest, SmallHolesAndNestedRegionsAreSkippedButTopLevelRegionsNever) {
    Square(0, 0, 40, &red);
    Square(5, 5, 1, &green);    // nested, 1 square pixel: no hole and no fill
    Square(20, 20, 3, &green);  // nested, 9 square pixels: a hole and a fill
    Square(60, 0, 1, &green);   // top level, 1 square pixel: filled
    const UT_SharePtr<VS_CanvasObj> object = Build();
    ASSERT_TRUE(object);
    std::vector<CM_ColorRGBA> colors;
    for (const Group& g : GroupsOf(*object)) colors.push_back(g.color);
    std::sort(colors.begin(), colors.end(), [](CM_ColorRGBA a, CM_ColorRGBA b) { return a.r < b.r; });
    EXPECT_EQ(colors, (std::vector<CM_ColorRGBA>{kLayerGreen, kLayerGreen, kLayerRed}));
    // The big square with one square hole: eight triangles.
    for (const Group& g : GroupsOf(*object)) {
        if (g.color == kLayerRed) {
            EXPECT_EQ(g.sizes, std::vector<std::uint32_t>{8 * 3});
        }
    }
}

TEST_F(LayerRendererTest, AContourOfFewerThanThreePointsGivesNoFillGroup) {
    // A region bounded by a straight line and a flat curve: flattened, two segments.
    GR_ColoredBezierPath2d line = LinePath({0, 0}, {10, 0});
    line.GetSideColorRef(1) = GR_Color::CreateFromId(red);
    GR_ColoredBezierPath2d bent;
    GR_Bezier2d curve(3, 1, 1);
    curve.SetControlPoint(0, {0, 0});
    curve.SetControlPoint(1, {3, 0.01});
    curve.SetControlPoint(2, {7, 0.01});
    curve.SetControlPoint(3, {10, 0});
    bent.AppendSegment(curve);
    bent.GetSideColorRef(0) = GR_Color::CreateFromId(red);
    layer.CreateStroke(line);
    layer.CreateStroke(bent);
    std::size_t regions = 0;
    for (const GR_Contour* c : layer.GetContours()) regions += c->IsOuterContour() ? 0 : 1;
    ASSERT_EQ(regions, 1U);
    const UT_SharePtr<VS_CanvasObj> object = Build();
    ASSERT_TRUE(object);
    EXPECT_TRUE(GroupsOf(*object).empty());
}

TEST_F(LayerRendererTest, APickingPassIsUndoneByTheNextNormalDrawWithoutRebuilding) {
    Square(0, 0, 10, &red, GR_LineStyle(3, green, 1.0f));
    renderer.Render(ops, &layer);
    const float lod = GR_LayerRenderer::LodKey(ops);
    const UT_SharePtr<VS_CanvasObj> built = Cached(lod);
    ASSERT_TRUE(built);
    for (std::int32_t mode : {1, 2}) {
        GR_PickingColorTransform pick;
        pick.SetCurrentColor({9, 9, 9, 255});
        ops.SetColorTransform(&pick);
        ops.SetPickingMode(mode);
        canvas.Clear();
        renderer.Render(ops, &layer);
        EXPECT_TRUE(built->GetKeyColorsChanged());
        for (const auto& [key, color] : DrawnGroups(canvas)) {
            // Element picking: the picking colour; part picking: one pickable's colour each.
            EXPECT_EQ(color == CM_ColorRGBA(9, 9, 9, 255), mode == 1);
        }
        EXPECT_EQ(pick.GetPickableCount(), mode == 2 ? 1U + 4U : 0U);
        ops.SetColorTransform(nullptr);
        ops.SetPickingMode(0);
        canvas.Clear();
        renderer.Render(ops, &layer);
        EXPECT_FALSE(built->GetKeyColorsChanged());
        for (const auto& [key, color] : DrawnGroups(canvas)) {
            EXPECT_EQ(color, key == 1 ? kLayerRed : kLayerGreen);
        }
        EXPECT_EQ(Cached(lod).Get(), built.Get());
    }
}

TEST_F(LayerRendererTest, EditedPaletteColoursRecolourTheCachedObject) {
    Square(0, 0, 10, &red, GR_LineStyle(3, green, 1.0f));
    renderer.Render(ops, &layer);
    const float lod = GR_LayerRenderer::LodKey(ops);
    const UT_SharePtr<VS_CanvasObj> built = Cached(lod);
    ASSERT_TRUE(built);

    auto* color = dynamic_cast<CM_Color*>(palette->FindColor(red));
    ASSERT_NE(color, nullptr);
    const UT_UniqueId version = palette->GetFlavours()[0].version;
    CM_GradientData stop = color->GetGradientStops(version)[0];
    const CM_ColorRGBA edited(10, 20, 30, 255);
    stop.color = edited;
    color->ReplaceGradientStop(version, stop);
    VS_TextureRegistry::Instance().MarkColoursEdited();
    EXPECT_TRUE(built->AreColorsStale());

    canvas.Clear();
    renderer.Render(ops, &layer);
    EXPECT_FALSE(built->AreColorsStale());
    EXPECT_EQ(Cached(lod).Get(), built.Get());  // recoloured, not rebuilt
    for (const auto& [key, drawnColor] : DrawnGroups(canvas)) {
        EXPECT_EQ(drawnColor, key == 1 ? edited : kLayerGreen);
    }
}

// A fill whose colour no palette held at the build (a colour deleted, a palette not loaded yet)
// shows once a palette holds it, though no view was told: the object keeps the palettes' edit
// count its colours were looked up at.
TEST_F(LayerRendererTest, AColourThePalettesGainAfterTheBuildRecoloursTheCachedObject) {
    const UT_UniqueId later = UT_UniqueId::New();
    Square(0, 0, 10, &later, GR_LineStyle(3, green, 1.0f));
    renderer.Render(ops, &layer);
    const float lod = GR_LayerRenderer::LodKey(ops);
    const UT_SharePtr<VS_CanvasObj> built = Cached(lod);
    ASSERT_TRUE(built);
    const auto fillDrawn = [&] {
        for (const auto& [key, drawnColor] : DrawnGroups(canvas))
            if (key == 1) return drawnColor;
        return CM_ColorRGBA(1, 2, 3, 4);
    };
    const CM_ColorRGBA value(10, 20, 30, 255);
    EXPECT_NE(fillDrawn(), value) << "no palette holds the colour yet";

    const UT_UniqueId version = palette->GetFlavours()[0].version;
    auto color = std::make_unique<CM_Color>(version, u"later", CM_Color::kSolid, later, true);
    color->AddGradientStop(version, {0.0, value});
    palette->AppendColor(std::move(color));
    EXPECT_FALSE(built->AreColorsStale());  // nobody marked it

    canvas.Clear();
    renderer.Render(ops, &layer);
    EXPECT_EQ(Cached(lod).Get(), built.Get());  // recoloured, not rebuilt
    EXPECT_EQ(fillDrawn(), value);
}

// A picture filled with a palette's texture (as a Flash movie's pictures are): drawn again
// after the palette's colours were marked edited, and after the texture was put back as a redo
// puts it back (a new image of the same pixels, under a new key, the same colour id), it fills
// the same area with the texture under the key the texture has then.
TEST_F(LayerRendererTest, ATextureFillKeepsItsImageWhenThePaletteIsRecolouredOrTheTexturePutBack) {
    const UT_UniqueId version = palette->GetFlavours()[0].version;
    const UT_UniqueId textureId = UT_UniqueId::New();
    const auto pixels = [] {
        auto map = std::make_unique<BM_PixelMap<BM_PixelRgba32>>(4, 4);
        const std::uint8_t orange[4] = {250, 120, 10, 255};
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) map->SetPixelBytes(x, y, orange);
        return map;
    };
    palette->AppendColor(std::make_unique<CM_Texture>(version, u"picture", pixels(), false, textureId));
    const auto currentKey = [&] {
        const auto* texture = dynamic_cast<const CM_Texture*>(palette->FindColor(textureId));
        return texture != nullptr ? texture->GetRenderKey(version) : 0;
    };
    Square(0, 0, 10, &textureId);
    // The draw's calls, the texture fill's key apart, and the keys it filled with.
    const auto draw = [&](std::vector<std::int32_t>& keys) {
        canvas.Clear();
        renderer.Render(ops, &layer);
        std::vector<RecordingCanvas::Call> calls = canvas.GetCalls();
        for (RecordingCanvas::Call& call : calls)
            if (call.op == "BeginTextureFill" && call.args.size() > 1) {
                keys.push_back(static_cast<std::int32_t>(call.args[1]));
                call.args[1] = 0.0;
            }
        std::vector<std::pair<std::string, std::vector<double>>> plain;
        for (const RecordingCanvas::Call& call : calls) plain.emplace_back(call.op, call.args);
        return plain;
    };
    renderer.Render(ops, &layer);  // builds the cached object
    std::vector<std::int32_t> firstKeys;
    const auto first = draw(firstKeys);
    ASSERT_EQ(firstKeys, std::vector<std::int32_t>{currentKey()});
    ASSERT_NE(firstKeys.front(), 0);
    const UT_SharePtr<VS_CanvasObj> built = Cached(GR_LayerRenderer::LodKey(ops));
    ASSERT_TRUE(built);

    VS_TextureRegistry::Instance().MarkColoursEdited();
    std::vector<std::int32_t> recolouredKeys;
    EXPECT_EQ(draw(recolouredKeys), first);
    EXPECT_EQ(recolouredKeys, firstKeys);

    // The undo removes the texture with its image and key; the redo reads it back.
    palette->RemoveColor(textureId);
    EXPECT_FALSE(VS_TextureRegistry::Instance().FindMatch(firstKeys.front(), 0.0f, 2.0f));
    palette->AppendColor(std::make_unique<CM_Texture>(version, u"picture", pixels(), false, textureId));
    VS_TextureRegistry::Instance().MarkColoursEdited();
    ASSERT_NE(currentKey(), firstKeys.front());
    std::vector<std::int32_t> putBackKeys;
    EXPECT_EQ(draw(putBackKeys), first);
    EXPECT_EQ(putBackKeys, std::vector<std::int32_t>{currentKey()});
    EXPECT_EQ(Cached(GR_LayerRenderer::LodKey(ops)).Get(), built.Get());  // recoloured, not rebuilt
    EXPECT_TRUE(VS_TextureRegistry::Instance().FindMatch(currentKey(), 0.0f, 2.0f));
}

TEST_F(LayerRendererTest, FillTrianglesCoverTheWindingFillOfTheFlattenedContours) {
    // An L-shaped region with a square hole, a separate triangle and a region inside the hole.
    Polygon({{0, 0}, {40, 0}, {40, 15}, {15, 15}, {15, 40}, {0, 40}}, &red);
    Square(3, 3, 8, &green);
    Square(5, 5, 4, &red);
    Polygon({{50, 0}, {80, 5}, {55, 30}}, &green);
    const UT_SharePtr<VS_CanvasObj> object = Build();
    ASSERT_TRUE(object);

    // Every point of the L and the triangle is filled exactly once: by the L outside its
    // hole, by the green ring inside it, by the red square inside the ring.
    QPainterPath reference;
    reference.setFillRule(Qt::WindingFill);
    reference.addPolygon(QPolygonF(QList<QPointF>{QPointF(0, 0), QPointF(40, 0), QPointF(40, 15), QPointF(15, 15),
                                                  QPointF(15, 40), QPointF(0, 40)}));
    reference.closeSubpath();
    reference.addPolygon(QPolygonF(QList<QPointF>{QPointF(50, 0), QPointF(80, 5), QPointF(55, 30)}));
    reference.closeSubpath();

    EXPECT_GT(ExpectCoverage(*object, reference, {-2.2371, -2.1947}, {82, 42}, 0.5, 0.3), 10000);
}

TEST_F(LayerRendererTest, FillsOfCurvedSidesFollowEachSideInTheDirectionTheContourTakesIt) {
    // A square of wavy sides, filled on their left, except the right side, which runs the
    // other way with the fill on its right: the contour takes some sides against their path.
    const GR_Point2d corners[4] = {{0, 0}, {400, 0}, {400, 400}, {0, 400}};
    QPainterPath reference;
    reference.setFillRule(Qt::WindingFill);
    reference.moveTo(0, 0);
    for (int i = 0; i < 4; ++i) {
        const GR_Point2d a = corners[i];
        const GR_Point2d b = corners[(i + 1) % 4];
        const GR_Point2d d = b - a;
        const GR_Point2d n{-d.y * 0.12, d.x * 0.12};
        const GR_Point2d c1{a.x + d.x / 3 + n.x, a.y + d.y / 3 + n.y};
        const GR_Point2d c2{a.x + 2 * d.x / 3 - n.x, a.y + 2 * d.y / 3 - n.y};
        reference.cubicTo(c1.x, c1.y, c2.x, c2.y, b.x, b.y);
        const bool reversed = i == 1;
        GR_Bezier2d curve(3, 1, 1);
        curve.SetControlPoint(0, reversed ? b : a);
        curve.SetControlPoint(1, reversed ? c2 : c1);
        curve.SetControlPoint(2, reversed ? c1 : c2);
        curve.SetControlPoint(3, reversed ? a : b);
        GR_ColoredBezierPath2d path;
        path.AppendSegment(curve);
        path.GetSideColorRef(reversed ? 1 : 0) = GR_Color::CreateFromId(red);
        layer.CreateStroke(path);
    }
    reference.closeSubpath();
    const UT_SharePtr<VS_CanvasObj> object = Build();
    ASSERT_TRUE(object);
    ASSERT_EQ(GroupsOf(*object).size(), 1U);
    // The flattened sides stray from the curves by less than the comparison's margin.
    EXPECT_GT(ExpectCoverage(*object, reference, {-60.123, -60.456}, {460, 460}, 4.0, 2.0), 10000);
}

TEST_F(LayerRendererTest, TheDefaultAdaptorDrawsLayersThroughTheLayerRenderer) {
    Square(0, 0, 10, &red);
    GR_RendererAdaptor* adaptor = GR_GetDefaultRendererAdaptor();
    ASSERT_NE(adaptor, nullptr);
    EXPECT_EQ(adaptor, GR_GetDefaultRendererAdaptor());
    adaptor->RenderLayer(ops, &layer);
    EXPECT_EQ(VS_TextureRegistry::Instance().CountEntries(Key()), 1U);
    EXPECT_EQ(DrawnGroups(canvas).back().second, kLayerRed);
    canvas.Clear();
    adaptor->RenderTextLayer(ops, nullptr);
    EXPECT_TRUE(canvas.GetCalls().empty());
}

TEST_F(LayerRendererTest, TheDrawingChangeListenerDropsTheObjectsOfAChangedLayer) {
    Square(0, 0, 10, &red);
    renderer.Render(ops, &layer);
    ASSERT_EQ(VS_TextureRegistry::Instance().CountEntries(Key()), 1U);
    DT_DrawingChangeListener listener;
    listener.OnChange(&drawing, drawing.GetLayerRoot(), {GR_NodeChange::kContentChanged, UT_NodePath{0}, {}});
    EXPECT_EQ(VS_TextureRegistry::Instance().CountEntries(Key()), 1U);
    listener.OnChange(&drawing, layer.GetNode(), {GR_NodeChange::kContentChanged, UT_NodePath{0, 0}, {}});
    EXPECT_EQ(VS_TextureRegistry::Instance().CountEntries(Key()), 0U);
}

// The wide-stroke outline worked out the plain way, kept as the reference the renderer's
// drawing must match vertex for vertex: each arc from the start vector's angle (atan2) over
// a sweep of a half turn, or of the angle between two segments (acos), with every segment's
// direction worked out afresh.
class ReferenceOutline {
public:
    ReferenceOutline(double w, const std::vector<GR_Point2d>& circle) : m_w(w), m_circle(circle) {}

    std::vector<std::vector<VS_Vec3>> Fans(const std::vector<GR_Point2d>& p) {
        m_fans.clear();
        const std::size_t k = p.size() - 1;
        if (k >= 1) Segment(p[0], p[1], true);
        for (std::size_t j = 2; j + 1 <= k; ++j) Joined(p[j - 1], p[j], p[j + 1]);
        if (k >= 2) Segment(p[k - 1], p[k], false);
        return m_fans;
    }

private:
    void Add(GR_Point2d c, GR_Point2d v) {
        m_fans.back().push_back({static_cast<float>(c.x + v.x * m_w), static_cast<float>(c.y + v.y * m_w), 0.0f});
    }
    void Arc(GR_Point2d c, GR_Point2d from, double sweep) {
        const int n = static_cast<int>(m_circle.size());
        if (sweep <= 0.0) return;
        const double step = 2.0 * std::numbers::pi / n;
        double start = std::atan2(from.y, from.x);
        if (start < 0.0) start += 2.0 * std::numbers::pi;
        int j = static_cast<int>(std::floor(start / step)) + 1;
        double offset = j * step - start;
        if (offset < 1e-9) {
            ++j;
            offset += step;
        }
        for (; offset < sweep - 1e-9; ++j, offset += step) Add(c, m_circle[static_cast<std::size_t>(j % n)]);
    }
    void Segment(GR_Point2d a, GR_Point2d b, bool startCap) {
        m_fans.emplace_back();
        const GR_Point2d d{b.x - a.x, b.y - a.y};
        const double length = std::hypot(d.x, d.y);
        if (length == 0.0) {
            for (const GR_Point2d& v : m_circle) Add(b, v);
            return;
        }
        const GR_Point2d e{-d.y / length, d.x / length};
        const GR_Point2d h{-e.x, -e.y};
        Arc(b, h, std::numbers::pi);
        Add(b, e);
        Add(a, e);
        if (startCap) Arc(a, e, std::numbers::pi);
        Add(a, h);
        Add(b, h);
    }
    void Joined(GR_Point2d p0, GR_Point2d p1, GR_Point2d p2) {
        m_fans.emplace_back();
        const GR_Point2d d{p1.x - p0.x, p1.y - p0.y};
        const double length = std::hypot(d.x, d.y);
        if (length == 0.0) {
            for (const GR_Point2d& v : m_circle) Add(p1, v);
            return;
        }
        const GR_Point2d u{d.x / length, d.y / length};
        const GR_Point2d e{-u.y, u.x};
        const GR_Point2d h{-e.x, -e.y};
        Add(p0, h);
        Add(p1, h);
        const GR_Point2d d2{p2.x - p1.x, p2.y - p1.y};
        const double length2 = std::hypot(d2.x, d2.y);
        const double turn = (p0.x - p1.x) * d2.y - (p0.y - p1.y) * d2.x;
        if (length2 > 0.0 && turn != 0.0) {
            const GR_Point2d u2{d2.x / length2, d2.y / length2};
            const double angle = std::acos(std::clamp(u.x * u2.x + u.y * u2.y, -1.0, 1.0));
            Arc(p1, turn < 0.0 ? h : GR_Point2d{-u2.y, u2.x}, angle);
        }
        Add(p1, e);
        Add(p0, e);
    }

    double m_w;
    const std::vector<GR_Point2d>& m_circle;
    std::vector<std::vector<VS_Vec3>> m_fans;
};

TEST_F(LayerRendererTest, WideStrokeOutlinesMatchTheReferenceVertexForVertex) {
    // Polylines of every kind of corner: random ones, right angles along the axes (arc ends
    // falling on circle vectors), reversals, repeated points, single segments and dots; at
    // widths giving small and large circles.
    std::mt19937 random(36);
    std::uniform_real_distribution<double> coordinate(-50.0, 50.0);
    std::vector<std::vector<GR_Point2d>> polylines = {
        {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
        {{0, 0}, {10, 0}, {0, 0}, {10, 0}},
        {{0, 0}, {10, 0}, {10, 0}, {20, 0}, {20, 5}},
        {{0, 0}, {10, 10}, {20, 0}, {30, 10}, {40, 0}},
        {{0, 0}, {10, 0}, {20, 1e-7}, {30, 0}},
        {{3, 4}, {3, 4}},
        {{-5, 2}, {7, -3}},
    };
    for (int i = 0; i < 40; ++i) {
        std::vector<GR_Point2d> points(static_cast<std::size_t>(2 + i % 7));
        for (GR_Point2d& p : points) p = {coordinate(random), coordinate(random)};
        polylines.push_back(points);
    }
    std::size_t fans = 0;
    for (const double width : {0.7, 1.5, 4.0, 9.0, 30.0, 60.0}) {
        for (const std::vector<GR_Point2d>& points : polylines) {
            GR_ColoredBezierPath2d path;
            for (std::size_t j = 0; j + 1 < points.size(); ++j) path.AppendLine(points[j], points[j + 1]);
            canvas.BeginObject(false);
            renderer.DrawPath(ops, path, kLayerRed, false, width, 1.0);
            const UT_SharePtr<VS_CanvasObj> object = canvas.EndObject();
            const float pixelWidth = std::fabs(static_cast<float>(renderer.GetLodKey() * width * 2.0));
            ASSERT_GT(pixelWidth, 1.2f);
            const auto& circle = GR_LayerRenderer::GetCircle(static_cast<int>(pixelWidth * 0.25f));
            ReferenceOutline reference(width, circle);
            const std::vector<std::vector<VS_Vec3>> expected = reference.Fans(renderer.GetPointBuffer());
            std::vector<std::vector<VS_Vec3>> drawn;
            for (const VS_CanvasRecord& r : object->GetRecords()) {
                if (r.GetKind() != Kind::TriangleFan) continue;
                const auto first = object->GetVertices().begin() + r.Int(1);
                drawn.emplace_back(first, first + r.Int(0));
            }
            ASSERT_EQ(drawn.size(), expected.size()) << width << " " << points.size();
            for (std::size_t f = 0; f < drawn.size(); ++f) {
                ASSERT_EQ(drawn[f].size(), expected[f].size()) << "width " << width << " fan " << f;
                for (std::size_t v = 0; v < drawn[f].size(); ++v) {
                    EXPECT_EQ(drawn[f][v].x, expected[f][v].x) << "width " << width << " fan " << f << " vertex " << v;
                    EXPECT_EQ(drawn[f][v].y, expected[f][v].y) << "width " << width << " fan " << f << " vertex " << v;
                }
            }
            fans += drawn.size();
        }
    }
    EXPECT_GT(fans, 1000U);
}

TEST_F(LayerRendererTest, ChainsFollowTheLayerAndThenStrokeAddresses) {
    // A grid of line strokes in three styles, some ends flagged (a flagged end is not walked
    // through, though the stroke can still be reached through it): every chain is led by its
    // first stroke in layer order and lists the rest of the same-style strokes reached from it
    // by address, each stroke in one chain only, as the set-based walk finds them.
    const GR_LineStyle styles[] = {GR_LineStyle(4, red, 1.0f), GR_LineStyle(4, green, 1.0f),
                                   GR_LineStyle(4, red, 2.0f)};
    std::mt19937 random(7);
    auto line = [&](GR_Point2d a, GR_Point2d b) {
        GR_ColoredBezierPath2d path = LinePath(a, b);
        path.SetLineStyle(styles[random() % 4 == 0 ? 1 + random() % 2 : 0]);
        path.SetFlagByte1(random() % 6 == 0 ? 1 : 0);
        path.SetFlagByte2(random() % 6 == 0 ? 1 : 0);
        layer.CreateStroke(path);
    };
    // Large enough for one chain of hundreds of strokes, sorted by address in bulk.
    constexpr int kCells = 16;
    for (int row = 0; row <= kCells; ++row)
        for (int column = 0; column < kCells; ++column)
            line({column * 10.0, row * 10.0}, {column * 10.0 + 10, row * 10.0});
    for (int column = 0; column <= kCells; ++column)
        for (int row = 0; row < kCells; ++row) line({column * 10.0, row * 10.0}, {column * 10.0, row * 10.0 + 10});
    std::vector<std::vector<GR_VectorStroke*>> chains;
    std::set<GR_VectorStroke*> taken;
    for (int i = 0; i < layer.GetStrokeCount(); ++i) {
        GR_VectorStroke* s = layer.GetStroke(i);
        if (taken.contains(s)) continue;
        std::set<GR_VectorStroke*> reached;
        GR_DrawingAccess::CollectSameStyleStrokes(s, reached);
        chains.push_back({s});
        taken.insert(s);
        for (GR_VectorStroke* o : reached)
            if (taken.insert(o).second) chains.back().push_back(o);
    }
    ASSERT_GT(chains.size(), 3U);
    ASSERT_LT(chains.size(), static_cast<std::size_t>(layer.GetStrokeCount() / 2));
    std::size_t longest = 0;
    for (const auto& chain : chains) longest = std::max(longest, chain.size());
    ASSERT_GT(longest, 300U);
    const UT_SharePtr<VS_CanvasObj> object = renderer.BuildDisplayObject(ops, &layer, false, true, 2.0);
    ASSERT_TRUE(object);
    // Each stroke's group: its key and the box of its vertices, which holds the stroke's
    // middle and no other stroke's.
    struct Drawn {
        std::int32_t key = 0;
        VS_Vec3 min{1e9f, 1e9f, 0};
        VS_Vec3 max{-1e9f, -1e9f, 0};
    };
    std::vector<Drawn> drawn;
    for (const VS_CanvasRecord& r : object->GetRecords()) {
        if (r.GetKind() == VS_CanvasRecord::kGroup) drawn.push_back({r.Int(6)});
        if (r.GetKind() != Kind::TriangleFan) continue;
        for (std::int32_t i = 0; i < r.Int(0); ++i) {
            const VS_Vec3& p = object->GetVertices()[static_cast<std::size_t>(r.Int(1) + i)];
            drawn.back().min = {std::min(drawn.back().min.x, p.x), std::min(drawn.back().min.y, p.y), 0};
            drawn.back().max = {std::max(drawn.back().max.x, p.x), std::max(drawn.back().max.y, p.y), 0};
        }
    }
    ASSERT_EQ(drawn.size(), static_cast<std::size_t>(layer.GetStrokeCount()));
    std::size_t at = 0;
    for (std::size_t c = 0; c < chains.size(); ++c) {
        for (GR_VectorStroke* s : chains[c]) {
            const GR_Point2d a = s->GetPath().GetFirstPoint();
            const GR_Point2d b = s->GetPath().GetLastPoint();
            const float x = static_cast<float>((a.x + b.x) / 2);
            const float y = static_cast<float>((a.y + b.y) / 2);
            EXPECT_EQ(drawn[at].key, static_cast<std::int32_t>(c + 1)) << at;
            EXPECT_TRUE(x > drawn[at].min.x && x < drawn[at].max.x && y > drawn[at].min.y && y < drawn[at].max.y)
                << at << ": " << x << ", " << y;
            // The box spans one stroke: at most 10 long and a width of 2 to 4 across.
            EXPECT_LE(drawn[at].max.x - drawn[at].min.x + drawn[at].max.y - drawn[at].min.y, 10.0f + 2 * 4.0f + 0.01f);
            ++at;
        }
    }
}

TEST_F(LayerRendererTest, DrawsWithoutTheThirdSceneRenderFlagCarryOption16) {
    // A display object of the layer's own with one group whose only flag is 16: it shows
    // exactly when the draw options carry 16.
    Square(0, 0, 10, &red);
    canvas.BeginObject(false);
    canvas.BeginGroup({0, 0, 0}, {10, 10, 0}, 1, 16);
    canvas.AddColor(kLayerGreen);
    canvas.BeginLineStrip();
    canvas.AddVertex({0, 0, 0});
    canvas.AddVertex({10, 10, 0});
    canvas.EndPrimitive();
    canvas.EndGroup();
    const UT_SharePtr<VS_CanvasObj> object = canvas.EndObject();
    VS_TextureRegistry::Instance().Insert(Key(), VS_ShaderRef(object), GR_LayerRenderer::LodKey(ops));
    struct Case {
        bool sceneFlag;
        bool transformed;
        bool shown;
    };
    GR_GraphicOpsWashColorTransform wash(0.5f);
    for (const Case& c : {Case{true, false, false}, Case{false, false, true}, Case{true, true, false},
                          Case{false, true, true}}) {
        ops.SetSceneRenderFlag(2, c.sceneFlag);
        ops.SetColorTransform(c.transformed ? &wash : nullptr);
        canvas.Clear();
        renderer.Render(ops, &layer);
        EXPECT_EQ(DrawnGroups(canvas).size(), c.shown ? 1U : 0U) << c.sceneFlag << " " << c.transformed;
    }
    // Picking draws with option 2 alone, whatever the flag.
    ops.SetSceneRenderFlag(2, false);
    ops.SetColorTransform(nullptr);
    ops.SetPickingMode(GR_GraphicOps::kPickElements);
    canvas.Clear();
    renderer.Render(ops, &layer);
    EXPECT_TRUE(DrawnGroups(canvas).empty());
    ops.SetPickingMode(GR_GraphicOps::kPickNone);
    EXPECT_EQ(VS_TextureRegistry::Instance().CountEntries(Key()), 1U);
}

}  // namespace
