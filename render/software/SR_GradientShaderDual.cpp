/*
 * Answers single points of a gradient between two stops. The constructor puts the stops in
 * ascending order and hands the same pair to SetSpanStops, so that ColorAt, used by Shade, and the
 * base class's spans work from the same data. A change to the blending here has to be matched
 * there.
 */
#include "render/software/SR_GradientShaderDual.h"

#include "platform/UT_Assert.h"

namespace {

// Blends each channel linearly, from a at f = 0 to b at f = 1.
[[nodiscard]] SR_Color mix(const SR_Color& a, const SR_Color& b, float f) {
    return {a.blue + (b.blue - a.blue) * f, a.green + (b.green - a.green) * f, a.red + (b.red - a.red) * f,
            a.alpha + (b.alpha - a.alpha) * f};
}

}  // namespace

SR_GradientShaderDual::SR_GradientShaderDual(const GR_Matrix2d& drawingToTexture,
                                             const SR_Matrix4d& deviceToDrawing,
                                             std::span<const SR_GradientStop> stops, bool radial)
    : SR_GradientShader(drawingToTexture, deviceToDrawing, stops, radial) {
    if (!UT_ASSERT_MSG(stops.size() >= 2, "two-stop gradient built from fewer stops")) {
        const SR_GradientStop only = stops.empty() ? SR_GradientStop{} : stops[0];
        // Both ends become the one stop, or a default stop when there is none. Any ordered
        // parameter is then at or beyond an end, so ColorAt does not get to divide by m_range.
        m_start = m_end = only.color;
        m_startPosition = m_endPosition = only.position;
        const SR_GradientStop ends[] = {only, only};
        SetSpanStops(ends);
        return;
    }
    const SR_GradientStop& first = stops[0];
    const SR_GradientStop& second = stops[1];
    const bool ascending = second.position > first.position;
    const SR_GradientStop& start = ascending ? first : second;
    const SR_GradientStop& end = ascending ? second : first;
    m_startPosition = start.position;
    m_endPosition = end.position;
    m_range = m_endPosition - m_startPosition;
    m_start = start.color;
    m_end = end.color;
    const SR_GradientStop ordered[] = {start, end};
    SetSpanStops(ordered);
}

void SR_GradientShaderDual::Shade(double x, double y, SR_Color& out) { out = ColorAt(Parameter(x, y)); }

SR_Color SR_GradientShaderDual::ColorAt(float p) const {
    // The transform works on the unpremultiplied blend, so this branch premultiplies nothing
    // beforehand.
    if (HasColorTransform()) {
        SR_Color color;
        if (p <= m_startPosition)
            color = m_start;
        else if (p >= m_endPosition)
            color = m_end;
        else
            color = mix(m_start, m_end, (p - m_startPosition) / m_range);
        return ApplyColorTransform(color);
    }
    if (p <= m_startPosition) return m_start.Premultiplied();
    if (p >= m_endPosition) return m_end.Premultiplied();
    // The tests above leave only parameters strictly between the ends, so m_range is above zero
    // here. Between 0.25 and 0.75, parameter 0.5 gives f = 0.5.
    const float f = (p - m_startPosition) / m_range;
    if (IsTranslucent()) return mix(m_start, m_end, f).Premultiplied();
    SR_Color out = mix(m_start, m_end, f);
    out.alpha = 1.0f;
    return out;
}
