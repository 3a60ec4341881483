#pragma once
#include "render/software/SR_RenderOptions.h"

#include <cstdint>

class SR_BitMapCanvas;
class SR_RowMask;
class SR_ScanlineContext;

// One node of the tree a software render collects before it paints: a drawing layer, a mask
// or a flattened group. Prepared once at the end of the render, then painted row by row,
// front to back, into the scanline context. Owned by the container it was added to.
class SR_Layer {
public:
    SR_Layer() = default;
    SR_Layer(const SR_Layer&) = delete;
    SR_Layer& operator=(const SR_Layer&) = delete;
    virtual ~SR_Layer() = default;

    // Unites into mask the area this layer's fills cover in the context's row (used only
    // while a mask definition is evaluated).
    virtual void AddCoverage(SR_RowMask& mask, SR_ScanlineContext& context) = 0;
    virtual void PaintRow(SR_ScanlineContext& context) = 0;
    // The last row r from `row` (above 0) on such that the prepared layer paints every row
    // row .. r exactly as it painted row - 1 into a context holding what the layers in front
    // left there: the same coverage and the same colours. row - 1 when row itself is not
    // known to be alike. Asked before row is painted, the rows above painted or copied. Here
    // row - 1: when in doubt, not the same.
    [[nodiscard]] virtual std::int32_t GetLastRowSameAsAbove(std::int32_t row) { return row - 1; }
    // Computes the rows each object touches on the canvas's picture.
    virtual void Prepare(const SR_BitMapCanvas& canvas, const SR_RenderOptions& options) = 0;
};
