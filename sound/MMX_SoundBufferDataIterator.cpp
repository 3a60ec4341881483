// Reading a sound buffer. At output rate R (taken as a float) the window runs from frame
// S = trunc(R x start time) to W = trunc(R x stop time) of the sound, L = W - S frames; it plays
// loop count times, and no further than the frame span (stop frame - start frame) x R / frames
// per second. A read fills the caller's block from the decoding source, going back to S
// whenever the source reaches W or gives nothing (a window the file cannot fill ends that
// repetition early); a repetition that gives nothing at all ends the reading, as every later
// one would give nothing as well.
//
// The gain: each envelope point's gains times the volume (in single precision), constant
// before the first point and after the last, linear in between (worked out in double precision
// for each frame from the segment's start); with no envelope the volume
// alone, and nothing at all when that is 1. A stereo frame's left sample takes the left gain
// and its right sample the right gain; with other channel counts every sample takes the left
// gain. Scaled samples are truncated toward zero and clamped to their range; 8-bit samples are
// scaled around their silence, 128.
#include "sound/MMX_SoundBufferDataIterator.h"

#include "sound/MMX_CreateSoundDataIterator.h"

#include "scene/MMX_SoundBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

using BufferGainSegment = MMX_SoundBufferDataIterator::GainSegment;

// The output frame of a point's time; times from a file may be huge or not a number, which
// lie before every frame.
std::int64_t envelopePointPosition(double frame) {
    constexpr double kFarthest = 4.0e18;  // twice this still fits std::int64_t
    if (!(frame > -kFarthest)) return -static_cast<std::int64_t>(kFarthest);
    if (frame > kFarthest) return static_cast<std::int64_t>(kFarthest);
    return static_cast<std::int64_t>(std::trunc(frame));
}

std::vector<BufferGainSegment> bufferGainSegments(const MMX_SoundBufferSettings& settings, float rate) {
    std::vector<MMX_EnvelopePoint> points = settings.envelope;
    if (points.empty()) points.push_back({0.0f, 1.0f, 1.0f});
    std::vector<std::int64_t> positions;
    for (MMX_EnvelopePoint& point : points) {
        point[1] *= settings.volume;
        point[2] *= settings.volume;
        positions.push_back(envelopePointPosition(static_cast<double>(rate) * point[0]));
    }
    constexpr std::int64_t kBefore = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t kAfter = std::numeric_limits<std::int64_t>::max();
    std::vector<BufferGainSegment> segments;
    segments.push_back({kBefore, positions.front(), points.front()[1], points.front()[2]});
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        if (positions[i + 1] <= positions[i]) continue;
        segments.push_back({positions[i], positions[i + 1], points[i][1], points[i][2],
                            static_cast<double>(points[i + 1][1]) - points[i][1],
                            static_cast<double>(points[i + 1][2]) - points[i][2],
                            static_cast<double>(positions[i + 1] - positions[i])});
    }
    segments.push_back({positions.back(), kAfter, points.back()[1], points.back()[2]});
    return segments;
}

template <class Sample>
Sample scaledBufferSample(Sample sample, double gain, double silence) {
    constexpr double kLowest = static_cast<double>(std::numeric_limits<Sample>::lowest());
    constexpr double kHighest = static_cast<double>(std::numeric_limits<Sample>::max());
    double scaled = std::trunc((static_cast<double>(sample) - silence) * gain);
    if (std::isnan(scaled)) scaled = 0.0;  // a gain from a file that is not a number: silence
    return static_cast<Sample>(std::clamp(scaled, kLowest - silence, kHighest - silence) + silence);
}

// Scales frames frames of the segment from its frame `offset` on. Each frame's gain is worked
// out from the segment's start rather than summed frame by frame, so that it does not drift
// with the length of the blocks read.
template <class Sample>
void scaleBufferSamples(std::uint8_t* bytes, std::uint32_t frames, std::uint32_t channels,
                        const BufferGainSegment& gain, std::int64_t offset, double silence) {
    for (std::uint32_t f = 0; f < frames; ++f) {
        double left = gain.left;
        double right = gain.right;
        if (gain.span > 0.0) {
            const double share = static_cast<double>(offset + f) / gain.span;
            left += gain.leftChange * share;
            right += gain.rightChange * share;
        }
        if (channels == 2) {  // the mixers' usual case, without the loop over channels
            Sample pair[2];
            std::memcpy(pair, bytes, sizeof pair);
            pair[0] = scaledBufferSample(pair[0], left, silence);
            pair[1] = scaledBufferSample(pair[1], right, silence);
            std::memcpy(bytes, pair, sizeof pair);
            bytes += sizeof pair;
            continue;
        }
        for (std::uint32_t c = 0; c < channels; ++c) {
            Sample sample;
            std::memcpy(&sample, bytes, sizeof sample);
            sample = scaledBufferSample(sample, channels == 2 && c == 1 ? right : left, silence);
            std::memcpy(bytes, &sample, sizeof sample);
            bytes += sizeof sample;
        }
    }
}

}  // namespace

MMX_SoundBufferDataIterator::MMX_SoundBufferDataIterator(const MMX_SoundBuffer& buffer, std::int32_t framesPerSecond)
    : MMX_SoundBufferDataIterator(buffer.GetSound(), buffer.GetSettings(), framesPerSecond) {}

MMX_SoundBufferDataIterator::MMX_SoundBufferDataIterator(MMX_SoundData* sound, const MMX_SoundBufferSettings& settings,
                                                         std::int32_t framesPerSecond)
    : m_settings(settings), m_framesPerSecond(framesPerSecond), m_inner(MMX_CreateSoundDataIterator(sound)) {
    if (!m_inner) throw std::runtime_error("nil pointer");
    (void)SetFormat(m_inner->GetRate(), m_inner->GetBits(), m_inner->GetChannels());
}

MMX_SoundBufferDataIterator::~MMX_SoundBufferDataIterator() = default;

std::uint32_t MMX_SoundBufferDataIterator::GetInnerPosition() const noexcept { return m_inner->GetPosition(); }

void MMX_SoundBufferDataIterator::ComputeSpans() noexcept {
    const auto rate = static_cast<float>(m_rate);
    const auto frameAt = [&](float seconds) {
        const float frame = std::trunc(rate * seconds);
        constexpr float kLastFrame = 4294967040.0f;  // the largest float below 2^32
        if (!(frame > 0.0f)) return 0u;                // a time that is not a number too
        return frame >= kLastFrame ? static_cast<std::uint32_t>(kLastFrame) : static_cast<std::uint32_t>(frame);
    };
    m_windowStart = frameAt(m_settings.startTime);
    m_windowEnd = frameAt(m_settings.stopTime);
    m_windowLength = m_windowEnd > m_windowStart ? m_windowEnd - m_windowStart : 0;
    const std::uint64_t loops = static_cast<std::uint64_t>(std::max(m_settings.loopCount, 1));
    std::uint64_t limit = std::min<std::uint64_t>(m_windowLength * loops, std::numeric_limits<std::uint32_t>::max());
    if (m_framesPerSecond >= 1) {
        const std::uint32_t frames =
            static_cast<std::uint32_t>(m_settings.stopFrame) - static_cast<std::uint32_t>(m_settings.startFrame);
        const std::uint64_t span = std::uint64_t{frames} * m_rate / static_cast<std::uint32_t>(m_framesPerSecond);
        limit = std::min(limit, span);
    }
    m_limit = static_cast<std::uint32_t>(limit);
}

void MMX_SoundBufferDataIterator::SeekInnerToWindowStart() { m_inner->SeekSeconds(m_settings.startTime); }

std::int32_t MMX_SoundBufferDataIterator::SetFormat(std::uint32_t rate, std::int32_t bits, std::uint32_t channels) {
    m_rate = rate;
    m_bits = bits;
    m_channels = channels;
    (void)m_inner->SetFormat(rate, bits, channels);
    SeekInnerToWindowStart();
    ComputeSpans();
    m_gain = bufferGainSegments(m_settings, static_cast<float>(m_rate));
    m_position = 0;
    m_loopIndex = 0;
    m_ended = false;
    return 0;
}

void MMX_SoundBufferDataIterator::Seek(std::uint32_t frame) {
    if (frame >= m_limit) {
        m_ended = true;
        return;
    }
    m_position = frame;
    m_loopIndex = static_cast<std::int32_t>(frame / m_windowLength);
    m_inner->Seek(m_windowStart + frame % m_windowLength);
    m_ended = false;
}

bool MMX_SoundBufferDataIterator::Read(void* buffer, std::uint32_t& count) {
    const std::uint32_t wanted = count;
    count = 0;
    if (m_ended || m_position >= m_limit) return false;
    const std::uint32_t frameBytes = static_cast<std::uint32_t>(m_bits / 8) * m_channels;
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::uint32_t delivered = 0;
    bool gaveNothing = false;
    bool sinceRewind = false;  // the last step followed a return to the window's start
    while (delivered < wanted) {
        if (m_inner->GetPosition() >= m_windowEnd || gaveNothing) {
            if (gaveNothing && sinceRewind) {
                m_ended = true;
                break;
            }
            SeekInnerToWindowStart();
            if (++m_loopIndex >= m_settings.loopCount) {
                m_ended = true;
                break;
            }
            sinceRewind = true;
        } else {
            sinceRewind = false;
        }
        const std::uint32_t innerLeft = m_windowEnd - std::min(m_windowEnd, m_inner->GetPosition());
        std::uint32_t step = std::min({innerLeft, wanted - delivered, m_limit - m_position});
        if (!m_inner->Read(out + static_cast<std::size_t>(delivered) * frameBytes, step)) step = 0;
        delivered += step;
        m_position += step;
        if (m_position >= m_limit) break;
        gaveNothing = step == 0;
    }
    if (delivered == 0) return false;
    ApplyGain(out, m_position - delivered, delivered);
    count = delivered;
    return true;
}

void MMX_SoundBufferDataIterator::ApplyGain(std::uint8_t* buffer, std::uint32_t first, std::uint32_t count) const {
    if (m_settings.envelope.empty() && m_settings.volume == 1.0f) return;
    const std::size_t frameBytes = static_cast<std::size_t>(m_bits / 8) * m_channels;
    const std::int64_t end = std::int64_t{first} + count;
    for (const BufferGainSegment& segment : m_gain) {
        const std::int64_t from = std::max<std::int64_t>(first, segment.begin);
        const std::int64_t to = std::min(end, segment.end);
        if (from >= to) continue;
        // Only a segment with a span has a finite begin to count from.
        const std::int64_t offset = segment.span > 0.0 ? from - segment.begin : 0;
        std::uint8_t* at = buffer + static_cast<std::size_t>(from - first) * frameBytes;
        const auto frames = static_cast<std::uint32_t>(to - from);
        switch (m_bits) {
        case 8: scaleBufferSamples<std::uint8_t>(at, frames, m_channels, segment, offset, 128.0); break;
        case 16: scaleBufferSamples<std::int16_t>(at, frames, m_channels, segment, offset, 0.0); break;
        case 32: scaleBufferSamples<std::int32_t>(at, frames, m_channels, segment, offset, 0.0); break;
        default: break;
        }
    }
}
