#pragma once
#include "render/software/SR_ScanlineTable.h"
#include "render/software/SR_ShadedObject.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

class SR_CoverageSpans;
class SR_RowMask;
class SR_ScanlineContext;

// A filled polygon of closed contours in device pixels. Contours keep the inside on their left
// with x right and y up (holes the other way round); contours that run the other way
// throughout are drawn with `reversed` set. Prepare builds the scanline table the row passes read.
class SR_Polygon : public SR_ShadedObject {
public:
    struct Point {
        float x = 0.0f;
        float y = 0.0f;
        bool operator==(const Point&) const = default;
    };

    SR_Polygon(bool reversed, std::unique_ptr<SR_Shader> shader);

    void BeginContour();
    void AddPoint(float x, float y);
    // Drops a repeated first point at the end; drops a contour of fewer than three points.
    void EndContour();

    [[nodiscard]] bool Prepare(std::int32_t height, std::int32_t width, const SR_RenderOptions& options) override;
    void ReleasePrepared() override;

    // The context's row must lie in [minRow, maxRow] of a prepared polygon.
    void RenderRow(SR_ScanlineContext& context);
    // Unites this polygon's coverage of the target's row into the target.
    void RenderRowCoverage(SR_ScanlineContext& context, SR_RowMask& target);

    [[nodiscard]] const std::vector<std::vector<Point>>& GetContours() const noexcept { return m_contours; }
    [[nodiscard]] const SR_ScanlineTable* GetTable() const noexcept { return m_table ? &*m_table : nullptr; }
    [[nodiscard]] std::size_t GetEdgeRecordCount() const noexcept { return m_edges.size(); }
    // Nullptr outside the table.
    [[nodiscard]] const SR_ScanlineRow* GetScanlineRow(std::int32_t row) const noexcept;

private:
    void AddEdge(Point s, Point e, std::int32_t first, std::int32_t last, std::int32_t width, bool edgeSpans);
    // Widens the reach of table row `index` by lo..hi.
    void Reach(std::int32_t index, float lo, float hi) noexcept {
        RowExtent& extent = m_extents[static_cast<std::size_t>(index)];
        extent.lo = std::min(extent.lo, lo);
        extent.hi = std::max(extent.hi, hi);
    }
    void FillObjectMask(SR_ScanlineContext& context, std::int32_t row);
    static void PaintMask(SR_ScanlineContext& context, SR_RowMask& mask, SR_Shader& shader);
    static void PaintSpans(SR_ScanlineContext& context, SR_CoverageSpans& spans, SR_Shader& shader);
    // Whether every pixel the row's edges and crossings reach is already fully covered.
    [[nodiscard]] bool IsHiddenInRow(const SR_ScanlineContext& context, std::int32_t row) const;

    std::optional<SR_ScanlineTable> m_table;
    // Per table row, the leftmost and rightmost x its crossings and spans reach (lo > hi when
    // none): the test whether a row is hidden reads these densely packed instead of the rows.
    struct RowExtent {
        float lo;
        float hi;
    };
    std::vector<RowExtent> m_extents;
    // Spans point into it: Prepare reserves one record per contour point (an edge adds at
    // most one), so it never moves while the table is built.
    std::vector<SR_EdgeRecord> m_edges;
    std::vector<std::vector<Point>> m_contours;
    bool m_reversed = false;
};
