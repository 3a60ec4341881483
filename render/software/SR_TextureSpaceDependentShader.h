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

    // Texture coordinates of device point (x, y). Inline: called for every shaded pixel.
    [[nodiscard]] TexturePoint MapToTextureSpace(double x, double y) const {
        const SR_Matrix4d& m = m_deviceToDrawing;
        const double w = m[3] * x + m[7] * y + m[15];
        const double u = (m[0] * x + m[4] * y + m[12]) / w;
        const double v = (m[1] * x + m[5] * y + m[13]) / w;
        const GR_Matrix2d& t = m_drawingToTexture;
        return {t.GetA() * u + t.GetC() * v + t.GetTx(), t.GetB() * u + t.GetD() * v + t.GetTy()};
    }
    // The texture point of device point (x, y) and its step from one pixel to the next along
    // the row, or false when the mapping is projective along rows (the step then varies).
    [[nodiscard]] bool MapRowStep(double x, double y, TexturePoint& start, TexturePoint& step) const {
        const SR_Matrix4d& m = m_deviceToDrawing;
        if (m[3] != 0.0) return false;
        const double w = m[7] * y + m[15];
        const GR_Matrix2d& t = m_drawingToTexture;
        start = MapToTextureSpace(x, y);
        step = {(t.GetA() * m[0] + t.GetC() * m[1]) / w, (t.GetB() * m[0] + t.GetD() * m[1]) / w};
        return true;
    }
    // True when the texture coordinate s of a device point is exactly the same on every row:
    // no perspective, and no row term reaching s through either drawing coordinate.
    [[nodiscard]] bool IsParameterSameOnEveryRow() const {
        const SR_Matrix4d& m = m_deviceToDrawing;
        const GR_Matrix2d& t = m_drawingToTexture;
        return m[3] == 0.0 && m[7] == 0.0 && (m[4] == 0.0 || t.GetA() == 0.0) && (m[5] == 0.0 || t.GetC() == 0.0);
    }
    // The unpremultiplied colour through the colour transform (when one is set), premultiplied.
    [[nodiscard]] SR_Color ApplyColorTransform(const SR_Color& unpremultiplied) const {
        return m_hasColorTransform ? TransformAndPremultiply(unpremultiplied) : unpremultiplied.Premultiplied();
    }

    [[nodiscard]] bool HasColorTransform() const noexcept { return m_hasColorTransform; }

protected:
    SR_TextureSpaceDependentShader(const GR_Matrix2d& drawingToTexture, const SR_Matrix4d& deviceToDrawing)
        : m_deviceToDrawing(deviceToDrawing), m_drawingToTexture(drawingToTexture) {}

private:
    [[nodiscard]] SR_Color TransformAndPremultiply(const SR_Color& unpremultiplied) const;

    SR_Matrix4d m_deviceToDrawing;
    GR_Matrix2d m_drawingToTexture;
    bool m_hasColorTransform = false;
    // Red, green, blue, alpha.
    float m_offset[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_multiplier[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};
