// Sounds of a Flash export: the sample rate each sound file is written at, MP3 files taken over
// frame for frame (or coded anew when the format cannot carry them), one character per sound
// file, the start and stop records of event sounds, and the stream mixed from streamed levels.
#include "swf/export/FL_SoundExporter.h"

#include "tests/swf/FlashExportTestSupport.h"

#include "swf/FL_AdpcmCodec.h"
#include "swf/flaSoundStart.h"

#include "tests/sound/SoundFileFixtures.h"
#include "tests/support/ExternalPrograms.h"

#include "sound/MMX_CreateSoundDataIterator.h"

#include "scene/AS_SoundClip.h"
#include "scene/MMX_SoundBufferSettings.h"

#include <cmath>
#include <cstdlib>

namespace FL_SoundExporterTest {

using namespace FlashExportTestSupport;

// Makes a 16-bit wave file in memory with rate * seconds sample frames, cut to a whole number. It
// checks with EXPECT because the ASSERT macros return without a value and so cannot be used in a
// function that returns one.
UT_SharePtr<MMX_SoundData> Wave(std::uint32_t rate, double seconds, std::uint16_t channels = 1,
                                const UT_String& name = u"tone.wav") {
    UT_SharePtr<MMX_SoundData> sound(new MMX_SoundData());
    EXPECT_TRUE(sound->SetBytes(MakeWaveFile(static_cast<std::uint32_t>(rate * seconds), rate, channels, 16, 3), name));
    return sound;
}

// Sound decoding is installed for the length of one test and removed again afterwards. As a base
// class it is set up before the members of a derived fixture and torn down after them, so sounds
// held there never outlive the decoders.
struct SoundFixture : ::testing::Test {
    SoundFixture() { MMX_InstallSoundDecoding(); }
    ~SoundFixture() override { MMX_UninstallSoundDecoding(); }
};

// The cases sit around the midpoints between neighbouring rates. Halfway between 11025 and 22050
// is 16537.5, so 16537 goes down and 16538 goes up. 33075 is exactly halfway between 22050 and
// 44100, and the tie goes to the lower rate. 48000 lies above the highest rate and is brought down
// to it.
TEST_F(SoundFixture, EachSoundIsWrittenAtTheNearestRateTheFormatKnows) {
    struct Case {
        std::int32_t rate;
        std::int32_t written;
    };
    for (const Case c : {Case{8000, 5500}, Case{8250, 5500}, Case{16000, 11025}, Case{16537, 11025},
                         Case{16538, 22050}, Case{33075, 22050}, Case{48000, 44100}}) {
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(FL_ChooseSwfSampleRate(c.rate), c.written);
        UT_SharePtr<MMX_SoundData> sound = Wave(static_cast<std::uint32_t>(c.rate), 0.25, 2);
        const std::unique_ptr<flaSound> character = FL_MakeSoundCharacter(*sound);
        ASSERT_NE(character, nullptr);
        EXPECT_EQ(character->GetFormat(), flaSound::kAdpcm);
        EXPECT_EQ(character->GetRate(), c.written);
        EXPECT_EQ(character->GetBits(), 16);
        EXPECT_EQ(character->GetChannels(), 2);
        // Resampling may miss the exact length by a little, so 2 percent is allowed: at 11025 a
        // quarter of a second is about 2756 frames, give or take 55.
        EXPECT_NEAR(static_cast<double>(character->GetSampleCount()), 0.25 * c.written, 0.25 * c.written * 0.02);
        // The data decodes to as many frames as the character declares.
        EXPECT_EQ(FL_DecodeAdpcmSound(*character).size(), static_cast<std::size_t>(character->GetSampleCount()) * 2);
    }
    // Bytes that are no sound give no character.
    UT_SharePtr<MMX_SoundData> junk(new MMX_SoundData());
    // SetBytes takes the bytes without complaint. The failure shows up only as a null character,
    // which callers have to check for.
    ASSERT_TRUE(junk->SetBytes(std::vector<std::uint8_t>(100, 7), u"junk.wav"));
    EXPECT_EQ(FL_MakeSoundCharacter(*junk), nullptr);
}

TEST_F(SoundFixture, AnMp3FileKeepsItsOwnFramesUnlessTheFormatCannotCarryThem) {
    ASSERT_SOUND_FILES();
    const std::vector<std::uint8_t> bytes = ReadFileBytes(SoundFileFixtures::Get().Path("m.mp3"));
    UT_SharePtr<MMX_SoundData> sound(new MMX_SoundData());
    // The extension is in upper case, and the sound still has to be recognised as MP3.
    ASSERT_TRUE(sound->SetBytes(bytes, u"a.MP3"));
    EXPECT_TRUE(FL_IsMp3Sound(*sound));
    const std::unique_ptr<flaSound> mp3 = FL_MakeSoundCharacter(*sound);
    ASSERT_NE(mp3, nullptr);
    EXPECT_EQ(mp3->GetFormat(), flaSound::kMp3);
    EXPECT_EQ(mp3->GetRate(), 44100);
    const std::vector<std::uint8_t> data(mp3->GetDataBytes(), mp3->GetDataBytes() + mp3->GetDataLength());
    // Needed before the comparison below, which walks both buffers from the end for the length of
    // data and would run off the front of a shorter file.
    ASSERT_LE(data.size(), bytes.size());
    // A lower bound, because a tiny tail of the file would also pass the comparison.
    ASSERT_GT(data.size(), bytes.size() / 2);
    // Compared from the back: bytes at the front of the file may be left out of the character, but
    // what is kept must run to the file's last byte.
    EXPECT_TRUE(std::equal(data.rbegin(), data.rend(), bytes.rbegin())) << "the file's frames, byte for byte";

    // 48 kHz has no rate code: coded as ADPCM at 44.1 kHz, never a broken MP3 character.
    const auto path = SoundFileFixtures::Get().Folder() / "m48.mp3";
    // Half a second of noise at 48 kHz, encoded by an outside program so that the input is a real
    // MP3 file.
    const std::string command = "ffmpeg -v error -y -f lavfi -i anoisesrc=d=0.5:r=48000:a=0.3 -c:a libmp3lame '" +
                                path.string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    UT_SharePtr<MMX_SoundData> high(new MMX_SoundData());
    ASSERT_TRUE(high->SetBytes(ReadFileBytes(path), u"high.mp3"));
    const std::unique_ptr<flaSound> coded = FL_MakeSoundCharacter(*high);
    ASSERT_NE(coded, nullptr);
    EXPECT_EQ(coded->GetFormat(), flaSound::kAdpcm);
    EXPECT_EQ(coded->GetRate(), 44100);
    EXPECT_GT(coded->GetSampleCount(), 0);
}

TEST(FL_SoundStart, PointsAreCountedAt44100PerSecond) {
    MMX_SoundBufferSettings params;
    params.startFrame = 10;
    params.stopFrame = 34;  // 24 frames
    params.stopTime = 3.0f;
    flaSoundStart start = FL_MakeSoundStart(5, params, 12);
    EXPECT_EQ(start.soundId, 5);
    EXPECT_FALSE(start.hasInPoint);
    EXPECT_TRUE(start.hasOutPoint);
    // 24 frames at 12 per second are 2 seconds, which is less than the stop time of 3, so the out
    // point is 2 * 44100 = 88200.
    EXPECT_EQ(start.outPoint, 88200u);
    EXPECT_FALSE(start.hasLoops);
    // Full volume needs no envelope.
    EXPECT_FALSE(start.hasEnvelope);

    params.startTime = 0.5f;
    params.volume = 0.5f;
    start = FL_MakeSoundStart(5, params, 12);
    EXPECT_EQ(start.inPoint, 22050u);
    // The out point is measured from the beginning of the sound, not from the in point, so
    // starting half a second in moves it by 22050 as well. The end at 2.5 seconds is still within
    // the stop time.
    EXPECT_EQ(start.outPoint, 88200u + 22050u);
    ASSERT_EQ(start.envelopeCount, 1);
    EXPECT_EQ(start.envelope[0].position, 0u);
    // Half volume becomes a single envelope point at position 0. 0.5 * 32767 is 16383.5 and is
    // cut, not rounded.
    EXPECT_EQ(start.envelope[0].leftLevel, 16383);
    EXPECT_EQ(start.envelope[0].rightLevel, 16383);

    // Looping: the out point is the clip's own; ten envelope points keep their first eight.
    params.loopCount = 3;
    params.volume = 1.0f;
    // Each point is a time in seconds followed by the left and the right level.
    for (int i = 0; i < 10; ++i) params.envelope.push_back({0.1f * i, 1.0f, 0.5f});
    start = FL_MakeSoundStart(5, params, 12);
    EXPECT_EQ(start.loopCount, 3);
    // 3.0 * 44100: with loops the length of the clip in frames no longer limits the sound.
    EXPECT_EQ(start.outPoint, 132300u);
    ASSERT_EQ(start.envelopeCount, 8);
    // Worked out from the stored float, not from 0.7: a float just below 0.7 gives 30869 after the
    // cut where exact arithmetic gives 30870.
    EXPECT_EQ(start.envelope[7].position, static_cast<std::uint32_t>(std::trunc(params.envelope[7][0] * 44100.0)));
    EXPECT_EQ(start.envelope[7].leftLevel, 32767);
    EXPECT_EQ(start.envelope[7].rightLevel, 16383);
}

// A scene of sound levels at 12 frames per second (no current project).
struct SoundScene : SoundFixture {
    // Adds a sound level to the scene, which owns it. The flag decides how it is exported: mixed
    // into the stream when set, as event sounds when not.
    AS_SoundLevel& Level(std::int32_t id, bool streamed) {
        AS_SoundLevel& level = test.Add(AS_SoundLevel::CreateWithNewContent(u"sound", id));
        level.SetSoundSelected(streamed);
        return level;
    }
    // Places the sound on frames from start up to but not including stop. It returns void because
    // ASSERT needs that, and a failed ASSERT leaves this helper only, not the test that called it.
    // The default stop time suits tones that last one second.
    static void Clip(AS_SoundLevel& level, MMX_SoundData* sound, std::int32_t start, std::int32_t stop,
                     std::int32_t loops = 1, float stopTime = 1.0f) {
        MMX_SoundBufferSettings params;
        params.startFrame = start;
        params.stopFrame = stop;
        params.stopTime = stopTime;
        params.loopCount = loops;
        ASSERT_GT(level.AddClip(sound, params), 0);
    }

    TestScene test{u"A", 1};
    TestFolder folder;
};

TEST_F(SoundScene, OneCharacterPerSoundFileAndAStopWhereALoopingClipEndsEarly) {
    UT_SharePtr<MMX_SoundData> tone = Wave(22050, 1.0);
    AS_SoundLevel& looping = Level(1, false);
    // Three loops of one second need 36 frames at 12 per second, but the clip ends after 6. The
    // sound would play on, so a stop record is expected on its last frame, 5.
    Clip(looping, tone.Get(), 0, 6, 3);  // 36 frames of sound in 6
    // The same sound object again, which must not make a second character. This clip is cut short
    // too, yet without loops its out point can end it and no stop is needed.
    Clip(looping, tone.Get(), 10, 14, 1);
    FL_MovieBuilder builder(Options());
    flaMovie movie;
    movie.AddFrames(20);
    FL_SizeReporter reporter;
    FL_SoundExporter sounds(builder, movie, reporter);
    // The exporter is driven by hand, frame by frame in rising order, with no movie build around
    // it.
    for (std::int32_t frame = 0; frame < 20; ++frame) sounds.ExportSoundLevelFrame(*movie.GetFrame(frame), frame, looping, 0);
    ASSERT_EQ(movie.GetSounds().size(), 1u);
    const std::int32_t id = movie.GetSounds().front()->GetId();
    const auto starts = [&](std::int32_t frame) { return movie.GetFrame(frame)->GetSoundStarts(); };
    ASSERT_EQ(starts(0).size(), 1u);
    EXPECT_EQ(starts(0)[0].loopCount, 3);
    ASSERT_EQ(starts(5).size(), 1u);
    EXPECT_EQ(starts(5)[0].soundId, id);
    EXPECT_EQ(starts(5)[0].syncBits, 2);  // stop
    // A stop record only names the sound. It carries no range to play.
    EXPECT_FALSE(starts(5)[0].hasOutPoint);
    ASSERT_EQ(starts(10).size(), 1u);
    EXPECT_TRUE(starts(13).empty());  // looping once: no stop
    for (std::int32_t frame : {1, 2, 3, 4, 6, 11, 12}) EXPECT_TRUE(starts(frame).empty()) << frame;
}

TEST_F(SoundScene, StreamedLevelsBecomeOneBlockPerSoundingFrameAndNoEventSound) {
    UT_SharePtr<MMX_SoundData> tone = Wave(44100, 1.0, 2);
    UT_SharePtr<MMX_SoundData> other = Wave(11025, 1.0, 1, u"other.wav");
    AS_SoundLevel& stream = Level(1, true);
    Clip(stream, tone.Get(), 0, 4);
    // The gap from frame 4 to 8 shows that silent frames get no block even while a later clip is
    // still to come.
    Clip(stream, tone.Get(), 8, 12);
    AS_SoundLevel& event = Level(2, false);
    // Overlaps the streamed clips in time, so a mix-up between the two kinds of level would show
    // in the checks below.
    Clip(event, other.Get(), 2, 5);
    test.Arrange("1:1 2:1");
    for (const std::int32_t fps : {12, 24}) {
        SCOPED_TRACE(fps);
        FL_MovieBuilder::Settings settings = Options(true);
        settings.framesPerSecond = fps;
        FL_MovieBuilder builder(settings);
        const auto path = folder.Path() / ("stream" + std::to_string(fps) + ".swf");
        ASSERT_TRUE(Build(builder, {test.Cells(13)}, path));
        flaMovie back;
        ASSERT_TRUE(back.ImportFile(FileSpecOf(path), nullptr));
        ASSERT_NE(back.GetStreamSound(), nullptr);
        // The stream has a rate of its own: the source at 44100 is brought down to 22050.
        EXPECT_EQ(back.GetStreamSound()->GetRate(), 22050);
        EXPECT_EQ(back.GetStreamSound()->GetChannels(), 2);
        ASSERT_GE(back.GetFrameCount(), 12);
        // 22050 / 12 is 1837.5 and 22050 / 24 is 918.75, both cut to whole sample frames.
        const std::int32_t perFrame = fps == 12 ? 1837 : 918;
        // Blocks are a little shorter than frames: the one after a clip's end may carry its
        // last samples, the frames after that are silent and get none.
        for (std::int32_t frame = 0; frame < 12; ++frame) {
            const flaSoundBuffer* block = back.GetFrame(frame)->GetStreamBlock();
            // Four blocks at 12 frames per second hold 7348 sample frames while the clip has 7350.
            // The two left over may still give frame 4 a block, so either result is accepted.
            if (frame == 4) continue;
            ASSERT_EQ(block != nullptr, frame < 4 || frame >= 8) << frame;
            if (block == nullptr) continue;
            std::vector<std::int16_t> samples;
            FL_AppendAdpcmStreamBlock(*block, 2, samples);
            // Samples are counted per channel value, so a stereo block holds twice its number of
            // sample frames.
            EXPECT_EQ(samples.size(), static_cast<std::size_t>(perFrame) * 2) << frame;
        }
        // Only the level that is not streamed is an event sound.
        ASSERT_EQ(back.GetSounds().size(), 1u);
        // The event sound keeps the 11025 of its own file and does not take on the rate of the
        // stream.
        EXPECT_EQ(back.GetSounds().front()->GetRate(), 11025);
    }
}

// Outside readers of the stream: ffprobe and ffmpeg, on speech made by espeak-ng and sox.
TEST_F(SoundScene, FfmpegReadsTheStreamAsSwfAdpcmCloseToTheSource) {
    for (const char* program : {"ffmpeg", "ffprobe", "espeak-ng", "sox"})
        if (QStandardPaths::findExecutable(program).isEmpty()) GTEST_SKIP() << program << " is not installed";
    const auto voice = folder.Path() / "voice.wav";
    const auto speech = folder.Path() / "speech.wav";
    const auto spoken = RunProgram("espeak-ng", {"-w", PathArgument(voice), "Seven silver swans swam slowly southward"});
    ASSERT_TRUE(spoken && spoken->ok);
    // Two seconds at the stream's rate, stereo: the mixer passes the samples through.
    const auto converted = RunProgram("sox", {PathArgument(voice), "-r", "22050", "-c", "2", "-b", "16",
                                              PathArgument(speech), "pad", "0", "3", "trim", "0", "2"});
    ASSERT_TRUE(converted && converted->ok) << converted->err.constData();
    const auto sourceRaw = folder.Path() / "speech.raw";
    const auto rawSource = RunProgram("sox", {PathArgument(speech), "-t", "raw", "-e", "signed", "-b", "16", "-L",
                                              PathArgument(sourceRaw)});
    ASSERT_TRUE(rawSource && rawSource->ok);
    const std::vector<std::uint8_t> bytes = ReadFileBytes(sourceRaw);
    // 2 seconds * 22050 sample frames, each of two channels with two bytes.
    ASSERT_EQ(bytes.size(), 44100u * 4u);
    UT_SharePtr<MMX_SoundData> sound(new MMX_SoundData());
    ASSERT_TRUE(sound->SetBytes(ReadFileBytes(speech), u"speech.wav"));
    // 24 frames at 12 per second match the two seconds of speech, so the clip is neither cut nor
    // followed by silence.
    Clip(Level(1, true), sound.Get(), 0, 24, 1, 2.0f);
    test.Arrange("1:1");
    FL_MovieBuilder builder(Options(true));
    const auto path = folder.Path() / "speech.swf";
    ASSERT_TRUE(Build(builder, {test.Cells(23)}, path));

    auto streams = ProbeStreams(path, "codec_type,codec_name,sample_rate,channels");
    // Checked first, since indexing the map with a missing key would add an empty entry.
    ASSERT_EQ(streams.count("audio"), 1u);
    EXPECT_EQ(streams["audio"]["codec_name"], "adpcm_swf");
    EXPECT_EQ(streams["audio"]["sample_rate"], "22050");
    EXPECT_EQ(streams["audio"]["channels"], "2");

    const auto raw = folder.Path() / "decoded.raw";
    const auto decoded = RunProgram("ffmpeg", {"-v", "error", "-y", "-i", PathArgument(path), "-f", "s16le", "-ac", "2",
                                               PathArgument(raw)});
    ASSERT_TRUE(decoded && decoded->ok) << decoded->err.constData();
    const std::vector<std::uint8_t> theirs = ReadFileBytes(raw);
    // ffprobe's duration of this stream is a guess from the bit rate: the decoded length tells.
    EXPECT_NEAR(static_cast<double>(theirs.size()) / 4.0 / 22050.0, 2.0, 1.0 / 12.0);
    flaMovie back;
    ASSERT_TRUE(back.ImportFile(FileSpecOf(path), nullptr));
    // Each block's own frames (a padded last byte may decode to one more) against the source's.
    double signal = 0;
    double noise = 0;
    std::size_t at = 0;
    std::size_t source = 0;
    const auto sample = [](const std::vector<std::uint8_t>& data, std::size_t offset) {
        // Joins two bytes, low one first. The cast to 16 bits brings back the sign: FF FF becomes
        // 65535 and then -1.
        return static_cast<double>(static_cast<std::int16_t>(data[offset] | data[offset + 1] << 8));
    };
    for (int frame = 0; frame < back.GetFrameCount(); ++frame) {
        const flaSoundBuffer* block = back.GetFrame(frame)->GetStreamBlock();
        if (block == nullptr) continue;
        std::vector<std::int16_t> ours;
        FL_AppendAdpcmStreamBlock(*block, 2, ours);
        ASSERT_GE(ours.size(), 1837u * 2u);
        // The index runs over single channel values, and the offsets below are doubled because
        // each value takes two bytes.
        for (std::size_t i = 0; i < 1837u * 2u; ++i) {
            const std::size_t theirAt = 2 * (at + i);
            const std::size_t sourceAt = 2 * (source + i);
            ASSERT_LT(theirAt + 1, theirs.size());
            ASSERT_LT(sourceAt + 1, bytes.size());
            const double s = sample(bytes, sourceAt);
            const double d = s - sample(theirs, theirAt);
            signal += s * s;
            noise += d * d;
        }
        // The two positions advance differently on purpose. If a block decodes to 1838 sample
        // frames, the decoded side moves on by 3676 values and the source by 3674. With a shared
        // position the extra values would add up and the comparison would slip out of step.
        at += ours.size();
        source += 1837u * 2u;
    }
    // Shows that all 24 frames carried a block, as frames without one are skipped above and would
    // leave the sum short.
    EXPECT_EQ(source, 24u * 1837u * 2u);
    // 20 decibels mean that the signal has at least 100 times the energy of the error. The floor
    // of 1.0 avoids a division by zero if both match exactly.
    EXPECT_GE(10.0 * std::log10(signal / std::max(noise, 1.0)), 20.0);
}

}  // namespace FL_SoundExporterTest
