/*
 * Checks the records that carry cells through a drag or paste: each is written to an archive in
 * memory, read back and compared, mostly through RoundTrip. A sequence holds frames, gaps and an
 * optional offset, and a frame may hold a data store with an archive of its own. The object table
 * writes an object shared between stores once and gives back a single instance on reading. The
 * cells banks, which are not archived here, map drawing names and remember where content was
 * placed.
 */
#include "tests/scene/DrawingTestSupport.h"

#include "scene/DD_DragDataStore.h"
#include "scene/DD_DragFrame.h"
#include "scene/DD_DragObjectTable.h"
#include "scene/DD_DragSequence.h"
#include "scene/DD_SharedCellsBankList.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"
#include "tests/support/ArchiveRoundTrip.h"

namespace {

class DD_DragRecordsTest : public DrawingTest {};

constexpr bool kCopyMode = true;  // drag records travel in copy-mode archives

TEST_F(DD_DragRecordsTest, ASequenceKeepsItsGapsAndOffset) {
    DD_DragSequence sequence;
    auto store = std::make_unique<DD_DragDataStore>();
    store->GetArchive().WriteInt32(77);
    sequence.Add(std::make_unique<DD_DragFrame>(u"A", u"note", UT_UniqueId::New(), UT_UniqueId(), UT_UniqueId(),
                                                std::move(store)));
    // A null entry is a gap and keeps its position, so the sequence reads back with three entries
    // and null at index 1.
    sequence.Add(nullptr);
    sequence.Add(std::make_unique<DD_DragFrame>());
    sequence.SetOffset(std::make_unique<DD_DragOffset>(-12));
    const auto read = RoundTrip(sequence, kCopyMode);
    ASSERT_EQ(read->Count(), 3u);
    EXPECT_EQ(read->At(1), nullptr);
    const auto& frame = dynamic_cast<const DD_DragFrame&>(*read->At(0));
    EXPECT_EQ(frame.GetDrawingName(), u"A");
    EXPECT_EQ(frame.GetCellName(), u"note");
    ASSERT_NE(frame.GetDrawingData(), nullptr);
    // The read position is moved to the start before the value 77 is read.
    frame.GetDrawingData()->Rewind();
    EXPECT_EQ(frame.GetDrawingData()->GetArchive().ReadInt32(), 77);
    EXPECT_EQ(dynamic_cast<const DD_DragFrame&>(*read->At(2)).HasContent(), 0);
    ASSERT_TRUE(read->HasOffset());
    EXPECT_EQ(read->GetOffset()->Get(), -12);
    EXPECT_FALSE(RoundTrip(sequence, kCopyMode, 53)->HasOffset());  // offsets arrived with version 54
}

TEST_F(DD_DragRecordsTest, AFrameReadBackHasANewDrawingId) {
    const UT_UniqueId id = UT_UniqueId::New();
    DD_DragFrame frame(u"A", u"", id, UT_UniqueId::New(), UT_UniqueId::New(), nullptr);
    const auto read = RoundTrip(frame, kCopyMode);
    // The identity of a frame does not survive the archive: its own id is replaced by a new one
    // and the source id comes back as zero. Neither can be used to match a read frame with the one
    // written.
    EXPECT_NE(read->GetUniqueId(), id);
    EXPECT_TRUE(read->GetSourceId().IsZero());
}

TEST_F(DD_DragRecordsTest, AnEmptyStoreWritesItsCountAndOffsetFlag) {
    DD_DragDataStore store;
    DB_MemFile file;
    DB_Archive out(&file, true);
    store.Store(out);
    // Five bytes are the 32-bit byte count, here 0, and one byte for the offset flag.
    EXPECT_EQ(file.GetSize(), 5);
    const auto read = RoundTrip(store, kCopyMode);
    EXPECT_EQ(read->GetSize(), 0);
    EXPECT_FALSE(read->HasOffset());
}

TEST_F(DD_DragRecordsTest, AStoreClaimingMoreBytesThanTheStreamHoldsIsRefused) {
    DB_MemFile file;
    DB_Archive out(&file, true);
    // The count promises 1000 bytes while only the 4 bytes of the next value follow.
    out.WriteUInt32(1000);
    out.WriteInt32(1);
    file.Rewind();
    DB_Archive in(&file, true);
    DD_DragDataStore store;
    // The store holds 4 bytes beforehand, so the size check below shows that a refused load leaves
    // the earlier content in place.
    store.GetArchive().WriteInt32(5);
    EXPECT_THROW(store.Load(in), DB_Exception);
    EXPECT_EQ(store.GetSize(), 4);  // unchanged
}

TEST_F(DD_DragRecordsTest, TheDragTableWritesASharedObjectOnce) {
    DD_DragObjectTable writeTable;
    DD_DragOffset shared(5);
    DD_DragDataStore first;
    DD_DragDataStore second;
    ASSERT_TRUE(writeTable.WriteShared(first.GetArchive(), &shared));
    ASSERT_TRUE(writeTable.WriteShared(second.GetArchive(), &shared));
    // The first store holds the object itself and the second only a reference to it, so the second
    // is smaller.
    EXPECT_GT(first.GetSize(), second.GetSize());
    EXPECT_TRUE(writeTable.Contains(&shared));

    DD_DragObjectTable readTable;
    // The stores have to be read in the order they were written, because the reference in the
    // second means something only once the object from the first is in the table.
    CPersistentObjBase* a = readTable.ReadShared(first.GetArchive());
    CPersistentObjBase* b = readTable.ReadShared(second.GetArchive());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(dynamic_cast<DD_DragOffset&>(*a).Get(), 5);
    // Take hands ownership to the caller once. A second call for the same object returns null.
    std::unique_ptr<CPersistentObjBase> taken = readTable.Take(a);
    EXPECT_EQ(taken.get(), a);
    EXPECT_EQ(readTable.Take(a), nullptr);
}

TEST_F(DD_DragRecordsTest, BanksMapNamesAndPlacements) {
    DD_SharedCellsBankList banks;
    DD_SharedCellsBank* bank = banks.FindOrAdd(u"Walk", 2001, 7);
    // The name alone decides: the ids 1 and 1 are ignored because a bank called "Walk" is already
    // there.
    EXPECT_EQ(banks.FindOrAdd(u"Walk", 1, 1), bank);
    EXPECT_EQ(bank->GetMappedName(u"never"), u"");
    bank->SetDrawing(u"1", u"3", 1002, std::make_unique<DD_DragDataStore>());
    // Setting only the name turns the entry into a plain mapping: the id 1002 becomes -1 and the
    // replaced data is dropped.
    bank->SetDrawingName(u"1", u"3");
    EXPECT_EQ(bank->GetDrawingId(u"1"), -1);
    EXPECT_EQ(bank->GetReplacedData(u"1"), nullptr);
    // The bank is only given the address of this variable, which stands in for some content.
    const int content = 0;
    EXPECT_EQ(bank->CheckPlacement(&content, 7), DD_SharedCellsBank::kUnseen);
    bank->SetPlacement(&content, 7);
    EXPECT_EQ(bank->CheckPlacement(&content, 7), DD_SharedCellsBank::kSeenHere);
    EXPECT_EQ(bank->CheckPlacement(&content, 8), DD_SharedCellsBank::kSeenElsewhere);
    // A bank added under a name already in use does not fail; from then on the name finds the
    // newer one.
    DD_SharedCellsBank* replacement = banks.Add(std::make_unique<DD_SharedCellsBank>(u"Walk"));
    EXPECT_EQ(banks.Find(u"Walk"), replacement);
    EXPECT_EQ(banks.Find(u"Run"), nullptr);
}

}  // namespace
