/*
 * Checks reading a sound's samples from a raw scratch file, through the iterator that
 * MMX_CreateSoundDataIterator picks or through one built directly. A helper writes a tone to a
 * temporary folder and points a sound without bytes at it, so the samples can only come from that
 * file. The tests read it in its own format, converted to another format, and with the file
 * missing. The folder has to outlive the reads, so it is declared first.
 */
#include "sound/MMX_CreateSoundDataIterator.h"
#include "sound/MMX_ScratchSoundDataIterator.h"

#include "tests/sound/SoundFileFixtures.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestPaths.h"

#include "platform/QT_Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// A sound whose scratch file holds frames frames of a 441 Hz tone, 22050 Hz stereo, the
// right channel at half the left's level.
UT_SharePtr<MMX_SoundData> soundWithScratch(const TestFolder& folder, std::uint32_t frames) {
    std::string raw;
    for (std::uint32_t i = 0; i < frames; ++i) {
        const auto left = static_cast<std::int16_t>(10000 * std::sin(2 * std::numbers::pi * 441 * i / 22050.0));
        const auto right = static_cast<std::int16_t>(left / 2);
        for (const std::int16_t sample : {left, right}) {
            // Samples go out low byte first, left before right and without a header: four bytes a
            // frame.
            raw.push_back(static_cast<char>(sample & 0xFF));
            raw.push_back(static_cast<char>((sample >> 8) & 0xFF));
        }
    }
    UT_SharePtr<MMX_SoundData> sound(new MMX_SoundData());
    (void)sound->SetBytes({}, u"scratch.wav");
    sound->SetScratchPath(PL_FileSpec(W(folder.WriteFile("scratch.raw", raw))));
    return sound;
}

TEST(MMX_ScratchSoundDataIteratorTest, RawFramesAreReadAsTheyStand) {
    const TestFolder folder;
    const UT_SharePtr<MMX_SoundData> sound = soundWithScratch(folder, 22050);
    const std::unique_ptr<MMX_SoundDataIterator> source = MMX_CreateSoundDataIterator(sound.Get());
    ASSERT_NE(dynamic_cast<MMX_ScratchSoundDataIterator*>(source.get()), nullptr);
    EXPECT_EQ(source->GetSourceLength(), 22050u);
    EXPECT_EQ(source->GetLength(), 22050u);
    EXPECT_EQ(source->GetRate(), 22050u);
    EXPECT_EQ(source->GetChannels(), 2u);
    const std::vector<std::int16_t> samples = ReadWholeSource(*source, 22050, 2);
    ASSERT_EQ(samples.size(), 2u * 22050u);
    EXPECT_EQ(samples[2 * 25], static_cast<std::int16_t>(10000 * std::sin(2 * std::numbers::pi * 441 * 25 / 22050.0)));
    // Seek counts frames, not samples: frame 100 stands at the interleaved samples 200 and 201.
    source->Seek(100);
    std::vector<std::int16_t> frame(2);
    std::uint32_t count = 1;
    ASSERT_TRUE(source->Read(frame.data(), count));
    EXPECT_EQ(frame[0], samples[200]);
    EXPECT_EQ(frame[1], samples[201]);
    source->Seek(22050);
    count = 1;
    EXPECT_FALSE(source->Read(frame.data(), count));
}

TEST(MMX_ScratchSoundDataIteratorTest, TheRequestedFormatIsDelivered) {
    const TestFolder folder;
    const UT_SharePtr<MMX_SoundData> sound = soundWithScratch(folder, 22050);
    MMX_ScratchSoundDataIterator source(*sound);
    // One second stays one second: 22050 source frames become 8000 at the new rate.
    const std::vector<std::int16_t> samples = ReadWholeSource(source, 8000, 1);
    EXPECT_EQ(source.GetRate(), 8000u);
    EXPECT_EQ(source.GetChannels(), 1u);
    EXPECT_EQ(source.GetLength(), 8000u);
    ASSERT_EQ(samples.size(), 8000u);
    // The mean of both channels, 441 Hz at 8000 Hz: 0.75 of the left's peak.
    const std::int16_t peak = *std::ranges::max_element(samples);
    // At 8000 Hz a period of the tone spans about 18 samples, so the highest sample can miss the
    // crest a little; hence the tolerance.
    EXPECT_NEAR(peak, 7500, 300);
}

TEST(MMX_ScratchSoundDataIteratorTest, AMissingScratchFileFallsBackToTheBytes) {
    const TestFolder folder;
    UT_SharePtr<MMX_SoundData> sound(new MMX_SoundData());
    (void)sound->SetBytes(MakeWaveFile(1000, 8000, 1, 16), u"voice.wav");
    sound->SetScratchPath(PL_FileSpec(W(folder.Path() / "missing.raw")));
    // Built directly, the iterator throws when its file is absent; the factory below gives a
    // source over the wave bytes instead.
    EXPECT_THROW(MMX_ScratchSoundDataIterator{*sound}, QT_Exception);
    const std::unique_ptr<MMX_SoundDataIterator> source = MMX_CreateSoundDataIterator(sound.Get());
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetSourceRate(), 8000u);
    EXPECT_EQ(source->GetSourceLength(), 1000u);
}

}  // namespace
