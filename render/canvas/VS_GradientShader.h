#pragma once
#include "render/canvas/VS_Shader.h"

class CM_Color;

// The shader of a solid or gradient palette colour: fills read the colour's stops through
// it. It refers to the colour without owning it; the colour removes its registry entries
// before it goes.
class VS_GradientShader : public VS_Shader {
public:
    explicit VS_GradientShader(const CM_Color* color) noexcept : m_color(color) {}

    [[nodiscard]] const CM_Color* GetColor() const noexcept { return m_color; }

private:
    const CM_Color* m_color = nullptr;
};
