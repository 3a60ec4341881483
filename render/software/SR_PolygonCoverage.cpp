// Polygon row coverage on a 16 x 16 sample grid.
//
// CoverInterior pairs the crossings of the sample line y = r (even-odd) and fills whole cells
// between them, with the two end cells cut at 1/16 pixel. Every sub-row gets the sample line's
// answer, which is right for every sample that no edge separates from the sample line.
// CoverEdges walks each edge span one sub-column at a time: the samples between the edge and
// the line y = r + 1 are on the other side of the edge, so their counters are raised for an
// edge with the inside above it (direction +1) and lowered for the other kind; folding then
// sets the samples whose count is positive and clears those whose count is negative. This is
// exact for contours that keep the inside on their left; self-crossing contours are not.
#include "render/software/SR_PolygonCoverage.h"

#include "render/software/SR_ScanlineContext.h"

#include <algorithm>
#include <cmath>

void SR_PolygonCoverage::CoverInterior(const SR_ScanlineRow& row, SR_RowMask& mask, SR_ScanlineContext& context) {
    const auto& x = row.crossings;
    if (x.size() % 2 != 0) return;
    const std::int32_t width = context.GetWidth();
    const float w = static_cast<float>(width);
    for (std::size_t p = 0; p + 1 < x.size(); p += 2) {
        const float a = x[p];
        const float b = x[p + 1];
        if (!(b > 0.0f && a < w)) continue;
        const float g = std::max(a, 0.0f);
        const auto i = static_cast<std::int32_t>(g);
        std::int32_t j;
        float f;
        if (b < w && static_cast<std::int32_t>(b) < width) {
            j = static_cast<std::int32_t>(b);
            f = b;
        } else {
            j = width - 1;
            f = w;
        }
        if (j < i) continue;
        mask.Extend(i, j);
        const auto left = static_cast<int>((g - static_cast<float>(i)) * 16.0f);
        if (i != j) {
            if (!context.IsPixelFull(i)) mask.Cell(i).AddRightOf(left);
            for (std::int32_t c = i + 1; c < j; ++c) {
                if (!context.IsPixelFull(c)) mask.Cell(c).SetFull();
            }
            if (!context.IsPixelFull(j)) mask.Cell(j).SetLeftOf(static_cast<int>((f - static_cast<float>(j)) * 16.0f));
        } else if (!context.IsPixelFull(i)) {
            SR_CoverageCell& cell = mask.Cell(i);
            cell.AddRightOf(left);
            cell.KeepLeftOf(static_cast<int>((f - static_cast<float>(i)) * 16.0f));
        }
    }
}

void SR_PolygonCoverage::CoverEdges(const SR_ScanlineRow& row, SR_RowMask& mask, SR_ScanlineContext& context) {
    if (row.spans.empty()) return;
    const std::int32_t width = context.GetWidth();
    const float w = static_cast<float>(width);
    const std::int32_t r = mask.GetRow();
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
        winding.Extend(lo, hi);
        const SR_EdgeRecord& edge = *span.edge;
        const std::int8_t step = edge.direction > 0.0f ? 1 : -1;
        const auto tEnd = static_cast<std::int32_t>(e * 16.0f);
        float v = (edge.slope * g + edge.intercept - static_cast<float>(r)) * 16.0f;
        for (auto t = static_cast<std::int32_t>(g * 16.0f); t < tEnd; ++t, v += edge.slope) {
            if (16.0f - v <= -1.0f) continue;  // the edge is above the row: nothing to count
            if (v >= 16.0f) v = 15.0f;
            const auto n = static_cast<int>(16.0f - v);
            if (n > 16 || context.IsPixelFull(t >> 4)) continue;
            std::int8_t* column = winding.Column(t);
            for (int k = 0; k < n; ++k) column[k] = static_cast<std::int8_t>(column[k] + step);
        }
    }
    if (winding.GetLow() > winding.GetHigh()) return;
    mask.Extend(winding.GetLow(), winding.GetHigh());
    for (std::int32_t p = winding.GetLow(); p <= winding.GetHigh(); ++p) {
        if (context.IsPixelFull(p)) continue;
        winding.Fold(p, mask.Cell(p));
    }
}
