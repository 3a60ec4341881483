#pragma once
#include "render/software/SR_Matrix4d.h"
#include "render/software/SR_Shader.h"

#include "geometry/GR_Matrix2d.h"

// Base of the shaders that look their colour up in a texture space: a device pixel is taken
// back to drawing coordinates by the device-to-drawing matrix (the inverse of the drawing's
// projection), then into texture space by the drawing-to-texture matrix. Holds the element's
// colour transform, which is applied while premultiplying.
class SR_TextureSpaceDependentShader : public SR_Shader {
public:
    struct TexturePoint {
        double s = 0.0;
        double t = 0.0;
    };

    void SetColorOffset(float red, float green, float blue, float alpha) override;
    void SetColorMultiplier(float red, float green, float blue, float alpha) override;

    // Texture coordinates of device point (x, y).
    [[nodiscard]] TexturePoint MapToTextureSpace(double x, double y) const;
    // The unpremultiplied colour through the colour transform (when one is set), premultiplied.
    [[nodiscard]] SR_Color ApplyColorTransform(const SR_Color& unpremultiplied) const;

    [[nodiscard]] bool HasColorTransform() const noexcept { return m_hasColorTransform; }

protected:
    SR_TextureSpaceDependentShader(const GR_Matrix2d& drawingToTexture, const SR_Matrix4d& deviceToDrawing)
        : m_deviceToDrawing(deviceToDrawing), m_drawingToTexture(drawingToTexture) {}

private:
    SR_Matrix4d m_deviceToDrawing;
    GR_Matrix2d m_drawingToTexture;
    bool m_hasColorTransform = false;
    // Red, green, blue, alpha.
    float m_offset[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_multiplier[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};
