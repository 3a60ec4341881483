/*
 * Checks a group level from three sides: what it shares with a level built on it, what its drag
 * data carries, and how it is stored. Each test builds its levels through the DrawingTest fixture.
 * The drag test reads the header by hand before it loads the rest, and the storage test ends with
 * a record whose content is of a foreign kind, which reading must refuse.
 */
#include "tests/scene/DrawingTestSupport.h"

#include "scene/AS_CommonParamGroupLevel.h"
#include "scene/AS_CommonSoundLevel.h"
#include "scene/AS_PasteCellsArgs.h"
#include "scene/AS_ParamGroupLevel.h"
#include "scene/DD_DragDataStore.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include "tests/support/ArchiveRoundTrip.h"

#include <memory>

namespace {

using AS_ParamGroupLevelTest = DrawingTest;

}  // namespace

TEST_F(AS_ParamGroupLevelTest, LevelsSharingOneContentShowItsPlainNameAndCannotRenameIt) {
    auto first = CreateParamGroupLevel(u"Arm controls", 5001);
    // Built on the first level, the second takes over its content: the common id stays 5001
    // although its own id is 5002.
    AS_ParamGroupLevel second(*first, 5002);
    EXPECT_EQ(second.GetCloneNumber(), 1);
    EXPECT_EQ(second.GetCommonId(), 5001);
    EXPECT_EQ(first->GetDisplayName(), u"Arm controls");
    EXPECT_EQ(second.GetDisplayName(), u"Arm controls");
    EXPECT_EQ(second.GetBaseName(), u"Arm controls");
    second.SetName(u"Renamed");
    EXPECT_EQ(first->GetName(), u"Arm controls");

    // Nothing to clone, duplicate, expose, copy or paste.
    EXPECT_EQ(first->GetKind(), AS_DopeSheetLevelObj::kParamGroup);
    EXPECT_FALSE(first->CanClone());
    EXPECT_EQ(first->Clone(5003, 0), nullptr);
    EXPECT_FALSE(first->CanDuplicate());
    EXPECT_EQ(first->GetExposedLength(), 0);
    EXPECT_EQ(first->GetFirstExposedFrame(), 0);
    EXPECT_EQ(first->GetLastExposedFrame(), 0);
    EXPECT_EQ(first->CopyCells({}), nullptr);
    EXPECT_FALSE(first->PasteCells({}));
}

TEST_F(AS_ParamGroupLevelTest, ReadingDragDataKeepsTheReceivingContentsNameAndId) {
    auto source = CreateParamGroupLevel(u"Dragged", 5001);
    source->SetNote(u"dragged note");
    auto target = CreateParamGroupLevel(u"Receiver", 6001);
    target->SetNote(u"kept");
    auto store = source->CreateDragData();
    // Loading goes on from where the archive stands, so the three header values must be read first
    // and in this order. The later check for zero remaining bytes shows that header and load
    // together use up the data.
    store->Rewind();
    DB_Archive& archive = store->GetArchive();
    EXPECT_EQ(archive.ReadUInt32(), 5001U);
    EXPECT_EQ(archive.ReadString(), u"Dragged");
    EXPECT_EQ(archive.ReadInt32(), 5001);
    target->LoadFromDragData(*store, true);
    EXPECT_EQ(store->GetMemFile().GetRemaining(), 0U);
    EXPECT_EQ(target->GetName(), u"Receiver");
    EXPECT_EQ(target->GetCommonId(), 6001);
    EXPECT_EQ(target->GetNote(), u"kept");
}

TEST_F(AS_ParamGroupLevelTest, TheStoredFormIsTheClonableLevelsWithItsOwnContent) {
    auto level = CreateParamGroupLevel(u"Group", 5001);
    level->SetNote(u"note");
    const auto loaded = RoundTrip(*level);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetId(), 5001);
    EXPECT_EQ(loaded->GetName(), u"Group");
    EXPECT_EQ(loaded->GetNote(), u"note");
    EXPECT_NE(dynamic_cast<AS_CommonParamGroupLevel*>(loaded->GetContent()), nullptr);

    // Content of another kind where the group's belongs is damaged data.
    DB_MemFile other;
    {
        DB_Archive out(&other, false);
        // The record is put together by hand in the order the reader expects: type id, the level's
        // own data, then the reference to its content, which alone is of the wrong kind.
        out.WriteUInt16(AS_ParamGroupLevel::kTypeId);
        level->StoreWithoutContent(out);
        AS_CommonSoundLevel content(u"Voice", 7);
        ASSERT_TRUE(out.WriteSharedRef(&content));
    }
    other.Rewind();
    DB_Archive in(&other, false);
    EXPECT_THROW((void)in.ReadNewObject(), DB_Exception);
}
