/*
 * Checks a reader that walks a byte string as a list of squares: one byte for the cell exponent,
 * then five-byte records of a level and two cell numbers, ended by level 255. The helper collects
 * what the reader yields up to its end, for good strings and damaged ones.
 */
#include "platform/UT_SquareRegionReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Square = UT_SquareRegionReader::Square;

std::vector<Square> readSquares(const std::vector<std::uint8_t>& bytes) {
    std::vector<Square> squares;
    for (UT_SquareRegionReader reader(bytes); !reader.AtEnd(); reader.Advance()) squares.push_back(reader.GetSquare());
    return squares;
}

}  // namespace

TEST(UT_SquareRegionReader, ALevelNineRecordAtCellTwoIsTheSquareAt508WithSide508) {
    // Exponent 8 means cells of 2^8 - 2 = 254 pixels; cell 2 starts at 508, and level 9, one above
    // the exponent, doubles the side to 508.
    const std::vector<std::uint8_t> bytes{8, 9, 2, 0, 0, 0, 255, 0, 0, 0, 0};
    EXPECT_EQ(readSquares(bytes), (std::vector<Square>{{508, 0, 508}}));
}

TEST(UT_SquareRegionReader, CoordinatesAreLittleEndianCellCounts) {
    const std::vector<std::uint8_t> bytes{4, 4, 0x01, 0x01, 0x02, 0x00, 255, 0, 0, 0, 0};
    EXPECT_EQ(readSquares(bytes), (std::vector<Square>{{257 * 14, 2 * 14, 14}}));
}

TEST(UT_SquareRegionReader, ATerminatorFirstYieldsOneEmptySquare) {
    EXPECT_EQ(readSquares({8, 255, 0, 0, 0, 0}), (std::vector<Square>{{0, 0, 0}}));
}

TEST(UT_SquareRegionReader, DamagedStringsEndTheWalkWithoutReadingPastThem) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::vector<Square> squares;
    };
    // Damage shows as one empty square or an early end, so callers must accept squares of side 0.
    const Case cases[] = {
        {"empty", {}, {}},
        {"exponent only", {8}, {}},
        {"record cut short", {8, 9, 2, 0}, {{0, 0, 0}}},
        {"no terminator", {8, 8, 1, 0, 0, 0}, {{254, 0, 254}}},
        {"trailing bytes after a record", {8, 8, 1, 0, 0, 0, 9, 9}, {{254, 0, 254}, {0, 0, 0}}},
        {"level below the exponent", {8, 7, 1, 0, 0, 0, 255, 0, 0, 0, 0}, {{0, 0, 0}}},
        {"level far above the exponent", {8, 200, 0, 0, 0, 0, 255, 0, 0, 0, 0}, {{0, 0, 0}}},
        {"exponent too large", {60, 60, 1, 0, 0, 0}, {{0, 0, 0}}},
    };
    for (const Case& c : cases) EXPECT_EQ(readSquares(c.bytes), c.squares) << c.what;
}
