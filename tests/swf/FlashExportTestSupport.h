/*
 * Builds small scenes in memory and runs the movie builder on them, for the Flash export tests to
 * share. A scene is filled in a fixed order: levels first, then Arrange with the hierarchy, then
 * Cells for the range to export. Build takes such ranges through scan, end of scan, export and
 * writing. MediaScene wraps a TestScene and adds a media object whose stretches can become
 * sprites, which Sprites finds again in the finished movie.
 */
#pragma once
// Scenes and helpers shared by the Flash export tests: bitmap levels on a palette list, the
// cell range of a whole scene, the export's passes run in the exporter's order, and a media
// object with an embedded scene.
#include "swf/export/FL_MovieBuilder.h"
#include "swf/export/FL_SizeReporter.h"
#include "swf/export/FL_SpriteExporter.h"
#include "swf/export/FL_ViewTransform.h"
#include "swf/flaFrame.h"
#include "swf/flaGeometry.h"
#include "swf/flaMovie.h"
#include "swf/flaSprite.h"

#include "tests/scene/SceneTestLevels.h"
#include "tests/support/TestFolder.h"

#include "scene/AS_BitmapLevelObj.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_EffectLevel.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_MediaObj.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/AS_SoundLevel.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/FX_ColorTransform.h"

#include "render/views/VL_Views.h"

#include "drawing/GR_BitmapDrawingObj.h"

#include "bitmap/BM_KwyBitmap.h"
#include "bitmap/BM_PixelMap.h"

#include "color/CM_PaletteList.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_Progress.h"
#include "platform/UT_SharePtr.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace FlashExportTestSupport {

using Pass = FL_MovieBuilder::Pass;

inline UT_String Text(const char* key) { return UT_GetLocalizedString(key, "FL_Strings"); }

// Fills the map with noise that depends only on the size and the seed, so equal arguments give
// equal pictures. The sequence wraps at 32 bits and runs on from row to row; the top byte is used
// since the low bits of such a generator repeat quickly. Seed 1 becomes 1103527590, or 0x41C67EA6,
// and the first byte is 65.
inline std::unique_ptr<BM_UncompressedBitmap> Picture(std::int32_t width, std::int32_t height, std::uint32_t seed) {
    auto map = std::make_unique<BM_PixelMap<BM_PixelRgb24>>(width, height);
    for (std::int32_t y = 0; y < height; ++y) {
        std::uint8_t* row = map->GetPixelAddress(0, y);
        for (std::int32_t x = 0; x < 3 * width; ++x) {
            seed = seed * 1103515245u + 12345u;
            row[x] = static_cast<std::uint8_t>(seed >> 24);
        }
    }
    return map;
}

// A file that cannot be opened gives an empty vector, not an error.
inline std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline PL_FileSpec FileSpecOf(const std::filesystem::path& path) { return PL_FileSpec(UT_String(path.u16string())); }

// A scene of bitmap levels whose hierarchy is set once its levels are in.
struct TestScene {
    TestScene(const UT_String& name, std::int32_t number) { scene.Init(number, name, &palettes); }

    AS_BitmapLevelObj& Bitmap(std::int32_t id, std::int32_t first, std::int32_t count, std::uint32_t seed = 1) {
        auto level = AS_BitmapLevelObj::Create(u"bitmap", id);
        // The scene takes over the level, so the reference is kept before the move.
        AS_BitmapLevelObj& added = *level;
        added.ReplaceCellDrawing(first, 1, u"picture",
                                 GR_BitmapDrawingObj::GR_BitmapDrawingObjFromBitmap(
                                     std::make_unique<BM_KwyBitmap>(Picture(40, 30, seed))));
        added.SetCells(1, first, count);
        EXPECT_TRUE(scene.AddLevel(std::move(level)));
        return added;
    }
    template <typename T>
    T& Add(std::unique_ptr<T> level) {
        T& added = *level;
        EXPECT_TRUE(scene.AddLevel(std::move(level)));
        return added;
    }
    void Arrange(const std::string& hierarchy) { LoadOrder(*scene.GetCompositionOrder(), Entries(hierarchy)); }
    // Every column, frames 0..last.
    [[nodiscard]] AS_CellIterator Cells(std::int32_t last) {
        AS_CellIterator cells(&scene, scene.GetCompositionOrder());
        // The last column is read from the composition order now, so Arrange has to come before
        // Cells.
        cells.SetSelection(AS_CellIterator::kGlobalViewKind, 0, 0, last,
                           cells.GetCompositionOrder()->GetCount() - 1);
        return cells;
    }

    // Declared before the scene, which is given its address, so that it is destroyed after the
    // scene.
    CM_PaletteList palettes;
    CDopeSheetObj scene;
};

inline FL_MovieBuilder::Settings Options(bool wholeScene = false) {
    FL_MovieBuilder::Settings settings;
    settings.wholeScene = wholeScene;
    settings.framesPerSecond = 12;
    settings.width = 320;
    settings.height = 240;
    return settings;
}

// Scan and export passes over the ranges, then the file.
inline bool Build(FL_MovieBuilder& builder, std::vector<AS_CellIterator> ranges, const std::filesystem::path& path) {
    std::int32_t frames = 0;
    for (const AS_CellIterator& range : ranges)
        if (!builder.ScanRange(range)) return false;
    // Read once, after the last range is scanned, and no export starts before FinishScan: whether
    // a media object becomes a sprite depends on the runs of the whole scan. A failed pass ends
    // Build before a file is written.
    frames = builder.GetFramesDone();
    builder.FinishScan(frames);
    for (const AS_CellIterator& range : ranges)
        if (!builder.ExportRange(range)) return false;
    return builder.Write(FileSpecOf(path));
}

class CancellingProgress : public UT_Progress {
public:
    explicit CancellingProgress(int afterChecks) : m_left(afterChecks) {}
    void SetRange(int, int, int) override {}
    void Step() override {}
    // Counts down on each question: with 2 the answers are false, false, then true; with 0 or less
    // the first is already true.
    bool WasCanceled() override { return m_left-- <= 0; }
    void SetValue(int) override {}
    void ProcessEvents() override {}
    void SetText(const UT_String&) override {}
    void SetTitle(const UT_String&) override {}
    void Start() override {}

private:
    int m_left;
};

// A scene that shows a media object (an embedded scene with one bitmap level) through
// media-link levels whose stretches each show consecutive frames of it.
struct MediaScene {
    MediaScene() {
        auto embedded = std::make_unique<CDopeSheetObj>();
        embedded->Init(7, u"Template", &mediaPalettes);
        auto level = AS_BitmapLevelObj::Create(u"inner", 1);
        level->ReplaceCellDrawing(0, 1, u"inner picture",
                                  GR_BitmapDrawingObj::GR_BitmapDrawingObjFromBitmap(
                                      std::make_unique<BM_KwyBitmap>(Picture(16, 16, 5))));
        // The media has drawings for its frames 0 to 11.
        level->SetCells(1, 0, 12);
        EXPECT_TRUE(embedded->AddLevel(std::move(level)));
        LoadOrder(*embedded->GetCompositionOrder(), Entries("1:1"));
        media = UT_SharePtr<AS_MediaObj>(new AS_MediaObj());
        media->SetNumber(4);
        media->SetScene(std::move(embedded));
    }

    // Stretches as (first frame, frame count, first media frame).
    AS_MediaLinkLevelObj& Link(std::int32_t id, const std::vector<std::array<std::int32_t, 3>>& stretches) {
        AS_MediaLinkLevelObj& link = scene.Add(AS_MediaLinkLevelObj::CreateWithNewContent(u"link", id));
        // The third value of a segment is the frame after its last one. The stretch {20, 11, 3}
        // becomes 20 to 31 and shows media frame 3 at frame 20 and 13 at frame 30.
        AS_MediaLinkLevelObj::SegmentList segments;
        for (const auto& [first, count, offset] : stretches)
            segments.emplace_back(media.Get(), first, first + count, offset);
        link.SetSegments(std::move(segments));
        return link;
    }

    // Members are destroyed in reverse order, so the palettes given to the embedded scene go after
    // the media object that holds it.
    CM_PaletteList mediaPalettes;
    UT_SharePtr<AS_MediaObj> media;
    TestScene scene{u"Main", 1};
};

// The pointers follow the order of the movie's characters and are good only while the movie keeps
// them.
inline std::vector<const flaSprite*> Sprites(const flaMovie& movie) {
    std::vector<const flaSprite*> sprites;
    for (const auto& character : movie.GetCharacters())
        if (const auto* sprite = dynamic_cast<const flaSprite*>(character.get())) sprites.push_back(sprite);
    return sprites;
}

}  // namespace FlashExportTestSupport
