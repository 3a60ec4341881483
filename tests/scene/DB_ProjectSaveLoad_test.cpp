/*
 * Saves projects into a test folder with DB_SaveProject, reads them back with DB_OpenProject and
 * compares files, bytes and messages. A save takes part in the current shared DB_FileTransaction
 * and DB_ErrorCollector: when a test already holds them, files appear only at its commit, and
 * messages only when the collector is let go. The round-trip tests save, open, save again and
 * compare the project file byte by byte, with the cache swapped so that pixels have to come from
 * the image files. Tests that install caches or a current animation set change state shared by the
 * whole process.
 */
#include "tests/scene/ProjectTestSupport.h"

#include "scene/AS_BitmapLevelObj.h"
#include "scene/AS_SoundBank.h"
#include "scene/AS_SoundLevel.h"
#include "scene/DB_ProjectSaveLoad.h"
#include "scene/TB_Node.h"
#include "drawing/GR_BitmapDrawingObj.h"
#include "tests/scene/SoundTestSupport.h"

#include "bitmap/BM_KwyBitmap.h"
#include "bitmap/BM_PixelMap.h"

#include "color/CM_PaletteList.h"

#include "persistence/DB_Exception.h"
#include "persistence/DB_FileHeader.h"
#include "persistence/DB_FileWrappers.h"

#include "platform/UT_Cache.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_SimpleCacheMgr.h"

#include "tests/support/BitmapBudget.h"


namespace {

// The project is a member so that a test can go on changing it after SaveNew and save it a second
// time over the first file.
class DB_ProjectSaveLoadTest : public ProjectTest {
protected:
    // Saves a small new project into the folder; the result of the save.
    bool SaveNew(const PL_FileSpec& target, const UT_String& name = {}) {
        project.CreateBaseScene(u"One");
        // An empty name means that SetName is not called, so the project keeps the name it already
        // has.
        if (!name.empty()) project.SetName(name);
        return DB_SaveProject(target, project);
    }

    CAnimationSetObj project;
};

// Positions at which two byte strings differ (their common length).
std::vector<std::size_t> Differences(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    std::vector<std::size_t> positions;
    // Only the common length is compared: {1, 2, 3} against {1, 5} gives {1}, and a string against
    // its own beginning gives nothing. An empty result therefore does not prove equality, and the
    // round-trip test compares the whole vectors as well.
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) positions.push_back(i);
    return positions;
}

TEST_F(DB_ProjectSaveLoadTest, TheSceneFileIsNamedProjectUnlessTheConfigurationSaysOtherwise) {
    struct Case {
        bool nameAfterProject;
        UT_String projectName;
        std::string expectedFile;
    };
    // With the flag off, the project name plays no part. With it on, the name loses everything
    // from its dot, so "a.b" gives "a.zvp", and names that would lead out of the folder fall back
    // to "project.zvp".
    const std::vector<Case> cases = {
        {false, u"Walk", "project.zvp"},
        {true, u"Walk", "Walk.zvp"},
        {true, u"a.b", "a.zvp"},
        {true, u"../escape", "project.zvp"},  // a name that is not a file name stays inside
        {true, u"..", "project.zvp"},
    };
    int n = 0;
    for (const Case& c : cases) {
        UseConfig(c.nameAfterProject);
        // Every case gets a folder of its own, "case0" to "case4", so the entry count below sees
        // the files of one save only.
        const std::string sub = "case" + std::to_string(n++);
        CAnimationSetObj saved;
        saved.CreateBaseScene(u"One");
        saved.SetName(c.projectName);
        ASSERT_TRUE(DB_SaveProject(Folder(sub), saved)) << c.expectedFile;
        EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() / sub / c.expectedFile)) << c.expectedFile;
        EXPECT_EQ(saved.GetPath(), Folder(sub));
        // The iterator does not go into subfolders, so this counts top-level entries. A temporary
        // file left behind would make it 4.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path() / sub),
                                std::filesystem::directory_iterator()),
                  3)  // the scene file, Scene-001 and Sound
            << c.expectedFile;
    }
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(DB_ProjectSaveLoadTest, AMissingFolderIsCreatedWithItsParents) {
    ASSERT_TRUE(SaveNew(Folder("a/b/c")));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() / "a/b/c/project.zvp"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "a/b/c/Scene-001/Drawing"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "a/b/c/Sound"));  // a new project's sound folder
}

TEST_F(DB_ProjectSaveLoadTest, AFolderThatCannotBeCreatedIsReportedUnderTheSaveHeader) {
    // A regular file takes the name of the parent folder, so "blocker/project" cannot be made
    // below it.
    folder.WriteFile("blocker", "a file where the folder should go");
    EXPECT_FALSE(SaveNew(Folder("blocker/project")));
    ASSERT_EQ(messages.texts.size(), 1u);
    // The message is built as the header, an empty line, then the error text ending in a line
    // break.
    EXPECT_EQ(messages.texts[0], DB_GetString("IDS_DB_ERROR_SAVE_AS") + u"\n\n" +
                                     DB_GetString("IDS_DB_CANT_CREATE_PROJECT_DIR") + u"\n");
}

TEST_F(DB_ProjectSaveLoadTest, AFailedWriteKeepsThePreviousFileAndReportsTheError) {
    ASSERT_TRUE(SaveNew(Folder()));
    // The bytes are taken before the failing save, since the same path is the target of both
    // saves.
    const std::vector<std::uint8_t> before = ReadBytes(folder.Path() / "project.zvp");
    // A drawing whose file name cannot be made fails the save part-way.
    AddTestLevel(*project.GetCurrentScene(), u"no/such", 1, 1, 4);
    EXPECT_FALSE(DB_SaveProject(Folder(), project));
    EXPECT_EQ(ReadBytes(folder.Path() / "project.zvp"), before);
    // Folders are expected to have no extension and files to have ".zvp", so a leftover under
    // another extension shows up here.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().extension(), entry.is_directory() ? "" : ".zvp") << entry.path();  // no temporary left
    ASSERT_EQ(messages.texts.size(), 1u);
    // A search with rfind limited to position 0 is a "starts with" test. Only the header is fixed;
    // the error text after it is left open.
    EXPECT_EQ(messages.texts[0].rfind(DB_GetString("IDS_DB_ERROR_SAVE_AS") + u"\n\n", 0), 0u);
}

TEST_F(DB_ProjectSaveLoadTest, TwoSavesInsideOneOuterSaveShareOneTransactionCommittedAtTheEnd) {
    CAnimationSetObj second;
    second.CreateBaseScene(u"Other");
    {
        // These two handles make the block the outer save. While they live, both DB_SaveProject
        // calls get the same transaction and collector, report success and leave the commit to the
        // block.
        SharedHandle<DB_FileTransaction> outer = DB_GetCurrentTransaction();
        SharedHandle<DB_ErrorCollector> collector = DB_GetCurrentErrorCollector();
        project.CreateBaseScene(u"One");
        ASSERT_TRUE(DB_SaveProject(Folder("first"), project));
        ASSERT_TRUE(DB_SaveProject(Folder("second"), second));
        EXPECT_EQ(DB_GetCurrentTransaction().Get(), outer.Get());
        // Nothing is in place before the outer holder commits.
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / "first/project.zvp"));
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / "second/project.zvp"));
        EXPECT_TRUE(outer->HasPendingOperations());
        // Both saves are put in place by this one commit, so it has to come after the last of them
        // and while the handle is still held.
        EXPECT_TRUE(outer->Commit());
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() / "first/project.zvp"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() / "second/project.zvp"));
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(DB_ProjectSaveLoadTest, AnEarlierErrorOfASharedCollectorFailsTheSave) {
    // Holding the collector before the save makes the save use this one, with the error already in
    // it. The save then returns false although its own writing met no error.
    SharedHandle<DB_ErrorCollector> collector = DB_GetCurrentErrorCollector();
    collector->AddError(u"a drawing could not be written");
    EXPECT_FALSE(SaveNew(Folder()));
    EXPECT_TRUE(messages.texts.empty());  // shown when the outer holder lets go
    // Letting go of the last handle shows the collected errors as one message, which is why the
    // list is empty before this line and holds one text after it.
    collector.Reset();
    ASSERT_EQ(messages.texts.size(), 1u);
}

TEST_F(DB_ProjectSaveLoadTest, OpeningAFileThatIsNotAProjectShowsOneMessage) {
    folder.WriteFile("notes.zvp", "just some text that is not a project");
    CAnimationSetObj opened;
    EXPECT_FALSE(DB_OpenProject(Folder("notes.zvp"), opened));
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.kinds[0], UT_MessageKind::Critical);
    // The message names the file without its folder.
    EXPECT_EQ(messages.texts[0], UT_FormatWString(DB_GetString("IDS_DB_IS_NOT_JYX_FILE"), u"notes.zvp"));

    EXPECT_FALSE(DB_OpenProject(Folder("missing.zvp"), opened));
    // A file that does not exist is reported with the read-only text. The first message is still
    // in the list, so the new one is looked up at its end.
    EXPECT_EQ(messages.texts.back(), UT_FormatWString(DB_GetString("IDS_DB_IS_READ_ONLY"), u"missing.zvp"));
}

TEST_F(DB_ProjectSaveLoadTest, ATruncatedProjectFileIsRefusedAtEveryLength) {
    // The project is kept small because the loop below opens a cut copy of its file once for every
    // seven bytes.
    FillTestProject(project, 2, 4, 40, 2, 16);
    ASSERT_TRUE(DB_SaveProject(Folder(), project));
    const std::vector<std::uint8_t> bytes = ReadBytes(folder.Path() / "project.zvp");
    // Lengths start at 0, the empty file, and go up in steps of 7 while they stay below the full
    // size. A file of 20 bytes would be tried at 0, 7 and 14, never whole.
    for (std::size_t length = 0; length < bytes.size(); length += 7) {
        folder.WriteFile("cut.zvp", std::string(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));
        // A new set for each length keeps whatever a refused load left behind out of the next
        // round.
        CAnimationSetObj opened;
        EXPECT_FALSE(DB_OpenProject(Folder("cut.zvp"), opened)) << length;
    }
}

TEST_F(DB_ProjectSaveLoadTest, AProjectSavedAndOpenedStoresTheSameBytesAgain) {
    // 3 scenes, 50 levels, 2,000 exposures.
    FillTestProject(project, 3, 50, 2000, 4, 64);
    ASSERT_TRUE(DB_SaveProject(Folder(), project));
    const std::filesystem::path file = folder.Path() / "project.zvp";
    const std::vector<std::uint8_t> first = ReadBytes(file);

    CAnimationSetObj opened;
    ASSERT_TRUE(DB_OpenProject(Folder("project.zvp"), opened));
    opened.SetPath(Folder());
    ASSERT_EQ(opened.GetSceneOrder().size(), 3u);
    ASSERT_TRUE(DB_SaveProject(Folder(), opened));
    // The bytes are read before the next save, which writes to the same path.
    const std::vector<std::uint8_t> second = ReadBytes(file);

    // Another run: the first cache is gone, so the pixels can only come from the image file.
    UT_Cache::InstallInstance(
        std::make_unique<UT_Cache>(UT_String((folder.Path() / "cache-2").u16string()) + u'/', [] { return false; }));
    // The old folder goes only after the new cache is installed, so the cache in use does not lose
    // its files.
    std::filesystem::remove_all(folder.Path() / "cache");
    CAnimationSetObj reopened;
    ASSERT_TRUE(DB_OpenProject(Folder("project.zvp"), reopened));
    reopened.SetPath(Folder());
    ASSERT_TRUE(DB_SaveProject(Folder(), reopened));
    const std::vector<std::uint8_t> third = ReadBytes(file);

    // Opening hands out no level id (each scene's default camera comes back under its id),
    // so every save stores the same bytes.
    EXPECT_EQ(Differences(first, second), std::vector<std::size_t>{});
    // Differences shows where the bytes part, while this comparison also catches a change in
    // length. Together with the next line it ties all three saves to each other.
    EXPECT_EQ(first, second);
    EXPECT_EQ(second, third);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(DB_ProjectSaveLoadTest, CatalogueFilesOfAnotherRootOrMissingGiveNoRoot) {
    // A catalogue file whose root is of another class gives no root.
    CM_PaletteList palettes(1);
    // The file is written with the catalogue file kind but a palette list as its root, so it is
    // the class of the root that does not fit. The result is null, not an exception.
    DB_SaveNewObject(Folder("palettes.ctl"), palettes, kDB_CatalogFileKind);
    EXPECT_EQ(DB_LoadCatalogFile(Folder("palettes.ctl")), nullptr);

    // The collector is held from before the call so that the error recorded during the failed load
    // can still be counted after the exception.
    SharedHandle<DB_ErrorCollector> collector = DB_GetCurrentErrorCollector();
    EXPECT_THROW((void)DB_LoadCatalogFile(Folder("missing.ctl")), DB_Exception);
    EXPECT_EQ(collector->GetErrors().size(), 1u);
}

TEST_F(DB_ProjectSaveLoadTest, AProjectWithBitmapVectorAndSoundLevelsStoresTheSameBytesAgain) {
    InstallBitmapBudget(100'000'000);
    UT_Cache::InstallInstance(
        std::make_unique<UT_Cache>(UT_String((folder.Path() / "cache").u16string()) + u'/', [] { return false; }));
    SetCurrentAnimationSet(&project);
    FillTestProject(project, 1, 2, 20, 2, 8);
    CDopeSheetObj& scene = *project.GetSceneOrder().front();
    auto bitmaps = AS_BitmapLevelObj::Create(u"Paint", scene.NewLevelId());
    AS_DopeSheetDrawingObj* drawing = bitmaps->NewDrawingNamed(u"1");
    ASSERT_NE(drawing, nullptr);
    auto bitmap = std::make_unique<BM_KwyBitmap>();
    // The size 8 by 4 is checked again at the end, after the bitmap has been read back from its
    // image file.
    bitmap->SetPixelMap(std::make_unique<BM_PixelMap<BM_PixelRgb24>>(8, 4));
    drawing->SetDrawing(GR_BitmapDrawingObj::GR_BitmapDrawingObjFromBitmap(std::move(bitmap)));
    // The arguments are the drawing, the first frame and a number of frames, so the drawing covers
    // frames 0 to 4.
    bitmaps->SetCells(drawing->GetId(), 0, 5);
    scene.AddLevel(std::move(bitmaps));
    auto sounds = AS_SoundLevel::CreateWithNewContent(u"Voice", scene.NewLevelId());
    // The sound data is added to the project's sound bank first, and the clip is then made from
    // the pointer that the bank returns.
    MMX_SoundData* voice = project.GetSoundBank()->AddFromMemory(u"voice.wav", MakeWave(1.0));
    ASSERT_GT(sounds->AddClip(voice, 2), 0);
    scene.AddLevel(std::move(sounds));

    ASSERT_TRUE(DB_SaveProject(Folder(), project));
    const std::filesystem::path file = folder.Path() / "project.zvp";
    const std::vector<std::uint8_t> first = ReadBytes(file);
    // The image file is named after the level and the drawing, "Paint" and "1", in the Bitmap
    // folder of the scene.
    ASSERT_TRUE(std::filesystem::exists(folder.Path() / "Scene-001" / "Bitmap" / "Paint-1.tga"));

    CAnimationSetObj opened;
    ASSERT_TRUE(DB_OpenProject(Folder("project.zvp"), opened));
    opened.SetPath(Folder());
    // The current set has to follow the project in use, so it moves from the first project to the
    // opened one before the save.
    SetCurrentAnimationSet(&opened);
    ASSERT_TRUE(DB_SaveProject(Folder(), opened));
    EXPECT_EQ(ReadBytes(file), first);

    // Another run: the first cache is gone, so the pixels can only come from the image file.
    UT_Cache::InstallInstance(
        std::make_unique<UT_Cache>(UT_String((folder.Path() / "cache-2").u16string()) + u'/', [] { return false; }));
    std::filesystem::remove_all(folder.Path() / "cache");
    CAnimationSetObj reopened;
    ASSERT_TRUE(DB_OpenProject(Folder("project.zvp"), reopened));
    reopened.SetPath(Folder());
    const auto* level = dynamic_cast<AS_BitmapLevelObj*>(reopened.GetSceneOrder().front()->FindLevelByName(u"Paint"));
    ASSERT_NE(level, nullptr);
    AS_DopeSheetDrawingObj* reread = level->FindDrawingByName(u"1");
    ASSERT_NE(reread, nullptr);
    // This is where the pixels are needed. The first cache folder is already gone, so the width
    // and height checked below come from the image file.
    const auto* content = dynamic_cast<GR_BitmapDrawingObj*>(reread->GetDrawing());
    ASSERT_NE(content, nullptr);
    ASSERT_NE(content->GetBitmap(), nullptr);
    EXPECT_EQ(content->GetBitmap()->GetWidth(), 8);
    EXPECT_EQ(content->GetBitmap()->GetHeight(), 4);
    // The current set still points to a local of this test, so it is cleared before that local is
    // destroyed. The installed caches are taken out as well, so later tests do not meet them.
    SetCurrentAnimationSet(nullptr);
    UT_SimpleCacheMgr::InstallInstance(nullptr);
    UT_Cache::InstallInstance(nullptr);
}

}  // namespace
