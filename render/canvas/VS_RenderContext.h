#pragma once

// What the canvas layer needs of a rendering context: the flag of the object mask, under
// which a vector drawing draws its layers front to back. The rendering context implements it.
class VS_RenderContext {
public:
    VS_RenderContext() = default;
    VS_RenderContext(const VS_RenderContext&) = default;
    VS_RenderContext& operator=(const VS_RenderContext&) = default;
    virtual ~VS_RenderContext() = default;

    virtual void SetMaskMode(bool on) = 0;
};
