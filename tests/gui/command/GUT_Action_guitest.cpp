/*
 * Tests how a GUT_Action keeps its QAction in step with the object that answers its command. Most
 * tests bind a slot of the fixture's view through MakeAction, preset view.answer, cause a
 * validation, and then read the action's state and view.calls. Validation is reached directly,
 * through the idle validator for toolbars, through aboutToShow for menus and through the key-press
 * validator for shortcuts; activation validates once more by itself. The target list and both
 * validators are shared by the whole process, so what a test adds to them must leave with its
 * objects.
 */
#include "gui/command/GUT_Action.h"
#include "gui/command/GUT_ActionTargetList.h"
#include "gui/command/GUT_IdleTimeValidator.h"
#include "gui/command/GUT_KeyPressValidator.h"

#include "CommandTargets_helpers.h"
#include "tests/support/TestFolder.h"

#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

// One action bound to a view registered as the named target "view", on a toolbar and in a menu.
class ActionTest : public ::testing::Test {
protected:
    // There is no matching removal because destroying the view drops its entry from the list.
    void SetUp() override { GUT_ActionTargetList::Instance()->AddTarget(&view); }

    // The slot is written as Qt's SLOT() macro would give it, with a leading "1". An empty target
    // leaves the command to the focus route instead of the named view.
    std::unique_ptr<GUT_Action> MakeAction(const char* slot, const QByteArray& target = "view",
                                           const QKeySequence& key = {}) {
        auto action = std::make_unique<GUT_Action>("Definition text", key, nullptr, "ID_TEST");
        action->SetCommand(GUT_ActionTarget(target), slot);
        return action;
    }

    TestView view{"view"};
};

TEST_F(ActionTest, ACommandNoObjectHasShowsDisabledAndUnchecked) {
    auto action = MakeAction("1OnNobodyHasThis()", {});
    // QAction ignores setChecked unless it is checkable, so this comes first; starting out checked
    // shows that validation really clears the state.
    action->GetAction()->setCheckable(true);
    action->GetAction()->setChecked(true);
    action->validateAction();
    EXPECT_FALSE(action->IsEnabled());
    EXPECT_FALSE(action->IsChecked());
}

TEST_F(ActionTest, AnOwnerWithoutEnablerGivesEnabledUncheckedAndTheDefinitionText) {
    auto action = MakeAction("1OnPlain()");
    // Disabled beforehand, so that only the validation can account for the enabled state.
    action->GetAction()->setEnabled(false);
    action->validateAction();
    EXPECT_TRUE(action->IsEnabled());
    EXPECT_FALSE(action->IsChecked());
    EXPECT_EQ(action->GetText(), "Definition text");
}

TEST_F(ActionTest, TheEnablerTextReplacesTheTextOnlyWhenNotEmpty) {
    // OnToggle is answered by OnUpdateToggle, whose text is empty by default; that keeps the
    // definition text on the first validation.
    auto action = MakeAction("1OnToggle()");
    action->validateAction();
    EXPECT_EQ(action->GetText(), "Definition text");
    view.answer.text = "Hide grid";
    action->validateAction();
    EXPECT_EQ(action->GetText(), "Hide grid");
    EXPECT_EQ(action->GetMenuText(), "Hide grid");
}

TEST_F(ActionTest, ToolbarsShowTheCheckAndMenusTheMenuCheck) {
    auto action = MakeAction("1OnToggle()");
    QToolBar toolbar;
    QMenu menu;
    action->AddTo(&toolbar);
    action->AddTo(&menu);
    view.answer.check = true;  // SetCheck(true, false)
    view.answer.alsoInMenu = false;

    // One QAction serves both places, so its check is rewritten for whichever is about to show it:
    // the idle pass applies the toolbar's value, aboutToShow the menu's.
    GUT_IdleTimeValidator::Instance()->OnValidate();
    EXPECT_TRUE(action->IsChecked());
    auto* button = qobject_cast<QToolButton*>(toolbar.widgetForAction(action->GetAction()));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isChecked());  // pressed on the toolbar

    emit menu.aboutToShow();
    EXPECT_FALSE(action->IsChecked());  // unticked in the menu

    view.answer.alsoInMenu = true;
    emit menu.aboutToShow();
    EXPECT_TRUE(action->IsChecked());
}

TEST_F(ActionTest, AnUnchangedStateEmitsNoChange) {
    auto action = MakeAction("1OnToggle()");
    view.answer.check = true;
    view.answer.text = "Grid";
    action->validateAction();
    // The spy starts after the first validation, so it counts only what the repeated one emits.
    QSignalSpy changed(action->GetAction(), &QAction::changed);
    action->validateAction();
    EXPECT_EQ(changed.count(), 0);
    view.answer.enable = false;
    action->validateAction();
    // Only the enabled state differs; check and text are not written again, or the count would be
    // higher.
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(ActionTest, ActivationValidatesFirstAndRunsOnlyAnEnabledCommand) {
    auto action = MakeAction("1OnToggle()");
    QSignalSpy activated(action.get(), &GUT_Action::activated);
    action->validateAction();
    ASSERT_TRUE(action->IsEnabled());

    view.answer.enable = false;  // the state changed since the last validation
    // The QAction still counts as enabled here, so the trigger gets through and the validation
    // made on activation has to stop it.
    action->GetAction()->trigger();
    EXPECT_TRUE(view.calls.isEmpty());
    EXPECT_FALSE(action->IsEnabled());
    EXPECT_EQ(activated.count(), 0);

    view.answer.enable = true;
    // The QAction is disabled by now and trigger() would do nothing. A direct activation shows
    // that the fresh validation enables it before the slot runs.
    action->activateAction();
    EXPECT_EQ(view.calls, QStringList{"OnToggle"});
    EXPECT_EQ(activated.count(), 1);
}

TEST_F(ActionTest, AShortcutMeetsAFreshValidation) {
    TestWindow window;
    auto action = MakeAction("1OnToggle()", "view", QKeySequence(Qt::Key_F7));
    // Qt matches a shortcut only through a widget that holds the action, and only while its window
    // is active.
    window.addAction(action->GetAction());
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    action->validateAction();
    ASSERT_TRUE(action->IsEnabled());

    view.answer.enable = false;
    QTest::keyClick(&window, Qt::Key_F7);
    EXPECT_TRUE(view.calls.isEmpty());
    EXPECT_FALSE(action->IsEnabled());

    view.answer.enable = true;
    // Qt does not fire the shortcut of a disabled action, so this pass must enable it before the
    // key arrives.
    GUT_KeyPressValidator::Instance()->OnValidate();  // the action joined the key-press validator
    ASSERT_TRUE(action->IsEnabled());
    QTest::keyClick(&window, Qt::Key_F7);
    EXPECT_EQ(view.calls, QStringList{"OnToggle"});

    action->SetShortcut({});  // leaves the key-press validator
    view.answer.enable = false;
    GUT_KeyPressValidator::Instance()->OnValidate();
    // Still enabled although the view now answers false: the pass no longer reaches this action.
    EXPECT_TRUE(action->IsEnabled());
}

TEST_F(ActionTest, ANamedTargetLackingTheSlotIsNeitherEnabledNorRun) {
    auto action = MakeAction("1aboutQt()");  // the application has it, the named view does not
    action->validateAction();
    EXPECT_FALSE(action->IsEnabled());
    action->activateAction();

    // A name that was never registered does not fall back to another object, even though the view
    // has the slot.
    auto unregistered = MakeAction("1OnToggle()", "nobody");
    unregistered->validateAction();
    EXPECT_FALSE(unregistered->IsEnabled());
    unregistered->activateAction();
    EXPECT_TRUE(view.calls.isEmpty());

    // "qApp" resolves to the application without being registered by the test.
    auto application = MakeAction("1aboutQt()", "qApp");
    application->validateAction();
    EXPECT_TRUE(application->IsEnabled());
}

TEST_F(ActionTest, RegisteringANameAgainReplacesTheTargetButResolvedReferencesKeepTheirs) {
    GUT_ActionTarget first("panel");
    auto earlier = std::make_unique<TestView>("panel");
    GUT_ActionTargetList::Instance()->AddTarget(earlier.get());
    ASSERT_TRUE(first.Resolve());
    EXPECT_EQ(first.GetTarget(), earlier.get());

    TestView later("panel");
    GUT_ActionTargetList::Instance()->AddTarget(&later);
    GUT_ActionTarget second("panel");
    ASSERT_TRUE(second.Resolve());
    EXPECT_EQ(second.GetTarget(), &later);
    EXPECT_EQ(first.GetTarget(), earlier.get());  // cached until that object goes

    earlier.reset();  // destroying either object removes the entry for the name
    EXPECT_EQ(first.GetTarget(), nullptr);
    EXPECT_EQ(GUT_ActionTargetList::Instance()->FindTarget("panel"), nullptr);
    EXPECT_FALSE(first.Resolve());
    // The lost entry does not touch a reference that already resolved to a living object.
    EXPECT_EQ(second.GetTarget(), &later);

    GUT_ActionTargetList::Instance()->AddTarget(&later);
    EXPECT_TRUE(first.Resolve());  // the name is looked up again
    EXPECT_EQ(first.GetTarget(), &later);
    // Removal, unlike replacement, also clears the references that had cached the object, though
    // it is still alive.
    GUT_ActionTargetList::Instance()->RemoveTarget(&later);
    EXPECT_EQ(first.GetTarget(), nullptr);
    EXPECT_EQ(second.GetTarget(), nullptr);
}

TEST_F(ActionTest, ADestroyedToolbarStopsIdleValidation) {
    auto action = MakeAction("1OnToggle()");
    auto toolbar = std::make_unique<QToolBar>();
    action->AddTo(toolbar.get());
    action->AddTo(toolbar.get());  // joins once
    GUT_IdleTimeValidator::Instance()->OnValidate();
    // Being added twice would give 2 here if the action had joined the idle validator twice.
    EXPECT_EQ(view.answer.calls, 1);
    toolbar.reset();
    GUT_IdleTimeValidator::Instance()->OnValidate();
    EXPECT_EQ(view.answer.calls, 1);

    // A tool button takes the action as its default action, while a plain widget is left without
    // it.
    QToolButton button;
    action->AddTo(&button);
    EXPECT_EQ(button.defaultAction(), action->GetAction());
    QWidget other;
    action->AddTo(&other);
    EXPECT_TRUE(other.actions().isEmpty());
}

TEST_F(ActionTest, AnActionWithoutCommandIsLeftAlone) {
    GUT_Action action(nullptr, "ID_EMPTY");
    // A QAction starts enabled, so it is disabled first to show that validation without a command
    // changes nothing, unlike a command that no object has.
    action.GetAction()->setEnabled(false);
    action.validateAction();
    action.activateAction();
    EXPECT_FALSE(action.IsEnabled());
}

TEST_F(ActionTest, ASlotDeclaredWithAnArgumentIsReportedAndTheProgramGoesOn) {
    CollectingHandler handler;
    // The handler is declared before the scope and so outlives its use as the message handler.
    UT_MessageHandlerScope scope(&handler);
    auto action = MakeAction("1OnTakesInt(int)");
    QMenu menu;
    action->AddTo(&menu);
    menu.popup(QPoint(100, 100));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    // Chosen from the open menu while the event loop runs.
    QTimer::singleShot(0, &menu, [&menu, &action] {
        menu.setActiveAction(action->GetAction());
        QTest::keyClick(&menu, Qt::Key_Return);
    });
    EXPECT_TRUE(QTest::qWaitFor([&handler] { return !handler.texts.isEmpty(); }, 5000));
    // The message names the class and the slot without its argument list.
    ASSERT_EQ(handler.texts, QStringList{"TestView::OnTakesInt slot not reconized"});
    EXPECT_EQ(handler.kinds.front(), UT_MessageKind::Critical);
    EXPECT_TRUE(view.calls.isEmpty());
}

TEST_F(ActionTest, TheIconFormFollowsTheCheckableStateAndTheToggleName) {
    TestFolder program;
    std::filesystem::create_directories(program.Path() / "Resources" / "icons");
    const QString icons = QString::fromStdString((program.Path() / "Resources" / "icons").string());
    // The two sizes tell the pictures apart later: 24 means the normal picture, 32 the checked
    // one.
    for (int size : {24, 32}) {
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(Qt::gray);
        ASSERT_TRUE(image.save(icons + QStringLiteral("/grid%1.png").arg(size)));
    }
    UT_ResetResourceFolderCaches();
    UT_SetApplicationFolder(program.Path().u16string());
    const UT_String picture = u"icons/grid24.png";
    const UT_String checkedPicture = u"icons/grid32.png";

    GUT_Action plain(nullptr, "ID_PLAIN");
    plain.SetIcon(picture, checkedPicture);
    EXPECT_FALSE(plain.GetIcon().isNull());
    // An action that is not checkable gets no picture for the On state, even when a checked name
    // is given.
    EXPECT_TRUE(plain.GetIcon().availableSizes(QIcon::Normal, QIcon::On).isEmpty());

    GUT_Action checkable(nullptr, "ID_CHECKABLE");
    checkable.SetCheckable(true);
    checkable.SetIcon(picture, {});
    // With no checked name, the normal picture serves the On state too, hence 24.
    EXPECT_EQ(checkable.GetIcon().availableSizes(QIcon::Normal, QIcon::On), QList<QSize>{QSize(24, 24)});

    GUT_Action toggle(nullptr, "ID_TOGGLE");
    toggle.SetCheckable(true);
    toggle.SetIcon(picture, checkedPicture);
    EXPECT_EQ(toggle.GetIcon().availableSizes(QIcon::Normal, QIcon::On), QList<QSize>{QSize(32, 32)});
    EXPECT_EQ(toggle.GetIconName(), picture);
    EXPECT_EQ(toggle.GetToggleIconName(), checkedPicture);

    GUT_Action missing(nullptr, "ID_MISSING");
    missing.SetCheckable(true);
    missing.SetIcon(picture, u"no-such-picture.png");
    // One picture that cannot be found is enough to leave the action without an icon, although
    // grid24.png exists.
    EXPECT_TRUE(missing.GetIcon().isNull());

    const QIcon kept = toggle.GetIcon();
    toggle.SetIcon({}, {});  // an empty name keeps the icon
    // Equal cache keys mean it is the same icon, not one loaded again.
    EXPECT_EQ(toggle.GetIcon().cacheKey(), kept.cacheKey());
    // The application folder and its caches outlive the test, so they are reset for the tests that
    // follow.
    UT_SetApplicationFolder({});
    UT_ResetResourceFolderCaches();
}

TEST_F(ActionTest, AReferenceMadeFromAnObjectNamesItUntilItIsDestroyed) {
    auto named = std::make_unique<TestView>("unregisteredView");
    auto action = MakeAction("1OnToggle()");
    // This replaces the binding to the registered view, so the calls must arrive at the new
    // object.
    action->SetCommand(GUT_ActionTarget(named.get()), "1OnToggle()");
    action->activateAction();
    EXPECT_EQ(named->calls, QStringList{"OnToggle"});
    named.reset();  // never registered: the reference forgets it all the same
    action->validateAction();
    EXPECT_FALSE(action->IsEnabled());

    TestView unnamed;  // no name: the command follows the focus route, where nobody has it
    action->SetCommand(GUT_ActionTarget(&unnamed), "1OnToggle()");
    action->validateAction();
    EXPECT_FALSE(action->IsEnabled());
    EXPECT_TRUE(unnamed.calls.isEmpty());
}

}  // namespace
