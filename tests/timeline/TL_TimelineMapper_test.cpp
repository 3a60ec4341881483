/*
 * Checks how frame numbers and timeline columns convert into each other when one column stands for
 * several frames. A table drives the four conversions through the mapper's base reference; two
 * further tests cover the lower bound of the frames-per-column setting and the results that would
 * leave the 32-bit range.
 */
#include "timeline/TL_TimelineMapper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// The one value is read in turn as a frame, a count of frames and a column. With 4 and 5, frame 5
// lies in column 1, five frames fill 2 columns, and column 5 spans 20 to 23.
struct MapperCase {
    std::int32_t framesPerColumn;
    std::int32_t value;
    std::int32_t column;       // FrameToColumn(value)
    std::int32_t columns;      // FramesToColumns(value)
    std::int32_t firstFrame;   // ColumnToFirstFrame(value)
    std::int32_t lastFrame;    // ColumnToLastFrame(value)
};

TEST(TL_TimelineMapper, ConvertsFramesAndColumnsByTheTable) {
    constexpr MapperCase kCases[] = {
        {4, 5, 1, 2, 20, 23},
        {4, 9, 2, 3, 36, 39},
        {4, 2, 0, 1, 8, 11},
        {4, -1, 0, 0, -4, -1},  // truncation toward zero: frame -1 is in column 0
        {4, 0, 0, 0, 0, 3},
        {1, 0, 0, 0, 0, 0},
        {1, 7, 7, 7, 7, 7},
        {1, -5, -5, -5, -5, -5},
        {3, -1, 0, 0, -3, -1},
    };
    for (const MapperCase& c : kCases) {
        TL_TimelineMapper mapper;
        mapper.SetFramesPerColumn(c.framesPerColumn);
        const TL_IndexMapper& map = mapper;
        SCOPED_TRACE(testing::Message() << "n " << c.framesPerColumn << ", value " << c.value);
        EXPECT_EQ(map.FrameToColumn(c.value), c.column);
        EXPECT_EQ(map.FramesToColumns(c.value), c.columns);
        EXPECT_EQ(map.ColumnToFirstFrame(c.value), c.firstFrame);
        EXPECT_EQ(map.ColumnToLastFrame(c.value), c.lastFrame);
    }
}

TEST(TL_TimelineMapper, StartsAtOneFramePerColumnAndNeverGoesBelow) {
    TL_TimelineMapper mapper;
    EXPECT_EQ(mapper.GetFramesPerColumn(), 1);
    mapper.SetFramesPerColumn(0);
    EXPECT_EQ(mapper.GetFramesPerColumn(), 1);
    EXPECT_EQ(mapper.FrameToColumn(12), 12);
}

TEST(TL_TimelineMapper, ResultsBeyondTheIntegerRangeAreHeldAtItsEnds) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    TL_TimelineMapper mapper;
    mapper.SetFramesPerColumn(4);
    // 2147483647 / 4 leaves a remainder of 3, so the count rounds up by one; adding 3 before
    // dividing would overflow.
    EXPECT_EQ(mapper.FramesToColumns(kMax), kMax / 4 + 1);
    EXPECT_EQ(mapper.ColumnToFirstFrame(kMax), kMax);
    EXPECT_EQ(mapper.ColumnToLastFrame(kMax), kMax);
    EXPECT_EQ(mapper.ColumnToFirstFrame(std::numeric_limits<std::int32_t>::min()),
              std::numeric_limits<std::int32_t>::min());
}

}  // namespace
