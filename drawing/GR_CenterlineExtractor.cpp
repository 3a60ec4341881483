// Centre lines of filled regions. A region's boundary rings go to a constrained Delaunay
// triangulation; each triangle is classed by how many neighbours lie across its edges:
// a tip (one) adds an edge from its inner edge's midpoint to the apex (a long thin tip ends
// at its centroid instead), a sleeve (two) joins the midpoints of its two inner edges, a
// junction (three) joins its edge midpoints to one junction point (or, beside another
// junction, to the midpoint of their shared edge). Nodes sit on the 1/1024 grid and carry
// the mean of the widths of the edges that meet there. Pruning walks from every tip for at
// most 10 edges and 2 mean widths: a branch that reaches a junction that soon goes whole,
// else only its first mean width. The graph is then cut into chains at junctions.
#include "drawing/GR_CenterlineExtractor.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Component.h"
#include "drawing/GR_Contour.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LineStyle.h"
#include "drawing/GR_StrokeSide.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/access/GR_NodeChange.h"

#include "geometry/GR_BezierPath2dFitter.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <span>

namespace {

constexpr double kThinTipRatio = 6.0;      // 6 |bc| < |ab| + |ac|: a long, thin tip
constexpr double kJunctionSkew = 2.0;      // longest edge over shortest beyond which J moves
constexpr double kPruneWidths = 2.0;       // a tip branch is looked at for 2 mean widths
constexpr int kPruneMaxEdges = 10;

double length(GR_Point2d v) { return std::hypot(v.x, v.y); }
double cross(GR_Point2d a, GR_Point2d b) { return a.x * b.y - a.y * b.x; }
GR_Point2d midpoint(GR_Point2d a, GR_Point2d b) { return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}; }

}  // namespace

// --- region input ---------------------------------------------------------------------------

void GR_CenterlineInput::AddRing(std::vector<GR_Point2d> ring) {
    // A ring may come closed or open. The repeated closing point goes, because the last segment is
    // led back to the first point by index below.
    if (ring.size() >= 2 && ring.front() == ring.back()) ring.pop_back();
    // A last point reached by passing through the first one again would put that first point in
    // the ring twice. A B C A D becomes A B C D.
    if (ring.size() >= 2 && ring.front() == ring[ring.size() - 2]) ring.erase(ring.end() - 2);
    if (ring.size() < 3) return;
    const auto first = static_cast<std::int32_t>(points.size());
    // The points are stored in reverse order, so the segments run against the direction in which
    // the ring was passed in. Each segment is written as leading to the next index, which does not
    // exist yet for the last point.
    for (auto it = ring.rbegin(); it != ring.rend(); ++it) {
        const auto index = static_cast<std::int32_t>(points.size());
        points.push_back(*it);
        segments.emplace_back(index, index + 1);
    }
    // The last segment is turned back to the ring's start. A ring of four added when 10 points are
    // present gives 10-11, 11-12, 12-13 and 13-14, and the last becomes 13-10.
    segments.back().second = first;
}

// Gives equal points one index, so that rings which touch share a vertex. Points A B A C keep A B
// C with new indices 0 1 0 2, and a segment 1-2 becomes 1-0. Run it after the last ring is added,
// since it renumbers points and segments together.
void GR_CenterlineInput::MergeEqualPoints() {
    pointIndex.clear();
    std::vector<std::int32_t> newIndex(points.size());
    std::vector<GR_Point2d> kept;
    kept.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto [at, inserted] = pointIndex.emplace(points[i], static_cast<std::int32_t>(kept.size()));
        if (inserted) kept.push_back(points[i]);
        newIndex[i] = at->second;
    }
    points = std::move(kept);
    std::vector<std::pair<std::int32_t, std::int32_t>> merged;
    merged.reserve(segments.size());
    for (const auto& [a, b] : segments) {
        const std::int32_t na = newIndex[static_cast<std::size_t>(a)];
        const std::int32_t nb = newIndex[static_cast<std::size_t>(b)];
        // A segment whose two ends have merged has no length left and is dropped.
        if (na != nb) merged.emplace_back(na, nb);
    }
    segments = std::move(merged);
}

// Finds a point inside the ring by looking for a corner whose triangle holds no other ring point,
// and returns that triangle's centroid. Corners are tried from the second point on.
GR_Point2d GR_CenterlineInput::HolePoint(const std::vector<GR_Point2d>& ring) {
    const std::size_t n = ring.size();
    if (n == 0) return {};
    auto sideOf = [](GR_Point2d a, GR_Point2d b, GR_Point2d p) { return cross(b - a, p - a); };
    for (std::size_t i = 1; i < n; ++i) {
        const std::size_t j = i + 1 < n ? i + 1 : 0;
        const GR_Point2d a = ring[i - 1];
        const GR_Point2d b = ring[i];
        const GR_Point2d c = ring[j];
        // Only corners with a negative turn are taken; straight corners and those that turn the
        // other way are passed over. For (0,0), (0,3), (3,3) the product is 0*0 - 3*3 = -9, and
        // the centroid would be (1,2).
        if (cross(b - a, c - b) >= 0.0) continue;
        bool empty = true;
        for (std::size_t k = 0; k < n && empty; ++k) {
            if (k == i - 1 || k == i || k == j) continue;
            const double s0 = sideOf(a, b, ring[k]);
            const double s1 = sideOf(b, c, ring[k]);
            const double s2 = sideOf(c, a, ring[k]);
            // A point is inside only when all three signs agree strictly. One on an edge or equal
            // to a corner does not block the triangle, so a ring that repeats its first point at
            // the end still works.
            if ((s0 < 0 && s1 < 0 && s2 < 0) || (s0 > 0 && s1 > 0 && s2 > 0)) empty = false;
        }
        if (empty) return (a + b + c) / 3.0;
    }
    if (n < 3) return ring[0];
    // Reached when no corner qualified; the mean of the first three points then stands in, with no
    // test of where it lies.
    return (ring[0] + ring[1] + ring[2]) / 3.0;
}

// --- skeleton --------------------------------------------------------------------------------

void GR_CenterlineExtractor::Clear() {
    // Adjacency, tips and junctions hold indices into m_nodes, so these containers have to be
    // emptied together. m_meanWidth is left alone and is set again at the end of Prune.
    m_points.clear();
    m_nodeIndex.clear();
    m_nodes.clear();
    m_adjacency.clear();
    m_tips.clear();
    m_junctions.clear();
}

std::int32_t GR_CenterlineExtractor::FindNode(GR_Point2d p) const {
    // Nodes are stored under snapped points, so the query is snapped in the same way before the
    // lookup; -1 means no node there.
    const auto found = m_nodeIndex.find(p.Snapped());
    return found != m_nodeIndex.end() ? found->second : -1;
}

void GR_CenterlineExtractor::BuildSkeleton(const GR_CenterlineInput& input) {
    Clear();
    if (input.points.size() < 3) return;
    BuildSkeleton(input.points, GR_ConstrainedTriangulation::Triangulate(input.ToTriangulationInput()));
}

void GR_CenterlineExtractor::BuildSkeleton(const std::vector<GR_Point2d>& points,
                                           const std::vector<GR_MeshTriangle>& triangles) {
    Clear();
    m_points = points;
    // Classification has to be complete before pruning, which starts from the tips it records and
    // takes its limit from the mean width of the whole graph.
    ClassifyTriangles(triangles);
    Prune();
}

// Returns the node at p, making it on first use. p must already be snapped, or ends that should
// meet would become separate nodes.
std::int32_t GR_CenterlineExtractor::NodeAt(GR_Point2d p, double width) {
    const auto [at, inserted] = m_nodeIndex.emplace(p, static_cast<std::int32_t>(m_nodes.size()));
    if (inserted) {
        m_nodes.push_back({p.x, p.y, width, UT_UniqueId(-1)});
    } else {
        GR_SkeletonNode& node = m_nodes[static_cast<std::size_t>(at->second)];
        // Each new width is averaged with the value so far, so later ones weigh more: widths 4, 8
        // and 2 in that order give 4, then 6, then 4.
        node.width = (node.width + width) / 2.0;
    }
    return at->second;
}

std::pair<std::int32_t, std::int32_t> GR_CenterlineExtractor::AddEdge(GR_Point2d p, GR_Point2d q, double width) {
    const std::int32_t a = NodeAt(p.Snapped(), width);
    const std::int32_t b = NodeAt(q.Snapped(), width);
    // Both ends on one grid point: no edge (a loop would stop every chain through it).
    if (a != b) {
        // An edge is stored in both directions, so the neighbours of a node are found as one run
        // of pairs that begin with it. Whoever removes an edge has to erase both pairs.
        m_adjacency.emplace(a, b);
        m_adjacency.emplace(b, a);
    }
    return {a, b};
}

void GR_CenterlineExtractor::ClassifyTriangles(const std::vector<GR_MeshTriangle>& triangles) {
    const auto pointCount = static_cast<std::int32_t>(m_points.size());
    auto isJunctionTriangle = [&](std::int32_t t) {
        if (t < 0) return false;
        const GR_MeshTriangle& other = triangles[static_cast<std::size_t>(t)];
        return other.neighbours[0] >= 0 && other.neighbours[1] >= 0 && other.neighbours[2] >= 0;
    };
    for (const GR_MeshTriangle& t : triangles) {
        const auto& K = t.corners;
        const auto& N = t.neighbours;
        // A corner index outside m_points has no coordinates here, so such a triangle adds nothing
        // to the skeleton.
        if (K[0] < 0 || K[1] < 0 || K[2] < 0 || K[0] >= pointCount || K[1] >= pointCount || K[2] >= pointCount)
            continue;
        auto pt = [&](int i) { return m_points[static_cast<std::size_t>(K[static_cast<std::size_t>(i % 3)])]; };
        const int k = (N[0] >= 0 ? 1 : 0) + (N[1] >= 0 ? 1 : 0) + (N[2] >= 0 ? 1 : 0);
        if (k == 1) {
            // neighbours[i] lies across the edge opposite corners[i]. With the only neighbour at
            // r, corner r is the apex a and bc is the inner edge.
            const int r = N[0] >= 0 ? 0 : (N[1] >= 0 ? 1 : 2);
            const GR_Point2d a = pt(r);
            const GR_Point2d b = pt(r + 1);
            const GR_Point2d c = pt(r + 2);
            const GR_Point2d m = midpoint(b, c);
            const double bc = length(c - b);
            // With bc = 1 and sides of 4 the test is 6 < 8, so the tip is thin; with bc = 2 and
            // sides of 5 it is 12 < 10, so it is not. A thin tip is not put in m_tips, so no
            // pruning walk starts from it.
            if (kThinTipRatio * bc < length(b - a) + length(c - a)) {
                const GR_Point2d g = (a + b + c) / 3.0;
                // The width is the extent of bc measured across the direction of the new edge. If
                // g and m coincide there is no direction to measure against, and the length of bc
                // is used.
                const double gm = length(g - m);
                (void)AddEdge(g, m, gm > 0.0 ? std::abs(cross(g - m, c - b)) / gm : bc);
            } else {
                const double ma = length(m - a);
                const auto [mNode, aNode] = AddEdge(m, a, ma > 0.0 ? std::abs(cross(m - a, c - b)) / ma : bc);
                (void)mNode;
                m_tips.push_back(aNode);
            }
        } else if (k == 2) {
            // Here r is the side without a neighbour, so bc lies on the boundary and ab and ac are
            // the inner edges that the centre line crosses.
            const int r = N[0] < 0 ? 0 : (N[1] < 0 ? 1 : 2);
            const GR_Point2d a = pt(r);
            const GR_Point2d b = pt(r + 1);
            const GR_Point2d c = pt(r + 2);
            const GR_Point2d p = midpoint(a, b);
            const GR_Point2d q = midpoint(a, c);
            const double pq = length(p - q);
            // As pq is parallel to bc, this comes to the height of a above bc. For a = (1,3), b =
            // (0,0), c = (4,0), pq is 2 and both products are 6, giving 12 / 4 = 3. Without a pq
            // the mean of the two inner edges serves.
            const double width = pq > 0.0 ? (std::abs(cross(p - q, a - c)) + std::abs(cross(p - q, a - b))) / (2.0 * pq)
                                          : (length(b - a) + length(c - a)) / 2.0;
            (void)AddEdge(p, q, width);
        } else if (k == 3) {
            int r = -1;
            // The first neighbour that is itself a junction decides; the others are not looked at.
            // Corner A is then the one opposite the shared edge, so that edge is BC.
            for (int i = 0; i < 3 && r < 0; ++i) {
                if (isJunctionTriangle(N[static_cast<std::size_t>(i)])) r = i;
            }
            const int base = r >= 0 ? r : 2;
            const GR_Point2d A = pt(base);
            const GR_Point2d B = pt(base + 1);
            const GR_Point2d C = pt(base + 2);
            const double ab = length(B - A);
            const double bc = length(C - B);
            const double ca = length(A - C);
            const double w = (ab + bc + ca) / 3.0;
            const GR_Point2d mAB = midpoint(A, B);
            const GR_Point2d mBC = midpoint(B, C);
            const GR_Point2d mCA = midpoint(C, A);
            if (r >= 0) {
                (void)AddEdge(mAB, mBC, w);
                const auto [bcNode, caNode] = AddEdge(mBC, mCA, w);
                (void)caNode;
                // The midpoint of BC is the junction node itself. The triangle across BC computes
                // the same midpoint, so both meet in one node and no short link between two
                // centroids arises.
                m_junctions.insert(bcNode);
            } else {
                GR_Point2d j = (A + B + C) / 3.0;
                const double shortest = std::min({ab, bc, ca});
                // In a narrow triangle the centroid would pull the line aside. With sides 3, 7 and
                // 7, 7 > 6 holds and J moves halfway between the midpoints of the two longer
                // sides. The equality tests are exact because shortest is a copy of one of the
                // three lengths.
                if (std::max({ab, bc, ca}) > kJunctionSkew * shortest) {
                    if (ab == shortest) {
                        j = midpoint(mBC, mCA);
                    } else if (bc == shortest) {
                        j = midpoint(mAB, mCA);
                    } else {
                        j = midpoint(mAB, mBC);
                    }
                }
                (void)AddEdge(mAB, j, w);
                (void)AddEdge(mBC, j, w);
                const auto [caNode, jNode] = AddEdge(mCA, j, w);
                (void)caNode;
                m_junctions.insert(jNode);
            }
        }
    }
}

// Looks for the continuation of a directed edge at its second node, leaving out the way back. For
// edge 4-7 with neighbours 4 and 2 at node 7, next is 7-2; one more neighbour makes it a junction.
// next may have been written in that case too, so use it only on kNext.
GR_CenterlineExtractor::Step GR_CenterlineExtractor::NextStep(const Edge& edge, Edge& next) const {
    int found = 0;
    for (auto it = m_adjacency.lower_bound({edge.second, INT32_MIN});
         it != m_adjacency.end() && it->first == edge.second; ++it) {
        if (it->second == edge.first) continue;
        if (++found > 1) return Step::kJunction;
        next = *it;
    }
    return found == 0 ? Step::kDeadEnd : Step::kNext;
}

// Averages over directed edges, so a node counts once for each edge it has: a line of three nodes
// with widths 2, 8 and 2 gives (2 + 8 + 8 + 2) / 4 = 5. The result is never below 1, also for an
// empty graph, which keeps the pruning limit above zero.
double GR_CenterlineExtractor::MeanWidthOfEdges() const {
    if (m_adjacency.empty()) return 1.0;
    double sum = 0.0;
    for (const Edge& e : m_adjacency) sum += m_nodes[static_cast<std::size_t>(e.first)].width;
    const double mean = sum / static_cast<double>(m_adjacency.size());
    return mean < 1.0 ? 1.0 : mean;
}

double GR_CenterlineExtractor::EdgeLength(const Edge& edge) const {
    const GR_SkeletonNode& a = m_nodes[static_cast<std::size_t>(edge.first)];
    const GR_SkeletonNode& b = m_nodes[static_cast<std::size_t>(edge.second)];
    return std::hypot(b.x - a.x, b.y - a.y);
}

void GR_CenterlineExtractor::Prune() {
    const double limit = kPruneWidths * MeanWidthOfEdges();
    // Tips are handled one after another on the same graph. Once a branch is gone, its junction
    // may have only two edges left, and a later walk then passes straight through it, so the order
    // of the tips matters.
    for (const std::int32_t tip : m_tips) {
        const auto first = m_adjacency.lower_bound({tip, INT32_MIN});
        // The tip may have lost its edges to an earlier walk, or never have got one when both ends
        // snapped to the same grid point.
        if (first == m_adjacency.end() || first->first != tip) continue;
        Edge edge = *first;
        std::vector<Edge> nearList;
        std::vector<Edge> farList;
        double walked = 0.0;
        int counted = 0;
        bool atJunction = false;
        for (;;) {
            Edge next;
            const Step step = NextStep(edge, next);
            // At a dead end the last edge has not been counted or listed, so a line that joins
            // nothing else keeps at least that edge.
            if (step == Step::kDeadEnd) break;
            walked += EdgeLength(edge);
            ++counted;
            // With a mean width of 4 the limit is 8. Edges of length 3 bring the walk to 3 and
            // then 6, so the first is near and the second far. If the second ends at a junction
            // both are removed, otherwise only the first.
            if (walked <= limit / 2.0) {
                nearList.push_back(edge);
                nearList.emplace_back(edge.second, edge.first);
            } else if (walked <= limit) {
                farList.push_back(edge);
                farList.emplace_back(edge.second, edge.first);
            }
            if (step == Step::kJunction) {
                atJunction = true;
                break;
            }
            if (walked > limit || counted >= kPruneMaxEdges) break;
            edge = next;
        }
        // Erasing waits until the walk is over, since NextStep reads the same set. The lists hold
        // both directions of each edge.
        for (const Edge& e : nearList) m_adjacency.erase(e);
        if (atJunction) {
            for (const Edge& e : farList) m_adjacency.erase(e);
        }
    }
    // Measured again on what is left, so the widths of removed branches do not count towards the
    // line thickness that Extract derives from it.
    m_meanWidth = MeanWidthOfEdges();
}

// Empties the graph into point chains. Each round starts from the lowest remaining edge, grows it
// at both ends and erases what it used, so every round shrinks the graph and the loop ends. A
// second call without a new skeleton returns nothing.
std::vector<std::vector<GR_Point2d>> GR_CenterlineExtractor::TakeChains() {
    std::vector<std::vector<GR_Point2d>> chains;
    while (!m_adjacency.empty()) {
        const Edge start = *m_adjacency.begin();
        std::deque<std::int32_t> nodes{start.first, start.second};
        std::vector<Edge> used{start};
        bool closed = false;
        // A walk never passes more edges than the graph holds.
        const std::size_t guard = m_adjacency.size();
        // NextStep knows a junction by its number of edges, m_junctions by its triangle. After
        // pruning or after earlier chains a junction may have just two edges, and this test still
        // cuts there.
        if (!m_junctions.contains(start.second)) {
            Edge edge = start;
            for (std::size_t steps = 0; steps < guard; ++steps) {
                Edge next;
                if (NextStep(edge, next) != Step::kNext) break;
                nodes.push_back(next.second);
                used.push_back(next);
                edge = next;
                // Back at the first node with the first edge next: the chain is closed.
                Edge after;
                // For a ring 0-1-2 the walk starts with 0-1 and adds 2 and 0; the edge after 2-0
                // is 0-1 again, so the chain is 0 1 2 0, with its first node repeated at the end.
                if (next.second == start.first && NextStep(next, after) == Step::kNext && after == start) {
                    closed = true;
                    break;
                }
                if (m_junctions.contains(next.second)) break;
            }
        }
        if (!closed && !m_junctions.contains(start.first)) {
            // The start edge is turned round to walk the other way, and nodes go on at the front
            // so that the order stays continuous. From 0-3 with 5 beyond 0, the chain becomes 5 0
            // 3.
            Edge edge{start.second, start.first};
            for (std::size_t steps = 0; steps < guard; ++steps) {
                Edge next;
                if (NextStep(edge, next) != Step::kNext) break;
                nodes.push_front(next.second);
                used.push_back(next);
                edge = next;
                if (m_junctions.contains(next.second)) break;
            }
        }
        for (const Edge& e : used) {
            m_adjacency.erase(e);
            m_adjacency.erase({e.second, e.first});
        }
        if (nodes.size() >= 2) {
            std::vector<GR_Point2d>& chain = chains.emplace_back();
            for (const std::int32_t n : nodes) {
                const GR_SkeletonNode& node = m_nodes[static_cast<std::size_t>(n)];
                chain.emplace_back(node.x, node.y);
            }
        }
    }
    return chains;
}

// --- drawing ---------------------------------------------------------------------------------

namespace {

// The points of the contour's sides as one ring: side 1 in path order without the last
// point, side 0 backwards down to the second; the unfilled regions across its strokes go
// into holes.
std::vector<GR_Point2d> boundaryOf(GR_Layer& layer, const GR_Contour& contour, std::set<GR_Contour*>& holes) {
    std::vector<GR_Point2d> ring;
    const std::vector<GR_StrokeSide> sides = contour.GetSides();
    std::size_t total = 0;
    for (const GR_StrokeSide& side : sides) total += static_cast<std::size_t>(side.GetStroke()->GetPath().GetPointCount());
    // Too few points for an area: the ring stays empty, AddRing drops it, and no holes are
    // gathered from these sides.
    if (total < 3) return ring;
    for (const GR_StrokeSide& side : sides) {
        const GR_BezierPath2d& path = side.GetStroke()->GetPath();
        const int n = path.GetPointCount();
        // Each side leaves out its own end point, because the next side begins there. Side 1 of
        // path P Q R gives P Q and side 0 of path P S R gives R S, together P Q R S.
        if (side.GetSide() == 1) {
            for (int i = 0; i + 1 < n; ++i) ring.push_back(path.GetPoint(i));
        } else {
            for (int i = n - 1; i >= 1; --i) ring.push_back(path.GetPoint(i));
        }
        GR_Contour* across = layer.FindContourOfSide(side.GetOpposite());
        // The holes are a set, so a region that borders on several strokes is entered once and
        // gets one hole point.
        if (across != nullptr && !across->GetFillColor() && !across->IsOuterContour()) holes.insert(across);
    }
    return ring;
}

std::vector<GR_Point2d> outlineOf(const GR_Contour& contour) {
    GR_BezierPath2d outline;
    for (const GR_StrokeSide& side : contour.GetSides()) {
        if (side.GetSide() == 1) {
            outline.AppendPath(side.GetStroke()->GetPath());
        } else {
            outline.AppendReversedPath(side.GetStroke()->GetPath());
        }
    }
    std::vector<GR_Point2d> points;
    for (int i = 0; i < outline.GetPointCount(); ++i) points.push_back(outline.GetPoint(i));
    return points;
}

}  // namespace

GR_CenterlineInput GR_CenterlineExtractor::BuildInput(GR_Layer& layer, GR_Contour& contour) {
    GR_CenterlineInput input;
    input.AddRing(boundaryOf(layer, contour, input.holeContours));
    // Components nested in the region bound it from inside, so their outer contours become rings
    // as well, and unfilled regions across those are collected in the same hole set.
    for (const GR_Component* nested : contour.GetNestedComponents()) {
        if (nested != nullptr && nested->GetOuterContour() != nullptr)
            input.AddRing(boundaryOf(layer, *nested->GetOuterContour(), input.holeContours));
    }
    // Merging comes before the count, since a ring of three or more points can fall below three
    // distinct ones.
    input.MergeEqualPoints();
    if (input.points.size() < 3) return input;
    for (const GR_Contour* hole : input.holeContours) input.holePoints.push_back(GR_CenterlineInput::HolePoint(outlineOf(*hole)));
    return input;
}

void GR_CenterlineExtractor::Extract(GR_Layer* sourceLayer, GR_Layer* shapeLayer, GR_Layer* outputLayer,
                                     GR_LineStyle& lineStyle, GR_DrawingAccess& access, double tolerance,
                                     std::int32_t mode, GR_Layer* /*diagnosticLayer*/) {
    m_tolerance = tolerance;
    m_mode = mode;
    if (shapeLayer == nullptr) return;
    const std::span<GR_Contour* const> listed = shapeLayer->GetContours();
    // The span is a view of the layer's list, while the loop creates strokes and settles changes;
    // the pointers are copied so that iteration does not depend on that list.
    const std::vector<GR_Contour*> contours(listed.begin(), listed.end());
    for (GR_Contour* contour : contours) {
        if (contour->IsOuterContour() || !contour->GetFillColor()) continue;
        // The layer is made when the first filled region needs it, and again whenever FinishRegion
        // has set outputLayer to null.
        if (outputLayer == nullptr) outputLayer = access.InsertLayerAfter(kOutputLayerValue, nullptr);
        if (outputLayer == nullptr) return;
        const GR_CenterlineInput input = BuildInput(*shapeLayer, *contour);
        if (input.points.size() < 3) continue;
        BuildSkeleton(input);
        // Half the mean width is used: 6 gives a thickness of 3. The caller's lineStyle is
        // changed, so the last region's value remains in it.
        if (m_widthToThickness && !m_keepLineStyle) lineStyle.SetThickness(static_cast<float>(m_meanWidth / 2.0));
        std::vector<GR_VectorStroke*> made;
        for (const std::vector<GR_Point2d>& chain : TakeChains()) {
            GR_ColoredBezierPath2d path;
            for (const GR_Point2d& p : chain) (void)path.AddPoint(p, true);
            if (!m_keepLineStyle) lineStyle.SetColorId(GR_Color::NoColorId());
            if (GR_VectorStroke* stroke = access.CreateStroke(&path, outputLayer)) {
                (void)access.SetStrokeLineStyle(stroke, lineStyle);
                made.push_back(stroke);
            }
        }
        // Without a source layer the centre lines stay as the plain polylines just created.
        // Otherwise the strokes are fitted where they are when the line style is kept, or
        // coloured, ordered and moved to a further layer.
        if (sourceLayer == nullptr) continue;
        if (m_keepLineStyle) {
            FitInPlace(made, outputLayer, access);
        } else {
            FinishRegion(sourceLayer, outputLayer, access);
        }
    }
}

void GR_CenterlineExtractor::FitInPlace(const std::vector<GR_VectorStroke*>& strokes, GR_Layer* outputLayer,
                                        GR_DrawingAccess& access) const {
    // Modes below 2 keep the polylines.
    if (m_mode < 2) return;
    for (GR_VectorStroke* stroke : strokes) {
        GR_BezierPath2dFitter fitter(m_tolerance, 3, 0, 1, 1, 1, 0, 3, 100.0);
        GR_BezierPath2d fitted;
        fitter.Fit(stroke->GetPath(), fitted);
        GR_ColoredBezierPath2d path(fitted);
        // The fitted path brings only its geometry, so colours, style and flag bytes are carried
        // over from the stroke it replaces.
        path.SetSideColor(0, stroke->GetSideColor(0));
        path.SetSideColor(1, stroke->GetSideColor(1));
        path.SetLineStyle(stroke->GetLineStyle());
        path.SetFlagByte1(stroke->GetFlagByte1());
        path.SetFlagByte2(stroke->GetFlagByte2());
        // The unfitted line stays when the fitted one cannot be made.
        if (access.CreateStroke(&path, outputLayer) != nullptr) access.RemoveStroke(stroke);
    }
}

void GR_CenterlineExtractor::FinishRegion(GR_Layer* sourceLayer, GR_Layer*& outputLayer, GR_DrawingAccess& access) {
    // 1. The source strokes join the centre lines as plain polylines.
    for (int i = 0; i < sourceLayer->GetStrokeCount(); ++i) {
        GR_ColoredBezierPath2d copy(sourceLayer->GetStroke(i)->GetPath());
        copy.SetLineStyle(GR_LineStyle(1, UT_UniqueId(), 1.0F));
        (void)access.CreateStroke(&copy, outputLayer);
    }
    // 2. Settle them, following the output layer.
    GR_DrawingAccess::GR_LayerListener listener(outputLayer);
    // Registered before the change ends, so that a removal of the output layer during settling is
    // noticed.
    access.AddListener(&listener);
    access.EndChange();
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    // The keys are stroke pointers of one region and must not carry over to the next.
    m_strokeOrder.clear();
    GR_Layer* layer = listener.GetLastChange().kind == GR_NodeChange::kRemoved ? nullptr : outputLayer;
    // Settling may have emptied and removed the source layer: nothing is read from it then.
    bool sourceKept = false;
    // Only pointers are compared, so the source layer is not touched even if it has been removed.
    for (int i = 0; access.GetDrawing() != nullptr && i < access.GetDrawing()->GetLayerCount(); ++i)
        sourceKept = sourceKept || access.GetDrawing()->GetLayerAt(i) == sourceLayer;
    if (!sourceKept) layer = nullptr;
    if (layer != nullptr) {
        // 3. Colour each stroke from the filled region round its middle.
        std::vector<GR_VectorStroke*> strokes;
        for (int i = 0; i < layer->GetStrokeCount(); ++i) strokes.push_back(layer->GetStroke(i));
        for (GR_VectorStroke* stroke : strokes) {
            GR_LineStyle style = stroke->GetLineStyle();
            const GR_Point2d middle = stroke->GetPath().GetPointAt(stroke->GetPath().GetSegmentCount() / 2);
            GR_Contour* region = sourceLayer->FindContourAt(middle);
            const UT_SharePtr<GR_Color> fill = region != nullptr ? region->GetFillColor() : UT_SharePtr<GR_Color>();
            if (fill) {
                style.SetColorId(fill->GetColorId());
            } else {
                style.SetKind(kUnfilledLineKind);
            }
            (void)access.SetStrokeLineStyle(stroke, style);
            // Makes an empty entry for each stroke. It is needed even for strokes without any
            // order, because the final loop moves just the strokes in this map and before()
            // ignores the rest.
            m_strokeOrder[stroke];
        }
        // 4. A short stroke between a free continuation and a junction takes the
        // continuation's colour and goes, with it, before the junction's strokes.
        auto before = [&](GR_VectorStroke* x, GR_VectorStroke* y) {
            if (x == nullptr || y == nullptr || x == y || !m_strokeOrder.contains(x) || !m_strokeOrder.contains(y)) return;
            // first holds the strokes that come later, second those still awaited. Both sides are
            // recorded so that placing a stroke can release the ones behind it.
            m_strokeOrder[x].first.insert(y);
            m_strokeOrder[y].second.insert(x);
        };
        for (GR_VectorStroke* stroke : strokes) {
            const double length = stroke->GetPath().GetControlPolygonLength();
            // Short means less than twice the thickness: at thickness 3, anything under 6.
            if (length >= 2.0 * stroke->GetLineStyle().GetThickness()) continue;
            const int r0 = GR_StrokeSide(stroke, 0).GetCycleLength();
            const int r1 = GR_StrokeSide(stroke, 1).GetCycleLength();
            int free = -1;
            // A cycle of 2 is taken as a single continuation, 3 or more as a junction. With r0 = 2
            // and r1 = 3, side 0 is the free one and side 1 faces the junction. If both ends are
            // of the same sort, free stays -1 and the stroke is skipped.
            if (r0 == 2 && r1 >= 3) free = 0;
            if (r1 == 2 && r0 >= 3) free = 1;
            if (free < 0) continue;
            GR_VectorStroke* continuation = GR_StrokeSide(stroke, free).GetNext().GetStroke();
            if (continuation != nullptr) {
                GR_LineStyle style = stroke->GetLineStyle();
                style.SetColorId(continuation->GetLineStyle().GetColorId());
                (void)access.SetStrokeLineStyle(stroke, style);
            }
            const GR_StrokeSide junctionSide(stroke, 1 - free);
            for (GR_VectorStroke* later : {junctionSide.GetNext().GetStroke(), junctionSide.GetPrevious().GetStroke()}) {
                before(stroke, later);
                before(continuation, later);
            }
        }
        // 5. Into a new layer of their own, in that order, fitted.
        GR_Layer* finished = access.InsertLayerAfter(kFinishedLayerValue, nullptr);
        while (!m_strokeOrder.empty() && finished != nullptr) {
            auto taken = m_strokeOrder.end();
            for (auto it = m_strokeOrder.begin(); it != m_strokeOrder.end(); ++it) {
                if (it->second.second.empty()) {
                    taken = it;
                    break;
                }
                // If every stroke waits for another, as when X and Y each come before the other,
                // the one with the fewest awaited strokes is taken, so the loop still makes
                // progress.
                if (taken == m_strokeOrder.end() || it->second.second.size() < taken->second.second.size()) taken = it;
            }
            GR_VectorStroke* stroke = taken->first;
            // The stroke is struck from the sets of its neighbours before its own entry goes. A
            // name left behind would make the [] lookup create a new entry for a stroke already
            // removed.
            for (GR_VectorStroke* predecessor : taken->second.second) m_strokeOrder[predecessor].first.erase(stroke);
            for (GR_VectorStroke* successor : taken->second.first) m_strokeOrder[successor].second.erase(stroke);
            GR_ColoredBezierPath2d path(stroke->GetPath());
            if (m_mode >= 2) {
                GR_BezierPath2dFitter fitter(m_tolerance, 3, 0, 1, 1, 1, 0, 3, 100.0);
                GR_BezierPath2d fitted;
                fitter.Fit(stroke->GetPath(), fitted);
                path = GR_ColoredBezierPath2d(fitted);
            }
            // These are set after fitting, because the assignment above replaces the whole path
            // and would discard them.
            path.SetSideColor(0, stroke->GetSideColor(0));
            path.SetSideColor(1, stroke->GetSideColor(1));
            path.SetLineStyle(stroke->GetLineStyle());
            path.SetFlagByte1(stroke->GetFlagByte1());
            path.SetFlagByte2(stroke->GetFlagByte2());
            (void)access.CreateStroke(&path, finished);
            access.RemoveStroke(stroke);
            m_strokeOrder.erase(taken);
        }
    }
    // 6. Settle; a removed output layer is made anew for the next region.
    access.EndChange();
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    if (listener.GetLastChange().kind == GR_NodeChange::kRemoved) outputLayer = nullptr;
    // The listener is a local object, so it is taken off before it goes out of scope, but after
    // its last change has been read.
    access.RemoveListener(&listener);
}
