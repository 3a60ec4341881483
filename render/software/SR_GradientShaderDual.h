#pragma once
#include "render/software/SR_GradientShader.h"

// Gradient between two stops: the start colour up to the start position, the end colour from
// the end position on, linear interpolation between them.
class SR_GradientShaderDual : public SR_GradientShader {
public:
    // Built from the first two stops, ordered by position. Fewer than two is a caller's error
    // (SR_GradientShader::Create picks a constant shader for them); a single stop then makes
    // both ends that stop, and none makes both ends transparent.
    SR_GradientShaderDual(const GR_Matrix2d& drawingToTexture, const SR_Matrix4d& deviceToDrawing,
                          std::span<const SR_GradientStop> stops, bool radial);

    void Shade(double x, double y, SR_Color& out) override;

private:
    // The premultiplied colour at parameter p.
    [[nodiscard]] SR_Color ColorAt(float p) const;

    float m_startPosition = 0.0f;
    float m_endPosition = 0.0f;
    float m_range = 0.0f;
    SR_Color m_start;  // unpremultiplied
    SR_Color m_end;    // unpremultiplied
};
