// The main window's Edit menu while a text field holds typing not yet committed: Undo then acts
// on the field's own typing, and its item says plain "Undo" instead of naming the project's
// last step; once the typing is taken back (or committed) the item names the project's step
// again. Redo, which the field has nothing of its own for, keeps naming the project's.
#include "app/JyxApplication.h"
#include "app/JyxPanelBuilder.h"
#include "app/JyxPropertyDock.h"
#include "app/WqApplication.h"
#include "tests/app/AppPropertyDockFixture.h"
#include "tests/app/AppTestScenes.h"

#include "gui/GUT_LineEdit.h"
#include "panels/CUI_ColorPickerCtrl.h"
#include "panels/CUI_ColorPickerQt.h"
#include "panels/CUI_PickerEditDlgQt.h"
#include "panels/effects/FXUI_DropShadow.h"
#include "panels/palette/CUI_ColorDlg.h"
#include "scene/CAnimationSetObj.h"

#include "color/CM_Palette.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>

#include <functional>

namespace edit_menu_text_with_typing_test {

class EditMenuTextWithTyping : public PropertyDockTest {
protected:
    // The menu's text of a project step, as the document writes it.
    static QString Naming(const char* format, const UT_String& label) {
        return QString::fromStdU16String(UT_FormatWString(UT_GetLocalizedString(format), label));
    }
    static QString Plain(const char* text) { return QString::fromStdU16String(UT_GetLocalizedString(text)); }

    // A drop-shadow effect made current, its panel in front; the panel's alpha field.
    QLineEdit* ShadowAlphaField() {
        (void)AddSelectedDropShadow(*application->GetProject());
        auto* panel = dock->findChild<FXUI_DropShadow*>();
        if (panel == nullptr) return nullptr;
        dock->GetTabs()->setCurrentWidget(panel);
        panel->UpdatePanel();
        QApplication::processEvents();
        auto* alpha = panel->findChild<QLineEdit*>(QStringLiteral("_alphaLineEdit"));
        if (alpha == nullptr || !RunUntil([&] { return alpha->isVisible(); })) return nullptr;
        return alpha;
    }
    // A colour added in the colour panel and the picker opened on it, its window active; the
    // picker's red field.
    QLineEdit* PickerRedField() {
        auto* colours = application->GetPanelBuilder().GetColorPanel();
        if (colours == nullptr || colours->GetCurrentPalette() == nullptr) return nullptr;
        dock->GetTabs()->setCurrentWidget(colours);
        QApplication::processEvents();
        QTest::mouseClick(colours->GetAddColorButton(), Qt::LeftButton);
        auto* pickerButton = colours->findChild<QAbstractButton*>(QStringLiteral("showColorPickerButton"));
        if (pickerButton == nullptr) return nullptr;
        QTest::mouseClick(pickerButton, Qt::LeftButton);
        auto* picker = dynamic_cast<CUI_ColorPickerQt*>(CUI_ColorPickerCtrl::Instance().GetPicker());
        if (picker == nullptr || !RunUntil([&] { return picker->isVisible(); })) return nullptr;
        picker->activateWindow();
        if (!QTest::qWaitForWindowActive(picker)) return nullptr;
        auto* fields = picker->findChild<CUI_PickerEditDlgQt*>();
        return fields != nullptr ? fields->GetField(CUI_PickerEditDlgQt::Field::Red) : nullptr;
    }
};

TEST_F(EditMenuTextWithTyping, UndoNamesTheFieldsOwnTypingThenTheProjectsStepAgain) {
    // keepsTyping: the field holds typing of its own until it is committed. The picker writes
    // its fields afresh as each key changes the colour shown, so they keep none: Undo there
    // reaches the project, and the menu names the project's step.
    struct Case {
        const char* name;
        std::function<QLineEdit*()> field;
        const char* committed;
        const char* typed;
        bool keepsTyping;
    };
    const Case cases[] = {
        {"the drop-shadow panel's alpha field", [this] { return ShadowAlphaField(); }, "77", "55", true},
        {"the colour picker's red field", [this] { return PickerRedField(); }, "201", "99", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit* field = c.field();
        ASSERT_NE(field, nullptr);
        // A value typed and committed: the project's step, which the menu names.
        TypeOver(field, QString::fromLatin1(c.committed));
        QTest::keyClick(field, Qt::Key_Return);
        const std::size_t steps = History().GetUndoCount();
        ASSERT_GT(steps, 0U);
        const UT_String step = History().GetUndoLabel();
        const QString shown = field->text();
        QAction* undo = MenuItem("editUndo");
        ASSERT_NE(undo, nullptr);
        EXPECT_EQ(undo->text(), Naming("IDS_KWY_UNDO_LABEL", step));

        // Typing not yet committed: Undo is the field's, and says so plainly.
        TypeOver(field, QString::fromLatin1(c.typed));
        ASSERT_EQ(field->text(), QString::fromLatin1(c.typed));
        ASSERT_EQ(field->isUndoAvailable(), c.keepsTyping);
        if (!c.keepsTyping) {
            EXPECT_EQ(MenuItem("editUndo")->text(), Naming("IDS_KWY_UNDO_LABEL", History().GetUndoLabel()));
            ASSERT_NO_FATAL_FAILURE(Choose("editUndo"));
            EXPECT_EQ(History().GetUndoCount(), steps - 1) << "the named step was undone";
            continue;
        }
        undo = MenuItem("editUndo");
        EXPECT_EQ(undo->text(), Plain("Undo"));
        EXPECT_TRUE(undo->isEnabled());
        QAction* redo = MenuItem("editRedo");
        ASSERT_NE(redo, nullptr);
        EXPECT_EQ(redo->text(), Plain("Redo")) << "the project has nothing to redo";
        EXPECT_FALSE(redo->isEnabled());

        // The menu's Undo takes the typing back, and then names the project's step again.
        ASSERT_NO_FATAL_FAILURE(Choose("editUndo"));
        EXPECT_EQ(field->text(), shown);
        EXPECT_EQ(History().GetUndoCount(), steps);
        EXPECT_EQ(MenuItem("editUndo")->text(), Naming("IDS_KWY_UNDO_LABEL", step));

        // That step undone: Redo names it, and the typing over it makes Undo plain again
        // while Redo still names the project's step.
        ASSERT_NO_FATAL_FAILURE(Choose("editUndo"));
        ASSERT_EQ(History().GetUndoCount(), steps - 1);
        EXPECT_EQ(MenuItem("editRedo")->text(), Naming("IDS_KWY_REDO_LABEL", step));
        TypeOver(field, QString::fromLatin1(c.typed));
        EXPECT_EQ(MenuItem("editUndo")->text(), Plain("Undo"));
        EXPECT_EQ(MenuItem("editRedo")->text(), Naming("IDS_KWY_REDO_LABEL", step));
        field->setText(field->text());  // leaves no typing behind for the next case
        application->GetMainWindow()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(application->GetMainWindow()));
    }
    if (auto* picker = dynamic_cast<QWidget*>(CUI_ColorPickerCtrl::Instance().GetPicker())) picker->hide();
}

}  // namespace edit_menu_text_with_typing_test
