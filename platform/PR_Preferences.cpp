#include "platform/PR_Preferences.h"

#include "platform/UT_Config.h"

namespace {

constexpr std::int32_t kFrameRateNumber = 13;
constexpr std::int32_t kCameraWidthNumber = 14;
constexpr std::int32_t kCameraHeightNumber = 15;

std::int32_t configured(const std::optional<std::int32_t>& value, std::int32_t number, std::int32_t fallback) {
    if (value) return *value;
    const UT_Config* config = UT_Config::Instance();
    return config != nullptr ? config->GetInt(number) : fallback;
}

}  // namespace

PR_Preferences& PR_Preferences::Instance() {
    static PR_Preferences preferences;
    return preferences;
}

std::int32_t PR_Preferences::GetFrameRate() const {
    return configured(m_frameRate, kFrameRateNumber, kDefaultFrameRate);
}

std::int32_t PR_Preferences::GetCameraWidth() const {
    return configured(m_cameraWidth, kCameraWidthNumber, kDefaultCameraWidth);
}

std::int32_t PR_Preferences::GetCameraHeight() const {
    return configured(m_cameraHeight, kCameraHeightNumber, kDefaultCameraHeight);
}

void PR_Preferences::Reset() {
    m_frameRate.reset();
    m_cameraWidth.reset();
    m_cameraHeight.reset();
}
