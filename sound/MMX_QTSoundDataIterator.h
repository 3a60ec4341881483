#pragma once
#include "sound/MMX_SoundDataIterator.h"

#include <memory>

class MMX_SoundData;
class SoundFileDecoder;
class SoundSampleConverter;

// The sample source that decodes a sound file's bytes in memory: any kind of the sound
// format table, and the sound track of a movie. The output is converted to exactly the
// requested rate, sample size (8, 16 or 32 bits) and channel count; GetLength frames are
// read in all. A seek lands on the exact frame. Throws QT_Exception -43 for a sound without
// bytes and QT_Exception::kNullResult for bytes without a sound stream it can decode. Keeps
// no reference to the sound: its owner keeps it, and its bytes, alive meanwhile.
class MMX_QTSoundDataIterator : public MMX_SoundDataIterator {
public:
    explicit MMX_QTSoundDataIterator(MMX_SoundData& sound);
    ~MMX_QTSoundDataIterator() override;

    std::int32_t SetFormat(std::uint32_t rate, std::int32_t bits, std::uint32_t channels) override;
    void Seek(std::uint32_t frame) override;
    [[nodiscard]] bool Read(void* buffer, std::uint32_t& count) override;
    [[nodiscard]] std::uint32_t GetLength() override { return ScaledLength(); }

    // Whether a converter is open: from the first Read after a change of format to the next.
    [[nodiscard]] bool HasConverter() const noexcept;

private:
    // Rewinds the decoding to the source frame, dropping what comes before it.
    void Restart(std::uint64_t sourceFrame);

    std::unique_ptr<SoundFileDecoder> m_decoder;
    std::unique_ptr<SoundSampleConverter> m_converter;
};
