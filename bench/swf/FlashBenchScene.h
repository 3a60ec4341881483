/*
 * Builds a complete scene in memory, which benchmarks then walk through Cells or render directly.
 * The BenchScene constructor does all the work in a fixed order: type registration, palette and
 * colours, bitmap background, pegs with their elements, caption, sounds. Blob makes one outline,
 * MakeDrawing fills a drawing with them using the palette's colour ids, and ToneSound and
 * SoundLevel do the same job for audio. Everything is computed from indices and seeds, so apart
 * from the new colour ids each run gets the same content.
 */
#pragma once
// The scene a Flash export and a movie export of it are timed on, where the user waits:
// 1920 x 1080, 240 frames at 24 frames per second, 20 vector elements on animated pegs (each
// drawing a few hundred filled, outlined blobs; 4 of the elements cycle through 12 drawings,
// two frames each) over one full-frame bitmap, with a text layer shown on every frame, a 10-s
// stream sound and two event sounds.
#include "tests/scene/SceneTestLevels.h"
#include "scene/AS_BitmapLevelObj.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/AS_RegisterDrawingTypes.h"
#include "scene/AS_SoundLevel.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/MMX_SoundBufferSettings.h"
#include "scene/MMX_SoundData.h"
#include "sound/MMX_CreateSoundDataIterator.h"
#include "drawing/GR_BitmapDrawingObj.h"
#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_TextNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/text/FontManagerWrap.h"
#include "drawing/text/GR_TextLayer.h"
#include "functions/C3DFunction.h"
#include "geometry/GR_Bezier2d.h"
#include "bitmap/BM_KwyBitmap.h"
#include "bitmap/BM_PixelMap.h"
#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "color/CM_RegisterColorTypes.h"
#include "platform/UT_SharePtr.h"
#include "platform/UT_NodePath.h"
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "scene/AS_CellIterator.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace flash_bench_scene {

constexpr std::int32_t kFrames = 240;
constexpr std::int32_t kRate = 24;
constexpr std::int32_t kWidth = 1920;
constexpr std::int32_t kHeight = 1080;
constexpr int kElements = 20;
constexpr int kCycling = 4;
constexpr int kCycleDrawings = 12;
constexpr int kStrokesPerDrawing = 240;
// The cast keeps the division in floating point; here 240 / 24 gives 10 seconds.
constexpr double kMovieSeconds = static_cast<double>(kFrames) / kRate;

// A closed outline of four cubic segments around (x, y), filled inside, with a thick line.
GR_ColoredBezierPath2d Blob(double x, double y, double radius, GR_Color* fill, const UT_UniqueId& line) {
    const double k = 0.5523 * radius;  // control distance of a cubic quarter circle
    const double px[5] = {x + radius, x, x - radius, x, x + radius};
    const double py[5] = {y, y + radius, y, y - radius, y};
    GR_ColoredBezierPath2d path;
    for (int i = 0; i < 4; ++i) {
        const double tx0 = -(py[i] - y) / radius, ty0 = (px[i] - x) / radius;
        const double tx1 = -(py[i + 1] - y) / radius, ty1 = (px[i + 1] - x) / radius;
        GR_Bezier2d curve(3, 1, 1);
        curve.SetControlPoint(0, {px[i], py[i]});
        curve.SetControlPoint(1, {px[i] + k * tx0, py[i] + k * ty0});
        curve.SetControlPoint(2, {px[i + 1] - k * tx1, py[i + 1] - k * ty1});
        curve.SetControlPoint(3, {px[i + 1], py[i + 1]});
        path.AppendSegment(curve);
    }
    path.SetLineStyle(GR_LineStyle(4, line, 3.0f));
    path.SetSideColor(0, fill);
    return path;
}

// Lays the blobs out in 12 rows of 20, 30 units apart, while the seed varies colour, radius and
// horizontal shift so that drawings differ. For i = 21 and seed 1 the blob sits at (31, 30) with
// radius 12 and colour index 22 % 8 = 6. The colour list must not be empty, because its size is
// the divisor.
std::unique_ptr<GR_VectorDrawingObj> MakeDrawing(const std::vector<UT_UniqueId>& colours, int seed) {
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    auto owned = std::make_unique<GR_Layer>(drawing.get(), 0);
    // Taken before the move, since owned is null afterwards while the strokes still have to reach
    // the layer.
    GR_Layer* layer = owned.get();
    std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(owned));
    (void)drawing->InsertLayerNode(UT_NodePath{0, 0}, node);
    for (int i = 0; i < kStrokesPerDrawing; ++i) {
        const UT_SharePtr<GR_Color> fill = GR_Color::CreateFromId(colours[static_cast<std::size_t>(i + seed) % colours.size()]);
        // Radii run from 9 to 13, so even the largest outlines, 26 across, stay apart on the
        // 30-unit grid.
        const double radius = 9.0 + ((i * 7 + seed) % 5);
        layer->CreateStroke(Blob((i % 20) * 30.0 + seed % 7, (i / 20) * 30.0, radius, fill.Get(), colours[0]));
    }
    // Called once after the last stroke, so the whole set shares a single update.
    layer->UpdateTopology();
    return drawing;
}

// A 16-bit wave file of a tone, in memory.
UT_SharePtr<MMX_SoundData> ToneSound(const UT_String& name, std::uint32_t rate, std::uint16_t channels, double seconds,
                                     double hertz) {
    // A fraction of a frame is cut off. Ten seconds of stereo at 44100 Hz make 441000 frames and
    // 1764000 data bytes.
    const auto frames = static_cast<std::uint32_t>(rate * seconds);
    const std::uint32_t dataBytes = frames * channels * 2u;
    std::vector<std::uint8_t> bytes;
    // Writes the low byte first, as the format requires: 44100 in four bytes becomes 44 AC 00 00
    // in hexadecimal.
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    // Copies exactly four characters and leaves out the terminating zero, so "fmt " needs its
    // trailing space.
    const auto tag = [&](const char* text) { bytes.insert(bytes.end(), text, text + 4); };
    tag("RIFF");
    // The size excludes the first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the data
    // header make 36, plus the samples.
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    // Format 1 is uncompressed PCM.
    put(1, 2);
    put(channels, 2);
    put(rate, 4);
    // Bytes per second, then bytes per frame: 176400 and 4 for 44100 Hz stereo.
    put(rate * channels * 2u, 4);
    put(channels * 2u, 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    // Samples are interleaved, and each channel of a frame gets the same value. The peak of 8000
    // stays well inside the 16-bit range.
    for (std::uint32_t i = 0; i < frames; ++i)
        for (std::uint16_t c = 0; c < channels; ++c)
            put(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000.0 * std::sin(i * hertz * 6.283185 / rate))), 2);
    UT_SharePtr<MMX_SoundData> sound(new MMX_SoundData());
    (void)sound->SetBytes(bytes, name);
    return sound;
}

// Places one clip in frames on the timeline and in seconds within the sound, so the caller has to
// keep both lengths in step: 48 frames at 24 per second go with 2.0 seconds.
std::unique_ptr<AS_SoundLevel> SoundLevel(std::int32_t id, MMX_SoundData* sound, std::int32_t first,
                                          std::int32_t frames, float seconds, bool streamed) {
    auto level = AS_SoundLevel::CreateWithNewContent(u"Sound", id);
    MMX_SoundBufferSettings params;
    params.startFrame = first;
    params.stopFrame = first + frames;
    params.stopTime = seconds;
    (void)level->AddClip(sound, params);
    level->SetSoundSelected(streamed);
    return level;
}

// The scene receives the address of the palettes member during construction, so the object has to
// stay where it was built.
struct BenchScene {
    BenchScene() {
        // The drawing and colour kinds and the sound formats, as at start-up: without them the
        // drawings convert to nothing.
        CM_RegisterColorTypes();
        AS_RegisterDrawingTypes();
        MMX_InstallSoundDecoding();
        scene.Init(1, u"Bench", &palettes);
        scene.EnsureDefaultCamera(kWidth, kHeight);
        palettes.OnSceneAdded(1);
        CM_Palette* palette = palettes.CreatePalette(u"Bench", u"Main");
        // The colours' gradient stops and the flavour chosen for the scene both use this version,
        // so they refer to the same variant of the palette.
        const UT_UniqueId version = palette->GetFlavours()[0].version;
        palettes.SetSceneFlavour(1, palette->GetId(), version);
        std::vector<UT_UniqueId> colours;
        // Runs from (0, 90, 250) to (210, 90, 40), all within a byte.
        for (int i = 0; i < 8; ++i) {
            const UT_UniqueId id = UT_UniqueId::New();
            auto colour = std::make_unique<CM_Color>(version, u"colour", CM_Color::kSolid, id, true);
            colour->AddGradientStop(version, {0.0, CM_ColorRGBA(static_cast<std::uint8_t>(30 * i), 90,
                                                                static_cast<std::uint8_t>(250 - 30 * i), 255)});
            palette->AppendColor(std::move(colour));
            // Drawings refer to colours by id, so the ids are collected before the first
            // MakeDrawing call.
            colours.push_back(id);
        }

        auto map = std::make_unique<BM_PixelMap<BM_PixelRgb24>>(kWidth, kHeight);
        for (std::int32_t y = 0; y < kHeight; ++y) {
            std::uint8_t* row = map->GetPixelAddress(0, y);
            // x counts bytes, so x / 3 is the pixel and its three channels get the same grey. The
            // result is diagonal bands 16 pixels wide in steps of 8; pixel (20, 0) gets 8. The
            // cast wraps past 255, so the pattern repeats every 512 pixels.
            for (std::int32_t x = 0; x < 3 * kWidth; ++x) row[x] = static_cast<std::uint8_t>((x / 3 + y) / 16 * 8);
        }
        auto background = AS_BitmapLevelObj::Create(u"background", scene.NewLevelId());
        background->ReplaceCellDrawing(0, 1, u"background",
                                       GR_BitmapDrawingObj::GR_BitmapDrawingObjFromBitmap(
                                           std::make_unique<BM_KwyBitmap>(std::move(map))));
        // Drawing 1 is exposed from frame 0 over the whole length.
        background->SetCells(1, 0, kFrames);
        (void)scene.AddLevel(std::move(background));

        for (int i = 0; i < kElements; ++i) {
            auto peg = CreatePegLevel(u"Peg", scene.NewLevelId(), kFrames);
            C3DFunction& path = *peg->GetMotionPath();
            // Spreads the pegs over 4 rows of 5, each at its own depth. Peg 7 starts at (-400,
            // -600, 8).
            const C3DPoint start(-2000.0 + 800.0 * (i % 5), -1200.0 + 600.0 * (i / 5), 1.0 + i);
            (void)path.SetPointPosition(0, start);
            (void)path.SetPointPosition(1, C3DPoint(start.x + 300.0, start.y + 200.0, start.z));
            for (const auto& point : path.GetPoints()) point->SetConstant(false);
            // Read before the move into the scene, which leaves peg null; the element's id below
            // follows the same rule.
            const std::int32_t pegId = peg->GetId();
            (void)scene.AddLevel(std::move(peg));

            auto level = AS_VectorGraphicLevelObj::Create(u"Element", scene.NewLevelId());
            if (i < kCycling) {
                for (std::int32_t frame = 0; frame < kFrames; frame += 2) {
                    // Each drawing covers two frames and numbers start at 1: frame 22 shows
                    // drawing 12, frame 24 drawing 1 again.
                    const std::int32_t drawing = (frame / 2) % kCycleDrawings + 1;
                    // Only the first 24 frames create drawings; later cells reuse them by number,
                    // so a cycling element holds 12 drawings and not 120.
                    if (frame < 2 * kCycleDrawings)
                        level->ReplaceCellDrawing(frame, drawing, u"cycle", MakeDrawing(colours, i * 31 + drawing));
                    level->SetCells(drawing, frame, 2);
                }
            } else {
                level->ReplaceCellDrawing(0, 1, u"still", MakeDrawing(colours, i));
                level->SetCells(1, 0, kFrames);
            }
            const std::int32_t levelId = level->GetId();
            (void)scene.AddLevel(std::move(level));
            // Hangs the element under its peg so that it follows the peg's motion. Positions are
            // looked up by id because both levels have just been added.
            AS_CompositionOrder& order = *scene.GetCompositionOrder();
            (void)order.Reparent(order.FindLevelIndex(levelId), order.FindLevelIndex(pegId));
        }

        // A caption on every frame, in the fixture font.
        FontManagerWrap::resetInstance(std::make_unique<FM_FixedFontFileSource>(
            std::vector<std::string>{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}));
        auto caption = std::make_unique<GR_VectorDrawingObj>();
        auto text = std::make_unique<GR_TextLayer>();
        (void)text->InsertText(u"An exported caption\rand a second line");
        std::unique_ptr<UT_Node> textNode = std::make_unique<GR_TextNode>(std::move(text));
        (void)caption->InsertTextNode(UT_NodePath{0, 0}, textNode);
        auto words = AS_VectorGraphicLevelObj::Create(u"Caption", scene.NewLevelId());
        words->ReplaceCellDrawing(0, 1, u"caption", std::move(caption));
        words->SetCells(1, 0, kFrames);
        (void)scene.AddLevel(std::move(words));

        // Lengths match the levels below: the clap fills frames 24 to 48, the bell 120 to 168. The
        // three sounds differ in sample rate, so no single rate fits them all.
        stream = ToneSound(u"stream.wav", 44100, 2, kMovieSeconds, 440.0);
        clap = ToneSound(u"clap.wav", 22050, 1, 1.0, 880.0);
        bell = ToneSound(u"bell.wav", 48000, 2, 2.0, 660.0);
        (void)scene.AddLevel(SoundLevel(scene.NewLevelId(), stream.Get(), 0, kFrames, static_cast<float>(kMovieSeconds), true));
        (void)scene.AddLevel(SoundLevel(scene.NewLevelId(), clap.Get(), 24, 24, 1.0f, false));
        (void)scene.AddLevel(SoundLevel(scene.NewLevelId(), bell.Get(), 120, 48, 2.0f, false));
    }

    // Returns a new iterator over all frames and levels. The selection's ends are inclusive, hence
    // 239 and count - 1. It points into this scene and must not outlive it.
    AS_CellIterator Cells() {
        AS_CellIterator cells(&scene, scene.GetCompositionOrder());
        cells.SetSelection(AS_CellIterator::kGlobalViewKind, 0, 0, kFrames - 1,
                           scene.GetCompositionOrder()->GetCount() - 1);
        return cells;
    }

    // Declared before the scene, so it is destroyed after the scene that was given its address.
    CM_PaletteList palettes;
    CDopeSheetObj scene;
    UT_SharePtr<MMX_SoundData> stream;
    UT_SharePtr<MMX_SoundData> clap;
    UT_SharePtr<MMX_SoundData> bell;
};

}  // namespace flash_bench_scene
