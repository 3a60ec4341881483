// Cutting a filled drawing with lines that carry no fills must not change how it looks: the
// regions' outlines are painted as QPainterPath polygons (winding fill) before and after the
// change and compared at sample points away from every stroke.
#include "../DrawingTestSupport.h"

#include "drawing/access/GR_DrawingAccess.h"

#include "drawing/GR_Contour.h"

#include "geometry/GR_BezierPathIntersection.h"

#include <QPainterPath>
#include <QPolygonF>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

// Samples per path segment when an outline is turned into a polygon (the test draws lines).
constexpr int kSamplesPerSegment = 4;
// Sample points closer than this to a stroke are left out: they lie on a line.
constexpr double kClearance = 0.25;
constexpr int kGrid = 40;
constexpr double kSize = 100.0;

// A painted region cut loose from the layer: outline and colour id are copies, so a list taken
// before a change can still be asked after the strokes have been replaced.
struct Region {
    QPainterPath outline;
    // Area of the bounding box, not of the outline; it serves to rank regions that hold the same
    // point.
    double area = 0.0;
    std::int64_t color = -1;
};

// GetPointAt counts its parameter in segments. A path of three segments gives 13 points, at 0,
// 0.25 and so on to 3.0; the last is included because paintRegions joins edges by their end
// points. The result holds at least one point, so front() and back() are valid there.
std::vector<QPointF> sampled(const GR_BezierPath2d& path) {
    std::vector<QPointF> points;
    const int samples = path.GetSegmentCount() * kSamplesPerSegment;
    for (int k = 0; k <= samples; ++k) {
        const GR_Point2d p = path.GetPointAt(static_cast<double>(k) / kSamplesPerSegment);
        points.emplace_back(p.x, p.y);
    }
    return points;
}

double distance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

// The filled regions (inner contours) of the layer as closed polygons with their colour ids.
std::vector<Region> paintRegions(GR_Layer& layer) {
    std::vector<Region> regions;
    for (GR_Contour* contour : layer.GetContours()) {
        if (contour->IsOuterContour()) continue;
        std::vector<std::vector<QPointF>> edges;
        // Just the stroke's path is kept here, not the direction in which the contour runs along
        // it; the loop below finds that direction from the end points.
        contour->ForEachSide([&edges](const GR_StrokeSide& side) { edges.push_back(sampled(side.GetStroke()->GetPath())); });
        // Each edge runs on from where the one before ended.
        QPolygonF polygon;
        for (std::size_t i = 0; i < edges.size(); ++i) {
            std::vector<QPointF>& edge = edges[i];
            // The first edge has no predecessor, so the second one decides. With (0,0) to (10,0)
            // followed by (0,0) to (0,10), keep is 10 and flip is 0, so the first edge is reversed
            // and ends at (0,0), where the next begins.
            if (i == 0 && edges.size() > 1) {
                const std::vector<QPointF>& next = edges[1];
                const double keep = std::min(distance(edge.back(), next.front()), distance(edge.back(), next.back()));
                const double flip = std::min(distance(edge.front(), next.front()), distance(edge.front(), next.back()));
                if (flip < keep) std::reverse(edge.begin(), edge.end());
            } else if (i > 0 && distance(edge.back(), polygon.back()) < distance(edge.front(), polygon.back())) {
                std::reverse(edge.begin(), edge.end());
            }
            // The shared end of two edges enters twice; a side of no length does not change what
            // the outline holds.
            for (QPointF p : edge) polygon << p;
        }
        Region region;
        region.outline.setFillRule(Qt::WindingFill);
        region.outline.addPolygon(polygon);
        region.outline.closeSubpath();
        const QRectF box = polygon.boundingRect();
        region.area = box.width() * box.height();
        const UT_SharePtr<GR_Color> color = contour->GetFillColor();
        region.color = color ? static_cast<std::int64_t>(color->GetColorId().GetLowWord()) : -1;
        regions.push_back(std::move(region));
    }
    return regions;
}

// The colour of the innermost region holding the point, -1 for none.
std::int64_t colorAt(const std::vector<Region>& regions, QPointF point) {
    const Region* best = nullptr;
    // An outline has no holes cut for what lies inside it, so a point in a nested region is in
    // both outlines and the smaller box wins. On equal boxes the later region wins.
    for (const Region& region : regions)
        if (region.outline.contains(point) && (best == nullptr || region.area <= best->area)) best = &region;
    return best != nullptr ? best->color : -1;
}

bool nearAnyStroke(const GR_Layer& layer, GR_Point2d point) {
    for (int i = 0; i < layer.GetStrokeCount(); ++i) {
        // The limit is a squared distance, 0.0625 here, and is set anew for each stroke so that
        // one search cannot narrow the next.
        double limit = kClearance * kClearance;
        double parameter = 0.0;
        if (GR_FindNearestPoint(layer.GetStroke(i)->GetPath(), point, limit, parameter)) return true;
    }
    return false;
}

class RandomDrawing {
public:
    // The colour ids are 20 to 23, which keeps them apart from the -1 that stands for no colour.
    explicit RandomDrawing(std::uint32_t seed) : m_random(seed) {
        for (int i = 0; i < 4; ++i) m_colors.push_back(GR_Color::CreateFromId(UT_UniqueId(20 + i)));
    }
    double Coordinate() { return std::uniform_real_distribution<double>(0.0, kSize)(m_random); }
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    // A counter-clockwise triangle carrying a colour inside.
    GR_ColoredBezierPath2d FilledTriangle() {
        for (;;) {
            // Braces fix the order of the two draws, x before y; as plain function arguments they
            // could come in either order and one seed could give different drawings.
            GR_Point2d a{Coordinate(), Coordinate()};
            GR_Point2d b{Coordinate(), Coordinate()};
            GR_Point2d c{Coordinate(), Coordinate()};
            // Twice the signed area: a limit of 400 turns away triangles smaller than 200. For
            // (0,0), (10,0), (0,30) it is 300, so new corners are drawn.
            const double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            if (std::abs(cross) < 400.0) continue;  // no slivers
            // Exchanging two corners flips the sign, so the corners run counter-clockwise and side
            // 0, coloured below, is the inside.
            if (cross < 0) std::swap(b, c);
            GR_ColoredBezierPath2d path;
            for (GR_Point2d p : {a, b, c, a}) (void)path.AddPoint(p, true);
            path.SetSideColor(0, m_colors[static_cast<std::size_t>(Pick(0, 3))].Get());
            path.SetLineStyle(GR_LineStyle(4, UT_UniqueId(5), 1.0F));
            return path;
        }
    }
    // A line across the drawing without fills, drawn or invisible.
    GR_ColoredBezierPath2d Cut() {
        // The ends lie at -10 and 110, outside the square that holds the triangles, so a cut runs
        // right across and does not stop inside a region.
        const double from = Coordinate();
        const double to = Coordinate();
        GR_ColoredBezierPath2d path = Pick(0, 1) == 0 ? LinePath({-10, from}, {kSize + 10, to})
                                                      : LinePath({from, -10}, {to, kSize + 10});
        if (Pick(0, 1) == 0) path.SetLineStyle(GR_LineStyle(4, UT_UniqueId(5), 1.0F));
        return path;
    }

private:
    // Triangles, colours and cuts all draw from this one generator; one more draw anywhere changes
    // everything that follows it for the same seed.
    std::mt19937 m_random;
    std::vector<UT_SharePtr<GR_Color>> m_colors;
};

}  // namespace

TEST(DrawingAccessLookTest, CuttingWithoutFillsKeepsTheLookOfRandomFilledDrawings) {
    RegisterDrawingTestTypes();
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        RandomDrawing random(seed);
        GR_VectorDrawingObj drawing;
        GR_DrawingAccess access(nullptr);
        GR_Layer& layer = AddLayer(drawing);
        access.SetDrawing(&drawing);
        const int triangles = random.Pick(2, 5);
        for (int i = 0; i < triangles; ++i) {
            // A change for each triangle, so later ones settle against regions that are already
            // cut and coloured.
            access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
            const GR_ColoredBezierPath2d triangle = random.FilledTriangle();
            ASSERT_NE(access.CreateStroke(&triangle, &layer), nullptr);
            access.EndChange();
        }
        const std::vector<Region> before = paintRegions(layer);
        std::vector<std::int64_t> colorsBefore;
        std::vector<bool> clear;
        for (int i = 0; i < kGrid * kGrid; ++i) {
            const GR_Point2d p{(i % kGrid + 0.5) * kSize / kGrid, (i / kGrid + 0.5) * kSize / kGrid};
            colorsBefore.push_back(colorAt(before, {p.x, p.y}));
            // Noted now because the cuts below change the strokes that this is measured against.
            clear.push_back(!nearAnyStroke(layer, p));
        }

        access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
        const int cuts = random.Pick(1, 4);
        for (int i = 0; i < cuts; ++i) {
            const GR_ColoredBezierPath2d cut = random.Cut();
            ASSERT_NE(access.CreateStroke(&cut, &layer), nullptr);
        }
        access.EndChange();
        // Staying below the bound shows that settling ended by itself and was not stopped with
        // crossings left unchecked.
        EXPECT_LT(access.GetLastSettlePasses(), GR_DrawingAccess::kMaxSettlePasses);

        const std::vector<Region> after = paintRegions(layer);
        int compared = 0;
        for (int i = 0; i < kGrid * kGrid; ++i) {
            const GR_Point2d p{(i % kGrid + 0.5) * kSize / kGrid, (i / kGrid + 0.5) * kSize / kGrid};
            // The point must be clear of the old strokes and of the new ones, as the cuts add
            // lines where there were none.
            if (!clear[static_cast<std::size_t>(i)] || nearAnyStroke(layer, p)) continue;
            ++compared;
            EXPECT_EQ(colorAt(after, {p.x, p.y}), colorsBefore[static_cast<std::size_t>(i)]) << p.x << ", " << p.y;
        }
        // Guards against an empty comparison: more than 800 of the 1600 points must have been
        // compared, and at least one must have had a colour before the cuts.
        EXPECT_GT(compared, kGrid * kGrid / 2);
        EXPECT_GT(std::count_if(colorsBefore.begin(), colorsBefore.end(), [](std::int64_t id) { return id >= 0; }), 0);
    }
}
