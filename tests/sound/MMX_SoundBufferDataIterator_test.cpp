/*
 * Checks the iterator that plays a stretch of a sound with its loops, volume and envelope applied.
 * Helpers build wave files in memory from known patterns, so the expected value of a sample
 * follows from its index. A test builds a reader from a sound and settings, sets the output format
 * and then reads blocks until Read returns false. The format has to be set before ReadAll16, which
 * sizes its buffer by the reader's channels.
 */
#include "sound/MMX_SoundBufferDataIterator.h"

#include "tests/sound/SoundFileFixtures.h"

#include "scene/MMX_SoundBuffer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kReaderTestWaveHeader = 44;  // MakeWaveFile's header

// A 16-bit wave file whose frames repeat the given samples (interleaved, left first).
UT_SharePtr<MMX_SoundData> PatternSound16(std::uint32_t frames, std::uint32_t rate, std::uint16_t channels,
                                          const std::vector<std::int16_t>& pattern) {
    std::vector<std::uint8_t> bytes = MakeWaveFile(frames, rate, channels, 16);
    // The bound keeps both bytes of a sample inside the file. The pattern must not be empty, as
    // the index is taken modulo its size, and for stereo its length must be even, or left and
    // right would change places at each repeat.
    for (std::size_t i = 0; kReaderTestWaveHeader + 2 * i + 1 < bytes.size(); ++i)
        std::memcpy(bytes.data() + kReaderTestWaveHeader + 2 * i, &pattern[i % pattern.size()], 2);
    UT_SharePtr<MMX_SoundData> sound(new MMX_SoundData());
    (void)sound->SetBytes(bytes, u"pattern.wav");
    return sound;
}

std::vector<std::int16_t> ReadAll16(MMX_SoundBufferDataIterator& reader, std::uint32_t block = 4096) {
    std::vector<std::int16_t> samples;
    std::vector<std::int16_t> buffer(static_cast<std::size_t>(block) * reader.GetChannels());
    // Read takes the frames wanted in count and replaces it with the frames delivered, so count is
    // set anew before the next call.
    std::uint32_t count = block;
    while (reader.Read(buffer.data(), count)) {
        samples.insert(samples.end(), buffer.begin(), buffer.begin() + count * reader.GetChannels());
        count = block;
    }
    EXPECT_EQ(count, 0u);
    return samples;
}

// A window of one second, from 0.5 s to 1.5 s, played three times: 132300 frames at 44100 Hz. The
// frame span 0 to 24 can cut that short, depending on the frame rate given to the reader.
MMX_SoundBufferSettings LoopedWindow() {
    MMX_SoundBufferSettings settings;
    settings.startTime = 0.5f;
    settings.stopTime = 1.5f;
    settings.loopCount = 3;
    settings.startFrame = 0;
    settings.stopFrame = 24;
    return settings;
}

// Two seconds at 44100 Hz whose samples all differ.
UT_SharePtr<MMX_SoundData> CountingSound() {
    std::vector<std::int16_t> pattern(88200);
    // Values climb by one from -15000 to 15010 and start over after 30011 samples, so a read that
    // is off by a few frames shows. The subtraction is unsigned and wraps for small i; narrowing
    // to 16 bits brings the negative number back.
    for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<std::int16_t>(i % 30011 - 15000);
    return PatternSound16(88200, 44100, 1, pattern);
}

TEST(MMX_SoundBufferDataIterator, AWindowRepeatsForItsLoopsWithinItsFrameSpan) {
    const UT_SharePtr<MMX_SoundData> sound = CountingSound();
    struct Case {
        std::int32_t framesPerSecond;
        std::uint32_t length;
    };
    // 24 frames last 2 s at 12 frames per second, which leaves 88200 of the 132300 samples, and 1
    // s at 24, which leaves 44100. A rate of -1 or 0 sets no such limit.
    for (const Case& c : {Case{-1, 132300}, Case{0, 132300}, Case{12, 88200}, Case{24, 44100}}) {
        SCOPED_TRACE(c.framesPerSecond);
        MMX_SoundBufferDataIterator reader(sound.Get(), LoopedWindow(), c.framesPerSecond);
        (void)reader.SetFormat(44100, 16, 1);
        EXPECT_EQ(reader.GetLength(), c.length);
        // 10000 does not divide the 44100 frames of a repetition, so some reads run across the
        // seam between two repetitions.
        const std::vector<std::int16_t> samples = ReadAll16(reader, 10000);
        ASSERT_EQ(samples.size(), c.length);
        for (std::size_t i = 0; i < samples.size(); ++i)
            ASSERT_EQ(samples[i], static_cast<std::int16_t>((22050 + i % 44100) % 30011 - 15000)) << i;
    }
}

TEST(MMX_SoundBufferDataIterator, SeekingLandsInTheRightRepetition) {
    const UT_SharePtr<MMX_SoundData> sound = CountingSound();
    MMX_SoundBufferDataIterator reader(sound.Get(), LoopedWindow(), -1);
    (void)reader.SetFormat(44100, 16, 1);
    // 50000 is 44100 + 5900: one whole repetition and 5900 frames of the next, hence loop index 1.
    // The inner position counts from the start of the sound, so the window's own start, 22050, is
    // added.
    reader.Seek(50000);
    EXPECT_EQ(reader.GetLoopIndex(), 1);
    EXPECT_EQ(reader.GetInnerPosition(), 22050u + 5900u);
    std::int16_t sample = 0;
    std::uint32_t count = 1;
    ASSERT_TRUE(reader.Read(&sample, count));
    EXPECT_EQ(sample, static_cast<std::int16_t>((22050 + 5900) % 30011 - 15000));
    EXPECT_EQ(ReadAll16(reader).size(), 132300u - 50001u);

    reader.Seek(132300);  // the end: nothing more
    count = 1;
    EXPECT_FALSE(reader.Read(&sample, count));
    reader.Seek(132299);
    // Only one frame is left, so a request for five still succeeds and count tells how many came.
    count = 5;
    ASSERT_TRUE(reader.Read(&sample, count));
    EXPECT_EQ(count, 1u);
}

TEST(MMX_SoundBufferDataIterator, AWindowOfNoLengthOrASoundOfNoKindGivesNothing) {
    const UT_SharePtr<MMX_SoundData> sound = CountingSound();
    MMX_SoundBufferSettings empty = LoopedWindow();
    // Equal times make a window of zero length. The reader can still be built and given a format,
    // but Read fails and sets count from 32 to 0.
    empty.stopTime = empty.startTime;
    MMX_SoundBufferDataIterator reader(sound.Get(), empty, 12);
    (void)reader.SetFormat(22050, 16, 2);
    EXPECT_EQ(reader.GetLength(), 0u);
    std::vector<std::int16_t> buffer(64);
    std::uint32_t count = 32;
    EXPECT_FALSE(reader.Read(buffer.data(), count));
    EXPECT_EQ(count, 0u);
    reader.Seek(0);
    EXPECT_FALSE(reader.Read(buffer.data(), count));

    UT_SharePtr<MMX_SoundData> text(new MMX_SoundData());
    (void)text->SetBytes(std::vector<std::uint8_t>(100, 1), u"notes.txt");
    // Without a sound format to read, or without a sound at all, the constructor throws, so no
    // reader exists that could be asked for samples.
    EXPECT_THROW((void)MMX_SoundBufferDataIterator(text.Get(), LoopedWindow(), 12), std::runtime_error);
    const MMX_SoundBuffer none(nullptr);
    EXPECT_THROW((void)MMX_SoundBufferDataIterator(none, 12), std::runtime_error);
}

TEST(MMX_SoundBufferDataIterator, TheEnvelopeRampsTheGainDownToSilence) {
    const UT_SharePtr<MMX_SoundData> sound = PatternSound16(44100, 22050, 1, {20000});
    MMX_SoundBufferSettings settings;
    settings.stopTime = 2.0f;
    // A point holds a time in seconds, the left gain and the right gain. The gain falls in a
    // straight line over the first second, so sample 11025 lies halfway: 20000 * 0.5 = 10000.
    // After the last point its gain of 0 stays in force.
    settings.envelope = {{0.0f, 1.0f, 1.0f}, {1.0f, 0.0f, 0.0f}};
    MMX_SoundBufferDataIterator reader(sound.Get(), settings, -1);
    (void)reader.SetFormat(22050, 16, 1);
    const std::vector<std::int16_t> samples = ReadAll16(reader, 3000);  // blocks that cut the ramp
    ASSERT_EQ(samples.size(), 44100u);
    EXPECT_EQ(samples[0], 20000);
    EXPECT_EQ(samples[11025], 10000);
    EXPECT_NEAR(samples[5000], 20000.0 * (1.0 - 5000.0 / 22050.0), 1.0);
    for (std::size_t i = 22050; i < samples.size(); ++i) ASSERT_EQ(samples[i], 0) << i;
}

TEST(MMX_SoundBufferDataIterator, VolumeAndGainsScaleEachChannelAndClampAtFullScale) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        float volume;
        std::vector<MMX_EnvelopePoint> envelope;
        std::vector<std::int16_t> in;
        std::vector<std::int16_t> out;
    };
    // Products are cut toward zero and held within 16 bits: 1001 * 0.5 = 500.5 gives 500, and
    // 20000 * 2 = 40000 gives 32767. A single envelope point sets the gains for the whole sound.
    const Case cases[] = {
        {"volume 2", 2.0f, {}, {20000, -20000, 1000, -1001}, {32767, -32768, 2000, -2002}},
        {"left and right gains", 1.0f, {{0.0f, 1.0f, 0.5f}}, {1000, 1001, -999, 3}, {1000, 500, -999, 1}},
        {"gains times volume", 0.5f, {{0.0f, 1.0f, 0.25f}}, {1000, 1000, 1000, 1000}, {500, 125, 500, 125}},
        {"unchanged", 1.0f, {}, {32767, -32768, 7, -7}, {32767, -32768, 7, -7}},
        // Values a damaged file may hold: gains that are no number are silent; a time that is
        // none lies before every frame.
        {"gains that are no number", 1.0f, {{0.0f, kNaN, kNaN}}, {1000, -1000, 7, -7}, {0, 0, 0, 0}},
        {"a time that is no number", 1.0f, {{kNaN, 0.5f, 0.5f}}, {1000, -1000}, {500, -500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const UT_SharePtr<MMX_SoundData> sound = PatternSound16(8000, 8000, 2, c.in);
        MMX_SoundBufferSettings settings;
        settings.stopTime = 1.0f;
        settings.volume = c.volume;
        settings.envelope = c.envelope;
        MMX_SoundBufferDataIterator reader(sound.Get(), settings, -1);
        (void)reader.SetFormat(8000, 16, 2);
        const std::vector<std::int16_t> samples = ReadAll16(reader);
        ASSERT_EQ(samples.size(), 16000u);
        for (std::size_t i = 0; i < samples.size(); ++i) ASSERT_EQ(samples[i], c.out[i % c.out.size()]) << i;
    }
}

TEST(MMX_SoundBufferDataIterator, EightBitSamplesAreScaledAroundTheirSilence) {
    std::vector<std::uint8_t> bytes = MakeWaveFile(8000, 8000, 1, 8);
    const std::uint8_t pattern[] = {200, 60, 128, 255};
    for (std::size_t i = kReaderTestWaveHeader; i < bytes.size(); ++i) bytes[i] = pattern[i % 4];
    UT_SharePtr<MMX_SoundData> sound(new MMX_SoundData());
    (void)sound->SetBytes(bytes, u"bytes.wav");
    // 8-bit samples are unsigned with silence at 128, so the distance from 128 is scaled: 200 at
    // volume 0.5 gives 128 + 72 / 2 = 164. At volume 3 it would be 344, which is held at 255, and
    // 60 would be -76, which becomes 0.
    for (const auto& [volume, expected] : {std::pair<float, std::array<std::uint8_t, 4>>{0.5f, {164, 94, 128, 191}},
                                           {3.0f, {255, 0, 128, 255}}}) {
        MMX_SoundBufferSettings settings;
        settings.stopTime = 1.0f;
        settings.volume = volume;
        MMX_SoundBufferDataIterator reader(sound.Get(), settings, -1);
        (void)reader.SetFormat(8000, 8, 1);
        std::vector<std::uint8_t> samples(8000);
        std::uint32_t count = 8000;
        ASSERT_TRUE(reader.Read(samples.data(), count));
        ASSERT_EQ(count, 8000u);
        for (std::size_t i = 0; i < samples.size(); ++i) ASSERT_EQ(samples[i], expected[i % 4]) << volume << " " << i;
    }
}

}  // namespace
