/*
 * Checks the function set of a shared peg: five splines, a motion path, a pivot path and some
 * static values. The cases cover resetting, cutting, copying, pasting and the stored form in
 * several versions. A peg holds a live set and a staging set; drag data is read into staging and
 * reaches the live set only through a paste or a move. The motion path keeps a link to the
 * velocity slot of its own set, so the cases that copy, replace or move components check that link
 * again. Records of older versions are built by hand from current component bytes, and one check
 * compares that builder with what Store writes.
 */
#include "tests/scene/DrawingTestSupport.h"

#include "scene/AS_CommonPegLevel.h"
#include "scene/DS_PasteOptions.h"

#include "functions/C3DFunction.h"
#include "functions/C3DInterpolation.h"
#include "functions/CCatmullCurve.h"
#include "functions/CFunctionBase.h"
#include "functions/CSpline.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_SharePtr.h"

#include "canvas/C3DBoundingBox.h"
#include "canvas/VS_Matrix4.h"

#include "tests/support/ArchiveRoundTrip.h"

#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

class AS_CommonPegLevelTest : public DrawingTest {
protected:
    // The preference lives in a singleton shared by all tests, so its value is kept here and put
    // back by the destructor, even when a test fails halfway.
    AS_CommonPegLevelTest() : m_hold(PR_Preferences::Instance().GetCreateConstantKeyFrame()) {}
    ~AS_CommonPegLevelTest() override { PR_Preferences::Instance().SetCreateConstantKeyFrame(m_hold); }

    // The order is the one in which the set stores its splines. The pointers are borrowed and end
    // with the set or with a replaced function.
    static std::vector<const CFunctionBase*> Splines(const AS_PegFunctionSet& set) {
        return {set.rotation.get(), set.scaleY.get(), set.scaleX.get(), set.skew.get(), set.velocity.get()};
    }
    static std::vector<double> KeyFrames(const CFunctionBase& function) {
        std::vector<double> frames;
        for (const auto& key : function.GetKeys()) frames.push_back(key->GetFrame());
        return frames;
    }
    static Bytes StoreAt(AS_CommonPegLevel& peg, std::int32_t version) {
        DB_MemFile file;
        DB_Archive archive(&file, false);
        archive.SetVersion(version);
        peg.Store(archive);
        return BytesOf(file);
    }
    // The bytes go in raw, so only the reading archive needs the version. The check on remaining
    // bytes makes each caller also prove that the loader reads exactly as much as that version
    // holds: a field too few leaves bytes over.
    static std::unique_ptr<AS_CommonPegLevel> LoadAt(const Bytes& bytes, std::int32_t version) {
        DB_MemFile file;
        DB_Archive out(&file, false);
        out.WriteBytes(bytes.data(), bytes.size());
        file.Rewind();
        DB_Archive in(&file, false);
        in.SetVersion(version);
        auto peg = std::make_unique<AS_CommonPegLevel>();
        peg->Load(in);
        EXPECT_EQ(file.GetRemaining(), 0U);
        return peg;
    }

private:
    // Value of the constant key frame preference before the test began.
    bool m_hold;
};

TEST_F(AS_CommonPegLevelTest, ResetOfTenFramesKeysEveryFunctionAtBothEnds) {
    for (const bool hold : {false, true}) {
        SCOPED_TRACE(hold);
        // This must come before the peg is built, because the constructor already makes the keys
        // and takes their hold state from the preference.
        PR_Preferences::Instance().SetCreateConstantKeyFrame(hold);
        AS_CommonPegLevel peg(u"Peg", 3, 10);
        const AS_PegFunctionSet& set = peg.GetLive();
        EXPECT_EQ(set.length, 10);
        EXPECT_FALSE(set.noFrames);
        for (const CFunctionBase* function : Splines(set)) {
            ASSERT_NE(dynamic_cast<const CSpline*>(function), nullptr);
            // Frames count from 0, so a pass of 10 frames has its end keys at 0 and 9.
            EXPECT_EQ(KeyFrames(*function), (std::vector<double>{0.0, 9.0}));
            // Velocity keys stay without hold even when the preference asks for it; the other four
            // splines follow the preference.
            for (const auto& key : function->GetKeys()) EXPECT_EQ(key->IsHold(), hold && function != set.velocity.get());
        }
        EXPECT_DOUBLE_EQ(set.velocity->GetKeys().front()->GetValue(), 0.0);
        // Velocity runs from 0 at the first key to 100 at the last, while scale holds 1 and both
        // paths rest at the origin.
        EXPECT_DOUBLE_EQ(set.velocity->GetKeys().back()->GetValue(), 100.0);
        EXPECT_DOUBLE_EQ(set.scaleX->GetKeys().back()->GetValue(), 1.0);
        ASSERT_NE(dynamic_cast<const CCatmullCurve*>(set.motionPath.get()), nullptr);
        ASSERT_NE(dynamic_cast<const C3DInterpolation*>(set.pivotPath.get()), nullptr);
        for (const C3DFunction* path : {set.motionPath.get(), set.pivotPath.get()}) {
            ASSERT_EQ(path->GetPoints().size(), 2U);
            EXPECT_EQ(path->GetPoints()[0]->GetFrame(), 0.0);
            EXPECT_EQ(path->GetPoints()[1]->GetFrame(), 9.0);
            for (const auto& point : path->GetPoints()) {
                EXPECT_EQ(C3DPoint(point->x, point->y, point->z), C3DPoint());
                EXPECT_EQ(point->IsConstant(), hold);
            }
        }
    }
}

TEST_F(AS_CommonPegLevelTest, ResetOfNoFramesGivesNoKeysAndNoPoints) {
    AS_CommonPegLevel peg;
    peg.Reset(0, true);
    const AS_PegFunctionSet& set = peg.GetLive();
    EXPECT_TRUE(set.noFrames);
    for (const CFunctionBase* function : Splines(set)) EXPECT_TRUE(function->GetKeys().empty());
    // Without keys the neutral scale has to come from the default value; a default of 0 would
    // shrink the element to nothing.
    EXPECT_FLOAT_EQ(set.scaleY->GetDefaultValue(), 1.0F);
    EXPECT_TRUE(set.motionPath->GetPoints().empty());
    EXPECT_TRUE(set.pivotPath->GetPoints().empty());
    // -1 stands for "no key frame", since 0 is a real frame.
    EXPECT_EQ(peg.GetFirstKeyFrame(true), -1);
}

TEST_F(AS_CommonPegLevelTest, CuttingRemovesFramesOrOnlyTheSelectedKeys) {
    AS_CommonPegLevel peg(u"Peg", 3, 10);
    peg.GetLive().rotation->AddKey(true, false, 8.0, 45.0, true);
    DS_PasteOptions remove;
    remove.subMode = DS_PasteOptions::kSubModeCloseUp;
    // Cutting 4 frames from frame 3 takes out 3 to 6 and leaves a length of 6. The keys at 0, 8
    // and 9 become 0, 4 and 5: those behind the cut move forward by 4.
    EXPECT_EQ(peg.CutFrames(3, 4, remove), 6);
    EXPECT_EQ(KeyFrames(*peg.GetLive().rotation), (std::vector<double>{0.0, 4.0, 5.0}));

    AS_CommonPegLevel keep(u"Peg", 4, 10);
    DS_PasteOptions rotationOnly;
    rotationOnly.motion = rotationOnly.scaling = rotationOnly.skew = rotationOnly.velocity = false;
    rotationOnly.pivotPath = false;
    // With the other components switched off, the pass keeps its 10 frames, so components that
    // were not selected still fit it.
    EXPECT_EQ(keep.CutFrames(3, 4, rotationOnly), 10);
    EXPECT_EQ(keep.CutFrames(12, 4, rotationOnly), 10);  // past the pass: nothing
}

TEST_F(AS_CommonPegLevelTest, ACopyKeepsEveryStaticSettingAndItsOwnComponents) {
    AS_CommonPegLevel source(u"Peg", 3, 10);
    AS_PegFunctionSet& from = source.GetLive();
    from.pathFlag = true;
    from.rotationOffset = 12.5;
    from.skewOffset = -3.0;
    from.scaleFactor = C2DPoint(2.0, 0.5);
    from.proportionalScaling = true;
    from.pivotAppliesToScaling = true;
    from.rotation->AddKey(true, false, 4.0, 30.0, true);

    const AS_CommonPegLevel copy(u"Copy", 4, source);
    const AS_PegFunctionSet& to = copy.GetLive();
    EXPECT_EQ(copy.GetName(), u"Copy");
    EXPECT_EQ(copy.GetContentId(), 4);
    EXPECT_EQ(to.length, 10);
    EXPECT_TRUE(to.pathFlag);
    EXPECT_EQ(to.rotationOffset, 12.5);
    EXPECT_EQ(to.skewOffset, -3.0);
    EXPECT_EQ(to.scaleFactor, C2DPoint(2.0, 0.5));
    EXPECT_TRUE(to.proportionalScaling);
    EXPECT_TRUE(to.pivotAppliesToScaling);
    // The copy must own its splines: different objects with the same key frames. A shared one
    // would let an edit of either peg change the other.
    EXPECT_NE(to.rotation.get(), from.rotation.get());
    EXPECT_EQ(KeyFrames(*to.rotation), KeyFrames(*from.rotation));
    auto* curve = dynamic_cast<const CCatmullCurve*>(to.motionPath.get());
    ASSERT_NE(curve, nullptr);
    // The link is the address of the velocity slot, not of the function in it. A copied path
    // therefore has to be linked to the copy's slot; otherwise it would follow the source's
    // velocity and dangle once the source is gone.
    EXPECT_EQ(curve->GetVelocityLink(), &to.velocity);
}

TEST_F(AS_CommonPegLevelTest, PastingStagedAnimationOntoAnEmptyPegTakesTheWholeRangeAndStaticValues) {
    AS_CommonPegLevel source(u"Source", 3, 12);
    source.GetLive().rotation->AddKey(true, false, 5.0, 90.0, true);
    source.GetLive().scaleFactor = C2DPoint(3.0, 2.0);
    source.GetLive().rotationOffset = 7.0;
    source.GetLive().proportionalScaling = true;
    DB_MemFile file;
    {
        // Drag data uses archives opened with true as the second argument, on the writing and the
        // reading side alike; the stored records in the other tests use false.
        DB_Archive out(&file, true);
        source.StoreDragData(out);
    }
    file.Rewind();

    AS_CommonPegLevel target(u"Target", 4, 0);
    DB_Archive in(&file, true);
    target.LoadDragData(in);
    EXPECT_EQ(target.GetName(), u"Target");
    EXPECT_EQ(target.GetContentId(), 4);
    EXPECT_EQ(target.GetPassLength(), 0);  // the live set is untouched until the paste

    AS_CommonPegLevel::ValueAdjustments adjustments{};
    const std::int32_t start = target.PasteStaged(20, 12, 0, 0, DS_PasteOptions{}, adjustments, 0);
    // A peg without frames takes the start it is asked for, here 20. Compare the last check of
    // this test, where nothing is staged and the call hands back its third argument, 2.
    EXPECT_EQ(start, 20);
    const AS_PegFunctionSet& live = target.GetLive();
    EXPECT_EQ(live.length, 12);
    EXPECT_FALSE(live.noFrames);
    // The 12 staged frames bring end keys at 0 and 11 and the added one at 5. They keep these
    // frames although the paste starts at 20, because keys count from the start of the pass.
    EXPECT_EQ(KeyFrames(*live.rotation), (std::vector<double>{0.0, 5.0, 11.0}));
    EXPECT_EQ(live.scaleFactor, C2DPoint(3.0, 2.0));
    EXPECT_EQ(live.rotationOffset, 7.0);
    EXPECT_TRUE(live.proportionalScaling);
    EXPECT_EQ(adjustments[5], 1.0);

    AS_CommonPegLevel unstaged(u"Plain", 5, 10);
    EXPECT_EQ(unstaged.PasteStaged(3, 4, 2, 0, DS_PasteOptions{}, adjustments, 0), 2);
}

TEST_F(AS_CommonPegLevelTest, AnAnimatedPegRoundTripsByteIdentical) {
    AS_CommonPegLevel peg(u"Peg", 3, 24);
    peg.GetLive().rotation->AddKey(true, false, 6.0, 30.0, true);
    peg.GetLive().skew->AddKey(false, true, 12.0, 5.0, true);
    peg.GetLive().scaleFactor = C2DPoint(1.5, 0.75);
    peg.GetLive().skewOffset = 2.0;
    peg.GetLive().pivotAppliesToScaling = true;
    // Moves the pivot points away from the origin, so that the last check can tell a stored
    // position from a default one.
    peg.SetPivotPositionAll(C3DPoint(10.0F, 20.0F, 0.0F));

    DB_MemFile first;
    DB_Archive out(&first, false);
    ASSERT_TRUE(out.WriteObject(peg));
    first.Rewind();
    DB_Archive in(&first, false);
    const auto loaded = in.ReadNewObjectOf<AS_CommonPegLevel>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->GetLive().loaded);
    DB_MemFile second;
    DB_Archive again(&second, false);
    ASSERT_TRUE(again.WriteObject(*loaded));
    // Comparing the second save with the first covers every stored field at once. It cannot show a
    // field that is left out of both saves, so the pivot position is also checked by value.
    EXPECT_EQ(BytesOf(second), BytesOf(first));
    EXPECT_EQ(loaded->GetLive().pivotPath->GetPoints()[0]->x, 10.0F);
}

// The stored form of a component as a file of an older version holds it: functions lose the
// trailing default value before 54, paths their default position before 54 and the motion
// path its constant-Z flag before 52. Keys and points keep their form from 53 on, so older
// versions are only written without them.
Bytes ComponentBytes(CPersistentObjBase& component, std::int32_t version) {
    DB_MemFile file;
    DB_Archive archive(&file, false);
    // The component is first written in its current form; the older forms are then made by cutting
    // bytes from its end, which works only while the newer fields stay last in the record.
    EXPECT_TRUE(archive.WriteObject(component));
    Bytes bytes = BytesOf(file);
    if (version >= 54) return bytes;
    if (dynamic_cast<CFunctionBase*>(&component) != nullptr) {
        // A function ends in its default value, a float of 4 bytes.
        bytes.resize(bytes.size() - 4);
    } else if (dynamic_cast<CCatmullCurve*>(&component) != nullptr) {
        // The motion path ends in a default position of three floats (12 bytes) and then the
        // one-byte flag. Erasing from 13 before the end up to 1 before it removes the position and
        // keeps the flag: 100 bytes become 88 for version 53, and 87 for 51, where the flag goes
        // too.
        bytes.erase(bytes.end() - 13, bytes.end() - 1);
        if (version < 52) bytes.pop_back();
    } else {
        // What is left is taken to be a path without the flag, so its 12 position bytes are the
        // very last.
        bytes.resize(bytes.size() - 12);
    }
    return bytes;
}

// A shared peg's record as a file of that version holds it.
Bytes PegBytesAt(AS_CommonPegLevel& peg, std::int32_t version) {
    DB_MemFile file;
    DB_Archive archive(&file, false);
    archive.SetVersion(version);
    AS_PegFunctionSet& set = peg.GetLive();
    // The shared fields come first, then the length of the pass, the components, and the static
    // values.
    peg.StoreCommonFields(archive);
    archive.WriteInt32(set.length);
    std::vector<CPersistentObjBase*> components = {set.rotation.get(), set.scaleY.get(), set.scaleX.get()};
    // The skew has its place between the horizontal scale and the velocity. Components are read by
    // position, so pushing it last would shift the ones behind it.
    if (version >= 52) components.push_back(set.skew.get());
    // The casts give the list one element type; without them the function and path pointers differ
    // and the loop does not compile.
    for (CPersistentObjBase* component :
         {static_cast<CPersistentObjBase*>(set.velocity.get()), static_cast<CPersistentObjBase*>(set.motionPath.get()),
          static_cast<CPersistentObjBase*>(set.pivotPath.get())})
        components.push_back(component);
    for (CPersistentObjBase* component : components) {
        // The component goes in as ready-made bytes, since writing the object itself would give
        // its current form whatever version this record is for.
        const Bytes bytes = ComponentBytes(*component, version);
        archive.WriteBytes(bytes.data(), bytes.size());
    }
    archive.WriteBool(set.pathFlag);
    set.scaleFactor.Store(archive);
    archive.WriteDouble(set.rotationOffset);
    if (version >= 52) archive.WriteDouble(set.skewOffset);
    archive.WriteBool(set.proportionalScaling);
    archive.WriteBool(set.pivotAppliesToScaling);
    if (version >= 57) archive.WriteChar('\0');
    return BytesOf(file);
}

// One stored version with the skew it is written with and the skew expected after loading.
struct VersionCase {
    std::int32_t version;
    std::int32_t extraSkewKey;  // frame of a further skew key (-1: none)
    bool flatSkew;              // the skew is replaced by a flat spline over the pass
};

TEST_F(AS_CommonPegLevelTest, StoredSetVersionsGateTheSkewAndTheTrailingByte) {
    const VersionCase cases[] = {
        {51, -1, true},   // no skew object: a flat one over the pass
        {53, 30, true},   // a skew of another length is replaced
        {53, -1, false},  // a skew of the pass's length is kept
        {54, 30, false},  // from 54 on, the skew is taken as it is
        {56, -1, false},  // no trailing byte (LoadAt checks that every byte is read)
        {57, -1, false},  // one trailing byte
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.version);
        AS_CommonPegLevel peg(u"Peg", 3, 10);
        if (c.version < 53) {
            // Keys and points of older files have another form: write the set without them.
            AS_PegFunctionSet& set = peg.GetLive();
            for (std::unique_ptr<CFunctionBase>* slot : {&set.rotation, &set.scaleY, &set.scaleX, &set.velocity})
                *slot = (*slot)->Clone(false);
            set.motionPath = set.motionPath->Clone(false);
            set.pivotPath = set.pivotPath->Clone(false);
        } else {
            // The key at frame 4 with value 8 marks the stored skew. If it survives there are keys
            // at 0, 4 and 9; a flat replacement has only 0 and 9, both with value 0.
            peg.GetLive().skew->AddKey(true, false, 4.0, 8.0, true);
            // A key at frame 30 makes the skew longer than the pass of 10 frames, which is the
            // mismatch that version 53 answers with a flat skew and version 54 accepts.
            if (c.extraSkewKey >= 0) peg.GetLive().skew->AddKey(true, false, c.extraSkewKey, 8.0, true);
        }
        peg.GetLive().rotationOffset = 5.0;
        peg.GetLive().pivotAppliesToScaling = true;
        // The same version is used to build the record and to read it; a mismatch would shift
        // every field behind the first one that differs.
        const auto loaded = LoadAt(PegBytesAt(peg, c.version), c.version);
        const AS_PegFunctionSet& set = loaded->GetLive();
        EXPECT_EQ(set.length, 10);
        EXPECT_EQ(set.rotationOffset, 5.0);
        EXPECT_TRUE(set.pivotAppliesToScaling);
        if (c.flatSkew) {
            EXPECT_EQ(KeyFrames(*set.skew), (std::vector<double>{0.0, 9.0}));
            for (const auto& key : set.skew->GetKeys()) EXPECT_EQ(key->GetValue(), 0.0);
        } else {
            // Three keys are the two ends and the one at 4; the fourth is the one at 30, kept
            // although it lies beyond the pass.
            EXPECT_EQ(KeyFrames(*set.skew).size(), c.extraSkewKey >= 0 ? 4U : 3U);
        }
    }
    AS_CommonPegLevel peg(u"Peg", 3, 10);
    EXPECT_EQ(PegBytesAt(peg, 57).size(), PegBytesAt(peg, 56).size() + 1);
    // Ties the builder to the real Store: if the stored layout changes and PegBytesAt does not
    // follow, this comparison fails.
    EXPECT_EQ(StoreAt(peg, 58), PegBytesAt(peg, 58));
}

// A function of a class that is not a path: read in a path's place, it is refused.
TEST_F(AS_CommonPegLevelTest, AnObjectOfAnotherClassLeavesTheComponentAsItWas) {
    AS_CommonPegLevel peg(u"Peg", 3, 10);
    DB_MemFile file;
    {
        DB_Archive out(&file, false);
        AS_PegFunctionSet& set = peg.GetLive();
        // The record begins with the length, without the shared fields, because LoadSet is called
        // directly below and reads only the set.
        out.WriteInt32(10);
        for (CFunctionBase* function : {set.rotation.get(), set.scaleY.get(), set.scaleX.get(), set.skew.get(),
                                        set.velocity.get()})
            ASSERT_TRUE(out.WriteObject(*function));
        ASSERT_TRUE(out.WriteObject(*set.rotation));  // in the motion path's place
        ASSERT_TRUE(out.WriteObject(*set.pivotPath));
        out.WriteBool(false);
        C2DPoint(1.0, 1.0).Store(out);
        out.WriteDouble(0.0);
        out.WriteDouble(0.0);
        out.WriteBool(false);
        out.WriteBool(false);
        out.WriteChar('\0');
    }
    file.Rewind();
    AS_CommonPegLevel target(u"Target", 4, 5);
    // Remembered before loading, so that the check can show the very same path object is still in
    // place, not an equal one.
    const C3DFunction* motion = target.GetLive().motionPath.get();
    DB_Archive in(&file, false);
    target.LoadSet(in, false);
    EXPECT_EQ(target.GetLive().motionPath.get(), motion);
    // The rest of the set is taken in spite of the refused path: the length is now 10, while the
    // motion path is still the one made for 5 frames.
    EXPECT_EQ(target.GetPassLength(), 10);
    // The refused spline is read in full; if it were not, the pivot path and the static values
    // behind it would be read from the wrong place.
    EXPECT_EQ(file.GetRemaining(), 0U);
}

}  // namespace

namespace {

TEST_F(AS_CommonPegLevelTest, TheVelocityFollowsTheMotionPathsRange) {
    AS_CommonPegLevel peg(u"Peg", 3, 10);
    EXPECT_FALSE(peg.UpdateVelocityRange(false));  // already spanning 0..9
    // A velocity without keys gets 0 at the path's first point and 100 at its last.
    (void)peg.SetVelocityFunction(std::make_unique<CSpline>(0.0F));
    // True reports that the range was changed; the first call gave false because the keys already
    // sat at 0 and 9.
    EXPECT_TRUE(peg.UpdateVelocityRange(false));
    const CFunctionBase& velocity = *peg.GetLive().velocity;
    EXPECT_EQ(KeyFrames(velocity), (std::vector<double>{0.0, 9.0}));
    EXPECT_DOUBLE_EQ(velocity.GetKeys().back()->GetValue(), 100.0);
    auto* curve = dynamic_cast<CCatmullCurve*>(peg.GetLive().motionPath.get());
    ASSERT_NE(curve, nullptr);
    // Replacing the velocity function does not break the link, because it points at the slot and
    // the slot has not moved.
    EXPECT_EQ(curve->GetVelocityLink(), &peg.GetLive().velocity);

    AS_CommonPegLevel still(u"Still", 4, 0);
    EXPECT_FALSE(still.UpdateVelocityRange(true));  // no path point, no velocity-based scale
}

TEST_F(AS_CommonPegLevelTest, MovingStagedAnimationToLiveTakesEveryFieldAndRelinks) {
    AS_CommonPegLevel source(u"Source", 3, 8);
    source.GetLive().skewOffset = 4.0;
    source.GetLive().pivotAppliesToScaling = true;
    DB_MemFile file;
    {
        DB_Archive out(&file, true);
        source.StoreDragData(out);
    }
    file.Rewind();
    // The pass of 20 frames differs from the 8 staged ones, so a length of 8 can only come from
    // the move.
    AS_CommonPegLevel target(u"Target", 4, 20);
    DB_Archive in(&file, true);
    target.LoadDragData(in);
    target.MoveStagedToLive();
    EXPECT_EQ(target.GetPassLength(), 8);
    EXPECT_EQ(target.GetLive().skewOffset, 4.0);
    EXPECT_TRUE(target.GetLive().pivotAppliesToScaling);
    EXPECT_TRUE(target.GetLive().loaded);
    // The components change owner instead of being copied, so staging is left without any.
    EXPECT_FALSE(target.GetStaging().HasComponents());
    auto* curve = dynamic_cast<CCatmullCurve*>(target.GetLive().motionPath.get());
    ASSERT_NE(curve, nullptr);
    // The path came over from staging, so its link has to be set to the live slot; the staging
    // slot is empty after the move.
    EXPECT_EQ(curve->GetVelocityLink(), &target.GetLive().velocity);
    EXPECT_EQ(target.GetLastKeyFrame(true), 7);
    // Searching from 1 passes over the key at 0 and finds the next one at 7, the last of 8 frames.
    EXPECT_EQ(target.FirstKeyAtOrAfter(1, false), 7);
}

TEST_F(AS_CommonPegLevelTest, PathBoundsCoverTheSampledMotionPathUnderTheMatrix) {
    AS_CommonPegLevel peg(u"Peg", 3, 10);
    C3DFunction& path = *peg.GetLive().motionPath;
    (void)path.SetPointPosition(1, C3DPoint(100.0F, 50.0F, -20.0F));
    // The bounds are taken from the sampled curve, so a moved point counts only after the curve
    // has been rebuilt.
    path.Rebuild(true);
    ASSERT_GT(path.GetSampledCurve().GetSampleCount(), 2);
    // Bounds are worked out on request, so building the peg and changing its path leave them
    // unset.
    EXPECT_FALSE(peg.ArePathBoundsValid());

    VS_Matrix4 matrix;
    matrix.SetScale(2, 2, 2);
    matrix.Translate3(10, 0, 0);
    C3DBoundingBox box;
    peg.GetPathBoundsCopy(box, matrix);
    EXPECT_TRUE(peg.ArePathBoundsValid());
    ASSERT_FALSE(box.IsEmpty());
    // Scaling comes first and the shift after it: x from 0 to 100 becomes 0 * 2 + 10 = 10 to 100 *
    // 2 + 10 = 210. Were the shift scaled as well, the low end would be 20. In depth, -20 becomes
    // -40.
    EXPECT_EQ(box.GetMin(), (VS_Vec3{10, 0, -40}));
    EXPECT_EQ(box.GetMax(), (VS_Vec3{210, 100, 0}));

    // Each update starts afresh rather than widening the last bounds.
    (void)path.SetPointPosition(1, C3DPoint(-100.0F, 50.0F, -20.0F));
    path.Rebuild(true);
    peg.GetPathBoundsCopy(box, VS_Matrix4::MakeIdentity());
    // The old range reached 210 in x. An upper bound of 0 here shows that nothing of it is left,
    // and that the new matrix is used although bounds were already marked as computed.
    EXPECT_EQ(box.GetMin(), (VS_Vec3{-100, 0, -20}));
    EXPECT_EQ(box.GetMax(), (VS_Vec3{0, 50, 0}));

    // No motion path: empty bounds, still marked computed; a reset forgets them.
    AS_CommonPegLevel bare;
    bare.GetPathBoundsCopy(box, matrix);
    EXPECT_TRUE(box.IsEmpty());
    EXPECT_TRUE(bare.ArePathBoundsValid());
    peg.Reset(5, true);
    EXPECT_FALSE(peg.ArePathBoundsValid());
}

}  // namespace
