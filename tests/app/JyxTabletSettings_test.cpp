/*
 * Clicks the main window's tablet button and checks the current pen's pressure flag after each way
 * the dialog can end. The function handed to SetDialogRunner takes the user's part: it receives
 * the dialog, works its check box and returns the result code. The cases share one pen, so each
 * starts from the flag the one before it left.
 */
#include "app/JyxTabletSettings.h"

#include "app/JyxApplication.h"
#include "tests/app/AppNavigationFixture.h"

#include "drawing/CPenStyle.h"
#include "drawing/GR_PenStyleManager.h"
#include "gui/command/GUT_ActionTargetList.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>

#include <gtest/gtest.h>

// The status bar's Tablet button opens the tablet settings over the main window, showing the
// pen's pressure switch as it is; OK with the switch changed turns the pen's, Cancel or OK
// unchanged leave it.
TEST_F(Navigation, TheTabletButtonShowsAndSetsWhetherThePensPressureSetsTheWidth) {
    JyxTabletSettings& tablet = application->GetTabletSettings();
    EXPECT_EQ(GUT_ActionTargetList::Instance()->FindTarget(QByteArray(JyxTabletSettings::kObjectName)), &tablet);
    CPenStyle* pen = GR_PenStyleManager::GetCurrentPenStyle();
    ASSERT_NE(pen, nullptr);
    auto* button = application->GetMainWindow()->findChild<QAbstractButton*>(QStringLiteral("tabletButton"));
    ASSERT_NE(button, nullptr);

    struct Case {
        bool flip;
        int result;
        bool changes;
    };
    // Starting from false, the four cases leave the flag true, true, true and false, so an
    // accepted change is seen in both directions.
    for (const Case& c : {Case{true, QDialog::Accepted, true}, Case{true, QDialog::Rejected, false},
                          Case{false, QDialog::Accepted, false}, Case{true, QDialog::Accepted, true}}) {
        const bool before = pen->GetPressureApplies();
        int shown = 0;
        tablet.SetDialogRunner([&](QDialog& dialog) {
            ++shown;
            EXPECT_EQ(dialog.parentWidget(), application->GetMainWindow());
            auto* check = dialog.findChild<QCheckBox*>(QStringLiteral("pressureCheck"));
            EXPECT_NE(check, nullptr);
            // The lambda returns an int, so a gtest ASSERT, which returns nothing, cannot stand
            // here; a missing check box ends as a cancel.
            if (check == nullptr) return static_cast<int>(QDialog::Rejected);
            EXPECT_EQ(check->isChecked(), before);
            if (c.flip) check->setChecked(!check->isChecked());
            return c.result;
        });
        button->click();
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(pen->GetPressureApplies(), c.changes ? !before : before) << c.flip << " " << c.result;
    }
}
