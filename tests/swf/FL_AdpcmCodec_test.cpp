/*
 * Encodes generated sample runs with the ADPCM codec, then checks the result both at bit level and
 * after decoding. Encode and Decode wrap the codec for one call each, and BitReader walks the
 * encoded bytes, so a header is tested apart from the decoder that would read it. In the layout
 * the tests expect, a 2-bit code size opens the block, then each channel has a 16-bit sample and a
 * 6-bit index, then come the codes. Past 4096 frames a fresh header follows. The last tests cover
 * the block and sound functions built on the codec.
 */
#include "swf/FL_AdpcmCodec.h"
#include "swf/flaSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace FL_AdpcmCodecTest {
using Samples = std::vector<std::int16_t>;

// Reads the bits of an encoded block most significant first.
class BitReader {
public:
    // Only a reference is kept, so the vector has to outlive the reader.
    explicit BitReader(const std::vector<std::uint8_t>& bytes) : m_bytes(bytes) {}
    std::uint32_t Get(int count) {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i, ++m_bit) {
            const std::size_t byte = m_bit / 8;
            // Bit 0 is the top bit of byte 0 (shift 7) and bit 8 the top bit of byte 1. Past the
            // end the reader yields zeros instead of reading outside the vector.
            const std::uint32_t bit = byte < m_bytes.size() ? (m_bytes[byte] >> (7 - m_bit % 8)) & 1u : 0u;
            value = (value << 1) | bit;
        }
        return value;
    }

private:
    const std::vector<std::uint8_t>& m_bytes;
    std::size_t m_bit = 0;
};

// Samples are interleaved, so the frame count is their number divided by the channels. The buffer
// starts at the encoder's upper bound and is then cut to the byte count Encode returns, which
// makes the size checks exact.
std::vector<std::uint8_t> Encode(const Samples& samples, int channels, int codeBits = 5) {
    const auto frames = static_cast<std::int32_t>(samples.size() / static_cast<std::size_t>(channels));
    FL_AdpcmEncoder encoder(channels == 2, codeBits);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(encoder.GetMaxBytes(frames)));
    bytes.resize(static_cast<std::size_t>(encoder.Encode(samples.data(), bytes.data(), frames)));
    return bytes;
}

// The output is filled with 12345 beforehand, so a sample the decoder left unwritten would not
// pass for silence.
Samples Decode(const std::vector<std::uint8_t>& bytes, int channels, std::int32_t frames) {
    Samples out(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels), 12345);
    FL_AdpcmDecoder decoder(channels == 2, 0);
    decoder.Decode(bytes.data(), static_cast<std::int32_t>(bytes.size()), out.data(), frames);
    return out;
}

// Channel c runs at c + 1 times the base frequency, so the two sides of a stereo signal differ
// after frame 0.
Samples Sine(std::int32_t frames, int channels, double amplitude = 12000.0) {
    Samples samples;
    for (std::int32_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples.push_back(static_cast<std::int16_t>(amplitude * std::sin(0.01 * i * (c + 1))));
    return samples;
}

TEST(FL_AdpcmCodec, OneMonoFrameIsCodeSizeSampleAndIndexInThreeBytes) {
    const std::vector<std::uint8_t> bytes = Encode({-2}, 1);
    ASSERT_EQ(bytes.size(), 3u);  // 2 + 16 + 6 bits
    BitReader bits(bytes);
    EXPECT_EQ(bits.Get(2), 3u);  // 5-bit codes
    EXPECT_EQ(bits.Get(16), 0xFFFEu);
    EXPECT_EQ(bits.Get(6), 0u);  // no next sample: distance 0, the smallest index
    EXPECT_EQ(Decode(bytes, 1, 1), Samples{-2});
}

TEST(FL_AdpcmCodec, StereoBlockHoldsOneHeaderPerChannelThenTwoCodesPerFrame) {
    flaSoundBuffer block;
    const Samples samples = Sine(1837, 2);
    FL_EncodeAdpcmBlock(1837, 2, samples.data(), 1837, block);
    // Frame 0 lives in the headers, leaving 1836 frames of two 5-bit codes: 2 + 44 + 18360 = 18406
    // bits, or 2301 bytes. The 2 padding bits are too few for another 10-bit frame, so the count
    // below is exactly 1837.
    const std::size_t bits = 2 + 2 * 22 + 1836 * 2 * 5;
    EXPECT_EQ(block.bytes.size(), (bits + 7) / 8);
    EXPECT_EQ(FL_AdpcmDecoder::CountFrames(block.bytes.data(), block.GetLength(), 2), 1837);
    BitReader reader(block.bytes);
    reader.Get(2);
    EXPECT_EQ(static_cast<std::int16_t>(reader.Get(16)), samples[0]);
    reader.Get(6);
    EXPECT_EQ(static_cast<std::int16_t>(reader.Get(16)), samples[1]);
}

TEST(FL_AdpcmCodec, SilenceKeepsPredictionAtZeroAndIndexAtItsMinimum) {
    const Samples silence(300, 0);
    const std::vector<std::uint8_t> bytes = Encode(silence, 1);
    BitReader bits(bytes);
    bits.Get(2);
    EXPECT_EQ(bits.Get(16), 0u);
    EXPECT_EQ(bits.Get(6), 0u);
    // Codes start at frame 1, because the header sample is frame 0.
    for (int i = 1; i < 300; ++i) ASSERT_EQ(bits.Get(5), 0u) << "frame " << i;
    EXPECT_EQ(Decode(bytes, 1, 300), silence);
}

TEST(FL_AdpcmCodec, AJumpOf40000IsClampedTo16Bits) {
    for (const int sign : {1, -1}) {
        const std::int32_t top = sign > 0 ? 32767 : -32768;
        Samples samples(200, static_cast<std::int16_t>(top));
        // The first sample is -7233 or 7232, so it fits 16 bits while the step to the next one is
        // 40000, more than a 16-bit difference can hold.
        samples[0] = static_cast<std::int16_t>(top - sign * 40000);
        const Samples decoded = Decode(Encode(samples, 1), 1, 200);
        // Once near the top the prediction overshoots and is held there, never wrapping round.
        for (std::size_t i = 20; i < decoded.size(); ++i) ASSERT_GT(sign * decoded[i], 20000) << "frame " << i;
        EXPECT_EQ(sign > 0 ? *std::max_element(decoded.begin(), decoded.end())
                           : *std::min_element(decoded.begin(), decoded.end()),
                  top);
    }
}

TEST(FL_AdpcmCodec, A4097FrameBlockReadsASecondHeaderAtFrame4096) {
    Samples samples = Sine(4097, 1);
    samples[4096] = -31000;  // far from anything the codes could reach in one step
    const std::vector<std::uint8_t> bytes = Encode(samples, 1);
    // The code size is written once but the header twice: 2 + 44 + 20475 = 20521 bits, rounded up
    // to 2566 bytes. Frame 4096 is carried whole by the second header and has no code.
    EXPECT_EQ(bytes.size(), (2 + 2 * 22 + 4095 * 5 + 7) / 8u);
    const Samples decoded = Decode(bytes, 1, 4097);
    EXPECT_EQ(decoded[0], samples[0]);
    EXPECT_EQ(decoded[4096], -31000);
}

TEST(FL_AdpcmCodec, ReadingPastTheDataGivesZeroBits) {
    // Code size 5, sample 0x4000, index 0: the first three bytes. Then nothing: every code is
    // 0, which adds half the smallest step each frame.
    const std::vector<std::uint8_t> bytes{0xD0, 0x00, 0x00};
    // What a zero code adds depends on the code size: nothing at 5 bits, so the sample stays at
    // 0x4000, but 3 at 2 bits, as the empty input below shows.
    const Samples decoded = Decode(bytes, 1, 3);
    EXPECT_EQ(decoded, (Samples{0x4000, 0x4000 + 0, 0x4000 + 0}));
    FL_AdpcmDecoder decoder(false, 0);
    Samples out(4, 1);
    decoder.Decode(nullptr, 0, out.data(), 4);
    EXPECT_EQ(out, (Samples{0, 3, 6, 9}));  // 2-bit codes of 0 add half the smallest step
}

TEST(FL_AdpcmCodec, EveryCodeSizeRoundTripsCloseToTheSource) {
    const Samples source = Sine(9000, 1, 8000.0);
    for (int codeBits = 2; codeBits <= 5; ++codeBits) {
        const std::vector<std::uint8_t> bytes = Encode(source, 1, codeBits);
        FL_AdpcmDecoder decoder(false, 0);
        Samples decoded(source.size());
        decoder.Decode(bytes.data(), static_cast<std::int32_t>(bytes.size()), decoded.data(), 9000);
        double signal = 0, noise = 0;
        for (std::size_t i = 0; i < source.size(); ++i) {
            signal += double(source[i]) * source[i];
            noise += double(source[i] - decoded[i]) * (source[i] - decoded[i]);
        }
        // The required signal-to-noise ratio grows with the code size, from 8 dB at 2 bits to 20
        // dB at 5. The floor of 1.0 on the noise avoids a division by zero.
        EXPECT_GT(10 * std::log10(signal / std::max(noise, 1.0)), 4.0 * codeBits) << codeBits << " bits";
    }
}

TEST(FL_AdpcmCodec, BlockPadsMissingFramesWithSilence) {
    const Samples samples{1000, 2000};
    flaSoundBuffer block;
    // Five frames are asked for but two supplied, so frames 2 to 4 are the padding.
    FL_EncodeAdpcmBlock(5, 1, samples.data(), 2, block);
    const Samples decoded = Decode(block.bytes, 1, 5);
    EXPECT_EQ(decoded[0], 1000);
    // The header stores the first sample exactly, while the fall from 2000 to 0 is followed in
    // coded steps and only comes close.
    EXPECT_NEAR(decoded[4], 0, 300);
}

TEST(FL_AdpcmCodec, EventSoundDecodesWhatItsDataHoldsNotWhatItDeclares) {
    flaSound sound;
    sound.SetFormat(flaSound::kAdpcm);
    sound.SetChannels(1);
    const Samples source = Sine(100, 1);
    sound.SetData(Encode(source, 1));
    // The smaller count wins: a declared 2000000000 must not size the output, while a declared 40
    // cuts it short.
    sound.SetSampleCount(2000000000);
    const Samples decoded = FL_DecodeAdpcmSound(sound);
    EXPECT_GE(decoded.size(), 100u);
    EXPECT_LE(decoded.size(), 101u);  // a padded last byte can hold one more code
    sound.SetSampleCount(40);
    EXPECT_EQ(FL_DecodeAdpcmSound(sound).size(), 40u);
}

}  // namespace FL_AdpcmCodecTest
