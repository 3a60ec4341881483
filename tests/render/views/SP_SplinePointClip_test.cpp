/*
 * Checks the fixed byte layout of a spline point clip, twelve floats of four bytes each, by
 * decoding it independently and by a round trip through FromBytes. It also checks which input
 * FromBytes turns down.
 */
#include "render/views/SP_SplinePointClip.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// The float at the offset, read byte by byte as little-endian.
float floatAt(const std::array<std::byte, SP_SplinePointClip::kByteSize>& bytes, std::size_t offset) {
    std::uint32_t bits = 0;
    // Byte b supplies bits 8b to 8b + 7, whatever the byte order of the machine: 00 00 C0 3F gives
    // 0x3FC00000, which is 1.5.
    for (std::size_t b = 0; b < 4; ++b) bits |= std::to_integer<std::uint32_t>(bytes[offset + b]) << (8 * b);
    return std::bit_cast<float>(bits);
}

// Each value is an exact binary fraction, so the tests can compare floats with plain equality.
SP_SplinePointClip sample() {
    return {1.5f, -2.0f, 3.25f, 0.5f, -0.5f, 0.125f, 7.0f, 8.0f, 9.0f, 45.0f, 1.5f, 0.75f};
}

TEST(SP_SplinePointClip, WritesTwelveLittleEndianFloatsInFieldOrder) {
    const auto bytes = sample().ToBytes();
    const float expected[] = {1.5f, -2.0f, 3.25f, 0.5f, -0.5f, 0.125f, 7.0f, 8.0f, 9.0f, 45.0f, 1.5f, 0.75f};
    for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(floatAt(bytes, 4 * i), expected[i]) << i;
    // 1.5f is 0x3FC00000: its lowest byte first.
    EXPECT_EQ(bytes[0], std::byte{0x00});
    EXPECT_EQ(bytes[3], std::byte{0x3F});
    EXPECT_EQ(SP_SplinePointClip::FromBytes(bytes), sample());
}

TEST(SP_SplinePointClip, RefusesWrongLengthsAndValuesThatAreNotFinite) {
    const auto bytes = sample().ToBytes();
    std::vector<std::byte> longer(bytes.begin(), bytes.end());
    longer.push_back(std::byte{0});
    EXPECT_FALSE(SP_SplinePointClip::FromBytes({}));
    // The full size is 12 * 4 = 48 bytes; 47 is one short and the longer copy has 49.
    EXPECT_FALSE(SP_SplinePointClip::FromBytes(std::span(bytes).first(47)));
    EXPECT_FALSE(SP_SplinePointClip::FromBytes(longer));
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SP_SplinePointClip clip = sample();
        // ToBytes still encodes such a value, so the refusal happens on reading.
        clip.rotation = bad;
        EXPECT_FALSE(SP_SplinePointClip::FromBytes(clip.ToBytes()));
    }
}

}  // namespace
