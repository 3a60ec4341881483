#pragma once

class GR_GraphicOps;
class VS_Canvas;

// Binds a canvas to a rendering context for a scope and binds the previous one again on
// Release or destruction. Lives on the stack; owns neither.
class GR_CanvasBinding {
public:
    GR_CanvasBinding() = default;
    GR_CanvasBinding(GR_GraphicOps& ops, VS_Canvas* canvas) { Bind(ops, canvas); }
    GR_CanvasBinding(const GR_CanvasBinding&) = delete;
    GR_CanvasBinding& operator=(const GR_CanvasBinding&) = delete;
    ~GR_CanvasBinding() { Release(); }

    // Nothing when this object has bound a canvas already.
    void Bind(GR_GraphicOps& ops, VS_Canvas* canvas);
    void Release();

private:
    GR_GraphicOps* m_ops = nullptr;
    VS_Canvas* m_canvas = nullptr;
    VS_Canvas* m_previous = nullptr;
};
