#pragma once
#include "render/software/SR_GradientStop.h"
#include "render/software/SR_TextureSpaceDependentShader.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// Base of the linear and radial gradients. The gradient parameter of a device pixel is the
// texture coordinate s (linear) or the distance of (s, t) from the texture origin (radial).
// Translucent when any stop's alpha is not exactly 1. A span is shaded from its parameters
// stepped along the row, its pixels taken in runs that share a pair of neighbouring stops (the
// stops are looked up once per run, not per pixel); a linear gradient whose parameter is the
// same on every row keeps the colours of its last span and copies them for the next row, as
// floats or, when opaque, as the stored pixels ShadeSpanStored answers.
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
    // A linear gradient whose parameter is the same on every row (its kept row serves them all).
    [[nodiscard]] bool IsSameOnEveryRow() const final { return m_sameOnEveryRow; }

    void ShadeSpan(std::int32_t x, std::int32_t y, std::int32_t count, SR_Color* out) final;
    // An opaque gradient the same on every row keeps the stored pixels of its kept row too.
    [[nodiscard]] bool ShadeSpanStored(std::int32_t x, std::int32_t y, std::int32_t count, SR_Color* scratch,
                                       std::uint32_t* out) final;

protected:
    SR_GradientShader(const GR_Matrix2d& drawingToTexture, const SR_Matrix4d& deviceToDrawing,
                      std::span<const SR_GradientStop> stops, bool radial);

    // The gradient parameter of device point (x, y).
    [[nodiscard]] float Parameter(double x, double y) const;
    // The stops the spans interpolate, in ascending order of position: below the first the
    // first colour, above the last the last, between two neighbours the blend of their colours;
    // none paints opaque black. Set by the derived constructor, whose Shade answers the same.
    void SetSpanStops(std::span<const SR_GradientStop> stops);

private:
    // Makes the kept row of a gradient the same on every row hold pixels x .. x + count - 1.
    void KeepRow(std::int32_t x, std::int32_t y, std::int32_t count);
    // The parameters of the count pixels from (x, y) along the row, into m_parameters.
    void ParameterSpan(std::int32_t x, std::int32_t y, std::int32_t count);
    // The premultiplied colours of count gradient parameters.
    void ColorSpan(const float* parameters, std::int32_t count, SR_Color* out) const;
    // A stop colour as the spans answer it: through the colour transform, or premultiplied.
    [[nodiscard]] SR_Color Finished(const SR_Color& unpremultiplied) const;
    template <class Finish>
    void BlendRun(const float* parameters, std::int32_t count, std::size_t segment, Finish finish,
                  SR_Color* out) const;

    // Segment k blends stop k into stop k + 1: the colour at parameter p is
    // m_spanColors[k] + m_spanDeltas[k] * (p - m_spanPositions[k]) * m_spanInverseRanges[k].
    std::vector<float> m_spanPositions;
    std::vector<float> m_spanInverseRanges;
    std::vector<SR_Color> m_spanColors;  // unpremultiplied
    std::vector<SR_Color> m_spanDeltas;

    bool m_radial = false;
    bool m_sameOnEveryRow = false;
    std::vector<float> m_parameters;
    // The colours of pixels m_cachedX .. m_cachedX + m_cachedColors.size() of any row, when
    // m_sameOnEveryRow.
    std::vector<SR_Color> m_cachedColors;
    std::int32_t m_cachedX = 0;
    // m_cachedColors as the row writers store them, while m_storedKept
    std::vector<std::uint32_t> m_cachedStored;
    bool m_storedKept = false;
};
