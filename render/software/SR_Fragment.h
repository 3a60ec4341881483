#pragma once
#include "render/software/SR_Color.h"
#include "render/software/SR_CoverageCell.h"

// The samples of one pixel that a translucent colour reaches, in a chain per pixel. The cells
// of one chain are disjoint and never share samples with the pixel's accumulator.
struct SR_Fragment {
    SR_CoverageCell cell;
    SR_Fragment* next = nullptr;
    SR_Color color;  // premultiplied
};

// The samples of one pixel already covered and the premultiplied colour gathered so far, each
// contribution weighted by the share of samples it newly covered.
struct SR_PixelAccumulator {
    SR_CoverageCell cell;
    SR_Color color;
};
