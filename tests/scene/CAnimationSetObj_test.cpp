/*
 * Checks the project object through its public calls: defaults, scene removal and order, names,
 * the modified state, the services of the current project, and storing and loading. Most tests
 * start from the fixture's empty project and fill it with MakeThreeScenes, then compare the scene
 * order as a plain list of numbers. For loading, StoreProjectWith writes the project's fields one
 * by one, so that scenes and order can contradict each other, and LoadProject turns the outcome
 * into an error key or nothing. Both have to keep to the field order that Load expects.
 */
#include "tests/scene/ProjectTestSupport.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_MediaManager.h"
#include "scene/AS_SoundBank.h"
#include "drawing/CPenStyle.h"
#include "drawing/text/FontManagerWrap.h"
#include "scene/PR_UserColorSettings.h"

#include "color/CM_PaletteList.h"
#include "color/CM_WorkingFolderSource.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_FileHeader.h"
#include "persistence/DB_MemFile.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"

#include <optional>

namespace {

// Expected when the file holds no scene at all.
constexpr char kInvalidMap[] = "IDS_DB_ANIMATION_SET_INVALID_MAP";
// Expected when the stored order does not name each loaded scene exactly once.
constexpr char kInvalidSequence[] = "IDS_DB_ANIMATION_SET_INVALID_SEQUENCE";

// One row of the stored font table. The index belongs to the file and need not match the font's
// place in the application's list: a test below stores a font as 4 that the application holds at
// 0.
struct FontEntry {
    std::int32_t index;
    UT_String name;
};

// The project's fields as Store writes them, but with the scenes, the scene order and the
// font table given by the test, so that damaged files can be made.
void StoreProjectWith(CAnimationSetObj& project, DB_MemFile& file, const std::vector<CDopeSheetObj*>& scenes,
                      const std::vector<std::int32_t>& order, const std::vector<FontEntry>& fonts = {},
                      std::int32_t version = DB_Archive::kCurrentVersion) {
    DB_Archive archive(&file, false);
    // Has to come before the header is written, because the header carries the version to the
    // reader.
    archive.SetVersion(version);
    DB_WriteFileHeader(archive, kDB_ProjectFileKind);
    archive.WriteUInt32(static_cast<std::uint32_t>(project.GetNextSceneNumber()));
    // The ASSERT macros return without a value, so this function has to stay void.
    ASSERT_TRUE(project.GetPaletteList()->Write(archive));
    project.GetMediaManager()->Store(archive);
    // Scenes and order each have a count of their own, which lets a test store three scenes but
    // order only two.
    archive.WriteInt32(static_cast<std::int32_t>(scenes.size()));
    for (CDopeSheetObj* scene : scenes) ASSERT_TRUE(scene->Write(archive));
    archive.WriteInt32(static_cast<std::int32_t>(order.size()));
    for (const std::int32_t number : order) archive.WriteUInt32(static_cast<std::uint32_t>(number));
    ASSERT_TRUE(project.GetPenStyles()->Write(archive));
    ASSERT_TRUE(project.GetUserColorSettings()->Write(archive));
    // Frame rate, then camera height before width. These are fixed values, not those of the given
    // project, so a loaded project reports 24 and 640 x 480 whatever the source had.
    archive.WriteUInt32(24).WriteUInt32(480).WriteUInt32(640).WriteBool(false);
    archive.WriteInt32(static_cast<std::int32_t>(fonts.size()));
    for (const FontEntry& font : fonts) archive.WriteInt32(font.index).WriteString(font.name);
}

// Loads the file's project into the project; the string-table key of the exception, or none.
std::optional<std::string> LoadProject(CAnimationSetObj& project, DB_MemFile& file) {
    // The file was just written, so its position is at the end.
    file.Rewind();
    DB_Archive archive(&file, false);
    // The header is read inside the try as well, so a refused header also comes back as a key.
    // Other exception types pass through and fail the test.
    try {
        DB_ReadFileHeader(archive, kDB_ProjectFileKind);
        project.Load(archive);
    } catch (const DB_Exception& exception) {
        return exception.GetKey();
    }
    return std::nullopt;
}

// Reduces the order to numbers that compare easily. A removed scene is missing here even while the
// project still keeps its object.
std::vector<std::int32_t> OrderNumbers(const CAnimationSetObj& project) {
    std::vector<std::int32_t> numbers;
    for (const CDopeSheetObj* scene : project.GetSceneOrder()) numbers.push_back(scene->GetNumber());
    return numbers;
}

class CAnimationSetObjTest : public ProjectTest {
protected:
    // A new project with scenes 1, 2 and 3 in that order, scene 1 current.
    void MakeThreeScenes() {
        project.CreateBaseScene(u"One");
        AddTestScene(project, u"Two");
        AddTestScene(project, u"Three");
    }

    CAnimationSetObj project;
};

// The state before any scene exists. The camera size of 500 x 375 holds only until CreateBaseScene
// sets its own.
TEST_F(CAnimationSetObjTest, ANewProjectHasTheDefaultSettings) {
    EXPECT_EQ(project.GetFrameRate(), 12);
    EXPECT_EQ(project.GetCameraWidth(), 500);
    EXPECT_EQ(project.GetCameraHeight(), 375);
    EXPECT_EQ(project.GetFileVersion(), DB_Archive::kCurrentVersion);
    // The first scene made will take this number.
    EXPECT_EQ(project.GetNextSceneNumber(), 1);
    EXPECT_TRUE(project.IsNewProject());
    EXPECT_FALSE(project.IsModified());
    EXPECT_EQ(project.GetCurrentScene(), nullptr);
    // Without a current scene there is no current palette list, although the project already owns
    // one.
    EXPECT_EQ(project.GetCurrentPaletteList(), nullptr);
    EXPECT_TRUE(project.GetPaletteList()->IsLive());
    EXPECT_EQ(project.GetUserColorSettings()->GetProject(), &project);
    EXPECT_EQ(project.GetNotifProxy()->GetProject(), &project);
}

TEST_F(CAnimationSetObjTest, TheBaseSceneIsSceneOneNamedAfterThePreferences) {
    // The fixture has already constructed the project, so these values can reach it only through
    // the calls that follow.
    PR_Preferences::Instance().SetFrameRate(24);
    PR_Preferences::Instance().SetCameraWidth(800);
    PR_Preferences::Instance().SetCameraHeight(600);
    project.CreateDefaultPalette();
    project.CreateDefaultPenStyles();
    CDopeSheetObj* scene = project.CreateBaseScene(UT_String());

    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetNumber(), 1);
    EXPECT_EQ(project.GetNextSceneNumber(), 2);
    EXPECT_EQ(scene->GetName(), UT_GetLocalizedString("IDS_AS_BASE_SCENE", "AS_Strings"));
    EXPECT_EQ(project.GetName(), UT_GetLocalizedString("IDS_AS_UNTITLED_AS", "AS_Strings"));
    EXPECT_EQ(project.GetCurrentScene(), scene);
    EXPECT_TRUE(project.IsProjectSceneCurrent());
    EXPECT_EQ(project.GetCurrentPaletteList(), project.GetPaletteList());
    EXPECT_EQ(project.GetFrameRate(), 24);
    EXPECT_EQ(project.GetCameraWidth(), 800);
    EXPECT_EQ(project.GetCameraHeight(), 600);
    // Making scene 1 also enters its number in the palette list.
    EXPECT_TRUE(project.GetPaletteList()->GetSceneFlavours().contains(1));
    EXPECT_EQ(project.GetPaletteList()->GetPaletteCount(), 1u);
    EXPECT_EQ(project.GetPenStyles()->GetCount(), 5);
    EXPECT_EQ(OrderNumbers(project), std::vector<std::int32_t>{1});
}

// The size is now 640 x 480, not the 500 x 375 of a project without scenes, so CreateBaseScene
// sets it even when the test gives no preferences.
TEST_F(CAnimationSetObjTest, WithoutPreferencesTheBaseSceneTakesTheConfiguredAnimationDefaults) {
    project.CreateBaseScene(u"One");
    EXPECT_EQ(project.GetFrameRate(), 12);
    EXPECT_EQ(project.GetCameraWidth(), 640);
    EXPECT_EQ(project.GetCameraHeight(), 480);
    ASSERT_NE(project.GetCurrentScene()->GetDefaultCamera(), nullptr);
}

// Starts with 1, 2, 3 and scene 2 current. Removing 2 leaves 1, 3 and selects 3. Removing 3 leaves
// only 1, and as nothing follows, the selection goes back to 1.
TEST_F(CAnimationSetObjTest, RemovingTheCurrentSceneHandsOverToItsSuccessorOrPredecessor) {
    MakeThreeScenes();
    project.SelectScene(2);
    ASSERT_TRUE(project.RemoveScene(2, false));
    EXPECT_EQ(project.GetCurrentScene()->GetNumber(), 3);  // its successor
    // The global cell iterator has to move along, or it would still refer to the removed scene.
    EXPECT_EQ(AS_CellIteratorObservable::GetGlobal().GetScene(), project.GetCurrentScene());
    ASSERT_TRUE(project.RemoveScene(3, false));
    EXPECT_EQ(project.GetCurrentScene()->GetNumber(), 1);  // the last one's predecessor
    EXPECT_EQ(OrderNumbers(project), std::vector<std::int32_t>{1});
    EXPECT_FALSE(project.RemoveScene(1, false));  // the only scene of the order stays
    EXPECT_FALSE(project.RemoveScene(2, false));  // removed already
    EXPECT_FALSE(project.RemoveScene(9, false));
    // Removal takes a scene out of the order but not out of the map, so all three objects still
    // exist and can be restored.
    EXPECT_EQ(project.GetSceneMapSize(), 3u);
}

TEST_F(CAnimationSetObjTest, ARemovedSceneIsHiddenFromGetSceneButCanStillBeSelected) {
    MakeThreeScenes();
    // Fetched before the removal, because GetScene returns null for a removed scene. The pointer
    // stays valid, as the object is kept.
    CDopeSheetObj* two = project.GetScene(2);
    ASSERT_TRUE(project.RemoveScene(2, false));
    EXPECT_EQ(project.GetScene(2), nullptr);
    EXPECT_TRUE(project.IsSceneRemoved(2));
    project.SelectScene(2);
    EXPECT_EQ(project.GetCurrentScene(), two);
    project.SelectScene(42);  // unknown: nothing changes
    EXPECT_EQ(project.GetCurrentScene(), two);

    // Undo brings it back at its place.
    ASSERT_TRUE(project.RestoreScene(2, 1));
    // The same object returns, not a copy. Position 1 counts from zero, so the order 1, 3 becomes
    // 1, 2, 3.
    EXPECT_EQ(project.GetScene(2), two);
    EXPECT_EQ(OrderNumbers(project), (std::vector<std::int32_t>{1, 2, 3}));
    // The scene is back in the order, so a second restore is refused.
    EXPECT_FALSE(project.RestoreScene(2, 1));
}

// Removed scenes are dropped for good by a store to a file, while a store to a copy leaves them,
// so that undo can still bring them back.
TEST_F(CAnimationSetObjTest, AStoreToAFilePurgesRemovedScenesEvenTheCurrentOne) {
    MakeThreeScenes();
    ASSERT_TRUE(project.RemoveScene(2, false));
    project.SelectScene(2);  // a removed scene made current again
    DB_MemFile file;
    DB_Archive archive(&file, false);
    project.Store(archive);
    // Scene 2 is gone from the map, not just hidden. As it was current, the project has to select
    // one that remains, here scene 1.
    EXPECT_EQ(project.GetSceneMapSize(), 2u);
    EXPECT_EQ(project.GetScene(2), nullptr);
    ASSERT_NE(project.GetCurrentScene(), nullptr);
    EXPECT_EQ(project.GetCurrentScene()->GetNumber(), 1);

    // A copy (undo data) keeps them.
    ASSERT_TRUE(project.RemoveScene(3, false));
    DB_MemFile copy;
    // The archive's true marks a copy. The map still holds scene 1 and the removed scene 3; a
    // store to a file would leave one.
    DB_Archive copyArchive(&copy, true);
    project.Store(copyArchive);
    EXPECT_EQ(project.GetSceneMapSize(), 2u);
}

TEST_F(CAnimationSetObjTest, AddingASceneOfARemovedNumberReplacesTheOldObject) {
    MakeThreeScenes();
    ASSERT_TRUE(project.RemoveScene(3, true));
    auto replacement = std::make_unique<CDopeSheetObj>();
    replacement->Init(3, u"Three again", project.GetPaletteList());
    // Kept for the comparisons, since AddScene takes over the ownership.
    CDopeSheetObj* added = replacement.get();
    // Position 0 puts the scene at the front, so the order 1, 2 becomes 3, 1, 2. The number counts
    // as removed no longer.
    project.AddScene(std::move(replacement), 0);
    EXPECT_EQ(project.GetScene(3), added);
    EXPECT_FALSE(project.IsSceneRemoved(3));
    EXPECT_EQ(OrderNumbers(project), (std::vector<std::int32_t>{3, 1, 2}));
    // Init was given only the palette list; the media manager comes from being added to the
    // project.
    EXPECT_EQ(added->GetMediaManager(), project.GetMediaManager());
}

TEST_F(CAnimationSetObjTest, MovingScenesPlacesThemBeforeTheTarget) {
    // Both positions count from zero in the order before the move, and the target may equal the
    // number of scenes, which means the end.
    struct Case {
        int from, to;
        std::vector<std::int32_t> expected;
    };
    // From 0 to 2 puts scene 1 before scene 3, giving 2, 1, 3; from 0 to 3 puts it last. Moving a
    // scene before itself or before its successor (1 to 1, 1 to 2) changes nothing, and neither do
    // positions outside the range, such as 4 or -1.
    const std::vector<Case> cases = {
        {0, 2, {2, 1, 3}}, {0, 3, {2, 3, 1}}, {2, 0, {3, 1, 2}}, {1, 1, {1, 2, 3}},
        {1, 2, {1, 2, 3}}, {0, 4, {1, 2, 3}}, {-1, 0, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        // Each case needs the order 1, 2, 3 to start from, so none works on the result of the one
        // before.
        CAnimationSetObj fresh;
        fresh.CreateBaseScene(u"One");
        AddTestScene(fresh, u"Two");
        AddTestScene(fresh, u"Three");
        fresh.MoveScene(c.from, c.to);
        EXPECT_EQ(OrderNumbers(fresh), c.expected) << c.from << " -> " << c.to;
    }
}

TEST_F(CAnimationSetObjTest, SceneNamesMustBeFileNamesNotTakenByAnOrderedScene) {
    MakeThreeScenes();
    EXPECT_FALSE(project.IsSceneNameAvailable(u"Two"));
    // The comparison respects case, so this does not clash with the scene named Two.
    EXPECT_TRUE(project.IsSceneNameAvailable(u"two"));
    EXPECT_FALSE(project.IsSceneNameAvailable(u"a/b"));
    EXPECT_FALSE(project.IsSceneNameAvailable(u"what?"));
    ASSERT_TRUE(project.RemoveScene(2, false));
    // A removed scene no longer holds its name, although its object still exists.
    EXPECT_TRUE(project.IsSceneNameAvailable(u"Two"));
}

TEST_F(CAnimationSetObjTest, TheModifiedStateFollowsHistoryFlagAndColours) {
    project.SetModified(true);
    EXPECT_TRUE(project.IsModified());
    project.MarkSaved();
    EXPECT_FALSE(project.IsModified());
    // Changed colours alone make the project modified, even right after MarkSaved has cleared its
    // state.
    project.GetUserColorSettings()->SetChanged(true);
    EXPECT_TRUE(project.IsModified());
}

TEST_F(CAnimationSetObjTest, SettingsAndFoldersReachEveryScene) {
    MakeThreeScenes();
    // The order is frame rate, width, height.
    project.SetFrameRateAndCameraSize(30, 1280, 720);
    EXPECT_EQ(project.GetFrameRate(), 30);
    EXPECT_EQ(project.GetCameraWidth(), 1280);
    // The path is handed on to the scenes and the sound bank. It has to be set before the scene
    // folders are made, as they go below it.
    project.SetPath(Folder());
    for (const CDopeSheetObj* scene : project.GetSceneOrder()) EXPECT_EQ(scene->GetProjectFolder(), Folder());
    EXPECT_EQ(project.GetSoundBank()->GetFolder(), Folder());
    project.CreateAllSceneFolders();
    // The scene number is padded to three digits: scene 3 gives Scene-003.
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "Scene-003" / "Drawing"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "Scene-001" / "Bitmap"));
}

TEST_F(CAnimationSetObjTest, TheCurrentProjectAnswersForItsServices) {
    // With no current project the media manager is null, while the frame rate falls back to 12.
    EXPECT_EQ(GetCurrentMediaManager(), nullptr);
    EXPECT_EQ(AS_GetFrameRate(), 12);
    MakeThreeScenes();
    // Scene 3 is selected before the project becomes current, so SetCurrentAnimationSet has to
    // pick up the scene number that is already there.
    project.SelectScene(3);
    SetCurrentAnimationSet(&project);
    EXPECT_EQ(GetCurrentAnimationSet(), &project);
    EXPECT_EQ(GetCurrentMediaManager(), project.GetMediaManager());
    EXPECT_EQ(GetCurrentSoundBank(), project.GetSoundBank());
    EXPECT_EQ(GetCurrentNotifProxy(), project.GetNotifProxy());
    EXPECT_EQ(DB_GetCurrentSceneNumber(), 3);  // object files are written under it
    // The project is current at this point, so the new path must reach the working folder at once.
    project.SetPath(Folder());
    EXPECT_EQ(CM_WorkingFolderSource::GetCurrentFolder(), project.GetPath().GetString());  // texture files go there
    // Without a current project the scene number goes back to -1 and the working folder to its
    // cleared state.
    SetCurrentAnimationSet(nullptr);
    EXPECT_EQ(DB_GetCurrentSceneNumber(), -1);
    EXPECT_EQ(CM_WorkingFolderSource::GetCurrentFolder(), UT_String());
}

TEST_F(CAnimationSetObjTest, ThePaletteListOfTheCurrentProjectFollowsItsScenes) {
    MakeThreeScenes();
    SetCurrentAnimationSet(&project);
    project.CreateDefaultPalette();
    CM_PaletteList& palettes = *project.GetPaletteList();
    ASSERT_TRUE(palettes.IsFollowingScenes());
    ASSERT_TRUE(palettes.GetSceneFlavours().contains(2));
    // No scene is really removed: the palette list goes by the notification alone, and its code
    // tells what happened to the scene.
    AS_DopeSheetUpdateData removed;
    removed.scene = project.GetScene(2);
    removed.code = CM_PaletteList::kCodeSceneRemoved;
    project.GetNotifProxy()->NotifyObservers(nullptr, removed);
    EXPECT_FALSE(palettes.GetSceneFlavours().contains(2));
    // The copy keeps the scene pointer, so only the code differs.
    AS_DopeSheetUpdateData added = removed;
    added.code = CM_PaletteList::kCodeSceneAdded;
    project.GetNotifProxy()->NotifyObservers(nullptr, added);
    EXPECT_TRUE(palettes.GetSceneFlavours().contains(2));
    SetCurrentAnimationSet(nullptr);
}

TEST_F(CAnimationSetObjTest, DamagedScenesAndOrdersAreRefusedWithoutTouchingTheProject) {
    CAnimationSetObj source;
    source.CreateBaseScene(u"One");
    AddTestScene(source, u"Two");
    AddTestScene(source, u"Three");
    // A copy of the pointers; the scenes still belong to source, which therefore has to outlive
    // the loop.
    const std::vector<CDopeSheetObj*> all = source.GetSceneOrder();
    struct Case {
        std::vector<CDopeSheetObj*> scenes;
        std::vector<std::int32_t> order;
        const char* expected;
    };
    // Equal counts are not enough: 1, 1, 2 has three entries for three scenes, yet leaves scene 3
    // out.
    const std::vector<Case> cases = {
        {{}, {}, kInvalidMap},
        {all, {1, 2}, kInvalidSequence},        // fewer ordered than stored
        {all, {1, 2, 9}, kInvalidSequence},     // a number that names no scene
        {all, {1, 1, 2}, kInvalidSequence},     // a scene twice, another left out
        {all, {1, 2, 3, 3}, kInvalidSequence},  // more ordered than stored
    };
    // The target needs scenes of its own, so that a failed load can be seen to leave them alone.
    // It is not rebuilt between the cases.
    MakeThreeScenes();
    CDopeSheetObj* current = project.GetCurrentScene();
    for (const Case& c : cases) {
        DB_MemFile file;
        StoreProjectWith(source, file, c.scenes, c.order);
        EXPECT_EQ(LoadProject(project, file), std::optional<std::string>(c.expected));
        EXPECT_EQ(OrderNumbers(project), (std::vector<std::int32_t>{1, 2, 3}));
        // Compares the pointer, as a rebuilt scene with the same number would also mean that the
        // project was touched.
        EXPECT_EQ(project.GetCurrentScene(), current);
    }
}

TEST_F(CAnimationSetObjTest, ASceneStoredTwiceUnderOneNumberKeepsTheFirst) {
    CAnimationSetObj source;
    CDopeSheetObj* first = source.CreateBaseScene(u"First");
    // The twin is written to the file but never added to source, and the test owns it throughout.
    auto twin = std::make_unique<CDopeSheetObj>();
    twin->Init(1, u"Twin", source.GetPaletteList());
    DB_MemFile file;
    // The second scene numbered 1 is dropped, which leaves one scene for two entries in the order.
    StoreProjectWith(source, file, {first, twin.get()}, {1, 1});
    EXPECT_EQ(LoadProject(project, file), std::optional<std::string>(kInvalidSequence));
    DB_MemFile single;
    // With a single entry the order fits the one scene that was kept, and the load succeeds.
    StoreProjectWith(source, single, {first, twin.get()}, {1});
    ASSERT_EQ(LoadProject(project, single), std::nullopt);
    EXPECT_EQ(project.GetScene(1)->GetName(), u"First");
}

TEST_F(CAnimationSetObjTest, ALoadedProjectTakesItsFieldsAndTheFirstOrderedSceneIsCurrent) {
    CAnimationSetObj source;
    source.CreateBaseScene(u"One");
    AddTestScene(source, u"Two");
    AddTestScene(source, u"Three");
    // Starts from a new font list with a fixed source, so that the count checked below does not
    // depend on the machine's fonts.
    FontManagerWrap::resetInstance(std::make_unique<FM_FixedFontFileSource>());
    (void)FontManagerWrap::instance().addFamily(u"Known", 0);
    DB_MemFile file;
    // The stored order differs from the order of the scenes in the file, which shows that the
    // order list decides and that scene 3, its first entry, becomes current.
    StoreProjectWith(source, file, source.GetSceneOrder(), {3, 1, 2}, {{0, u"Unknown Font"}, {4, u"Known"}});
    CAnimationSetObj loaded;
    ASSERT_EQ(LoadProject(loaded, file), std::nullopt);
    EXPECT_EQ(OrderNumbers(loaded), (std::vector<std::int32_t>{3, 1, 2}));
    EXPECT_EQ(loaded.GetCurrentScene()->GetNumber(), 3);
    EXPECT_EQ(loaded.GetFrameRate(), 24);
    EXPECT_EQ(loaded.GetCameraWidth(), 640);
    EXPECT_EQ(loaded.GetCameraHeight(), 480);
    EXPECT_FALSE(loaded.IsNewProject());
    EXPECT_FALSE(loaded.IsModified());
    EXPECT_EQ(loaded.GetNextSceneNumber(), 4);
    for (const std::int32_t scene : {1, 2, 3}) EXPECT_TRUE(loaded.GetPaletteList()->GetSceneFlavours().contains(scene));
    for (const CDopeSheetObj* scene : loaded.GetSceneOrder()) {
        // The loaded scenes must refer to the lists of their new project, not to separate ones.
        EXPECT_EQ(scene->GetPaletteList(), loaded.GetPaletteList());
        EXPECT_EQ(scene->GetMediaManager(), loaded.GetMediaManager());
    }
    // An unknown font is added to the application's list with style 15.
    const std::vector<FM_FamilyEntry>& fonts = FontManagerWrap::instance().getFamilyList();
    // The known font is found by its name and not added again, so there are two entries and not
    // three.
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_EQ(fonts[1], (FM_FamilyEntry{u"Unknown Font", 15}));
    // The font list is global, so the entries made here must not reach later tests.
    FontManagerWrap::resetInstance(std::make_unique<FM_FixedFontFileSource>());
}

TEST_F(CAnimationSetObjTest, AnOlderFileIsMarkedModifiedAndRewrittenWithTheHeaderFlag) {
    CAnimationSetObj source;
    source.CreateBaseScene(u"One");
    DB_MemFile file;
    // Only the version number is older; the fields are written just as in the other tests.
    StoreProjectWith(source, file, source.GetSceneOrder(), {1}, {}, 57);
    CAnimationSetObj loaded;
    ASSERT_EQ(LoadProject(loaded, file), std::nullopt);
    EXPECT_EQ(loaded.GetFileVersion(), 57);
    // Nothing was edited: the older version alone makes the project modified, which a current file
    // does not.
    EXPECT_TRUE(loaded.IsModified());

    DB_MemFile rewritten;
    DB_Archive archive(&rewritten, false);
    // Storing writes the current version whatever was loaded, so the project's file version moves
    // on from 57.
    loaded.Store(archive);
    EXPECT_TRUE(archive.GetHeaderFlag());
    EXPECT_EQ(loaded.GetFileVersion(), DB_Archive::kCurrentVersion);
}

TEST_F(CAnimationSetObjTest, RetargetingAnIteratorFindsItsColumnInTheCurrentScene) {
    project.CreateBaseScene(u"One");
    CDopeSheetObj* two = AddTestScene(project, u"Two");
    AddTestLevel(*two, u"Walk", 1, 4, 1);
    AS_CellIterator iterator(two, two->GetCompositionOrder());
    // Frame 500 is chosen far out, so that the iterator has to be brought back into the range of
    // the scene it moves to.
    iterator.SetCurrentCell(500, AS_CellIterator::kGlobalViewKind, 0);
    project.SelectScene(1);
    project.RetargetCellIterator(iterator, false);
    EXPECT_EQ(iterator.GetScene(), project.GetCurrentScene());
    EXPECT_EQ(iterator.GetCompositionOrder(), project.GetCurrentScene()->GetCompositionOrder());
    // The limit is the last frame of the new scene, but at least 0, in case that scene reports a
    // negative last frame.
    EXPECT_LE(iterator.GetCurrentFrame(), std::max(project.GetCurrentScene()->GetLastFrame(), 0));
    EXPECT_EQ(iterator.GetCurrentColumn(), 0);
}

}  // namespace
