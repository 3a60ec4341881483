#pragma once
#include "geometry/GR_BoundingBox.h"
#include "geometry/GR_Point2d.h"
#include "geometry/GR_Segment2d.h"

#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <vector>

class GR_Contour;
class GR_VectorStroke;

// The strokes of a layer connected through shared vertices, seen through their contours:
// one outer contour facing away from the component and the inner contours bounding its
// regions. Box A (control bounds) unites the contours' boxes, box B (anchor bounds) their
// knot boxes. Owned by the layer and rebuilt with its topology; contours are not owned. The
// list of inner contours lives in room the layer gives (SetContourStorage) or, for a
// component built apart from a layer, in a list of its own made at its first contour.
class GR_Component {
public:
    GR_Component() = default;
    GR_Component(const GR_Component&) = delete;
    GR_Component& operator=(const GR_Component&) = delete;

    // Room for as many contour pointers as will be added; given before the first AddContour.
    void SetContourStorage(GR_Contour** storage) noexcept { m_inner = storage; }
    // Appends the contour to the inner contours unless it is the outer one, and grows both
    // boxes by it.
    void AddContour(GR_Contour* contour);
    [[nodiscard]] std::span<GR_Contour* const> GetInnerContours() const noexcept { return {m_inner, m_innerCount}; }
    [[nodiscard]] GR_Contour* GetOuterContour() const noexcept { return m_outer; }

    // The contour this component lies directly in; null at the top level.
    [[nodiscard]] GR_Contour* GetContainer() const noexcept { return m_container; }
    [[nodiscard]] GR_Contour* GetEnclosingContour() const noexcept { return m_container; }
    void SetContainer(GR_Contour* contour) noexcept { m_container = contour; }
    void SetEnclosingContour(GR_Contour* contour) noexcept { m_container = contour; }

    [[nodiscard]] const GR_BoundingBox& GetBoundingBox() const noexcept { return m_controlBounds; }
    [[nodiscard]] const GR_BoundingBox& GetControlBounds() const noexcept { return m_controlBounds; }
    [[nodiscard]] const GR_BoundingBox& GetKnotBoundingBox() const noexcept { return m_anchorBounds; }
    [[nodiscard]] const GR_BoundingBox& GetAnchorBounds() const noexcept { return m_anchorBounds; }

    // Picks the outer contour among the inner ones: a single contour is it; otherwise the
    // contour owning the stroke side that a probe line across the component meets first
    // from outside. Without a probe nothing is chosen.
    void ChooseOuterContour();
    void SelectOuterContour() { ChooseOuterContour(); }
    // The probe: vertical (x = anchor min x + 1/2048) when the anchor bounds are wider than
    // high, else horizontal (y = anchor min y + 1/2048), running 1 beyond the control bounds
    // each way, both ends closed. For a single anchor point the control bounds decide. False
    // for empty anchor bounds, or when anchors and control points all coincide.
    [[nodiscard]] bool GetProbeLine(GR_Segment2d& segment, bool& vertical) const;
    [[nodiscard]] bool GetProbeSegment(GR_Segment2d& segment, bool& vertical) const {
        return GetProbeLine(segment, vertical);
    }

    // The first point of the first side's path of the outer contour (of the first inner
    // contour when there is no outer one); false when there is no contour.
    [[nodiscard]] bool GetProbePoint(GR_Point2d& point) const;
    [[nodiscard]] bool GetFirstPoint(GR_Point2d& point) const { return GetProbePoint(point); }
    // Whether the contour's box encloses the anchor bounds and the contour holds the first
    // point by the winding rule.
    [[nodiscard]] bool IsInsideContour(const GR_Contour& contour) const;

    // The strokes of the outer and inner contours.
    void CollectStrokes(std::set<GR_VectorStroke*>& strokes) const;

    // Serial of the component's first stroke in creation order: its place among the
    // components of the layer.
    [[nodiscard]] std::uint64_t GetOriginSerial() const noexcept { return m_originSerial; }
    void SetOriginSerial(std::uint64_t serial) noexcept { m_originSerial = serial; }

private:
    void RemoveInnerContour(const GR_Contour* contour);

    GR_Contour** m_inner = nullptr;  // the layer's room, or m_ownContours' data
    std::size_t m_innerCount = 0;
    // Only without the layer's room: a layer's components keep a null here rather than an
    // empty list.
    std::unique_ptr<std::vector<GR_Contour*>> m_ownContours;
    GR_Contour* m_outer = nullptr;
    GR_Contour* m_container = nullptr;
    GR_BoundingBox m_controlBounds;
    GR_BoundingBox m_anchorBounds;
    std::uint64_t m_originSerial = 0;
};
