// Layer topology checked against an independent planar arrangement: random noded line sets
// on a lattice (unit edges, at most one diagonal per cell, so strokes meet only at lattice
// points) with concentric rings added, built both as a layer and as an arrangement of
// segments. Every bounded face must match one inner contour, and the region found at a point
// must be bounded by the same directed edges as the face holding the point.
#include "DrawingTestSupport.h"

#include "drawing/GR_Component.h"
#include "drawing/GR_Contour.h"

#include <CGAL/Arr_naive_point_location.h>
#include <CGAL/Arr_segment_traits_2.h>
#include <CGAL/Arrangement_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Traits = CGAL::Arr_segment_traits_2<Kernel>;
using Arrangement = CGAL::Arrangement_2<Traits>;
using Segment = Traits::Curve_2;

// Lattice spacing in drawing units: a multiple of the 1/1024 grid, large enough that curves
// are never involved and boxes stay apart.
constexpr double kStep = 16.0;

using Edge = std::pair<std::pair<int, int>, std::pair<int, int>>;  // directed, lattice coordinates
using DirectedSet = std::set<std::pair<std::pair<double, double>, std::pair<double, double>>>;

std::vector<Edge> RandomLineSet(std::mt19937& rng, int size) {
    std::vector<Edge> edges;
    // Sparse sets fall apart into many components, islands among them; dense ones into grids.
    std::uniform_real_distribution<double> density(0.15, 0.6);
    std::bernoulli_distribution keep(density(rng));
    std::uniform_int_distribution<int> diagonal(0, 5);  // 0: rising, 1: falling, otherwise none
    std::bernoulli_distribution flip(0.5);
    const auto add = [&](int x0, int y0, int x1, int y1) {
        if (flip(rng)) edges.push_back({{x1, y1}, {x0, y0}});
        else edges.push_back({{x0, y0}, {x1, y1}});
    };
    std::set<std::pair<std::pair<int, int>, std::pair<int, int>>> used;
    const auto addOnce = [&](int x0, int y0, int x1, int y1) {
        std::pair<int, int> p(x0, y0);
        std::pair<int, int> q(x1, y1);
        if (q < p) std::swap(p, q);
        if (used.insert({p, q}).second) add(x0, y0, x1, y1);
    };
    for (int x = 0; x <= size; ++x)
        for (int y = 0; y <= size; ++y) {
            if (x < size && keep(rng)) addOnce(x, y, x + 1, y);
            if (y < size && keep(rng)) addOnce(x, y, x, y + 1);
            if (x < size && y < size) {
                const int d = diagonal(rng);
                if (d == 0) addOnce(x, y, x + 1, y + 1);
                if (d == 1) addOnce(x, y + 1, x + 1, y);
            }
        }
    // Concentric rings a few cells apart, each closed, so nesting is exercised.
    std::uniform_int_distribution<int> rings(0, 3);
    const int ringCount = rings(rng);
    for (int r = 0; r < ringCount; ++r) {
        const int lo = r * 3;
        const int hi = size - r * 3;
        if (hi - lo < 2) break;
        for (int i = lo; i < hi; ++i) {
            addOnce(i, lo, i + 1, lo);
            addOnce(hi, i, hi, i + 1);
            addOnce(i + 1, hi, i, hi);
            addOnce(lo, i + 1, lo, i);
        }
    }
    return edges;
}

DirectedSet ContourEdges(const GR_Contour& contour) {
    DirectedSet set;
    for (const GR_StrokeSide& s : contour.GetSides()) {
        const GR_BezierPath2d& path = s.GetStroke()->GetPath();
        GR_Point2d from = path.GetFirstPoint();
        GR_Point2d to = path.GetLastPoint();
        if (s.GetSide() == 1) std::swap(from, to);
        set.insert({{from.x, from.y}, {to.x, to.y}});
    }
    return set;
}

DirectedSet FaceEdges(Arrangement::Face_const_handle face) {
    DirectedSet set;
    const auto addCcb = [&set](Arrangement::Ccb_halfedge_const_circulator first) {
        auto c = first;
        do {
            set.insert({{CGAL::to_double(c->source()->point().x()), CGAL::to_double(c->source()->point().y())},
                        {CGAL::to_double(c->target()->point().x()), CGAL::to_double(c->target()->point().y())}});
        } while (++c != first);
    };
    if (!face->is_unbounded()) addCcb(face->outer_ccb());
    return set;
}

}  // namespace

TEST(LayerTopologyArrangementTest, RegionsMatchTheFacesOfThePlanarArrangement) {
    RegisterDrawingTestTypes();
    std::mt19937 rng(20261214);
    constexpr int kCases = 300;
    std::uniform_int_distribution<int> sizes(1, 12);
    std::uniform_real_distribution<double> offset(0.15, 0.35);
    int boundedHits = 0;  // points that landed in a bounded face: the check must reach many
    std::size_t nested = 0;
    for (int trial = 0; trial < kCases; ++trial) {
        SCOPED_TRACE(trial);
        const int size = sizes(rng);
        const std::vector<Edge> edges = RandomLineSet(rng, size);

        GR_VectorDrawingObj drawing;
        GR_Layer& layer = AddLayer(drawing);
        std::vector<Segment> segments;
        for (const auto& [a, b] : edges) {
            ASSERT_NE(layer.CreateStroke(LinePath({a.first * kStep, a.second * kStep}, {b.first * kStep, b.second * kStep})),
                      nullptr);
            segments.emplace_back(Kernel::Point_2(a.first * kStep, a.second * kStep),
                                  Kernel::Point_2(b.first * kStep, b.second * kStep));
        }
        Arrangement arrangement;
        CGAL::insert_non_intersecting_curves(arrangement, segments.begin(), segments.end());

        std::size_t innerContours = 0;
        for (const GR_Component* component : layer.GetComponents()) innerContours += component->GetInnerContours().size();
        ASSERT_EQ(innerContours, arrangement.number_of_faces() - arrangement.number_of_unbounded_faces());
        std::size_t contours = 0;
        for (const GR_Contour* contour : layer.GetContours()) contours += contour != nullptr ? 1 : 0;
        ASSERT_EQ(contours, innerContours + layer.GetComponents().size());

        for (const GR_Component* component : layer.GetComponents()) nested += component->GetContainer() != nullptr ? 1 : 0;
        CGAL::Arr_naive_point_location<Arrangement> locator(arrangement);
        for (int q = 0; q < 20; ++q) {
            // Off every lattice edge and diagonal: within a cell, x in the left half and y in
            // the upper half (off the rising diagonal), and away from the falling one.
            std::uniform_int_distribution<int> cell(-1, size);
            const double fx = offset(rng);
            const double fy = 1.0 - offset(rng);
            if (std::abs(fx + fy - 1.0) < 0.02) continue;
            const double x = (cell(rng) + fx) * kStep;
            const double y = (cell(rng) + fy) * kStep;
            const auto located = locator.locate(Kernel::Point_2(x, y));
            const Arrangement::Face_const_handle* face = boost::get<Arrangement::Face_const_handle>(&located);
            ASSERT_NE(face, nullptr) << x << "," << y;
            const GR_Contour* found = layer.FindContourAt({x, y});
            if ((*face)->is_unbounded()) {
                EXPECT_EQ(found, nullptr) << x << "," << y;
            } else {
                ++boundedHits;
                ASSERT_NE(found, nullptr) << x << "," << y;
                EXPECT_EQ(ContourEdges(*found), FaceEdges(*face)) << x << "," << y;
            }
        }
    }
    EXPECT_GT(boundedHits, kCases);
    EXPECT_GT(nested, 10U);
}
