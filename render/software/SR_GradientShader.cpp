#include "render/software/SR_GradientShader.h"

#include "render/software/SR_ConstantShader.h"
#include "render/software/SR_GradientShaderDual.h"
#include "render/software/SR_GradientShaderMultiple.h"

#include <algorithm>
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
    m_sameOnEveryRow = !radial && IsSameOnEveryRow();
}

float SR_GradientShader::Parameter(double x, double y) const {
    const TexturePoint p = MapToTextureSpace(x, y);
    return static_cast<float>(m_radial ? std::sqrt(p.s * p.s + p.t * p.t) : p.s);
}

void SR_GradientShader::ParameterSpan(std::int32_t x, std::int32_t y, std::int32_t count) {
    m_parameters.resize(static_cast<std::size_t>(count));
    float* out = m_parameters.data();
    TexturePoint start;
    TexturePoint step;
    if (!MapRowStep(static_cast<double>(x), static_cast<double>(y), start, step)) {
        for (std::int32_t i = 0; i < count; ++i) out[i] = Parameter(static_cast<double>(x + i), static_cast<double>(y));
        return;
    }
    if (m_radial) {
        for (std::int32_t i = 0; i < count; ++i) {
            const double s = start.s + i * step.s;
            const double t = start.t + i * step.t;
            out[i] = static_cast<float>(std::sqrt(s * s + t * t));
        }
        return;
    }
    for (std::int32_t i = 0; i < count; ++i) out[i] = static_cast<float>(start.s + i * step.s);
}

void SR_GradientShader::ShadeSpan(std::int32_t x, std::int32_t y, std::int32_t count, SR_Color* out) {
    if (count <= 0) return;
    if (!m_sameOnEveryRow) {
        ParameterSpan(x, y, count);
        ColorSpan(m_parameters.data(), count, out);
        return;
    }
    const auto cached = static_cast<std::int32_t>(m_cachedColors.size());
    if (x < m_cachedX || x + count > m_cachedX + cached) {
        ParameterSpan(x, y, count);
        m_cachedColors.resize(static_cast<std::size_t>(count));
        ColorSpan(m_parameters.data(), count, m_cachedColors.data());
        m_cachedX = x;
    }
    std::copy_n(m_cachedColors.data() + (x - m_cachedX), count, out);
}
