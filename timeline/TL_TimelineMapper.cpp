/*
 * Converts between frames and columns, with the frames per column as the only state; sums that
 * could leave the 32-bit range run in 64 bits.
 */
#include "timeline/TL_TimelineMapper.h"

#include <algorithm>
#include <limits>

namespace {

std::int32_t MapperClamp(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::int32_t TL_TimelineMapper::FrameToColumn(std::int32_t frame) const { return frame / m_framesPerColumn; }

std::int32_t TL_TimelineMapper::FramesToColumns(std::int32_t frames) const {
    const std::int64_t n = m_framesPerColumn;
    // Rounds up: at 4 frames per column, 5 frames need (5 + 3) / 4 = 2 columns.
    return MapperClamp((static_cast<std::int64_t>(frames) + n - 1) / n);
}

std::int32_t TL_TimelineMapper::ColumnToFirstFrame(std::int32_t column) const {
    return MapperClamp(static_cast<std::int64_t>(column) * m_framesPerColumn);
}

std::int32_t TL_TimelineMapper::ColumnToLastFrame(std::int32_t column) const {
    return MapperClamp((static_cast<std::int64_t>(column) + 1) * m_framesPerColumn - 1);
}

void TL_TimelineMapper::SetFramesPerColumn(std::int32_t framesPerColumn) noexcept {
    // The floor of 1 also keeps the divisions above from dividing by zero.
    m_framesPerColumn = std::max<std::int32_t>(framesPerColumn, 1);
}
