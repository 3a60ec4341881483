/*
 * Checks how a level's id, note and lock pass through stored archives, drag data and a truncated
 * file, and what the level's base operations answer by default. The version set on an archive
 * before Store or Load decides the layout: from 57 on a lock byte follows the note, while at 56
 * the fields end with the note. Several tests write an extra integer behind the level's fields and
 * read it back afterwards, which catches a loader that consumes too much or too little.
 */
#include "tests/scene/SceneTestLevels.h"

#include "scene/DS_PasteOptions.h"
#include "canvas/VS_Matrix4.h"

#include "persistence/DB_Exception.h"
#include "tests/support/ArchiveRoundTrip.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The version has to be set before Store, because Store decides from it whether the lock byte is
// written.
std::vector<std::uint8_t> StoredLevel(std::int32_t version, bool locked) {
    TestLevel level(2001, AS_DopeSheetLevelObj::kVectorDrawing);
    level.SetNote(u"ab");
    level.SetLocked(locked);
    DB_MemFile file;
    DB_Archive archive(&file, false);
    archive.SetVersion(version);
    level.Store(archive);
    return BytesOf(file);
}

}  // namespace

TEST(AS_DopeSheetLevelObj, ANewLevelHasNoIdNoteFolderOrLock) {
    const TestLevel level(-1, AS_DopeSheetLevelObj::kSound);
    EXPECT_EQ(level.GetId(), -1);
    EXPECT_EQ(level.GetKind(), AS_DopeSheetLevelObj::kSound);
    EXPECT_TRUE(level.GetNote().empty());
    EXPECT_FALSE(level.GetFolder().IsSet());
    EXPECT_FALSE(level.IsLocked());
    class KindOnly : public TestLevel {
    public:
        KindOnly() : TestLevel(-1, kPeg) {}
    };
    EXPECT_EQ(KindOnly().GetId(), -1);
}

TEST(AS_DopeSheetLevelObj, StoresIdNoteAndFromVersion57TheLockedByte) {
    // The id 2001 is 0x07D1, stored low byte first as D1 07 00 00. The length 2 counts 16-bit
    // units, not bytes, so four bytes of text follow it.
    const std::vector<std::uint8_t> head = {0xD1, 0x07, 0, 0, 2, 0, 0, 0, 'a', 0, 'b', 0};
    std::vector<std::uint8_t> at58 = head;
    at58.push_back(1);
    EXPECT_EQ(StoredLevel(58, true), at58);
    std::vector<std::uint8_t> at57 = head;
    at57.push_back(0);
    EXPECT_EQ(StoredLevel(57, false), at57);
    // The level is locked, yet nothing is added at 56: the lock is dropped without an error.
    EXPECT_EQ(StoredLevel(56, true), head);
}

TEST(AS_DopeSheetLevelObj, ALevelFromVersion56IsUnlockedAndStoresItsLockAt58) {
    DB_MemFile old;
    {
        DB_Archive archive(&old, false);
        archive.SetVersion(56);
        archive.WriteInt32(2005).WriteString(u"note");
        archive.WriteInt32(77);  // what follows the level's own fields
    }
    TestLevel level(-1, AS_DopeSheetLevelObj::kBitmapDrawing);
    // Locked beforehand, so the unlocked result shows that Load resets the flag for an old archive
    // instead of leaving it alone.
    level.SetLocked(true);
    DB_Archive reader(&old, false);
    reader.SetVersion(56);
    level.Load(reader);
    EXPECT_EQ(level.GetId(), 2005);
    EXPECT_EQ(level.GetNote(), u"note");
    EXPECT_FALSE(level.IsLocked());
    EXPECT_EQ(reader.ReadInt32(), 77);

    level.SetLocked(true);
    DB_MemFile file;
    DB_Archive writer(&file, false);
    level.Store(writer);
    TestLevel copy(-1, AS_DopeSheetLevelObj::kBitmapDrawing);
    DB_Archive back(&file, false);
    copy.Load(back);
    EXPECT_TRUE(copy.IsLocked());
    EXPECT_EQ(copy.GetId(), 2005);
    EXPECT_EQ(file.GetRemaining(), 0u);
}

TEST(AS_DopeSheetLevelObj, ATruncatedLevelIsRefusedAndKeepsItsFields) {
    DB_MemFile file;
    {
        DB_Archive archive(&file, false);
        // The id can be read and only the note fails, so finding 2001 afterwards shows that Load
        // assigns nothing until its reads have succeeded.
        archive.WriteInt32(2009).WriteInt32(10);  // a note of ten units, none present
    }
    TestLevel level(2001, AS_DopeSheetLevelObj::kVectorDrawing);
    level.SetNote(u"kept");
    DB_Archive archive(&file, false);
    EXPECT_THROW(level.Load(archive), DB_Exception);
    EXPECT_EQ(level.GetId(), 2001);
    EXPECT_EQ(level.GetNote(), u"kept");
}

TEST(AS_DopeSheetLevelObj, DragDataGivesTheNoteOnlyWhenAskedButAlwaysConsumesIt) {
    for (const bool takeNote : {false, true}) {
        DD_DragDataStore store;
        // The char is the lock byte, which is taken over in both passes whatever takeNote says; 42
        // follows the level's data.
        store.GetArchive().WriteString(u"dragged").WriteChar(static_cast<unsigned char>(1)).WriteInt32(42);
        TestLevel level(2001, AS_DopeSheetLevelObj::kVectorDrawing);
        level.SetNote(u"mine");
        level.LoadFromDragData(store, takeNote);
        EXPECT_EQ(level.GetNote(), takeNote ? u"dragged" : u"mine");
        EXPECT_TRUE(level.IsLocked());
        EXPECT_EQ(store.GetArchive().ReadInt32(), 42);
    }
    DD_DragDataStore old;
    // Drag data of version 56 has no lock byte and the level keeps its own lock, whereas Load
    // clears it for the same version.
    old.GetArchive().SetVersion(56);
    old.GetArchive().WriteString(u"n").WriteInt32(7);
    TestLevel level(2001, AS_DopeSheetLevelObj::kVectorDrawing);
    level.SetLocked(true);
    level.LoadFromDragData(old, true);
    EXPECT_TRUE(level.IsLocked());
    EXPECT_EQ(old.GetArchive().ReadInt32(), 7);
}

TEST(AS_DopeSheetLevelObj, TheBaseOperationsGiveTheirDefaults) {
    class Plain : public TestLevel {
    public:
        Plain() : TestLevel(3, kCamera) {}
        // The qualified call reaches the base version directly, past an override in a class
        // between.
        std::int32_t GetLastFrame() const override { return AS_DopeSheetLevelObj::GetLastFrame(); }
    };
    Plain level;
    EXPECT_TRUE(level.IsWholeUnitRange(0, 10));
    EXPECT_FALSE(level.IsRangeEmpty(0, 10));
    EXPECT_EQ(level.GetLastFrame(), -1);
    EXPECT_TRUE(level.GetFileExtension().empty());
    EXPECT_TRUE(level.GetContentFolderName().empty());
    EXPECT_EQ(level.AdjustPasteLength(5, 7, DS_PasteOptions()), 7);
    VS_Matrix4 matrix;
    level.GetMatrixAtFrame(matrix, 3.5);
    VS_Matrix4 identity;
    identity.SetIdentity();
    EXPECT_EQ(matrix, identity);
    level.SetFolder(PL_FileSpec(UT_String(u"/projects/Scene-001/Drawing")));
    EXPECT_EQ(level.GetFolder().GetString(), u"/projects/Scene-001/Drawing");
}
