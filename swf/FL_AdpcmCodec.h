#pragma once
#include <cstdint>
#include <vector>

class flaSound;
struct flaSoundBuffer;

// The state of one channel of the SWF ADPCM coder: the predicted sample (16-bit range) and the
// index into the step table (0..88).
struct FL_AdpcmChannel {
    std::int32_t predicted = 0;
    std::int32_t index = 0;
};

// Encodes interleaved 16-bit PCM as SWF ADPCM: 2 bits of code size minus 2, then packets of
// 4096 sample frames, each opening per channel with the raw 16-bit sample and a 6-bit step
// index, every further frame one sign-and-magnitude code per channel (left first). Bits are
// packed most significant first; the last byte is filled with zero bits.
class FL_AdpcmEncoder {
public:
    static constexpr std::int32_t kPacketFrames = 4096;

    FL_AdpcmEncoder(bool stereo, int codeBits);

    // Writes frameCount frames of interleaved samples into out, which must hold
    // GetMaxBytes(frameCount) bytes; gives the number of bytes written.
    std::int32_t Encode(const std::int16_t* samples, std::uint8_t* out, std::int32_t frameCount);
    // An upper bound of the bytes Encode writes for frameCount frames.
    [[nodiscard]] std::int64_t GetMaxBytes(std::int32_t frameCount) const noexcept;

private:
    void PutBits(std::uint32_t value, int count);
    void Flush();
    [[nodiscard]] std::uint32_t EncodeSample(FL_AdpcmChannel& channel, std::int32_t sample) const;

    bool m_stereo = false;
    int m_codeBits = 5;
    FL_AdpcmChannel m_channels[2];
    std::uint32_t m_accumulator = 0;
    int m_bitCount = 0;
    std::uint8_t* m_out = nullptr;
    std::int32_t m_position = 0;
};

// Decodes SWF ADPCM into interleaved 16-bit samples. The channel states and the running sample
// counter carry over from one call to the next on the same stream; reading past the end of the
// data gives zero bits.
class FL_AdpcmDecoder {
public:
    // codeBits 2..5, or 0 to read the code size from the first two bits of the data.
    FL_AdpcmDecoder(bool stereo, int codeBits);

    // Writes frameCount sample frames (frameCount × channels values) to out.
    void Decode(const std::uint8_t* data, std::int32_t length, std::int16_t* out, std::int32_t frameCount);

    // The number of sample frames that length bytes of one block hold, read as the decoder
    // reads them: whole packets of 4096 frames and a last packet cut where its bits run out.
    // 0 for a block too short for a packet header.
    [[nodiscard]] static std::int64_t CountFrames(const std::uint8_t* data, std::int32_t length, int channels);

private:
    [[nodiscard]] std::uint32_t GetBits(int count);

    bool m_stereo = false;
    int m_codeBits = 0;
    FL_AdpcmChannel m_channels[2];
    std::int64_t m_sampleCounter = 0;
    std::uint32_t m_accumulator = 0;
    int m_bitCount = 0;
    const std::uint8_t* m_data = nullptr;
    std::int32_t m_length = 0;
    std::int32_t m_position = 0;
};

// Encodes frames sample frames of 1 or 2 channels with 5-bit codes into the block's bytes. When
// available is below frames, the frames from available on are silence.
void FL_EncodeAdpcmBlock(std::int32_t frames, std::int32_t channels, const std::int16_t* samples,
                         std::int32_t available, flaSoundBuffer& block);

// The samples of an ADPCM event sound, interleaved: as many frames as the sound declares, but
// no more than its data holds.
[[nodiscard]] std::vector<std::int16_t> FL_DecodeAdpcmSound(const flaSound& sound);
// Appends the frames of one stream block (a decoder of its own, code size read from the block).
void FL_AppendAdpcmStreamBlock(const flaSoundBuffer& block, int channels, std::vector<std::int16_t>& samples);
