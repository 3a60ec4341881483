/*
 * Checks a set of square cells kept as a tree of quarters, and its byte form. Cells are addressed
 * by a pixel inside them; four filled quarters merge into one, so a full area needs no nodes. The
 * tests compare the written bytes and read them back with UT_SquareRegionReader, which has to
 * agree with the writer on the format.
 */
#include "platform/UT_SquareRegionSet.h"

#include "platform/UT_SquareRegionReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::uint8_t kEnd = 255;

std::vector<std::uint8_t> encode(const UT_SquareRegionSet& set) {
    std::vector<std::uint8_t> bytes{1, 2, 3};  // emptied by the writer
    encode_square_region(set, bytes);
    return bytes;
}

// Fills every cell of the set, one pixel inside each.
void fillAll(UT_SquareRegionSet& set) {
    for (std::int32_t p = 0; p < set.GetSide(); p += set.GetCellSide())
        for (std::int32_t q = 0; q < set.GetSide(); q += set.GetCellSide()) set.SetCell(p + 1, q + 1, true);
}

}  // namespace

TEST(UT_SquareRegionSet, SidesFollowTheCellExponentAndDepth) {
    // The arguments are the exponent of the whole area and that of a cell: 10 - 8 = 2 halvings
    // give 4 cells a side, each 2^8 - 2 = 254 pixels.
    const UT_SquareRegionSet big(10, 8);
    EXPECT_EQ(big.GetCellSide(), 254);
    EXPECT_EQ(big.GetSide(), 254 * 4);
    const UT_SquareRegionSet small(4, 4);
    EXPECT_EQ(small.GetCellSide(), 14);
    EXPECT_EQ(small.GetSide(), 14);
    EXPECT_TRUE(big.IsEmpty());
}

TEST(UT_SquareRegionSet, AFullSetEncodesAsOneSquareInElevenBytes) {
    UT_SquareRegionSet set(10, 8);
    fillAll(set);
    ASSERT_TRUE(set.IsFull());
    EXPECT_EQ(set.GetNodeCount(), 0);
    // One exponent byte, one five-byte record and the five-byte terminator make 11.
    EXPECT_EQ(encode(set), (std::vector<std::uint8_t>{8, 10, 0, 0, 0, 0, kEnd, 0, 0, 0, 0}));
}

TEST(UT_SquareRegionSet, AnEmptySetEncodesAsTheExponentAndTheTerminator) {
    UT_SquareRegionSet set(10, 8);
    EXPECT_EQ(encode(set), (std::vector<std::uint8_t>{8, kEnd, 0, 0, 0, 0}));
    set.SetCell(300, 700, true);
    set.Clear();
    EXPECT_TRUE(set.IsEmpty());
    EXPECT_EQ(encode(set).size(), 6u);
}

TEST(UT_SquareRegionSet, FourFilledCellsCollapseAndEmptyingOneSplitsAgain) {
    UT_SquareRegionSet set(9, 8);  // 2 x 2 cells of 254 pixels
    // 507 is the last pixel, 2 * 254 - 1, and 300 falls in the second cell.
    const std::int32_t corners[4][2] = {{0, 0}, {300, 0}, {0, 300}, {507, 507}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(set.IsFull()) << i;
        set.SetCell(corners[i][0], corners[i][1], true);
    }
    EXPECT_TRUE(set.IsFull());
    EXPECT_EQ(set.GetNodeCount(), 0);

    set.SetCell(400, 10, false);
    EXPECT_FALSE(set.IsFull());
    // Emptying one cell brings back one node, with three full quarters.
    EXPECT_EQ(set.GetNodeCount(), 1);
    EXPECT_FALSE(set.IsCellFilled(300, 100));
    EXPECT_TRUE(set.IsCellFilled(100, 300));
    // Children in the order 0, 2, 1, 3 at level 8; quarter 2 (first coordinate upper) is empty.
    EXPECT_EQ(encode(set), (std::vector<std::uint8_t>{8, 8, 0, 0, 0, 0, 8, 0, 0, 1, 0, 8, 1, 0, 1, 0, kEnd, 0, 0, 0, 0}));
}

TEST(UT_SquareRegionSet, CellsOutsideTheAreaAreIgnored) {
    UT_SquareRegionSet set(9, 8);
    // Pixels run from 0 to 507, so 508 is the first one outside.
    for (const auto& [p, q] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{508, 0}, std::pair{0, 508}})
        set.SetCell(p, q, true);
    EXPECT_TRUE(set.IsEmpty());
}

TEST(UT_SquareRegionSet, WrittenSquaresReadBackAsTheCellsThatWereFilled) {
    UT_SquareRegionSet set(8, 4);  // 16 x 16 cells of 14 pixels
    set.SetCell(0, 0, true);         // one cell at (0, 0)
    for (std::int32_t p = 8 * 14; p < 16 * 14; p += 14)
        for (std::int32_t q = 0; q < 8 * 14; q += 14) set.SetCell(p, q, true);  // the quarter at cells (8, 0)
    const std::vector<std::uint8_t> bytes = encode(set);

    std::vector<UT_SquareRegionReader::Square> squares;
    for (UT_SquareRegionReader reader(bytes); !reader.AtEnd(); reader.Advance()) squares.push_back(reader.GetSquare());
    // The 64 cells of the quarter merge into one record of level 4 + 3 = 7 with side 14 * 8 = 112;
    // the quarter with the lone cell is written first.
    const std::vector<UT_SquareRegionReader::Square> expected{{0, 0, 14}, {8 * 14, 0, 8 * 14}};
    EXPECT_EQ(squares, expected);
}
