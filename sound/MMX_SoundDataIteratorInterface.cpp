/*
 * Turns seconds into output frames and back, so the results depend on the current output rate: 0.5
 * s is frame 11025 at 22050 Hz.
 */
#include "sound/MMX_SoundDataIteratorInterface.h"

#include <cmath>

std::int64_t MMX_SoundDataIteratorInterface::SecondsToFrames(double seconds) const noexcept {
    return static_cast<std::int64_t>(std::trunc(static_cast<long double>(seconds) * m_rate));
}

void MMX_SoundDataIteratorInterface::SeekSeconds(double seconds) {
    Seek(static_cast<std::uint32_t>(SecondsToFrames(seconds)));
}

float MMX_SoundDataIteratorInterface::GetLengthSeconds() {
    return m_rate == 0 ? 0.0f : static_cast<float>(GetLength()) / static_cast<float>(m_rate);
}
