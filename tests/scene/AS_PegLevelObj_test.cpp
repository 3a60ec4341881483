/*
 * Tests a peg level as an object of its own: sharing between clones, cells inserted and removed
 * around it, its matrices, dropping dragged pegs, and its stored form. The animation lives in a
 * shared peg that clones have in common, while the start frame belongs to each level, and many
 * checks turn on that split. A drop takes two steps: Drag() stages the source's data in the
 * target, then ReceiveDrop() puts it into effect. StoreAt() and LoadAt() move a peg through bytes
 * at a chosen archive version.
 */
#include "tests/scene/DrawingTestSupport.h"

#include "scene/AS_PegLevelObj.h"
#include "scene/DD_DragDataStore.h"
#include "scene/DD_DragObjectTable.h"
#include "scene/DD_DragOffset.h"
#include "scene/DS_PasteOptions.h"

#include "functions/CFunctionBase.h"
#include "functions/CSpline.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include "canvas/VS_Matrix4.h"

#include "tests/support/ArchiveRoundTrip.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Bytes of the reserved block and of the settings record of a stored peg level.
constexpr std::size_t kReservedBytes = 12 * 4 + 4 + 3 * 8 + 4 + 1;
// 65 bytes, and they end the stored peg. The reserved block, 48 + 4 + 24 + 4 + 1 = 81 bytes, comes
// directly before them, so its place is found by counting back from the end.
constexpr std::size_t kSettingsBytes = 4 + 6 * 8 + 1 + 3 * 4;

class AS_PegLevelObjTest : public DrawingTest {
protected:
    // A peg of ten frames whose rotation runs from 0 at frame 0 to 90 at frame 9.
    static std::unique_ptr<AS_PegLevelObj> MakePeg(std::int32_t id, std::int32_t start) {
        auto peg = CreatePegLevel(u"Arm", id, 10);
        (void)peg->SetRotation(std::make_unique<CSpline>(0.0f, 0, 0.0, 9, 90.0, true));
        peg->SetStartFrame(start);
        return peg;
    }
    // Key frames are local to the peg: one that starts at scene frame 10 still reports 0 and 9,
    // and moving the start leaves them alone.
    static std::vector<double> RotationKeys(const AS_PegLevelObj& peg) {
        std::vector<double> frames;
        for (const auto& key : peg.GetRotation()->GetKeys()) frames.push_back(key->GetFrame());
        return frames;
    }
    static Bytes StoreAt(AS_PegLevelObj& peg, std::int32_t version) {
        DB_MemFile file;
        DB_Archive archive(&file, false);
        // The layout depends on the version, so it is set before anything is written. LoadAt()
        // must be given the same number for the same bytes.
        archive.SetVersion(version);
        EXPECT_TRUE(archive.WriteObject(peg));
        return BytesOf(file);
    }
    static std::unique_ptr<AS_PegLevelObj> LoadAt(const Bytes& bytes, std::int32_t version) {
        DB_MemFile file;
        DB_Archive out(&file, false);
        out.WriteBytes(bytes.data(), bytes.size());
        file.Rewind();
        DB_Archive in(&file, false);
        in.SetVersion(version);
        auto peg = in.ReadNewObjectOf<AS_PegLevelObj>();
        // Bytes left over would mean that reading and writing disagree on the layout, even where
        // the loaded values look right.
        EXPECT_EQ(file.GetRemaining(), 0U);
        return peg;
    }
    // Drag data of the source, its header read, loaded into the target's staging side.
    static std::unique_ptr<DD_DragDataStore> Drag(AS_PegLevelObj& source, AS_PegLevelObj& target) {
        auto store = source.CreateDragData();
        store->Rewind();
        DB_Archive& archive = store->GetArchive();
        (void)archive.ReadUInt32();
        (void)archive.ReadString();
        (void)archive.ReadInt32();
        // With false the data is only staged, and the target shows no change until ReceiveDrop().
        // The store is handed back so that the caller can keep it through the drop.
        target.LoadFromDragData(*store, false);
        return store;
    }
    static VS_Vec3 Map(const VS_Matrix4& m, float x, float y) { return m.TransformPoint(VS_Vec3{x, y, 0.0f}); }
};

TEST_F(AS_PegLevelObjTest, ANewPegIsAPegLevelOnItsOwnSharedPeg) {
    auto peg = CreatePegLevel(u"Arm", 12, 10);
    EXPECT_EQ(peg->GetKind(), AS_DopeSheetLevelObj::kPeg);
    EXPECT_EQ(peg->GetName(), u"Arm");
    EXPECT_EQ(peg->GetExposedLength(), 10);
    peg->SetStartFrame(4);
    EXPECT_EQ(peg->GetFirstExposedFrame(), 4);
    EXPECT_EQ(peg->GetLastFrame(), 13);
    std::int32_t id = 0;
    EXPECT_EQ(peg->GetLevelId(id), 12);

    auto clone = peg->Clone(13, 0);
    auto* clonePeg = dynamic_cast<AS_PegLevelObj*>(clone.get());
    ASSERT_NE(clonePeg, nullptr);
    // A clone works on the same shared peg, so an edit to the animation through one shows in the
    // other. The duplicate below gets a peg of its own with an equal pass length.
    EXPECT_EQ(clonePeg->GetSharedPeg(), peg->GetSharedPeg());
    EXPECT_EQ(clonePeg->GetStartFrame(), 4);
    UT_String name;
    EXPECT_EQ(clonePeg->GetName(name), clonePeg->GetDisplayName());

    auto duplicate = peg->Duplicate(u"Leg", 14, 0);
    auto* duplicatePeg = dynamic_cast<AS_PegLevelObj*>(duplicate.get());
    ASSERT_NE(duplicatePeg, nullptr);
    EXPECT_NE(duplicatePeg->GetSharedPeg(), peg->GetSharedPeg());
    EXPECT_EQ(duplicatePeg->GetName(), u"Leg");
    EXPECT_EQ(duplicatePeg->GetPassLength(), 10);
    EXPECT_EQ(duplicatePeg->GetStartFrame(), 4);
}

TEST_F(AS_PegLevelObjTest, InsertedCellsMoveOrLengthenThePeg) {
    struct Case {
        std::int32_t at;
        bool apply;
        std::int32_t start;
        std::int32_t length;
        std::vector<double> keys;
    };
    const Case cases[] = {
        {5, true, 15, 10, {0.0, 9.0}},    // before the peg
        {12, true, 10, 15, {0.0, 14.0}},  // inside its animation: later keys shift
        {10, true, 10, 15, {5.0, 14.0}},  // at its first frame: every key shifts
        {20, true, 10, 10, {0.0, 9.0}},   // after its animation
        {5, false, 10, 10, {0.0, 9.0}},   // not applied
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        auto peg = MakePeg(1, 10);
        // Five cells go in at scene frame c.at. For 12 that is local frame 2 of a peg starting at
        // 10, so the key at 0 stays, the key at 9 moves to 14 and the length becomes 15. At frame
        // 10 itself the start holds and the keys move, to 5 and 14.
        peg->InsertCells(c.at, c.apply, 5);
        EXPECT_EQ(peg->GetStartFrame(), c.start);
        EXPECT_EQ(peg->GetPassLength(), c.length);
        EXPECT_EQ(RotationKeys(*peg), c.keys);
    }
    auto peg = MakePeg(1, 10);
    // Clearing with the flag set moves a later peg just as inserting does, here from 10 to 13.
    // Without the flag nothing moves.
    peg->ClearCells(0, true, 3);
    EXPECT_EQ(peg->GetStartFrame(), 13);
    peg->ClearCells(0, false, 3);
    EXPECT_EQ(peg->GetStartFrame(), 13);
}

TEST_F(AS_PegLevelObjTest, RemovedCellsMoveTheStartAndCutTheAnimation) {
    DS_PasteOptions closeUp;
    closeUp.subMode = DS_PasteOptions::kSubModeCloseUp;
    DS_PasteOptions unchanged;
    unchanged.subMode = DS_PasteOptions::kSubModeCellsUnchanged;
    struct Case {
        std::int32_t start;
        std::int32_t frame;
        std::int32_t count;
        const DS_PasteOptions* options;
        std::int32_t newStart;
        std::int32_t length;
    };
    const Case cases[] = {
        {4, 2, 4, &closeUp, 2, 8},     // frames 2 to 5: the start moves to 2, two frames go
        {4, 0, 3, &closeUp, 1, 10},    // all before the peg
        {0, 3, 2, &closeUp, 0, 8},     // inside the animation
        {0, 20, 2, &closeUp, 0, 10},   // after the animation
        {4, 2, 4, &unchanged, 4, 10},  // cells left unchanged
        {0, 0, 10, &closeUp, 0, 0},    // the whole animation
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.frame << " " << c.count);
        auto peg = MakePeg(1, c.start);
        // Only removed frames that overlap the animation shorten it; those before it pull the
        // start back. Removing all ten frames is allowed and leaves a peg of length 0.
        peg->RemoveCells(c.frame, c.count, *c.options, -1);
        EXPECT_EQ(peg->GetStartFrame(), c.newStart);
        EXPECT_EQ(peg->GetPassLength(), c.length);
    }
    auto peg = MakePeg(1, 4);
    // Scene frames 4 and 5 are local frames 0 and 1. The key at 0 goes with them, and the key at 9
    // moves down by two to 7.
    peg->RemoveCells(2, 4, closeUp, -1);
    EXPECT_EQ(RotationKeys(*peg), std::vector<double>{7.0});  // the key at the old frame 0 went
}

TEST_F(AS_PegLevelObjTest, ThePivotTurnsOrScalesByTheSharedPegsSwitch) {
    // With the switch off the peg turns about its pivot and scales about its origin; with it
    // on the reverse. The point that stays put tells which.
    auto peg = CreatePegLevel(u"Arm", 1, 10);
    peg->SetPivotPosition(C3DPoint(10.0f, 0.0f, 0.0f));
    struct Case {
        bool appliesToScaling;
        double rotation;
        double scale;
        float fixedX;
    };
    const Case cases[] = {
        {false, 90.0, 1.0, 10.0f},
        {false, 0.0, 2.0, 0.0f},
        {true, 90.0, 1.0, 0.0f},
        {true, 0.0, 2.0, 10.0f},
    };
    // Each case uses either a turn or a scale, the other being neutral, so the point that stays
    // put belongs to one operation. The settings are overwritten on the same peg, and the last
    // case remains in force for the placement checks after the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.appliesToScaling << " " << c.rotation << " " << c.scale);
        peg->SetPivotAppliesToScaling(c.appliesToScaling);
        peg->SetRotationOffset(c.rotation);
        peg->SetScaleFactorX(c.scale);
        peg->SetScaleFactorY(c.scale);
        VS_Matrix4 matrix;
        peg->GetMatrix(matrix, 3);
        const VS_Vec3 fixed = Map(matrix, c.fixedX, 0.0f);
        EXPECT_NEAR(fixed.x, c.fixedX, 1e-3);
        EXPECT_NEAR(fixed.y, 0.0, 1e-3);
        // This is the other of the two candidates 0 and 10, and it has to move, or an identity
        // matrix would pass as well. A quarter turn about 10 carries the origin about 14.1 away;
        // doubling about 0 carries 10 to 20.
        const float otherX = 10.0f - c.fixedX;
        const VS_Vec3 moved = Map(matrix, otherX, 0.0f);
        EXPECT_GT(std::hypot(moved.x - otherX, moved.y), 1.0);
    }
    // The placement leaves out the scale.
    peg->SetOffsetX(5.0);
    VS_Matrix4 placement;
    peg->GetPlacementMatrix(placement, 3);
    VS_Matrix4 inverse;
    peg->GetInversePlacementMatrix(inverse, 3);
    const VS_Vec3 there = Map(placement, 0.0f, 0.0f);
    EXPECT_NEAR(there.x, 5.0, 1e-3);  // moved by the offset, unscaled
    const VS_Vec3 back = inverse.TransformPoint(there);
    EXPECT_NEAR(back.x, 0.0, 1e-3);
    EXPECT_NEAR(back.y, 0.0, 1e-3);
}

TEST_F(AS_PegLevelObjTest, AWholeDroppedPegReplacesTheAnimationAndSettings) {
    auto source = MakePeg(1, 7);
    source->SetOffsetX(5.0);
    auto target = CreatePegLevel(u"Leg", 2, 4);
    auto store = Drag(*source, *target);
    EXPECT_EQ(target->GetPassLength(), 4);  // staged only

    DS_PasteOptions options;
    // With these flags the drag carries no offset, and the drop takes the source's own start
    // frame, 7, and not the 0 passed as the drop frame.
    options.selectionFlags = {true, false, false};
    auto offset = source->GetDragOffset(3, options);
    EXPECT_EQ(offset->Get(), DD_DragOffset::kNoOffset);
    EXPECT_TRUE(target->ReceiveDrop(0, 10, offset.get(), options, nullptr));
    EXPECT_EQ(target->GetPassLength(), 10);
    EXPECT_EQ(target->GetStartFrame(), 7);
    EXPECT_DOUBLE_EQ(target->GetOffsetX(), 5.0);
    // The last key is at local frame 9, and 7 + 9 = 16 in scene frames.
    EXPECT_NEAR(target->GetRotationAt(16), 90.0, 1e-3);
    EXPECT_EQ(target->GetName(), u"Leg");
}

TEST_F(AS_PegLevelObjTest, ADropOnTwoClonesPastesIntoTheirSharedPegOnce) {
    auto source = MakePeg(1, 0);
    auto target = CreatePegLevel(u"Leg", 2, 4);
    auto cloneLevel = target->Clone(3, 0);
    auto* clone = static_cast<AS_PegLevelObj*>(cloneLevel.get());
    DS_PasteOptions options;
    // The offset is the peg's start less the frame it was grabbed at: 0 - 0 = 0 here, and 6 - 2 =
    // 4 below.
    EXPECT_EQ(source->GetDragOffset(0, options)->Get(), 0);
    EXPECT_EQ(MakePeg(4, 6)->GetDragOffset(2, options)->Get(), 4);

    // All drops of one operation share this table. It is how the second drop can tell that the
    // shared peg already received the source; inserting again would give 24 frames, not 14.
    DD_DragObjectTable pasted;
    const DD_DragOffset offset(0);
    auto store = Drag(*source, *target);
    ASSERT_TRUE(target->ReceiveDrop(0, 10, &offset, options, &pasted));
    const std::int32_t length = target->GetPassLength();
    EXPECT_EQ(length, 14);  // ten frames inserted before the four
    const std::vector<double> keys = RotationKeys(*target);
    auto again = Drag(*source, *clone);
    ASSERT_TRUE(clone->ReceiveDrop(0, 10, &offset, options, &pasted));
    EXPECT_EQ(clone->GetPassLength(), length);
    EXPECT_EQ(RotationKeys(*clone), keys);
    EXPECT_EQ(clone->GetStartFrame(), 0);
    const DD_DragOffset later(3);
    // Only the start changes, to drop frame 0 plus offset 3. It belongs to the clone, whereas
    // length and keys belong to the shared peg and stay as they were.
    ASSERT_TRUE(clone->ReceiveDrop(0, 10, &later, options, &pasted));
    EXPECT_EQ(clone->GetStartFrame(), 3);
    EXPECT_EQ(clone->GetPassLength(), length);

    // Options that select no peg component leave the peg alone.
    DS_PasteOptions none;
    none.velocity = none.motion = none.scaling = none.rotation = none.skew = none.pivotPath = false;
    auto other = CreatePegLevel(u"Other", 5, 4);
    auto third = Drag(*source, *other);
    // The drop still reports success although nothing is pasted, so a true result does not mean
    // that the peg changed.
    EXPECT_TRUE(other->ReceiveDrop(0, 10, &offset, none, nullptr));
    EXPECT_EQ(other->GetPassLength(), 4);
}

TEST_F(AS_PegLevelObjTest, TheReservedBlockIsStoredFromVersion57AndIgnoredOnLoad) {
    auto peg = MakePeg(1, 6);
    peg->SetOffsetY(2.5);
    peg->SetNote(u"arm");
    const Bytes v56 = StoreAt(*peg, 56);
    const Bytes v57 = StoreAt(*peg, 57);
    ASSERT_GT(v57.size(), v56.size());
    // The later form also stores the locked flag of the level and the shared peg's last byte.
    EXPECT_EQ(v57.size() - v56.size(), kReservedBytes + 2);

    Bytes patched = v57;
    const std::size_t block = patched.size() - kSettingsBytes - kReservedBytes;
    // The block is overwritten with junk to show that loading skips over it without using its
    // contents.
    for (std::size_t i = 0; i < kReservedBytes; ++i) patched[block + i] = 0x41;
    for (const auto& [bytes, version] : {std::pair{v56, 56}, std::pair{patched, 57}}) {
        SCOPED_TRACE(version);
        auto loaded = LoadAt(bytes, version);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetStartFrame(), 6);
        EXPECT_DOUBLE_EQ(loaded->GetOffsetY(), 2.5);
        EXPECT_EQ(loaded->GetNote(), u"arm");
        EXPECT_EQ(loaded->GetPassLength(), 10);
        // Storing the patched peg again gives the unpatched bytes, so the block is written afresh
        // and its loaded contents are not carried along.
        EXPECT_EQ(StoreAt(*loaded, version), version == 57 ? v57 : v56);
    }
}

TEST_F(AS_PegLevelObjTest, AShortOrForeignStoredFormIsRefused) {
    auto peg = MakePeg(1, 6);
    Bytes bytes = StoreAt(*peg, DB_Archive::kCurrentVersion);
    // Five bytes are fewer than the settings record at the end holds, so the data runs out late,
    // when most of the peg has already been read. That must raise an exception and not yield a
    // half-filled peg.
    bytes.resize(bytes.size() - 5);
    DB_MemFile file;
    DB_Archive out(&file, false);
    out.WriteBytes(bytes.data(), bytes.size());
    file.Rewind();
    DB_Archive in(&file, false);
    in.SetVersion(DB_Archive::kCurrentVersion);
    EXPECT_THROW((void)in.ReadNewObjectOf<AS_PegLevelObj>(), DB_Exception);
}

}  // namespace
