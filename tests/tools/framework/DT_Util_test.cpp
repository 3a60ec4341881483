/*
 * Checks the handles, paths and selection transforms of DT_Util, for the most part by drawing into
 * a recording canvas and reading back the result. HandleCanvas notes a colour for each primitive,
 * and primitives() joins these with the logged calls into shapes of kind, colour and vertices, in
 * drawing order. The tests then compare sizes, colours and order. Scene supplies the rendering
 * context, and each case builds a new one because the colour list is not reset. The last test
 * needs no canvas and looks at matrices alone.
 */
#include "tools/framework/DT_Util.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/render/DT_DrawingSelection.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_PickingColorTransform.h"
#include "drawing/render/GR_StyledStrokeData.h"

#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr CM_ColorRGBA kBlue{64, 128, 255, 255};
constexpr CM_ColorRGBA kWhite{255, 255, 255, 255};
constexpr CM_ColorRGBA kRed{255, 0, 0, 255};

struct Primitive {
    std::string kind;
    std::vector<VS_Vec3> vertices;
    CM_ColorRGBA color;  // current when it began
};

// The canvas notes the current colour at the start of every primitive.
class HandleCanvas : public RecordingCanvas {
public:
    void BeginPrimitive(std::int32_t type) override {
        VS_Canvas::BeginPrimitive(type);
        colors.push_back(GetCurrentColor());
        // primitives() finds shapes by log entries that start with Begin, so triangles need such
        // an entry too. Without it the colours and the logged shapes would no longer pair up.
        if (type == kTriangles) Log("BeginTriangles");
    }
    std::vector<CM_ColorRGBA> colors;
};

std::vector<Primitive> primitives(const HandleCanvas& canvas) {
    std::vector<Primitive> out;
    bool open = false;
    for (const auto& call : canvas.GetCalls()) {
        // rfind from position 0 matches at the start of the string and nowhere else. Groups and
        // frames also start with Begin but are not primitives and have no colour entry, so
        // counting them would shift the colour of every later shape.
        if (call.op.rfind("Begin", 0) == 0 && call.op != "BeginGroup" && call.op != "BeginFrame") {
            Primitive next;
            next.kind = call.op;
            // The number of shapes found so far is the index of this one's colour. at() throws if
            // there are more shapes than colours, so a mismatch cannot pass unnoticed.
            next.color = canvas.colors.at(out.size());
            out.push_back(std::move(next));
            open = true;
        } else if (call.op == "EndPrimitive") {
            // From here until the next Begin entry, vertices belong to no shape and are dropped.
            open = false;
        } else if (open && call.op == "AddVertex") {
            out.back().vertices.push_back(
                {static_cast<float>(call.args[0]), static_cast<float>(call.args[1]), static_cast<float>(call.args[2])});
        }
    }
    return out;
}

// A rendering context on a 200 x 100 viewport whose world units are pixels at zoom 1, y up,
// zoomed about the origin.
struct Scene {
    HandleCanvas canvas;
    GR_GraphicOps ops;

    explicit Scene(float zoom = 1.0f) {
        ops.SetViewport(0, 0, 200, 100);
        VS_Matrix4 projection;
        // The world origin falls in the middle of the viewport. At zoom 1, x = 100 and y = 50 map
        // to 1, the edge of the view; at zoom 8 the edge is already at x = 12.5.
        projection.SetScale(zoom * 2.0f / 200.0f, zoom * 2.0f / 100.0f, 1.0f);
        ops.SetProjectionMatrix(projection);
        ops.SetCanvas(&canvas);
        canvas.Clear();
    }
};

// Width and height of the vertices (handles draw in screen pixels).
std::pair<float, float> extent(const std::vector<VS_Vec3>& v) {
    // Needs at least one vertex, since the iterators found are dereferenced without a check.
    const auto [xMin, xMax] = std::minmax_element(v.begin(), v.end(), [](auto& a, auto& b) { return a.x < b.x; });
    const auto [yMin, yMax] = std::minmax_element(v.begin(), v.end(), [](auto& a, auto& b) { return a.y < b.y; });
    return {xMax->x - xMin->x, yMax->y - yMin->y};
}

}  // namespace

TEST(DT_Util, PointHandlesTakeTheColoursOfTheirKindAndTheirShape) {
    struct Case {
        std::int32_t kind;
        bool circular;
        CM_ColorRGBA fill;
        CM_ColorRGBA outline;
    };
    const Case cases[] = {
        {0, false, kWhite, kBlue}, {1, false, kBlue, kBlue}, {2, false, kRed, kRed},
        {0, true, kWhite, kBlue},  {1, true, kBlue, kBlue},  {2, true, kRed, kRed},
    };
    for (const Case& c : cases) {
        Scene scene;
        DT_Util::DT_DrawPoint point({10, -20}, c.kind, c.circular);
        point.Draw(scene.ops);
        const auto drawn = primitives(scene.canvas);
        // A handle is two primitives, the fill and then the outline over it. The outline is a line
        // strip for both shapes, so it is the fill that tells a square, drawn as a fan, from a
        // round handle, drawn as triangles.
        ASSERT_EQ(drawn.size(), 2U) << c.kind << c.circular;
        EXPECT_EQ(drawn[0].kind, c.circular ? "BeginTriangles" : "BeginTriangleFan") << c.kind;
        EXPECT_EQ(drawn[1].kind, "BeginLineStrip");
        EXPECT_EQ(drawn[0].color, c.fill) << c.kind << c.circular;
        EXPECT_EQ(drawn[1].color, c.outline) << c.kind << c.circular;
    }
}

TEST(DT_Util, PointHandlesAreFivePixelsAndSixWhilePickingAtEveryZoom) {
    for (const float zoom : {0.25f, 1.0f, 8.0f}) {
        for (const bool picking : {false, true}) {
            Scene scene(zoom);
            GR_PickingColorTransform transform;
            if (picking) {
                transform.SetCurrentColor(CM_ColorRGBA(7, 0, 0, 255));
                scene.ops.SetColorTransform(&transform);
                scene.ops.SetPickingMode(GR_GraphicOps::kPickParts);
            }
            const GR_Point2d at{10, -20};
            // The point is given in world units but the handle's vertices are screen pixels, so
            // positions are compared after this conversion. The zoom moves the result, while the
            // size of the handle must stay the same.
            const VS_Vec3 s = scene.ops.WorldToScreen3d(VS_Vec3{10, -20, 0});
            DT_Util::DT_DrawPoint square(at, 0, false);
            square.Draw(scene.ops);
            DT_Util::DT_DrawPoint round(at, 0, true);
            round.Draw(scene.ops);
            const auto drawn = primitives(scene.canvas);
            ASSERT_EQ(drawn.size(), 4U);
            // Shapes 0 and 1 are the square's fill and outline, 2 and 3 the round handle's. The
            // round outline therefore has a radius of (5 + 1) / 2 = 3 pixels, or 3.5 while
            // picking.
            const float size = picking ? 6.0f : 5.0f;
            const auto [w, h] = extent(drawn[0].vertices);
            EXPECT_NEAR(w, size, 1e-3f) << zoom << picking;
            EXPECT_NEAR(h, size, 1e-3f) << zoom << picking;
            // The round handle is one pixel larger: its octagon lies on the circle of that diameter.
            for (const VS_Vec3& p : drawn[3].vertices)
                EXPECT_NEAR(std::hypot(p.x - s.x, p.y - s.y), (size + 1.0f) / 2.0f, 1e-3f) << zoom << picking;
            // Both are centred on the point's screen position.
            EXPECT_NEAR(drawn[0].vertices[0].x + w / 2, s.x, 1e-3f);
            // Half the extent is added to the first vertex to reach the centre, which works
            // because the square starts at its corner with the smallest x and y.
            EXPECT_NEAR(drawn[0].vertices[0].y + h / 2, s.y, 1e-3f);
            if (picking) {
                // While picking, the transform's colour replaces white and blue alike, so fill and
                // outline carry the same colour.
                for (const Primitive& p : drawn) EXPECT_EQ(p.color, CM_ColorRGBA(7, 0, 0, 255));
            }
            // The transform is declared after the scene and so destroyed before it. Detaching it
            // first leaves ops without a pointer to a destroyed object.
            scene.ops.SetColorTransform(nullptr);
        }
    }
}

TEST(DT_Util, AnAnchorIsASquareOnTopOfItsPathAndTwoRoundTangentHandles) {
    for (const std::int32_t state : {0, 1, 2}) {
        Scene scene;
        DT_Util::DT_DrawAnchorPoint anchor({0, 0}, {-30, 10}, {30, -10}, state);
        anchor.Draw(scene.ops);
        const auto drawn = primitives(scene.canvas);
        // The path is shape 0, the tangent handles are 1 to 2 and 3 to 4, and the anchor is 5 to
        // 6: one path plus three handles of two primitives makes seven.
        ASSERT_EQ(drawn.size(), 7U) << state;
        // The path first, handle to anchor to handle, in blue.
        EXPECT_EQ(drawn[0].kind, "BeginLineStrip");
        EXPECT_EQ(drawn[0].color, kBlue);
        // Path vertices stay in world units, unlike those of the handles, so they can be compared
        // with the input points directly.
        EXPECT_EQ(drawn[0].vertices.front(), (VS_Vec3{-30, 10, 0}));
        EXPECT_EQ(drawn[0].vertices.back(), (VS_Vec3{30, -10, 0}));
        // Then the two tangent handles as blue round handles, each at its own point.
        for (const std::size_t i : {1U, 3U}) {
            EXPECT_EQ(drawn[i].kind, "BeginTriangles") << state;
            EXPECT_EQ(drawn[i].color, kBlue);
            EXPECT_EQ(drawn[i + 1].color, kBlue);
        }
        const VS_Vec3 first = scene.ops.WorldToScreen3d(VS_Vec3{-30, 10, 0});
        const auto [fw, fh] = extent(drawn[2].vertices);
        // The round outline begins at its rightmost vertex, so half the width is taken off to
        // reach the centre.
        EXPECT_NEAR(drawn[2].vertices[0].x - fw / 2, first.x, 1e-3f);
        // The anchor last, on top: a red square when its state is 1, else white outlined in blue.
        EXPECT_EQ(drawn[5].kind, "BeginTriangleFan");
        EXPECT_EQ(drawn[5].color, state == 1 ? kRed : kWhite) << state;
        EXPECT_EQ(drawn[6].color, state == 1 ? kRed : kBlue) << state;
        // State 1 gives the anchor handle kind 2, which is red. States 0 and 2 both give kind 0,
        // white with a blue outline.
        EXPECT_EQ(anchor.GetAnchor().GetKind(), state == 1 ? 2 : 0);
        EXPECT_FALSE(anchor.GetAnchor().IsCircular());
    }
}

TEST(DT_Util, HandlePathIsStraightThroughItsThreePoints) {
    const GR_BezierPath2d path = DT_Util::MakeHandlePath({0, 0}, {5, 5}, {10, 10});
    ASSERT_EQ(path.GetPointCount(), 3);
    EXPECT_EQ(path.GetAnchorCount(), 3);
    // Three points that are all anchors leave no control points to bend the curve, so the two
    // segments between them are straight.
    EXPECT_EQ(path.GetSegmentCount(), 2);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(path.IsAnchorPoint(i)) << i;
    // Drawn, every vertex of the line lies on the line through the three points.
    Scene scene(3.0f);
    DT_Util::DT_DrawBezierPath drawing(path);
    drawing.Draw(scene.ops);
    const auto drawn = primitives(scene.canvas);
    ASSERT_EQ(drawn.size(), 1U);
    EXPECT_EQ(drawn[0].color, kBlue);
    ASSERT_GE(drawn[0].vertices.size(), 2U);
    // The three points lie on x = y, so a vertex with unequal coordinates would mean the line had
    // left the straight path. The zoom of 3 must not show up in these values either, as the end
    // points below confirm.
    for (const VS_Vec3& v : drawn[0].vertices) EXPECT_FLOAT_EQ(v.x, v.y);
    EXPECT_EQ(drawn[0].vertices.front(), (VS_Vec3{0, 0, 0}));
    EXPECT_EQ(drawn[0].vertices.back(), (VS_Vec3{10, 10, 0}));
    // The drawn object keeps its own copy.
    EXPECT_EQ(drawing.GetPath(), path);
}

TEST(DT_Util, SelectionTransformsTurnAboutTheSelectionBoxCentre) {
    GR_VectorDrawingObj drawing;
    auto owned = std::make_unique<GR_Layer>(&drawing);
    // Taken before the layer moves into its node, because owned is null after that and the layer
    // is still needed to create and select the stroke.
    GR_Layer* layer = owned.get();
    std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(owned));
    ASSERT_TRUE(drawing.InsertLayerNode(UT_NodePath{0, 0}, node));
    GR_ColoredBezierPath2d line;
    line.AppendLine({10, 20}, {50, 60});
    GR_VectorStroke* stroke = layer->CreateStroke(line);
    DT_DrawingSelection selection;
    ASSERT_TRUE(selection.SelectObject(GR_StyledStrokeData(stroke, layer)));
    // The middle of the line from (10, 20) to (50, 60), which is the fixed point expected of the
    // transforms below.
    const GR_Point2d centre{30, 40};

    struct Case {
        const char* name;
        GR_Matrix2d transformation;
        GR_Point2d from;
        GR_Point2d to;
    };
    // Each start point is taken relative to (30, 40), transformed and moved back. For 90 ccw, (50,
    // 40) is the offset (20, 0), which turns to (0, 20) and lands on (30, 60). The last rotation
    // is 270 degrees counterclockwise, the same as 90 clockwise, so (20, 0) turns to (0, -20) and
    // lands on (30, 20).
    const Case cases[] = {
        {"flip horizontal", GR_Matrix2d::Scaling(-1.0, 1.0), {10, 40}, {50, 40}},
        {"flip vertical", GR_Matrix2d::Scaling(1.0, -1.0), {30, 20}, {30, 60}},
        {"90 ccw", GR_Matrix2d::Rotation(1.5707963267948966), {50, 40}, {30, 60}},
        {"180", GR_Matrix2d::Rotation(3.141592653589793), {10, 20}, {50, 60}},
        {"90 cw", GR_Matrix2d::Rotation(4.71238898038469), {50, 40}, {30, 20}},
    };
    for (const Case& c : cases) {
        const GR_Matrix2d m = DT_Util::MakeSelectionTransform(selection, c.transformation);
        // The centre has to stay put under each transformation. A matrix that turned about the
        // world origin would carry it away: the horizontal flip alone would send x = 30 to -30.
        const GR_Point2d fixed = m.TransformPoint(centre);
        EXPECT_NEAR(fixed.x, centre.x, 1e-9) << c.name;
        EXPECT_NEAR(fixed.y, centre.y, 1e-9) << c.name;
        const GR_Point2d moved = m.TransformPoint(c.from);
        EXPECT_NEAR(moved.x, c.to.x, 1e-9) << c.name;
        EXPECT_NEAR(moved.y, c.to.y, 1e-9) << c.name;
    }
    // A horizontal flip maps the box's left edge onto its right edge and back.
    const GR_Matrix2d flip = DT_Util::MakeSelectionTransform(selection, GR_Matrix2d::Scaling(-1.0, 1.0));
    // The heights include one that is not on the box's edge or centre, to show that the flip
    // leaves y alone wherever the point is.
    for (const double y : {20.0, 45.0, 60.0}) {
        EXPECT_NEAR(flip.TransformPoint({10, y}).x, 50.0, 1e-9);
        EXPECT_NEAR(flip.TransformPoint({50, y}).x, 10.0, 1e-9);
        EXPECT_NEAR(flip.TransformPoint({10, y}).y, y, 1e-9);
    }

    // An empty selection turns about the origin.
    const DT_DrawingSelection empty;
    // With nothing selected there is no box to take a centre from, so the flip acts as given and x
    // = 5 goes to -5.
    const GR_Matrix2d turn = DT_Util::MakeSelectionTransform(empty, GR_Matrix2d::Scaling(-1.0, 1.0));
    EXPECT_NEAR(turn.TransformPoint({5, 3}).x, -5.0, 1e-12);
}
