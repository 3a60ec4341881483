#pragma once
#include "timeline/TL_IndexMapper.h"

#include <cstdint>

// A fixed number of frames per column (1 at first, and always 1 in the timeline's own views).
// Divisions truncate toward zero, so frame -1 falls in column 0; results beyond the 32-bit
// range are held at its ends.
class TL_TimelineMapper : public TL_IndexMapper {
public:
    [[nodiscard]] std::int32_t FrameToColumn(std::int32_t frame) const override;
    [[nodiscard]] std::int32_t FramesToColumns(std::int32_t frames) const override;
    [[nodiscard]] std::int32_t ColumnToFirstFrame(std::int32_t column) const override;
    [[nodiscard]] std::int32_t ColumnToLastFrame(std::int32_t column) const override;

    // Below 1 counts as 1: a column always holds at least one frame.
    void SetFramesPerColumn(std::int32_t framesPerColumn) noexcept;
    [[nodiscard]] std::int32_t GetFramesPerColumn() const noexcept { return m_framesPerColumn; }

private:
    std::int32_t m_framesPerColumn = 1;
};
