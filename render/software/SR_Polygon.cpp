// Scanline tables of filled polygons.
//
// For every pixel row r a polygon lists the x where its edges cross the sample line y = r
// (an edge crosses row r when its smaller y is below r and its larger y is at least r, so a
// vertex on the line counts once) and, when exact edges are asked for, the stretches of the
// band r <= y < r + 1 that each edge passes through. Only rows inside the target are built.
#include "render/software/SR_Polygon.h"

#include "render/software/SR_PolygonCoverage.h"
#include "render/software/SR_ScanlineContext.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Horizontal and sloped spans narrower than this add nothing measurable on a 16-sample grid.
constexpr float kMinSpanExtent = 0.01f;

// Points a contour has room for at first: a stroke segment's outline with its round joins.
constexpr std::size_t kPolygonContourReserve = 16;

// Rows mostly hold two crossings, arriving in any order: appended, then moved down past the
// larger ones (equal crossings keep their order of arrival, as an insertion at the lower bound does).
template <class Crossings>
inline void InsertCrossing(Crossings& crossings, float x) {
    crossings.push_back(x);
    float* const d = crossings.data();
    std::size_t k = crossings.size() - 1;
    for (; k > 0 && d[k - 1] >= x; --k) d[k] = d[k - 1];
    d[k] = x;
}
// Row tables of polygons released on this thread, kept for the next polygons prepared here:
// frames build and drop hundreds of tables, and reusing their rows (with any heap blocks the
// rows grew) costs less than allocating and freeing them. Holds at most kStoredRows rows.
class RowStore {
public:
    // Rows already there keep their storage and are cleared; the others are made.
    std::vector<SR_ScanlineRow> Take(std::size_t count) {
        std::vector<SR_ScanlineRow> rows;
        if (!m_tables.empty()) {
            // the smallest table that is large enough, else the largest
            std::size_t best = 0;
            for (std::size_t k = 1; k < m_tables.size(); ++k) {
                const std::size_t size = m_tables[k].size();
                const std::size_t bestSize = m_tables[best].size();
                if (bestSize < count ? size > bestSize : size >= count && size < bestSize) best = k;
            }
            rows = std::move(m_tables[best]);
            if (best + 1 != m_tables.size()) m_tables[best] = std::move(m_tables.back());
            m_tables.pop_back();
            m_rows -= rows.size();
        }
        const std::size_t kept = std::min(rows.size(), count);
        for (std::size_t i = 0; i < kept; ++i) {
            rows[i].crossings.clear();
            rows[i].spans.clear();
        }
        rows.resize(count);
        return rows;
    }
    void Give(std::vector<SR_ScanlineRow>&& rows) {
        if (rows.empty() || m_rows + rows.size() > kStoredRows) return;
        m_rows += rows.size();
        m_tables.push_back(std::move(rows));
    }

private:
    // about 15 MB of rows: a full-height table for every polygon of a busy frame's row pass
    static constexpr std::size_t kStoredRows = std::size_t{1} << 17;

    std::vector<std::vector<SR_ScanlineRow>> m_tables;
    std::size_t m_rows = 0;
};

RowStore& ThreadRowStore() {
    thread_local RowStore store;
    return store;
}

}  // namespace

SR_Polygon::SR_Polygon(bool reversed, std::unique_ptr<SR_Shader> shader)
    : SR_ShadedObject(std::move(shader)), m_reversed(reversed) {}

void SR_Polygon::BeginContour() { m_contours.emplace_back().reserve(kPolygonContourReserve); }

void SR_Polygon::AddPoint(float x, float y) {
    if (m_contours.empty()) m_contours.emplace_back();
    WidenRows(static_cast<std::int32_t>(std::floor(y)));
    m_contours.back().push_back({x, y});
}

void SR_Polygon::EndContour() {
    if (m_contours.empty()) return;
    auto& c = m_contours.back();
    if (c.size() >= 3) {
        if (c.front() == c.back()) {
            if (c.size() >= 4) c.pop_back();
            else m_contours.pop_back();
        }
    } else {
        m_contours.pop_back();
    }
}

const SR_ScanlineRow* SR_Polygon::GetScanlineRow(std::int32_t row) const noexcept {
    if (!m_table) return nullptr;
    const std::int64_t index = std::int64_t(row) - m_table->firstRow;
    if (index < 0 || index >= static_cast<std::int64_t>(m_table->rows.size())) return nullptr;
    return &m_table->rows[static_cast<std::size_t>(index)];
}

bool SR_Polygon::Prepare(std::int32_t height, std::int32_t width, const SR_RenderOptions& options) {
    if (m_minRow > m_maxRow) return false;
    if (m_minRow >= height || std::int64_t(m_maxRow) + 1 < 0) return false;
    const std::int32_t first = std::max(m_minRow, 0);
    const std::int32_t last = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t(m_maxRow) + 1, height) - 1);
    if (last < first) return false;
    if (m_table) ThreadRowStore().Give(std::move(m_table->rows));
    m_table.emplace();
    std::size_t points = 0;
    for (const auto& contour : m_contours) points += contour.size();
    m_edges.clear();
    m_edges.reserve(points);
    m_table->firstRow = first;
    m_table->rows = ThreadRowStore().Take(static_cast<std::size_t>(last - first + 1));
    m_extents.assign(m_table->rows.size(), {std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()});
    const bool spans = options.edgeSpans != 0;
    for (const auto& contour : m_contours) {
        const std::size_t n = contour.size();
        for (std::size_t k = 0; k < n; ++k) {
            Point s = contour[k];
            Point e = contour[(k + 1) % n];
            if (m_reversed) std::swap(s, e);
            AddEdge(s, e, first, last, width, spans);
        }
    }
    return true;
}

void SR_Polygon::AddEdge(Point s, Point e, std::int32_t first, std::int32_t last, std::int32_t width, bool edgeSpans) {
    const float yLo = std::min(s.y, e.y);
    const float yHi = std::max(s.y, e.y);
    const auto rowCount = static_cast<std::int32_t>(m_table->rows.size());
    if (yLo >= static_cast<float>(first + rowCount) || yHi < 0.0f) return;
    const std::int32_t iStart = yLo < 0.0f ? 0 : static_cast<std::int32_t>(yLo);
    const std::int32_t iEnd = std::min(static_cast<std::int32_t>(yHi), last);
    auto rowAt = [&](std::int32_t i) -> SR_ScanlineRow* {
        if (i < first || i > last) return nullptr;
        return &m_table->rows[static_cast<std::size_t>(i - first)];
    };
    const float direction = e.x > s.x ? 1.0f : -1.0f;
    if (s.y == e.y) {
        if (!edgeSpans) return;
        const float xMin = std::min(s.x, e.x);
        const float xMax = std::max(s.x, e.x);
        if (static_cast<float>(width) >= xMin && xMax >= 0.0f && xMax - xMin > kMinSpanExtent) {
            if (SR_ScanlineRow* row = rowAt(iStart)) {
                m_edges.push_back({direction, 0.0f, s.y});
                row->spans.push_back({xMin, xMax, &m_edges.back()});
                Reach(iStart - first, xMin, xMax);
            }
        }
        return;
    }
    if (s.x == e.x) {
        for (std::int32_t i = iStart; i <= iEnd; ++i) {
            if (yLo < static_cast<float>(i)) {
                if (SR_ScanlineRow* row = rowAt(i)) {
                    InsertCrossing(row->crossings, s.x);
                    Reach(i - first, s.x, s.x);
                }
            }
        }
        return;
    }
    const float slope = (e.y - s.y) / (e.x - s.x);
    const Point& top = e.y > s.y ? e : s;
    const float intercept = top.y - slope * top.x;
    m_edges.push_back({direction, slope, intercept});
    const SR_EdgeRecord* record = &m_edges.back();
    bool used = false;
    const float xMin = std::min(s.x, e.x);
    const float xMax = std::max(s.x, e.x);
    // the run across one row, worked out once rather than in every row
    const float across = 1.0f / slope;
    const float right = static_cast<float>(width);
    SR_ScanlineRow* const rows = m_table->rows.data();
    for (std::int32_t i = std::max(iStart, first); i <= iEnd; ++i) {
        SR_ScanlineRow& row = rows[i - first];
        const auto y = static_cast<float>(i);
        const float xi = (y - intercept) / slope;
        if (yLo < y) {
            InsertCrossing(row.crossings, xi);
            Reach(i - first, xi, xi);
        }
        if (!edgeSpans) continue;
        const float other = xi + across;
        const float lo = std::min(xi, other);
        const float hi = std::max(xi, other);
        if (!(lo <= right && hi > 0.0f && hi != lo)) continue;
        const float x0 = std::max(lo, xMin);
        const float x1 = std::min(hi, xMax);
        if (x1 - x0 > kMinSpanExtent) {
            row.spans.push_back({x0, x1, record});
            Reach(i - first, x0, x1);
            used = true;
        }
    }
    if (!used) m_edges.pop_back();
}

void SR_Polygon::ReleasePrepared() {
    if (m_table) ThreadRowStore().Give(std::move(m_table->rows));
    m_table.reset();
    m_extents.clear();
}

void SR_Polygon::FillObjectMask(SR_ScanlineContext& context, std::int32_t row) {
    SR_RowMask& mask = context.GetObjectMask();
    mask.Reset(row);
    const SR_ScanlineRow* scan = GetScanlineRow(row);
    if (!scan) return;
    SR_CoverageSpans& spans = context.GetCoverageSpans();
    SR_PolygonCoverage::Cover(*scan, row, context, spans);
    SR_PolygonCoverage::WriteMask(spans, mask, context);
    if (context.HasStencils()) {
        for (std::int32_t i = mask.GetLow(); i <= mask.GetHigh(); ++i) context.ApplyStencils(i, mask.Cell(i));
    }
    if (!context.IsAntialiased()) mask.Threshold(0.5f);
}

bool SR_Polygon::IsHiddenInRow(const SR_ScanlineContext& context, std::int32_t row) const {
    if (!m_table) return true;
    const std::int64_t index = std::int64_t(row) - m_table->firstRow;
    if (index < 0 || index >= static_cast<std::int64_t>(m_extents.size())) return true;
    // a cache line holds eight rows' reach: the line after next is fetched ahead
    if (index + 16 < static_cast<std::int64_t>(m_extents.size())) __builtin_prefetch(&m_extents[static_cast<std::size_t>(index + 16)]);
    const auto [lo, hi] = m_extents[static_cast<std::size_t>(index)];
    if (lo > hi) return true;
    // a pixel's cell reaches from its left edge: one pixel of margin on either side
    const float width = static_cast<float>(context.GetWidth());
    const auto first = static_cast<std::int32_t>(std::floor(std::clamp(lo, -1.0f, width))) - 1;
    const auto last = static_cast<std::int32_t>(std::floor(std::clamp(hi, -1.0f, width))) + 1;
    return context.IsSpanFull(first, last);
}

void SR_Polygon::RenderRow(SR_ScanlineContext& context) {
    const std::int32_t row = context.GetRow();
    // rows are painted top to bottom: the next one's record is fetched while the other objects
    // of this row are painted
    if (const SR_ScanlineRow* next = GetScanlineRow(row + 1)) {
        __builtin_prefetch(next);
        __builtin_prefetch(reinterpret_cast<const char*>(next) + 64);
    }
    // front to back: what lies wholly behind covered pixels costs no coverage
    if (IsHiddenInRow(context, row)) return;
    SR_Shader* shader = GetShader();
    if (context.HasStencils() || !context.IsAntialiased()) {
        FillObjectMask(context, row);
        SR_RowMask& mask = context.GetObjectMask();
        if (!shader || mask.GetLow() > mask.GetHigh()) return;
        PaintMask(context, mask, *shader);
        return;
    }
    const SR_ScanlineRow* scan = GetScanlineRow(row);
    if (!scan || !shader) return;
    SR_CoverageSpans& spans = context.GetCoverageSpans();
    SR_PolygonCoverage::Cover(*scan, row, context, spans);
    if (spans.IsEmpty()) return;
    PaintSpans(context, spans, *shader);
}

void SR_Polygon::PaintMask(SR_ScanlineContext& context, SR_RowMask& mask, SR_Shader& shader) {
    SR_Color color;
    if (shader.IsConstant()) {
        shader.Begin();
        shader.Shade(0.0, 0.0, color);
        shader.End();
        const bool opaque = color.alpha >= 1.0f;
        for (std::int32_t i = mask.GetLow(); i <= mask.GetHigh(); ++i) {
            SR_CoverageCell& cell = mask.Cell(i);
            if (cell.state == SR_CoverageCell::kEmpty || context.IsPixelFull(i)) continue;
            if (opaque) context.CompositeOpaque(i, cell, color);
            else context.CompositeTranslucent(i, cell, color);
        }
        return;
    }
    const bool translucent = shader.IsTranslucent();
    const auto row = static_cast<double>(context.GetRow());
    shader.Begin();
    for (std::int32_t i = mask.GetLow(); i <= mask.GetHigh(); ++i) {
        SR_CoverageCell& cell = mask.Cell(i);
        if (cell.state == SR_CoverageCell::kEmpty || context.IsPixelFull(i)) continue;
        shader.Shade(static_cast<double>(i), row, color);
        if (translucent) context.CompositeTranslucent(i, cell, color);
        else context.CompositeOpaque(i, cell, color);
    }
    shader.End();
}

void SR_Polygon::PaintSpans(SR_ScanlineContext& context, SR_CoverageSpans& spans, SR_Shader& shader) {
    SR_Color color;
    const bool constant = shader.IsConstant();
    if (constant) {
        shader.Begin();
        shader.Shade(0.0, 0.0, color);
        shader.End();
    }
    const bool translucent = constant ? color.alpha < 1.0f : shader.IsTranslucent();
    if (constant && !translucent) {
        for (const SR_CoverageSpans::Piece& piece : spans.GetPieces()) {
            if (piece.cell < 0) context.CompositeOpaqueRun(piece.lo, piece.hi, color);
            else if (!context.IsPixelFull(piece.lo)) context.CompositeOpaque(piece.lo, spans.Cell(piece.cell), color);
        }
        return;
    }
    const auto row = static_cast<double>(context.GetRow());
    if (!constant) shader.Begin();
    SR_CoverageCell full;
    for (const SR_CoverageSpans::Piece& piece : spans.GetPieces()) {
        for (std::int32_t i = piece.lo; i <= piece.hi; ++i) {
            if (context.IsPixelFull(i)) continue;
            SR_CoverageCell* cell = &full;
            if (piece.cell >= 0) cell = &spans.Cell(piece.cell);
            else full.SetFull();
            if (!constant) shader.Shade(static_cast<double>(i), row, color);
            if (translucent) context.CompositeTranslucent(i, *cell, color);
            else context.CompositeOpaque(i, *cell, color);
        }
    }
    if (!constant) shader.End();
}

void SR_Polygon::RenderRowCoverage(SR_ScanlineContext& context, SR_RowMask& target) {
    FillObjectMask(context, target.GetRow());
    target.UnionFrom(context.GetObjectMask());
}
