/*
 * Checks the banks that hold a level's drawings, for vector and for bitmap content. A typical test
 * builds a bank with MakeBank and AddDrawing, stores it and reads it into a second bank with
 * RoundTrip. In file mode the archive carries the records, while the contents go to files in the
 * level folder and are read back on first use; in copy mode the contents travel in the archive.
 * File changes go through the current DB_FileTransaction, which commits at once unless a test
 * holds a handle to it. Bitmap tests with pixels also use BitmapCacheScope, which installs
 * process-wide instances.
 */
#include "tests/scene/DrawingTestSupport.h"

#include "scene/AS_CommonBitmapDrawingLevel.h"
#include "scene/AS_CommonVectorDrawingLevel.h"
#include "drawing/GR_BitmapDrawingObj.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "tests/scene/VectorDrawingBytes.h"

#include "bitmap/BM_ImageFiles.h"
#include "bitmap/BM_KwyBitmap.h"
#include "bitmap/BM_PixelMap.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_ErrorCollector.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include "platform/UT_Cache.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_SharePtr.h"
#include "platform/UT_SimpleCacheMgr.h"

#include "tests/support/BitmapBudget.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A counted bank, as levels hold it.
template <class Bank>
UT_SharePtr<Bank> MakeBank(const UT_String& name) {
    return UT_SharePtr<Bank>(new Bank(name, 2001));
}

// Gives the bank a drawing with that name and content.
AS_DopeSheetDrawingObj& AddDrawing(AS_CommonDrawingLevel& bank, const UT_String& name, const Bytes& data) {
    AS_DopeSheetDrawingObj& drawing = bank.NewDrawing();
    drawing.SetName(name);
    auto content = std::make_unique<GR_VectorDrawingObj>();
    // The bytes go in first, because SetDrawing takes the object over and leaves content null.
    SetDrawingBytes(*content, data);
    drawing.SetDrawing(std::move(content));
    return drawing;
}

Bytes DataOf(GR_DrawingObj* content) {
    // The cast gives null for a null pointer and for content of another kind, and both end as
    // empty bytes. A match with non-empty bytes therefore also proves that a vector drawing was
    // there.
    auto* vector = dynamic_cast<GR_VectorDrawingObj*>(content);
    return vector != nullptr ? DrawingBytes(*vector) : Bytes{};
}

// Writes the bank into the memory file (file mode unless copy) and reads it into a new bank.
UT_SharePtr<AS_CommonVectorDrawingLevel> RoundTrip(AS_CommonVectorDrawingLevel& bank, bool copyMode,
                                                   const PL_FileSpec& folder = {}) {
    DB_MemFile file;
    DB_Archive writer(&file, copyMode);
    bank.Store(writer);
    DB_Archive reader(&file, copyMode);
    // The bank starts without a name, so the name it has later comes from the stream. The folder
    // is handed over before Load, and a test in file mode must pass the one the first bank used,
    // or the contents cannot be found.
    auto loaded = MakeBank<AS_CommonVectorDrawingLevel>(u"");
    loaded->SetFolder(folder);
    loaded->Load(reader);
    return loaded;
}

// Installs a project cache and a bitmap budget for one test, and removes both after it.
class BitmapCacheScope {
public:
    // The instances are global, so two scopes must not overlap: the end of the first would remove
    // what the second installed. The test that needs several caches ends each before the next
    // begins.
    explicit BitmapCacheScope(const std::filesystem::path& folder) {
        InstallBitmapBudget(100'000'000);
        UT_Cache::InstallInstance(
            std::make_unique<UT_Cache>(UT_String(folder.u16string()) + u'/', [] { return false; }));
    }
    ~BitmapCacheScope() {
        UT_SimpleCacheMgr::InstallInstance(nullptr);
        UT_Cache::InstallInstance(nullptr);
    }
    // A copy would remove the instances a second time while the other scope is still in use.
    BitmapCacheScope(const BitmapCacheScope&) = delete;
    BitmapCacheScope& operator=(const BitmapCacheScope&) = delete;
};

// A bitmap drawing of width x height RGB pixels, the first (red, red / 2, red / 4).
std::unique_ptr<GR_BitmapDrawingObj> PixelDrawing(std::int32_t width, std::int32_t height, std::uint8_t red) {
    auto map = std::make_unique<BM_PixelMap<BM_PixelRgb24>>(width, height);
    {
        // The pin lives in its own block, so it is released before the map moves into the bitmap.
        UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
        EXPECT_TRUE(map->LockPixels(pin));
        std::uint8_t* first = map->GetPixelAddress(0, 0);
        first[0] = red;
        // Integer division: red 200 gives (200, 100, 50) and red 10 gives (10, 5, 2).
        first[1] = static_cast<std::uint8_t>(red / 2);
        first[2] = static_cast<std::uint8_t>(red / 4);
    }
    return GR_BitmapDrawingObj::GR_BitmapDrawingObjFromBitmap(std::make_unique<BM_KwyBitmap>(std::move(map)));
}

std::string ReadText(const std::filesystem::path& path) {
    // Binary mode keeps the bytes unchanged for comparison; a file that cannot be opened gives an
    // empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bytes of the first pixel of the drawing's bitmap, in the map's own layout.
std::vector<std::uint8_t> FirstPixel(const GR_BitmapDrawingObj& drawing) {
    // A missing bitmap, pixel map or buffer gives an empty vector, so a comparison fails instead
    // of reading through null.
    const BM_UncompressedBitmap* map = drawing.GetBitmap() != nullptr ? drawing.GetBitmap()->GetPixelMap() : nullptr;
    if (map == nullptr) return {};
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
    if (!map->LockPixels(pin) || pin.GetConst() == nullptr || pin.GetConst()->GetData() == nullptr) return {};
    const std::uint8_t* first = pin.GetConst()->GetData();
    // The three bytes are copied out while the pin still holds the buffer.
    return {first, first + 3};
}

class AS_CommonDrawingLevelTest : public DrawingTest {
protected:
    // The missing-file message appears once per run and its flag outlives a test, so it is reset
    // here; otherwise an earlier test could use up the message a later one expects.
    AS_CommonDrawingLevelTest() { AS_DopeSheetDrawingObj::ResetMissingFileReport(); }
};

TEST_F(AS_CommonDrawingLevelTest, NewDrawingsTakeIdsFrom1002AndContinueAfterALoadedNextId) {
    auto bank = MakeBank<AS_CommonVectorDrawingLevel>(u"Walk");
    EXPECT_EQ(bank->NewDrawing().GetId(), 1002);
    EXPECT_EQ(bank->NewDrawing().GetId(), 1003);
    while (bank->GetNextDrawingId() < 1010) (void)bank->NewDrawing();

    auto loaded = RoundTrip(*bank, true);
    // The counter holds the id given out last and not a free one: 1010 is stored, and the next
    // drawing takes 1011.
    EXPECT_EQ(loaded->GetNextDrawingId(), 1010);
    EXPECT_EQ(loaded->NewDrawing().GetId(), 1011);
}

TEST_F(AS_CommonDrawingLevelTest, NextDrawingNameFollowsTheLargestLeadingNumber) {
    // Only leading digits count, so 7b stands for 7 and the largest of 1, 2 and 7 leads to 8.
    // Without any number the names start at 1.
    const struct {
        std::vector<UT_String> names;
        UT_String next;
    } cases[] = {
        {{u"1", u"2", u"7b", u"x"}, u"8"},
        {{}, u"1"},
        {{u"x", u"y"}, u"1"},
        {{u"12"}, u"13"},
    };
    for (const auto& c : cases) {
        auto bank = MakeBank<AS_CommonVectorDrawingLevel>(u"Walk");
        for (const UT_String& name : c.names) bank->NewDrawing().SetName(name);
        EXPECT_EQ(bank->GetNextDrawingName(), c.next);
    }
}

TEST_F(AS_CommonDrawingLevelTest, FindByNameIgnoresCase) {
    auto bank = MakeBank<AS_CommonVectorDrawingLevel>(u"Walk");
    bank->NewDrawing().SetName(u"B");
    AS_DopeSheetDrawingObj& a = bank->NewDrawing();
    a.SetName(u"A");
    EXPECT_EQ(bank->FindByName(u"a"), &a);
    EXPECT_EQ(bank->FindByName(u"c"), nullptr);
}

TEST_F(AS_CommonDrawingLevelTest, FilePathsNameLevelAndDrawingInTheKindsFolder) {
    const PL_FileSpec folder = MakeLevelFolder();
    auto vector = MakeBank<AS_CommonVectorDrawingLevel>(u"Walk");
    auto bitmap = MakeBank<AS_CommonBitmapDrawingLevel>(u"Walk");
    vector->SetFolder(folder);
    bitmap->SetFolder(folder);
    PL_FileSpec path;
    ASSERT_TRUE(vector->BuildFilePath(u"Walk-3", path));
    EXPECT_EQ(path.GetString(), folder.GetString() + u"/Drawing/Walk-3.kxd");
    ASSERT_TRUE(bitmap->BuildFilePath(u"Walk-3", path));
    EXPECT_EQ(path.GetString(), folder.GetString() + u"/Bitmap/Walk-3.tga");

    EXPECT_FALSE(vector->BuildFilePath(u"../x", path));  // a stem is one file name, never a path
    // The path is checked against the disk, so it is refused once the content folder is gone. The
    // plain remove works because building a path creates no file in there.
    std::filesystem::remove(folder.ToNarrowString() + "/Drawing");
    EXPECT_FALSE(vector->BuildFilePath(u"Walk-3", path));
    vector->SetFolder({});
    EXPECT_FALSE(vector->BuildFilePath(u"Walk-3", path));
}

TEST_F(AS_CommonDrawingLevelTest, SavedDrawingsLoadFromTheirFilesOnFirstUse) {
    const PL_FileSpec folder = MakeLevelFolder();
    auto bank = MakeBank<AS_CommonVectorDrawingLevel>(u"Walk");
    bank->SetFolder(folder);
    AddDrawing(*bank, u"3", {1, 2, 3});
    auto loaded = RoundTrip(*bank, false, folder);  // no holder: the transaction commits at once

    EXPECT_TRUE(std::filesystem::exists(PathOf("Drawing/Walk-3.kxd")));
    AS_DopeSheetDrawingObj* drawing = loaded->FindByName(u"3");
    ASSERT_NE(drawing, nullptr);
    EXPECT_TRUE(drawing->IsStored());
    // GetLoadedDrawing() just looks, while GetDrawing() reads the file if needed; this check must
    // therefore stand before the next one.
    EXPECT_EQ(drawing->GetLoadedDrawing(), nullptr);
    EXPECT_EQ(DataOf(drawing->GetDrawing()), (Bytes{1, 2, 3}));
    EXPECT_FALSE(drawing->IsContentDirty());
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(AS_CommonDrawingLevelTest, AnUnchangedDrawingIsNotWrittenAgain) {
    const PL_FileSpec folder = MakeLevelFolder();
    auto bank = MakeBank<AS_CommonVectorDrawingLevel>(u"Walk");
    bank->SetFolder(folder);
    AddDrawing(*bank, u"3", {1});
    (void)RoundTrip(*bank, false, folder);
    bank->MarkSaved(1);
    // With the file gone, a second write would show at once. The save leaves it missing, because
    // the drawing has not changed since MarkSaved.
    std::filesystem::remove(PathOf("Drawing/Walk-3.kxd"));
    (void)RoundTrip(*bank, false, folder);
    EXPECT_FALSE(std::filesystem::exists(PathOf("Drawing/Walk-3.kxd")));
}

TEST_F(AS_CommonDrawingLevelTest, ACorruptFileGivesOneCriticalMessageWithTheExceptionText) {
    // This local variable hides the fixture's member of the same name, which is why the file
    // helper is reached through this->folder.
    const PL_FileSpec folder = MakeLevelFolder();
    auto bank = MakeBank<AS_CommonVectorDrawingLevel>(u"Walk");
    bank->SetFolder(folder);
    AddDrawing(*bank, u"3", {1});
    auto loaded = RoundTrip(*bank, false, folder);
    (void)this->folder.WriteFile("Drawing/Walk-3.kxd", "not a drawing");

    AS_DopeSheetDrawingObj* drawing = loaded->FindByName(u"3");
    EXPECT_EQ(drawing->GetDrawing(), nullptr);
    // The second call gives null again without a second message, as the count below shows.
    EXPECT_EQ(drawing->GetDrawing(), nullptr);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.kinds[0], UT_MessageKind::Critical);
    EXPECT_EQ(messages.texts[0], DB_GetString("IDS_DB_READING_PAST_EOF"));  // the reader's own text
}

TEST_F(AS_CommonDrawingLevelTest, MissingFilesAreReportedOncePerRunAndKeepTheirRecord) {
    const PL_FileSpec folder = MakeLevelFolder();
    auto bank = MakeBank<AS_CommonVectorDrawingLevel>(u"Walk");
    bank->SetFolder(folder);
    AddDrawing(*bank, u"1", {1});
    AddDrawing(*bank, u"2", {2});
    auto loaded = RoundTrip(*bank, false, folder);
    std::filesystem::remove(PathOf("Drawing/Walk-1.kxd"));
    std::filesystem::remove(PathOf("Drawing/Walk-2.kxd"));

    EXPECT_EQ(loaded->FindByName(u"1")->GetDrawing(), nullptr);
    EXPECT_EQ(loaded->FindByName(u"2")->GetDrawing(), nullptr);
    // Two files are missing, but the report is given for the first one met, Walk-1, and Walk-2
    // stays silent.
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find(u"Walk-1"), UT_String::npos);

    // The records still know they have files, and a save keeps them so.
    auto again = RoundTrip(*loaded, false, folder);
    // The contents were not in memory here, so the save must keep the records as they are and
    // neither drop them nor clear their stored flag.
    EXPECT_EQ(again->GetDrawingCount(), 2);
    EXPECT_TRUE(again->FindByName(u"1")->IsStored());
}

TEST_F(AS_CommonDrawingLevelTest, LoadingAllDrawingsReadsEveryFileAndLeavesLaterPathsCheckingTheFolders) {
    const PL_FileSpec folder = MakeLevelFolder();
    auto bank = MakeBank<AS_CommonVectorDrawingLevel>(u"Walk");
    bank->SetFolder(folder);
    AddDrawing(*bank, u"1", {1});
    AddDrawing(*bank, u"2", {2, 2});
    AddDrawing(*bank, u"3", {3});
    auto loaded = RoundTrip(*bank, false, folder);
    std::filesystem::remove(PathOf("Drawing/Walk-3.kxd"));

    loaded->LoadAllDrawings();
    // GetLoadedDrawing() proves that LoadAllDrawings read the files, as GetDrawing() would load
    // them on demand and hide a gap.
    EXPECT_EQ(DataOf(loaded->FindByName(u"1")->GetLoadedDrawing()), (Bytes{1}));
    EXPECT_EQ(DataOf(loaded->FindByName(u"2")->GetLoadedDrawing()), (Bytes{2, 2}));
    EXPECT_EQ(loaded->FindByName(u"3")->GetLoadedDrawing(), nullptr);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find(u"Walk-3"), UT_String::npos);

    std::filesystem::remove_all(folder.ToNarrowString() + "/Drawing");
    PL_FileSpec path;
    // What LoadAllDrawings learned about the folders must not outlast it: a path asked for
    // afterwards looks at the disk again and finds the folder gone.
    EXPECT_FALSE(loaded->BuildFilePath(u"Walk-1", path));
}

TEST_F(AS_CommonDrawingLevelTest, LoadingAllDrawingsFromAContentFolderThatIsAFileFindsNone) {
    const PL_FileSpec folder = MakeLevelFolder();
    auto bank = MakeBank<AS_CommonVectorDrawingLevel>(u"Walk");
    bank->SetFolder(folder);
    AddDrawing(*bank, u"1", {1});
    auto loaded = RoundTrip(*bank, false, folder);
    // The folder already holds Walk-1.kxd, so remove_all is needed; a plain file then takes its
    // name.
    std::filesystem::remove_all(folder.ToNarrowString() + "/Drawing");
    (void)this->folder.WriteFile("Drawing", "a file in the folder's place");

    loaded->LoadAllDrawings();
    EXPECT_EQ(loaded->FindByName(u"1")->GetLoadedDrawing(), nullptr);
    // The record keeps its stored flag, so the drawing is reported as missing and not given up.
    EXPECT_TRUE(loaded->FindByName(u"1")->IsStored());
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find(u"Walk-1"), UT_String::npos);
}

TEST_F(AS_CommonDrawingLevelTest, ADrawingThatCannotBeWrittenFailsTheSave) {
    const PL_FileSpec folder = MakeLevelFolder();
    auto bank = MakeBank<AS_CommonVectorDrawingLevel>(u"Walk");
    bank->SetFolder(folder);
    AddDrawing(*bank, u"3", {1});
    // Nothing has been saved yet, so the folder is empty and remove can delete it; the drawing's
    // file then has nowhere to go.
    std::filesystem::remove(PathOf("Drawing"));

    // Holding the handle keeps the transaction alive after the exception, so its failed state can
    // still be asked for.
    const SharedHandle<DB_FileTransaction> transaction = DB_GetCurrentTransaction();
    DB_MemFile file;
    DB_Archive archive(&file, false);
    EXPECT_THROW(bank->Store(archive), DB_Exception);
    EXPECT_TRUE(transaction->IsFailed());
    EXPECT_FALSE(bank->FindByName(u"3")->IsStored());
}

TEST_F(AS_CommonDrawingLevelTest, RenamingLoadsEveryDrawingOnceAndTheSaveMovesTheFiles) {
    const PL_FileSpec folder = MakeLevelFolder();
    auto bank = MakeBank<AS_CommonVectorDrawingLevel>(u"Walk");
    bank->SetFolder(folder);
    AddDrawing(*bank, u"3", {3});
    auto loaded = RoundTrip(*bank, false, folder);

    EXPECT_EQ(loaded->SetName(u"Walk"), 0);
    EXPECT_EQ(loaded->FindByName(u"3")->GetLoadedDrawing(), nullptr);  // same name: nothing loaded
    EXPECT_FALSE(loaded->IsNameChanged());

    (void)loaded->SetName(u"Run");
    (void)loaded->SetName(u"Jog");
    // After two renames the old name is still Walk, the name the files on disk bear, which tells
    // the save what to remove. The rename also brought the contents into memory, so they can be
    // written under the new name.
    EXPECT_EQ(loaded->GetOldName(), u"Walk");
    EXPECT_NE(loaded->FindByName(u"3")->GetLoadedDrawing(), nullptr);

    {
        const SharedHandle<DB_FileTransaction> transaction = DB_GetCurrentTransaction();
        (void)RoundTrip(*loaded, false, folder);
        // The old file's removal belongs to the transaction, so the checks on both files come
        // after the commit.
        ASSERT_TRUE(transaction->Commit());
    }
    EXPECT_FALSE(loaded->IsNameChanged());
    EXPECT_TRUE(std::filesystem::exists(PathOf("Drawing/Jog-3.kxd")));
    EXPECT_FALSE(std::filesystem::exists(PathOf("Drawing/Walk-3.kxd")));
}

TEST_F(AS_CommonDrawingLevelTest, CopyModeCarriesTheContentAndNotTheStoredFlag) {
    auto bank = MakeBank<AS_CommonVectorDrawingLevel>(u"Walk");
    AS_DopeSheetDrawingObj& drawing = AddDrawing(*bank, u"7", {7, 7});
    drawing.SetLocked(true);
    // No folder is given: in copy mode the contents come from the stream.
    auto copy = RoundTrip(*bank, true);
    AS_DopeSheetDrawingObj* read = copy->FindById(drawing.GetId());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetName(), u"7");
    EXPECT_TRUE(read->IsLocked());
    // The copy has no file of its own, so it must not claim to be stored.
    EXPECT_FALSE(read->IsStored());
    EXPECT_EQ(DataOf(read->GetLoadedDrawing()), (Bytes{7, 7}));
    EXPECT_EQ(read->GetVersionId(), read->GetLoadedDrawing()->GetVersionId());
}

TEST_F(AS_CommonDrawingLevelTest, ACountBeyondTheStreamIsRefusedAndTheBankKept) {
    auto bank = MakeBank<AS_CommonVectorDrawingLevel>(u"Walk");
    (void)bank->NewDrawing();
    DB_MemFile file;
    DB_Archive writer(&file, true);
    writer.WriteString(u"Walk").WriteUInt32(0).WriteInt32(2001);
    // The next id 1005 is followed by a count of 1000000 and then nothing. Load must refuse this
    // before it changes the bank, so the next id below is still 1002 and not 1005.
    writer.WriteUInt32(1005).WriteInt32(1000000);
    DB_Archive reader(&file, true);
    EXPECT_THROW(bank->Load(reader), DB_Exception);
    EXPECT_EQ(bank->GetDrawingCount(), 1);
    EXPECT_EQ(bank->GetNextDrawingId(), 1002);
}

TEST_F(AS_CommonDrawingLevelTest, DeletingTheFilesKeepsTheDrawingsInMemory) {
    const PL_FileSpec folder = MakeLevelFolder();
    auto bank = MakeBank<AS_CommonVectorDrawingLevel>(u"Walk");
    bank->SetFolder(folder);
    AddDrawing(*bank, u"3", {3});
    auto loaded = RoundTrip(*bank, false, folder);
    {
        const SharedHandle<DB_FileTransaction> transaction = DB_GetCurrentTransaction();
        loaded->DeleteDrawingFiles();
        ASSERT_TRUE(transaction->Commit());
    }
    EXPECT_FALSE(std::filesystem::exists(PathOf("Drawing/Walk-3.kxd")));
    // The loaded bank had no content in memory before, so DeleteDrawingFiles must read it before
    // the file goes; the bytes {3} have no other source.
    EXPECT_EQ(DataOf(loaded->FindByName(u"3")->GetDrawing()), (Bytes{3}));
}

TEST_F(AS_CommonDrawingLevelTest, ABitmapWhoseFileIsGoneIsWrittenAgainOnSave) {
    const PL_FileSpec folder = MakeLevelFolder();
    auto bank = MakeBank<AS_CommonBitmapDrawingLevel>(u"Paint");
    bank->SetFolder(folder);
    AS_DopeSheetDrawingObj& drawing = bank->NewDrawing();
    drawing.SetName(u"1");
    ASSERT_NE(drawing.CreateDrawing(), nullptr);
    drawing.ClearContentDirty();  // unchanged content: only a missing file makes it written
    DB_MemFile file;
    DB_Archive archive(&file, false);
    bank->Store(archive);
    // The vector bank leaves an unchanged drawing's file missing; the bitmap bank looks for the
    // file and writes it.
    EXPECT_TRUE(std::filesystem::exists(PathOf("Bitmap/Paint-1.tga")));
}

TEST(AS_DopeSheetDrawingObj, MovingARecordTakesItsContentAlong) {
    AS_DopeSheetDrawingObj first;
    first.SetName(u"1");
    first.SetDrawing(std::make_unique<GR_VectorDrawingObj>());
    {
        // The content is handed over and dies with second, while the name is copied; first is then
        // empty of content but still has its name.
        AS_DopeSheetDrawingObj second(std::move(first));
        EXPECT_NE(second.GetLoadedDrawing(), nullptr);
        EXPECT_EQ(second.GetName(), u"1");
    }
    EXPECT_EQ(first.GetLoadedDrawing(), nullptr);  // NOLINT: the record stays usable
    EXPECT_EQ(first.GetName(), u"1");
}

TEST(AS_DopeSheetDrawingObj, ModifiedFollowsTheContentsVersionUntilASourceIdIsGiven) {
    AS_DopeSheetDrawingObj drawing;
    drawing.SetUniqueIds(UT_UniqueId::New(), UT_UniqueId::New(), {});
    EXPECT_FALSE(drawing.IsModified());
    auto content = std::make_unique<GR_VectorDrawingObj>();
    // The drawing owns the object after the move, so raw stays valid and lets the test change the
    // content without going through the record.
    GR_VectorDrawingObj* raw = content.get();
    drawing.SetDrawing(std::move(content));
    EXPECT_FALSE(drawing.IsModified());
    SetDrawingBytes(*raw, {1});
    // Giving the record its content does not count as a change, but new bytes in that content do,
    // since they change its version.
    EXPECT_TRUE(drawing.IsModified());
}

TEST_F(AS_CommonDrawingLevelTest, ABitmapDrawingSavedWithoutBitmapGetsAnEmptyOneFirst) {
    const PL_FileSpec folder = MakeLevelFolder();
    auto bank = MakeBank<AS_CommonBitmapDrawingLevel>(u"Paint");
    bank->SetFolder(folder);
    AS_DopeSheetDrawingObj& drawing = bank->NewDrawing();
    drawing.SetName(u"1");
    auto* content = dynamic_cast<GR_BitmapDrawingObj*>(drawing.CreateDrawing());
    ASSERT_NE(content, nullptr);
    ASSERT_EQ(content->GetBitmap(), nullptr);
    {
        const SharedHandle<DB_FileTransaction> transaction = DB_GetCurrentTransaction();
        DB_MemFile file;
        DB_Archive archive(&file, false);
        bank->Store(archive);
        ASSERT_TRUE(transaction->Commit());
    }
    // The save changes the drawing itself: the content that had no bitmap now has one, and it is
    // written as a file.
    EXPECT_NE(content->GetBitmap(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(PathOf("Bitmap/Paint-1.tga")));
}

TEST_F(AS_CommonDrawingLevelTest, AnImageThatCannotBeWrittenFailsTheSave) {
    const PL_FileSpec folder = MakeLevelFolder();
    auto bank = MakeBank<AS_CommonBitmapDrawingLevel>(u"Paint");
    bank->SetFolder(folder);
    // A cache whose folder lies under a plain file cannot write the pixels anywhere.
    const BitmapCacheScope cache(this->folder.WriteFile("blocker", "x") / "cache");
    // Both handles are taken before the call, so that the error text and the failed state can
    // still be read after the exception.
    const SharedHandle<DB_ErrorCollector> errors = DB_GetCurrentErrorCollector();
    const SharedHandle<DB_FileTransaction> transaction = DB_GetCurrentTransaction();
    auto content = PixelDrawing(4, 2, 0);
    // A failed write shows in three ways: the exception, one collected error that names the file,
    // and a failed transaction.
    EXPECT_THROW(bank->WriteImage(*content, u"Paint-1", 0), DB_Exception);
    ASSERT_EQ(errors->GetErrors().size(), 1U);
    EXPECT_NE(errors->GetErrors()[0].find(u"Paint-1"), UT_String::npos);
    EXPECT_TRUE(transaction->IsFailed());
    // Nothing to write for a drawing without a bitmap.
    GR_BitmapDrawingObj bare;
    EXPECT_NO_THROW(bank->WriteImage(bare, u"Paint-2", 0));
}

TEST_F(AS_CommonDrawingLevelTest, TheBitmapBanksFileIsTheImageAndLoadsBackInANewRun) {
    const PL_FileSpec folder = MakeLevelFolder();
    auto bank = MakeBank<AS_CommonBitmapDrawingLevel>(u"Paint");
    bank->SetFolder(folder);
    DB_MemFile file;
    {
        const BitmapCacheScope cache(this->folder.Path() / "cache-1");
        AS_DopeSheetDrawingObj& drawing = bank->NewDrawing();
        drawing.SetName(u"1");
        drawing.SetDrawing(PixelDrawing(5, 3, 200));
        AS_DopeSheetDrawingObj& empty = bank->NewDrawing();
        empty.SetName(u"2");
        ASSERT_NE(empty.CreateDrawing(), nullptr);  // no bitmap: saved as a picture of no pixels
        DB_Archive writer(&file, false);
        bank->Store(writer);  // no holder: the save commits at once
    }
    // The file is a plain image that any reader opens, not an object file.
    const PL_FileSpec image(UT_WStringFromCString(PathOf("Bitmap/Paint-1.tga").string()));
    {
        // The check reads through a cache of its own, so it leaves no pixels in the cache the
        // later load uses.
        const BitmapCacheScope cache(this->folder.Path() / "cache-probe");
        const std::unique_ptr<BM_UncompressedBitmap> read = BM_ReadImageFile(image, 0, true);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetWidth(), 5);
        EXPECT_EQ(read->GetHeight(), 3);
    }
    EXPECT_TRUE(BM_IsEmptyImageFile(PL_FileSpec(UT_WStringFromCString(PathOf("Bitmap/Paint-2.tga").string()))));

    // A new run: the earlier cache is gone, so the pixels can only come from the image.
    std::filesystem::remove_all(this->folder.Path() / "cache-1");
    const BitmapCacheScope cache(this->folder.Path() / "cache-2");
    DB_Archive reader(&file, false);
    auto loaded = MakeBank<AS_CommonBitmapDrawingLevel>(u"");
    loaded->SetFolder(folder);
    loaded->Load(reader);
    auto* content = dynamic_cast<GR_BitmapDrawingObj*>(loaded->FindByName(u"1")->GetDrawing());
    ASSERT_NE(content, nullptr);
    ASSERT_NE(content->GetBitmap(), nullptr);
    EXPECT_EQ(content->GetBitmap()->GetWidth(), 5);
    EXPECT_EQ(FirstPixel(*content), (std::vector<std::uint8_t>{200, 100, 50}));
    EXPECT_FALSE(content->IsModified());
    auto* empty = dynamic_cast<GR_BitmapDrawingObj*>(loaded->FindByName(u"2")->GetDrawing());
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(empty->GetBitmap(), nullptr);
    // The picture of no pixels comes back as a bitmap without a pixel map; it counts as loaded, so
    // no message is given.
    EXPECT_EQ(empty->GetBitmap()->GetPixelMap(), nullptr);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(AS_CommonDrawingLevelTest, ACorruptOrMissingImageIsReportedAndLosesNothingElse) {
    const PL_FileSpec folder = MakeLevelFolder();
    const BitmapCacheScope cache(this->folder.Path() / "cache");
    auto bank = MakeBank<AS_CommonBitmapDrawingLevel>(u"Paint");
    bank->SetFolder(folder);
    // One image to damage, one to remove and one to leave intact, which shows that a bad file does
    // not affect its neighbours.
    for (const char16_t* name : {u"1", u"2", u"3"}) {
        AS_DopeSheetDrawingObj& drawing = bank->NewDrawing();
        drawing.SetName(name);
        drawing.SetDrawing(PixelDrawing(2, 2, 10));
    }
    DB_MemFile file;
    {
        DB_Archive writer(&file, false);
        bank->Store(writer);
    }
    (void)this->folder.WriteFile("Bitmap/Paint-1.tga", "not an image");
    std::filesystem::remove(PathOf("Bitmap/Paint-2.tga"));
    DB_Archive reader(&file, false);
    auto loaded = MakeBank<AS_CommonBitmapDrawingLevel>(u"");
    loaded->SetFolder(folder);
    loaded->Load(reader);

    // Files are read on first use, so the messages come in the order of these GetDrawing calls:
    // one now, the second after drawing 2.
    EXPECT_EQ(loaded->FindByName(u"1")->GetDrawing(), nullptr);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.kinds[0], UT_MessageKind::Critical);
    EXPECT_EQ(messages.texts[0], UT_FormatWString(DB_GetString("IDS_DB_CANT_LOAD_IMAGE"), u"Paint-1"));
    EXPECT_EQ(loaded->FindByName(u"2")->GetDrawing(), nullptr);  // missing: its own message
    ASSERT_EQ(messages.texts.size(), 2u);
    EXPECT_NE(messages.texts[1].find(u"Paint-2"), UT_String::npos);
    auto* intact = dynamic_cast<GR_BitmapDrawingObj*>(loaded->FindByName(u"3")->GetDrawing());
    ASSERT_NE(intact, nullptr);
    EXPECT_EQ(FirstPixel(*intact), (std::vector<std::uint8_t>{10, 5, 2}));
    // The corrupt file and the records stay for the user to mend.
    EXPECT_EQ(loaded->GetDrawingCount(), 3);
    EXPECT_EQ(ReadText(PathOf("Bitmap/Paint-1.tga")), "not an image");
}

TEST_F(AS_CommonDrawingLevelTest, TheFileHookCopiesTheFileTheCacheKeepsForTheDrawing) {
    const PL_FileSpec folder = MakeLevelFolder();
    const BitmapCacheScope cache(this->folder.Path() / "cache");
    auto bank = MakeBank<AS_CommonBitmapDrawingLevel>(u"Paint");
    bank->SetFolder(folder);
    PL_FileSpec path;
    ASSERT_TRUE(bank->BuildFilePath(u"Paint-1", path));
    (void)this->folder.WriteFile("Bitmap/Paint-1.tga", "stale");

    // A real cache entry: pixels written to their cache file, then recorded at the drawing's
    // path, then forgotten, so that the cache keeps its own file for that path.
    BM_PixelMap<BM_PixelRgb24> map(3, 1);
    UT_Cache& cacheInstance = *UT_Cache::Instance();
    cacheInstance.StoreIfMissing(map.GetBuffer());
    const UT_String kept = cacheInstance.GetCacheFile(map.GetBuffer());
    ASSERT_FALSE(kept.empty());
    cacheInstance.SetFile(map.GetBuffer(), path.GetString(), false);
    cacheInstance.Forget(map.GetBuffer());
    // ResolveAlias gives the cache's own file while an entry exists for the path, and the path
    // itself once there is none.
    ASSERT_EQ(cacheInstance.ResolveAlias(path.GetString()), kept);

    {
        const SharedHandle<DB_FileTransaction> transaction = DB_GetCurrentTransaction();
        // No drawing content is passed: the bytes come from the file the cache keeps.
        bank->KeepFile(nullptr, u"Paint-1", 0);
        EXPECT_EQ(cacheInstance.ResolveAlias(path.GetString()), path.GetString());  // the entry is dropped
        EXPECT_EQ(ReadText(PathOf("Bitmap/Paint-1.tga")), "stale");           // nothing before commit
        ASSERT_TRUE(transaction->Commit());
    }
    // The commit replaced the stale text with the bytes of the cache's file.
    EXPECT_EQ(ReadText(PathOf("Bitmap/Paint-1.tga")), ReadText(std::filesystem::path(std::u16string(kept))));

    // Without an entry the hook leaves the file alone.
    {
        const SharedHandle<DB_FileTransaction> transaction = DB_GetCurrentTransaction();
        bank->KeepFile(nullptr, u"Paint-1", 0);
        // The entry was used up by the first call, so the second queues no copy.
        EXPECT_FALSE(transaction->HasPendingOperations());
    }
}

}  // namespace
