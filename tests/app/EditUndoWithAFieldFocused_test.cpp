// Edit > Undo and Redo of the main window while a text field of a panel or of the floating
// colour picker has the keyboard: a value typed and committed is a step of the project, and
// the menu (or its key) takes that step back and gives it again although the field keeps the
// focus; typing not yet committed is the field's own to take back.
#include "app/JyxApplication.h"
#include "app/JyxPanelBuilder.h"
#include "app/JyxPropertyDock.h"
#include "app/WqApplication.h"
#include "tests/app/AppPropertyDockFixture.h"
#include "tests/app/AppTestScenes.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "gui/GUT_LineEdit.h"
#include "gui/command/FocusSniffer.h"
#include "panels/CUI_ColorPickerCtrl.h"
#include "panels/CUI_ColorPickerQt.h"
#include "panels/CUI_ColorTypeQt.h"
#include "panels/CUI_GradientPickerQt.h"
#include "panels/CUI_PickerEditDlgQt.h"
#include "panels/effects/FXUI_DropShadow.h"
#include "panels/palette/CUI_ColorDlg.h"
#include "scene/CAnimationSetObj.h"
#include "scene/FX_DropShadow.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>

#include <span>
#include <vector>

namespace edit_undo_with_a_field_focused_test {

class EditUndoWithAFieldFocused : public PropertyDockTest {
protected:
    // The colour panel's tab in front, a colour added with its button and the picker opened
    // on it with the panel's picker button.
    void OpenPickerOnANewColour() {
        colours = application->GetPanelBuilder().GetColorPanel();
        ASSERT_NE(colours, nullptr);
        dock->GetTabs()->setCurrentWidget(colours);
        QApplication::processEvents();
        CM_Palette* palette = colours->GetCurrentPalette();
        ASSERT_NE(palette, nullptr);
        const std::size_t count = palette->GetColorCount();
        QTest::mouseClick(colours->GetAddColorButton(), Qt::LeftButton);
        ASSERT_EQ(palette->GetColorCount(), count + 1);
        auto* pickerButton = colours->findChild<QAbstractButton*>(QStringLiteral("showColorPickerButton"));
        ASSERT_NE(pickerButton, nullptr);
        QTest::mouseClick(pickerButton, Qt::LeftButton);
        picker = dynamic_cast<CUI_ColorPickerQt*>(CUI_ColorPickerCtrl::Instance().GetPicker());
        ASSERT_NE(picker, nullptr);
        ASSERT_TRUE(RunUntil([&] { return picker->isVisible(); }));
        ASSERT_NE(picker->findChild<CUI_PickerEditDlgQt*>(), nullptr);
    }
    [[nodiscard]] QLineEdit* Field(CUI_PickerEditDlgQt::Field field) const {
        return picker->findChild<CUI_PickerEditDlgQt*>()->GetField(field);
    }

    CUI_ColorDlg* colours = nullptr;
    CUI_ColorPickerQt* picker = nullptr;
};

// The added colour's value under the palette's current flavour.
CM_ColorRGBA ColourValue(const CM_Palette& palette, std::size_t index) {
    const auto* colour = dynamic_cast<const CM_Color*>(palette.GetColor(index));
    return colour != nullptr ? colour->GetColorValue(palette.GetCurrentFlavourVersion()) : CM_ColorRGBA{};
}

TEST_F(EditUndoWithAFieldFocused, TheMenuUndoesARedTypedIntoThePickerWhileItsFieldKeepsTheKeyboard) {
    ASSERT_NO_FATAL_FAILURE(OpenPickerOnANewColour());
    CM_Palette* palette = colours->GetCurrentPalette();
    QLineEdit* red = Field(CUI_PickerEditDlgQt::Field::Red);
    ASSERT_NE(red, nullptr);

    // The user clicks into the red field: the picker's window takes the keyboard.
    picker->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(picker));
    const std::size_t added = palette->GetColorCount() - 1;
    const CM_ColorRGBA before = ColourValue(*palette, added);
    ASSERT_NE(before.r, 201);
    const std::size_t steps = History().GetUndoCount();
    TypeOver(red, QStringLiteral("201"));
    QTest::keyClick(red, Qt::Key_Return);
    ASSERT_EQ(ColourValue(*palette, added).r, 201);
    ASSERT_EQ(History().GetUndoCount(), steps + 1) << "the typed value is one step";
    ASSERT_EQ(GUT_GetFocusWidget(), red) << "the field keeps the keyboard";

    // Edit > Undo names the colour's step and takes it back; Redo gives it again.
    QAction* undo = MenuItem("editUndo");
    ASSERT_NE(undo, nullptr);
    EXPECT_TRUE(undo->text().contains(QString::fromStdU16String(UT_GetLocalizedString("IDS_CUI_EDIT_COLOR", "CUI_Strings"))))
        << undo->text().toStdString();
    ASSERT_NO_FATAL_FAILURE(Choose("editUndo"));
    EXPECT_EQ(History().GetUndoCount(), steps);
    EXPECT_EQ(ColourValue(*palette, added), before) << "the colour as before the typing";
    ASSERT_NO_FATAL_FAILURE(Choose("editRedo"));
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    EXPECT_EQ(ColourValue(*palette, added).r, 201);

    // Back in the main window the menu still reaches the project.
    application->GetMainWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(application->GetMainWindow()));
    ASSERT_NO_FATAL_FAILURE(Choose("editUndo"));
    EXPECT_EQ(ColourValue(*palette, added), before);
    ASSERT_NO_FATAL_FAILURE(Choose("editRedo"));
    EXPECT_EQ(ColourValue(*palette, added).r, 201);
    picker->hide();
}

// The stops of the colour under the palette's current flavour.
std::vector<CM_GradientData> Stops(const CM_Palette& palette, std::size_t index) {
    const auto* colour = dynamic_cast<const CM_Color*>(palette.GetColor(index));
    if (colour == nullptr) return {};
    const std::span<const CM_GradientData> stops = colour->GetGradientStops(palette.GetCurrentFlavourVersion());
    return {stops.begin(), stops.end()};
}

TEST_F(EditUndoWithAFieldFocused, TheMenuUndoesAGradientStopsRedTypedIntoThePickerFromTheMainWindow) {
    ASSERT_NO_FATAL_FAILURE(OpenPickerOnANewColour());
    CM_Palette* palette = colours->GetCurrentPalette();
    const std::size_t added = palette->GetColorCount() - 1;
    // The colour made a gradient and a stop added between its ends, then chosen again.
    QAbstractButton* gradient =
        picker->GetTypeSwitch()->GetButtons()->button(static_cast<int>(CUI_ColorTypeQt::Type::Gradient));
    ASSERT_NE(gradient, nullptr);
    QTest::mouseClick(gradient, Qt::LeftButton);
    CUI_GradientPickerQt* editor = picker->GetGradientEditor();
    ASSERT_NE(editor, nullptr);
    const QPoint middle(CUI_GradientPickerQt::MarkerColumn(0.5), CUI_GradientPickerQt::kStopTop + 6);
    QTest::mouseClick(editor, Qt::LeftButton, Qt::NoModifier, middle);
    ASSERT_EQ(Stops(*palette, added).size(), 3U);
    // The user looks at the stop's addition: undone and done again, which leaves the picker
    // on the first stop.
    ASSERT_NO_FATAL_FAILURE(Choose("editUndo"));
    ASSERT_EQ(Stops(*palette, added).size(), 2U);
    ASSERT_NO_FATAL_FAILURE(Choose("editRedo"));
    ASSERT_EQ(Stops(*palette, added).size(), 3U);
    QTest::mouseClick(editor, Qt::LeftButton, Qt::NoModifier, middle);
    const std::vector<CM_GradientData> before = Stops(*palette, added);
    ASSERT_NE(before[1].color.r, 201);

    picker->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(picker));
    const std::size_t steps = History().GetUndoCount();
    QLineEdit* red = Field(CUI_PickerEditDlgQt::Field::Red);
    TypeOver(red, QStringLiteral("201"));
    QTest::keyClick(red, Qt::Key_Return);
    ASSERT_EQ(History().GetUndoCount(), steps + 1) << "the typed value is one step";
    const std::vector<CM_GradientData> typed = Stops(*palette, added);
    ASSERT_EQ(typed.size(), 3U);
    ASSERT_EQ(typed[1].color.r, 201) << "the added stop's red";

    // The user goes back to the main window and chooses Edit > Undo, then Redo.
    QWidget* window = application->GetMainWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ASSERT_NO_FATAL_FAILURE(Choose("editUndo"));
    EXPECT_EQ(History().GetUndoCount(), steps);
    EXPECT_EQ(Stops(*palette, added), before) << "the stops as before the typing";
    ASSERT_NO_FATAL_FAILURE(Choose("editRedo"));
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    EXPECT_EQ(Stops(*palette, added), typed) << "the typed red again";

    // In the picker again, its field focused: the same.
    picker->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(picker));
    red->setFocus();
    QApplication::processEvents();
    ASSERT_NO_FATAL_FAILURE(Choose("editUndo"));
    EXPECT_EQ(Stops(*palette, added), before);
    ASSERT_NO_FATAL_FAILURE(Choose("editRedo"));
    EXPECT_EQ(Stops(*palette, added), typed);
    picker->hide();
}

// A filled square under a drop-shadow effect, the effect selected at frame 0; the effect.
FX_DropShadow* BuildShadowScene(CAnimationSetObj& project) {
    const std::int32_t square = AddSquareElement(project);
    return dynamic_cast<FX_DropShadow*>(AddSelectedDropShadow(project, square)->GetEffect());
}

TEST_F(EditUndoWithAFieldFocused, ThePanelsAlphaFieldGivesUndoToTheProjectOnceItsValueIsCommitted) {
    FX_DropShadow* shadow = BuildShadowScene(*application->GetProject());
    ASSERT_NE(shadow, nullptr);
    auto* panel = dock->findChild<FXUI_DropShadow*>();
    ASSERT_NE(panel, nullptr);
    dock->GetTabs()->setCurrentWidget(panel);
    panel->UpdatePanel();
    QApplication::processEvents();
    auto* alpha = panel->findChild<QLineEdit*>(QStringLiteral("_alphaLineEdit"));
    ASSERT_NE(alpha, nullptr);
    ASSERT_TRUE(RunUntil([&] { return alpha->isVisible(); }));
    const float alphaBefore = shadow->GetAlpha();
    const QString shown = alpha->text();
    const std::size_t steps = History().GetUndoCount();

    // Typed but not committed: the typing is the field's own to take back.
    TypeOver(alpha, QStringLiteral("77"));
    ASSERT_EQ(alpha->text(), QStringLiteral("77"));
    ASSERT_NO_FATAL_FAILURE(Choose("editUndo"));
    EXPECT_EQ(alpha->text(), shown);
    EXPECT_EQ(History().GetUndoCount(), steps);
    EXPECT_FLOAT_EQ(shadow->GetAlpha(), alphaBefore);

    // Committed with Return: one step, which the menu takes back and gives again while the
    // field keeps the keyboard.
    TypeOver(alpha, QStringLiteral("77"));
    QTest::keyClick(alpha, Qt::Key_Return);
    ASSERT_EQ(History().GetUndoCount(), steps + 1);
    ASSERT_NEAR(shadow->GetAlpha(), 0.3F, 0.01F);
    ASSERT_TRUE(alpha->hasFocus());
    ASSERT_NO_FATAL_FAILURE(Choose("editUndo"));
    EXPECT_EQ(History().GetUndoCount(), steps);
    EXPECT_FLOAT_EQ(shadow->GetAlpha(), alphaBefore);
    ASSERT_NO_FATAL_FAILURE(Choose("editRedo"));
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    EXPECT_NEAR(shadow->GetAlpha(), 0.3F, 0.01F);

    // The keys do the same: the field leaves Undo and Redo to the menu's shortcuts.
    QTest::keySequence(alpha, QKeySequence(QStringLiteral("Ctrl+Z")));
    QApplication::processEvents();
    EXPECT_EQ(History().GetUndoCount(), steps);
    EXPECT_FLOAT_EQ(shadow->GetAlpha(), alphaBefore);
    QTest::keySequence(alpha, QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    QApplication::processEvents();
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    EXPECT_NEAR(shadow->GetAlpha(), 0.3F, 0.01F);
}

}  // namespace edit_undo_with_a_field_focused_test
