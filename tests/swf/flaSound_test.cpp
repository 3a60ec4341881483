/*
 * Follows sounds as loaded MP3 files, as DefineSound tags, and as a stream whose head belongs to
 * the movie and whose blocks belong to its frames. Tags go straight to a flaMovie and the results
 * are looked up by id or frame. Order matters: a sound is defined before a start names it, the
 * head precedes its blocks, and the import frame index picks the frame for the next start or
 * block.
 */
#include "SwfTestMovies_helpers.h"

#include "swf/flaDump.h"
#include "swf/flaMovie.h"
#include "swf/flaRead.h"
#include "swf/flaSound.h"

#include "scene/MMX_SoundData.h"

#include <gtest/gtest.h>

namespace flaSoundTest {
using Bytes = std::vector<std::uint8_t>;

constexpr int kDefineSound = 14;
constexpr int kStartSound = 15;
constexpr int kSoundStreamBlock = 19;
constexpr int kSoundStreamHead2 = 45;

// count MPEG frames of the header (big-endian), each filled to its length with zeros, after
// a few leading bytes that are not a frame.
Bytes Mpeg(std::uint32_t header, int count, std::size_t frameLength) {
    // The loader has to skip these to reach the first sync, which is why the expected data length
    // is 3 below the file's size.
    Bytes bytes{'I', 'D', 0};
    for (int i = 0; i < count; ++i) {
        const std::size_t start = bytes.size();
        bytes.resize(start + frameLength, 0);
        for (int b = 0; b < 4; ++b) bytes[start + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(header >> (24 - 8 * b));
    }
    return bytes;
}

// MPEG 1 layer III, 128 kbit/s, no padding, no emphasis; the rate index and channel mode given.
std::uint32_t Mp3Header(std::uint32_t rateIndex, std::uint32_t channelMode) {
    // 0xFFFB holds sync, version and layer, and 9 is the index for 128 kbit/s. Rate index 1 with
    // mode 0 gives 0xFFFB9400; index 0 with mode 3, mono, gives 0xFFFB90C0.
    return 0xFFFB0000u | (9u << 12) | (rateIndex << 10) | (channelMode << 6);
}

// loaded and usable are separate results: the 48 kHz file loads but is not usable, while a refused
// file still reports usable. rateCode is the 2-bit code in the written tag.
struct LoadCase {
    const char* name;
    Bytes bytes;
    bool loaded;
    int channels;
    int rateCode;
    bool usable;
    std::int64_t samples;
};

// The DefineSound written for the sound: its body.
Bytes WrittenBody(flaSound& sound) {
    flaDump dump(320, nullptr);
    sound.Write(dump);
    return Bytes(dump.GetBuffer().begin() + 6, dump.GetBuffer().end());
}

TEST(flaSound, SoundFilesAreTakenOverOnlyAsMp3WithTheirRealLength) {
    // Both containers end in the four bytes of Mp3Header(0, 0), so a search for a sync alone would
    // find one; the container has to be recognised first.
    Bytes wave{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 0xFF, 0xFB, 0x90, 0x00};
    Bytes aiff{'F', 'O', 'R', 'M', 0, 0, 0, 0, 'A', 'I', 'F', 'C', 0xFF, 0xFB, 0x90, 0x00};
    // Frame lengths round down: 417.96 to 417 at 44.1 kHz, while 48 kHz gives exactly 384. Rate
    // index 3 is reserved in MPEG audio, so that header starts no frame.
    const std::vector<LoadCase> cases{
        {"wave", wave, false, 0, 0, true, 0},
        {"aiff", aiff, false, 0, 0, true, 0},
        // 144 × 128000 / 44100 = 417 bytes a frame, 1152 samples each.
        {"44.1 kHz stereo", Mpeg(Mp3Header(0, 0), 3, 417), true, 2, 3, true, 3 * 1152},
        {"48 kHz", Mpeg(Mp3Header(1, 0), 2, 384), true, 2, 3, false, 2 * 1152},
        {"mono", Mpeg(Mp3Header(0, 3), 1, 417), true, 1, 3, true, 1152},
        {"bad rate index", Mpeg(Mp3Header(3, 0), 1, 417), false, 0, 0, true, 0},
        {"no frame", Bytes{1, 2, 3, 4, 5}, false, 0, 0, true, 0},
    };
    for (const LoadCase& c : cases) {
        auto* data = new MMX_SoundData;
        // The wave and aiff rows get the .mp3 name too, so the outcome rests on the bytes.
        ASSERT_TRUE(data->SetBytes(c.bytes, u"sound.mp3"));
        flaSound sound(data);
        EXPECT_EQ(sound.LoadFromSoundData(), c.loaded) << c.name;
        EXPECT_EQ(sound.IsUsable(), c.usable) << c.name;
        if (!c.loaded) continue;
        EXPECT_EQ(sound.GetFormat(), flaSound::kMp3) << c.name;
        EXPECT_EQ(sound.GetChannels(), c.channels) << c.name;
        EXPECT_EQ(sound.GetSampleCount(), c.samples) << c.name;
        EXPECT_EQ(sound.GetDataLength(), static_cast<std::int32_t>(c.bytes.size()) - 3) << c.name;
        sound.SetId(4);
        const Bytes body = WrittenBody(sound);
        // Byte 2 follows the 16-bit id: format in the high four bits, rate code in bits 2 and 3,
        // stereo in bit 0.
        EXPECT_EQ(body[2] >> 4, flaSound::kMp3) << c.name;
        EXPECT_EQ((body[2] >> 2) & 3, c.rateCode) << c.name;
        EXPECT_EQ(body[2] & 1, c.channels - 1) << c.name;
        // Low byte first: three frames are 3456 samples, stored as 80 0D 00 00. The top byte is
        // cast before its shift, since a set high bit would not fit an int.
        const std::uint32_t written = body[3] | body[4] << 8 | body[5] << 16 | static_cast<std::uint32_t>(body[6]) << 24;
        EXPECT_EQ(written, static_cast<std::uint32_t>(c.samples)) << c.name;
        EXPECT_EQ(body[7], 0);  // SeekSamples
        EXPECT_EQ(body[8], 0);
        EXPECT_EQ(body[9], 0xFF);  // the frame header follows
    }
}

TEST(flaSound, AWrittenDefineSoundReadsBackWithItsFields) {
    flaSound sound;
    sound.SetId(12);
    sound.SetFormat(flaSound::kAdpcm);
    sound.SetRate(22050);
    sound.SetChannels(2);
    sound.SetBits(16);
    sound.SetSampleCount(4410);
    const Bytes data{1, 2, 3, 4, 5, 6, 7};
    sound.SetData(data);
    flaDump dump(320, nullptr);
    sound.WriteOnce(dump);
    sound.WriteOnce(dump);  // once only
    const Bytes& bytes = dump.GetBuffer();
    // Header, fields and data make 20 bytes; a second write would have doubled that.
    ASSERT_EQ(bytes.size(), 6u + 7u + data.size());
    EXPECT_EQ(bytes[0], 0xBF);  // 0x03BF
    EXPECT_EQ(bytes[1], 0x03);
    flaMovie movie;
    movie.ReadDefineSound(*SwfTestRawTag(kDefineSound, Bytes(bytes.begin() + 6, bytes.end())));
    const flaSound* read = movie.FindSound(12);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetFormat(), flaSound::kAdpcm);
    EXPECT_EQ(read->GetRate(), 22050);
    EXPECT_EQ(read->GetChannels(), 2);
    EXPECT_EQ(read->GetBits(), 16);
    EXPECT_EQ(read->GetSampleCount(), 4410);
    EXPECT_EQ(Bytes(read->GetDataBytes(), read->GetDataBytes() + read->GetDataLength()), data);
}

TEST(flaSound, AnUncompressedSoundHoldsTheTagsBytesPaddedToWholeSamples) {
    // length is the data rounded up to whole 2-byte samples; kept is the smaller of the stated
    // count and what that length holds. Five bytes stating 100 samples become 6 bytes and 3
    // samples, while six bytes stating 2 keep their length but count 2. 0xFFFFFFFF must not turn
    // into a negative count.
    struct Case {
        std::uint32_t samples;
        Bytes data;
        std::int32_t length;
        std::int64_t kept;
    };
    // 16-bit mono (rate 44 kHz): 0x0E after format 0.
    for (const Case& c : {Case{100, {1, 2, 3, 4, 5}, 6, 3}, Case{0xFFFFFFFFu, {1, 2, 3, 4}, 4, 2},
                          Case{2, {1, 2, 3, 4, 5, 6}, 6, 2}}) {
        Bytes body{7, 0, 0x0E};
        for (int i = 0; i < 4; ++i) body.push_back(static_cast<std::uint8_t>(c.samples >> (8 * i)));
        body.insert(body.end(), c.data.begin(), c.data.end());
        flaMovie movie;
        movie.ReadDefineSound(*SwfTestRawTag(kDefineSound, body));
        const flaSound* sound = movie.FindSound(7);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->GetDataLength(), c.length) << c.samples;
        EXPECT_EQ(sound->GetSampleCount(), c.kept) << c.samples;
        EXPECT_EQ(sound->GetDataBytes()[c.data.size() - 1], c.data.back());
        if (c.length > static_cast<std::int32_t>(c.data.size())) {
            EXPECT_EQ(sound->GetDataBytes()[c.length - 1], 0);
        }
    }
}

TEST(flaSound, StartSoundsThatStopOrNameNoSoundAreDropped) {
    flaMovie movie;
    movie.ReadDefineSound(*SwfTestRawTag(kDefineSound, Bytes{3, 0, 0x1E, 0, 0, 0, 0}));
    movie.SetImportFrameIndex(2);
    movie.ReadStartSound(*SwfTestRawTag(kStartSound, Bytes{3, 0, 0x20}));  // SyncStop
    movie.ReadStartSound(*SwfTestRawTag(kStartSound, Bytes{9, 0, 0x00}));  // no sound 9
    // Dropped starts create no frames, although the import index is 2.
    EXPECT_EQ(movie.GetFrameCount(), 0);
    movie.ReadStartSound(*SwfTestRawTag(kStartSound, Bytes{3, 0, 0x10}));  // SyncNoMultiple
    // The kept start brings the frames up to index 2 into being, so the count goes from 0 to 3.
    ASSERT_EQ(movie.GetFrameCount(), 3);
    ASSERT_EQ(movie.GetFrame(2)->GetSoundStarts().size(), 1u);
    EXPECT_EQ(movie.GetFrame(2)->GetSoundStarts().front().soundId, 3);
}

TEST(flaSound, TheStreamHeadAndBlocksAreReadIntoTheFrames) {
    flaMovie movie;
    movie.AddFrames(2);
    // MP3 (2), 44 kHz, 16-bit, stereo; 1152 samples a frame.
    movie.ReadSoundStreamBlock(*SwfTestRawTag(kSoundStreamBlock, Bytes{1, 2}));  // no head yet
    EXPECT_EQ(movie.GetFrame(0)->GetStreamBlock(), nullptr);
    // 0x2F is 2 << 4 | 3 << 2 | 1 << 1 | 1, and 80 04 is 0x0480 = 1152. The first byte is kept
    // whole as the playback byte.
    movie.ReadSoundStreamHead(*SwfTestRawTag(kSoundStreamHead2, Bytes{0x0F, 0x2F, 0x80, 0x04}));
    ASSERT_NE(movie.GetStreamSound(), nullptr);
    EXPECT_EQ(movie.GetStreamSound()->GetFormat(), flaSound::kMp3);
    EXPECT_EQ(movie.GetStreamSound()->GetSampleCount(), 1152);
    EXPECT_EQ(movie.GetStreamSound()->GetPlaybackByte(), 0x0F);
    EXPECT_EQ(movie.GetStreamSound()->GetId(), -1);
    movie.SetImportFrameIndex(1);
    // An MP3 block opens with two 16-bit numbers: 0x0480 is 1152 samples, and 0xFFFE has to be
    // read as signed to give -2. The other three bytes are sound data.
    movie.ReadSoundStreamBlock(*SwfTestRawTag(kSoundStreamBlock, Bytes{0x80, 0x04, 0xFE, 0xFF, 9, 8, 7}));
    const flaSoundBuffer* block = movie.GetFrame(1)->GetStreamBlock();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->mp3SampleCount, 1152);
    EXPECT_EQ(block->mp3SeekSamples, -2);
    EXPECT_EQ(block->bytes, (Bytes{9, 8, 7}));
    // The movie has two frames, so the block has nowhere to go and the call simply has to return.
    movie.SetImportFrameIndex(5);  // no such frame
    movie.ReadSoundStreamBlock(*SwfTestRawTag(kSoundStreamBlock, Bytes{0, 0, 0, 0, 1}));
}

TEST(flaSound, TheStreamIsWrittenOnlyWithASampleCountAndBlocksOnlyWithBytes) {
    for (const std::uint16_t count : {std::uint16_t{0}, std::uint16_t{1837}}) {
        flaMovie movie;
        // The count acts as the switch: with 0 neither head nor blocks are written, even though
        // frame 0 holds bytes.
        movie.SetStreamSampleCount(count);
        movie.AddFrames(3);
        auto full = std::make_unique<flaSoundBuffer>();
        full->bytes = {1, 2, 3};
        movie.GetFrame(0)->SetStreamBlock(std::move(full));
        // Frame 1 has a block without bytes and frame 2 has none, so the one block tag expected is
        // frame 0's.
        movie.GetFrame(1)->SetStreamBlock(std::make_unique<flaSoundBuffer>());
        flaDump dump(320, nullptr);
        ASSERT_TRUE(movie.Write(dump));
        const Bytes& bytes = dump.GetBuffer();
        const SwfTestParsed parsed = SwfTestParse(bytes);
        const std::vector<int> codes = SwfTestCodes(parsed);
        if (count == 0) {
            EXPECT_EQ(std::count(codes.begin(), codes.end(), kSoundStreamHead2), 0);
            EXPECT_EQ(std::count(codes.begin(), codes.end(), kSoundStreamBlock), 0);
            continue;
        }
        ASSERT_EQ(codes.front(), kSoundStreamHead2);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), kSoundStreamBlock), 1);
        const std::size_t head = static_cast<std::size_t>(parsed.tags.front().body);
        // A four-byte body takes the short form, 45 << 6 | 4, so the header starts just 2 bytes
        // before it.
        EXPECT_EQ(bytes[head - 2], 0x44);  // 0x0B44
        EXPECT_EQ(bytes[head - 1], 0x0B);
        EXPECT_EQ(Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(head), bytes.begin() + static_cast<std::ptrdiff_t>(head) + 4),
                  (Bytes{0x00, 0x1B, 0x2D, 0x07}));  // ADPCM, 22 kHz, 16-bit, stereo; 1837
        const std::size_t block = static_cast<std::size_t>(parsed.tags[1].body);
        // The three-byte body would fit the short form too, but here the header starts 6 bytes
        // back: 19 << 6 | 63.
        EXPECT_EQ(bytes[block - 6], 0xFF);  // 0x04FF: always the long form
        EXPECT_EQ(bytes[block - 5], 0x04);
    }
}

}  // namespace flaSoundTest
