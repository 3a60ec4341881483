/*
 * Mixes the tracks of a scene for scrubbing. The mixer holds one set of readers and marks some of
 * them active; SetFrame and Seek choose the active ones, and Read mixes the next block from them.
 * Tracks are added first, then a frame is named, then blocks are read until the next frame changes
 * the set.
 */
#include "sound/MMX_FrameTrackDataIterator.h"

#include "sound/MMX_SoundBufferDataIterator.h"
#include "sound/detail/trackMixer.h"

MMX_FrameTrackDataIterator::MMX_FrameTrackDataIterator(std::uint32_t rate, std::int32_t bits, std::uint32_t channels,
                                                       std::int32_t frameRate)
    : m_mixer(std::make_unique<SceneTrackMixer>(frameRate)) {
    // The format is held here and in the mixer, and the two must agree: SetFrame computes samples
    // with m_rate, while ActivateAt compares them with the mixer's frame starts.
    m_rate = rate;
    m_bits = bits;
    m_channels = channels;
    m_mixer->m_rate = rate;
    m_mixer->m_bits = bits;
    m_mixer->m_channels = channels;
}

// Defined here because the header only declares SceneTrackMixer, and unique_ptr needs the complete
// type to delete it.
MMX_FrameTrackDataIterator::~MMX_FrameTrackDataIterator() = default;

void MMX_FrameTrackDataIterator::AddTracks(const MMX_SoundTrackList& tracks) { m_mixer->AddTracks(tracks); }

void MMX_FrameTrackDataIterator::AddTrack(const MMX_SoundTrack& track) { (void)m_mixer->AddTrack(track); }

std::int32_t MMX_FrameTrackDataIterator::SetFormat(std::uint32_t rate, std::int32_t bits, std::uint32_t channels) {
    m_rate = rate;
    m_bits = bits;
    m_channels = channels;
    m_position = 0;
    // Forgetting the last frame makes the next SetFrame position the rebuilt readers instead of
    // reading on.
    m_lastFrame = -1;
    m_mixer->Rebuild(rate, bits, channels);
    return 0;
}

void MMX_FrameTrackDataIterator::ActivateAt(std::int64_t frame, std::int64_t sample) {
    m_mixer->ClearActive();
    for (SceneTrackReader& entry : m_mixer->GetReaders()) {
        // The end is exclusive: key 10 with span 5 sounds at frames 10 to 14.
        if (!(entry.key <= frame && frame < entry.key + entry.span)) continue;
        const std::int64_t first = m_mixer->FrameStart(entry.key);
        // A track whose first sample lies after the wanted one starts at its beginning, which
        // keeps the offset from going negative.
        m_mixer->Activate(entry.reader.get(), first > sample ? 0 : sample - first);
    }
}

void MMX_FrameTrackDataIterator::SetFrame(std::int32_t frame) {
    const std::int32_t frameRate = m_mixer->GetFrameRate();
    // Only the next frame, or the same one again, reads on; a jump (backwards or over frames)
    // positions every track sounding at the frame, so that tracks starting inside the jump
    // are heard.
    const bool readsOn = m_lastFrame >= 0 && (frame == m_lastFrame || frame == m_lastFrame + 1);
    if (!readsOn && frameRate > 0) {
        const auto sample = static_cast<std::int64_t>(static_cast<double>(static_cast<float>(frame) / frameRate) * m_rate);
        ActivateAt(frame, sample);
    } else if (readsOn) {
        for (SceneTrackReader& entry : m_mixer->GetReaders())
            if (entry.key + entry.span <= frame) m_mixer->Deactivate(entry.reader.get());
        m_mixer->StartKey(frame);
    }
    m_lastFrame = frame;
}

void MMX_FrameTrackDataIterator::Seek(std::uint32_t sample) {
    m_position = sample;
    if (m_rate == 0) return;
    // Widened to 64 bits before multiplying, since the product can exceed 32 bits. At 22050 Hz and
    // 24 frames per second, sample 22050 gives 24 + 1 = 25.
    const std::int64_t frame = static_cast<std::int64_t>(sample) * m_mixer->GetFrameRate() / m_rate + 1;
    ActivateAt(frame, sample);
}

bool MMX_FrameTrackDataIterator::Read(void* buffer, std::uint32_t& count) {
    m_mixer->Silence(buffer, count);
    (void)m_mixer->MixActive(static_cast<std::uint8_t*>(buffer), count);
    m_position += count;
    return true;
}

std::uint32_t MMX_FrameTrackDataIterator::GetLength() { return m_mixer->GetSampleLength(); }

std::size_t MMX_FrameTrackDataIterator::GetSoundingCount() const noexcept { return m_mixer->GetActiveCount(); }
