/*
 * Turns a sound file's bytes into samples of the requested format. Reading is pulled from the end:
 * Read asks the converter to fill the buffer, and the converter calls back for decoded blocks as
 * it needs them. Seek and SetFormat both go through Restart, which brings converter and decoder
 * back into step. Positions given by callers count output frames, while the decoder counts source
 * frames.
 */
#include "sound/MMX_QTSoundDataIterator.h"

#include "sound/detail/sampleConverter.h"
#include "sound/detail/soundFileDecoder.h"

#include "scene/MMX_SoundData.h"

#include "platform/UT_StringUtils.h"

#include <algorithm>
#include <string>

namespace {

// "Song.WAV" gives "wav"; a name without a dot, or with its only dot in front, gives nothing. Only
// A to Z are lowered, whatever the locale.
[[nodiscard]] std::string lowerExtensionOf(const UT_String& name) {
    const std::size_t dot = name.rfind(u'.');
    if (dot == UT_String::npos || dot == 0) return {};
    std::string extension = UT_AnsiFromWString(name.substr(dot + 1));
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

}  // namespace

MMX_QTSoundDataIterator::MMX_QTSoundDataIterator(MMX_SoundData& sound)
    : m_converter(std::make_unique<SoundSampleConverter>()) {
    m_decoder = std::make_unique<SoundFileDecoder>(sound.LockData(), lowerExtensionOf(sound.GetName()));
    m_name = sound.GetName();
    m_sourceRate = m_decoder->GetRate();
    m_sourceBits = m_decoder->GetBits();
    m_sourceChannels = m_decoder->GetChannels();
    m_sourceLength = static_cast<std::uint32_t>(std::min<std::uint64_t>(m_decoder->GetLength(), 0xFFFFFFFFu));
    // The output starts in the source's own format until SetFormat asks for another.
    m_rate = m_sourceRate;
    m_bits = m_sourceBits;
    m_channels = m_sourceChannels;
    m_converter->SetOutput(static_cast<int>(m_rate), m_bits, static_cast<int>(m_channels));
    Restart(0);
}

MMX_QTSoundDataIterator::~MMX_QTSoundDataIterator() = default;

bool MMX_QTSoundDataIterator::HasConverter() const noexcept { return m_converter->IsOpen(); }

std::int32_t MMX_QTSoundDataIterator::SetFormat(std::uint32_t rate, std::int32_t bits, std::uint32_t channels) {
    if (rate != m_rate || bits != m_bits || channels != m_channels) {
        m_rate = rate;
        m_bits = bits;
        m_channels = channels;
        m_converter->SetOutput(static_cast<int>(rate), bits, static_cast<int>(channels));
    }
    m_position = 0;
    Restart(0);
    return 0;
}

void MMX_QTSoundDataIterator::Seek(std::uint32_t frame) {
    m_position = frame;
    Restart(ToSourceFrame(frame));
}

void MMX_QTSoundDataIterator::Restart(std::uint64_t sourceFrame) {
    m_converter->Reset();
    const std::uint64_t reached = m_decoder->SeekBefore(sourceFrame);
    // The decoder may land before the target, and the converter drops the difference: for target
    // 10000 reached at 9216, 784 frames.
    m_converter->DropInput(sourceFrame - std::min(reached, sourceFrame));
    ResetSilenceAllowance();
}

bool MMX_QTSoundDataIterator::Read(void* buffer, std::uint32_t& count) {
    if (count == 0) return true;
    const std::uint32_t length = GetLength();
    const int frameBytes = m_bits / 8 * static_cast<int>(m_channels);
    if (m_position >= length || frameBytes <= 0 || m_rate == 0 || !SoundSampleConverter::IsSupportedBits(m_bits)) {
        count = 0;
        return false;
    }
    // The last read is cut to what remains, so the sum of all reads stays within GetLength.
    const std::uint32_t wanted = std::min(count, length - m_position);
    auto* out = static_cast<std::uint8_t*>(buffer);
    const int filled = m_converter->Fill(out, static_cast<int>(wanted),
                                         [this](SoundInputBlock& block) { return m_decoder->Next(block); });
    return FinishRead(out, filled, wanted, count);
}
