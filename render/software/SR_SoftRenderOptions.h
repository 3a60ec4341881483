#pragma once

// Process-wide switches of the software renderer that the render options set and a renderer
// reads when it begins a render. Not stored: texture anti-aliasing is on at every start.
class SR_SoftRenderOptions {
public:
    SR_SoftRenderOptions() = delete;

    // Bitmaps drawn by the software renderer are sampled smoothly (bilinear, from copies
    // reduced to the pixel size) while this is on.
    [[nodiscard]] static bool IsTextureAntialiasingOn() noexcept;
    static void SetTextureAntialiasing(bool on) noexcept;
};
