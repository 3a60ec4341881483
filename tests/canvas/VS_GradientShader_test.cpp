#include "canvas/VS_GradientShader.h"

#include "canvas/VS_ColorTransform.h"
#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr CM_ColorRGBA kRed{255, 0, 0, 255};
constexpr CM_ColorRGBA kGreen{0, 255, 0, 255};
constexpr CM_ColorRGBA kBlue{0, 0, 255, 255};

struct Vertex {
    VS_Vec3 p;
    CM_ColorRGBA c;
};

struct Primitive {
    std::string kind;
    std::vector<Vertex> vertices;
};

// The primitives the builder drew, each vertex with the colour added just before it.
std::vector<Primitive> primitives(const RecordingCanvas& canvas) {
    std::vector<Primitive> out;
    CM_ColorRGBA color;
    for (const auto& call : canvas.GetCalls()) {
        if (call.op == "BeginTriangleStrip" || call.op == "BeginTriangleFan") {
            Primitive next;
            next.kind = call.op;
            out.push_back(std::move(next));
        } else if (call.op == "AddColor") {
            color = CM_ColorRGBA(static_cast<std::uint8_t>(call.args[0]), static_cast<std::uint8_t>(call.args[1]),
                                 static_cast<std::uint8_t>(call.args[2]), static_cast<std::uint8_t>(call.args[3]));
        } else if (call.op == "AddVertex") {
            out.back().vertices.push_back({VS_Vec3{static_cast<float>(call.args[0]), static_cast<float>(call.args[1]),
                                                   static_cast<float>(call.args[2])},
                                           color});
        }
    }
    return out;
}

VS_Gradient gradient(std::int32_t kind, std::vector<VS_GradientStop> stops, CM_ColorRGBA start = kRed) {
    VS_Gradient g;
    g.kind = kind;
    g.colorAtStart = start;
    g.stops = std::move(stops);
    return g;
}

// Swaps red and blue.
class SwapTransform : public VS_ColorTransform {
public:
    bool NeedsOverlay() const override { return false; }
    void TransformColor(CM_ColorRGBA& out, CM_ColorRGBA in) override { out = CM_ColorRGBA(in.b, in.g, in.r, in.a); }
    void TransformColors(const CM_ColorRGBA* first, const CM_ColorRGBA* last, CM_ColorRGBA* out) override {
        for (; first != last; ++first, ++out) TransformColor(*out, *first);
    }
    bool IsPerGroup() const override { return false; }
    void SetGroupKey(std::int32_t) override {}
    std::int32_t GetGroupValue() const override { return 0; }
};

}  // namespace

TEST(VS_GradientShader, LinearStripRunsThroughEveryStopAndTheEdges) {
    RecordingCanvas canvas;
    VS_GradientShader::DrawLinear(canvas, gradient(1, {{0.0, kRed}, {0.5, kGreen}, {1.0, kBlue}}), nullptr,
                                  {-1, -2, 0}, {3, 2, 0});
    const auto drawn = primitives(canvas);
    ASSERT_EQ(drawn.size(), 1U);
    EXPECT_EQ(drawn[0].kind, "BeginTriangleStrip");
    const auto& v = drawn[0].vertices;
    ASSERT_EQ(v.size(), 10U);
    const float xs[] = {-1, -1, 0, 0, 0.5f, 0.5f, 1, 1, 3, 3};
    const CM_ColorRGBA cs[] = {kRed, kRed, kRed, kRed, kGreen, kGreen, kBlue, kBlue, kBlue, kBlue};
    for (std::size_t i = 0; i < v.size(); ++i) {
        EXPECT_EQ(v[i].p.x, xs[i]) << i;
        EXPECT_EQ(v[i].p.y, i % 2 == 0 ? -2.0f : 2.0f) << i;
        EXPECT_EQ(v[i].c, cs[i]) << i;
    }
}

TEST(VS_GradientShader, LinearStripOverAnInnerAreaStillSpansTheStops) {
    RecordingCanvas canvas;
    VS_GradientShader::DrawLinear(canvas, gradient(1, {{0.0, kRed}, {1.0, kBlue}}), nullptr, {0.2f, 0, 0},
                                  {0.8f, 1, 0});
    const auto v = primitives(canvas)[0].vertices;
    ASSERT_EQ(v.size(), 4U);
    EXPECT_EQ(v.front().p.x, 0.0f);
    EXPECT_EQ(v.back().p.x, 1.0f);

    // Without stops only the edge strip, in the colour at 0.
    RecordingCanvas bare;
    VS_GradientShader::DrawLinear(bare, gradient(1, {}, kGreen), nullptr, {-1, 0, 0}, {2, 1, 0});
    const auto edge = primitives(bare)[0].vertices;
    ASSERT_EQ(edge.size(), 4U);
    for (const Vertex& e : edge) EXPECT_EQ(e.c, kGreen);
    EXPECT_EQ(edge[2].p, (VS_Vec3{2, 0, 0}));

    // Colours go through the transform.
    RecordingCanvas swapped;
    SwapTransform swap;
    VS_GradientShader::DrawLinear(swapped, gradient(1, {{0.0, kRed}}), &swap, {0, 0, 0}, {1, 1, 0});
    const auto swappedStrip = primitives(swapped);
    for (const Vertex& e : swappedStrip[0].vertices) EXPECT_EQ(e.c, kBlue);
}

TEST(VS_GradientShader, RadialRingsFromTheFirstStopOutToTheCoveringRadius) {
    // Area with covering radius 5 (the corner (3, 4)).
    const VS_Vec3 min{-3, -4, 0};
    const VS_Vec3 max{3, 4, 0};
    EXPECT_FLOAT_EQ(VS_GradientShader::CoveringRadius(min, max), 5.0f);
    struct Case {
        std::vector<VS_GradientStop> stops;
        std::vector<std::string> kinds;
        float lastRadius;
    };
    const Case cases[] = {
        {{}, {}, 0.0f},
        // First stop at 0: no disc of its own; the ring to 1 (a fan, its inner radius being 0),
        // then the last colour out to 5.
        {{{0.0, kRed}, {1.0, kBlue}}, {"BeginTriangleFan", "BeginTriangleStrip"}, 5.0f},
        // A first stop inside: a disc of its radius first.
        {{{0.5, kRed}, {1.0, kBlue}}, {"BeginTriangleFan", "BeginTriangleStrip", "BeginTriangleStrip"}, 5.0f},
        // A first stop beyond the covering radius: one disc of that radius.
        {{{6.0, kGreen}, {7.0, kBlue}}, {"BeginTriangleFan"}, 5.0f},
        // A later stop beyond it: its ring ends at the covering radius.
        {{{0.0, kRed}, {8.0, kBlue}, {9.0, kGreen}}, {"BeginTriangleFan"}, 5.0f},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas;
        VS_GradientShader::DrawRadial(canvas, gradient(2, c.stops), nullptr, min, max);
        const auto drawn = primitives(canvas);
        std::vector<std::string> kinds;
        for (const Primitive& p : drawn) kinds.push_back(p.kind);
        EXPECT_EQ(kinds, c.kinds) << c.stops.size();
        if (drawn.empty()) continue;
        const Primitive& last = drawn.back();
        EXPECT_NEAR(last.vertices.back().p.Length(), c.lastRadius, 1e-5f);
        // The first primitive starts in the first stop's colour.
        EXPECT_EQ(drawn.front().vertices.front().c, c.stops.front().color);
    }
    // A ring cut short by the covering radius ends in the colour the gradient has there, so
    // the shading keeps its pace: 5 of the way 0 to 8 from red to blue, then 1.5 of the way
    // 4 to 10 from green to blue (transformed after mixing).
    RecordingCanvas cut;
    VS_GradientShader::DrawRadial(cut, gradient(2, {{0.0, kRed}, {8.0, kBlue}, {9.0, kGreen}}), nullptr, min, max);
    const auto cutRings = primitives(cut);
    ASSERT_EQ(cutRings.size(), 1U);
    EXPECT_EQ(cutRings[0].vertices[0].c, kRed);
    EXPECT_EQ(cutRings[0].vertices[1].c, CM_ColorRGBA(95, 0, 159, 255));
    RecordingCanvas cutLater;
    SwapTransform swap;
    VS_GradientShader::DrawRadial(cutLater, gradient(2, {{0.0, kRed}, {3.5, kGreen}, {9.5, kBlue}}), &swap, min,
                                  max);
    const auto later = primitives(cutLater);
    ASSERT_EQ(later.size(), 2U);
    EXPECT_EQ(later[1].vertices[0].c, kGreen);
    EXPECT_EQ(later[1].vertices[1].c, CM_ColorRGBA(63, 191, 0, 255));

    // The ring from the centre shades from the first to the second stop.
    RecordingCanvas fromCentre;
    VS_GradientShader::DrawRadial(fromCentre, gradient(2, {{0.0, kRed}, {1.0, kBlue}}), nullptr, min, max);
    const auto fan = primitives(fromCentre);
    EXPECT_EQ(fan[0].vertices[0].c, kRed);
    EXPECT_EQ(fan[0].vertices[1].c, kBlue);
    EXPECT_NEAR(fan[0].vertices[1].p.Length(), 1.0f, 1e-6f);

    // A ring: 256 directions, inner then outer each time, closed on +x; a disc: centre and 256.
    RecordingCanvas canvas;
    VS_GradientShader::DrawRadial(canvas, gradient(2, {{0.5, kRed}, {1.0, kBlue}}), nullptr, min, max);
    const auto drawn = primitives(canvas);
    ASSERT_EQ(drawn.size(), 3U);
    EXPECT_EQ(drawn[0].vertices.size(), 257U);
    EXPECT_EQ(drawn[0].vertices[0].p, (VS_Vec3{}));
    const auto& ring = drawn[1].vertices;
    ASSERT_EQ(ring.size(), 514U);
    EXPECT_NEAR(ring[0].p.Length(), 0.5f, 1e-6f);
    EXPECT_EQ(ring[0].c, kRed);
    EXPECT_NEAR(ring[1].p.Length(), 1.0f, 1e-6f);
    EXPECT_EQ(ring[1].c, kBlue);
    EXPECT_EQ(ring[512].p, (VS_Vec3{0.5f, 0, 0}));
    EXPECT_EQ(ring[513].p, (VS_Vec3{1, 0, 0}));
    // The outer ring keeps the last colour on both sides.
    EXPECT_EQ(drawn[2].vertices[0].c, kBlue);
    EXPECT_EQ(drawn[2].vertices[1].c, kBlue);
}

TEST(VS_GradientShader, RingDirectionsWalkFourQuartersOfTheSixtyFourAngleTable) {
    const auto& d = VS_GradientShader::GetRingDirections();
    ASSERT_EQ(d.size(), 256U);
    const double step = std::numbers::pi / 128;
    EXPECT_EQ(d[0], (VS_Vec3{1, 0, 0}));
    EXPECT_NEAR(d[63].x, std::cos(63 * step), 1e-6);
    EXPECT_NEAR(d[64].x, -std::cos(63 * step), 1e-6);  // pi / 2 is left out
    EXPECT_NEAR(d[64].y, std::sin(63 * step), 1e-6);
    EXPECT_EQ(d[127], (VS_Vec3{-1, 0, 0}));
    EXPECT_EQ(d[128], (VS_Vec3{-1, -0.0f, 0}));  // pi twice
    EXPECT_NEAR(d[191].y, -std::sin(63 * step), 1e-6);
    EXPECT_EQ(d[255], (VS_Vec3{1, -0.0f, 0}));
    for (const VS_Vec3& v : d) EXPECT_NEAR(v.Length(), 1.0f, 1e-6f);
}

TEST(VS_GradientShader, BoundsCoverTheStripOrTheDiscOfTheCoveringRadius) {
    VS_GradientShader shader(nullptr);
    VS_Vec3 outMin, outMax;
    ASSERT_TRUE(shader.GetBounds({0.2f, 1, 2}, {0.8f, 3, 4}, outMin, outMax));
    EXPECT_EQ(outMin, (VS_Vec3{0, 1, 2}));
    EXPECT_EQ(outMax, (VS_Vec3{1, 3, 4}));
    ASSERT_TRUE(shader.GetBounds({-2, 1, 0}, {3, 3, 0}, outMin, outMax));
    EXPECT_EQ(outMin, (VS_Vec3{-2, 1, 0}));
    EXPECT_EQ(outMax, (VS_Vec3{3, 3, 0}));

    shader.SetKind(2);
    ASSERT_TRUE(shader.GetBounds({-3, -4, 0}, {1, 1, 0}, outMin, outMax));
    EXPECT_EQ(outMin, (VS_Vec3{-5, -5, 0}));
    EXPECT_EQ(outMax, (VS_Vec3{5, 5, 0}));
    shader.SetKind(0);  // every kind but 1 is radial
    ASSERT_TRUE(shader.GetBounds({0.5f, 0, 0}, {0.5f, 0, 0}, outMin, outMax));
    EXPECT_EQ(outMax, (VS_Vec3{0.5f, 0.5f, 0}));
    EXPECT_EQ(shader.ComputeSize(), 100);
}
