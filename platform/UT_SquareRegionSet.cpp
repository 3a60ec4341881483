// Quadtree of filled cells.
//
// Method: the root square covers the whole area. Setting a cell walks down from the root,
// splitting a leaf into four copies of itself where it has to, until the quarter that holds
// the cell is one cell wide; that quarter becomes the leaf of the new value. On the way back
// up a node whose four quarters are now leaves of that same value is replaced by the leaf,
// so uniform squares always collapse as far up as they reach.
// Layout: each inner node owns an array of four quarters; leaves carry only their value.
// Limits: D - B is at most 16 (coordinates are written in 16 bits) and 2^B - 2 at most
// 32766, so sides stay below 2^31 pixels; the walk is at most D - B levels deep.
#include "platform/UT_SquareRegionSet.h"

#include <algorithm>

namespace {

// Level byte that ends the list of squares.
constexpr std::uint8_t kTerminatorLevel = 255;

int countNodes(const UT_SquareRegionSet::Square& square) noexcept {
    if (!square.node) return 0;
    int count = 1;
    for (const auto& quarter : *square.node) count += countNodes(quarter);
    return count;
}

void putUInt16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFFu));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFFu));
}

// Writes the filled leaves below square; (x, y) and size in units of 2^-B cells.
void encodeSquare(const UT_SquareRegionSet::Square& square, int level, std::uint32_t x, std::uint32_t y,
                  int cellExponent, std::vector<std::uint8_t>& out) {
    if (!square.node) {
        if (!square.filled) return;
        out.push_back(static_cast<std::uint8_t>(level));
        putUInt16(out, x >> cellExponent);
        putUInt16(out, y >> cellExponent);
        return;
    }
    --level;
    const std::uint32_t e = 1u << level;
    const auto& quarters = *square.node;
    encodeSquare(quarters[0], level, x, y, cellExponent, out);
    encodeSquare(quarters[2], level, x + e, y, cellExponent, out);
    encodeSquare(quarters[1], level, x, y + e, cellExponent, out);
    encodeSquare(quarters[3], level, x + e, y + e, cellExponent, out);
}

}  // namespace

UT_SquareRegionSet::UT_SquareRegionSet(int depth, int cellExponent) {
    m_cellExponent = std::clamp(cellExponent, kMinCellExponent, kMaxCellExponent);
    m_depth = std::clamp(depth, m_cellExponent, m_cellExponent + kMaxLevels);
    m_cellSide = (std::int32_t{1} << m_cellExponent) - 2;
    m_side = m_cellSide << (m_depth - m_cellExponent);
}

UT_SquareRegionSet::~UT_SquareRegionSet() = default;

void UT_SquareRegionSet::SetCell(std::int32_t first, std::int32_t second, bool filled) {
    if (first < 0 || second < 0 || first >= m_side || second >= m_side) return;
    if (m_side <= m_cellSide) {
        // The whole area is one cell.
        m_root.node.reset();
        m_root.filled = filled;
        return;
    }
    SetIn(m_root, m_side, first, second, filled);
}

void UT_SquareRegionSet::SetIn(Square& square, std::int32_t side, std::int32_t p, std::int32_t q, bool filled) {
    if (!square.node) {
        if (square.filled == filled) return;  // already that value throughout
        auto quarters = std::make_unique<std::array<Square, 4>>();
        for (auto& quarter : *quarters) quarter.filled = square.filled;
        square.node = std::move(quarters);
    }
    const std::int32_t half = side / 2;
    const int index = (q >= half ? 1 : 0) + (p >= half ? 2 : 0);
    Square& child = (*square.node)[static_cast<std::size_t>(index)];
    if (m_cellSide >= half) {
        child.node.reset();
        child.filled = filled;
    } else {
        SetIn(child, half, p % half, q % half, filled);
    }
    const bool uniform = std::all_of(square.node->begin(), square.node->end(),
                                     [&](const Square& s) { return !s.node && s.filled == filled; });
    if (uniform) {
        square.node.reset();
        square.filled = filled;
    }
}

void UT_SquareRegionSet::Clear() {
    m_root.node.reset();
    m_root.filled = false;
}

int UT_SquareRegionSet::GetNodeCount() const noexcept { return countNodes(m_root); }

bool UT_SquareRegionSet::IsCellFilled(std::int32_t first, std::int32_t second) const noexcept {
    if (first < 0 || second < 0 || first >= m_side || second >= m_side) return false;
    const Square* square = &m_root;
    std::int32_t side = m_side;
    while (square->node) {
        const std::int32_t half = side / 2;
        const int index = (second >= half ? 1 : 0) + (first >= half ? 2 : 0);
        square = &(*square->node)[static_cast<std::size_t>(index)];
        first %= half;
        second %= half;
        side = half;
    }
    return square->filled;
}

void encode_square_region(const UT_SquareRegionSet& set, std::vector<std::uint8_t>& out) {
    out.clear();
    const int cellExponent = set.GetCellExponent();
    out.push_back(static_cast<std::uint8_t>(cellExponent));
    encodeSquare(set.GetRoot(), set.GetDepth(), 0, 0, cellExponent, out);
    out.push_back(kTerminatorLevel);
    putUInt16(out, 0);
    putUInt16(out, 0);
}
