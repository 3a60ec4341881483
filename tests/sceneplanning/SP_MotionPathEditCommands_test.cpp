// The scene views' edit commands while a motion-path point is selected: their labels and
// states, stepping through the points, and deleting.
#include "tests/sceneplanning/MotionToolTestSupport.h"

#include "render/views/SP_SplinePointClip.h"
#include "editing/TL_TimelineCommHandlerQTIntr.h"

#include "functions/C3DInterpolation.h"
#include "functions/CCatmullPoint.h"
#include "platform/GUT_CmdUI.h"

namespace sp_motion_path_edit_test {

using motion_tool_test::MotionToolTest;
using Manager = SP_ScenePlanningToolManager;

struct Enabler {
    bool enabled;
    UT_String text;
};

TEST_F(MotionToolTest, PointEnablersByTheSelectedPoint) {
    auto spt = [](const char* key) { return Text(key, "SPT_Strings"); };
    const struct {
        std::int32_t point;
        Enabler cut, copy, clear;
        bool previous, next;
    } cases[] = {
        {0, {false, spt("IDS_SPT_CUT_NOTHING")}, {true, spt("IDS_SPT_COPY_POINT")}, {false, spt("IDS_SPT_DELETE_NOTHING")}, false, true},
        {1, {true, spt("IDS_SPT_CUT_POINT")}, {true, spt("IDS_SPT_COPY_POINT")}, {true, spt("IDS_SPT_DELETE_POINT")}, true, true},
        {2, {false, spt("IDS_SPT_CUT_NOTHING")}, {true, spt("IDS_SPT_COPY_POINT")}, {false, spt("IDS_SPT_DELETE_NOTHING")}, true, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.point);
        SelectPoint(test.point);
        auto check = [](void (Manager::*update)(GUT_CmdUI*), Manager& m, const Enabler& want) {
            GUT_CmdUI ui;
            (m.*update)(&ui);
            EXPECT_EQ(ui.enabled, want.enabled);
            EXPECT_EQ(ui.text, want.text);
        };
        check(&Manager::updateCut, manager, test.cut);
        check(&Manager::updateCopy, manager, test.copy);
        check(&Manager::OnUpdateClear, manager, test.clear);
        GUT_CmdUI previous;
        manager.OnUpdatePreviousSplinePoint(&previous);
        EXPECT_EQ(previous.enabled, test.previous);
        GUT_CmdUI next;
        manager.OnUpdateNextSplinePoint(&next);
        EXPECT_EQ(next.enabled, test.next);
    }
}

TEST_F(MotionToolTest, SteppingFromASelectedPegStartsAtTheEnds) {
    Cell().SelectLevel(*Level(pegId));
    GUT_CmdUI ui;
    manager.OnUpdateNextSplinePoint(&ui);
    EXPECT_TRUE(ui.enabled);
    manager.OnNextSplinePoint();
    EXPECT_EQ(Cell().GetSelectedKinds(), AS_CellIterator::kPathPointMask);
    EXPECT_EQ(Cell().GetSelectedPathPointIndex(), 0);
    manager.OnNextSplinePoint();
    EXPECT_EQ(Cell().GetSelectedPathPointIndex(), 1);
    Cell().SelectLevel(*Level(pegId));
    manager.OnPreviousSplinePoint();
    EXPECT_EQ(Cell().GetSelectedPathPointIndex(), PointCount() - 1);
    manager.OnPreviousSplinePoint();
    EXPECT_EQ(Cell().GetSelectedPathPointIndex(), PointCount() - 2);
}

// Delete and cut never take the first or the last point; an inner point is deleted as one
// undo step, under the cut label for a cut.
TEST_F(MotionToolTest, ClearDeletesOnlyInnerPoints) {
    const std::int32_t count = PointCount();
    for (const std::int32_t end : {0, count - 1}) {
        SelectPoint(end);
        manager.OnClear();
        manager.OnDeleteSplinePoint();
        EXPECT_EQ(PointCount(), count);
    }
    SelectPoint(1);
    manager.OnDeleteSplinePoint();
    EXPECT_EQ(PointCount(), count - 1);
    ASSERT_TRUE(History().Undo());
    SelectPoint(1);
    manager.DeletePointOrSelection(true);
    EXPECT_EQ(PointCount(), count - 1);
    EXPECT_EQ(History().GetUndoLabel(), Text("IDS_SPT_CUT_POINT", "SPT_Strings"));
}

// A point that is no Catmull-Rom point copies zeros for its curve values; the position
// carries the peg's offsets.
TEST_F(MotionToolTest, TheClipOfAPointCarriesTheOffsetsAndCurveValues) {
    Peg().SetOffsetX(5.0);
    Peg().SetOffsetY(-6.0);
    SelectPoint(1);
    const std::optional<SP_SplinePointClip> clip = Manager::MakeSelectedPointClip();
    ASSERT_TRUE(clip);
    const double frame = Peg().GetStartFrame() + Path().GetPoint(1)->GetFrame();
    C3DPoint at;
    (void)Peg().GetPosition(at, frame);
    EXPECT_NEAR(clip->x, at.x + 5.0, 1e-3);
    EXPECT_NEAR(clip->y, at.y - 6.0, 1e-3);
    EXPECT_NEAR(clip->rotation, Peg().GetRotationAt(frame), 1e-6);
    EXPECT_NEAR(clip->scaleNS, Peg().GetScaleYAt(frame), 1e-6);
    const auto* catmull = dynamic_cast<const CCatmullPoint*>(Path().GetPoint(1));
    EXPECT_FLOAT_EQ(clip->tension, catmull != nullptr ? catmull->GetTension() : 0.0f);

    // A plain (non Catmull-Rom) point gives zeros.
    (void)Peg().SetMotionPath(
        std::make_unique<C3DInterpolation>(C3DPoint{}, 0, C3DPoint(1.0, 2.0, 3.0), 9, C3DPoint(4.0, 5.0, 6.0)));
    SelectPoint(0);
    const std::optional<SP_SplinePointClip> zeros = Manager::MakeSelectedPointClip();
    ASSERT_TRUE(zeros);
    EXPECT_NEAR(zeros->x, 1.0 + 5.0, 1e-4);
    EXPECT_EQ(zeros->tension, 0.0f);
    EXPECT_EQ(zeros->continuity, 0.0f);
    EXPECT_EQ(zeros->bias, 0.0f);
    Cell().ClearSelection();
    EXPECT_FALSE(Manager::MakeSelectedPointClip());
}

}  // namespace sp_motion_path_edit_test

namespace sp_motion_path_edit_test {

// The timeline's selection as the scene tools see it: what was asked of it.
class RecordingTimelineHandler : public TL_TimelineCommHandlerQTIntr {
public:
    void DeleteSelectedCells() override { asked.push_back("delete"); }
    bool CanDeleteSelectedCells() override { return canDelete; }
    void SelectAll() override { asked.push_back("select all"); }
    void DeselectAll() override { asked.push_back("deselect"); }
    void UpdateDeselectAll(GUT_CmdUI* ui) override { ui->Enable(hasSelection); }

    std::vector<std::string> asked;
    bool canDelete = true;
    bool hasSelection = true;
};

// With no path point selected, clear, select all and deselect are the timeline's; a selected
// point keeps clear to itself, and whole-column mode never clears cells from a scene view.
TEST_F(MotionToolTest, WithoutAPointTheEditCommandsGoToTheTimelinesSelection) {
    GUT_CmdUI none;
    manager.OnUpdateClear(&none);
    EXPECT_FALSE(none.enabled);
    manager.OnClear();
    manager.selectAll();

    RecordingTimelineHandler timeline;
    manager.SetTimelineHandler(&timeline);
    Cell().SetSelection(AS_CellIterator::kGlobalViewKind, 0, 0, 3, 0);  // cells, as the timeline selects them
    for (const bool can : {true, false}) {
        timeline.canDelete = can;
        GUT_CmdUI clear;
        manager.OnUpdateClear(&clear);
        EXPECT_EQ(clear.enabled, can);
    }
    manager.OnClear();
    manager.selectAll();
    manager.deselect();
    for (const bool selection : {true, false}) {
        timeline.hasSelection = selection;
        GUT_CmdUI deselect;
        manager.updateDeselect(&deselect);
        EXPECT_EQ(deselect.enabled, selection);
    }
    EXPECT_EQ(timeline.asked, (std::vector<std::string>{"delete", "select all", "deselect"}));

    Cell().SetWholeColumnMode(true);
    timeline.canDelete = true;
    GUT_CmdUI whole;
    manager.OnUpdateClear(&whole);
    EXPECT_FALSE(whole.enabled);
    manager.OnClear();
    Cell().SetWholeColumnMode(false);

    const std::int32_t count = PointCount();
    SelectPoint(1);
    manager.OnClear();
    EXPECT_EQ(PointCount(), count - 1);
    EXPECT_EQ(timeline.asked.size(), 3U);
    manager.SetTimelineHandler(nullptr);
}

}  // namespace sp_motion_path_edit_test
