/*
 * Paints a gradient by sending coloured vertices to a canvas, with smooth shading switched on
 * around them. Draw fetches the stops from the rendering context and builds a strip along x for a
 * linear gradient or concentric rings for a radial one, running the colours through the optional
 * transform. GetBounds has no context to ask and relies on the kind last given to SetKind, which
 * must agree with the gradient Draw receives.
 */
#include "canvas/VS_GradientShader.h"

#include "canvas/VS_Canvas.h"
#include "canvas/VS_ColorTransform.h"
#include "canvas/VS_RenderContext.h"

#include <algorithm>
#include <cmath>

namespace {

// The angle step of the ring table: pi / 128.
constexpr double kRingAngleStep = 0.02454369260617026;

CM_ColorRGBA transformed(VS_ColorTransform* transform, CM_ColorRGBA color) {
    if (transform == nullptr) return color;
    CM_ColorRGBA out;
    transform->TransformColor(out, color);
    return out;
}

// The colour a factor of the way from a to b, each channel truncated as the colour model does.
CM_ColorRGBA mix(CM_ColorRGBA a, CM_ColorRGBA b, double factor) {
    // From 10 to 20 at factor 0.25 gives 12.5, stored as 12. The factor must stay within 0 to 1,
    // or the result could leave the range of a byte.
    const auto channel = [factor](std::uint8_t from, std::uint8_t to) {
        return static_cast<std::uint8_t>(std::trunc(from + (static_cast<double>(to) - from) * factor));
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

void addVertex(VS_CanvasObjBuilder& builder, CM_ColorRGBA color, const VS_Vec3& p) {
    builder.AddColor(color);
    builder.AddVertex(p);
}

// One primitive from radius r1 (colour c1) to radius r2 (colour c2): a fan round the centre
// when r1 is 0, else a strip closed on the +x axis.
void drawRing(VS_CanvasObjBuilder& builder, float r1, float r2, CM_ColorRGBA c1, CM_ColorRGBA c2) {
    const auto& directions = VS_GradientShader::GetRingDirections();
    if (r1 == 0.0f) {
        builder.BeginTriangleFan();
        addVertex(builder, c1, VS_Vec3{});
        // The last direction is (C[0], -S[0]), the +x axis again, so the fan closes without an
        // extra vertex.
        for (const VS_Vec3& d : directions) addVertex(builder, c2, d.ScaledBy(r2));
    } else {
        builder.BeginTriangleStrip();
        for (const VS_Vec3& d : directions) {
            addVertex(builder, c1, d.ScaledBy(r1));
            addVertex(builder, c2, d.ScaledBy(r2));
        }
        addVertex(builder, c1, VS_Vec3{r1, 0.0f, 0.0f});
        addVertex(builder, c2, VS_Vec3{r2, 0.0f, 0.0f});
    }
    builder.EndPrimitive();
}

}  // namespace

const std::array<VS_Vec3, VS_GradientShader::kRingDirections>& VS_GradientShader::GetRingDirections() {
    static const std::array<VS_Vec3, kRingDirections> directions = [] {
        std::array<float, kRingTableSize> c{};
        std::array<float, kRingTableSize> s{};
        for (std::int32_t i = 0; i < kRingTableSize; ++i) {
            c[i] = static_cast<float>(std::cos(i * kRingAngleStep));
            s[i] = static_cast<float>(std::sin(i * kRingAngleStep));
        }
        std::array<VS_Vec3, kRingDirections> out{};
        std::size_t n = 0;
        for (std::int32_t i = 0; i < kRingTableSize; ++i) out[n++] = {c[i], s[i], 0.0f};
        // Counting j down keeps the angle rising from quarter to quarter: this one runs from just
        // past pi/2 up to pi.
        for (std::int32_t j = kRingTableSize - 1; j >= 0; --j) out[n++] = {-c[j], s[j], 0.0f};
        for (std::int32_t i = 0; i < kRingTableSize; ++i) out[n++] = {-c[i], -s[i], 0.0f};
        for (std::int32_t j = kRingTableSize - 1; j >= 0; --j) out[n++] = {c[j], -s[j], 0.0f};
        return out;
    }();
    return directions;
}

float VS_GradientShader::CoveringRadius(const VS_Vec3& min, const VS_Vec3& max) noexcept {
    // The point of a rectangle farthest from the origin is one of its corners, so four lengths
    // suffice. The area -3..3 by 0..4 gives 5, from the corner (3, 4).
    return std::max({min.Length(), max.Length(), VS_Vec3{max.x, min.y, min.z}.Length(),
                     VS_Vec3{min.x, max.y, min.z}.Length()});
}

bool VS_GradientShader::GetBounds(const VS_Vec3& min, const VS_Vec3& max, VS_Vec3& outMin, VS_Vec3& outMax) const {
    if (m_kind == VS_Gradient::kLinear) {
        outMin = min;
        outMax = max;
        // An x range of 0.25 to 0.75 becomes 0 to 1, because DrawLinear puts out every stop
        // without cutting it to the area.
        if (outMin.x > 0.0f) outMin.x = 0.0f;
        if (outMax.x < 1.0f) outMax.x = 1.0f;
        return true;
    }
    const float r = CoveringRadius(min, max);
    outMin = VS_Vec3{-r, -r, 0.0f};
    outMax = VS_Vec3{r, r, 0.0f};
    return true;
}

// The area to cover comes in as the cull rectangle.
void VS_GradientShader::Draw(VS_RenderContext& context, VS_ColorTransform* transform, bool cull,
                             const VS_Vec3& cullMin, const VS_Vec3& cullMax, std::int32_t mask) {
    static_cast<void>(cull);
    static_cast<void>(mask);
    VS_Canvas* canvas = context.GetCanvas();
    VS_Gradient gradient;
    // Each way out lies before smooth shading is switched on, so none of them has to switch it off
    // again.
    if (canvas == nullptr || m_color == nullptr || !context.GetGradient(*m_color, gradient)) return;
    canvas->SetSmoothShading(true);
    if (gradient.kind == VS_Gradient::kLinear)
        DrawLinear(*canvas, gradient, transform, cullMin, cullMax);
    else
        DrawRadial(*canvas, gradient, transform, cullMin, cullMax);
    canvas->SetSmoothShading(false);
}

void VS_GradientShader::DrawLinear(VS_CanvasObjBuilder& builder, const VS_Gradient& gradient,
                                   VS_ColorTransform* transform, const VS_Vec3& min, const VS_Vec3& max) {
    const CM_ColorRGBA start = transformed(transform, gradient.colorAtStart);
    builder.BeginTriangleStrip();
    // An area that begins left of 0 gets an edge in the start colour at min.x. The strip takes its
    // vertices in pairs, min.y then max.y, and a break in that order would twist it.
    if (min.x < 0.0f) {
        addVertex(builder, start, min);
        addVertex(builder, start, VS_Vec3{min.x, max.y, 0.0f});
    }
    CM_ColorRGBA last = start;
    double lastPosition = min.x;
    for (const VS_GradientStop& stop : gradient.stops) {
        last = transformed(transform, stop.color);
        lastPosition = stop.position;
        const auto x = static_cast<float>(stop.position);
        addVertex(builder, last, VS_Vec3{x, min.y, 0.0f});
        addVertex(builder, last, VS_Vec3{x, max.y, 0.0f});
    }
    // Past the last stop its colour is held: with that stop at 1 and max.x at 1.5, a plain quad
    // covers 1 to 1.5.
    if (max.x > lastPosition) {
        addVertex(builder, last, VS_Vec3{max.x, min.y, 0.0f});
        addVertex(builder, last, max);
    }
    builder.EndPrimitive();
}

void VS_GradientShader::DrawRadial(VS_CanvasObjBuilder& builder, const VS_Gradient& gradient,
                                   VS_ColorTransform* transform, const VS_Vec3& min, const VS_Vec3& max) {
    if (gradient.stops.empty()) return;
    const float radius = CoveringRadius(min, max);
    const VS_GradientStop& first = gradient.stops.front();
    auto position = static_cast<float>(first.position);
    CM_ColorRGBA stopColor = first.color;
    CM_ColorRGBA color = transformed(transform, stopColor);
    if (position > 0.0f) {
        if (position >= radius) {
            drawRing(builder, 0.0f, radius, color, color);
            return;
        }
        drawRing(builder, 0.0f, position, color, color);
    }
    for (std::size_t i = 1; i < gradient.stops.size(); ++i) {
        const VS_GradientStop& stop = gradient.stops[i];
        const auto next = static_cast<float>(stop.position);
        if (radius <= next) {
            // The last ring ends inside this stop's span: its outer colour is the one the
            // gradient has at the covering radius, so the shading keeps its pace.
            const double span = stop.position - position;
            // With stops at 0.2 and 0.6 and a radius of 0.5 the factor is 0.3 / 0.4 = 0.75. The
            // mix takes untransformed colours and the transform comes last, which is why stopColor
            // is kept beside color.
            const double factor = span > 0.0 ? (radius - position) / span : 1.0;
            drawRing(builder, position, radius, color, transformed(transform, mix(stopColor, stop.color, factor)));
            return;
        }
        const CM_ColorRGBA nextColor = transformed(transform, stop.color);
        // Two stops at one position give a ring without width, and the next ring then starts in
        // the second stop's colour: a hard edge.
        drawRing(builder, position, next, color, nextColor);
        position = next;
        stopColor = stop.color;
        color = nextColor;
    }
    if (radius > position) drawRing(builder, position, radius, color, color);
}
