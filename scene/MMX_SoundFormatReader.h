#pragma once
#include "scene/MMX_SoundFormatInfo.h"

#include <functional>
#include <optional>

class MMX_SoundData;

// How a sound learns what its bytes hold. The sound layer installs a reader that decodes
// every sound kind the program knows; without one (or when it finds nothing) only
// uncompressed wave files are recognised, from their header.
using MMX_SoundFormatReader = std::function<std::optional<MMX_SoundFormatInfo>(MMX_SoundData&)>;

// Installs the reader (an empty one: headers of wave files only); the reader it replaces.
MMX_SoundFormatReader MMX_SetSoundFormatReader(MMX_SoundFormatReader reader);
[[nodiscard]] const MMX_SoundFormatReader& MMX_GetSoundFormatReader();
