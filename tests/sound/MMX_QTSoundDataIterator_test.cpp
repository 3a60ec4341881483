/*
 * Checks the source that turns a sound's bytes into samples of a requested rate, width and channel
 * count. A caller sets the format, then reads blocks until a read answers false; the count passed
 * to a read is both the frames wanted and the frames delivered. Positions and lengths are in
 * frames of the output format, while the source length and rate describe the sound itself. Fixture
 * files cover the different kinds of sound, and generated wave files give cases with exact
 * numbers.
 */
#include "sound/MMX_CreateSoundDataIterator.h"
#include "sound/MMX_QTSoundDataIterator.h"

#include "tests/sound/SoundFileFixtures.h"
#include "tests/support/TestPaths.h"

#include "scene/MMX_SoundFormatReader.h"

#include "platform/QT_Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

struct OutputFormat {
    std::uint32_t rate;
    std::int32_t bits;
    std::uint32_t channels;
};

// Reads the whole source at the format in blocks of an odd size; the frames read.
std::uint64_t countFrames(MMX_SoundDataIterator& source, const OutputFormat& format) {
    EXPECT_EQ(source.SetFormat(format.rate, format.bits, format.channels), 0);
    // Room for 32 bytes a frame, while the widest format tested, 16-bit stereo, needs 4.
    std::vector<std::uint8_t> block(1237 * 4 * 8);
    std::uint64_t total = 0;
    std::uint32_t count = 1237;
    // Each read overwrites count with the frames delivered, so it is set back to the full block
    // before the next one.
    while (source.Read(block.data(), count)) {
        EXPECT_GT(count, 0u);
        EXPECT_LE(count, 1237u);
        total += count;
        count = 1237;
    }
    return total;
}

// Mean absolute difference of the samples of a and b from a's start against b from offset.
double meanDifference(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b, std::ptrdiff_t offset,
                      std::size_t count) {
    double sum = 0.0;
    // Both samples are widened to int before the subtraction, so even -32768 against 32767 does
    // not overflow. The count is in samples, not frames, and the caller must keep offset + count
    // inside b.
    for (std::size_t i = 0; i < count; ++i) sum += std::abs(a[i] - b[static_cast<std::size_t>(offset) + i]);
    return sum / static_cast<double>(count);
}

TEST(MMX_QTSoundDataIteratorTest, EveryKindGivesExactlyTheRequestedFormatAndItsLength) {
    ASSERT_SOUND_FILES();
    // All three formats run in turn on one source, so setting a format must also go back to the
    // start, or the later counts would come out short.
    const OutputFormat formats[] = {{22050, 16, 2}, {8000, 16, 1}, {44100, 8, 1}};
    for (const std::string& name : SoundFileFixtures::SoundNames()) {
        SCOPED_TRACE(name);
        const UT_SharePtr<MMX_SoundData> sound = SoundOfFile(SoundFileFixtures::Get().Path(name));
        const std::unique_ptr<MMX_SoundDataIterator> source = MMX_CreateSoundDataIterator(sound.Get());
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->GetName(), sound->GetName());
        // Every file holds 1.5 s of sound: the encoders' delay and padding are not counted.
        EXPECT_EQ(source->GetSourceLength(), source->GetSourceRate() * 3 / 2);
        for (const OutputFormat& format : formats) {
            SCOPED_TRACE(format.rate);
            const std::uint64_t frames = countFrames(*source, format);
            EXPECT_EQ(frames, source->GetLength());
            EXPECT_EQ(source->GetRate(), format.rate);
            EXPECT_EQ(source->GetBits(), format.bits);
            EXPECT_EQ(source->GetChannels(), format.channels);
            // The ratio is applied in floating point and the result truncated: 66150 frames at
            // 44100 Hz read at 22050 Hz give 0.5 x 66150 = 33075.
            EXPECT_EQ(source->GetLength(), static_cast<std::uint32_t>(static_cast<double>(format.rate) /
                                                                       source->GetSourceRate() * source->GetSourceLength()));
        }
    }
}

TEST(MMX_QTSoundDataIteratorTest, ASeekLandsWhereTheFullDecodeHasTheFrame) {
    ASSERT_SOUND_FILES();
    constexpr std::size_t kCompared = 2000;
    for (const std::string& name : SoundFileFixtures::SoundNames()) {
        SCOPED_TRACE(name);
        const std::filesystem::path path = SoundFileFixtures::Get().Path(name);
        const UT_SharePtr<MMX_SoundData> sound = SoundOfFile(path);
        const std::unique_ptr<MMX_SoundDataIterator> source = MMX_CreateSoundDataIterator(sound.Get());
        ASSERT_NE(source, nullptr);
        const std::uint32_t rate = source->GetSourceRate();
        const std::uint32_t channels = source->GetSourceChannels();
        // The reference is decoded at the source's own rate and channels, so no resampling can
        // move a frame between the two.
        const std::vector<std::int16_t> full = DecodeWithFfmpegProgram(path, rate, channels);
        (void)source->SetFormat(rate, 16, channels);
        // At 44100 Hz these are frames 14700, 44093 and 0. The last one seeks backwards after the
        // later positions have been read.
        for (const std::uint32_t target : {rate / 3, rate - 7, 0u}) {
            SCOPED_TRACE(target);
            source->Seek(target);
            std::vector<std::int16_t> read(kCompared * channels);
            std::uint32_t count = kCompared;
            ASSERT_TRUE(source->Read(read.data(), count));
            ASSERT_EQ(count, kCompared);
            double best = std::numeric_limits<double>::max();
            std::ptrdiff_t bestOffset = 0;
            // The block read after the seek is slid over the reference by up to three frames each
            // way, and the best match tells where the seek landed.
            for (std::ptrdiff_t offset = -3; offset <= 3; ++offset) {
                // Samples are interleaved, so a frame position is multiplied by the channels to
                // index the reference.
                const std::ptrdiff_t start = (static_cast<std::ptrdiff_t>(target) + offset) * channels;
                // For target 0 the negative offsets would start before the reference does.
                if (start < 0) continue;
                const double difference = meanDifference(read, full, start, kCompared * channels);
                if (difference < best) {
                    best = difference;
                    bestOffset = offset;
                }
            }
            // The search goes one frame further than is accepted, so a landing three frames off is
            // seen as such and fails.
            EXPECT_LE(std::abs(bestOffset), 2);
            EXPECT_LT(best, 40.0);  // decoders settle after a few packets: nearly equal samples
        }
    }
}

TEST(MMX_QTSoundDataIteratorTest, LengthsAreScaledAndTruncated) {
    // Halving the rate turns 88200 frames into 44100, and 44101 into 22050.5, which is cut to
    // 22050.
    for (const auto& [frames, expected] : {std::pair<std::uint32_t, std::uint32_t>{88200, 44100}, {44101, 22050}}) {
        UT_SharePtr<MMX_SoundData> sound(new MMX_SoundData());
        (void)sound->SetBytes(MakeWaveFile(frames, 44100, 1, 16), u"tone.wav");
        MMX_QTSoundDataIterator source(*sound);
        EXPECT_EQ(source.GetSourceLength(), frames);
        (void)source.SetFormat(22050, 16, 2);
        EXPECT_EQ(source.GetLength(), expected);
        // The seconds come from the truncated output length: the second case gives exactly 1.0,
        // not 44101 / 44100.
        EXPECT_FLOAT_EQ(source.GetLengthSeconds(), static_cast<float>(expected) / 22050.0f);
    }
}

TEST(MMX_QTSoundDataIteratorTest, ReadsOfNothingAndPastTheEnd) {
    UT_SharePtr<MMX_SoundData> sound(new MMX_SoundData());
    (void)sound->SetBytes(MakeWaveFile(4410, 44100, 2, 16), u"short.wav");
    MMX_QTSoundDataIterator source(*sound);
    std::vector<std::int16_t> block(2 * 1000);
    std::uint32_t count = 0;
    // Asking for zero frames succeeds and leaves the position alone, so false is kept for having
    // nothing to deliver.
    EXPECT_TRUE(source.Read(block.data(), count));
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(source.GetPosition(), 0u);
    // The sound has 4410 frames. Seeking beyond them is accepted, and it is the next read that
    // answers false with a zero count.
    source.Seek(5000);
    count = 1000;
    EXPECT_FALSE(source.Read(block.data(), count));
    EXPECT_EQ(count, 0u);
    // No format was set, so positions count at the sound's own rate: 0.05 x 44100 = 2205. Seeking
    // back also revives a source that had reached its end, with 2205 frames left for the read of
    // 1000.
    source.SeekSeconds(0.05);
    EXPECT_EQ(source.GetPosition(), 2205u);
    count = 1000;
    EXPECT_TRUE(source.Read(block.data(), count));
    EXPECT_EQ(count, 1000u);
}

TEST(MMX_QTSoundDataIteratorTest, TheSameFormatKeepsTheConverterAndRewinds) {
    UT_SharePtr<MMX_SoundData> sound(new MMX_SoundData());
    (void)sound->SetBytes(MakeWaveFile(8000, 44100, 2, 16), u"steps.wav");
    MMX_QTSoundDataIterator source(*sound);
    (void)source.SetFormat(22050, 16, 1);
    std::vector<std::int16_t> first(500);
    std::uint32_t count = 500;
    ASSERT_TRUE(source.Read(first.data(), count));
    // Going from 44100 to 22050 Hz needs a converter, and it exists once a block has been read.
    EXPECT_TRUE(source.HasConverter());
    (void)source.SetFormat(22050, 16, 1);
    EXPECT_TRUE(source.HasConverter());
    // Setting the same format again keeps the converter but starts over, so a caller can use it to
    // rewind.
    EXPECT_EQ(source.GetPosition(), 0u);
    std::vector<std::int16_t> again(500);
    count = 500;
    ASSERT_TRUE(source.Read(again.data(), count));
    // A kept converter must not carry samples over from the earlier reading, or the first frames
    // would differ.
    EXPECT_EQ(again, first);
    (void)source.SetFormat(8000, 16, 1);
    // Another rate drops the converter. None has taken its place yet, as nothing has been read at
    // 8000 Hz.
    EXPECT_FALSE(source.HasConverter());
}

// Going back to the start after reading to the end (by seeking to the first packet where that
// gives the same packets, else by opening the bytes again) gives the very samples of the first
// reading, for every kind.
TEST(MMX_QTSoundDataIteratorTest, ReadingAgainFromTheStartGivesTheSameSamples) {
    ASSERT_SOUND_FILES();
    for (const std::string& name : SoundFileFixtures::SoundNames()) {
        SCOPED_TRACE(name);
        const UT_SharePtr<MMX_SoundData> sound = SoundOfFile(SoundFileFixtures::Get().Path(name));
        const std::unique_ptr<MMX_SoundDataIterator> source = MMX_CreateSoundDataIterator(sound.Get());
        ASSERT_NE(source, nullptr);
        const std::vector<std::int16_t> first = ReadWholeSource(*source, 22050, 2);
        ASSERT_FALSE(first.empty());
        // The source now stands at its end, so this second reading works only if it goes back to
        // the start.
        EXPECT_EQ(ReadWholeSource(*source, 22050, 2), first);
        // Seeking keeps the 22050 Hz stereo format, so the block can be compared with the first
        // 1000 frames of the full reading.
        source->Seek(0);
        std::vector<std::int16_t> block(1000 * 2);
        std::uint32_t count = 1000;
        ASSERT_TRUE(source->Read(block.data(), count));
        ASSERT_EQ(count, 1000u);
        EXPECT_TRUE(std::equal(block.begin(), block.end(), first.begin()));
    }
    // A wave file read in its own format gives its bytes exactly, the first time and again.
    UT_SharePtr<MMX_SoundData> sound(new MMX_SoundData());
    const std::vector<std::uint8_t> bytes = MakeWaveFile(30000, 22050, 2, 16);
    (void)sound->SetBytes(bytes, u"long.wav");
    MMX_QTSoundDataIterator source(*sound);
    std::vector<std::int16_t> data(30000 * 2);
    // The samples follow the 44-byte wave header: 30000 frames x 2 channels x 2 bytes are 120000
    // bytes.
    std::memcpy(data.data(), bytes.data() + 44, data.size() * 2);
    EXPECT_EQ(ReadWholeSource(source, 22050, 2), data);
    EXPECT_EQ(ReadWholeSource(source, 22050, 2), data);
}

TEST(MMX_QTSoundDataIteratorTest, SoundsWithoutBytesOrSoundStreamThrowTheirCodes) {
    ASSERT_SOUND_FILES();
    struct Case {
        UT_SharePtr<MMX_SoundData> sound;
        std::int32_t code;
    };
    UT_SharePtr<MMX_SoundData> linked(new MMX_SoundData());
    // This sound has a name and a file spec, which here is a folder, but no bytes of its own.
    linked->Link(u"gone.wav", PL_FileSpec(W(SoundFileFixtures::Get().Folder())));
    UT_SharePtr<MMX_SoundData> empty(new MMX_SoundData());
    (void)empty->SetBytes({}, u"empty.mp3");
    // The extension alone does not make the bytes decodable. As bytes are present, this case gives
    // the code of a file without a sound stream, not that of a sound without bytes.
    UT_SharePtr<MMX_SoundData> text(new MMX_SoundData());
    (void)text->SetBytes(std::vector<std::uint8_t>(300, 'x'), u"text.m4a");
    const Case cases[] = {{linked, -43},
                          {empty, -43},
                          {SoundOfFile(SoundFileFixtures::Get().Path("v.mov")), 0x6E696C70},
                          {text, 0x6E696C70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(UT_CStringFromWString(c.sound->GetName()));
        try {
            (void)MMX_CreateSoundDataIterator(c.sound.Get());
            // Reached only when creation returns normally, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << "no exception";
        } catch (const QT_Exception& exception) {
            EXPECT_EQ(exception.GetCode(), c.code);
        }
    }
}

TEST(MMX_QTSoundDataIteratorTest, CompressedSoundsLearnTheirFormatOnceDecodingIsInstalled) {
    ASSERT_SOUND_FILES();
    for (const char* name : {"m.mp3", "m.m4a"}) {
        SCOPED_TRACE(name);
        const UT_SharePtr<MMX_SoundData> before = SoundOfFile(SoundFileFixtures::Get().Path(name));
        // With an empty reader in place a compressed sound cannot learn its format. The old reader
        // is kept so that it can be put back.
        const MMX_SoundFormatReader previous = MMX_SetSoundFormatReader({});
        EXPECT_FALSE(before->EnsureFormatInfo());
        MMX_InstallSoundDecoding();
        // A new sound object is loaded, so the result does not depend on the failed attempt made
        // on the first one.
        const UT_SharePtr<MMX_SoundData> sound = SoundOfFile(SoundFileFixtures::Get().Path(name));
        ASSERT_TRUE(sound->EnsureFormatInfo());
        (void)MMX_SetSoundFormatReader(previous);
        MMX_SoundFormatInfo info;
        // The previous reader is already back by now, so these values come from what the sound
        // itself has stored.
        ASSERT_TRUE(sound->GetFormatInfo(info));
        EXPECT_EQ(info.sampleRate, 44100);
        EXPECT_EQ(info.channels, 2);
        EXPECT_EQ(info.bitsPerSample, 16);
        // 1.5 s x 44100 Hz = 66150 frames.
        EXPECT_EQ(info.length, 66150u);
        EXPECT_FLOAT_EQ(info.duration, 1.5f);
    }
}

}  // namespace
