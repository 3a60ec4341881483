/*
 * Checks how a scene's default camera, which is not part of the stored level list, is rebuilt
 * after a load. The fixture builds a scene with known ids, turns it into bytes with Store, can
 * patch the two trailing integers, and feeds the result to another scene. EnsureDefaultCamera has
 * to follow Load there, because the camera's id depends on the current camera id and the counter
 * that Load has read. The tests compare ids, the counter's next value and, in two cases, the bytes
 * of a second Store.
 */
#include "tests/scene/DrawingTestSupport.h"

#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CDopeSheetObj.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

class CDopeSheetObjCameraTest : public DrawingTest {
protected:
    CDopeSheetObjCameraTest() {
        scene.Init(1, u"Scene", nullptr);
        scene.EnsureDefaultCamera(640, 480);                                   // 2001
        scene.AddLevel(AS_VectorGraphicLevelObj::Create(u"Walk", scene.NewLevelId()));  // 2002
    }

    // The scene's bytes, the stored current camera id (the last int32) and the level-id
    // counter (the int32 before it) replaced when given.
    std::vector<std::uint8_t> Stored(std::optional<std::int32_t> cameraId = std::nullopt,
                                     std::optional<std::int32_t> counter = std::nullopt) {
        DB_MemFile file;
        DB_Archive writer(&file, true);
        scene.Store(writer);
        std::vector<std::uint8_t> bytes(file.GetData(), file.GetData() + file.GetSize());
        // Both fields are found from the end, so the offsets hold whatever the levels before them
        // take up. The stored counter is the last id handed out, here 2002, not the next free one.
        if (cameraId) std::memcpy(bytes.data() + bytes.size() - 4, &*cameraId, 4);
        if (counter) std::memcpy(bytes.data() + bytes.size() - 8, &*counter, 4);
        return bytes;
    }
    static void LoadInto(CDopeSheetObj& target, const std::vector<std::uint8_t>& bytes) {
        DB_MemFile file;
        file.Write(bytes.data(), bytes.size());
        DB_Archive reader(&file, true);
        target.Load(reader);
        target.EnsureDefaultCamera(640, 480);
    }

    CDopeSheetObj scene;
};

TEST_F(CDopeSheetObjCameraTest, ALoadedSceneGetsItsDefaultCameraBackUnderTheStoredIdAndStoresTheSameBytes) {
    const std::vector<std::uint8_t> first = Stored();
    CDopeSheetObj loaded;
    LoadInto(loaded, first);
    ASSERT_NE(loaded.GetDefaultCamera(), nullptr);
    EXPECT_EQ(loaded.GetDefaultCamera()->GetId(), 2001);
    EXPECT_EQ(loaded.GetCurrentCamera(), loaded.GetDefaultCamera());
    DB_MemFile again;
    DB_Archive writer(&again, true);
    loaded.Store(writer);
    EXPECT_EQ(std::vector<std::uint8_t>(again.GetData(), again.GetData() + again.GetSize()), first);
    EXPECT_EQ(loaded.NewLevelId(), 2003);
}

// Neither -1 nor 2002, which the level "Walk" holds, can serve as the camera's id, so it falls
// back to 2000 and the counter still gives 2003. 5000 is free, so the camera takes it and the
// counter moves on from 2002 to 5000; otherwise it could later hand out 5000 a second time.
TEST_F(CDopeSheetObjCameraTest, AStoredCameraIdThatCannotBeTheDefaultCamerasTakesNoIdFromTheCounter) {
    struct Case {
        std::string name;
        std::int32_t storedId;
        std::int32_t defaultId;    // of the loaded scene's default camera
        std::int32_t nextLevelId;  // what the counter hands out next
    };
    const std::vector<Case> cases = {
        {"no current camera", -1, 2000, 2003},  // below the ids a new scene's counter hands out
        {"the id of a drawing level", 2002, 2000, 2003},
        {"past the counter", 5000, 5000, 5001},  // the counter moves past it
    };
    for (const Case& c : cases) {
        CDopeSheetObj loaded;
        LoadInto(loaded, Stored(c.storedId));
        ASSERT_NE(loaded.GetDefaultCamera(), nullptr) << c.name;
        EXPECT_EQ(loaded.GetDefaultCamera()->GetId(), c.defaultId) << c.name;
        EXPECT_EQ(loaded.GetCurrentCamera(), loaded.GetDefaultCamera()) << c.name;
        EXPECT_EQ(loaded.NewLevelId(), c.nextLevelId) << c.name;
    }
}

TEST_F(CDopeSheetObjCameraTest, ALoadedCameraLevelStaysCurrentAndTheDefaultCameraTakesAnIdBelowTheCounters) {
    auto camera = CreateCameraLevel(u"Camera", scene.NewLevelId(), 10, 640, 480);  // 2003
    // Taken before the move, which leaves the unique_ptr empty.
    AS_CameraLevelObj* added = camera.get();
    scene.AddLevel(std::move(camera));
    scene.SetCurrentCamera(added);
    const std::vector<std::uint8_t> first = Stored();
    CDopeSheetObj loaded;
    LoadInto(loaded, first);
    ASSERT_NE(loaded.GetCurrentCamera(), nullptr);
    EXPECT_EQ(loaded.GetCurrentCamera()->GetId(), 2003);
    ASSERT_NE(loaded.GetDefaultCamera(), nullptr);
    // The stored current id names the added camera, 2003, so nothing in the bytes tells that the
    // default camera was 2001. The substitute id 2000 is not stored either, which is why the bytes
    // still match below.
    EXPECT_EQ(loaded.GetDefaultCamera()->GetId(), 2000);
    DB_MemFile again;
    DB_Archive writer(&again, true);
    loaded.Store(writer);
    EXPECT_EQ(std::vector<std::uint8_t>(again.GetData(), again.GetData() + again.GetSize()), first);
}

TEST_F(CDopeSheetObjCameraTest, ACounterOrCameraIdThatLeavesNoRoomForNewIdsIsRefused) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // Each pair spoils one field and keeps the other valid. With either at the int32 maximum, the
    // next id would overflow.
    for (const auto& [cameraId, counter] : {std::pair{kMax, 2002}, std::pair{2001, kMax}}) {
        CDopeSheetObj loaded;
        DB_MemFile file;
        const std::vector<std::uint8_t> bytes = Stored(cameraId, counter);
        file.Write(bytes.data(), bytes.size());
        DB_Archive reader(&file, true);
        EXPECT_THROW(loaded.Load(reader), DB_Exception) << cameraId << " " << counter;
        // The bytes describe one level, so a count of zero shows that the refused load leaves none
        // behind.
        EXPECT_EQ(loaded.GetLevelCount(), 0);
    }
}

}  // namespace
