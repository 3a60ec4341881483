#pragma once
#include <cstdint>
#include <span>

// Walks a byte string written by encode_square_region, one square after the other, in
// pixels. The bytes come with an image and are not trusted: a short or damaged string
// ends the walk or gives squares of side 0, never a read outside it. The reader does not
// own the bytes; they must outlive it.
class UT_SquareRegionReader {
public:
    // One square in pixels: its first corner and its side.
    struct Square {
        std::int64_t first = 0;
        std::int64_t second = 0;
        std::int64_t side = 0;

        bool operator==(const Square&) const = default;
    };

    explicit UT_SquareRegionReader(std::span<const std::uint8_t> encoded) noexcept;

    [[nodiscard]] bool AtEnd() const noexcept { return m_position >= m_encoded.size(); }
    // The current square; (0, 0) with side 0 at the end, on the terminator, on a record cut
    // short, or on a record whose sizes cannot be represented.
    [[nodiscard]] Square GetSquare() const noexcept;
    // Moves to the next record; at the end nothing happens.
    void Advance() noexcept;

private:
    std::span<const std::uint8_t> m_encoded;
    std::size_t m_position = 0;
};
