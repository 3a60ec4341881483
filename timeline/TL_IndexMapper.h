#pragma once
#include <cstdint>

// Converts between frames and the equal-width columns of the timeline's time axis; a column
// may stand for several frames. Frames and columns count from 0.
class TL_IndexMapper {
public:
    TL_IndexMapper() = default;
    TL_IndexMapper(const TL_IndexMapper&) = default;
    TL_IndexMapper& operator=(const TL_IndexMapper&) = default;
    virtual ~TL_IndexMapper() = default;

    // The column that holds the frame.
    [[nodiscard]] virtual std::int32_t FrameToColumn(std::int32_t frame) const = 0;
    // The columns that a number of frames needs.
    [[nodiscard]] virtual std::int32_t FramesToColumns(std::int32_t frames) const = 0;
    [[nodiscard]] virtual std::int32_t ColumnToFirstFrame(std::int32_t column) const = 0;
    [[nodiscard]] virtual std::int32_t ColumnToLastFrame(std::int32_t column) const = 0;
};
