// Front-to-back compositing of one pixel row.
//
// Each pixel's accumulator holds the samples already covered and the colour gathered so far;
// an object contributes its colour weighted by the share of samples it newly covers. Exact
// translucency keeps, per pixel, a chain of disjoint fragments (sample mask and colour) taken
// from a pool that is reset for every row: a translucent object behind a fragment splits off
// the shared samples as a new fragment "front over back"; an opaque object behind fragments
// settles their shared samples into the accumulator. Without fragments a translucent colour
// keeps only a thinned share of its samples (screen door).
#include "render/software/SR_ScanlineContext.h"

#include "render/software/detail/rowBits.h"

#include "platform/UT_Assert.h"

#include <algorithm>

namespace {

void AddTo(SR_Color& a, const SR_Color& b) {
    a.blue += b.blue;
    a.green += b.green;
    a.red += b.red;
    a.alpha += b.alpha;
}

// front over back, premultiplied, every channel including alpha
SR_Color OverAll(const SR_Color& front, const SR_Color& back) {
    const float t = 1.0f - front.alpha;
    return {front.blue + t * back.blue, front.green + t * back.green, front.red + t * back.red, front.alpha + t * back.alpha};
}

constexpr float kHalfLevel = 0.5f;

// How many of the spans (sorted by lo) start at or before x: the upper bound of x, searched
// without branches on the spans, whose order against x is as good as random.
std::size_t SpansUpTo(const std::vector<SR_ScanlineContext::OpaqueSpan>& spans, std::int32_t x) noexcept {
    const SR_ScanlineContext::OpaqueSpan* base = spans.data();
    std::size_t n = spans.size();
    if (n == 0) return 0;
    while (n > 1) {
        const std::size_t half = n / 2;
        base = base[half].lo <= x ? base + half : base;
        n -= half;
    }
    return static_cast<std::size_t>(base - spans.data()) + (base->lo <= x ? 1 : 0);
}

}  // namespace

SR_ScanlineContext::SR_ScanlineContext(std::int32_t width, std::int32_t row, bool fragmentsEnabled, bool antialias,
                                       SR_FragmentPool* pool)
    : m_fragmentsEnabled(fragmentsEnabled && pool != nullptr), m_antialias(antialias), m_width(std::max(width, 0)), m_row(row),
      m_accumulators(static_cast<std::size_t>(m_width)), m_objectMask(m_width, row), m_lineMask(m_width, row),
      m_winding(m_width, row), m_pool(m_fragmentsEnabled ? pool : nullptr),
      m_fullBits(srDetail::rowBitWords(m_width), 0),
      m_fullWords(srDetail::rowBitWords(static_cast<std::int32_t>(srDetail::rowBitWords(m_width))), 0), m_touchedBits(srDetail::rowBitWords(m_width), 0),
      m_writtenBits(srDetail::rowBitWords(m_width), 0),
      m_shortBits(srDetail::rowBitWords(m_width), 0),
      m_flattenMasks(static_cast<std::size_t>(m_width)), m_spanStarts(srDetail::rowBitWords(m_width), 0),
      m_spanEnds(srDetail::rowBitWords(m_width), 0), m_spanColors(static_cast<std::size_t>(m_width)),
      m_shadedStarts(srDetail::rowBitWords(m_width), 0), m_inPlaceStarts(srDetail::rowBitWords(m_width), 0) {
    // no span list ever needs more room than one span per pixel
    m_opaqueSpans.reserve(static_cast<std::size_t>(m_width));
}

void SR_ScanlineContext::ResetRow(std::int32_t row) {
    // only the accumulators written, and only their state and colour: the sample bits count
    // only in partial cells
    if (m_dirtyLow <= m_dirtyHigh) {
        SR_PixelAccumulator* const accumulators = m_accumulators.data();
        for (std::int32_t w = m_dirtyLow >> 6; w <= m_dirtyHigh >> 6; ++w) {
            std::uint64_t& written = m_writtenBits[static_cast<std::size_t>(w)];
            for (std::uint64_t left = written; left != 0; left &= left - 1) {
                SR_PixelAccumulator& a = accumulators[(w << 6) + std::countr_zero(left)];
                a.cell.state = SR_CoverageCell::kEmpty;
                a.color = SR_Color{};
            }
            written = 0;
        }
    }
    m_opaqueSpans.clear();
    m_spansListed = true;
    if (m_spanCount == 1) {
        // one span sets one bit of each
        const std::int32_t lo = m_firstSpanLo;
        const std::int32_t hi = m_firstSpanHi;
        const std::uint64_t loBit = ~(std::uint64_t{1} << (lo & 63));
        m_spanStarts[static_cast<std::size_t>(lo >> 6)] &= loBit;
        m_shadedStarts[static_cast<std::size_t>(lo >> 6)] &= loBit;
        m_inPlaceStarts[static_cast<std::size_t>(lo >> 6)] &= loBit;
        m_spanEnds[static_cast<std::size_t>(hi >> 6)] &= ~(std::uint64_t{1} << (hi & 63));
    } else if (m_spanCount > 1) {
        srDetail::clearRange(m_spanStarts.data(), m_dirtyLow, m_dirtyHigh);
        srDetail::clearRange(m_spanEnds.data(), m_dirtyLow, m_dirtyHigh);
        srDetail::clearRange(m_shadedStarts.data(), m_dirtyLow, m_dirtyHigh);
        srDetail::clearRange(m_inPlaceStarts.data(), m_dirtyLow, m_dirtyHigh);
    }
    m_spanCount = 0;
    if (m_dirtyLow <= m_dirtyHigh) {
        srDetail::clearRange(m_fullBits.data(), m_dirtyLow, m_dirtyHigh);
        srDetail::clearRange(m_fullWords.data(), m_dirtyLow >> 6, m_dirtyHigh >> 6);
        srDetail::clearRange(m_touchedBits.data(), m_dirtyLow, m_dirtyHigh);
        srDetail::clearRange(m_shortBits.data(), m_dirtyLow, m_dirtyHigh);
    }
    m_dirtyLow = m_width;
    m_dirtyHigh = -1;
    if (m_pool) m_pool->ResetAll();
    m_chainsAllocated = false;
    m_row = row;
    m_shadedRow = m_shadedSpans && m_shadedFirst != nullptr
                      ? reinterpret_cast<std::uint32_t*>(m_shadedFirst + static_cast<std::ptrdiff_t>(row) * m_shadedStride)
                      : nullptr;
    m_stencils.clear();
    m_rowUntouched = true;
    m_rowThinned = false;
    m_rowFull = false;
    m_fullCount = 0;
}

void SR_ScanlineContext::Restart(std::int32_t row) {
    m_shadedSpans = false;
    m_shadedFirst = nullptr;
    m_shadedStride = 0;
    m_shadedInPlace = false;
    m_evenSpans = true;
    m_flattenMode = false;  // turning it on again clears the flattened cells
    ResetRow(row);
}

SR_RowMask& SR_ScanlineContext::GetResetObjectMask() noexcept {
    m_objectMask.Reset(m_row);
    return m_objectMask;
}

SR_RowMask& SR_ScanlineContext::GetResetLineMask() noexcept {
    m_lineMask.Reset(m_row);
    return m_lineMask;
}

bool SR_ScanlineContext::PrepareCell(std::int32_t i, SR_CoverageCell& cell) {
    if (!UT_ASSERT(i >= 0 && i < m_width)) return false;
    if (cell.state == SR_CoverageCell::kEmpty || TestBit(m_fullBits, i)) return false;
    ExpandShortCell(i);
    SR_PixelAccumulator& a = m_accumulators[static_cast<std::size_t>(i)];
    Touch(i);
    cell.Subtract(a.cell);
    if (m_flattenMode) cell.Subtract(m_flattenMasks[static_cast<std::size_t>(i)]);
    return true;
}

void SR_ScanlineContext::FinishCell(std::int32_t i, const SR_CoverageCell& cell) {
    // PrepareCell let only a pixel that was not full through
    if (m_accumulators[static_cast<std::size_t>(i)].cell.IsFull()) {
        MarkFull(i);
        ++m_fullCount;
    }
    m_rowUntouched = false;
    if (m_flattenMode) m_flattenMasks[static_cast<std::size_t>(i)].Union(cell);
}

void SR_ScanlineContext::CompositeOpaqueCell(std::int32_t i, SR_CoverageCell& cell, const SR_Color& color) {
    if (!PrepareCell(i, cell)) return;
    AddOpaque(i, cell, color);
    FinishCell(i, cell);
}

void SR_ScanlineContext::CompositeUntouched(std::int32_t i, SR_CoverageCell& cell, const SR_Color& color) {
    // what PrepareCell, AddOpaque and FinishCell come to when the accumulator is empty
    if (!UT_ASSERT(i >= 0 && i < m_width)) return;
    Touch(i);
    m_rowUntouched = false;
    const int count = cell.CountBits();
    if (count == 0) {
        cell.SetEmpty();
        return;
    }
    SR_PixelAccumulator& a = m_accumulators[static_cast<std::size_t>(i)];
    a.color = Scaled(color, static_cast<float>(count) / static_cast<float>(SR_CoverageCell::kSamples));
    a.cell = cell;
    if (count == SR_CoverageCell::kSamples) {
        a.cell.SetFull();
        MarkFull(i);
        ++m_fullCount;
    }
}

void SR_ScanlineContext::CompositeFoldedUntouched(std::int32_t i, const SR_Color& color) {
    Touch(i);
    m_rowUntouched = false;
    SR_PixelAccumulator& a = m_accumulators[static_cast<std::size_t>(i)];
    const int count = a.cell.CountBits();
    if (count == 0) {
        a.cell.SetEmpty();
        return;
    }
    a.color = Scaled(color, static_cast<float>(count) / static_cast<float>(SR_CoverageCell::kSamples));
    if (count == SR_CoverageCell::kSamples) {
        a.cell.SetFull();
        MarkFull(i);
        ++m_fullCount;
    }
}

[[gnu::always_inline]] inline void SR_ScanlineContext::MarkSpanPixels(std::int32_t lo, std::int32_t hi) {
    // full and touched: the end words in part, the words between whole, and these whole in the
    // summary at once (one summary bit set word by word would wait on the one before)
    const std::int32_t first = lo >> 6;
    const std::int32_t last = hi >> 6;
    const auto markPart = [this](std::int32_t w, std::uint64_t bits) {
        std::uint64_t& full = m_fullBits[static_cast<std::size_t>(w)];
        full |= bits;
        m_touchedBits[static_cast<std::size_t>(w)] |= bits;
        // without a branch: whether the run fills a word whole depends on where it lies
        srDetail::setBitIf(m_fullWords.data(), w, full == ~std::uint64_t{0});
    };
    if (first == last) {
        markPart(first, srDetail::bitRange(lo, hi));
    } else {
        markPart(first, srDetail::bitRange(lo, 63));
        for (std::int32_t w = first + 1; w < last; ++w) {
            m_fullBits[static_cast<std::size_t>(w)] = ~std::uint64_t{0};
            m_touchedBits[static_cast<std::size_t>(w)] = ~std::uint64_t{0};
        }
        srDetail::setRange(m_fullWords.data(), first + 1, last - 1);
        markPart(last, srDetail::bitRange(0, hi));
    }
    m_dirtyLow = std::min(m_dirtyLow, lo);
    m_dirtyHigh = std::max(m_dirtyHigh, hi);
    m_fullCount += hi - lo + 1;
    m_rowUntouched = false;
}

[[gnu::always_inline]] inline void SR_ScanlineContext::FillUntouched(std::int32_t lo, std::int32_t hi, const SR_Color& color) {
    // an untouched pixel is empty and has no fragments: the stretch becomes an opaque span and
    // the accumulators stay as they are
    srDetail::setBit(m_spanStarts.data(), lo);
    srDetail::setBit(m_spanEnds.data(), hi);
    CountSpan(lo, hi);
    m_spanColors[static_cast<std::size_t>(lo)] = color;
    m_spansListed = false;
    MarkSpanPixels(lo, hi);
}

// Inline: a run over pixels written before fills them one by one.
[[gnu::always_inline]] inline void SR_ScanlineContext::FillPartial(std::int32_t i, const SR_Color& color) {
    // what CompositeOpaqueCell comes to for a full cell over a touched pixel: the colour
    // weighted by the samples still open, and the pixel full
    SR_PixelAccumulator& a = m_accumulators[static_cast<std::size_t>(i)];
    if (a.cell.state == SR_CoverageCell::kEmpty) {
        a.color = color;
    } else {
        int count = 0;
        if (TestBit(m_shortBits, i)) {
            m_shortBits[static_cast<std::size_t>(i) >> 6] &= ~(std::uint64_t{1} << (i & 63));
            count = SR_WindingBuffer::ShortCount(a.cell);
        } else {
            count = a.cell.CountBits();
        }
        const int open = SR_CoverageCell::kSamples - count;
        if (open > 0) AddTo(a.color, Scaled(color, static_cast<float>(open) / static_cast<float>(SR_CoverageCell::kSamples)));
    }
    a.cell.SetFull();
    MarkFull(i);
    ++m_fullCount;
    // the pixel was touched, so the row's dirty stretch holds it already
    m_rowUntouched = false;
}

void SR_ScanlineContext::CompositeOpaqueRun(std::int32_t lo, std::int32_t hi, const SR_Color& color) {
    lo = std::max(lo, 0);
    hi = std::min(hi, m_width - 1);
    if (lo > hi) return;
    const SR_Color paint = color;
    const bool flatten = m_flattenMode;
    if (!flatten && (hi < m_dirtyLow || lo > m_dirtyHigh)) {
        // nothing written there since the reset
        FillUntouched(lo, hi, paint);
        return;
    }
    std::int32_t i = lo;
    while (i <= hi) {
        // skip what is already full
        i = FindOpenPixel(i, hi);
        if (i < 0) return;
        if (!TestBit(m_touchedBits, i) && !flatten) {
            // a stretch nothing reached yet: whole-run stores
            const std::int32_t reached = srDetail::findBit<true>(m_touchedBits.data(), i, hi);
            const std::int32_t end = reached >= 0 ? reached - 1 : hi;
            FillUntouched(i, end, paint);
            i = end + 1;
            continue;
        }
        if (!flatten && !m_chainsAllocated) {
            // touched pixels side by side (an edge's pixels) are filled without a search each
            do {
                FillPartial(i, paint);
                ++i;
            } while (i <= hi && TestBit(m_touchedBits, i) && !TestBit(m_fullBits, i));
            continue;
        }
        if (!flatten && m_chains[static_cast<std::size_t>(i)] == nullptr) {
            FillPartial(i, paint);
        } else {
            SR_CoverageCell cell;
            cell.SetFull();
            CompositeOpaqueCell(i, cell, paint);
        }
        ++i;
    }
}

void SR_ScanlineContext::SetShadedSpans(bool on) {
    m_shadedSpans = on;
    if (on) m_shadedWords.resize(static_cast<std::size_t>(m_width));
}

void SR_ScanlineContext::CompositeShadedSpan(std::int32_t lo, std::int32_t hi) {
    if (!UT_ASSERT(m_shadedSpans && IsSpanUntouched(lo, hi))) return;
    srDetail::setBit(m_spanStarts.data(), lo);
    srDetail::setBit(m_spanEnds.data(), hi);
    CountSpan(lo, hi);
    srDetail::setBit(m_shadedStarts.data(), lo);
    if (m_shadedInPlace) srDetail::setBit(m_inPlaceStarts.data(), lo);
    m_spansListed = false;
    MarkSpanPixels(lo, hi);
}

void SR_ScanlineContext::CompositeTranslucent(std::int32_t i, SR_CoverageCell& cell, const SR_Color& color) {
    if (color.alpha <= 0.0f) return;
    if (!PrepareCell(i, cell)) return;
    if (color.alpha < 1.0f) AddTranslucent(i, cell, color);
    else AddOpaque(i, cell, color);
    FinishCell(i, cell);
}

void SR_ScanlineContext::Accumulate(SR_PixelAccumulator& a, SR_CoverageCell& cell, const SR_Color& color) noexcept {
    if (a.cell.state == SR_CoverageCell::kEmpty && cell.state == SR_CoverageCell::kFull) {
        a.color = color;
        a.cell.SetFull();
        return;
    }
    if (cell.state == SR_CoverageCell::kEmpty) return;
    const float x = cell.Coverage();
    if (!(x > 0.0f)) return;
    AddTo(a.color, Scaled(color, x));
    a.cell.Union(cell);
}

void SR_ScanlineContext::AddOpaque(std::int32_t i, SR_CoverageCell& cell, const SR_Color& color) {
    SR_PixelAccumulator& a = m_accumulators[static_cast<std::size_t>(i)];
    if (m_chainsAllocated) {
        for (SR_Fragment* f = m_chains[static_cast<std::size_t>(i)]; f; f = f->next) {
            SR_CoverageCell shared = f->cell;
            shared.Intersect(cell);
            const float t = 1.0f - f->color.alpha;
            const SR_Color over{color.blue * t + f->color.blue, color.green * t + f->color.green, color.red * t + f->color.red, 1.0f};
            Accumulate(a, shared, over);
            cell.Subtract(a.cell);
            f->cell.Subtract(a.cell);
        }
    }
    if (cell.IsEmpty()) return;
    Accumulate(a, cell, color);
}

void SR_ScanlineContext::AddTranslucent(std::int32_t i, SR_CoverageCell& cell, const SR_Color& color) {
    SR_PixelAccumulator& a = m_accumulators[static_cast<std::size_t>(i)];
    if (!m_fragmentsEnabled) {
        m_rowThinned = true;
        cell.Thin(color.alpha);
        if (cell.IsEmpty()) return;
        const float x = cell.Coverage();
        AddTo(a.color, Scaled(color, x / color.alpha));
        a.cell.Union(cell);
        return;
    }
    if (!m_chainsAllocated) {
        m_chains.assign(static_cast<std::size_t>(m_width), nullptr);
        m_chainsAllocated = true;
    }
    SR_Fragment*& head = m_chains[static_cast<std::size_t>(i)];
    if (!head) {
        head = m_pool->Alloc();
        head->cell = cell;
        head->color = color;
        return;
    }
    SR_Fragment* lastOriginal = head;
    while (lastOriginal->next) lastOriginal = lastOriginal->next;
    for (SR_Fragment* f = head;;) {
        SR_Fragment* const nextOriginal = f->next;
        SR_Fragment* s = m_pool->Alloc();
        s->cell = cell;
        s->cell.Intersect(f->cell);
        if (s->cell.IsEmpty()) {
            m_pool->FreeLast();
        } else {
            f->cell.Subtract(s->cell);
            cell.Subtract(s->cell);
            s->color = OverAll(f->color, color);
            s->next = f->next;
            f->next = s;
        }
        if (cell.IsEmpty() || f == lastOriginal || nextOriginal == nullptr) break;
        f = nextOriginal;
    }
    if (cell.IsEmpty()) return;
    SR_Fragment* rest = m_pool->Alloc();
    rest->cell = cell;
    rest->color = color;
    rest->next = lastOriginal->next;
    lastOriginal->next = rest;
}

void SR_ScanlineContext::ApplyStencils(std::int32_t i, SR_CoverageCell& cell) const noexcept {
    for (const SR_RowMask* entry : m_stencils) {
        if (!entry->Contains(i)) {
            cell.SetEmpty();
            return;
        }
        cell.Subtract(entry->Cell(i));
    }
}

void SR_ScanlineContext::PushStencil(const SR_RowMask* mask) {
    if (mask) m_stencils.push_back(mask);
}

void SR_ScanlineContext::PopStencil() noexcept {
    if (!m_stencils.empty()) m_stencils.pop_back();
}

void SR_ScanlineContext::SetFlattenMode(bool on) noexcept {
    m_flattenMode = on;
    if (on) {
        for (auto& c : m_flattenMasks) c.SetEmpty();
    }
}

void SR_ScanlineContext::ListSpans() const {
    m_opaqueSpans.clear();
    m_spansListed = true;
    if (m_dirtyLow > m_dirtyHigh) return;
    const auto add = [this](std::int32_t lo, std::int32_t hi) {
        const bool joins = !m_opaqueSpans.empty() && m_opaqueSpans.back().hi + 1 == lo;
        if (srDetail::testBit(m_shadedStarts.data(), lo)) {
            // neighbouring shaded spans of one place lie side by side in its words too
            const bool inPlace = srDetail::testBit(m_inPlaceStarts.data(), lo);
            if (joins && m_opaqueSpans.back().words != nullptr && m_opaqueSpans.back().inPlace == inPlace) {
                m_opaqueSpans.back().hi = hi;
            } else {
                const std::uint32_t* words = (inPlace ? m_shadedRow : m_shadedWords.data()) + lo;
                m_opaqueSpans.push_back({lo, hi, SR_Color{}, words, inPlace});
            }
            return;
        }
        const SR_Color& color = m_spanColors[static_cast<std::size_t>(lo)];
        if (joins && m_opaqueSpans.back().words == nullptr && m_opaqueSpans.back().color == color) {
            m_opaqueSpans.back().hi = hi;
        } else {
            m_opaqueSpans.push_back({lo, hi, color});
        }
    };
    // a row of one span (a shape across the row) needs no search
    if (m_spanCount == 1) {
        add(m_firstSpanLo, m_firstSpanHi);
        return;
    }
    // spans are disjoint, so the k-th start and the k-th end from the left are one span's: the
    // two sets of bits are read side by side
    const std::int32_t last = m_dirtyHigh >> 6;
    std::int32_t endWord = m_dirtyLow >> 6;
    std::uint64_t ends = m_spanEnds[static_cast<std::size_t>(endWord)];
    for (std::int32_t w = m_dirtyLow >> 6; w <= last; ++w) {
        for (std::uint64_t starts = m_spanStarts[static_cast<std::size_t>(w)]; starts != 0; starts &= starts - 1) {
            const std::int32_t lo = (w << 6) + std::countr_zero(starts);
            while (ends == 0) ends = m_spanEnds[static_cast<std::size_t>(++endWord)];
            const std::int32_t hi = (endWord << 6) + std::countr_zero(ends);
            ends &= ends - 1;
            add(lo, hi);
        }
    }
}

SR_PixelAccumulator SR_ScanlineContext::SpanAccumulator(std::int32_t i) const {
    SR_PixelAccumulator a = m_accumulators[static_cast<std::size_t>(i)];
    const std::vector<OpaqueSpan>& spans = GetOpaqueSpans();
    auto at = spans.begin() + SpansUpTo(spans, i);
    if (at != spans.begin() && std::prev(at)->hi >= i) {
        const OpaqueSpan& span = *std::prev(at);
        a.color = span.color;
        if (span.words != nullptr) {
            // halfway up the stored level: whatever truncates the colour again stores the same byte
            const std::uint32_t word = span.words[i - span.lo];
            const auto channel = [word](int shift) { return static_cast<float>((word >> shift) & 0xFFu) + kHalfLevel; };
            a.color = {channel(0), channel(8), channel(16), 1.0f};
        }
        a.cell.SetFull();
    }
    return a;
}

SR_PixelAccumulator SR_ScanlineContext::ExpandedAccumulator(std::int32_t i) const noexcept {
    SR_PixelAccumulator a = m_accumulators[static_cast<std::size_t>(i)];
    SR_WindingBuffer::ExpandShort(a.cell);
    return a;
}

SR_Color SR_ScanlineContext::GetPixelColor(std::int32_t i) const noexcept {
    SR_Color c = GetAccumulator(i).color;
    for (const SR_Fragment* f = GetFragments(i); f; f = f->next) AddTo(c, Scaled(f->color, f->cell.Coverage()));
    return c;
}
