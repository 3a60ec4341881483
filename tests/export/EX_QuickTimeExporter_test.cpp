/*
 * Exports a two-second project through the QuickTime exporter and judges the files with ffprobe,
 * ffmpeg and Qt rather than with the exporter's own code. The fixture builds the project, its
 * frame range and a private settings store. A test then calls Setup, which picks a component by
 * its four-character code and saves that component's settings, and after it Export, which writes
 * the file and reports through the message recorder. Reference pictures are rendered directly by
 * the video track source and compared byte for byte, or by signal-to-noise ratio where the codec
 * loses detail. Further tests cover the settings atoms, the defaults for each codec, cancelling
 * and a failed write.
 */
#include "export/EX_MovieExportSupport.h"
#include "export/EX_QuickTimeExporter.h"

#include "export/MMX_ExportTrackSources.h"

#include "tests/scene/SoundTestSupport.h"
#include "tests/scene/SquareLevelSupport.h"
#include "tests/support/ExternalPrograms.h"
#include "tests/support/FileBytes.h"

#include "scene/AS_RenderRange.h"
#include "scene/AS_SoundBank.h"
#include "scene/AS_SoundLevel.h"

#include "platform/PR_Preferences.h"
#include "platform/QT_AtomContainer.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_Progress.h"
#include "platform/UT_Registry.h"
#include "platform/UT_StringUtils.h"

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

namespace quicktime_exporter_test {

// 24 frames at 12 per second make a movie of exactly 2 s, which the expected sound lengths and the
// DV picture count rest on.
constexpr std::int32_t kFps = 12;
constexpr std::int32_t kFrames = 24;
constexpr std::int32_t kWidth = 320;
constexpr std::int32_t kHeight = 240;

// The array of five takes four characters and the closing null, so a code of the wrong length does
// not compile. CodeOf does the same job at run time for codes held in tables.
constexpr std::uint32_t Code(const char (&code)[5]) { return MMX_FourCC(code); }

std::uint32_t CodeOf(const char* code) {
    std::uint32_t value = 0;
    // The first character ends up in the top byte: "MooV" gives 0x4D6F6F56. The cast to unsigned
    // char keeps a character above 127 from spreading its sign over the higher bytes.
    for (int i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(code[i]);
    return value;
}

// A progress report that says cancel once the export has passed a frame.
struct CancellingProgress : UT_Progress {
    explicit CancellingProgress(std::int32_t cancelAfterFrame) : cancelAfter(cancelAfterFrame) {}
    void SetRange(int first, int last, int) override {
        rangeFirst = first;
        rangeLast = last;
    }
    void Step() override {}
    // The value runs from 0 to 65536 over the whole export, so the comparison is scaled to frames
    // without a division. With a limit of 5, 5 x 65536 = 327680 is reached from value 13654 on
    // (13654 x 24 = 327696), a little past five of the 24 frames. A negative limit never cancels.
    bool WasCanceled() override { return cancelAfter >= 0 && value * kFrames >= cancelAfter * 65536; }
    void SetValue(int v) override { value = v; }
    // Counted so that a test can tell that the export let events run while it worked.
    void ProcessEvents() override { ++events; }
    void SetText(const UT_String&) override {}
    void SetTitle(const UT_String&) override {}
    void Start() override {}
    std::int32_t cancelAfter;
    int value = 0;
    int rangeFirst = -1;
    int rangeLast = -1;
    int events = 0;
};

QString Q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// The outer key is the stream type, "video" or "audio", and the inner one the field name; the
// values stay text, as in "12/1". The frame count is one of frames read, not a number taken from
// the file's header.
std::map<std::string, std::map<std::string, std::string>> Probe(const std::filesystem::path& movie) {
    return ProbeStreams(movie, "codec_type,codec_name,width,height,r_frame_rate,nb_read_frames,sample_rate,channels");
}

// Sample frames of the movie's sound, decoded.
std::int64_t DecodedSoundFrames(const std::filesystem::path& movie, const std::filesystem::path& scratch) {
    const std::optional<ProgramRun> run = RunProgram(
        "ffmpeg", {"-v", "error", "-y", "-i", Q(movie), "-map", "0:a", "-f", "s16le", "-acodec", "pcm_s16le", Q(scratch)});
    if (!run || !run->ok) return -1;
    // A stereo sample frame of 16-bit sound takes 2 x 2 = 4 bytes, so the division holds for two
    // channels only. A decoder that fails gives -1, which no expected length comes near.
    return static_cast<std::int64_t>(std::filesystem::file_size(scratch) / 4);
}

// One picture of the movie, decoded to R, G, B bytes at the size given.
std::vector<std::uint8_t> DecodedPicture(const std::filesystem::path& movie, int index, int width, int height,
                                         const std::filesystem::path& scratch) {
    // The index counts from 0. The comma inside eq() is escaped with a backslash because a bare
    // comma would end the filter and start the next one.
    const QString filter = QString("select=eq(n\\,%1),scale=%2:%3").arg(index).arg(width).arg(height);
    const std::optional<ProgramRun> run = RunProgram("ffmpeg", {"-v", "error", "-y", "-i", Q(movie), "-vf", filter, "-frames:v", "1",
                                                         "-f", "rawvideo", "-pix_fmt", "rgb24", Q(scratch)});
    if (!run || !run->ok) return {};
    return ReadFileBytes(scratch);
}

// The frame of the range as the exporter's video source renders it, as R, G, B bytes.
std::vector<std::uint8_t> RenderedPicture(const AS_RenderRange& range, std::int32_t index) {
    struct NoSettings : MMX_MovieExportComponent {
        std::int32_t GetSettingsAsAtomContainer(QT_AtomContainer&) override { return 0; }
    } component;
    MMX_VideoTrackSource video(&component, kWidth, kHeight, 24, range, nullptr);
    MMX_ExportGetDataParams params;
    params.sourceTimeScale = kFps * MMX_VideoTrackSource::kSampleDuration;
    // Index 10 asks for the time 10 x kSampleDuration, the start of the eleventh frame of the
    // range.
    params.requestedTime = index * MMX_VideoTrackSource::kSampleDuration;
    if (video.GetData(params) != 0) return {};
    MMX_ImageDescription description;
    std::memcpy(&description, params.desc->bytes.data(), sizeof description);
    std::vector<std::uint8_t> rgb;
    const auto* pixels = static_cast<const std::uint8_t*>(params.dataPtr);
    // Rows are read at their stored spacing, and the first byte of each four-byte pixel is left
    // out. The result is tightly packed, 320 x 240 x 3 = 230400 bytes, the layout that ffmpeg's
    // rgb24 output has too.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (int c = 1; c < 4; ++c) rgb.push_back(pixels[y * description.rowBytes + x * 4 + c]);
    return rgb;
}

// R, G, B bytes of kWidth x kHeight scaled by FFmpeg's default scaler.
std::vector<std::uint8_t> Scaled(const std::vector<std::uint8_t>& rgb, int width, int height,
                                 const std::filesystem::path& scratch) {
    // The input gets a name of its own because ffmpeg reads it while writing to the scratch file.
    const std::filesystem::path source = scratch.string() + ".in";
    {
        // The stream must be closed before ffmpeg starts, or the last buffered bytes could be
        // missing; the enclosing block sees to that.
        std::ofstream out(source, std::ios::binary);
        out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    }
    // Raw video has no header, so pixel format and size are given ahead of the input they
    // describe.
    const std::optional<ProgramRun> run = RunProgram(
        "ffmpeg", {"-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", QString("%1x%2").arg(kWidth).arg(kHeight),
                   "-i", Q(source), "-vf", QString("scale=%1:%2").arg(width).arg(height), "-f", "rawvideo", "-pix_fmt",
                   "rgb24", Q(scratch)});
    if (!run || !run->ok) return {};
    return ReadFileBytes(scratch);
}

double Psnr(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    double sum = 0;
    // The loop runs over the first buffer and indexes the second with it, so both must have the
    // same non-zero length; the caller asserts this beforehand.
    for (std::size_t i = 0; i < a.size(); ++i) sum += (a[i] - b[i]) * static_cast<double>(a[i] - b[i]);
    const double mse = sum / static_cast<double>(a.size());
    // Equal pictures have an error of 0, which would mean dividing by zero, so they get a fixed
    // high score. For scale, the 35 dB asked for below corresponds to a mean squared error of
    // about 20.6, or some 4.5 steps of 255 per byte.
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

class EX_QuickTimeExporterTest : public ProjectTest {
protected:
    EX_QuickTimeExporterTest() {
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, folder.Path() / "settings");
        SetCurrentAnimationSet(&project);
        project.CreateDefaultPalette();
        scene = project.CreateBaseScene(u"Movie");
        project.SetFrameRateAndCameraSize(kFps, kWidth, kHeight);  // after the scene, which takes the preferred size
        const UT_UniqueId blue = AddSolidColor(*project.GetPaletteList(), CM_ColorRGBA(40, 60, 230, 255));
        const UT_UniqueId red = AddSolidColor(*project.GetPaletteList(), CM_ColorRGBA(230, 30, 20, 255));
        AddSquareLevel(*scene, blue, 150.0, kFrames);
        // A square that grows each frame, so that every frame differs.
        auto level = AS_VectorGraphicLevelObj::Create(u"Growing", scene->NewLevelId());
        for (std::int32_t i = 0; i < kFrames; ++i) {
            AS_DopeSheetDrawingObj* cell = level->NewDrawingNamed(UT_WStringFromCString(std::to_string(i + 1)));
            // The sizes passed are 10, 14, 18 and so on up to 102 for the last frame, so a movie
            // with a frame dropped, repeated or out of place cannot match the reference.
            cell->SetDrawing(MakeSquareDrawing(red, 10.0 + 4.0 * i));
            level->SetCells(cell->GetId(), i, 1);
        }
        (void)scene->AddLevel(std::move(level));
        // Both ends count: 0 to 23 gives all 24 frames.
        range.AddSceneRange(&project, scene, 0, kFrames - 1);
    }
    ~EX_QuickTimeExporterTest() override {
        // The current project is held globally, so it is cleared before the project member is
        // destroyed.
        SetCurrentAnimationSet(nullptr);
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
    }

    // One sound element: a sox-made stereo tone of 3 s. False when sox is missing.
    bool AddSound() {
        const std::filesystem::path tone = folder.Path() / "tone.wav";
        // The tone lasts 3 s and the pictures 2 s, so the sound has to be cut at the end of the
        // range to reach the expected length.
        const std::optional<ProgramRun> run =
            RunProgram("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", Q(tone), "synth", "3", "sine", "440", "vol", "0.5"});
        if (!run || !run->ok) return false;
        MMX_SoundData* sound = project.GetSoundBank()->AddFromMemory(u"tone.wav", ReadFileBytes(tone));
        if (sound == nullptr) return false;
        auto level = AS_SoundLevel::CreateWithNewContent(u"Tone", scene->NewLevelId());
        if (level->AddClip(sound, 0) <= 0) return false;
        scene->AddLevel(std::move(level));
        // The range is emptied and filled again now that the sound level is in the scene, so that
        // a test calling AddSound exports a range made from the scene with sound.
        range = AS_RenderRange();
        range.AddSceneRange(&project, scene, 0, kFrames - 1);
        return true;
    }

    // Only the path is put together. A test that expects a file creates the "out" folder itself,
    // and the one for failed writes relies on its folder being missing.
    [[nodiscard]] std::filesystem::path Output(const char* name) const { return folder.Path() / "out" / name; }
    static UT_String Text(const std::filesystem::path& path) { return UT_WStringFromCString(path.string()); }

    [[nodiscard]] std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& dir) const {
        std::vector<std::filesystem::path> files;
        // Listing a missing folder would throw, so it counts as empty. The order of the entries is
        // not defined, and callers therefore compare the number of files or a single name.
        if (!std::filesystem::exists(dir)) return files;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) files.push_back(entry.path().filename());
        return files;
    }

    static bool HaveTools() {
        return !QStandardPaths::findExecutable("ffprobe").isEmpty() && !QStandardPaths::findExecutable("ffmpeg").isEmpty();
    }

    CAnimationSetObj project;
    CDopeSheetObj* scene = nullptr;
    AS_RenderRange range;
};

TEST_F(EX_QuickTimeExporterTest, ListsOneFormatPerComponentInTheFixedOrder) {
    EX_QuickTimeExporter exporter;
    std::vector<EX_FormatInfo> formats;
    exporter.GetFormats(formats);
    struct Expected {
        std::uint32_t id;
        const char16_t* extension;
        bool writesMovie;
    };
    // The list is compared by position, so the order is part of what is tested. "grex" is the one
    // entry that does not write a movie, as it gives separate pictures.
    const Expected expected[] = {{Code("MooV"), u"mov", true},
                                 {Code("VfW "), u"avi", true},
                                 {Code("dvc!"), u"dv", true},
                                 {Code("grex"), u"png", false},
                                 {Code("M4V "), u"m4v", true}};
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ(formats.size(), std::size(expected));
    for (std::size_t i = 0; i < formats.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(static_cast<std::uint32_t>(formats[i].id), expected[i].id);
        EXPECT_EQ(formats[i].extension, UT_String(expected[i].extension));
        EXPECT_EQ(formats[i].writesMovie, expected[i].writesMovie);
        EXPECT_FALSE(formats[i].hasSettingsDialog);
        EXPECT_FALSE(formats[i].name.empty());
    }
    EXPECT_EQ(exporter.GetShareCapabilities(), 3);
}

TEST_F(EX_QuickTimeExporterTest, AnUnknownSubtypeWarnsAndWritesNothing) {
    EX_QuickTimeExporter exporter;
    EXPECT_FALSE(exporter.Setup(static_cast<std::int32_t>(Code("3gpp")), Text(Output("a.3gp")), range, nullptr));
    ASSERT_EQ(messages.kinds.size(), 1u);
    EXPECT_EQ(messages.kinds[0], UT_MessageKind::Warning);
    EXPECT_EQ(messages.texts[0], UT_GetLocalizedString("IDS_QUICKTIME_PLAYBACK_ERROR", "MMX_Strings"));
    // Export after a refused Setup returns false instead of working with a component it does not
    // have.
    EXPECT_FALSE(exporter.Export(nullptr, nullptr, nullptr));
    EXPECT_TRUE(FilesIn(folder.Path() / "out").empty());
    // Settings are saved only for a subtype that Setup accepted, so nothing may be stored under
    // this code.
    EXPECT_TRUE(PR_Preferences::ReadString(u"ExportQuickTime", EX_SettingsValueName(Code("3gpp")), u"").empty());
}

TEST_F(EX_QuickTimeExporterTest, SetupStoresTheSettingsAsUpperCaseHexUnderTheReversedCode) {
    // The name is the code read backwards, "MooV" becoming "VooM". Existing settings are found by
    // it, so another spelling would lose them.
    EXPECT_EQ(EX_SettingsValueName(Code("MooV")), u"VooM");
    EXPECT_EQ(EX_SettingsValueName(Code("grex")), u"xerg");
    EX_QuickTimeExporter exporter;
    ASSERT_TRUE(exporter.Setup(static_cast<std::int32_t>(Code("MooV")), Text(Output("a.mov")), range, nullptr));
    const UT_String stored = PR_Preferences::ReadString(u"ExportQuickTime", u"VooM", u"");
    ASSERT_FALSE(stored.empty());
    for (const char16_t c : stored) EXPECT_TRUE((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')) << char(c);

    QT_AtomContainer used;
    ASSERT_EQ(exporter.GetComponent()->GetSettingsAsAtomContainer(used), 0);
    // A second component starts without the exporter's settings and loads the stored text. Its
    // container being equal to the one in use shows that nothing is lost on the way to hex and
    // back.
    auto fresh = EX_OpenMovieExportComponent(Code("MooV"));
    ASSERT_TRUE(EX_LoadSavedSettings(fresh->Get(), Code("MooV")));
    QT_AtomContainer loaded;
    ASSERT_EQ(fresh->GetSettingsAsAtomContainer(loaded), 0);
    EXPECT_EQ(loaded, used);
    EXPECT_FALSE(EX_LoadSavedSettings(fresh->Get(), Code("VfW ")));  // nothing saved yet
}

TEST_F(EX_QuickTimeExporterTest, PixelDepthOfTheSpatialSettings) {
    QT_AtomContainer settings;
    // Without the atom the caller's fallback is returned.
    EXPECT_EQ(EX_GetSettingsDepth(settings, 32), 32);
    EX_SetSettingsDepth(settings, 16);  // no atom: nothing is written
    EXPECT_EQ(settings, QT_AtomContainer());

    // Fourteen bytes, big-endian: the codec in bytes 0 to 3, the depth in 8 and 9, and the spatial
    // quality in 10 to 13, here 2 x 256 = 512.
    std::vector<std::uint8_t> spatial = {'r', 'l', 'e', ' ', 0, 0, 0, 0, 0, 0, 0, 0, 2, 0};
    settings.AddChild(Code("vide")).AddChild(Code("sptl")).SetData(spatial);
    // A depth of 0 that is present is returned as it is; the fallback serves a missing atom only.
    EXPECT_EQ(EX_GetSettingsDepth(settings, 32), 0);
    EX_SetSettingsDepth(settings, 32);
    EXPECT_EQ(EX_GetSettingsDepth(settings, 24), 32);
    // 32 in two big-endian bytes is 0 and 32, so byte 9 is the only one that may change. Comparing
    // the whole atom shows that codec and quality were left alone.
    spatial[9] = 32;
    EXPECT_EQ(settings.FindChild(Code("vide"))->FindChild(Code("sptl"))->GetData(), spatial);
}

// The settings as the exporter's defaults leave them.
struct DefaultsCase {
    const char* subtype;
    const char* codecBefore;
    // The temporal quality and the key frame interval go in and come out as a pair, because what
    // the defaults do depends on both values and on the codec.
    std::uint32_t temporalBefore;
    std::uint32_t keyFramesBefore;
    std::uint32_t temporalAfter;
    std::uint32_t keyFramesAfter;
    const char* codecAfter;
};

// Reads four bytes, highest first. The checked access throws when an atom is too short, so the
// test fails instead of reading past the end.
std::uint32_t Word(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return (static_cast<std::uint32_t>(bytes.at(at)) << 24) | (static_cast<std::uint32_t>(bytes.at(at + 1)) << 16) |
           (static_cast<std::uint32_t>(bytes.at(at + 2)) << 8) | bytes.at(at + 3);
}

// The reverse of Word: Words({256}) gives the bytes 0, 0, 1, 0.
std::vector<std::uint8_t> Words(std::initializer_list<std::uint32_t> words) {
    std::vector<std::uint8_t> bytes;
    for (const std::uint32_t word : words)
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(word >> shift));
    return bytes;
}

TEST_F(EX_QuickTimeExporterTest, DefaultSettingsByCodecAndSubtype) {
    // A pair of 0 and 0 is kept except for Cinepak, and any other pair becomes 512 and 24, where
    // 24 frames are 2 s at 12 per second. The last two rows show the subtype replacing the codec
    // itself.
    const DefaultsCase cases[] = {
        {"VfW ", "cvid", 0, 0, 512, 24, "cvid"},  // Cinepak: normal quality, a key frame every 2 s
        {"MooV", "rle ", 0, 0, 0, 0, "rle "},     // another codec at 0 / 0 stays so
        {"MooV", "rle ", 256, 5, 512, 24, "rle "},
        {"M4V ", "mp4v", 0, 0, 0, 0, "avc1"},
        {"dvc!", "dvc ", 0, 0, 0, 0, "rle "},
    };
    for (const DefaultsCase& c : cases) {
        SCOPED_TRACE(c.subtype);
        QT_AtomContainer settings;
        QT_AtomContainer& video = settings.AddChild(Code("vide"));
        // The starting values differ from the expected ones on purpose: the 7 must become 0, the
        // depth 16 must become 24 and the quality 256 must become 1024. A field left untouched
        // therefore shows.
        std::vector<std::uint8_t> spatial = Words({CodeOf(c.codecBefore), 7});
        spatial.insert(spatial.end(), {0, 16});
        const std::vector<std::uint8_t> quality = Words({256});
        spatial.insert(spatial.end(), quality.begin(), quality.end());
        video.AddChild(Code("sptl")).SetData(spatial);
        // Three words: temporal quality, frame rate and key frame interval. The rate starts at 0
        // and has to be filled in.
        video.AddChild(Code("tprl")).SetData(Words({c.temporalBefore, 0, c.keyFramesBefore}));
        video.AddChild(Code("wdth")).SetData(Words({0}));
        video.AddChild(Code("hegt")).SetData(Words({0}));
        EX_QuickTimeExporter::ApplyDefaultSettings(settings, CodeOf(c.subtype),
                                                   kFps, 400, 300);
        const QT_AtomContainer* after = settings.FindChild(Code("vide"));
        const std::vector<std::uint8_t>& temporal = after->FindChild(Code("tprl"))->GetData();
        EXPECT_EQ(Word(temporal, 0), c.temporalAfter);
        // The rate is a fixed-point number with 16 fraction bits, so 12 is stored as 12 x 65536 =
        // 786432. Width and height below use the same form.
        EXPECT_EQ(Word(temporal, 4), static_cast<std::uint32_t>(kFps) << 16);
        EXPECT_EQ(Word(temporal, 8), c.keyFramesAfter);
        const std::vector<std::uint8_t>& spatialAfter = after->FindChild(Code("sptl"))->GetData();
        EXPECT_EQ(Word(spatialAfter, 0), CodeOf(c.codecAfter));
        EXPECT_EQ(Word(spatialAfter, 4), 0u);
        EXPECT_EQ((spatialAfter[8] << 8) | spatialAfter[9], 24);
        EXPECT_EQ(Word(spatialAfter, 10), 1024u);
        EXPECT_EQ(Word(after->FindChild(Code("wdth"))->GetData(), 0), 400u << 16);
        EXPECT_EQ(Word(after->FindChild(Code("hegt"))->GetData(), 0), 300u << 16);
    }
    QT_AtomContainer empty;  // nothing to set: nothing is added
    EX_QuickTimeExporter::ApplyDefaultSettings(empty, Code("MooV"), kFps, 400, 300);
    EXPECT_EQ(empty, QT_AtomContainer());
}

TEST_F(EX_QuickTimeExporterTest, FitMovieBoxGrowsOnlySmallBoxes) {
    struct Box {
        std::int32_t width, height, fittedWidth, fittedHeight;
    };
    // A box grows by the smaller of 640 / width and 480 / height, which keeps its shape. 400 x 200
    // has 1.6 and 2.4 and becomes 640 x 320; 200 x 400 has 3.2 and 1.2 and becomes 240 x 480. With
    // 320 x 480 the height already fills its limit, and 800 x 600 is beyond both, so these two
    // stay.
    for (const Box& box : {Box{320, 240, 640, 480}, Box{400, 200, 640, 320}, Box{800, 600, 800, 600},
                           Box{320, 480, 320, 480}, Box{200, 400, 240, 480}}) {
        std::int32_t width = box.width;
        std::int32_t height = box.height;
        // The size is changed in place, so each box is copied into local variables and the
        // original stays at hand for the failure text.
        EX_QuickTimeExporter::FitMovieBox(width, height);
        EXPECT_EQ(width, box.fittedWidth) << box.width << "x" << box.height;
        EXPECT_EQ(height, box.fittedHeight) << box.width << "x" << box.height;
    }
}

// One target of the export, as ffprobe sees it.
struct TargetCase {
    const char* subtype;
    const char* file;
    const char* videoCodec;
    int width;
    int height;
    // A fraction as ffprobe prints it, which keeps 30000/1001 exact.
    const char* rate;
    const char* soundCodec;
    int soundRate;
};

TEST_F(EX_QuickTimeExporterTest, EachMovieTargetHoldsThePicturesAndTheSound) {
    if (!HaveTools()) GTEST_SKIP() << "ffmpeg is not available";
    if (!AddSound()) GTEST_SKIP() << "sox is not available";
    // DV has fixed formats, so a project at 12 frames per second comes out as 720 x 480 at
    // 30000/1001 with sound at 48000. The M4V target grows 320 x 240 to 640 x 480, and the other
    // two keep the camera size.
    const TargetCase cases[] = {
        {"MooV", "movie.mov", "qtrle", 320, 240, "12/1", "pcm_s16be", 44100},
        {"VfW ", "movie.avi", "mjpeg", 320, 240, "12/1", "pcm_s16le", 44100},  // pictures in Motion JPEG
        {"dvc!", "movie.dv", "dvvideo", 720, 480, "30000/1001", "pcm_s16le", 48000},
        {"M4V ", "movie.m4v", "h264", 640, 480, "12/1", "aac", 44100},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.subtype);
        // The recorder serves the whole loop, so it is emptied for the check on exactly one
        // message per export.
        messages.texts.clear();
        const std::filesystem::path movie = Output(c.file);
        std::filesystem::create_directories(movie.parent_path());
        EX_QuickTimeExporter exporter;
        ASSERT_TRUE(exporter.Setup(static_cast<std::int32_t>(CodeOf(c.subtype)),
                                   Text(movie), range, nullptr));
        EXPECT_TRUE(exporter.ExportsSound());
        std::int32_t flags = 0;
        ASSERT_TRUE(exporter.Export(nullptr, nullptr, &flags));
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0], UT_GetLocalizedString("IDS_EXPORT_SUCCESSFULLY_SAVED", "MMX_Strings"));

        // The map is not const because operator[] is used on it. A missing stream then reads as
        // empty text and fails the comparison instead of throwing.
        auto streams = Probe(movie);
        EXPECT_EQ(streams["video"]["codec_name"], c.videoCodec);
        EXPECT_EQ(streams["video"]["width"], std::to_string(c.width));
        EXPECT_EQ(streams["video"]["height"], std::to_string(c.height));
        EXPECT_EQ(streams["video"]["r_frame_rate"], c.rate);
        // An empty count is read as "0", since std::stoi throws on empty text.
        const int pictures = std::stoi(streams["video"]["nb_read_frames"].empty() ? "0" : streams["video"]["nb_read_frames"]);
        // DV runs at its own rate, so frames are repeated to fill the time and the length is
        // compared instead of the count. 2 s are 59.94 pictures, so 59 and 60 both lie within one
        // picture of it.
        if (std::string(c.subtype) == "dvc!")
            EXPECT_NEAR(pictures * 1001.0 / 30000.0, 2.0, 1001.0 / 30000.0);
        else
            EXPECT_EQ(pictures, kFrames);
        EXPECT_EQ(streams["audio"]["codec_name"], c.soundCodec);
        EXPECT_EQ(streams["audio"]["sample_rate"], std::to_string(c.soundRate));
        EXPECT_EQ(streams["audio"]["channels"], "2");
        // 24 x 44100 / 12 = 88200 sample frames, or 96000 at 48000. Multiplying first keeps the
        // whole-number division exact, and the tolerance below allows the end of the sound to
        // differ by a few hundredths of a second.
        const std::int64_t expected = static_cast<std::int64_t>(kFrames) * c.soundRate / kFps;
        EXPECT_NEAR(static_cast<double>(DecodedSoundFrames(movie, folder.Path() / "sound.raw")), static_cast<double>(expected),
                    c.soundRate == 48000 ? 1920.0 : 1024.0);

        // Decodes the whole file and throws the result away. At this log level ffmpeg prints
        // errors only, so empty output means that every packet could be decoded.
        const std::optional<ProgramRun> check = RunProgram("ffmpeg", {"-v", "error", "-i", Q(movie), "-f", "null", "-"});
        ASSERT_TRUE(check.has_value());
        EXPECT_TRUE(check->ok);
        EXPECT_TRUE(check->err.isEmpty()) << check->err.toStdString();
        EXPECT_TRUE(check->out.isEmpty());
    }
    // One file for each target; a temporary file left by any of the exports would raise the count.
    EXPECT_EQ(FilesIn(folder.Path() / "out").size(), std::size(cases)) << "no temporary file is left";
}

TEST_F(EX_QuickTimeExporterTest, AProjectAt25FramesGivesAPalDvStream) {
    if (!HaveTools()) GTEST_SKIP() << "ffmpeg is not available";
    // The rate alone decides between the two DV formats: 25 gives 720 x 576 at 25/1. Project and
    // stream then run at the same rate, so the 24 frames give 24 pictures with no repeats.
    project.SetFrameRateAndCameraSize(25, kWidth, kHeight);
    const std::filesystem::path movie = Output("pal.dv");
    std::filesystem::create_directories(movie.parent_path());
    EX_QuickTimeExporter exporter;
    ASSERT_TRUE(exporter.Setup(static_cast<std::int32_t>(Code("dvc!")), Text(movie), range, nullptr));
    ASSERT_TRUE(exporter.Export(nullptr, nullptr, nullptr));
    auto streams = Probe(movie);
    EXPECT_EQ(streams["video"]["width"], "720");
    EXPECT_EQ(streams["video"]["height"], "576");
    EXPECT_EQ(streams["video"]["r_frame_rate"], "25/1");
    EXPECT_EQ(streams["video"]["nb_read_frames"], "24");
    // count() does not add an entry the way operator[] does, so it can tell that the stream is
    // missing.
    EXPECT_EQ(streams.count("audio"), 0u);
}

TEST_F(EX_QuickTimeExporterTest, ARangeWithoutSoundHasNoSoundStream) {
    if (!HaveTools()) GTEST_SKIP() << "ffmpeg is not available";
    const std::filesystem::path movie = Output("silent.mov");
    std::filesystem::create_directories(movie.parent_path());
    EX_QuickTimeExporter exporter;
    ASSERT_TRUE(exporter.Setup(static_cast<std::int32_t>(Code("MooV")), Text(movie), range, nullptr));
    // The exporter decides on sound from the range itself, and Setup puts the answer into the
    // component's settings, where "enso" holds a single byte of 0.
    EXPECT_FALSE(exporter.ExportsSound());
    QT_AtomContainer settings;
    ASSERT_EQ(exporter.GetComponent()->GetSettingsAsAtomContainer(settings), 0);
    ASSERT_NE(settings.FindChild(Code("enso")), nullptr);
    EXPECT_EQ(settings.FindChild(Code("enso"))->GetData(), std::vector<std::uint8_t>{0});
    ASSERT_TRUE(exporter.Export(nullptr, nullptr, nullptr));
    auto streams = Probe(movie);
    EXPECT_EQ(streams["video"]["nb_read_frames"], "24");
    EXPECT_EQ(streams.count("audio"), 0u);
}

TEST_F(EX_QuickTimeExporterTest, TheMoviesPicturesAreTheRenderedFrames) {
    if (!HaveTools()) GTEST_SKIP() << "ffmpeg is not available";
    const std::vector<std::uint8_t> rendered = RenderedPicture(range, 10);
    ASSERT_EQ(rendered.size(), static_cast<std::size_t>(kWidth * kHeight * 3));
    // Neighbouring frames must differ, or the comparisons below would also accept a movie that is
    // off by one frame.
    ASSERT_NE(rendered, RenderedPicture(range, 9)) << "the frames differ";

    const std::filesystem::path movie = Output("movie.mov");
    std::filesystem::create_directories(movie.parent_path());
    EX_QuickTimeExporter exporter;
    ASSERT_TRUE(exporter.Setup(static_cast<std::int32_t>(Code("MooV")), Text(movie), range, nullptr));
    ASSERT_TRUE(exporter.Export(nullptr, nullptr, nullptr));
    // The QuickTime target is run-length coded, which loses nothing, so the decoded bytes must
    // equal the rendered ones exactly.
    EXPECT_EQ(DecodedPicture(movie, 10, kWidth, kHeight, folder.Path() / "frame.raw"), rendered);

    const std::filesystem::path portable = Output("movie.m4v");
    EX_QuickTimeExporter portableExporter;
    ASSERT_TRUE(portableExporter.Setup(static_cast<std::int32_t>(Code("M4V ")), Text(portable), range, nullptr));
    ASSERT_TRUE(portableExporter.Export(nullptr, nullptr, nullptr));
    // Against our frame grown to the portable size by FFmpeg's own scaler.
    const std::vector<std::uint8_t> decoded = DecodedPicture(portable, 10, 640, 480, folder.Path() / "frame.raw");
    const std::vector<std::uint8_t> reference = Scaled(rendered, 640, 480, folder.Path() / "reference.raw");
    // Both helpers return an empty buffer on failure, and two empty ones would be equal in size.
    // The next check on the full size rules that out before Psnr divides by it.
    ASSERT_EQ(decoded.size(), reference.size());
    ASSERT_EQ(decoded.size(), 640u * 480u * 3u);
    // H.264 does not give back the exact bytes, so closeness is measured instead of equality.
    EXPECT_GE(Psnr(decoded, reference), 35.0);
}

TEST_F(EX_QuickTimeExporterTest, AnImageSequenceIsOnePngPerFrame) {
    const std::filesystem::path sequence = Output("shot.png");
    std::filesystem::create_directories(sequence.parent_path());
    EX_QuickTimeExporter exporter;
    // The path serves as a pattern: a four-digit number counting from 1 goes in before the
    // extension, and no file gets the plain name.
    ASSERT_TRUE(exporter.Setup(static_cast<std::int32_t>(Code("grex")), Text(sequence), range, nullptr));
    ASSERT_TRUE(exporter.Export(nullptr, nullptr, nullptr));
    const std::vector<std::filesystem::path> files = FilesIn(sequence.parent_path());
    EXPECT_EQ(files.size(), static_cast<std::size_t>(kFrames));
    EXPECT_TRUE(std::filesystem::exists(sequence.parent_path() / "shot0001.png"));
    EXPECT_TRUE(std::filesystem::exists(sequence.parent_path() / "shot0024.png"));
    EXPECT_FALSE(std::filesystem::exists(sequence));

    // Numbers start at 1, so shot0011 is the frame with index 10.
    const QImage picture(Q(sequence.parent_path() / "shot0011.png"));
    ASSERT_FALSE(picture.isNull());
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    std::vector<std::uint8_t> bytes;
    // Qt may pad each scan line to a multiple of four bytes, so only the width x 3 bytes of
    // picture data are taken from each row.
    for (int y = 0; y < rgb.height(); ++y) bytes.insert(bytes.end(), rgb.constScanLine(y), rgb.constScanLine(y) + rgb.width() * 3);
    EXPECT_EQ(bytes, RenderedPicture(range, 10));

    // An extra check that is passed over when ImageMagick is absent; it confirms the size and 8
    // bits per channel.
    const std::optional<ProgramRun> identify =
        RunProgram("identify", {"-format", "%wx%h %z", Q(sequence.parent_path() / "shot0011.png")});
    if (identify && identify->ok) {
        EXPECT_EQ(identify->out.toStdString(), "320x240 8");
    }
}

TEST_F(EX_QuickTimeExporterTest, ACancelLeavesNoFileAndTheOldMovieInPlace) {
    const std::filesystem::path movie = Output("movie.mov");
    std::filesystem::create_directories(movie.parent_path());
    { std::ofstream(movie) << "old movie"; }
    EX_QuickTimeExporter exporter;
    ASSERT_TRUE(exporter.Setup(static_cast<std::int32_t>(Code("MooV")), Text(movie), range, nullptr));
    CancellingProgress progress(5);
    EXPECT_FALSE(exporter.Export(&progress, nullptr, nullptr));
    // A cancel is the user's own choice, so Export returns false without any message.
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(progress.rangeFirst, 0);
    EXPECT_EQ(progress.rangeLast, 65536);
    EXPECT_GT(progress.events, 0);
    // The export has to stop before the end of its range; reaching 65536 would mean that the
    // cancel was ignored.
    EXPECT_LT(progress.value, 65536);
    // The old file must survive and no partial file may lie beside it, so the new movie may take
    // its place only once it is complete.
    EXPECT_EQ(FilesIn(movie.parent_path()), std::vector<std::filesystem::path>{"movie.mov"});
    // "old movie" is 9 bytes long, so the size shows that the file was not overwritten.
    EXPECT_EQ(ReadFileBytes(movie).size(), 9u);

    const std::filesystem::path sequence = Output("seq/shot.png");
    std::filesystem::create_directories(sequence.parent_path());
    EX_QuickTimeExporter sequenceExporter;
    ASSERT_TRUE(sequenceExporter.Setup(static_cast<std::int32_t>(Code("grex")), Text(sequence), range, nullptr));
    CancellingProgress sequenceProgress(5);
    EXPECT_FALSE(sequenceExporter.Export(&sequenceProgress, nullptr, nullptr));
    // The cancel comes after some pictures are due, so those already written have to be removed as
    // well.
    EXPECT_TRUE(FilesIn(sequence.parent_path()).empty());
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(EX_QuickTimeExporterTest, AFailureToWriteWarnsAndLeavesNoFile) {
    // The folder is left out on purpose. Setup still succeeds, and the failure shows up in Export
    // as a single warning.
    const std::filesystem::path movie = Output("missing-folder/movie.mov");
    EX_QuickTimeExporter exporter;
    ASSERT_TRUE(exporter.Setup(static_cast<std::int32_t>(Code("MooV")), Text(movie), range, nullptr));
    EXPECT_FALSE(exporter.Export(nullptr, nullptr, nullptr));
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.kinds[0], UT_MessageKind::Warning);
    EXPECT_EQ(messages.texts[0], UT_GetLocalizedString("IDS_QUICKTIME_PLAYBACK_ERROR", "MMX_Strings"));
    // The exporter must not create the missing folder on its own.
    EXPECT_FALSE(std::filesystem::exists(movie.parent_path()));
}

}  // namespace quicktime_exporter_test
