#pragma once
#include "render/software/SR_Polygon.h"
#include "render/software/SR_ShadedObject.h"

#include <memory>
#include <memory_resource>
#include <optional>
#include <vector>

// Steps round an arc of radius r in n equal angles of pi / (n + 1), n = trunc(r); a radius
// below 1 gets one quarter turn.
struct SR_ArcStepper {
    explicit SR_ArcStepper(float radius);

    // Appends the points centre + v for v rotated counter-clockwise from a towards b, ends
    // excluded, while v stays closer to a than b is.
    void AddArc(SR_Polygon& polygon, SR_Polygon::Point centre, SR_Polygon::Point a, SR_Polygon::Point b) const;

    float radius = 0.0f;
    std::int32_t steps = 1;
    float cosine = 0.0f;
    float sine = 1.0f;
};

// A stroked line of a given half width in device pixels, drawn as the union of one polygon per
// visible segment with round caps and joins. Painted with the colour of the group that holds it.
// The segments' polygons and their lists lie in one arena of the line's, made by Prepare and
// dropped with what it prepared: nothing of one render is left for the next.
class SR_PolyLine : public SR_ShadedObject {
public:
    SR_PolyLine(float halfWidth, std::unique_ptr<SR_Shader> shader);
    ~SR_PolyLine() override;

    // Room for `count` points in all.
    void ReservePoints(std::size_t count);
    void AddPoint(SR_Polygon::Point point);

    [[nodiscard]] bool Prepare(std::int32_t height, std::int32_t width, const SR_RenderOptions& options) override;
    void ReleasePrepared() override;

    void RenderRowCoverage(SR_ScanlineContext& context, SR_RowMask& target);

    [[nodiscard]] float GetHalfWidth() const noexcept { return m_halfWidth; }
    // The prepared segments' polygons, which stay valid until the next Prepare or ReleasePrepared.
    [[nodiscard]] const std::vector<SR_Polygon*>& GetPolygons() const noexcept { return m_polygons; }

private:
    struct PolygonRows {
        std::int32_t minRow;
        std::int32_t maxRow;
    };

    [[nodiscard]] bool IsSegmentVisible(SR_Polygon::Point p, SR_Polygon::Point q, float height, float width) const;

    std::vector<SR_Polygon::Point> m_points;
    float m_halfWidth = 0.0f;
    // The segments' polygons, made in m_arena, which they draw their lists from, by the last
    // Prepare; those prepared are in m_polygons. ReleasePrepared destroys them, then the arena.
    std::optional<std::pmr::monotonic_buffer_resource> m_arena;
    std::vector<SR_Polygon*> m_segments;
    std::vector<SR_Polygon*> m_polygons;
    // The rows of each of m_polygons, side by side: every row of the line asks each polygon
    // whether it reaches the row, and most do not.
    std::vector<PolygonRows> m_polygonRows;
};
