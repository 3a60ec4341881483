/*
 * Checks two line edits with simulated keys: who gets Return, Enter and the undo keys, and how an
 * element is renamed in place. The first tests put GUT_LineEdit in a window or dialog and count
 * signals to see whether a key stayed in the field or reached a shortcut or the default button.
 * The rename tests open the edit on a level of a small project, end it by Return, Escape or loss
 * of focus, and read the outcome from the level, the command history and the recorded messages.
 */
#include "gui/GUT_LineEdit.h"
#include "gui/GUT_RenameLineEdit.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "tests/gui/ProgramResources.h"
#include "tests/scene/ProjectTestSupport.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"

#include <QtGui/QAction>
#include <QtGui/QIntValidator>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Focus and shortcuts work only in an active window, so keys must not be sent before this wait is
// over. A failed assertion leaves this function, not the calling test.
void ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// A dialog with a line edit and a default button.
struct DialogWithDefault {
    DialogWithDefault() {
        auto* layout = new QVBoxLayout(&dialog);  // owned by the dialog
        edit = new GUT_LineEdit(&dialog, QStringLiteral("value"));
        button = new QPushButton(QStringLiteral("OK"), &dialog);
        // QDialog clicks its default button for a Return or Enter that the focused child leaves
        // unhandled; the tests watch for that click.
        button->setDefault(true);
        layout->addWidget(edit);
        layout->addWidget(button);
    }
    // Owns the field and the button as its children, so the two pointers below are good as long as
    // it lives.
    QDialog dialog;
    GUT_LineEdit* edit = nullptr;
    QPushButton* button = nullptr;
};

TEST(GUT_LineEdit, ReturnInADockedPanelStaysInTheField) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);  // owned by the window
    auto* edit = new GUT_LineEdit(QStringLiteral("12"), &window, QStringLiteral("value"));
    layout->addWidget(edit);
    // The constructor that takes a text opens the field with that text selected.
    EXPECT_EQ(edit->selectedText(), QStringLiteral("12"));
    // A Return shortcut on the window takes the key before the field sees it, unless the field
    // claims it first.
    QAction shortcut(&window);
    shortcut.setShortcut(QKeySequence(Qt::Key_Return));
    window.addAction(&shortcut);
    QSignalSpy fired(&shortcut, &QAction::triggered);
    QSignalSpy finished(edit, &QLineEdit::editingFinished);
    ShowActive(window);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(fired.count(), 0);
    EXPECT_EQ(finished.count(), 1);  // the field itself still sees it

    // A dialog that is not modal (a docked panel's dialog) keeps its default button.
    DialogWithDefault panel;
    QSignalSpy clicked(panel.button, &QPushButton::clicked);
    ShowActive(panel.dialog);
    panel.edit->setFocus();
    QTest::keyClick(panel.edit, Qt::Key_Return);
    // Return and the keypad's Enter have different key codes, so both are tried.
    QTest::keyClick(panel.edit, Qt::Key_Enter);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_TRUE(panel.dialog.isVisible());

    // Unless the owner lets Return through.
    panel.edit->SetPassReturn(true);
    QTest::keyClick(panel.edit, Qt::Key_Return);
    // The first two keys stayed in the field, so the only click comes from the third.
    EXPECT_EQ(clicked.count(), 1);
}

TEST(GUT_LineEdit, ReturnInAModalDialogReachesTheDefaultButton) {
    DialogWithDefault modal;
    QSignalSpy clicked(modal.button, &QPushButton::clicked);
    QObject::connect(modal.button, &QPushButton::clicked, &modal.dialog, &QDialog::accept);
    // Set before the dialog is shown, since changing it on a visible window has no effect. In a
    // modal dialog the field lets Return through without SetPassReturn.
    modal.dialog.setModal(true);
    ShowActive(modal.dialog);
    ASSERT_EQ(QApplication::activeModalWidget(), &modal.dialog);
    modal.edit->setFocus();
    QTest::keyClick(modal.edit, Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(modal.dialog.result(), QDialog::Accepted);
}

TEST(GUT_LineEdit, ReturnFinishesTheTypingAndLeavesUndoKeysWithNothingToTakeBackToTheWindow) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);  // owned by the window
    auto* edit = new GUT_LineEdit(&window, QStringLiteral("value"));
    layout->addWidget(edit);
    QAction undo(&window);
    undo.setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    window.addAction(&undo);
    QAction redo(&window);
    redo.setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    window.addAction(&redo);
    QSignalSpy undone(&undo, &QAction::triggered);
    QSignalSpy redone(&redo, &QAction::triggered);
    ShowActive(window);
    edit->setFocus();

    // Typing of its own: the keys are the field's.
    QTest::keyClicks(edit, QStringLiteral("42"));
    QTest::keySequence(edit, undo.shortcut());
    EXPECT_TRUE(edit->text().isEmpty());
    QTest::keySequence(edit, redo.shortcut());
    EXPECT_EQ(edit->text(), QStringLiteral("42"));
    // The field undid and redid its own typing, so neither window command may have run; counts
    // cannot be negative, so a sum of 0 proves it for both.
    EXPECT_EQ(undone.count() + redone.count(), 0);

    // Return finishes it: text and cursor stay, the keys go on to the window's commands.
    edit->setCursorPosition(1);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text(), QStringLiteral("42"));
    // The cursor was placed between the 4 and the 2 because setText would move it to the end;
    // clearing the undo history that way would show here.
    EXPECT_EQ(edit->cursorPosition(), 1);
    // With nothing of its own left to undo, the field no longer claims the keys, and the shortcuts
    // below reach the window.
    EXPECT_FALSE(edit->isUndoAvailable());
    QTest::keySequence(edit, undo.shortcut());
    QTest::keySequence(edit, redo.shortcut());
    EXPECT_EQ(edit->text(), QStringLiteral("42"));
    EXPECT_EQ(undone.count(), 1);
    EXPECT_EQ(redone.count(), 1);

    // A Return the validator refuses finishes nothing.
    edit->setValidator(new QIntValidator(10, 99, edit));  // owned by the field
    edit->clear();
    // 5 lies below the validator's minimum of 10 but could still grow into 50, so it can be typed
    // yet is not acceptable when Return is pressed. The typing therefore counts as unfinished and
    // can still be undone.
    QTest::keyClicks(edit, QStringLiteral("5"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(edit->isUndoAvailable());
}

// A project of one scene with the levels "Level 1" and "Level 2", the current cell on
// "Level 1", and a window holding a focused field and the rename edit.
class RenameLineEdit : public ProjectTest {
protected:
    RenameLineEdit() {
        FillTestProject(project, 1, 2, 4, 1, 8);
        SetCurrentAnimationSet(&project);
        scene = project.GetCurrentScene();
        // The iterator must stand on the scene before MoveTo can walk through its columns.
        global.SetScene(scene, scene->GetCompositionOrder());
        MoveTo(u"Level 1");

        auto* layout = new QVBoxLayout(&window);  // owned by the window
        before = new QLineEdit(&window);
        edit = new GUT_RenameLineEdit(&window, QStringLiteral("rename"));
        layout->addWidget(before);
        layout->addWidget(edit);
        history = project.GetCommandHistory();
        // Read after MoveTo, so it is the id of Level 1. It goes on naming that level when a test
        // renames it or moves the current cell.
        edited = global.GetCurrentLevelId();
    }
    // The iterator is global and outlives the project, so it has to let go of the scene before the
    // members are destroyed.
    ~RenameLineEdit() override { global.SetScene(nullptr, nullptr); }

    // Makes the level of that name current.
    void MoveTo(const UT_String& name) {
        // Searches by making one column after another current. If no name matches, the last column
        // stays current and the test is marked as failed.
        const std::int32_t columns = scene->GetCompositionOrder()->GetViewCount(AS_CellIterator::kGlobalViewKind);
        for (std::int32_t column = 0; column < columns; ++column) {
            global.SetCurrentCell(0, AS_CellIterator::kGlobalViewKind, column);
            if (global.GetCurrentLevelName() == name) return;
        }
        FAIL() << "no level of that name";
    }
    void Start() {
        ShowActive(window);
        // The other field gets the focus first, so the tests can check that closing the edit gives
        // it back.
        before->setFocus();
        edit->StartEdit(global.GetCurrentLevelName());
        ASSERT_TRUE(edit->IsEditing());
        ASSERT_TRUE(edit->hasFocus());
    }
    void Finish(const QString& typed) {
        // setText does not ask the validator, so it can enter text that typing could not; Return
        // still does ask it.
        edit->setText(typed);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Expected texts are looked up by key, so the comparisons do not depend on the language.
    [[nodiscard]] static UT_String Text(const char* key) { return UT_GetLocalizedString(key, "DS_Strings"); }
    // Goes by the stored id, not by the current cell, which a test may have moved.
    [[nodiscard]] UT_String EditedName() const { return scene->GetLevel(edited)->GetName(); }

    // Declared first, so the resources are there before the project and the widgets are built and
    // go after them.
    ProgramResources resources;
    CAnimationSetObj project;
    CDopeSheetObj* scene = nullptr;
    AS_CellIteratorObservable& global = AS_CellIteratorObservable::GetGlobal();
    QWidget window;
    QLineEdit* before = nullptr;
    GUT_RenameLineEdit* edit = nullptr;
    UT_CommandHistory* history = nullptr;
    std::int32_t edited = -1;  // the level of "Level 1"
};

TEST_F(RenameLineEdit, StartsHiddenAndOpensWithTheNameSelected) {
    EXPECT_TRUE(edit->isHidden());
    Start();
    EXPECT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->text(), QStringLiteral("Level 1"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("Level 1"));
}

TEST_F(RenameLineEdit, ValidNameRenamesAsOneUndoStepAndGivesTheFocusBack) {
    Start();
    // Spaces and tabs at both ends are cut off, so the level is named Walk cycle.
    Finish(QStringLiteral("  Walk cycle\t"));
    EXPECT_EQ(EditedName(), u"Walk cycle");
    ASSERT_EQ(history->GetUndoCount(), 1u);
    EXPECT_EQ(history->GetUndoLabel(), Text("IDS_RENAME_ELEMENT"));
    EXPECT_FALSE(edit->IsEditing());
    EXPECT_TRUE(edit->isHidden());
    EXPECT_TRUE(before->hasFocus());
    EXPECT_TRUE(messages.texts.empty());

    ASSERT_TRUE(history->Undo());
    EXPECT_EQ(EditedName(), u"Level 1");
    ASSERT_TRUE(history->Redo());
    EXPECT_EQ(EditedName(), u"Walk cycle");
}

// Names are compared without regard to case, so level 2 and LEVEL 2 both clash with the existing
// Level 2. A name of spaces alone is trimmed to nothing and reported like an empty one. After each
// refusal the old name is back in the field and selected, ready to be typed over.
TEST_F(RenameLineEdit, RefusedNamesAreReportedAndTheEditGoesOnWithTheOldName) {
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {{"level 2", "IDS_RENAME_ELEMENT_ERROR"}, {"LEVEL 2", "IDS_RENAME_ELEMENT_ERROR"},
                 {"   ", "IDS_CELL_NAME_0"}, {"", "IDS_CELL_NAME_0"}};
    Start();
    for (const auto& c : cases) {
        // Cleared in each pass, so the count of 1 below belongs to this attempt alone.
        messages.texts.clear();
        messages.kinds.clear();
        Finish(QString::fromUtf8(c.typed));
        ASSERT_EQ(messages.texts.size(), 1u) << c.typed;
        EXPECT_EQ(messages.texts[0], Text(c.message)) << c.typed;
        EXPECT_EQ(messages.kinds[0], UT_MessageKind::Warning);
        EXPECT_TRUE(edit->IsEditing()) << c.typed;
        EXPECT_TRUE(edit->isVisible());
        EXPECT_TRUE(edit->hasFocus());
        EXPECT_EQ(edit->text(), QStringLiteral("Level 1"));
        EXPECT_EQ(edit->selectedText(), QStringLiteral("Level 1"));
    }
    EXPECT_EQ(history->GetUndoCount(), 0u);
    // The edit still ends on the next valid name.
    Finish(QStringLiteral("Level 3"));
    EXPECT_EQ(EditedName(), u"Level 3");
    EXPECT_EQ(history->GetUndoCount(), 1u);
}

TEST_F(RenameLineEdit, FileNameCharactersAreRefusedAtTheEnd) {
    Start();
    edit->setText(QStringLiteral("a:b"));  // past the validator, which keeps Return from ending the edit
    // Losing the focus ends the edit as Return does, but without asking the validator, so here the
    // colon is caught by the check made when the edit ends.
    before->setFocus();
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], Text("IDS_INVALID_CHAR"));
    EXPECT_EQ(history->GetUndoCount(), 0u);
    EXPECT_EQ(EditedName(), u"Level 1");
}

// An unchanged name closes the edit without a command, so no empty undo step appears. LEVEL 1
// matches the level's own name when case is ignored, so the clash check must leave out the level
// being renamed.
TEST_F(RenameLineEdit, SameNameRunsNoCommandButACaseChangeRenames) {
    Start();
    Finish(QStringLiteral("Level 1"));
    EXPECT_EQ(history->GetUndoCount(), 0u);
    EXPECT_FALSE(edit->IsEditing());

    Start();
    Finish(QStringLiteral("LEVEL 1"));
    EXPECT_EQ(EditedName(), u"LEVEL 1");
    EXPECT_EQ(history->GetUndoCount(), 1u);
    EXPECT_EQ(history->GetUndoLabel(), Text("IDS_RENAME_ELEMENT"));
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(RenameLineEdit, EscapeClosesWithoutRenamingAndGivesTheFocusBack) {
    Start();
    // A valid new name: closing the edit moves the focus away, which would normally rename the
    // level, so Escape has to prevent that.
    edit->setText(QStringLiteral("Other"));
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(edit->IsEditing());
    EXPECT_TRUE(edit->isHidden());
    EXPECT_TRUE(before->hasFocus());
    EXPECT_EQ(history->GetUndoCount(), 0u);
    EXPECT_EQ(EditedName(), u"Level 1");
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(RenameLineEdit, TheValidatorRefusesATwentyFirstCharacterAndAPoint) {
    Start();
    edit->clear();
    // The letters a to u are 21 characters; the u is refused and 20 remain.
    QTest::keyClicks(edit, QStringLiteral("abcdefghijklmnopqrstu"));
    EXPECT_EQ(edit->text(), QStringLiteral("abcdefghijklmnopqrst"));
    edit->clear();
    // Ten refused characters stand between the letters a to k, counting each backslash escape as
    // one. A refused key is dropped and the typing goes on, so the eleven letters remain.
    QTest::keyClicks(edit, QStringLiteral("a.b*c/d\\e<f>g:h?i\"j|k"));
    EXPECT_EQ(edit->text(), QStringLiteral("abcdefghijk"));
}

TEST_F(RenameLineEdit, RenamesTheLevelItWasOpenedForWhenTheCurrentCellMoved) {
    Start();
    edit->setText(QStringLiteral("Renamed"));
    MoveTo(u"Level 2");  // the user clicks another column: the edit loses the focus
    before->setFocus();
    // The current cell had moved before the edit ended, so the new name must go to the level kept
    // since StartEdit. Taking the current level at the end would have renamed Level 2.
    EXPECT_EQ(EditedName(), u"Renamed");
    EXPECT_EQ(global.GetCurrentLevelName(), u"Level 2");
    EXPECT_EQ(history->GetUndoCount(), 1u);
}

}  // namespace
