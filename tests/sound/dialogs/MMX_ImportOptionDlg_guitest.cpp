/*
 * Checks how an option mask and the saved preferences together decide what the import form shows,
 * what its getters answer and what OK stores. The fixture points the current-user store at a
 * folder of its own before a dialog is built, and tests seed it through Store first. The
 * constructor's mask picks the options that apply: bit 1 is alpha, 2 Illustrator layers, 4 PSD
 * layers and 8 image scaling. Accepting replaces the saved bits inside the mask and keeps those
 * outside it.
 */
#include "sound/dialogs/MMX_ImportOptionDlg.h"

#include "gui/UI_OKCancelButtons.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_Config.h"
#include "platform/UT_Registry.h"
#include "tests/support/TestConfig.h"
#include "tests/support/TestFolder.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

// The import options on the real form, with a private preferences store.

namespace import_option_dlg_test {

constexpr char16_t kGroup[] = u"Import";

class ImportOptionDlgTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so m_folder exists although it is declared last.
    // The store must be redirected before a dialog reads or writes preferences.
    ImportOptionDlgTest() {
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, m_folder.Path());
        UT_Config::SetInstance(new TestProductConfig());
    }
    // The body runs before m_folder is destroyed, so the store lets go of the folder while it
    // still exists.
    ~ImportOptionDlgTest() override {
        UT_Config::SetInstance(nullptr);
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
    }
    // Call this before building the dialog, which takes its ticks from the saved flags.
    // ASSERT_TRUE needs a void function, and a failure leaves just this helper, not the test that
    // called it.
    static void Store(std::int32_t flags, std::int32_t alpha) {
        ASSERT_TRUE(PR_Preferences::WriteInt(kGroup, u"checkedItems", flags));
        ASSERT_TRUE(PR_Preferences::WriteInt(kGroup, u"alphaScale", alpha));
    }
    // isVisibleTo answers whether the box would show if the dialog were shown, so it works before
    // Exec. A missing box also gives false; the first test finds the four group names used here,
    // so a false elsewhere means hidden.
    static bool Visible(const MMX_ImportOptionDlg& dialog, const char* name) {
        const auto* box = dialog.FindWidget<QGroupBox>(name);
        return box != nullptr && box->isVisibleTo(dialog.GetDialog());
    }
    // Runs the dialog modally and presses OK once it shows.
    static int RunAndAccept(MMX_ImportOptionDlg& dialog) {
        // Queued before Exec, which blocks; the zero-delay timer fires once the modal loop runs.
        QTimer::singleShot(0, [&dialog] {
            auto* buttons = dialog.FindWidget<UI_OKCancelButtons>("m_OKCancelButtons");
            if (buttons != nullptr && buttons->GetOKButton() != nullptr) buttons->GetOKButton()->click();
        });
        return dialog.Exec();
    }

    TestFolder m_folder;
};

TEST_F(ImportOptionDlgTest, TheFormHasEveryWidgetAndDefaultsComeFromTheStore) {
    MMX_ImportOptionDlg dialog(15, nullptr);
    ASSERT_NE(dialog.GetDialog(), nullptr);
    EXPECT_EQ(dialog.GetDialog()->windowTitle(), QStringLiteral("Import Options"));
    ASSERT_NE(dialog.GetAlphaBox(), nullptr);
    ASSERT_NE(dialog.GetAlphaEdit(), nullptr);
    ASSERT_NE(dialog.GetIllustratorBox(), nullptr);
    ASSERT_NE(dialog.GetPsdBox(), nullptr);
    ASSERT_NE(dialog.GetScaleBox(), nullptr);
    // The store is empty here, so no flag is set and the alpha text falls back to 50. The edit
    // field is disabled because its box is unticked.
    EXPECT_EQ(dialog.GetFlags(), 0);
    EXPECT_EQ(dialog.GetAlphaEdit()->text(), QStringLiteral("50"));
    EXPECT_FALSE(dialog.GetAlphaBox()->isChecked());
    EXPECT_FALSE(dialog.GetAlphaEdit()->isEnabled());
    for (const char* group : {"movieOptions", "groupBox", "gbPSDOptions", "gbImageOptions"})
        EXPECT_TRUE(Visible(dialog, group)) << group;
    EXPECT_DOUBLE_EQ(dialog.GetImageScale(), 1.0);
}

TEST_F(ImportOptionDlgTest, MaskEightShowsOnlyTheImageGroupAndAcceptingKeepsTheOtherSavedBits) {
    Store(1 | 2 | 4, 70);
    MMX_ImportOptionDlg dialog(8, nullptr);
    EXPECT_EQ(dialog.GetOptionMask(), 8);
    EXPECT_FALSE(Visible(dialog, "movieOptions"));
    EXPECT_FALSE(Visible(dialog, "groupBox"));
    EXPECT_FALSE(Visible(dialog, "gbPSDOptions"));
    EXPECT_TRUE(Visible(dialog, "gbImageOptions"));
    EXPECT_FALSE(dialog.PreserveIllustratorLayers());
    EXPECT_FALSE(dialog.PreservePSDLayers());
    EXPECT_FALSE(dialog.ScaleImageToProjectResolution());
    // Bit 1 and the value 70 are saved, yet the mask 8 leaves alpha out, so the getter answers
    // full scale.
    EXPECT_EQ(dialog.GetAlphaScale(), 100) << "the alpha box is off for images";
    dialog.GetScaleBox()->setChecked(true);
    EXPECT_TRUE(dialog.ScaleImageToProjectResolution());

    // The 200 ms give the modal loop time to paint the window before it is grabbed; the same
    // callback then ends the loop with OK.
    QTimer::singleShot(200, [&dialog] {
        QWidget* window = dialog.GetDialog();
        const QImage shot = window->screen()->grabWindow(window->winId()).toImage();
        const QString kept = QDir::current().absoluteFilePath(QStringLiteral("MMX_ImportOptionDlg.png"));
        EXPECT_TRUE(shot.save(kept));
        ::testing::Test::RecordProperty("screenshot", kept.toStdString());
        auto* buttons = dialog.FindWidget<UI_OKCancelButtons>("m_OKCancelButtons");
        ASSERT_NE(buttons, nullptr);
        buttons->GetOKButton()->click();
    });
    EXPECT_EQ(dialog.Exec(), 1);
    // The saved 7 lies outside the mask and is kept, and the ticked scale box adds 8: 15 in all.
    EXPECT_EQ(dialog.GetFlags(), 1 | 2 | 4 | 8);
    EXPECT_EQ(PR_Preferences::ReadInt(kGroup, u"checkedItems", -1), 1 | 2 | 4 | 8);
    // The stored alpha stays 70; the 100 answered above is not written over it.
    EXPECT_EQ(PR_Preferences::ReadInt(kGroup, u"alphaScale", -1), 70);
}

TEST_F(ImportOptionDlgTest, AcceptingWritesTheChoicesOfTheEnabledBoxes) {
    Store(8, 50);
    MMX_ImportOptionDlg dialog(1 | 2 | 4 | 8, nullptr);
    EXPECT_TRUE(dialog.GetScaleBox()->isChecked());
    dialog.GetScaleBox()->setChecked(false);
    dialog.GetPsdBox()->setChecked(true);
    dialog.GetAlphaBox()->setChecked(true);
    EXPECT_TRUE(dialog.GetAlphaEdit()->isEnabled());
    dialog.GetAlphaEdit()->setText(QStringLiteral("35"));
    EXPECT_EQ(RunAndAccept(dialog), 1);
    // The mask covers all four bits, so the unticked scale box clears the saved 8, and the alpha
    // and PSD boxes give 1 + 4 = 5. The default of -1 tells a missing value from a stored one.
    EXPECT_EQ(PR_Preferences::ReadInt(kGroup, u"checkedItems", -1), 1 | 4);
    EXPECT_EQ(PR_Preferences::ReadInt(kGroup, u"alphaScale", -1), 35);
}

TEST_F(ImportOptionDlgTest, TheAlphaScaleIsClampedAndIsFullWhenUnchecked) {
    Store(1, 50);
    MMX_ImportOptionDlg dialog(1, nullptr);
    ASSERT_TRUE(dialog.GetAlphaBox()->isChecked());
    EXPECT_TRUE(dialog.GetAlphaEdit()->isEnabled());
    // Values above 100 drop to 100, negative ones rise to 0 and empty text counts as 0. setText
    // bypasses a line edit's validator, so the getter itself has to keep the range.
    const struct {
        const char* text;
        std::int32_t scale;
    } cases[] = {{"150", 100}, {"", 0}, {"-5", 0}, {"42", 42}, {"100", 100}};
    for (const auto& c : cases) {
        dialog.GetAlphaEdit()->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(dialog.GetAlphaScale(), c.scale) << c.text;
    }
    dialog.GetAlphaBox()->setChecked(false);
    EXPECT_FALSE(dialog.GetAlphaEdit()->isEnabled());
    EXPECT_EQ(dialog.GetAlphaScale(), 100);
}

TEST_F(ImportOptionDlgTest, TickingABoxRunsItsRecheckSlot) {
    Store(2 | 4 | 8, 50);
    MMX_ImportOptionDlg dialog(1 | 2 | 4 | 8, nullptr);
    using Slot = void (MMX_ImportOptionDlg::*)(bool);
    const struct {
        QCheckBox* box;
        Slot slot;
    } boxes[] = {{dialog.GetAlphaBox(), &MMX_ImportOptionDlg::setAlphaEnabled},
                 {dialog.GetIllustratorBox(), &MMX_ImportOptionDlg::setIllustrLayersEnabled},
                 {dialog.GetPsdBox(), &MMX_ImportOptionDlg::setPsdLayersEnabled},
                 {dialog.GetScaleBox(), &MMX_ImportOptionDlg::setScaleImageToPrgResEnabled}};
    for (const auto& b : boxes) {
        // Connected: disconnecting succeeds only for a live connection.
        EXPECT_TRUE(QObject::disconnect(b.box, &QCheckBox::toggled, &dialog, b.slot)) << b.box->objectName().toStdString();
        // The check above removed the connection, so it is put back for the steps that follow.
        QObject::connect(b.box, &QCheckBox::toggled, &dialog, b.slot);
    }
    // The slot checks a box whose saved bit is set again; false and unsaved boxes stay as they are.
    dialog.GetPsdBox()->setChecked(false);
    dialog.setPsdLayersEnabled(false);
    EXPECT_FALSE(dialog.GetPsdBox()->isChecked());
    // Bit 4 was saved, so the slot called with true ticks the PSD box again; the call with false
    // just before left it unticked.
    dialog.setPsdLayersEnabled(true);
    EXPECT_TRUE(dialog.GetPsdBox()->isChecked());
    // The saved flags are 2 + 4 + 8, without alpha's bit 1. setChecked emits toggled as a click
    // does, so the connected slot runs here and must not undo the tick.
    dialog.GetAlphaBox()->setChecked(true);
    EXPECT_TRUE(dialog.GetAlphaBox()->isChecked()) << "an unsaved option can still be ticked";
    dialog.GetAlphaBox()->setChecked(false);
    EXPECT_FALSE(dialog.GetAlphaBox()->isChecked()) << "and unticked";
}

}  // namespace import_option_dlg_test
