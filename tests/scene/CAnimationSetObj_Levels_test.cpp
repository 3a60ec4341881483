/*
 * Saves and reloads a project whose one scene holds peg, camera, effect and parameter group
 * levels, some of them clones that share content. BuildScene fills the fixture's project and
 * returns the level ids. Save turns that project into bytes, Open reads them into a second
 * project, and LevelOf finds each level there by its id. The test then compares single values,
 * shared pointers and the nesting, and at the end the bytes of a second save.
 */
#include "tests/scene/ProjectTestSupport.h"

#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CommonEffect.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_EffectLevel.h"
#include "scene/AS_ParamGroupLevel.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/FX_ColorTransform.h"
#include "scene/FX_DropShadow.h"
#include "scene/FX_Factory.h"

#include "functions/CInterpolation.h"
#include "functions/CSpline.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_FileHeader.h"
#include "persistence/DB_MemFile.h"

#include "tests/support/ArchiveRoundTrip.h"

#include <memory>
#include <vector>

namespace {

// Level ids of the scene that the test builds, in the order they are made.
struct SceneIds {
    // The ids are what the test keeps of the levels, because each level is moved into the scene.
    // The same ids find the counterparts in the loaded project.
    std::int32_t peg = 0;
    std::int32_t pegClone = 0;
    std::int32_t camera = 0;
    std::int32_t tint = 0;
    std::int32_t clip = 0;
    std::int32_t shadow = 0;
    std::int32_t shadowClone = 0;
    std::int32_t group = 0;
    std::int32_t groupClone = 0;
};

class CAnimationSetObjLevelsTest : public ProjectTest {
protected:
    // A scene with two clones of a peg, a second camera, a colour transform, a clip, two
    // clones of a drop shadow and two levels on one parameter group, nested under the peg.
    SceneIds BuildScene() {
        project.CreateDefaultPalette();
        project.CreateDefaultPenStyles();
        CDopeSheetObj& scene = *project.CreateBaseScene(u"Scene 1");
        SceneIds ids;
        // Reads the id before the move, since the pointer is null afterwards.
        auto add = [&scene](std::unique_ptr<AS_DopeSheetLevelObj> level) {
            const std::int32_t id = level->GetId();
            scene.AddLevel(std::move(level));
            return id;
        };

        auto peg = CreatePegLevel(u"Arm", scene.NewLevelId(), 10);
        (void)peg->SetRotation(std::make_unique<CSpline>(0.0f, 0, 0.0, 9, 90.0, true));
        // Set before Clone, which in turn has to run before the peg is moved into the scene. Peg
        // and clone refer to one shared peg, and that link must survive loading.
        peg->SetStartFrame(3);
        auto pegClone = peg->Clone(scene.NewLevelId(), 0);
        ids.peg = add(std::move(peg));
        ids.pegClone = add(std::move(pegClone));

        // Every camera takes the project's frame size.
        auto camera = CreateCameraLevel(u"Close-up", scene.NewLevelId(), 12, project.GetCameraWidth(),
                                        project.GetCameraHeight());
        camera->SetFieldOfViewStatic(false);
        // The second offset is the one that GetNorthSouth returns after loading.
        camera->SetOffsets(10.0, -20.0, 5000.0);
        ids.camera = add(std::move(camera));

        auto tint = AS_EffectLevel::Create(u"Tint", scene.NewLevelId(),
                                           FX_Factory::Instance().Create(FX_Factory::kColorTransformCode));
        // A cast to a reference throws if the factory made another kind of effect, so the setup
        // stops here instead of going on with the wrong type.
        auto& transform = dynamic_cast<FX_ColorTransform&>(*tint->GetEffect());
        transform.SetFlatten(true);
        (void)transform.SetChannelFunction(FX_ColorTransform::kAddRed,
                                           std::make_unique<CInterpolation>(0.0f, 0, 0.0, 19, 120.0));
        // Frame 7 lies inside the function's range of 0 to 19, away from both end points, so the
        // key found there after loading comes from this call.
        transform.SetKeysAt(7.0);
        tint->SetStartFrame(5);
        // Frames 5 to 34: the last frame is 5 + 30 - 1.
        tint->SetLength(30);
        ids.tint = add(std::move(tint));

        ids.clip = add(AS_EffectLevel::Create(u"Mask", scene.NewLevelId(),
                                              FX_Factory::Instance().Create(FX_Factory::kClipCode)));

        auto shadow = AS_EffectLevel::Create(u"Shadow", scene.NewLevelId(),
                                             FX_Factory::Instance().Create(FX_Factory::kDropShadowCode));
        auto& drop = dynamic_cast<FX_DropShadow&>(*shadow->GetEffect());
        drop.SetShadowColor({40, 50, 60, 0});
        drop.SetOrigin({12.5, -4.0});
        drop.SetHideElements(true);
        shadow->SetStartFrame(2);
        // Original and clone hold the same effect object, so the colour, origin and flag set above
        // count for both.
        auto shadowClone = shadow->Clone(scene.NewLevelId(), 0);
        ids.shadow = add(std::move(shadow));
        ids.shadowClone = add(std::move(shadowClone));

        auto group = CreateParamGroupLevel(u"Controls", scene.NewLevelId());
        // This clone comes from the copy constructor with a new id. It shares the content of the
        // first group, and with it the display name.
        auto groupClone = std::make_unique<AS_ParamGroupLevel>(*group, scene.NewLevelId());
        ids.group = add(std::move(group));
        ids.groupClone = add(std::move(groupClone));

        // peg > tint > clip > group, and the shadow under the peg's clone.
        AS_CompositionOrder& order = *scene.GetCompositionOrder();
        // Takes ids and looks up both indices on each call, so no index is kept across a Reparent.
        auto under = [&order](std::int32_t child, std::int32_t parent) {
            EXPECT_TRUE(order.Reparent(order.FindLevelIndex(child), order.FindLevelIndex(parent)));
        };
        // Works from the top down, so each parent is already at its final depth when its child
        // arrives. The chain ends with the peg at depth 1 and the group at depth 4.
        under(ids.tint, ids.peg);
        under(ids.clip, ids.tint);
        under(ids.group, ids.clip);
        under(ids.shadow, ids.pegClone);
        return ids;
    }

    // The project as a file: the header and the project.
    static std::vector<std::uint8_t> Save(CAnimationSetObj& source) {
        // The archive's false marks a store to a file, as opposed to an undo copy. Open has to
        // read in the same order, header first.
        DB_MemFile file;
        DB_Archive archive(&file, false);
        DB_WriteFileHeader(archive, kDB_ProjectFileKind);
        source.Store(archive);
        return BytesOf(file);
    }
    static void Open(CAnimationSetObj& target, const std::vector<std::uint8_t>& bytes) {
        DB_MemFile file;
        file.Write(bytes.data(), bytes.size());
        // Writing leaves the position at the end, so reading has to start from the front again.
        file.Rewind();
        DB_Archive archive(&file, false);
        DB_ReadFileHeader(archive, kDB_ProjectFileKind);
        target.Load(archive);
        // Bytes left over would mean that Load reads less than Store writes.
        EXPECT_EQ(file.GetRemaining(), 0U);
    }
    template <class T>
    static T& LevelOf(const CDopeSheetObj& scene, std::int32_t id) {
        // The cast checks the kind as well as the id: a level loaded as another class counts as
        // not found.
        auto* level = dynamic_cast<T*>(scene.GetLevel(id));
        EXPECT_NE(level, nullptr) << id;
        return *level;
    }

    CAnimationSetObj project;
};

TEST_F(CAnimationSetObjLevelsTest, ASceneWithEveryNewLevelKindSavesLoadsAndSavesTheSameBytes) {
    const SceneIds ids = BuildScene();
    const std::vector<std::uint8_t> first = Save(project);

    CAnimationSetObj loaded;
    ASSERT_NO_THROW(Open(loaded, first));
    // Guards the access to the first scene below.
    ASSERT_EQ(loaded.GetSceneOrder().size(), 1U);
    const CDopeSheetObj& scene = *loaded.GetSceneOrder()[0];

    auto& peg = LevelOf<AS_PegLevelObj>(scene, ids.peg);
    // Compares pointers: two separate pegs with equal values would not do.
    EXPECT_EQ(LevelOf<AS_PegLevelObj>(scene, ids.pegClone).GetSharedPeg(), peg.GetSharedPeg());
    EXPECT_EQ(peg.GetStartFrame(), 3);
    auto& camera = LevelOf<AS_CameraLevelObj>(scene, ids.camera);
    EXPECT_EQ(camera.GetNorthSouth(), -20.0);
    EXPECT_EQ(camera.GetLength(), 12);
    EXPECT_FALSE(camera.IsFieldOfViewStatic());

    auto& tint = LevelOf<AS_EffectLevel>(scene, ids.tint);
    EXPECT_EQ(tint.GetStartFrame(), 5);
    EXPECT_EQ(tint.GetLastFrame(), 34);
    const auto& transform = dynamic_cast<const FX_ColorTransform&>(*tint.GetEffect());
    EXPECT_TRUE(transform.GetFlatten());
    EXPECT_TRUE(transform.IsKeyFrame(7.0));
    EXPECT_EQ(LevelOf<AS_EffectLevel>(scene, ids.clip).GetEffect()->GetKind(), FX_Base::kClipKind);
    auto& shadow = LevelOf<AS_EffectLevel>(scene, ids.shadow);
    // Again one object, not two equal ones; otherwise a change to one shadow would no longer reach
    // its clone.
    EXPECT_EQ(LevelOf<AS_EffectLevel>(scene, ids.shadowClone).GetEffect(), shadow.GetEffect());
    const auto& drop = dynamic_cast<const FX_DropShadow&>(*shadow.GetEffect());
    EXPECT_EQ(drop.GetOrigin(), (C2DPoint{12.5, -4.0}));
    EXPECT_TRUE(drop.GetHideElements());

    auto& group = LevelOf<AS_ParamGroupLevel>(scene, ids.group);
    auto& groupClone = LevelOf<AS_ParamGroupLevel>(scene, ids.groupClone);
    EXPECT_EQ(groupClone.GetContent(), group.GetContent());
    EXPECT_EQ(group.GetDisplayName(), u"Controls");
    EXPECT_EQ(groupClone.GetDisplayName(), u"Controls");

    const AS_CompositionOrder& order = *scene.GetCompositionOrder();
    // Depth counts from 1 for a level without a parent level.
    const auto depth = [&order](std::int32_t id) { return order.GetDepth(order.FindLevelIndex(id)); };
    EXPECT_EQ(depth(ids.peg), 1);
    EXPECT_EQ(depth(ids.tint), 2);
    EXPECT_EQ(depth(ids.clip), 3);
    EXPECT_EQ(depth(ids.group), 4);
    EXPECT_EQ(depth(ids.shadow), 2);
    // Depth alone would not tell which level is the parent, so the innermost link is checked by
    // index too.
    EXPECT_EQ(order.GetParentIndex(order.FindLevelIndex(ids.group)), order.FindLevelIndex(ids.clip));

    // Covers stored fields that have no check of their own above: a value lost or changed on the
    // way shows up as a different byte.
    EXPECT_EQ(Save(loaded), first);
}

}  // namespace
