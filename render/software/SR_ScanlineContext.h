#pragma once
#include "render/software/SR_CoverageSpans.h"
#include "render/software/SR_Fragment.h"
#include "render/software/SR_FragmentPool.h"
#include "render/software/SR_RowMask.h"
#include "render/software/SR_WindingBuffer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// The state of the pixel row being painted: objects arrive front to back and each pixel keeps
// which samples are already covered, so what is painted first hides what comes later.
// Translucent colours become exact fragment chains (with a pool) or a thinned sample mask.
// One context per render and thread; the pool is the renderer's.
class SR_ScanlineContext {
public:
    SR_ScanlineContext(std::int32_t width, std::int32_t row, bool fragmentsEnabled, bool antialias, SR_FragmentPool* pool);
    SR_ScanlineContext(const SR_ScanlineContext&) = delete;
    SR_ScanlineContext& operator=(const SR_ScanlineContext&) = delete;

    void ResetRow(std::int32_t row);

    [[nodiscard]] SR_RowMask& GetObjectMask() noexcept { return m_objectMask; }
    [[nodiscard]] SR_RowMask& GetLineMask() noexcept { return m_lineMask; }
    [[nodiscard]] SR_WindingBuffer& GetWindingBuffer() noexcept { return m_winding; }
    [[nodiscard]] SR_CoverageSpans& GetCoverageSpans() noexcept { return m_spans; }
    // Reset to the current row.
    [[nodiscard]] SR_RowMask& GetResetObjectMask() noexcept;
    [[nodiscard]] SR_RowMask& GetResetLineMask() noexcept;

    // Paint one object's cell (changed in place) into pixel i with a premultiplied colour.
    void CompositeOpaque(std::int32_t i, SR_CoverageCell& cell, const SR_Color& color) {
        // the common case of a full cell over an untouched pixel, without fragments or a group
        SR_PixelAccumulator& a = m_accumulators[static_cast<std::size_t>(i)];
        if (cell.state == SR_CoverageCell::kPartial && static_cast<std::uint32_t>(i) < static_cast<std::uint32_t>(m_width) &&
            m_touchedPixels[static_cast<std::size_t>(i)] == 0 && !m_flattenMode) {
            CompositeUntouched(i, cell, color);
            return;
        }
        if (cell.state == SR_CoverageCell::kFull && a.cell.state == SR_CoverageCell::kEmpty && !m_flattenMode &&
            (!m_chainsAllocated || m_chains[static_cast<std::size_t>(i)] == nullptr)) {
            a.color = color;
            a.cell.SetFull();
            m_fullPixels[static_cast<std::size_t>(i)] = 1;
            ++m_fullCount;
            m_rowUntouched = false;
            Touch(i);
            return;
        }
        CompositeOpaqueCell(i, cell, color);
    }
    // Paints every pixel lo..hi wholly with an opaque premultiplied colour.
    void CompositeOpaqueRun(std::int32_t lo, std::int32_t hi, const SR_Color& color);
    void CompositeTranslucent(std::int32_t i, SR_CoverageCell& cell, const SR_Color& color);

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
    // Whether every pixel lo..hi (inside the row) is fully covered: nothing painted there
    // can show any more.
    [[nodiscard]] bool IsSpanFull(std::int32_t lo, std::int32_t hi) const noexcept;
    [[nodiscard]] bool IsPixelFull(std::int32_t i) const noexcept {
        return m_accumulators[static_cast<std::size_t>(i)].cell.state == SR_CoverageCell::kFull;
    }
    [[nodiscard]] const SR_PixelAccumulator& GetAccumulator(std::int32_t i) const noexcept {
        return m_accumulators[static_cast<std::size_t>(i)];
    }
    // One byte per pixel of the row, 1 where the accumulator is full and 0 elsewhere: row writers
    // read whole runs of full pixels from it at a time.
    [[nodiscard]] const std::uint8_t* GetFullFlags() const noexcept { return m_fullPixels.data(); }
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
    // Marks the pixels written: their accumulators may be other than empty, or have fragments.
    void Touch(std::int32_t i) noexcept {
        m_dirtyLow = std::min(m_dirtyLow, i);
        m_dirtyHigh = std::max(m_dirtyHigh, i);
        m_touchedPixels[static_cast<std::size_t>(i)] = 1;
    }
    void Touch(std::int32_t lo, std::int32_t hi) noexcept;
    // Paints lo..hi, none of them touched since the reset, wholly with an opaque colour.
    void FillUntouched(std::int32_t lo, std::int32_t hi, const SR_Color& color) noexcept;

    bool m_fragmentsEnabled = false;
    bool m_antialias = true;
    std::int32_t m_width = 0;
    std::int32_t m_row = 0;
    std::vector<SR_PixelAccumulator> m_accumulators;
    SR_RowMask m_objectMask;
    SR_RowMask m_lineMask;
    SR_WindingBuffer m_winding;
    SR_CoverageSpans m_spans;
    std::int32_t m_dirtyLow = 0;  // the accumulators written since the row was reset
    std::int32_t m_dirtyHigh = -1;
    bool m_chainsAllocated = false;
    std::vector<SR_Fragment*> m_chains;
    SR_FragmentPool* m_pool = nullptr;
    std::vector<const SR_RowMask*> m_stencils;
    std::int32_t m_fullCount = 0;  // accumulators of this row that are full
    std::vector<std::uint8_t> m_fullPixels;  // 1 where the accumulator is full
    // 1 where a pixel was written since the reset; 0 promises an empty accumulator without fragments
    std::vector<std::uint8_t> m_touchedPixels;
    bool m_rowFull = false;
    bool m_rowUntouched = true;
    bool m_flattenMode = false;
    std::vector<SR_CoverageCell> m_flattenMasks;
};
