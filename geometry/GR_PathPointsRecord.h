#pragma once
#include "geometry/GR_BezierPath2d.h"
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The stored form of a path's points and anchors, little-endian:
//   uint16 count n;
//   ceil(n / 8) flag bytes, one bit per point, least significant bit first (set: anchor);
//   n pairs of 32-bit floats x, y.
// A path is stored only when it fits and can be read back: at most kMaxPointCount points,
// the first and the last point anchors, and gaps of 1 to 3 between neighbouring anchors.
// Reading checks the same and refuses anything else as damaged data, and a coordinate that is
// not a number or lies beyond GR_BezierPath2d::kMaxCoordinate as out of range.
class GR_PathPointsRecord {
public:
    // The count is 16-bit, so a path of the full 65536 points of its index range does not fit.
    static constexpr std::size_t kMaxPointCount = 65535;
    static constexpr std::size_t kCountSize = 2;
    static constexpr std::size_t kPointSize = 8;

    enum class Status { Ok, Truncated, Damaged, OutOfRange };

    // Bytes that follow the count for n points: the flag bytes and the float pairs.
    [[nodiscard]] static std::size_t GetBodySize(std::uint16_t count) noexcept;
    // Whether the path can be stored (see above).
    [[nodiscard]] static bool CanStore(const GR_BezierPath2d& path);
    // Appends the whole record to out; false, nothing appended, when the path cannot be stored.
    [[nodiscard]] static bool Encode(const GR_BezierPath2d& path, std::vector<std::uint8_t>& out);
    // Builds the path from the flag bytes and float pairs of n points (exactly GetBodySize(n)
    // bytes). Damaged (path unchanged) when the anchors break the rules above, OutOfRange when
    // a coordinate does.
    [[nodiscard]] static Status DecodeBody(std::uint16_t count, std::span<const std::uint8_t> body, GR_BezierPath2d& path);
    // Reads a whole record from the start of the bytes; consumed tells how many it took.
    // The path is changed only on Ok.
    [[nodiscard]] static Status Decode(std::span<const std::uint8_t> bytes, GR_BezierPath2d& path, std::size_t& consumed);
};
