#pragma once
#include "scene/AS_CommonLevel.h"

#include <cstdint>

// The shared part of camera levels (persistent type 9). Holds the camera's width and height
// (640 by 480 by default); the camera's placement and field of view join it with the
// animation model.
class AS_CommonCameraLevel : public AS_CommonLevel {
public:
    static constexpr std::uint16_t kTypeId = 9;
    static constexpr double kDefaultWidth = 640.0;
    static constexpr double kDefaultHeight = 480.0;

    AS_CommonCameraLevel() = default;
    AS_CommonCameraLevel(const UT_String& name, std::int32_t contentId) : AS_CommonLevel(name, contentId) {}

    // The shared fields, then width and height as doubles.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

    [[nodiscard]] double GetWidth() const noexcept { return m_width; }
    [[nodiscard]] double GetHeight() const noexcept { return m_height; }
    void SetSize(double width, double height) noexcept {
        m_width = width;
        m_height = height;
    }

private:
    double m_width = kDefaultWidth;
    double m_height = kDefaultHeight;
};
