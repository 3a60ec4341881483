/*
 * Reads raw samples from a sound's scratch file and converts them to the requested format. Read
 * lets the converter pull blocks through NextBlock, which continues from the file's current
 * position. Seek therefore has to move the file and reset the converter together, and SetFormat
 * ends with a seek to the start.
 */
#include "sound/MMX_ScratchSoundDataIterator.h"

#include "sound/detail/sampleConverter.h"

#include "scene/MMX_SoundData.h"

#include "platform/QT_Exception.h"

extern "C" {
#include <libavutil/samplefmt.h>
}

#include <algorithm>

namespace {

constexpr std::size_t kScratchBlockFrames = 4096;

}  // namespace

MMX_ScratchSoundDataIterator::MMX_ScratchSoundDataIterator(const MMX_SoundData& sound)
    : m_converter(std::make_unique<SoundSampleConverter>()) {
    const PL_FileSpec path = sound.GetScratchPath();
    m_file = path.OpenFile("rb");
    // A throw here skips the destructor, so fclose is never given a null file.
    if (m_file == nullptr) throw QT_Exception(QT_Exception::kNullResult);
    m_name = sound.GetName();
    m_sourceRate = m_rate = kScratchRate;
    m_sourceBits = m_bits = kScratchBits;
    m_sourceChannels = m_channels = kScratchChannels;
    // The division drops an incomplete frame at the file's end, and the length is capped at what
    // 32 bits can hold.
    m_sourceLength = static_cast<std::uint32_t>(std::min<std::uint64_t>(path.GetFileSize() / kScratchFrameBytes, 0xFFFFFFFFu));
    m_converter->SetOutput(static_cast<int>(m_rate), m_bits, static_cast<int>(m_channels));
    m_block.resize(kScratchBlockFrames * kScratchFrameBytes);
}

MMX_ScratchSoundDataIterator::~MMX_ScratchSoundDataIterator() { std::fclose(m_file); }

std::int32_t MMX_ScratchSoundDataIterator::SetFormat(std::uint32_t rate, std::int32_t bits, std::uint32_t channels) {
    m_rate = rate;
    m_bits = bits;
    m_channels = channels;
    m_converter->SetOutput(static_cast<int>(rate), bits, static_cast<int>(channels));
    // Rewinds after the new format is set, and clears what the converter held from the old one.
    Seek(0);
    return 0;
}

void MMX_ScratchSoundDataIterator::Seek(std::uint32_t frame) {
    m_position = frame;
    m_converter->Reset();
    ResetSilenceAllowance();
    const std::uint64_t source = ToSourceFrame(frame);
    // A target past the data goes to the file's end, where the next block read finds nothing.
    if (source < m_sourceLength) (void)std::fseek(m_file, static_cast<long>(source * kScratchFrameBytes), SEEK_SET);
    else (void)std::fseek(m_file, 0, SEEK_END);
}

bool MMX_ScratchSoundDataIterator::NextBlock(SoundInputBlock& block) {
    // Counts whole frames, so the last block may be shorter than 4096; zero ends the input.
    const std::size_t frames = std::fread(m_block.data(), kScratchFrameBytes, kScratchBlockFrames, m_file);
    if (frames == 0) return false;
    m_blockPlane = m_block.data();
    // The samples are interleaved in one plane. The block points at members, so its contents hold
    // only until the next call overwrites them.
    block.planes = &m_blockPlane;
    block.sampleFormat = AV_SAMPLE_FMT_S16;
    block.rate = static_cast<int>(kScratchRate);
    block.channels = static_cast<int>(kScratchChannels);
    block.frames = static_cast<int>(frames);
    return true;
}

bool MMX_ScratchSoundDataIterator::Read(void* buffer, std::uint32_t& count) {
    if (count == 0) return true;
    const std::uint32_t length = GetLength();
    if (m_position >= length || !SoundSampleConverter::IsSupportedBits(m_bits) || m_channels == 0 || m_rate == 0) {
        count = 0;
        return false;
    }
    const std::uint32_t wanted = std::min(count, length - m_position);
    auto* out = static_cast<std::uint8_t*>(buffer);
    const int filled = m_converter->Fill(out, static_cast<int>(wanted),
                                         [this](SoundInputBlock& block) { return NextBlock(block); });
    return FinishRead(out, filled, wanted, count);
}
