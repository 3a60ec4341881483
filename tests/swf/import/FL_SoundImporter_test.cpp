/*
 * Writes small SWF movies in memory, imports them into scene 1 and checks the sound elements,
 * clips and sound files that result. MovieBuilder collects tags in the order its methods are
 * called, and Finish puts the file header in front of them. A test passes those bytes to Import,
 * which reads and converts the movie, and then picks the sound elements out of the returned level
 * ids with SoundLevels. The movie and the project both run at kFps, so clip positions can be
 * compared with movie frame numbers directly.
 */
#include "swf/import/FL_SoundImporter.h"

#include "swf/import/FL_FlashImport.h"

#include "swf/FL_AdpcmCodec.h"
#include "swf/flaMovie.h"

#include "tests/commands/CommandTestSupport.h"

#include "sound/MMX_CreateSoundDataIterator.h"

#include "scene/AS_SoundBank.h"
#include "scene/AS_SoundLevel.h"
#include "scene/MMX_SoundBufferSettings.h"
#include "scene/MMX_SoundData.h"
#include "scene/MMX_SoundFormatInfo.h"

#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace fl_sound_importer_test {
using Bytes = std::vector<std::uint8_t>;

constexpr int kRate = 11025;
constexpr int kRateCode = 1;
constexpr int kFps = 12;
// Whole-number division: 11025 / 12 is 918.75 and becomes 918, so a sound of n movie frames ends
// slightly before frame n.
constexpr int kSamplesPerFrame = kRate / kFps;

// SWF numbers are little-endian: 0x1234 is stored as 34 12. Bits above the low sixteen are
// dropped.
void PutU16(Bytes& bytes, std::uint32_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutU32(Bytes& bytes, std::uint32_t value) {
    PutU16(bytes, value & 0xFFFF);
    PutU16(bytes, value >> 16);
}

// Uses the long tag header throughout: the code sits above the low six bits, and those six bits
// all set mean that a 32-bit length follows. ShowFrame, code 1 with no body, becomes 0x7F and a
// length of 0.
void PutTag(Bytes& bytes, int code, const Bytes& body) {
    PutU16(bytes, static_cast<std::uint32_t>(code << 6 | 0x3F));
    PutU32(bytes, static_cast<std::uint32_t>(body.size()));
    bytes.insert(bytes.end(), body.begin(), body.end());
}

// `pitch` is in radians per sample, so 0.05 is about 88 Hz at 11025 Hz. The peak of 9000 fits
// easily in 16 bits. Each call starts again at phase zero.
std::vector<std::int16_t> Tone(std::int32_t frames, double pitch) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames));
    for (std::int32_t i = 0; i < frames; ++i) samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(9000 * std::sin(pitch * i));
    return samples;
}

Bytes Adpcm(const std::vector<std::int16_t>& samples) {
    flaSoundBuffer block;
    const auto frames = static_cast<std::int32_t>(samples.size());
    FL_EncodeAdpcmBlock(frames, 1, samples.data(), frames, block);
    return block.bytes;
}

// A movie at 12 frames a second built tag by tag: a frame lists its tags; ShowFrame ends it.
class MovieBuilder {
public:
    // Mono 16-bit 11025 Hz stream sound of the format.
    void StreamHead(int format) {
        // Both bytes carry the same low bits, 1 << 2 for the rate and 1 << 1 for 16-bit samples,
        // with the lowest bit clear for mono. Only the second byte names the format, in its top
        // four bits.
        Bytes head{static_cast<std::uint8_t>(kRateCode << 2 | 1 << 1),
                   static_cast<std::uint8_t>(format << 4 | kRateCode << 2 | 1 << 1)};
        PutU16(head, kSamplesPerFrame);
        PutU16(head, 0);
        PutTag(m_tags, 45, head);
    }
    // Holds exactly one movie frame of sound, so call it at most once before each ShowFrame, and
    // after StreamHead. A frame without a call is a gap in the stream.
    void StreamBlock(double pitch) { PutTag(m_tags, 19, Adpcm(Tone(kSamplesPerFrame, pitch))); }
    // A mono 16-bit 11025 Hz event sound of the format lasting `frames` movie frames.
    void DefineSound(int id, int format, int frames) {
        Bytes body;
        PutU16(body, static_cast<std::uint32_t>(id));
        body.push_back(static_cast<std::uint8_t>(format << 4 | kRateCode << 2 | 1 << 1));
        const std::int32_t count = frames * kSamplesPerFrame;
        PutU32(body, static_cast<std::uint32_t>(count));
        // The bytes are ADPCM whatever `format` says, so another format suits only a test that
        // expects the sound to be skipped.
        const Bytes data = Adpcm(Tone(count, 0.05));
        body.insert(body.end(), data.begin(), data.end());
        PutTag(m_tags, 14, body);
    }
    // A mono 8-bit 11025 Hz uncompressed event sound of the bytes (unsigned samples).
    void DefineRawSound(int id, const Bytes& samples, std::uint32_t declared) {
        Bytes body;
        PutU16(body, static_cast<std::uint32_t>(id));
        // The 16-bit flag is left clear here, which makes the samples 8-bit.
        body.push_back(static_cast<std::uint8_t>(flaSound::kUncompressed << 4 | kRateCode << 2));
        // The sample count is written as given and not taken from `samples`, so a test can make
        // the header disagree with the data.
        PutU32(body, declared);
        body.insert(body.end(), samples.begin(), samples.end());
        PutTag(m_tags, 14, body);
    }
    // A negative argument leaves its field out, whereas 0 is written as a real value. The flag
    // byte says which fields follow, and they come in the order in, out, loops, not in the order
    // of the parameters. The points count samples at 44100 Hz whatever the sound's own rate; being
    // 64-bit, they can hold any 32-bit position as well as -1.
    void StartSound(int id, int loops = -1, std::int64_t in = -1, std::int64_t out = -1) {
        Bytes body;
        PutU16(body, static_cast<std::uint32_t>(id));
        body.push_back(static_cast<std::uint8_t>((loops >= 0 ? 4 : 0) | (out >= 0 ? 2 : 0) | (in >= 0 ? 1 : 0)));
        if (in >= 0) PutU32(body, static_cast<std::uint32_t>(in));
        if (out >= 0) PutU32(body, static_cast<std::uint32_t>(out));
        if (loops >= 0) PutU16(body, static_cast<std::uint32_t>(loops));
        PutTag(m_tags, 15, body);
    }
    void ShowFrame() {
        PutTag(m_tags, 1, {});
        // Finish writes this count into the header, so it has to match the number of ShowFrame
        // tags.
        ++m_frames;
    }

    // Leaves the collected tags untouched; the closing tag with code 0 goes only into the local
    // copy.
    Bytes Finish() const {
        Bytes body{0x78, 0x00, 0x03, 0x20, 0x00, 0x00, 0x09, 0x60, 0x00};  // 320 x 240 pixels
        // The frame rate is 8.8 fixed point, so 12 is written as 0x0C00.
        PutU16(body, kFps << 8);
        PutU16(body, static_cast<std::uint32_t>(m_frames));
        body.insert(body.end(), m_tags.begin(), m_tags.end());
        PutTag(body, 0, {});
        Bytes movie{'F', 'W', 'S', 6};
        // The length covers the whole file, including the eight bytes in front of the body: the
        // three-letter signature, the version and this length itself.
        PutU32(movie, static_cast<std::uint32_t>(body.size() + 8));
        movie.insert(movie.end(), body.begin(), body.end());
        return movie;
    }

private:
    Bytes m_tags;
    int m_frames = 0;
};

class FL_SoundImporterTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        MMX_InstallSoundDecoding();  // the sounds learn their format, as at start-up
        project->SetFrameRateAndCameraSize(kFps, 640, 480);
    }
    void TearDown() override { MMX_UninstallSoundDecoding(); }

    // Each call uses a new importer on the same scene, so a second import adds to what the first
    // one left. A movie that cannot be read gives an empty list, which the callers notice when
    // they check the number of sound elements.
    std::vector<std::int32_t> Import(const Bytes& bytes, const char16_t* name = u"tune") {
        FL_FlashImport import(name, Scene(1), nullptr);
        std::unique_ptr<flaMovie> movie = import.ReadMovie(PL_FileSpec(), bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        if (movie == nullptr) return {};
        return import.Convert(*movie).levelIds;
    }

    // Keeps the order of the ids, which the tests rely on when they tell levels[0] from levels[1].
    // The pointers come from the scene and are not owned here.
    std::vector<AS_SoundLevel*> SoundLevels(const std::vector<std::int32_t>& ids) const {
        std::vector<AS_SoundLevel*> levels;
        for (const std::int32_t id : ids)
            if (auto* level = dynamic_cast<AS_SoundLevel*>(Scene(1).GetLevel(id))) levels.push_back(level);
        return levels;
    }

    // Builds the expected name from the localized format string, so the tests do not depend on its
    // wording or language.
    static UT_String FileName(const char16_t* name, int number, const char16_t* extension) {
        UT_String text = UT_FormatWString(UT_GetLocalizedString("IDS_FL_MOVIE_FORMAT", "FL_Strings"), UT_String(name), number);
        text += extension;
        return text;
    }
};

TEST_F(FL_SoundImporterTest, AStreamOverAHundredFramesIsOneElementWithOneAiffFile) {
    MovieBuilder movie;
    movie.StreamHead(flaSound::kAdpcm);
    for (int i = 0; i < 100; ++i) {
        movie.StreamBlock(0.03);
        movie.ShowFrame();
    }
    const std::vector<AS_SoundLevel*> levels = SoundLevels(Import(movie.Finish()));
    ASSERT_EQ(levels.size(), 1u);
    ASSERT_EQ(levels[0]->GetClips().size(), 1u);
    EXPECT_EQ(levels[0]->GetSoundDataAt(0)->GetName(), FileName(u"tune", 1, u".aiff"));
    EXPECT_EQ(levels[0]->GetClips()[0].GetStartFrame(), 0);
    // 100 blocks of 918 samples last 8.33 seconds, or 99.9 frames, so the stop may be rounded to
    // either side.
    EXPECT_NEAR(levels[0]->GetClips()[0].GetStopFrame(), 100, 1);
}

TEST_F(FL_SoundImporterTest, AGapInTheStreamMakesASecondFileOnTheSameElement) {
    MovieBuilder movie;
    movie.StreamHead(flaSound::kAdpcm);
    for (int i = 0; i < 100; ++i) {
        // Frames 50 to 59 carry no block. The second run has another pitch, so its samples differ
        // from the first run's.
        if (i < 50 || i >= 60) movie.StreamBlock(i < 50 ? 0.03 : 0.07);
        movie.ShowFrame();
    }
    const std::vector<AS_SoundLevel*> levels = SoundLevels(Import(movie.Finish()));
    ASSERT_EQ(levels.size(), 1u);
    ASSERT_EQ(levels[0]->GetClips().size(), 2u);
    EXPECT_EQ(levels[0]->GetClips()[1].GetStartFrame(), 60);
    EXPECT_EQ(levels[0]->GetSoundDataAt(0)->GetName(), FileName(u"tune", 1, u".aiff"));
    EXPECT_EQ(levels[0]->GetSoundDataAt(60)->GetName(), FileName(u"tune", 2, u".aiff"));
}

TEST_F(FL_SoundImporterTest, AnEventSoundStartedWhileStillPlayingTakesASecondElementButOneFile) {
    MovieBuilder movie;
    movie.DefineSound(7, flaSound::kAdpcm, 50);
    for (int i = 0; i < 40; ++i) {
        // The sound lasts about 50 frames, so the start at frame 30 overlaps the one at frame 0.
        // Both clips have to share one sound data object.
        if (i == 0 || i == 30) movie.StartSound(7);
        movie.ShowFrame();
    }
    const std::vector<AS_SoundLevel*> levels = SoundLevels(Import(movie.Finish()));
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0]->GetClipStartAt(0), 0);
    EXPECT_EQ(levels[1]->GetClipStartAt(30), 30);
    EXPECT_EQ(levels[0]->GetSoundDataAt(0).Get(), levels[1]->GetSoundDataAt(30).Get());
}

TEST_F(FL_SoundImporterTest, LoopsAndPointsOfAStartCutTheClip) {
    MovieBuilder movie;
    movie.DefineSound(3, flaSound::kAdpcm, 50);
    movie.ShowFrame();
    // The first ShowFrame has already ended frame 0, so this start belongs to frame 1. The out
    // point of 44100 is one second in, although the sound itself is stored at 11025 Hz.
    movie.StartSound(3, 3, 0, 44100);
    movie.ShowFrame();
    const std::vector<AS_SoundLevel*> levels = SoundLevels(Import(movie.Finish()));
    ASSERT_EQ(levels.size(), 1u);
    MMX_SoundBufferSettings settings;
    levels[0]->GetClipParamsAt(1, settings);
    EXPECT_EQ(settings.loopCount, 3);
    EXPECT_FLOAT_EQ(settings.startTime, 0.0f);
    EXPECT_FLOAT_EQ(settings.stopTime, 1.0f);
    // One second is 12 frames; three loops of it make 36, counted from the start at frame 1.
    EXPECT_EQ(settings.stopFrame, 1 + 36);
}

TEST_F(FL_SoundImporterTest, ANellymoserSoundIsSkippedAndNamedInTheWarningWhileTheOthersArePlaced) {
    MovieBuilder movie;
    movie.DefineSound(1, 6, 10);
    movie.DefineSound(2, flaSound::kAdpcm, 10);
    movie.StartSound(1);
    movie.StartSound(2);
    movie.ShowFrame();
    const std::vector<AS_SoundLevel*> levels = SoundLevels(Import(movie.Finish()));
    ASSERT_EQ(levels.size(), 1u);
    // The skipped sound still used up its number.
    EXPECT_EQ(levels[0]->GetSoundDataAt(0)->GetName(), FileName(u"tune", 2, u".aiff"));
    // The skipped sound gives a single message, which has to contain both the general text and the
    // name of the format.
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find(UT_GetLocalizedString("IDS_FL_SOUNDS_SKIPPED", "FL_Strings")), UT_String::npos);
    EXPECT_NE(messages.texts[0].find(u"Nellymoser"), UT_String::npos);
}

TEST_F(FL_SoundImporterTest, ImportingTwiceReusesTheAiffFiles) {
    MovieBuilder movie;
    movie.DefineSound(1, flaSound::kAdpcm, 10);
    movie.StartSound(1);
    movie.ShowFrame();
    const Bytes bytes = movie.Finish();
    const std::vector<AS_SoundLevel*> first = SoundLevels(Import(bytes));
    const std::vector<AS_SoundLevel*> second = SoundLevels(Import(bytes));
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    // Comparing the pointers shows that the second import reused the sound object itself, not an
    // equal copy; the bank's count of one confirms that nothing was added.
    EXPECT_EQ(first[0]->GetSoundDataAt(0).Get(), second[0]->GetSoundDataAt(0).Get());
    EXPECT_EQ(project->GetSoundBank()->GetSoundCount(), 1u);
}

TEST_F(FL_SoundImporterTest, AnUncompressedEightBitSoundBecomesASixteenBitAiffOfWhatItHolds) {
    Bytes samples(11025, 128);
    // Unsigned 8-bit samples have their silence at 128, and a swing of 100 stays between 28 and
    // 228, within a byte.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint8_t>(128 + 100 * std::sin(0.05 * i));
    MovieBuilder movie;
    movie.DefineRawSound(5, samples, 4000000);  // declares far more than it holds
    movie.StartSound(5);
    movie.ShowFrame();
    const std::vector<AS_SoundLevel*> levels = SoundLevels(Import(movie.Finish()));
    ASSERT_EQ(levels.size(), 1u);
    const UT_SharePtr<MMX_SoundData> data = levels[0]->GetSoundDataAt(0);
    ASSERT_NE(data.Get(), nullptr);
    EXPECT_EQ(data->GetExtension(), u"aiff");
    MMX_SoundFormatInfo info;
    ASSERT_TRUE(data->GetFormatInfo(info));
    // The length follows the 11025 bytes present, one second at this rate, not the four million
    // samples declared, which would last about six minutes.
    EXPECT_EQ(info.length, 11025u);
    EXPECT_NEAR(info.duration, 1.0, 0.01);
}

}  // namespace fl_sound_importer_test
