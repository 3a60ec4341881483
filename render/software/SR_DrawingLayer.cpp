/*
 * Paints a layer's prepared fills and line groups one row at a time. Prepare runs first: it
 * collects the row ranges of the objects that have something to draw, and the row methods walk
 * those lists, so an object that was not prepared is not drawn. PaintRow goes from front to back,
 * lines before fills, and leaves out pixels that are already full. AddCoverage gathers the shape
 * of the fills alone, and GetLastRowSameAsAbove tells how far a finished row can be repeated.
 */
#include "render/software/SR_DrawingLayer.h"

#include "render/software/SR_BitMapCanvas.h"
#include "render/software/SR_RowMask.h"
#include "render/software/SR_ScanlineContext.h"
#include "render/software/detail/aliasedCoverage.h"

#include <algorithm>

namespace {
// Both ends are included. The initial range, lo at the largest int and hi at the smallest,
// contains no row, so a group or layer with nothing prepared is passed over without a test of its
// own.
bool Contains(std::int32_t lo, std::int32_t hi, std::int32_t row) noexcept { return lo <= row && row <= hi; }
}  // namespace

std::uint32_t SR_DrawingLayer::ColorKey(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                        std::uint8_t alpha) noexcept {
    // Each byte is widened to unsigned before its shift, since an alpha of 128 or more shifted by
    // 24 as a plain int would reach the sign bit. Bytes 0x10, 0x20, 0x30, 0x40 give 0x40302010.
    return static_cast<std::uint32_t>(red) | (static_cast<std::uint32_t>(green) << 8) |
           (static_cast<std::uint32_t>(blue) << 16) | (static_cast<std::uint32_t>(alpha) << 24);
}

void SR_DrawingLayer::AddFill(std::unique_ptr<SR_Polygon> fill) {
    // A null fill is dropped here because the loops over m_fills dereference each entry unchecked.
    if (fill) m_fills.push_back(std::move(fill));
}

SR_DrawingLayer::LineGroup& SR_DrawingLayer::FindOrAddLineGroup(std::uint32_t key) { return m_lineGroups[key]; }

void SR_DrawingLayer::Prepare(const SR_BitMapCanvas& canvas, const SR_RenderOptions& options) {
    const std::int32_t height = canvas.GetHeight();
    const std::int32_t width = canvas.GetWidth();
    m_fillRows.clear();
    m_fillRows.reserve(m_fills.size());
    for (std::size_t i = 0; i < m_fills.size(); ++i) {
        SR_Polygon& fill = *m_fills[i];
        if (!fill.Prepare(height, width, options)) continue;
        // The index is the place in m_fills, not in m_fillRows: when the second of three fills has
        // nothing to draw, the kept indices are 0 and 2.
        m_fillRows.push_back({fill.GetMinRow(), fill.GetMaxRow(), i});
        m_minRow = std::min(m_minRow, fill.GetMinRow());
        m_maxRow = std::max(m_maxRow, fill.GetMaxRow());
    }
    for (auto& [key, group] : m_lineGroups) {
        group.lineRows.clear();
        group.lineRows.reserve(group.lines.size());
        for (std::size_t i = 0; i < group.lines.size(); ++i) {
            SR_PolyLine& line = *group.lines[i];
            if (!line.Prepare(height, width, options)) continue;
            group.lineRows.push_back({line.GetMinRow(), line.GetMaxRow(), i});
            group.minRow = std::min(group.minRow, line.GetMinRow());
            group.maxRow = std::max(group.maxRow, line.GetMaxRow());
        }
    }
}

void SR_DrawingLayer::PaintRow(SR_ScanlineContext& context) {
    const std::int32_t row = context.GetRow();
    for (auto& [key, group] : m_lineGroups) {
        if (!Contains(group.minRow, group.maxRow, row)) continue;
        // One mask collects all lines of the group before anything is composited, which is what
        // keeps crossings within the group from being painted twice.
        SR_RowMask& mask = context.GetResetLineMask();
        for (const ObjectRows& line : group.lineRows)
            if (Contains(line.minRow, line.maxRow, row)) group.lines[line.index]->RenderRowCoverage(context, mask);
        if (mask.IsEmpty()) continue;
        const std::int32_t lo = std::max(mask.GetLow(), 0);
        const std::int32_t hi = std::min(mask.GetHigh(), context.GetWidth() - 1);
        if (context.HasStencils()) {
            for (std::int32_t i = lo; i <= hi; ++i) context.ApplyStencils(i, mask.Cell(i));
        }
        // Thresholding comes after the stencils, so an aliased pixel is decided by the coverage
        // they have left.
        if (!context.IsAntialiased()) mask.Threshold(srDetail::kAliasedCoverage);
        const bool opaque = group.color.alpha >= 1.0f;
        for (std::int32_t i = lo; i <= hi; ++i) {
            SR_CoverageCell& cell = mask.Cell(i);
            if (cell.state == SR_CoverageCell::kEmpty || context.IsPixelFull(i)) continue;
            if (opaque) context.CompositeOpaque(i, cell, group.color);
            else context.CompositeTranslucent(i, cell, group.color);
        }
    }
    // This range spans the fills only, so the test must stay below the line groups, which may
    // reach rows outside it.
    if (!Contains(m_minRow, m_maxRow, row)) return;
    for (const ObjectRows& fill : m_fillRows)
        if (Contains(fill.minRow, fill.maxRow, row)) m_fills[fill.index]->RenderRow(context);
}

std::int32_t SR_DrawingLayer::GetLastRowSameAsAbove(std::int32_t row) {
    std::int32_t last = std::numeric_limits<std::int32_t>::max();
    // rows lo .. hi of an object: false when it reaches row - 1 or row; else the rows from row
    // on stay alike until the one above its first
    const auto before = [row, &last](std::int32_t lo, std::int32_t hi) {
        // For row 10, an object on rows 3 .. 8 touches neither row 9 nor row 10 and sets no limit;
        // one on rows 15 .. 20 limits the answer to 14; one ending on row 9 still makes row 10
        // differ.
        if (hi < row - 1) return true;
        if (lo > row) {
            last = std::min(last, lo - 1);
            return true;
        }
        return false;
    };
    for (const auto& [key, group] : m_lineGroups)
        if (!group.lineRows.empty() && !before(group.minRow, group.maxRow)) return row - 1;
    for (const ObjectRows& fill : m_fillRows) {
        if (before(fill.minRow, fill.maxRow)) continue;
        last = std::min(last, m_fills[fill.index]->GetLastRowSameAsAbove(row));
        // A result of row - 1 means that row itself cannot repeat the one above, so no later fill
        // can improve it.
        if (last < row) return row - 1;
    }
    return last;
}

void SR_DrawingLayer::AddCoverage(SR_RowMask& mask, SR_ScanlineContext& context) {
    const std::int32_t row = mask.GetRow();
    if (!Contains(m_minRow, m_maxRow, row)) return;
    for (const ObjectRows& fill : m_fillRows)
        if (Contains(fill.minRow, fill.maxRow, row)) m_fills[fill.index]->RenderRowCoverage(context, mask);
}
