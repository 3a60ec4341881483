/*
 * Checks the angle snapping of the canvas tool on plain points, then how a pick changes the
 * selection of a scene. The snapping tests build points from an angle and a length and turn the
 * result back into degrees, so the expectations read as angles. The picking tests go through spy
 * tools, a manager and a fake view, and read the outcome from the global cell iterator.
 */
#include "sceneplanning/SP_CanvasTool.h"

#include "tests/sceneplanning/SceneSelectionFixture.h"
#include "tests/sceneplanning/SceneToolTestSupport.h"

#include "commands/SPO_SettingsMgr.h"
#include "sceneplanning/SP_PickableBaseLevelObj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace sp_canvas_tool_test {

using scene_tool_test::FakeSceneView;
using scene_tool_test::SpyToolsInstalled;
using scene_tool_test::TestManager;

VS_Vec3 AtDegrees(double degrees, double length) {
    const double r = degrees * std::numbers::pi / 180.0;
    return {static_cast<float>(length * std::cos(r)), static_cast<float>(length * std::sin(r)), 0.0f};
}

// atan2 gives -180 to 180 degrees, so a direction of 190 comes back as -170.
double DegreesOf(const VS_Vec3& origin, const VS_Vec3& p) {
    return std::atan2(p.y - origin.y, p.x - origin.x) * 180.0 / std::numbers::pi;
}

TEST(SP_CanvasTool, SnapTo15DegreesRoundsToTheNearestStepKeepingLengthAndDepth) {
    const VS_Vec3 origin{1.0f, 2.0f, 7.0f};
    // Steps are multiples of 15 counted from zero: 100 / 15 is 6.67, which rounds to 7 and gives
    // 105. The tie at 7.5 goes up to 15.
    const struct {
        double degrees;
        double snapped;
    } cases[] = {{7.4, 0.0}, {7.5, 15.0}, {-7.6, -15.0}, {100.0, 105.0}, {52.0, 45.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        const VS_Vec3 p = origin.Plus(AtDegrees(c.degrees, 10.0));
        const VS_Vec3 snapped = SP_CanvasTool::SnapTo15Degrees(origin, p);
        EXPECT_NEAR(DegreesOf(origin, snapped), c.snapped, 1e-3);
        EXPECT_NEAR(std::hypot(snapped.x - origin.x, snapped.y - origin.y), 10.0, 1e-4);
        EXPECT_FLOAT_EQ(snapped.z, origin.z);
    }
    // A point on the origin has no direction; the result must be the origin itself, not NaN.
    const VS_Vec3 same = SP_CanvasTool::SnapTo15Degrees(origin, origin);
    EXPECT_FLOAT_EQ(same.x, origin.x);
    EXPECT_FLOAT_EQ(same.y, origin.y);
}

TEST(SP_CanvasTool, SnapToAxisAndAxesTakeTheDirectionClosestInAngle) {
    const VS_Vec3 origin{};
    const VS_Vec3 a = AtDegrees(190.0, 1.0);
    // 170 lies 20 degrees from the axis at 190 and 160 from its opposite at 10, so the axis itself
    // wins. The length stays 4, where a projection would give about 3.76.
    const VS_Vec3 onA = SP_CanvasTool::SnapToAxis(origin, AtDegrees(170.0, 4.0), a);
    EXPECT_NEAR(DegreesOf(origin, onA), -170.0, 1e-3);  // 190 degrees
    EXPECT_NEAR(std::hypot(onA.x, onA.y), 4.0, 1e-4);
    const VS_Vec3 onMinusA = SP_CanvasTool::SnapToAxis(origin, AtDegrees(20.0, 4.0), a);
    EXPECT_NEAR(DegreesOf(origin, onMinusA), 10.0, 1e-3);
    // 80 is 10 degrees from the second axis and 80 from the first. The axis length of 3 plays no
    // part: the point keeps its own length of 2.
    const VS_Vec3 onB = SP_CanvasTool::SnapToAxes(origin, AtDegrees(80.0, 2.0), AtDegrees(0.0, 1.0), AtDegrees(90.0, 3.0));
    EXPECT_NEAR(DegreesOf(origin, onB), 90.0, 1e-3);
    EXPECT_NEAR(std::hypot(onB.x, onB.y), 2.0, 1e-4);
}

// Counts the current cell's "selection changed" broadcasts.
class SelectionCounter : public AS_CellIteratorObserverInterface {
public:
    SelectionCounter() { AS_CellIteratorObservable::GetGlobal().AddObserver(this); }
    ~SelectionCounter() override { AS_CellIteratorObservable::GetGlobal().RemoveObserver(this); }
    SelectionCounter(const SelectionCounter&) = delete;
    SelectionCounter& operator=(const SelectionCounter&) = delete;
    void Update(const AS_CellIteratorObserverData& data) override {
        if (data.code == AS_CellIteratorObserverData::kMoved && data.value == -1) ++count;
    }
    int count = 0;
};

class ToolPickTest : public SceneSelectionFixture {
protected:
    ToolPickTest() {
        manager.SetActiveView(&view);
        for (auto& [id, tool] : spies.tools) tool->SetSettings(&settings);
    }
    [[nodiscard]] scene_tool_test::SpyTool& Tool() const { return *spies.tools.at(3); }

    // The order matters: manager takes the address of settings, so settings must be built first
    // and destroyed later.
    SpyToolsInstalled spies;
    SPO_SettingsMgr settings{nullptr};
    FakeSceneView view;
    TestManager manager{nullptr, &settings};
};

TEST_F(ToolPickTest, APressOnNothingDeselectsAndBroadcastsTwice) {
    Drawing(1);
    Arrange("1:0");
    Cell().SelectColumn(1, Column(1));
    Tool().onPress = [this](SP_ToolContext& ctx, UT_Point at) { manager.PickForTool(ctx, Tool(), at, true); };
    // Created after SelectColumn, so the broadcasts of that selection are not counted.
    SelectionCounter counter;
    const UT_Point at{4, 4};
    const float pressure = 1.0f;
    ASSERT_TRUE(manager.OnPointerEvent(SP_ScenePlanningToolManager::kPress, PL_KeyModifiers(), &at, &pressure, 1, {}));
    EXPECT_EQ(counter.count, 2);
    EXPECT_TRUE(Cell().IsSelectionEmpty());
}

TEST_F(ToolPickTest, AnElementPickInPegOnlyModeSelectsTheNearestPegAbove) {
    Peg(1);
    Peg(2);
    Drawing(3);
    Drawing(4);
    // The number after each colon is the nesting depth: 3 lies below peg 2, which lies below peg
    // 1, while 4 has no peg above it.
    Arrange("1:0 2:1 3:2 4:0");
    SP_PickableBaseLevelObj underPeg(scene.GetLevel(3));
    SP_PickableBaseLevelObj alone(scene.GetLevel(4));
    settings.SetPegOnlyMode(true);
    underPeg.Visit(&Tool());
    EXPECT_EQ(Cell().GetCurrentLevel(), scene.GetLevel(2));
    // Without a peg above, the pick empties the selection; peg 2 from the step before does not
    // stay selected.
    alone.Visit(&Tool());
    EXPECT_TRUE(Cell().IsSelectionEmpty());
    settings.SetPegOnlyMode(false);
    underPeg.Visit(&Tool());
    EXPECT_EQ(Cell().GetCurrentLevel(), scene.GetLevel(3));
}

}  // namespace sp_canvas_tool_test
