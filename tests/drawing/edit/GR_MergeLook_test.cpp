/*
 * Checks that merging the layers of a drawing leaves its look unchanged. Each round builds the
 * same random rectangles into two drawings, merges one of them, and compares the two at a raster
 * of sample points. The colours come from lookAt, a small painter that composites fills and thick
 * lines layer by layer, so both stacking order and translucency affect the result. Samples close
 * to an edge of the unmerged drawing are left out. The fixture puts the entries of kColors into a
 * palette, and valueOf reads the same table when painting.
 */
#include "../DrawingTestSupport.h"

#include "drawing/edit/GR_Merge.h"

#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/GR_Component.h"
#include "drawing/GR_Contour.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"

#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kScene = 1;
// Thick lines are this wide. Rectangles lie on the integer grid 0..kGrid and samples on the
// half-integer points, so no sample lies on a fill edge; samples this close to the edge of a
// thick line are skipped.
constexpr float kThickness = 4.0F;
constexpr double kMargin = 0.3;
// Also bounds the sampling, which gives 24 * 24 = 576 points per round before any are skipped.
constexpr int kGrid = 24;

// Starts as white, the empty ground; the test takes any other colour as a sign that something was
// painted.
struct Rgb {
    double r = 255;
    double g = 255;
    double b = 255;
};

// The colours of the test palette.
struct PaletteColor {
    UT_UniqueId id;
    CM_ColorRGBA value;
};
// The order matters, because Build picks lines from entries 0 and 1 and fills from 2 to 5 by
// index. The translucent entries make a wrong stacking order visible where an opaque one on top
// would hide it.
const std::array<PaletteColor, 6> kColors = {{
    {UT_UniqueId(0, 11), {255, 0, 0, 255}},   // line red
    {UT_UniqueId(0, 12), {0, 0, 255, 255}},   // line blue
    {UT_UniqueId(0, 21), {0, 160, 0, 255}},   // opaque fill
    {UT_UniqueId(0, 22), {200, 200, 0, 255}}, // another opaque fill
    {UT_UniqueId(0, 23), {0, 0, 200, 128}},   // translucent fills
    {UT_UniqueId(0, 24), {200, 0, 200, 64}},
}};

CM_ColorRGBA valueOf(const UT_UniqueId& id) {
    for (const PaletteColor& c : kColors)
        if (c.id == id) return c.value;
    // This failure is not fatal: the test is marked as failed but goes on with a default colour.
    ADD_FAILURE() << "unknown colour";
    return {};
}

// Lays a colour over an opaque ground. The fill (0, 0, 200) with alpha 128 over white gives about
// (127, 127, 227.4).
void paint(Rgb& at, CM_ColorRGBA c) {
    const double a = c.a / 255.0;
    at.r = c.r * a + at.r * (1 - a);
    at.g = c.g * a + at.g * (1 - a);
    at.b = c.b * a + at.b * (1 - a);
}

// The outline of a contour as a polygon, each stroke walked from the vertex where the
// contour meets it.
QPolygonF outlineOf(const GR_Contour& contour) {
    QPolygonF polygon;
    for (const GR_StrokeSide& side : contour.GetSides()) {
        // The next side is the one that leads away from the vertex, so the strokes follow one
        // another round the contour.
        const GR_StrokeSide leaving = side.GetNext();
        const GR_BezierPath2d& path = leaving.GetStroke()->GetPath();
        const int n = path.GetPointCount();
        // Leaves out the last point of each stroke, since the next stroke begins there. Side 0
        // reads the points forwards, the other side backwards. Every path point becomes a corner,
        // which suits the straight edges built here.
        for (int k = 0; k + 1 < n; ++k) {
            const GR_Point2d p = path.GetPoint(leaving.GetSide() == 0 ? k : n - 1 - k);
            polygon << QPointF(p.x, p.y);
        }
    }
    return polygon;
}

double distanceToSegment(GR_Point2d q, GR_Point2d a, GR_Point2d b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = dx * dx + dy * dy;
    // A segment of no length gives t = 0, and so the distance to its single point, without
    // dividing by zero.
    double t = length > 0 ? ((q.x - a.x) * dx + (q.y - a.y) * dy) / length : 0;
    // Beyond the ends the nearest end point counts. For a segment from (0, 0) to (4, 0) and the
    // point (7, 4), t is 1.75, is cut to 1, and the distance is 5.
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(q.x - (a.x + t * dx), q.y - (a.y + t * dy));
}

double distanceToStroke(GR_Point2d q, const GR_VectorStroke& stroke) {
    const GR_BezierPath2d& path = stroke.GetPath();
    // Stays this large for a path of fewer than two points, so that no sample counts as near it.
    double best = 1e300;
    for (int k = 0; k + 1 < path.GetPointCount(); ++k)
        best = std::min(best, distanceToSegment(q, path.GetPoint(k), path.GetPoint(k + 1)));
    return best;
}

// The colour the drawing shows at the point: per layer, bottom first, its filled regions
// (a contour less the components nested in it) and then its lines.
Rgb lookAt(GR_VectorDrawingObj& drawing, GR_Point2d q) {
    Rgb at;
    const QPointF point(q.x, q.y);
    for (int i = 0; i < drawing.GetLayerCount(); ++i) {
        GR_Layer* layer = drawing.GetLayerAt(i);
        for (const GR_Contour* contour : layer->GetContours()) {
            if (contour->IsOuterContour()) continue;
            // The first side speaks for the whole contour, which holds only while all its sides
            // carry the same fill.
            const GR_Color* fill = contour->GetFirstSide().GetFillColor();
            if (fill == nullptr) continue;
            QPainterPath region;
            // With the odd-even rule a nested outline cuts a hole whichever way it runs: a point
            // within both outlines counts as outside the region.
            region.setFillRule(Qt::OddEvenFill);
            region.addPolygon(outlineOf(*contour));
            for (const GR_Component* nested : contour->GetNestedComponents())
                if (nested->GetOuterContour() != nullptr) region.addPolygon(outlineOf(*nested->GetOuterContour()));
            if (region.contains(point)) paint(at, valueOf(fill->GetColorId()));
        }
        for (int s = 0; s < layer->GetStrokeCount(); ++s) {
            const GR_VectorStroke& stroke = *layer->GetStroke(s);
            if (stroke.GetLineStyle().GetKind() != GR_LineStyle::kThickLine) continue;
            // A line of thickness 4 covers points less than 2 from its path. Lines are painted
            // after the fills of their own layer but can still be covered by a higher layer.
            if (distanceToStroke(q, stroke) < stroke.GetLineStyle().GetThickness() / 2)
                paint(at, valueOf(stroke.GetLineStyle().GetColorId()));
        }
    }
    return at;
}

// The test keeps x0 < x1 and y0 < y1, and Build needs this for its corners to run
// counter-clockwise.
struct Rectangle {
    int x0, y0, x1, y1;
    int fill;  // index into kColors (2..5) or -1
    int line;  // -1 none, 0 thin red, 3 thick blue
};

std::string describe(const std::vector<Rectangle>& layers) {
    std::ostringstream out;
    for (const Rectangle& r : layers)
        out << "[" << r.x0 << "," << r.y0 << "-" << r.x1 << "," << r.y1 << " fill " << r.fill << " line " << r.line << "] ";
    return out.str();
}

class MergeLookTest : public ::testing::Test {
protected:
    MergeLookTest() {
        RegisterDrawingTestTypes();
        // The scene is added before the palette is created, and graphicOps is later given the list
        // under the same scene number.
        paletteList.OnSceneAdded(kScene);
        CM_Palette* palette = paletteList.CreatePalette(u"Look", u"Plain");
        const UT_UniqueId version = palette->GetFlavours()[0].version;
        for (const PaletteColor& c : kColors) {
            // Created with the fixed id from kColors, so that the ids on strokes and fills lead to
            // this entry.
            auto color = std::make_unique<CM_Color>(version, u"c", CM_Color::kSolid, c.id, true);
            color->AddGradientStop(version, {0.0, c.value});
            palette->AppendColor(std::move(color));
        }
        (void)graphicOps.SetPaletteList(&paletteList, kScene);
    }

    // One layer per rectangle, its inside filled and its edges drawn as asked.
    static void Build(GR_VectorDrawingObj& drawing, const std::vector<Rectangle>& rectangles) {
        // Layers are added in the order of the vector, the first rectangle at the bottom.
        for (const Rectangle& r : rectangles) {
            GR_Layer& layer = AddLayer(drawing);
            const GR_Point2d p[4] = {{double(r.x0), double(r.y0)},
                                     {double(r.x1), double(r.y0)},
                                     {double(r.x1), double(r.y1)},
                                     {double(r.x0), double(r.y1)}};
            // A fill of -1 leaves the pointer empty, so the inside gets no colour.
            const UT_SharePtr<GR_Color> fill = r.fill < 0 ? UT_SharePtr<GR_Color>() : GR_Color::CreateFromId(kColors[r.fill].id);
            GR_LineStyle style;
            if (r.line >= 0)
                style = GR_LineStyle(r.line < 2 ? GR_LineStyle::kThinLine : GR_LineStyle::kThickLine,
                                     kColors[r.line % 2].id, kThickness);
            for (int i = 0; i < 4; ++i) {
                GR_ColoredBezierPath2d path = LinePath(p[i], p[(i + 1) % 4]);
                path.SetLineStyle(style);
                // Counter-clockwise: the inside is on the left, side 0.
                path.SetSideColor(0, fill.Get());
                // A failed fatal assertion returns from Build only, so the calling test carries on
                // with an incomplete drawing.
                ASSERT_NE(layer.CreateStroke(path), nullptr);
            }
        }
    }

    // Declared ahead of graphicOps, which is given its address, and therefore destroyed after it.
    CM_PaletteList paletteList{true};
    GR_GraphicOps graphicOps;
};

TEST_F(MergeLookTest, MergingKeepsTheColourOfEverySampleAwayFromTheEdges) {
    // The raw generator output is reduced with % instead of a distribution, so the rounds are the
    // same with every standard library.
    std::mt19937 random(4812);
    int broken = 0;
    int filledSamples = 0;  // so that a fault in the rendering itself cannot pass unseen
    int lineSamples = 0;
    // Ends early after three broken rounds, which keeps the output of a general failure short.
    for (int round = 0; round < 200 && broken < 3; ++round) {
        std::vector<Rectangle> rectangles;
        const int count = 2 + static_cast<int>(random() % 3);
        for (int i = 0; i < count; ++i) {
            Rectangle r{};
            // Even coordinates, so that edges of different layers often meet or coincide.
            r.x0 = 2 * static_cast<int>(random() % (kGrid / 2 - 3));
            r.y0 = 2 * static_cast<int>(random() % (kGrid / 2 - 3));
            // The start is even, from 0 to 16, and the side is at least 4. With x0 = 16 the last
            // term is 0, 2 or 4, so x1 is 20 to 24 and never leaves the grid.
            r.x1 = r.x0 + 4 + 2 * static_cast<int>(random() % ((kGrid - r.x0 - 4) / 2 + 1));
            r.y1 = r.y0 + 4 + 2 * static_cast<int>(random() % ((kGrid - r.y0 - 4) / 2 + 1));
            r.fill = static_cast<int>(random() % 5) - 1;
            // Moves 0..3 to the fill entries 2..5 and keeps -1 as no fill.
            if (r.fill >= 0) r.fill += 2;
            // Red lines are always thin and blue ones thick: coincident strokes of one colour
            // then draw alike whichever of them the merged layer keeps.
            r.line = static_cast<int>(random() % 3) - 1;
            if (r.line == 1) r.line = 3;
            rectangles.push_back(r);
        }
        // Two separate drawings are built from the same list, because the merge changes its
        // drawing in place and the other has to remain as the reference.
        GR_VectorDrawingObj original;
        Build(original, rectangles);
        GR_VectorDrawingObj merged;
        Build(merged, rectangles);
        GR_DrawingAccess access(&graphicOps);
        access.SetDrawing(&merged);
        GR_Merge(&access).Merge(nullptr);
        // Lets go of the drawing before it is sampled below.
        access.SetDrawing(nullptr);

        // Edges are taken from the unmerged drawing on all layers, including those hidden under a
        // higher fill.
        std::vector<const GR_VectorStroke*> edges;
        for (int i = 0; i < original.GetLayerCount(); ++i)
            for (int s = 0; s < original.GetLayerAt(i)->GetStrokeCount(); ++s) edges.push_back(original.GetLayerAt(i)->GetStroke(s));
        int differing = 0;
        std::ostringstream where;
        for (double y = 0.5; y < kGrid; y += 1.0) {
            for (double x = 0.5; x < kGrid; x += 1.0) {
                const GR_Point2d q{x, y};
                bool nearEdge = false;
                for (const GR_VectorStroke* stroke : edges) {
                    const double d = distanceToStroke(q, *stroke);
                    const double half = stroke->GetLineStyle().GetThickness() / 2;
                    // Skips samples near the path itself and near the rim of a thick line. With
                    // half = 2, distances below 0.3 or between 1.7 and 2.3 are out; a sample 1.5
                    // away from a corner in both x and y is at 2.12 and is skipped.
                    nearEdge = nearEdge || d < kMargin || (half > 0 && std::abs(d - half) < kMargin);
                }
                if (nearEdge) continue;
                const Rgb before = lookAt(original, q);
                const Rgb after = lookAt(merged, q);
                if (before.r != 255 || before.g != 255 || before.b != 255) ++filledSamples;
                // No fill colour is pure blue, so a sample of that colour shows a thick line on
                // top.
                if ((before.r == 255 && before.g == 0 && before.b == 0) || (before.r == 0 && before.g == 0 && before.b == 255))
                    ++lineSamples;
                // The tolerance only absorbs rounding from blending in a different order of
                // operations.
                if (std::abs(before.r - after.r) > 1e-6 || std::abs(before.g - after.g) > 1e-6 ||
                    std::abs(before.b - after.b) > 1e-6) {
                    // Notes only the first differing point; the others are just counted.
                    if (differing++ == 0) where << "first at (" << x << ", " << y << ")";
                }
            }
        }
        if (differing != 0) {
            ++broken;
            ADD_FAILURE() << "round " << round << ": " << differing << " samples differ, " << where.str()
                          << "; layers bottom first: " << describe(rectangles) << "; merged into "
                          << merged.GetLayerCount() << " layers";
        }
    }
    // The counts cover all rounds together, so a single round with nothing painted does no harm.
    EXPECT_GT(filledSamples, 0);
    EXPECT_GT(lineSamples, 0);
}

}  // namespace
