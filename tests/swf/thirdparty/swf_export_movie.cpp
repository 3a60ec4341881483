// Exports a small scene as a Flash movie for the third-party readers, and renders the scene's
// first frame with our own off-screen renderer for the picture comparison:
//   swf_export_movie <folder>
// writes export-fws.swf, export-cws.swf and export-ours.png. The scene: 24 frames at 12 frames
// per second, 320 x 240, a bitmap background, two bitmap elements on pegs, and a media link
// showing a template in two stretches (so that it becomes one sprite). Every frame looks the
// same, so a player's picture at any moment is that of frame 1.
#include "swf/export/FL_MovieBuilder.h"
#include "swf/export/FL_SizeReporter.h"

#include "tests/scene/SceneTestLevels.h"

#include "scene/AS_BitmapLevelObj.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_MediaObj.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/CDopeSheetObj.h"

#include "render/software/SR_BitMapCanvasQImage.h"
#include "render/software/SR_BitMapRenderer.h"
#include "render/views/MMX_SceneFrameRenderer.h"

#include "drawing/GR_BitmapDrawingObj.h"

#include "bitmap/BM_KwyBitmap.h"
#include "bitmap/BM_PixelMap.h"

#include "color/CM_PaletteList.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_SharePtr.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>

#include <cstdio>
#include <memory>
#include <string>

namespace {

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
        std::uint8_t* row = map->GetPixelAddress(0, y);
        for (std::int32_t x = 0; x < width; ++x) {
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
    auto level = AS_BitmapLevelObj::Create(u"bitmap " + UT_String(std::u16string(1, static_cast<char16_t>(u'0' + id))), id);
    level->ReplaceCellDrawing(0, 1, u"picture",
                              GR_BitmapDrawingObj::GR_BitmapDrawingObjFromBitmap(
                                  std::make_unique<BM_KwyBitmap>(std::move(map))));
    level->SetCells(1, 0, frames);
    return level;
}

struct Scene {
    Scene() {
        // The template: one bitmap, shown in every one of its 12 frames.
        auto embedded = std::make_unique<CDopeSheetObj>();
        embedded->Init(2, u"Template", &mediaPalettes);
        embedded->AddLevel(BitmapLevel(1, Blocks(60, 60, 250, 220, 40, 15), 12));
        LoadOrder(*embedded->GetCompositionOrder(), Entries("1:1"));
        media = UT_SharePtr<AS_MediaObj>(new AS_MediaObj());
        media->SetNumber(3);
        media->SetScene(std::move(embedded));

        scene.Init(1, u"Export", &palettes);
        scene.EnsureDefaultCamera(kWidth, kHeight);
        scene.AddLevel(BitmapLevel(1, Blocks(240, 180, 60, 120, 220, 60), kFrames));  // the background
        auto left = CreatePegLevel(u"left peg", 2, 0);
        left->SetOffsetX(-1300.0);
        left->SetOffsetY(600.0);
        left->SetScaleFactorX(0.3);
        left->SetScaleFactorY(0.3);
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
        link->SetScaleFactorX(0.25);
        link->SetScaleFactorY(0.25);
        link->SetOffsetY(900.0);
        link->SetOffsetZ(3.0);
        scene.AddLevel(std::move(link));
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

bool Export(Scene& scene, const std::string& path, bool compress) {
    FL_MovieBuilder::Settings settings;
    settings.wholeScene = true;
    settings.framesPerSecond = kRate;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.sprites = true;
    settings.compress = compress;
    settings.paletteList = &scene.palettes;
    settings.paletteContext = scene.scene.GetNumber();
    FL_MovieBuilder builder(settings);
    const AS_CellIterator cells = scene.Cells();
    if (!builder.ScanRange(cells)) return false;
    builder.FinishScan(builder.GetFramesDone());
    if (!builder.ExportRange(cells)) return false;
    const bool written = builder.Write(PL_FileSpec(UT_String(QString::fromStdString(path).toStdU16String())));
    if (!written || builder.WasCompressed() != compress) {
        std::fprintf(stderr, "%s: not written as asked\n", path.c_str());
        return false;
    }
    return true;
}

bool Render(Scene& scene, const std::string& path) {
    SR_BitMapCanvasQImage canvas;
    SR_BitMapRenderer renderer{true, true, false, false, true, true, false};
    MMX_SceneFrameRenderer frames;
    if (!frames.Setup(true, kWidth, kHeight, &canvas, nullptr, &renderer, 32)) return false;
    frames.SetScene(&scene.scene);
    frames.RenderFrame(0);
    return canvas.GetImage().convertToFormat(QImage::Format_RGB32).save(QString::fromStdString(path));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: swf_export_movie <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    Scene scene;
    const bool fws = Export(scene, folder + "/export-fws.swf", false);
    const bool cws = Export(scene, folder + "/export-cws.swf", true);
    const bool ours = Render(scene, folder + "/export-ours.png");
    return fws && cws && ours ? 0 : 1;
}
