#pragma once
#include "render/software/SR_ScanlineTable.h"
#include "render/software/SR_ShadedObject.h"

#include <algorithm>
#include <memory>
#include <memory_resource>
#include <optional>
#include <vector>

class SR_CoverageSpans;
class SR_RowMask;
class SR_ScanlineContext;

// A filled polygon of closed contours in device pixels. Contours keep the inside on their left
// with x right and y up (holes the other way round); contours that run the other way
// throughout are drawn with `reversed` set. Prepare lists the edges by their first row; a row
// pass builds its scanline row from the edges reaching it, so rows never reached cost nothing
// and no table of rows is written and read back. Its points and working lists come from the
// memory resource it is given, which must outlive it (by default the heap).
class alignas(64) SR_Polygon : public SR_ShadedObject {
public:
    struct Point {
        float x = 0.0f;
        float y = 0.0f;
        bool operator==(const Point&) const = default;
    };

    SR_Polygon(bool reversed, std::unique_ptr<SR_Shader> shader,
               std::pmr::memory_resource* memory = std::pmr::get_default_resource());

    void BeginContour();
    // A contour with room for `points` points, for a caller that knows how many it adds.
    void BeginContour(std::size_t points);
    void AddPoint(float x, float y);
    // Drops a repeated first point at the end; drops a contour of fewer than three points.
    void EndContour();

    [[nodiscard]] bool Prepare(std::int32_t height, std::int32_t width, const SR_RenderOptions& options) override;
    void ReleasePrepared() override;

    // The context's row must lie in [minRow, maxRow] of a prepared polygon.
    void RenderRow(SR_ScanlineContext& context);
    // The last row r from `row` on such that the prepared polygon paints each row row .. r
    // exactly as row - 1: rows outside its rows, or rows inside with its shader the same on
    // every row and every edge reaching them vertical, crossing the top of row - 1 and going
    // on through r, and no edge joining; row - 1 when row is not alike. Brings the active
    // edges to the row above.
    [[nodiscard]] std::int32_t GetLastRowSameAsAbove(std::int32_t row);
    // Unites this polygon's coverage of the target's row into the target.
    void RenderRowCoverage(SR_ScanlineContext& context, SR_RowMask& target);

    using Contours = std::pmr::vector<std::pmr::vector<Point>>;
    [[nodiscard]] const Contours& GetContours() const noexcept { return m_contours; }
    // Every row of a prepared polygon, built when first asked for (for inspection: the row
    // passes build their rows as they go); nullptr when not prepared.
    [[nodiscard]] const SR_ScanlineTable* GetTable() const;
    [[nodiscard]] std::size_t GetEdgeRecordCount() const noexcept { return m_edges.size(); }
    // Nullptr outside the table.
    [[nodiscard]] const SR_ScanlineRow* GetScanlineRow(std::int32_t row) const;

private:
    // One edge's share of the rows: sloped edges cross rows first .. last and pass their bands,
    // vertical ones cross them at x, a horizontal one passes the band of its one row.
    struct EdgeRows {
        enum Kind : std::int32_t { kSloped, kVertical, kHorizontal };
        std::int32_t first = 0;
        std::int32_t last = -1;
        Kind kind = kSloped;
        float yLo = 0.0f;
        float xMin = 0.0f;
        float xMax = 0.0f;
        float slope = 0.0f;
        float intercept = 0.0f;
        float across = 0.0f;  // the run across one row, 1 / slope
        float reachLo = 0.0f;  // the x its crossings and spans reach in any row, rounding allowed for
        float reachHi = 0.0f;
        const SR_EdgeRecord* record = nullptr;  // spans point to it; nullptr without spans
    };
    // The leftmost and rightmost x a row's crossings and spans reach (lo > hi when none).
    struct RowExtent {
        float lo;
        float hi;
    };

    void AddEdge(Point s, Point e, std::int32_t first, std::int32_t last, std::int32_t width, bool edgeSpans);
    // Starts the row passes over the sorted edges; true.
    bool FinishPrepare();
    // Row `row` from the edges listed (those reaching it), and its reach.
    void BuildRow(std::int32_t row, const EdgeRows* edges, std::size_t count, SR_ScanlineRow& out, RowExtent& reach) const;
    // Brings the active edges to `row`; false when the row lies outside the polygon's rows.
    bool AdvanceTo(std::int32_t row);
    // AdvanceTo where edges leave or join, or the row is not the next one down.
    bool MoveActiveEdges(std::int32_t row);
    // Row `row` from the active edges, which follow the row passes down; nullptr when the row
    // lies outside the polygon's rows. The reach goes to m_rowReach.
    const SR_ScanlineRow* CurrentRow(std::int32_t row);
    void FillObjectMask(SR_ScanlineContext& context, std::int32_t row);
    static void PaintMask(SR_ScanlineContext& context, SR_RowMask& mask, SR_Shader& shader);
    static void PaintSpans(SR_ScanlineContext& context, SR_CoverageSpans& spans, SR_Shader& shader);
    // Whether every pixel of reach, widened by margin pixels either side, is already fully covered.
    [[nodiscard]] static bool IsHiddenInRow(const SR_ScanlineContext& context, RowExtent reach, std::int32_t margin);
    // The pixels first .. last that IsHiddenInRow checks in a row `width` wide (first > last
    // for an empty reach: always hidden).
    static void ReachPixels(std::int32_t width, RowExtent reach, std::int32_t margin, std::int32_t& first, std::int32_t& last);

    // What every row pass reads first, in one cache line with the object's rows: most passes
    // end there, the polygon's row hidden behind what is already painted.
    // The edges reaching m_activeRow (m_active, below) all reach m_activeEnd too; the next edge
    // of m_edgeRows to join them is m_nextEdge, whose first row is m_nextEdgeFirst.
    std::int32_t m_activeRow = 0;
    std::int32_t m_activeEnd = 0;
    std::int32_t m_lastRow = -1;
    std::int32_t m_nextEdgeFirst = 0;
    // m_activeReach's pixels (ReachPixels with one pixel of margin) in a row m_activePixelsWidth
    // wide; every polygon row asks, the reach changes only where edges leave or join
    std::int32_t m_activeFirst = 0;
    std::int32_t m_activeLast = -1;
    std::int32_t m_activePixelsWidth = -1;
    std::uint32_t m_nextEdge = 0;
    // the row m_row holds, when m_rowBuilt
    std::int32_t m_builtRow = 0;
    bool m_activeValid = false;
    bool m_prepared = false;
    bool m_rowBuilt = false;
    bool m_edgeSpans = false;
    std::int32_t m_firstRow = 0;
    float m_width = 0.0f;
    // By first row; Prepare reserves one record per contour point in m_edges (an edge adds at
    // most one), so the records never move while the list is built.
    std::pmr::vector<EdgeRows> m_edgeRows;
    // Scratch of the sort by first row, kept for the next Prepare.
    std::pmr::vector<EdgeRows> m_sortedEdgeRows;
    std::pmr::vector<std::uint32_t> m_rowStarts;
    std::pmr::vector<SR_EdgeRecord> m_edges;
    // The edges reaching m_activeRow, copied side by side in the order of m_edgeRows (a row
    // reads them all), and the x any of them reaches in any row.
    std::pmr::vector<EdgeRows> m_active;
    RowExtent m_activeReach{0.0f, -1.0f};
    // two whole cache lines, which a row pass writes
    alignas(64) SR_ScanlineRow m_row;
    RowExtent m_rowReach{0.0f, -1.0f};
    mutable std::optional<SR_ScanlineTable> m_table;
    Contours m_contours;
    bool m_reversed = false;
};
