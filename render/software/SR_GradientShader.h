#pragma once
#include "render/software/SR_GradientStop.h"
#include "render/software/SR_TextureSpaceDependentShader.h"

#include <memory>
#include <span>

// Base of the linear and radial gradients. The gradient parameter of a device pixel is the
// texture coordinate s (linear) or the distance of (s, t) from the texture origin (radial).
// Translucent when any stop's alpha is not exactly 1.
class SR_GradientShader : public SR_TextureSpaceDependentShader {
public:
    // The shader for a stop list in ascending order of position: none paints nothing, one
    // stop paints that stop everywhere, two stops the two-stop shader, more the tree lookup.
    // A shader of fewer than two stops is constant, so it takes no colour transform: the
    // caller applies one to the stop colour beforehand.
    [[nodiscard]] static std::unique_ptr<SR_Shader> Create(const GR_Matrix2d& drawingToTexture,
                                                           const SR_Matrix4d& deviceToDrawing,
                                                           std::span<const SR_GradientStop> stops, bool radial);

    [[nodiscard]] bool IsRadial() const noexcept { return m_radial; }

protected:
    SR_GradientShader(const GR_Matrix2d& drawingToTexture, const SR_Matrix4d& deviceToDrawing,
                      std::span<const SR_GradientStop> stops, bool radial);

    // The gradient parameter of device point (x, y).
    [[nodiscard]] float Parameter(double x, double y) const;

private:
    bool m_radial = false;
};
