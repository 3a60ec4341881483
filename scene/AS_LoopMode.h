#pragma once
#include <cstdint>

// How a peg's loop value reads (AS_PegSettings::loopMode); the values are the ones stored.
enum class AS_LoopMode : std::int32_t {
    kRepeatCount = 0,  // the number of passes
    kUntilFrame = 1,   // the scene frame the loop runs to
    kFrameCount = 2,   // the number of frames the loop lasts (loading keeps every loop so)
};

[[nodiscard]] constexpr std::int32_t ToInt(AS_LoopMode mode) noexcept { return static_cast<std::int32_t>(mode); }
