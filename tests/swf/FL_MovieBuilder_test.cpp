/*
 * Checks the movie builder by exporting small scenes put together in memory and looking at what
 * comes out. Where a finished file is wanted, a test fills a TestScene with levels, hands one cell
 * range per scene to Build, then reads the .swf back through flaMovie::ImportFile or as raw bytes.
 * Other tests skip Build and call ScanRange, FinishScan, ExportRange or ExportDisplayList
 * themselves, so there the order of the calls matters. Expected frame counts rest on Cells(n)
 * giving n + 1 frames: Cells(2) followed by Cells(1) makes a movie of five.
 */
#include "swf/export/FL_MovieBuilder.h"

#include "tests/swf/FlashExportTestSupport.h"

#include "scene/AS_RegisterDrawingTypes.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"

#include "platform/UT_NodePath.h"

#include <set>

namespace FL_MovieBuilderTest {

using namespace FlashExportTestSupport;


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
    // The reporter counts bits, and its total has to account for the whole file on disk. A write
    // that is not reported would make the two sides differ.
    EXPECT_EQ(builder.GetSizeReporter().GetTotalBits() / 8, bytes.size());
    flaMovie back;
    ASSERT_TRUE(back.ImportFile(FileSpecOf(path), nullptr));
    ASSERT_EQ(back.GetFrameCount(), 5);
    EXPECT_EQ(back.GetFrameRate(), 12);
    EXPECT_EQ(back.GetJpegs().size(), 2u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(back.GetFrame(i)->GetObjectCount(), 1) << i;

    // Sort reorders the categories in place, so it runs on a copy and the builder's own reporter
    // keeps its order.
    FL_SizeReporter report(builder.GetSizeReporter());
    report.Sort();
    std::vector<UT_String> names;
    std::vector<std::int32_t> depths;
    for (std::size_t i = 0; i < report.GetCategories().size(); ++i) {
        names.push_back(report.GetCategories()[i].name);
        depths.push_back(report.GetDepth(static_cast<std::int32_t>(i)));
    }
    const auto frame = [](int n) { return UT_FormatWString(Text("IDS_FL_FRAME_REPORT"), n); };
    // Frame numbers start again at 1 in Scene B, although its two frames are the fourth and fifth
    // of the movie.
    EXPECT_EQ(names, (std::vector<UT_String>{Text("IDS_FL_OTHER_FIELD"), u"Scene A", u"bitmap", u"picture", frame(1),
                                             frame(2), frame(3), u"Scene B", u"bitmap", u"picture", frame(1),
                                             frame(2)}))
        << "the order of a level's own categories may differ";
    // Read side by side with the names: a scene is at depth 1, its level and its frames at 2, and
    // the picture of the level at 3.
    EXPECT_EQ(depths, (std::vector<std::int32_t>{1, 1, 2, 3, 2, 2, 2, 1, 2, 3, 2, 2}));
    // Index 1 is Scene A in the sorted list.
    EXPECT_GT(report.GetCategories()[1].bits, 0u);

    const UT_String header = builder.GetSizeReporter().GetHeader();
    // The arguments have to match the format text in type as well as order, hence the cast of the
    // file size to long long and the unsigned width and height.
    const UT_String expected = UT_FormatWString(Text("IDS_FL_REPORT_DUMP"), FileSpecOf(path).GetString(),
                                                static_cast<long long>(bytes.size()), 320u, 240u, 12) +
                               u"\r\n";
    EXPECT_EQ(header, expected);
}

TEST(FL_MovieBuilder, PegsAndCamerasKeepADepthSoundsTakeNoneAndAnEmptyMaskDropsWhatItClips) {
    TestScene test(u"A", 1);
    AS_BitmapLevelObj& bitmap = test.Bitmap(1, 0, 1);
    AS_VectorGraphicLevelObj& mask = test.Add(AS_VectorGraphicLevelObj::Create(u"mask", 2));
    // The mask gets a drawing with nothing drawn in it: the cell is filled, yet there is no shape
    // to place.
    mask.SetCell(mask.CreateDrawingAuto(), 0);
    AS_PegLevelObj& peg = test.Add(CreatePegLevel(u"peg", 3, 0));
    AS_SoundLevel& sound = test.Add(AS_SoundLevel::CreateWithNewContent(u"sound", 4));
    test.Arrange("1:1 2:1 3:1 4:1");
    FL_MovieBuilder builder(Options());
    // ExportDisplayList is called on its own below, so the export pass is set and a one-frame
    // range is run beforehand.
    builder.SetPass(Pass::Export);
    (void)builder.ExportRange(test.Cells(0));  // the placement maker of the range
    flaFrame frame;
    // The list owns these entries through unique_ptr, while the levels beside them are plain
    // pointers into the test scene, which must outlive the list.
    auto entry = [](std::int32_t clipCount = 0) {
        auto made = std::make_unique<FL_DisplayEntry>();
        made->clipCount = clipCount;
        return made;
    };

    FL_DisplayList list;
    list.emplace_back(&peg, entry());
    list.emplace_back(&sound, entry());
    list.emplace_back(&bitmap, entry());
    // Passed by reference and moved on by the call: it goes in as the first free depth and comes
    // out as the next free one.
    std::int32_t depth = 1;
    builder.ExportDisplayList(frame, 0, list, depth, 0);
    // The peg uses up depth 1 without placing an object, the sound uses none and the bitmap lands
    // on 2, which leaves 3 as the next free depth.
    EXPECT_EQ(depth, 3);
    EXPECT_EQ(frame.GetObjectCount(), 1);
    EXPECT_TRUE(frame.GetDisplayList().count(2));

    // The mask places nothing, so the two items it clips go; the third stays.
    list.clear();
    // The count includes the mask's own entry: 3 means the mask and the two bitmaps after it.
    list.emplace_back(&mask, entry(3));
    list.emplace_back(&bitmap, entry());
    list.emplace_back(&bitmap, entry());
    list.emplace_back(&bitmap, entry());
    flaFrame masked;
    depth = 1;
    builder.ExportDisplayList(masked, 0, list, depth, 0);
    EXPECT_EQ(masked.GetObjectCount(), 1);
    // Neither the mask nor the dropped bitmaps use up a depth, so the surviving bitmap sits at 1
    // and the next free depth is 2.
    EXPECT_EQ(depth, 2);

    // A mask at the end of the list drops only what follows it.
    list.clear();
    list.emplace_back(&bitmap, entry());
    // The count of 5 reaches past the end of the list. Dropping has to stop at the last entry, and
    // the bitmap before the mask must stay.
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
    ASSERT_TRUE(back.ImportFile(FileSpecOf(path), nullptr));
    // A sound level places nothing on the stage, but the range still has to produce its two
    // frames.
    ASSERT_EQ(back.GetFrameCount(), 2);
    EXPECT_EQ(back.GetFrame(0)->GetObjectCount(), 0);
    EXPECT_EQ(back.GetFrame(1)->GetObjectCount(), 0);
}

TEST(FL_MovieBuilder, AnEffectBecomesOneMergedDrawingOfATemporaryLevel) {
    AS_RegisterDrawingTypes();
    TestFolder folder;
    TestScene test(u"A", 1);
    test.palettes.OnSceneAdded(1);
    CM_Palette& palette = *test.palettes.CreatePalette(u"Inks", u"A");
    const UT_UniqueId version = palette.GetFlavours()[0].version;
    test.palettes.SetSceneFlavour(1, palette.GetId(), version);
    // The palette colour and the fill of the strokes share this id. That is how the drawing finds
    // its green.
    const UT_UniqueId green = UT_UniqueId::New();
    auto colour = std::make_unique<CM_Color>(version, u"green", CM_Color::kSolid, green, true);
    colour->AddGradientStop(version, {0.0, CM_ColorRGBA(0, 160, 0, 255)});
    palette.AppendColor(std::move(colour));
    const UT_SharePtr<GR_Color> fill(new GR_Color(green));

    auto tint = std::make_unique<FX_ColorTransform>();
    // Flattening is what asks for the content under the effect to be merged into one drawing.
    tint->SetFlatten(true);
    test.Add(AS_EffectLevel::Create(u"tint", 1, std::move(tint)));
    AS_VectorGraphicLevelObj& vector = test.Add(AS_VectorGraphicLevelObj::Create(u"vector", 2));
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    auto layer = std::make_unique<GR_Layer>(drawing.get(), 100);
    // The reference is taken before the layer's unique_ptr is moved into the node. The move hands
    // over ownership but leaves the layer at the same address, so strokes stays valid.
    GR_Layer& strokes = *layer;
    std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
    ASSERT_TRUE(drawing->InsertLayerNode(UT_NodePath{0, 0}, node));
    const GR_Point2d corners[4] = {{-500, -500}, {500, -500}, {500, 500}, {-500, 500}};
    for (int i = 0; i < 4; ++i) {
        GR_ColoredBezierPath2d path;
        // The modulo closes the square: for i = 3 the line runs from corner 3 back to corner 0.
        path.AppendLine(corners[i], corners[(i + 1) % 4]);
        path.SetSideColor(0, fill.Get());
        ASSERT_NE(strokes.CreateStroke(path), nullptr);
    }
    vector.ReplaceCellDrawing(0, 1, u"square", std::move(drawing));
    vector.SetCells(1, 0, 3);
    test.Bitmap(3, 0, 3);
    test.Bitmap(4, 0, 3, 8);
    // Levels 2 and 3 sit one step deeper and so belong to the effect at level 1. Level 4 is back
    // at the outer depth and is left alone by it.
    test.Arrange("1:1 2:2 3:2 4:1");
    FL_MovieBuilder builder(Options(true));
    const auto path = folder.Path() / "effect.swf";
    ASSERT_TRUE(Build(builder, {test.Cells(2), test.Cells(2)}, path));
    flaMovie back;
    ASSERT_TRUE(back.ImportFile(FileSpecOf(path), nullptr));
    ASSERT_EQ(back.GetFrameCount(), 6);
    // The vector drawing under the effect is merged into one shape that takes the effect's
    // place; the bitmap outside the effect is placed in every frame of both ranges.
    // Equal content is merged once per range: the three frames of a range place one shape.
    std::set<const flaCharacter*> placed;
    // Characters are collected by address, so one that is placed in several frames counts once.
    // Two ranges give two merged shapes, and the bitmap they share adds the third.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(back.GetFrame(i)->GetObjectCount(), 2) << i;
        for (const auto& [depth, object] : back.GetFrame(i)->GetDisplayList()) placed.insert(object.character);
    }
    EXPECT_EQ(placed.size(), 3u) << "a merged shape per range and the bitmap";
}

TEST(FL_MovieBuilder, CancellingEitherPassStopsTheRange) {
    TestScene test(u"A", 1);
    test.Bitmap(1, 0, 5);
    test.Arrange("1:1");
    {
        CancellingProgress progress(1);
        FL_MovieBuilder::Settings settings = Options();
        // Settings keeps a plain pointer, so the progress object is declared first and outlives
        // the builder.
        settings.progress = &progress;
        FL_MovieBuilder builder(settings);
        EXPECT_FALSE(builder.ScanRange(test.Cells(4)));
        EXPECT_EQ(builder.GetFramesDone(), 2);  // the frame that saw the cancel counts
    }
    {
        // Both passes report to the same progress object. Its limit of 3 outlasts the two scanned
        // frames, so the cancel falls in the export.
        CancellingProgress progress(3);
        FL_MovieBuilder::Settings settings = Options();
        settings.progress = &progress;
        FL_MovieBuilder builder(settings);
        builder.SetPass(Pass::Scan);
        EXPECT_TRUE(builder.ScanRange(test.Cells(1)));
        // The scan has to be closed with its frame count, here the two frames of Cells(1), before
        // the export begins.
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
    // The folder "missing" is never created, so opening the file fails.
    const auto path = folder.Path() / "missing" / "movie.swf";
    EXPECT_FALSE(Build(builder, {test.Cells(0)}, path));
    ASSERT_EQ(builder.GetMessages().size(), 1u);
    EXPECT_EQ(builder.GetMessages()[0], u"Cannot open file for write: " + FileSpecOf(path).GetString() + u"\n");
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
    ASSERT_TRUE(back.ImportFile(FileSpecOf(protectedPath), nullptr));
    EXPECT_TRUE(back.IsProtected());

    // Starting again from fresh options keeps protection out of this file, so each build tests a
    // single setting.
    settings = Options();
    settings.compress = true;
    FL_MovieBuilder compressing(settings);
    const auto compressedPath = folder.Path() / "compressed.swf";
    ASSERT_TRUE(Build(compressing, {test.Cells(1)}, compressedPath));
    EXPECT_TRUE(compressing.WasCompressed());
    const auto compressed = FileBytes(compressedPath);
    ASSERT_GT(compressed.size(), 3u);
    // A compressed SWF file begins with the letters CWS, an uncompressed one with FWS.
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
    // Same scene and range both times, so the JPEG quality alone explains the smaller file at 20.
    EXPECT_LT(sizes[0], sizes[1]);
}

}  // namespace FL_MovieBuilderTest
