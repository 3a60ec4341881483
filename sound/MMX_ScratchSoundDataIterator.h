#pragma once
#include "sound/MMX_SoundDataIterator.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

class MMX_SoundData;
class SoundSampleConverter;
struct SoundInputBlock;

// The sample source over a sound's scratch file of raw samples: 22050 Hz, 16-bit stereo,
// four bytes a frame, no header. Converted to the requested format like every other source.
// Throws QT_Exception::kNullResult when the file cannot be opened.
class MMX_ScratchSoundDataIterator : public MMX_SoundDataIterator {
public:
    static constexpr std::uint32_t kScratchRate = 22050;
    static constexpr std::uint32_t kScratchChannels = 2;
    static constexpr std::int32_t kScratchBits = 16;
    static constexpr std::uint32_t kScratchFrameBytes = 4;

    explicit MMX_ScratchSoundDataIterator(const MMX_SoundData& sound);
    ~MMX_ScratchSoundDataIterator() override;

    std::int32_t SetFormat(std::uint32_t rate, std::int32_t bits, std::uint32_t channels) override;
    void Seek(std::uint32_t frame) override;
    [[nodiscard]] bool Read(void* buffer, std::uint32_t& count) override;
    [[nodiscard]] std::uint32_t GetLength() override { return ScaledLength(); }

private:
    [[nodiscard]] bool NextBlock(SoundInputBlock& block);

    std::FILE* m_file = nullptr;
    std::unique_ptr<SoundSampleConverter> m_converter;
    std::vector<std::uint8_t> m_block;
    std::uint8_t* m_blockPlane = nullptr;
};
