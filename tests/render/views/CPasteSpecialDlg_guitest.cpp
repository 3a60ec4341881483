// The motion-point paste-special dialog on the display, over the real form: its remembered
// choices, OK only with a box ticked, Cancel, a point that is no key frame, and the pivot box
// chosen by the peg's pivot type.
#include "render/views/CPasteSpecialDialogs.h"

#include "gui/UI_OKCancelButtons.h"
#include "scene/AS_PegLevelObj.h"

#include "tests/platform/ResourceTestRoot.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using Box = CPasteSpecialDlg::Box;
using Flags = CPasteSpecialDlgIntr::Flags;

// Each test gets its own resource root with the form and the two English string files. The
// remembered choices are static in the dialog class, so they are reset before and after the test;
// otherwise the ticks of one test would be the start of the next.
class PointPasteDialogTest : public ::testing::Test {
protected:
    PointPasteDialogTest() {
        // lexically_normal folds the four steps up by text alone:
        // /a/b/c/d/../../../../resources/Resources becomes /resources/Resources.
        const std::filesystem::path resources =
            (std::filesystem::path(PV_TEST_DATA_DIR) / "../../../../resources/Resources").lexically_normal();
        for (const char* file : {"forms/SUI_PasteSpecialDlg.ui", "English.lproj/UI_HelpStringsPC.strings",
                                 "English.lproj/UI_Strings.strings"}) {
            std::ifstream in(resources / file, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            root.Write(file, text.str());
        }
        root.AddLanguage("English.lproj", "en", "English");
        ResourceTestRoot::ResetRun();
        CPasteSpecialDlg::ResetRememberedChoices();
    }
    ~PointPasteDialogTest() override { CPasteSpecialDlg::ResetRememberedChoices(); }

    // A failed assertion ends only this function, since GoogleTest leaves by a plain return; the
    // calling test goes on with its next line. The boxes are checked first because Checked and
    // Enabled use the pointer from GetBox directly.
    static void Open(CPasteSpecialDlg& dialog) {
        for (std::size_t i = 0; i < CPasteSpecialDlg::kBoxCount; ++i)
            ASSERT_NE(dialog.GetBox(static_cast<Box>(i)), nullptr) << CPasteSpecialDlg::kBoxNames[i];
        dialog.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.GetDialog()));
    }
    static bool Checked(const CPasteSpecialDlg& dialog, Box box) { return dialog.GetBox(box)->isChecked(); }
    static bool Enabled(const CPasteSpecialDlg& dialog, Box box) { return dialog.GetBox(box)->isEnabled(); }

    ResourceTestRoot root;
    std::unique_ptr<AS_PegLevelObj> peg = CreatePegLevel(u"Peg", 1, 10);
};

TEST_F(PointPasteDialogTest, StartsWithTheMotionAxesAngleAndScalesAndAcceptsTheTickedBoxes) {
    CPasteSpecialDlg dialog;
    Flags flags{};
    dialog.Init(&flags, peg.get(), true);
    Open(dialog);
    const struct {
        Box box;
        bool checked;
    } expected[] = {{Box::MotionEW, true},   {Box::MotionNS, true},   {Box::MotionFB, true},
                    {Box::Tension, false},   {Box::Continuity, false}, {Box::Bias, false},
                    {Box::RotationPivot, false}, {Box::Angle, true}, {Box::ScaleEW, true}, {Box::ScaleNS, true}};
    // The ticks come from the choices as they stand after a reset, not from flags, which are all
    // false here.
    for (const auto& e : expected) EXPECT_EQ(Checked(dialog, e.box), e.checked) << static_cast<int>(e.box);
    EXPECT_FALSE(dialog.GetBox(Box::MotionEW)->whatsThis().isEmpty());
    // The start is 1110000111 in flag order. Ticking Tension sets entry 3 and unticking MotionFB
    // clears entry 2, which gives the 1101000111 compared below.
    dialog.GetBox(Box::Tension)->click();
    dialog.GetBox(Box::MotionFB)->click();
    dialog.GetButtons()->GetOKButton()->click();
    EXPECT_EQ(dialog.GetResult(), 1);
    EXPECT_EQ(flags, (Flags{true, true, false, true, false, false, false, true, true, true}));
    EXPECT_EQ(CPasteSpecialDlg::GetRememberedChoices(), flags);
}

TEST_F(PointPasteDialogTest, NoBoxTickedDisablesOkAndEnterLeavesItOpen) {
    CPasteSpecialDlg dialog;
    Flags flags{};
    dialog.Init(&flags, peg.get(), true);
    Open(dialog);
    for (std::size_t i = 0; i < CPasteSpecialDlg::kBoxCount; ++i) {
        QCheckBox* check = dialog.GetBox(static_cast<Box>(i));
        if (check->isEnabled() && check->isChecked()) check->click();
    }
    EXPECT_FALSE(dialog.GetButtons()->GetOKButton()->isEnabled());
    // Return and a direct Accept are both refused while no box is ticked: the dialog stays up and
    // flags keep their zeros.
    QTest::keyClick(dialog.GetDialog(), Qt::Key_Return);
    dialog.Accept();
    EXPECT_TRUE(dialog.IsVisible());
    EXPECT_EQ(flags, Flags{});
    dialog.GetBox(Box::Bias)->click();
    EXPECT_TRUE(dialog.GetButtons()->GetOKButton()->isEnabled());
}

TEST_F(PointPasteDialogTest, CancelKeepsTheBoxesForNextTimeButLeavesTheFlags) {
    Flags flags{};
    // Entry 4 marks the caller's own value. Had Cancel copied the boxes out, entries 0, 2, 7, 8
    // and 9 would be true as well.
    flags[4] = true;
    {
        CPasteSpecialDlg dialog;
        dialog.Init(&flags, peg.get(), true);
        Open(dialog);
        dialog.GetBox(Box::MotionNS)->click();
        dialog.GetBox(Box::Continuity)->click();
        dialog.GetButtons()->GetCancelButton()->click();
        EXPECT_EQ(dialog.GetResult(), 0);
    }
    Flags only4{};
    only4[4] = true;
    EXPECT_EQ(flags, only4);
    CPasteSpecialDlg again;
    again.Init(&flags, peg.get(), true);
    EXPECT_FALSE(Checked(again, Box::MotionNS));
    EXPECT_TRUE(Checked(again, Box::Continuity));
}

TEST_F(PointPasteDialogTest, APointThatIsNoKeyFrameOffersOnlyTheMotionBoxes) {
    CPasteSpecialDlg dialog;
    Flags flags{};
    dialog.Init(&flags, peg.get(), false);
    // Init alone unticks and disables these; the dialog is not shown in this test.
    for (const Box box : {Box::Angle, Box::RotationPivot, Box::ScalePivot, Box::ScaleEW, Box::ScaleNS}) {
        EXPECT_FALSE(Enabled(dialog, box));
        EXPECT_FALSE(Checked(dialog, box));
    }
    for (const Box box : {Box::MotionEW, Box::MotionNS, Box::MotionFB, Box::Tension, Box::Continuity, Box::Bias})
        EXPECT_TRUE(Enabled(dialog, box));
    const Flags& remembered = CPasteSpecialDlg::GetRememberedChoices();
    // Init has also cleared them in the remembered choices, before any OK or Cancel: entries 7, 8
    // and 9, the angle and the two scales, are true after a reset. Entry 6 is the pivot.
    EXPECT_FALSE(remembered[6] || remembered[7] || remembered[8] || remembered[9]);
    EXPECT_TRUE(remembered[0]);
}

TEST_F(PointPasteDialogTest, ThePivotChoiceFollowsThePegsPivotType) {
    Flags flags{};
    // The peg's pivot type decides at Init which of the two pivot boxes can be ticked, so it is
    // set first.
    peg->SetPivotAppliesToScaling(true);
    {
        CPasteSpecialDlg dialog;
        dialog.Init(&flags, peg.get(), true);
        EXPECT_FALSE(Enabled(dialog, Box::RotationPivot));
        EXPECT_TRUE(Enabled(dialog, Box::ScalePivot));
        dialog.GetBox(Box::ScalePivot)->click();
        dialog.Accept();
        // Both pivot boxes share entry 6: ScalePivot set it here, and the next dialog shows it as
        // a ticked RotationPivot because the peg's type has changed in between.
        EXPECT_TRUE(flags[6]);
    }
    peg->SetPivotAppliesToScaling(false);
    CPasteSpecialDlg dialog;
    dialog.Init(&flags, peg.get(), true);
    EXPECT_TRUE(Checked(dialog, Box::RotationPivot));
    EXPECT_FALSE(Enabled(dialog, Box::ScalePivot));
    EXPECT_FALSE(Checked(dialog, Box::ScalePivot));
}

}  // namespace
