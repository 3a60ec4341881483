// Scanline tables of filled polygons.
//
// For every pixel row r a polygon lists the x where its edges cross the sample line y = r
// (an edge crosses row r when its smaller y is below r and its larger y is at least r, so a
// vertex on the line counts once) and, when exact edges are asked for, the stretches of the
// band r <= y < r + 1 that each edge passes through. Only rows inside the target are built.
// Prepare turns each edge into its rows' terms (line, run across a row, first and last row)
// listed by first row; a row pass keeps the edges reaching its row and builds the row from them,
// computing the same crossings and spans a whole table would hold.
#include "render/software/SR_Polygon.h"

#include "render/software/SR_ConstantShader.h"
#include "render/software/SR_PolygonCoverage.h"
#include "render/software/SR_ScanlineContext.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

namespace {
// Horizontal and sloped spans narrower than this add nothing measurable on a 16-sample grid.
constexpr float kMinSpanExtent = 0.01f;

// Rows per edge up to which Prepare counts edges per row rather than sorting them.
constexpr std::size_t kRowsPerEdgeForCounting = 4;

// Rounding bound of the crossings' arithmetic: a few units in the last place of a float, with
// room for the rounding of the bound itself.
constexpr float kCrossingRounding = 8.0f * std::numeric_limits<float>::epsilon();

// Points a contour has room for at first: a stroke segment's outline with its round joins.
constexpr std::size_t kPolygonContourReserve = 16;

// Edges up to which Prepare orders its edges by first row in place, by insertion, rather than
// counting them into scratch lists: a stroke segment's outline, whose lists would be made for it
// alone. Both keep edges of one row in their order, so the rows come out the same.
constexpr std::size_t kFewEdgesForInsertion = 32;

// Room for the active edges made at once: all of a stroke segment's, a few rows' worth of a
// large outline's.
constexpr std::size_t kActiveEdgesReserve = 64;

// A constant shader's colour, or false for a shader that is not constant. The plain constant
// shader is read straight: every painted row asks, and its virtual calls cost more than the rest.
bool ConstantColor(SR_Shader& shader, SR_Color& color) {
    if (typeid(shader) == typeid(SR_ConstantShader)) {
        color = static_cast<const SR_ConstantShader&>(shader).GetColor();
        return true;
    }
    if (!shader.IsConstant()) return false;
    shader.Begin();
    shader.Shade(0.0, 0.0, color);
    shader.End();
    return true;
}

// Rows mostly hold two crossings, arriving in any order: appended to the n in d, then moved down
// past the larger ones (equal crossings keep their order of arrival, as an insertion at the
// lower bound does).
inline void InsertCrossing(float* d, std::size_t& n, float x) {
    std::size_t k = n++;
    for (; k > 0 && d[k - 1] >= x; --k) d[k] = d[k - 1];
    d[k] = x;
}
}  // namespace

SR_Polygon::SR_Polygon(bool reversed, std::unique_ptr<SR_Shader> shader, std::pmr::memory_resource* memory)
    : SR_ShadedObject(std::move(shader)), m_edgeRows(memory), m_sortedEdgeRows(memory), m_rowStarts(memory),
      m_edges(memory), m_active(memory), m_contours(memory), m_reversed(reversed) {}

void SR_Polygon::BeginContour() { BeginContour(kPolygonContourReserve); }

void SR_Polygon::BeginContour(std::size_t points) { m_contours.emplace_back().reserve(points); }

void SR_Polygon::AddPoint(float x, float y) {
    if (m_contours.empty()) m_contours.emplace_back();
    WidenRowsAt(y);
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

const SR_ScanlineTable* SR_Polygon::GetTable() const {
    if (!m_prepared) return nullptr;
    if (!m_table) {
        SR_ScanlineTable table;
        table.firstRow = m_firstRow;
        table.rows.resize(static_cast<std::size_t>(m_lastRow - m_firstRow + 1));
        std::vector<EdgeRows> reaching;
        for (std::int32_t r = m_firstRow; r <= m_lastRow; ++r) {
            reaching.clear();
            for (const EdgeRows& edge : m_edgeRows) {
                if (edge.first <= r && r <= edge.last) reaching.push_back(edge);
            }
            RowExtent reach{};
            BuildRow(r, reaching.data(), reaching.size(), table.rows[static_cast<std::size_t>(r - m_firstRow)], reach);
        }
        m_table = std::move(table);
    }
    return &*m_table;
}

const SR_ScanlineRow* SR_Polygon::GetScanlineRow(std::int32_t row) const {
    const SR_ScanlineTable* table = GetTable();
    if (!table) return nullptr;
    const std::int64_t index = std::int64_t(row) - table->firstRow;
    if (index < 0 || index >= static_cast<std::int64_t>(table->rows.size())) return nullptr;
    return &table->rows[static_cast<std::size_t>(index)];
}

bool SR_Polygon::Prepare(std::int32_t height, std::int32_t width, const SR_RenderOptions& options) {
    ReleasePrepared();
    if (m_minRow > m_maxRow) return false;
    if (m_minRow >= height || std::int64_t(m_maxRow) + 1 < 0) return false;
    const std::int32_t first = std::max(m_minRow, 0);
    const std::int32_t last = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t(m_maxRow) + 1, height) - 1);
    if (last < first) return false;
    std::size_t points = 0;
    for (const auto& contour : m_contours) points += contour.size();
    m_edges.clear();
    m_edges.reserve(points);
    m_edgeRows.clear();
    m_edgeRows.reserve(points);
    m_firstRow = first;
    m_lastRow = last;
    m_width = static_cast<float>(width);
    m_edgeSpans = options.edgeSpans != 0;
    for (const auto& contour : m_contours) {
        const std::size_t n = contour.size();
        for (std::size_t k = 0; k < n; ++k) {
            Point s = contour[k];
            Point e = contour[(k + 1) % n];
            if (m_reversed) std::swap(s, e);
            AddEdge(s, e, first, last, width, m_edgeSpans);
        }
    }
    // By first row, edges of one row in any order. Outlines of many short edges are counted per
    // row and placed; tall ones of few edges are sorted.
    const auto rowCount = static_cast<std::size_t>(last - first + 1);
    if (rowCount > kRowsPerEdgeForCounting * m_edgeRows.size()) {
        std::sort(m_edgeRows.begin(), m_edgeRows.end(), [](const EdgeRows& a, const EdgeRows& b) { return a.first < b.first; });
        return FinishPrepare();
    }
    if (m_edgeRows.size() <= kFewEdgesForInsertion) {
        for (std::size_t i = 1; i < m_edgeRows.size(); ++i) {
            const EdgeRows edge = m_edgeRows[i];
            std::size_t k = i;
            for (; k > 0 && m_edgeRows[k - 1].first > edge.first; --k) m_edgeRows[k] = m_edgeRows[k - 1];
            m_edgeRows[k] = edge;
        }
        return FinishPrepare();
    }
    m_rowStarts.assign(rowCount + 1, 0);
    for (const EdgeRows& edge : m_edgeRows) ++m_rowStarts[static_cast<std::size_t>(edge.first - first) + 1];
    for (std::size_t r = 1; r <= rowCount; ++r) m_rowStarts[r] += m_rowStarts[r - 1];
    m_sortedEdgeRows.resize(m_edgeRows.size());
    for (const EdgeRows& edge : m_edgeRows) m_sortedEdgeRows[m_rowStarts[static_cast<std::size_t>(edge.first - first)]++] = edge;
    std::swap(m_edgeRows, m_sortedEdgeRows);
    return FinishPrepare();
}

bool SR_Polygon::FinishPrepare() {
    m_active.clear();
    m_active.reserve(std::min(m_edgeRows.size(), kActiveEdgesReserve));
    m_activeValid = false;
    m_rowBuilt = false;
    m_prepared = true;
    return true;
}

void SR_Polygon::AddEdge(Point s, Point e, std::int32_t first, std::int32_t last, std::int32_t width, bool edgeSpans) {
    const float yLo = std::min(s.y, e.y);
    const float yHi = std::max(s.y, e.y);
    const std::int32_t rowCount = last - first + 1;
    if (yLo >= static_cast<float>(first + rowCount) || yHi < 0.0f) return;
    const std::int32_t iStart = std::max(yLo < 0.0f ? 0 : static_cast<std::int32_t>(yLo), first);
    // yHi may lie beyond the int range, where only the last row matters
    const std::int32_t iEnd = yHi >= static_cast<float>(last) ? last : static_cast<std::int32_t>(yHi);
    const float direction = e.x > s.x ? 1.0f : -1.0f;
    EdgeRows rows;
    rows.yLo = yLo;
    rows.xMin = std::min(s.x, e.x);
    rows.xMax = std::max(s.x, e.x);
    rows.reachLo = rows.xMin;
    rows.reachHi = rows.xMax;
    if (s.y == e.y) {
        if (!edgeSpans) return;
        // a horizontal edge passes the band of the row it lies in, when that row is in the target
        const auto row = yLo < 0.0f ? 0 : static_cast<std::int32_t>(yLo);
        if (row < first || row > last) return;
        if (!(static_cast<float>(width) >= rows.xMin && rows.xMax >= 0.0f && rows.xMax - rows.xMin > kMinSpanExtent)) return;
        m_edges.push_back({direction, 0.0f, s.y});
        rows.kind = EdgeRows::kHorizontal;
        rows.first = row;
        rows.last = row;
        rows.record = &m_edges.back();
        m_edgeRows.push_back(rows);
        return;
    }
    if (iStart > iEnd) return;
    rows.first = iStart;
    rows.last = iEnd;
    if (s.x == e.x) {
        rows.kind = EdgeRows::kVertical;
        m_edgeRows.push_back(rows);
        return;
    }
    const float slope = (e.y - s.y) / (e.x - s.x);
    const Point& top = e.y > s.y ? e : s;
    rows.kind = EdgeRows::kSloped;
    rows.slope = slope;
    rows.intercept = top.y - slope * top.x;
    rows.across = 1.0f / slope;
    // A crossing lies on the edge but for the rounding of the line's terms and of its own
    // arithmetic, which a flat edge magnifies: the reach allows for that.
    const float heights = std::abs(top.y) + 2.0f * std::abs(slope * top.x) + (yHi - yLo) + 2.0f * std::abs(rows.intercept) +
                          2.0f * (std::max(std::abs(yLo), std::abs(yHi)) + 1.0f);
    const float slack = kCrossingRounding * (heights * std::abs(rows.across) + std::max(std::abs(rows.xMin), std::abs(rows.xMax)));
    rows.reachLo = rows.xMin - slack;
    rows.reachHi = rows.xMax + slack;
    if (edgeSpans) {
        m_edges.push_back({direction, slope, rows.intercept});
        rows.record = &m_edges.back();
    }
    m_edgeRows.push_back(rows);
}

void SR_Polygon::BuildRow(std::int32_t row, const EdgeRows* edges, std::size_t count, SR_ScanlineRow& out,
                          RowExtent& reach) const {
    // each edge adds at most one crossing and one span: written in place, the sizes set at the end
    out.crossings.clear();
    out.spans.clear();
    out.crossings.reserve(count);
    out.spans.reserve(count);
    float* const crossings = out.crossings.data();
    SR_EdgeSpan* const spans = out.spans.data();
    std::size_t crossingCount = 0;
    std::size_t spanCount = 0;
    float lo = std::numeric_limits<float>::max();
    float hi = std::numeric_limits<float>::lowest();
    const auto y = static_cast<float>(row);
    const float right = m_width;
    for (std::size_t k = 0; k < count; ++k) {
        const EdgeRows& edge = edges[k];
        if (edge.kind == EdgeRows::kSloped) {
            const float xi = (y - edge.intercept) / edge.slope;
            if (edge.yLo < y) {
                InsertCrossing(crossings, crossingCount, xi);
                lo = std::min(lo, xi);
                hi = std::max(hi, xi);
            }
            if (!edge.record) continue;
            const float other = xi + edge.across;
            const float a = std::min(xi, other);
            const float b = std::max(xi, other);
            if (!(a <= right && b > 0.0f && b != a)) continue;
            const float x0 = std::max(a, edge.xMin);
            const float x1 = std::min(b, edge.xMax);
            if (x1 - x0 > kMinSpanExtent) {
                spans[spanCount++] = {x0, x1, edge.record};
                lo = std::min(lo, x0);
                hi = std::max(hi, x1);
            }
        } else if (edge.kind == EdgeRows::kVertical) {
            if (edge.yLo < y) {
                InsertCrossing(crossings, crossingCount, edge.xMin);
                lo = std::min(lo, edge.xMin);
                hi = std::max(hi, edge.xMin);
            }
        } else {
            spans[spanCount++] = {edge.xMin, edge.xMax, edge.record};
            lo = std::min(lo, edge.xMin);
            hi = std::max(hi, edge.xMax);
        }
    }
    out.crossings.set_size_within_capacity(crossingCount);
    out.spans.set_size_within_capacity(spanCount);
    reach = {lo, hi};
}

// Inline, as IsHiddenInRow: every polygon row, shown or hidden, starts with both.
[[gnu::always_inline]] inline bool SR_Polygon::AdvanceTo(std::int32_t row) {
    if (m_activeValid && row == m_activeRow + 1 && row <= m_lastRow && row <= m_activeEnd &&
        m_nextEdgeFirst > row) {
        // the next row down, where no edge leaves or joins
        m_activeRow = row;
        return true;
    }
    return MoveActiveEdges(row);
}

bool SR_Polygon::MoveActiveEdges(std::int32_t row) {
    if (!m_prepared || row < m_firstRow || row > m_lastRow) return false;
    if (row == m_activeRow && m_activeValid) return true;
    if (row < m_activeRow || !m_activeValid) {
        // passes go down the rows; one going back starts the list again
        m_active.clear();
        m_nextEdge = 0;
        m_activeEnd = std::numeric_limits<std::int32_t>::max();
        m_activeReach = {std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
    }
    m_activeRow = row;
    m_activeValid = true;
    m_activePixelsWidth = -1;  // the reach is worked out again below
    if (row > m_activeEnd) {
        // an edge left: what the others reach, and the last row all of them reach
        std::erase_if(m_active, [&](const EdgeRows& edge) { return edge.last < row; });
        m_activeEnd = std::numeric_limits<std::int32_t>::max();
        m_activeReach = {std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
        for (const EdgeRows& edge : m_active) {
            m_activeEnd = std::min(m_activeEnd, edge.last);
            m_activeReach.lo = std::min(m_activeReach.lo, edge.reachLo);
            m_activeReach.hi = std::max(m_activeReach.hi, edge.reachHi);
        }
    }
    for (; m_nextEdge < m_edgeRows.size() && m_edgeRows[m_nextEdge].first <= row; ++m_nextEdge) {
        const EdgeRows& edge = m_edgeRows[m_nextEdge];
        if (edge.last < row) continue;
        m_active.push_back(edge);
        m_activeEnd = std::min(m_activeEnd, edge.last);
        m_activeReach.lo = std::min(m_activeReach.lo, edge.reachLo);
        m_activeReach.hi = std::max(m_activeReach.hi, edge.reachHi);
    }
    m_nextEdgeFirst = m_nextEdge < m_edgeRows.size() ? m_edgeRows[m_nextEdge].first : std::numeric_limits<std::int32_t>::max();
    return true;
}

const SR_ScanlineRow* SR_Polygon::CurrentRow(std::int32_t row) {
    if (m_rowBuilt && row == m_builtRow && m_prepared) return &m_row;
    // a row pass has brought the active edges to the row already
    const bool advanced = m_activeValid && row == m_activeRow;
    if (!advanced && !AdvanceTo(row)) return nullptr;
    BuildRow(row, m_active.data(), m_active.size(), m_row, m_rowReach);
    m_builtRow = row;
    m_rowBuilt = true;
    return &m_row;
}

void SR_Polygon::ReleasePrepared() {
    m_prepared = false;
    m_table.reset();
    m_edgeRows.clear();
    m_active.clear();
    m_activeValid = false;
    m_rowBuilt = false;
}

void SR_Polygon::FillObjectMask(SR_ScanlineContext& context, std::int32_t row) {
    SR_RowMask& mask = context.GetObjectMask();
    mask.Reset(row);
    const SR_ScanlineRow* scan = CurrentRow(row);
    if (!scan) return;
    SR_CoverageSpans& spans = context.GetCoverageSpans();
    SR_PolygonCoverage::Cover(*scan, row, context, spans);
    SR_PolygonCoverage::WriteMask(spans, mask, context);
    if (context.HasStencils()) {
        for (std::int32_t i = mask.GetLow(); i <= mask.GetHigh(); ++i) context.ApplyStencils(i, mask.Cell(i));
    }
    if (!context.IsAntialiased()) mask.Threshold(0.5f);
}

[[gnu::always_inline]] inline void SR_Polygon::ReachPixels(std::int32_t width, RowExtent reach, std::int32_t margin, std::int32_t& first,
                                                            std::int32_t& last) {
    const auto [lo, hi] = reach;
    if (lo > hi) {
        first = 0;
        last = -1;
        return;
    }
    const auto w = static_cast<float>(width);
    const float a = std::clamp(lo, -1.0f, w);
    const float b = std::clamp(hi, -1.0f, w);
    // truncation for floor: it moves a negative x right, so the left end takes one pixel more
    // there (a reach one pixel wider only costs a row built in vain)
    first = static_cast<std::int32_t>(a) - (a < 0.0f ? 1 : 0) - margin;
    last = static_cast<std::int32_t>(b) + margin;
}

[[gnu::always_inline]] inline bool SR_Polygon::IsHiddenInRow(const SR_ScanlineContext& context, RowExtent reach, std::int32_t margin) {
    std::int32_t first = 0;
    std::int32_t last = -1;
    ReachPixels(context.GetWidth(), reach, margin, first, last);
    return context.IsSpanFull(first, last);
}

void SR_Polygon::RenderRow(SR_ScanlineContext& context) {
    const std::int32_t row = context.GetRow();
    // Front to back: what lies wholly behind covered pixels costs no coverage. The row is built
    // only when the active edges' whole reach is not covered; that reach holds the row's.
    if (!AdvanceTo(row)) return;
    if (m_activePixelsWidth != context.GetWidth()) {
        m_activePixelsWidth = context.GetWidth();
        ReachPixels(m_activePixelsWidth, m_activeReach, 1, m_activeFirst, m_activeLast);
    }
    if (context.IsSpanFull(m_activeFirst, m_activeLast)) return;
    const SR_ScanlineRow* scan = CurrentRow(row);
    // a pixel's cell reaches from its left edge: one pixel of margin on either side
    if (!scan || IsHiddenInRow(context, m_rowReach, 1)) return;
    SR_Shader* shader = GetShader();
    if (context.HasStencils() || !context.IsAntialiased()) {
        FillObjectMask(context, row);
        SR_RowMask& mask = context.GetObjectMask();
        if (!shader || mask.GetLow() > mask.GetHigh()) return;
        PaintMask(context, mask, *shader);
        return;
    }
    if (!shader) return;
    SR_Color color;
    if (ConstantColor(*shader, color) && color.alpha >= 1.0f) {
        SR_PolygonCoverage::PaintOpaque(*scan, row, context, color);
        return;
    }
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
    const std::int32_t low = mask.GetLow();
    if (context.IsSpanFull(low, mask.GetHigh())) return;
    SR_Color* shaded = context.GetShadeBuffer(mask.GetHigh() - low + 1);
    shader.Begin();
    shader.ShadeSpan(low, context.GetRow(), mask.GetHigh() - low + 1, shaded);
    for (std::int32_t i = low; i <= mask.GetHigh(); ++i) {
        SR_CoverageCell& cell = mask.Cell(i);
        if (cell.state == SR_CoverageCell::kEmpty || context.IsPixelFull(i)) continue;
        if (translucent) context.CompositeTranslucent(i, cell, shaded[i - low]);
        else context.CompositeOpaque(i, cell, shaded[i - low]);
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
    if (!constant) shader.Begin();
    // A covered run over pixels nothing reached yet is stored as the shader's 8-bit pixels when
    // the row writer takes them: the pixels the float path would store there, shaded by the
    // same spans.
    const bool stored = !constant && context.TakesShadedSpans();
    SR_CoverageCell full;
    for (const SR_CoverageSpans::Piece& piece : spans.GetPieces()) {
        const SR_Color* shaded = &color;
        std::int32_t stride = 0;
        if (!constant) {
            if (context.IsSpanFull(piece.lo, piece.hi)) continue;
            SR_Color* span = context.GetShadeBuffer(piece.hi - piece.lo + 1);
            if (stored && piece.cell < 0 && context.IsSpanUntouched(piece.lo, piece.hi)) {
                // a translucent shader's opaque run composites as an opaque one's
                if (shader.ShadeSpanStored(piece.lo, context.GetRow(), piece.hi - piece.lo + 1, span,
                                           context.GetShadedWords(piece.lo, !translucent))) {
                    context.CompositeShadedSpan(piece.lo, piece.hi);
                    continue;
                }
            } else {
                shader.ShadeSpan(piece.lo, context.GetRow(), piece.hi - piece.lo + 1, span);
            }
            shaded = span;
            stride = 1;
        }
        for (std::int32_t i = piece.lo; i <= piece.hi; ++i) {
            const SR_Color& c = shaded[(i - piece.lo) * stride];
            if (context.IsPixelFull(i)) continue;
            SR_CoverageCell* cell = &full;
            if (piece.cell >= 0) cell = &spans.Cell(piece.cell);
            else full.SetFull();
            if (translucent) context.CompositeTranslucent(i, *cell, c);
            else context.CompositeOpaque(i, *cell, c);
        }
    }
    if (!constant) shader.End();
}

std::int32_t SR_Polygon::GetLastRowSameAsAbove(std::int32_t row) {
    constexpr std::int32_t kNoEnd = std::numeric_limits<std::int32_t>::max();
    if (!m_prepared || row - 1 > m_lastRow) return kNoEnd;  // nothing painted from the row above on
    if (row < m_firstRow) return m_firstRow - 1;
    if (row - 1 < m_firstRow || row > m_lastRow) return row - 1;
    const SR_Shader* shader = GetShader();
    if (shader != nullptr && !shader->IsSameOnEveryRow()) return row - 1;
    if (!(m_activeValid && m_activeRow == row - 1) && !AdvanceTo(row - 1)) return row - 1;
    // A row is built from the crossings of its edges at its top and the spans of sloped and
    // horizontal ones: with vertical edges alone, each crossing the row above's top already
    // and going on into the row, and none joining, the row is built as the row above.
    if (row > m_activeEnd || m_nextEdgeFirst <= row) return row - 1;
    const auto above = static_cast<float>(row - 1);
    for (const EdgeRows& edge : m_active)
        if (edge.kind != EdgeRows::kVertical || !(edge.yLo < above)) return row - 1;
    // so on while all of them go on and none joins
    return std::min({m_activeEnd, m_nextEdgeFirst - 1, m_lastRow});
}

void SR_Polygon::RenderRowCoverage(SR_ScanlineContext& context, SR_RowMask& target) {
    FillObjectMask(context, target.GetRow());
    target.UnionFrom(context.GetObjectMask());
}
