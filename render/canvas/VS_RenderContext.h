#pragma once

class VS_Canvas;

// What the canvas layer needs of a rendering context: the canvas that shaders and display
// objects draw on, and the flag of the object mask, under which a vector drawing draws its
// layers front to back. The rendering context implements it.
class VS_RenderContext {
public:
    VS_RenderContext() = default;
    VS_RenderContext(const VS_RenderContext&) = default;
    VS_RenderContext& operator=(const VS_RenderContext&) = default;
    virtual ~VS_RenderContext() = default;

    // The canvas drawn on; null when there is none.
    [[nodiscard]] virtual VS_Canvas* GetCanvas() const = 0;
    virtual void SetMaskMode(bool on) = 0;
};
