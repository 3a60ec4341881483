// The seeds of the scene-file fuzz target (fuzz/scene/corpus/scenefile) and their recipes.
// Every seed is made here: a project built through the model's own calls and written by the
// project save, or a cut of such a file for the seeds that are damaged on purpose (their
// names start with "header_" or end with "_truncated"). Run scene_tests with PV_UPDATE_SEEDS
// set (filter "SceneFileSeeds*") to write the corpus again after a change of the file format;
// without it the committed seeds are checked: each undamaged one must load to its last byte,
// so a seed the format has left behind fails here instead of only exercising the first
// error path of the fuzzer.

#include "tests/scene/ProjectTestSupport.h"
#include "tests/scene/SoundTestSupport.h"

#include "scene/AS_BitmapLevelObj.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_EffectLevel.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_ParamGroupLevel.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/AS_SoundBank.h"
#include "scene/AS_SoundLevel.h"
#include "scene/DB_ProjectSaveLoad.h"
#include "scene/FX_ColorTransform.h"
#include "scene/FX_DropShadow.h"
#include "scene/FX_Factory.h"
#include "scene/PR_UserColorSettings.h"
#include "drawing/GR_BitmapDrawingObj.h"

#include "bitmap/BM_KwyBitmap.h"
#include "bitmap/BM_PixelMap.h"

#include "functions/CInterpolation.h"
#include "functions/CSpline.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_FileHeader.h"
#include "persistence/DB_MemFile.h"

#include "platform/UT_Cache.h"
#include "platform/UT_SimpleCacheMgr.h"

#include "tests/support/BitmapBudget.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

const fs::path kCorpus = PV_SCENEFILE_CORPUS_DIR;

// Seeds that stop short of a whole project on purpose.
bool IsDamagedOnPurpose(const std::string& name) {
    return name.starts_with("header_") || name.ends_with("_truncated");
}

// What the fuzz target does with a seed: the header check and the project's Load. Empty when
// the whole file loaded; otherwise why not.
std::string LoadFailure(const Bytes& bytes) {
    DB_MemFile file;
    file.Write(bytes.data(), bytes.size());
    file.Rewind();
    CAnimationSetObj project;
    try {
        DB_Archive archive(&file, false);
        DB_ReadFileHeader(archive, kDB_ProjectFileKind);
        project.Load(archive);
    } catch (const DB_Exception& exception) {
        return exception.what() + (" at byte " + std::to_string(file.GetReadPosition()));
    }
    if (file.GetRemaining() != 0) return std::to_string(file.GetRemaining()) + " bytes left unread";
    return {};
}

template <class Level>
Level& Add(CDopeSheetObj& scene, std::unique_ptr<Level> level) {
    Level& added = *level;
    scene.AddLevel(std::move(level));
    return added;
}

void PlaceUnder(CDopeSheetObj& scene, std::int32_t child, std::int32_t parent) {
    AS_CompositionOrder& order = *scene.GetCompositionOrder();
    ASSERT_TRUE(order.Reparent(order.FindLevelIndex(child), order.FindLevelIndex(parent)));
}

class SceneFileSeedsTest : public ProjectTest {
protected:
    SceneFileSeedsTest() {
        InstallBitmapBudget(100'000'000);
        UT_Cache::InstallInstance(
            std::make_unique<UT_Cache>(UT_String((folder.Path() / "cache").u16string()) + u'/', [] { return false; }));
    }
    ~SceneFileSeedsTest() override {
        SetCurrentAnimationSet(nullptr);
        UT_SimpleCacheMgr::InstallInstance(nullptr);
        UT_Cache::InstallInstance(nullptr);
    }

    // ---- The projects.

    // What the document makes for a new project: an unnamed base scene, the default palette
    // and pen styles.
    static void NewProject(CAnimationSetObj& project) {
        project.CreateBaseScene(UT_String());
        project.CreateDefaultPalette();
        project.CreateDefaultPenStyles();
    }

    // Two scenes without palettes, two vector levels each with two drawings.
    static void TwoScenes(CAnimationSetObj& project) {
        project.CreateBaseScene(u"Scene 1");
        CDopeSheetObj& second = *AddTestScene(project, u"Scene 2");
        CDopeSheetObj& first = *project.GetSceneOrder().front();
        AddTestLevel(first, u"Level 1", 2, 8, 8);
        AddTestLevel(second, u"Level 2", 2, 8, 8);
        AddTestLevel(first, u"Level 3", 2, 6, 4);
        AddTestLevel(second, u"Level 4", 1, 3, 4);
    }

    // One element of every kind beside the default vector level, no palette.
    void Kinds(CAnimationSetObj& project) {
        CDopeSheetObj& scene = *project.CreateBaseScene(u"One");
        Add(scene, AS_BitmapLevelObj::Create(u"Paint", scene.NewLevelId()));
        auto& sound = Add(scene, AS_SoundLevel::CreateWithNewContent(u"Voice", scene.NewLevelId()));
        EXPECT_GT(sound.AddClip(Voice(project), 1), 0);
        Add(scene, AS_MediaLinkLevelObj::CreateWithNewContent(u"Clip", scene.NewLevelId()));
        Add(scene, CreatePegLevel(u"Peg", scene.NewLevelId(), 8));
        Add(scene, CreateCameraLevel(u"Camera", scene.NewLevelId(), 10, project.GetCameraWidth(),
                                     project.GetCameraHeight()));
        Add(scene, AS_EffectLevel::Create(u"Tint", scene.NewLevelId(),
                                          FX_Factory::Instance().Create(FX_Factory::kColorTransformCode)));
        Add(scene, CreateParamGroupLevel(u"Controls", scene.NewLevelId()));
    }

    // Two scenes without palettes; each vector level has a clone in its scene, and the first
    // scene's level one in the second scene as well.
    static void Clones(CAnimationSetObj& project) {
        project.CreateBaseScene(u"Scene 1");
        CDopeSheetObj& second = *AddTestScene(project, u"Scene 2");
        CDopeSheetObj& first = *project.GetSceneOrder().front();
        AddTestLevel(first, u"Level 1", 2, 6, 8);
        AddTestLevel(second, u"Level 2", 1, 4, 8);
        auto* one = dynamic_cast<AS_VectorGraphicLevelObj*>(first.FindLevelByName(u"Level 1"));
        auto* two = dynamic_cast<AS_VectorGraphicLevelObj*>(second.FindLevelByName(u"Level 2"));
        ASSERT_TRUE(one != nullptr && two != nullptr);
        first.AddLevel(one->Clone(first.NewLevelId(), 0));
        second.AddLevel(two->Clone(second.NewLevelId(), 0));
        second.AddLevel(one->Clone(second.NewLevelId(), 0));
    }

    // The default palette, a vector level, a bitmap level of one drawing and a sound level.
    void BitmapSound(CAnimationSetObj& project) {
        FillTestProject(project, 1, 1, 12, 2, 8);
        CDopeSheetObj& scene = *project.GetSceneOrder().front();
        auto& bitmaps = Add(scene, AS_BitmapLevelObj::Create(u"Paint", scene.NewLevelId()));
        AddBitmap<BM_PixelRgb24>(bitmaps, u"1", 8, 4, 0, 5);
        auto& sound = Add(scene, AS_SoundLevel::CreateWithNewContent(u"Voice", scene.NewLevelId()));
        EXPECT_GT(sound.AddClip(Voice(project), 2), 0);
    }

    // A bitmap level of drawings in several pixel forms, held and repeated, and a clone.
    static void BitmapDrawings(CAnimationSetObj& project) {
        FillTestProject(project, 1, 1, 6, 1, 8);
        CDopeSheetObj& scene = *project.GetSceneOrder().front();
        auto& bitmaps = Add(scene, AS_BitmapLevelObj::Create(u"Paint", scene.NewLevelId()));
        const std::int32_t rgb = AddBitmap<BM_PixelRgb24>(bitmaps, u"1", 8, 4, 0, 3);
        (void)AddBitmap<BM_PixelRgba32>(bitmaps, u"2", 5, 7, 3, 2);
        (void)AddBitmap<BM_PixelBgra32>(bitmaps, u"3", 3, 3, 5, 4);
        bitmaps.SetCells(rgb, 9, 2);
        scene.AddLevel(bitmaps.Clone(scene.NewLevelId(), 0));
    }

    // A peg with animated rotation, scale and velocity and a clone; a vector level under it.
    static void PegContent(CAnimationSetObj& project) {
        FillTestProject(project, 1, 1, 10, 2, 8);
        CDopeSheetObj& scene = *project.GetSceneOrder().front();
        auto peg = CreatePegLevel(u"Walk", scene.NewLevelId(), 24);
        (void)peg->SetRotation(std::make_unique<CSpline>(0.0f, 0, 0.0, 23, 360.0, true));
        (void)peg->SetScaleX(std::make_unique<CInterpolation>(0.0f, 0, 1.0, 11, 2.5));
        (void)peg->SetVelocity(std::make_unique<CInterpolation>(0.0f, 2, 0.0, 20, 1.0));
        peg->SetPivotPosition({12.0, -3.0, 0.0});
        peg->SetOffsetX(40.0);
        peg->SetStartFrame(2);
        peg->SetLoopEnabled(true);
        auto clone = peg->Clone(scene.NewLevelId(), 0);
        const std::int32_t walk = Add(scene, std::move(peg)).GetId();
        const std::int32_t cloneId = Add(scene, std::move(clone)).GetId();
        const std::int32_t level = scene.FindLevelByName(u"Level 1")->GetId();
        PlaceUnder(scene, level, walk);
        PlaceUnder(scene, cloneId, walk);
    }

    // Effects with content: an animated colour transform, a drop shadow with a clone, and a
    // clip, nested over a vector level.
    static void EffectContent(CAnimationSetObj& project) {
        FillTestProject(project, 1, 1, 10, 2, 8);
        CDopeSheetObj& scene = *project.GetSceneOrder().front();
        auto tint = AS_EffectLevel::Create(u"Tint", scene.NewLevelId(),
                                           FX_Factory::Instance().Create(FX_Factory::kColorTransformCode));
        auto& transform = dynamic_cast<FX_ColorTransform&>(*tint->GetEffect());
        (void)transform.SetChannelFunction(FX_ColorTransform::kAddRed,
                                           std::make_unique<CInterpolation>(0.0f, 0, 0.0, 9, 80.0));
        transform.SetKeysAt(4.0);
        const std::int32_t tintId = Add(scene, std::move(tint)).GetId();
        auto shadow = AS_EffectLevel::Create(u"Shadow", scene.NewLevelId(),
                                             FX_Factory::Instance().Create(FX_Factory::kDropShadowCode));
        auto& drop = dynamic_cast<FX_DropShadow&>(*shadow->GetEffect());
        drop.SetShadowColor({10, 20, 30, 0});
        drop.SetOrigin({3.0, 6.5});
        auto shadowClone = shadow->Clone(scene.NewLevelId(), 0);
        const std::int32_t shadowId = Add(scene, std::move(shadow)).GetId();
        (void)Add(scene, std::move(shadowClone));
        const std::int32_t clip = Add(scene, AS_EffectLevel::Create(u"Mask", scene.NewLevelId(),
                                                                    FX_Factory::Instance().Create(FX_Factory::kClipCode)))
                                      .GetId();
        PlaceUnder(scene, scene.FindLevelByName(u"Level 1")->GetId(), tintId);
        PlaceUnder(scene, tintId, shadowId);
        PlaceUnder(scene, clip, shadowId);
    }

    // Elements whose own pegs are animated: a vector level with a clone sharing its peg, a
    // bitmap level and a media link, all under a peg.
    static void ElementsAnimated(CAnimationSetObj& project) {
        FillTestProject(project, 1, 1, 12, 3, 8);
        CDopeSheetObj& scene = *project.GetSceneOrder().front();
        auto* level = dynamic_cast<AS_VectorGraphicLevelObj*>(scene.FindLevelByName(u"Level 1"));
        ASSERT_NE(level, nullptr);
        AnimateElement(*level, 45.0);
        scene.AddLevel(level->Clone(scene.NewLevelId(), 0));
        const std::int32_t walk = Add(scene, CreatePegLevel(u"Walk", scene.NewLevelId(), 12)).GetId();
        auto& paint = Add(scene, AS_BitmapLevelObj::Create(u"Paint", scene.NewLevelId()));
        (void)AddBitmap<BM_PixelRgb24>(paint, u"1", 4, 4, 0, 6);
        AnimateElement(paint, -30.0);
        auto& clip = Add(scene, AS_MediaLinkLevelObj::CreateWithNewContent(u"Clip", scene.NewLevelId()));
        clip.SetOffsetY(-15.0);
        PlaceUnder(scene, level->GetId(), walk);
        PlaceUnder(scene, paint.GetId(), walk);
    }

    // Two scenes with the default palette, two vector levels each with animated element pegs.
    static void ElementsTwoScenes(CAnimationSetObj& project) {
        FillTestProject(project, 2, 4, 16, 2, 8);
        double degrees = 10.0;
        for (CDopeSheetObj* scene : project.GetSceneOrder())
            for (std::int32_t i = 0; i < scene->GetLevelCount(); ++i)
                if (auto* level = dynamic_cast<AS_VectorGraphicLevelObj*>(scene->GetEntry(i).level.get());
                    level != nullptr && level->GetName().starts_with(u"Level")) {
                    AnimateElement(*level, degrees);
                    degrees += 10.0;
                }
    }

    // Pegs, a camera, the three effect kinds and a parameter group, with clones, nested.
    static void EffectParamLevels(CAnimationSetObj& project) {
        project.CreateDefaultPalette();
        project.CreateDefaultPenStyles();
        CDopeSheetObj& scene = *project.CreateBaseScene(u"Scene 1");

        auto peg = CreatePegLevel(u"Arm", scene.NewLevelId(), 10);
        (void)peg->SetRotation(std::make_unique<CSpline>(0.0f, 0, 0.0, 9, 90.0, true));
        peg->SetStartFrame(3);
        auto pegClone = peg->Clone(scene.NewLevelId(), 0);
        const std::int32_t arm = Add(scene, std::move(peg)).GetId();
        const std::int32_t armClone = Add(scene, std::move(pegClone)).GetId();

        auto camera = CreateCameraLevel(u"Close-up", scene.NewLevelId(), 12, project.GetCameraWidth(),
                                        project.GetCameraHeight());
        camera->SetFieldOfViewStatic(false);
        camera->SetOffsets(10.0, -20.0, 5000.0);
        (void)Add(scene, std::move(camera));

        auto tint = AS_EffectLevel::Create(u"Tint", scene.NewLevelId(),
                                           FX_Factory::Instance().Create(FX_Factory::kColorTransformCode));
        auto& transform = dynamic_cast<FX_ColorTransform&>(*tint->GetEffect());
        transform.SetFlatten(true);
        (void)transform.SetChannelFunction(FX_ColorTransform::kAddRed,
                                           std::make_unique<CInterpolation>(0.0f, 0, 0.0, 19, 120.0));
        transform.SetKeysAt(7.0);
        tint->SetStartFrame(5);
        tint->SetLength(30);
        const std::int32_t tintId = Add(scene, std::move(tint)).GetId();

        const std::int32_t clip = Add(scene, AS_EffectLevel::Create(u"Mask", scene.NewLevelId(),
                                                                    FX_Factory::Instance().Create(FX_Factory::kClipCode)))
                                      .GetId();

        auto shadow = AS_EffectLevel::Create(u"Shadow", scene.NewLevelId(),
                                             FX_Factory::Instance().Create(FX_Factory::kDropShadowCode));
        auto& drop = dynamic_cast<FX_DropShadow&>(*shadow->GetEffect());
        drop.SetShadowColor({40, 50, 60, 0});
        drop.SetOrigin({12.5, -4.0});
        drop.SetHideElements(true);
        shadow->SetStartFrame(2);
        auto shadowClone = shadow->Clone(scene.NewLevelId(), 0);
        const std::int32_t shadowId = Add(scene, std::move(shadow)).GetId();
        (void)Add(scene, std::move(shadowClone));

        auto group = CreateParamGroupLevel(u"Controls", scene.NewLevelId());
        auto groupClone = std::make_unique<AS_ParamGroupLevel>(*group, scene.NewLevelId());
        const std::int32_t groupId = Add(scene, std::move(group)).GetId();
        (void)Add(scene, std::move(groupClone));

        PlaceUnder(scene, tintId, arm);
        PlaceUnder(scene, clip, tintId);
        PlaceUnder(scene, groupId, clip);
        PlaceUnder(scene, shadowId, armClone);
    }

    // The scene above with element colours, backgrounds, a column width and display flags.
    static void ElementColours(CAnimationSetObj& project) {
        EffectParamLevels(project);
        CDopeSheetObj& scene = *project.GetSceneOrder().front();
        PR_UserColorSettings& colours = *project.GetUserColorSettings();
        colours.SetElementColor(*scene.FindLevelByName(u"Foreground"), {120, 200, 30, 40});
        colours.SetElementColor(*scene.FindLevelByName(u"Close-up"), {90, 10, 20, 250});
        colours.SetBackgroundColor(*scene.FindLevelByName(u"Foreground"), {100, 240, 240, 200});
        colours.SetColumnWidth(*scene.FindLevelByName(u"Tint"), 64);
        colours.SetShowElementNames(false);
        colours.SetShowThumbnails(true);
    }

    // ---- Helpers of the recipes.

    // The project's sound "voice.wav" (1 s), added on first use.
    static MMX_SoundData* Voice(CAnimationSetObj& project) {
        return project.GetSoundBank()->AddFromMemory(u"voice.wav", MakeWave(1.0));
    }

    // A drawing of the pixel form and size exposed for count frames from first; its id.
    template <class Pixel>
    static std::int32_t AddBitmap(AS_BitmapLevelObj& level, const UT_String& name, int width, int height,
                                  std::int32_t first, std::int32_t count) {
        AS_DopeSheetDrawingObj* drawing = level.NewDrawingNamed(name);
        EXPECT_NE(drawing, nullptr);
        if (drawing == nullptr) return 0;
        auto bitmap = std::make_unique<BM_KwyBitmap>();
        bitmap->SetPixelMap(std::make_unique<BM_PixelMap<Pixel>>(width, height));
        drawing->SetDrawing(GR_BitmapDrawingObj::GR_BitmapDrawingObjFromBitmap(std::move(bitmap)));
        level.SetCells(drawing->GetId(), first, count);
        return drawing->GetId();
    }

    // Animates the element's own peg: a rotation over twelve frames, a scale, offsets and a
    // start frame.
    static void AnimateElement(AS_PegLevelBase& element, double degrees) {
        (void)element.SetRotation(std::make_unique<CSpline>(0.0f, 0, 0.0, 11, degrees, true));
        (void)element.SetScaleY(std::make_unique<CInterpolation>(0.0f, 0, 1.0, 7, 0.5));
        element.SetPivotPosition({4.0, 2.0, 0.0});
        element.SetOffsetX(degrees / 3.0);
        element.SetStartFrame(1);
    }

    // ---- Writing.

    // The scene file the project save writes for the project.
    Bytes Saved(const std::string& name, CAnimationSetObj& project) {
        const bool saved = DB_SaveProject(Folder(name), project);
        EXPECT_TRUE(saved) << name;
        return ReadBytes(folder.Path() / name / "project.zvp");
    }

    // The scene file as the project save writes it (header and project), in an older file
    // version, which the save itself never writes.
    Bytes SavedAsVersion(const std::string& name, CAnimationSetObj& project, std::int32_t version) {
        std::filesystem::create_directories(folder.Path() / name);
        project.SetPath(Folder(name));
        DB_MemFile file;
        DB_Archive archive(&file, false);
        archive.SetVersion(version);
        DB_WriteFileHeader(archive, kDB_ProjectFileKind);
        project.Store(archive);
        return {file.GetData(), file.GetData() + file.GetSize()};
    }

    // The length of the file header at the current version (tag, version text, kind, flag).
    static std::size_t HeaderSize(const Bytes& bytes) {
        const auto tagEnd = std::find(bytes.begin(), bytes.end(), 0);
        const auto versionEnd = std::find(tagEnd + 1, bytes.end(), 0);
        return static_cast<std::size_t>(versionEnd - bytes.begin()) + 1 + 4 + 1;
    }

    // Every seed by name.
    std::map<std::string, Bytes> MakeSeeds() {
        std::map<std::string, Bytes> seeds;
        const std::vector<std::pair<std::string, std::function<void(CAnimationSetObj&)>>> recipes = {
            {"project_new", NewProject},
            {"project_two_scenes", TwoScenes},
            {"project_kinds", [this](CAnimationSetObj& p) { Kinds(p); }},
            {"project_clones", Clones},
            {"project_bitmap_sound", [this](CAnimationSetObj& p) { BitmapSound(p); }},
            {"project_bitmap_drawing", BitmapDrawings},
            {"project_peg_content", PegContent},
            {"project_effect_content", EffectContent},
            {"elements_animated", ElementsAnimated},
            {"elements_two_scenes", ElementsTwoScenes},
            {"project_effect_param_levels", EffectParamLevels},
            {"project_element_colours", ElementColours},
        };
        for (const auto& [name, build] : recipes) {
            CAnimationSetObj project;
            SetCurrentAnimationSet(&project);
            build(project);
            seeds[name] = Saved(name, project);
            SetCurrentAnimationSet(nullptr);
        }
        {
            // The previous file version. Colours and palettes are only written in the current
            // form, so this project has none: every other writer keeps to the archive's version.
            CAnimationSetObj project;
            SetCurrentAnimationSet(&project);
            Kinds(project);
            seeds["project_v57"] = SavedAsVersion("project_v57", project, 57);
            SetCurrentAnimationSet(nullptr);
        }
        // Damaged on purpose: a project cut in its first scene, a header without a project,
        // and a header of the oldest readable version (which has no flag byte) without one.
        const Bytes& whole = seeds.at("project_two_scenes");
        seeds["project_truncated"] = Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 3));
        const Bytes& current = seeds.at("project_new");
        seeds["header_only"] = Bytes(current.begin(), current.begin() + static_cast<std::ptrdiff_t>(HeaderSize(current)));
        {
            DB_MemFile file;
            DB_Archive archive(&file, false);
            archive.SetVersion(31);
            DB_WriteFileHeader(archive, kDB_ProjectFileKind);
            seeds["header_v31"] = Bytes(file.GetData(), file.GetData() + file.GetSize() - 1);
        }
        return seeds;
    }
};

TEST_F(SceneFileSeedsTest, TheRecipesMakeWholeProjectsAndTheDamagedSeedsStayDamaged) {
    const std::map<std::string, Bytes> seeds = MakeSeeds();
    for (const auto& [name, bytes] : seeds) {
        if (IsDamagedOnPurpose(name))
            EXPECT_FALSE(LoadFailure(bytes).empty()) << name;
        else
            EXPECT_EQ(LoadFailure(bytes), "") << name;
    }
    // The cut project runs out of bytes (inside its first scene) rather than reading as
    // damaged data: the fuzzer starts from a well-formed prefix.
    EXPECT_NE(LoadFailure(seeds.at("project_truncated")).find("End of file"), std::string::npos);

    if (std::getenv("PV_UPDATE_SEEDS") == nullptr) return;
    for (const auto& [name, bytes] : seeds) {
        std::ofstream out(kCorpus / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        EXPECT_TRUE(out.good()) << name;
    }
}

TEST_F(SceneFileSeedsTest, EveryCommittedSeedNotDamagedOnPurposeLoadsToItsLastByte) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(kCorpus))
        if (entry.is_regular_file()) names.insert(entry.path().filename().string());
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        const std::string failure = LoadFailure(ReadBytes(kCorpus / name));
        if (IsDamagedOnPurpose(name))
            EXPECT_NE(failure, "") << name << " is meant to be damaged";
        else
            EXPECT_EQ(failure, "") << name << " is stale: rerun SceneFileSeedsTest with PV_UPDATE_SEEDS set";
    }
}

}  // namespace
