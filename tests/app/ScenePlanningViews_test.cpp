// The scene-planning picture of the main window's camera, top and side views over a scene of a
// peg moving along a looped path, a second camera and two drawing elements on the peg:
// switching the frame marks off takes the peg's frame ticks out of the top view, and choosing
// the second camera in the camera chooser changes what the camera view shows. The pictures
// of each step are kept with the test artifacts.
#include "app/JyxApplication.h"
#include "app/WqApplication.h"
#include "tests/app/AppFirstRunSupport.h"
#include "tests/app/AppTestSupport.h"
#include "tests/scene/SquareDrawing.h"

#include "sceneplanning/SP_PickableFramePointObj.h"
#include "sceneplanning/SP_PickableLevelObj.h"

#include "commands/SPO_SettingsMgr.h"
#include "drawing/render/GR_CanvasObjList.h"
#include "functions/C3DFunction.h"
#include "functions/C3DPointInsertion.h"
#include "platform/UT_CommandHistory.h"
#include "canvas/VL_View.h"
#include "canvas/VS_Canvas.h"
#include "render/views/CSceneView.h"
#include "render/views/CameraListWidget.h"
#include "sceneplanning/SP_ScenePlanningToolManager.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMainWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace scene_planning_views_test {

class ScenePlanningViews : public AppRunTest {};

// A peg looping over a path of four keys, two drawing elements on it and a second camera
// further back.
AS_CameraLevelObj* BuildScene(CAnimationSetObj& project) {
    CDopeSheetObj& scene = *project.GetCurrentScene();
    const UT_UniqueId color = AddSolidColor(*project.GetPaletteList(), CM_ColorRGBA(20, 20, 200, 255));
    auto peg = CreatePegLevel(u"Walk", scene.NewLevelId(), 24);
    for (std::int32_t k = 0; k < 24; k += 8) {
        C3DPointInsertion insertion;
        insertion.frame = k;
        insertion.position = C3DPoint{static_cast<float>(60 * k - 600), static_cast<float>(200.0 * std::sin(k / 4.0)),
                                      static_cast<float>(-300 + 40 * k)};
        insertion.keyFrame = true;
        peg->GetMotionPath()->SetKeyAtFrame(insertion);
    }
    peg->SetLoopEnabled(true);
    peg->SetLoopMode(2);
    peg->SetLoopValue(48);
    const std::int32_t pegId = peg->GetId();
    scene.AddLevel(std::move(peg));
    AS_CompositionOrder& order = *scene.GetCompositionOrder();
    for (const double half : {400.0, 250.0}) {
        auto element = AS_VectorGraphicLevelObj::Create(u"Element", scene.NewLevelId());
        AS_DopeSheetDrawingObj* drawing = element->NewDrawingNamed(u"1");
        drawing->SetDrawing(MakeSquareDrawing(color, half));
        element->SetCells(drawing->GetId(), 0, 48);
        const std::int32_t id = element->GetId();
        scene.AddLevel(std::move(element));
        (void)order.Reparent(order.FindLevelIndex(id), order.FindLevelIndex(pegId));
    }
    auto camera = CreateDefaultCameraLevel(u"Far camera", scene.NewLevelId());
    AS_CameraLevelObj* far = camera.get();
    scene.AddLevel(std::move(camera));
    AS_CellIteratorObservable::GetGlobal().Reset(&scene, &order);
    AS_CellIteratorObservable::GetGlobal().SetCurrentCell(4, 1, order.GetViewPosition(1, pegId).index);
    AS_DopeSheetUpdateData added;
    added.kind = 1;
    added.code = AS_DopeSheetUpdateData::kCodeLevelsAdded;
    project.GetNotifProxy()->NotifyObservers(nullptr, added);
    return far;
}

// Zooms the top view in five steps round the origin: the path, its ticks and the outlines
// stand apart.
CSceneView* ZoomedTopView(JyxApplication& application) {
    auto* view = dynamic_cast<CSceneView*>(application.GetViewHolder(JyxApplication::kTopView)->canvasView);
    if (view == nullptr || view->GetView() == nullptr) return nullptr;
    for (int step = 0; step < 5; ++step) view->GetView()->ZoomIn();
    view->Refresh();
    QTest::qWait(100);
    return view;
}

// The level a pickable stands for: an element's outline, a peg's path or one of its marks.
AS_DopeSheetLevelObj* LevelOf(SP_PickableObj* picked) {
    if (const auto* level = dynamic_cast<const SP_PickableLevelObj*>(picked)) return level->GetLevel();
    if (const auto* mark = dynamic_cast<const SP_PickableFramePointObj*>(picked)) return mark->GetLevel();
    return nullptr;
}

TEST_F(ScenePlanningViews, TheFrameTicksFollowTheOptionAndTheChooserChangesTheCameraView) {
    ProgramRun run;
    WqApplication& application = run.application;
    ASSERT_TRUE(RunUntilLong([&] { return application.GetDocument() != nullptr; }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(application.GetMainWindow()));
    CAnimationSetObj* project = application.GetProject();
    ASSERT_NE(project, nullptr);
    AS_CameraLevelObj* far = BuildScene(*project);
    SP_ScenePlanningToolManager* tools = application.GetSceneToolManager();
    ASSERT_NE(tools, nullptr);

    QWidget* camera = ShowViewCanvas(application, "viewSwitchToCamera", JyxApplication::kCameraView);
    ASSERT_NE(camera, nullptr);
    const QImage cameraBefore = KeepWidgetPicture(camera, QStringLiteral("scene-planning-1-camera.png"), 100);
    QWidget* side = ShowViewCanvas(application, "viewSwitchToSide", JyxApplication::kSideView);
    ASSERT_NE(side, nullptr);
    (void)KeepWidgetPicture(side, QStringLiteral("scene-planning-2-side.png"), 100);
    QWidget* top = ShowViewCanvas(application, "viewSwitchToTop", JyxApplication::kTopView);
    ASSERT_NE(top, nullptr);
    CSceneView* topView = ZoomedTopView(application);
    ASSERT_NE(topView, nullptr);
    const QImage withTicks = KeepWidgetPicture(top, QStringLiteral("scene-planning-3-top-with-frames.png"), 100);

    // The probes: the pixels of the frame ticks and of the elements' outlines, as the view's
    // picking pass finds them under the pointer.
    std::vector<QPoint> tickProbes;
    std::vector<QPoint> outlineProbes;
    for (int y = 1; y < top->height(); ++y) {
        for (int x = 0; x < top->width(); ++x) {
            SP_PickableObj* picked = topView->Pick(UT_Point{x, y}, false);
            const auto* mark = dynamic_cast<const SP_PickableFramePointObj*>(picked);
            if (mark != nullptr && mark->GetFrame() >= 0) tickProbes.emplace_back(x, y);
            const AS_DopeSheetLevelObj* level = LevelOf(picked);
            if (mark == nullptr && level != nullptr && level->GetKind() == AS_DopeSheetLevelObj::kVectorDrawing)
                outlineProbes.emplace_back(x, y);
        }
    }
    // Outline pixels beside a tick may take some of its colour: they are left out.
    const auto nearATick = [&](const QPoint& p) {
        return std::any_of(tickProbes.begin(), tickProbes.end(),
                           [&](const QPoint& t) { return (t - p).manhattanLength() <= 4; });
    };
    outlineProbes.erase(std::remove_if(outlineProbes.begin(), outlineProbes.end(), nearATick), outlineProbes.end());
    ASSERT_FALSE(tickProbes.empty());
    ASSERT_FALSE(outlineProbes.empty());
    const QRgb background = withTicks.pixel(2, 2);
    const auto showing = [](const QImage& image, const std::vector<QPoint>& probes, QRgb colour) {
        return static_cast<int>(std::count_if(probes.begin(), probes.end(),
                                              [&](const QPoint& p) { return image.pixel(p) != colour; }));
    };
    const int tickPixels = showing(withTicks, tickProbes, background);
    EXPECT_GT(tickPixels, static_cast<int>(tickProbes.size()) / 2) << "the ticks are drawn where they are picked";

    // Frame marks off: the ticks' pixels away from the path show the background; the
    // outlines stay as they were.
    SPO_SettingsMgr* settings = application.GetSceneSettings();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->IsShowFrames());
    ASSERT_TRUE(TriggerCommandAction(application, "sceneShowFrames"));
    EXPECT_FALSE(settings->IsShowFrames());
    const QImage withoutTicks = KeepWidgetPicture(top, QStringLiteral("scene-planning-4-top-without-frames.png"), 100);
    int cleared = 0;
    for (const QPoint& p : tickProbes)
        if (withTicks.pixel(p) != background && withoutTicks.pixel(p) == background) ++cleared;
    EXPECT_GT(cleared, tickPixels / 3) << "of " << tickPixels << " tick pixels";
    const auto changed = [](const QImage& a, const QImage& b, const std::vector<QPoint>& probes) {
        return std::count_if(probes.begin(), probes.end(), [&](const QPoint& p) { return a.pixel(p) != b.pixel(p); });
    };
    EXPECT_EQ(changed(withTicks, withoutTicks, outlineProbes), 0) << "of " << outlineProbes.size() << " outline pixels";
    ASSERT_TRUE(TriggerCommandAction(application, "sceneShowFrames"));
    const QImage ticksAgain = KeepWidgetPicture(top, QStringLiteral("scene-planning-5-top-frames-again.png"), 100);
    EXPECT_EQ(changed(withTicks, ticksAgain, tickProbes), 0) << "of " << tickProbes.size() << " tick pixels";

    // The chooser over a combo box: the far camera becomes current, one undo step, and the
    // camera view follows.
    CameraListWidgetIntr* own = tools->GetCameraList();
    QComboBox box;
    CameraListWidgetWin chooser(&box);
    tools->SetCameraList(&chooser);
    const std::vector<AS_CameraLevelObj*>& entries = tools->GetCameraEntries();
    ASSERT_EQ(box.count(), static_cast<int>(entries.size()));
    const auto found = std::find(entries.begin() + 1, entries.end(), far);
    ASSERT_NE(found, entries.end());
    const int index = static_cast<int>(found - entries.begin());
    const std::size_t steps = project->GetCommandHistory()->GetUndoCount();
    box.setCurrentIndex(index);
    emit box.activated(index);
    EXPECT_EQ(project->GetCurrentScene()->GetCurrentCamera(), far);
    EXPECT_EQ(project->GetCommandHistory()->GetUndoCount(), steps + 1);
    camera = ShowViewCanvas(application, "viewSwitchToCamera", JyxApplication::kCameraView);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(application.GetViewHolder(JyxApplication::kCameraView)->canvasView->GetView()->GetCameraElement(), far);
    const QImage farCamera = KeepWidgetPicture(camera, QStringLiteral("scene-planning-6-far-camera.png"), 100);
    EXPECT_GT(Differing(cameraBefore, farCamera), 0);
    tools->SetCameraList(own);
    application.OnQuit();
}

TEST_F(ScenePlanningViews, TheTopViewPicksThePegAndTheElementsUnderThePointerWithoutDrawingThePassOnScreen) {
    ProgramRun run;
    WqApplication& application = run.application;
    ASSERT_TRUE(RunUntilLong([&] { return application.GetDocument() != nullptr; }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(application.GetMainWindow()));
    CAnimationSetObj* project = application.GetProject();
    ASSERT_NE(project, nullptr);
    (void)BuildScene(*project);
    QWidget* top = ShowViewCanvas(application, "viewSwitchToTop", JyxApplication::kTopView);
    ASSERT_NE(top, nullptr);
    CSceneView* view = ZoomedTopView(application);
    ASSERT_NE(view, nullptr);
    (void)KeepWidgetPicture(top, QStringLiteral("scene-planning-7-top-picked.png"), 100);
    const VS_Canvas* screen = view->GetCanvasObjList()->GetCanvas();
    ASSERT_NE(screen, nullptr);
    const std::int32_t framesOnScreen = screen->GetFrameCounter();

    // The pointer walked over the view: the peg and the elements answer.
    std::map<const AS_DopeSheetLevelObj*, int> hits;
    for (int y = 1; y < top->height(); y += 2) {
        for (int x = 0; x < top->width(); x += 2) {
            const AS_DopeSheetLevelObj* level = LevelOf(view->Pick(UT_Point{x, y}, false));
            if (level == nullptr) continue;
            ++hits[level];
        }
    }
    int pegs = 0;
    int elements = 0;
    for (const auto& [level, count] : hits) {
        if (level->GetKind() == AS_DopeSheetLevelObj::kPeg) pegs += count;
        if (level->GetKind() == AS_DopeSheetLevelObj::kVectorDrawing) ++elements;
    }
    EXPECT_GT(pegs, 0) << "the peg's path and frame marks";
    EXPECT_GE(elements, 1) << "the elements' outlines";
    EXPECT_EQ(screen->GetFrameCounter(), framesOnScreen) << "the picking pass never draws on screen";

    // The tolerant pick finds a mark a pixel or two beside the pointer, as a hovering tool does.
    bool besideTheMark = false;
    for (int y = 3; y < top->height() - 3 && !besideTheMark; y += 2)
        for (int x = 3; x < top->width() - 3 && !besideTheMark; x += 2)
            besideTheMark = view->Pick(UT_Point{x, y}, false) == nullptr && view->Pick(UT_Point{x, y}, true) != nullptr;
    EXPECT_TRUE(besideTheMark);
    application.OnQuit();
}

}  // namespace scene_planning_views_test
