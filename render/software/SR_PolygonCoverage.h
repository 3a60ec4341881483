#pragma once
#include "render/software/SR_RowMask.h"
#include "render/software/SR_ScanlineTable.h"

class SR_ScanlineContext;

// The two passes that turn a polygon's scanline row into coverage cells: CoverInterior resolves
// the inside along the sample line to 1/16 pixel, CoverEdges then corrects the samples that lie
// between each edge and the row's upper line with exact 16 x 16 counting. Call both, in this
// order, on a freshly reset mask. Pixels the context reports full are left alone.
class SR_PolygonCoverage {
public:
    SR_PolygonCoverage() = delete;

    static void CoverInterior(const SR_ScanlineRow& row, SR_RowMask& mask, SR_ScanlineContext& context);
    static void CoverEdges(const SR_ScanlineRow& row, SR_RowMask& mask, SR_ScanlineContext& context);
};
