#pragma once
#include "drawing/GR_ConstrainedTriangulation.h"

#include "geometry/GR_Point2d.h"

#include "platform/UT_UniqueId.h"

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

class GR_Contour;
class GR_DrawingAccess;
class GR_Layer;
class GR_LineStyle;
class GR_VectorStroke;

// One node of a skeleton: its position (on the 1/1024 grid), the region's width across the
// skeleton there, and its colour (none for every node made here).
struct GR_SkeletonNode {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    UT_UniqueId colorId = UT_UniqueId(-1);
};

// Orders points by x, then y.
struct GR_PointLess {
    bool operator()(const GR_Point2d& a, const GR_Point2d& b) const noexcept {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    }
};

// The polygon of one filled region: its boundary and those of the components nested in it
// as closed point rings, with a point inside each unfilled contour met across a boundary.
class GR_CenterlineInput {
public:
    // Appends a boundary ring (a first point repeated at the end, or as the second to last,
    // dropped) in reverse order, each point joined to the next and the last to the first.
    // Fewer than 3 points add nothing.
    void AddRing(std::vector<GR_Point2d> ring);
    // Equal points become one, the first keeping its index; segments that shrink to a
    // point are dropped.
    void MergeEqualPoints();
    [[nodiscard]] GR_TriangulationInput ToTriangulationInput() const { return {points, segments, holePoints}; }

    // A point inside the polygon ring: the centroid of the first convex corner (y up:
    // a right turn) whose triangle holds no other point; else the centroid of the first three.
    [[nodiscard]] static GR_Point2d HolePoint(const std::vector<GR_Point2d>& ring);

    std::vector<GR_Point2d> points;
    std::vector<std::pair<std::int32_t, std::int32_t>> segments;
    std::vector<GR_Point2d> holePoints;
    std::set<GR_Contour*> holeContours;
    std::map<GR_Point2d, std::int32_t, GR_PointLess> pointIndex;
};

// Replaces filled regions of a layer by strokes along their middle: each region is
// triangulated, the triangles give a skeleton graph of edge midpoints, short branches at
// the tips are pruned, and the graph is cut at junctions into chains, one stroke each. A
// finishing pass colours the strokes from the regions and fits them with cubic curves.
// Serves one command: constructed, Extract once, destroyed. GUI thread only.
class GR_CenterlineExtractor {
public:
    static constexpr std::int16_t kOutputLayerValue = 9;
    static constexpr std::int16_t kFinishedLayerValue = 0;
    static constexpr std::uint8_t kUnfilledLineKind = 2;

    GR_CenterlineExtractor() = default;

    // Every change goes through access, inside the change the caller has begun; lineStyle
    // is changed in place (thickness, colour id) unless it is kept. outputLayer null: one of
    // code 9 is made at the end of the layer tree.
    void Extract(GR_Layer* sourceLayer, GR_Layer* shapeLayer, GR_Layer* outputLayer, GR_LineStyle& lineStyle,
                 GR_DrawingAccess& access, double tolerance, std::int32_t mode, GR_Layer* diagnosticLayer);

    // Keeping the line style: every centre line takes lineStyle as given (kind, thickness,
    // colour) and stays in the output layer, fitted there when mode is 2 or more; the source
    // layer then only asks for that fitting. Off by default: each line's thickness follows
    // its region's width, and a finishing pass colours the lines from the source layer's
    // regions into a new layer of code 0 per region.
    void SetKeepLineStyle(bool keep) noexcept { m_keepLineStyle = keep; }

    // The region input of a filled contour of layer.
    [[nodiscard]] static GR_CenterlineInput BuildInput(GR_Layer& layer, GR_Contour& contour);

    // The pruned skeleton of one region (fewer than 3 points: none).
    void BuildSkeleton(const GR_CenterlineInput& input);
    // The pruned skeleton of a triangulated region (corners index points).
    void BuildSkeleton(const std::vector<GR_Point2d>& points, const std::vector<GR_MeshTriangle>& triangles);
    // Cuts the skeleton into chains at its junctions and empties it; a closed chain repeats
    // its first node.
    [[nodiscard]] std::vector<std::vector<GR_Point2d>> TakeChains();

    [[nodiscard]] const std::vector<GR_SkeletonNode>& GetNodes() const noexcept { return m_nodes; }
    [[nodiscard]] const std::set<std::pair<std::int32_t, std::int32_t>>& GetAdjacency() const noexcept {
        return m_adjacency;
    }
    [[nodiscard]] const std::vector<std::int32_t>& GetTips() const noexcept { return m_tips; }
    [[nodiscard]] const std::set<std::int32_t>& GetJunctions() const noexcept { return m_junctions; }
    [[nodiscard]] double GetMeanWidth() const noexcept { return m_meanWidth; }
    // The skeleton node at a position; -1 when there is none.
    [[nodiscard]] std::int32_t FindNode(GR_Point2d p) const;

private:
    enum class Step { kNext, kDeadEnd, kJunction };
    using Edge = std::pair<std::int32_t, std::int32_t>;

    void Clear();
    void ClassifyTriangles(const std::vector<GR_MeshTriangle>& triangles);
    std::pair<std::int32_t, std::int32_t> AddEdge(GR_Point2d p, GR_Point2d q, double width);
    std::int32_t NodeAt(GR_Point2d p, double width);
    [[nodiscard]] Step NextStep(const Edge& edge, Edge& next) const;
    [[nodiscard]] double MeanWidthOfEdges() const;
    [[nodiscard]] double EdgeLength(const Edge& edge) const;
    void Prune();
    void FinishRegion(GR_Layer* sourceLayer, GR_Layer*& outputLayer, GR_DrawingAccess& access);
    void FitInPlace(const std::vector<GR_VectorStroke*>& strokes, GR_Layer* outputLayer, GR_DrawingAccess& access) const;

    std::map<GR_VectorStroke*, std::pair<std::set<GR_VectorStroke*>, std::set<GR_VectorStroke*>>> m_strokeOrder;
    std::vector<GR_Point2d> m_points;
    std::map<GR_Point2d, std::int32_t, GR_PointLess> m_nodeIndex;
    std::vector<GR_SkeletonNode> m_nodes;
    std::set<Edge> m_adjacency;
    std::vector<std::int32_t> m_tips;
    std::set<std::int32_t> m_junctions;
    bool m_widthToThickness = true;
    bool m_keepLineStyle = false;
    double m_meanWidth = 5.0;
    double m_tolerance = 10.0;
    std::int32_t m_mode = 3;
};
