#pragma once
#include "render/canvas/VS_Shader.h"

#include <cstdint>

class CM_Color;

// The shader of a solid or gradient palette colour: fills read the colour's stops through
// it. It refers to the colour without owning it; the colour removes its registry entries
// before it goes.
class VS_GradientShader : public VS_Shader {
public:
    explicit VS_GradientShader(const CM_Color* color) noexcept : m_color(color) {}

    [[nodiscard]] const CM_Color* GetColor() const noexcept { return m_color; }

    // Nothing to draw or count until the device canvases give shaders their drawing.
    void Draw(VS_RenderContext& context, VS_ColorTransform* transform, bool cull, const VS_Vec3& cullMin,
              const VS_Vec3& cullMax, std::int32_t mask) override {
        static_cast<void>(context);
        static_cast<void>(transform);
        static_cast<void>(cull);
        static_cast<void>(cullMin);
        static_cast<void>(cullMax);
        static_cast<void>(mask);
    }
    [[nodiscard]] std::int32_t ComputeSize() const override { return 0; }

private:
    const CM_Color* m_color = nullptr;
};
