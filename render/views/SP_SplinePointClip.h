#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <span>

// A copied motion-path point as it travels through the system clipboard: twelve
// little-endian float32 values, 48 bytes in all, in the order of the members. Position and
// pivot are in the peg's space at the point's scene frame, the position with the peg's
// offsets added; the three curve values are zero for a point that is not a Catmull-Rom one.
struct SP_SplinePointClip {
    static constexpr std::size_t kValueCount = 12;
    static constexpr std::size_t kByteSize = kValueCount * 4;

    float x = 0.0f;  // east-west
    float y = 0.0f;  // north-south
    float z = 0.0f;  // front-back
    float tension = 0.0f;
    float continuity = 0.0f;
    float bias = 0.0f;
    float pivotX = 0.0f;
    float pivotY = 0.0f;
    float pivotZ = 0.0f;
    float rotation = 0.0f;
    float scaleEW = 0.0f;
    float scaleNS = 0.0f;

    [[nodiscard]] std::array<std::byte, kByteSize> ToBytes() const;
    // The record of exactly kByteSize bytes; none for any other length or for a value that
    // is not finite (clipboard bytes may come from any program).
    [[nodiscard]] static std::optional<SP_SplinePointClip> FromBytes(std::span<const std::byte> bytes);

    bool operator==(const SP_SplinePointClip&) const = default;
};
