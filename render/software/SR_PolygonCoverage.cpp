// Polygon row coverage on a 16 x 16 sample grid.
//
// The crossings of the sample line y = r pair up (even-odd) into intervals of sub-columns:
// sub-column t is inside when floor(16 a) <= t < floor(16 b) for a pair (a, b). Every sub-row
// gets the sample line's answer, which is right for every sample that no edge separates from
// the sample line. Each edge span is then walked one sub-column at a time: the samples between
// the edge and the line y = r + 1 are on the other side of the edge, so their counters are
// raised for an edge with the inside above it (direction +1) and lowered for the other kind;
// folding sets the samples whose count is positive and clears those whose count is negative.
// This is exact for contours that keep the inside on their left; self-crossing contours are not.
// Only the pixels the spans pass through are folded; the stretches between them need nothing
// but the intervals, so they become runs with a cell at each cut end.
#include "render/software/SR_PolygonCoverage.h"

#include "render/software/SR_ScanlineContext.h"

#include <algorithm>
#include <cmath>

namespace {

using Stretch = std::pair<std::int32_t, std::int32_t>;

constexpr std::uint32_t kRowBits = 0xFFFFu;
constexpr std::size_t kFewRanges = 16;

void CollectIntervals(const SR_ScanlineRow& row, std::int32_t width, std::vector<Stretch>& out) {
    out.clear();
    const auto& x = row.crossings;
    if (x.size() % 2 != 0) return;
    const float w = static_cast<float>(width);
    for (std::size_t p = 0; p + 1 < x.size(); p += 2) {
        const float a = x[p];
        const float b = x[p + 1];
        if (!(b > 0.0f && a < w)) continue;
        // scaling by 16 is exact, so these equal the pixel plus its sixteenths
        const auto from = static_cast<std::int32_t>(std::max(a, 0.0f) * 16.0f);
        const std::int32_t to = b < w && static_cast<std::int32_t>(b) < width ? static_cast<std::int32_t>(b * 16.0f) : width * 16;
        if (to > from) out.emplace_back(from, to);
    }
}

// Records every span's sub-columns in the winding buffer and the pixel ranges they reach.
void PassEdges(const SR_ScanlineRow& row, std::int32_t r, SR_ScanlineContext& context, std::vector<Stretch>& ranges) {
    const std::int32_t width = context.GetWidth();
    const float w = static_cast<float>(width);
    SR_WindingBuffer& winding = context.GetWindingBuffer();
    winding.Reset(r);
    for (const SR_EdgeSpan& span : row.spans) {
        const float e = std::min(w, span.x1);
        const float g = std::max(span.x0, 0.0f);
        if (!(w > g && e >= 0.0f)) continue;
        std::int32_t lo = static_cast<std::int32_t>(g);
        std::int32_t hi = static_cast<std::int32_t>(e);
        if (hi >= width) {
            hi = width - 1;
            if (hi < lo) lo = hi;
        }
        if (context.IsSpanFull(lo, hi)) continue;  // nothing there can change
        ranges.emplace_back(lo, hi);
        const SR_EdgeRecord& edge = *span.edge;
        const int step = edge.direction > 0.0f ? 1 : -1;
        const auto tEnd = static_cast<std::int32_t>(e * 16.0f);
        const float slope = edge.slope;
        float v = (slope * g + edge.intercept - static_cast<float>(r)) * 16.0f;
        // a pixel at a time: its sub-columns' depths gathered, then passed to the buffer at once
        for (auto t = static_cast<std::int32_t>(g * 16.0f); t < tEnd;) {
            const std::int32_t pixel = t >> 4;
            const std::int32_t pixelEnd = std::min(tEnd, (pixel + 1) * 16);
            if (context.IsPixelFull(pixel)) {
                // nothing shows there; when nothing further along does either, the walk ends
                const std::int32_t open = context.FindOpenPixel(pixel, hi);
                if (open < 0) break;
                // else only the walk's height goes on up to that pixel, clamped as below
                const std::int32_t skipEnd = std::min(tEnd, open * 16);
                for (; t < skipEnd; ++t, v += slope) {
                    if (!(16.0f - v <= -1.0f) && v >= 16.0f) v = 15.0f;
                }
                continue;
            }
            alignas(16) std::uint8_t depth[16] = {};
            std::uint32_t columns = 0;
            for (; t < pixelEnd; ++t, v += slope) {
                if (16.0f - v <= -1.0f) continue;  // the edge is above the row: nothing to count
                if (v >= 16.0f) v = 15.0f;
                const auto n = static_cast<int>(16.0f - v);
                if (n > 16 || n <= 0) continue;
                columns |= 1u << (t & 15);
                depth[t & 15] = static_cast<std::uint8_t>(n);
            }
            if (columns != 0) winding.AddPixel(pixel, static_cast<std::uint16_t>(columns), depth, step);
        }
    }
}

// Sorts the ranges and joins those that overlap or touch.
void MergeRanges(std::vector<Stretch>& ranges) {
    if (ranges.size() < 2) return;
    // a row's edges come mostly in a few ranges: those are sorted by insertion
    if (ranges.size() > kFewRanges) std::sort(ranges.begin(), ranges.end());
    for (std::size_t i = 1; i < ranges.size(); ++i) {
        const Stretch r = ranges[i];
        std::size_t k = i;
        for (; k > 0 && r < ranges[k - 1]; --k) ranges[k] = ranges[k - 1];
        ranges[k] = r;
    }
    std::size_t kept = 0;
    for (std::size_t i = 1; i < ranges.size(); ++i) {
        if (ranges[i].first <= ranges[kept].second + 1) {
            ranges[kept].second = std::max(ranges[kept].second, ranges[i].second);
        } else {
            ranges[++kept] = ranges[i];
        }
    }
    ranges.resize(kept + 1);
}

// Walks the row left to right, keeping a cursor into the intervals for each kind of question.
class RowWriter {
public:
    RowWriter(const std::vector<Stretch>& intervals, SR_CoverageSpans& out) : m_intervals(intervals), m_out(out) {}

    // Sub-columns of pixel p inside the intervals.
    std::uint32_t BaseBits(std::int32_t p) {
        const std::int32_t s0 = p * 16;
        while (m_bits < m_intervals.size() && m_intervals[m_bits].second <= s0) ++m_bits;
        std::uint32_t bits = 0;
        for (std::size_t k = m_bits; k < m_intervals.size() && m_intervals[k].first < s0 + 16; ++k) {
            const std::int32_t lo = std::max(m_intervals[k].first, s0) - s0;
            const std::int32_t hi = std::min(m_intervals[k].second, s0 + 16) - s0;
            bits |= ((1u << hi) - 1u) & ~((1u << lo) - 1u);
        }
        return bits;
    }

    // Pixels x0 .. x1, which no span passes.
    void Inside(std::int32_t x0, std::int32_t x1) {
        if (x0 > x1) return;
        const std::int32_t s0 = x0 * 16;
        const std::int32_t s1 = (x1 + 1) * 16;
        while (m_runs < m_intervals.size() && m_intervals[m_runs].second <= s0) ++m_runs;
        for (std::size_t k = m_runs; k < m_intervals.size() && m_intervals[k].first < s1; ++k) {
            const std::int32_t a = std::max(m_intervals[k].first, s0);
            const std::int32_t b = std::min(m_intervals[k].second, s1);
            const std::int32_t first = a >> 4;
            const std::int32_t last = (b - 1) >> 4;
            std::int32_t fullLo = first;
            std::int32_t fullHi = last;
            if ((a & 15) != 0) {
                fullLo = first + 1;
                CutEnd(first);
            }
            if ((b & 15) != 0) fullHi = last - 1;
            if (fullLo <= fullHi) m_out.AddRun(fullLo, fullHi);
            if ((b & 15) != 0 && last >= fullLo) CutEnd(last);
        }
    }

    // Pixels lo .. hi, which spans pass: the intervals folded with the winding counters. A pixel
    // already full shows nothing more, so its coverage is never read: it is left as a run.
    void Passed(std::int32_t lo, std::int32_t hi, const SR_ScanlineContext& context) {
        const SR_WindingBuffer& winding = context.GetWindingBuffer();
        for (std::int32_t p = lo; p <= hi; ++p) {
            if (context.IsPixelFull(p)) {
                m_out.AddRun(p, p);
                continue;
            }
            SR_CoverageCell cell;
            winding.FoldRows(p, BaseBits(p), cell);
            if (cell.state == SR_CoverageCell::kFull) m_out.AddRun(p, p);
            else if (cell.state != SR_CoverageCell::kEmpty) m_out.AddCell(p) = cell;
        }
        m_lastCell = hi;
    }

private:
    static void SetRows(SR_CoverageCell& cell, std::uint32_t bits) {
        if (bits == kRowBits) {
            cell.SetFull();
        } else if (bits == 0) {
            cell.SetEmpty();
        } else {
            for (auto& word : cell.words) word = bits | (bits << 16);
            cell.state = SR_CoverageCell::kPartial;
        }
    }

    void CutEnd(std::int32_t p) {
        if (p <= m_lastCell) return;
        m_lastCell = p;
        SR_CoverageCell cell;
        SetRows(cell, BaseBits(p));
        Add(p, cell);
    }

    void Add(std::int32_t p, SR_CoverageCell& cell) {
        if (cell.IsFull()) {
            m_out.AddRun(p, p);
        } else if (!cell.IsEmpty()) {
            m_out.AddCell(p) = cell;
        }
    }

    const std::vector<Stretch>& m_intervals;
    SR_CoverageSpans& m_out;
    std::size_t m_bits = 0;
    std::size_t m_runs = 0;
    std::int32_t m_lastCell = -1;
};

}  // namespace

void SR_PolygonCoverage::Cover(const SR_ScanlineRow& row, std::int32_t r, SR_ScanlineContext& context, SR_CoverageSpans& out) {
    out.Clear();
    const std::int32_t width = context.GetWidth();
    CollectIntervals(row, width, out.intervals);
    out.ranges.clear();
    if (!row.spans.empty()) PassEdges(row, r, context, out.ranges);
    MergeRanges(out.ranges);
    RowWriter writer(out.intervals, out);
    std::int32_t next = 0;
    for (const Stretch& range : out.ranges) {
        writer.Inside(next, range.first - 1);
        writer.Passed(range.first, range.second, context);
        next = range.second + 1;
    }
    writer.Inside(next, width - 1);
}

void SR_PolygonCoverage::WriteMask(SR_CoverageSpans& spans, SR_RowMask& mask, const SR_ScanlineContext& context) {
    for (const SR_CoverageSpans::Piece& piece : spans.GetPieces()) {
        mask.Extend(piece.lo, piece.hi);
        if (piece.cell < 0) {
            for (std::int32_t i = piece.lo; i <= piece.hi; ++i) {
                if (!context.IsPixelFull(i)) mask.Cell(i).SetFull();
            }
        } else if (!context.IsPixelFull(piece.lo)) {
            mask.Cell(piece.lo) = spans.Cell(piece.cell);
        }
    }
}
