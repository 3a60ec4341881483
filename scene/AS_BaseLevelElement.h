#pragma once
#include "scene/AS_ClonableLevel.h"

#include <array>
#include <cstdint>

// A clonable level drawn in the scene as an element (drawing and media-link levels): its
// pivots and its compositing mode, streamed as the element block. The element's peg side
// (offsets, animation, shared peg) joins it with the animation model.
class AS_BaseLevelElement : public AS_ClonableLevel {
public:
    using Point3 = std::array<float, 3>;

    AS_BaseLevelElement(AS_CommonLevel* content, std::int32_t id, std::int32_t kind);

    // 0 by default; the compositor orders the element's drawables by it.
    void SetCompositingMode(std::int32_t mode) noexcept { m_compositingMode = mode; }
    [[nodiscard]] std::int32_t GetCompositingMode() const noexcept { return m_compositingMode; }
    [[nodiscard]] const Point3& GetRotationPivot() const noexcept { return m_rotationPivot; }
    void SetRotationPivot(const Point3& pivot) noexcept { m_rotationPivot = pivot; }
    [[nodiscard]] const Point3& GetScalePivot() const noexcept { return m_scalePivot; }
    void SetScalePivot(const Point3& pivot) noexcept { m_scalePivot = pivot; }

    // The element block: neutral legacy offset (three floats), the rotation, scale and third
    // pivots, a legacy int32, legacy rotation and scales (doubles 0, 1, 1), the compositing
    // mode and a legacy flag byte. Reading drops the legacy values.
    void StoreElementBlock(DB_Archive& archive) const;
    void LoadElementBlock(DB_Archive& archive);
    // Pivots and compositing mode into another element (duplicates and clones).
    void CopyElementFieldsTo(AS_BaseLevelElement& other) const;

private:
    Point3 m_rotationPivot{};
    Point3 m_scalePivot{};
    Point3 m_thirdPivot{};
    std::int32_t m_compositingMode = 0;
};
