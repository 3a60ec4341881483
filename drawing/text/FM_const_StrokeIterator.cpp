#include "drawing/text/FM_const_StrokeIterator.h"

#include <cstdio>

namespace {
// Coordinates after each opcode: one, two or three (x, y) points.
constexpr std::int32_t kCoordsByType[4] = {2, 2, 4, 6};
}  // namespace

FM_const_StrokeIterator::FM_const_StrokeIterator(const std::int32_t* position, const std::int32_t* end) noexcept
    : m_position(position == end ? nullptr : position), m_end(position == end ? nullptr : end) {}

FM_const_StrokeIterator& FM_const_StrokeIterator::operator++() {
    if (m_position == nullptr) return *this;
    const std::int32_t type = *m_position;
    if (type < kMoveTo || type > kCubicTo || m_end - m_position - 1 < kCoordsByType[type]) {
        std::fputs("FM_const_StrokeIterator::operator ++: BAD StrokeType\n", stderr);
        m_position = nullptr;
        return *this;
    }
    m_type = type;
    m_coords = {};
    for (std::int32_t i = 0; i < kCoordsByType[type]; ++i) m_coords[static_cast<std::size_t>(i)] = m_position[1 + i];
    m_position += 1 + kCoordsByType[type];
    if (m_position == m_end) m_position = nullptr;  // past the end: equal to the end iterator
    return *this;
}
