/*
 * Numbers colours in the order they are first looked up. Every lookup goes through one map keyed
 * by colour id, which stores a colour reference the first time an id appears. GetColor reverses
 * the numbering, and Clear restarts it at 1, so pixels drawn earlier must be read back before
 * clearing.
 */
#include "drawing/render/CColorList.h"

#include "color/CM_BaseColorObj.h"

namespace {

// Null objects all share the no-colour id, so together they take a single entry.
UT_UniqueId idOf(const CM_BaseColorObj* colorObject) {
    return colorObject != nullptr ? colorObject->GetId() : GR_Color::NoColorId();
}

UT_SharePtr<GR_Color> makeColor(const CM_BaseColorObj* colorObject, const GR_Matrix2d* matrix) {
    if (matrix != nullptr) return GR_Color::CreateMapped(idOf(colorObject), *matrix);
    return GR_Color::NewColorRef(colorObject);
}

}  // namespace

CM_ColorRGBA CColorList::TransformColorRecord(const CM_FoundColor& record) { return IndexColorOf(record.color); }

CM_ColorRGBA CColorList::IndexColorOf(const CM_BaseColorObj* colorObject) {
    return Lookup(idOf(colorObject), makeColor, colorObject, nullptr);
}

CM_ColorRGBA CColorList::IndexColorOf(const CM_BaseColorObj* colorObject, const GR_Matrix2d& matrix) {
    return Lookup(idOf(colorObject), makeColor, colorObject, &matrix);
}

// The matrix matters only for a new id; a known id returns its existing index and make is not
// called.
CM_ColorRGBA CColorList::Lookup(const UT_UniqueId& id,
                                UT_SharePtr<GR_Color> (*make)(const CM_BaseColorObj*, const GR_Matrix2d*),
                                const CM_BaseColorObj* colorObject, const GR_Matrix2d* matrix) {
    if (auto found = m_ids.find(id); found != m_ids.end()) return IndexColor(found->second);
    m_colors.push_back(make(colorObject, matrix));
    // Taken after the push, so the first colour gets 1 and 0 never stands for an entry.
    const auto index = static_cast<std::int32_t>(m_colors.size());
    m_ids.emplace(id, index);
    return IndexColor(index);
}

UT_SharePtr<GR_Color> CColorList::GetColor(std::int32_t index) const {
    if (index <= 0 || index > GetColorCount()) return {};
    return m_colors[static_cast<std::size_t>(index - 1)];
}

void CColorList::Clear() {
    m_colors.clear();
    m_ids.clear();
}

// Index 70000 gives red 112, green 17, blue 1, since 112 + 17 * 256 + 65536 = 70000.
CM_ColorRGBA CColorList::IndexColor(std::int32_t index) noexcept {
    const auto n = static_cast<std::uint32_t>(index);
    return {static_cast<std::uint8_t>(n % 256), static_cast<std::uint8_t>((n / 256) % 256),
            static_cast<std::uint8_t>((n / 65536) % 256), 255};
}
