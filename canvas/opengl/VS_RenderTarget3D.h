#pragma once
#include "platform/CM_ColorRGBA.h"

#include <cstdint>

class QOpenGLFunctions_3_0;

// A rectangle of target pixels: left and top inclusive, right and bottom exclusive; rows count
// from the target's first row (the bottom one, as OpenGL stores them).
struct VS_TargetRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    [[nodiscard]] bool IsEmpty() const noexcept { return right <= left || bottom <= top; }
    bool operator==(const VS_TargetRect&) const = default;
};

// What the set-up check found about framebuffers of the context: whether a colour framebuffer
// gets a depth buffer, and one with stencil as well, with their bit counts.
struct VS_DepthFormatChoice {
    std::int32_t depthBits = 0;
    std::int32_t stencilBits = 0;
    bool plainFound = false;
    bool stencilFound = false;
};

// One drawing destination of the default canvas: a framebuffer object of the canvas's context
// with an RGBA colour buffer and, for a 3-D target, a depth buffer with stencil. The back
// target receives the frames, the copy target (colour only) keeps the picture for the
// front-buffer emulation. Every call needs the context current and the functions given to
// Create; a target of another size is made anew.
class VS_RenderTarget3D {
public:
    VS_RenderTarget3D() = default;
    ~VS_RenderTarget3D();
    VS_RenderTarget3D(const VS_RenderTarget3D&) = delete;
    VS_RenderTarget3D& operator=(const VS_RenderTarget3D&) = delete;

    // Releases what the target had and makes a width x height target; false (target empty)
    // when the framebuffer is not complete or lacks the depth or stencil asked for.
    bool Create(QOpenGLFunctions_3_0* gl, std::int32_t width, std::int32_t height, bool wantDepth, bool wantStencil);
    // Frees the buffers; the context must be current (or gone with them).
    void ReleaseSurfaces() noexcept;
    // Forgets the buffers without freeing them (their context is gone).
    void Abandon() noexcept;

    // Copies source's sourceRect onto this target's destinationRect (same sizes: no scaling).
    // The destination is clipped to the target and the source shrunk by the same amounts; a
    // copy that is then empty succeeds without drawing. False without both framebuffers.
    bool CopyFrom(const VS_TargetRect& destinationRect, const VS_RenderTarget3D& source,
                  const VS_TargetRect& sourceRect);
    // Clips destination to (0, 0, width, height), moving source's sides by the same amounts.
    static void ClipCopy(VS_TargetRect& destination, VS_TargetRect& source, std::int32_t width,
                         std::int32_t height) noexcept;
    // Colour, depth 1.0 (with a depth buffer) and stencil 0 (with a stencil) over the target.
    void Clear(CM_ColorRGBA color);
    void ClearStencil();
    // The pixel at column x of the row y above the bottom one, alpha 0; (0, 0, 0, 255) without
    // a framebuffer or outside it.
    [[nodiscard]] CM_ColorRGBA ReadPixel(std::int32_t x, std::int32_t y) const;
    // No effect.
    void SetExtraFloat(float value) noexcept { static_cast<void>(value); }

    [[nodiscard]] std::uint32_t GetFramebuffer() const noexcept { return m_framebuffer; }
    [[nodiscard]] bool HasDevice() const noexcept { return m_framebuffer != 0; }
    [[nodiscard]] std::int32_t GetWidth() const noexcept { return m_width; }
    [[nodiscard]] std::int32_t GetHeight() const noexcept { return m_height; }
    [[nodiscard]] bool HasDepth() const noexcept { return m_hasDepth; }
    [[nodiscard]] bool HasStencil() const noexcept { return m_hasStencil; }

    // The set-up check, once per process with a context current: a small framebuffer with
    // depth and stencil is made and its bits read. False when no depth buffer can be had.
    static bool EnsureDepthFormats(QOpenGLFunctions_3_0* gl);
    [[nodiscard]] static const VS_DepthFormatChoice& GetDepthFormatChoice() noexcept;
    // Forgets the check's result (tests).
    static void ResetDepthFormats() noexcept;

private:
    QOpenGLFunctions_3_0* m_gl = nullptr;
    std::uint32_t m_framebuffer = 0;
    std::uint32_t m_color = 0;
    std::uint32_t m_depthStencil = 0;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    bool m_hasDepth = false;
    bool m_hasStencil = false;
};
