#include "app/CViewHolder.h"
#include "app/JyxMainWindow.h"
#include "app/WqApplication.h"
#include "tests/app/AppTestSupport.h"

#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "drawing/GR_PenStyleManager.h"
#include "gui/GUT_FileDialogs.h"
#include "gui/UI_ActionTable.h"
#include "render/views/CCanvasView.h"
#include "render/views/CameraListWidget.h"
#include "render/views/SP_ScenePlanningToolManager.h"
#include "render/views/JyxAppServices.h"
#include "render/views/CInteractivePlaybackControl.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/document/JyxDocument.h"
#include "tools/framework/DT_DrawingToolManager.h"

#include "platform/GUT_CmdUI.h"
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
#include <QtWidgets/QDialog>
#include <QtWidgets/QWhatsThis>
#include <QtWidgets/QAbstractSlider>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStatusBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Keeps the event loop running until the condition holds or 5000 ms have passed, and returns
// whether it held. Focus changes and timers need those events, so a plain check straight after the
// call would come too early.
bool RunUntil(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 5000); }

// Stores a copy of each notification, so both the number of calls and their contents can be
// checked after the notifying call has returned. The observable is given a bare pointer to it,
// which has to be removed while the observer still exists.
struct PenObserver : GR_PenStyleObserverInterface {
    void OnPenStyleChanged(const OB_PenStyleUpdateData& data) override { received.push_back(data); }
    std::vector<OB_PenStyleUpdateData> received;
};

// The edition's application with a new project in the second level's layout.
class Wiring : public AppProjectTest {
protected:
    // The base set-up may skip or fail without throwing, so its outcome is tested before the
    // application is dereferenced. Clearing the modified flag makes a later true value the result
    // of the test's own action.
    void SetUp() override {
        AppProjectTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        project = application->GetDocument()->GetAnimationSet();
        project->SetModified(false);
    }
    // The opener set by RecordOpenings captures this fixture, so it is replaced by an empty one
    // before the fixture goes away.
    void TearDown() override {
        UT_SetUrlOpener({});
        AppProjectTest::TearDown();
    }
    // Searches the central widget's descendants by type and object name on each call, so it
    // reflects the layout as it is now. The result is null when the name is absent or belongs to a
    // widget of another type.
    template <typename T>
    T* Find(const char* name) const {
        return application->GetMainWindow()->centralWidget()->findChild<T*>(QString::fromLatin1(name));
    }
    // Collects the addresses instead of handing them to the desktop, and returns true so that each
    // opening is reported as successful.
    void RecordOpenings() {
        UT_SetUrlOpener([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
    }

    // Borrowed from the application's document in SetUp and not deleted here.
    CAnimationSetObj* project = nullptr;
    std::vector<QUrl> opened;
};

}  // namespace

// Each case gives a slider value with the expected pen range: 12 gives 2 to 12 and 4 gives 1 to 4.
// At 0 the minimum stays at 1 although the maximum is 0, so the minimum may exceed the maximum.
TEST_F(Wiring, TheBrushSliderSetsThePenSizesAndTellsThePenObserversOnce) {
    struct Case {
        int value, minimum, maximum;
    };
    PenObserver observer;
    GR_PenStyleObservable::Instance().AddObserver(&observer);
    for (const Case& c : {Case{4, 1, 4}, Case{12, 2, 12}, Case{0, 1, 0}}) {
        // Emptied for each case, so that a size of one below means a single notification for both
        // sizes together, not one for each size.
        observer.received.clear();
        application->OnBrushSizeSliderChanged(c.value);
        const CPenStyle* pen = GR_PenStyleManager::GetCurrentPenStyle();
        ASSERT_NE(pen, nullptr);
        EXPECT_EQ(pen->GetMinimumSize(), c.minimum) << c.value;
        EXPECT_EQ(pen->GetMaximumSize(), c.maximum) << c.value;
        ASSERT_EQ(observer.received.size(), 1u) << c.value;
        EXPECT_EQ(observer.received[0].code, 0);
        EXPECT_TRUE(observer.received[0].firstFlag && observer.received[0].secondFlag);
    }
    GR_PenStyleObservable::Instance().RemoveObserver(&observer);
    // The layout's slider is wired to it.
    auto* slider = Find<QAbstractSlider>("brushSizeSlider");
    ASSERT_NE(slider, nullptr);
    // Goes through the widget's own signal this time; the handler is not called directly, so the
    // pen changes only if the layout connected the slider.
    slider->setValue(30);
    EXPECT_EQ(GR_PenStyleManager::GetCurrentPenStyle()->GetMaximumSize(), 30);
}

// The button's colour is carried by its palette's Button role, and the handlers are reached
// through signals from a real button, not by direct calls.
TEST_F(Wiring, AColourButtonAddsOneAutoColourReusesItAndMarksTheProjectWithoutAnUndoStep) {
    CM_Palette* first = project->GetPaletteList()->GetPalette(0);
    // Serves as the old count and also as the index of the next colour: with 10 colours before,
    // the added one is at index 10 and the count becomes 11.
    const std::size_t before = first->GetColorCount();
    const std::size_t undoBefore = project->GetCommandHistory()->GetUndoCount();
    QPushButton button;
    QPalette palette = button.palette();
    palette.setColor(QPalette::Button, QColor(1, 2, 3));
    button.setPalette(palette);
    QObject::connect(&button, &QPushButton::clicked, application.get(), &JyxApplication::OnColorButtonClicked);

    button.click();
    ASSERT_EQ(first->GetColorCount(), before + 1);
    const CM_BaseColorObj* added = first->GetColor(before);
    EXPECT_EQ(added->GetName(), u"Auto");
    EXPECT_EQ(GR_PenStyleManager::GetCurrentPenStyle()->GetLineColorId(), added->GetId());
    EXPECT_TRUE(project->IsModified());
    // The same colour is clicked again, so the existing entry has to be found and the count must
    // not grow. The undo count is still the one from the start, although the project is marked as
    // modified.
    button.click();
    EXPECT_EQ(first->GetColorCount(), before + 1);
    EXPECT_EQ(project->GetCommandHistory()->GetUndoCount(), undoBefore);

    // A double click whose picker is cancelled still applies the button's colour.
    palette.setColor(QPalette::Button, QColor(4, 5, 6));
    button.setPalette(palette);
    int asked = 0;
    // The picker writes red into its output and then returns false, which shows that the written
    // colour is ignored on a cancel: the button keeps 4, 5, 6.
    application->SetColorPicker([&](QWidget*, QColor& color) {
        ++asked;
        color = QColor(200, 0, 0);
        return false;
    });
    // QPushButton has no double-click signal, so a change of object name serves as the trigger. Qt
    // emits it only when the name really changes, which is why the two triggers use different
    // names, "pot" and "pot2".
    QObject::connect(&button, &QObject::objectNameChanged, application.get(),
                     &JyxApplication::OnColorButtonDoubleClicked);
    button.setObjectName(QStringLiteral("pot"));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(button.palette().color(QPalette::Button), QColor(4, 5, 6));
    ASSERT_EQ(first->GetColorCount(), before + 2);
    EXPECT_EQ(GR_PenStyleManager::GetCurrentPenStyle()->GetLineColorId(), first->GetColor(before + 1)->GetId());
    // An accepted pick recolours the button first.
    application->SetColorPicker([](QWidget*, QColor& color) {
        color = QColor(7, 8, 9);
        return true;
    });
    button.setObjectName(QStringLiteral("pot2"));
    EXPECT_EQ(button.palette().color(QPalette::Button), QColor(7, 8, 9));
    EXPECT_EQ(first->GetColorCount(), before + 3);
}

// Two separate causes make the keyboard busy, and each is checked alone: the flag is cleared again
// before the text field appears. Each time the application and the command interface have to
// agree.
TEST_F(Wiring, TheKeyboardIsBusyInATextFieldOrWhileAFileDialogIsOpenAndShortcutsWaitThen) {
    // The shortcut handler asks the command services, which answer from here.
    EXPECT_FALSE(application->IsKeyboardBusy());
    EXPECT_FALSE(g_AppCommandInterface->AreShortcutsBlocked());
    GUT_FileDialogOpen = true;
    EXPECT_TRUE(application->IsKeyboardBusy());
    EXPECT_TRUE(g_AppCommandInterface->AreShortcutsBlocked());
    GUT_FileDialogOpen = false;
    auto* field = new QLineEdit(application->GetMainWindow()->centralWidget());
    field->show();
    application->GetMainWindow()->activateWindow();
    field->setFocus();
    // Activation and focus are settled through window events, so the check waits for the field to
    // hold the focus.
    ASSERT_TRUE(RunUntil([&] { return QApplication::focusWidget() == field; }));
    EXPECT_TRUE(application->IsKeyboardBusy());
    EXPECT_TRUE(g_AppCommandInterface->AreShortcutsBlocked());
    // Deleting a child widget also takes it out of its parent, so the central widget will not
    // delete it a second time.
    delete field;
}

TEST_F(Wiring, TheFrameRateSliderFollowsThePreferenceWithoutChangingTheProject) {
    struct Case {
        int rate, position;
    };
    // Rates 6, 12 and 24 have positions 1, 2 and 3. The rate 25 has none of its own and falls to
    // the middle position, 2.
    for (const Case& c : {Case{6, 1}, Case{12, 2}, Case{24, 3}, Case{25, 2}})
        EXPECT_EQ(JyxApplication::SliderPositionOfFrameRate(c.rate), c.position) << c.rate;
    auto* slider = Find<QAbstractSlider>("frameRateSlider");
    ASSERT_NE(slider, nullptr);
    // Neighbouring cases have different positions, so the slider has to move between them. Moving
    // it from the preference must not act like a user's move: the project keeps its default rate
    // and stays unmodified.
    for (const Case& c : {Case{24, 3}, Case{25, 2}, Case{6, 1}}) {
        PR_Preferences::Instance().SetFrameRate(c.rate);
        application->WirePanels();
        EXPECT_EQ(slider->value(), c.position) << c.rate;
        EXPECT_EQ(project->GetFrameRate(), CAnimationSetObj::kDefaultFrameRate) << c.rate;
        EXPECT_FALSE(project->IsModified()) << c.rate;
    }
    // The user's move changes the project, as a change to save.
    slider->setValue(3);
    EXPECT_EQ(project->GetFrameRate(), 24);
    EXPECT_TRUE(project->IsModified());
}

TEST_F(Wiring, TheSliderPositionsGiveTheirRatesAndARunningPlaybackGoesOn) {
    struct Case {
        int position, rate;
    };
    // Positions 0 and 4 lie outside the three real ones and give 12. The list ends with 24, so the
    // later change to position 1, a rate of 6, is a real change during playback.
    for (const Case& c : {Case{1, 6}, Case{2, 12}, Case{3, 24}, Case{0, 12}, Case{4, 12}, Case{3, 24}}) {
        application->OnFrameRateSliderChanged(c.position);
        EXPECT_EQ(project->GetFrameRate(), c.rate) << c.position;
    }
    CInteractivePlaybackControl* playback = application->GetPlaybackControl();
    ASSERT_NE(playback, nullptr);
    // Also at the first level, where the end of playback moves the current frame.
    application->SetUserLevel(1);
    playback->OnPlay();
    ASSERT_TRUE(application->IsPlaying());
    application->OnFrameRateSliderChanged(1);
    EXPECT_TRUE(application->IsPlaying());
    // Lets the event loop run for a moment, so that a stop which was only queued by the rate
    // change would show as well.
    QTest::qWait(50);
    EXPECT_TRUE(application->IsPlaying());
    playback->OnStop();
}

TEST_F(Wiring, TheLibraryBrushPreviewAndColourPotsFollowTheLayout) {
    // The second level's layout has no library frame.
    ASSERT_NE(application->GetArtLibraryPanel(), nullptr);
    EXPECT_FALSE(application->IsArtLibraryVisible());
    // One preview per document, however often the layout is wired.
    QWidget* preview = application->GetBrushPreview();
    ASSERT_NE(preview, nullptr);
    // Wiring again has to keep the same preview widget; the pointer comparison below would notice
    // a replacement.
    application->WirePanels();
    EXPECT_EQ(application->GetBrushPreview(), preview);
    // Without the indicator's frame (the preview goes with it) no preview is made.
    while (QFrame* frame = Find<QFrame>("brushSizeIndicator")) delete frame;
    application->WirePanels();
    EXPECT_EQ(application->GetBrushPreview(), nullptr);
    // A new project has no pots file of its own: the pots load from an empty path.
    EXPECT_TRUE(application->GetColorPotsPath().empty());
}

TEST_F(Wiring, TheSidePanelSwitchGoesToTheLibraryAndBack) {
    auto* stack = Find<QStackedWidget>("SidePanelStack");
    ASSERT_NE(stack, nullptr);
    // The second level's layout has no library frame, so the test supplies one under the object
    // name the switch works with. The stack takes ownership of it when it is added.
    auto* library = new QFrame;
    library->setObjectName(QStringLiteral("ArtLibraryFrame"));
    stack->addWidget(library);
    // Adding a page to a stack that already has one leaves the current page alone, so this
    // remembers the page to which the second switch has to return.
    QWidget* first = stack->currentWidget();
    // Asks for the command's state with a fresh object each time. The check mark must say whether
    // the library is in front, while the text names the other page, the one a switch would lead
    // to.
    const auto text = [&] {
        GUT_CmdUI ui;
        application->OnUpdateSwitchBetweenArtLibAndTools(&ui);
        EXPECT_TRUE(ui.enabled);
        EXPECT_EQ(ui.check, stack->currentWidget() == library);
        return ui.text;
    };
    EXPECT_EQ(text(), UT_GetLocalizedString("IDS_SHOW_LIBRARY"));
    application->OnSwitchBetweenArtLibAndTools();
    EXPECT_EQ(stack->currentWidget(), library);
    EXPECT_EQ(text(), UT_GetLocalizedString("IDS_SHOW_DRAWING_TOOLS"));
    application->OnSwitchBetweenArtLibAndTools();
    EXPECT_EQ(stack->currentWidget(), first);
}

TEST_F(Wiring, TheHelpCommandsOpenTheirPagesThroughTheOpener) {
    RecordOpenings();
    application->OnTroubleShootingHelp();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl(UT_QStringFromWString(UT_GetLocalizedString("IDS_WEB_SUPPORT_URL"))));

    // The tour opens only a help page that can be read.
    const UT_String programFolder = UT_GetApplicationFolder();
    // This folder holds no help page, so the tour must open nothing.
    const TestFolder without;
    UT_SetApplicationFolder(without.Path().u16string());
    opened.clear();
    application->OnHelpTakeATour();
    EXPECT_TRUE(opened.empty());
    const TestFolder with;
    (void)with.WriteFile("Resources/help/full/help.html", "<html/>");
    UT_SetApplicationFolder(with.Path().u16string());
    application->OnHelpTakeATour();
    application->OnHelp();
    UT_SetApplicationFolder(programFolder);
    // One opening comes from the tour and one from the help command, and both must be the same
    // local file. The expected end of its path is read from the configuration, not repeated here.
    ASSERT_EQ(opened.size(), 2u);
    const QString expected = UT_QStringFromWString(UT_Config::Instance()->GetString(22));
    EXPECT_TRUE(opened[0].isLocalFile());
    EXPECT_TRUE(opened[0].toLocalFile().endsWith(expected));
    EXPECT_EQ(opened[1], opened[0]);
}

TEST_F(Wiring, TheTitleNamesTheProjectAndTheStatusBarCommandNeverChecks) {
    const QString name = UT_QStringFromWString(application->GetApplicationName());
    // An empty project name gives the application's name alone, without the separator that "Walk
    // cycle" gets.
    project->SetName(u"");
    application->UpdateWindowTitle();
    EXPECT_EQ(application->GetMainWindow()->windowTitle(), name);
    project->SetName(u"Walk cycle");
    application->UpdateWindowTitle();
    EXPECT_EQ(application->GetMainWindow()->windowTitle(), name + QStringLiteral(" - Walk cycle"));

    QStatusBar* status = application->GetMainWindow()->statusBar();
    // Starts from both states, so the toggle is tested in both directions. The command stays
    // unchecked whether the bar is shown or hidden.
    for (const bool shown : {false, true}) {
        status->setVisible(shown);
        GUT_CmdUI ui;
        application->OnUpdateShowStatusBar(&ui);
        EXPECT_TRUE(ui.enabled);
        EXPECT_FALSE(ui.check || ui.menuCheck);
        EXPECT_FALSE(ui.text.empty());
        application->OnShowStatusBar();
        EXPECT_EQ(status->isVisible(), !shown);
    }
}

namespace {

// A canvas view that counts its redraws.
class CountingView : public CCanvasView {
public:
    using CCanvasView::CCanvasView;
    // Counts the call and draws nothing, so the number of redraws can be read exactly. The other
    // overrides only satisfy the interface.
    void Refresh() override { ++refreshes; }
    void GetHScrollRange(std::int32_t&, std::int32_t&) override {}
    void GetVScrollRange(std::int32_t&, std::int32_t&) override {}
    void GetPageSizes(std::int32_t&, std::int32_t&) override {}
    void GetScrollPosition(std::int32_t&, std::int32_t&) override {}
    void SetScrollPosition(std::int32_t, std::int32_t) override {}
    void SetVScrollPosition(std::int32_t) override {}
    void SetHScrollPosition(std::int32_t) override {}
    std::int32_t GetHScrollStep() override { return 1; }
    std::int32_t GetVScrollStep() override { return 1; }
    CToolManagerInterface* GetToolManager() override { return nullptr; }
    void DrawScene(GR_GraphicOps&) override {}
    int refreshes = 0;
};

}  // namespace

TEST_F(Wiring, DelayedRedrawsSkipTheOnlyAskingViewAndComeASecondAfterTheLastRequest) {
    // The views of the camera, top and side windows stand aside for counting ones meanwhile.
    QWidget window;
    // Owns the counting views; the holders and the views list have plain pointers to them.
    std::vector<std::unique_ptr<CountingView>> owned;
    std::vector<CountingView*> views;
    // The original view and host of each holder. The QPointer becomes null if the host widget is
    // deleted in the meantime, so a dead host is not put back.
    std::vector<std::pair<CCanvasView*, QPointer<QWidget>>> kept;
    std::vector<CViewHolder*> holders;
    for (const auto kind : {JyxApplication::kCameraView, JyxApplication::kTopView, JyxApplication::kSideView}) {
        CViewHolder* holder = application->GetViewHolder(kind);
        ASSERT_NE(holder, nullptr);
        holders.push_back(holder);
        kept.emplace_back(holder->canvasView, holder->host);
        owned.push_back(std::make_unique<CountingView>(project, true, QStringLiteral("counting")));
        views.push_back(owned.back().get());
        holder->canvasView = views.back();
        // A holder without a host borrows the local window, so all three views count as hosted.
        if (holder->host.isNull()) holder->host = &window;
    }
    // Declared after the window and the owned views, so it runs before they are destroyed,
    // including when an assertion ends the test early. The holders are then never left with
    // pointers to dead views.
    const auto restore = qScopeGuard([&] {
        for (std::size_t i = 0; i < holders.size(); ++i) {
            holders[i]->canvasView = kept[i].first;
            holders[i]->host = kept[i].second;
        }
    });
    CountingView* camera = views[0];
    // The numbers come in the order camera, top, side, and they add up over the whole test.
    const auto counts = [&] {
        std::vector<int> result;
        for (const CountingView* view : views) result.push_back(view->refreshes);
        return result;
    };
    // The second request comes before the first one's second is over; the first one's second
    // ends while the second one's is still running.
    application->RefreshAllEditorsLater(camera);
    QTest::qWait(300);
    application->RefreshAllEditorsLater(camera);
    QTest::qWait(800);
    EXPECT_EQ(counts(), (std::vector<int>{0, 0, 0}));
    ASSERT_TRUE(RunUntil([&] { return views[1]->refreshes > 0; }));
    // Leaves time for a surplus redraw to show up. Exactly one for top and side means the two
    // requests were merged, and the camera, the only view that asked, stays at 0.
    QTest::qWait(100);
    EXPECT_EQ(counts(), (std::vector<int>{0, 1, 1}));
    // Two asking views: every view is redrawn.
    application->RefreshAllEditorsLater(camera);
    application->RefreshAllEditorsLater(views[1]);
    ASSERT_TRUE(RunUntil([&] { return camera->refreshes > 0; }));
    QTest::qWait(100);
    EXPECT_EQ(counts(), (std::vector<int>{1, 2, 2}));
}

TEST_F(Wiring, AnAcceptedAnimationPropertiesDialogIsOneUndoStepACancelledOneChangesNothing) {
    UT_CommandHistory& history = *project->GetCommandHistory();
    const std::size_t before = history.GetUndoCount();
    // Returning false stands for a cancelled dialog, which must leave neither an undo step nor a
    // changed rate.
    application->SetAnimPropertiesDialog([](QWidget*, int&, int&, int&) { return false; });
    application->OnShowAnimProperties();
    EXPECT_EQ(history.GetUndoCount(), before);
    EXPECT_EQ(project->GetFrameRate(), CAnimationSetObj::kDefaultFrameRate);

    const int width = project->GetCameraWidth();
    const int height = project->GetCameraHeight();
    // The dialog receives rate, width and height by reference, already filled from the project,
    // and its answers are written back into the same variables.
    application->SetAnimPropertiesDialog([&](QWidget*, int& r, int& w, int& h) {
        EXPECT_EQ(std::vector<int>({r, w, h}), std::vector<int>({CAnimationSetObj::kDefaultFrameRate, width, height}));
        r = 24;
        w = 720;
        h = 540;
        return true;
    });
    application->OnShowAnimProperties();
    ASSERT_EQ(history.GetUndoCount(), before + 1);
    EXPECT_EQ(history.GetUndoLabel(), UT_GetLocalizedString("IDS_CHANGE_AS_PROPERTIES"));
    EXPECT_EQ(project->GetFrameRate(), 24);
    EXPECT_EQ(project->GetCameraWidth(), 720);
    EXPECT_EQ(project->GetCameraHeight(), 540);
    // One undo has to bring back all three values, which proves that they were recorded as a
    // single step.
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(project->GetFrameRate(), CAnimationSetObj::kDefaultFrameRate);
    EXPECT_EQ(project->GetCameraWidth(), width);
    EXPECT_EQ(project->GetCameraHeight(), height);
}

TEST_F(Wiring, ASceneSwitchUpdatesTheTitleOnceItIsDone) {
    const QString name = UT_QStringFromWString(application->GetApplicationName());
    project->SetName(u"Second scene");
    AS_DopeSheetUpdateData before;
    before.code = AS_DopeSheetUpdateData::kCodeBeforeSceneMadeCurrent;
    application->Update(before);
    // Neither the new name nor the notice before the switch may touch the title; only the later
    // notice brings it up to date.
    EXPECT_NE(application->GetMainWindow()->windowTitle(), name + QStringLiteral(" - Second scene"));
    AS_DopeSheetUpdateData done;
    done.code = AS_DopeSheetUpdateData::kCodeSceneMadeCurrent;
    application->Update(done);
    EXPECT_EQ(application->GetMainWindow()->windowTitle(), name + QStringLiteral(" - Second scene"));
}

namespace {

// A camera chooser that keeps its items.
class RecordingCameraList : public CameraListWidgetIntr {
public:
    // Leaves the current index as it was, so the test resets that separately.
    void Clear() override { items.clear(); }
    void AddItem(const UT_String& item) override { items.push_back(item); }
    [[nodiscard]] int Count() const override { return static_cast<int>(items.size()); }
    void SetCurrentIndex(int index) override { current = index; }
    [[nodiscard]] int CurrentIndex() const override { return current; }
    [[nodiscard]] std::vector<UT_String> GetItems() const override { return items; }
    std::vector<UT_String> items;
    // No selection at first, so an index of 0 or more shows that an entry was chosen.
    int current = -1;
};

}  // namespace

TEST_F(Wiring, ASceneSwitchRefillsTheCameraChooserAndGivesTheDrawingViewTheScenePalettes) {
    // The views were given a chooser of the application's own.
    CameraListWidgetWin* own = application->GetCameraListWidget();
    ASSERT_NE(own, nullptr);
    // Asking again must return the same chooser and not make another.
    EXPECT_EQ(application->GetCameraListWidget(), own);
    const CViewHolder* camera = application->GetViewHolder(JyxApplication::kCameraView);
    ASSERT_NE(camera, nullptr);
    auto* sceneTools = dynamic_cast<SP_ScenePlanningToolManager*>(camera->GetSceneToolManagerHandle().Get());
    ASSERT_NE(sceneTools, nullptr);
    EXPECT_EQ(sceneTools->GetCameraList(), own);

    RecordingCameraList chooser;
    sceneTools->SetCameraList(&chooser);
    const CDopeSheetObj* scene = project->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->GetDefaultCamera(), nullptr);
    // Emptied after the chooser is installed, so that whatever is found in it later comes from the
    // notices sent below.
    chooser.items.clear();
    chooser.current = -1;
    // This view's palette list is set to null with its palette context kept. A list found there
    // later must therefore have come from the switch.
    GR_GraphicOps* context = application->GetDrawingToolManager()->GetCanvasView()->GetGraphicOps();
    ASSERT_NE(context, nullptr);
    (void)context->SetPaletteList(nullptr, context->GetPaletteContext());

    // The notice before the switch changes nothing; the switch itself refills both.
    AS_DopeSheetUpdateData before;
    before.code = AS_DopeSheetUpdateData::kCodeBeforeSceneMadeCurrent;
    application->Update(before);
    EXPECT_TRUE(chooser.items.empty());
    EXPECT_EQ(context->GetPaletteList(), nullptr);
    AS_DopeSheetUpdateData done;
    done.code = AS_DopeSheetUpdateData::kCodeSceneMadeCurrent;
    application->Update(done);
    ASSERT_FALSE(chooser.items.empty());
    EXPECT_EQ(chooser.items.front(), scene->GetDefaultCamera()->GetName());
    // Camera entries and chooser items run in parallel, so the chooser's index also selects the
    // camera, which must be the scene's current one.
    ASSERT_EQ(sceneTools->GetCameraEntries().size(), chooser.items.size());
    ASSERT_GE(chooser.current, 0);
    EXPECT_EQ(sceneTools->GetCameraEntries()[static_cast<std::size_t>(chooser.current)], scene->GetCurrentCamera());
    EXPECT_EQ(context->GetPaletteList(), scene->GetPaletteList());
    // The recording chooser is a local object, so the manager gets its own one back before the
    // local is destroyed.
    sceneTools->SetCameraList(own);

    // The chooser goes with the views.
    const QPointer<CameraListWidgetWin> guard(own);
    application->TearDownViews();
    EXPECT_TRUE(guard.isNull());
}

TEST_F(Wiring, APressedShortcutRunsItsCommandUnlessATextFieldHasTheFocus) {
    UI_ActionTable& table = application->GetActionTable();
    UI_ShortcutSettings original;
    table.GetCurrentShortcuts(original);
    // Puts the previous shortcuts back however the test ends, since the table belongs to the
    // application.
    const auto restore = qScopeGuard([&] { table.ApplyShortcuts(original); });
    UI_ShortcutSettings shortcuts = original;
    const QKeySequence key(Qt::Key_F9);
    // Takes F9 away from every command that has it, so that the key can mean only the status bar
    // command.
    for (auto& [id, setting] : shortcuts)
        if (setting.keySequence == key) setting.keySequence = QKeySequence();
    // Checked first because the subscript below would silently insert an entry for an unknown id.
    ASSERT_TRUE(shortcuts.contains(QStringLiteral("viewStatusBar")));
    shortcuts[QStringLiteral("viewStatusBar")].keySequence = key;
    table.ApplyShortcuts(shortcuts);

    JyxMainWindow* window = application->GetMainWindow();
    QStatusBar* status = window->statusBar();
    status->show();
    window->activateWindow();
    window->setFocus();
    // The first press hides the bar and the second shows it again, so it is visible when the text
    // field is tried. One more press that got through would hide it.
    QTest::keyClick(window, Qt::Key_F9);
    EXPECT_FALSE(status->isVisible());
    QTest::keyClick(window, Qt::Key_F9);
    EXPECT_TRUE(status->isVisible());

    // Typing into a text field is not a command.
    auto* field = new QLineEdit(window->centralWidget());
    const auto dropField = qScopeGuard([field] { delete field; });
    field->show();
    field->setFocus();
    ASSERT_TRUE(RunUntil([&] { return QApplication::focusWidget() == field; }));
    QTest::keyClick(field, Qt::Key_F9);
    EXPECT_TRUE(status->isVisible());
}

TEST_F(Wiring, AtTheFirstLevelTheTitleStacksFollowTheFrameAndPlaybackEndsOnTheLastFrame) {
    QWidget* central = application->GetMainWindow()->centralWidget();
    std::vector<QStackedWidget*> stacks;
    // The stacks reach the application only through their object names and their place under the
    // central widget, which owns them.
    for (const char* name : {"drawingTitleStack", "frameTextStack"}) {
        auto* stack = new QStackedWidget(central);
        stack->setObjectName(QString::fromLatin1(name));
        for (int page = 0; page < 4; ++page) stack->addWidget(new QWidget);
        stacks.push_back(stack);
    }
    const auto pages = [&] { return std::vector<int>{stacks[0]->currentIndex(), stacks[1]->currentIndex()}; };
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    // Other levels leave them alone.
    cell.SetCurrentFrame(1);
    application->Update(AS_CellIteratorObserverData{AS_CellIteratorObserverData::kMoved, -1});
    EXPECT_EQ(pages(), (std::vector<int>{0, 0}));
    application->SetUserLevel(1);
    application->Update(AS_CellIteratorObserverData{AS_CellIteratorObserverData::kMoved, -1});
    EXPECT_EQ(pages(), (std::vector<int>{1, 1}));
    CInteractivePlaybackControl* playback = application->GetPlaybackControl();
    playback->OnPlay();
    ASSERT_TRUE(playback->IsPlaying());
    // Page 3 is shown while playback runs, whatever the current frame is. After the stop the frame
    // becomes 2 through the event loop, hence the wait, and the pages follow it.
    EXPECT_EQ(pages(), (std::vector<int>{3, 3}));
    playback->OnStop();
    ASSERT_TRUE(RunUntil([&] { return cell.GetCurrentFrame() == 2; }));
    EXPECT_EQ(pages(), (std::vector<int>{2, 2}));
}

TEST_F(Wiring, TheWhatsThisBubbleGivesTheFocusBackAndARestoredWindowBringsItsDialogBack) {
    QWidget* central = application->GetMainWindow()->centralWidget();
    auto* first = new QLineEdit(central);
    auto* second = new QLineEdit(central);
    first->show();
    second->show();
    application->GetMainWindow()->activateWindow();
    first->setFocus();
    ASSERT_TRUE(RunUntil([&] { return QApplication::focusWidget() == first; }));
    // The first field has the focus at this moment, so it is the one that must get it back,
    // although the second field holds it when the bubble closes.
    application->OnContextHelp();
    QWhatsThis::leaveWhatsThisMode();
    second->setFocus();
    ASSERT_TRUE(RunUntil([&] { return QApplication::focusWidget() == second; }));
    // The bubble closes as it does on a click.
    QWhatsThis::showText(QPoint(10, 10), QStringLiteral("help"), central);
    QWidget* bubble = nullptr;
    // Qt's help bubble is of a private class, so it can be found only by its class name among the
    // top-level widgets.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("QWhatsThat")) bubble = widget;
    ASSERT_NE(bubble, nullptr);
    bubble->hide();
    ASSERT_TRUE(RunUntil([&] { return QApplication::focusWidget() == first; }));

    QDialog dialog(application->GetMainWindow());
    dialog.setModal(true);
    dialog.show();
    ASSERT_TRUE(RunUntil([&] { return QApplication::activeModalWidget() == &dialog; }));
    dialog.setWindowState(Qt::WindowMinimized);
    // The event carries the old state, so this one says that the window was minimised until now.
    // Sending it directly avoids depending on the window system to minimise the main window.
    QWindowStateChangeEvent restored(Qt::WindowMinimized);
    QApplication::sendEvent(application->GetMainWindow(), &restored);
    EXPECT_FALSE(dialog.windowState() & Qt::WindowMinimized);
    dialog.hide();
}

namespace {

// A scene-planning tool manager as far as the application sees one.
class SceneTools : public DT_ToolManager {
public:
    // Does nothing on each call; the test only compares its address with the manager the
    // application returns.
    SceneTools() : DT_ToolManager(QStringLiteral("sceneTools")) {}
    void Reset() override {}
    void Suspend() override {}
    void Resume() override {}
    void OnKeyUp(PL_KeyCode) override {}
    void OnKeyDown(PL_KeyCode, bool, const std::u16string&) override {}
    bool OnPointerEvent(std::int32_t, PL_KeyModifiers, const UT_Point*, const float*, std::int32_t,
                        const PL_WindowRef&) override {
        return false;
    }
    void UpdateCursor(UT_Point) override {}
};

}  // namespace

TEST_F(Wiring, WithAnotherWindowActiveTheCameraViewsIdleDrawingManagerGivesWayToTheSceneManager) {
    CViewHolder* camera = application->GetViewHolder(JyxApplication::kCameraView);
    ASSERT_NE(camera, nullptr);
    SceneTools scene;
    DT_DrawingToolManager idle(project);
    // The idle manager does have a current tool, so the choice below depends on whether it is
    // active and not on whether it has a tool.
    ASSERT_NE(idle.GetCurrentToolId(), 0);
    // Both pointers are kept so that the holder gets them back before the local managers are
    // destroyed.
    CToolManagerInterface* const drawing = camera->drawingToolManager;
    CToolManagerInterface* const planning = camera->sceneToolManager;
    camera->drawingToolManager = &idle;
    camera->sceneToolManager = &scene;
    QWidget other;
    other.show();
    other.activateWindow();
    // With this window active the drawing view does not count as active, so the application has to
    // choose between the camera view's two managers.
    ASSERT_TRUE(RunUntil([&] { return QApplication::activeWindow() == &other; }));
    EXPECT_FALSE(application->IsDrawingViewActive());
    idle.SetActive(true);
    EXPECT_EQ(application->GetCurrentToolManager(), &idle);
    idle.SetActive(false);
    EXPECT_EQ(application->GetCurrentToolManager(), &scene);
    camera->drawingToolManager = drawing;
    camera->sceneToolManager = planning;
}

TEST_F(Wiring, CanvasCommandsGoToTheFirstHostedViewThatHasThem) {
    // The leading 1 is what Qt's SLOT macro puts before a slot's signature. The result is false
    // when no hosted view has the slot, as the last name shows.
    EXPECT_TRUE(application->ForwardToCanvasHosts("1OnCanvasZoomIn()"));
    EXPECT_TRUE(application->ForwardToCanvasHosts("1OnResetCanvasTransform()"));
    EXPECT_FALSE(application->ForwardToCanvasHosts("1OnNoSuchCommand()"));
}
