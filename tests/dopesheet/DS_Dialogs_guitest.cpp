// The cell, exposure and naming dialogs over their real forms: ranges the spin boxes hold,
// the named box under "in all elements", the extend-exposure refusal, and the naming checks
// in their order, with the texts the user sees.
#include "editing/CAddLevelDlg.h"
#include "editing/CCreateCellDialog.h"
#include "editing/CExposureDialog.h"
#include "editing/CRenameCellDlg.h"
#include "editing/CRenameDlg.h"
#include "editing/DS_AnnotationDlg.h"
#include "editing/DS_CreateCycleDlg.h"
#include "editing/DS_ExtendExposureDlg.h"
#include "editing/DS_NameValidator.h"

#include "gui/UI_OKCancelButtons.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandlerScope.h"
#include "tests/dopesheet/DopeSheetDialogResources.h"
#include "tests/scene/ProjectTestSupport.h"
#include "tests/support/MessageRecorder.h"

#include <QtGui/QRegularExpressionValidator>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QSpinBox>

#include <gtest/gtest.h>

// Each test starts with a project whose one scene holds an element called "Walk", the name that
// the rename and names-in-use cases are checked against. Messages the dialogs raise go to the
// recorder, so a refusal can be checked as text and no box waits for a click.
class DopeSheetDialogsTest : public ProjectTest {
protected:
    DopeSheetDialogsTest() {
        // The resources are copied in the constructor, so they are in place before a test body
        // builds its first dialog.
        CopyDopeSheetDialogResources(root);
        scene = project.CreateBaseScene(u"Scene 1");
        auto level = AS_VectorGraphicLevelObj::Create(u"Walk", scene->NewLevelId());
        (void)scene->AddLevel(std::move(level));
    }

    // Expected texts come from the string table, so rewording an entry there does not break the
    // checks that go through this helper.
    static UT_String Text(const char* key) { return UT_GetLocalizedString(key, "DS_Strings"); }

    ResourceTestRoot root;
    CAnimationSetObj project;
    CDopeSheetObj* scene = nullptr;
    MessageRecorder messages;
    // Declared after the recorder it points to: members are destroyed in reverse order, so the
    // scope ends while the recorder still exists.
    UT_MessageHandlerScope scope{&messages};
};

// Each box is pushed one below its minimum and one above its maximum. QSpinBox clamps such values
// instead of rejecting them, so for the cycle box 1 turns into 2 and 101 into 100.
TEST_F(DopeSheetDialogsTest, SpinBoxesHoldTheirRanges) {
    CCreateCellDialog cells(true, nullptr);
    CExposureDialog exposure(nullptr);
    DS_CreateCycleDlg cycle(nullptr);
    DS_ExtendExposureDlg extend(0, nullptr);
    struct RangeCase {
        QSpinBox* box;
        int minimum;
        int maximum;
    };
    const RangeCase cases[] = {
        {cells.FindWidget<QSpinBox>("m_numberEdit"), 1, 999},
        {exposure.FindWidget<QSpinBox>("m_framesEdit"), 1, 999},
        {cycle.FindWidget<QSpinBox>("m_cycleEdit"), 2, 100},
        {extend.FindWidget<QSpinBox>("m_frameEdit"), 1, 16000},
    };
    for (const RangeCase& c : cases) {
        // A renamed widget in the form would give null here, so the test stops before the box is
        // used.
        ASSERT_NE(c.box, nullptr);
        c.box->setValue(c.minimum - 1);
        EXPECT_EQ(c.box->value(), c.minimum);
        c.box->setValue(c.maximum + 1);
        EXPECT_EQ(c.box->value(), c.maximum);
    }
    // The loop's last setValue on this box was 1000, clamped to 999, so the getter is seen to read
    // the box itself.
    EXPECT_EQ(cells.GetNumber(), 999);
    cycle.SetCycles(2);
    EXPECT_EQ(cycle.GetCycles(), 2);
    // The maximum is itself kept within 1 to 16000: 20000 is cut to 16000, and 0 is raised to 1,
    // so the range never falls below its minimum.
    extend.SetMaximum(20000);
    EXPECT_EQ(extend.FindWidget<QSpinBox>("m_frameEdit")->maximum(), 16000);
    extend.SetMaximum(0);
    EXPECT_EQ(extend.FindWidget<QSpinBox>("m_frameEdit")->maximum(), 1);
}

TEST_F(DopeSheetDialogsTest, InAllElementsForcesTheNamedBoxOffAndGivesItsStateBack) {
    CCreateCellDialog dialog(true, nullptr);
    auto* named = dialog.FindWidget<QCheckBox>("m_namedCheckBox");
    auto* all = dialog.FindWidget<QCheckBox>("m_inAllElementsCheckBox");
    ASSERT_NE(named, nullptr);
    ASSERT_NE(all, nullptr);
    EXPECT_TRUE(dialog.IsNamed());
    EXPECT_TRUE(dialog.IsBefore());
    EXPECT_EQ(dialog.GetNumber(), 1);
    named->setChecked(false);  // the user's choice
    // With the box off by choice, releasing "in all elements" must leave it off. The second round
    // shows that the remembered choice survives being used once.
    for (int round = 0; round < 2; ++round) {
        all->setChecked(true);
        EXPECT_FALSE(named->isChecked());
        EXPECT_FALSE(named->isEnabled());
        all->setChecked(false);
        EXPECT_FALSE(named->isChecked()) << round;
        EXPECT_TRUE(named->isEnabled());
    }
    // Here the forced state (off) and the user's state (on) differ, so the box can only come back
    // on if the state was saved before it was forced.
    named->setChecked(true);
    all->setChecked(true);
    all->setChecked(false);
    EXPECT_TRUE(dialog.IsNamed());
    dialog.SetBefore(false);
    EXPECT_FALSE(dialog.IsBefore());

    // Without named cells the box stays off and disabled whatever happens.
    CCreateCellDialog plain(false, nullptr);
    auto* plainNamed = plain.FindWidget<QCheckBox>("m_namedCheckBox");
    auto* plainAll = plain.FindWidget<QCheckBox>("m_inAllElementsCheckBox");
    // A check box signals a toggle only when its state changes, hence the alternating values.
    // Releasing the box must not enable the named box either.
    for (const bool checked : {true, false, true, false}) {
        plainAll->setChecked(checked);
        EXPECT_FALSE(plainNamed->isChecked());
        EXPECT_FALSE(plainNamed->isEnabled());
    }
}

// The dialog is built with start frame 10, so 11 is the first frame it accepts. A refusal has
// three signs: one warning, a dialog still on screen and no accepted result.
TEST_F(DopeSheetDialogsTest, ExtendExposureRefusesFramesBeforeTheFirstAcceptableOneAndStaysOpen) {
    DS_ExtendExposureDlg dialog(10, nullptr);
    DS_ExtendExposureDlgInterface& asCommandsSeeIt = dialog;
    // Shown before anything is accepted, since otherwise the visibility check after the refusal
    // would say nothing about the dialog staying open.
    static_cast<UI_DialogController&>(dialog).Show();
    // Frame 10 is the start frame itself, the largest value that must still be refused.
    dialog.SetFrame(10);
    dialog.Accept();
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.kinds[0], UT_MessageKind::Warning);
    EXPECT_EQ(messages.texts[0], u"The exposure can only be extended to frame 11 or later.");
    EXPECT_TRUE(dialog.IsVisible());
    EXPECT_NE(dialog.GetResultCode(), UI_DialogController::kResultAccepted);

    asCommandsSeeIt.SetValue(11);
    dialog.Accept();
    // The count is still one, so the second Accept raised no message of its own.
    EXPECT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(dialog.GetResultCode(), UI_DialogController::kResultAccepted);
    EXPECT_EQ(asCommandsSeeIt.GetValue(), 11);

    // A new start frame moves the limit.
    asCommandsSeeIt.SetMinimum(20);
    // Start 20 gives 21 by the same step of one that made 11 out of 10.
    EXPECT_EQ(dialog.GetFirstAcceptableFrame(), 21);
}

TEST_F(DopeSheetDialogsTest, AnnotationKeepsSeveralLines) {
    DS_AnnotationDlg dialog(nullptr);
    // The type matters as well as the name: a plain text edit can hold a line break, while a
    // one-line edit has no second line to show.
    ASSERT_NE(dialog.FindWidget<QPlainTextEdit>("m_annotationEdit"), nullptr);
    dialog.SetText(u"first\nsecond");
    EXPECT_EQ(dialog.GetText(), u"first\nsecond");
}

// A case that breaks two rules shows which is checked first. Number 100 with an empty name reports
// only the number, while 99 with the same name gets as far as the emptiness check, so 99 is the
// highest number allowed.
TEST_F(DopeSheetDialogsTest, AddElementChecksNumberThenEmptinessThenCharactersThenNamesInUse) {
    struct AddCase {
        int number;
        const char16_t* typed;
        const char* refusal;  // null: accepted
        const CDopeSheetObj* scene;
    };
    const AddCase cases[] = {
        {100, u"", "IDS_ELEMENT_FIELD_LIMIT", scene},
        {99, u"", "IDS_ELEMENT_NAME_0", scene},
        {1, u" \t\n ", "IDS_ELEMENT_NAME_0", scene},
        {1, u"a:b", "IDS_INVALID_CHAR", scene},
        {1, u"WALK", "IDS_RENAME_ELEMENT_ERROR", scene},
        {1, u"WALK", nullptr, nullptr},  // without a scene names in use pass
        {1, u"  Run ", nullptr, scene},
    };
    for (const AddCase& c : cases) {
        // Cleared for each case, because the checks below expect exactly one message from the
        // current dialog.
        messages.texts.clear();
        CAddLevelDlg dialog(nullptr);
        dialog.SetScene(c.scene);
        dialog.SetNumber(c.number);
        // QLineEdit::setText does not consult a validator, so forbidden characters do reach
        // Accept, which has to refuse them itself.
        dialog.FindWidget<QLineEdit>("m_nameEdit")->setText(QString::fromStdU16String(c.typed));
        dialog.Accept();
        if (c.refusal == nullptr) {
            EXPECT_TRUE(messages.texts.empty()) << c.number;
            EXPECT_EQ(dialog.GetResultCode(), UI_DialogController::kResultAccepted);
        } else {
            ASSERT_EQ(messages.texts.size(), 1u) << c.refusal;
            EXPECT_EQ(messages.texts[0], Text(c.refusal)) << c.refusal;
            EXPECT_NE(dialog.GetResultCode(), UI_DialogController::kResultAccepted);
        }
    }
    CAddLevelDlg trimmed(nullptr);
    // No scene is set, so this checks trimming alone: blanks and a tab around the name are removed
    // from what GetName returns.
    trimmed.FindWidget<QLineEdit>("m_nameEdit")->setText(QStringLiteral("  Run \t"));
    trimmed.Accept();
    EXPECT_EQ(trimmed.GetName(), u"Run");

    // The eight kinds are offered, the vector drawing first and chosen: OK adds an element.
    CAddLevelDlg kinds(nullptr);
    auto* combo = kinds.FindWidget<QComboBox>("m_typeComboBox");
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 8);
    EXPECT_EQ(combo->itemText(0), QString::fromStdU16String(Text("IDS_DRAWING_BASE_NAME")));
    EXPECT_EQ(combo->itemText(5), QString::fromStdU16String(Text("IDS_BASE_MEDIA_NAME")));
    EXPECT_EQ(kinds.GetType(), 0);
    kinds.SetType(3);
    EXPECT_EQ(kinds.GetType(), 3);
}

// Names are compared without regard to case, yet an element must not collide with itself: "wALK"
// passes for "Walk", while "jump" is refused because another element is called "Jump".
TEST_F(DopeSheetDialogsTest, RenameAcceptsTheOwnNameInOtherLettersAndRefusesAnotherElementsName) {
    auto other = AS_VectorGraphicLevelObj::Create(u"Jump", scene->NewLevelId());
    (void)scene->AddLevel(std::move(other));
    struct RenameCase {
        const char16_t* typed;
        const char* refusal;
    };
    // A blank name is refused here with IDS_CELL_NAME_0, whereas the add dialog uses
    // IDS_ELEMENT_NAME_0 for the same mistake.
    const RenameCase cases[] = {
        {u"wALK", nullptr},
        {u"  Walk2 ", nullptr},
        {u"jump", "IDS_RENAME_ELEMENT_ERROR"},
        {u"a|b", "IDS_INVALID_CHAR"},
        {u"   ", "IDS_CELL_NAME_0"},
    };
    for (const RenameCase& c : cases) {
        messages.texts.clear();
        CRenameDlg dialog(u"Rename Element", nullptr);
        EXPECT_EQ(dialog.GetDialog()->windowTitle(), QStringLiteral("Rename Element"));
        dialog.SetScene(scene);
        // The current name is set before the typed text replaces it in the edit, so the dialog can
        // tell the element's own name from one taken by another element.
        dialog.SetName(u"Walk");
        dialog.FindWidget<QLineEdit>("m_nameEdit")->setText(QString::fromStdU16String(c.typed));
        dialog.Accept();
        if (c.refusal == nullptr) {
            EXPECT_TRUE(messages.texts.empty());
            EXPECT_EQ(dialog.GetResultCode(), UI_DialogController::kResultAccepted);
        } else {
            ASSERT_EQ(messages.texts.size(), 1u) << c.refusal;
            EXPECT_EQ(messages.texts[0], Text(c.refusal));
        }
    }
    CRenameDlg trimmed(u"Rename", nullptr);
    trimmed.SetName(u"Walk");
    trimmed.FindWidget<QLineEdit>("m_nameEdit")->setText(QStringLiteral("  Pose "));
    trimmed.Accept();
    EXPECT_EQ(trimmed.GetName(), u"Pose");
    // Accept also writes the trimmed name back into the edit, so the field and GetName agree
    // afterwards.
    EXPECT_EQ(trimmed.FindWidget<QLineEdit>("m_nameEdit")->text(), QStringLiteral("Pose"));
}

// The constructor flag picks the wording: false gives the image title and label, true the drawing
// title.
TEST_F(DopeSheetDialogsTest, RenameCellNamesImagesAndChecksCharactersBeforeEmptiness) {
    CRenameCellDlg image(false, nullptr);
    EXPECT_EQ(image.GetDialog()->windowTitle(), QString::fromStdU16String(Text("IDS_DS_RENAME_IMAGE_NO_DOT")));
    EXPECT_EQ(image.FindWidget<QLabel>("m_nameLabel")->text(), QString::fromStdU16String(Text("IDS_DS_IMAGE_NAME")));
    CRenameCellDlg drawing(true, nullptr);
    EXPECT_EQ(drawing.GetDialog()->windowTitle(), QStringLiteral("Rename Drawing"));

    // One dialog goes through three accepts without clearing the recorder, so the counts add up:
    // one message after "a*", two after the tab.
    drawing.SetName(u"a*");
    drawing.Accept();
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], Text("IDS_INVALID_CHAR"));
    // A lone tab is reported as an empty name, not as a forbidden character.
    drawing.FindWidget<QLineEdit>("m_nameEdit")->setText(QStringLiteral("\t"));
    drawing.Accept();
    ASSERT_EQ(messages.texts.size(), 2u);
    EXPECT_EQ(messages.texts[1], Text("IDS_CELL_NAME_0"));
    // SetName fills the edit that Accept reads, so the blanks around 12 are trimmed just as if
    // they had been typed.
    drawing.SetName(u" 12 ");
    drawing.Accept();
    EXPECT_EQ(drawing.GetResultCode(), UI_DialogController::kResultAccepted);
    EXPECT_EQ(drawing.GetName(), u"12");
}

TEST(DS_NameValidator, TypingAllowsTwoToTwentyCharactersWithoutOuterBlanks) {
    QLineEdit edit;
    DS_NameValidator::Install(&edit);
    ASSERT_NE(edit.validator(), nullptr);
    struct TypedCase {
        const char* text;
        bool acceptable;
    };
    // The last two long texts sit on either side of the limit: up to "t" is 20 letters and
    // accepted, one more makes 21 and is not.
    const TypedCase cases[] = {
        {"ab", true},          {"a b", true},  {"a", false},       {" ab", false},
        {"ab ", false},        {"a.b", false}, {"a\"b", false},    {"abcdefghijklmnopqrst", true},
        {"abcdefghijklmnopqrstu", false},
    };
    for (const TypedCase& c : cases) {
        // validate takes its text and position by non-const reference, so both need to be real
        // variables. Only Acceptable counts as a pass: a single letter that could still grow into
        // a valid name is expected to be false.
        QString text = QString::fromLatin1(c.text);
        int position = 0;
        EXPECT_EQ(edit.validator()->validate(text, position) == QValidator::Acceptable, c.acceptable) << c.text;
    }
}
