#pragma once
#include <cstdint>
#include <set>

// One selected item of a layer record of a selection snapshot: a contour given by the indexes
// of the strokes on its own boundary, or (is-stroke) a stroke given by its single index.
// Ordered by the flag (contours first), then by the index sets; equal records are one.
struct DT_ContourRecord {
    std::set<std::uint32_t> indexes;
    bool isStroke = false;

    bool operator==(const DT_ContourRecord&) const = default;
    bool operator<(const DT_ContourRecord& other) const {
        if (isStroke != other.isStroke) return !isStroke;
        return indexes < other.indexes;
    }
};
