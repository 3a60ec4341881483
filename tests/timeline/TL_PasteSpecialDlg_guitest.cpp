// The paste-special dialog on the display, over the real form and texts: its titles, the boxes
// that follow others as the user clicks, the options it answers, OK and Cancel, a form that
// cannot be found, and the canvas views' paste special opening it.
#include "timeline/TL_PasteSpecialDlg.h"

#include "gui/UI_OKCancelButtons.h"

#include "platform/UT_MessageHandlerScope.h"
#include "tests/platform/ResourceTestRoot.h"
#include "tests/support/MessageRecorder.h"
#include "tests/timeline/TimelineTestResources.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Box = TL_PasteSpecialDlg::Box;

// A program folder with the real form and the texts it shows.
class PasteSpecialDialogTest : public ::testing::Test {
protected:
    PasteSpecialDialogTest() {
        CopyTimelineResources(root, {"forms/TL_PasteSpecialDlg.ui", "English.lproj/TL_Strings.strings",
                                     "English.lproj/UI_HelpStringsPC.strings", "English.lproj/UI_Strings.strings"});
    }

    // The dialog shown, every box found.
    static void ShowDialog(TL_PasteSpecialDlg& dialog) {
        for (std::size_t i = 0; i < TL_PasteSpecialDlg::kBoxCount; ++i)
            ASSERT_NE(dialog.GetBox(static_cast<Box>(i)), nullptr) << TL_PasteSpecialDlg::kBoxNames[i];
        dialog.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.GetDialog()));
    }
    static void Click(TL_PasteSpecialDlg& dialog, Box box) {
        QCheckBox* check = dialog.GetBox(box);
        QStyleOptionButton option;
        option.initFrom(check);
        option.text = check->text();
        const QRect clickable = check->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, check);
        QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier, clickable.center());
    }
    static bool Checked(const TL_PasteSpecialDlg& dialog, Box box) { return dialog.GetBox(box)->isChecked(); }
    static bool Enabled(const TL_PasteSpecialDlg& dialog, Box box) { return dialog.GetBox(box)->isEnabled(); }

    ResourceTestRoot root;
};

TEST_F(PasteSpecialDialogTest, EachKindIsTitledByItsKey) {
    struct TitleCase {
        TL_PasteSpecialKind kind;
        const char* key;
        const char* title;
    };
    constexpr TitleCase kCases[] = {
        {TL_PasteSpecialKind::CutSpecial, "IDS_TL_CUTSPECIAL_TITLE", "Cut Special"},
        {TL_PasteSpecialKind::DragDrop, "IDS_TL_DRAGDROP_TITLE", "Drag and Drop Options"},
        {TL_PasteSpecialKind::PasteSpecial, "IDS_TL_PASTESPECIAL_TITLE", "Paste Special"},
    };
    for (const TitleCase& c : kCases) {
        EXPECT_STREQ(TL_PasteSpecialDlg::GetTitleKey(c.kind), c.key);
        TL_PasteSpecialDlg dialog(c.kind, nullptr);
        ASSERT_NE(dialog.GetDialog(), nullptr);
        EXPECT_EQ(dialog.GetDialog()->windowTitle(), QString::fromLatin1(c.title));
        EXPECT_EQ(dialog.GetKind(), c.kind);
    }
}

TEST_F(PasteSpecialDialogTest, DrawingTimingGovernsExtensionKeyframesDrawingsAndColours) {
    TL_PasteSpecialDlg dialog(TL_PasteSpecialKind::PasteSpecial, nullptr);
    ASSERT_NO_FATAL_FAILURE(ShowDialog(dialog));
    dialog.SetOptions(DS_PasteOptions());
    // The defaults: timing on, extension off, so keyframe mode is off and locked.
    EXPECT_TRUE(Checked(dialog, Box::DrawingTiming));
    EXPECT_FALSE(Enabled(dialog, Box::KeyFrameMode));
    Click(dialog, Box::AutoExtendExposure);
    ASSERT_TRUE(Checked(dialog, Box::AutoExtendExposure));
    ASSERT_TRUE(Enabled(dialog, Box::KeyFrameMode));
    Click(dialog, Box::KeyFrameMode);
    ASSERT_TRUE(Checked(dialog, Box::KeyFrameMode));

    Click(dialog, Box::DrawingTiming);
    EXPECT_FALSE(Checked(dialog, Box::DrawingTiming));
    for (const Box box : {Box::AutoExtendExposure, Box::KeyFrameMode}) {
        EXPECT_FALSE(Checked(dialog, box));
        EXPECT_FALSE(Enabled(dialog, box));
    }
    EXPECT_FALSE(Enabled(dialog, Box::Drawing));
    EXPECT_FALSE(Enabled(dialog, Box::UpdateColors));

    Click(dialog, Box::DrawingTiming);  // back on: free again, but still unchecked
    EXPECT_TRUE(Enabled(dialog, Box::Drawing));
    EXPECT_TRUE(Enabled(dialog, Box::UpdateColors));
    EXPECT_TRUE(Enabled(dialog, Box::AutoExtendExposure));
    EXPECT_FALSE(Checked(dialog, Box::AutoExtendExposure));
    EXPECT_FALSE(Checked(dialog, Box::KeyFrameMode));
    EXPECT_FALSE(Enabled(dialog, Box::KeyFrameMode));
    Click(dialog, Box::AutoExtendExposure);
    Click(dialog, Box::AutoExtendExposure);  // extension off again takes keyframe mode with it
    EXPECT_FALSE(Enabled(dialog, Box::KeyFrameMode));
}

TEST_F(PasteSpecialDialogTest, CutAndDropLockPivotPathAndVelocityWhileTheWholeMotionIsChecked) {
    for (const TL_PasteSpecialKind kind : {TL_PasteSpecialKind::CutSpecial, TL_PasteSpecialKind::DragDrop}) {
        SCOPED_TRACE(static_cast<int>(kind));
        TL_PasteSpecialDlg dialog(kind, nullptr);
        dialog.SetOptions(DS_PasteOptions());
        ASSERT_NO_FATAL_FAILURE(ShowDialog(dialog));
        for (const Box locked : {Box::PivotPath, Box::Velocity}) {
            EXPECT_TRUE(Checked(dialog, locked));
            EXPECT_FALSE(Enabled(dialog, locked));
        }
        for (const Box part : {Box::Motion, Box::Rotation, Box::Scaling}) {
            Click(dialog, part);  // one of the three off: both cleared and free
            for (const Box locked : {Box::PivotPath, Box::Velocity}) {
                EXPECT_FALSE(Checked(dialog, locked));
                EXPECT_TRUE(Enabled(dialog, locked));
            }
            Click(dialog, Box::Velocity);
            EXPECT_TRUE(Checked(dialog, Box::Velocity));
            Click(dialog, part);  // the last of the three back: both checked and locked
            for (const Box locked : {Box::PivotPath, Box::Velocity}) {
                EXPECT_TRUE(Checked(dialog, locked));
                EXPECT_FALSE(Enabled(dialog, locked));
            }
        }
        dialog.Hide();
    }
}

TEST_F(PasteSpecialDialogTest, PasteSpecialLeavesPivotPathAndVelocityToTheUser) {
    TL_PasteSpecialDlg dialog(TL_PasteSpecialKind::PasteSpecial, nullptr);
    dialog.SetOptions(DS_PasteOptions());
    ASSERT_NO_FATAL_FAILURE(ShowDialog(dialog));
    EXPECT_TRUE(Enabled(dialog, Box::PivotPath));
    Click(dialog, Box::PivotPath);
    EXPECT_FALSE(Checked(dialog, Box::PivotPath));
    Click(dialog, Box::Motion);
    Click(dialog, Box::Motion);
    EXPECT_FALSE(Checked(dialog, Box::PivotPath));
    EXPECT_TRUE(Checked(dialog, Box::Velocity));
}

TEST_F(PasteSpecialDialogTest, OptionsComeFromTheBoxesWithThePlainModes) {
    TL_PasteSpecialDlg dialog(TL_PasteSpecialKind::PasteSpecial, nullptr);
    DS_PasteOptions stored(DS_PasteOptions::kDrawingsOnly);
    stored.subMode = 0;
    stored.selectionFlags = {true, false, true};
    stored.drawingMode = 1;
    stored.motion = false;
    stored.skew = false;
    stored.createKeyframe = true;
    stored.autoExtendExposure = true;
    stored.keyframeMode = true;
    stored.updateColors = true;
    dialog.SetOptions(stored);
    EXPECT_TRUE(Checked(dialog, Box::Drawing));
    const DS_PasteOptions read = dialog.GetOptions();
    EXPECT_EQ(read.drawingMode, 1);
    EXPECT_EQ(read.pasteMode, 1);
    EXPECT_EQ(read.subMode, 1);
    EXPECT_EQ(read.selectionFlags, (std::array<bool, 3>{}));  // targets keep their defaults
    DS_PasteOptions expected;  // the eleven flags travel, the rest is the defaults
    expected.drawingMode = 1;
    expected.motion = false;
    expected.skew = false;
    expected.createKeyframe = true;
    expected.autoExtendExposure = true;
    expected.keyframeMode = true;
    expected.updateColors = true;
    EXPECT_EQ(read, expected);

    ASSERT_NO_FATAL_FAILURE(ShowDialog(dialog));
    Click(dialog, Box::Drawing);
    EXPECT_EQ(dialog.GetOptions().drawingMode, 2);
    Click(dialog, Box::Drawing);
    EXPECT_EQ(dialog.GetOptions().drawingMode, 1);
}

// Runs the dialog modally and clicks one of its buttons once it is up; its result code.
int RunAndClick(TL_PasteSpecialDlg& dialog, bool ok) {
    QTimer::singleShot(0, [&dialog, ok] {
        auto* buttons = dialog.GetDialog()->findChild<UI_OKCancelButtons*>(QStringLiteral("m_OKCancelButtons"));
        if (buttons == nullptr) return dialog.Hide();
        QTest::mouseClick(ok ? buttons->GetOKButton() : buttons->GetCancelButton(), Qt::LeftButton);
    });
    return dialog.DoModal();
}

TEST_F(PasteSpecialDialogTest, OkAndCancelEndWithOneAndZero) {
    for (const TL_PasteSpecialKind kind :
         {TL_PasteSpecialKind::CutSpecial, TL_PasteSpecialKind::DragDrop, TL_PasteSpecialKind::PasteSpecial}) {
        TL_PasteSpecialDlg dialog(kind, nullptr);
        EXPECT_EQ(RunAndClick(dialog, true), 1);
        EXPECT_EQ(dialog.GetResult(), 1);
        EXPECT_FALSE(dialog.IsVisible());
        EXPECT_EQ(RunAndClick(dialog, false), 0);
        EXPECT_EQ(dialog.GetResult(), 0);
    }
}

TEST_F(PasteSpecialDialogTest, CancelLeavesTheCallersOptionsAsTheyWere) {
    TL_PasteSpecialDlg dialog(TL_PasteSpecialKind::CutSpecial, nullptr);
    DS_PasteOptions stored = DS_PasteOptions::InitForTimeline();
    const DS_PasteOptions before = stored;
    dialog.SetOptions(stored);
    QTimer::singleShot(0, [&dialog] {
        Click(dialog, Box::Skew);
        Click(dialog, Box::Motion);
    });
    EXPECT_EQ(RunAndClick(dialog, false), 0);
    if (dialog.GetResult() == 1) stored = dialog.GetOptions();
    EXPECT_EQ(stored, before);
}

TEST_F(PasteSpecialDialogTest, AMissingFormIsReportedAndTheDialogIsNeverAccepted) {
    std::filesystem::remove(root.Folder().Path() / "Resources/forms/TL_PasteSpecialDlg.ui");
    ResourceTestRoot::ResetRun();
    MessageRecorder messages;
    UT_MessageHandlerScope scope(&messages);
    TL_PasteSpecialDlg dialog(TL_PasteSpecialKind::PasteSpecial, nullptr);
    ASSERT_EQ(messages.kinds.size(), 1u);
    EXPECT_EQ(messages.kinds[0], UT_MessageKind::Critical);
    EXPECT_EQ(dialog.GetBox(Box::Motion), nullptr);
    dialog.SetOptions(DS_PasteOptions(DS_PasteOptions::kMerge));
    DS_PasteOptions expected;
    expected.motion = expected.rotation = expected.scaling = expected.pivotPath = expected.velocity = false;
    expected.skew = expected.drawingTiming = false;
    EXPECT_EQ(dialog.GetOptions(), expected);  // no box is checked
    EXPECT_EQ(dialog.DoModal(), 0);
}

TEST_F(PasteSpecialDialogTest, PasteSpecialLooksAsItShould) {
    TL_PasteSpecialDlg dialog(TL_PasteSpecialKind::PasteSpecial, nullptr);
    dialog.SetOptions(DS_PasteOptions::InitForTimeline());
    ASSERT_NO_FATAL_FAILURE(ShowDialog(dialog));
    QTest::qWait(50);
    const QImage shot = dialog.GetDialog()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QDir::current().filePath(QStringLiteral("paste_special_dialog.png"))));
    EXPECT_GT(shot.width(), 150);
    EXPECT_GT(shot.height(), 200);
}

}  // namespace
