#pragma once
#include "scene/FX_Base.h"

#include "functions/C2DPoint.h"

#include "canvas/VS_Matrix4.h"

#include <array>
#include <cstdint>

// An effect that draws a coloured, semi-transparent copy of the elements under it, moved
// and sheared by a 2-D affine map given as the images of the x and y unit vectors and of the
// origin (by default (x, y) goes to (x + y, y)). No duration. Persistent type 502,
// "FX_DropShadow".
class FX_DropShadow : public FX_Base {
public:
    static constexpr std::uint16_t kTypeId = 502;
    static constexpr float kDefaultAlpha = 0.5f;

    FX_DropShadow();

    // enabled, hideElements (bool), xAxis, yAxis, origin (two float64 each), alpha
    // (float32), the shadow colour (4 bytes). The cached matrix is not stored.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

    [[nodiscard]] UT_String GetDisplayName() const override;
    [[nodiscard]] bool HasDuration() const override { return false; }
    [[nodiscard]] std::int32_t GetKind() const override { return kDropShadowKind; }
    [[nodiscard]] bool IsKeyFrame(double /*frame*/) const override { return false; }

    // Rebuilds the cached matrix from the map (row-vector reading: elements 0, 1 = xAxis,
    // 4, 5 = yAxis, 12, 13 = origin) and answers it.
    const VS_Matrix4& GetShadowMatrix();
    // Multipliers 0 and offsets (red, green, blue, alpha x 255): every shadow pixel takes the
    // shadow colour at the shadow's opacity.
    void GetShadowColorTransform(std::array<float, 4>& multipliers, std::array<float, 4>& offsets) const;

    // When off, no shadow: the effect acts as a plain group.
    [[nodiscard]] bool GetEnabled() const noexcept { return m_enabled; }
    void SetEnabled(bool enabled) noexcept { m_enabled = enabled; }
    // When on, only the shadow is drawn, not the elements casting it.
    [[nodiscard]] bool GetHideElements() const noexcept { return m_hideElements; }
    void SetHideElements(bool hide) noexcept { m_hideElements = hide; }
    // Opacity, 0 to 1.
    [[nodiscard]] float GetAlpha() const noexcept { return m_alpha; }
    void SetAlpha(float alpha) noexcept { m_alpha = alpha; }
    // Red, green, blue and a fourth byte that is stored but not used.
    [[nodiscard]] const std::array<std::uint8_t, 4>& GetShadowColor() const noexcept { return m_shadowColor; }
    void SetShadowColor(const std::array<std::uint8_t, 4>& color) noexcept { m_shadowColor = color; }
    [[nodiscard]] C2DPoint GetXAxis() const noexcept { return m_xAxis; }
    void SetXAxis(C2DPoint axis) noexcept { m_xAxis = axis; }
    [[nodiscard]] C2DPoint GetYAxis() const noexcept { return m_yAxis; }
    void SetYAxis(C2DPoint axis) noexcept { m_yAxis = axis; }
    [[nodiscard]] C2DPoint GetOrigin() const noexcept { return m_origin; }
    void SetOrigin(C2DPoint origin) noexcept { m_origin = origin; }

private:
    bool m_enabled = true;
    bool m_hideElements = false;
    VS_Matrix4 m_shadowMatrix = VS_Matrix4::MakeIdentity();
    float m_alpha = kDefaultAlpha;
    std::array<std::uint8_t, 4> m_shadowColor{0, 0, 0, 0};
    C2DPoint m_xAxis{1.0, 0.0};
    C2DPoint m_yAxis{1.0, 1.0};
    C2DPoint m_origin{0.0, 0.0};
};
