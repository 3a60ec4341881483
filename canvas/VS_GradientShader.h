#pragma once
#include "canvas/VS_Gradient.h"
#include "canvas/VS_Shader.h"

#include <array>
#include <cstdint>

class CM_Color;
class VS_CanvasObjBuilder;

// The shader of a solid or gradient palette colour. It paints in gradient space: a linear
// gradient runs along x with its stop positions as x and is constant along y; a radial one is
// centred on the origin with the stop positions as radii. The stops are those of the colour's
// version the rendering context draws. It keeps no geometry between draws. It refers to the
// colour without owning it; the colour removes its registry entries before it goes.
class VS_GradientShader : public VS_Shader {
public:
    // Size the memory budget counts for a gradient shader.
    static constexpr std::int32_t kReportedSize = 100;
    // Directions of a ring: four quarters of a table of 64 angles.
    static constexpr std::int32_t kRingTableSize = 64;
    static constexpr std::int32_t kRingDirections = 4 * kRingTableSize;

    explicit VS_GradientShader(const CM_Color* color) noexcept : m_color(color) {}

    [[nodiscard]] const CM_Color* GetColor() const noexcept { return m_color; }
    // The colour's gradient kind (1 linear, any other radial), kept up to date by the colour:
    // bounds are asked for without a rendering context.
    void SetKind(std::int32_t kind) noexcept { m_kind = kind; }
    [[nodiscard]] std::int32_t GetKind() const noexcept { return m_kind; }

    // Smooth shading on, the linear or radial geometry over min..max, smooth shading off.
    // Culling and the mask are not used.
    void Draw(VS_RenderContext& context, VS_ColorTransform* transform, bool cull, const VS_Vec3& cullMin,
              const VS_Vec3& cullMax, std::int32_t mask) override;
    // Linear: min..max widened to cover x 0 to 1; radial: the square of the radius that
    // reaches the farthest corner.
    bool GetBounds(const VS_Vec3& min, const VS_Vec3& max, VS_Vec3& outMin, VS_Vec3& outMax) const override;
    [[nodiscard]] std::int32_t ComputeSize() const override { return kReportedSize; }

    // The geometry of a gradient, built with the builder; colours go through the transform
    // when one is given. A radial ring cut short by the covering radius ends in the colour
    // the gradient has there.
    static void DrawLinear(VS_CanvasObjBuilder& builder, const VS_Gradient& gradient, VS_ColorTransform* transform,
                           const VS_Vec3& min, const VS_Vec3& max);
    static void DrawRadial(VS_CanvasObjBuilder& builder, const VS_Gradient& gradient, VS_ColorTransform* transform,
                           const VS_Vec3& min, const VS_Vec3& max);
    // The covering radius of min..max: the longest of the corners' distances to the origin.
    [[nodiscard]] static float CoveringRadius(const VS_Vec3& min, const VS_Vec3& max) noexcept;
    // The ring directions in drawing order: (C[i], S[i]) for i up, (-C[j], S[j]) for j down,
    // (-C[i], -S[i]) for i up, (C[j], -S[j]) for j down, where C and S are the cosines and sines
    // of i x pi / 128. Pi/2 and 3 pi/2 are not among them and pi comes twice.
    [[nodiscard]] static const std::array<VS_Vec3, kRingDirections>& GetRingDirections();

private:
    const CM_Color* m_color = nullptr;
    std::int32_t m_kind = VS_Gradient::kLinear;
};
