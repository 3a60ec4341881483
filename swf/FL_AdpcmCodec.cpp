// The ADPCM sound format of SWF files: IMA steps with sign-and-magnitude codes of 2 to 5 bits.
//
// A code's magnitude bits are weighed from the highest down: each set bit adds the current step
// to the difference and every bit halves the step; half of the last step is added at the end,
// so the difference rebuilt is (magnitude + 0.5) × step / 2^(bits − 2). The step index moves by
// the index table of the code size, held to 0..88; the prediction is held to 16 bits. A packet
// of 4096 sample frames opens with each channel's raw sample and a 6-bit step index, so a
// damaged stream recovers at the next packet.
#include "swf/FL_AdpcmCodec.h"

#include "swf/flaSound.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kFlaStepCount = 89;
constexpr std::int32_t kFlaStepTable[kFlaStepCount] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// Index changes by code size (2 to 5 bits) and magnitude.
constexpr std::int32_t kFlaIndexTables[4][16] = {
    {-1, 2},
    {-1, -1, 2, 4},
    {-1, -1, -1, -1, 2, 4, 6, 8},
    {-1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 4, 6, 8, 10, 13, 16}};

constexpr int kFlaCodeSizeBits = 2;
constexpr int kFlaSampleBits = 16;
constexpr int kFlaIndexBits = 6;
constexpr int kFlaHeaderBits = kFlaSampleBits + kFlaIndexBits;  // per channel
constexpr std::int32_t kFlaMaxInitialIndex = 63;  // what 6 bits hold
constexpr std::int32_t kFlaMaxIndex = kFlaStepCount - 1;
constexpr int kFlaBlockCodeBits = 5;
constexpr int kFlaMinCodeBits = 2;
constexpr int kFlaMaxCodeBits = 5;
constexpr std::int64_t kFlaMaxFrames = 0x3FFFFFFF;  // interleaved stereo still counts in 32 bits

// codeBits must be 2 to 5 and magnitude below 2^(codeBits − 1). The lower half of the magnitudes
// takes the index down by 1 and the upper half raises it, by up to 16 for 5-bit codes, so the step
// grows and shrinks with the signal.
std::int32_t flaIndexChange(int codeBits, std::uint32_t magnitude) {
    return kFlaIndexTables[codeBits - kFlaMinCodeBits][magnitude];
}

// The difference a code's magnitude stands for at the step.
std::int32_t flaRebuildDifference(std::uint32_t magnitude, std::int32_t step, int codeBits) {
    // Each halving drops its remainder, so small steps come out below the exact formula: step 7
    // with 5-bit magnitude 15 gives 7 + 3 + 1 + 0 + 0 = 11, not 13.56. Replacing the shifts with a
    // multiplication would change the decoded samples.
    std::int32_t difference = 0;
    for (std::uint32_t bit = 1u << (codeBits - 2); bit != 0; bit >>= 1) {
        if (magnitude & bit) difference += step;
        step >>= 1;
    }
    return difference + step;
}

std::int32_t flaClampSample(std::int32_t value) { return std::clamp<std::int32_t>(value, -32768, 32767); }

// Applies a code to a channel and gives the new sample.
std::int32_t flaApplyCode(FL_AdpcmChannel& channel, std::uint32_t code, int codeBits) {
    const std::uint32_t sign = 1u << (codeBits - 1);
    const std::uint32_t magnitude = code & (sign - 1);
    // The difference uses the index as it stood before this code; the index moves only afterwards.
    // Encoder and decoder both come through here, which keeps their channel states equal.
    const std::int32_t difference = flaRebuildDifference(magnitude, kFlaStepTable[channel.index], codeBits);
    // The difference stays below twice the largest step, so the sum fits 32 bits before it is
    // clamped.
    channel.predicted = flaClampSample((code & sign) ? channel.predicted - difference : channel.predicted + difference);
    channel.index = std::clamp(channel.index + flaIndexChange(codeBits, magnitude), 0, kFlaMaxIndex);
    return channel.predicted;
}

// Picks the first step that reaches the distance: 20 gives index 11, whose step is 21. Anything
// above 2749 gets 63, the largest index the packet header can carry.
std::int32_t flaInitialIndex(std::int32_t distance) {
    for (std::int32_t k = 0; k < kFlaMaxInitialIndex; ++k)
        if (kFlaStepTable[k] >= distance) return k;
    return kFlaMaxInitialIndex;
}

}  // namespace

// A code size outside 2 to 5 is pulled to the nearer end, since the shifts and the index table row
// depend on it.
FL_AdpcmEncoder::FL_AdpcmEncoder(bool stereo, int codeBits)
    : m_stereo(stereo), m_codeBits(std::clamp(codeBits, kFlaMinCodeBits, kFlaMaxCodeBits)) {}

// For example, 5000 mono frames at 5 bits make 2 packets: 2 + 2 × 22 + 4998 × 5 = 25036 bits,
// rounded up to 3130 bytes. No frames still take 1 byte, for the code size.
std::int64_t FL_AdpcmEncoder::GetMaxBytes(std::int32_t frameCount) const noexcept {
    const std::int64_t channels = m_stereo ? 2 : 1;
    const std::int64_t frames = std::max<std::int32_t>(frameCount, 0);
    const std::int64_t packets = (frames + kPacketFrames - 1) / kPacketFrames;
    const std::int64_t bits =
        kFlaCodeSizeBits + channels * (packets * kFlaHeaderBits + (frames - packets) * m_codeBits);
    return (bits + 7) / 8;
}

// Fewer than 8 bits are pending between calls, so with a count of up to 16 the accumulator needs
// at most 23 bits. Bits already written stay above m_bitCount until they shift out; the cast to a
// byte drops them.
void FL_AdpcmEncoder::PutBits(std::uint32_t value, int count) {
    m_accumulator = (m_accumulator << count) | (value & ((1u << count) - 1));
    m_bitCount += count;
    while (m_bitCount >= 8) {
        m_bitCount -= 8;
        m_out[m_position++] = static_cast<std::uint8_t>(m_accumulator >> m_bitCount);
    }
}

void FL_AdpcmEncoder::Flush() {
    if (m_bitCount > 0) PutBits(0, 8 - m_bitCount);
    m_accumulator = 0;
}

// Works out the code greedily, then applies it to the channel, so the next difference is taken
// from what the decoder will have rather than from the true sample. With prediction 100, index 8
// (step 16) and sample 125 at 5 bits, 25 takes 16 and 8, giving code 12; it rebuilds to 24 + 1 =
// 25, and the index rises by 8 to 16.
std::uint32_t FL_AdpcmEncoder::EncodeSample(FL_AdpcmChannel& channel, std::int32_t sample) const {
    const std::int32_t d = sample - channel.predicted;
    std::int32_t remaining = std::abs(d);
    std::int32_t step = kFlaStepTable[channel.index];
    std::uint32_t magnitude = 0;
    for (std::uint32_t bit = 1u << (m_codeBits - 2); bit != 0; bit >>= 1) {
        // Without the test on step, the lowest bit would be set whenever step 7 has run down to 0
        // at 5 bits, adding nothing to the difference but choosing another index change, such as
        // +2 for magnitude 9 instead of +1 for 8.
        if (step > 0 && remaining >= step) {  // a step halved to 0 stands for nothing
            magnitude |= bit;
            remaining -= step;
        }
        step >>= 1;
    }
    // The sign counts even at magnitude 0, because the rebuilt difference still holds the last
    // halved step.
    const std::uint32_t code = d < 0 ? magnitude | (1u << (m_codeBits - 1)) : magnitude;
    flaApplyCode(channel, code, m_codeBits);
    return code;
}

std::int32_t FL_AdpcmEncoder::Encode(const std::int16_t* samples, std::uint8_t* out, std::int32_t frameCount) {
    const int channels = m_stereo ? 2 : 1;
    m_out = out;
    m_position = 0;
    m_accumulator = 0;
    m_bitCount = 0;
    PutBits(static_cast<std::uint32_t>(m_codeBits - kFlaMinCodeBits), kFlaCodeSizeBits);
    for (std::int32_t i = 0; i < frameCount; ++i) {
        const std::int16_t* frame = samples + static_cast<std::ptrdiff_t>(i) * channels;
        // i starts at 0 in each call, so the first frame always opens a packet and replaces
        // whatever channel state an earlier call left.
        if (i % kPacketFrames == 0) {
            for (int c = 0; c < channels; ++c) {
                const std::int32_t sample = frame[c];
                // The jump to the next frame of the same channel sets the opening step. The last
                // frame has no successor and uses itself, which gives distance 0 and index 0.
                const std::int32_t next = i + 1 < frameCount ? frame[channels + c] : sample;
                m_channels[c].predicted = sample;
                m_channels[c].index = flaInitialIndex(std::abs(next - sample));
                PutBits(static_cast<std::uint16_t>(sample), kFlaSampleBits);
                PutBits(static_cast<std::uint32_t>(m_channels[c].index), kFlaIndexBits);
            }
            continue;
        }
        for (int c = 0; c < channels; ++c) PutBits(EncodeSample(m_channels[c], frame[c]), m_codeBits);
    }
    Flush();
    m_out = nullptr;
    return m_position;
}

// A size below 2 becomes 0, the mark for reading it from the data; one above 5 becomes 5.
FL_AdpcmDecoder::FL_AdpcmDecoder(bool stereo, int codeBits)
    : m_stereo(stereo), m_codeBits(codeBits >= kFlaMinCodeBits ? std::min(codeBits, kFlaMaxCodeBits) : 0) {}

std::uint32_t FL_AdpcmDecoder::GetBits(int count) {
    while (m_bitCount < count) {
        std::uint32_t byte = 0;  // past the end: zero bits
        if (m_position < m_length) byte = m_data[m_position++];
        m_accumulator = (m_accumulator << 8) | byte;
        m_bitCount += 8;
    }
    m_bitCount -= count;
    // The accumulator keeps bits already handed out above m_bitCount, so the mask is needed to cut
    // them off.
    return (m_accumulator >> m_bitCount) & ((1u << count) - 1);
}

void FL_AdpcmDecoder::Decode(const std::uint8_t* data, std::int32_t length, std::int16_t* out,
                             std::int32_t frameCount) {
    const int channels = m_stereo ? 2 : 1;
    m_data = data;
    m_length = data != nullptr ? std::max(length, 0) : 0;
    m_position = 0;
    m_accumulator = 0;
    m_bitCount = 0;
    // The size found is kept in m_codeBits, so only the first Decode call takes these two bits
    // from its data.
    if (m_codeBits == 0) m_codeBits = static_cast<int>(GetBits(kFlaCodeSizeBits)) + kFlaMinCodeBits;
    for (std::int32_t i = 0; i < frameCount; ++i, ++m_sampleCounter) {
        std::int16_t* frame = out + static_cast<std::ptrdiff_t>(i) * channels;
        // The test is on the running counter, not on i: a call that starts in the middle of a
        // packet expects codes and goes on from the stored channel states.
        if (m_sampleCounter % FL_AdpcmEncoder::kPacketFrames == 0) {
            for (int c = 0; c < channels; ++c) {
                const auto sample = static_cast<std::int16_t>(GetBits(kFlaSampleBits));
                m_channels[c].predicted = sample;
                m_channels[c].index = std::min<std::int32_t>(static_cast<std::int32_t>(GetBits(kFlaIndexBits)), kFlaMaxIndex);
                frame[c] = sample;
            }
            continue;
        }
        for (int c = 0; c < channels; ++c)
            frame[c] = static_cast<std::int16_t>(flaApplyCode(m_channels[c], GetBits(m_codeBits), m_codeBits));
    }
    m_data = nullptr;
}

// Ten mono bytes of 5-bit codes have 78 bits after the code size: 22 for the header frame and 56
// for 11 codes, so 12 frames. Fill bits can pass for codes: 4 mono frames at 2 bits take 30 bits,
// and the 4 bytes written count as 5 frames.
std::int64_t FL_AdpcmDecoder::CountFrames(const std::uint8_t* data, std::int32_t length, int channels) {
    if (data == nullptr || length <= 0) return 0;
    const std::int64_t codeBits = (data[0] >> 6) + kFlaMinCodeBits;
    const std::int64_t ch = std::clamp(channels, 1, 2);
    const std::int64_t header = kFlaHeaderBits * ch;
    const std::int64_t packet = header + codeBits * ch * (FL_AdpcmEncoder::kPacketFrames - 1);
    const std::int64_t bits = static_cast<std::int64_t>(length) * 8 - kFlaCodeSizeBits;
    const std::int64_t rest = bits % packet;
    std::int64_t frames = bits / packet * FL_AdpcmEncoder::kPacketFrames;
    if (rest >= header) frames += 1 + (rest - header) / (codeBits * ch);
    return frames;
}

void FL_EncodeAdpcmBlock(std::int32_t frames, std::int32_t channels, const std::int16_t* samples,
                         std::int32_t available, flaSoundBuffer& block) {
    // When available covers frames, samples is read in place and must hold frames × channels
    // values.
    frames = std::max(frames, 0);
    channels = std::clamp(channels, 1, 2);
    FL_AdpcmEncoder encoder(channels == 2, kFlaBlockCodeBits);
    std::vector<std::int16_t> padded;
    if (available < frames) {
        padded.assign(static_cast<std::size_t>(frames) * channels, 0);
        if (available > 0 && samples != nullptr)
            std::memcpy(padded.data(), samples, static_cast<std::size_t>(available) * channels * sizeof(std::int16_t));
        samples = padded.data();
    }
    // One byte per sample leaves room for 5-bit codes, and the 6 spare bytes cover the headers of
    // short blocks: a single stereo frame needs 46 bits, 6 bytes of the 8 reserved. The surplus is
    // cut off after encoding.
    block.bytes.assign(static_cast<std::size_t>(frames) * channels + 6, 0);
    const std::int32_t written = encoder.Encode(samples, block.bytes.data(), frames);
    block.bytes.resize(static_cast<std::size_t>(written));
}

std::vector<std::int16_t> FL_DecodeAdpcmSound(const flaSound& sound) {
    const int channels = std::clamp(sound.GetChannels(), 1, 2);
    const std::int64_t present = FL_AdpcmDecoder::CountFrames(sound.GetDataBytes(), sound.GetDataLength(), channels);
    // Capping by the data keeps a sound that declares too many frames from causing a huge
    // allocation or a tail decoded from zero bits.
    const auto frames = static_cast<std::int32_t>(std::clamp<std::int64_t>(sound.GetSampleCount(), 0, std::min(present, kFlaMaxFrames)));
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * channels);
    FL_AdpcmDecoder decoder(channels == 2, 0);
    decoder.Decode(sound.GetDataBytes(), sound.GetDataLength(), samples.data(), frames);
    return samples;
}

void FL_AppendAdpcmStreamBlock(const flaSoundBuffer& block, int channels, std::vector<std::int16_t>& samples) {
    channels = std::clamp(channels, 1, 2);
    const auto frames = static_cast<std::int32_t>(std::min<std::int64_t>(
        FL_AdpcmDecoder::CountFrames(block.bytes.data(), block.GetLength(), channels), kFlaMaxFrames));
    // A block without a whole packet header leaves samples unchanged.
    if (frames <= 0) return;
    const std::size_t start = samples.size();
    // The pointer to the new part is taken after this resize, which may move the storage.
    samples.resize(start + static_cast<std::size_t>(frames) * channels);
    FL_AdpcmDecoder decoder(channels == 2, 0);
    decoder.Decode(block.bytes.data(), block.GetLength(), samples.data() + start, frames);
}
