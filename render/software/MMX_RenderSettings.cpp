#include "render/software/MMX_RenderSettings.h"

namespace {

// Nothing in the program switches it off; exports, previews and thumbnails all read it.
constexpr bool kMmxTextureAntiAliasing = true;

}  // namespace

bool MMX_GetTextureAntiAliasing() noexcept { return kMmxTextureAntiAliasing; }
