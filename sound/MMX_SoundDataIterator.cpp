/*
 * Gives the sources that read a sound file their arithmetic between source and output frames, and
 * a common end to a read that pads a short decoding with silence.
 */
#include "sound/MMX_SoundDataIterator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

std::uint32_t MMX_SoundDataIterator::ScaledLength() const noexcept {
    if (m_sourceRate == 0) return 0;
    const double scaled = static_cast<double>(m_rate) / m_sourceRate * m_sourceLength;
    return static_cast<std::uint32_t>(std::min(std::trunc(scaled), 4294967295.0));
}

std::uint64_t MMX_SoundDataIterator::ToSourceFrame(std::uint32_t frame) const noexcept {
    if (m_rate == 0) return 0;
    // Widened before multiplying: frame 200000 of a 44100 Hz source needs 8820000000, which 32
    // bits cannot hold.
    return static_cast<std::uint64_t>(frame) * m_sourceRate / m_rate;
}

bool MMX_SoundDataIterator::FinishRead(std::uint8_t* out, int filled, std::uint32_t wanted, std::uint32_t& count) {
    auto written = static_cast<std::uint32_t>(std::max(filled, 0));
    // A negative filled gets no silence, so count becomes 0 and the position stays.
    if (filled >= 0 && written < wanted) {
        const std::uint32_t silence = std::min(wanted - written, m_silenceLeft);
        const std::size_t frameBytes = static_cast<std::size_t>(m_bits / 8) * m_channels;
        std::memset(out + written * frameBytes, m_bits == 8 ? 128 : 0, silence * frameBytes);
        m_silenceLeft -= silence;
        written += silence;
    }
    count = written;
    m_position += written;
    return written > 0;
}
