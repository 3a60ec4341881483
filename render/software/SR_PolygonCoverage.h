#pragma once
#include "render/software/SR_Color.h"
#include "render/software/SR_CoverageSpans.h"
#include "render/software/SR_RowMask.h"
#include "render/software/SR_ScanlineTable.h"

class SR_ScanlineContext;

// Turns a polygon's scanline row into coverage on a 16 x 16 sample grid. The crossings of the
// row's sample line resolve the inside to 1/16 pixel for every sub-row; the pixels edge spans
// pass through are then corrected sample by sample with exact counting. Only those pixels and
// the two ends of each inside stretch get cells: the pixels between are runs.
class SR_PolygonCoverage {
public:
    SR_PolygonCoverage() = delete;

    // Pixel row r's coverage, left to right, into out (cleared first).
    static void Cover(const SR_ScanlineRow& row, std::int32_t r, SR_ScanlineContext& context, SR_CoverageSpans& out);
    // The same coverage painted straight into the context with an opaque premultiplied colour,
    // as painting Cover's spans would (no stencils, antialiased).
    static void PaintOpaque(const SR_ScanlineRow& row, std::int32_t r, SR_ScanlineContext& context, const SR_Color& color);
    // Writes spans into a freshly reset mask; pixels the context reports full are left alone.
    static void WriteMask(SR_CoverageSpans& spans, SR_RowMask& mask, const SR_ScanlineContext& context);
};
