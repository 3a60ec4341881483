#pragma once
#include "color/CM_Color.h"

#include "platform/UT_UniqueId.h"

#include <cstdint>
#include <span>

// A colour used outside any palette (colour pickers, importers): a CM_Color together with
// the one version id it owns, which every operation here passes to the colour. Not persistent.
class CM_SingleVersionColor {
public:
    CM_SingleVersionColor(const UT_String& name, std::int32_t gradientType, const UT_UniqueId& id, bool keepId);
    CM_SingleVersionColor(const CM_SingleVersionColor&) = delete;
    CM_SingleVersionColor& operator=(const CM_SingleVersionColor&) = delete;
    virtual ~CM_SingleVersionColor() = default;

    std::int32_t AddGradientStop(const CM_GradientData& stop) { return m_color.AddGradientStop(m_version, stop); }
    [[nodiscard]] CM_GradientData GetStopByKey(std::int32_t key) const { return m_color.GetStopByKey(m_version, key); }
    void ReplaceGradientStop(const CM_GradientData& stop) { m_color.ReplaceGradientStop(m_version, stop); }
    // The owned version takes the source colour's stops of the source version.
    void CopyVersionFrom(const UT_UniqueId& sourceVersion, const CM_Color& source) {
        m_color.CopyVersionFrom(m_version, sourceVersion, source);
    }
    [[nodiscard]] std::int32_t GetGradientType() const noexcept { return m_color.GetGradientType(); }
    void SetGradientType(std::int32_t type) noexcept { m_color.SetGradientType(type); }
    [[nodiscard]] const UT_UniqueId& GetVersion() const noexcept { return m_version; }
    [[nodiscard]] std::span<const CM_GradientData> GetGradientStops() const { return m_color.GetGradientStops(m_version); }

    [[nodiscard]] CM_Color& GetColor() noexcept { return m_color; }
    [[nodiscard]] const CM_Color& GetColor() const noexcept { return m_color; }

private:
    UT_UniqueId m_version;  // before the colour, which is built with it
    CM_Color m_color;
};
