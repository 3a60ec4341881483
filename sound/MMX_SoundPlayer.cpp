/*
 * Supplies a sound output with samples from one source, whose read position is shared by plain
 * playback, frame scrubbing and loop scrubbing. The output's worker pulls through ReadForPlayback,
 * which reads the source directly or, while m_loop is set, through the faded passes of
 * MMX_ScrubSegment. Moving the loop only leaves a request that the next read carries out. The
 * source mutex guards the source and the loop fields, and it is released before Play, Stop or
 * WriteScrub is called, as the mutex order demands.
 */
#include "sound/MMX_SoundPlayer.h"

#include "sound/MMX_SoundDataIteratorInterface.h"
#include "sound/MMX_SoundPlayerDS.h"

#include "platform/PL_Mutex.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr std::uint32_t kPlayerRate = 22050;
constexpr std::int32_t kPlayerBits = 16;
constexpr std::uint32_t kPlayerChannels = 2;
constexpr double kLongestLoopSeconds = 3.0;

// Unlocks on every way out of a scope, including early returns and exceptions from the source.
class MutexGuard {
public:
    explicit MutexGuard(PL_Mutex& mutex) : m_mutex(mutex) { m_mutex.Lock(); }
    ~MutexGuard() { m_mutex.Unlock(); }
    MutexGuard(const MutexGuard&) = delete;
    MutexGuard& operator=(const MutexGuard&) = delete;

private:
    PL_Mutex& m_mutex;
};

// Truncates to whole frames: 0.5 s at 22050 Hz is 11025. Negative times give 0, and the cap keeps
// the conversion to 32 bits defined.
std::uint32_t framesAt(double seconds, std::uint32_t rate) {
    const double frames = std::trunc(static_cast<double>(rate) * std::max(seconds, 0.0));
    return static_cast<std::uint32_t>(std::min(frames, static_cast<double>(std::numeric_limits<std::uint32_t>::max())));
}

// Scales the 16-bit samples of one frame by the gain, clamped to 0..1, truncating.
void fadeFrame(std::uint8_t* frame, std::uint32_t channels, double gain) {
    gain = std::clamp(gain, 0.0, 1.0);
    for (std::uint32_t c = 0; c < channels; ++c) {
        std::int16_t sample = 0;
        // Copied through memcpy because the byte buffer need not be aligned for 16-bit access.
        std::memcpy(&sample, frame + 2 * c, 2);
        sample = static_cast<std::int16_t>(static_cast<double>(sample) * gain);
        std::memcpy(frame + 2 * c, &sample, 2);
    }
}

}  // namespace

// Moves the source's read position at once. The end is counted from the start of the pass, not
// from the start of the source.
MMX_ScrubSegment::MMX_ScrubSegment(MMX_SoundDataIteratorInterface& source, std::uint32_t start, std::uint32_t length)
    : m_source(&source), m_end(length) {
    m_source->Seek(start);
}

// Returns k even if the source delivers less; the rest is silence. A pass thus keeps its length
// when it runs past the end of the sound.
std::uint32_t MMX_ScrubSegment::Read(std::uint8_t* buffer, std::uint32_t frames) {
    if (m_position >= m_end) return 0;
    const std::uint32_t k = std::min(m_end - m_position, frames);
    const std::uint32_t channels = std::max<std::uint32_t>(m_source->GetChannels(), 1);
    const std::size_t frameBytes = static_cast<std::size_t>(m_source->GetBits() / 8) * channels;
    std::uint32_t got = k;
    if (!m_source->Read(buffer, got)) got = 0;
    // Keeps k - got below from wrapping round.
    got = std::min(got, k);
    std::memset(buffer + got * frameBytes, 0, (k - got) * frameBytes);
    if (m_source->GetBits() == 16) {
        // Each frame takes the gain of its own place in the pass, so that the fades do not
        // depend on how the reads fall.
        const auto end = static_cast<std::int64_t>(m_end);
        const auto fade = static_cast<std::int64_t>(kFadeFrames);
        for (std::uint32_t i = 0; i < k; ++i) {
            const std::int64_t at = static_cast<std::int64_t>(m_position) + i;
            double gain = 1.0;
            if (at < fade) gain = static_cast<double>(at) * kFadeStep;
            // With an end of 22050, frame 200 has gain 0.5, frame 21650 still 1 and frame 21850
            // again 0.5. In passes shorter than 800 frames the ramps overlap and multiply.
            if (at > end - fade) gain *= 1.0 - static_cast<double>(at - end + fade) * kFadeStep;
            if (gain != 1.0) fadeFrame(buffer + i * frameBytes, channels, gain);
        }
    }
    m_position += k;
    m_total += k;
    return k;
}

// At position and total 10000 the end becomes 10400, exactly one fade away, so the fade-out starts
// from full gain without a jump. At 1000 it becomes 5410. The minimum never lengthens a pass, and
// repeated calls do not postpone the end.
void MMX_ScrubSegment::BeginEnding() noexcept {
    if (m_ending) return;
    const std::uint64_t wait = m_total < kLeastFrames + 1 ? kLeastFrames : kFadeFrames;
    m_end = static_cast<std::uint32_t>(std::min<std::uint64_t>(m_end, m_position + wait));
    m_ending = true;
}

void MMX_ScrubSegment::Restart(std::uint32_t start, std::uint32_t length) {
    m_source->Seek(start);
    m_position = 0;
    m_end = length;
    // The total runs on across ordinary repeats and restarts only after a move, so a loop that has
    // sounded long enough yields to the next move within one fade.
    if (m_ending) {
        m_total = 0;
        m_ending = false;
    }
}

MMX_SoundPlayer::MMX_SoundPlayer(std::unique_ptr<MMX_SoundDataIteratorInterface> source)
    : m_source(std::move(source)),
      m_sourceMutex(std::make_unique<PL_Mutex>()),
      m_lastScrubFrame(std::numeric_limits<std::int32_t>::min()) {}

MMX_SoundPlayer::~MMX_SoundPlayer() = default;

void MMX_SoundPlayer::PlayUnlessLooping() {
    if (!IsLoopScrubbing()) Play();
}

void MMX_SoundPlayer::StopUnlessLooping() {
    if (!IsLoopScrubbing()) Stop();
}

std::uint32_t MMX_SoundPlayer::GetSourceLength() {
    const MutexGuard guard(*m_sourceMutex);
    return m_source->GetLength();
}

bool MMX_SoundPlayer::IsLoopScrubbing() {
    const MutexGuard guard(*m_sourceMutex);
    return m_loop != nullptr;
}

bool MMX_SoundPlayer::IsPlayingUnlessLooping() { return !IsLoopScrubbing() && IsPlaying(); }

// With 44100 frames played at 22050 Hz from a start at 1.5 s, the answer is 3.5. The guard ends
// before GetPlayedSamples, so the derived class is asked without the source mutex held.
float MMX_SoundPlayer::GetPlayPosition() {
    if (!IsPlaying()) return -1.0f;
    std::uint32_t rate = 0;
    {
        const MutexGuard guard(*m_sourceMutex);
        rate = m_source->GetRate();
        if (rate == 0) return 0.0f;
        if (m_loop) return static_cast<float>(m_loopPosition) / static_cast<float>(rate);
    }
    return static_cast<float>(static_cast<double>(GetPlayedSamples()) / rate) + m_startOffset;
}

void MMX_SoundPlayer::SetStartTime(float seconds) {
    SeekSource([seconds](MMX_SoundDataIteratorInterface& source) {
        source.Seek(framesAt(seconds, source.GetRate()));
        return seconds;
    });
}

// Moving the source during playback would make the sound jump and part it from m_startOffset,
// hence the two tests.
void MMX_SoundPlayer::SeekSource(const std::function<float(MMX_SoundDataIteratorInterface&)>& seek) {
    if (IsPlaying()) return;
    const MutexGuard guard(*m_sourceMutex);
    if (m_loop) return;
    m_startOffset = seek(*m_source);
}

// The worker's reads wait while the action runs, so it should be short.
void MMX_SoundPlayer::AccessSource(const std::function<void(MMX_SoundDataIteratorInterface&)>& action) {
    const MutexGuard guard(*m_sourceMutex);
    action(*m_source);
}

void MMX_SoundPlayer::StartLoopScrub(float position, float length) {
    if (IsPlaying()) return;
    {
        const MutexGuard guard(*m_sourceMutex);
        if (m_loop) return;
        const std::uint32_t rate = m_source->GetRate();
        // A length of 5 s is cut to 3 s, or 66150 frames at 22050 Hz.
        m_loopLength = framesAt(std::min(static_cast<double>(length), kLongestLoopSeconds), rate);
        m_loopPosition = std::min(framesAt(position, rate), m_source->GetLength());
        m_loop = std::make_unique<MMX_ScrubSegment>(*m_source, m_loopPosition, m_loopLength);
        m_loopMoved = false;
    }
    // Starts only once m_loop is set, so that the first read already takes the loop path.
    Play();
}

// Several moves between two reads merge into the last one, since only the position and a flag are
// stored.
void MMX_SoundPlayer::SetLoopPosition(float seconds) {
    const MutexGuard guard(*m_sourceMutex);
    const std::uint32_t position = framesAt(seconds, m_source->GetRate());
    if (position == m_loopPosition || !m_loop) return;
    m_loopPosition = std::min(position, m_source->GetLength());
    m_loopMoved = true;
}

void MMX_SoundPlayer::StopLoopScrub() {
    // Stopping comes before the loop is dropped; a read in between would otherwise go on with the
    // plain source.
    Stop();
    const MutexGuard guard(*m_sourceMutex);
    m_loop.reset();
}

std::uint32_t MMX_SoundPlayer::GetLoopPosition() {
    const MutexGuard guard(*m_sourceMutex);
    return m_loopPosition;
}

std::uint32_t MMX_SoundPlayer::GetLoopLength() {
    const MutexGuard guard(*m_sourceMutex);
    return m_loopLength;
}

void MMX_SoundPlayer::BeginFrameScrub() {
    // The lowest value means no frame yet, which makes the first ScrubToFrame seek.
    m_lastScrubFrame = std::numeric_limits<std::int32_t>::min();
    StartScrub();
}

void MMX_SoundPlayer::EndFrameScrub() { StopScrub(); }

void MMX_SoundPlayer::ScrubToFrame(std::int32_t frame, float fps) {
    // Written as a negation so that NaN is refused as well.
    if (!(fps > 0.0f)) return;
    std::uint32_t count = 0;
    {
        const MutexGuard guard(*m_sourceMutex);
        const std::uint32_t rate = m_source->GetRate();
        const bool follows = m_lastScrubFrame != std::numeric_limits<std::int32_t>::min() && frame == m_lastScrubFrame + 1;
        // A following frame reads on where the last read ended, which avoids a seek.
        if (!follows)
            m_source->Seek(framesAt(static_cast<float>(static_cast<float>(frame) / fps), rate));
        m_lastScrubFrame = frame;
        // At 22050 Hz and 24 fps this is 918 frames, or 3672 bytes of 16-bit stereo.
        const std::uint32_t n = framesAt(static_cast<float>(1.0f / fps), rate);
        const std::size_t frameBytes = static_cast<std::size_t>(m_source->GetBits() / 8) * m_source->GetChannels();
        if (m_frameBuffer.size() < n * frameBytes) m_frameBuffer.assign(n * frameBytes, 0);
        count = n;
        if (!m_source->Read(m_frameBuffer.data(), count)) count = 0;
        count = std::min(count, n);
    }
    if (count > 0) (void)WriteScrub(frame, m_frameBuffer.data(), count);
}

// While looping, the buffer is filled completely and frames stays as asked; 0 frames can only come
// from plain playback.
void MMX_SoundPlayer::ReadForPlayback(std::uint8_t* buffer, std::uint32_t& frames) {
    const MutexGuard guard(*m_sourceMutex);
    if (!m_loop) {
        if (!m_source->Read(buffer, frames)) frames = 0;
        return;
    }
    if (m_loopMoved) {
        // Done before reading, so the shortened end already applies to this block.
        m_loop->BeginEnding();
        m_loopMoved = false;
    }
    const std::size_t frameBytes = static_cast<std::size_t>(m_source->GetBits() / 8) * m_source->GetChannels();
    std::uint32_t filled = 0;
    while (filled < frames) {
        filled += m_loop->Read(buffer + filled * frameBytes, frames - filled);
        if (filled >= frames) break;
        // If 1000 frames are wanted and 300 remain in the pass, the other 700 come from a new pass
        // at the latest loop position.
        m_loop->Restart(m_loopPosition, m_loopLength);
        // A pass of length 0 would return 0 each time, and the loop would never finish.
        if (m_loop->GetEnd() == 0) {  // an empty loop: silence
            std::memset(buffer + filled * frameBytes, 0, (frames - filled) * frameBytes);
            break;
        }
    }
}

std::unique_ptr<MMX_SoundPlayer> MMX_CreateSoundPlayer(std::unique_ptr<MMX_SoundDataIteratorInterface> source) {
    // The reference is taken before the pointer is moved away; the move changes the owner, while
    // the source stays at its address.
    MMX_SoundDataIteratorInterface& input = *source;
    auto player = std::make_unique<MMX_SoundPlayerDS>(std::move(source));
    (void)input.SetFormat(kPlayerRate, kPlayerBits, kPlayerChannels);
    // Comes after SetFormat, so the buffer is made for a source already switched over. If it
    // throws, the player is destroyed on the way out.
    player->CreateBuffer();
    return player;
}
