/*
 * Builds a two-second scene from a solid square and a synthesized voice, writes it as a movie
 * through the export track sources and probes the resulting streams. The movie's sound is then
 * decoded to raw samples and compared byte for byte with a mixer run over the same track list, so
 * the export may neither shift, rescale nor drop a sample. The picture and sound sources share one
 * frame range, which fixes how long both streams are. Where the speech or movie programs are
 * absent, the test skips.
 */
#include "export/MMX_BitmapExporter.h"
#include "export/MMX_ExportTrackSources.h"
#include "sound/MMX_SoundTrackDataIterator.h"

#include "tests/scene/SoundTestSupport.h"
#include "tests/scene/SquareLevelSupport.h"
#include "tests/sound/MovieMuxer.h"
#include "tests/support/ExternalPrograms.h"
#include "tests/support/FileBytes.h"

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QString>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <algorithm>
#include <map>
#include <optional>

namespace movie_export_test {

constexpr std::int32_t kFps = 12;
constexpr std::int32_t kFrames = 24;  // 2 s
constexpr std::int32_t kWidth = 160;
constexpr std::int32_t kHeight = 120;
constexpr std::uint32_t kSamples = 88200;  // 2 s at 44100 Hz

class MovieExportTest : public ProjectTest {
protected:
    // The destructor body runs before the member is destroyed, so the current animation set is
    // cleared while the project still exists.
    MovieExportTest() { SetCurrentAnimationSet(&project); }
    ~MovieExportTest() override { SetCurrentAnimationSet(nullptr); }

    CAnimationSetObj project;
};

TEST_F(MovieExportTest, ASpokenSceneBecomesAMovieWithTheMixersSound) {
    const std::filesystem::path speech = folder.Path() / "speech.wav";
    // A slow speaking rate makes the sentence outlast the scene, which the stop frame check below
    // relies on.
    const std::optional<ProgramRun> spoken = RunProgram(
        "espeak-ng", {"-s", "90", "-w", PathArgument(speech), "The quick brown fox jumps over the lazy dog"});
    if (!spoken || !spoken->ok)
        GTEST_SKIP() << "espeak-ng is not available";
    if (QStandardPaths::findExecutable("ffprobe").isEmpty() || QStandardPaths::findExecutable("ffmpeg").isEmpty())
        GTEST_SKIP() << "ffmpeg is not available";

    project.SetFrameRateAndCameraSize(kFps, kWidth, kHeight);
    project.CreateDefaultPalette();
    CDopeSheetObj* scene = project.CreateBaseScene(u"Spoken");
    const UT_UniqueId red = AddSolidColor(*project.GetPaletteList(), CM_ColorRGBA(255, 0, 0, 255));
    AddSquareLevel(*scene, red, 300.0, kFrames);
    MMX_SoundData* voice = project.GetSoundBank()->AddFromMemory(u"speech.wav", ReadFileBytes(speech));
    ASSERT_NE(voice, nullptr);
    auto level = AS_SoundLevel::CreateWithNewContent(u"Voice", scene->NewLevelId());
    ASSERT_GT(level->AddClip(voice, 0), 0);
    ASSERT_GT(level->GetClips().front().GetStopFrame(), kFrames) << "the sentence lasts over 2 s";
    scene->AddLevel(std::move(level));

    AS_RenderRange range;
    // Both ends are inclusive, so 0 to 23 makes 24 frames.
    range.AddSceneRange(&project, scene, 0, kFrames - 1);
    ASSERT_EQ(range.CountFrames(), kFrames);
    MMX_SoundTrackList tracks;
    MMX_CollectExportSoundTracks(range, tracks);
    ASSERT_EQ(tracks.size(), 1u);

    struct NoSettings : MMX_MovieExportComponent {
        std::int32_t GetSettingsAsAtomContainer(QT_AtomContainer&) override { return 0; }
    } component;
    MMX_VideoTrackSource video(&component, kWidth, kHeight, 32, range, nullptr);
    // This takes the last frame's index, 23, and not the count; the sound must still last the full
    // 24 frames, 2.0 s.
    MMX_AudioTrackSource audio(&component, tracks, range.CountFrames() - 1, kFps);
    const std::filesystem::path movie = folder.Path() / "spoken.mov";
    std::string error;
    ASSERT_TRUE(movie_muxer::WriteMovie(movie, video, audio, kFps, kWidth, kHeight, error)) << error;

    auto streams =
        ProbeStreams(movie, "codec_type,codec_tag_string,nb_read_frames,sample_rate,channels,sample_fmt,duration");
    ASSERT_FALSE(streams.empty());
    EXPECT_EQ(streams["video"]["nb_read_frames"], "24");
    EXPECT_EQ(streams["audio"]["sample_rate"], "44100");
    EXPECT_EQ(streams["audio"]["channels"], "2");
    EXPECT_EQ(streams["audio"]["sample_fmt"], "s16");
    // This tag means uncompressed little-endian 16-bit samples, which is what makes an exact
    // comparison possible.
    EXPECT_EQ(streams["audio"]["codec_tag_string"], "sowt");
    EXPECT_DOUBLE_EQ(std::stod(streams["audio"]["duration"]), 2.0);

    const std::filesystem::path decoded = folder.Path() / "decoded.raw";
    const std::optional<ProgramRun> decode = RunProgram("ffmpeg", {"-v", "error", "-y", "-i", PathArgument(movie), "-map", "0:a",
                                                                   "-f", "s16le", "-acodec", "pcm_s16le", PathArgument(decoded)});
    ASSERT_TRUE(decode && decode->ok);
    const std::vector<std::uint8_t> heard = ReadFileBytes(decoded);

    MMX_SoundTrackDataIterator mixer(true, 44100, 16, 2, kFps);
    mixer.AddTracks(tracks);
    (void)mixer.SetFormat(44100, 16, 2);
    // A frame is two channels of two bytes, so the buffer takes 88200 x 4 = 352800 bytes.
    std::vector<std::uint8_t> mixed(static_cast<std::size_t>(kSamples) * 4);
    std::uint32_t done = 0;
    // A read may deliver fewer frames than asked and reports the number in count. The position
    // advances by that number, and a zero count has to stop the test or the loop would not end.
    while (done < kSamples) {
        std::uint32_t count = kSamples - done;
        ASSERT_TRUE(mixer.Read(mixed.data() + static_cast<std::size_t>(done) * 4, count));
        ASSERT_GT(count, 0u);
        done += count;
    }
    ASSERT_EQ(heard.size(), mixed.size());
    EXPECT_TRUE(heard == mixed);
    // Two silent buffers would also be equal, so at least one byte must differ from zero.
    EXPECT_NE(std::count(mixed.begin(), mixed.end(), 0), static_cast<std::ptrdiff_t>(mixed.size()));
}

}  // namespace movie_export_test
