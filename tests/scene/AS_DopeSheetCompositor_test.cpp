/*
 * Checks how a scene's levels become an ordered list of render entries for one frame, using
 * GoogleTest. The fixture holds a scene, one compositor and one composed frame; a test adds
 * levels, calls Arrange to give them their hierarchy, then Compose, and reads the entries and
 * child frames left in the frame. Compositor settings such as placeholders or hidden masks stay
 * set between Compose calls within a test. Entry lists read from back to front, so the last id is
 * drawn on top. A few tests fill frames by hand to check sorting, merging and flattening without a
 * scene.
 */
#include "scene/AS_DopeSheetCompositor.h"

#include "tests/scene/SceneRenderTestSupport.h"

#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_EffectLevel.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_MediaObj.h"
#include "scene/AS_ParamGroupLevel.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/AS_SoundLevel.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/FX_ClipEffect.h"
#include "scene/FX_DropShadow.h"

#include "functions/C3DInterpolation.h"

#include "color/CM_PaletteList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr std::int32_t kVector = AS_DopeSheetLevelObj::kVectorDrawing;

// A scene whose levels are arranged by a hierarchy description ("id:depth ...").
class CompositorTest : public ::testing::Test {
protected:
    // The third argument is the palette list; these scenes have none, unlike the embedded scene in
    // the media test.
    CompositorTest() { scene.Init(1, u"Scene", nullptr); }

    template <typename T>
    T& Add(std::unique_ptr<T> level) {
        // The reference is taken before the move, because the unique_ptr is null once the scene
        // has the level.
        T& added = *level;
        // EXPECT rather than ASSERT, since a fatal GoogleTest assertion needs a function that
        // returns void.
        EXPECT_TRUE(scene.AddLevel(std::move(level)));
        return added;
    }
    ProbeLevel& Probe(std::int32_t id, std::int32_t kind = kVector, const VS_Matrix4& m = VS_Matrix4::MakeIdentity()) {
        return Add(std::make_unique<ProbeLevel>(id, kind, &draws, m));
    }
    AS_VectorGraphicLevelObj& Vector(std::int32_t id) { return Add(AS_VectorGraphicLevelObj::Create(u"V", id)); }
    AS_PegLevelObj& Peg(std::int32_t id) { return Add(CreatePegLevel(u"P", id, 0)); }
    AS_CameraLevelObj& Camera(std::int32_t id) { return Add(CreateDefaultCameraLevel(u"C", id)); }
    AS_EffectLevel& Effect(std::int32_t id, std::unique_ptr<FX_Base> effect) {
        return Add(AS_EffectLevel::Create(u"E", id, std::move(effect)));
    }
    // Depth counts nesting from 1: in "1:1 2:2 3:1", level 2 is a child of level 1 and level 3
    // stands beside it. Levels must be added before they are arranged.
    void Arrange(const std::string& hierarchy) { LoadOrder(*Order(), Entries(hierarchy)); }
    AS_CompositionOrder* Order() { return scene.GetCompositionOrder(); }
    // The index is a position in the composition order, not an id, so it has to be looked up after
    // Arrange.
    std::int32_t IndexOf(std::int32_t id) { return Order()->FindLevelIndex(id); }

    // Composes scene frame 0 into the shared frame, replacing the last result. The forced id is
    // passed by pointer, where null means that no level is forced.
    void Compose(const std::int32_t* forced = nullptr, AS_CameraLevelObj* viewCamera = nullptr, bool pegs = true,
                 bool effectsOff = false) {
        compositor.ComposeFrame(frame, Order(), 0, forced, viewCamera, pegs, false, effectsOff, 1);
    }
    // Searches the top-level entries but not the child frames, so a drawing gathered into a group
    // is not found here. The pointer leads into the frame's own container and must be fetched
    // again after the next Compose.
    const AS_RenderEntry* Find(std::int32_t id) const {
        for (const AS_RenderEntry& entry : frame.GetDrawables())
            if (entry.level->GetId() == id) return &entry;
        return nullptr;
    }

    CDopeSheetObj scene;
    std::vector<ProbeDraw> draws;
    AS_DopeSheetCompositor compositor;
    AS_ComposedFrame frame;
};

TEST(AS_RenderEntryOrder, EntriesSortByMaskContentSortModeDepthAndIndex) {
    std::vector<ProbeDraw> log;
    ProbeLevel peg(1, AS_DopeSheetLevelObj::kPeg, &log);
    ProbeLevel camera(2, AS_DopeSheetLevelObj::kCamera, &log);
    ProbeLevel sound(3, AS_DopeSheetLevelObj::kSound, &log);
    auto behind = AS_VectorGraphicLevelObj::Create(u"behind", 4);
    behind->SetCompositingMode(2);
    auto front = AS_VectorGraphicLevelObj::Create(u"front", 5);
    front->SetCompositingMode(1);
    auto near = AS_VectorGraphicLevelObj::Create(u"near", 6);
    auto far = AS_VectorGraphicLevelObj::Create(u"far", 7);
    auto sameA = AS_VectorGraphicLevelObj::Create(u"a", 8);
    auto sameB = AS_VectorGraphicLevelObj::Create(u"b", 9);
    ProbeLevel maskA(10, kVector, &log);
    ProbeLevel maskB(11, kVector, &log);
    ProbeLevel deeperMask(12, kVector, &log);

    AS_ComposedFrame frame;
    // The parameter depth is part of the sort key, so it is set before the entry goes into the
    // ordered container.
    auto insert = [&](AS_DopeSheetLevelObj* level, std::int32_t index, float z, std::int32_t parameterDepth = 0) {
        AS_RenderEntry entry = EntryOf(level, index, Translation(0, 0, z));
        entry.parameterDepth = parameterDepth;
        frame.InsertEntry(entry);
    };
    insert(&peg, 0, 0);
    insert(&sound, 1, 0);
    insert(&camera, 2, 0);
    insert(front.get(), 3, -5000);  // in front of pegs and cameras, however far
    insert(behind.get(), 4, 5000);  // behind everything, however near
    insert(near.get(), 5, 10);
    insert(far.get(), 6, -10);
    // Equal depth once rounded to 1/1024: the smaller index (higher in the list) comes later.
    insert(sameA.get(), 7, 20.0f + 1.0f / 4096);
    // In units of 1/1024, 20 + 1/4096 is 20480.25 and 20 is 20480. Both round to 20480, so the
    // index decides and 9 (index 8) is drawn before 8 (index 7).
    insert(sameB.get(), 8, 20.0f);
    // The mask drawings go in last and in reverse, so the expected order cannot come from the
    // order of insertion.
    insert(&deeperMask, 30, 0, 2);
    insert(&maskB, 21, 0, 1);
    insert(&maskA, 20, 0, 1);

    // From back to front: mask content 10, 11, 12 by rising index; 4, set to lie behind; 7, 6, 9,
    // 8 by depth from -10 to 20; peg 1 and camera 2; 5, set to lie in front; and sound 3.
    EXPECT_EQ(IdsOf(frame), (std::vector<std::int32_t>{10, 11, 12, 4, 7, 6, 9, 8, 1, 2, 5, 3}));
}

TEST_F(CompositorTest, HiddenElementKeepsItsTransformAndPathButAddsNoEntry) {
    AS_VectorGraphicLevelObj& parent = Vector(1);
    parent.SetOffsetX(100.0);
    (void)parent.SetMotionPath(
        std::make_unique<C3DInterpolation>(C3DPoint(), 0, C3DPoint(0, 0, 0), 9, C3DPoint(10, 5, 0)));
    Probe(2);
    Arrange("1:1 2:2");
    Order()->SetVisibleAt(IndexOf(1), false);
    Compose();

    ASSERT_EQ(IdsOf(frame), std::vector<std::int32_t>{2});
    EXPECT_FLOAT_EQ(Find(2)->matrix.At(3, 0), 100.0f);  // the parent's transform applies
    // A plain drawing points to the frame that holds it, while a group or media entry points to a
    // child frame.
    EXPECT_EQ(Find(2)->subFrame, &frame);
    // The path runs from (0, 0, 0) to (10, 5, 0). Moved by the parent's offset of 100 it covers x
    // 100 to 110 and y 0 to 5, so a hidden level still extends the bounds.
    const C3DBoundingBox& box = frame.GetBounds();
    ASSERT_FALSE(box.IsEmpty());
    EXPECT_NEAR(box.GetMin().x, 100.0f, 1e-3f);
    EXPECT_NEAR(box.GetMax().x, 110.0f, 1e-3f);
    EXPECT_NEAR(box.GetMax().y, 5.0f, 1e-3f);

    // Not soloed counts as hidden too; the forced id brings it back.
    Order()->SetVisibleAt(IndexOf(1), true);
    // Visibility was switched back on first, so the rendered flag alone keeps the level out here.
    Order()->SetRenderedAt(IndexOf(1), false);
    Compose();
    EXPECT_EQ(IdsOf(frame), std::vector<std::int32_t>{2});
    const std::int32_t forced = 1;
    Compose(&forced);
    EXPECT_NE(Find(1), nullptr);
}

TEST_F(CompositorTest, ForcedIdMakesHiddenLevelsTakePart) {
    Vector(1);
    Peg(2);
    Camera(3);
    Arrange("1:1 2:1 3:1");
    // Indexes are looked up for each id because the order is addressed by position.
    for (const std::int32_t id : {1, 2, 3}) Order()->SetVisibleAt(IndexOf(id), false);
    Compose();
    EXPECT_TRUE(frame.GetDrawables().empty());
    for (const std::int32_t id : {1, 2, 3}) {
        Compose(&id);
        EXPECT_EQ(IdsOf(frame), std::vector<std::int32_t>{id}) << id;
    }
    // Without pegs and cameras even the forced ones stay out; the element does not.
    for (const std::int32_t id : {1, 2, 3}) {
        Compose(&id, nullptr, false);
        // Forcing overrides a level's own visibility but not the caller's choice to leave out pegs
        // and cameras.
        EXPECT_EQ(frame.GetDrawables().size(), id == 1 ? 1u : 0u) << id;
    }
}

TEST_F(CompositorTest, ViewCameraGivesItsEntryButNotItsBounds) {
    AS_CameraLevelObj& camera = Camera(1);
    Arrange("1:1");
    Compose();
    ASSERT_NE(Find(1), nullptr);
    EXPECT_FALSE(frame.GetBounds().IsEmpty());
    // The same camera is now the one looked through: its entry stays, but it no longer extends the
    // bounds.
    Compose(nullptr, &camera);
    ASSERT_NE(Find(1), nullptr);
    EXPECT_TRUE(frame.GetBounds().IsEmpty());
}

TEST_F(CompositorTest, PegsTransformTheirChildrenAndSoundsComeOnlyWhenAsked) {
    AS_PegLevelObj& peg = Peg(1);
    peg.SetOffsetY(40.0);
    Probe(2, kVector, Translation(1, 0, 0));
    Add(AS_SoundLevel::CreateWithNewContent(u"S", 3));
    Probe(4, AS_DopeSheetLevelObj::kParamGroup);
    Arrange("1:1 2:2 3:1 4:1");
    Compose();
    ASSERT_NE(Find(2), nullptr);
    EXPECT_FLOAT_EQ(Find(2)->matrix.At(3, 0), 1.0f);
    // The child's own shift of 1 in x and the peg's 40 in y both reach its matrix. The peg's entry
    // carries its own offset too.
    EXPECT_FLOAT_EQ(Find(2)->matrix.At(3, 1), 40.0f);
    EXPECT_FLOAT_EQ(Find(1)->matrix.At(3, 1), 40.0f);
    EXPECT_EQ(Find(3), nullptr);
    EXPECT_EQ(Find(4), nullptr);  // parameter groups draw nothing

    // The sound level was there in the first pass as well; this switch alone brings in its entry.
    compositor.SetIncludeSounds(true);
    Compose();
    ASSERT_NE(Find(3), nullptr);
    // A sound has no place in space, so its entry keeps the identity matrix.
    EXPECT_EQ(Find(3)->matrix, VS_Matrix4::MakeIdentity());
    EXPECT_EQ(IdsOf(frame).back(), 3);  // sounds come last
}

TEST_F(CompositorTest, MediaEntryComposesItsEmbeddedSceneFlatAndPlaceholdersStandInForNone) {
    CM_PaletteList palettes;
    auto embedded = std::make_unique<CDopeSheetObj>();
    embedded->Init(1, u"Template", &palettes);
    std::vector<ProbeDraw> inner;
    embedded->AddLevel(std::make_unique<ProbeLevel>(1, kVector, &inner, Translation(3, 0, 0)));
    // Flattening drops drawings beyond kFlattenDistance, about 9330.13, so a depth of 9400 removes
    // this one from the embedded scene.
    embedded->AddLevel(std::make_unique<ProbeLevel>(2, kVector, &inner, Translation(0, 0, 9400)));  // too far
    const UT_SharePtr<AS_MediaObj> media(new AS_MediaObj());
    media->SetNumber(4);
    media->SetScene(std::move(embedded));
    AS_MediaLinkLevelObj& link = Add(AS_MediaLinkLevelObj::CreateWithNewContent(u"M", 10));
    link.SetMediaCells(media.Get(), 2, 0, 5);
    link.SetOffsetX(50.0);
    // This link is given no media cells, so it yields no entry until placeholders are switched on.
    AS_MediaLinkLevelObj& empty = Add(AS_MediaLinkLevelObj::CreateWithNewContent(u"E", 11));
    empty.SetOffsetY(1000.0);
    Arrange("10:1 11:1");

    Compose();
    ASSERT_EQ(IdsOf(frame), std::vector<std::int32_t>{10});
    const AS_RenderEntry& entry = *Find(10);
    ASSERT_NE(entry.subFrame, nullptr);
    ASSERT_EQ(frame.GetChildren().size(), 1u);
    const AS_ComposedFrame& scene = *frame.GetChildren()[0];
    // The entry refers to the composed child scene, which the outer frame keeps in its list of
    // children.
    EXPECT_EQ(entry.subFrame, &scene);
    EXPECT_EQ(scene.GetPaletteList(), &palettes);
    // The palette context is the number given to the media object above.
    EXPECT_EQ(scene.GetPaletteContext(), 4);
    EXPECT_EQ(scene.GetFrame(), 2);  // the segment's media frame at scene frame 0
    EXPECT_EQ(IdsOf(scene), std::vector<std::int32_t>{1});
    // The link's offset stays on the outer entry and places the embedded scene as a whole.
    EXPECT_FLOAT_EQ(entry.matrix.At(3, 0), 50.0f);

    compositor.SetPlaceholders(true);
    Compose();
    ASSERT_NE(Find(11), nullptr);
    EXPECT_EQ(Find(11)->subFrame, nullptr);
    // The placeholder reaches 100 to either side of its level's offset of 1000, giving 900 to
    // 1100. A minimum of 900 also shows that the filled link, at y 0, adds nothing to these
    // bounds.
    EXPECT_NEAR(frame.GetBounds().GetMax().y, 1100.0f, 1e-3f);
    EXPECT_NEAR(frame.GetBounds().GetMin().y, 900.0f, 1e-3f);
}

using Floats = std::array<float, 4>;

TEST_F(CompositorTest, ColourTransformsComposeInheritedFirst) {
    Effect(1, ConstantTint(2.0f, 0.0f));
    Effect(2, ConstantTint(0.5f, 10.0f));
    Probe(3);
    Arrange("1:1 2:2 3:3");
    // A forced id of -1 matches no level in this scene, so those rows run as if nothing were
    // forced.
    struct Case {
        bool effectsOff;
        std::int32_t forced;
        float multiplier, offset;
    } cases[] = {
        {false, -1, 1.0f, 10.0f},  // c becomes 0.5 x (2c) + 10
        {true, -1, 1.0f, 0.0f},    // effects off: plain groups
        {true, 2, 0.5f, 10.0f},    // but the forced effect still applies
    };
    for (const Case& c : cases) {
        Compose(&c.forced, nullptr, true, c.effectsOff);
        ASSERT_EQ(IdsOf(frame), std::vector<std::int32_t>{3});
        // The order matters: the outer tint doubles c first, then the inner one gives 0.5 x 2c +
        // 10 = c + 10. The other way round it would be 2 x (0.5c + 10) = c + 20.
        EXPECT_EQ(Find(3)->colorMultipliers, Floats({c.multiplier, c.multiplier, c.multiplier, c.multiplier}));
        EXPECT_EQ(Find(3)->colorOffsets, Floats({c.offset, c.offset, c.offset, c.offset}));
        // Plain tints are folded into the drawing's own colour values, so they need no child
        // frame.
        EXPECT_TRUE(frame.GetChildren().empty());
    }
}

TEST_F(CompositorTest, FlattenedTransformComposesItsSubtreeIntoAGroup) {
    Effect(1, ConstantTint(2.0f, 0.0f));
    // The third argument makes this tint flatten its subtree, which is what turns it into a group
    // with an entry of its own.
    Effect(2, ConstantTint(0.5f, 10.0f, true));
    Probe(3, kVector, Translation(0, 0, 7));
    Probe(4);
    Arrange("4:1 1:1 2:2 3:3");
    Compose();
    ASSERT_EQ(frame.GetChildren().size(), 1u);
    const AS_ComposedFrame& group = *frame.GetChildren()[0];
    ASSERT_NE(Find(2), nullptr);
    const AS_RenderEntry& entry = *Find(2);
    EXPECT_EQ(entry.subFrame, &group);
    EXPECT_EQ(entry.colorMultipliers, Floats({2.0f, 2.0f, 2.0f, 2.0f}));  // the inherited colour
    EXPECT_FLOAT_EQ(entry.matrix.At(3, 2), 7.0f);  // sorts where its first drawing would
    // The group takes depth 7 from drawing 3, so it comes after drawing 4 at depth 0.
    EXPECT_EQ(IdsOf(frame), (std::vector<std::int32_t>{4, 2}));
    ASSERT_EQ(IdsOf(group), std::vector<std::int32_t>{3});
    const AS_RenderEntry& inner = *group.GetDrawables().begin();
    EXPECT_EQ(inner.subFrame, &group);
    // Inside the group the drawing carries the whole chain, 2 x 0.5 = 1 with an offset of 10,
    // while the group's entry holds just the inherited 2.
    EXPECT_EQ(inner.colorMultipliers, Floats({1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(inner.colorOffsets, Floats({10.0f, 10.0f, 10.0f, 10.0f}));

    Compose(nullptr, nullptr, true, true);  // effects off: no group
    EXPECT_TRUE(frame.GetChildren().empty());
    EXPECT_EQ(IdsOf(frame), (std::vector<std::int32_t>{4, 3}));
}

TEST_F(CompositorTest, DropShadowGroupsOnlyWhenEnabled) {
    auto shadow = std::make_unique<FX_DropShadow>();
    // The reference is taken before the effect is handed to its level, so the test can still
    // switch it on and off there.
    FX_DropShadow& effect = *shadow;
    AS_PegLevelObj& peg = Peg(1);
    peg.SetOffsetX(100.0);
    Effect(2, std::move(shadow));
    Probe(3);
    Arrange("1:1 2:2 3:3");

    effect.SetEnabled(false);
    // Pegs are left out to keep the entry lists short; the peg's offset of 100 still reaches the
    // drawing.
    Compose(nullptr, nullptr, false);
    EXPECT_TRUE(frame.GetChildren().empty());
    EXPECT_EQ(IdsOf(frame), std::vector<std::int32_t>{3});

    effect.SetEnabled(true);
    Compose(nullptr, nullptr, false);
    ASSERT_EQ(frame.GetChildren().size(), 1u);
    EXPECT_EQ(IdsOf(frame), std::vector<std::int32_t>{2});
    const AS_ComposedFrame& group = *frame.GetChildren()[0];
    ASSERT_EQ(IdsOf(group), std::vector<std::int32_t>{3});
    // The shadow's map, (x, y) to (x + y, y), acts around the parent peg: (0, 1) of the
    // element, at (100, 1) in the scene, is cast to (101, 1).
    const AS_RenderEntry& inner = *group.GetDrawables().begin();
    VS_Matrix4 cast;
    // Translations sit in row 3, so points are row vectors and the left factor acts first: the
    // element is placed in the scene, then its shadow is cast.
    cast.SetProduct(inner.matrix, inner.shadowMatrix);
    const VS_Vec3 p = cast.TransformPoint(VS_Vec3{0.0f, 1.0f, 0.0f});
    EXPECT_NEAR(p.x, 101.0f, 1e-3f);
    EXPECT_NEAR(p.y, 1.0f, 1e-3f);
}

TEST_F(CompositorTest, ClipPutsItsMaskContentFirstAndMarksItShownWhenAsked) {
    Effect(1, std::make_unique<FX_ClipEffect>());
    Add(CreateParamGroupLevel(u"Mask", 2));
    Probe(3, kVector, Translation(0, 0, 3));
    Probe(4);
    // Drawing 3 lies inside the parameter group and serves as the mask; drawing 4 is a direct
    // child of the clip and is what gets clipped.
    Arrange("1:1 2:2 3:3 4:2");
    for (const bool hideMasks : {true, false}) {
        compositor.SetHideMasks(hideMasks);
        Compose();
        ASSERT_EQ(frame.GetChildren().size(), 1u);
        const AS_ComposedFrame& group = *frame.GetChildren()[0];
        // By depth alone 4 (at 0) would come before 3 (at 3). The mask's parameter depth of 1 puts
        // it first.
        EXPECT_EQ(IdsOf(group), (std::vector<std::int32_t>{3, 4}));
        const AS_RenderEntry& mask = *group.GetDrawables().begin();
        EXPECT_EQ(mask.parameterDepth, 1);
        EXPECT_EQ(std::next(group.GetDrawables().begin())->parameterDepth, 0);
        EXPECT_EQ(Find(1)->showMask, !hideMasks);
        EXPECT_EQ(mask.showMask, !hideMasks);
        // As with a flattened tint, the group's entry sorts at the depth of its first drawing,
        // here the mask at 3.
        EXPECT_FLOAT_EQ(Find(1)->matrix.At(3, 2), 3.0f);
    }
    // A hidden parameter group hides the mask; effects off make the clip a plain group.
    Order()->SetVisibleAt(IndexOf(2), false);
    Compose();
    // The loop ended with mask hiding switched off, so the flag is false here because of the
    // hidden parameter group.
    EXPECT_FALSE(Find(1)->showMask);
    Compose(nullptr, nullptr, true, true);
    EXPECT_TRUE(frame.GetChildren().empty());
    EXPECT_EQ(IdsOf(frame), (std::vector<std::int32_t>{4, 3}));  // no mask content: by depth
}

TEST(AS_ComposedFrame, MergeTakesEntriesWithOffsetIndexesAndTheChildren) {
    std::vector<ProbeDraw> log;
    ProbeLevel a(1, kVector, &log), b(2, kVector, &log);
    AS_ComposedFrame into;
    AS_ComposedFrame other;
    into.InsertEntry(EntryOf(&a, 3, VS_Matrix4::MakeIdentity()));
    other.InsertEntry(EntryOf(&b, 2, VS_Matrix4::MakeIdentity()));
    AS_ComposedFrame& child = other.NewChild();
    other.ExtendBoundsByPoints(VS_Vec3{1, 1, 1}, VS_Vec3{2, 2, 2});
    into.Merge(other, 100);
    // Index 2 plus the offset of 100 makes 102. At equal depth the larger index is drawn first, so
    // level 2 comes before level 1 with its index 3.
    EXPECT_EQ(IdsOf(into), (std::vector<std::int32_t>{2, 1}));  // index 102 comes first
    EXPECT_EQ(into.GetDrawables().begin()->compositionIndex, 102);
    ASSERT_EQ(into.GetChildren().size(), 1u);
    // The child is handed over as the same object, not copied, so pointers to it stay valid after
    // the merge.
    EXPECT_EQ(into.GetChildren()[0].get(), &child);
    EXPECT_TRUE(other.GetDrawables().empty());
    EXPECT_TRUE(other.GetChildren().empty());
    EXPECT_TRUE(other.GetBounds().IsEmpty());
}

TEST(AS_DopeSheetCompositorFlatten, EmbeddedSceneLiesAtDepthZeroAndLosesWhatIsTooFar) {
    // The distance at which a half-height of 2500 fills a half-angle of 15 degrees: 2500 /
    // 0.267949 is about 9330.127.
    EXPECT_DOUBLE_EQ(AS_DopeSheetCompositor::kFlattenDistance, 2500.0 / std::tan(std::numbers::pi / 12.0));
    EXPECT_NEAR(AS_DopeSheetCompositor::kFlattenDistance, 9330.127018922194, 1e-9);

    std::vector<ProbeDraw> log;
    ProbeLevel a(1, kVector, &log), b(2, kVector, &log), c(3, kVector, &log), tooFar(4, kVector, &log);
    ProbeLevel maskA(5, kVector, &log), maskB(6, kVector, &log);
    AS_ComposedFrame scene;
    const auto h = static_cast<float>(AS_DopeSheetCompositor::kFlattenDistance);
    // Three drawings at depth 0 (drawn c, b, a), one at the flatten distance, two mask drawings.
    for (auto [level, index] : {std::pair{&a, 1}, {&b, 2}, {&c, 3}}) scene.InsertEntry(EntryOf(level, index, Translation(0, 0, 0)));
    // 9331 lies just past the flatten distance of about 9330.13, so this drawing must disappear.
    scene.InsertEntry(EntryOf(&tooFar, 4, Translation(0, 0, 9331.0f)));
    for (auto [level, index] : {std::pair{&maskA, 5}, {&maskB, 6}}) {
        AS_RenderEntry mask = EntryOf(level, index, Translation(0, 0, 0));
        mask.parameterDepth = 1;
        scene.InsertEntry(mask);
    }
    // A drawing half way to the flatten distance is scaled up twice around the view axis.
    ProbeLevel half(7, kVector, &log);
    // The scale is h / (h - z): at z = h / 2 it is 2, which takes the x offset from 10 to 20.
    scene.InsertEntry(EntryOf(&half, 0, Translation(10, 0, h / 2)));
    // Checked before flattening, so that later differences come from FlattenPerspective alone.
    ASSERT_EQ(IdsOf(scene), (std::vector<std::int32_t>{5, 6, 3, 2, 1, 7, 4}));

    AS_DopeSheetCompositor::FlattenPerspective(scene);
    // Drawing 4 is gone and the two mask drawings have changed places. The others keep their order
    // although they now share depth 0, with 7 last because it has the smallest index.
    EXPECT_EQ(IdsOf(scene), (std::vector<std::int32_t>{6, 5, 3, 2, 1, 7}));
    for (const AS_RenderEntry& entry : scene.GetDrawables()) EXPECT_FLOAT_EQ(entry.matrix.At(3, 2), 0.0f);
    const AS_RenderEntry& scaled = *std::prev(scene.GetDrawables().end());
    EXPECT_NEAR(scaled.matrix.At(0, 0), 2.0f, 1e-4f);
    EXPECT_NEAR(scaled.matrix.At(3, 0), 20.0f, 1e-3f);
}

TEST_F(CompositorTest, ComposeCellsTakesTheSelectedColumnsWithoutHierarchy) {
    Probe(1, kVector, Translation(5, 5, 5));
    Peg(2);
    Probe(3, AS_DopeSheetLevelObj::kBitmapDrawing);
    Arrange("1:1 2:2 3:1");
    AS_CellIterator cells(&scene, Order());
    AS_ComposedFrame out;
    // A null target or a null iterator is accepted, and neither call produces entries.
    compositor.ComposeCells(nullptr, &cells, 0);
    compositor.ComposeCells(&out, nullptr, 0);
    EXPECT_TRUE(out.GetDrawables().empty());

    cells.SelectAll(true);
    compositor.ComposeCells(&out, &cells, 4);
    EXPECT_EQ(out.GetFrame(), 4);
    ASSERT_EQ(out.GetDrawables().size(), 2u);  // the peg has no cells to compose
    for (const AS_RenderEntry& entry : out.GetDrawables()) {
        // Level 1 was built with a shift of (5, 5, 5), yet its entry has the identity matrix:
        // composing cells applies neither the hierarchy nor the level's own transform.
        EXPECT_EQ(entry.matrix, VS_Matrix4::MakeIdentity());
        EXPECT_EQ(entry.frame, 4);
        EXPECT_EQ(entry.subFrame, &out);
    }
}

}  // namespace
