// Exports small scenes as Flash movies for the third-party readers, and renders each scene's
// first frame with our own off-screen renderer for the picture comparisons:
//   swf_export_movie <folder>
// Every scene has 24 frames at 12 frames per second, 320 x 240, and looks the same in every
// frame, so a player's picture at any moment is that of frame 1.
// - export-fws.swf, export-cws.swf, export-ours.png: a bitmap background, two bitmap elements
//   on pegs, and a media link showing a template in two stretches (so that it becomes one
//   sprite);
// - vector.swf, vector-ours.png, vector.json: vector drawings with every fill kind (solid,
//   linear, radial, texture), thin (kind 3) and thick (kind 4) lines, a clip mask, a colour
//   transform effect and a drop shadow;
// - random.swf, random.json: seeded random drawings (zero-length strokes, one-point paths,
//   coordinates up to 1e6), one per frame;
// - text-sound.swf, text-ours.png, text-sound.json, when the folder holds speech.wav and
//   event.mp3: "Hello" in DejaVu Sans 36 pt, the speech as the stream sound and the MP3 as an
//   event sound.
// Each .json file lists what the export wrote (shape tags, clip depths of frame 1, fonts with
// their glyph counts, text tags, sounds and start records) for the parser's check.
#include "swf/export/FL_MovieBuilder.h"
#include "swf/export/FL_SizeReporter.h"

#include "tests/scene/SceneTestLevels.h"

#include "scene/AS_BitmapLevelObj.h"
#include "scene/AS_EffectLevel.h"
#include "scene/AS_ParamGroupLevel.h"
#include "scene/AS_SoundLevel.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/FX_ClipEffect.h"
#include "scene/FX_ColorTransform.h"
#include "scene/FX_DropShadow.h"
#include "scene/MMX_SoundBufferSettings.h"
#include "scene/MMX_SoundData.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_MediaObj.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/AS_RegisterDrawingTypes.h"
#include "scene/CDopeSheetObj.h"

#include "render/software/SR_BitMapCanvasQImage.h"
#include "render/software/SR_BitMapRenderer.h"
#include "render/views/MMX_SceneFrameRenderer.h"

#include "swf/flaFont.h"
#include "swf/flaFrame.h"
#include "swf/flaGeometry.h"
#include "swf/flaMovie.h"
#include "swf/flaPlacedObject.h"
#include "swf/flaSound.h"
#include "swf/flaSoundStart.h"
#include "swf/flaTextGeometry.h"

#include "sound/MMX_CreateSoundDataIterator.h"

#include "drawing/GR_BitmapDrawingObj.h"
#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_LineStyle.h"
#include "drawing/GR_TextNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/text/FM_FontFileSource.h"
#include "drawing/text/FontManagerWrap.h"
#include "drawing/text/GR_TextLayer.h"
#include "functions/CInterpolation.h"
#include "geometry/GR_Bezier2d.h"
#include "geometry/GR_BoundingBox.h"
#include "geometry/GR_Matrix2d.h"

#include "bitmap/BM_KwyBitmap.h"
#include "bitmap/BM_PixelMap.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "color/CM_RegisterColorTypes.h"
#include "color/CM_Texture.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_NodePath.h"
#include "platform/UT_SharePtr.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtGui/QImage>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// At 12 frames per second the 24 frames last 2 seconds. The clip times in TextSoundScene (2.0 for
// 24 frames, 1.0 for 12) are worked out from these constants by hand, so change them together.
constexpr std::int32_t kFrames = 24;
constexpr std::int32_t kWidth = 320;
constexpr std::int32_t kHeight = 240;
constexpr std::int32_t kRate = 12;

// Blocks of flat colour, a little apart in brightness: what a JPEG keeps well, and whose edges
// two players that scale with and without smoothing draw alike. The sizes below put about one
// bitmap pixel on one movie pixel.
std::unique_ptr<BM_UncompressedBitmap> Blocks(std::int32_t width, std::int32_t height, std::uint8_t r, std::uint8_t g,
                                              std::uint8_t b, std::int32_t block) {
    auto map = std::make_unique<BM_PixelMap<BM_PixelRgb24>>(width, height);
    for (std::int32_t y = 0; y < height; ++y) {
        // The address is asked for on each row, so the loop does not depend on how rows are spaced
        // in memory.
        std::uint8_t* row = map->GetPixelAddress(0, y);
        for (std::int32_t x = 0; x < width; ++x) {
            // A checkerboard: with block 15, pixel (20, 5) lies in square (1, 0), whose sum is
            // odd, and gets the full colour; pixel (5, 5) lies in (0, 0) and gets seven eighths,
            // so 250 becomes 218. The product is computed as int and does not wrap at 255.
            const bool odd = ((x / block) + (y / block)) % 2 == 1;
            row[3 * x] = odd ? r : static_cast<std::uint8_t>(r * 7 / 8);
            row[3 * x + 1] = odd ? g : static_cast<std::uint8_t>(g * 7 / 8);
            row[3 * x + 2] = odd ? b : static_cast<std::uint8_t>(b * 7 / 8);
        }
    }
    return map;
}

std::unique_ptr<AS_BitmapLevelObj> BitmapLevel(std::int32_t id, std::unique_ptr<BM_UncompressedBitmap> map,
                                               std::int32_t frames) {
    // The number in the name is the single character '0' + id, so it reads as a digit just for ids
    // 0 to 9.
    auto level = AS_BitmapLevelObj::Create(u"bitmap " + UT_String(std::u16string(1, static_cast<char16_t>(u'0' + id))), id);
    // The picture is stored as drawing number 1 at frame 0, and SetCells then shows that number on
    // every frame from 0 on. The level therefore holds one bitmap however long it is.
    level->ReplaceCellDrawing(0, 1, u"picture",
                              GR_BitmapDrawingObj::GR_BitmapDrawingObjFromBitmap(
                                  std::make_unique<BM_KwyBitmap>(std::move(map))));
    level->SetCells(1, 0, frames);
    return level;
}

// The bitmap scene. Its constructor builds the template first, because the link's segments need
// the media object. Members are destroyed from last to first, so scene goes before the palettes
// and the media it was given pointers to; keep it declared last.
struct Scene {
    Scene() {
        // The template: one bitmap, shown in every one of its 12 frames.
        auto embedded = std::make_unique<CDopeSheetObj>();
        embedded->Init(2, u"Template", &mediaPalettes);
        embedded->AddLevel(BitmapLevel(1, Blocks(60, 60, 250, 220, 40, 15), 12));
        LoadOrder(*embedded->GetCompositionOrder(), Entries("1:1"));
        media = UT_SharePtr<AS_MediaObj>(new AS_MediaObj());
        media->SetNumber(3);
        // The media object takes over the template here and embedded is empty afterwards, so the
        // template's levels and order have to be complete by now.
        media->SetScene(std::move(embedded));

        scene.Init(1, u"Export", &palettes);
        scene.EnsureDefaultCamera(kWidth, kHeight);
        scene.AddLevel(BitmapLevel(1, Blocks(240, 180, 60, 120, 220, 60), kFrames));  // the background
        auto left = CreatePegLevel(u"left peg", 2, 0);
        // Offsets count from the centre in scene units, 5000 to the 320 pixels across, so -1300 is
        // about 83 pixels to the left. The scale suits the bitmap: 0.3 of the 240 pixel height is
        // 72, the side of the bitmap in level 3.
        left->SetOffsetX(-1300.0);
        left->SetOffsetY(600.0);
        left->SetScaleFactorX(0.3);
        left->SetScaleFactorY(0.3);
        // The z offsets are 1, 2 and 3 for the left peg, the right peg and the link. The
        // composition order below names the three from the largest to the smallest, with the
        // background last, so keep the two in step.
        left->SetOffsetZ(1.0);
        scene.AddLevel(std::move(left));
        scene.AddLevel(BitmapLevel(3, Blocks(72, 72, 230, 60, 60, 18), kFrames));
        auto right = CreatePegLevel(u"right peg", 4, 0);
        right->SetOffsetX(1200.0);
        right->SetOffsetY(-500.0);
        right->SetScaleFactorX(0.25);
        right->SetScaleFactorY(0.25);
        right->SetOffsetZ(2.0);
        scene.AddLevel(std::move(right));
        scene.AddLevel(BitmapLevel(5, Blocks(60, 44, 60, 200, 90, 15), kFrames));
        auto link = AS_MediaLinkLevelObj::CreateWithNewContent(u"link", 6);
        // Two stretches, the second from the template's start again.
        link->SetSegments({AS_MediaSegment(media.Get(), 0, 12, 0), AS_MediaSegment(media.Get(), 12, 24, 0)});
        // A quarter of the 240 pixel height is 60, the side of the template's bitmap.
        link->SetScaleFactorX(0.25);
        link->SetScaleFactorY(0.25);
        link->SetOffsetY(900.0);
        link->SetOffsetZ(3.0);
        scene.AddLevel(std::move(link));
        // Each entry is a level number and its nesting depth. Bitmap 5 at depth 2 hangs on peg 4
        // before it, and bitmap 3 on peg 2; with depth 1 they would stand on their own and lose
        // the peg's offset and scale.
        LoadOrder(*scene.GetCompositionOrder(), Entries("6:1 4:1 5:2 2:1 3:2 1:1"));
    }

    AS_CellIterator Cells() {
        AS_CellIterator cells(&scene, scene.GetCompositionOrder());
        cells.SetSelection(AS_CellIterator::kGlobalViewKind, 0, 0, kFrames - 1,
                           scene.GetCompositionOrder()->GetCount() - 1);
        return cells;
    }

    CM_PaletteList mediaPalettes;
    UT_SharePtr<AS_MediaObj> media;
    CM_PaletteList palettes;
    CDopeSheetObj scene;
};

// The export of every level of the scene over its 24 frames, its movie described as JSON
// before it is written (when json is given), then the file.
bool Export(CDopeSheetObj& scene, CM_PaletteList& palettes, const std::string& path, bool compress, bool sprites,
            const std::string& json = {}) {
    FL_MovieBuilder::Settings settings;
    settings.wholeScene = true;
    settings.framesPerSecond = kRate;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.sprites = sprites;
    settings.compress = compress;
    // Drawings name their colours by id, so the builder needs the list that resolves them. The
    // scene number tells it for which scene to look them up, and has to be the number the list was
    // prepared with.
    settings.paletteList = &palettes;
    settings.paletteContext = scene.GetNumber();
    FL_MovieBuilder builder(settings);
    AS_CellIterator cells(&scene, scene.GetCompositionOrder());
    // The selection includes its last frame and last entry, hence the two subtractions: frames 0
    // to 23 and the whole composition order.
    cells.SetSelection(AS_CellIterator::kGlobalViewKind, 0, 0, kFrames - 1, scene.GetCompositionOrder()->GetCount() - 1);
    // Two passes over the same cells: the scan comes first, FinishScan closes it with the number
    // of frames it got through, and only then does the export pass run. A failure in either pass
    // ends the export before anything is written.
    if (!builder.ScanRange(cells)) return false;
    builder.FinishScan(builder.GetFramesDone());
    if (!builder.ExportRange(cells)) return false;
    if (!json.empty()) {
        const flaMovie& movie = *builder.GetMovie();
        std::ostringstream text;
        int shapes = 0;
        int texts = 0;
        for (const auto& character : movie.GetCharacters()) {
            // The casts sort the characters by type; one that is neither a shape nor a text, such
            // as a bitmap, adds to neither count.
            shapes += dynamic_cast<const flaGeometry*>(character.get()) != nullptr ? 1 : 0;
            texts += dynamic_cast<const flaTextGeometry*>(character.get()) != nullptr ? 1 : 0;
        }
        text << "{\"shapes\": " << shapes << ", \"texts\": " << texts << ", \"clipDepths\": [";
        // The separator is empty before the first element and a comma after it, so an empty list
        // comes out as [] and no list ends in a comma. It is reset for each list.
        const char* comma = "";
        // Frame 0 stands for the whole movie here, as the scenes that use a clip look the same in
        // every frame. A clip depth of 0 marks an object that clips nothing.
        for (const auto& [depth, object] : movie.GetFrame(0)->GetDisplayList())
            if (object.clipDepth > 0) {
                text << comma << object.clipDepth;
                comma = ", ";
            }
        text << "], \"fonts\": [";
        comma = "";
        for (const auto& [key, font] : movie.GetExportFonts()) {
            text << comma << font->GetGlyphCount();
            comma = ", ";
        }
        text << "], \"sounds\": [";
        comma = "";
        for (const auto& sound : movie.GetSounds()) {
            text << comma << "{\"id\": " << sound->GetId() << ", \"format\": " << sound->GetFormat()
                 << ", \"rate\": " << sound->GetRate() << ", \"channels\": " << sound->GetChannels()
                 << ", \"sampleCount\": " << sound->GetSampleCount() << "}";
            comma = ", ";
        }
        text << "], \"starts\": [";
        comma = "";
        for (int frame = 0; frame < movie.GetFrameCount(); ++frame)
            for (const flaSoundStart& start : movie.GetFrame(frame)->GetSoundStarts()) {
                // Bit 2 of the sync bits marks a record that stops its sound instead of starting
                // it.
                text << comma << "{\"frame\": " << frame << ", \"soundId\": " << start.soundId
                     << ", \"stop\": " << ((start.syncBits & 2) != 0 ? "true" : "false");
                // In point, out point and loop count are written only when the record carries
                // them, so a reader of the JSON must take a missing key as absent and not as zero.
                // The envelope count is written in each record, as 0 when there is none.
                if (start.hasInPoint) text << ", \"inPoint\": " << start.inPoint;
                if (start.hasOutPoint) text << ", \"outPoint\": " << start.outPoint;
                if (start.hasLoops) text << ", \"loopCount\": " << start.loopCount;
                text << ", \"envelope\": " << static_cast<int>(start.hasEnvelope ? start.envelopeCount : 0) << "}";
                comma = ", ";
            }
        text << "]}\n";
        std::ofstream(json) << text.str();
    }
    // The path is read as UTF-8 and turned into UTF-16 for the file specification.
    const bool written = builder.Write(PL_FileSpec(UT_String(QString::fromStdString(path).toStdU16String())));
    // A file that was written but not with the compression asked for counts as a failure too,
    // since the two bitmap exports are there to cover both forms.
    if (!written || builder.WasCompressed() != compress) {
        std::fprintf(stderr, "%s: not written as asked\n", path.c_str());
        return false;
    }
    return true;
}

// Draws frame index 0, which is frame 1 of the movie, at the movie's own size, so that the picture
// can be laid over a player's pixel by pixel. False means that the set-up or the saving failed.
bool Render(CDopeSheetObj& scene, const std::string& path) {
    SR_BitMapCanvasQImage canvas;
    SR_BitMapRenderer renderer{true, true, false, false, true, true, false};
    MMX_SceneFrameRenderer frames;
    if (!frames.Setup(true, kWidth, kHeight, &canvas, nullptr, &renderer, 32)) return false;
    frames.SetScene(&scene);
    frames.RenderFrame(0);
    // RGB32 has no alpha, so the saved picture is opaque as a player's is. The file format follows
    // from the suffix of the path.
    return canvas.GetImage().convertToFormat(QImage::Format_RGB32).save(QString::fromStdString(path));
}

// ---- Vector drawings.

GR_Layer* AddLayer(GR_VectorDrawingObj& drawing) {
    auto owned = std::make_unique<GR_Layer>(&drawing, 100);
    // The plain pointer is taken before ownership moves to the node and on to the drawing. The
    // caller may draw through it while the drawing lives, but must not delete it.
    GR_Layer* layer = owned.get();
    // The node goes in at the index equal to the present layer count, so a new layer comes after
    // the existing ones.
    std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(owned));
    (void)drawing.InsertLayerNode(UT_NodePath{0, static_cast<std::uint32_t>(drawing.GetLayerCount())}, node);
    return layer;
}

// A square of four strokes from (x, y), filled inside with the colour, outlined with the line.
void AddSquare(GR_Layer& layer, double x, double y, double size, GR_Color* fill, const GR_LineStyle& line = {}) {
    // With y pointing up the corners run anticlockwise, so the inside lies to the left of each
    // stroke. Side 0 is that left side; reversing the order of the corners would put the colour
    // outside the square.
    const GR_Point2d corners[4] = {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
    for (int i = 0; i < 4; ++i) {
        GR_ColoredBezierPath2d path;
        // The remainder closes the outline: the fourth stroke runs from corner 3 back to corner 0.
        path.AppendLine(corners[i], corners[(i + 1) % 4]);
        path.SetLineStyle(line);
        path.SetSideColor(0, fill);
        (void)layer.CreateStroke(path);
    }
}

// A vector level showing the drawing in every frame.
std::unique_ptr<AS_VectorGraphicLevelObj> VectorLevel(std::int32_t id, std::unique_ptr<GR_VectorDrawingObj> drawing) {
    auto level = AS_VectorGraphicLevelObj::Create(u"vector", id);
    level->ReplaceCellDrawing(0, 1, u"drawing", std::move(drawing));
    level->SetCells(1, 0, kFrames);
    return level;
}

// One palette for the scene's colours.
struct Colours {
    // Prepares the list for one scene number: the scene is made known, a palette is created, and
    // its first flavour is chosen for that scene. The number must match the one the owner passes
    // to scene.Init, or the chosen flavour belongs to another scene.
    explicit Colours(std::int32_t scene) {
        list.OnSceneAdded(scene);
        palette = list.CreatePalette(u"Export", u"A");
        list.SetSceneFlavour(scene, palette->GetId(), palette->GetFlavours()[0].version);
    }
    // Puts a colour into the palette and returns a drawing colour that carries just its id. The
    // stops stay in the palette, so the drawing gets its look through the list given to the scene
    // and the builder.
    UT_SharePtr<GR_Color> Add(std::int32_t type, const std::vector<CM_ColorRGBA>& stops) {
        const UT_UniqueId version = palette->GetFlavours()[0].version;
        const UT_UniqueId id = UT_UniqueId::New();
        auto colour = std::make_unique<CM_Color>(version, u"colour", type, id, true);
        // Stops are spread evenly from 0 to 1: two land at 0 and 1, three at 0, 0.5 and 1. A
        // single stop is set to 0.0 directly, because the division would be 0 by 0.
        for (std::size_t i = 0; i < stops.size(); ++i)
            colour->AddGradientStop(version, {stops.size() == 1 ? 0.0 : static_cast<double>(i) / (stops.size() - 1), stops[i]});
        palette->AppendColor(std::move(colour));
        return UT_SharePtr<GR_Color>(new GR_Color(id));
    }
    UT_SharePtr<GR_Color> Texture() {
        const UT_UniqueId version = palette->GetFlavours()[0].version;
        const UT_UniqueId id = UT_UniqueId::New();
        // The 32 x 32 texture with blocks of 8 is a board of four by four squares.
        palette->AppendColor(std::make_unique<CM_Texture>(version, u"texture", Blocks(32, 32, 200, 120, 40, 8), true, id));
        return UT_SharePtr<GR_Color>(new GR_Color(id));
    }

    CM_PaletteList list{false};
    // Points to a palette made by list, which is why it is not deleted here.
    CM_Palette* palette = nullptr;
};

// Leaves green and blue alone and halves red, so the orange (240, 140, 30) it is used on becomes
// (120, 140, 30).
std::unique_ptr<FX_ColorTransform> HalfRed() {
    auto transform = std::make_unique<FX_ColorTransform>();
    for (std::size_t c = 0; c < FX_ColorTransform::kChannelCount; ++c) {
        // Relies on the order of the channels: those before kAddRed are factors, neutral at 1, and
        // the rest are offsets, neutral at 0. Each function has the same value at its first and
        // last key, so the effect is constant over the frames.
        const double value = c == FX_ColorTransform::kMultRed ? 0.5 : c < FX_ColorTransform::kAddRed ? 1.0 : 0.0;
        (void)transform->SetChannelFunction(static_cast<FX_ColorTransform::Channel>(c),
                                            std::make_unique<CInterpolation>(static_cast<float>(value), 0, value,
                                                                             FX_ColorTransform::kDefaultLastKey, value));
    }
    return transform;
}

// Scene units: the movie is 5000 across (x from -2500 to 2500, y from -1875 to 1875).
struct VectorScene {
    VectorScene() {
        scene.Init(1, u"Vector", &colours.list);
        scene.EnsureDefaultCamera(kWidth, kHeight);
        const UT_SharePtr<GR_Color> solid = colours.Add(CM_Color::kSolid, {CM_ColorRGBA(40, 90, 200, 255)});
        const UT_SharePtr<GR_Color> linear =
            colours.Add(CM_Color::kLinear, {CM_ColorRGBA(250, 230, 30, 255), CM_ColorRGBA(30, 160, 60, 255)});
        const UT_SharePtr<GR_Color> radial =
            colours.Add(CM_Color::kRadial, {CM_ColorRGBA(255, 255, 255, 255), CM_ColorRGBA(200, 40, 40, 255)});
        const UT_SharePtr<GR_Color> texture = colours.Texture();
        const UT_SharePtr<GR_Color> ink = colours.Add(CM_Color::kSolid, {CM_ColorRGBA(20, 20, 20, 255)});
        const UT_SharePtr<GR_Color> green = colours.Add(CM_Color::kSolid, {CM_ColorRGBA(60, 200, 90, 255)});
        const UT_SharePtr<GR_Color> orange = colours.Add(CM_Color::kSolid, {CM_ColorRGBA(240, 140, 30, 255)});
        const UT_SharePtr<GR_Color> violet = colours.Add(CM_Color::kSolid, {CM_ColorRGBA(150, 60, 190, 255)});
        // Holds a reference to each colour while the scene exists, since AddSquare is given only
        // the plain pointers.
        keep = {solid, linear, radial, texture, ink, green, orange, violet};

        // Every fill kind, and a thin and a thick line.
        auto fills = std::make_unique<GR_VectorDrawingObj>();
        GR_Layer& layer = *AddLayer(*fills);
        AddSquare(layer, -2300, 500, 900, solid.Get(), GR_LineStyle(4, ink->GetColorId(), 10.0f));
        // Gradients and the texture laid over their squares as the paint tool lays them.
        const auto mapped = [&](const UT_SharePtr<GR_Color>& colour, double x, std::int32_t kind) {
            // The box must repeat the square drawn with this colour: x to x + 900 and 500 to 1400,
            // which is 500 + 900. The new colour keeps the palette id and adds the matrix. When
            // keep grows, its share pointers may move but the colours they point to do not, so
            // pointers returned earlier stay valid.
            keep.push_back(GR_Color::CreateMapped(colour->GetColorId(),
                                                  GR_MakeDefaultFillMatrix(GR_BoundingBox(x, 500, x + 900, 1400), kind)));
            return keep.back().Get();
        };
        AddSquare(layer, -1200, 500, 900, mapped(linear, -1200, CM_Color::kLinear));
        AddSquare(layer, -100, 500, 900, mapped(radial, -100, CM_Color::kRadial));
        AddSquare(layer, 1000, 500, 900, mapped(texture, 1000, CM_Color::kSolid),
                  GR_LineStyle(3, ink->GetColorId(), 1.0f));
        // Both lines lie below the row of squares, which starts at y = 500: the thin kind 3 at 250
        // and the thick kind 4 at 100.
        for (const auto& [kind, y, thickness] : {std::tuple{3, 250.0, 1.0f}, std::tuple{4, 100.0, 10.0f}}) {
            GR_ColoredBezierPath2d line;
            line.AppendLine({-2300, y}, {0, y});
            line.SetLineStyle(GR_LineStyle(static_cast<std::uint8_t>(kind), ink->GetColorId(), thickness));
            (void)layer.CreateStroke(line);
        }
        scene.AddLevel(VectorLevel(1, std::move(fills)));

        // A clip: the mask square cuts the corner off a larger one.
        scene.AddLevel(AS_EffectLevel::Create(u"clip", 2, std::make_unique<FX_ClipEffect>()));
        scene.AddLevel(CreateParamGroupLevel(u"mask", 3));
        auto mask = std::make_unique<GR_VectorDrawingObj>();
        // The mask covers x -2300 to -1400 and y -1600 to -700, and the violet square x -1900 to
        // -1000 and y -1200 to -300. They share x -1900 to -1400 and y -1200 to -700, a square of
        // 500 units or 32 pixels.
        AddSquare(*AddLayer(*mask), -2300, -1600, 900, ink.Get());
        scene.AddLevel(VectorLevel(4, std::move(mask)));
        auto clipped = std::make_unique<GR_VectorDrawingObj>();
        AddSquare(*AddLayer(*clipped), -1900, -1200, 900, violet.Get());
        scene.AddLevel(VectorLevel(5, std::move(clipped)));

        // A colour transform halving red.
        scene.AddLevel(AS_EffectLevel::Create(u"tint", 6, HalfRed()));
        auto tinted = std::make_unique<GR_VectorDrawingObj>();
        AddSquare(*AddLayer(*tinted), -600, -1600, 900, orange.Get());
        scene.AddLevel(VectorLevel(7, std::move(tinted)));

        // A drop shadow, moved right and down.
        auto shadow = std::make_unique<FX_DropShadow>();
        shadow->SetShadowColor({0, 0, 0, 255});
        shadow->SetAlpha(0.5f);
        shadow->SetYAxis(C2DPoint(0.0, 1.0));
        // 150 units are 9.6 pixels, and y points up, so the negative value moves the shadow down.
        shadow->SetOrigin(C2DPoint(150.0, -150.0));
        scene.AddLevel(AS_EffectLevel::Create(u"shadow", 8, std::move(shadow)));
        auto shadowed = std::make_unique<GR_VectorDrawingObj>();
        AddSquare(*AddLayer(*shadowed), 1000, -1600, 900, green.Get());
        scene.AddLevel(VectorLevel(9, std::move(shadowed)));

        // The depths say what each effect acts on: clip 2 holds the mask group 3 and the violet
        // drawing 5, and drawing 4 is the mask because it lies inside group 3. Tint 6 holds
        // drawing 7 and shadow 8 holds drawing 9, while drawing 1 stands free.
        LoadOrder(*scene.GetCompositionOrder(), Entries("1:1 2:1 3:2 4:3 5:2 6:1 7:2 8:1 9:2"));
    }

    // The 1 is the scene number passed to scene.Init. The colours are declared first and the scene
    // last, so the scene is destroyed while its colours still exist.
    Colours colours{1};
    std::vector<UT_SharePtr<GR_Color>> keep;
    CDopeSheetObj scene;
};

// Twelve drawings of random strokes, one per frame pair, from a fixed seed.
struct RandomScene {
    RandomScene() {
        scene.Init(1, u"Random", &colours.list);
        scene.EnsureDefaultCamera(kWidth, kHeight);
        ink = colours.Add(CM_Color::kSolid, {CM_ColorRGBA(20, 40, 60, 255)});
        // All choices come from this one generator in sequence, so adding, removing or moving a
        // draw changes everything that follows it.
        std::mt19937 random(195);
        std::uniform_real_distribution<double> near(-2000.0, 2000.0);
        std::uniform_real_distribution<double> far(-1.0e6, 1.0e6);
        auto level = AS_VectorGraphicLevelObj::Create(u"random", 1);
        // Drawing id is shown in the two frames from 2 * (id - 1): drawing 1 in frames 0 and 1,
        // drawing 3 in 4 and 5, drawing 12 in 22 and 23.
        for (std::int32_t id = 1; id <= kFrames / 2; ++id) {
            auto drawing = std::make_unique<GR_VectorDrawingObj>();
            GR_Layer* layer = AddLayer(*drawing);
            for (int i = 0; i < 12; ++i) {
                GR_ColoredBezierPath2d path;
                // About one stroke in four starts far out. A coordinate of 1e6 is 64000 pixels
                // from the centre, which tests how the export copes with coordinates well beyond
                // the picture.
                const bool huge = (random() % 4) == 0;
                const GR_Point2d start{huge ? far(random) : near(random), huge ? far(random) : near(random)};
                switch (random() % 4) {
                    case 0: path.AppendLine(start, start); break;     // zero length
                    case 1: (void)path.AddPoint(start, true); break;  // one point
                    case 2: {
                        // Degree 2 or 3. Point 0 is the start, which may be far out, and points 1
                        // up to the degree stay near, so a huge curve runs from far away into the
                        // picture.
                        GR_Bezier2d curve(static_cast<unsigned>(2 + random() % 2));
                        curve.SetControlPoint(0, start);
                        for (unsigned k = 1; k <= curve.GetDegree(); ++k)
                            curve.SetControlPoint(k, {near(random), near(random)});
                        path.AppendSegment(curve);
                        break;
                    }
                    default: path.AppendLine(start, {near(random), near(random)}); break;
                }
                // Line kinds 0 to 4, so the thin kind 3 and the thick kind 4 both turn up among
                // the strokes.
                path.SetLineStyle(GR_LineStyle(static_cast<std::uint8_t>(random() % 5), ink->GetColorId(), 4.0f));
                // Fills one side of a stroke that need not be part of any closed outline.
                path.SetSideColor(static_cast<int>(random() % 2), ink.Get());
                (void)layer->CreateStroke(path);
            }
            // Gives each drawing one closed, filled outline whatever the twelve strokes turn out
            // to be.
            AddSquare(*layer, near(random), near(random), 300, ink.Get());
            level->ReplaceCellDrawing(2 * (id - 1), id, u"random", std::move(drawing));
            level->SetCells(id, 2 * (id - 1), 2);
        }
        scene.AddLevel(std::move(level));
        LoadOrder(*scene.GetCompositionOrder(), Entries("1:1"));
    }

    Colours colours{1};
    UT_SharePtr<GR_Color> ink;
    CDopeSheetObj scene;
};

// ---- Text and sound.

UT_SharePtr<MMX_SoundData> SoundFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives no bytes, so missing, empty and undecodable files all end
    // in the same null result.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    UT_SharePtr<MMX_SoundData> sound(new MMX_SoundData());
    if (bytes.empty() || !sound->SetBytes(bytes, UT_String(path.filename().u16string()))) return {};
    return sound;
}

struct TextSoundScene {
    // Builds the scene in steps and gives up at the first that fails, so it must be drawn or
    // exported only after true. Both sound files are needed; main tells a folder without speech
    // from a real failure.
    bool Make(const std::filesystem::path& folder) {
        speech = SoundFile(folder / "speech.wav");
        music = SoundFile(folder / "event.mp3");
        if (speech.Get() == nullptr || music.Get() == nullptr) return false;
        scene.Init(1, u"Text", &colours.list);
        scene.EnsureDefaultCamera(kWidth, kHeight);

        auto drawing = std::make_unique<GR_VectorDrawingObj>();
        auto layer = std::make_unique<GR_TextLayer>();
        if (!layer->InsertText(u"Hello")) return false;
        // The size and the colour apply to the selected text, so the selection has to come first.
        layer->SelectAll();
        (void)layer->SetSize(36);
        ink = colours.Add(CM_Color::kSolid, {CM_ColorRGBA(20, 30, 110, 255)});
        // The id is passed on as one 64-bit number with the high word in the upper half. The high
        // word is widened before the shift, as shifting a 32-bit value by 32 is undefined.
        const UT_UniqueId id = ink->GetColorId();
        (void)layer->SetColorId(static_cast<std::uint64_t>(id.GetHighWord()) << 32 | id.GetLowWord());
        // Puts the text about 77 pixels left of the centre and 19 below it.
        layer->SetPlacement(GR_Matrix2d::Translation(GR_Point2d{-1200.0, -300.0}));
        std::unique_ptr<UT_Node> node = std::make_unique<GR_TextNode>(std::move(layer));
        if (!drawing->InsertTextNode(UT_NodePath{0, 0}, node)) return false;
        scene.AddLevel(VectorLevel(1, std::move(drawing)));

        auto stream = AS_SoundLevel::CreateWithNewContent(u"speech", 2);
        // This is what sets the speech apart as the stream sound; the music level is left without
        // it and goes out as an event sound.
        stream->SetSoundSelected(true);
        MMX_SoundBufferSettings whole;
        whole.startFrame = 0;
        whole.stopFrame = kFrames;
        whole.stopTime = 2.0f;
        if (stream->AddClip(speech.Get(), whole) <= 0) return false;
        scene.AddLevel(std::move(stream));

        auto event = AS_SoundLevel::CreateWithNewContent(u"music", 3);
        MMX_SoundBufferSettings part;
        // Frames 6 up to 18 are 12 frames, one second at 12 frames per second, which is the stop
        // time given.
        part.startFrame = 6;
        part.stopFrame = 18;
        part.stopTime = 1.0f;
        part.volume = 0.5f;
        if (event->AddClip(music.Get(), part) <= 0) return false;
        scene.AddLevel(std::move(event));
        LoadOrder(*scene.GetCompositionOrder(), Entries("1:1 2:1 3:1"));
        return true;
    }

    Colours colours{1};
    UT_SharePtr<GR_Color> ink;
    // The clips were added through plain pointers, so the sounds are held here and, being declared
    // before scene, outlive it.
    UT_SharePtr<MMX_SoundData> speech;
    UT_SharePtr<MMX_SoundData> music;
    CDopeSheetObj scene;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: swf_export_movie <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    // The colour and drawing types, the sound decoding and the font source are set up before any
    // scene is built, because the scenes use them.
    CM_RegisterColorTypes();
    AS_RegisterDrawingTypes();
    MMX_InstallSoundDecoding();
    // One fixed font file keeps the glyphs, and with them the glyph counts in the JSON,
    // independent of the fonts the system would choose.
    FontManagerWrap::resetInstance(
        std::make_unique<FM_FixedFontFileSource>(std::vector<std::string>{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}));
    bool ok = true;
    {
        Scene scene;
        // The call stands before && ok so that it runs even after an earlier failure; the other
        // way round, one bad export would skip all later ones. Only the compression differs
        // between the two exports of this scene.
        ok = Export(scene.scene, scene.palettes, folder + "/export-fws.swf", false, true) && ok;
        ok = Export(scene.scene, scene.palettes, folder + "/export-cws.swf", true, true) && ok;
        ok = Render(scene.scene, folder + "/export-ours.png") && ok;
    }
    {
        VectorScene vector;
        ok = Export(vector.scene, vector.colours.list, folder + "/vector.swf", false, false, folder + "/vector.json") && ok;
        ok = Render(vector.scene, folder + "/vector-ours.png") && ok;
    }
    {
        RandomScene random;
        // No picture is made of this scene; its movie and JSON serve the parser's check alone.
        ok = Export(random.scene, random.colours.list, folder + "/random.swf", true, false, folder + "/random.json") && ok;
    }
    TextSoundScene text;
    // Three outcomes: both sounds load and the scene is exported; Make fails with no speech.wav in
    // the folder and the scene is left out without an error; Make fails although speech.wav is
    // there, for instance because event.mp3 is missing, and the run fails.
    if (text.Make(folder)) {
        ok = Export(text.scene, text.colours.list, folder + "/text-sound.swf", false, false, folder + "/text-sound.json") && ok;
        ok = Render(text.scene, folder + "/text-ours.png") && ok;
    } else if (std::filesystem::exists(std::filesystem::path(folder) / "speech.wav")) {
        std::fprintf(stderr, "the text and sound scene could not be made\n");
        ok = false;
    }
    MMX_UninstallSoundDecoding();
    return ok ? 0 : 1;
}
