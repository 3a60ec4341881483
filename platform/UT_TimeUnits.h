#pragma once
#include "platform/UT_String.h"

// How the rulers count time: mode 1 plain frame numbers (the default), mode 2 feet and
// frames (16 frames to the foot). One process-wide object; frame indexes count from 0,
// the numbers shown count from 1. Any other mode formats like mode 1 and marks nothing.
class UT_TimeUnits {
public:
    static constexpr int kFrames = 1;
    static constexpr int kFeetAndFrames = 2;
    static constexpr int kFramesPerFoot = 16;

    [[nodiscard]] static UT_TimeUnits& Instance();

    void SetUnit(int mode) noexcept { m_mode = mode; }
    [[nodiscard]] int GetMode() const noexcept { return m_mode; }

    // Mode 2: "feet:frames" of the frame number; otherwise the frame number.
    [[nodiscard]] UT_String FormatFrame(int frameIndex) const;
    // Mode 1: every 10th frame number; mode 2: every 16th.
    [[nodiscard]] bool IsMajorMark(int frameIndex) const noexcept;
    // Mode 1: as IsMajorMark; mode 2: the frames of every other half foot (indexes 0-7, 16-23, ...).
    [[nodiscard]] bool IsShadedFrame(int frameIndex) const noexcept;
    [[nodiscard]] int GetMajorStep() const noexcept;
    [[nodiscard]] int GetMinorStep() const noexcept;
    [[nodiscard]] int GetSubdivision() const noexcept;

private:
    int m_mode = kFrames;
};
