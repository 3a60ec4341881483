#pragma once
#include "render/software/SR_InlineVector.h"

#include <cstdint>
#include <vector>

// The line y = slope * x + intercept of one polygon edge; direction is +1 when the edge, in
// walking order, runs towards larger x, else -1.
struct SR_EdgeRecord {
    float direction = 1.0f;
    float slope = 0.0f;
    float intercept = 0.0f;
};

// The stretch x0 < x < x1 of a pixel row's band that one edge passes through.
struct SR_EdgeSpan {
    float x0 = 0.0f;
    float x1 = 0.0f;
    const SR_EdgeRecord* edge = nullptr;
};

// One pixel row of a prepared polygon: where edges cross the row's sample line y = row (in
// ascending order) and the spans where edges pass through the row's band. A row of an
// outline that does not fold holds two crossings and a few spans, one with a hole or a
// notch four crossings: they stay in the row (128 bytes, two cache lines).
struct SR_ScanlineRow {
    // User-provided: a table of fresh rows is built without clearing their inline storage.
    SR_ScanlineRow() noexcept {}

    SR_InlineVector<float, 4> crossings;
    SR_InlineVector<SR_EdgeSpan, 4> spans;
};

// Scanline rows firstRow .. firstRow + rows.size() - 1 of a prepared polygon.
struct SR_ScanlineTable {
    std::int32_t firstRow = 0;
    std::vector<SR_ScanlineRow> rows;
};
