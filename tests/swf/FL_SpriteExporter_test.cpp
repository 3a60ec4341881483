/*
 * Checks when the Flash export turns a media object into one shared sprite and when it writes the
 * media's content straight into the movie frames. The first two tests scan a cell range, close the
 * scan and then export the same range, because the runs counted by the scan decide about sprites
 * before anything is placed. The last test drives the sprite exporter directly, with a media
 * object that has no scene. The results are read from the movie's characters and the display lists
 * of its frames.
 */
#include "swf/export/FL_SpriteExporter.h"

#include "tests/swf/FlashExportTestSupport.h"

namespace FL_SpriteExporterTest {

using namespace FlashExportTestSupport;

TEST(FL_SpriteExporter, AMediaObjectShownInTwoStretchesIsOneSpritePlacedInBoth) {
    MediaScene test;
    // Stretches are first frame, count and first media frame, so this link covers frames 1 to 10
    // and 20 to 30.
    AS_MediaLinkLevelObj& link = test.Link(1, {{1, 10, 0}, {20, 11, 3}});
    test.Link(2, {{40, 5, 0}});
    test.scene.Arrange("1:1 2:1");

    FL_MovieBuilder::Settings settings = Options();
    settings.sprites = true;
    FL_MovieBuilder builder(settings);
    const AS_CellIterator cells = test.scene.Cells(44);
    ASSERT_TRUE(builder.ScanRange(cells));
    // Two stretches on the first link and one on the second add up to 3, since runs are counted
    // per media object and not per level.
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
    // Gives null for a frame whose display list lacks the sprite, which is how the gaps between
    // stretches are checked.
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
    // Frame 30 is ten frames into the stretch, so 3 + 10 = 13; the inner level has cells only for
    // media frames 0 to 11, and the number is expected uncut.
    EXPECT_EQ(placedAt(30)->spriteFrame, 13);
    ASSERT_NE(placedAt(42), nullptr);  // the second level shares the sprite
    EXPECT_EQ(placedAt(42)->spriteFrame, 2);

    // Everything made for the sprite is charged to the sprite's own category.
    const FL_SizeReporter& report = builder.GetSizeReporter();
    const std::int32_t category = sprite->GetSizeCategory();
    ASSERT_GT(category, 0);
    ASSERT_LT(static_cast<std::size_t>(category), report.GetCategories().size());
    EXPECT_EQ(report.GetCategories()[static_cast<std::size_t>(category)].name, link.FindSegmentAt(1)->GetName());
    // The override must be back at 0 once the export is done.
    EXPECT_EQ(report.GetOverride(), 0);
    for (const auto& [depth, object] : sprite->GetFrame(0)->GetDisplayList())
        EXPECT_EQ(object.character->GetSizeCategory(), category);

    TestFolder folder;
    const auto path = folder.Path() / "sprite.swf";
    ASSERT_TRUE(builder.Write(FileSpecOf(path)));
    flaMovie back;
    ASSERT_TRUE(back.ImportFile(FileSpecOf(path), nullptr));
    EXPECT_EQ(back.GetFrameCount(), 45);
    EXPECT_EQ(Sprites(back).size(), 1u);
}

TEST(FL_SpriteExporter, AMediaObjectInOneStretchOrWithClipOffIsFlattenedInline) {
    // Each pass leaves out one of the two conditions for a sprite, so neither alone is enough:
    // clip on with one run, then two runs with clip off.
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

TEST(FL_SpriteExporter, AMediaObjectWithoutAScenePlacesNothing) {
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
    // Frames 0 and 1 lie in the first segment and count once; frame 4 opens the second, which
    // gives 2.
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

}  // namespace FL_SpriteExporterTest
