// The View menu's choice of the scene view on the real main window, as a new user meets it at
// the start level and after More Features: Top View and Side View (and their keys) and Switch
// Views show the view in the scene pane, whose title names it, whichever view has the focus.
#include "app/JyxViewSwitcher.h"

#include "app/CViewHolder.h"
#include "app/JyxApplication.h"
#include "app/WqApplication.h"
#include "app/JyxMenuBar.h"
#include "tests/app/AppTestSupport.h"

#include "render/views/CCanvasView.h"
#include "render/views/CGridControl.h"
#include "render/views/CScrollDrawView.h"

#include "canvas/VL_View.h"
#include "gui/command/GUT_Action.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace {

class ViewChoice : public AppProjectTest {
protected:
    void SetUp() override {
        AppProjectTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(ShowTheMainWindowActive(*application));
        ASSERT_TRUE(RunUntil([&] {
            return ViewCanvasHost(*application, JyxApplication::kDrawingView) != nullptr &&
                   ViewCanvasHost(*application, JyxApplication::kCameraView) != nullptr;
        }));
        scenePane = ViewCanvasHost(*application, JyxApplication::kCameraView);
    }

    // The view the scene pane shows, and the title above it.
    [[nodiscard]] const CViewRecord* Shown() const { return scenePane->GetViewRecord(); }
    [[nodiscard]] const CViewRecord* Record(JyxApplication::ViewWindow view) const {
        return application->GetViewHolder(view);
    }
    [[nodiscard]] QString Title() const {
        const QLabel* title = JyxViewSwitcher::FindPaneTitle(scenePane);
        return title != nullptr ? title->text() : QString();
    }
    // The command's menu-bar action, validated as the idle time validates it; null (and a
    // failure) for an unknown id.
    [[nodiscard]] QAction* Validated(const char* id) const {
        GUT_Action* command = application->GetActionTable().FindAction(QString::fromLatin1(id));
        EXPECT_NE(command, nullptr) << id;
        if (command == nullptr) return nullptr;
        command->validateAction();
        return command->GetAction();
    }
    [[nodiscard]] bool Enabled(const char* id) const {
        const QAction* action = Validated(id);
        return action != nullptr && action->isEnabled();
    }
    // Leaves the keyboard in no widget, as far as the views' commands can tell a click in the
    // timeline from it.
    static void DropTheFocus() {
        if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
        QApplication::processEvents();
    }
    // Gives the canvas of the drawing pane or of the scene pane the keyboard, as a click does.
    void Focus(bool drawingPane) const {
        CScrollDrawView* pane = drawingPane ? ViewCanvasHost(*application, JyxApplication::kDrawingView) : scenePane;
        pane->GetCanvasWidget()->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }

    CScrollDrawView* scenePane = nullptr;
};

struct Choice {
    const char* id;
    JyxApplication::ViewWindow view;
    const char* title;
};
constexpr Choice kChoices[] = {
    {"viewSwitchToTop", JyxApplication::kTopView, "Top"},
    {"viewSwitchToSide", JyxApplication::kSideView, "Side"},
    {"viewSwitchToCamera", JyxApplication::kCameraView, "Camera"},
};

TEST_F(ViewChoice, AtBothLevelsTheViewMenuShowsEachSceneViewInTheScenePaneUnderItsTitle) {
    ASSERT_EQ(application->GetUserLevel(), WqApplication::kStartLevel);
    EXPECT_EQ(Title(), QStringLiteral("Camera"));
    for (const int level : {WqApplication::kStartLevel, WqApplication::kLastLevel}) {
        application->SetUserLevel(level);
        application->GetMenuBar().BuildMenuBar();
        for (const bool drawingPane : {true, false}) {
            for (const Choice& c : kChoices) {
                SCOPED_TRACE(std::string(c.id) + " at level " + std::to_string(level));
                Focus(drawingPane);
                ASSERT_NO_FATAL_FAILURE(Choose(c.id));
                EXPECT_EQ(Shown(), Record(c.view));
                EXPECT_EQ(Title(), QString::fromLatin1(c.title));
                EXPECT_EQ(ViewCanvasHost(*application, c.view), scenePane);
                // The drawing pane keeps the drawing view.
                EXPECT_EQ(ViewCanvasHost(*application, JyxApplication::kDrawingView)->GetViewRecord(),
                          Record(JyxApplication::kDrawingView));
            }
        }
    }
}

TEST_F(ViewChoice, TheKeysOfTheSceneViewsWorkAtTheStartLevel) {
    // The keys' actions are items of the start level's menus: the toolkit's shortcuts take them
    // with the modifiers of the key's own event.
    QWidget* drawing = ViewCanvasHost(*application, JyxApplication::kDrawingView)->GetCanvasWidget();
    for (const auto& [key, view, title] : {std::tuple{Qt::Key_3, JyxApplication::kTopView, "Top"},
                                           std::tuple{Qt::Key_4, JyxApplication::kSideView, "Side"},
                                           std::tuple{Qt::Key_2, JyxApplication::kCameraView, "Camera"}}) {
        SCOPED_TRACE(title);
        drawing->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(drawing, key, Qt::ControlModifier);
        EXPECT_TRUE(RunUntil([&] { return Shown() == Record(view); }));
        EXPECT_EQ(Title(), QString::fromLatin1(title));
    }
}

TEST_F(ViewChoice, SwitchViewsShowsTheNextSceneViewWhicheverViewHasTheFocus) {
    const JyxApplication::ViewWindow order[] = {JyxApplication::kTopView, JyxApplication::kSideView,
                                                JyxApplication::kCameraView, JyxApplication::kTopView};
    bool drawingPane = false;
    for (const JyxApplication::ViewWindow next : order) {
        SCOPED_TRACE(next);
        Focus(drawingPane);
        ASSERT_NO_FATAL_FAILURE(Choose("viewSwitchViews"));
        EXPECT_EQ(Shown(), Record(next));
        drawingPane = !drawingPane;
    }
    EXPECT_EQ(Title(), QStringLiteral("Top"));
    // The shown view takes the keyboard, as a click on it would give it.
    EXPECT_TRUE(scenePane->isAncestorOf(QApplication::focusWidget()));
}

// Rotate View turns the view chosen or clicked last wherever the keyboard is, as Zoom In does,
// and is greyed while that view is one that does not turn (top, side).
TEST_F(ViewChoice, TheRotationsTurnTheCommandViewWhereverTheKeyboardIs) {
    VL_View* drawing = Record(JyxApplication::kDrawingView)->canvasView->GetView();
    ASSERT_NE(drawing, nullptr);
    DropTheFocus();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    const double before = drawing->GetRotation();
    for (const char* id : {"viewRotateClockwise", "viewRotateCounterClockwise"}) EXPECT_TRUE(Enabled(id)) << id;
    ASSERT_NO_FATAL_FAILURE(Choose("viewRotateClockwise"));
    EXPECT_EQ(drawing->GetRotation(), before - 30.0);
    ASSERT_NO_FATAL_FAILURE(Choose("viewRotateCounterClockwise"));
    EXPECT_EQ(drawing->GetRotation(), before);

    ASSERT_NO_FATAL_FAILURE(Choose("viewSwitchToTop"));
    for (const bool drawingPane : {false, true}) {
        Focus(drawingPane);
        for (const char* id : {"viewRotateClockwise", "viewRotateCounterClockwise"})
            EXPECT_EQ(Enabled(id), drawingPane) << id << (drawingPane ? " in the drawing pane" : " in the top view");
    }
    DropTheFocus();
    EXPECT_FALSE(Enabled("viewRotateClockwise")) << "the top view chosen last";
}

// So do Reset Pan and Scene Background Colour, each on the view chosen last.
TEST_F(ViewChoice, ResetPanAndTheSceneBackgroundActOnTheCommandViewWhereverTheKeyboardIs) {
    // both are items of the menus after More Features
    application->SetUserLevel(WqApplication::kLastLevel);
    application->GetMenuBar().BuildMenuBar();
    VL_View* drawing = Record(JyxApplication::kDrawingView)->canvasView->GetView();
    ASSERT_NE(drawing, nullptr);
    DropTheFocus();
    drawing->SetPan(12.0, -7.0);
    QAction* resetPan = Validated("viewResetCenter");
    ASSERT_NE(resetPan, nullptr);
    EXPECT_TRUE(resetPan->isEnabled());
    ASSERT_NO_FATAL_FAILURE(Choose("viewResetCenter"));
    double x = 1.0, y = 1.0;
    drawing->GetPan(x, y);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);

    QAction* background = Validated("viewSceneBackground");
    ASSERT_NE(background, nullptr);
    ASSERT_TRUE(background->isEnabled());
    const bool shown = background->isChecked();
    ASSERT_NO_FATAL_FAILURE(Choose("viewSceneBackground"));
    EXPECT_NE(Validated("viewSceneBackground")->isChecked(), shown) << "the drawing view's background colour did not flip";
    ASSERT_NO_FATAL_FAILURE(Choose("viewSceneBackground"));
    EXPECT_EQ(Validated("viewSceneBackground")->isChecked(), shown);
}

// The Grid menu's items act on the grid of the view chosen last, with the keyboard in no view
// (in the timeline, say), at the start level and after More Features.
TEST_F(ViewChoice, TheGridItemsActOnTheCommandViewWhereverTheKeyboardIs) {
    const CGridControl* grid = Record(JyxApplication::kDrawingView)->canvasView->GetGridControl();
    ASSERT_NE(grid, nullptr);
    for (const int level : {WqApplication::kStartLevel, WqApplication::kLastLevel}) {
        SCOPED_TRACE(level);
        application->SetUserLevel(level);
        application->GetMenuBar().BuildMenuBar();
        Focus(true);
        DropTheFocus();
        const char* items[] = {"gridShowHideMenu", "gridNormal", "grid12Field", "grid16Field"};
        for (const char* id : items) {
            QAction* item = Validated(id);
            ASSERT_NE(item, nullptr);
            EXPECT_TRUE(item->isEnabled()) << id;
        }
        const bool shown = grid->IsShown();
        ASSERT_NO_FATAL_FAILURE(Choose("gridShowHideMenu"));
        EXPECT_NE(grid->IsShown(), shown) << "the drawing view's grid did not show or hide";
        ASSERT_NO_FATAL_FAILURE(Choose("grid12Field"));
        EXPECT_EQ(grid->GetFieldCount(), 12);
        ASSERT_NO_FATAL_FAILURE(Choose("grid16Field"));
        EXPECT_EQ(grid->GetFieldCount(), 16);
        ASSERT_NO_FATAL_FAILURE(Choose("gridShowHideMenu"));
        EXPECT_EQ(grid->IsShown(), shown);
    }
    // After More Features the grid's overlay, TV safety and field ratio come too.
    for (const auto& [id, state] : {std::pair{"gridTVSafety", &CGridControl::IsTVSafety},
                                    std::pair{"gridRatioField", &CGridControl::IsRatioField},
                                    std::pair{"gridOverlayMenu", &CGridControl::IsOverlay}}) {
        QAction* item = Validated(id);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isEnabled()) << id;
        const bool before = (grid->*state)();
        ASSERT_NO_FATAL_FAILURE(Choose(id));
        EXPECT_NE((grid->*state)(), before) << id;
    }
}

}  // namespace
