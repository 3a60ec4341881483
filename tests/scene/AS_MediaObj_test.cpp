/*
 * Checks how a media object loads a library template into an embedded scene on demand, and how
 * bounds, hit tests, rendering and sounds are drawn from that scene. TemplateNode stands in for
 * the library and counts the insertions, while SquareLevel provides a drawing of known size that
 * logs each hit test. The sound tests skip the library and hand the media a finished scene, which
 * a media-link level then shows in part. Small tests of the node registry, the segment frame
 * mapping and the overlap of sound parts complete the set.
 */
#include "scene/AS_MediaObj.h"

#include "tests/scene/SceneRenderTestSupport.h"
#include "tests/scene/SoundTestSupport.h"
#include "tests/support/RecordingCanvas.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_CommonVectorDrawingLevel.h"
#include "scene/AS_DopeSheetCompositor.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_NodeRegistry.h"
#include "scene/AS_SoundPart.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DS_PasteOptions.h"
#include "scene/TB_Node.h"

#include "color/CM_PaletteList.h"
#include "geometry/GR_BezierPath2d.h"
#include "canvas/C3DBoundingBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// A vector level whose drawing is the square of half side 10 around its origin at every frame;
// it is hit where the path has a point inside the square, and notes every hit test.
class SquareLevel : public AS_VectorGraphicLevelObj {
public:
    // The log is borrowed from the fixture and must outlive the scene that owns this level.
    SquareLevel(std::int32_t id, std::vector<std::int32_t>* asked)
        : AS_VectorGraphicLevelObj(id, new AS_CommonVectorDrawingLevel(u"Square", id)), m_asked(asked) {}

    [[nodiscard]] GR_BoundingBox GetDrawingBox(std::int32_t) const override {
        GR_BoundingBox box;
        box.AddPoint(GR_Point2d(-10, -10));
        box.AddPoint(GR_Point2d(10, 10));
        return box;
    }
    [[nodiscard]] bool HitTestDrawing(std::int32_t, const GR_BezierPath2d& path) const override {
        // Logged before the test, so a miss leaves an entry too, and a missing entry means the
        // level was never asked.
        m_asked->push_back(GetId());
        for (int i = 0; i < path.GetPointCount(); ++i) {
            const GR_Point2d p = path.GetPoint(i);
            // Only the path's points count, not the lines between them: (3, -4) and (10, 0) hit,
            // while a line from (-20, 0) to (20, 0) passes through unnoticed.
            if (std::abs(p.x) <= 10 && std::abs(p.y) <= 10) return true;
        }
        return false;
    }

private:
    std::vector<std::int32_t>* m_asked;
};

// A library node whose template content is made by a function (none: the content cannot be
// had).
class TemplateNode : public TB_Node {
public:
    explicit TemplateNode(std::function<void(CDopeSheetObj&)> fill = {})
        : TB_Node(UT_UniqueId(7, 8), u"Walk", u"Local/Walk", true), m_fill(std::move(fill)) {}
    bool InsertTemplateInto(CDopeSheetObj& scene, const DS_PasteOptions& options) override {
        // Counted before the check for a fill function, so failed attempts show up in the count as
        // well.
        ++inserts;
        lastOptions = options;
        // Returning false is how the node reports that its content cannot be had; the media object
        // turns this into a failed load.
        if (!m_fill) return false;
        m_fill(scene);
        return true;
    }
    int inserts = 0;
    DS_PasteOptions lastOptions;

private:
    std::function<void(CDopeSheetObj&)> m_fill;
};

class MediaObjTest : public DrawingTest {
protected:
    std::vector<std::int32_t> asked;
};

TEST_F(MediaObjTest, FailedLoadIsShownOnceAndLeavesAnEmptyMedia) {
    TemplateNode node;
    const UT_SharePtr<AS_MediaObj> media(new AS_MediaObj(&node, 3));
    // Already triggers the load, without any call to EnsureLoaded. The queries after it must find
    // the failure on record and answer with nothing, neither trying again nor showing another
    // message.
    EXPECT_EQ(media->GetLength(), 0);
    EXPECT_EQ(media->EnsureLoaded(), nullptr);
    C3DBoundingBox box;
    media->GetFrameBounds(0, box);
    EXPECT_TRUE(box.IsEmpty());
    GR_BezierPath2d path;
    path.AddPoint(GR_Point2d(0, 0), true);
    EXPECT_FALSE(media->HitTest(0, path));
    std::vector<const AS_SoundClip*> clips;
    media->CollectSounds(clips, false);
    EXPECT_TRUE(clips.empty());
    AS_CellIterator cells;
    EXPECT_FALSE(media->ResetCellIterator(cells));
    EXPECT_EQ(media->GetPaletteList(), nullptr);

    EXPECT_EQ(node.inserts, 1);  // tried once
    EXPECT_TRUE(node.HasFailed());
    EXPECT_TRUE(media->HasLoadFailed());
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.kinds[0], UT_MessageKind::Warning);
    EXPECT_NE(messages.texts[0].find(u"Walk"), UT_String::npos);

    // A cleared media tries again, and fails visibly again.
    media->ClearScene();
    // Nobody calls EnsureLoaded after the clear, yet the insert count reaches 2: clearing and
    // asking for the scene are enough to start a second attempt.
    EXPECT_FALSE(media->HasScene());
    EXPECT_EQ(node.inserts, 2);
    EXPECT_EQ(messages.texts.size(), 2u);
}

TEST_F(MediaObjTest, LoadingInsertsTheTemplateIntoAnEmbeddedScene) {
    TemplateNode node([&](CDopeSheetObj& scene) {
        // The scene takes ownership of the level, which in turn writes to the fixture's log.
        scene.AddLevel(std::make_unique<SquareLevel>(1, &asked));
    });
    const UT_SharePtr<AS_MediaObj> media(new AS_MediaObj(&node, 3));
    CDopeSheetObj* scene = media->EnsureLoaded();
    ASSERT_NE(scene, nullptr);
    // The second call returns the same scene and inserts nothing, so pointers to the scene stay
    // good across calls.
    EXPECT_EQ(media->EnsureLoaded(), scene);
    EXPECT_EQ(node.inserts, 1);
    // Pins the paste options the media object chooses for its insertion; the node has merely
    // copied what it was given.
    EXPECT_TRUE(node.lastOptions.selectionFlags[0]);
    EXPECT_EQ(node.lastOptions.pasteMode, DS_PasteOptions::kInsert);
    EXPECT_EQ(node.lastOptions.rangeValue, 2);
    EXPECT_FALSE(node.lastOptions.createKeyframe);
    ASSERT_NE(media->GetPaletteList(), nullptr);
    // The embedded scene uses the media object's own palette list, so a palette added through one
    // is visible through the other.
    EXPECT_EQ(scene->GetPaletteList(), media->GetPaletteList());
    EXPECT_NE(scene->GetName().find(u"Walk"), UT_String::npos);
    EXPECT_TRUE(messages.texts.empty());

    media->EnsureDefaultPalette();
    EXPECT_TRUE(media->HasDefaultPalette());
    EXPECT_EQ(media->GetPaletteList()->GetPaletteCount(), 1u);
    // Repeating the call must not add a second palette.
    media->EnsureDefaultPalette();
    EXPECT_EQ(media->GetPaletteList()->GetPaletteCount(), 1u);

    // Drops the node, the loaded scene and the default palette mark together.
    media->Detach();
    EXPECT_EQ(media->GetLibraryNode(), nullptr);
    EXPECT_FALSE(media->IsLoaded());
    EXPECT_FALSE(media->HasDefaultPalette());
}

TEST_F(MediaObjTest, DrawingsAtTheCameraOrBeyondAddNoBoundsAndAreNeverHit) {
    // About 9330.13. A drawing moved this far in z has reached the camera and can no longer be
    // projected.
    const double d = 2500.0 / std::tan(0.2617993877991494);
    TemplateNode node([&](CDopeSheetObj& scene) {
        auto near = std::make_unique<SquareLevel>(1, &asked);
        auto far = std::make_unique<SquareLevel>(2, &asked);
        // Moves the far square sideways to x 490 to 510. Were it counted, the upper x bound would
        // lie well beyond the expected 10.
        far->SetOffsetX(500.0);
        far->SetOffsetZ(d);
        scene.AddLevel(std::move(near));
        scene.AddLevel(std::move(far));
    });
    const UT_SharePtr<AS_MediaObj> media(new AS_MediaObj(&node, 3));
    C3DBoundingBox box;
    media->GetFrameBounds(0, box);
    ASSERT_FALSE(box.IsEmpty());
    EXPECT_NEAR(box.GetMin().x, -10.0f, 1e-3f);
    EXPECT_NEAR(box.GetMax().x, 10.0f, 1e-3f);
    EXPECT_NEAR(box.GetMax().y, 10.0f, 1e-3f);
    // The bounds are flat: the drawing is projected onto the plane z = 0, so both z limits are
    // exactly zero.
    EXPECT_EQ(box.GetMin().z, 0.0f);
    EXPECT_EQ(box.GetMax().z, 0.0f);

    GR_BezierPath2d path;
    path.AddPoint(GR_Point2d(500, 0), true);
    EXPECT_FALSE(media->HitTest(0, path));
    // One entry for level 1 shows that the path missed the near square and that the far one was
    // skipped before its own test could run.
    EXPECT_EQ(asked, std::vector<std::int32_t>{1});  // the far drawing is never asked
    GR_BezierPath2d inside;
    inside.AddPoint(GR_Point2d(3, -4), true);
    EXPECT_TRUE(media->HitTest(0, inside));
}

TEST_F(MediaObjTest, NearerDrawingsGrowAsTheCameraSeesThem) {
    const double d = AS_DopeSheetCompositor::kFlattenDistance;
    TemplateNode node([&](CDopeSheetObj& scene) {
        auto level = std::make_unique<SquareLevel>(1, &asked);
        level->SetOffsetZ(d / 2);
        scene.AddLevel(std::move(level));
    });
    const UT_SharePtr<AS_MediaObj> media(new AS_MediaObj(&node, 3));
    AS_CellIterator cells;
    ASSERT_TRUE(media->ResetCellIterator(cells));
    AS_ComposedFrame frame;
    // Composes the frame as a second route to the drawing's matrix, so the expected scale rests on
    // the z that really results and not on the offset set above.
    AS_DopeSheetCompositor().ComposeFrame(frame, cells.GetCompositionOrder(), 0, nullptr, nullptr, false, false,
                                          false, 1);
    ASSERT_EQ(frame.GetDrawables().size(), 1u);
    const double z = frame.GetDrawables().begin()->matrix.GetTranslation().z;
    // Guards the division below, which needs the drawing to lie in front of the camera.
    ASSERT_LT(z, d);
    // Similar triangles: a drawing at z = d / 2 appears d / (d - d / 2) = 2 times as large, so its
    // half side of 10 becomes 20.
    const double s = d / (d - z);
    C3DBoundingBox box;
    media->GetFrameBounds(0, box);
    EXPECT_NEAR(box.GetMax().x, 10.0 * s, 1e-2);
    EXPECT_NEAR(box.GetMin().y, -10.0 * s, 1e-2);
}

TEST_F(MediaObjTest, RenderingGivesTheContextItsPaletteListBack) {
    std::vector<ProbeDraw> draws;
    TemplateNode node([&](CDopeSheetObj& scene) {
        scene.AddLevel(std::make_unique<ProbeLevel>(1, AS_DopeSheetLevelObj::kVectorDrawing, &draws));
    });
    const UT_SharePtr<AS_MediaObj> media(new AS_MediaObj(&node, 3));
    RecordingCanvas canvas;
    GR_GraphicOps context;
    context.SetCanvas(&canvas);
    CM_PaletteList own;
    // A list and a context number of the caller's own, so that the checks after rendering can tell
    // whether both were put back.
    context.SetPaletteList(&own, 9);
    media->RenderFrame(context, 0);
    ASSERT_EQ(draws.size(), 1u);
    // Noted by the probe while it was drawing: at that moment the media object's list was in
    // force, not the caller's.
    EXPECT_EQ(draws[0].paletteList, media->GetPaletteList());
    EXPECT_EQ(context.GetPaletteList(), &own);
    EXPECT_EQ(context.GetPaletteContext(), 9);
    context.SetCanvas(nullptr);
}

TEST(AS_NodeRegistry, NodesAreFoundByIdPathAndCatalogueRoot) {
    // Has the same name as the other node but lies in the local bank and calls itself a catalogue
    // root, so each lookup has to use more than the name.
    struct Root : TB_Node {
        Root() : TB_Node(UT_UniqueId(1, 1), u"Props", u"Local/Props", false) {}
        bool IsCatalogRoot() const override { return true; }
    };
    TB_Node walk(UT_UniqueId(2, 1), u"Props", u"Global/Props", true);
    Root root;
    AS_NodeRegistry registry;
    EXPECT_TRUE(registry.AddNode(&walk));
    EXPECT_TRUE(registry.AddNode(&root));
    // An id that is already present is refused.
    EXPECT_FALSE(registry.AddNode(&walk));
    EXPECT_EQ(registry.FindNode(UT_UniqueId(2, 1)), &walk);
    // The flag picks the bank: false finds Global/Props, true finds Local/Props.
    EXPECT_EQ(registry.FindNodeByPath(u"Props", false), &walk);
    EXPECT_EQ(registry.FindNodeByPath(u"Props", true), &root);
    EXPECT_EQ(registry.FindCatalogueRoot(u"Props"), &root);
    EXPECT_EQ(registry.FindCatalogueRoot(u"Walk"), nullptr);
    // Hands the node back and forgets it. The nodes live on the stack, so the registry must not
    // delete them.
    EXPECT_EQ(registry.TakeNode(UT_UniqueId(2, 1)), &walk);
    EXPECT_EQ(registry.FindNode(UT_UniqueId(2, 1)), nullptr);
}

TEST(AS_MediaSegment, SceneAndMediaFramesMapBothWays) {
    const AS_MediaSegment segment(nullptr, 10, 14, 5);
    // Scene frame 12 lies 2 after the segment's start at 10, which gives media frame 5 + 2 = 7;
    // the next line goes back the same way. No media object is needed for this.
    EXPECT_EQ(segment.MediaFrameOf(12), 7);
    EXPECT_EQ(segment.SceneFrameOf(7), 12);
}

// Sound parts of a scene whose media-link level shows media frames 5.. at scene frames
// 10..13, the media holding a clip from frame 2 and one from frame 8.
class SoundPartsTest : public SoundTest {};

TEST_F(SoundPartsTest, MediaClipsMoveToTheSegmentAndAreCutAtItsEnd) {
    CM_PaletteList palettes;
    auto embedded = std::make_unique<CDopeSheetObj>();
    embedded->Init(1, u"Template", &palettes);
    auto earlyLevel = AS_SoundLevel::CreateWithNewContent(u"early", 1);
    ASSERT_GT(earlyLevel->AddClip(voice, 2), 0);
    auto lateLevel = AS_SoundLevel::CreateWithNewContent(u"late", 2);
    ASSERT_GT(lateLevel->AddClip(drums, 8), 0);
    embedded->AddLevel(std::move(earlyLevel));
    embedded->AddLevel(std::move(lateLevel));
    const UT_SharePtr<AS_MediaObj> media(new AS_MediaObj());
    // Gives the media its scene directly, so no library node and no loading are involved.
    media->SetScene(std::move(embedded));

    std::vector<const AS_SoundClip*> clips;
    media->CollectSounds(clips, false);
    ASSERT_EQ(clips.size(), 2u);
    // The order in which the clips are collected is not relied on; after this, clips[0] is the one
    // from frame 2.
    if (clips[0]->GetStartFrame() != 2) std::swap(clips[0], clips[1]);
    ASSERT_EQ(clips[0]->GetStartFrame(), 2);

    CDopeSheetObj scene;
    scene.Init(1, u"Scene", nullptr);
    auto link = AS_MediaLinkLevelObj::CreateWithNewContent(u"M", 10);
    for (std::int32_t i = 0; i < 4; ++i) link->SetMediaCells(media.Get(), 5 + i, 10 + i, 1);
    // The four single cells follow on from each other in both scene and media frames, so they
    // merge into one segment from 10 up to 14 that starts at media frame 5.
    link->MergeSegments();
    ASSERT_EQ(link->GetSegments().size(), 1u);
    scene.AddLevel(std::move(link));
    auto own = AS_SoundLevel::CreateWithNewContent(u"own", 11);
    ASSERT_GT(own->AddClip(drums, 3), 0);
    // Taken before the level is moved into the scene. The move passes on the owning pointer and
    // leaves the level and its clip where they are.
    const AS_SoundClip* ownClip = &own->GetClips().front();
    scene.AddLevel(std::move(own));
    const AS_CellIterator cells(&scene, scene.GetCompositionOrder());

    AS_SoundPartList parts;
    // With the third argument false, media links are passed over and only the scene's own clip is
    // reported, on the track given last.
    AS_MediaObj::CollectSceneSoundParts(cells, false, false, parts, 4);
    ASSERT_EQ(parts.GetCount(), 1u);
    const AS_SoundPart plain = parts.GetParts()[0];
    EXPECT_EQ(plain.clip, ownClip);
    EXPECT_EQ(plain.track, 4);
    EXPECT_EQ(plain.offset, 0);
    EXPECT_EQ(plain.firstFrame, ownClip->GetStartFrame());
    EXPECT_EQ(plain.lastFrame, ownClip->GetStopFrame());

    AS_SoundPartList all;
    // Now the media's two clips join the scene's own one, which makes three parts.
    AS_MediaObj::CollectSceneSoundParts(cells, false, true, all, 4);
    ASSERT_EQ(all.GetCount(), 3u);
    const AS_SoundPart* early = nullptr;
    const AS_SoundPart* late = nullptr;
    for (const AS_SoundPart& part : all.GetParts()) {
        // Found by clip, because the list is ordered by clip address and that order differs from
        // run to run.
        if (part.clip == clips[0]) early = &part;
        if (part.clip == clips[1]) late = &part;
    }
    ASSERT_NE(early, nullptr);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(early->firstFrame, 10);  // started before media frame 5
    // Media frame 2 would fall on scene frame 2 + (10 - 5) = 7. The part begins at 10 instead, so
    // the first 3 frames of the clip are skipped.
    EXPECT_EQ(early->offset, 3);
    EXPECT_EQ(early->lastFrame, 14);   // cut at the segment's end
    EXPECT_EQ(late->firstFrame, 13);   // 8 + (10 - 5)
    EXPECT_EQ(late->offset, 0);
    EXPECT_EQ(late->lastFrame, 14);
    for (const AS_SoundPart& part : all.GetParts()) EXPECT_EQ(part.track, 4);
    // Ordered by clip.
    EXPECT_TRUE(std::is_sorted(all.GetParts().begin(), all.GetParts().end(), [](const auto& a, const auto& b) {
        // std::less orders pointers to unrelated objects consistently, which a plain < does not
        // promise.
        return std::less<const AS_SoundClip*>()(a.clip, b.clip);
    }));
    // Shifts the track of the parts by 2, from 4 to 6.
    all.AddToTracks(2);
    EXPECT_EQ(all.GetParts()[0].track, 6);
}

TEST(AS_SoundPart, PartsOfOneClipOverlapWhenTheLaterStartsBeforeTheEarlierEnds) {
    // Made-up addresses that are compared but never followed; all that matters is that they
    // differ.
    const auto* a = reinterpret_cast<const AS_SoundClip*>(std::uintptr_t{16});
    const auto* b = reinterpret_cast<const AS_SoundClip*>(std::uintptr_t{32});
    const AS_SoundPart first{0, 0, 0, 10, a};
    EXPECT_TRUE(first.Overlaps({0, 0, 9, 12, a}));
    EXPECT_TRUE((AS_SoundPart{0, 0, 9, 12, a}).Overlaps(first));
    // The last frame is exclusive: a part starting at 10 just follows one that ends at 10, while a
    // start at 9 overlaps it.
    EXPECT_FALSE(first.Overlaps({0, 0, 10, 12, a}));
    // The frames 5 to 12 do cross, but parts of different clips never count as overlapping.
    EXPECT_FALSE(first.Overlaps({0, 0, 5, 12, b}));
}

}  // namespace
