#pragma once
#include "geometry/GR_BezierPath2d.h"
#include "geometry/GR_Point2d.h"

#include <cstdint>
#include <set>
#include <vector>

class GR_GraphicOps;
class GR_Layer;

// The overlay that shows the strokes of the current drawing while the drawing tools' show
// strokes switch is on: every stroke as a thin blue line, invisible ones (the edges of painted
// zones) included, and small squares at the stroke ends of contours that are not painted on
// both sides, so that gaps in the line art can be found. The drawing tool manager makes one on
// the first draw, rebuilds it then, and drops it when the cell, the scene or the drawing
// changes; drawing changes nothing here.
class DT_ShowStroke {
public:
    // A stroke's path and whether both of its sides are painted.
    struct StrokeRecord {
        GR_BezierPath2d path;
        bool paintedOnBothSides = false;
    };
    // Where a contour walk started: whether every side met was painted on both of its
    // sides, and whether the walk met more than two stroke sides.
    struct Marker {
        GR_Point2d point;
        bool fullyPainted = false;
        bool manySides = false;
        bool operator<(const Marker& other) const noexcept;
    };

    // The side of the square marks, in pixels.
    static constexpr std::int32_t kMarkerSize = 3;

    DT_ShowStroke() = default;
    DT_ShowStroke(const DT_ShowStroke&) = delete;
    DT_ShowStroke& operator=(const DT_ShowStroke&) = delete;
    virtual ~DT_ShowStroke() = default;

    // Collects the strokes of the vector drawing the current cell shows, its layers merged
    // into one (in a copy: the drawing is not touched) so that zones closed by strokes of
    // several layers count as closed; empty without such a drawing.
    void Rebuild(GR_GraphicOps& context);
    // Draws every stroke record (drawAllStrokes) or those not painted on both sides, then
    // every marker (markAllContours) or those not fully painted: green when the walk met
    // many sides, else red. True.
    virtual bool Draw(GR_GraphicOps& context, bool drawAllStrokes, bool markAllContours);

    [[nodiscard]] const std::vector<StrokeRecord>& GetStrokes() const noexcept { return m_strokes; }
    [[nodiscard]] const std::set<Marker>& GetMarkers() const noexcept { return m_markers; }

private:
    void CollectLayer(const GR_Layer& layer);

    std::vector<StrokeRecord> m_strokes;
    std::set<Marker> m_markers;
};
