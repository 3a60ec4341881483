/*
 * Mixes the sound tracks of a scene into one buffer, adding the samples of the readers that are
 * playing and clamping the sums. Tracks are only collected at first; Rebuild turns them into
 * readers for one output format, sorted by key frame. StartKey and Activate then put readers on
 * the active list, and MixActive reads each of them into a shared scratch buffer and adds it to
 * the output. The active list holds plain pointers to readers owned by the sorted list, so Rebuild
 * empties it.
 */
#include "sound/detail/trackMixer.h"

#include "sound/MMX_SoundBufferDataIterator.h"

#include "scene/MMX_SoundBuffer.h"

#include <algorithm>
#include <cstring>
#include <limits>

SceneTrackMixer::~SceneTrackMixer() = default;

void SceneTrackMixer::AddTracks(const MMX_SoundTrackList& tracks) {
    m_tracks.insert(m_tracks.end(), tracks.begin(), tracks.end());
    // Measured again over the whole list, old tracks included.
    m_length = 0;
    for (const MMX_SoundTrack& track : m_tracks) m_length = std::max<std::int64_t>(m_length, track.GetShiftedEnd());
}

// Answers whether the track made the whole longer. It gets a reader, and can be heard, only after
// the next Rebuild.
bool SceneTrackMixer::AddTrack(const MMX_SoundTrack& track) {
    m_tracks.push_back(track);
    if (track.GetShiftedEnd() <= m_length) return false;
    m_length = track.GetShiftedEnd();
    return true;
}

void SceneTrackMixer::Rebuild(std::uint32_t rate, std::int32_t bits, std::uint32_t channels) {
    m_rate = rate;
    m_bits = bits;
    m_channels = channels;
    // Readers that are not taken over below are destroyed on return, so no pointer to them may
    // remain here.
    m_active.clear();
    std::vector<SceneTrackReader> previous = std::move(m_readers);
    m_readers.clear();
    // Takes over an earlier reader with the same buffer, key and settings. Moving it out leaves
    // null behind, so two identical tracks cannot end up sharing one reader.
    const auto keep = [&previous](const MMX_SoundBuffer* buffer, std::int64_t key,
                                  const MMX_SoundBufferSettings& settings) -> std::unique_ptr<MMX_SoundBufferDataIterator> {
        for (SceneTrackReader& old : previous)
            if (old.reader != nullptr && old.buffer == buffer && old.key == key && old.settings == settings &&
                old.settings.volume == settings.volume)
                return std::move(old.reader);
        return nullptr;
    };
    for (const MMX_SoundTrack& track : m_tracks) {
        if (track.buffer == nullptr) continue;
        SceneTrackReader entry;
        entry.buffer = track.buffer;
        entry.settings = track.buffer->GetSettings();
        entry.key = track.GetKeyFrame();
        entry.span = static_cast<std::int64_t>(entry.settings.stopFrame) - entry.settings.startFrame;
        entry.reader = keep(entry.buffer, entry.key, entry.settings);
        if (entry.reader == nullptr) entry.reader = std::make_unique<MMX_SoundBufferDataIterator>(*track.buffer, m_frameRate);
        (void)entry.reader->SetFormat(rate, bits, channels);
        // Inserting after equal keys keeps tracks of the same key in the order they were added.
        const auto at = std::upper_bound(m_readers.begin(), m_readers.end(), entry.key,
                                         [](std::int64_t key, const SceneTrackReader& each) { return key < each.key; });
        m_readers.insert(at, std::move(entry));
    }
    // Room for one second of output; MixActive enlarges it for longer requests.
    const std::size_t bytes = static_cast<std::size_t>(rate) * FrameBytes();
    if (m_scratch.size() < bytes) m_scratch.resize(bytes);
}

std::int64_t SceneTrackMixer::FrameStart(std::int64_t frame) const noexcept {
    if (m_frameRate <= 0) return 0;
    // Multiplying first keeps the fraction until the end: frame 7 at 22050 Hz and 24 frames a
    // second starts at 154350 / 24 = 6431, where dividing first would give 6426.
    return frame * static_cast<std::int64_t>(m_rate) / m_frameRate;
}

std::uint32_t SceneTrackMixer::GetSampleLength() const noexcept {
    const std::int64_t samples = FrameStart(m_length);
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(samples, 0, std::numeric_limits<std::uint32_t>::max()));
}

void SceneTrackMixer::Activate(MMX_SoundBufferDataIterator* reader, std::int64_t offset) {
    // An offset outside the sound changes nothing: a reader already playing goes on from where it
    // was.
    if (offset < 0 || offset >= static_cast<std::int64_t>(reader->GetLength())) return;
    reader->Seek(static_cast<std::uint32_t>(offset));
    // A reader already active is only moved, since a second entry would read and add it twice in
    // each mix.
    if (std::find(m_active.begin(), m_active.end(), reader) == m_active.end()) m_active.push_back(reader);
}

void SceneTrackMixer::Deactivate(MMX_SoundBufferDataIterator* reader) {
    m_active.erase(std::remove(m_active.begin(), m_active.end(), reader), m_active.end());
}

void SceneTrackMixer::StartKey(std::int64_t key) {
    for (SceneTrackReader& entry : m_readers)
        if (entry.key == key) Activate(entry.reader.get(), 0);
}

void SceneTrackMixer::Silence(void* out, std::uint32_t count) const {
    const std::size_t bytes = static_cast<std::size_t>(count) * FrameBytes();
    // Silence is 0 for signed 16-bit samples but the midpoint 128 for unsigned 8-bit ones.
    if (m_bits == 16) std::memset(out, 0, bytes);
    else if (m_bits == 8) std::memset(out, 128, bytes);
}

// Adds to what out already holds, so the caller must have filled it with silence or sound. Returns
// the longest run of frames a reader gave.
std::uint32_t SceneTrackMixer::MixActive(std::uint8_t* out, std::uint32_t count) {
    const std::size_t bytes = static_cast<std::size_t>(count) * FrameBytes();
    if (m_scratch.size() < bytes) m_scratch.resize(bytes);
    std::uint32_t largest = 0;
    for (std::size_t i = 0; i < m_active.size();) {
        std::uint32_t got = count;
        if (!m_active[i]->Read(m_scratch.data(), got)) {
            // The next reader slides into this place, so i stays as it is.
            m_active.erase(m_active.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        got = std::min(got, count);
        addSoundSamples(out, m_scratch.data(), static_cast<std::size_t>(got) * m_channels, m_bits);
        largest = std::max(largest, got);
        ++i;
    }
    return largest;
}

void addSoundSamples(std::uint8_t* output, const std::uint8_t* input, std::size_t count, std::int32_t bits) noexcept {
    if (bits == 16) {
        for (std::size_t i = 0; i < count; ++i) {
            std::int16_t a = 0;
            std::int16_t b = 0;
            std::memcpy(&a, output + 2 * i, 2);
            std::memcpy(&b, input + 2 * i, 2);
            // The sum is formed as int and cannot wrap: 30000 + 10000 gives 40000, stored as
            // 32767.
            const auto sum = static_cast<std::int16_t>(std::clamp(a + b, -32768, 32767));
            std::memcpy(output + 2 * i, &sum, 2);
        }
    } else if (bits == 8) {
        for (std::size_t i = 0; i < count; ++i) {
            // Samples are added as distances from 128: 200 and 210 give 72 + 82 = 154, clamped to
            // 127 and stored as 255.
            const int sum = std::clamp((output[i] - 128) + (input[i] - 128), -128, 127);
            output[i] = static_cast<std::uint8_t>(sum + 128);
        }
    }
}
