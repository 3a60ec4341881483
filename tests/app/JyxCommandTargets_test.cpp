// The application's collaborators take their commands themselves: each action of the action
// file whose slot a collaborator has names that collaborator as its target, the name finds it,
// and the command and its enabler reach it from the action.
#include "app/JyxApplication.h"

#include "app/JyxArtLibraryCommands.h"
#include "app/JyxBackgroundImport.h"
#include "app/JyxDisplayToggles.h"
#include "app/JyxExportCommands.h"
#include "app/JyxHelpCommands.h"
#include "app/JyxInspirationMovies.h"
#include "app/JyxNavigation.h"
#include "app/JyxOnionCounts.h"
#include "app/JyxPlaybackCommands.h"
#include "app/JyxUserLevels.h"
#include "app/JyxWindowCommands.h"
#include "tests/app/AppTestSupport.h"

#include "gui/command/GUT_Action.h"
#include "gui/command/GUT_ActionTarget.h"
#include "gui/command/GUT_SlotInvocation.h"
#include "platform/PR_Preferences.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

class CommandTargets : public AppProjectTest {
protected:
    // Pairs the object name that an action uses for its target with the object it must lead to.
    // The list is built anew on each call from the live application. A collaborator left out of it
    // is not looked at by the test that walks the actions, so a new one has to be added here.
    [[nodiscard]] std::vector<std::pair<QByteArray, QObject*>> Collaborators() const {
        return {{JyxDisplayToggles::kObjectName, &application->GetDisplayToggles()},
                {JyxOnionCounts::kObjectName, &application->GetOnionCounts()},
                {JyxNavigation::kObjectName, &application->GetNavigation()},
                {JyxPlaybackCommands::kObjectName, &application->GetPlaybackCommands()},
                {JyxWindowCommands::kObjectName, &application->GetWindowCommands()},
                {JyxUserLevels::kObjectName, &application->GetUserLevels()},
                {JyxBackgroundImport::kObjectName, &application->GetBackgroundImport()},
                {JyxInspirationMovies::kObjectName, &application->GetInspirationMovies()},
                {JyxExportCommands::kObjectName, &application->GetExportCommands()},
                {JyxArtLibraryCommands::kObjectName, &application->GetArtLibraryCommands()},
                {JyxHelpCommands::kObjectName, &application->GetHelpCommands()}};
    }
    // Collects the action ids over the four modes and their categories. An id listed in several
    // places ends up in the set once, so its action is checked once.
    [[nodiscard]] std::set<QString> ActionIds() const {
        const UI_ActionTable& table = application->GetActionTable();
        std::set<QString> all;
        for (const std::int32_t mode : {UI_ActionTable::kGlobalMode, UI_ActionTable::kDrawingMode,
                                        UI_ActionTable::kScenePlanningMode, UI_ActionTable::kOtherMode}) {
            std::set<QString> categories;
            table.ListCategories(mode, categories);
            for (const QString& category : categories) {
                std::set<QString> ids;
                table.ListActionIds(mode, category, ids);
                all.insert(ids.begin(), ids.end());
            }
        }
        return all;
    }
};

// An action with a slot is held against every collaborator. If it names one, the name must resolve
// to that very object, and the object must have the slot. If it names nobody although a
// collaborator has its slot, the application must have the slot too. An action that names some
// other target is passed over.
TEST_F(CommandTargets, EachActionOfACollaboratorNamesItAndItsNameFindsIt) {
    const std::set<QString> ids = ActionIds();
    // With an empty table the loop below would check nothing and blame only the collaborators at
    // the end.
    ASSERT_FALSE(ids.empty());
    std::set<QByteArray> named;
    for (const QString& id : ids) {
        GUT_Action* action = application->GetActionTable().FindAction(id);
        ASSERT_NE(action, nullptr) << id.toStdString();
        const QByteArray& slot = action->GetSlot();
        // Without a slot there is no command to deliver, so the target does not matter.
        if (slot.isEmpty()) continue;
        // A local copy of the target; it has to be resolved before the object it found is
        // compared.
        GUT_ActionTarget target = action->GetTarget();
        for (const auto& [name, owner] : Collaborators()) {
            if (target.GetName() == name) {
                ASSERT_TRUE(target.Resolve()) << id.toStdString();
                EXPECT_EQ(target.GetTarget(), owner) << id.toStdString();
                EXPECT_TRUE(GUT_HasSlot(owner, slot.constData())) << id.toStdString() << " " << slot.constData();
                // Remembered for the closing check, which would otherwise miss a collaborator that
                // no action points to, since nothing in this loop fails for it.
                named.insert(name);
            } else if (target.GetName().isEmpty() && GUT_HasSlot(owner, slot.constData())) {
                // Without a target the command follows the focus route, which ends at the
                // application: only a command the application takes itself may do so.
                EXPECT_TRUE(GUT_HasSlot(application.get(), slot.constData()))
                    << id.toStdString() << " names no target, and its slot " << slot.constData() << " is "
                    << name.constData() << "'s";
            }
        }
    }
    // Every collaborator that takes commands is named by some action.
    for (const auto& [name, owner] : Collaborators()) EXPECT_TRUE(named.contains(name)) << name.constData();
}

// Goes through the action and not through the collaborator's methods, so a broken link between the
// two shows up as a setting that does not change.
TEST_F(CommandTargets, AnActionRunsItsCollaboratorsCommandAndShowsItsEnabler) {
    // Each case pairs an action id with a reader for the setting it flips. The readers ask the
    // toggles or the preferences directly, independent of what the action displays.
    const struct {
        const char* id;
        std::function<bool()> read;
    } cases[] = {
        {"displayOnionSkin", [&] { return application->GetDisplayToggles().IsOnionSkinOn(); }},
        {"displayAutoLightTable", [&] { return application->GetDisplayToggles().IsAutoLightTableOn(); }},
        {"helpShowIntroduction", [] { return PR_Preferences::Instance().GetShowIntroductionDlg(); }},
    };
    for (const auto& c : cases) {
        GUT_Action* action = application->GetActionTable().FindAction(QString::fromLatin1(c.id));
        ASSERT_NE(action, nullptr) << c.id;
        // Two rounds test both directions and leave the setting as it was found: one that starts
        // off is shown unchecked and turned on, then shown checked and turned off again.
        for (int round = 0; round < 2; ++round) {
            const bool before = c.read();
            // Brings the action's enabled and checked state up to date through its enabler; the
            // two checks below read what it left.
            action->validateAction();
            EXPECT_TRUE(action->IsEnabled()) << c.id;
            EXPECT_EQ(action->IsChecked(), before) << c.id;
            ASSERT_TRUE(TriggerCommandAction(*application, c.id));
            EXPECT_EQ(c.read(), !before) << c.id;
        }
    }
}

}  // namespace
