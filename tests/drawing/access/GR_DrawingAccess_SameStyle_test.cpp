#include "drawing/access/GR_DrawingAccess.h"

#include "../DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class SameStyleStrokesTest : public ::testing::Test {
protected:
    SameStyleStrokesTest() : layer(AddLayer(drawing)) { RegisterDrawingTestTypes(); }

    GR_VectorStroke* Line(GR_Point2d a, GR_Point2d b, const GR_LineStyle& style, std::uint8_t startFlag = 0,
                          std::uint8_t endFlag = 0) {
        GR_ColoredBezierPath2d path = LinePath(a, b);
        path.SetLineStyle(style);
        path.SetFlagByte1(startFlag);
        path.SetFlagByte2(endFlag);
        return layer.CreateStroke(path);
    }

    GR_VectorDrawingObj drawing;
    GR_Layer& layer;
    const GR_LineStyle thick{4, UT_UniqueId(7), 3.0f};
    const GR_LineStyle thin{3, UT_UniqueId(7), 1.0f};
};

TEST_F(SameStyleStrokesTest, ALineIsFollowedThroughItsCutsWhileTheStyleStaysEqual) {
    // a - b - c in a row, d branching off at b's start, e continuing c in another style, f
    // continuing e in the first style (reached only through e).
    GR_VectorStroke* a = Line({0, 0}, {10, 0}, thick);
    GR_VectorStroke* b = Line({10, 0}, {20, 0}, thick);
    GR_VectorStroke* c = Line({20, 0}, {30, 0}, thick);
    GR_VectorStroke* d = Line({10, 0}, {10, 10}, thick);
    GR_VectorStroke* e = Line({30, 0}, {40, 0}, thin);
    Line({40, 0}, {50, 0}, thick);
    std::set<GR_VectorStroke*> strokes;
    GR_DrawingAccess::CollectSameStyleStrokes(c, strokes);
    EXPECT_EQ(strokes, (std::set<GR_VectorStroke*>{a, b, c, d}));
    // A stroke already in the set adds nothing.
    std::set<GR_VectorStroke*> only{e};
    GR_DrawingAccess::CollectSameStyleStrokes(e, only);
    EXPECT_EQ(only, std::set<GR_VectorStroke*>{e});
}

TEST_F(SameStyleStrokesTest, AnEndFlagStopsTheWalkAtThatEnd) {
    GR_VectorStroke* a = Line({0, 0}, {10, 0}, thick, 0, 1);  // flagged at its last point
    GR_VectorStroke* b = Line({10, 0}, {20, 0}, thick);
    GR_VectorStroke* z = Line({-10, 0}, {0, 0}, thick);
    std::set<GR_VectorStroke*> fromA;
    GR_DrawingAccess::CollectSameStyleStrokes(a, fromA);
    EXPECT_EQ(fromA, (std::set<GR_VectorStroke*>{z, a}));
    // From b the walk reaches a through b's own clear end, and stops at a's flagged end only
    // when leaving a: z is still reached through a's clear start.
    std::set<GR_VectorStroke*> fromB;
    GR_DrawingAccess::CollectSameStyleStrokes(b, fromB);
    EXPECT_EQ(fromB, (std::set<GR_VectorStroke*>{a, b, z}));
}

}  // namespace
