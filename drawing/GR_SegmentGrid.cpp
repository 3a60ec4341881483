// Uniform grid index of stroke segments.
//
// Layout: rows x columns cells (128 x 128 from the drawing access) over a box whose minimum
// edges are closed and maximum edges open, cell (c, r) at index r * columns + c. The grid
// starts as a square of side cellsPerSide * cellSize centred on the drawing's box (8192 for
// 128 cells of 64) and grows when a stroke leaves it: every side moves out by the larger of
// the box's width and height (the side at least triples) until the stroke's box fits, the
// cells get larger and every stroke is entered again. It never shrinks.
//
// Entries: every Bezier segment of a stroke's path is entered in the cells it may touch,
// consecutive segments in one cell sharing one run entry. A straight segment walks the cells
// along its line; a curve is entered by its control-point box, or, when the box's perimeter
// reaches the large-segment threshold (4 * (2 * cell height + 2 * cell width)), split at 0.5
// until its pieces are smaller, so a long curve does not claim every cell of its box. Pieces
// whose box lies beyond the grid are dropped, and a piece split kMaxCurveSplitDepth times is
// entered by its box, so a curve of huge coordinates costs no more than the cells it crosses. Each
// cell heads an intrusive doubly linked list of its entries; a stroke's entries live in its
// own block (the only entry in place, more in one array of their number, never moved while
// linked), so inserting or removing a stroke touches only its own entries. The strokes are
// entered again in creation order when the grid grows, so that every cell lists its entries
// as a grid built at that size from the start would.
//
// Probes (box, segment, curve, path, path with margin, point) are entered the same way into a
// temporary vector, and the strokes found in their cells are reported. Coordinates that are
// not finite, or cells far outside the grid, are clamped or skipped, never indexed.
#include "drawing/GR_SegmentGrid.h"

#include "drawing/GR_Layer.h"
#include "drawing/GR_ProbeTable.h"
#include "drawing/GR_VectorStroke.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Cell coordinates are computed in double and clamped to this range before they become
// integers: far beyond any grid, yet safe to step and compare.
constexpr double kCellCoordinateLimit = 1 << 30;

std::int32_t toCellCoordinate(double v) {
    if (std::isnan(v)) return -1;
    return static_cast<std::int32_t>(std::clamp(v, -kCellCoordinateLimit, kCellCoordinateLimit));
}

bool isFinite(GR_Point2d p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

bool GR_SegmentGrid::OverlapLess::operator()(const Overlap& a, const Overlap& b) const noexcept {
    if (a.stroke != b.stroke) return StrokeLess()(a.stroke, b.stroke);
    if (a.run != b.run) return a.run < b.run;
    return a.first < b.first;
}

bool GR_SegmentGrid::StrokeLess::operator()(const GR_VectorStroke* a, const GR_VectorStroke* b) const noexcept {
    if (a == nullptr || b == nullptr) return a == nullptr && b != nullptr;
    return a->GetSerial() < b->GetSerial();
}

GR_SegmentGrid::GR_SegmentGrid(const GR_BoundingBox& drawingBox, std::int32_t cellsPerSide, double cellSize)
    : m_rows(std::max(cellsPerSide, 1)), m_columns(std::max(cellsPerSide, 1)) {
    const GR_Point2d centre((drawingBox.GetXMin() + drawingBox.GetXMax()) / 2.0,
                            (drawingBox.GetYMin() + drawingBox.GetYMax()) / 2.0);
    m_box = GR_BoundingBox(centre.x, centre.y, centre.x, centre.y);
    const double half = (cellsPerSide / 2) * cellSize;
    if (half > 0.0) m_box.Inflate(half);
    Layout();
    EnsureCovers(drawingBox);
}

void GR_SegmentGrid::Layout() {
    ++m_layoutSerial;
    m_cellWidth = (m_box.GetXMax() - m_box.GetXMin()) / m_columns;
    m_cellHeight = (m_box.GetYMax() - m_box.GetYMin()) / m_rows;
    m_threshold = 4.0 * (2.0 * m_cellHeight + 2.0 * m_cellWidth);
    const double xMin = m_box.GetXMin();
    const double yMin = m_box.GetYMin();
    m_box = GR_BoundingBox(xMin, yMin, xMin + m_columns * m_cellWidth, yMin + m_rows * m_cellHeight);
    m_box.SetEdge(GR_BoundingBox::Edge::XMax, m_box.GetXMax(), 0);
    m_box.SetEdge(GR_BoundingBox::Edge::YMax, m_box.GetYMax(), 0);
    m_cells.assign(static_cast<std::size_t>(m_rows) * static_cast<std::size_t>(m_columns), nullptr);
}

void GR_SegmentGrid::EnsureCovers(const GR_BoundingBox& box) {
    if (box.IsEmpty() || m_box.Encloses(box)) return;
    if (!std::isfinite(box.GetXMin()) || !std::isfinite(box.GetYMin()) || !std::isfinite(box.GetXMax()) ||
        !std::isfinite(box.GetYMax()))
        return;  // nothing can hold it; its segments are entered clamped to the border cells
    std::fill(m_cells.begin(), m_cells.end(), nullptr);
    do {
        const double grow = std::max(m_box.GetWidth(), m_box.GetHeight());
        if (!(grow > 0.0)) break;
        m_box = GR_BoundingBox(m_box.GetXMin() - grow, m_box.GetYMin() - grow, m_box.GetXMax() + grow,
                               m_box.GetYMax() + grow);
        m_box.SetEdge(GR_BoundingBox::Edge::XMax, m_box.GetXMax(), 0);
        m_box.SetEdge(GR_BoundingBox::Edge::YMax, m_box.GetYMax(), 0);
    } while (!m_box.Encloses(box) && std::isfinite(m_box.GetWidth()));
    Layout();
    std::vector<GR_VectorStroke*> strokes;
    strokes.reserve(m_strokes.GetCount());
    m_strokes.ForEachStroke([&strokes](GR_VectorStroke* stroke) { strokes.push_back(stroke); });
    std::sort(strokes.begin(), strokes.end(), StrokeLess());
    for (GR_VectorStroke* stroke : strokes) {
        m_building.clear();
        BuildPathEntries(m_building, stroke->GetPath());
        StrokeEntries& entries = *m_strokes.Find(stroke);
        entries.Assign(m_building);
        LinkEntries(stroke, entries.Get());
    }
}

void GR_SegmentGrid::StrokeEntries::Assign(const EntryVector& entries) {
    m_count = entries.size();
    m_many.reset();
    if (m_count == 1) {
        m_one = entries.front();
    } else if (m_count > 1) {
        m_many = std::make_unique<Entry[]>(m_count);
        std::copy(entries.begin(), entries.end(), m_many.get());
    }
}

// ---- stroke table ------------------------------------------------------------------------

std::size_t GR_SegmentGrid::StrokeTable::Home(const GR_VectorStroke* stroke) const noexcept {
    // Fibonacci hashing of the address: strokes come from the heap at steps of their size,
    // so the low bits alone would cluster.
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(stroke));
    const std::uint64_t h = bits * 0x9E3779B97F4A7C15ULL;
    return static_cast<std::size_t>(h ^ (h >> 32)) & (m_slots.size() - 1);
}

std::size_t GR_SegmentGrid::StrokeTable::Probe(const GR_VectorStroke* stroke) const noexcept {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = Home(stroke);
    while (m_slots[i].stroke != nullptr && m_slots[i].stroke != stroke) i = (i + 1) & mask;
    return i;
}

GR_SegmentGrid::StrokeEntries* GR_SegmentGrid::StrokeTable::Find(const GR_VectorStroke* stroke) const noexcept {
    if (m_count == 0 || stroke == nullptr) return nullptr;
    const Slot& slot = m_slots[Probe(stroke)];
    return slot.stroke != nullptr ? &Record(slot.record) : nullptr;
}

std::pair<GR_SegmentGrid::StrokeEntries*, bool> GR_SegmentGrid::StrokeTable::Emplace(GR_VectorStroke* stroke) {
    if (StrokeEntries* held = Find(stroke)) return {held, false};
    Reserve(m_count + 1);
    std::uint32_t record = 0;
    if (!m_freeRecords.empty()) {
        record = m_freeRecords.back();
        m_freeRecords.pop_back();
    } else {
        if (m_records % kRecordsPerBlock == 0) m_blocks.push_back(std::make_unique<StrokeEntries[]>(kRecordsPerBlock));
        record = m_records++;
    }
    m_slots[Probe(stroke)] = Slot{stroke, record};
    ++m_count;
    return {&Record(record), true};
}

void GR_SegmentGrid::StrokeTable::Erase(const GR_VectorStroke* stroke) {
    if (m_count == 0 || stroke == nullptr) return;
    std::size_t hole = Probe(stroke);
    if (m_slots[hole].stroke == nullptr) return;
    Record(m_slots[hole].record).Assign({});
    m_freeRecords.push_back(m_slots[hole].record);
    GR_CloseProbeHole(
        m_slots, hole, [](const Slot& slot) { return slot.stroke != nullptr; },
        [this](const Slot& slot) { return Home(slot.stroke); });
    --m_count;
}

void GR_SegmentGrid::StrokeTable::Reserve(std::size_t count) {
    // The smallest table, and the load past which it doubles (half full: short probe runs).
    constexpr std::size_t kMinSlots = 16;
    std::size_t capacity = std::max(m_slots.size(), kMinSlots);
    while (count > capacity / 2) capacity *= 2;
    if (capacity != m_slots.size()) Rehash(capacity);
}

void GR_SegmentGrid::StrokeTable::Rehash(std::size_t capacity) {
    std::vector<Slot> old(capacity);
    old.swap(m_slots);
    for (const Slot& slot : old)
        if (slot.stroke != nullptr) m_slots[Probe(slot.stroke)] = slot;
}

// ---- entries -----------------------------------------------------------------------------

void GR_SegmentGrid::LinkEntries(GR_VectorStroke* stroke, std::span<Entry> entries) {
    for (Entry& e : entries) {
        e.stroke = stroke;
        Entry*& head = m_cells[static_cast<std::size_t>(e.cell)];
        e.previous = nullptr;
        e.next = head;
        if (head != nullptr) head->previous = &e;
        head = &e;
    }
}

void GR_SegmentGrid::InsertStroke(GR_VectorStroke* stroke) {
    if (stroke == nullptr) return;
    EnsureCovers(stroke->GetPathBoundingBox());
    if (m_strokes.Find(stroke) != nullptr) return;
    m_building.clear();
    BuildPathEntries(m_building, stroke->GetPath());
    StrokeEntries& entries = *m_strokes.Emplace(stroke).first;
    entries.Assign(m_building);
    LinkEntries(stroke, entries.Get());
}

void GR_SegmentGrid::InsertStroke(GR_VectorStroke* stroke, const EntryVector& built, std::uint32_t builtLayout) {
    if (stroke == nullptr) return;
    const GR_BoundingBox box = stroke->GetPathBoundingBox();
    if (builtLayout != m_layoutSerial || (!box.IsEmpty() && !m_box.Encloses(box))) {
        InsertStroke(stroke);  // entries for the cells as they are (after growing)
        return;
    }
    const auto [entries, inserted] = m_strokes.Emplace(stroke);
    if (!inserted) return;
    entries->Assign(built);
    LinkEntries(stroke, entries->Get());
}

void GR_SegmentGrid::InsertStrokeEntries(GR_VectorStroke* stroke, EntryVector entries) {
    if (stroke == nullptr) return;
    const auto cellCount = static_cast<std::int32_t>(m_cells.size());
    std::erase_if(entries, [cellCount](const Entry& e) { return e.cell < 0 || e.cell >= cellCount; });
    const auto [held, inserted] = m_strokes.Emplace(stroke);
    if (!inserted) return;
    held->Assign(entries);
    LinkEntries(stroke, held->Get());
}

void GR_SegmentGrid::RemoveStroke(GR_VectorStroke* stroke) {
    StrokeEntries* found = m_strokes.Find(stroke);
    if (found == nullptr) return;
    for (Entry& e : found->Get()) {
        if (e.previous != nullptr)
            e.previous->next = e.next;
        else
            m_cells[static_cast<std::size_t>(e.cell)] = e.next;
        if (e.next != nullptr) e.next->previous = e.previous;
    }
    m_strokes.Erase(stroke);
}

std::span<const GR_SegmentGrid::Entry> GR_SegmentGrid::GetEntries(const GR_VectorStroke* stroke) const {
    const StrokeEntries* found = m_strokes.Find(stroke);
    return found != nullptr ? std::as_const(*found).Get() : std::span<const Entry>();
}

// ---- probe entries -----------------------------------------------------------------------

void GR_SegmentGrid::AddEntry(EntryVector& entries, std::int32_t i, std::int32_t cell) {
    if (!entries.empty() && entries.back().cell == cell && entries.back().end >= i) {
        entries.back().end = std::max(entries.back().end, i + 1);
        return;
    }
    entries.push_back(Entry{nullptr, i, i + 1, cell, nullptr, nullptr});
}

bool GR_SegmentGrid::IsLarge(const GR_BoundingBox& box) const noexcept {
    return 2.0 * (box.GetWidth() + box.GetHeight()) >= m_threshold;
}

void GR_SegmentGrid::AddBoxCells(EntryVector& entries, const GR_BoundingBox& box, std::int32_t i) const {
    if (box.IsEmpty()) return;
    const std::int32_t c0 = std::max(toCellCoordinate(std::trunc((box.GetXMin() - m_box.GetXMin()) / m_cellWidth)), 0);
    const std::int32_t c1 =
        std::min(toCellCoordinate(std::trunc((box.GetXMax() - m_box.GetXMin()) / m_cellWidth)), m_columns - 1);
    const std::int32_t r0 = std::max(toCellCoordinate(std::trunc((box.GetYMin() - m_box.GetYMin()) / m_cellHeight)), 0);
    const std::int32_t r1 =
        std::min(toCellCoordinate(std::trunc((box.GetYMax() - m_box.GetYMin()) / m_cellHeight)), m_rows - 1);
    for (std::int32_t r = r0; r <= r1; ++r)
        for (std::int32_t c = c0; c <= c1; ++c) AddEntry(entries, i, r * m_columns + c);
}

void GR_SegmentGrid::AddLineCells(EntryVector& entries, GR_Point2d p0, GR_Point2d p1, std::int32_t i) const {
    if (!isFinite(p0) || !isFinite(p1)) return;
    const double xMin = m_box.GetXMin();
    const double yMin = m_box.GetYMin();
    std::int32_t v = toCellCoordinate(std::floor((p0.x - xMin) / m_cellWidth));
    std::int32_t u = toCellCoordinate(std::floor((p0.y - yMin) / m_cellHeight));
    const std::int32_t vEnd = toCellCoordinate(std::floor((p1.x - xMin) / m_cellWidth));
    const std::int32_t uEnd = toCellCoordinate(std::floor((p1.y - yMin) / m_cellHeight));
    const double dx = p1.x - p0.x;
    const double dy = p1.y - p0.y;
    const std::int32_t sx = dx >= 0.0 ? 1 : -1;
    const std::int32_t sy = dy >= 0.0 ? 1 : -1;
    double cx = xMin + (v + (sx + 1) / 2) * m_cellWidth;
    double cy = yMin + (u + (sy + 1) / 2) * m_cellHeight;
    for (int step = 0; step < kMaxLineSteps; ++step) {
        if (v >= 0 && v < m_columns && u >= 0 && u < m_rows) AddEntry(entries, i, u * m_columns + v);
        if (v == vEnd && u == uEnd) return;
        const double h = (cy - p0.y) * dx - (cx - p0.x) * dy;
        bool stepX = false;
        bool stepY = false;
        if (h < 0.0) {
            (sx != sy ? stepX : stepY) = true;
        } else if (h > 0.0) {
            (sx == sy ? stepX : stepY) = true;
        } else if (sx == sy) {
            stepX = stepY = true;
        } else {
            (sx == 1 ? stepX : stepY) = true;
        }
        if (stepX) {
            v += sx;
            cx += sx * m_cellWidth;
        }
        if (stepY) {
            u += sy;
            cy += sy * m_cellHeight;
        }
    }
}

void GR_SegmentGrid::AddCurveCells(EntryVector& entries, const GR_Bezier2d& curve, std::int32_t i) const {
    AddCurvePieceCells(entries, curve, std::nullopt, i, 0);
}

void GR_SegmentGrid::AddCurveCellsWithMargin(EntryVector& entries, const GR_Bezier2d& curve, double margin,
                                             std::int32_t i) const {
    AddCurvePieceCells(entries, curve, margin, i, 0);
}

bool GR_SegmentGrid::MayReachCells(const GR_BoundingBox& box) const noexcept {
    // A box up to one cell before the grid still reaches its first cells (AddBoxCells truncates
    // toward zero); a piece of a curve lies in its control points' box, so a box beyond this
    // reach has no piece in any cell.
    return box.GetXMax() > m_box.GetXMin() - m_cellWidth && box.GetXMin() < m_box.GetXMax() + m_cellWidth &&
           box.GetYMax() > m_box.GetYMin() - m_cellHeight && box.GetYMin() < m_box.GetYMax() + m_cellHeight;
}

void GR_SegmentGrid::AddCurvePieceCells(EntryVector& entries, const GR_Bezier2d& curve, std::optional<double> margin,
                                        std::int32_t i, int depth) const {
    if (curve.GetDegree() <= 1 && !margin) {
        AddLineCells(entries, curve.GetStartPoint(), curve.GetEndPoint(), i);
        return;
    }
    const GR_BoundingBox& curveBox = curve.GetBoundingBox();
    GR_BoundingBox box = curveBox;
    if (margin && *margin > 0.0) box.Inflate(*margin);
    if (box.IsEmpty() || !MayReachCells(box)) return;
    if (curve.GetDegree() > 1 && depth < kMaxCurveSplitDepth && IsLarge(curveBox) &&
        std::isfinite(curveBox.GetWidth() + curveBox.GetHeight())) {
        GR_Bezier2d left(3, 1, 1);
        GR_Bezier2d right(3, 1, 1);
        curve.SplitSnapped(0.5, left, right);
        if (!(left.GetBoundingBox() == curveBox)) {  // else beyond the coordinates' precision
            AddCurvePieceCells(entries, left, margin, i, depth + 1);
            AddCurvePieceCells(entries, right, margin, i, depth + 1);
            return;
        }
    }
    AddBoxCells(entries, box, i);
}

void GR_SegmentGrid::BuildPathEntries(EntryVector& entries, const GR_BezierPath2d& path) const {
    const int segments = path.GetSegmentCount();
    GR_Bezier2d curve(3, 1, 1);
    for (int i = 0; i < segments; ++i) {
        if (path.GetSegmentDegree(i) == 1) {
            AddLineCells(entries, path.GetSegmentStartPoint(i), path.GetSegmentEndPoint(i), i);
            continue;
        }
        path.GetSegment(i, curve);
        const GR_BoundingBox box = curve.CopyBoundingBox();
        if (IsLarge(box))
            AddCurveCells(entries, curve, i);
        else
            AddBoxCells(entries, box, i);
    }
}

void GR_SegmentGrid::BuildPathEntriesWithMargin(EntryVector& entries, const GR_BezierPath2d& path,
                                                double margin) const {
    const int segments = path.GetSegmentCount();
    GR_Bezier2d curve(3, 1, 1);
    for (int i = 0; i < segments; ++i) {
        path.GetSegment(i, curve);
        GR_BoundingBox box = curve.CopyBoundingBox();
        if (curve.GetDegree() > 1 && IsLarge(box)) {
            AddCurveCellsWithMargin(entries, curve, margin, i);
            continue;
        }
        if (margin > 0.0) box.Inflate(margin);
        AddBoxCells(entries, box, i);
    }
}

// ---- queries -----------------------------------------------------------------------------

template <class Reporter>
void GR_SegmentGrid::ReportEntries(const EntryVector& probe, Reporter&& report) const {
    for (const Entry& p : probe)
        for (const Entry* e = m_cells[static_cast<std::size_t>(p.cell)]; e != nullptr; e = e->next) report(e->stroke);
}

// A probe's entries go into a list kept per thread: a change queries once per stroke it
// settles, and the list keeps its room from query to query.
#define PV_SEGMENT_GRID_QUERY(name, params, build)                                                        \
    void GR_SegmentGrid::name(params, StrokeSet& strokes) const {                                         \
        thread_local EntryVector probe;                                                                   \
        probe.clear();                                                                                    \
        build;                                                                                            \
        ReportEntries(probe, [&strokes](GR_VectorStroke* s) { strokes.insert(s); });                      \
    }                                                                                                     \
    void GR_SegmentGrid::name(params, std::vector<GR_VectorStroke*>& strokes) const {                     \
        thread_local EntryVector probe;                                                                   \
        probe.clear();                                                                                    \
        build;                                                                                            \
        ReportEntries(probe, [&strokes](GR_VectorStroke* s) { strokes.push_back(s); });                   \
    }

#define PV_COMMA ,
PV_SEGMENT_GRID_QUERY(QueryBox, const GR_BoundingBox& box, AddBoxCells(probe, box, 0))
PV_SEGMENT_GRID_QUERY(QuerySegment, GR_Point2d p0 PV_COMMA GR_Point2d p1, AddLineCells(probe, p0, p1, 0))
PV_SEGMENT_GRID_QUERY(QueryCurve, const GR_Bezier2d& curve, AddCurveCells(probe, curve, 0))
PV_SEGMENT_GRID_QUERY(QueryPath, const GR_BezierPath2d& path, BuildPathEntries(probe, path))
PV_SEGMENT_GRID_QUERY(QueryNearPath, const GR_BezierPath2d& path PV_COMMA double margin,
                      if (margin > 0.0) BuildPathEntriesWithMargin(probe, path, margin);
                      else BuildPathEntries(probe, path))
PV_SEGMENT_GRID_QUERY(QueryPoint, GR_Point2d point, {
    std::int32_t c = 0;
    std::int32_t r = 0;
    if (GetCell(point, c, r)) AddEntry(probe, 0, r * m_columns + c);
})
#undef PV_COMMA
#undef PV_SEGMENT_GRID_QUERY

void GR_SegmentGrid::QueryEntries(const EntryVector& probe, std::vector<GR_VectorStroke*>& strokes) const {
    ReportEntries(probe, [&strokes](GR_VectorStroke* s) { strokes.push_back(s); });
}

void GR_SegmentGrid::QueryEntriesAmong(const EntryVector& probe, std::span<GR_VectorStroke* const> among,
                                       std::vector<GR_VectorStroke*>& strokes) const {
    if (probe.empty()) return;
    for (GR_VectorStroke* stroke : among) {
        const StrokeEntries* found = m_strokes.Find(stroke);
        if (found == nullptr) continue;
        const std::span<const Entry> entries = found->Get();
        const bool meets = std::any_of(entries.begin(), entries.end(), [&probe](const Entry& e) {
            return std::any_of(probe.begin(), probe.end(), [&e](const Entry& p) { return p.cell == e.cell; });
        });
        if (meets) strokes.push_back(stroke);
    }
}

void GR_SegmentGrid::QueryOverlaps(const EntryVector& probe, std::vector<ProbeRun>& runs, OverlapSet& results,
                                   const std::set<GR_Layer*>& layers) const {
    runs.clear();
    for (const Entry& p : probe) {
        const Entry* head = m_cells[static_cast<std::size_t>(p.cell)];
        if (head == nullptr) continue;
        if (runs.empty() || p.first < runs.back().end)
            runs.push_back({p.first, p.end});
        else
            runs.back().end = p.end;
        const auto run = static_cast<std::int32_t>(runs.size() - 1);
        for (const Entry* e = head; e != nullptr; e = e->next)
            if (layers.contains(e->stroke->GetDestinationLayer())) results.insert({e->stroke, e->first, e->end, run});
    }
    for (auto at = results.begin(); at != results.end();) {
        const auto next = std::next(at);
        if (next == results.end()) break;
        if (next->stroke == at->stroke && next->run == at->run && next->first <= at->end) {
            Overlap merged = *at;
            merged.end = std::max(at->end, next->end);
            results.erase(next);
            at = results.erase(at);
            at = results.insert(at, merged);
        } else {
            at = next;
        }
    }
}

bool GR_SegmentGrid::GetCell(GR_Point2d point, std::int32_t& column, std::int32_t& row) const {
    if (!isFinite(point)) return false;
    column = toCellCoordinate(std::trunc((point.x - m_box.GetXMin()) / m_cellWidth));
    row = toCellCoordinate(std::trunc((point.y - m_box.GetYMin()) / m_cellHeight));
    // Truncation toward zero: a point just left of the grid also truncates to column 0.
    if (point.x < m_box.GetXMin() || point.y < m_box.GetYMin()) return false;
    return column >= 0 && column < m_columns && row >= 0 && row < m_rows;
}
