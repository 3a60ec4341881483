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

namespace FL_MovieBuilderTest {

using Pass = FL_MovieBuilder::Pass;

UT_String Text(const char* key) { return UT_GetLocalizedString(key, "FL_Strings"); }

std::unique_ptr<BM_UncompressedBitmap> Picture(std::int32_t width, std::int32_t height, std::uint32_t seed) {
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

std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

PL_FileSpec Spec(const std::filesystem::path& path) { return PL_FileSpec(UT_String(path.u16string())); }

// A scene of bitmap levels whose hierarchy is set once its levels are in.
struct TestScene {
    TestScene(const UT_String& name, std::int32_t number) { scene.Init(number, name, &palettes); }

    AS_BitmapLevelObj& Bitmap(std::int32_t id, std::int32_t first, std::int32_t count, std::uint32_t seed = 1) {
        auto level = AS_BitmapLevelObj::Create(u"bitmap", id);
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
        cells.SetSelection(AS_CellIterator::kGlobalViewKind, 0, 0, last,
                           cells.GetCompositionOrder()->GetCount() - 1);
        return cells;
    }

    CM_PaletteList palettes;
    CDopeSheetObj scene;
};

FL_MovieBuilder::Settings Options(bool wholeScene = false) {
    FL_MovieBuilder::Settings settings;
    settings.wholeScene = wholeScene;
    settings.framesPerSecond = 12;
    settings.width = 320;
    settings.height = 240;
    return settings;
}

// Scan and export passes over the ranges, then the file.
bool Build(FL_MovieBuilder& builder, std::vector<AS_CellIterator> ranges, const std::filesystem::path& path) {
    std::int32_t frames = 0;
    for (const AS_CellIterator& range : ranges)
        if (!builder.ScanRange(range)) return false;
    frames = builder.GetFramesDone();
    builder.FinishScan(frames);
    for (const AS_CellIterator& range : ranges)
        if (!builder.ExportRange(range)) return false;
    return builder.Write(Spec(path));
}

class CancellingProgress : public UT_Progress {
public:
    explicit CancellingProgress(int afterChecks) : m_left(afterChecks) {}
    void SetRange(int, int, int) override {}
    void Step() override {}
    bool WasCanceled() override { return m_left-- <= 0; }
    void SetValue(int) override {}
    void ProcessEvents() override {}
    void SetText(const UT_String&) override {}
    void SetTitle(const UT_String&) override {}
    void Start() override {}

private:
    int m_left;
};

// ---- Placements.

TEST(FL_ViewTransform, ThroughTheDrawingViewTheFieldSpansTheMovieAndBehindTheCameraIsNothing) {
    const VL_DrawingView view;
    for (const double aspect : {1.0, 4.0 / 3.0}) {
        const FL_ViewTransform transform(nullptr, nullptr, aspect);
        const auto identity = transform.DrawingViewPlacement(VS_Matrix4::MakeIdentity(), view);
        ASSERT_TRUE(identity);
        EXPECT_NEAR(identity->a, 1.0f, 1e-6f);
        EXPECT_NEAR(identity->b, 0.0f, 1e-6f);
        EXPECT_NEAR(identity->c, 0.0f, 1e-6f);
        EXPECT_NEAR(identity->d, 1.0f, 1e-6f);
        EXPECT_NEAR(identity->tx, 0.0f, 1e-6f);
        EXPECT_NEAR(identity->ty, 0.0f, 1e-6f);
        // Moved half the field's width right and 1875 units up: half the movie's width right
        // and 0.375 of it up, whatever the aspect.
        VS_Matrix4 moved = VS_Matrix4::MakeIdentity();
        moved.SetTranslation(2500.0f, 1875.0f, 0.0f);
        const auto edge = transform.DrawingViewPlacement(moved, view);
        ASSERT_TRUE(edge);
        EXPECT_NEAR(edge->a, 1.0f, 1e-6f);
        EXPECT_NEAR(edge->tx, 0.5f, 1e-5f);
        EXPECT_NEAR(edge->ty, -0.375f, 1e-5f);
    }
    VS_Matrix4 behind = VS_Matrix4::MakeIdentity();
    behind.Set(3, 3, 0.04f);
    EXPECT_FALSE(FL_ViewTransform::FromProduct(behind));
    behind.Set(3, 3, 0.05f);
    EXPECT_TRUE(FL_ViewTransform::FromProduct(behind));
    EXPECT_FALSE(FL_ViewTransform(nullptr, nullptr, 1.0).DrawingViewPlacement(
        [] {
            VS_Matrix4 m = VS_Matrix4::MakeIdentity();
            m.Set(3, 3, 0.01f);
            return m;
        }(),
        view));
}

TEST(FL_ViewTransform, ThroughTheCameraTheOriginIsTheMovieCentre) {
    TestScene test(u"A", 1);
    test.scene.EnsureDefaultCamera(320.0, 240.0);
    test.Bitmap(1, 0, 1);
    test.Arrange("1:1");
    const FL_ViewTransform transform(test.scene.GetCurrentCamera(), test.scene.GetCompositionOrder(), 4.0 / 3.0);
    C3DBoundingBox bounds;
    bounds.AddPoints(VS_Vec3{-100.0f, -100.0f, 0.0f}, VS_Vec3{100.0f, 100.0f, 0.0f});
    const auto placement = transform.CameraPlacement(VS_Matrix4::MakeIdentity(), 0.0, bounds);
    ASSERT_TRUE(placement);
    EXPECT_GT(placement->a, 0.0f);
    EXPECT_GT(placement->d, 0.0f);
    // The origin of the level: the image of the movie point that drawing unit 0 stands for.
    const float x = placement->a * 0.5f + placement->c * 0.375f + placement->tx;
    const float y = placement->b * 0.5f + placement->d * 0.375f + placement->ty;
    EXPECT_NEAR(x, 0.5f, 1e-3f);
    EXPECT_NEAR(y, 0.375f, 1e-3f);
    EXPECT_FALSE(FL_ViewTransform(nullptr, nullptr, 1.0).CameraPlacement(VS_Matrix4::MakeIdentity(), 0.0, bounds));
}

// ---- The builder.

TEST(FL_MovieBuilder, TwoScenesMakeOneMovieWithACategoryPerSceneAndNumberedFrames) {
    TestFolder folder;
    TestScene a(u"Scene A", 1);
    a.Bitmap(1, 0, 3);
    a.Arrange("1:1");
    TestScene b(u"Scene B", 2);
    b.Bitmap(1, 0, 2, 9);
    b.Arrange("1:1");
    FL_MovieBuilder builder(Options());
    const auto path = folder.Path() / "two.swf";
    ASSERT_TRUE(Build(builder, {a.Cells(2), b.Cells(1)}, path));
    EXPECT_TRUE(builder.GetMessages().empty());
    EXPECT_FALSE(builder.WasCompressed());

    const std::vector<std::uint8_t> bytes = FileBytes(path);
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(builder.GetSizeReporter().GetTotalBits() / 8, bytes.size());
    flaMovie back;
    ASSERT_TRUE(back.ImportFile(Spec(path), nullptr));
    ASSERT_EQ(back.GetFrameCount(), 5);
    EXPECT_EQ(back.GetFrameRate(), 12);
    EXPECT_EQ(back.GetJpegs().size(), 2u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(back.GetFrame(i)->GetObjectCount(), 1) << i;

    FL_SizeReporter report(builder.GetSizeReporter());
    report.Sort();
    std::vector<UT_String> names;
    std::vector<std::int32_t> depths;
    for (std::size_t i = 0; i < report.GetCategories().size(); ++i) {
        names.push_back(report.GetCategories()[i].name);
        depths.push_back(report.GetDepth(static_cast<std::int32_t>(i)));
    }
    const auto frame = [](int n) { return UT_FormatWString(Text("IDS_FL_FRAME_REPORT"), n); };
    EXPECT_EQ(names, (std::vector<UT_String>{Text("IDS_FL_OTHER_FIELD"), u"Scene A", u"bitmap", u"picture", frame(1),
                                             frame(2), frame(3), u"Scene B", u"bitmap", u"picture", frame(1),
                                             frame(2)}))
        << "the order of a level's own categories may differ";
    EXPECT_EQ(depths, (std::vector<std::int32_t>{1, 1, 2, 3, 2, 2, 2, 1, 2, 3, 2, 2}));
    EXPECT_GT(report.GetCategories()[1].bits, 0u);

    const UT_String header = builder.GetSizeReporter().GetHeader();
    const UT_String expected = UT_FormatWString(Text("IDS_FL_REPORT_DUMP"), Spec(path).GetString(),
                                                static_cast<long long>(bytes.size()), 320u, 240u, 12) +
                               u"\r\n";
    EXPECT_EQ(header, expected);
}

TEST(FL_MovieBuilder, PegsAndCamerasKeepADepthSoundsTakeNoneAndAnEmptyMaskDropsWhatItClips) {
    TestScene test(u"A", 1);
    AS_BitmapLevelObj& bitmap = test.Bitmap(1, 0, 1);
    AS_VectorGraphicLevelObj& mask = test.Add(AS_VectorGraphicLevelObj::Create(u"mask", 2));
    mask.SetCell(mask.CreateDrawingAuto(), 0);
    AS_PegLevelObj& peg = test.Add(CreatePegLevel(u"peg", 3, 0));
    AS_SoundLevel& sound = test.Add(AS_SoundLevel::CreateWithNewContent(u"sound", 4));
    test.Arrange("1:1 2:1 3:1 4:1");
    FL_MovieBuilder builder(Options());
    builder.SetPass(Pass::Export);
    (void)builder.ExportRange(test.Cells(0));  // the placement maker of the range
    flaFrame frame;
    auto entry = [](std::int32_t clipCount = 0) {
        auto made = std::make_unique<FL_DisplayEntry>();
        made->clipCount = clipCount;
        return made;
    };

    FL_DisplayList list;
    list.emplace_back(&peg, entry());
    list.emplace_back(&sound, entry());
    list.emplace_back(&bitmap, entry());
    std::int32_t depth = 1;
    builder.ExportDisplayList(frame, 0, list, depth, 0);
    EXPECT_EQ(depth, 3);
    EXPECT_EQ(frame.GetObjectCount(), 1);
    EXPECT_TRUE(frame.GetDisplayList().count(2));

    // The mask places nothing, so the two items it clips go; the third stays.
    list.clear();
    list.emplace_back(&mask, entry(3));
    list.emplace_back(&bitmap, entry());
    list.emplace_back(&bitmap, entry());
    list.emplace_back(&bitmap, entry());
    flaFrame masked;
    depth = 1;
    builder.ExportDisplayList(masked, 0, list, depth, 0);
    EXPECT_EQ(masked.GetObjectCount(), 1);
    EXPECT_EQ(depth, 2);

    // A mask at the end of the list drops only what follows it.
    list.clear();
    list.emplace_back(&bitmap, entry());
    list.emplace_back(&mask, entry(5));
    flaFrame tail;
    depth = 1;
    builder.ExportDisplayList(tail, 0, list, depth, 0);
    EXPECT_EQ(tail.GetObjectCount(), 1);
}

TEST(FL_MovieBuilder, ASceneOfSoundsOnlyGivesEmptyFramesAndFrameZeroAlwaysExists) {
    TestFolder folder;
    TestScene test(u"A", 1);
    AS_SoundLevel& sound = test.Add(AS_SoundLevel::CreateWithNewContent(u"sound", 1));
    (void)sound;
    test.Arrange("1:1");
    FL_MovieBuilder builder(Options(true));
    const auto path = folder.Path() / "sound.swf";
    ASSERT_TRUE(Build(builder, {test.Cells(1)}, path));
    flaMovie back;
    ASSERT_TRUE(back.ImportFile(Spec(path), nullptr));
    ASSERT_EQ(back.GetFrameCount(), 2);
    EXPECT_EQ(back.GetFrame(0)->GetObjectCount(), 0);
    EXPECT_EQ(back.GetFrame(1)->GetObjectCount(), 0);
}

TEST(FL_MovieBuilder, AnEffectBecomesOneMergedDrawingOfATemporaryLevel) {
    TestFolder folder;
    TestScene test(u"A", 1);
    auto tint = std::make_unique<FX_ColorTransform>();
    tint->SetFlatten(true);
    test.Add(AS_EffectLevel::Create(u"tint", 1, std::move(tint)));
    AS_VectorGraphicLevelObj& vector = test.Add(AS_VectorGraphicLevelObj::Create(u"vector", 2));
    vector.SetCells(vector.CreateDrawingAuto(), 0, 3);
    test.Bitmap(3, 0, 3);
    test.Bitmap(4, 0, 3, 8);
    test.Arrange("1:1 2:2 3:2 4:1");
    FL_MovieBuilder builder(Options(true));
    const auto path = folder.Path() / "effect.swf";
    ASSERT_TRUE(Build(builder, {test.Cells(2), test.Cells(2)}, path));
    flaMovie back;
    ASSERT_TRUE(back.ImportFile(Spec(path), nullptr));
    ASSERT_EQ(back.GetFrameCount(), 6);
    // The merged drawing takes the effect's place (vector drawings are not written yet); the
    // bitmap outside the effect is placed in every frame of both ranges.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(back.GetFrame(i)->GetObjectCount(), 1) << i;
}

TEST(FL_MovieBuilder, CancellingEitherPassStopsTheRange) {
    TestScene test(u"A", 1);
    test.Bitmap(1, 0, 5);
    test.Arrange("1:1");
    {
        CancellingProgress progress(1);
        FL_MovieBuilder::Settings settings = Options();
        settings.progress = &progress;
        FL_MovieBuilder builder(settings);
        EXPECT_FALSE(builder.ScanRange(test.Cells(4)));
        EXPECT_EQ(builder.GetFramesDone(), 2);  // the frame that saw the cancel counts
    }
    {
        CancellingProgress progress(3);
        FL_MovieBuilder::Settings settings = Options();
        settings.progress = &progress;
        FL_MovieBuilder builder(settings);
        builder.SetPass(Pass::Scan);
        EXPECT_TRUE(builder.ScanRange(test.Cells(1)));
        builder.FinishScan(2);
        EXPECT_FALSE(builder.ExportRange(test.Cells(4)));
        EXPECT_EQ(builder.GetFramesDone(), 2);
    }
}

TEST(FL_MovieBuilder, AFileThatCannotBeWrittenIsAMessageAndFalse) {
    TestFolder folder;
    TestScene test(u"A", 1);
    test.Bitmap(1, 0, 1);
    test.Arrange("1:1");
    FL_MovieBuilder builder(Options());
    const auto path = folder.Path() / "missing" / "movie.swf";
    EXPECT_FALSE(Build(builder, {test.Cells(0)}, path));
    ASSERT_EQ(builder.GetMessages().size(), 1u);
    EXPECT_EQ(builder.GetMessages()[0], u"Cannot open file for write: " + Spec(path).GetString() + u"\n");
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(builder.WasCompressed());
    builder.AddMessage(builder.GetMessages()[0]);
    EXPECT_EQ(builder.GetMessages().size(), 1u);  // each text once
}

TEST(FL_MovieBuilder, TheExportOptionsReachTheFile) {
    TestFolder folder;
    TestScene test(u"A", 1);
    test.Bitmap(1, 0, 2, 3);
    test.Bitmap(2, 0, 2, 4);
    test.Arrange("1:1 2:1");

    FL_MovieBuilder::Settings settings = Options();
    settings.protect = true;
    FL_MovieBuilder protectedBuilder(settings);
    const auto protectedPath = folder.Path() / "protected.swf";
    ASSERT_TRUE(Build(protectedBuilder, {test.Cells(1)}, protectedPath));
    flaMovie back;
    ASSERT_TRUE(back.ImportFile(Spec(protectedPath), nullptr));
    EXPECT_TRUE(back.IsProtected());

    settings = Options();
    settings.compress = true;
    FL_MovieBuilder compressing(settings);
    const auto compressedPath = folder.Path() / "compressed.swf";
    ASSERT_TRUE(Build(compressing, {test.Cells(1)}, compressedPath));
    EXPECT_TRUE(compressing.WasCompressed());
    const auto compressed = FileBytes(compressedPath);
    ASSERT_GT(compressed.size(), 3u);
    EXPECT_EQ(std::string(compressed.begin(), compressed.begin() + 3), "CWS");

    std::vector<std::size_t> sizes;
    for (const int quality : {20, 90}) {
        settings = Options();
        settings.jpegQuality = quality;
        FL_MovieBuilder builder(settings);
        const auto path = folder.Path() / ("q" + std::to_string(quality) + ".swf");
        ASSERT_TRUE(Build(builder, {test.Cells(1)}, path));
        sizes.push_back(FileBytes(path).size());
    }
    EXPECT_LT(sizes[0], sizes[1]);
}

// ---- Media objects as sprites.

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
        AS_MediaLinkLevelObj::SegmentList segments;
        for (const auto& [first, count, offset] : stretches)
            segments.emplace_back(media.Get(), first, first + count, offset);
        link.SetSegments(std::move(segments));
        return link;
    }

    CM_PaletteList mediaPalettes;
    UT_SharePtr<AS_MediaObj> media;
    TestScene scene{u"Main", 1};
};

std::vector<const flaSprite*> Sprites(const flaMovie& movie) {
    std::vector<const flaSprite*> sprites;
    for (const auto& character : movie.GetCharacters())
        if (const auto* sprite = dynamic_cast<const flaSprite*>(character.get())) sprites.push_back(sprite);
    return sprites;
}

TEST(FL_MovieBuilder, AMediaObjectShownInTwoStretchesIsOneSpritePlacedInBoth) {
    MediaScene test;
    AS_MediaLinkLevelObj& link = test.Link(1, {{1, 10, 0}, {20, 11, 3}});
    test.Link(2, {{40, 5, 0}});
    test.scene.Arrange("1:1 2:1");

    FL_MovieBuilder::Settings settings = Options();
    settings.sprites = true;
    FL_MovieBuilder builder(settings);
    const AS_CellIterator cells = test.scene.Cells(44);
    ASSERT_TRUE(builder.ScanRange(cells));
    EXPECT_EQ(builder.GetSpriteExporter().GetRunCount(test.media.Get()), 3);
    builder.FinishScan(builder.GetFramesDone());
    ASSERT_TRUE(builder.ExportRange(cells));
    flaMovie* movie = builder.GetMovie();
    ASSERT_NE(movie, nullptr);
    ASSERT_EQ(movie->GetFrameCount(), 45);

    const std::vector<const flaSprite*> sprites = Sprites(*movie);
    ASSERT_EQ(sprites.size(), 1u);
    const flaSprite* sprite = sprites[0];
    EXPECT_EQ(builder.GetSpriteExporter().FindSprite(test.media.Get()), sprite);
    EXPECT_EQ(sprite->GetFrameCount(), test.media->GetLength());
    EXPECT_EQ(sprite->GetFrame(0)->GetObjectCount(), 1);  // the embedded bitmap
    const auto placedAt = [&](int movieFrame) -> const flaPlacedObject* {
        for (const auto& [depth, object] : movie->GetFrame(movieFrame)->GetDisplayList())
            if (object.character == sprite) return &object;
        return nullptr;
    };
    EXPECT_EQ(placedAt(0), nullptr);
    ASSERT_NE(placedAt(1), nullptr);
    EXPECT_EQ(placedAt(1)->spriteFrame, 0);
    EXPECT_EQ(placedAt(5)->spriteFrame, 4);
    EXPECT_EQ(placedAt(15), nullptr);
    ASSERT_NE(placedAt(20), nullptr);
    EXPECT_EQ(placedAt(20)->spriteFrame, 3);  // offset + frame - first frame
    EXPECT_EQ(placedAt(30)->spriteFrame, 13);
    ASSERT_NE(placedAt(42), nullptr);  // the second level shares the sprite
    EXPECT_EQ(placedAt(42)->spriteFrame, 2);

    // Everything made for the sprite is charged to the sprite's own category.
    const FL_SizeReporter& report = builder.GetSizeReporter();
    const std::int32_t category = sprite->GetSizeCategory();
    ASSERT_GT(category, 0);
    ASSERT_LT(static_cast<std::size_t>(category), report.GetCategories().size());
    EXPECT_EQ(report.GetCategories()[static_cast<std::size_t>(category)].name, link.FindSegmentAt(1)->GetName());
    EXPECT_EQ(report.GetOverride(), 0);
    for (const auto& [depth, object] : sprite->GetFrame(0)->GetDisplayList())
        EXPECT_EQ(object.character->GetSizeCategory(), category);

    TestFolder folder;
    const auto path = folder.Path() / "sprite.swf";
    ASSERT_TRUE(builder.Write(Spec(path)));
    flaMovie back;
    ASSERT_TRUE(back.ImportFile(Spec(path), nullptr));
    EXPECT_EQ(back.GetFrameCount(), 45);
    EXPECT_EQ(Sprites(back).size(), 1u);
}

TEST(FL_MovieBuilder, AMediaObjectInOneStretchOrWithClipOffIsFlattenedInline) {
    for (const bool twoStretches : {false, true}) {
        MediaScene test;
        if (twoStretches)
            test.Link(1, {{0, 4, 0}, {6, 2, 0}});
        else
            test.Link(1, {{0, 4, 0}, {4, 4, 4}});  // one stretch in two segments
        test.scene.Arrange("1:1");
        FL_MovieBuilder::Settings settings = Options();
        settings.sprites = !twoStretches;  // one stretch with clip on, two with clip off
        FL_MovieBuilder builder(settings);
        const AS_CellIterator cells = test.scene.Cells(7);
        ASSERT_TRUE(builder.ScanRange(cells));
        builder.FinishScan(builder.GetFramesDone());
        ASSERT_TRUE(builder.ExportRange(cells));
        EXPECT_TRUE(Sprites(*builder.GetMovie()).empty()) << twoStretches;
        EXPECT_EQ(builder.GetMovie()->GetFrame(0)->GetObjectCount(), 1) << twoStretches;  // the bitmap itself
    }
}

TEST(FL_MovieBuilder, AMediaObjectWithoutAScenePlacesNothing) {
    TestScene scene(u"Main", 1);
    const UT_SharePtr<AS_MediaObj> empty(new AS_MediaObj());
    AS_MediaLinkLevelObj& link = scene.Add(AS_MediaLinkLevelObj::CreateWithNewContent(u"link", 1));
    link.SetSegments({AS_MediaSegment(empty.Get(), 0, 2, 0), AS_MediaSegment(empty.Get(), 4, 6, 0)});
    scene.Arrange("1:1");
    FL_MovieBuilder::Settings settings = Options();
    settings.sprites = true;
    FL_MovieBuilder builder(settings);

    // Counted twice, still no sprite; a direct request places nothing.
    FL_SpriteExporter& sprites = builder.GetSpriteExporter();
    sprites.CountRuns(link, 0);
    sprites.CountRuns(link, 1);
    sprites.CountRuns(link, 4);
    EXPECT_EQ(sprites.GetRunCount(empty.Get()), 2);
    EXPECT_FALSE(sprites.IsSprite(link, 4));
    flaFrame frame;
    const FL_DisplayEntry entry;
    sprites.ExportMediaSegment(frame, 4, entry, 1, link, 0, flaMatrix());
    EXPECT_EQ(frame.GetObjectCount(), 0);
    EXPECT_EQ(sprites.FindSprite(empty.Get()), nullptr);
    EXPECT_TRUE(Sprites(*builder.GetMovie()).empty());
}

}  // namespace FL_MovieBuilderTest
