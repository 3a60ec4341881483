// The forward scene mixer. Frame G of a mixer at rate R and frame rate F begins at sample
// ceil(G x R / F) in continuous play (a seek lands on trunc(G / F x R)); each read is cut into
// chunks that end at frame boundaries, so that the tracks keyed at a frame are started exactly
// when the position enters it. Tracks already sounding when a seek lands inside them resume at
// the seek's sample less their own first sample, K x R / F. All sample arithmetic is 64-bit.
#include "sound/MMX_SoundTrackDataIterator.h"

#include "sound/MMX_SoundBufferDataIterator.h"
#include "sound/detail/trackMixer.h"

#include <algorithm>
#include <cmath>

MMX_SoundTrackDataIterator::MMX_SoundTrackDataIterator(bool pad, std::uint32_t rate, std::int32_t bits,
                                                       std::uint32_t channels, std::int32_t frameRate)
    : m_mixer(std::make_unique<SceneTrackMixer>(frameRate)), m_pad(pad) {
    // The format is held twice, here and in the mixer. Read sizes the output from these fields
    // while the mixer works from its own, so both must change together, as in SetFormat.
    m_rate = rate;
    m_bits = bits;
    m_channels = channels;
    m_mixer->m_rate = rate;
    m_mixer->m_bits = bits;
    m_mixer->m_channels = channels;
}

MMX_SoundTrackDataIterator::~MMX_SoundTrackDataIterator() = default;

void MMX_SoundTrackDataIterator::AddTracks(const MMX_SoundTrackList& tracks) {
    m_mixer->AddTracks(tracks);
    // This replaces an end frame given earlier through SetEndFrame.
    m_endFrame = m_mixer->GetLengthFrames();
}

void MMX_SoundTrackDataIterator::AddTrack(const MMX_SoundTrack& track) {
    if (m_mixer->AddTrack(track)) m_endFrame = m_mixer->GetLengthFrames();
}

std::int32_t MMX_SoundTrackDataIterator::SetFormat(std::uint32_t rate, std::int32_t bits, std::uint32_t channels) {
    m_rate = rate;
    m_bits = bits;
    m_channels = channels;
    m_position = 0;
    // With no last frame, the next read starts the tracks keyed at frame 0 even if that frame was
    // already played.
    m_lastFrame = -1;
    m_currentFrame = 0;
    m_mixer->Rebuild(rate, bits, channels);
    SeekToFrame(0);
    return 0;
}

void MMX_SoundTrackDataIterator::ActivateInside(std::int64_t frame) {
    m_mixer->ClearActive();
    const std::int32_t frameRate = m_mixer->GetFrameRate();
    if (frameRate <= 0) return;
    for (SceneTrackReader& entry : m_mixer->GetReaders()) {
        const std::int64_t key = entry.key;
        // A track keyed at the frame itself is left out, because the next Read starts it through
        // StartKey. A key of 10 with a span of 5 is resumed for frames 11 to 14.
        if (!(key < frame && frame < key + entry.span)) continue;
        std::int64_t offset = 0;
        if (key < 0) {
            offset = (frame - key) * static_cast<std::int64_t>(m_rate) / frameRate;
        } else {
            // At rate 22050 and 12 frames a second, key 3 begins at sample 5513. A seek to frame 5
            // lands on 9187, so the track resumes 3674 samples in. The clamp keeps the offset from
            // going negative.
            const std::int64_t first = m_mixer->FrameStart(key);
            offset = first > m_position ? 0 : m_position - first;
        }
        m_mixer->Activate(entry.reader.get(), offset);
    }
}

void MMX_SoundTrackDataIterator::SeekToFrame(std::int32_t frame) {
    m_currentFrame = frame;
    m_lastFrame = -1;
    const std::int32_t frameRate = m_mixer->GetFrameRate();
    // Truncation can land one sample before the frame's start in continuous play: frame 1 at 22050
    // and 12 gives 1837, not 1838. The first chunk is then one sample longer, and later boundaries
    // are unaffected.
    m_position = frameRate > 0 ? static_cast<std::int64_t>(static_cast<long double>(frame) / frameRate * m_rate) : 0;
    ActivateInside(frame);
}

void MMX_SoundTrackDataIterator::Seek(std::uint32_t sample) {
    m_position = sample;
    const std::int32_t frameRate = m_mixer->GetFrameRate();
    m_currentFrame = m_rate > 0 ? static_cast<std::int64_t>(std::floor(static_cast<double>(frameRate) * sample / m_rate)) : 0;
    m_lastFrame = -1;
    ActivateInside(m_currentFrame);
}

bool MMX_SoundTrackDataIterator::Read(void* buffer, std::uint32_t& count) {
    const std::uint32_t wanted = count;
    count = 0;
    const std::int32_t frameRate = m_mixer->GetFrameRate();
    if (m_currentFrame >= m_endFrame || frameRate <= 0 || m_rate == 0) return false;
    const std::int64_t end = m_mixer->FrameStart(m_endFrame);
    // The whole buffer is silenced first, so gaps between tracks and the rest of a short read hold
    // silence.
    m_mixer->Silence(buffer, wanted);
    if (m_position >= end) {
        m_currentFrame = m_endFrame;
        return false;
    }
    auto* out = static_cast<std::uint8_t*>(buffer);
    const std::size_t frameBytes = static_cast<std::size_t>(m_bits / 8) * m_channels;
    std::uint64_t sounding = 0;
    while (count < wanted && m_currentFrame < m_endFrame && m_position < end) {
        // A frame split over two reads starts its tracks only once.
        if (m_currentFrame != m_lastFrame) {
            m_mixer->StartKey(m_currentFrame);
            m_lastFrame = m_currentFrame;
        }
        // At 22050 and 12 frames a second, a read of 4096 from sample 0 is cut into 1838, 1837 and
        // 421 samples. The last chunk stays inside frame 2, which the next read continues.
        const auto frameEnd = static_cast<std::int64_t>(
            std::ceil(static_cast<double>(m_currentFrame + 1) * m_rate / frameRate));
        const std::int64_t left = frameEnd - m_position;
        std::uint32_t chunk = 0;
        if (static_cast<std::int64_t>(wanted - count) < left) {
            chunk = wanted - count;
        } else {
            // A chunk that just fills the request also comes here, so the next read begins on the
            // new frame. A frame with no samples left gives 0, and the step forward keeps the loop
            // from hanging.
            chunk = static_cast<std::uint32_t>(std::max<std::int64_t>(left, 0));
            ++m_currentFrame;
        }
        if (chunk == 0) continue;
        sounding += m_mixer->MixActive(out + static_cast<std::size_t>(count) * frameBytes, chunk);
        m_position += chunk;
        count += chunk;
    }
    if (count == 0) {
        m_currentFrame = m_endFrame;
        return false;
    }
    // The position has moved on even when this answers false. The count tells the cases apart: it
    // is above 0 for a gap and 0 at the end.
    return m_pad || sounding != 0;
}

std::uint32_t MMX_SoundTrackDataIterator::GetLength() { return m_mixer->GetSampleLength(); }

bool MMX_SoundTrackDataIterator::FindNextTrackStart(std::int32_t& frame) const {
    if (m_currentFrame >= m_endFrame) return false;
    // The first match is taken without comparing the rest, so the readers must come in ascending
    // key order.
    for (const SceneTrackReader& entry : m_mixer->GetReaders()) {
        if (entry.key < m_currentFrame) continue;
        frame = static_cast<std::int32_t>(entry.key);
        return true;
    }
    return false;
}
