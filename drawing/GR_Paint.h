#pragma once
#include "drawing/GR_SegmentGrid.h"
#include "drawing/GR_StrokeSide.h"
#include "geometry/GR_BezierPath2d.h"
#include "geometry/GR_GapTest.h"
#include "geometry/GR_PathIntersection.h"
#include "geometry/GR_Point2d.h"

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

class GR_ColoredBezierPath2d;
class GR_Contour;
class GR_DrawingAccess;
class GR_Layer;
class GR_VectorStroke;

// One loop traced by the paint bucket. The path it is (its base) is the lead-in: the ray or
// probe from the click point up to the loop. A plain value.
class GR_PaintLoop : public GR_BezierPath2d {
public:
    // A crossing passed and the stroke side walked after it.
    using Item = std::pair<GR_PathIntersection, GR_StrokeSide>;

    GR_PathIntersection m_startCrossing;      // where the trace got onto the loop
    GR_StrokeSide m_startSide;                // the stroke and side walked first
    std::deque<Item> m_crossings;             // one per crossing of the loop, in walking order
    GR_SegmentGrid::StrokeSet m_strokes;      // the strokes of the loop's pieces
    GR_BezierPath2d m_loopPath;               // the closed outline, on the 1/1024 grid
    std::vector<double> m_pieceLengths;       // control polygon length of each piece
    bool m_hole = false;                      // the click point lies outside the loop path
};

// The paint bucket's region search: from a click point in a vector drawing it finds the closed
// region bounded by strokes of any layers (optionally closed across gaps narrower than the
// gap length) and makes it a contour of copied strokes, through the drawing's access. One
// object per click; the access and its drawing are not owned. See GR_Paint.cpp for the
// method and GR_Paint_Gaps.cpp for gap closing.
class GR_Paint {
public:
    // Bits of a stroke's flag word used as scratch marks during one operation.
    static constexpr std::uint16_t kExcludedMark = 0x10;
    static constexpr std::uint16_t kGapMark = 0x20;
    // A trace that needs this many steps is taken to be lost.
    static constexpr int kMaxTraceSteps = 50000;
    // Layer attribute of the temporary layers holding gap strokes.
    static constexpr std::int16_t kGapLayerAttribute = 8;

    // The near-miss veto handed to the gap searches of a trace: which bridges may be built
    // from the current path to the candidate path, and where exactly they land.
    class PaintGapTest : public GR_GapTest {
    public:
        using VisitedMap = std::map<const GR_BezierPath2d*, std::vector<std::pair<double, double>>>;

        PaintGapTest(GR_Paint* paint, const VisitedMap* visited, const GR_BezierPath2d* leadIn,
                     const GR_BezierPath2d* current, const GR_BezierPath2d* candidate);
        [[nodiscard]] bool Accept(GR_PathIntersection& record) override;
        // The distinct crossings of the bridge with the path, left in the bridge hits in
        // increasing path parameter.
        int CountBridgeHits(const GR_BezierPath2d& bridge, const GR_BezierPath2d& path);
        [[nodiscard]] const GR_PathIntersectionList& GetBridgeHits() const noexcept { return m_bridgeHits; }
        [[nodiscard]] GR_Paint* GetPaint() const noexcept { return m_paint; }

    private:
        [[nodiscard]] bool IsForwardVisited(const GR_BezierPath2d* path, const GR_PathIntersection& r) const;
        [[nodiscard]] bool IsBackwardVisited(const GR_BezierPath2d* path, const GR_PathIntersection& r) const;
        [[nodiscard]] bool IsVisited(const GR_BezierPath2d* path, const GR_PathIntersection& r, int forwardKind,
                                     int backwardKind) const;

        GR_Paint* m_paint = nullptr;
        const VisitedMap* m_visited = nullptr;
        const GR_BezierPath2d* m_leadIn = nullptr;
        const GR_BezierPath2d* m_current = nullptr;
        const GR_BezierPath2d* m_candidate = nullptr;
        GR_PathIntersectionList m_rawHits;
        GR_PathIntersectionList m_bridgeHits;
        std::map<const GR_BezierPath2d*, GR_PathIntersection> m_landing;
    };

    // gapLength in model units (0: gap closing off); areaAllowance is the additive term of
    // the area a loop beyond a bridge needs to count as a region of its own.
    GR_Paint(GR_DrawingAccess* access, bool closeGaps, double gapLength, double areaAllowance);
    GR_Paint(const GR_Paint&) = delete;
    GR_Paint& operator=(const GR_Paint&) = delete;
    ~GR_Paint();

    // The region at (x, y): a contour of the restriction layer, or without one of a new first
    // layer, whose fill colour has the id -1 until the caller sets it; null when no region
    // holds the point, in which case the drawing is left as it was. Gap strokes never outlive
    // the call.
    [[nodiscard]] GR_Contour* PaintAt(double x, double y, GR_Layer* restrictionLayer);

    // Steps of the search, open to tests.
    int FindLoopsAlong(const GR_BezierPath2d& path, std::vector<GR_PaintLoop>& loops);
    [[nodiscard]] bool TraceLoop(GR_PaintLoop& loop, bool gapsAllowed);
    void AddGapStroke(const GR_PathIntersection& record);
    void ValidateGaps(GR_PaintLoop& loop);
    [[nodiscard]] bool ShortenGap(GR_PaintLoop& loop);
    [[nodiscard]] bool IsSignificantLoop(const GR_PaintLoop& loop, double bridgeLength);
    // The region's contour made from copies of the loops' strokes, about the current point;
    // null, with the copies gone again, when they bound no region there.
    GR_Contour* BuildResult(const std::vector<GR_PaintLoop>& loops);

    [[nodiscard]] GR_Point2d GetPoint() const noexcept { return m_point; }
    [[nodiscard]] double GetMaxLineThickness() const noexcept { return m_maxLineThickness; }
    [[nodiscard]] int GetReentryLimit() const noexcept { return m_reentryLimit; }
    [[nodiscard]] const std::set<GR_Layer*>& GetGapLayers() const noexcept { return m_gapLayers; }
    [[nodiscard]] std::size_t GetGapStrokeCount() const noexcept { return m_gapStrokesMade; }

private:
    using VisitedMap = PaintGapTest::VisitedMap;
    using HitKey = std::pair<GR_PathIntersection, std::uint64_t>;
    struct HitKeyLess {
        bool operator()(const HitKey& a, const HitKey& b) const;
    };
    using HitMap = std::map<HitKey, GR_StrokeSide, HitKeyLess>;
    // Strokes sharing one path: the admissible ones in serial order.
    struct Group {
        std::vector<GR_VectorStroke*> admissible;
        double thickness = 0.0;
        bool inLayer = false;  // some member (admissible or not) lies in the layer asked about
        [[nodiscard]] GR_VectorStroke* Representative() const { return admissible.empty() ? nullptr : admissible.front(); }
    };

    GR_Contour* FindRegion();
    void CollectRayHits(const GR_BezierPath2d& path, bool gapsAllowed, HitMap& hits);
    void NextCrossing(GR_PaintLoop& loop, const GR_PathIntersection& current, const GR_StrokeSide& side,
                      GR_VectorStroke* other, double gap, GR_PathIntersection& best, GR_StrokeSide& bestSide);
    void ExcludeContours(GR_VectorStroke* stroke);
    [[nodiscard]] static bool IsInsideRegion(const GR_VectorStroke* stroke, const std::vector<GR_PaintLoop>& loops);
    static void TrimLeadIn(GR_PaintLoop& loop);
    void BuildLoopPath(GR_PaintLoop& loop) const;
    [[nodiscard]] static GR_BezierPath2d BuildProbe(GR_Point2d point, const GR_VectorStroke* stroke,
                                                    const GR_BoundingBox& box);
    [[nodiscard]] double ComputeMaxLineThickness() const;
    void ClearStrokeMarks();
    void RemoveGapLayers();
    // A new gap layer holding one straight stroke from a to z; null when it could not be made.
    GR_Layer* AddBridgeLayer(GR_Point2d a, GR_Point2d z);

    [[nodiscard]] bool IsAdmissible(const GR_VectorStroke* stroke);
    [[nodiscard]] Group GetGroup(const GR_VectorStroke* stroke, const GR_Layer* layer = nullptr);
    [[nodiscard]] double GetGroupThickness(const GR_VectorStroke* stroke);
    void QueryNear(const GR_BezierPath2d& path, double radius, GR_SegmentGrid::StrokeSet& strokes);
    [[nodiscard]] static bool HasMark(const GR_VectorStroke* stroke, std::uint16_t mark);
    static void SetMark(GR_VectorStroke* stroke, std::uint16_t mark);

    GR_DrawingAccess* m_access = nullptr;
    bool m_closeGaps = false;
    double m_gapLength = 0.0;
    double m_areaAllowance = 0.0;
    double m_maxLineThickness = 0.0;
    GR_Point2d m_point;
    GR_Layer* m_restrictionLayer = nullptr;
    std::set<GR_Layer*> m_gapLayers;
    VisitedMap m_visited;
    int m_reentryLimit = 1;
    std::size_t m_gapStrokesMade = 0;
    std::unordered_map<const GR_Layer*, bool> m_admissibleLayers;
};
