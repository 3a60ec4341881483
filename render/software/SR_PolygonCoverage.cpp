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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using Stretch = std::pair<std::int32_t, std::int32_t>;

constexpr std::uint32_t kRowBits = 0xFFFFu;
constexpr std::size_t kFewRanges = 16;

// Sub-columns lo .. hi - 1 of a pixel (0 <= lo, hi <= 16; none when hi <= lo).
constexpr std::uint32_t SubColumnBits(std::int32_t lo, std::int32_t hi) { return ((1u << hi) - 1u) & ~((1u << lo) - 1u); }

// Inline, as MergeRanges: once per polygon row.
[[gnu::always_inline]] inline void CollectIntervals(const SR_ScanlineRow& row, std::int32_t width, std::vector<Stretch>& out) {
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

#if defined(__SSE2__)
// The depths of the sixteen sub-columns of pixel `pixelStart / 16` from the heights below the
// edge there, w = below0 - k * slope for the sub-column k places after the walk's first one: w
// truncated towards zero counts where it is 1 .. 16. An edge at or just above y = r + 1
// (rounding: -1 < w <= 0) counts in the top sub-row, depth 1. Anything else (out of range or
// not a number) and the sub-columns outside reachedFrom .. reachedTo - 1 get 0. Returns the
// sub-columns with a depth.
inline std::uint32_t SubColumnDepths(float below0, float slope, std::int32_t k0, std::int32_t reachedFrom,
                                     std::int32_t reachedTo, std::uint8_t* depth) {
    const __m128 start = _mm_set1_ps(below0);
    const __m128 step = _mm_set1_ps(slope);
    const __m128 zero = _mm_setzero_ps();
    // the sub-columns' places after the first, exact as floats
    const __m128 k = _mm_add_ps(_mm_set1_ps(static_cast<float>(k0)), _mm_setr_ps(0.0f, 1.0f, 2.0f, 3.0f));
    __m128i n[4];
    __m128i top[4];
    for (int q = 0; q < 4; ++q) {
        const __m128 w = _mm_sub_ps(start, _mm_mul_ps(_mm_add_ps(k, _mm_set1_ps(4.0f * static_cast<float>(q))), step));
        n[q] = _mm_cvttps_epi32(w);
        top[q] = _mm_castps_si128(_mm_cmple_ps(w, zero));
    }
    // saturating packs keep 1 .. 16 and keep everything else outside it
    const __m128i counts = _mm_packs_epi16(_mm_packs_epi32(n[0], n[1]), _mm_packs_epi32(n[2], n[3]));
    const __m128i atTop = _mm_and_si128(_mm_packs_epi16(_mm_packs_epi32(top[0], top[1]), _mm_packs_epi32(top[2], top[3])),
                                        _mm_cmpeq_epi8(counts, _mm_setzero_si128()));
    const __m128i d = _mm_sub_epi8(counts, atTop);  // the mask is -1 where it holds
    const __m128i lanes = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m128i reached = _mm_and_si128(_mm_cmpgt_epi8(lanes, _mm_set1_epi8(static_cast<char>(reachedFrom - 1))),
                                          _mm_cmplt_epi8(lanes, _mm_set1_epi8(static_cast<char>(reachedTo))));
    const __m128i counted = _mm_and_si128(_mm_and_si128(_mm_cmpgt_epi8(d, _mm_setzero_si128()), _mm_cmplt_epi8(d, _mm_set1_epi8(17))), reached);
    _mm_store_si128(reinterpret_cast<__m128i*>(depth), _mm_and_si128(d, counted));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(counted));
}
#else
// below truncated towards zero; out of the int range (or not a number) it comes out negative.
inline int TruncatedDepth(float below) { return below > -2.0f && below < 32.0f ? static_cast<int>(below) : -1; }

// The sub-columns with a depth.
inline std::uint32_t DepthColumns(const std::uint8_t* depth) {
    std::uint32_t columns = 0;
    for (int i = 0; i < 16; ++i) columns |= depth[i] != 0 ? 1u << i : 0u;
    return columns;
}
#endif

// An edge span clipped to the row: sub-columns from g * 16 up to e * 16, pixels lo .. hi.
struct ClippedSpan {
    float g = 0.0f;
    float e = 0.0f;
    std::int32_t lo = 0;
    std::int32_t hi = -1;
};

// False for a span that passes no pixel of the row.
[[gnu::always_inline]] inline bool ClipSpan(const SR_EdgeSpan& span, std::int32_t width, ClippedSpan& out) {
    const float w = static_cast<float>(width);
    const float e = std::min(w, span.x1);
    const float g = std::max(span.x0, 0.0f);
    if (!(w > g && e >= 0.0f)) return false;
    std::int32_t lo = static_cast<std::int32_t>(g);
    std::int32_t hi = static_cast<std::int32_t>(e);
    if (hi >= width) {
        hi = width - 1;
        if (hi < lo) lo = hi;
    }
    out = {g, e, lo, hi};
    return true;
}

// Walks a clipped span's sub-columns a pixel at a time: visit(pixel, columns, depth) gets every
// pixel the walk reaches that is not full, in order, with the sub-columns the edge passes there
// and their depths (zero elsewhere; no columns for a pixel the edge passes above the row).
template <class Visit>
[[gnu::always_inline]] inline void WalkSpan(const SR_EdgeSpan& span, const ClippedSpan& clip, std::int32_t r,
                                            const SR_ScanlineContext& context, Visit&& visit) {
    const SR_EdgeRecord& edge = *span.edge;
    const float g = clip.g;
    const float e = clip.e;
    const std::int32_t hi = clip.hi;
    const auto tEnd = static_cast<std::int32_t>(e * 16.0f);
    const float slope = edge.slope;
    // the height below the edge at g, in sixteenths: sub-column tFirst + k has below0 - k * slope,
    // each worked out on its own, so that the walk is no chain of additions and skips at no cost
    const float below0 = 16.0f - (slope * g + edge.intercept - static_cast<float>(r)) * 16.0f;
    const auto tFirst = static_cast<std::int32_t>(g * 16.0f);
    // a pixel at a time: its sub-columns' depths gathered, then passed on at once
    for (std::int32_t t = tFirst; t < tEnd;) {
        const std::int32_t pixel = t >> 4;
        const std::int32_t pixelEnd = std::min(tEnd, (pixel + 1) * 16);
        if (context.IsPixelFull(pixel)) {
            // nothing shows there; when nothing further along does either, the walk ends, else it
            // goes on at the next pixel that can show
            const std::int32_t open = context.FindOpenPixel(pixel, hi);
            if (open < 0) break;
            t = std::min(tEnd, open * 16);
            continue;
        }
        const std::int32_t pixelStart = pixel * 16;
        alignas(16) std::uint8_t depth[16];
#if defined(__SSE2__)
        const std::uint32_t columns =
            SubColumnDepths(below0, slope, pixelStart - tFirst, t - pixelStart, pixelEnd - pixelStart, depth);
        t = pixelEnd;
#else
        std::fill(depth, depth + 16, std::uint8_t{0});
        for (; t < pixelEnd; ++t) {
            const float w = below0 - static_cast<float>(t - tFirst) * slope;
            int n = TruncatedDepth(w);
            // an edge at or just above y = r + 1 (rounding) counts in the top sub-row
            if (n == 0 && w <= 0.0f) n = 1;
            // depths 1 .. 16 count; an edge above the row or under it counts nothing
            depth[t - pixelStart] = static_cast<std::uint8_t>(static_cast<unsigned>(n - 1) < 16u ? n : 0);
        }
        const std::uint32_t columns = DepthColumns(depth);
#endif
        visit(pixel, columns, static_cast<const std::uint8_t*>(depth));
    }
}

// An edge span along which the edge keeps one height (slope 0, as a horizontal edge has): every
// sub-column it passes gets the same depth, so the pixels it passes whole fold alike, and those
// no other span passes need no walk. A top edge lying on the row's sample line fills them.
struct EvenSpan {
    std::int32_t lo = 0;  // the pixels it passes whole
    std::int32_t hi = -1;
    std::uint32_t raised = 0;  // 0xFFFF where the pass raises, else 0
    bool counts = false;       // whether the pass counts at all (its depth is in 1 .. 16)
    bool fills = false;        // depth 16, raising: each such pixel comes out full
    int step = 1;
    alignas(16) std::uint8_t depth[16] = {};  // the depth of every sub-column, zero where it counts nowhere
};

#if defined(__SSE2__)
// False for a span that is not even or passes no pixel whole.
inline bool FindEvenSpan(const SR_EdgeSpan& span, const ClippedSpan& clip, std::int32_t r, EvenSpan& out) {
    const SR_EdgeRecord& edge = *span.edge;
    if (edge.slope != 0.0f) return false;
    const auto tFirst = static_cast<std::int32_t>(clip.g * 16.0f);
    const auto tEnd = static_cast<std::int32_t>(clip.e * 16.0f);
    const std::int32_t lo = (tFirst + 15) >> 4;
    const std::int32_t hi = std::min((tEnd >> 4) - 1, clip.hi);
    if (lo > hi) return false;
    // as WalkSpan works it out: the same in every sub-column
    const float below0 = 16.0f - (edge.slope * clip.g + edge.intercept - static_cast<float>(r)) * 16.0f;
    out.lo = lo;
    out.hi = hi;
    out.step = edge.direction > 0.0f ? 1 : -1;
    out.raised = out.step > 0 ? 0xFFFFu : 0u;
    out.counts = SubColumnDepths(below0, edge.slope, 0, 0, 16, out.depth) == 0xFFFFu;
    out.fills = out.counts && out.depth[0] == 16 && out.step > 0;
    return true;
}

// The clipped span's pixels before and after an even span's whole ones.
inline ClippedSpan EvenSpanHead(const ClippedSpan& clip, const EvenSpan& even) {
    return {clip.g, static_cast<float>(even.lo), clip.lo, even.lo - 1};
}
inline ClippedSpan EvenSpanTail(const ClippedSpan& clip, const EvenSpan& even) {
    return {static_cast<float>(even.hi + 1), clip.e, even.hi + 1, clip.hi};
}
#endif

// The even spans of a row whose whole pixels were left out of the winding buffer, in pixel
// order and apart.
struct EvenSpans {
    static constexpr std::size_t kMost = 4;
    EvenSpan spans[kMost];
    std::size_t count = 0;

    // Keeps `even` in order; false when it is full or `even` meets one kept.
    bool Add(const EvenSpan& even) {
        if (count == kMost) return false;
        std::size_t k = 0;
        while (k < count && spans[k].hi < even.lo) ++k;
        if (k < count && spans[k].lo <= even.hi) return false;
        for (std::size_t i = count; i > k; --i) spans[i] = spans[i - 1];
        spans[k] = even;
        ++count;
        return true;
    }
};

// Records every span's sub-columns in the winding buffer and the pixel ranges they reach. The
// whole pixels of even spans are kept in `evens` instead; those another span passes too get
// their pass in the buffer after the other spans' (the folds do not depend on the order).
void PassEdges(const SR_ScanlineRow& row, std::int32_t r, SR_ScanlineContext& context, std::vector<Stretch>& ranges,
               EvenSpans& evens) {
    const std::int32_t width = context.GetWidth();
    SR_WindingBuffer& winding = context.GetWindingBuffer();
    winding.Reset(r);
    evens.count = 0;
    for (const SR_EdgeSpan& span : row.spans) {
        ClippedSpan clip;
        if (!ClipSpan(span, width, clip)) continue;
        if (context.IsSpanFull(clip.lo, clip.hi)) continue;  // nothing there can change
        ranges.emplace_back(clip.lo, clip.hi);
        const int step = span.edge->direction > 0.0f ? 1 : -1;
        const auto add = [&](std::int32_t pixel, std::uint32_t columns, const std::uint8_t* depth) {
            if (columns != 0) winding.AddPixel(pixel, static_cast<std::uint16_t>(columns), depth, step);
        };
#if defined(__SSE2__)
        EvenSpan even;
        if (context.TakesEvenSpans() && FindEvenSpan(span, clip, r, even) && (!even.counts || evens.Add(even))) {
            WalkSpan(span, EvenSpanHead(clip, even), r, context, add);
            WalkSpan(span, EvenSpanTail(clip, even), r, context, add);
            continue;
        }
#endif
        WalkSpan(span, clip, r, context, add);
    }
    if (evens.count == 0) return;
    const std::vector<std::int32_t>& passed = winding.GetPassed();
    const std::size_t others = passed.size();
    for (std::size_t i = 0; i < others; ++i) {
        const std::int32_t p = passed[i];
        if (context.IsPixelFull(p)) continue;  // as the walk skips it
        for (std::size_t k = 0; k < evens.count; ++k) {
            const EvenSpan& even = evens.spans[k];
            if (p >= even.lo && p <= even.hi) winding.AddPixel(p, 0xFFFFu, even.depth, even.step);
        }
    }
}

// Sorts the ranges and joins those that overlap or touch.
[[gnu::always_inline]] inline void MergeRanges(std::vector<Stretch>& ranges) {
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

// Keeps a row's runs and cells as spans.
class SpansOut {
public:
    explicit SpansOut(SR_CoverageSpans& spans) : m_spans(spans) {}
    void AddRun(std::int32_t lo, std::int32_t hi) { m_spans.AddRun(lo, hi); }
    void AddCell(std::int32_t p, const SR_CoverageCell& cell) { m_spans.AddCell(p) = cell; }
    static SR_CoverageCell* FoldTarget(std::int32_t) { return nullptr; }
    static void PaintFolded(std::int32_t) {}
    static void PaintShort(std::int32_t, int) {}
    void Finish() {}

private:
    SR_CoverageSpans& m_spans;
};

// Paints a row's runs and cells into the context with one opaque colour as they come: the
// pieces are disjoint, so painting one never changes what the row writer asks of another.
class OpaquePaint {
public:
    OpaquePaint(SR_ScanlineContext& context, const SR_Color& color) : m_context(context), m_color(color) {}
    void AddRun(std::int32_t lo, std::int32_t hi) {
        if (m_runLo <= m_runHi && m_runHi + 1 == lo) {
            m_runHi = hi;
            return;
        }
        Flush();
        m_runLo = lo;
        m_runHi = hi;
    }
    void AddCell(std::int32_t p, SR_CoverageCell& cell) {
        if (!m_context.IsPixelFull(p)) m_context.CompositeOpaque(p, cell, m_color);
    }
    // An edge pixel nothing reached yet is folded straight into its accumulator.
    SR_CoverageCell* FoldTarget(std::int32_t p) { return m_context.GetUntouchedCell(p); }
    void PaintFolded(std::int32_t p) { m_context.CompositeFoldedUntouched(p, m_color); }
    // The same for a cell folded short, with its sample count.
    void PaintShort(std::int32_t p, int count) { m_context.CompositeShortUntouched(p, count, m_color); }
    void Finish() { Flush(); }

private:
    void Flush() {
        if (m_runLo <= m_runHi) m_context.CompositeOpaqueRun(m_runLo, m_runHi, m_color);
        m_runLo = 0;
        m_runHi = -1;
    }

    SR_ScanlineContext& m_context;
    const SR_Color m_color;
    std::int32_t m_runLo = 0;
    std::int32_t m_runHi = -1;
};

// Walks the row left to right, keeping a cursor into the intervals for each kind of question.
template <class Out>
class RowWriter {
public:
    RowWriter(const std::vector<Stretch>& intervals, Out& out) : m_intervals(intervals), m_out(out) {
        if (intervals.size() == 1) {
            m_one = true;
            m_oneFrom = intervals.front().first;
            m_oneTo = intervals.front().second;
        }
    }

    // Sub-columns of pixel p inside the intervals.
    std::uint32_t BaseBits(std::int32_t p) {
        const std::int32_t s0 = p * 16;
        if (m_one) {
            // most rows have one interval: its bits without a search
            const std::int32_t lo = std::clamp(m_oneFrom - s0, 0, 16);
            const std::int32_t hi = std::clamp(m_oneTo - s0, 0, 16);
            return SubColumnBits(lo, hi);
        }
        while (m_bits < m_intervals.size() && m_intervals[m_bits].second <= s0) ++m_bits;
        std::uint32_t bits = 0;
        for (std::size_t k = m_bits; k < m_intervals.size() && m_intervals[k].first < s0 + 16; ++k) {
            const std::int32_t lo = std::max(m_intervals[k].first, s0) - s0;
            const std::int32_t hi = std::min(m_intervals[k].second, s0 + 16) - s0;
            bits |= SubColumnBits(lo, hi);
        }
        return bits;
    }

    // Pixels x0 .. x1, which no span passes.
    [[gnu::always_inline]] void Inside(std::int32_t x0, std::int32_t x1) {
        if (x0 > x1) return;
        const std::int32_t s0 = x0 * 16;
        const std::int32_t s1 = (x1 + 1) * 16;
        if (m_one) {
            const std::int32_t a = std::max(m_oneFrom, s0);
            const std::int32_t b = std::min(m_oneTo, s1);
            if (a < b) InsideStretch(a, b);
            return;
        }
        while (m_runs < m_intervals.size() && m_intervals[m_runs].second <= s0) ++m_runs;
        for (std::size_t k = m_runs; k < m_intervals.size() && m_intervals[k].first < s1; ++k) {
            InsideStretch(std::max(m_intervals[k].first, s0), std::min(m_intervals[k].second, s1));
        }
    }

    // Pixels lo .. hi, which spans pass: the intervals folded with the winding counters. A pixel
    // already full shows nothing more, so its coverage is never read: it is left as a run.
    // The whole pixels of the even spans `evens` that no other span passes are folded with the
    // even span's one pass.
    void Passed(std::int32_t lo, std::int32_t hi, const SR_ScanlineContext& context, const EvenSpans& evens) {
        const SR_WindingBuffer& winding = context.GetWindingBuffer();
        for (std::int32_t p = lo; p <= hi; ++p) {
#if defined(__SSE2__)
            while (m_even < evens.count && evens.spans[m_even].hi < p) ++m_even;
            if (m_even < evens.count && evens.spans[m_even].lo <= p && !winding.IsPassed(p)) {
                const EvenSpan& even = evens.spans[m_even];
                if (even.fills) {
                    // full, each of them: one run, as the pixels' runs would join
                    const std::int32_t end = std::min(hi, even.hi);
                    std::int32_t q = p;
                    while (q < end && !winding.IsPassed(q + 1)) ++q;
                    m_out.AddRun(p, q);
                    p = q;
                    continue;
                }
                FoldPixel(
                    p, context,
                    [&](std::uint32_t bits, SR_CoverageCell& target) {
                        return SR_WindingBuffer::FoldShortPasses(bits, even.raised, even.depth, target);
                    },
                    [&](std::uint32_t bits, SR_CoverageCell& cell) { SR_WindingBuffer::FoldRowsPasses(bits, even.raised, even.depth, cell); });
                continue;
            }
#endif
            FoldPixel(
                p, context, [&](std::uint32_t bits, SR_CoverageCell& target) { return winding.FoldShort(p, bits, target); },
                [&](std::uint32_t bits, SR_CoverageCell& cell) { winding.FoldRows(p, bits, cell); });
        }
        m_lastCell = hi;
    }

#if defined(__SSE2__)
    // The same for the pixels of a clipped span that no other span passes: each is folded as the
    // walk reaches it, with the walk's depths, and no winding buffer in between.
    void PassedBy(const SR_EdgeSpan& span, const ClippedSpan& clip, std::int32_t r, const SR_ScanlineContext& context) {
        const std::uint32_t raised = span.edge->direction > 0.0f ? 0xFFFFu : 0u;
        alignas(16) static constexpr std::uint8_t kNoPass[16] = {};
        std::int32_t next = clip.lo;
        // inline: a call per pixel costs more than the fold of most pixels
        const auto fold = [&](std::int32_t p, std::uint32_t columns, const std::uint8_t* depth) __attribute__((always_inline)) {
            FoldPixel(
                p, context,
                [&](std::uint32_t bits, SR_CoverageCell& target) {
                    return columns != 0 ? SR_WindingBuffer::FoldShortPasses(bits, raised & columns, depth, target) : -1;
                },
                [&](std::uint32_t bits, SR_CoverageCell& cell) {
                    if (columns != 0) SR_WindingBuffer::FoldRowsPasses(bits, raised & columns, depth, cell);
                    else SR_WindingBuffer::FoldLine(bits, cell);
                });
        };
        const auto visit = [&](std::int32_t pixel, std::uint32_t columns, const std::uint8_t* depth) {
            // the pixels the walk skipped are full
            for (; next < pixel; ++next) fold(next, 0, kNoPass);
            fold(pixel, columns, depth);
            next = pixel + 1;
        };
        EvenSpan even;
        if (context.TakesEvenSpans() && FindEvenSpan(span, clip, r, even)) {
            WalkSpan(span, EvenSpanHead(clip, even), r, context, visit);
            for (; next < even.lo; ++next) fold(next, 0, kNoPass);
            if (even.fills) {
                m_out.AddRun(even.lo, even.hi);  // every pixel full, as the walk would find them
            } else {
                const std::uint32_t columns = even.counts ? 0xFFFFu : 0u;
                for (; next <= even.hi; ++next) fold(next, columns, even.counts ? even.depth : kNoPass);
            }
            next = even.hi + 1;
            WalkSpan(span, EvenSpanTail(clip, even), r, context, visit);
        } else {
            WalkSpan(span, clip, r, context, visit);
        }
        for (; next <= clip.hi; ++next) fold(next, 0, kNoPass);
        m_lastCell = clip.hi;
    }
#endif

private:
    // One pixel of Passed: foldShort(bits, target) folds it short into an untouched accumulator
    // (its sample count, or -1 where it cannot), foldRows(bits, cell) folds its samples.
    template <class FoldShort, class FoldRows>
    [[gnu::always_inline]] void FoldPixel(std::int32_t p, const SR_ScanlineContext& context, FoldShort&& foldShort, FoldRows&& foldRows) {
        if (context.IsPixelFull(p)) {
            m_out.AddRun(p, p);
            return;
        }
        SR_CoverageCell* const target = m_out.FoldTarget(p);
        const std::uint32_t bits = BaseBits(p);
        if (target) {
            // kept short: the samples are worked out only if something needs them
            const int count = foldShort(bits, *target);
            if (count >= 0) {
                if (count == SR_CoverageCell::kSamples) {
                    target->SetEmpty();
                    m_out.AddRun(p, p);
                } else if (count > 0) {
                    m_out.PaintShort(p, count);
                } else {
                    target->SetEmpty();
                }
                return;
            }
        }
        SR_CoverageCell local;
        SR_CoverageCell& cell = target ? *target : local;
        foldRows(bits, cell);
        if (cell.state == SR_CoverageCell::kFull) {
            if (target) target->SetEmpty();  // a full pixel joins the runs
            m_out.AddRun(p, p);
        } else if (cell.state != SR_CoverageCell::kEmpty) {
            if (target) m_out.PaintFolded(p);
            else m_out.AddCell(p, cell);
        }
    }

    // Sub-columns a .. b - 1 of one interval, a < b: runs with a cell at each cut end.
    void InsideStretch(std::int32_t a, std::int32_t b) {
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

    void CutEnd(std::int32_t p) {
        if (p <= m_lastCell) return;
        m_lastCell = p;
        const std::uint32_t bits = BaseBits(p);
        if (bits == kRowBits) {
            m_out.AddRun(p, p);
        } else if (bits != 0) {
            if (SR_CoverageCell* const target = m_out.FoldTarget(p)) {
                SR_WindingBuffer::FoldLine(bits, *target);
                m_out.PaintFolded(p);
                return;
            }
            SR_CoverageCell cell;
            SR_WindingBuffer::FoldLine(bits, cell);
            m_out.AddCell(p, cell);
        }
    }

    const std::vector<Stretch>& m_intervals;
    Out& m_out;
    std::size_t m_bits = 0;
    std::size_t m_runs = 0;
    std::int32_t m_lastCell = -1;
    std::size_t m_even = 0;  // the first even span Passed may still reach
    bool m_one = false;  // a single interval, m_oneFrom .. m_oneTo
    std::int32_t m_oneFrom = 0;
    std::int32_t m_oneTo = 0;
};

#if defined(__SSE2__)
// WriteCoverageRow for a row whose spans (a few) each pass pixels of their own, as the spans of
// a simple shape's row mostly do: every span's pixels are folded as its walk reaches them, in
// the order WriteCoverageRow paints them. False, with nothing written, for any other row.
template <class Out>
bool WriteOwnPixelsRow(const SR_ScanlineRow& row, std::int32_t r, SR_ScanlineContext& context, SR_CoverageSpans& scratch, Out& out) {
    constexpr std::size_t kMostSpans = 4;
    const std::size_t count = row.spans.size();
    if (count == 0 || count > kMostSpans) return false;
    const std::int32_t width = context.GetWidth();
    ClippedSpan clips[kMostSpans];
    const SR_EdgeSpan* spans[kMostSpans];
    std::size_t kept = 0;
    for (const SR_EdgeSpan& span : row.spans) {
        ClippedSpan clip;
        if (!ClipSpan(span, width, clip) || context.IsSpanFull(clip.lo, clip.hi)) continue;
        // by pixel range, as MergeRanges sorts them
        std::size_t k = kept;
        for (; k > 0 && std::pair(clip.lo, clip.hi) < std::pair(clips[k - 1].lo, clips[k - 1].hi); --k) {
            clips[k] = clips[k - 1];
            spans[k] = spans[k - 1];
        }
        clips[k] = clip;
        spans[k] = &span;
        ++kept;
    }
    for (std::size_t k = 1; k < kept; ++k) {
        if (clips[k].lo <= clips[k - 1].hi) return false;  // a pixel two spans pass
    }
    CollectIntervals(row, width, scratch.intervals);
    RowWriter<Out> writer(scratch.intervals, out);
    std::int32_t next = 0;
    for (std::size_t k = 0; k < kept; ++k) {
        writer.Inside(next, clips[k].lo - 1);
        writer.PassedBy(*spans[k], clips[k], r, context);
        next = clips[k].hi + 1;
    }
    writer.Inside(next, width - 1);
    out.Finish();
    return true;
}
#endif

// The row's pieces left to right into out: the stretches between edge pixels from the intervals,
// the edge pixels folded.
template <class Out>
void WriteCoverageRow(const SR_ScanlineRow& row, std::int32_t r, SR_ScanlineContext& context, SR_CoverageSpans& scratch, Out& out) {
    const std::int32_t width = context.GetWidth();
    CollectIntervals(row, width, scratch.intervals);
    scratch.ranges.clear();
    EvenSpans evens;
    if (!row.spans.empty()) PassEdges(row, r, context, scratch.ranges, evens);
    MergeRanges(scratch.ranges);
    RowWriter<Out> writer(scratch.intervals, out);
    std::int32_t next = 0;
    for (const Stretch& range : scratch.ranges) {
        writer.Inside(next, range.first - 1);
        writer.Passed(range.first, range.second, context, evens);
        next = range.second + 1;
    }
    writer.Inside(next, width - 1);
    out.Finish();
}

}  // namespace

void SR_PolygonCoverage::Cover(const SR_ScanlineRow& row, std::int32_t r, SR_ScanlineContext& context, SR_CoverageSpans& out) {
    out.Clear();
    SpansOut spans(out);
    WriteCoverageRow(row, r, context, out, spans);
}

void SR_PolygonCoverage::PaintOpaque(const SR_ScanlineRow& row, std::int32_t r, SR_ScanlineContext& context, const SR_Color& color) {
    SR_CoverageSpans& scratch = context.GetCoverageSpans();
    scratch.Clear();
    OpaquePaint paint(context, color);
#if defined(__SSE2__)
    if (WriteOwnPixelsRow(row, r, context, scratch, paint)) return;
#endif
    WriteCoverageRow(row, r, context, scratch, paint);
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
