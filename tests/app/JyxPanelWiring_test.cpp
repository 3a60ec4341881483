/*
 * Checks the links between the panels' widgets and the model in both directions. A slider move or
 * a button click has to reach the pen, the palette or the project, while a change made elsewhere
 * has to move the widget without being sent back as a user's change. Some tests call the handlers
 * of JyxPanelWiring directly with a table of values, others work the layout's own widgets, found
 * by object name. Several call WirePanels again, which has to take up changed preferences and
 * removed frames without making its widgets twice.
 */
#include "app/JyxPanelWiring.h"

#include "app/CViewHolder.h"
#include "app/JyxMainWindow.h"
#include "app/WqApplication.h"
#include "app/JyxArtLibraryCommands.h"
#include "app/JyxModelObservers.h"

#include "tests/app/AppWiringFixture.h"

#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "drawing/GR_PenStyleManager.h"
#include "gui/GUT_FileDialogs.h"
#include "panels/CUI_ColorPickerCtrl.h"
#include "panels/CUI_ColorPickerQt.h"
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

// Keeps a copy of each notification, so that both their number and their contents can be checked
// after the handler has returned.
struct PenObserver : GR_PenStyleObserverInterface {
    void OnPenStyleChanged(const OB_PenStyleUpdateData& data) override { received.push_back(data); }
    std::vector<OB_PenStyleUpdateData> received;
};

}  // namespace

TEST_F(Wiring, TheBrushSliderSetsThePenSizesAndTellsThePenObserversOnce) {
    struct Case {
        int value, minimum, maximum;
    };
    PenObserver observer;
    GR_PenStyleObservable::Instance().AddObserver(&observer);
    // The maximum takes the slider's value and the minimum follows it, from 1 at 4 to 2 at 12. At
    // 0 the minimum stays at 1 although the maximum becomes 0.
    for (const Case& c : {Case{4, 1, 4}, Case{12, 2, 12}, Case{0, 1, 0}}) {
        // Emptied for each value, so that the size checked below counts the notifications of one
        // call only.
        observer.received.clear();
        application->GetPanelWiring().OnBrushSizeSliderChanged(c.value);
        const CPenStyle* pen = GR_PenStyleManager::GetCurrentPenStyle();
        ASSERT_NE(pen, nullptr);
        EXPECT_EQ(pen->GetMinimumSize(), c.minimum) << c.value;
        EXPECT_EQ(pen->GetMaximumSize(), c.maximum) << c.value;
        ASSERT_EQ(observer.received.size(), 1u) << c.value;
        EXPECT_EQ(observer.received[0].code, 0);
        EXPECT_TRUE(observer.received[0].firstFlag && observer.received[0].secondFlag);
    }
    // Taken out before the observer goes out of scope, as the observable lives on and keeps its
    // address.
    GR_PenStyleObservable::Instance().RemoveObserver(&observer);
    // The layout's slider is wired to it.
    auto* slider = Find<QAbstractSlider>("brushSizeSlider");
    ASSERT_NE(slider, nullptr);
    // setValue emits valueChanged when the value differs, so this runs the real connection from
    // the slider to the pen.
    slider->setValue(30);
    EXPECT_EQ(GR_PenStyleManager::GetCurrentPenStyle()->GetMaximumSize(), 30);
}

// The layout's slider, with the skin's style, under the pointer: a click beside its handle pages
// the pen's size; a size set elsewhere moves it, within its range, and the move sets nothing.
TEST_F(Wiring, TheBrushSliderMovesUnderThePointerAndFollowsThePenSizeSetElsewhere) {
    auto* slider = Find<QAbstractSlider>("brushSizeSlider");
    ASSERT_NE(slider, nullptr);
    // The pointer is kept through the whole test, as the sizes change within the same pen.
    CPenStyle* pen = GR_PenStyleManager::GetCurrentPenStyle();
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(slider->value(), pen->GetMaximumSize()) << "the slider shows the pen once wired";

    // The click point is worked out from the slider's width and height, so the window has to be
    // laid out and on the screen first.
    slider->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(slider->window()));
    const int before = slider->value();
    // Two pixels inside the right edge at half height: beside the handle, on the side of the
    // larger values. The value must therefore rise by one page step and not jump to the point
    // clicked.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 2, slider->height() / 2));
    EXPECT_EQ(slider->value(), before + slider->pageStep());
    EXPECT_EQ(pen->GetMaximumSize(), slider->value());

    struct Case {
        int minimum, maximum, shown;
    };
    // The slider's range is 1 to 100, so 42 is shown as it is, 500 as 100 and 0 as 1.
    for (const Case& c : {Case{5, 42, 42}, Case{1, 500, 100}, Case{0, 0, 1}}) {
        pen->SetSizes(c.minimum, c.maximum);
        // Sent after the sizes are set, so that observers asking the pen at this moment read the
        // new ones.
        GR_PenStyleObservable::Instance().NotifyObservers(nullptr, {0, true, true, 0, 1});
        EXPECT_EQ(slider->value(), c.shown) << c.maximum;
        // If the slider's move came back as a user's change, the pen with a maximum of 500 would
        // end at 100, and the one with 0 at 1.
        EXPECT_EQ(pen->GetMinimumSize(), c.minimum) << c.maximum;
        EXPECT_EQ(pen->GetMaximumSize(), c.maximum) << c.maximum;
    }
}

TEST_F(Wiring, AColourButtonAddsOneAutoColourReusesItAndMarksTheProjectWithoutAnUndoStep) {
    CM_Palette* first = project->GetPaletteList()->GetPalette(0);
    // Also the index of the first colour added below, since new colours go to the end of the
    // palette: before, then before + 1, then before + 2.
    const std::size_t before = first->GetColorCount();
    const std::size_t undoBefore = project->GetCommandHistory()->GetUndoCount();
    // The handler takes the colour from the button's palette, so a button outside the layout does
    // as well.
    QPushButton button;
    QPalette palette = button.palette();
    palette.setColor(QPalette::Button, QColor(1, 2, 3));
    button.setPalette(palette);
    QObject::connect(&button, &QPushButton::clicked, &application->GetPanelWiring(),
                     [&] { application->GetPanelWiring().OnColorButtonClicked(&button); });

    button.click();
    // Asserted, because GetColor(before) just below needs the new entry to exist.
    ASSERT_EQ(first->GetColorCount(), before + 1);
    const CM_BaseColorObj* added = first->GetColor(before);
    EXPECT_EQ(added->GetName(), u"Auto");
    // The pen refers to its line colour by id, so the id of the new palette entry has to arrive
    // there.
    EXPECT_EQ(GR_PenStyleManager::GetCurrentPenStyle()->GetLineColorId(), added->GetId());
    EXPECT_TRUE(project->IsModified());
    // The button's colour has not changed, so the entry made by the first click is found and used
    // again.
    button.click();
    EXPECT_EQ(first->GetColorCount(), before + 1);
    // The project is marked as modified although its command history has not grown: the added
    // colour does not go through an undoable command.
    EXPECT_EQ(project->GetCommandHistory()->GetUndoCount(), undoBefore);

    // A double click applies the button's colour and opens the shared picker on it, which
    // nothing changes until a colour is picked there.
    palette.setColor(QPalette::Button, QColor(4, 5, 6));
    button.setPalette(palette);
    // QPushButton has no signal for a double click, so a change of the object name serves as the
    // trigger. Setting the name to "pot" below fires it once.
    QObject::connect(&button, &QObject::objectNameChanged, &application->GetPanelWiring(),
                     [&] { application->GetPanelWiring().OnColorButtonDoubleClicked(&button); });
    button.setObjectName(QStringLiteral("pot"));
    CUI_ColorPickerCtrl* controller = CUI_ColorPickerCtrl::FindInstance();
    ASSERT_NE(controller, nullptr);
    // The cast gives null for another kind of picker, so the assertion below also checks the type.
    auto* picker = dynamic_cast<CUI_ColorPickerQt*>(controller->GetPicker());
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_TRUE(picker->isEnabled());
    EXPECT_FALSE(controller->IsGradientAllowed());
    EXPECT_EQ(picker->GetCurrentColor(), (CM_ColorRGBA{4, 5, 6, 255}));
    EXPECT_EQ(button.palette().color(QPalette::Button), QColor(4, 5, 6));
    // Exactly one colour more: opening the picker on 4, 5, 6 must not add that colour a second
    // time.
    ASSERT_EQ(first->GetColorCount(), before + 2);
    EXPECT_EQ(GR_PenStyleManager::GetCurrentPenStyle()->GetLineColorId(), first->GetColor(before + 1)->GetId());
    // A colour picked there recolours the button and is applied.
    picker->SetColorFromEditor({240.0f, 0.2f, 0.04f}, {7, 8, 9, 255});
    EXPECT_EQ(button.palette().color(QPalette::Button), QColor(7, 8, 9));
    EXPECT_EQ(first->GetColorCount(), before + 3);
    EXPECT_EQ(GR_PenStyleManager::GetCurrentPenStyle()->GetLineColorId(), first->GetColor(before + 2)->GetId());
    // The shared picker still works on the local button, so it is deleted while that button
    // exists.
    CUI_ColorPickerCtrl::DeleteInstance();
}

TEST_F(Wiring, TheFrameRateSliderFollowsThePreferenceWithoutChangingTheProject) {
    struct Case {
        int rate, position;
    };
    // The three positions stand for 6, 12 and 24 frames per second, and a rate that is none of
    // these, such as 25, takes the middle position.
    for (const Case& c : {Case{6, 1}, Case{12, 2}, Case{24, 3}, Case{25, 2}})
        EXPECT_EQ(JyxPanelWiring::SliderPositionOfFrameRate(c.rate), c.position) << c.rate;
    auto* slider = Find<QAbstractSlider>("frameRateSlider");
    ASSERT_NE(slider, nullptr);
    // Each rate gives another position than the one before it, so the slider really moves every
    // time and a move sent back to the project would show.
    for (const Case& c : {Case{24, 3}, Case{25, 2}, Case{6, 1}}) {
        PR_Preferences::Instance().SetFrameRate(c.rate);
        // The preference is read while the panels are wired, so the wiring has to run again after
        // each change.
        application->GetPanelWiring().WirePanels();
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
    // Positions 0 and 4, outside the slider's three, fall back to 12. The last row leaves the
    // project at 24, so that the move during playback below changes the rate, from 24 to 6.
    for (const Case& c : {Case{1, 6}, Case{2, 12}, Case{3, 24}, Case{0, 12}, Case{4, 12}, Case{3, 24}}) {
        application->GetPanelWiring().OnFrameRateSliderChanged(c.position);
        EXPECT_EQ(project->GetFrameRate(), c.rate) << c.position;
    }
    CInteractivePlaybackControl* playback = application->GetPlaybackControl();
    ASSERT_NE(playback, nullptr);
    // Also at the first level, where the end of playback moves the current frame.
    application->SetUserLevel(1);
    playback->OnPlay();
    ASSERT_TRUE(application->IsPlaying());
    application->GetPanelWiring().OnFrameRateSliderChanged(1);
    EXPECT_TRUE(application->IsPlaying());
    // Runs the event loop for a while, so that a stop put off until later would show as well.
    QTest::qWait(50);
    EXPECT_TRUE(application->IsPlaying());
    // Stopped here, so that no playback runs on into the end of the test.
    playback->OnStop();
}

TEST_F(Wiring, TheLibraryBrushPreviewAndColourPotsFollowTheLayout) {
    // The second level's layout has no library frame.
    ASSERT_NE(application->GetArtLibraryCommands().GetArtLibraryPanel(), nullptr);
    EXPECT_FALSE(application->GetArtLibraryCommands().IsArtLibraryVisible());
    // One preview per document, however often the layout is wired.
    QWidget* preview = application->GetPanelWiring().GetBrushPreview();
    ASSERT_NE(preview, nullptr);
    application->GetPanelWiring().WirePanels();
    EXPECT_EQ(application->GetPanelWiring().GetBrushPreview(), preview);
    // Without the indicator's frame (the preview goes with it) no preview is made.
    while (QFrame* frame = Find<QFrame>("brushSizeIndicator")) delete frame;
    // Deleting a frame also deletes its children, so the preview is already gone when the panels
    // are wired again. The wiring must then forget the old pointer, and GetBrushPreview must
    // answer null.
    application->GetPanelWiring().WirePanels();
    EXPECT_EQ(application->GetPanelWiring().GetBrushPreview(), nullptr);
    // A new project has no pots file of its own: the pots load from an empty path.
    EXPECT_TRUE(application->GetColorPotsPath().empty());
}

TEST_F(Wiring, TheSidePanelSwitchGoesToTheLibraryAndBack) {
    auto* stack = Find<QStackedWidget>("SidePanelStack");
    ASSERT_NE(stack, nullptr);
    auto* library = new QFrame;
    library->setObjectName(QStringLiteral("ArtLibraryFrame"));
    // The stack takes ownership of the page. It already has pages, so the new one does not become
    // the current one.
    stack->addWidget(library);
    // The page of the tools, to which the second switch has to return.
    QWidget* first = stack->currentWidget();
    // Each call also checks that the command is enabled and that its mark follows the page shown.
    // The text names the page the next switch leads to, so it offers the library while the tools
    // are up.
    const auto text = [&] {
        GUT_CmdUI ui;
        application->OnUpdateSwitchBetweenArtLibAndTools(&ui);
        EXPECT_TRUE(ui.enabled);
        EXPECT_EQ(ui.check, stack->currentWidget() == library);
        return ui.text;
    };
    EXPECT_EQ(text(), UT_GetLocalizedString("IDS_SHOW_LIBRARY"));
    stack->setFixedWidth(84);  // the tools' width in the layouts
    application->OnSwitchBetweenArtLibAndTools();
    EXPECT_EQ(stack->currentWidget(), library);
    EXPECT_EQ(text(), UT_GetLocalizedString("IDS_SHOW_DRAWING_TOOLS"));
    // The library's thumbnails get room; the tools take the layout's width back.
    EXPECT_GE(stack->minimumWidth(), 200);
    EXPECT_EQ(stack->minimumWidth(), stack->maximumWidth());
    application->OnSwitchBetweenArtLibAndTools();
    EXPECT_EQ(stack->currentWidget(), first);
    // setFixedWidth sets both limits, so both have to be back at 84, the width from before the
    // first switch.
    EXPECT_EQ(stack->minimumWidth(), 84);
    EXPECT_EQ(stack->maximumWidth(), 84);
}

TEST_F(Wiring, AtTheFirstLevelTheTitleStacksFollowTheFrameAndPlaybackEndsOnTheLastFrame) {
    QWidget* central = application->GetMainWindow()->centralWidget();
    std::vector<QStackedWidget*> stacks;
    // The title stacks are found by object name, so two made by hand below the central widget,
    // which owns them, take part like those of a layout.
    for (const char* name : {"drawingTitleStack", "frameTextStack"}) {
        auto* stack = new QStackedWidget(central);
        stack->setObjectName(QString::fromLatin1(name));
        // Four pages make the indexes 0 to 3 valid: 0 to 2 for the frames and 3 for a running
        // playback.
        for (int page = 0; page < 4; ++page) stack->addWidget(new QWidget);
        stacks.push_back(stack);
    }
    const auto pages = [&] { return std::vector<int>{stacks[0]->currentIndex(), stacks[1]->currentIndex()}; };
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    // Other levels leave them alone.
    cell.SetCurrentFrame(1);
    application->GetModelObservers().Update(AS_CellIteratorObserverData{AS_CellIteratorObserverData::kMoved, -1});
    EXPECT_EQ(pages(), (std::vector<int>{0, 0}));
    application->SetUserLevel(1);
    // The frame is still 1 and the update is the same as above, so the level alone makes the
    // stacks turn to page 1.
    application->GetModelObservers().Update(AS_CellIteratorObserverData{AS_CellIteratorObserverData::kMoved, -1});
    EXPECT_EQ(pages(), (std::vector<int>{1, 1}));
    CInteractivePlaybackControl* playback = application->GetPlaybackControl();
    playback->OnPlay();
    ASSERT_TRUE(playback->IsPlaying());
    // While playing, both stacks show page 3, whichever frame is current.
    EXPECT_EQ(pages(), (std::vector<int>{3, 3}));
    playback->OnStop();
    // The current frame moves to the last one, 2, at some time after OnStop, so the test waits for
    // it. The stacks then follow from page 3 to page 2.
    ASSERT_TRUE(RunUntil([&] { return cell.GetCurrentFrame() == 2; }));
    EXPECT_EQ(pages(), (std::vector<int>{2, 2}));
}
