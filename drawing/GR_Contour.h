#pragma once
#include "drawing/GR_StrokeSide.h"

#include "geometry/GR_BoundingBox.h"
#include "geometry/GR_PathIntersection.h"
#include "geometry/GR_Point2d.h"
#include "geometry/GR_Segment2d.h"

#include "platform/UT_SharePtr.h"

#include <cstdint>
#include <set>
#include <vector>

class GR_BezierPath2d;
class GR_Color;
class GR_Component;
class GR_VectorStroke;

// A closed cycle of stroke sides of a layer: from the first side f, the sides reached by
// s := opposite(next(s)) until f returns. It bounds one region, whose fill colour its sides
// hold. Owned by the layer and rebuilt with its topology; its component and the components
// nested directly inside it are not owned.
class GR_Contour {
public:
    // Walks the sides from the first one for the boxes of their strokes' paths.
    explicit GR_Contour(const GR_StrokeSide& firstSide);
    GR_Contour(const GR_Contour&) = delete;
    GR_Contour& operator=(const GR_Contour&) = delete;

    [[nodiscard]] const GR_StrokeSide& GetFirstSide() const noexcept { return m_firstSide; }
    // Box of every point (control points included) of the sides' paths.
    [[nodiscard]] const GR_BoundingBox& GetBoundingBox() const noexcept { return m_box; }
    // Box of the knot (anchor) points of the sides' paths.
    [[nodiscard]] const GR_BoundingBox& GetKnotBoundingBox() const noexcept { return m_knotBox; }
    [[nodiscard]] const GR_BoundingBox& GetAnchorBounds() const noexcept { return m_knotBox; }

    [[nodiscard]] GR_Component* GetComponent() const noexcept { return m_component; }
    void SetComponent(GR_Component* component) noexcept { m_component = component; }
    [[nodiscard]] const std::vector<GR_Component*>& GetNestedComponents() const noexcept { return m_nested; }
    void AddNestedComponent(GR_Component* component) { m_nested.push_back(component); }
    void InsertNestedComponent(std::size_t index, GR_Component* component) {
        m_nested.insert(m_nested.begin() + static_cast<std::ptrdiff_t>(index), component);
    }
    // Nothing happens when the component is not nested here.
    void RemoveNestedComponent(const GR_Component* component);
    // True when the contour is its component's outer contour (never filled).
    [[nodiscard]] bool IsOuterContour() const noexcept;

    // The sides in contour order; bounded by twice the number of strokes met, so a damaged
    // ring cannot loop.
    [[nodiscard]] std::vector<GR_StrokeSide> GetSides() const;
    // Calls f(side) for each side in contour order.
    template <class F>
    void ForEachSide(F&& f) const;

    // A new reference to the first side's colour; null when it has none.
    [[nodiscard]] UT_SharePtr<GR_Color> GetFillColor() const;
    // Sets the colour on every side.
    void SetFillColor(GR_Color* color) const;
    // Also on the outer contour of each component nested directly inside.
    void SetFillColorWithNested(GR_Color* color) const;

    // Point in region by the crossings of a ray from p to the right past the box: false
    // outside the box and for a point on a stroke. With winding, inside for a non-zero
    // multiple of 4; without, for 4 modulo 8. crossingX receives the x of the nearest
    // crossing (the ray's end when there is none).
    [[nodiscard]] bool Contains(GR_Point2d p, bool winding, double* crossingX = nullptr) const;
    [[nodiscard]] bool ContainsPoint(GR_Point2d p, bool winding, double* crossingX = nullptr) const {
        return Contains(p, winding, crossingX);
    }
    // False for a path without points; true when the box encloses the path's knot box, the
    // path's first point is inside and no stroke of the contour meets the path.
    [[nodiscard]] bool ContainsPath(const GR_BezierPath2d& path, bool winding) const;
    // False for a path without points; true when the boxes do not meet, or when no stroke of
    // the contour meets the closed path and none starts inside it.
    [[nodiscard]] bool LiesOutsidePath(const GR_BezierPath2d& closedPath, bool winding) const;

    // A line across the contour off the 1/1024 grid: vertical through the knot box's middle
    // when it is wider than high, else horizontal. False for an empty or single-point knot box.
    [[nodiscard]] bool GetProbeLine(GR_Segment2d& segment, bool& vertical) const;
    // Appends the crossings of every side's path with the segment; returns their number.
    int CountProbeCrossings(const GR_Segment2d& segment, GR_PathIntersectionList& records) const;

    // The strokes of the sides.
    void CollectStrokes(std::set<GR_VectorStroke*>& strokes) const;
    void CollectOwnStrokes(std::set<GR_VectorStroke*>& strokes) const { CollectStrokes(strokes); }
    // Also those of the outer contours of the components nested directly inside.
    void CollectStrokesWithNested(std::set<GR_VectorStroke*>& strokes) const;

    // Creation order within the layer's rebuild: the contour's identity in ordered sets.
    [[nodiscard]] std::int64_t GetSerial() const noexcept { return m_serial; }
    void SetSerial(std::int64_t serial) noexcept { m_serial = serial; }

private:
    GR_BoundingBox m_box;
    GR_BoundingBox m_knotBox;
    GR_StrokeSide m_firstSide;
    GR_Component* m_component = nullptr;
    std::vector<GR_Component*> m_nested;
    std::int64_t m_serial = 0;
};

template <class F>
void GR_Contour::ForEachSide(F&& f) const {
    // A contour passes each stroke side once: no walk is longer than this bound allows.
    constexpr std::int64_t kMaxSides = std::int64_t{1} << 40;
    GR_StrokeSide s = m_firstSide;
    for (std::int64_t n = 0; !s.IsClear() && n < kMaxSides; ++n) {
        f(s);
        s = s.GetNext().GetOpposite();
        if (s == m_firstSide) return;
    }
}
