/*
 * Exercises a scene's level list through its life: naming, removal, cloning, storing and
 * reloading, with drawing data that may sit in memory or in files of the scene folder. Archives
 * come in two modes: copy mode carries a scene or level through memory, while file mode purges
 * removed levels and puts drawings in the project folder inside a file transaction. Most file
 * tests follow one path: add levels, set the project folder, save and commit, then load into a
 * second scene and give it the same folder before reading drawings. Ids link the steps, since a
 * save may change a level's name.
 */
#include "tests/scene/DrawingTestSupport.h"

#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_DSCompositionOrder.h"
#include "scene/AS_SPCompositionOrder.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CDopeSheetObj.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "tests/scene/VectorDrawingBytes.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

class CDopeSheetObjTest : public DrawingTest {
protected:
    CDopeSheetObjTest() {
        // This report is static state shared by the tests, so it is reset before each one;
        // otherwise a missing file reported in one test could affect the messages seen in the
        // next.
        AS_DopeSheetDrawingObj::ResetMissingFileReport();
        scene.Init(1, u"Scene", nullptr);
    }

    // A vector level of that name with one drawing "1" holding data, shown at frame 0.
    std::int32_t AddLevel(const UT_String& name, const Bytes& data = {}) {
        // The name is used as given, without a check for duplicates, so tests can build scenes
        // with clashing names.
        const std::int32_t id = scene.NewLevelId();
        auto level = AS_VectorGraphicLevelObj::Create(name, id);
        AS_DopeSheetDrawingObj* drawing = level->NewDrawingNamed(u"1");
        auto content = std::make_unique<GR_VectorDrawingObj>();
        SetDrawingBytes(*content, data);
        drawing->SetDrawing(std::move(content));
        level->SetCell(drawing->GetId(), 0);
        scene.AddLevel(std::move(level));
        return id;
    }
    // Gives null for an unknown id or a level that holds no drawings. The tests dereference the
    // result directly, so they pass ids of drawing levels they have just made.
    AS_DrawingLevelObj* Level(std::int32_t id) const { return dynamic_cast<AS_DrawingLevelObj*>(scene.GetLevel(id)); }

    // The project folder, with the scene's content folders made.
    PL_FileSpec UseProjectFolder() {
        const PL_FileSpec project(UT_WStringFromCString(folder.Path().string()));
        scene.SetProjectFolder(project);
        scene.CreateSceneFolders();
        return project;
    }
    // A file-mode save of the scene, committed.
    static bool SaveToFile(CDopeSheetObj& saved, DB_MemFile& file) {
        // The handle is taken before Store and held until Commit, so that the file changes made
        // while storing belong to one transaction. The files are looked for only after a
        // successful commit.
        const SharedHandle<DB_FileTransaction> transaction = DB_GetCurrentTransaction();
        DB_Archive archive(&file, false);
        saved.Store(archive);
        return transaction->Commit();
    }
    // One memory file serves both archives: the reader starts at the beginning of what the writer
    // left. Both need the same mode, since the mode decides what is stored.
    static void CopyInto(CDopeSheetObj& source, CDopeSheetObj& target, bool copyMode) {
        DB_MemFile file;
        DB_Archive writer(&file, copyMode);
        source.Store(writer);
        DB_Archive reader(&file, copyMode);
        target.Load(reader);
    }

    CDopeSheetObj scene;
};

// GetDrawing loads the content from its file when it is not in memory, so calling this also tests
// the load. A null drawing or one of another kind gives empty bytes, which is why the tests use
// non-empty data.
Bytes DataOf(AS_DopeSheetDrawingObj* drawing) {
    auto* content = drawing != nullptr ? dynamic_cast<GR_VectorDrawingObj*>(drawing->GetDrawing()) : nullptr;
    return content != nullptr ? DrawingBytes(*content) : Bytes{};
}

TEST_F(CDopeSheetObjTest, LevelIdsStartAt2001AndTheDefaultCameraTakesTheNext) {
    EXPECT_EQ(scene.NewLevelId(), 2001);
    scene.EnsureDefaultCamera(640, 480);
    ASSERT_NE(scene.GetDefaultCamera(), nullptr);
    // The camera draws from the same counter as the levels, so after 2001 has been handed out it
    // gets 2002.
    EXPECT_EQ(scene.GetDefaultCamera()->GetId(), 2002);
    EXPECT_EQ(scene.GetCurrentCamera(), scene.GetDefaultCamera());
    EXPECT_EQ(scene.GetLevelCount(), 0);  // never in the level list
    EXPECT_EQ(scene.FindCamera(2002), scene.GetDefaultCamera());
}

// Names compare without regard to case, but the result keeps the case of the base: "drawing"
// clashes with "Drawing" and "Drawing 2" and becomes "drawing 3". A trailing number is counted up,
// so "Layer 7" gives "Layer 8", but a trailing 0 is treated as part of the name, so "Drawing 0"
// gives "Drawing 0 2". A free name comes back unchanged.
TEST_F(CDopeSheetObjTest, UniqueLevelNamesNumberTheBase) {
    for (const char16_t* name : {u"Drawing", u"Drawing 2", u"Drawing 0", u"Layer 7"}) (void)AddLevel(name);
    const struct {
        UT_String base, unique;
    } cases[] = {
        {u"Drawing", u"Drawing 3"}, {u"drawing", u"drawing 3"}, {u"Drawing 0", u"Drawing 0 2"},
        {u"Layer 7", u"Layer 8"},   {u"Free", u"Free"},
    };
    for (const auto& c : cases) EXPECT_EQ(scene.MakeUniqueLevelName(c.base), c.unique);
    EXPECT_TRUE(scene.IsLevelNameUsed(u"drawing"));
    // A name holding a NUL (as a damaged file may give one) is not the name before the NUL.
    const UT_String withNul(u"I\0x", 3);
    (void)AddLevel(withNul);
    EXPECT_FALSE(scene.IsLevelNameUsed(u"I"));
    EXPECT_EQ(scene.MakeUniqueLevelName(withNul), withNul + u" 2");
}

// Removal marks the entry instead of erasing it. The id lookups HasLevel and GetLevel still reach
// the object, which undo relies on, while the Find calls and the composition order skip it.
TEST_F(CDopeSheetObjTest, ARemovedLevelIsReachableByIdOnly) {
    const std::int32_t id = AddLevel(u"Walk");
    scene.RemoveLevel(id, true);
    EXPECT_TRUE(scene.HasLevel(id));
    EXPECT_NE(scene.GetLevel(id), nullptr);
    EXPECT_EQ(scene.FindLevelByName(u"Walk"), nullptr);
    EXPECT_EQ(scene.FindLevelById(id), nullptr);
    EXPECT_EQ(scene.GetCompositionOrder()->FindLevelIndex(id), -1);
    EXPECT_EQ(scene.GetLevelCount(), 1);
}

TEST_F(CDopeSheetObjTest, AFileSavePurgesRemovedLevelsAndACopyKeepsThem) {
    (void)AddLevel(u"Kept");
    const std::int32_t removed = AddLevel(u"Gone");
    scene.RemoveLevel(removed, false);

    // The copy has to come first, because a file save purges the removed level from the scene
    // itself, not just from the output. The removed mark does not travel with the copy, so "Gone"
    // arrives as an ordinary level.
    CDopeSheetObj copy;
    CopyInto(scene, copy, true);
    EXPECT_EQ(copy.GetLevelCount(), 2);
    EXPECT_NE(copy.FindLevelByName(u"Gone"), nullptr);  // back as a live level

    UseProjectFolder();
    DB_MemFile file;
    ASSERT_TRUE(SaveToFile(scene, file));
    EXPECT_EQ(scene.GetLevelCount(), 1);
    EXPECT_FALSE(scene.HasLevel(removed));
}

TEST_F(CDopeSheetObjTest, AddingALevelWithAKnownIdReplacesTheOldObject) {
    const std::int32_t id = AddLevel(u"Walk");
    scene.RemoveLevel(id, false);
    auto back = AS_VectorGraphicLevelObj::Create(u"Back", id);
    AS_VectorGraphicLevelObj* added = back.get();
    scene.AddLevel(std::move(back));
    EXPECT_EQ(scene.GetLevelCount(), 1);
    EXPECT_EQ(scene.GetLevel(id), added);
    // Adding under a known id reuses the entry: the count stays 1, the removed mark is cleared and
    // the level is back in the composition order.
    EXPECT_FALSE(scene.GetEntry(0).removed);
    EXPECT_EQ(scene.GetCompositionOrder()->FindLevelIndex(id), 0);
}

TEST_F(CDopeSheetObjTest, TheSceneFolderIsNumberedInTheProjectFolder) {
    const PL_FileSpec project = UseProjectFolder();
    EXPECT_EQ(scene.GetSceneFolder().GetString(), project.GetString() + u"/Scene-001");
    EXPECT_TRUE(std::filesystem::is_directory(PathOf("Scene-001/Drawing")));
    EXPECT_TRUE(std::filesystem::is_directory(PathOf("Scene-001/Bitmap")));
}

TEST_F(CDopeSheetObjTest, BackgroundBytesOneAndTwoSwapPlacesOnDisk) {
    scene.SetBackgroundColor(0x04030201u);
    // An empty name takes up just its four-byte length, which fixes the colour at offset 12.
    scene.SetName(u"");
    DB_MemFile file;
    DB_Archive archive(&file, true);
    scene.Store(archive);
    const std::uint8_t* data = file.GetData();
    const std::size_t colour = 4 + 4 + 4;  // level count, number, empty name
    // The value 0x04030201 has the bytes 1, 2, 3, 4 from lowest to highest, and the middle two
    // change places in the file. Load swaps them back, so the round trip below gives the same
    // value.
    EXPECT_EQ((Bytes{data + colour, data + colour + 4}), (Bytes{1, 3, 2, 4}));

    CDopeSheetObj loaded;
    DB_Archive reader(&file, true);
    loaded.Load(reader);
    EXPECT_EQ(loaded.GetBackgroundColor(), 0x04030201u);
}

TEST_F(CDopeSheetObjTest, OlderFilesFillTheFieldsTheyLack) {
    // The stream is written by hand in the field order Load expects. Version 28 lacks the included
    // flag, so the scene counts as included; version 37 has it, set to false here. Both lack the
    // background colour, which becomes 0xFFFFFFFF.
    for (const std::int32_t version : {28, 37}) {
        DB_MemFile file;
        DB_Archive writer(&file, false);
        writer.SetVersion(version);
        writer.WriteInt32(0).WriteInt32(3).WriteString(u"");
        if (version >= 29) writer.WriteBool(false);
        writer.WriteInt32(2);
        AS_DSCompositionOrder old;
        AS_SPCompositionOrder order;
        (void)writer.WriteObject(old);
        (void)writer.WriteObject(order);
        writer.WriteInt32(2005).WriteInt32(-1);

        CDopeSheetObj loaded;
        DB_Archive reader(&file, false);
        // The reader has to be given the writer's version, as that decides which fields it looks
        // for.
        reader.SetVersion(version);
        loaded.Load(reader);
        EXPECT_EQ(loaded.GetBackgroundColor(), 0xFFFFFFFFu) << version;
        EXPECT_EQ(loaded.IsIncluded(), version < 29) << version;
        // The stored counter 2005 is the last id used, so the next one is 2006.
        EXPECT_EQ(loaded.NewLevelId(), 2006);
        ASSERT_NE(loaded.GetCompositionOrder(), nullptr);
    }
}

TEST_F(CDopeSheetObjTest, DamagedLevelListsAreRefused) {
    (void)AddLevel(u"A");
    (void)AddLevel(u"B");
    DB_MemFile file;
    DB_Archive writer(&file, true);
    scene.Store(writer);
    std::vector<std::uint8_t> bytes(file.GetData(), file.GetData() + file.GetSize());
    for (const std::int32_t count : {1000000, -1}) {
        // The level count is the first int32. Overwriting it leaves the data of two levels behind
        // it, so a count of 1000000 runs far past the end and -1 is no count at all.
        std::memcpy(bytes.data(), &count, 4);
        DB_MemFile damaged;
        damaged.Write(bytes.data(), bytes.size());
        CDopeSheetObj loaded;
        DB_Archive reader(&damaged, true);
        EXPECT_THROW(loaded.Load(reader), DB_Exception) << count;
    }
}

TEST_F(CDopeSheetObjTest, DrawingsGoToTheSceneFolderAndComeBackLazily) {
    const std::int32_t id = AddLevel(u"Walk", {4, 2});
    UseProjectFolder();
    DB_MemFile file;
    ASSERT_TRUE(SaveToFile(scene, file));
    // The file name joins the level's name and the drawing's name: "Walk" and "1" give Walk-1.kxd.
    EXPECT_TRUE(std::filesystem::exists(PathOf("Scene-001/Drawing/Walk-1.kxd")));

    CDopeSheetObj loaded;
    DB_Archive reader(&file, false);
    loaded.Load(reader);
    // The archive holds no drawing data in file mode, so the folder must be set before the first
    // GetDrawing call.
    loaded.SetProjectFolder(PL_FileSpec(UT_WStringFromCString(folder.Path().string())));
    auto* level = dynamic_cast<AS_DrawingLevelObj*>(loaded.GetLevel(id));
    ASSERT_NE(level, nullptr);
    // GetLoadedDrawing does not trigger a load, so null here shows that Load left the file unread.
    // The DataOf call after it then brings the bytes in.
    EXPECT_EQ(level->GetDrawingAtFrame(0)->GetLoadedDrawing(), nullptr);
    EXPECT_EQ(DataOf(level->GetDrawingAtFrame(0)), (Bytes{4, 2}));
    EXPECT_EQ(loaded.GetCompositionOrder()->FindLevelIndex(id), 0);
}

TEST_F(CDopeSheetObjTest, UndoAfterASaveThatPurgedARemovedLevelBringsItsDrawingsBack) {
    const std::int32_t id = AddLevel(u"Walk", {9});
    UseProjectFolder();
    DB_MemFile first;
    ASSERT_TRUE(SaveToFile(scene, first));
    scene.MarkLevelsSaved(1);
    Level(id)->ReleaseContent();  // the drawing now lives in its file only

    scene.RemoveLevel(id, true);
    DB_MemFile undoData;  // what the remove command keeps to undo with
    {
        // Copy mode has to take in the drawing's data even though it is no longer in memory,
        // because the next save deletes the file it came from.
        DB_Archive archive(&undoData, true);
        (void)archive.WriteObject(*scene.GetLevel(id));
    }
    DB_MemFile second;
    ASSERT_TRUE(SaveToFile(scene, second));
    EXPECT_FALSE(std::filesystem::exists(PathOf("Scene-001/Drawing/Walk-1.kxd")));

    DB_Archive archive(&undoData, true);
    // The purge dropped the entry, so the level is added afresh from the undo data under its old
    // id.
    scene.AddLevel(archive.ReadNewObjectOf<AS_DopeSheetLevelObj>());
    EXPECT_EQ(DataOf(Level(id)->GetDrawingAtFrame(0)), (Bytes{9}));
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(CDopeSheetObjTest, DeletingTheSceneFilesKeepsItsDrawingsForUndo) {
    const std::int32_t id = AddLevel(u"Walk", {5});
    UseProjectFolder();
    DB_MemFile file;
    ASSERT_TRUE(SaveToFile(scene, file));
    scene.MarkLevelsSaved(1);
    // With the contents released, the files hold the only copy of the drawing. DeleteSceneFiles
    // must therefore keep the data somewhere outside the folder before the folder goes.
    scene.ReleaseLevelContents();
    {
        const SharedHandle<DB_FileTransaction> transaction = DB_GetCurrentTransaction();
        scene.DeleteSceneFiles();
        ASSERT_TRUE(transaction->Commit());
    }
    EXPECT_FALSE(std::filesystem::exists(PathOf("Scene-001")));
    EXPECT_EQ(DataOf(Level(id)->GetDrawingAtFrame(0)), (Bytes{5}));
}

TEST_F(CDopeSheetObjTest, ASharedBankKeepsItsFilesWhenOneCloneIsPurged) {
    const std::int32_t id = AddLevel(u"Walk", {1});
    const std::int32_t clone = scene.CloneLevel(id, -1, 1);
    ASSERT_NE(clone, -1);
    EXPECT_EQ(scene.FindContentSharer(id, {}), scene.GetLevel(clone));
    // The second argument lists ids to leave out of the search. With the clone excluded, no other
    // level shares the content.
    EXPECT_EQ(scene.FindContentSharer(id, {clone}), nullptr);
    UseProjectFolder();
    DB_MemFile first;
    ASSERT_TRUE(SaveToFile(scene, first));
    scene.RemoveLevel(clone, true);
    DB_MemFile second;
    ASSERT_TRUE(SaveToFile(scene, second));
    // The original still uses the file, so purging its clone must not delete it.
    EXPECT_TRUE(std::filesystem::exists(PathOf("Scene-001/Drawing/Walk-1.kxd")));
}

// Two drawing elements of one name (an older project, a scene built by a program) would write
// their drawings to one file; the save gives the later one a name of its own instead.
TEST_F(CDopeSheetObjTest, SameNamedElementsKeepTheirOwnDrawingFiles) {
    const std::int32_t first = AddLevel(u"Square", {1});
    const std::int32_t second = AddLevel(u"Square", {2});
    const std::int32_t third = AddLevel(u"square", {3});
    const std::int32_t clone = scene.CloneLevel(first, -1, 1);
    ASSERT_NE(clone, -1);
    const PL_FileSpec project = UseProjectFolder();
    DB_MemFile file;
    ASSERT_TRUE(SaveToFile(scene, file));
    EXPECT_EQ(scene.GetLevel(first)->GetName(), u"Square");
    EXPECT_EQ(scene.GetLevel(clone)->GetName(), u"Square");  // a clone shares the name and the files
    // The save renames the levels in the scene itself. "Square" stays with the first element, the
    // second becomes "Square 2", and "square" clashes with both regardless of case, so it becomes
    // "square 3".
    EXPECT_EQ(scene.GetLevel(second)->GetName(), u"Square 2");
    EXPECT_EQ(scene.GetLevel(third)->GetName(), u"square 3");
    EXPECT_TRUE(std::filesystem::exists(PathOf("Scene-001/Drawing/Square-1.kxd")));
    EXPECT_TRUE(std::filesystem::exists(PathOf("Scene-001/Drawing/Square 2-1.kxd")));
    EXPECT_TRUE(std::filesystem::exists(PathOf("Scene-001/Drawing/square 3-1.kxd")));

    const auto reopen = [&](DB_MemFile& saved, CDopeSheetObj& loaded) {
        DB_Archive reader(&saved, false);
        loaded.Load(reader);
        loaded.SetProjectFolder(project);
    };
    const auto drawingOf = [](CDopeSheetObj& owner, std::int32_t id) {
        auto* level = dynamic_cast<AS_DrawingLevelObj*>(owner.GetLevel(id));
        return level != nullptr ? DataOf(level->GetDrawingAtFrame(0)) : Bytes{};
    };
    CDopeSheetObj loaded;
    reopen(file, loaded);
    EXPECT_EQ(drawingOf(loaded, first), (Bytes{1}));
    EXPECT_EQ(drawingOf(loaded, clone), (Bytes{1}));
    EXPECT_EQ(drawingOf(loaded, second), (Bytes{2}));
    EXPECT_EQ(drawingOf(loaded, third), (Bytes{3}));

    // A second save over the first, with every drawing in its file only and a new element
    // taking the first one's name: nothing of the first element's file goes.
    loaded.MarkLevelsSaved(1);
    loaded.ReleaseLevelContents();
    const std::int32_t fourth = loaded.NewLevelId();
    {
        auto level = AS_VectorGraphicLevelObj::Create(u"Square", fourth);
        AS_DopeSheetDrawingObj* drawing = level->NewDrawingNamed(u"1");
        auto content = std::make_unique<GR_VectorDrawingObj>();
        SetDrawingBytes(*content, {4});
        drawing->SetDrawing(std::move(content));
        level->SetCell(drawing->GetId(), 0);
        loaded.AddLevel(std::move(level));
    }
    DB_MemFile again;
    ASSERT_TRUE(SaveToFile(loaded, again));
    // "Square", "Square 2" and "square 3" are taken by now, so the newcomer gets 4. Had it kept
    // its name, its drawing would have gone to Square-1.kxd, the file that holds the first
    // element's only copy.
    EXPECT_EQ(loaded.GetLevel(fourth)->GetName(), u"Square 4");
    CDopeSheetObj reloaded;
    reopen(again, reloaded);
    EXPECT_EQ(drawingOf(reloaded, first), (Bytes{1}));
    EXPECT_EQ(drawingOf(reloaded, second), (Bytes{2}));
    EXPECT_EQ(drawingOf(reloaded, third), (Bytes{3}));
    EXPECT_EQ(drawingOf(reloaded, fourth), (Bytes{4}));
    EXPECT_TRUE(messages.texts.empty());
}

// An element renamed, then a new element under its old name before the next save: the renamed
// element's files move to its new name and the new element's file takes the old one.
TEST_F(CDopeSheetObjTest, ANewElementMayTakeTheNameARenamedOneGaveUpBeforeTheSave) {
    const std::int32_t renamed = AddLevel(u"Sky", {1});
    const PL_FileSpec project = UseProjectFolder();
    DB_MemFile first;
    ASSERT_TRUE(SaveToFile(scene, first));
    scene.MarkLevelsSaved(1);
    // From here on the first drawing exists only in Sky-1.kxd, the very file name the new element
    // will need. The save must carry the old content over to the new name before that file is
    // replaced, or {1} would be lost.
    scene.ReleaseLevelContents();
    scene.RenameLevel(renamed, u"Land");
    const std::int32_t added = AddLevel(u"Sky", {2});
    DB_MemFile second;
    ASSERT_TRUE(SaveToFile(scene, second));

    CDopeSheetObj loaded;
    DB_Archive reader(&second, false);
    loaded.Load(reader);
    loaded.SetProjectFolder(project);
    EXPECT_EQ(loaded.GetLevel(renamed)->GetName(), u"Land");
    EXPECT_EQ(loaded.GetLevel(added)->GetName(), u"Sky");
    EXPECT_EQ(DataOf(dynamic_cast<AS_DrawingLevelObj*>(loaded.GetLevel(renamed))->GetDrawingAtFrame(0)), (Bytes{1}));
    EXPECT_EQ(DataOf(dynamic_cast<AS_DrawingLevelObj*>(loaded.GetLevel(added))->GetDrawingAtFrame(0)), (Bytes{2}));
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(CDopeSheetObjTest, DuplicatesTakeAUniqueName) {
    const std::int32_t id = AddLevel(u"Walk", {1});
    const std::int32_t copy = scene.DuplicateLevel(id, -1, 1);
    ASSERT_NE(copy, -1);
    // Unlike a clone, which shares name and files, a duplicate needs a name of its own because its
    // drawings go to separate files.
    EXPECT_EQ(scene.GetLevel(copy)->GetName(), u"Walk 2");
    EXPECT_EQ(DataOf(Level(copy)->GetDrawingAtFrame(0)), (Bytes{1}));
    // The duplicate goes in ahead of its source, at index 0.
    EXPECT_EQ(scene.GetCompositionOrder()->FindLevelIndex(copy), 0);
}

TEST_F(CDopeSheetObjTest, DefaultContentIsTheCameraAndOneVectorLevel) {
    scene.CreateDefaultContent(640, 480);
    ASSERT_NE(scene.GetDefaultCamera(), nullptr);
    EXPECT_EQ(scene.GetDefaultCamera()->GetId(), 2001);
    ASSERT_EQ(scene.GetLevelCount(), 1);
    const AS_DopeSheetLevelObj* level = scene.GetEntry(0).level.get();
    EXPECT_NE(dynamic_cast<const AS_VectorGraphicLevelObj*>(level), nullptr);
    EXPECT_EQ(level->GetId(), 2002);
    EXPECT_EQ(level->GetName(), UT_Config::Instance()->GetDefaultLevelName(0));
    // The existing level is enough, so a second call adds nothing.
    scene.CreateDefaultLevels(640, 480);  // already topped up
    EXPECT_EQ(scene.GetLevelCount(), 1);
    scene.SetCameraSize(320, 240);
    EXPECT_EQ(scene.GetDefaultCamera()->GetWidth(), 320.0);
}

}  // namespace
