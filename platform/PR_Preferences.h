#pragma once
#include <cstdint>
#include <optional>

// The user's preferences, one object for the run. So far only the "Animation" values that a
// new project starts with; a value nobody set reads as the configuration's default
// (numbers 13, 14 and 15: frame rate, camera width and height).
class PR_Preferences {
public:
    // Defaults without a configuration: the family's values of numbers 13, 14 and 15.
    static constexpr std::int32_t kDefaultFrameRate = 12;
    static constexpr std::int32_t kDefaultCameraWidth = 640;
    static constexpr std::int32_t kDefaultCameraHeight = 480;

    PR_Preferences(const PR_Preferences&) = delete;
    PR_Preferences& operator=(const PR_Preferences&) = delete;

    [[nodiscard]] static PR_Preferences& Instance();

    [[nodiscard]] std::int32_t GetFrameRate() const;
    [[nodiscard]] std::int32_t GetCameraWidth() const;
    [[nodiscard]] std::int32_t GetCameraHeight() const;
    void SetFrameRate(std::int32_t value) { m_frameRate = value; }
    void SetCameraWidth(std::int32_t value) { m_cameraWidth = value; }
    void SetCameraHeight(std::int32_t value) { m_cameraHeight = value; }
    // Forgets every value set, so that the defaults apply again.
    void Reset();

private:
    PR_Preferences() = default;

    std::optional<std::int32_t> m_frameRate;
    std::optional<std::int32_t> m_cameraWidth;
    std::optional<std::int32_t> m_cameraHeight;
};
