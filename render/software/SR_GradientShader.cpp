/*
 * Turns device pixels into gradient colours in two steps: ParameterSpan maps a stretch of a row to
 * gradient parameters, and ColorSpan looks these up among the stops given to SetSpanStops. When
 * the parameter does not depend on the row, KeepRow holds the resulting colours and ShadeSpan
 * copies from them; ShadeSpanStored does the same with a converted copy. The parameter buffer and
 * the kept row are members that these calls rewrite, so one shader serves one caller at a time.
 */
#include "render/software/SR_GradientShader.h"

#include "render/software/SR_ConstantShader.h"
#include "render/software/SR_GradientShaderDual.h"
#include "render/software/SR_GradientShaderMultiple.h"
#include "render/software/detail/premultipliedWords.h"

#include <algorithm>
#include <cmath>

std::unique_ptr<SR_Shader> SR_GradientShader::Create(const GR_Matrix2d& drawingToTexture,
                                                     const SR_Matrix4d& deviceToDrawing,
                                                     std::span<const SR_GradientStop> stops, bool radial) {
    if (stops.empty()) return std::make_unique<SR_ConstantShader>(SR_Color::Zero());
    // The constant shader gets its colour premultiplied, as the spans of the other gradients
    // deliver theirs.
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
    // A radial parameter mixes s and t in a distance, so only the linear case is asked whether
    // rows can share their colours.
    m_sameOnEveryRow = !radial && IsParameterSameOnEveryRow();
}

void SR_GradientShader::SetSpanStops(std::span<const SR_GradientStop> stops) {
    m_spanPositions.clear();
    m_spanInverseRanges.clear();
    m_spanColors.clear();
    m_spanDeltas.clear();
    for (std::size_t k = 0; k < stops.size(); ++k) {
        const SR_GradientStop& a = stops[k];
        // The last stop is paired with itself, giving a range and deltas of zero. This keeps the
        // four lists as long as the stop list, so ColorSpan can take the last colour from the back
        // of m_spanColors.
        const SR_GradientStop& b = k + 1 < stops.size() ? stops[k + 1] : a;
        const float range = b.position - a.position;
        m_spanPositions.push_back(a.position);
        // A segment of no length is never entered: no pixel lies above its start and at or below its end.
        m_spanInverseRanges.push_back(range > 0.0f ? 1.0f / range : 0.0f);
        m_spanColors.push_back(a.color);
        // The members follow SR_Color's order here: blue, green, red, alpha.
        m_spanDeltas.push_back({b.color.blue - a.color.blue, b.color.green - a.color.green, b.color.red - a.color.red,
                                b.color.alpha - a.color.alpha});
    }
}

// The transform gets the colour unpremultiplied, so it must be tried first. An opaque colour is
// returned as it is, since multiplying by an alpha of 1 changes nothing.
SR_Color SR_GradientShader::Finished(const SR_Color& unpremultiplied) const {
    if (HasColorTransform()) return ApplyColorTransform(unpremultiplied);
    return IsTranslucent() ? unpremultiplied.Premultiplied() : unpremultiplied;
}

// The colours of the count pixels whose parameters lie in segment k, through finish.
template <class Finish>
void SR_GradientShader::BlendRun(const float* parameters, std::int32_t count, std::size_t segment, Finish finish,
                                 SR_Color* out) const {
    const SR_Color a = m_spanColors[segment];
    const SR_Color d = m_spanDeltas[segment];
    const float start = m_spanPositions[segment];
    const float inverse = m_spanInverseRanges[segment];
    for (std::int32_t i = 0; i < count; ++i) {
        // With stops at 0.2 and 0.7 the inverse range is 2, so parameter 0.45 gives f = 0.5,
        // halfway between the two colours.
        const float f = (parameters[i] - start) * inverse;
        out[i] = finish(SR_Color{a.blue + d.blue * f, a.green + d.green * f, a.red + d.red * f, a.alpha + d.alpha * f});
    }
}

// The pixels go in runs of one region: region 0 below the first stop, region k (0 < k < n)
// above stop k - 1 and at or below stop k, region n above the last stop. A run starts from the
// region of the run before, since neighbouring pixels mostly share theirs.
void SR_GradientShader::ColorSpan(const float* parameters, std::int32_t count, SR_Color* out) const {
    const auto n = static_cast<std::int32_t>(m_spanPositions.size());
    if (n == 0) {
        std::fill_n(out, count, ApplyColorTransform(SR_Color::Opaque(0.0f, 0.0f, 0.0f)));
        return;
    }
    const float* positions = m_spanPositions.data();
    // The two end colours are finished once per span, because every pixel outside the stops takes
    // one of them unchanged.
    const SR_Color first = Finished(m_spanColors.front());
    const SR_Color last = Finished(m_spanColors.back());
    const bool transform = HasColorTransform();
    const bool translucent = IsTranslucent();
    // With stops at 0, 0.5 and 1, parameter 0.5 lands in region 1 and 0.7 in region 2. With two
    // stops at 0.5, a parameter just above it passes both at once, so the empty region between
    // them is skipped.
    std::int32_t region = 0;
    for (std::int32_t i = 0; i < count;) {
        const float p = parameters[i];
        while (region < n && p > positions[region]) ++region;
        while (region > 0 && p <= positions[region - 1]) --region;
        // Pixel i always belongs to its run, so the loop advances even for a NaN parameter, for
        // which every comparison is false.
        std::int32_t end = i + 1;
        if (region == 0) {
            while (end < count && parameters[end] <= positions[0]) ++end;
            std::fill(out + i, out + end, first);
        } else if (region == n) {
            while (end < count && parameters[end] > positions[n - 1]) ++end;
            std::fill(out + i, out + end, last);
        } else {
            const float low = positions[region - 1];
            const float high = positions[region];
            while (end < count && parameters[end] > low && parameters[end] <= high) ++end;
            // Region k lies between stops k - 1 and k, which is segment k - 1. The finish is
            // chosen once per run, in the same order as in Finished.
            const auto segment = static_cast<std::size_t>(region - 1);
            if (transform)
                BlendRun(parameters + i, end - i, segment, [this](const SR_Color& c) { return ApplyColorTransform(c); },
                         out + i);
            else if (translucent)
                BlendRun(parameters + i, end - i, segment, [](const SR_Color& c) { return c.Premultiplied(); }, out + i);
            else
                BlendRun(parameters + i, end - i, segment, [](const SR_Color& c) { return c; }, out + i);
        }
        i = end;
    }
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
    // Without a constant step along the row, each pixel is mapped on its own.
    if (!MapRowStep(static_cast<double>(x), static_cast<double>(y), start, step)) {
        for (std::int32_t i = 0; i < count; ++i) out[i] = Parameter(static_cast<double>(x + i), static_cast<double>(y));
        return;
    }
    if (m_radial) {
        for (std::int32_t i = 0; i < count; ++i) {
            // Multiplying the step by i, rather than adding it up, keeps rounding errors from
            // growing along the row. From start (0, 4) with step (1, 0), pixel 3 gets the root of
            // 9 + 16, which is 5.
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
    KeepRow(x, y, count);
    // KeepRow has just made sure that the kept pixels include x .. x + count - 1, so the offset
    // and the copy stay inside them.
    std::copy_n(m_cachedColors.data() + (x - m_cachedX), count, out);
}

void SR_GradientShader::KeepRow(std::int32_t x, std::int32_t y, std::int32_t count) {
    const auto cached = static_cast<std::int32_t>(m_cachedColors.size());
    // With pixels 10 .. 59 kept, a request for 30 pixels from 20 is served as is. A request that
    // sticks out at either side replaces the kept row with just its own pixels; the two are not
    // joined.
    if (x >= m_cachedX && x + count <= m_cachedX + cached) return;
    ParameterSpan(x, y, count);
    m_cachedColors.resize(static_cast<std::size_t>(count));
    ColorSpan(m_parameters.data(), count, m_cachedColors.data());
    m_cachedX = x;
    // The stored words belong to the previous colours and must be converted again before use.
    m_storedKept = false;
}

bool SR_GradientShader::ShadeSpanStored(std::int32_t x, std::int32_t y, std::int32_t count, SR_Color* scratch,
                                        std::uint32_t* out) {
    // A translucent or row-dependent gradient, or an empty span, has no kept words to offer and
    // gets the base class's answer.
    if (!m_sameOnEveryRow || IsTranslucent() || count <= 0) return SR_Shader::ShadeSpanStored(x, y, count, scratch, out);
    // the kept row ShadeSpan would copy from, converted once
    KeepRow(x, y, count);
    if (!m_storedKept) {
        m_cachedStored.resize(m_cachedColors.size());
        // The whole kept row is converted, not just the requested part, because a later call may
        // copy any stretch of it while m_storedKept holds.
        srDetail::toStoredWords(m_cachedColors.data(), static_cast<std::int32_t>(m_cachedColors.size()), m_cachedStored.data());
        m_storedKept = true;
    }
    std::copy_n(m_cachedStored.data() + (x - m_cachedX), count, out);
    return true;
}

