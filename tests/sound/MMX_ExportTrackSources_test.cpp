/*
 * Checks what the export hands to QuickTime: track properties, picture and sound samples, the
 * order of frames over several scenes, and the pixels of the movie canvas. The fixture builds a
 * small project in memory, and the tests ask the track sources for data as an exporter would, by
 * time and time scale. The canvas is checked in two ways: against the software canvas with a
 * tolerance of one step, and against a slow resolve written out here, which has to match byte for
 * byte.
 */
#include "export/MMX_ExportTrackSources.h"

#include "export/MMX_BitmapExporter.h"
#include "export/MMX_QuickTimeCanvas.h"

#include "tests/scene/SoundTestSupport.h"
#include "tests/scene/SquareLevelSupport.h"

#include "render/software/SR_BitMapCanvasQImage.h"
#include "render/software/SR_BitMapRenderer.h"
#include "render/software/SR_ScanlineContext.h"

#include "platform/QT_AtomContainer.h"
#include "platform/QT_GWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace export_sources_test {

constexpr std::int32_t kFps = 12;

// A component whose settings the test fills.
class FakeComponent : public MMX_MovieExportComponent {
public:
    std::int32_t GetSettingsAsAtomContainer(QT_AtomContainer& out) override {
        // Hands out a copy. The tests fill the settings before they make a track source from this
        // component.
        out = settings;
        return 0;
    }
    QT_AtomContainer settings;
};

// A 12-fps project of 640 x 480 with two scenes: "A" with a red square over 24 frames, "B"
// with a blue one over 10 frames and the 1-s drum sound keyed at its frame 3.
class ExportSourcesTest : public ProjectTest {
protected:
    ExportSourcesTest() {
        project.SetFrameRateAndCameraSize(kFps, 640, 480);
        // The palette has to exist before the solid colors below are added to it.
        project.CreateDefaultPalette();
        // The current animation set is a global pointer to this fixture's project; the destructor
        // takes it back.
        SetCurrentAnimationSet(&project);
        sceneA = project.CreateBaseScene(u"A");
        sceneB = project.CreateBaseScene(u"B");
        red = AddSolidColor(*project.GetPaletteList(), CM_ColorRGBA(255, 0, 0, 255));
        blue = AddSolidColor(*project.GetPaletteList(), CM_ColorRGBA(0, 0, 255, 255));
        AddSquareLevel(*sceneA, red, 200.0, 24);
        AddSquareLevel(*sceneB, blue, 200.0, 10);
        drums = project.GetSoundBank()->AddFromMemory(u"drums.wav", MakeWave(1.0, 8000, 2));
        auto sound = AS_SoundLevel::CreateWithNewContent(u"Drums", sceneB->NewLevelId());
        // A positive result is the sign that the clip was added. The clip goes in before the level
        // is moved into the scene, after which the local pointer is empty.
        EXPECT_GT(sound->AddClip(drums, 3), 0);
        sceneB->AddLevel(std::move(sound));
    }
    // The body of a destructor runs before the members are destroyed, so the global pointer is
    // cleared while the project still exists.
    ~ExportSourcesTest() override { SetCurrentAnimationSet(nullptr); }

    [[nodiscard]] AS_RenderRange WholeSceneA() {
        AS_RenderRange range;
        // Both ends are included: 0 to 23 are 24 frames, or 2 s at 12 frames a second.
        range.AddSceneRange(&project, sceneA, 0, 23);
        return range;
    }

    CAnimationSetObj project;
    CDopeSheetObj* sceneA = nullptr;
    CDopeSheetObj* sceneB = nullptr;
    UT_UniqueId red;
    UT_UniqueId blue;
    MMX_SoundData* drums = nullptr;
    FakeComponent component;
};

TEST_F(ExportSourcesTest, DurationsAndPropertiesAnswerAsTheExporterExpects) {
    MMX_VideoTrackSource video(&component, 640, 480, 32, WholeSceneA(), nullptr);
    MMX_TimeRecord time;
    ASSERT_EQ(video.GetProperty(MMX_FourCC("dura"), &time), 0);
    // 24 frames at 12 a second make 2 s, which is 2400 units of 1/1200 s; the picture track
    // announces one unit less.
    EXPECT_EQ(time.value, 2399);
    EXPECT_EQ(time.scale, 1200);
    std::int32_t fixed = 0;
    ASSERT_EQ(video.GetProperty(MMX_FourCC("wdth"), &fixed), 0);
    // Sizes are 16.16 fixed-point numbers: 640 * 65536 = 41943040.
    EXPECT_EQ(fixed, 41943040);
    ASSERT_EQ(video.GetProperty(MMX_FourCC("hegt"), &fixed), 0);
    EXPECT_EQ(fixed, 480 * 65536);
    std::uint8_t yes = 0;
    ASSERT_EQ(video.GetProperty(MMX_FourCC("ucfg"), &yes), 0);
    EXPECT_EQ(yes, 1);
    // An unknown property and a known one that the settings lack give the same error.
    EXPECT_EQ(video.GetProperty(MMX_FourCC("what"), &fixed), -50);
    EXPECT_EQ(video.GetProperty(MMX_FourCC("sequ"), &fixed), -50);  // not in the settings

    // No sound tracks are needed for a duration: it follows from the last frame, 23, as 24 / 12 s
    // * 44100 = 88200 samples. Unlike the picture track, nothing is taken off.
    MMX_AudioTrackSource sound(&component, {}, 23, kFps);
    ASSERT_EQ(sound.GetProperty(MMX_FourCC("dura"), &time), 0);
    EXPECT_EQ(time.value, 88200);
    EXPECT_EQ(time.scale, 44100);
    EXPECT_EQ(sound.GetProperty(MMX_FourCC("sptl"), &fixed), -50);  // a picture setting
}

// The atoms hold big-endian bytes, while the caller reads the answers as native numbers. Each
// field therefore has to be swapped by its own width, and bytes of unknown meaning must pass
// unchanged.
TEST_F(ExportSourcesTest, SettingsAreCopiedFromBigEndianAtoms) {
    QT_AtomContainer& video = component.settings.AddChild(MMX_FourCC("vide"));
    video.AddChild(MMX_FourCC("sequ")).SetData(std::vector<std::uint8_t>{0x00, 0x00, 0x01, 0x02});
    // Fourteen packed bytes: the codec in 0 to 3, four bytes passed through, the depth in 8 and 9
    // (0x0020 = 32) and the quality in 10 to 13 (0x200).
    video.AddChild(MMX_FourCC("sptl")).SetData(std::vector<std::uint8_t>{
        0x72, 0x61, 0x77, 0x20, 0xAA, 0xBB, 0xCC, 0xDD, 0x00, 0x20, 0x00, 0x00, 0x02, 0x00});
    video.AddChild(MMX_FourCC("wndw")).SetData(std::vector<std::uint8_t>{0x00, 0x01, 0x00, 0x02});
    video.AddChild(MMX_FourCC("cdec")).SetData(std::vector<std::uint8_t>{9, 8, 7});
    QT_AtomContainer& sound = component.settings.AddChild(MMX_FourCC("soun"));
    sound.AddChild(MMX_FourCC("ssct")).SetData(std::vector<std::uint8_t>{0x00, 0x00, 0x00, 0x02});
    sound.AddChild(MMX_FourCC("ssss")).SetData(std::vector<std::uint8_t>{0x00, 0x10});

    MMX_VideoTrackSource pictures(&component, 64, 48, 32, WholeSceneA(), nullptr);
    std::uint32_t value = 0;
    ASSERT_EQ(pictures.GetProperty(MMX_FourCC("sequ"), &value), 0);
    EXPECT_EQ(value, 0x0102u);
    std::uint8_t spatial[14] = {};
    ASSERT_EQ(pictures.GetProperty(MMX_FourCC("sptl"), spatial), 0);
    std::uint32_t codec = 0;
    // The fields are copied out with memcpy because the packed layout does not align them; the
    // quality starts at byte 10.
    std::memcpy(&codec, spatial, 4);
    EXPECT_EQ(codec, MMX_FourCC("raw "));
    EXPECT_EQ(spatial[4], 0xAA);  // left as it is
    std::int16_t depth = 0;
    std::memcpy(&depth, spatial + 8, 2);
    EXPECT_EQ(depth, 32);
    std::uint32_t quality = 0;
    std::memcpy(&quality, spatial + 10, 4);
    EXPECT_EQ(quality, 0x200u);
    std::uint16_t window[2] = {};
    ASSERT_EQ(pictures.GetProperty(MMX_FourCC("wndw"), window), 0);
    EXPECT_EQ(window[0], 1);
    EXPECT_EQ(window[1], 2);
    // This setting comes back as a new handle and not in a buffer of the caller, so the caller has
    // to dispose of it.
    QT_RawHandle handle = nullptr;
    ASSERT_EQ(pictures.GetProperty(MMX_FourCC("cdec"), &handle), 0);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->bytes, (std::vector<std::uint8_t>{9, 8, 7}));
    QT_DisposeHandle(handle);

    MMX_AudioTrackSource audio(&component, {}, 23, kFps);
    ASSERT_EQ(audio.GetProperty(MMX_FourCC("ssct"), &value), 0);
    EXPECT_EQ(value, 2u);
    std::uint16_t size = 0;
    ASSERT_EQ(audio.GetProperty(MMX_FourCC("ssss"), &size), 0);
    EXPECT_EQ(size, 16);
}

// At 1200 units a second and 12 frames a second a frame lasts 100 units. Time 250 lies in frame 2,
// so the sample answers with that frame's start, 200, and a duration of 100.
TEST_F(ExportSourcesTest, VideoSamplesAreExportFramesRenderedIntoTheWorld) {
    MMX_VideoTrackSource video(&component, 64, 48, 32, WholeSceneA(), nullptr);
    video.SetTrackId(7);
    MMX_ExportGetDataParams params;
    params.sourceTimeScale = 1200;
    params.requestedTime = 250;
    ASSERT_EQ(video.GetData(params), 0);
    EXPECT_EQ(params.trackId, 7);
    EXPECT_EQ(params.actualTime, 200);
    EXPECT_EQ(params.actualSampleCount, 1);
    EXPECT_EQ(params.durationPerSample, 100);
    EXPECT_EQ(params.descType, MMX_FourCC("vide"));
    const QT_GWorld& world = *video.GetCanvas()->GetWorld();
    // The sample is the world's own memory and not a copy. Check its pixels before asking the same
    // source for another frame.
    EXPECT_EQ(params.dataPtr, world.GetImage().constBits());
    EXPECT_EQ(params.dataSize, 64 * 4 * 48);
    MMX_ImageDescription description;
    std::memcpy(&description, params.desc->bytes.data(), sizeof description);
    EXPECT_EQ(description.width, 64);
    EXPECT_EQ(description.depth, 32);
    // the red square in the middle, as A, R, G, B bytes
    const std::uint8_t* middle = static_cast<const std::uint8_t*>(params.dataPtr) + 24 * world.GetRowBytes() + 32 * 4;
    // Row 24 and column 32 are the center of the 64 x 48 picture; the four bytes of a pixel start
    // with alpha.
    EXPECT_EQ(middle[0], 255);
    EXPECT_EQ(middle[1], 255);
    EXPECT_EQ(middle[2], 0);
    EXPECT_EQ(middle[3], 0);
    // the background is transparent in the rows the square reaches and in those it does not
    const std::uint8_t* pixels = static_cast<const std::uint8_t*>(params.dataPtr);
    // The first byte of a pixel is its alpha, here at the left edge of the middle row and then in
    // the top left corner.
    EXPECT_EQ(pixels[24 * world.GetRowBytes()], 0);
    EXPECT_EQ(pixels[0], 0);

    params.requestedTime = 2300;  // frame 23, the last
    EXPECT_EQ(video.GetData(params), 0);
    // 2400 / 100 = 24 is one past the last frame, which ends the track with -39.
    params.requestedTime = 2400;
    EXPECT_EQ(video.GetData(params), -39);

    // without alpha the background stays opaque everywhere
    MMX_VideoTrackSource opaque(&component, 64, 48, 24, WholeSceneA(), nullptr);
    params.requestedTime = 0;
    ASSERT_EQ(opaque.GetData(params), 0);
    const QT_GWorld& opaqueWorld = *opaque.GetCanvas()->GetWorld();
    // A 24-bit pixel has three bytes and no alpha, so the 255 read here belongs to a color channel
    // of the background.
    EXPECT_EQ(opaqueWorld.GetImage().constBits()[24 * opaqueWorld.GetRowBytes()], 255);
    EXPECT_EQ(opaqueWorld.GetImage().constBits()[0], 255);

    MMX_VideoTrackSource tooWide(&component, 40000, 48, 32, WholeSceneA(), nullptr);
    // The constructor has no way to report the width, so the error comes with the first request
    // for data.
    EXPECT_EQ(tooWide.GetData(params), -108);
}

TEST_F(ExportSourcesTest, SoundIsServedUpToTheAnnouncedDurationAndSoughtOnlyOutOfOrder) {
    // a track over the whole export: its mixer is 24 frames long
    MMX_SoundTrackList tracks;
    // The level is never added to a scene. It holds the clip whose sound the hand-made track list
    // uses.
    auto level = AS_SoundLevel::CreateWithNewContent(u"Long", sceneA->NewLevelId());
    MMX_SoundBufferSettings settings;
    settings.startTime = 0.0f;
    settings.stopTime = 1.0f;
    settings.startFrame = 0;
    settings.stopFrame = 24;
    settings.loopCount = 2;
    ASSERT_GT(level->AddClip(drums, settings), 0);
    tracks.push_back(MMX_SoundTrack{0, 0, 0, 24, level->GetClips().front().GetSound()});
    MMX_AudioTrackSource sound(&component, tracks, 23, kFps);

    // One request: its time in samples, the expected result code, the number of samples served,
    // and whether the source has to seek for it.
    struct Case {
        std::int32_t time;
        std::int32_t code;
        std::int32_t count;
        bool seeks;
    };
    // The cases depend on their order, since a request is in order only if it starts where the
    // last one ended. After the block at 256 the source expects 512, so 1000 makes it seek. Frame
    // 23 starts at 23 * 3675 = 84525. The block at 87944 ends exactly at 88200, so 88190 lies
    // behind the expected sample and seeks again, with 10 samples left to serve.
    const Case cases[] = {
        {0, 0, 256, false},        // the expected sample
        {256, 0, 256, false},      // the next block
        {1000, 0, 256, true},      // out of order
        {84525, 0, 256, true},     // the last frame's sound is served
        {87944, 0, 256, true},
        {88200 - 10, 0, 10, true}, // cut at the announced duration
        {88200, -39, 0, false},
    };
    std::int32_t seeks = 0;
    for (const Case& c : cases) {
        // Fresh parameters for each case, so no answer of the one before can pass for a new one.
        MMX_ExportGetDataParams params;
        params.sourceTimeScale = 44100;
        params.requestedTime = c.time;
        EXPECT_EQ(sound.GetData(params), c.code) << c.time;
        // A refused request has no sample to check.
        if (c.code != 0) continue;
        EXPECT_EQ(params.actualSampleCount, c.count) << c.time;
        // Two channels of 16 bits take 4 bytes a sample.
        EXPECT_EQ(params.dataSize, c.count * 4) << c.time;
        EXPECT_EQ(params.actualTime, c.time);
        EXPECT_EQ(params.descType, MMX_FourCC("soun"));
        if (c.seeks) ++seeks;
        // Seeks are counted over the whole loop, so a needless one in an ordered request would
        // show as well.
        EXPECT_EQ(sound.GetSeekCount(), seeks) << c.time;
        // This is the sample the next request has to start at to be in order.
        EXPECT_EQ(sound.GetNextSample(), static_cast<std::uint32_t>(c.time + c.count));
    }
    MMX_SoundDescription description;
    MMX_ExportGetDataParams params;
    params.sourceTimeScale = 44100;
    ASSERT_EQ(sound.GetData(params), 0);
    std::memcpy(&description, params.desc->bytes.data(), sizeof description);
    EXPECT_EQ(description.dataFormat, MMX_FourCC("sowt"));
    EXPECT_EQ(description.numChannels, 2);
    // The rate is 16.16 fixed point. 44100 << 16 does not fit a signed 32-bit number, hence the
    // unsigned literal.
    EXPECT_EQ(description.sampleRate, 44100u << 16);
}

// Frames 5 to 9 of the first scene take the export indexes 0 to 4, and frames 3 and 4 of the
// second take 5 and 6.
TEST_F(ExportSourcesTest, RangesAreLaidEndToEndForPicturesAndSound) {
    AS_RenderRange range;
    range.AddSceneRange(&project, sceneA, 5, 9);
    range.AddSceneRange(&project, sceneB, 3, 4);
    EXPECT_EQ(range.CountFrames(), 7);
    SR_BitMapCanvasQImage canvas;
    ASSERT_TRUE(canvas.SetSize(16, 16, 32));
    canvas.SetViewport(0, 0, 16, 16);
    SR_BitMapRenderer renderer(true, true, true, true, true, true, false);
    MMX_BitmapExporter exporter(&renderer, &canvas, range, nullptr);
    struct Case {
        std::int32_t index;
        CDopeSheetObj* scene;
        std::int32_t frame;
    };
    // The first and last index of each part, where a step too far would land in the wrong scene.
    const Case cases[] = {{0, sceneA, 5}, {4, sceneA, 9}, {5, sceneB, 3}, {6, sceneB, 4}};
    for (const Case& c : cases) {
        CDopeSheetObj* scene = nullptr;
        std::int32_t frame = -1;
        ASSERT_TRUE(exporter.FindFrame(c.index, scene, frame)) << c.index;
        EXPECT_EQ(scene, c.scene) << c.index;
        EXPECT_EQ(frame, c.frame) << c.index;
        EXPECT_TRUE(exporter.RenderFrame(c.index));
        // Rendering has to switch the scene too, not just the frame number.
        EXPECT_EQ(exporter.GetSceneRenderer().GetScene(), c.scene);
    }
    // the last frame rendered is the second scene's blue square
    const QColor middle = canvas.GetImage().pixelColor(8, 8);
    EXPECT_EQ(middle.blue(), 255);
    // Neither the red square nor a white background could pass this check.
    EXPECT_LT(middle.red(), 255);
    // Seven frames have the indexes 0 to 6, so 7 and -1 lie just outside.
    EXPECT_FALSE(exporter.RenderFrame(7));
    EXPECT_FALSE(exporter.RenderFrame(-1));

    MMX_SoundTrackList tracks;
    MMX_CollectExportSoundTracks(range, tracks);
    // The first scene has no sound, so the single track is the drum clip.
    ASSERT_EQ(tracks.size(), 1u);
    // The clip is keyed at frame 3 of the second scene, where its part of the range begins, and
    // five frames of the first scene come before it: 5 + (3 - 3) = 5.
    EXPECT_EQ(tracks[0].GetKeyFrame(), 5);
}

// The same frame through the software renderer's own canvas and through the movie canvas.
class RowResolveTest : public ExportSourcesTest,
                       public ::testing::WithParamInterface<std::tuple<std::int32_t, bool>> {};

// Both canvases get the same scene, frame, size and renderer options. They differ in the canvas
// class and its depth, so a difference in the pixels comes from the way rows are stored.
TEST_P(RowResolveTest, TheWorldHoldsTheSoftwareCanvasPixels) {
    const auto [depth, keepAlpha] = GetParam();
    // a translucent green square over the red one, with antialiased edges at an angle
    const UT_UniqueId green = AddSolidColor(*project.GetPaletteList(), CM_ColorRGBA(0, 255, 0, 128));
    AS_VectorGraphicLevelObj* over = AddSquareLevel(*sceneA, green, 130.3, 24);
    (void)over;
    constexpr std::int32_t kSide = 47;

    SR_BitMapCanvasQImage reference;
    SR_BitMapRenderer referenceRenderer(true, true, true, true, true, true, keepAlpha);
    MMX_SceneFrameRenderer referenceFrames;
    // The reference is 32 bits deep in every case; the tested depth goes to the movie canvas
    // alone.
    ASSERT_TRUE(referenceFrames.Setup(true, kSide, kSide, &reference, nullptr, &referenceRenderer, 32));
    referenceFrames.SetScene(sceneA);
    referenceFrames.RenderFrame(0);

    MMX_QuickTimeCanvas movie;
    SR_BitMapRenderer movieRenderer(true, true, true, true, true, true, keepAlpha);
    MMX_SceneFrameRenderer movieFrames;
    ASSERT_TRUE(movieFrames.Setup(true, kSide, kSide, &movie, nullptr, &movieRenderer, depth));
    movieFrames.SetScene(sceneA);
    movieFrames.RenderFrame(0);

    QT_GWorld& world = *movie.GetWorld();
    int bytes = 0;
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 0;
    // The position of each channel is asked for because it depends on the world's pixel layout,
    // while the reference has a fixed one.
    world.GetPixelLayout(bytes, r, g, b, a);
    ASSERT_EQ(bytes, depth / 8);
    const QImage& image = reference.GetImage();
    std::int32_t partial = 0;
    for (std::int32_t y = 0; y < kSide; ++y) {
        const std::uint8_t* row = world.GetRowAddress(y);
        const std::uint8_t* expected = image.constScanLine(y);  // B, G, R, A
        for (std::int32_t x = 0; x < kSide; ++x) {
            const std::uint8_t* pixel = row + x * bytes;
            const std::uint8_t* want = expected + x * 4;
            // One step of difference is allowed for rounding.
            EXPECT_LE(std::abs(pixel[r] - want[2]), 1) << x << "," << y;
            EXPECT_LE(std::abs(pixel[g] - want[1]), 1) << x << "," << y;
            EXPECT_LE(std::abs(pixel[b] - want[0]), 1) << x << "," << y;
            // Alpha is compared where both sides have one: in 4-byte pixels with alpha kept, and
            // not where the reference is fully transparent.
            if (bytes == 4 && keepAlpha && want[3] != 0) {
                EXPECT_LE(std::abs(pixel[a] - want[3]), 1) << x << "," << y;
            }
            // Counts pixels that mix green with red. Without them the comparison could pass on
            // plain areas and say nothing about blending.
            if (want[1] != 0 && want[1] != 255 && want[2] != 0) ++partial;
        }
    }
    EXPECT_GT(partial, 0);  // blended pixels were compared
}

// Both parameterized tests of the class run with these layouts. There is no 24-bit case with
// alpha, since such a pixel has no byte for it.
INSTANTIATE_TEST_SUITE_P(Layouts, RowResolveTest,
                         ::testing::Values(std::make_tuple(32, false), std::make_tuple(32, true),
                                           std::make_tuple(24, false)));

// The movie canvas's resolve written out pixel by pixel, as the row comment of the canvas
// defines it: the fast resolve must store the same bytes.
std::uint8_t StoreChannel(float v) {
    // Clamps and then cuts off the fraction: 0.5 gives 127.5 and is stored as 127. The negated
    // comparison also sends a NaN to 0.
    if (v >= 1.0f) return 255;
    if (!(v > 0.0f)) return 0;
    return static_cast<std::uint8_t>(v * 255.0f);
}

float FragmentWeight(const SR_CoverageCell& cell) {
    // Works on a copy, so the caller's cell stays as it is. A full cell is tested first, because
    // the state check gives 0 for anything not partial. Otherwise the weight is the covered share
    // of the samples: half of them give 0.5.
    SR_CoverageCell copy = cell;
    if (copy.IsFull()) return 1.0f;
    if (copy.state != SR_CoverageCell::kPartial) return 0.0f;
    return static_cast<float>(copy.CountBits()) / static_cast<float>(SR_CoverageCell::kSamples);
}

// Colors in the context run from 0 to 255 and are already multiplied by their alpha, which runs
// from 0 to 1. The pixels must still hold what was there before, since the blend below reads them.
void ResolvePixelByPixel(std::uint8_t* pixels, std::int32_t width, const MMX_RowLayout& layout, bool keepAlpha,
                         const SR_ScanlineContext& context) {
    constexpr float kInverse = 1.0f / 255.0f;
    // Pixels of the world to the right of the context's width are left alone.
    width = std::min(width, context.GetWidth());
    const bool straight = keepAlpha && layout.bytesPerPixel == 4;
    for (std::int32_t i = 0; i < width; ++i, pixels += layout.bytesPerPixel) {
        const SR_PixelAccumulator accumulator = context.GetAccumulator(i);
        const SR_Fragment* fragments = context.GetFragments(i);
        // Starts with the color already accumulated for the pixel and adds its fragments, each
        // weighted by its coverage.
        SR_Color c = accumulator.color;
        for (const SR_Fragment* f = fragments; f != nullptr; f = f->next) {
            const float w = FragmentWeight(f->cell);
            c.red += w * f->color.red;
            c.green += w * f->color.green;
            c.blue += w * f->color.blue;
            c.alpha += w * f->color.alpha;
        }
        std::uint8_t& r = pixels[layout.red];
        std::uint8_t& g = pixels[layout.green];
        std::uint8_t& b = pixels[layout.blue];
        if (straight) {
            std::uint8_t& a = pixels[layout.alpha];
            if (c.alpha <= 0.0f) {
                // Just the alpha byte is written; the color bytes keep their old values, which the
                // byte comparison in CheckedMovieCanvas also sees.
                a = 0;
            } else if (c.alpha >= 1.0f) {
                r = StoreChannel(c.red * kInverse);
                g = StoreChannel(c.green * kInverse);
                b = StoreChannel(c.blue * kInverse);
                a = 255;
            } else {
                // Divides the alpha out again and scales to 0..1 in one step: a red of 127.5 at
                // alpha 0.5 becomes 1 and is stored as 255.
                const float scale = 1.0f / (c.alpha * 255.0f);
                r = StoreChannel(c.red * scale);
                g = StoreChannel(c.green * scale);
                b = StoreChannel(c.blue * scale);
                a = StoreChannel(c.alpha);
            }
            continue;
        }
        SR_CoverageCell cell = accumulator.cell;
        // Opaque pixels replace the old bytes. A full cell without fragments counts as opaque
        // whatever its alpha sum says.
        if ((fragments == nullptr && cell.IsFull()) || c.alpha >= 1.0f) {
            r = StoreChannel(c.red * kInverse);
            g = StoreChannel(c.green * kInverse);
            b = StoreChannel(c.blue * kInverse);
            continue;
        }
        if (c.alpha <= 0.0f) continue;
        // The new color is already weighted, so only the old one is scaled: black at alpha 0.5
        // over 255 gives 127.5, stored as 127.
        const float keep = 1.0f - c.alpha;
        r = StoreChannel((r * keep + c.red) * kInverse);
        g = StoreChannel((g * keep + c.green) * kInverse);
        b = StoreChannel((b * keep + c.blue) * kInverse);
    }
}

// A movie canvas that resolves each row a second time, pixel by pixel, into a copy of what the
// row held before, and counts the bytes that differ from its own resolve.
class CheckedMovieCanvas : public MMX_QuickTimeCanvas {
public:
    void WriteRow(const SR_RenderOptions& options, std::int32_t row, const SR_ScanlineContext& context) override {
        QT_GWorld& world = *GetWorld();
        MMX_RowLayout layout;
        world.GetPixelLayout(layout.bytesPerPixel, layout.red, layout.green, layout.blue, layout.alpha);
        const std::uint8_t* pixels = world.GetRowAddress(row);
        const auto bytes = static_cast<std::size_t>(world.GetBounds().GetWidth() * layout.bytesPerPixel);
        // The copy has to be taken before the base class writes the row, because blending needs
        // the old pixels.
        std::vector<std::uint8_t> expected(pixels, pixels + bytes);
        // An untouched row keeps its bytes, except with straight alpha in 4-byte pixels, where the
        // alpha still has to be written as 0.
        if (!context.IsRowUntouched() || (options.straightAlpha != 0 && layout.bytesPerPixel == 4))
            ResolvePixelByPixel(expected.data(), world.GetBounds().GetWidth(), layout, options.straightAlpha != 0, context);
        MMX_QuickTimeCanvas::WriteRow(options, row, context);
        // The pointer leads into the world, so it now shows the base class's result. Bytes after
        // the last pixel of the row are not compared.
        for (std::size_t i = 0; i < bytes; ++i) differing += pixels[i] != expected[i] ? 1 : 0;
        // The two counters let the test prove that rows with opaque spans and rows with fragments
        // really came up.
        if (!context.GetOpaqueSpans().empty()) ++rowsWithSpans;
        if (context.AreChainsAllocated()) ++rowsWithFragments;
    }

    std::int32_t differing = 0;
    std::int32_t rowsWithSpans = 0;
    std::int32_t rowsWithFragments = 0;
};

TEST_P(RowResolveTest, RowsResolveAsPixelByPixel) {
    const auto [depth, keepAlpha] = GetParam();
    // translucent squares over the red one and over the scene's grey background, edges between pixels
    sceneA->SetBackgroundColor(0x00406080u);
    AddSquareLevel(*sceneA, AddSolidColor(*project.GetPaletteList(), CM_ColorRGBA(0, 255, 0, 128)), 130.3, 24);
    AddSquareLevel(*sceneA, AddSolidColor(*project.GetPaletteList(), CM_ColorRGBA(0, 40, 255, 77)), 251.7, 24);
    AddSquareLevel(*sceneA, AddSolidColor(*project.GetPaletteList(), CM_ColorRGBA(250, 250, 0, 255)), 61.1, 24);

    // Runs the renderer with and without fragments, so that both kinds of rows are resolved.
    for (const bool fragments : {true, false}) {
        CheckedMovieCanvas movie;
        SR_BitMapRenderer renderer(true, fragments, true, true, true, true, keepAlpha);
        MMX_SceneFrameRenderer frames;
        ASSERT_TRUE(frames.Setup(true, 97, 71, &movie, nullptr, &renderer, depth));
        frames.SetScene(sceneA);
        frames.RenderFrame(0);
        // No tolerance here, unlike in the test above: both resolves start from the same context
        // and must store equal bytes.
        EXPECT_EQ(movie.differing, 0) << fragments;
        EXPECT_GT(movie.rowsWithSpans, 0);
        if (fragments) EXPECT_GT(movie.rowsWithFragments, 0);
    }
}

}  // namespace export_sources_test
