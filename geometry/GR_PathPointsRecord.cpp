/*
 * Converts a path to and from a compact byte record: a two-byte count, one anchor bit per point,
 * then the x and y of each point as 32-bit float patterns, all low byte first. Encoding and
 * decoding hold the anchors to the same rules: the first and last points are anchors, and
 * neighbouring anchors are at most three points apart. Decode reads the count and hands exactly
 * one body to DecodeBody, which replaces the caller's path only after everything has passed.
 */
#include "geometry/GR_PathPointsRecord.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

// Largest point-index gap between neighbouring anchors: a segment holds at most four
// control points.
constexpr std::size_t kMaxAnchorGap = 3;

void putUInt32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // The value 0x01020304 is written as the bytes 04 03 02 01, whatever the byte order of the
    // machine.
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

std::uint32_t getUInt32(const std::uint8_t* p) {
    // Each byte is widened to unsigned before the shift, because a plain byte promotes to signed
    // int and 0x80 shifted by 24 does not fit there.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Not a number fails this too.
bool isStorableCoordinate(float v) { return std::fabs(static_cast<double>(v)) <= GR_BezierPath2d::kMaxCoordinate; }

// The rules a stored anchor pattern keeps, given the anchor flag of each point.
template <typename IsAnchor>
bool anchorsAreStorable(std::size_t count, IsAnchor isAnchor) {
    // An empty pattern is valid, and returning here also keeps count - 1 below from wrapping
    // around.
    if (count == 0) return true;
    if (!isAnchor(0) || !isAnchor(count - 1)) return false;
    std::size_t previous = 0;
    for (std::size_t i = 1; i < count; ++i) {
        if (!isAnchor(i)) continue;
        // Anchors at 0 and 3 pass, while 0 and 4 fail because they would enclose three control
        // points between them.
        if (i - previous > kMaxAnchorGap) return false;
        previous = i;
    }
    return true;
}

// One flag per point of the path, set for its anchors (linear in the point count, whatever
// form the anchors take).
std::vector<bool> anchorFlags(const GR_BezierPath2d& path) {
    std::vector<bool> flags(static_cast<std::size_t>(path.GetPointCount()), false);
    for (int k = 0; k < path.GetAnchorCount(); ++k) {
        const std::size_t index = path.GetAnchorIndex(k);
        if (index < flags.size()) flags[index] = true;
    }
    return flags;
}

} // namespace

std::size_t GR_PathPointsRecord::GetBodySize(std::uint16_t count) noexcept {
    // Adding 7 rounds the flag bytes up: 10 points need 17 / 8 = 2 bytes.
    return (static_cast<std::size_t>(count) + 7) / 8 + static_cast<std::size_t>(count) * kPointSize;
}

bool GR_PathPointsRecord::CanStore(const GR_BezierPath2d& path) {
    const auto count = static_cast<std::size_t>(path.GetPointCount());
    if (count > kMaxPointCount) return false;
    if (count == 0) return true;
    // Anchors in ascending order (as a path keeps them) are checked as they come, without
    // the flag list; any other list is checked through its flags.
    bool storable = true;
    bool ascending = true;
    // The value count can never be a valid index, so it marks that no anchor has been seen; a path
    // with points but no anchors still holds it at the end and is refused.
    std::size_t previous = count;  // none yet
    for (int k = 0; k < path.GetAnchorCount() && ascending; ++k) {
        const std::size_t index = path.GetAnchorIndex(k);
        if (index >= count) continue;
        if (previous == count) {
            storable = storable && index == 0;
        } else if (index <= previous) {
            // A repeated index lands here as well as a falling one. The storable result so far is
            // then discarded and the flags decide, where duplicates merge into one bit.
            ascending = false;
        } else {
            storable = storable && index - previous <= kMaxAnchorGap;
        }
        previous = index;
    }
    if (ascending) return storable && previous == count - 1;
    const std::vector<bool> flags = anchorFlags(path);
    return anchorsAreStorable(count, [&flags](std::size_t i) { return flags[i]; });
}

bool GR_PathPointsRecord::Encode(const GR_BezierPath2d& path, std::vector<std::uint8_t>& out) {
    // The check comes before the first append, so a refused path leaves out unchanged.
    if (!CanStore(path)) return false;
    const auto count = static_cast<std::uint16_t>(path.GetPointCount());
    out.reserve(out.size() + kCountSize + GetBodySize(count));
    out.push_back(static_cast<std::uint8_t>(count & 0xFF));
    out.push_back(static_cast<std::uint8_t>(count >> 8));
    // The flag bytes are set in place, anchor by anchor.
    const std::size_t flagStart = out.size();
    out.resize(flagStart + (static_cast<std::size_t>(count) + 7) / 8, 0);
    for (int k = 0; k < path.GetAnchorCount(); ++k) {
        const std::size_t index = path.GetAnchorIndex(k);
        // Point 10 sets bit 2 of the second flag byte. The offset from flagStart matters because
        // out may already hold earlier data.
        if (index < count) out[flagStart + index / 8] |= static_cast<std::uint8_t>(1U << (index % 8));
    }
    for (const GR_BezierPath2d::StoredPoint& p : path.GetStoredPoints()) {
        putUInt32(out, std::bit_cast<std::uint32_t>(p.x));
        putUInt32(out, std::bit_cast<std::uint32_t>(p.y));
    }
    return true;
}

GR_PathPointsRecord::Status GR_PathPointsRecord::DecodeBody(std::uint16_t count, std::span<const std::uint8_t> body,
                                                            GR_BezierPath2d& path) {
    // A longer body is accepted and its extra bytes are ignored.
    if (body.size() < GetBodySize(count)) return Status::Truncated;
    const std::size_t flagBytes = (static_cast<std::size_t>(count) + 7) / 8;
    const auto isAnchor = [&body](std::size_t i) { return ((body[i / 8] >> (i % 8)) & 1U) != 0; };
    if (!anchorsAreStorable(count, isAnchor)) return Status::Damaged;
    // room for every point and anchor at once: a path read grows no vector
    std::size_t anchors = 0;
    for (std::size_t b = 0; b < flagBytes; ++b) {
        // The last byte may be partly used: with 10 points its mask is 3, so stray padding bits do
        // not inflate the anchor count.
        const std::size_t inByte = std::min<std::size_t>(8, count - 8 * b);
        anchors += static_cast<std::size_t>(std::popcount(static_cast<unsigned>(body[b] & ((1U << inByte) - 1U))));
    }
    // Points go into a local path, so a bad coordinate or a refused point halfway through leaves
    // the caller's path as it was. A count of 0 succeeds and replaces it with an empty path.
    GR_BezierPath2d result;
    result.Reserve(count, anchors);
    const std::uint8_t* floats = body.data() + flagBytes;
    for (std::size_t i = 0; i < count; ++i) {
        const float x = std::bit_cast<float>(getUInt32(floats + i * kPointSize));
        const float y = std::bit_cast<float>(getUInt32(floats + i * kPointSize + 4));
        if (!isStorableCoordinate(x) || !isStorableCoordinate(y)) return Status::OutOfRange;
        if (!result.AddPoint({x, y}, isAnchor(i))) return Status::Damaged;
    }
    path = std::move(result);
    return Status::Ok;
}

GR_PathPointsRecord::Status GR_PathPointsRecord::Decode(std::span<const std::uint8_t> bytes, GR_BezierPath2d& path,
                                                        std::size_t& consumed) {
    // Zero stays in place on every failure; only a successful read tells the caller how far to
    // advance.
    consumed = 0;
    if (bytes.size() < kCountSize) return Status::Truncated;
    const auto count = static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
    const std::size_t bodySize = GetBodySize(count);
    // The subtraction cannot wrap because the size was checked against kCountSize above.
    if (bytes.size() - kCountSize < bodySize) return Status::Truncated;
    const Status status = DecodeBody(count, bytes.subspan(kCountSize, bodySize), path);
    if (status == Status::Ok) consumed = kCountSize + bodySize;
    return status;
}
