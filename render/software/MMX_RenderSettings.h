#pragma once

// The process-wide settings the software renderer reads when it begins a render. Not stored
// and not changed while the program runs.

// Whether bitmaps drawn by the software renderer are sampled smoothly (bilinear, from copies
// reduced to the pixel size): true for the whole run.
[[nodiscard]] bool MMX_GetTextureAntiAliasing() noexcept;
