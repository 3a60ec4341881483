/*
 * Keeps a colour transform and applies it to unpremultiplied samples as channel * multiplier +
 * offset, premultiplying last. Either setter switches the transform on, and the other half then
 * keeps its neutral default.
 */
#include "render/software/SR_TextureSpaceDependentShader.h"

void SR_TextureSpaceDependentShader::SetColorOffset(float red, float green, float blue, float alpha) {
    m_offset[0] = red;
    m_offset[1] = green;
    m_offset[2] = blue;
    m_offset[3] = alpha;
    m_hasColorTransform = true;
    if (alpha != 0.0f) SetTranslucent(true);  // never cleared: a shader stays translucent
}

void SR_TextureSpaceDependentShader::SetColorMultiplier(float red, float green, float blue, float alpha) {
    m_multiplier[0] = red;
    m_multiplier[1] = green;
    m_multiplier[2] = blue;
    m_multiplier[3] = alpha;
    m_hasColorTransform = true;
    if (alpha != 1.0f) SetTranslucent(true);
}

SR_Color SR_TextureSpaceDependentShader::TransformAndPremultiply(const SR_Color& in) const {
    const float a = in.alpha * m_multiplier[3] + m_offset[3];
    if (a <= 0.0f) return SR_Color::Zero();
    const float red = in.red * m_multiplier[0] + m_offset[0];
    const float green = in.green * m_multiplier[1] + m_offset[1];
    const float blue = in.blue * m_multiplier[2] + m_offset[2];
    if (a >= 1.0f) return {blue, green, red, 1.0f};
    // With multiplier 0.5 and offset 0 in alpha only, an input alpha of 0.5 gives a = 0.25, and
    // red 200 becomes 50.
    return {a * blue, a * green, a * red, a};
}
