#pragma once
#include "render/software/SR_Shader.h"
#include "render/software/detail/premultipliedWords.h"

#include <algorithm>

// One premultiplied colour everywhere. A colour transform is never applied here: the
// renderer applies it to the colour before building the shader.
class SR_ConstantShader : public SR_Shader {
public:
    explicit SR_ConstantShader(const SR_Color& premultiplied) : m_color(premultiplied) {
        SetTranslucent(premultiplied.alpha < 1.0f);
    }

    void Shade(double /*x*/, double /*y*/, SR_Color& out) override { out = m_color; }
    [[nodiscard]] bool ShadeSpanBytes(std::int32_t /*x*/, std::int32_t /*y*/, std::int32_t count,
                                      std::uint32_t* out) override {
        std::fill_n(out, std::max(count, 0), srDetail::toPremultipliedWord(m_color));
        return true;
    }
    [[nodiscard]] bool IsConstant() const override { return true; }

    [[nodiscard]] const SR_Color& GetColor() const noexcept { return m_color; }

private:
    SR_Color m_color;
};
