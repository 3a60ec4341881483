/*
 * Exercises scene views without a real picking pass: which tool manager gets the pointer, when the
 * current drawing is shown, how a pick chooses among nearby pixels, and how scrolling is limited.
 * A view needs its projection and a view record holding both tool managers before it can answer
 * the tool questions. Whether a drawing is shown also depends on the global current cell, which
 * the fixture clears afterwards. A separate test covers the camera list on top of a combo box.
 */
#include "render/views/CSceneView.h"

#include "tests/render/views/ViewTestSupport.h"

#include "render/views/CViewRecord.h"
#include "render/views/CameraListWidget.h"
#include "sceneplanning/SP_ScenePlanningToolManager.h"
#include "render/views/VL_Views.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/CDopeSheetObj.h"
#include "tests/scene/CurrentCellTestScene.h"

#include <QComboBox>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace {

// Lets a test decide whether the drawing tools count as active, without setting up a tool.
class DrawingManager : public NullToolManager {
public:
    bool IsActiveWithTool() const override { return active; }
    bool active = false;
};

// A pick candidate whose rank is the number given to it, which is what competing pixels are
// compared by.
class Pickable : public SP_PickableObj {
public:
    explicit Pickable(int priority) : m_priority(priority) {}
    void Visit(SP_CanvasTool* /*tool*/) override {}
    int QueryCursorId(SP_CanvasTool* /*tool*/) override { return 1; }
    int GetRank() const override { return m_priority; }

private:
    int m_priority;
};

// A top view whose picking pass is a table of pixels.
class PickingView : public CSceneView {
public:
    PickingView() : CSceneView(nullptr, nullptr, false, QStringLiteral("TopView")) {}
    bool PreparePicking() override { return true; }
    std::map<std::pair<int, int>, SP_PickableObj*> pixels;
    // Records each pixel asked for, in order. It is mutable because PickPixel is const.
    mutable std::vector<std::pair<int, int>> read;

protected:
    SP_PickableObj* PickPixel(std::int32_t x, std::int32_t y) const override {
        // Logged before the lookup, so pixels with nothing on them count as reads too.
        read.emplace_back(x, y);
        const auto found = pixels.find({x, y});
        return found != pixels.end() ? found->second : nullptr;
    }
};

struct SceneViewFixture : ::testing::Test {
    SceneViewFixture() {
        // The record only points to the two managers, which are members of this fixture and
        // declared before it.
        record.drawingToolManager = &drawing;
        record.sceneToolManager = &scene;
    }
    ~SceneViewFixture() override {
        // The body runs before sheet is destroyed, so the global cell no longer refers to it by
        // then.
        AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
        cell.SetScene(nullptr, nullptr);
        cell.SetCurrentCell(0, AS_CellIterator::kGlobalViewKind, -1);
    }
    // The global current cell on a vector drawing level.
    void ShowDrawingLevel() {
        sheet.Init(1, u"Scene", nullptr);
        sheet.AddLevel(std::make_unique<ExposedLevel>(1, AS_DopeSheetLevelObj::kVectorDrawing, 0, 5));
        AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
        cell.SetScene(&sheet, sheet.GetCompositionOrder());
        cell.SetCurrentCell(0, AS_CellIterator::kGlobalViewKind, 0);
    }

    DrawingManager drawing;
    SP_ScenePlanningToolManager scene;
    CViewRecord record;
    CDopeSheetObj sheet;
};

TEST_F(SceneViewFixture, TheCameraViewGivesThePointerToTheDrawingToolsOnlyWhileTheyHaveATool) {
    VL_CameraView cameraProjection;
    CMainSceneView camera(nullptr, nullptr);
    camera.SetViewProjection(&cameraProjection);
    camera.SetViewRecord(&record);
    EXPECT_EQ(camera.GetToolManager(), &scene);
    // The cast selects the interface part of the view, so that both sides of the comparison have
    // the same pointer type.
    EXPECT_EQ(scene.GetCurrentView(), static_cast<CSceneViewInterface*>(&camera));
    drawing.active = true;
    EXPECT_EQ(camera.GetToolManager(), &drawing);

    // The top view keeps the scene tools, and never shows the drawing over the scene.
    ShowDrawingLevel();
    VL_TopView topProjection;
    CSceneView top(nullptr, nullptr, false, QStringLiteral("TopView"));
    top.SetViewProjection(&topProjection);
    top.SetViewRecord(&record);
    // The drawing tools are still active at this point, so the top view's answer does not come
    // from a missing tool.
    EXPECT_EQ(top.GetToolManager(), &scene);
    EXPECT_FALSE(top.IsCurrentDrawingShown());
    EXPECT_EQ(top.GetGridControl(), nullptr);
    EXPECT_TRUE(camera.IsCurrentDrawingShown());
    // The tool and the drawing cell are unchanged, so this switch alone hides the drawing.
    camera.SetCurrentDrawingOverScene(false);
    EXPECT_FALSE(camera.IsCurrentDrawingShown());
    camera.SetCurrentDrawingOverScene(true);
    // The switch is on again, so this time the inactive tool is what hides the drawing.
    drawing.active = false;
    EXPECT_FALSE(camera.IsCurrentDrawingShown());
    EXPECT_NE(camera.GetGridControl(), nullptr);
    EXPECT_NE(camera.GetOnionSkinControl(), nullptr);
}

TEST_F(SceneViewFixture, ExtendedPickReadsTheNeighboursInOrderAndOnlyAStrictlyHigherPriorityWins) {
    PickingView view;
    Pickable centre(1), right(3), below(3), far(2);
    view.pixels[{10, 10}] = &centre;
    view.pixels[{11, 10}] = &right;  // (1, 0)
    view.pixels[{10, 11}] = &below;  // (0, 1), equal priority: (1, 0) stays
    view.pixels[{8, 8}] = &far;      // (-2, -2), lower
    EXPECT_EQ(view.Pick({10, 10}, false), &centre);
    // Drops the read of the plain pick, so that the count below covers the extended pick alone.
    view.read.clear();
    // The right pixel's 3 beats the centre's 1. The one below also has 3 and does not replace it,
    // and the far one's 2 is too low.
    EXPECT_EQ(view.Pick({10, 10}, true), &right);
    // The extended pick reads the whole 5 by 5 square, offsets -2 to 2 on both axes, and does not
    // stop at the first hit.
    ASSERT_EQ(view.read.size(), 25u);
    EXPECT_EQ(view.read[1], std::make_pair(10, 9));   // (0, -1) first
    EXPECT_EQ(view.read[2], std::make_pair(11, 10));  // then (1, 0)
    EXPECT_EQ(view.read[24], std::make_pair(8, 8));   // (-2, -2) last

    // An empty centre counts as priority 0.
    view.pixels.erase({10, 10});
    view.pixels.erase({11, 10});
    view.pixels.erase({10, 11});
    // Only the far corner is left; its 2 beats the 0 of the empty centre even though it is read
    // last.
    EXPECT_EQ(view.Pick({10, 10}, true), &far);
}

TEST_F(SceneViewFixture, ScrollRangesAndClampingPullBackToMaximumMinusPage) {
    VL_TopView projection;
    CSceneView view(nullptr, nullptr, false, QStringLiteral("TopView"));
    view.SetViewProjection(&projection);
    std::int32_t min = 0, max = 0;
    view.GetHScrollRange(min, max);
    EXPECT_EQ(min, -56100);
    EXPECT_EQ(max, 56100);
    EXPECT_EQ(static_cast<std::int32_t>(CSceneView::kScrollScale), 2244);

    // A position round-trips through the pan, also when rotated.
    projection.SetRotation(30.0);
    view.SetScrollPosition(1000, -2000);
    std::int32_t x = 0, y = 0;
    view.GetScrollPosition(x, y);
    EXPECT_NEAR(x, 1000, 1);
    EXPECT_NEAR(y, -2000, 1);

    projection.SetRotation(0.0);
    // Beyond the range on both axes, in opposite directions, so one call tests both ends.
    view.SetScrollPosition(90000, -90000);
    view.ClampScrollPosition();
    std::int32_t hPage = 0, vPage = 0;
    view.GetPageSizes(hPage, vPage);
    view.GetScrollPosition(x, y);
    // Only the upper end gives up a page: x stops at 56100 minus the page width, while y stops at
    // the minimum itself.
    EXPECT_NEAR(x, 56100 - hPage, 1);
    EXPECT_NEAR(y, -56100, 1);
}

TEST(CameraListWidgetTest, TheComboBoxCarriesTheListAndWithoutOneNothingHappens) {
    QComboBox box;
    CameraListWidgetWin list(&box);
    // Attached before the items are added, so the count of 1 below also shows that AddItem and
    // SetCurrentIndex announce no selection.
    QSignalSpy changed(&list, &CameraListWidgetIntr::selectionChanged);
    list.AddItem(u"Camera 1");
    list.AddItem(u"Camera 2");
    EXPECT_EQ(list.Count(), 2);
    list.SetCurrentIndex(1);
    EXPECT_EQ(list.CurrentIndex(), 1);
    // Emits the combo box's own signal, as a user's choice would, and expects the list to pass it
    // on once.
    emit box.activated(0);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(list.GetItems().empty());
    list.Clear();
    EXPECT_EQ(box.count(), 0);

    // Without a combo box the calls have no effect, and the current index reads 0, not the -1 Qt
    // uses for no selection.
    CameraListWidgetWin none;
    none.AddItem(u"Camera");
    none.SetCurrentIndex(3);
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(none.CurrentIndex(), 0);
}

}  // namespace
