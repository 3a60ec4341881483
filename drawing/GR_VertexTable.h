#pragma once
#include "drawing/GR_StrokeSide.h"

#include "geometry/GR_Point2d.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The vertex rings of a layer by their point: an open-addressing table (linear probing,
// power-of-two capacity, at most three quarters full) holding points and ring heads in one
// block of 32-byte slots, so that a layer's vertices cost one allocation and a look-up
// touches one or two cache lines. Points match as the vertex order ranks them equal: -0
// matches 0, and a NaN coordinate (only damaged files hold one) matches any NaN; a stored
// NaN is kept as the one quiet NaN, so that a free slot can be told by its x alone. Owned
// by its layer.
class GR_VertexTable {
public:
    // x, then y, ascending; a NaN coordinate ranks after every number and equal to other NaNs,
    // so the order stays total.
    [[nodiscard]] static bool PointLess(GR_Point2d a, GR_Point2d b) noexcept;

    // The head at the point, added cleared when the point has none. The reference is good
    // until the next addition, erasure or clearing.
    [[nodiscard]] GR_StrokeSide& operator[](GR_Point2d point);
    // The head at the point; null when the point has none.
    [[nodiscard]] GR_StrokeSide* Find(GR_Point2d point) noexcept;
    [[nodiscard]] const GR_StrokeSide* Find(GR_Point2d point) const noexcept;
    // Removes the point's entry; nothing when it has none.
    void Erase(GR_Point2d point) noexcept;
    // Drops every entry and the table's storage.
    void Clear() noexcept;
    // Makes room for the count of entries without growing again.
    void Reserve(std::size_t count);
    [[nodiscard]] std::size_t GetCount() const noexcept { return m_count; }

    // The heads in point order (PointLess).
    [[nodiscard]] std::vector<GR_StrokeSide> GetHeadsInPointOrder() const;
    // The same into heads (emptied first), so that a caller's room is used again.
    void GetHeadsInPointOrder(std::vector<GR_StrokeSide>& heads) const;

private:
    // A free slot holds kFreeX as its x: a signalling NaN, which no stored point keeps.
    struct Slot {
        GR_Point2d point{kFreeX, 0.0};
        GR_StrokeSide head;
        [[nodiscard]] bool IsUsed() const noexcept;
    };
    static const double kFreeX;

    [[nodiscard]] static std::uint64_t Hash(GR_Point2d point) noexcept;
    [[nodiscard]] static bool SamePoint(GR_Point2d a, GR_Point2d b) noexcept;
    // The slot holding the point, or the free slot ending its probe run; the table is not empty.
    [[nodiscard]] std::size_t Probe(GR_Point2d point) const noexcept;
    void Rehash(std::size_t capacity);

    std::vector<Slot> m_slots;  // empty until the first addition; otherwise a power of two
    std::size_t m_count = 0;
};
