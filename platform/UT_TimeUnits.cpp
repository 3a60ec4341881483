/*
 * Turns frame indexes into ruler labels, marks and steps according to the one mode that SetUnit
 * stores, so a change of mode shows from the next call on. Labels and major marks work on the
 * shown number (index + 1), while the shading of mode 2 works on the index itself.
 */
#include "platform/UT_TimeUnits.h"

#include <string>

namespace {

constexpr int kFramesPerMajorMark = 10;
constexpr int kFramesPerHalfFoot = UT_TimeUnits::kFramesPerFoot / 2;

UT_String Widen(const std::string& text) { return UT_String(text.begin(), text.end()); }

}  // namespace

UT_TimeUnits& UT_TimeUnits::Instance() {
    static UT_TimeUnits instance;
    return instance;
}

UT_String UT_TimeUnits::FormatFrame(int frameIndex) const {
    // Widened before the addition, so that the largest int does not overflow. In mode 2, index 0
    // gives "0:1" and index 15 gives "1:0".
    const long long number = static_cast<long long>(frameIndex) + 1;
    if (m_mode == kFeetAndFrames)
        return Widen(std::to_string(number / kFramesPerFoot) + ":" + std::to_string(number % kFramesPerFoot));
    return Widen(std::to_string(number));
}

bool UT_TimeUnits::IsMajorMark(int frameIndex) const noexcept {
    const long long number = static_cast<long long>(frameIndex) + 1;
    if (m_mode == kFrames) return number % kFramesPerMajorMark == 0;
    if (m_mode == kFeetAndFrames) return number % kFramesPerFoot == 0;
    return false;
}

bool UT_TimeUnits::IsShadedFrame(int frameIndex) const noexcept {
    if (m_mode == kFrames) return IsMajorMark(frameIndex);
    if (m_mode == kFeetAndFrames) return (frameIndex / kFramesPerHalfFoot) % 2 == 0;
    return false;
}

int UT_TimeUnits::GetMajorStep() const noexcept { return m_mode == kFeetAndFrames ? kFramesPerFoot : kFramesPerMajorMark; }

int UT_TimeUnits::GetMinorStep() const noexcept { return m_mode == kFeetAndFrames ? kFramesPerHalfFoot : kFramesPerMajorMark; }

int UT_TimeUnits::GetSubdivision() const noexcept { return m_mode == kFrames || m_mode == kFeetAndFrames ? 2 : 1; }
