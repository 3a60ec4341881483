/*
 * Drives a progress bar divided into parts and a dialog that hands its result back through the
 * caller's variables. The progress tests read the Qt window behind CLipSyncProgress after each
 * call, which checks the arithmetic from part and step to bar value. The dialog tests pass in a
 * destination index and a mapping with stale contents, then look at those same variables after
 * accepting or rejecting. One test accepts by a real click inside the modal loop; the others call
 * Accept or Reject directly.
 */
#include "sound/dialogs/CLipSyncProgress.h"
#include "sound/dialogs/LipSyncMappingDlg.h"

#include "gui/GUT_ProgressWnd.h"
#include "gui/UI_OKCancelButtons.h"

#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// The lip-sync progress window and the mouth-shape mapping dialog on the virtual display.

namespace lipsync_dialogs_test {

// What an unedited dialog writes back. The position is the shape index used by GetShapeEdit, so
// entry 7 is X.
const std::vector<UT_String> kLetters = {u"A", u"B", u"C", u"D", u"E", u"F", u"G", u"X"};

// Presses the dialog's OK button once the modal loop runs.
void PressOKSoon(LipSyncMappingDlg& dialog) {
    // Exec blocks, so the click is queued beforehand and fires from the modal event loop. The
    // dialog is captured by reference and must outlive that loop.
    QTimer::singleShot(0, [&dialog] {
        auto* buttons = dialog.FindWidget<UI_OKCancelButtons>("m_OKCancelButtons");
        ASSERT_NE(buttons, nullptr);
        ASSERT_NE(buttons->GetOKButton(), nullptr);
        buttons->GetOKButton()->click();
    });
}

void KeepScreenshot(QWidget& window, const char* name) {
    // The wait runs the event loop so that the window is painted before the screen is grabbed.
    QTest::qWait(50);
    const QImage screen = window.screen()->grabWindow(window.winId()).toImage();
    const QString kept = QDir::current().absoluteFilePath(QString::fromLatin1(name));
    EXPECT_FALSE(screen.isNull());
    EXPECT_TRUE(screen.save(kept));
    ::testing::Test::RecordProperty(name, kept.toStdString());
}

}  // namespace lipsync_dialogs_test

using namespace lipsync_dialogs_test;

TEST(CLipSyncProgress, PartsAndStepsMapToOneBarOfAHundredStepsAPart) {
    CLipSyncProgress progress(3, nullptr);
    GUT_ProgressWnd& window = *progress.GetWindow();
    EXPECT_EQ(window.windowTitle(), UT_QStringFromWString(UT_GetLocalizedString("IDS_LS_LIPSYNC", "LipSyncStrings")));
    EXPECT_EQ(window.labelText(), UT_QStringFromWString(UT_GetLocalizedString("IDS_LS_COMPUTE", "LipSyncStrings")));
    // The title comparison above would also hold if both sides gave back the bare key; this line
    // rules that out.
    EXPECT_NE(window.windowTitle(), QStringLiteral("IDS_LS_LIPSYNC")) << "the table has the text";
    EXPECT_EQ(window.GetRangeStart(), 0);
    EXPECT_EQ(window.GetRangeEnd(), 300);
    progress.Start();
    EXPECT_TRUE(window.isVisible());
    // Start shows the window but begins no part, so the index stays -1 until the first StartPart
    // makes it 0.
    EXPECT_EQ(progress.GetPartIndex(), -1);
    progress.StartPart(200);
    EXPECT_EQ(progress.GetPartIndex(), 0);
    progress.StartPart(400);
    // In part 1, step 100 of 400 is a quarter of the part's 100 bar steps: 100 + 25 = 125. Step
    // 400 fills the part and gives 200.
    EXPECT_TRUE(progress.Progress(100));
    EXPECT_EQ(window.value(), 125);
    EXPECT_TRUE(progress.Progress(400));
    EXPECT_EQ(window.value(), 200);
    progress.Finish();
    EXPECT_FALSE(window.isVisible());
}

TEST(CLipSyncProgress, NoPartsGiveAnEmptyRangeUntilTheCountIsSet) {
    CLipSyncProgress progress(0, nullptr);
    EXPECT_EQ(progress.GetWindow()->GetRangeEnd(), 0);
    progress.SetPartCount(2);
    EXPECT_EQ(progress.GetWindow()->GetRangeEnd(), 200);
}

TEST(CLipSyncProgress, CancellingTheWindowAnswersFalse) {
    CLipSyncProgress progress(2, nullptr);
    progress.Start();
    progress.StartPart(10);
    EXPECT_TRUE(progress.Progress(5));
    progress.GetWindow()->cancel();
    // A cancel is reported through the return value, although 6 is still within the part's 10
    // steps.
    EXPECT_FALSE(progress.Progress(6));
    progress.Finish();
}

TEST(LipSyncMappingDlg, AcceptingWithoutEditsGivesTheLettersAndTheFirstDestination) {
    // Neither 7 nor "old" can come from this dialog's two destinations and default letters, so the
    // final values prove that both variables were written.
    std::int32_t selected = 7;
    std::vector<UT_String> mapping = {u"old"};
    LipSyncMappingDlg dialog(u"voice.wav", {u"Mouth", u"Face"}, selected, mapping, nullptr);
    ASSERT_NE(dialog.GetDialog(), nullptr);
    EXPECT_EQ(dialog.GetDialog()->windowTitle(), QStringLiteral("LipSync Mapping"));
    EXPECT_EQ(dialog.FindWidget<QLineEdit>("m_soundEdit")->text(), QStringLiteral("voice.wav"));
    ASSERT_NE(dialog.GetDestinationBox(), nullptr);
    EXPECT_EQ(dialog.GetDestinationBox()->count(), 2);
    for (int shape = 0; shape < LipSyncMappingDlg::kShapeCount; ++shape) {
        ASSERT_NE(dialog.GetShapeLabel(shape), nullptr) << shape;
        EXPECT_FALSE(dialog.GetShapeLabel(shape)->pixmap().isNull()) << "mouth picture " << shape;
    }
    EXPECT_FALSE(dialog.FindWidget<QLabel>("m_soundPixmapLabel")->pixmap().isNull());
    EXPECT_FALSE(dialog.FindWidget<QLabel>("m_destinationPixmapLabel")->pixmap().isNull());

    dialog.Show();
    KeepScreenshot(*dialog.GetDialog(), "lipsync_mapping_dialog.png");
    dialog.Hide();
    // Queued after the screenshot, because the wait in KeepScreenshot runs events and would
    // deliver the click before Exec.
    PressOKSoon(dialog);
    EXPECT_EQ(dialog.Exec(), UI_DialogController::kResultAccepted);
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(mapping, kLetters);
}

TEST(LipSyncMappingDlg, EditsAndTheChosenDestinationAreWrittenOnlyOnOK) {
    std::int32_t selected = 7;
    std::vector<UT_String> mapping = {u"old"};
    {
        // The inner scope destroys the rejected dialog before the checks, so its destructor is
        // covered too.
        LipSyncMappingDlg dialog(u"voice.wav", {u"Mouth", u"Face"}, selected, mapping, nullptr);
        dialog.GetDestinationBox()->setCurrentIndex(1);
        dialog.GetShapeEdit(0)->setText(QStringLiteral("open"));
        dialog.Reject();
    }
    EXPECT_EQ(selected, 7);
    EXPECT_EQ(mapping, std::vector<UT_String>{u"old"});

    LipSyncMappingDlg dialog(u"voice.wav", {u"Mouth", u"Face"}, selected, mapping, nullptr);
    dialog.GetDestinationBox()->setCurrentIndex(1);
    dialog.GetShapeEdit(0)->setText(QStringLiteral("open"));
    dialog.GetShapeEdit(7)->setText(QStringLiteral("rest"));
    dialog.Accept();
    EXPECT_EQ(dialog.GetResultCode(), UI_DialogController::kResultAccepted);
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(mapping, (std::vector<UT_String>{u"open", u"B", u"C", u"D", u"E", u"F", u"G", u"rest"}));
}

TEST(LipSyncMappingDlg, AnEmptyDestinationListGivesNoIndex) {
    std::int32_t selected = 3;
    std::vector<UT_String> mapping;
    LipSyncMappingDlg dialog(u"voice.wav", {}, selected, mapping, nullptr);
    EXPECT_EQ(dialog.GetDestinationBox()->count(), 0);
    dialog.Accept();
    // With no entry to choose, the index becomes -1, while the mapping is still filled with the
    // eight letters.
    EXPECT_EQ(selected, -1);
    EXPECT_EQ(mapping, kLetters);
}
