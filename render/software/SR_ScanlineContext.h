#pragma once
#include "render/software/SR_CoverageSpans.h"
#include "render/software/SR_Fragment.h"
#include "render/software/SR_FragmentPool.h"
#include "render/software/SR_RowMask.h"
#include "render/software/SR_WindingBuffer.h"
#include "render/software/detail/rowBits.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

// The state of the pixel row being painted: objects arrive front to back and each pixel keeps
// which samples are already covered, so what is painted first hides what comes later.
// Translucent colours become exact fragment chains (with a pool) or a thinned sample mask.
// An opaque run over pixels nothing reached since the reset is kept as one opaque span: its
// pixels' accumulators stay empty and only their full and touched flags are set. So is a shaded
// span: an opaque shader's run over untouched pixels, kept as the 8-bit pixels a row writer
// stores, when the row writer takes them (SetShadedSpans).
// One context per render and thread; the pool is the renderer's.
class SR_ScanlineContext {
public:
    // Pixels lo .. hi wholly painted with one opaque premultiplied colour or, when words is
    // set, with the stored pixels words[0 .. hi - lo] of opaque colours (srDetail::toStoredWord:
    // bytes blue, green, red in memory order; composited rows keep the target's alpha, straight
    // alpha stores it full). inPlace: words are the target row's own pixels lo .. hi, already
    // stored there as the row writer would store them (SetShadedRows); the writer leaves them.
    struct OpaqueSpan {
        std::int32_t lo = 0;
        std::int32_t hi = 0;
        SR_Color color;
        const std::uint32_t* words = nullptr;
        bool inPlace = false;
    };

    SR_ScanlineContext(std::int32_t width, std::int32_t row, bool fragmentsEnabled, bool antialias, SR_FragmentPool* pool);
    SR_ScanlineContext(const SR_ScanlineContext&) = delete;
    SR_ScanlineContext& operator=(const SR_ScanlineContext&) = delete;

    void ResetRow(std::int32_t row);
    // Makes a context left by an earlier render what a new one of its width is: row `row`
    // reset, no shaded spans or rows, no flattening, even spans on.
    void Restart(std::int32_t row);

    [[nodiscard]] SR_RowMask& GetObjectMask() noexcept { return m_objectMask; }
    [[nodiscard]] SR_RowMask& GetLineMask() noexcept { return m_lineMask; }
    [[nodiscard]] SR_WindingBuffer& GetWindingBuffer() noexcept { return m_winding; }
    [[nodiscard]] const SR_WindingBuffer& GetWindingBuffer() const noexcept { return m_winding; }
    [[nodiscard]] SR_CoverageSpans& GetCoverageSpans() noexcept { return m_spans; }
    // Room for the shaded colours of count pixels of the row, reused by every object.
    [[nodiscard]] SR_Color* GetShadeBuffer(std::int32_t count) {
        if (m_shaded.size() < static_cast<std::size_t>(count)) m_shaded.resize(static_cast<std::size_t>(count));
        return m_shaded.data();
    }
    // Reset to the current row.
    [[nodiscard]] SR_RowMask& GetResetObjectMask() noexcept;
    [[nodiscard]] SR_RowMask& GetResetLineMask() noexcept;

    // Paint one object's cell (changed in place) into pixel i with a premultiplied colour.
    void CompositeOpaque(std::int32_t i, SR_CoverageCell& cell, const SR_Color& color) {
        // the common case of a full cell over an untouched pixel, without fragments or a group
        SR_PixelAccumulator& a = m_accumulators[static_cast<std::size_t>(i)];
        if (cell.state == SR_CoverageCell::kPartial && static_cast<std::uint32_t>(i) < static_cast<std::uint32_t>(m_width) &&
            !TestBit(m_touchedBits, i) && !m_flattenMode) {
            CompositeUntouched(i, cell, color);
            return;
        }
        if (cell.state == SR_CoverageCell::kFull && a.cell.state == SR_CoverageCell::kEmpty &&
            !TestBit(m_fullBits, i) && !m_flattenMode &&
            (!m_chainsAllocated || m_chains[static_cast<std::size_t>(i)] == nullptr)) {
            a.color = color;
            a.cell.SetFull();
            MarkFull(i);
            ++m_fullCount;
            m_rowUntouched = false;
            Touch(i);
            return;
        }
        CompositeOpaqueCell(i, cell, color);
    }
    // Pixel i's accumulator when nothing reached the pixel since the reset (it is empty) and no
    // flattening is on, else nullptr. A partial cell folded straight into it is painted with
    // CompositeFoldedUntouched; any other state must be put back to empty.
    [[nodiscard]] SR_CoverageCell* GetUntouchedCell(std::int32_t i) noexcept {
        if (m_flattenMode || static_cast<std::uint32_t>(i) >= static_cast<std::uint32_t>(m_width) || TestBit(m_touchedBits, i))
            return nullptr;
        return &m_accumulators[static_cast<std::size_t>(i)].cell;
    }
    // What CompositeOpaque does with that partial cell over the untouched pixel.
    void CompositeFoldedUntouched(std::int32_t i, const SR_Color& color);
    // The same for a cell the winding buffer folded short into that accumulator, with its sample
    // count (1 .. 255): the cell stays short until something needs its samples.
    void CompositeShortUntouched(std::int32_t i, int count, const SR_Color& color) {
        Touch(i);
        SetBit(m_shortBits, i);
        m_rowUntouched = false;
        m_accumulators[static_cast<std::size_t>(i)].color =
            Scaled(color, static_cast<float>(count) / static_cast<float>(SR_CoverageCell::kSamples));
    }
    // Paints every pixel lo..hi wholly with an opaque premultiplied colour.
    void CompositeOpaqueRun(std::int32_t lo, std::int32_t hi, const SR_Color& color);
    void CompositeTranslucent(std::int32_t i, SR_CoverageCell& cell, const SR_Color& color);

    // Whether shaded spans are taken: only a row writer that stores them may turn them on, and
    // only for 8-bit rows, where they give the pixels the float path gives.
    void SetShadedSpans(bool on);
    [[nodiscard]] bool TakesShadedSpans() const noexcept { return m_shadedSpans && !m_flattenMode; }
    // Whether the pixels a horizontal edge passes whole are folded alike, without a walk (on
    // unless turned off; the coverage is the same either way).
    void SetEvenSpans(bool on) noexcept { m_evenSpans = on; }
    [[nodiscard]] bool TakesEvenSpans() const noexcept { return m_evenSpans; }
    // Whether lo .. hi lies inside the row and nothing reached any of its pixels since the reset.
    [[nodiscard]] bool IsSpanUntouched(std::int32_t lo, std::int32_t hi) const noexcept {
        if (lo < 0 || hi >= m_width || lo > hi) return false;
        if (hi < m_dirtyLow || lo > m_dirtyHigh) return true;
        return srDetail::findBit<true>(m_touchedBits.data(), lo, hi) < 0;
    }
    // The target's 32-bit pixels, row r at first + r * stride, into which a shaded span of an
    // opaque shader may be stored while its row is painted: the row writer keeps every alpha
    // byte of these rows at 255, which is what an opaque shaded pixel holds, so a covered span
    // over untouched pixels is final there. Null first: shaded spans are kept for the writer.
    // Set while shaded spans are taken, before the rows are reset.
    void SetShadedRows(std::uint8_t* first, std::ptrdiff_t stride) noexcept {
        m_shadedFirst = first;
        m_shadedStride = stride;
    }
    // Room for the stored pixels of a shaded span from pixel lo on (up to the row's end), to
    // be filled before CompositeShadedSpan: the target row itself when inPlace is asked for
    // (only for opaque shaders, whose spans are always taken) and there is one, else the
    // context's own words. Only while shaded spans are taken.
    [[nodiscard]] std::uint32_t* GetShadedWords(std::int32_t lo, bool inPlace) noexcept {
        m_shadedInPlace = inPlace && m_shadedRow != nullptr;
        return (m_shadedInPlace ? m_shadedRow : m_shadedWords.data()) + lo;
    }
    // Makes lo .. hi (IsSpanUntouched) a shaded span of the pixels written at the last
    // GetShadedWords(lo, ...).
    void CompositeShadedSpan(std::int32_t lo, std::int32_t hi);

    // Stencil entries hold the inverted coverage of a mask: objects lose what lies outside it.
    void ApplyStencils(std::int32_t i, SR_CoverageCell& cell) const noexcept;
    void PushStencil(const SR_RowMask* mask);
    void PopStencil() noexcept;
    [[nodiscard]] bool HasStencils() const noexcept { return !m_stencils.empty(); }

    // While on, every object paints only samples no earlier object painted since it was turned on.
    void SetFlattenMode(bool on) noexcept;
    [[nodiscard]] bool IsRowFull() noexcept {
        if (m_rowUntouched) return false;
        if (m_rowFull) return true;
        // every composite normalises its accumulator, so the count covers partial cells with all bits set
        m_rowFull = m_fullCount >= m_width;
        return m_rowFull;
    }

    [[nodiscard]] std::int32_t GetWidth() const noexcept { return m_width; }
    [[nodiscard]] std::int32_t GetRow() const noexcept { return m_row; }
    [[nodiscard]] bool IsAntialiased() const noexcept { return m_antialias; }
    [[nodiscard]] bool IsFragmentsEnabled() const noexcept { return m_fragmentsEnabled; }
    [[nodiscard]] bool IsRowUntouched() const noexcept { return m_rowUntouched; }
    [[nodiscard]] bool AreChainsAllocated() const noexcept { return m_chainsAllocated; }
    // Whether a translucent colour was thinned into a sample mask in this row: its samples are
    // dithered, one pattern after another, so no two rows thinned are known to come out alike.
    [[nodiscard]] bool IsRowThinned() const noexcept { return m_rowThinned; }
    // Whether every pixel lo..hi (inside the row) is fully covered: nothing painted there
    // can show any more.
    [[nodiscard]] bool IsSpanFull(std::int32_t lo, std::int32_t hi) const noexcept {
        lo = std::max(lo, 0);
        hi = std::min(hi, m_width - 1);
        if (lo > hi) return true;
        return FindOpenPixel(lo, hi) < 0;
    }
    // The first pixel of lo .. hi (inside the row) that is not full, or -1. Words of 64 full
    // pixels are skipped by their summary bits. Inline: every polygon row asks it.
    [[nodiscard]] std::int32_t FindOpenPixel(std::int32_t lo, std::int32_t hi) const noexcept {
        if (lo > hi) return -1;
        const std::int32_t last = hi >> 6;
        std::int32_t w = lo >> 6;
        std::uint64_t open = ~m_fullBits[static_cast<std::size_t>(w)] & (~0ull << (lo & 63));
        if (w != last) {
            if (open != 0) return (w << 6) + std::countr_zero(open);
            w = srDetail::findBit<false>(m_fullWords.data(), w + 1, last);
            if (w < 0) return -1;
            open = ~m_fullBits[static_cast<std::size_t>(w)];
        }
        if (w == last) open &= srDetail::bitRange(0, hi);
        return open != 0 ? (w << 6) + std::countr_zero(open) : -1;
    }
    [[nodiscard]] bool IsPixelFull(std::int32_t i) const noexcept { return TestBit(m_fullBits, i); }
    // Pixel i's samples and colour, a pixel of an opaque span included.
    [[nodiscard]] SR_PixelAccumulator GetAccumulator(std::int32_t i) const noexcept {
        const SR_PixelAccumulator& a = m_accumulators[static_cast<std::size_t>(i)];
        if (TestBit(m_shortBits, i)) return ExpandedAccumulator(i);
        if (!TestBit(m_fullBits, i) || a.cell.state == SR_CoverageCell::kFull) return a;
        return SpanAccumulator(i);
    }
    // The colour of a pixel touched since the reset and not full, and whether it holds any
    // samples; cheaper than GetAccumulator, which works out every sample.
    [[nodiscard]] const SR_Color& GetPartialColor(std::int32_t i, bool& covered) const noexcept {
        const SR_PixelAccumulator& a = m_accumulators[static_cast<std::size_t>(i)];
        covered = a.cell.state != SR_CoverageCell::kEmpty;
        return a.color;
    }
    // One bit per pixel of the row, set where the pixel is full: bit i % 64 of word i / 64.
    // Row writers read 64 pixels at a time from it.
    [[nodiscard]] const std::uint64_t* GetFullBits() const noexcept { return m_fullBits.data(); }
    // The same for the pixels written since the reset: a pixel without its bit is empty.
    [[nodiscard]] const std::uint64_t* GetTouchedBits() const noexcept { return m_touchedBits.data(); }
    // The row's opaque spans, left to right and disjoint, neighbours of one colour joined. Their
    // pixels have no fragments and their accumulators read empty: row writers store each span
    // whole. Listed when first asked for after the spans changed.
    [[nodiscard]] const std::vector<OpaqueSpan>& GetOpaqueSpans() const {
        if (!m_spansListed) ListSpans();
        return m_opaqueSpans;
    }
    // Nullptr when the pixel has no fragments (always so unless chains are allocated).
    [[nodiscard]] const SR_Fragment* GetFragments(std::int32_t i) const noexcept {
        if (!m_chainsAllocated || i < 0 || i >= m_width) return nullptr;
        return m_chains[static_cast<std::size_t>(i)];
    }
    // The accumulator's colour plus every fragment's colour times its coverage.
    [[nodiscard]] SR_Color GetPixelColor(std::int32_t i) const noexcept;

private:
    void CompositeOpaqueCell(std::int32_t i, SR_CoverageCell& cell, const SR_Color& color);
    // A partial cell over a pixel nothing reached since the reset: it becomes the accumulator.
    void CompositeUntouched(std::int32_t i, SR_CoverageCell& cell, const SR_Color& color);
    void AddOpaque(std::int32_t i, SR_CoverageCell& cell, const SR_Color& color);
    void AddTranslucent(std::int32_t i, SR_CoverageCell& cell, const SR_Color& color);
    [[nodiscard]] bool PrepareCell(std::int32_t i, SR_CoverageCell& cell);
    void FinishCell(std::int32_t i, const SR_CoverageCell& cell);
    static void Accumulate(SR_PixelAccumulator& a, SR_CoverageCell& cell, const SR_Color& color) noexcept;
    // Marks pixel i written: its accumulator may be other than empty, or have fragments.
    void Touch(std::int32_t i) noexcept {
        m_dirtyLow = std::min(m_dirtyLow, i);
        m_dirtyHigh = std::max(m_dirtyHigh, i);
        SetBit(m_touchedBits, i);
        SetBit(m_writtenBits, i);
    }
    // Paints lo..hi, none of them touched since the reset, wholly with an opaque colour.
    void FillUntouched(std::int32_t lo, std::int32_t hi, const SR_Color& color);
    // Counts a new span lo .. hi, keeping the first.
    void CountSpan(std::int32_t lo, std::int32_t hi) noexcept {
        if (m_spanCount++ == 0) {
            m_firstSpanLo = lo;
            m_firstSpanHi = hi;
        }
    }
    // Sets the full and touched bits of a new span lo .. hi over untouched pixels.
    void MarkSpanPixels(std::int32_t lo, std::int32_t hi);
    // Paints pixel i, touched but not full, without fragments, wholly with an opaque colour.
    void FillPartial(std::int32_t i, const SR_Color& color);
    [[nodiscard]] SR_PixelAccumulator SpanAccumulator(std::int32_t i) const;
    // Lists the spans from their start and end bits.
    void ListSpans() const;
    [[nodiscard]] SR_PixelAccumulator ExpandedAccumulator(std::int32_t i) const noexcept;
    // Gives a short accumulator cell its samples.
    void ExpandShortCell(std::int32_t i) noexcept {
        if (!TestBit(m_shortBits, i)) return;
        m_shortBits[static_cast<std::size_t>(i) >> 6] &= ~(std::uint64_t{1} << (i & 63));
        SR_WindingBuffer::ExpandShort(m_accumulators[static_cast<std::size_t>(i)].cell);
    }
    static SR_Color Scaled(const SR_Color& c, float x) noexcept { return {c.blue * x, c.green * x, c.red * x, c.alpha * x}; }
    // Sets pixel i's full bit, and its word's summary bit when the word becomes wholly full.
    // Inline: the compositor's fast paths call it.
    void MarkFull(std::int32_t i) noexcept {
        std::uint64_t& word = m_fullBits[static_cast<std::size_t>(i) >> 6];
        word |= std::uint64_t{1} << (i & 63);
        // without a branch: the word's last open pixel comes at no predictable place
        srDetail::setBitIf(m_fullWords.data(), i >> 6, word == ~std::uint64_t{0});
    }
    static bool TestBit(const std::vector<std::uint64_t>& bits, std::int32_t i) noexcept {
        return (bits[static_cast<std::size_t>(i) >> 6] >> (i & 63)) & 1u;
    }
    static void SetBit(std::vector<std::uint64_t>& bits, std::int32_t i) noexcept {
        bits[static_cast<std::size_t>(i) >> 6] |= std::uint64_t{1} << (i & 63);
    }

    bool m_fragmentsEnabled = false;
    bool m_antialias = true;
    std::int32_t m_width = 0;
    std::int32_t m_row = 0;
    std::vector<SR_PixelAccumulator> m_accumulators;
    SR_RowMask m_objectMask;
    SR_RowMask m_lineMask;
    SR_WindingBuffer m_winding;
    SR_CoverageSpans m_spans;
    std::vector<SR_Color> m_shaded;
    std::int32_t m_dirtyLow = 0;  // the accumulators written since the row was reset
    std::int32_t m_dirtyHigh = -1;
    bool m_chainsAllocated = false;
    std::vector<SR_Fragment*> m_chains;
    SR_FragmentPool* m_pool = nullptr;
    std::vector<const SR_RowMask*> m_stencils;
    std::int32_t m_fullCount = 0;  // accumulators of this row that are full
    std::vector<std::uint64_t> m_fullBits;  // set where the pixel is full
    std::vector<std::uint64_t> m_fullWords;  // set where a word of m_fullBits is wholly set
    // set where a pixel was written since the reset; clear promises an empty accumulator without fragments
    std::vector<std::uint64_t> m_touchedBits;
    // set where an accumulator was written since the reset (an opaque span's pixels are touched
    // but not written): the reset clears those accumulators
    std::vector<std::uint64_t> m_writtenBits;
    // set where a touched pixel's accumulator cell is kept short (see SR_WindingBuffer::FoldShort)
    std::vector<std::uint64_t> m_shortBits;
    bool m_rowFull = false;
    bool m_rowUntouched = true;
    bool m_rowThinned = false;
    bool m_flattenMode = false;
    std::vector<SR_CoverageCell> m_flattenMasks;
    // An opaque span lo .. hi sets bit lo of the starts and bit hi of the ends, and keeps its
    // colour at lo: painting a span costs the same wherever it lies in the row.
    std::vector<std::uint64_t> m_spanStarts;
    std::vector<std::uint64_t> m_spanEnds;
    std::vector<SR_Color> m_spanColors;
    std::int32_t m_spanCount = 0;  // spans since the reset, and the first of them
    std::int32_t m_firstSpanLo = 0;
    std::int32_t m_firstSpanHi = 0;
    // set at lo where the span lo .. hi is shaded: its pixels are m_shadedWords[lo .. hi]
    std::vector<std::uint64_t> m_shadedStarts;
    std::vector<std::uint32_t> m_shadedWords;
    // set at lo where that shaded span lies in the target row already
    std::vector<std::uint64_t> m_inPlaceStarts;
    std::uint8_t* m_shadedFirst = nullptr;
    std::ptrdiff_t m_shadedStride = 0;
    std::uint32_t* m_shadedRow = nullptr;  // this row's pixels of m_shadedFirst
    bool m_shadedInPlace = false;
    bool m_shadedSpans = false;
    bool m_evenSpans = true;
    mutable std::vector<OpaqueSpan> m_opaqueSpans;  // sorted by lo, when m_spansListed
    mutable bool m_spansListed = true;
};
