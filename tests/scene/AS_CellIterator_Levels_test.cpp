/*
 * Checks that the getters for the current level return it only when it is of the asked kind, and
 * that a selected path point resolves to a point of the peg's motion path. Four levels of
 * different kinds sit in known columns, and a helper makes a fresh iterator on a chosen column for
 * each check. The path point is chosen by index and read back as a pointer into the path.
 */
#include "scene/AS_CellIterator.h"

#include "scene/AS_BaseLevelElement.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/AS_SoundLevel.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CDopeSheetObj.h"

#include "functions/C3DFunction.h"
#include "functions/C3DPointInsertion.h"

#include "tests/scene/DrawingTestSupport.h"

namespace {

// A scene with a vector level, a peg, a camera and a sound level, in that column order.
class CurrentLevelTest : public DrawingTest {
protected:
    CurrentLevelTest() {
        scene.Init(1, u"Scene", nullptr);
        scene.EnsureDefaultCamera(640, 480);
        // With the list reversed, ids 11, 12, 13 and 14 end up in columns 0, 1, 2 and 3, which the
        // tests count on.
        for (std::unique_ptr<AS_DopeSheetLevelObj>& level : LevelsInColumnOrder()) (void)scene.AddLevel(std::move(level));
    }

    std::vector<std::unique_ptr<AS_DopeSheetLevelObj>> LevelsInColumnOrder() {
        // AddLevel puts each new entry in front: listed last to first.
        std::vector<std::unique_ptr<AS_DopeSheetLevelObj>> levels;
        levels.push_back(AS_SoundLevel::CreateWithNewContent(u"Sound", 14));
        levels.push_back(CreateCameraLevel(u"Camera", 13, 10, 640, 480));
        levels.push_back(CreatePegLevel(u"Peg", 12, 10));
        levels.push_back(AS_VectorGraphicLevelObj::Create(u"Drawing", 11));
        return levels;
    }

    // Gives an iterator at frame 0 of the column; column -1 has no level, so the getters answer
    // null there.
    [[nodiscard]] AS_CellIterator At(std::int32_t column) {
        AS_CellIterator iterator(&scene, scene.GetCompositionOrder());
        iterator.SetCurrentCell(0, 1, column);
        return iterator;
    }

    CDopeSheetObj scene;
};

TEST_F(CurrentLevelTest, EachTypedGetterAnswersOnlyForItsKind) {
    ASSERT_EQ(At(0).GetCurrentLevelId(), 11);
    // The cast turns the scene's level pointer into the type the getter returns, so that both
    // sides point to the same subobject.
    EXPECT_EQ(At(0).GetCurrentElement(), dynamic_cast<AS_BaseLevelElement*>(scene.GetLevel(11)));
    EXPECT_NE(At(0).GetCurrentPegBase(), nullptr);  // an element has a peg side
    EXPECT_EQ(At(0).GetCurrentPegLevel(), nullptr);
    EXPECT_EQ(At(1).GetCurrentPegLevel(), scene.GetLevel(12));
    EXPECT_EQ(At(1).GetCurrentPegBase(), dynamic_cast<AS_PegLevelBase*>(scene.GetLevel(12)));
    EXPECT_EQ(At(1).GetCurrentElement(), nullptr);
    EXPECT_EQ(At(2).GetCurrentCameraLevel(), scene.GetLevel(13));
    // A camera has no peg side, unlike an element or a peg.
    EXPECT_EQ(At(2).GetCurrentPegBase(), nullptr);
    EXPECT_EQ(At(3).GetCurrentSoundLevel(), scene.GetLevel(14));
    EXPECT_EQ(At(3).GetCurrentMediaLinkLevel(), nullptr);
    EXPECT_EQ(At(-1).GetCurrentSoundLevel(), nullptr);
    EXPECT_EQ(At(-1).GetCurrentElement(), nullptr);
}

TEST_F(CurrentLevelTest, TheSelectedPathPointIsThePointOfTheCurrentPegsMotionPath) {
    auto* peg = dynamic_cast<AS_PegLevelObj*>(scene.GetLevel(12));
    ASSERT_NE(peg, nullptr);
    C3DFunction* path = peg->GetMotionPath();
    ASSERT_NE(path, nullptr);
    for (float frame : {0.0F, 5.0F}) {
        C3DPointInsertion insertion;
        insertion.frame = frame;
        // The two insertions use different frames, 0 and 5, so that index 1 exists for the lookups
        // below.
        insertion.position = C3DPoint{frame, 1.0, 0.0};
        insertion.keyFrame = true;
        path->InsertPoint(insertion);
    }
    ASSERT_GE(path->GetPoints().size(), 2u);

    AS_CellIterator iterator = At(1);
    EXPECT_EQ(iterator.GetSelectedPathPoint(), nullptr);  // nothing selected
    (void)iterator.SelectPathPoint(*peg, 1);
    EXPECT_EQ(iterator.GetSelectedPathPoint(), path->GetPoint(1));
    // Without this check the equality above would also pass with null on both sides.
    EXPECT_NE(iterator.GetSelectedPathPoint(), nullptr);
    (void)iterator.SelectPathPoint(*peg, 99);
    EXPECT_EQ(iterator.GetSelectedPathPoint(), nullptr);  // beyond the path
    (void)iterator.PickPathPoint(*peg, 1);
    EXPECT_EQ(iterator.GetSelectedPathPoint(), nullptr);  // picked, not selected
}

}  // namespace
