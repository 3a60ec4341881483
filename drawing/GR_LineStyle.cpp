/*
 * Normalises, compares, orders and archives line styles. The constructor, SetThickness and Load
 * all finish in ApplyThicknessRule, so none of them leaves a thickness strictly between 0 and 1.
 */
#include "drawing/GR_LineStyle.h"

#include "persistence/DB_Archive.h"

namespace {

// Thicknesses up to this value draw as the thin one-pixel line; above it and below 1 they
// are raised to 1.
constexpr float kThinLineLimit = 0.5F;

}  // namespace

GR_LineStyle::GR_LineStyle(std::uint8_t kind, const UT_UniqueId& colorId, float thickness)
    : m_kind(kind), m_thickness(thickness < 0.0F ? 0.0F : thickness), m_colorId(colorId) {
    ApplyThicknessRule();
}

void GR_LineStyle::SetThickness(float thickness) noexcept {
    m_thickness = thickness < 0.0F ? 0.0F : thickness;
    ApplyThicknessRule();
}

void GR_LineStyle::ApplyThicknessRule() noexcept {
    // Zero, NaN, values from 1 up and negatives kept by Load leave here unchanged.
    if (!(m_thickness > 0.0F && m_thickness < 1.0F)) return;
    // With kind 4, 0.6 gives kind 4 at 1, while 0.5 gives kind 3 at 0.
    if (m_thickness > kThinLineLimit) {
        m_thickness = 1.0F;
    } else {
        m_kind = kThinLine;
        m_thickness = 0.0F;
    }
}

bool GR_LineStyle::operator==(const GR_LineStyle& other) const noexcept {
    if (m_kind != other.m_kind) return false;
    // Stored thickness is ignored here: GetThickness reports 0 for this kind.
    if (m_kind == kThinLine) return m_colorId == other.m_colorId;
    if (m_kind == kThickLine) return m_colorId == other.m_colorId && m_thickness == other.m_thickness;
    return true;
}

bool GR_LineStyle::operator<(const GR_LineStyle& other) const noexcept {
    if (m_colorId != other.m_colorId) return m_colorId < other.m_colorId;
    if (m_kind != other.m_kind) return m_kind < other.m_kind;
    // Compares the stored thickness, even for kinds whose GetThickness gives 0.
    return m_thickness < other.m_thickness;
}

void GR_LineStyle::Store(DB_Archive& archive) const {
    archive.WriteChar(m_kind);
    archive.WriteFloat(m_thickness);
    archive.WriteUniqueId(m_colorId);
}

void GR_LineStyle::Load(DB_Archive& archive) {
    // The reads must keep the order of the writes in Store.
    const std::uint8_t kind = archive.ReadUChar();
    const float thickness = archive.ReadFloat();
    const UT_UniqueId colorId = archive.ReadUniqueId();
    m_kind = kind;
    m_thickness = thickness;
    m_colorId = colorId;
    // Needs both kind and thickness set, since it may change either.
    ApplyThicknessRule();
}
