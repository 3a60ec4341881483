/*
 * Checks how UI_DialogController turns form and view files into running dialogs, and how the
 * button pair and the widget factory supply their parts. ProgramFolder writes the string tables
 * and forms to a temporary folder and makes it the application folder, so it must exist before a
 * controller or button pair is made. TestController loads the form, connects its buttons and
 * counts the Accept() and Reject() calls. ExecWith() queues an action, enters the modal loop and
 * returns the result code. That code is -1 while the dialog runs, 1 once accepted and 0 once
 * rejected.
 */
#include "gui/UI_DialogController.h"

#include "gui/GUT_LineEdit.h"
#include "gui/UI_OKCancelButtons.h"
#include "gui/UI_WidgetFactory.h"

#include "platform/UT_LanguageManager.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestFolder.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The form mixes the cases the loader has to tell apart: a help text that is a string table key
// and one that is plain words, the class name Q3ButtonGroup, which must come out as a group box
// with a QButtonGroup inside, and UI_OKCancelButtons, which is not a Qt class.
const char kForm[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>TestDlg</class>
 <widget class="QDialog" name="TestDlg">
  <layout class="QVBoxLayout" name="layout">
   <item>
    <widget class="QLineEdit" name="m_nameEdit">
     <property name="toolTip"><string>IDS_HELP_NAME</string></property>
     <property name="whatsThis"><string>IDS_HELP_NAME</string></property>
    </widget>
   </item>
   <item>
    <widget class="QComboBox" name="m_typeComboBox">
     <property name="toolTip"><string>Plain words</string></property>
    </widget>
   </item>
   <item>
    <widget class="Q3ButtonGroup" name="m_group">
     <layout class="QVBoxLayout" name="groupLayout">
      <item><widget class="QRadioButton" name="m_first"/></item>
      <item><widget class="QRadioButton" name="m_second"/></item>
     </layout>
    </widget>
   </item>
   <item>
    <widget class="UI_OKCancelButtons" name="m_OKCancelButtons"/>
   </item>
  </layout>
 </widget>
</ui>
)";

// A program folder of the test's own with the English tables and the forms the tests load.
class ProgramFolder {
public:
    // The cancel label can be chosen so that a test can compare button pairs with texts of
    // different length.
    explicit ProgramFolder(const std::string& cancelLabel = "Cancel") {
        Write("English.lproj/localeInfo.xml",
              R"(<?xml version="1.0"?><locale-def><localizedName value="English"/><shortName value="en"/></locale-def>)");
        Write("English.lproj/UI_HelpStringsPC.strings", "\"IDS_HELP_NAME\" = \"The element's name\";\n");
        // The %S in the last entry is where the path of a form that failed to load is inserted.
        Write("English.lproj/UI_Strings.strings", "\"IDS_BTNOK_TEXT\" = \"OK\";\n\"IDS_BTNCANCEL_TEXT\" = \"" +
                                                      cancelLabel + "\";\n\"IDS_UI_FORM_NOT_LOADED\" = \"No form %S\";\n");
        Write("forms/TestDlg.ui", kForm);
        // The text stops inside an attribute, so the file is found but cannot be parsed. This is a
        // different failure from a missing file.
        Write("forms/Broken.ui", "<ui><widget class=");
        Write("Styles/window.xml", "<window><layout><row></row></layout></window>");
        // Folder, language and string table caches are shared by the process. Clearing them along
        // with the change of folder makes the next lookup read these files and not the texts of an
        // earlier test.
        ResetRun();
        UT_SetApplicationFolder(m_folder.Path().u16string());
    }
    // The caches are cleared again so that later tests do not see this folder's texts. The folder
    // member itself is destroyed only after this body has run.
    ~ProgramFolder() {
        ResetRun();
        UT_SetApplicationFolder(UT_String());
    }
    // A copy's destructor would reset the process-wide application folder while the original still
    // relies on it.
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

private:
    // Paths are relative to "Resources", while the application folder is set to the level above
    // it.
    void Write(const std::string& relative, const std::string& text) const {
        m_folder.WriteFile("Resources/" + relative, text);
    }
    static void ResetRun() {
        UT_ResetResourceFolderCaches();
        UT_LanguageManager::ResetInstance();
        UT_ResetStringTableCaches();
    }
    TestFolder m_folder;
};

// A dialog whose Accept() counts its calls and refuses while told to.
class TestController : public UI_DialogController {
public:
    TestController() : UI_DialogController(nullptr, "Test Dialog") {
        (void)LoadForm("forms/TestDlg.ui", nullptr, true);
        // The pair is looked up by its object name in the loaded form, so this has to follow
        // LoadForm().
        buttons = ConnectOKCancel(u"m_OKCancelButtons");
    }
    // The call is counted before the refusal is checked, so refused attempts show in the count
    // too. Skipping the base call is what keeps the dialog open.
    void Accept() override {
        ++accepts;
        if (refuse) return;
        UI_DialogController::Accept();
    }
    void Reject() override {
        ++rejects;
        UI_DialogController::Reject();
    }
    [[nodiscard]] QDialog* Dialog() const { return qobject_cast<QDialog*>(GetDialog()); }

    // Stays null when the form could not be loaded or has no such pair. It belongs to the dialog's
    // widgets, not to this class.
    UI_OKCancelButtons* buttons = nullptr;
    bool refuse = false;
    int accepts = 0;
    int rejects = 0;
};

// Runs the dialog with the action given the turn once it is up.
int ExecWith(TestController& controller, const std::function<void()>& action) {
    // A zero timer fires only when an event loop runs, here the one inside Exec(). The action
    // therefore meets a dialog that is already running, although it is queued beforehand.
    QTimer::singleShot(0, action);
    QTimer safety;  // a test that went wrong must not wait for ever
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [&controller] { controller.Dialog()->reject(); });
    // After ten seconds the dialog is rejected, so a hanging test fails on its result. The timer
    // is local and ends with this function, so it cannot fire later on a controller that is gone.
    safety.start(10000);
    return controller.Exec();
}

TEST(UI_DialogController, AFormIsBuiltWithTheProgramsWidgetsAndItsHelpTexts) {
    const ProgramFolder program;
    TestController controller;
    ASSERT_NE(controller.Dialog(), nullptr);
    EXPECT_NE(controller.buttons, nullptr);
    auto* name = controller.FindWidget<QLineEdit>("m_nameEdit");
    ASSERT_NE(name, nullptr);
    // The form asks for a QLineEdit, but the program's own subclass is built in its place. The
    // combo box further down, in contrast, keeps its exact Qt class.
    EXPECT_NE(qobject_cast<GUT_LineEdit*>(name), nullptr);
    EXPECT_EQ(name->toolTip(), QStringLiteral("The element's name"));
    EXPECT_EQ(name->whatsThis(), QStringLiteral("The element's name"));
    auto* combo = controller.FindWidget<QComboBox>("m_typeComboBox");
    ASSERT_NE(combo, nullptr);
    EXPECT_STREQ(combo->metaObject()->className(), "QComboBox");
    // Text that is not a string table key is left as written, even though help texts were asked
    // for.
    EXPECT_EQ(combo->toolTip(), QStringLiteral("Plain words"));
    auto* group = controller.FindWidget<QGroupBox>("m_group");
    ASSERT_NE(group, nullptr);
    auto* buttonGroup = group->findChild<QButtonGroup*>();
    ASSERT_NE(buttonGroup, nullptr);
    ASSERT_EQ(buttonGroup->buttons().size(), 2);
    // The ids follow the order in the form and start at 0: m_first is 0 and m_second is 1.
    EXPECT_EQ(buttonGroup->button(1)->objectName(), QStringLiteral("m_second"));
    EXPECT_TRUE(buttonGroup->exclusive());
    // An empty or unknown name yields null, and the result code is still 0 because the dialog has
    // not run yet.
    EXPECT_EQ(controller.ConnectOKCancel(u""), nullptr);
    EXPECT_EQ(controller.ConnectOKCancel(u"m_missing"), nullptr);
    EXPECT_EQ(controller.GetResultCode(), 0);
}

TEST(UI_DialogController, ExecEndsWithTheResultOfTheWayTheDialogClosed) {
    const ProgramFolder program;
    // Each row gives a way to close the dialog, then the expected result, Accept() calls and
    // Reject() calls. For OK that is 1, 1, 0. A count of one also shows that a single click or key
    // does not reach the controller twice, and that closing through QDialog itself still passes
    // through it.
    const struct {
        const char* what;
        std::function<void(TestController&)> close;
        int result;
        int accepts;
        int rejects;
    } kCases[] = {
        {"OK", [](TestController& c) { c.buttons->GetOKButton()->click(); }, 1, 1, 0},
        {"Cancel", [](TestController& c) { c.buttons->GetCancelButton()->click(); }, 0, 0, 1},
        {"Enter", [](TestController& c) { QTest::keyClick(c.Dialog(), Qt::Key_Return); }, 1, 1, 0},
        {"Escape", [](TestController& c) { QTest::keyClick(c.Dialog(), Qt::Key_Escape); }, 0, 0, 1},
        {"close button", [](TestController& c) { c.Dialog()->close(); }, 0, 0, 1},
        {"Enter without a default button",
         [](TestController& c) {
             // Without a default button Enter must do nothing, so the dialog is still visible and
             // is closed by hand, giving 0, 0, 1. Had Enter accepted it, the row would fail with
             // result 1.
             c.buttons->SetOKDefault(false);
             QTest::keyClick(c.Dialog(), Qt::Key_Return);
             if (c.Dialog()->isVisible()) c.Dialog()->close();
         },
         0, 0, 1},
        {"accepted by the form", [](TestController& c) { c.Dialog()->accept(); }, 1, 1, 0},
    };
    for (const auto& c : kCases) {
        // A fresh controller for each row starts both counters at zero.
        TestController controller;
        int whileRunning = 0;
        const int result = ExecWith(controller, [&] {
            // Read before closing, since the running value -1 is replaced as soon as the dialog
            // ends.
            whileRunning = controller.GetResultCode();
            c.close(controller);
        });
        EXPECT_EQ(whileRunning, -1) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(controller.GetResultCode(), c.result) << c.what;
        EXPECT_EQ(controller.accepts, c.accepts) << c.what;
        EXPECT_EQ(controller.rejects, c.rejects) << c.what;
        EXPECT_FALSE(controller.IsVisible()) << c.what;
    }
}

TEST(UI_DialogController, ARefusingAcceptKeepsTheDialogRunning) {
    const ProgramFolder program;
    TestController controller;
    controller.refuse = true;
    int afterRefusal = 0;
    bool visibleAfterRefusal = false;
    // The first click raises the count to 1 and leaves the code at -1 with the dialog visible. The
    // second, with the refusal lifted, raises it to 2 and ends Exec() with 1.
    const int result = ExecWith(controller, [&] {
        controller.buttons->GetOKButton()->click();
        afterRefusal = controller.GetResultCode();
        visibleAfterRefusal = controller.IsVisible();
        controller.refuse = false;
        controller.buttons->GetOKButton()->click();
    });
    EXPECT_EQ(afterRefusal, -1);
    EXPECT_TRUE(visibleAfterRefusal);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(controller.accepts, 2);
}

TEST(UI_DialogController, ASecondFormReplacesTheFirstOnceTheEventLoopRuns) {
    const ProgramFolder program;
    TestController controller;
    // The controller's constructor has already loaded a form. QPointer turns null when its widget
    // is destroyed, which makes the moment of deletion visible.
    const QPointer<QWidget> first = controller.GetDialog();
    ASSERT_TRUE(controller.LoadForm("forms/TestDlg.ui", nullptr, false));
    EXPECT_NE(controller.GetDialog(), first.data());
    // The old dialog must outlive the call that replaces it, since that call may come from one of
    // its own widgets' handlers.
    EXPECT_FALSE(first.isNull());
    // No event loop runs in this test, so the pending deletion is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    // Without help the keys stay.
    EXPECT_EQ(controller.FindWidget<QLineEdit>("m_nameEdit")->toolTip(), QStringLiteral("IDS_HELP_NAME"));
}

TEST(UI_DialogController, AMissingOrBrokenFormIsReportedAndTheDialogDoesNotOpen) {
    const ProgramFolder program;
    MessageRecorder messages(1);
    // While this scope lasts, messages go to the recorder. It is declared after the recorder and
    // therefore ends first.
    const UT_MessageHandlerScope scope(&messages);
    for (const char* path : {"forms/Missing.ui", "forms/Broken.ui"}) {
        UI_DialogController controller(nullptr, "Broken");
        EXPECT_FALSE(controller.LoadForm(path, nullptr, true)) << path;
        EXPECT_EQ(controller.GetDialog(), nullptr);
        // With no dialog to run, Exec() returns the rejected result at once instead of waiting.
        EXPECT_EQ(controller.Exec(), 0);
    }
    // One message for each failed load; the Exec() calls add none.
    ASSERT_EQ(messages.texts.size(), 2u);
    EXPECT_EQ(messages.texts[0], UT_String(u"No form forms/Missing.ui"));
    EXPECT_EQ(messages.texts[1], UT_String(u"No form forms/Broken.ui"));
    EXPECT_EQ(messages.kinds[0], UT_MessageKind::Critical);
}

// The view file describes only a layout, yet the controller must supply a real QDialog around it.
// Accept() also works after a plain Show(): it hides the dialog and sets the code to 1 without a
// modal loop.
TEST(UI_DialogController, AViewLayoutBecomesTheDialog) {
    const ProgramFolder program;
    UI_DialogController controller(nullptr, "Movie");
    ASSERT_TRUE(controller.LoadView("Styles/window.xml", nullptr, true));
    EXPECT_NE(qobject_cast<QDialog*>(controller.GetDialog()), nullptr);
    EXPECT_NE(controller.GetDialog()->layout(), nullptr);
    controller.Show();
    EXPECT_TRUE(controller.IsVisible());
    controller.Accept();
    EXPECT_FALSE(controller.IsVisible());
    EXPECT_EQ(controller.GetResultCode(), 1);
}

TEST(UI_OKCancelButtons, ThePairKeepsTwoEqualButtonsSideBySide) {
    int shortWidth = 0;
    for (const std::string& label : {std::string("Cancel"), std::string("Cancel and forget every value typed")}) {
        // Each pass needs its own program folder, because the label comes from the string table,
        // whose cache is cleared when the folder is set up.
        const ProgramFolder program(label);
        UI_OKCancelButtons pair(nullptr, QStringLiteral("m_OKCancelButtons"));
        QPushButton* ok = pair.GetOKButton();
        QPushButton* cancel = pair.GetCancelButton();
        // Both buttons take the larger of the two size hints. With w = 80 the pair is 80 + 5 + 80
        // = 165 wide and Cancel starts at x = 85.
        const int w = std::max(ok->sizeHint().width(), cancel->sizeHint().width());
        const int h = std::max(ok->sizeHint().height(), cancel->sizeHint().height());
        EXPECT_EQ(pair.GetButtonsSize(), QSize(2 * w + 5, h));
        EXPECT_EQ(pair.minimumSize(), pair.maximumSize());
        EXPECT_EQ(ok->geometry(), QRect(0, 0, w, h));
        EXPECT_EQ(cancel->geometry(), QRect(w + 5, 0, w, h));
        EXPECT_EQ(cancel->text(), QString::fromStdString(label));
        EXPECT_TRUE(ok->isDefault());
        // A button with autoDefault becomes the default while it has the focus. Turning that off
        // for Cancel leaves the role with OK.
        EXPECT_FALSE(cancel->autoDefault());
        // Zero marks the first pass, which records the width for the short label. The second must
        // exceed it, which rules out a fixed width.
        if (shortWidth == 0) shortWidth = w;
        else EXPECT_GT(w, shortWidth);
    }
}

TEST(UI_WidgetFactory, RegisteredClassesAreMadeByTheirCreators) {
    // Registration is made on the class, before a factory object exists. The added "!" proves that
    // this creator ran and received the requested name.
    UI_WidgetFactory::RegisterCreator(QStringLiteral("TestPanel"), [](QWidget* parent, const QString& name) {
        auto* panel = new QGroupBox(parent);  // owned by the parent or the caller
        panel->setObjectName(name + QStringLiteral("!"));
        return panel;
    });
    UI_WidgetFactory factory;
    // No parent is passed, so the caller owns the widget and must delete it.
    const std::unique_ptr<QWidget> panel(factory.createWidget(QStringLiteral("TestPanel"), nullptr, "p"));
    EXPECT_EQ(panel->objectName(), QStringLiteral("p!"));
    // The class name RUComboBox yields an ordinary QComboBox that does not accept typed text.
    const std::unique_ptr<QWidget> combo(factory.createWidget(QStringLiteral("RUComboBox"), nullptr, "c"));
    ASSERT_NE(qobject_cast<QComboBox*>(combo.get()), nullptr);
    EXPECT_FALSE(static_cast<QComboBox*>(combo.get())->isEditable());
}

}  // namespace
