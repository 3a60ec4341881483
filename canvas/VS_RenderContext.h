#pragma once
#include "canvas/VS_Gradient.h"

class CM_Color;
class VS_Canvas;

// What the canvas layer needs of a rendering context: the canvas that shaders and display
// objects draw on, the flag of the object mask (under which a vector drawing draws its layers
// front to back) and the stops of the gradient colours it draws. The rendering context
// implements it.
class VS_RenderContext {
public:
    VS_RenderContext() = default;
    VS_RenderContext(const VS_RenderContext&) = default;
    VS_RenderContext& operator=(const VS_RenderContext&) = default;
    virtual ~VS_RenderContext() = default;

    // The canvas drawn on; null when there is none.
    [[nodiscard]] virtual VS_Canvas* GetCanvas() const = 0;
    virtual void SetMaskMode(bool on) = 0;
    // Fills gradient with the stops of the colour's version this context draws; false, leaving
    // it alone, when the context cannot say (the base: a context without palettes).
    [[nodiscard]] virtual bool GetGradient(const CM_Color& color, VS_Gradient& gradient) const {
        static_cast<void>(color);
        static_cast<void>(gradient);
        return false;
    }
};
