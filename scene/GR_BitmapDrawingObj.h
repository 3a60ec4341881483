#pragma once
#include "drawing/GR_DrawingObj.h"

#include <cstdint>
#include <vector>

// The content of a bitmap drawing, kept as opaque bytes until the drawing model reads them:
// the scene model only creates, stores, loads and copies it. Persistent type 203, "BitmapDrawingObj".
class GR_BitmapDrawingObj : public GR_DrawingObj {
public:
    static constexpr std::uint16_t kTypeId = 203;

    GR_BitmapDrawingObj() = default;

    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

    // Until bitmap drawings read their bitmap, they have no extent.
    [[nodiscard]] GR_BoundingBox GetBoundingBox() const override { return {}; }
    [[nodiscard]] GR_BoundingBox GetScreenBoundingBox(const GR_GraphicOps& /*context*/) const override { return {}; }
    [[nodiscard]] bool IntersectsPath(const GR_BezierPath2d& /*path*/) const override { return false; }

    [[nodiscard]] const std::vector<std::uint8_t>& GetData() const noexcept { return m_data; }
    // Replaces the content and renews the version id.
    void SetData(std::vector<std::uint8_t> data);

private:
    std::vector<std::uint8_t> m_data;
};
