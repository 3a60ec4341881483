#pragma once
#include "platform/UT_UniqueId.h"

#include <cstdint>

class DB_Archive;

// What is drawn along a stroke: the kind of line, its thickness and its palette colour.
// Kinds 3 (a thin line one pixel wide) and 4 (a line of the given thickness) draw a line and
// name a line colour; kinds 0, 1 and 2 draw none. A plain value.
//
// Thickness rule (constructor, SetThickness, Load): a thickness t with 0 < t < 1 becomes 1
// when t > 0.5; when 0 < t <= 0.5 the kind becomes 3, whatever it was, and the thickness 0.
// The constructor and SetThickness first replace a negative value by 0; Load keeps it.
class GR_LineStyle {
public:
    static constexpr std::uint8_t kThinLine = 3;
    static constexpr std::uint8_t kThickLine = 4;

    // Kind 0, colour id 0, thickness 1 (the style of a new coloured path).
    GR_LineStyle() = default;
    GR_LineStyle(std::uint8_t kind, const UT_UniqueId& colorId, float thickness);

    [[nodiscard]] std::uint8_t GetKind() const noexcept { return m_kind; }
    void SetKind(std::uint8_t kind) noexcept { m_kind = kind; }
    [[nodiscard]] const UT_UniqueId& GetColorId() const noexcept { return m_colorId; }
    void SetColorId(const UT_UniqueId& id) noexcept { m_colorId = id; }
    // The thickness of a kind-4 line, 0 for every other kind.
    [[nodiscard]] float GetThickness() const noexcept { return m_kind == kThickLine ? m_thickness : 0.0F; }
    // The thickness as kept, whatever the kind.
    [[nodiscard]] float GetStoredThickness() const noexcept { return m_thickness; }
    void SetThickness(float thickness) noexcept;
    // Kinds 3 and 4 draw a line in the colour.
    [[nodiscard]] bool DrawsLine() const noexcept { return m_kind == kThinLine || m_kind == kThickLine; }

    // Kinds equal; for kind 3 also the colour ids, for kind 4 also the thicknesses.
    bool operator==(const GR_LineStyle& other) const noexcept;
    bool operator!=(const GR_LineStyle& other) const noexcept { return !(*this == other); }
    // By colour id (signed 64-bit), then kind, then thickness.
    bool operator<(const GR_LineStyle& other) const noexcept;

    // uint8 kind, float thickness, colour id (low word, high word).
    void Store(DB_Archive& archive) const;
    void Load(DB_Archive& archive);

private:
    void ApplyThicknessRule() noexcept;

    std::uint8_t m_kind = 0;
    float m_thickness = 1.0F;
    UT_UniqueId m_colorId;
};
