/*
 * Checks how a pickable object passes a press and a cursor query on to the current tool. Visit
 * becomes a call of one tool operation and QueryCursorId returns a cursor number, which may come
 * from the tool or from the pickable itself. The logging tool turns the calls it gets into
 * strings, and the tests compare the whole list, so order and arguments count as well as the
 * operation. The levels belong to the fixture and the pickables are built on raw pointers to them.
 */
#include "sceneplanning/SP_CanvasSelectTool.h"
#include "sceneplanning/SP_PickableBaseLevelObj.h"
#include "sceneplanning/SP_PickableCameraLevelObj.h"
#include "sceneplanning/SP_PickableEffectLevelObj.h"
#include "sceneplanning/SP_PickableFramePointObj.h"
#include "sceneplanning/SP_PickableGhostSpline.h"
#include "sceneplanning/SP_PickableHandle.h"
#include "sceneplanning/SP_PickablePegLevelObj.h"
#include "sceneplanning/SP_PickableSplinePointObj.h"

#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A select tool that logs the operations it receives and answers cursor 7 for everything.
class LoggingSelectTool : public SP_CanvasSelectTool {
public:
    // One entry per call, in call order: a word for the operation, then the level's id where there
    // is one, then the index.
    std::vector<std::string> log;

    void OnPickHandle(std::int32_t id) override { log.push_back("handle " + std::to_string(id)); }
    void OnPickPeg(AS_DopeSheetLevelObj* peg) override { log.push_back("peg " + std::to_string(peg->GetId())); }
    void OnPickFramePoint(AS_DopeSheetLevelObj* peg, std::int32_t frame) override {
        log.push_back("frame " + std::to_string(peg->GetId()) + " " + std::to_string(frame));
    }
    void OnPickKeyFramePoint(AS_DopeSheetLevelObj* peg, std::int32_t key) override {
        log.push_back("key " + std::to_string(peg->GetId()) + " " + std::to_string(key));
    }
    // This overload takes two levels and has its own word in the log, so a ghost press that landed
    // in the overload with a key number would be noticed.
    void OnPickKeyFramePoint(AS_DopeSheetLevelObj* peg, AS_DopeSheetLevelObj* element) override {
        log.push_back("ghost " + std::to_string(peg->GetId()) + " " + std::to_string(element->GetId()));
    }
    void OnPickSplinePoint(AS_DopeSheetLevelObj* peg, std::int32_t index) override {
        log.push_back("point " + std::to_string(peg->GetId()) + " " + std::to_string(index));
    }
    int GetHandleCursorId(std::int32_t) override { return 7; }
    // The answer depends on the argument, which shows that the part number got through: part 1
    // gives 71. The frame query below works the same way, with 104 for frame 4.
    int GetPegCursorId(std::int32_t part) override { return 70 + part; }
    int GetFramePointCursorId(std::int32_t frame) override { return 100 + frame; }
};

// Any other tool: the base's operations.
class OtherTool : public SP_PlainCanvasTool {};

class PickablesTest : public ::testing::Test {
protected:
    std::unique_ptr<AS_PegLevelObj> peg = CreatePegLevel(u"P", 1, 10);
    std::unique_ptr<AS_VectorGraphicLevelObj> element = AS_VectorGraphicLevelObj::Create(u"V", 2);
    std::unique_ptr<AS_CameraLevelObj> camera = CreateDefaultCameraLevel(u"C", 3);
    LoggingSelectTool select;
    OtherTool other;
};

TEST_F(PickablesTest, RanksAndCursorsWithoutATool) {
    struct Case {
        std::string what;
        std::unique_ptr<SP_PickableObj> pickable;
        int rank;
    };
    // The order of the rows matters: the camera's row is read again by its index 1 after the loop.
    Case cases[] = {
        {"handle", std::make_unique<SP_PickableHandle>(0), 1},
        {"camera", std::make_unique<SP_PickableCameraLevelObj>(camera.get()), 1},
        {"element", std::make_unique<SP_PickableBaseLevelObj>(element.get()), 1},
        {"effect", std::make_unique<SP_PickableEffectLevelObj>(element.get()), 1},
        {"peg", std::make_unique<SP_PickablePegLevelObj>(peg.get(), 0), 2},
        {"spline point", std::make_unique<SP_PickableSplinePointObj>(peg.get(), 1), 3},
        {"frame point", std::make_unique<SP_PickableFramePointObj>(peg.get(), 4, 0), 3},
        {"ghost spline", std::make_unique<SP_PickableGhostSpline>(peg.get(), element.get()), 1},
    };
    for (Case& c : cases) {
        EXPECT_EQ(c.pickable->GetRank(), c.rank) << c.what;
        c.pickable->Visit(nullptr);  // harmless
        EXPECT_EQ(c.pickable->QueryCursorId(nullptr), 1) << c.what;
    }
    // The cast is to a reference, so a camera pickable that is no level pickable would throw
    // instead of giving null.
    EXPECT_EQ(dynamic_cast<SP_PickableLevelObj&>(*cases[1].pickable).GetLevel(), camera.get());
}

TEST_F(PickablesTest, EachKindReachesItsOwnOperation) {
    SP_PickableFramePointObj marker(peg.get(), SP_PickableFramePointObj::kPositionMarker, 0);
    SP_PickableFramePointObj mark(peg.get(), 4, 0);
    // The key number decides which operation is called. Frame 4 with key 0 is logged as "frame 1
    // 4", while frame 4 with key 2 is logged as "key 1 2" and the frame is left out.
    SP_PickableFramePointObj key(peg.get(), 4, 2);
    SP_PickableSplinePointObj point(peg.get(), 3);
    SP_PickableHandle handle(5);
    // The part number 1 is not in the press, which logs just the peg's id; it reaches the tool
    // through the cursor query.
    SP_PickablePegLevelObj pivotPath(peg.get(), 1);
    for (SP_PickableObj* pickable : std::initializer_list<SP_PickableObj*>{&marker, &mark, &key, &point, &handle, &pivotPath})
        pickable->Visit(&select);
    EXPECT_EQ(select.log, (std::vector<std::string>{"frame 1 -2", "frame 1 4", "key 1 2", "point 1 3", "handle 5", "peg 1"}));
    EXPECT_EQ(mark.QueryCursorId(&select), 104);
    EXPECT_EQ(pivotPath.QueryCursorId(&select), 71);
    EXPECT_EQ(handle.QueryCursorId(&other), 1);
    EXPECT_EQ(marker.GetPegBase(), static_cast<AS_PegLevelBase*>(peg.get()));
    // A camera level is no peg base, so a frame point built on it answers null and callers have to
    // test for that.
    EXPECT_EQ(SP_PickableFramePointObj(camera.get(), 0, 0).GetPegBase(), nullptr);
}

TEST_F(PickablesTest, OnlyTheSelectToolTakesAGhostSpline) {
    SP_PickableGhostSpline ghost(peg.get(), element.get());
    ghost.Visit(&other);
    EXPECT_EQ(ghost.QueryCursorId(&other), 1);
    EXPECT_TRUE(select.log.empty());
    ghost.Visit(&select);
    // The 3 comes from the ghost itself: the select tool's own cursor answers here are 7, 70 plus
    // the part, and 100 plus the frame.
    EXPECT_EQ(ghost.QueryCursorId(&select), 3);
    EXPECT_EQ(select.log, (std::vector<std::string>{"ghost 1 2"}));
}

}  // namespace
