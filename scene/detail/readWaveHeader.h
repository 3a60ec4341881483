#pragma once
#include "scene/MMX_SoundFormatInfo.h"

#include <cstdint>
#include <optional>
#include <span>

// The format of an uncompressed RIFF/WAVE file from its header, or none when the bytes are
// not one. Every offset and size is checked against the bytes given.
[[nodiscard]] std::optional<MMX_SoundFormatInfo> readWaveHeader(std::span<const std::uint8_t> bytes);
