#pragma once
#include <array>
#include <cstdint>

// Read-only iterator over a glyph's stroke stream: records of an opcode (0 move to, 1 line to,
// 2 conic to, 3 cubic to) followed by 2, 4 or 6 int32 coordinates in 26.6 units. A fresh
// iterator stands before the first record with opcode -1; each step reads the record at its
// position. Two iterators are equal when their positions are. It does not own the stream.
class FM_const_StrokeIterator {
public:
    enum StrokeType : std::int32_t { kNone = -1, kMoveTo = 0, kLineTo = 1, kConicTo = 2, kCubicTo = 3 };

    FM_const_StrokeIterator() = default;
    // Over [position, end). The position is null past the last record, so an iterator made
    // over (end, end) is the end iterator of every stream.
    FM_const_StrokeIterator(const std::int32_t* position, const std::int32_t* end) noexcept;

    // Reads the record at the position and moves past it. An unknown opcode or a record cut
    // short by the end of the stream is reported on standard error and ends the walk.
    FM_const_StrokeIterator& operator++();

    [[nodiscard]] std::int32_t GetType() const noexcept { return m_type; }
    // Coordinate i (0 to 5) of the record read last: x0, y0, x1, y1, x2, y2.
    [[nodiscard]] std::int32_t GetCoord(int i) const noexcept { return m_coords[static_cast<std::size_t>(i) % 6]; }
    [[nodiscard]] const std::int32_t* GetPosition() const noexcept { return m_position; }

    bool operator==(const FM_const_StrokeIterator& other) const noexcept { return m_position == other.m_position; }

private:
    const std::int32_t* m_position = nullptr;
    const std::int32_t* m_end = nullptr;
    std::int32_t m_type = kNone;
    std::array<std::int32_t, 6> m_coords{};
};
