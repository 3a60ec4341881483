/*
 * Binds a playable window to a sound, converts the window to and from its archive form, and maps
 * seconds to positions in the sound's wave-form table. Settings enter through Assign, which clamps
 * them, and the functions at the end that make buffers go through it too. Questions about format
 * and wave form are passed on to the sound and answer false without one. Construction and
 * destruction keep the shared list of living buffers current; the list has no lock, so all of this
 * must stay on one thread.
 */
#include "scene/MMX_SoundBuffer.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

// The settings block of files up to version 31.
constexpr std::size_t kOldBlockSize = 112;
constexpr std::size_t kOldKindA = 29;
constexpr std::size_t kOldKindB = 31;
constexpr std::size_t kOldLinkBlock = 32;
constexpr std::int32_t kHighestOldKind = 3;

// Copies the bytes out because a value in the block need not be aligned for its type. Nothing
// checks the offset: at + sizeof(T) must stay within the 112 bytes. Values are stored
// little-endian, hence the reversal on a big-endian machine.
template <class T>
T readAt(const std::array<std::uint8_t, kOldBlockSize>& block, std::size_t at) {
    std::array<std::uint8_t, sizeof(T)> bytes{};
    std::memcpy(bytes.data(), block.data() + at, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) std::ranges::reverse(bytes);
    return std::bit_cast<T>(bytes);
}

// Frames of a buffer count from 0 within its sound; a file that says otherwise is damaged.
void checkFrames(std::int32_t start, std::int32_t stop) {
    const auto inRange = [](std::int32_t frame) { return frame >= 0 && frame <= MMX_SoundBuffer::kMaxFrame; };
    if (!inRange(start) || !inRange(stop)) throw DB_Exception::FromKey("IDS_DB_SOUND_FRAME_OUT_OF_RANGE");
}

MMX_SoundLinkValues oldLinkValues(const std::array<std::uint8_t, kOldBlockSize>& block) {
    // The bytes are compared as signed, so 0xFF counts as -1 and loses to 2, giving kind 2. A kind
    // above 3 or below 1 ends in the default case, which leaves both values at -1.
    std::int32_t kind = std::max(static_cast<std::int8_t>(block[kOldKindA]), static_cast<std::int8_t>(block[kOldKindB]));
    if (kind > kHighestOldKind) kind = 0;
    const auto linkInt = [&](std::size_t offset) { return readAt<std::int32_t>(block, kOldLinkBlock + offset); };
    MMX_SoundLinkValues values;
    switch (kind) {
    case 1: {
        const auto selector = readAt<std::int16_t>(block, kOldLinkBlock + 4);
        if (selector == 0) values.first = linkInt(8);
        else if (selector == 1) values.second = linkInt(0);
        break;
    }
    case 2:
        values.first = values.second = linkInt(8);
        break;
    case 3:
        values.first = linkInt(8);
        values.second = linkInt(16);
        break;
    default:
        break;
    }
    return values;
}

std::vector<MMX_SoundBuffer*>& livingSoundBuffers() {
    static std::vector<MMX_SoundBuffer*> buffers;
    return buffers;
}

}  // namespace

// If the list cannot grow, the exception releases the sound again and no pointer to a dead buffer
// stays behind.
MMX_SoundBuffer::MMX_SoundBuffer(MMX_SoundData* sound) : m_sound(sound) { livingSoundBuffers().push_back(this); }

MMX_SoundBuffer::~MMX_SoundBuffer() { std::erase(livingSoundBuffers(), this); }

// This is the list itself, not a copy: making or destroying a buffer while walking it invalidates
// the iterators.
const std::vector<MMX_SoundBuffer*>& MMX_SoundBuffer::GetRegistry() noexcept { return livingSoundBuffers(); }

bool MMX_SoundBuffer::Assign(const MMX_SoundBufferSettings& settings) {
    m_settings = settings;
    if (m_settings.startTime < 0.0f) m_settings.startTime = 0.0f;
    // Frames 10 and 5 become 10 and 11, while equal frames stay as they are. The largest int32 has
    // no successor, so there the stop frame takes the start frame's value instead of overflowing.
    if (static_cast<std::uint32_t>(m_settings.stopFrame) < static_cast<std::uint32_t>(m_settings.startFrame))
        m_settings.stopFrame = m_settings.startFrame == std::numeric_limits<std::int32_t>::max() ? m_settings.startFrame
                                                                                              : m_settings.startFrame + 1;
    if (m_settings.loopCount == 0) m_settings.loopCount = 1;
    return true;
}

UT_String MMX_SoundBuffer::GetSoundName() const { return m_sound ? m_sound->GetName() : UT_String(); }

// Without a sound, info is left untouched; with one it is overwritten even when the result is
// false.
bool MMX_SoundBuffer::GetFormatInfo(MMX_SoundFormatInfo& info) const {
    if (!m_sound) return false;
    return m_sound->GetFormatInfo(info);
}

bool MMX_SoundBuffer::EnsureFormatInfo() noexcept {
    try {
        // Learning the format may run an installed reader, and an exception that left this
        // noexcept method would end the program.
        return m_sound && m_sound->EnsureFormatInfo();
    } catch (...) {
        return false;
    }
}

bool MMX_SoundBuffer::HasWaveForm() const {
    return m_sound && m_sound->GetWaveForm() != nullptr && m_sound->IsFormatKnown();
}

bool MMX_SoundBuffer::GetWaveFormRange(float from, float to, std::size_t& first, std::size_t& last, float& seconds,
                                       bool& stereo) const {
    seconds = 0.0f;
    stereo = false;
    MMX_SoundFormatInfo format;
    if (!m_sound || m_sound->GetWaveForm() == nullptr || !m_sound->GetFormatInfo(format) || format.duration <= 0.0f)
        return false;
    const auto entries = static_cast<long double>(m_sound->GetWaveForm()->size());
    // With 3000 entries over 2 seconds, the times 0.5 to 5 are cut to 0.5 to 2 and give first 750,
    // last 3000 and 1.5 seconds.
    if (to > format.duration) to = format.duration;
    // The floor of 0 is needed because a negative value cannot be converted to std::size_t. A from
    // beyond the end is held to last and gives an empty range.
    const long double lastEntry = std::max(0.0L, std::trunc(entries * to / format.duration));
    const long double firstEntry = std::max(0.0L, std::trunc(entries * from / format.duration));
    last = static_cast<std::size_t>(lastEntry);
    first = std::min(static_cast<std::size_t>(firstEntry), last);
    seconds = to - from;
    stereo = format.channels == 2;
    return true;
}

void MMX_SoundBuffer::WriteSettings(DB_Archive& archive, const MMX_SoundBufferSettings& settings) {
    archive.WriteFloat(settings.startTime).WriteFloat(settings.stopTime);
    // ReadSettings takes the fields back in exactly this order. The envelope maximum is not
    // stored.
    archive.WriteInt32(settings.startFrame).WriteInt32(settings.stopFrame).WriteInt32(settings.loopCount);
    archive.WriteFloat(settings.volume);
    archive.WriteInt32(static_cast<std::int32_t>(settings.envelope.size()));
    for (const MMX_EnvelopePoint& point : settings.envelope)
        for (const float value : point) archive.WriteFloat(value);
}

MMX_SoundLinkValues MMX_SoundBuffer::ReadSettings(DB_Archive& archive, MMX_SoundBufferSettings& settings) {
    if (archive.GetVersion() < kSettingsVersion) {
        std::array<std::uint8_t, kOldBlockSize> block{};
        archive.ReadBytes(block.data(), block.size());
        // Both frames are checked before the first assignment, so a damaged block changes nothing.
        // Volume and envelope keep the caller's values in this branch.
        checkFrames(readAt<std::int32_t>(block, 16), readAt<std::int32_t>(block, 20));
        settings.startTime = static_cast<float>(readAt<double>(block, 0));
        settings.stopTime = static_cast<float>(readAt<double>(block, 8));
        settings.startFrame = readAt<std::int32_t>(block, 16);
        settings.stopFrame = readAt<std::int32_t>(block, 20);
        settings.loopCount = readAt<std::int32_t>(block, 24);
        return oldLinkValues(block);
    }
    // Starting from the caller's settings keeps their envelope maximum, which the file does not
    // carry. Reading into a copy leaves the caller's settings whole if a later read throws.
    MMX_SoundBufferSettings read = settings;
    read.startTime = archive.ReadFloat();
    read.stopTime = archive.ReadFloat();
    read.startFrame = static_cast<std::int32_t>(archive.ReadUInt32());
    read.stopFrame = static_cast<std::int32_t>(archive.ReadUInt32());
    read.loopCount = static_cast<std::int32_t>(archive.ReadUInt32());
    checkFrames(read.startFrame, read.stopFrame);
    read.volume = archive.ReadFloat();
    read.ReadEnvelope(archive);
    settings = std::move(read);
    return {};
}

std::unique_ptr<MMX_SoundBuffer> MMX_MakeSoundBuffer(MMX_SoundData* sound, std::int32_t framesPerSecond) {
    if (sound == nullptr) return nullptr;
    auto buffer = std::make_unique<MMX_SoundBuffer>(sound);
    MMX_SoundFormatInfo format;
    if (!buffer->EnsureFormatInfo() || !buffer->GetFormatInfo(format)) throw std::runtime_error("can't open sound file");
    MMX_SoundBufferSettings settings;
    settings.stopTime = format.duration;
    // The stop frame is exclusive, hence the 1 added: 2.5 seconds at 24 frames a second give 60 +
    // 1 = 61.
    settings.stopFrame = static_cast<std::int32_t>(std::trunc(static_cast<double>(format.duration) * framesPerSecond + 1.0));
    buffer->Assign(settings);
    return buffer;
}

std::unique_ptr<MMX_SoundBuffer> MMX_MakeSoundBufferFrom(MMX_SoundData* sound, const MMX_SoundBufferSettings& settings) {
    if (sound == nullptr) return nullptr;
    try {
        // The format is not asked for here, so a sound that cannot be opened still gets its
        // buffer.
        auto buffer = std::make_unique<MMX_SoundBuffer>(sound);
        buffer->Assign(settings);
        return buffer;
    } catch (...) {
        return nullptr;
    }
}

std::unique_ptr<MMX_SoundBuffer> MMX_CopySoundBuffer(const MMX_SoundBuffer* buffer) {
    if (buffer == nullptr) return nullptr;
    // The copy shares the sound and joins the registry as a buffer of its own; unlike in the
    // function above, an exception reaches the caller.
    auto copy = std::make_unique<MMX_SoundBuffer>(buffer->GetSound());
    copy->Assign(buffer->GetSettings());
    return copy;
}

std::uint32_t MMX_SoundBufferSizeEstimate(const MMX_SoundBuffer* buffer) noexcept {
    return buffer != nullptr ? MMX_SoundBuffer::kSizeEstimate : 0;
}
