// A movie written by ffmpeg's SWF writer: ten MJPEG frames (one shape whose bitmap is freed and
// defined again in every frame) and speech as an MP3 stream (the writer takes no other sound).
// Skipped when ffmpeg, espeak-ng or sox is missing or ffmpeg lacks its MP3 encoder.
#include "swf/import/FL_FlashImport.h"

#include "swf/flaMovie.h"

#include "tests/commands/CommandTestSupport.h"
#include "tests/support/ExternalPrograms.h"

#include "sound/MMX_CreateSoundDataIterator.h"

#include "scene/AS_SoundLevel.h"
#include "scene/MMX_SoundData.h"
#include "scene/MMX_SoundFormatInfo.h"

#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "color/CM_Texture.h"

#include "bitmap/BM_PixelFormatConversion.h"
#include "bitmap/BM_PixelMap.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace fl_outside_movie_test {

constexpr int kFrames = 10;
constexpr int kFps = 10;
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// GoogleTest builds a new fixture for each test, so each one works in its own temporary directory,
// which is deleted with the fixture.
class FL_OutsideMovieTest : public CommandTest {
protected:
    void SetUp() override {
        for (const char* program : {"ffmpeg", "espeak-ng", "sox", "soxi"})
            if (QStandardPaths::findExecutable(program).isEmpty()) GTEST_SKIP() << program << " is not installed";
        ASSERT_TRUE(m_dir.isValid());
        MMX_InstallSoundDecoding();
        // The project runs at the movie's rate, so a movie frame and a scene frame last equally
        // long.
        project->SetFrameRateAndCameraSize(kFps, 640, 480);
    }
    // GoogleTest calls TearDown even after a SetUp that skipped, so this can run with no install
    // before it.
    void TearDown() override { MMX_UninstallSoundDecoding(); }

    QString Path(const char* name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

TEST_F(FL_OutsideMovieTest, AnFfmpegMovieBecomesAPictureElementAndOneSoundElement) {
    const auto spoken = RunProgram("espeak-ng", {"-w", Path("voice.wav"), "One two"});
    ASSERT_TRUE(spoken && spoken->ok);
    // Cuts the speech to at most one second, the length of ten frames at ten a second, and makes
    // it mono at 22050 Hz.
    const auto cut = RunProgram("sox", {Path("voice.wav"), "-r", "22050", "-c", "1", Path("speech.wav"), "trim", "0", "1"});
    ASSERT_TRUE(cut && cut->ok);
    const auto written = RunProgram(
        "ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                   QString("testsrc=size=%1x%2:rate=%3").arg(kWidth).arg(kHeight).arg(kFps), "-i", Path("speech.wav"),
                   "-frames:v", QString::number(kFrames), "-c:v", "mjpeg", "-c:a", "libmp3lame", "-ar", "22050",
                   Path("movie.swf")});
    // A failure here skips the test instead of failing it, since an ffmpeg without the MP3 encoder
    // ends up on this path. The error text is read only if the program ran at all.
    if (!written || !written->ok) GTEST_SKIP() << "ffmpeg cannot write the movie: " << (written ? written->err.constData() : "");
    // The reference picture is ffmpeg's own decoding of the movie, not the test pattern that went
    // in, so the loss from MJPEG compression is on both sides and does not count as an import
    // error.
    const auto firstFrame = RunProgram("ffmpeg", {"-v", "error", "-y", "-i", Path("movie.swf"), "-frames:v", "1", "-f",
                                                  "rawvideo", "-pix_fmt", "rgb24", Path("frame0.rgb")});
    ASSERT_TRUE(firstFrame && firstFrame->ok);
    // The length is measured because the trim sets only an upper limit: speech shorter than a
    // second stays shorter.
    const auto duration = RunProgram("soxi", {"-D", Path("speech.wav")});
    ASSERT_TRUE(duration && duration->ok);
    const double seconds = QString::fromUtf8(duration->out).trimmed().toDouble();

    QFile file(Path("movie.swf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    FL_FlashImport import(u"outside", Scene(1), nullptr);
    std::unique_ptr<flaMovie> movie =
        import.ReadMovie(PL_FileSpec(), reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::uint32_t>(bytes.size()));
    ASSERT_NE(movie, nullptr);
    const FL_ImportResult result = import.Convert(*movie);

    std::vector<AS_SoundLevel*> sounds;
    int others = 0;
    for (const std::int32_t id : result.levelIds) {
        if (auto* level = dynamic_cast<AS_SoundLevel*>(Scene(1).GetLevel(id)))
            sounds.push_back(level);
        else
            ++others;
    }
    EXPECT_GE(others, 1);
    // All ten frames of streamed sound have to end up on a single element, while the number of
    // other elements is only bounded from below.
    ASSERT_EQ(sounds.size(), 1u);
    const UT_SharePtr<MMX_SoundData> data = sounds[0]->GetSoundDataAt(0);
    ASSERT_NE(data.Get(), nullptr);
    EXPECT_EQ(data->GetExtension(), u"mp3");
    MMX_SoundFormatInfo info;
    ASSERT_TRUE(data->EnsureFormatInfo() && data->GetFormatInfo(info));
    EXPECT_NEAR(info.duration, seconds, 1.0 / kFps + 0.06);  // one frame, and the MP3 encoder's padding

    // The first frame's picture as a texture colour of the import palette.
    ASSERT_FALSE(result.paletteIds.empty());
    // The check for null in the inner loop keeps the first texture found: once it is set, the
    // remaining palettes are passed over without replacing it.
    const CM_Texture* texture = nullptr;
    for (const UT_UniqueId& id : result.paletteIds)
        if (const CM_Palette* palette = Scene(1).GetPaletteList()->FindPalette(id))
            for (std::size_t i = 0; i < palette->GetColorCount() && texture == nullptr; ++i)
                texture = dynamic_cast<const CM_Texture*>(palette->GetColor(i));
    ASSERT_NE(texture, nullptr);
    ASSERT_FALSE(texture->GetVersions().empty());
    // Takes the bitmap of the first version in the list, which the check above has shown to exist.
    const BM_UncompressedBitmap* bitmap = texture->GetBitmap(texture->GetVersions().begin()->first);
    ASSERT_NE(bitmap, nullptr);
    BM_PixelMap<BM_PixelRgb24> rgb;
    // Converts to 24-bit RGB so that the bytes line up with the rgb24 dump, three to a pixel in
    // the same order.
    ASSERT_TRUE(BM_ConvertInto(rgb, *bitmap));
    ASSERT_EQ(rgb.GetWidth(), kWidth);
    ASSERT_EQ(rgb.GetHeight(), kHeight);
    QFile frame(Path("frame0.rgb"));
    ASSERT_TRUE(frame.open(QIODevice::ReadOnly));
    const QByteArray theirs = frame.readAll();
    // The dump has no header and no row padding: 64 x 48 x 3 is 9216 bytes, and row y starts at y
    // x 192.
    ASSERT_EQ(theirs.size(), kWidth * kHeight * 3);
    double error = 0;
    for (int y = 0; y < kHeight; ++y) {
        const std::uint8_t* row = rgb.GetConstPixelAddress(0, y);
        for (int x = 0; x < kWidth * 3; ++x) {
            // QByteArray holds plain char, which may be signed; without the cast a level of 200
            // could be read as -56.
            const double d = row[x] - static_cast<std::uint8_t>(theirs[y * kWidth * 3 + x]);
            error += d * d;
        }
    }
    const double mse = error / (kWidth * kHeight * 3);
    // Peak signal-to-noise ratio in decibels. The limit of 40 allows a mean squared error of about
    // 6.5, or some 2.5 levels a channel. The floor of 1e-9 keeps identical pictures from dividing
    // by zero.
    EXPECT_GE(10.0 * std::log10(255.0 * 255.0 / std::max(mse, 1e-9)), 40.0);

    // A second import makes a new MP3 file: an MP3 sound is not matched by its bytes.
    FL_FlashImport again(u"outside", Scene(1), nullptr);
    std::unique_ptr<flaMovie> second =
        again.ReadMovie(PL_FileSpec(), reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::uint32_t>(bytes.size()));
    ASSERT_NE(second, nullptr);
    const FL_ImportResult repeated = again.Convert(*second);
    const AS_SoundLevel* secondSound = nullptr;
    for (const std::int32_t id : repeated.levelIds)
        if (const auto* level = dynamic_cast<const AS_SoundLevel*>(Scene(1).GetLevel(id))) secondSound = level;
    ASSERT_NE(secondSound, nullptr);
    ASSERT_NE(secondSound->GetSoundDataAt(0).Get(), nullptr);
    // The first import's data is still held in `data`, so both sounds exist at once and are
    // compared by object as well as by name.
    EXPECT_NE(secondSound->GetSoundDataAt(0).Get(), data.Get());
    EXPECT_NE(secondSound->GetSoundDataAt(0)->GetName(), data->GetName());
}

}  // namespace fl_outside_movie_test
