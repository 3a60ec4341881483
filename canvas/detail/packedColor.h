#pragma once
#include "platform/CM_ColorRGBA.h"

#include <cstdint>

namespace canvas_detail {

// A colour as the one integer a record stores: red in the low byte, then green, blue, alpha.
inline std::int32_t Packed(CM_ColorRGBA c) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(c.r) | (static_cast<std::uint32_t>(c.g) << 8) |
                                     (static_cast<std::uint32_t>(c.b) << 16) | (static_cast<std::uint32_t>(c.a) << 24));
}

}  // namespace canvas_detail
