/*
 * Turns the shadow's affine map, colour and opacity into a matrix and a colour transform. Both are
 * computed from the fields at each call, so the setters need no refresh step. Load and Store
 * handle the fields in the same order and must change together.
 */
#include "scene/FX_DropShadow.h"

#include "persistence/DB_Archive.h"

#include "platform/UT_LocalizedString.h"

namespace {

constexpr float kChannelScale = 255.0f;  // opacity 0..1 to the transform's 0..255 offsets

}  // namespace

FX_DropShadow::FX_DropShadow() = default;

void FX_DropShadow::Load(DB_Archive& archive) {
    const bool enabled = archive.ReadBool();
    const bool hideElements = archive.ReadBool();
    C2DPoint xAxis;
    C2DPoint yAxis;
    C2DPoint origin;
    for (C2DPoint* point : {&xAxis, &yAxis, &origin}) {
        point->x = archive.ReadDouble();
        point->y = archive.ReadDouble();
    }
    const float alpha = archive.ReadFloat();
    std::array<std::uint8_t, 4> color{};
    (void)archive.ReadBytes(color.data(), color.size());
    // The fields change only after the reads, so a read that throws leaves the effect as it was.
    m_enabled = enabled;
    m_hideElements = hideElements;
    m_xAxis = xAxis;
    m_yAxis = yAxis;
    m_origin = origin;
    m_alpha = alpha;
    m_shadowColor = color;
}

void FX_DropShadow::Store(DB_Archive& archive) {
    archive.WriteBool(m_enabled).WriteBool(m_hideElements);
    for (const C2DPoint& point : {m_xAxis, m_yAxis, m_origin}) archive.WriteDouble(point.x).WriteDouble(point.y);
    archive.WriteFloat(m_alpha);
    (void)archive.WriteBytes(m_shadowColor.data(), m_shadowColor.size());
}

UT_String FX_DropShadow::GetDisplayName() const {
    return UT_GetLocalizedString("IDS_FX_DROP_SHADOW", "DC_Effect_Strings");
}

const VS_Matrix4& FX_DropShadow::GetShadowMatrix() {
    // The caller gets a reference to the member, which the next call overwrites. With the default
    // axes (1, 0) and (1, 1), point (2, 3) goes to (2 + 3, 3) = (5, 3).
    m_shadowMatrix.SetIdentity();
    m_shadowMatrix.Set(0, 0, static_cast<float>(m_xAxis.x));
    m_shadowMatrix.Set(0, 1, static_cast<float>(m_xAxis.y));
    m_shadowMatrix.Set(1, 0, static_cast<float>(m_yAxis.x));
    m_shadowMatrix.Set(1, 1, static_cast<float>(m_yAxis.y));
    m_shadowMatrix.Set(3, 0, static_cast<float>(m_origin.x));
    m_shadowMatrix.Set(3, 1, static_cast<float>(m_origin.y));
    return m_shadowMatrix;
}

void FX_DropShadow::GetShadowColorTransform(std::array<float, 4>& multipliers, std::array<float, 4>& offsets) const {
    // Zero multipliers discard the source colour; the default alpha of 0.5 gives an offset of
    // 127.5.
    multipliers.fill(0.0f);
    offsets = {static_cast<float>(m_shadowColor[0]), static_cast<float>(m_shadowColor[1]),
               static_cast<float>(m_shadowColor[2]), m_alpha * kChannelScale};
}
