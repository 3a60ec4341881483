// The bytes of a copied motion-path point: twelve IEEE-754 float32 values, each stored
// least significant byte first, at offsets 0, 4, ... 44 in this order: x, y, z, tension,
// continuity, bias, pivot x, y, z, rotation, scale east-west, scale north-south. The
// clipboard's own leading mark byte is not part of the record.
#include "render/views/SP_SplinePointClip.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace sp_spline_clip {

constexpr std::size_t kFloatBytes = 4;

std::array<float SP_SplinePointClip::*, SP_SplinePointClip::kValueCount> fields() {
    return {&SP_SplinePointClip::x,       &SP_SplinePointClip::y,          &SP_SplinePointClip::z,
            &SP_SplinePointClip::tension, &SP_SplinePointClip::continuity, &SP_SplinePointClip::bias,
            &SP_SplinePointClip::pivotX,  &SP_SplinePointClip::pivotY,     &SP_SplinePointClip::pivotZ,
            &SP_SplinePointClip::rotation, &SP_SplinePointClip::scaleEW,   &SP_SplinePointClip::scaleNS};
}

}  // namespace sp_spline_clip

std::array<std::byte, SP_SplinePointClip::kByteSize> SP_SplinePointClip::ToBytes() const {
    std::array<std::byte, kByteSize> out{};
    std::size_t at = 0;
    for (float SP_SplinePointClip::*field : sp_spline_clip::fields()) {
        const auto bits = std::bit_cast<std::uint32_t>(this->*field);
        for (std::size_t b = 0; b < sp_spline_clip::kFloatBytes; ++b)
            out[at + b] = static_cast<std::byte>((bits >> (8 * b)) & 0xFFu);
        at += sp_spline_clip::kFloatBytes;
    }
    return out;
}

std::optional<SP_SplinePointClip> SP_SplinePointClip::FromBytes(std::span<const std::byte> bytes) {
    if (bytes.size() != kByteSize) return std::nullopt;
    SP_SplinePointClip read;
    std::size_t at = 0;
    for (float SP_SplinePointClip::*field : sp_spline_clip::fields()) {
        std::uint32_t bits = 0;
        for (std::size_t b = 0; b < sp_spline_clip::kFloatBytes; ++b)
            bits |= static_cast<std::uint32_t>(bytes[at + b]) << (8 * b);
        const auto value = std::bit_cast<float>(bits);
        if (!std::isfinite(value)) return std::nullopt;
        read.*field = value;
        at += sp_spline_clip::kFloatBytes;
    }
    return read;
}
