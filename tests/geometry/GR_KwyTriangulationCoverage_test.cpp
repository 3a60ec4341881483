// Property test of the contour triangulator: on a few hundred random and adversarial sets of
// rings, the triangles cover every pixel of non-zero winding exactly once and no other. The
// reference is a QPainterPath with the winding fill rule rasterised by Qt; pixels near an
// input edge are left out, since the two rasterisers place edge pixels differently.

#include "geometry/GR_KwyTriangulation.h"
#include "tests/geometry/GeometryTestHelpers.h"
#include "tests/support/TriangulationRings.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Generated rings stay within 16 to 240, so a border of 16 pixels on each side must come out
// uncovered.
constexpr int kImageSize = 256;
// Pixels whose centre lies this close to an input edge are not compared (in pixels).
constexpr double kEdgeMargin = 1.5;
// Offset of the sample point from the pixel centre, so that it never lies exactly on a
// triangle edge through grid points.
constexpr double kSampleJitterX = 0.0123456789;
// This differs from the x offset on purpose: with equal offsets a sample would still lie on
// 45-degree lines such as y = x, which lattice input produces often.
constexpr double kSampleJitterY = 0.0234567891;

// Without antialiasing each pixel ends up either 0 or 255, so callers can split the two at 127.
QImage ReferenceCoverage(const Rings& rings) {
    QImage image(kImageSize, kImageSize, QImage::Format_Grayscale8);
    image.fill(0);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const Ring& ring : rings) {
        // An empty ring has no ring[0] to start a subpath from.
        if (ring.empty())
            continue;
        path.moveTo(ring[0].x, ring[0].y);
        for (std::size_t i = 1; i < ring.size(); ++i)
            path.lineTo(ring[i].x, ring[i].y);
        // Rings don't repeat their first point at the end, so the last edge has to be added here.
        path.closeSubpath();
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(path, Qt::white);
    // Painting must be over before the image is handed out; the painter's own destructor would run
    // only after the return value is set up.
    painter.end();
    return image;
}

// Pixels near any ring edge.
std::vector<bool> EdgeMask(const Rings& rings) {
    // Row by row, indexed y * kImageSize + x, the same layout as TriangleCoverage, so one index
    // serves both in the test.
    std::vector<bool> mask(kImageSize * kImageSize, false);
    for (const Ring& ring : rings) {
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const GR_Point2d a = ring[i];
            // The modulo joins the last point back to the first.
            const GR_Point2d b = ring[(i + 1) % ring.size()];
            // The box only limits the search and may be generous, because the distance test
            // decides. An edge from x = 16 to x = 48 gives columns 13 to 51. Clamping keeps the
            // mask index in range.
            const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - kEdgeMargin - 1)));
            const int x1 = std::min(kImageSize - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + kEdgeMargin + 1)));
            const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - kEdgeMargin - 1)));
            const int y1 = std::min(kImageSize - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + kEdgeMargin + 1)));
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    if (DistanceToSegment({x + 0.5, y + 0.5}, a, b) <= kEdgeMargin)
                        mask[static_cast<std::size_t>(y * kImageSize + x)] = true;
        }
    }
    return mask;
}

// How many triangles cover each pixel's sample point.
std::vector<int> TriangleCoverage(const GR_KwyTriangulation& tri) {
    // Counts rather than flags: a pixel under two overlapping triangles gets 2 and so differs from
    // the expected 1.
    std::vector<int> count(kImageSize * kImageSize, 0);
    const GR_TriVertexList& list = tri.GetVertexList();
    for (const GR_TriTriangle& t : tri.GetTriangles()) {
        const GR_Point2d a = list.GetVertex(t.a).GetPoint();
        const GR_Point2d b = list.GetVertex(t.b).GetPoint();
        const GR_Point2d c = list.GetVertex(t.c).GetPoint();
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(kImageSize - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(kImageSize - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                // The point must be shifted the same way for every triangle, so that two
                // neighbours sharing an edge can't both claim it or both miss it.
                const GR_Point2d p{x + 0.5 + kSampleJitterX, y + 0.5 + kSampleJitterY};
                const double e0 = (b - a).CrossProduct(p - a);
                const double e1 = (c - b).CrossProduct(p - b);
                const double e2 = (a - c).CrossProduct(p - c);
                // Either turn is accepted, as the three products share one sign inside the
                // triangle. They add up to twice its signed area, so a triangle of zero area
                // covers nothing.
                if ((e0 > 0 && e1 > 0 && e2 > 0) || (e0 < 0 && e1 < 0 && e2 < 0))
                    ++count[static_cast<std::size_t>(y * kImageSize + x)];
            }
        }
    }
    return count;
}

// Includes the closing edge of each ring, and serves as the tolerance when total areas are
// compared.
double Perimeter(const Rings& rings) {
    double length = 0.0;
    for (const Ring& ring : rings)
        for (std::size_t i = 0; i < ring.size(); ++i)
            length += ring[i].GetDistance(ring[(i + 1) % ring.size()]);
    return length;
}

std::string Describe(const Rings& rings) {
    std::ostringstream out;
    // Seventeen significant digits let a double be read back exactly, so a failing case can be
    // rebuilt from the message.
    out.precision(17);
    for (const Ring& ring : rings) {
        out << "{";
        for (GR_Point2d p : ring)
            out << "{" << p.x << ", " << p.y << "}, ";
        out << "}\n";
    }
    return out.str();
}

// ---- Generators: every point lies inside [16, 240]^2 -------------------------------------

using Rng = std::mt19937;

double Uniform(Rng& rng, double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
}
// Both bounds are included, so UniformInt(rng, 0, 1) is a coin toss and UniformInt(rng, 0, 2) == 0
// holds one time in three.
int UniformInt(Rng& rng, int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

// Even points take r0 and odd ones r1, so equal radii give a regular polygon and different ones a
// star. A star needs an even n: with an odd one the last and first points would both lie at r0.
// The turn is in radians, and ccw only flips the direction in which the angle grows.
Ring Polygon(GR_Point2d centre, int n, double r0, double r1, double turn, bool ccw) {
    Ring ring;
    for (int i = 0; i < n; ++i) {
        const double r = (i % 2 == 1) ? r1 : r0;
        const double a = turn + (ccw ? 1 : -1) * 2.0 * std::numbers::pi * i / n;
        ring.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    }
    return ring;
}

Rings RandomPolygon(Rng& rng) {
    Ring ring;
    // Points are joined in the order drawn, so the ring usually crosses itself.
    const int n = UniformInt(rng, 3, 30);
    for (int i = 0; i < n; ++i)
        ring.push_back({Uniform(rng, 16, 240), Uniform(rng, 16, 240)});
    return {ring};
}

// Points on a coarse lattice: coincident vertices, collinear overlaps and T-junctions.
Rings LatticePolygons(Rng& rng) {
    Rings rings;
    const int count = UniformInt(rng, 1, 3);
    for (int k = 0; k < count; ++k) {
        Ring ring;
        const int n = UniformInt(rng, 3, 12);
        // The steps 0 to 7 give 16, 48 and so on up to 240, which makes 64 possible positions.
        for (int i = 0; i < n; ++i)
            ring.push_back({16.0 + 32.0 * UniformInt(rng, 0, 7), 16.0 + 32.0 * UniformInt(rng, 0, 7)});
        rings.push_back(ring);
    }
    return rings;
}

// A 5 x 5 lattice: most vertices coincide with others, spikes and doubled edges are common.
Rings DenseLattice(Rng& rng) {
    Rings rings;
    const int count = UniformInt(rng, 1, 4);
    for (int k = 0; k < count; ++k) {
        Ring ring;
        const int n = UniformInt(rng, 3, 14);
        for (int i = 0; i < n; ++i)
            ring.push_back({16.0 + 48.0 * UniformInt(rng, 0, 4), 16.0 + 48.0 * UniformInt(rng, 0, 4)});
        rings.push_back(ring);
    }
    return rings;
}

Rings Stars(Rng& rng) {
    Rings rings;
    const int count = UniformInt(rng, 1, 3);
    for (int k = 0; k < count; ++k) {
        const double outer = Uniform(rng, 30, 90);
        // Keeping the centre at least the outer radius from the bounds keeps the whole star
        // inside: with outer = 90 it falls between 106 and 150.
        const GR_Point2d centre{Uniform(rng, 16 + outer, 240 - outer), Uniform(rng, 16 + outer, 240 - outer)};
        const int spikes = UniformInt(rng, 3, 40);
        rings.push_back(Polygon(centre, 2 * spikes, outer, Uniform(rng, 5, outer), Uniform(rng, 0, 6.3),
                                UniformInt(rng, 0, 1) == 1));
    }
    // A star polygon that crosses itself: every k-th vertex of a regular polygon.
    if (UniformInt(rng, 0, 1) == 1) {
        // Setting the lowest bit makes n odd, for example 6 becomes 7, and 17 stays the largest
        // value.
        const int n = UniformInt(rng, 5, 17) | 1;
        // Stepping by 2 or more skips vertices, which makes the edges cross. The upper bound stays
        // below n / 2, where an edge would run straight back: n = 5 allows only 2, n = 7 allows 2
        // or 3.
        const int step = UniformInt(rng, 2, (n - 1) / 2);
        const Ring regular = Polygon({128, 128}, n, 100, 100, Uniform(rng, 0, 6.3), true);
        Ring star;
        // When step divides n the ring repeats itself: n = 9 with step 3 visits 0, 3, 6 three
        // times, a triangle of winding 3 with every edge tripled.
        for (int i = 0; i < n; ++i)
            star.push_back(regular[static_cast<std::size_t>((i * step) % n)]);
        rings.push_back(star);
    }
    return rings;
}

Rings OverlappingRings(Rng& rng) {
    Rings rings;
    const int count = UniformInt(rng, 2, 6);
    for (int k = 0; k < count; ++k) {
        const double r = Uniform(rng, 15, 70);
        const GR_Point2d centre{Uniform(rng, 16 + r, 240 - r), Uniform(rng, 16 + r, 240 - r)};
        const int n = UniformInt(rng, 8, 64);
        // Three rings in four turn counter-clockwise, so overlaps mostly add winding, while the
        // rest can cancel it to zero.
        const bool ccw = UniformInt(rng, 0, 3) != 0;
        rings.push_back(Polygon(centre, n, r, r, Uniform(rng, 0, 6.3), ccw));
        if (UniformInt(rng, 0, 1) == 1)  // an annulus: the inner ring turns the other way
            rings.push_back(Polygon(centre, n, r * 0.5, r * 0.5, Uniform(rng, 0, 6.3), !ccw));
    }
    return rings;
}

// Squares on a lattice: shared edges, shared corners and half overlaps.
Rings SharedEdges(Rng& rng) {
    Rings rings;
    const int count = UniformInt(rng, 2, 8);
    for (int k = 0; k < count; ++k) {
        // The largest corner is 176 and the largest size 64, which together just reach 240.
        const double x = 16.0 + 16.0 * UniformInt(rng, 0, 10);
        const double y = 16.0 + 16.0 * UniformInt(rng, 0, 10);
        const double size = 16.0 * UniformInt(rng, 1, 4);
        Ring ring = {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
        // One square in three is reversed; where it overlaps a single square of the other turn,
        // the winding is 0 and nothing may be covered.
        if (UniformInt(rng, 0, 2) == 0)
            std::reverse(ring.begin(), ring.end());
        rings.push_back(ring);
    }
    return rings;
}

// Long edges back and forth across the square: crossings everywhere.
Rings ManyCrossings(Rng& rng) {
    Ring ring;
    const int n = UniformInt(rng, 6, 40);
    for (int i = 0; i < n; ++i) {
        // Successive points alternate between the low band, 16 to 40, and the high band, 216 to
        // 240. One point in four has its band along y instead of x, which mixes steep, flat and
        // diagonal edges.
        const bool left = i % 2 == 0;
        const bool vertical = UniformInt(rng, 0, 3) == 0;
        const double along = Uniform(rng, 16, 240);
        const double across = left ? Uniform(rng, 16, 40) : Uniform(rng, 216, 240);
        ring.push_back(vertical ? GR_Point2d{along, across} : GR_Point2d{across, along});
    }
    return {ring};
}

// Nested squares of alternating or equal turn, some sharing a corner with the next.
Rings Nested(Rng& rng) {
    Rings rings;
    const int count = UniformInt(rng, 2, 6);
    bool ccw = true;
    for (int k = 0; k < count; ++k) {
        // Each square lies strictly inside the one before: the low side moves in by 16, the far
        // side by 8 to 24. The sixth still runs from 96 to at least 152.
        const double inset = 16.0 + 16.0 * k;
        const double far = 240.0 - 16.0 * k - (UniformInt(rng, 0, 1) == 1 ? 0.0 : 8.0);
        Ring ring = {{inset, inset}, {far, inset}, {far, far}, {inset, far}};
        if (!ccw)
            std::reverse(ring.begin(), ring.end());
        rings.push_back(ring);
        // Keeping the turn now and then matters: turns +, -, - give windings 1, 0, -1 from the
        // outside in, and the innermost area is covered again because only zero is empty.
        if (UniformInt(rng, 0, 2) != 0)
            ccw = !ccw;
    }
    return rings;
}

// The name is used only to identify a failing case in messages.
struct Generator {
    const char* name;
    Rings (*make)(Rng&);
};

const Generator kGenerators[] = {
    {"random polygon", RandomPolygon}, {"lattice", LatticePolygons}, {"dense lattice", DenseLattice}, {"stars", Stars},
    {"overlapping rings", OverlappingRings}, {"shared edges", SharedEdges},
    {"many crossings", ManyCrossings}, {"nested", Nested},
};
// With the eight generators this makes 400 cases.
constexpr int kCasesPerGenerator = 50;

}  // namespace

TEST(GR_KwyTriangulation, TrianglesCoverExactlyTheNonZeroWindingArea) {
    GR_KwyTriangulation tri;  // one instance for every case, as the renderer uses it
    int compared = 0;
    for (const Generator& generator : kGenerators) {
        for (int seed = 0; seed < kCasesPerGenerator; ++seed) {
            // The seed depends only on the case number, so the generator name and seed in a
            // message identify the failing case.
            Rng rng(static_cast<Rng::result_type>(seed * 7919 + 17));
            const Rings rings = generator.make(rng);
            LoadRings(tri, rings);
            const GR_TriVertexList& list = tri.GetVertexList();
            tri.Triangulate();
            // A run that gives up on unsettled crossings reports 21 passes, so this bound requires
            // that they settled.
            ASSERT_LE(tri.GetCrossingPassCount(), 20) << generator.name << " " << seed;

            // Indices are checked first, since the area and coverage steps below look vertices up
            // by them; ASSERT ends the test before that happens.
            for (const GR_TriTriangle& t : tri.GetTriangles())
                for (const int i : {t.a, t.b, t.c})
                    ASSERT_TRUE(i >= 0 && i < list.GetCount()) << generator.name << " " << seed;

            double triangleArea = 0.0;
            for (const GR_TriTriangle& t : tri.GetTriangles()) {
                const GR_Point2d a = list.GetVertex(t.a).GetPoint();
                const GR_Point2d b = list.GetVertex(t.b).GetPoint();
                const GR_Point2d c = list.GetVertex(t.c).GetPoint();
                // The absolute value keeps triangles of opposite turn from cancelling each other,
                // which would hide a fold.
                triangleArea += 0.5 * std::fabs((b - a).CrossProduct(c - a));
            }

            const QImage reference = ReferenceCoverage(rings);
            const std::vector<bool> mask = EdgeMask(rings);
            const std::vector<int> coverage = TriangleCoverage(tri);
            // Folded or overlapping triangles would add area even where no pixel is compared:
            // the total stays within a pixel's width along the edges of the reference area.
            int referencePixels = 0;
            for (int y = 0; y < kImageSize; ++y) {
                const uchar* row = reference.constScanLine(y);
                for (int x = 0; x < kImageSize; ++x)
                    referencePixels += row[x] > 127 ? 1 : 0;
            }
            // For a single 16 by 16 square the area is 256 and the tolerance 64 + 4 = 68.
            EXPECT_NEAR(triangleArea, referencePixels, Perimeter(rings) + 4.0) << generator.name << " seed " << seed;

            int wrong = 0;
            int firstX = -1;
            int firstY = -1;
            for (int y = 0; y < kImageSize; ++y) {
                const uchar* row = reference.constScanLine(y);
                for (int x = 0; x < kImageSize; ++x) {
                    const std::size_t at = static_cast<std::size_t>(y * kImageSize + x);
                    if (mask[at])
                        continue;
                    ++compared;
                    const int expected = row[x] > 127 ? 1 : 0;
                    // Catches gaps, spills outside the area and double coverage alike, as the
                    // count must equal 0 or 1 exactly.
                    if (coverage[at] != expected) {
                        // The old value of wrong is 0 only at the first mismatch, so later ones
                        // are counted without moving the reported position.
                        if (wrong++ == 0) {
                            firstX = x;
                            firstY = y;
                        }
                    }
                }
            }
            EXPECT_EQ(wrong, 0) << generator.name << " seed " << seed << ": first at (" << firstX << ", "
                                << firstY << ")\n"
                                << Describe(rings);
        }
    }
    // A mask that hid everything would make each case pass, so at least an eighth of the 400
    // images' pixels must have been compared.
    EXPECT_GT(compared, kImageSize * kImageSize * 50);  // the margin left most pixels compared
}
