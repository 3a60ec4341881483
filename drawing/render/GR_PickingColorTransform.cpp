/*
 * Hands out picking colours and turns them back into objects. Registering appends the object and
 * derives the new current colour from the list size; a colour read back is decoded to that number
 * and used as a list position. After Reset, colours and raw pointers handed out earlier must no
 * longer be used.
 */
#include "drawing/render/GR_PickingColorTransform.h"

CM_ColorRGBA GR_PickingColorTransform::TransformColorRecord(const CM_FoundColor&) { return m_current; }

void GR_PickingColorTransform::FillPickingColors(const std::vector<CM_ColorRGBA>& input,
                                                 std::vector<CM_ColorRGBA>& out) const {
    out.assign(input.size(), m_current);
}

CM_ColorRGBA GR_PickingColorTransform::ColorOfIndex(std::size_t index) noexcept {
    return CM_ColorRGBA(static_cast<std::uint8_t>(index & 0xffu), static_cast<std::uint8_t>((index >> 8) & 0xffu),
                        static_cast<std::uint8_t>((index >> 16) & 0xffu), 255);
}

CM_ColorRGBA GR_PickingColorTransform::RegisterPickable(std::unique_ptr<GR_PickableObj> pickable) {
    const CM_ColorRGBA previous = m_current;
    m_pickables.push_back(std::move(pickable));
    m_current = ColorOfIndex(m_pickables.size());
    return previous;
}

GR_PickableObj* GR_PickingColorTransform::LookupPickable(CM_ColorRGBA color) const {
    // Inverse of ColorOfIndex, ignoring alpha: red 44 and green 1 give 44 + 256 = 300, held in
    // slot 299.
    const std::size_t n = std::size_t{color.r} | std::size_t{color.g} << 8 | std::size_t{color.b} << 16;
    return n >= 1 && n <= m_pickables.size() ? m_pickables[n - 1].get() : nullptr;
}

void GR_PickingColorTransform::Reset() {
    m_current = CM_ColorRGBA(0, 0, 0, 255);
    m_pickables.clear();
}
