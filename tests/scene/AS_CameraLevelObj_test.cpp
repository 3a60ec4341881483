/*
 * Checks the camera level: its default frame, the limits and timing of its field of view,
 * dragging, copying, storage and the bounds it reports. The field of view is either one static
 * value or a curve whose keys count from the level's start frame, and several expected numbers
 * follow from that shift. The tests create their cameras through the two factory functions and
 * compare curves by their keys.
 */
#include "tests/scene/DrawingTestSupport.h"

#include "scene/AS_CameraLevelObj.h"
#include "scene/DD_DragDataStore.h"
#include "scene/DD_DragOffset.h"
#include "scene/DS_PasteOptions.h"
#include "scene/SP_CameraDrawingObj.h"

#include "functions/CFunctionBase.h"
#include "functions/CSpline.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include "canvas/C3DBoundingBox.h"

#include "tests/support/ArchiveRoundTrip.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using AS_CameraLevelObjTest = DrawingTest;

// Flattens a curve into pairs of frame and value, so two curves can be compared by what they hold
// and not by which object they are.
std::vector<std::pair<double, double>> Keys(const CFunctionBase& function) {
    std::vector<std::pair<double, double>> keys;
    for (const auto& key : function.GetKeys()) keys.emplace_back(key->GetFrame(), key->GetValue());
    return keys;
}

}  // namespace

TEST_F(AS_CameraLevelObjTest, TheDefaultCameraFramesSixForty) {
    auto camera = CreateDefaultCameraLevel(u"Camera", 7);
    EXPECT_EQ(camera->GetKind(), AS_DopeSheetLevelObj::kCamera);
    EXPECT_EQ(camera->GetName(), u"Camera");
    EXPECT_EQ(camera->GetLength(), 10);
    EXPECT_EQ(camera->GetStartFrame(), 0);
    EXPECT_DOUBLE_EQ(camera->GetWidth(), 640.0);
    EXPECT_DOUBLE_EQ(camera->GetHeight(), 480.0);
    EXPECT_DOUBLE_EQ(camera->GetFrontBack(), 9326.261653612419);
    EXPECT_DOUBLE_EQ(camera->GetEastWest(), 0.0);
    EXPECT_TRUE(camera->IsFieldOfViewStatic());
    EXPECT_DOUBLE_EQ(camera->GetStaticFieldOfView(), 30.0);
    ASSERT_NE(camera->GetFieldOfViewFunction(), nullptr);
    // Key frames count from 0, so a length of 10 puts the last key at 9.
    EXPECT_EQ(Keys(*camera->GetFieldOfViewFunction()), (std::vector<std::pair<double, double>>{{0, 30}, {9, 30}}));
    // A static field of view has no frames: the last frame is the start.
    camera->SetStartFrame(4);
    EXPECT_EQ(camera->GetExposedLength(), 0);
    EXPECT_EQ(camera->GetLastFrame(), 4);
    camera->SetFieldOfViewStatic(false);
    EXPECT_EQ(camera->GetExposedLength(), 10);
    // Start 4 plus length 10 gives 14, one past the frame of the last key, 4 + 9 = 13.
    EXPECT_EQ(camera->GetLastFrame(), 14);

    // A height of 0 selects the default 480, while the given width is kept. The length of 24 puts
    // the last key at 23.
    auto sized = CreateCameraLevel(u"Wide", 8, 24, 1920, 0);
    EXPECT_DOUBLE_EQ(sized->GetWidth(), 1920.0);
    EXPECT_DOUBLE_EQ(sized->GetHeight(), 480.0);
    EXPECT_EQ(Keys(*sized->GetFieldOfViewFunction()).back().first, 23.0);
}

TEST_F(AS_CameraLevelObjTest, TheFieldOfViewIsClampedAndFollowsTheStart) {
    auto camera = CreateDefaultCameraLevel(u"Camera", 7);
    camera->SetFieldOfViewStatic(false);
    camera->SetStartFrame(5);
    (void)camera->SetFieldOfViewFunction(std::make_unique<CSpline>(30.0f, 0, 170.0, 10, 5.0, true));
    // Frame 5 is the start, so the curve is read at 0 and its 170 is cut to 150. Frame 15 reads
    // key 10, where 5 is raised to 10.
    EXPECT_DOUBLE_EQ(camera->GetFieldOfView(5), 150.0);
    EXPECT_DOUBLE_EQ(camera->GetFieldOfView(15), 10.0);
    (void)camera->SetFieldOfViewFunction(std::make_unique<CSpline>(30.0f, 0, 20.0, 10, 60.0, true));
    // Frame 10 is 5 frames into the curve, halfway between 20 and 60.
    EXPECT_NEAR(camera->GetFieldOfView(10), 40.0, 1e-6);
    camera->SetFieldOfViewStatic(true);
    camera->SetStaticFieldOfView(200.0);
    // In static mode the curve, which would give 40 here, is ignored; the limit of 150 still
    // applies to the static value.
    EXPECT_DOUBLE_EQ(camera->GetFieldOfView(10), 150.0);
    EXPECT_DOUBLE_EQ(AS_CameraLevelObj::ClampFieldOfView(3.0), 10.0);
}

TEST_F(AS_CameraLevelObjTest, DropsPlaceTheCameraByItsOffset) {
    auto source = CreateDefaultCameraLevel(u"Camera", 7);
    source->SetStartFrame(5);
    source->SetOffsets(100.0, -20.0, 3000.0);
    DS_PasteOptions options;
    auto offset = source->GetDragOffset(2, options);
    ASSERT_NE(offset, nullptr);
    // The offset is the distance from the grabbed frame to the start: 5 - 2 = 3.
    EXPECT_EQ(offset->Get(), 3);
    // With selection flag 0 set there is no offset to hand over, so the result is null.
    options.selectionFlags[0] = true;
    EXPECT_EQ(source->GetDragOffset(2, options), nullptr);

    auto target = CreateDefaultCameraLevel(u"Other", 8);
    target->SetNote(u"kept");
    auto store = source->CreateDragData();
    // The id, the name and an integer come first in the drag data. They must be read off before
    // LoadFromDragData, which carries on from the current position.
    store->Rewind();
    DB_Archive& archive = store->GetArchive();
    EXPECT_EQ(archive.ReadUInt32(), 7U);
    EXPECT_EQ(archive.ReadString(), u"Camera");
    (void)archive.ReadInt32();
    target->LoadFromDragData(*store, true);
    // The drop brings the source's offsets but leaves the target's own note alone.
    EXPECT_EQ(target->GetNote(), u"kept");
    EXPECT_DOUBLE_EQ(target->GetEastWest(), 100.0);
    EXPECT_DOUBLE_EQ(target->GetFrontBack(), 3000.0);
    // With an offset the level starts at the drop frame plus the offset, 20 + 3 = 23.
    EXPECT_TRUE(target->ReceiveDrop(20, offset.get()));
    EXPECT_EQ(target->GetStartFrame(), 23);
    // Without an offset the number acts as a shift of the present start: 23 + 4 = 27.
    EXPECT_TRUE(target->ReceiveDrop(4, nullptr));
    EXPECT_EQ(target->GetStartFrame(), 27);
}

TEST_F(AS_CameraLevelObjTest, ClonesShareTheNameAndDuplicatesCopyTheValues) {
    auto source = CreateDefaultCameraLevel(u"Camera", 7);
    source->SetOffsets(10.0, 20.0, 30.0);
    source->SetStaticFieldOfView(45.0);
    source->SetStartFrame(3);
    (void)source->SetFieldOfViewFunction(std::make_unique<CSpline>(30.0f, 0, 40.0, 4, 50.0, true));
    // CanClone answers false, yet the calls to Clone below still produce a camera.
    EXPECT_FALSE(source->CanClone());
    EXPECT_TRUE(source->CanDuplicate());

    // With 0 as the second argument the clone shares the content but starts with default values;
    // with 1, as below, it takes the source's values too.
    auto plainLevel = source->Clone(8, 0);
    auto* plain = static_cast<AS_CameraLevelObj*>(plainLevel.get());
    EXPECT_EQ(plain->GetContent(), source->GetContent());
    EXPECT_DOUBLE_EQ(plain->GetEastWest(), 0.0);
    EXPECT_EQ(plain->GetStartFrame(), 0);

    auto copyLevel = source->Clone(9, 1);
    auto* copy = static_cast<AS_CameraLevelObj*>(copyLevel.get());
    EXPECT_DOUBLE_EQ(copy->GetEastWest(), 10.0);
    EXPECT_DOUBLE_EQ(copy->GetStaticFieldOfView(), 45.0);
    EXPECT_EQ(copy->GetStartFrame(), 3);
    // The curve must be a separate object with equal keys; a shared one would let an edit of the
    // clone change the source.
    EXPECT_NE(copy->GetFieldOfViewFunction(), source->GetFieldOfViewFunction());
    EXPECT_EQ(Keys(*copy->GetFieldOfViewFunction()), Keys(*source->GetFieldOfViewFunction()));
    copy->SetOffsets(1.0, 2.0, 3.0);
    EXPECT_DOUBLE_EQ(source->GetEastWest(), 10.0);
    EXPECT_EQ(Keys(*source->GetFieldOfViewFunction()), (std::vector<std::pair<double, double>>{{0, 40}, {4, 50}}));

    // The duplicate gets content of its own, and so its own name, but copies the values even
    // though its last argument is 0.
    auto duplicateLevel = source->Duplicate(u"Second", 10, 0);
    auto* duplicate = static_cast<AS_CameraLevelObj*>(duplicateLevel.get());
    EXPECT_NE(duplicate->GetContent(), source->GetContent());
    EXPECT_EQ(duplicate->GetName(), u"Second");
    EXPECT_DOUBLE_EQ(duplicate->GetNorthSouth(), 20.0);
}

TEST_F(AS_CameraLevelObjTest, TheStoredFormRoundTripsAndShortDataIsRefused) {
    auto camera = CreateCameraLevel(u"Camera", 7, 12, 800, 600);
    camera->SetOffsets(1.5, -2.5, 4000.0);
    camera->SetFieldOfViewStatic(false);
    camera->SetStartFrame(6);
    auto loaded = RoundTrip(*camera);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetName(), u"Camera");
    EXPECT_DOUBLE_EQ(loaded->GetNorthSouth(), -2.5);
    EXPECT_DOUBLE_EQ(loaded->GetWidth(), 800.0);
    EXPECT_DOUBLE_EQ(loaded->GetHeight(), 600.0);
    EXPECT_FALSE(loaded->IsFieldOfViewStatic());
    EXPECT_EQ(loaded->GetStartFrame(), 6);
    EXPECT_EQ(loaded->GetLength(), 12);
    EXPECT_EQ(Keys(*loaded->GetFieldOfViewFunction()), Keys(*camera->GetFieldOfViewFunction()));

    DB_MemFile file;
    DB_Archive out(&file, false);
    out.SetVersion(DB_Archive::kCurrentVersion);
    ASSERT_TRUE(out.WriteObject(*camera));
    std::vector<std::uint8_t> bytes = BytesOf(file);
    // Dropping the last 3 bytes cuts the object short, and the read must throw instead of
    // returning a half-filled camera.
    bytes.resize(bytes.size() - 3);
    DB_MemFile shortFile;
    DB_Archive writer(&shortFile, false);
    writer.WriteBytes(bytes.data(), bytes.size());
    // Writing leaves the position at the end, so the file goes back to its first byte before it is
    // read.
    shortFile.Rewind();
    DB_Archive in(&shortFile, false);
    in.SetVersion(DB_Archive::kCurrentVersion);
    EXPECT_THROW((void)in.ReadNewObjectOf<AS_CameraLevelObj>(), DB_Exception);
}

TEST_F(AS_CameraLevelObjTest, BoundsSpanTheFrameToWhereTheFieldOfViewReachesIt) {
    auto camera = CreateDefaultCameraLevel(u"Camera", 7);
    camera->SetOffsets(100.0, 50.0, 1000.0);
    camera->SetStaticFieldOfView(90.0);
    C3DBoundingBox box;
    camera->GetCameraBounds(box, 0, 1);
    ASSERT_FALSE(box.IsEmpty());
    const float tanHalf = static_cast<float>(std::tan(std::numbers::pi / 4.0));
    // The half sizes are 400 and 300, which is 1.25 times half of the 640 by 480 frame: x runs
    // from 100 - 400 to 100 + 400, y from 50 - 300 to 50 + 300.
    EXPECT_NEAR(box.GetMax().x, 500.0, 1e-3);
    EXPECT_NEAR(box.GetMax().y, 350.0, 1e-3);
    EXPECT_NEAR(box.GetMax().z, 1000.0, 1e-3);
    EXPECT_NEAR(box.GetMin().x, -300.0, 1e-3);
    EXPECT_NEAR(box.GetMin().y, -250.0, 1e-3);
    // At 90 degrees the half angle's tangent is 1, so the view is 400 wide to each side at a depth
    // of 400, and the box reaches from z 1000 down to 600.
    EXPECT_NEAR(box.GetMin().z, 1000.0 - 400.0 / tanHalf, 1e-2);

    C3DBoundingBox unchanged;
    // Kind 4 leaves the box as it was passed in.
    camera->GetCameraBounds(unchanged, 0, 4);
    EXPECT_TRUE(unchanged.IsEmpty());
    for (const std::int32_t kind : {2, 3}) {
        // Starting from a filled box shows that kinds 2 and 3 clear it, where leaving it untouched
        // would fail.
        C3DBoundingBox emptied = box;
        SP_CameraDrawingObj(camera.get(), nullptr).GetBounds(emptied, 0, kind);
        EXPECT_TRUE(emptied.IsEmpty());
    }
}
