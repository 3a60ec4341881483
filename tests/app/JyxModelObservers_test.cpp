/*
 * Feeds hand-built scene-switch notices to the application's model observers, and start, restart
 * and stop to its playback control, then checks how the window title, camera chooser, drawing view
 * and tool managers respond. The two scene-switch tests send kCodeBeforeSceneMadeCurrent first and
 * expect nothing to follow yet, then kCodeSceneMadeCurrent and expect the refresh. Neither test
 * calls for a real switch: each puts the title, chooser or palette list out of step with the
 * current scene beforehand, so that a refresh becomes visible. The application and project come
 * from the Wiring fixture.
 */
#include "app/JyxModelObservers.h"

#include "app/CViewHolder.h"
#include "app/JyxMainWindow.h"
#include "app/WqApplication.h"
#include "app/JyxWindowCommands.h"

#include "tests/app/AppWiringFixture.h"

#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "drawing/GR_PenStyleManager.h"
#include "gui/GUT_FileDialogs.h"
#include "gui/UI_ActionTable.h"
#include "render/views/CCanvasView.h"
#include "render/views/CInteractivePlaybackControl.h"
#include "render/views/CameraListWidget.h"
#include "render/views/JyxAppServices.h"
#include "sceneplanning/SP_ScenePlanningToolManager.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/document/JyxDocument.h"
#include "tools/framework/DT_DrawingToolManager.h"

#include "platform/GUT_CmdUI.h"
#include "platform/PL_KeyModifiers.h"
#include "platform/PL_WindowRef.h"
#include "platform/PR_PrefsGUI.h"
#include "platform/PR_PrefsRend.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_Config.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"
#include "platform/UT_ShellOpen.h"

#include <QtCore/QScopeGuard>
#include <QtCore/QUrl>
#include <QtGui/QWindowStateChangeEvent>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractSlider>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QWhatsThis>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A camera chooser that keeps its items.
class RecordingCameraList : public CameraListWidgetIntr {
public:
    void Clear() override { items.clear(); }
    void AddItem(const UT_String& item) override { items.push_back(item); }
    [[nodiscard]] int Count() const override { return static_cast<int>(items.size()); }
    // Stored without a range check, so a test sees exactly the index the tool manager sent, even a
    // negative one.
    void SetCurrentIndex(int index) override { current = index; }
    [[nodiscard]] int CurrentIndex() const override { return current; }
    [[nodiscard]] std::vector<UT_String> GetItems() const override { return items; }
    std::vector<UT_String> items;
    // -1 stands for no choice made yet; the palette test resets to it and later requires an index
    // of 0 or more.
    int current = -1;
};

}  // namespace

TEST_F(Wiring, ASceneSwitchUpdatesTheTitleOnceItIsDone) {
    // Read from the application so that the expected title, such as name + " - Second scene",
    // holds whatever the application is called.
    const QString name = UT_QStringFromWString(application->GetWindowCommands().GetApplicationName());
    project->SetName(u"Second scene");
    AS_DopeSheetUpdateData before;
    before.code = AS_DopeSheetUpdateData::kCodeBeforeSceneMadeCurrent;
    application->GetModelObservers().Update(before);
    // The project already has its new name here, so this shows that neither the renaming nor the
    // early notice reaches the title.
    EXPECT_NE(application->GetMainWindow()->windowTitle(), name + QStringLiteral(" - Second scene"));
    AS_DopeSheetUpdateData done;
    done.code = AS_DopeSheetUpdateData::kCodeSceneMadeCurrent;
    application->GetModelObservers().Update(done);
    EXPECT_EQ(application->GetMainWindow()->windowTitle(), name + QStringLiteral(" - Second scene"));
}

TEST_F(Wiring, ASceneSwitchRefillsTheCameraChooserAndGivesTheDrawingViewTheScenePalettes) {
    // The views were given a chooser of the application's own.
    CameraListWidgetWin* own = application->GetWindowCommands().GetCameraListWidget();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(application->GetWindowCommands().GetCameraListWidget(), own);
    const CViewHolder* camera = application->GetViewHolder(JyxApplication::kCameraView);
    ASSERT_NE(camera, nullptr);
    // The handle yields a more general type; the cast also checks that the camera view really
    // carries scene planning tools.
    auto* sceneTools = dynamic_cast<SP_ScenePlanningToolManager*>(camera->GetSceneToolManagerHandle().Get());
    ASSERT_NE(sceneTools, nullptr);
    EXPECT_EQ(sceneTools->GetCameraList(), own);

    RecordingCameraList chooser;
    sceneTools->SetCameraList(&chooser);
    const CDopeSheetObj* scene = project->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->GetDefaultCamera(), nullptr);
    // Drops anything the hand-over itself may have written, so whatever appears later comes from
    // the notices.
    chooser.items.clear();
    chooser.current = -1;
    // The drawing view's palette list is set to null below with its palette context kept, so a
    // list found there afterwards must have been put back by an update.
    GR_GraphicOps* context = application->GetDrawingToolManager()->GetCanvasView()->GetGraphicOps();
    ASSERT_NE(context, nullptr);
    (void)context->SetPaletteList(nullptr, context->GetPaletteContext());

    // The notice before the switch changes nothing; the switch itself refills both.
    AS_DopeSheetUpdateData before;
    before.code = AS_DopeSheetUpdateData::kCodeBeforeSceneMadeCurrent;
    application->GetModelObservers().Update(before);
    EXPECT_TRUE(chooser.items.empty());
    EXPECT_EQ(context->GetPaletteList(), nullptr);
    AS_DopeSheetUpdateData done;
    done.code = AS_DopeSheetUpdateData::kCodeSceneMadeCurrent;
    application->GetModelObservers().Update(done);
    // Must stop the test on failure, because front() on an empty vector is undefined.
    ASSERT_FALSE(chooser.items.empty());
    EXPECT_EQ(chooser.items.front(), scene->GetDefaultCamera()->GetName());
    // Entries and items run in parallel: item i names the camera at entry i. Equal sizes let an
    // index from the chooser be used on the entries.
    ASSERT_EQ(sceneTools->GetCameraEntries().size(), chooser.items.size());
    // Checked before the cast below, where -1 would turn into a huge unsigned index.
    ASSERT_GE(chooser.current, 0);
    EXPECT_EQ(sceneTools->GetCameraEntries()[static_cast<std::size_t>(chooser.current)], scene->GetCurrentCamera());
    EXPECT_EQ(context->GetPaletteList(), scene->GetPaletteList());
    // The recording chooser lives on this test's stack, so the manager gets the application's own
    // widget back before the views are torn down and the local goes away.
    sceneTools->SetCameraList(own);

    // The chooser goes with the views.
    const QPointer<CameraListWidgetWin> guard(own);
    // A QPointer becomes null when its object is destroyed, so the guard can be tested after the
    // teardown while the raw pointer could not be followed.
    application->TearDownViews();
    EXPECT_TRUE(guard.isNull());
}

TEST_F(Wiring, WhileAScenePlaysTheDrawingAndSceneToolsTakeNoInputAndCopyCutDeleteAreOff) {
    CInteractivePlaybackControl* playback = application->GetPlaybackControl();
    DT_DrawingToolManager* drawingTools = application->GetDrawingToolManager();
    SP_ScenePlanningToolManager* sceneTools = application->GetSceneToolManager();
    ASSERT_NE(playback, nullptr);
    ASSERT_NE(drawingTools, nullptr);
    ASSERT_NE(sceneTools, nullptr);
    const auto enabled = [&](void (DT_DrawingToolManager::*enabler)(GUT_CmdUI*)) {
        GUT_CmdUI ui;
        // Starts as enabled, so a false result can only come from the enabler switching it off.
        ui.enabled = true;
        (drawingTools->*enabler)(&ui);
        return ui.enabled;
    };
    const UT_Point point{10, 10};
    const float pressure = 1.0F;

    // OnPlayStop toggles: this call starts playback, and the same call near the end stops it.
    playback->OnPlayStop();
    ASSERT_TRUE(application->IsPlaying());
    EXPECT_TRUE(drawingTools->IsSuspended());
    EXPECT_TRUE(sceneTools->IsSuspended());
    // Sends a press with one sample, a point and its pressure; false means the suspended tools did
    // not take it.
    EXPECT_FALSE(sceneTools->OnPointerEvent(CToolManagerInterface::kPress, PL_KeyModifiers(), &point, &pressure, 1,
                                            PL_WindowRef()));
    for (auto enabler : {&DT_DrawingToolManager::updateCut, &DT_DrawingToolManager::updateCopy,
                         &DT_DrawingToolManager::OnUpdateClear})
        EXPECT_FALSE(enabled(enabler));

    // A stop by the command and a restart at a new rate both leave the tools as playback leaves them.
    playback->Restart();
    // Still suspended after the restart, so the tools must not be released until playback really
    // ends.
    EXPECT_TRUE(drawingTools->IsSuspended());
    EXPECT_TRUE(sceneTools->IsSuspended());
    playback->OnPlayStop();
    ASSERT_FALSE(application->IsPlaying());
    EXPECT_FALSE(drawingTools->IsSuspended());
    EXPECT_FALSE(sceneTools->IsSuspended());
}
