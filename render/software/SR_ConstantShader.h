#pragma once
#include "render/software/SR_Shader.h"

// One premultiplied colour everywhere. A colour transform is never applied here: the
// renderer applies it to the colour before building the shader.
class SR_ConstantShader : public SR_Shader {
public:
    explicit SR_ConstantShader(const SR_Color& premultiplied) : m_color(premultiplied) {
        SetTranslucent(premultiplied.alpha < 1.0f);
    }

    void Shade(double /*x*/, double /*y*/, SR_Color& out) override { out = m_color; }
    [[nodiscard]] bool IsConstant() const override { return true; }

    [[nodiscard]] const SR_Color& GetColor() const noexcept { return m_color; }

private:
    SR_Color m_color;
};
