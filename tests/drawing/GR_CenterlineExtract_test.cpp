/*
 * Runs the whole extraction on small drawings and checks what it leaves behind. Each test draws
 * closed outlines as strokes in a shapes layer, calls Extract between BeginChange and EndChange,
 * and inspects layers and strokes after the change has ended. The tests differ in the source and
 * target layers they pass: with neither, a new layer takes the lines; with a source, the lines end
 * up coloured in a finished layer; with both and the line style kept, they go into the target. The
 * main outline is a diamond whose centre line runs along y = 0 from x = 0 to 20.
 */
#include "DrawingTestSupport.h"

#include "drawing/GR_CenterlineExtractor.h"
#include "drawing/GR_Contour.h"
#include "drawing/GR_LineStyle.h"
#include "drawing/access/GR_DrawingAccess.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// access starts without a drawing and is bound in the constructor body. GoogleTest builds a new
// fixture for each test, so layer indices count from an empty drawing.
class CenterlineExtractTest : public ::testing::Test {
protected:
    CenterlineExtractTest() {
        RegisterDrawingTestTypes();
        access.SetDrawing(&drawing);
    }

    // One straight stroke per edge, the colour on both sides (the inside is the filled region).
    static void Polygon(GR_Layer& layer, const std::vector<GR_Point2d>& points, GR_Color* fill) {
        // The modulo closes the outline: four points give the edges 0-1, 1-2, 2-3 and 3-0.
        for (std::size_t i = 0; i < points.size(); ++i) {
            GR_ColoredBezierPath2d path = LinePath(points[i], points[(i + 1) % points.size()]);
            path.SetSideColor(0, fill);
            path.SetSideColor(1, fill);
            // A failed ASSERT returns from this helper alone, which is why it must return void;
            // the calling test carries on.
            ASSERT_NE(layer.CreateStroke(path), nullptr);
        }
    }

    static std::vector<GR_Point2d> PointsOf(const GR_VectorStroke& stroke) {
        std::vector<GR_Point2d> points;
        for (int i = 0; i < stroke.GetPath().GetPointCount(); ++i) points.push_back(stroke.GetPath().GetPoint(i));
        return points;
    }

    // Declared before access, so it is constructed first and destroyed last; access is given its
    // address.
    GR_VectorDrawingObj drawing;
    GR_DrawingAccess access{nullptr};
};

TEST_F(CenterlineExtractTest, FilledRegionsBecomeCentreLinesInANewLayer) {
    GR_Layer& shapes = AddLayer(drawing);
    const UT_SharePtr<GR_Color> fill = GR_Color::CreateFromId(UT_UniqueId(5));
    // 20 long and 6 across at x = 10. Split along the short diagonal it makes two triangles, and
    // the midpoint of their shared edge is (10, 0), the middle point expected below.
    Polygon(shapes, {{0, 0}, {10, -3}, {20, 0}, {10, 3}}, fill.Get());
    Polygon(shapes, {{100, 0}, {110, 1}, {103, 7}}, fill.Get());  // one triangle: no skeleton
    Polygon(shapes, {{0, 50}, {10, 47}, {20, 50}, {10, 53}}, nullptr);  // unfilled: nothing

    GR_LineStyle style(4, UT_UniqueId(8), 3.0F);
    GR_CenterlineExtractor extractor;
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    // The null first argument means no source to take colours from, the null third one no target,
    // so Extract adds the output layer itself.
    extractor.Extract(nullptr, &shapes, nullptr, style, access, 1.0, 3, nullptr);
    access.EndChange();

    ASSERT_EQ(drawing.GetLayerCount(), 2);
    GR_Layer* output = drawing.GetLayerAt(1);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->GetAttribute(), GR_CenterlineExtractor::kOutputLayerValue);
    ASSERT_EQ(output->GetStrokeCount(), 1);
    std::vector<GR_Point2d> points = PointsOf(*output->GetStroke(0));
    // The direction of the stroke is not part of the contract, so it is turned to run left to
    // right before comparing.
    if (points.front().x > points.back().x) std::reverse(points.begin(), points.end());
    EXPECT_EQ(points, (std::vector<GR_Point2d>{{0, 0}, {10, 0}, {20, 0}}));
    // The thickness is half the mean width; the colour is none.
    EXPECT_EQ(output->GetStroke(0)->GetLineStyle().GetKind(), 4);
    EXPECT_GT(output->GetStroke(0)->GetLineStyle().GetThickness(), 2.5F);
    EXPECT_LT(output->GetStroke(0)->GetLineStyle().GetThickness(), 3.5F);
    EXPECT_EQ(output->GetStroke(0)->GetLineStyle().GetColorId(), UT_UniqueId(-1));
    // The style went in with colour id 8: Extract changes the caller's object too, not just the
    // stroke's style.
    EXPECT_EQ(style.GetColorId(), UT_UniqueId(-1));
}

TEST_F(CenterlineExtractTest, FinishingPassColoursFromTheSourceAndLeavesALayerOfItsOwn) {
    GR_Layer& shapes = AddLayer(drawing);
    GR_Layer& source = AddLayer(drawing);
    const UT_SharePtr<GR_Color> pen = GR_Color::CreateFromId(UT_UniqueId(5));
    // Three ids are in play: 5 on the shapes, 6 on the source and 8 in the style. Finding 6 on a
    // centre line therefore means that the colour came from the source.
    const UT_SharePtr<GR_Color> own = GR_Color::CreateFromId(UT_UniqueId(6));
    Polygon(shapes, {{0, 0}, {10, -3}, {20, 0}, {10, 3}}, pen.Get());
    Polygon(source, {{0, 0}, {10, -3}, {20, 0}, {10, 3}}, own.Get());

    GR_LineStyle style(4, UT_UniqueId(8), 3.0F);
    GR_CenterlineExtractor extractor;
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    extractor.Extract(&source, &shapes, nullptr, style, access, 1.0, 1, nullptr);
    access.EndChange();

    // The output layer was emptied into the finished one and went away with the change.
    ASSERT_EQ(drawing.GetLayerAt(1), &source) << "settling removed the source layer";
    ASSERT_EQ(drawing.GetLayerCount(), 3);
    GR_Layer* finished = drawing.GetLayerAt(2);
    ASSERT_NE(finished, nullptr);
    EXPECT_EQ(finished->GetAttribute(), GR_CenterlineExtractor::kFinishedLayerValue);
    int centre = 0;
    int outline = 0;
    for (int i = 0; i < finished->GetStrokeCount(); ++i) {
        const GR_VectorStroke& stroke = *finished->GetStroke(i);
        const std::vector<GR_Point2d> points = PointsOf(stroke);
        // Sorts strokes by shape: a centre line has y = 0 throughout, while each edge of the
        // diamond has one end at y = 3 or -3.
        if (std::all_of(points.begin(), points.end(), [](GR_Point2d p) { return p.y == 0.0; })) {
            ++centre;  // runs through the source's region: its colour
            EXPECT_EQ(stroke.GetLineStyle().GetColorId(), UT_UniqueId(6));
            EXPECT_EQ(stroke.GetLineStyle().GetKind(), 4);
        } else {
            ++outline;  // the copied source strokes lie in no region's inside: kind 2
            EXPECT_EQ(stroke.GetLineStyle().GetKind(), GR_CenterlineExtractor::kUnfilledLineKind);
            EXPECT_EQ(stroke.GetSideColor(0), nullptr);
        }
    }
    // A lower bound, so a centre line divided into several strokes passes as well.
    EXPECT_GE(centre, 1);
    // The copies of the source strokes (kind 1, no side colours) are cleaned away when the
    // change that adds them settles; any left are plain kind-2 lines.
    EXPECT_LE(outline, 4);
}

TEST_F(CenterlineExtractTest, AKeptLineStyleGoesUnchangedIntoTheGivenLayer) {
    GR_Layer& shapes = AddLayer(drawing);
    GR_Layer& source = AddLayer(drawing);
    GR_Layer& target = AddLayer(drawing);
    // The same attribute that Extract gives to an output layer of its own.
    target.SetAttribute(GR_CenterlineExtractor::kOutputLayerValue);
    const UT_SharePtr<GR_Color> pen = GR_Color::CreateFromId(UT_UniqueId(5));
    const UT_SharePtr<GR_Color> own = GR_Color::CreateFromId(UT_UniqueId(6));
    Polygon(shapes, {{0, 0}, {10, -3}, {20, 0}, {10, 3}}, pen.Get());
    Polygon(shapes, {{0, 50}, {10, 47}, {20, 50}, {10, 53}}, pen.Get());
    Polygon(source, {{0, 0}, {10, -3}, {20, 0}, {10, 3}}, own.Get());
    Polygon(source, {{0, 50}, {10, 47}, {20, 50}, {10, 53}}, own.Get());

    // Thickness 7 is unlike the 3 that half the diamond's width would give, so a measured value
    // written to the style would show up in the comparisons below.
    const GR_LineStyle given(4, UT_UniqueId(8), 7.0F);
    GR_LineStyle style = given;
    GR_CenterlineExtractor extractor;
    extractor.SetKeepLineStyle(true);
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    extractor.Extract(&source, &shapes, &target, style, access, 1.0, 3, nullptr);
    access.EndChange();

    EXPECT_EQ(style, given);
    ASSERT_EQ(drawing.GetLayerCount(), 3) << "no layer of its own";
    ASSERT_EQ(drawing.GetLayerAt(2), &target);
    ASSERT_EQ(target.GetStrokeCount(), 2) << "one fitted line per region, the source outlines not copied";
    for (int i = 0; i < target.GetStrokeCount(); ++i) {
        EXPECT_EQ(target.GetStroke(i)->GetLineStyle(), given);
        const std::vector<GR_Point2d> points = PointsOf(*target.GetStroke(i));
        // Both ends at one height and 20 apart: the line spans its diamond from tip to tip, at y =
        // 0 or y = 50, in either direction.
        EXPECT_EQ(points.front().y, points.back().y);
        EXPECT_DOUBLE_EQ(std::abs(points.front().x - points.back().x), 20.0);
    }
}

}  // namespace
