/*
 * Runs the view option and camera commands of a tool manager on a real project and checks the
 * flags, menu state, redraws and undo steps they lead to. Commands are called through member
 * pointers, so one loop can put several options through the same steps. Fake views count
 * refreshes, and a recording chooser stands in for the camera list. The camera tests extend the
 * view fixture with two more cameras, and both fixtures rely on the global cell iterator being
 * bound to the project's scene.
 */
#include "tests/scene/ProjectTestSupport.h"
#include "tests/sceneplanning/SceneToolTestSupport.h"

#include "render/views/CameraListWidget.h"
#include "sceneplanning/SP_ScenePlanningToolManager.h"

#include "commands/SPO_SettingsMgr.h"
#include "platform/GUT_CmdUI.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CellIteratorObserverData.h"
#include "scene/AS_CellIteratorObserverInterface.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace view_options_test {

using scene_tool_test::FakeSceneView;
using Slot = void (SP_ScenePlanningToolManager::*)();
using Enabler = void (SP_ScenePlanningToolManager::*)(GUT_CmdUI*);
using Flag = bool (SPO_SettingsMgr::*)() const noexcept;

// A chooser that keeps its items; the test picks as the user would.
class RecordingCameraList : public CameraListWidgetIntr {
public:
    void Clear() override { items.clear(); }
    void AddItem(const UT_String& item) override { items.push_back(item); }
    [[nodiscard]] int Count() const override { return static_cast<int>(items.size()); }
    // Stores the index without emitting selectionChanged, so a selection made by the program does
    // not come back as a user's pick.
    void SetCurrentIndex(int index) override { current = index; }
    [[nodiscard]] int CurrentIndex() const override { return current; }
    [[nodiscard]] std::vector<UT_String> GetItems() const override { return items; }
    void Pick(int index) {
        // The index has to be stored before the signal goes out, because a slot that asks for
        // CurrentIndex would otherwise see the old choice.
        current = index;
        emit selectionChanged();
    }

    std::vector<UT_String> items;
    int current = -1;
};

// The cell notices one observer hears.
class CellListener : public AS_CellIteratorObserverInterface {
public:
    // Keeps a copy of each notice, so a test can read them after the notification has ended.
    void Update(const AS_CellIteratorObserverData& data) override { heard.push_back(data); }
    std::vector<AS_CellIteratorObserverData> heard;
};

class ViewOptionsTest : public ProjectTest {
protected:
    ViewOptionsTest() {
        scene = project.CreateBaseScene(u"One");
        AS_CellIteratorObservable::GetGlobal().Reset(scene, scene->GetCompositionOrder());
        manager.SetTopView(&top);
        manager.SetSideView(&side);
        manager.SetCameraView(&camera);
    }
    // Unbinds the global iterator while the scene still exists: this body runs before the project
    // member is destroyed.
    ~ViewOptionsTest() override { AS_CellIteratorObservable::GetGlobal().Reset(nullptr, nullptr); }

    // The sum over the three views, so a command that refreshes each of them once raises it by 3.
    [[nodiscard]] int Redraws() const { return top.refreshes + side.refreshes + camera.refreshes; }
    // Builds the expected text from the string resources, so the tests do not depend on the
    // wording of a particular language.
    static UT_String Label(const char* format, const char* feature) {
        return UT_FormatWString(UT_GetLocalizedString(format), UT_GetLocalizedString(feature));
    }

    // The declaration order matters: settings takes the project's address, and the manager takes
    // both. Members are destroyed in reverse, so the manager goes before the views, settings and
    // project it was given.
    CAnimationSetObj project;
    CDopeSheetObj* scene = nullptr;
    SPO_SettingsMgr settings{&project};
    FakeSceneView top;
    FakeSceneView side;
    FakeSceneView camera;
    SP_ScenePlanningToolManager manager{&project, &settings};
};

TEST_F(ViewOptionsTest, ANewProjectShowsFramesAndTheLabelsFollowEachFlag) {
    struct Option {
        Slot toggle;
        Enabler enabler;
        Flag flag;
        const char* feature;
        // Format for a flag that is on. The label names what the command would do next, so visible
        // frames get the hide format, and the flag that disables effects gets the enable format.
        const char* onFormat;
        const char* offFormat;
    };
    const std::vector<Option> options = {
        {&SP_ScenePlanningToolManager::OnShowFrames, &SP_ScenePlanningToolManager::OnUpdateShowFrames,
         &SPO_SettingsMgr::IsShowFrames, "IDS_VIEWPEGS_FRAMES", "IDS_COMMON_SHOWHIDE_HIDE", "IDS_COMMON_SHOWHIDE_SHOW"},
        {&SP_ScenePlanningToolManager::OnShowPivotPath, &SP_ScenePlanningToolManager::OnUpdateShowPivotPath,
         &SPO_SettingsMgr::IsShowPivotPath, "IDS_VIEWPEGS_PIVOTPATH", "IDS_COMMON_SHOWHIDE_HIDE",
         "IDS_COMMON_SHOWHIDE_SHOW"},
        {&SP_ScenePlanningToolManager::OnShowPegGhosts, &SP_ScenePlanningToolManager::OnUpdateShowPegGhosts,
         &SPO_SettingsMgr::IsShowPegGhosts, "IDS_VIEWPEGS_GHOSTS", "IDS_COMMON_SHOWHIDE_HIDE",
         "IDS_COMMON_SHOWHIDE_SHOW"},
        {&SP_ScenePlanningToolManager::OnShowElementsArms, &SP_ScenePlanningToolManager::OnUpdateShowElementsArms,
         &SPO_SettingsMgr::IsShowElementsArms, "IDS_VIEWPEGS_ARMS", "IDS_COMMON_SHOWHIDE_HIDE",
         "IDS_COMMON_SHOWHIDE_SHOW"},
        {&SP_ScenePlanningToolManager::OnDisableAllEffects, &SP_ScenePlanningToolManager::OnUpdateDisableAllEffects,
         &SPO_SettingsMgr::IsDisableAllEffects, "IDS_VIEWEFFECTS_EFFECTSENABLEDISABLE",
         "IDS_COMMON_ENABLEDISABLE_ENABLE", "IDS_COMMON_ENABLEDISABLE_DISABLE"},
        {&SP_ScenePlanningToolManager::OnPegOnlyMode, &SP_ScenePlanningToolManager::OnUpdatePegOnlyMode,
         &SPO_SettingsMgr::IsPegOnlyMode, "IDS_TOOLSPEG_PEGONLYMODE", "IDS_COMMON_TURNONOFF_OFF",
         "IDS_COMMON_TURNONOFF_ON"},
    };
    for (const Option& option : options) {
        SCOPED_TRACE(option.feature);
        const bool before = (settings.*option.flag)();
        // In a new project the frames flag alone starts out on; the other five start off.
        EXPECT_EQ(before, std::string(option.feature) == "IDS_VIEWPEGS_FRAMES");
        // Each pass checks the label and then toggles. For frames the first pass sees true with
        // the hide label, the second sees false with the show label, and the second toggle brings
        // the flag back to true.
        for (const bool expected : {before, !before}) {
            GUT_CmdUI ui;
            // Set by hand so that an enabler which cleared it would be noticed.
            ui.enabled = true;
            (manager.*option.enabler)(&ui);
            EXPECT_EQ(ui.check, expected);
            EXPECT_FALSE(ui.menuCheck);
            EXPECT_TRUE(ui.enabled) << "the enablers leave the enabled state alone";
            EXPECT_EQ(ui.text, Label(expected ? option.onFormat : option.offFormat, option.feature));
            (manager.*option.toggle)();
        }
        EXPECT_EQ((settings.*option.flag)(), before);
    }
    // Show all pegs checks the menu item too and keeps its text.
    manager.OnShowAllPegs();
    GUT_CmdUI ui;
    manager.OnUpdateShowAllPegs(&ui);
    EXPECT_TRUE(ui.check);
    EXPECT_TRUE(ui.menuCheck);
    EXPECT_TRUE(ui.text.empty());
}

TEST_F(ViewOptionsTest, MenuVariantsToggleTheSameFlagAndAreNeverCheckedAndPegOnlyModeRedrawsNothing) {
    const struct {
        Slot toggle;
        Enabler enabler;
        Flag flag;
    } menus[] = {
        {&SP_ScenePlanningToolManager::OnShowPivotPathMenu, &SP_ScenePlanningToolManager::OnUpdateShowPivotPathMenu,
         &SPO_SettingsMgr::IsShowPivotPath},
        {&SP_ScenePlanningToolManager::OnShowPegGhostsMenu, &SP_ScenePlanningToolManager::OnUpdateShowPegGhostsMenu,
         &SPO_SettingsMgr::IsShowPegGhosts},
        {&SP_ScenePlanningToolManager::OnShowElementsArmsMenu,
         &SP_ScenePlanningToolManager::OnUpdateShowElementsArmsMenu, &SPO_SettingsMgr::IsShowElementsArms},
    };
    for (const auto& menu : menus) {
        const int redraws = Redraws();
        (manager.*menu.toggle)();
        // These flags start off in a new project, so a single toggle must turn them on.
        EXPECT_TRUE((settings.*menu.flag)());
        EXPECT_EQ(Redraws(), redraws + 3) << "the top, side and camera views";
        GUT_CmdUI ui;
        (manager.*menu.enabler)(&ui);
        // The flag is on at this point, yet the menu variant reports no check and carries the
        // state in its text alone.
        EXPECT_FALSE(ui.check);
        EXPECT_FALSE(ui.menuCheck);
        EXPECT_FALSE(ui.text.empty());
    }
    const int redraws = Redraws();
    manager.OnPegOnlyMode();
    EXPECT_TRUE(settings.IsPegOnlyMode());
    // The flag has changed, but none of the three views was refreshed.
    EXPECT_EQ(Redraws(), redraws);
}

class CameraChooserTest : public ViewOptionsTest {
protected:
    CameraChooserTest() {
        for (const char16_t* name : {u"Cam A", u"Cam B"}) {
            auto level = CreateDefaultCameraLevel(name, scene->NewLevelId());
            // The plain pointer is taken before the level is moved into the scene, since the local
            // owner is empty afterwards.
            cameras.push_back(level.get());
            scene->AddLevel(std::move(level));
        }
        scene->SetCurrentCamera(scene->GetDefaultCamera());
        // The base fixture bound the iterator before these cameras existed, so it is bound again
        // with them in the scene.
        AS_CellIteratorObservable::GetGlobal().Reset(scene, scene->GetCompositionOrder());
        // Attached last, when both cameras are in the scene and the default one is current; the
        // tests expect a chooser that is already filled.
        manager.SetCameraList(&chooser);
    }

    [[nodiscard]] int IndexOf(const AS_CameraLevelObj* camera) const {
        const std::vector<AS_CameraLevelObj*>& entries = manager.GetCameraEntries();
        // Entry 0 is the default camera, so the search begins at 1 and a found index is always
        // above 0. A camera without an entry gives -1.
        for (std::size_t i = 1; i < entries.size(); ++i)
            if (entries[i] == camera) return static_cast<int>(i);
        return -1;
    }

    RecordingCameraList chooser;
    std::vector<AS_CameraLevelObj*> cameras;
};

TEST_F(CameraChooserTest, TheDefaultCameraComesFirstThenEveryCameraColumn) {
    ASSERT_FALSE(chooser.items.empty());
    EXPECT_EQ(chooser.items.front(), scene->GetDefaultCamera()->GetName());
    EXPECT_EQ(manager.GetCameraEntries().front(), scene->GetDefaultCamera());
    EXPECT_EQ(chooser.current, 0);
    for (const AS_CameraLevelObj* camera : cameras) {
        const int index = IndexOf(camera);
        ASSERT_GT(index, 0);
        // The chooser's items and the manager's entries run in parallel: the same index gives the
        // name in one and the camera in the other.
        EXPECT_EQ(chooser.items[static_cast<std::size_t>(index)], camera->GetName());
    }
    GUT_CmdUI ui;
    ui.enabled = true;
    manager.OnUpdateSelectCurrentCamera(&ui);
    EXPECT_FALSE(ui.enabled) << "the default camera is current";
}

TEST_F(CameraChooserTest, ChoosingAnotherCameraIsOneUndoStepAndChoosingTheCurrentOneNothing) {
    UT_CommandHistory& history = *project.GetCommandHistory();
    const std::size_t steps = history.GetUndoCount();
    // The default camera is already current, so picking it must not leave an undo step.
    chooser.Pick(0);
    EXPECT_EQ(history.GetUndoCount(), steps);
    chooser.Pick(IndexOf(cameras[1]));
    EXPECT_EQ(scene->GetCurrentCamera(), cameras[1]);
    EXPECT_EQ(history.GetUndoCount(), steps + 1);
    // Looks the camera up through the chooser's own index, which checks the selection and the
    // entry list together after the refill.
    EXPECT_EQ(manager.GetCameraEntries()[static_cast<std::size_t>(chooser.current)], cameras[1])
        << "the chooser was refilled with the new camera selected";
    chooser.Pick(IndexOf(cameras[1]));
    EXPECT_EQ(history.GetUndoCount(), steps + 1);
    chooser.Pick(99);
    EXPECT_EQ(history.GetUndoCount(), steps + 1) << "an index without entry chooses nothing";
}

TEST_F(CameraChooserTest, SelectingTheCurrentCameraSelectsItsColumnAndTellsTheOtherObservers) {
    CellListener listener;
    AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
    cells.AddObserver(&listener);
    manager.OnSelectCurrentCamera();
    EXPECT_TRUE(listener.heard.empty()) << "nothing while the default camera is current";

    scene->SetCurrentCamera(cameras[0]);
    GUT_CmdUI ui;
    manager.OnUpdateSelectCurrentCamera(&ui);
    EXPECT_TRUE(ui.enabled);
    manager.OnSelectCurrentCamera();
    // The level added as cameras[0] must now be selected in the same iterator that the listener
    // observes.
    EXPECT_TRUE(cells.IsLevelSelected(cameras[0]->GetId()));
    // The count covers the whole time since the listener was added, so the earlier call with the
    // default camera and the change of camera add nothing to it.
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].code, 1);
    EXPECT_EQ(listener.heard[0].value, -1);
    // The iterator is global and the listener local, so it must be removed before the test returns
    // or the iterator would keep a dangling pointer.
    cells.RemoveObserver(&listener);
}

}  // namespace view_options_test
