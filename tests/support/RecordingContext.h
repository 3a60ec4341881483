#pragma once
#include "canvas/VS_RenderContext.h"

// A rendering context for canvas-layer tests: hands out the canvas it is given and keeps the
// object-mask flag.
class RecordingContext : public VS_RenderContext {
public:
    explicit RecordingContext(VS_Canvas* canvas = nullptr) : canvas(canvas) {}

    [[nodiscard]] VS_Canvas* GetCanvas() const override { return canvas; }
    void SetMaskMode(bool on) override { maskMode = on; }

    VS_Canvas* canvas = nullptr;
    bool maskMode = false;
};
