/*
 * Drives the style sheet editor through its combo boxes, text field and Apply button, and checks
 * which style sheet and style reach the application. The fixture tests run over three small sheets
 * written for them, so the expected texts are known exactly; the last test applies the program's
 * own sheets while a message handler gathers Qt's warnings. Style sheet and style belong to the
 * application and outlive an editor, so a test has to put them back for the next one.
 */
#include "gui/GUI_StyleSheetEditor.h"

#include "tests/gui/ProgramResources.h"
#include "tests/platform/ResourceTestRoot.h"

#include <QtCore/QtMessageHandler>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QProxyStyle>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QTextEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Qt's message handler is a plain function without a context argument, so the gathered texts live
// in a static that both the handler and the test can reach. It keeps its contents until someone
// clears it.
std::vector<std::string>& warnings() {
    static std::vector<std::string> collected;
    return collected;
}

void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg) warnings().push_back(text.toStdString());
}

// The editor over a resource tree of three sheets of its own; the application's style sheet
// and style are put back afterwards.
class StyleSheetEditor : public ::testing::Test {
protected:
    void SetUp() override {
        root.Write("Styles/default.qss", "QWidget { color: black; }");
        root.Write("Styles/coffee.qss", "QPushButton { color: brown; }");
        // A lone E9 byte is not valid UTF-8, so the comparison in the first test holds only if the
        // sheet is decoded as Latin-1.
        root.Write("Styles/pagefold.qss", "/* caf\xe9 */ QTextEdit { color: blue; }");  // Latin-1 text
    }
    void TearDown() override {
        qApp->setStyleSheet(QString());
        // setStyle takes ownership of the style, so nothing is deleted here.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }

    ResourceTestRoot root;
};

TEST_F(StyleSheetEditor, OpensWithCoffeeAppliedAndLoadsAChosenSheet) {
    GUI_StyleSheetEditor editor(nullptr, QStringLiteral("editor"));
    EXPECT_TRUE(editor.isWindow());
    EXPECT_EQ(editor.GetStyleSheetBox()->currentText(), QStringLiteral("Coffee"));
    EXPECT_EQ(qApp->styleSheet(), QStringLiteral("QPushButton { color: brown; }"));
    EXPECT_EQ(editor.GetSheetText()->toPlainText(), qApp->styleSheet());
    EXPECT_FALSE(editor.GetApplyButton()->isEnabled());

    // Qt sends textActivated for a choice made by the user, not for one made by code, so the test
    // emits it by hand.
    emit editor.GetStyleSheetBox()->textActivated(QStringLiteral("Pagefold"));
    // The expected text is spelled in UTF-8 (C3 A9) and the sheet on disk in Latin-1 (E9);
    // decoded, both are U+00E9.
    EXPECT_EQ(qApp->styleSheet(), QString::fromUtf8("/* caf\xc3\xa9 */ QTextEdit { color: blue; }"));
    EXPECT_FALSE(editor.GetApplyButton()->isEnabled());
}

TEST_F(StyleSheetEditor, EditingEnablesApplyAndApplyingDisablesIt) {
    GUI_StyleSheetEditor editor(nullptr, QStringLiteral("editor"));
    editor.GetSheetText()->setPlainText(QStringLiteral("QLabel { color: red; }"));
    EXPECT_TRUE(editor.GetApplyButton()->isEnabled());
    // Changing the text leaves the application on the sheet it opened with; the click is what
    // hands the new text over.
    EXPECT_EQ(qApp->styleSheet(), QStringLiteral("QPushButton { color: brown; }"));
    editor.GetApplyButton()->click();
    EXPECT_FALSE(editor.GetApplyButton()->isEnabled());
    EXPECT_EQ(qApp->styleSheet(), QStringLiteral("QLabel { color: red; }"));
}

TEST_F(StyleSheetEditor, AMissingSheetAppliesTheEmptySheet) {
    GUI_StyleSheetEditor editor(nullptr, QStringLiteral("editor"));
    // The sheet goes after the editor has opened, so the choice below meets a file that has just
    // disappeared.
    std::filesystem::remove(root.Folder().Path() / "Resources/Styles/default.qss");
    ResourceTestRoot::ResetRun();  // the folder listing is read again
    emit editor.GetStyleSheetBox()->textActivated(QStringLiteral("Default"));
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    EXPECT_TRUE(editor.GetSheetText()->toPlainText().isEmpty());
    EXPECT_FALSE(editor.GetApplyButton()->isEnabled());
}

// The style's class name is read with no style sheet applied (a sheet wraps the style in a
// class of its own, whose name matches no entry).
TEST_F(StyleSheetEditor, TheCurrentStyleIsSelectedOnlyWhenListed) {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    {
        GUI_StyleSheetEditor editor(nullptr, QStringLiteral("editor"));
        EXPECT_EQ(editor.GetStyleBox()->currentText(), QStringLiteral("Fusion"));
        EXPECT_EQ(editor.GetStyleBox()->count(), QStyleFactory::keys().size());
        // Switched on by hand, so that finding it off below proves that choosing a style disables
        // it.
        editor.GetApplyButton()->setEnabled(true);
        emit editor.GetStyleBox()->textActivated(QStringLiteral("Windows"));
        EXPECT_FALSE(editor.GetApplyButton()->isEnabled());
        qApp->setStyleSheet(QString());
        EXPECT_EQ(QString::fromLatin1(QApplication::style()->metaObject()->className()), QStringLiteral("QWindowsStyle"));
    }
    QApplication::setStyle(new QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))));  // "Proxy": not listed
    qApp->setStyleSheet(QString());
    GUI_StyleSheetEditor editor(nullptr, QStringLiteral("editor"));
    // QComboBox reports -1 when nothing is selected.
    EXPECT_EQ(editor.GetStyleBox()->currentIndex(), -1);
}

TEST(ShippedStyleSheets, ApplyWithoutAWarning) {
    const ProgramResources resources;
    GUI_StyleSheetEditor editor(nullptr, QStringLiteral("editor"));
    QWidget window;  // a few widgets for the sheets to style
    auto* box = new QComboBox(&window);
    box->addItem(QStringLiteral("item"));
    new QPushButton(QStringLiteral("push"), &window);
    new QTextEdit(&window);
    window.show();
    // The list is static and may hold earlier texts. The handler goes in after the widgets are
    // built, so just the messages caused by applying and painting the sheets are gathered.
    warnings().clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    for (const char* sheet : {"Default", "Coffee", "Pagefold"}) {
        emit editor.GetStyleSheetBox()->textActivated(QString::fromLatin1(sheet));
        EXPECT_FALSE(qApp->styleSheet().isEmpty()) << sheet;
        // repaint draws at once, so a rule that warns only when painted does so while the handler
        // is still installed; update would wait for the event loop.
        window.repaint();
        editor.repaint();
    }
    qInstallMessageHandler(previous);
    // front() must not be called on an empty vector, hence the second check.
    EXPECT_TRUE(warnings().empty()) << (warnings().empty() ? std::string() : warnings().front());
    // This test has no fixture to clear the sheet for it.
    qApp->setStyleSheet(QString());
}

}  // namespace
