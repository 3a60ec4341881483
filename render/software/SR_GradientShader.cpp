#include "render/software/SR_GradientShader.h"

#include "render/software/SR_ConstantShader.h"
#include "render/software/SR_GradientShaderDual.h"
#include "render/software/SR_GradientShaderMultiple.h"

#include <cmath>

std::unique_ptr<SR_Shader> SR_GradientShader::Create(const GR_Matrix2d& drawingToTexture,
                                                     const SR_Matrix4d& deviceToDrawing,
                                                     std::span<const SR_GradientStop> stops, bool radial) {
    if (stops.empty()) return std::make_unique<SR_ConstantShader>(SR_Color::Zero());
    if (stops.size() == 1) return std::make_unique<SR_ConstantShader>(stops[0].color.Premultiplied());
    if (stops.size() == 2)
        return std::make_unique<SR_GradientShaderDual>(drawingToTexture, deviceToDrawing, stops, radial);
    return std::make_unique<SR_GradientShaderMultiple>(drawingToTexture, deviceToDrawing, stops, radial);
}

SR_GradientShader::SR_GradientShader(const GR_Matrix2d& drawingToTexture, const SR_Matrix4d& deviceToDrawing,
                                     std::span<const SR_GradientStop> stops, bool radial)
    : SR_TextureSpaceDependentShader(drawingToTexture, deviceToDrawing), m_radial(radial) {
    for (const SR_GradientStop& stop : stops)
        if (stop.color.alpha != 1.0f) SetTranslucent(true);
}

float SR_GradientShader::Parameter(double x, double y) const {
    const TexturePoint p = MapToTextureSpace(x, y);
    return static_cast<float>(m_radial ? std::sqrt(p.s * p.s + p.t * p.t) : p.s);
}
