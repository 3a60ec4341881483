#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// A set of filled square cells over a square image area, kept as a quadtree in which a
// uniform square (all filled or all empty) is one leaf. With cell exponent B and depth D the
// cell side is 2^B - 2 pixels and the set covers (2^B - 2) * 2^(D - B) pixels a side.
// Invariant: no node has four leaves of the same kind; they collapse into that leaf.
class UT_SquareRegionSet {
public:
    // B runs from kMinCellExponent to kMaxCellExponent and D - B from 0 to kMaxLevels;
    // values outside are brought to the nearest end.
    static constexpr int kMinCellExponent = 2;
    static constexpr int kMaxCellExponent = 15;
    static constexpr int kMaxLevels = 16;  // cell coordinates are stored in 16 bits

    UT_SquareRegionSet(int depth, int cellExponent);
    ~UT_SquareRegionSet();
    UT_SquareRegionSet(const UT_SquareRegionSet&) = delete;
    UT_SquareRegionSet& operator=(const UT_SquareRegionSet&) = delete;

    // Fills or empties the cell that holds pixel (first, second); nothing when either
    // coordinate is negative or not below the side.
    void SetCell(std::int32_t first, std::int32_t second, bool filled);
    // Empties the set.
    void Clear();

    [[nodiscard]] std::int32_t GetSide() const noexcept { return m_side; }
    [[nodiscard]] std::int32_t GetCellSide() const noexcept { return m_cellSide; }
    [[nodiscard]] int GetDepth() const noexcept { return m_depth; }
    [[nodiscard]] int GetCellExponent() const noexcept { return m_cellExponent; }
    // Whether the whole area is one leaf: every cell empty, or every cell filled.
    [[nodiscard]] bool IsEmpty() const noexcept { return !m_root.node && !m_root.filled; }
    [[nodiscard]] bool IsFull() const noexcept { return !m_root.node && m_root.filled; }
    // Inner nodes of the tree (0 when the root is a leaf).
    [[nodiscard]] int GetNodeCount() const noexcept;
    // Whether the cell holding pixel (first, second) is filled; false outside the area.
    [[nodiscard]] bool IsCellFilled(std::int32_t first, std::int32_t second) const noexcept;

    // A square of the tree: an inner node (four quarters) or a leaf (filled or empty).
    // Quarter index: 1 when the second coordinate lies in the upper half, plus 2 when the
    // first one does ("upper" meaning at or beyond half the side).
    struct Square {
        std::unique_ptr<std::array<Square, 4>> node;  // null for a leaf
        bool filled = false;                           // leaves only
    };
    [[nodiscard]] const Square& GetRoot() const noexcept { return m_root; }

private:
    void SetIn(Square& square, std::int32_t side, std::int32_t p, std::int32_t q, bool filled);

    std::int32_t m_side = 0;
    std::int32_t m_cellSide = 0;
    int m_depth = 0;
    int m_cellExponent = 0;
    Square m_root;
};

// Writes the set as a byte string: the cell exponent B, then one 5-byte record per filled
// leaf (its level L, then the first and the second coordinate of its first corner counted
// in cells, each 16 bits little-endian; the square is 2^(L - B) cells a side), then the
// terminator 255, 0, 0, 0, 0. The vector is emptied first.
void encode_square_region(const UT_SquareRegionSet& set, std::vector<std::uint8_t>& out);
