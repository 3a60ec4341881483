// The scene-planning picture of the main window's camera, top and side views over a scene of a
// peg moving along a looped path, a second camera and two drawing elements on the peg:
// switching the frame marks off takes the peg's frame ticks out of the top view, and choosing
// the second camera in the camera chooser changes what the camera view shows. The pictures
// of each step are kept with the test artifacts.
#include "app/CViewHolder.h"
#include "app/JyxApplication.h"
#include "app/WqApplication.h"
#include "tests/app/AppFirstRunSupport.h"
#include "tests/app/AppTestSupport.h"
#include "tests/scene/SquareDrawing.h"

#include "commands/SPO_SettingsMgr.h"
#include "functions/C3DFunction.h"
#include "functions/C3DPointInsertion.h"
#include "gui/command/GUT_Action.h"
#include "platform/UT_CommandHistory.h"
#include "render/canvas/VL_View.h"
#include "render/views/CScrollDrawView.h"
#include "render/views/CameraListWidget.h"
#include "render/views/SP_ScenePlanningToolManager.h"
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

#include <QtCore/QDir>
#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMainWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace scene_planning_views_test {

class ScenePlanningViews : public AppRunTest {};

bool Trigger(JyxApplication& application, const char* id) {
    GUT_Action* command = application.GetActionTable().FindAction(QString::fromLatin1(id));
    if (command == nullptr || command->GetAction() == nullptr) return false;
    command->GetAction()->trigger();
    return true;
}

QImage Picture(QWidget* widget, const QString& name) {
    QTest::qWait(100);
    const QImage image = widget->grab().toImage();
    const QDir folder(QStringLiteral(PV_TEST_ARTIFACTS));
    if (folder.mkpath(QStringLiteral("."))) (void)image.save(folder.filePath(name));
    return image;
}

int DifferingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++count;
    return count;
}

// The canvas widget of a view window, shown.
QWidget* ShowView(JyxApplication& application, const char* action, JyxApplication::ViewWindow which) {
    if (!Trigger(application, action)) return nullptr;
    CViewHolder* holder = application.GetViewHolder(which);
    if (holder == nullptr) return nullptr;
    auto* host = qobject_cast<CScrollDrawView*>(holder->host.data());
    QWidget* canvas = host != nullptr ? host->GetCanvasWidget() : nullptr;
    if (canvas == nullptr || !RunUntilLong([&] { return canvas->isVisible(); })) return nullptr;
    return canvas;
}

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

    QWidget* camera = ShowView(application, "viewSwitchToCamera", JyxApplication::kCameraView);
    ASSERT_NE(camera, nullptr);
    const QImage cameraBefore = Picture(camera, QStringLiteral("scene-planning-1-camera.png"));
    QWidget* side = ShowView(application, "viewSwitchToSide", JyxApplication::kSideView);
    ASSERT_NE(side, nullptr);
    (void)Picture(side, QStringLiteral("scene-planning-2-side.png"));
    QWidget* top = ShowView(application, "viewSwitchToTop", JyxApplication::kTopView);
    ASSERT_NE(top, nullptr);
    const QImage withTicks = Picture(top, QStringLiteral("scene-planning-3-top-with-frames.png"));

    // Frame marks off: the ticks along the path go, nothing else changes much.
    SPO_SettingsMgr* settings = application.GetSceneSettings();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->IsShowFrames());
    ASSERT_TRUE(Trigger(application, "sceneShowFrames"));
    EXPECT_FALSE(settings->IsShowFrames());
    const QImage withoutTicks = Picture(top, QStringLiteral("scene-planning-4-top-without-frames.png"));
    EXPECT_GT(DifferingPixels(withTicks, withoutTicks), 0);
    ASSERT_TRUE(Trigger(application, "sceneShowFrames"));
    EXPECT_EQ(DifferingPixels(withTicks, Picture(top, QStringLiteral("scene-planning-5-top-frames-again.png"))), 0);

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
    camera = ShowView(application, "viewSwitchToCamera", JyxApplication::kCameraView);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(application.GetViewHolder(JyxApplication::kCameraView)->canvasView->GetView()->GetCameraElement(), far);
    EXPECT_GT(DifferingPixels(cameraBefore, Picture(camera, QStringLiteral("scene-planning-6-far-camera.png"))), 0);
    tools->SetCameraList(own);
    application.OnQuit();
}

}  // namespace scene_planning_views_test
