#pragma once
#include "platform/UT_String.h"

#include <cstdint>

// One frame of a drawing level: the drawing it shows (-1 for an empty cell) and its note.
struct AS_ExposureRecord {
    static constexpr std::int32_t kEmpty = -1;

    UT_String note;
    std::int32_t drawingId = kEmpty;

    [[nodiscard]] bool IsEmpty() const noexcept { return drawingId == kEmpty; }
    bool operator==(const AS_ExposureRecord&) const = default;
};
