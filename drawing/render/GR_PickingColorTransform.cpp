#include "drawing/render/GR_PickingColorTransform.h"

CM_ColorRGBA GR_PickingColorTransform::TransformColorRecord(const CM_FoundColor&) { return m_current; }

CM_ColorRGBA GR_PickingColorTransform::RegisterPickable(std::unique_ptr<GR_PickableObj> pickable) {
    m_pickables.push_back(std::move(pickable));
    const std::size_t n = m_pickables.size();
    m_current = CM_ColorRGBA(static_cast<std::uint8_t>(n & 0xffu), static_cast<std::uint8_t>((n >> 8) & 0xffu),
                             static_cast<std::uint8_t>((n >> 16) & 0xffu), 255);
    return m_current;
}

GR_PickableObj* GR_PickingColorTransform::FindPickable(CM_ColorRGBA color) const {
    const std::size_t n = std::size_t{color.r} | std::size_t{color.g} << 8 | std::size_t{color.b} << 16;
    return n >= 1 && n <= m_pickables.size() ? m_pickables[n - 1].get() : nullptr;
}
