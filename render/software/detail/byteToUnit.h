#pragma once

namespace srDetail {

// Scales an 8-bit channel (0..255) onto 0..1.
inline constexpr float kByteToUnit = 1.0f / 255.0f;

}  // namespace srDetail
