/*
 * Tests check two sides of building windows from layout files: tying buttons to actions, and
 * finding the texts and pictures that layouts name. For the first, a layout is written to disk and
 * parsed into a widget; a bound action is recognised by idle-time validation disabling it. For the
 * second, a resource tree is written and the localizer is asked for table entries and file paths.
 * The action table pointer, named actions, styles and skin manager are shared by the whole run, so
 * the fixtures set and clear them.
 */
#include "gui/RUX_Localizer.h"
#include "gui/RUX_ViewParser.h"

#include "gui/UI_ActionTable.h"
#include "gui/command/GUT_Action.h"
#include "gui/command/GUT_IdleTimeValidator.h"
#include "gui/styled/ZUL_Button.h"
#include "gui/styled/ZUL_NamedActions.h"
#include "gui/styled/ZUL_Style.h"
#include "platform/UT_SkinManager.h"
#include "tests/gui/styled/StyledTestFiles.h"
#include "tests/platform/ResourceTestRoot.h"

#include <QtGui/QAction>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Two actions of the application's table, "open" and "save", whose command nobody implements
// (so a validation pass disables them), and "extra", named for layouts but not in the table.
class ViewParser : public ::testing::Test {
protected:
    void SetUp() override {
        ZUL_Style::ClearStyles();
        for (const char* id : {"open", "save"}) {
            auto* action = new GUT_Action(&actionOwner, QString::fromLatin1(id));
            action->SetCommand(GUT_ActionTarget(), "1NobodyHasThisCommand()");
            table.AddAction(QString::fromLatin1(id), UI_ActionTable::kGlobalMode, QString(), QString(), action);
        }
        extra = new GUT_Action(&actionOwner, QStringLiteral("extra"));
        extra->SetCommand(GUT_ActionTarget(), "1NobodyHasThisCommand()");
        // The map receives the table's two actions and then extra as well, so layouts can name
        // three actions while the table given to the parser knows two.
        std::map<QString, QAction*> named;
        table.GetQActionMap(named);
        named[QStringLiteral("extra")] = extra->GetAction();
        ZUL_SetNamedActions(named);
        RUX_ViewParser::SetActionTable(&table);
    }
    // These settings outlive the fixture object, so the parser's pointer to table is dropped
    // before table is destroyed.
    void TearDown() override {
        RUX_ViewParser::SetActionTable(nullptr);
        ZUL_SetNamedActions({});
        ZUL_ClearActionWidgets();
        ZUL_Style::ClearStyles();
    }
    bool Load(QWidget& into, const std::string& buttons) {
        // The parser ends with this call, so what the tests see afterwards are bindings that
        // outlast it.
        RUX_ViewParser parser(&owner, &into);
        return parser.Load(WriteText(folder, "layout.xml", "<w><layout><row>" + buttons + "</row></layout></w>"));
    }
    // Enables every action, runs one idle-time pass and tells which ones it disabled.
    bool Validated(const char* id) {
        // extra is missing from the table, so it comes from the member. Just the action named by
        // id is enabled again; if the pass disables it, it takes part in validation, and the
        // result is true.
        GUT_Action* action = id == std::string("extra") ? extra : table.FindAction(QString::fromLatin1(id));
        action->GetAction()->setEnabled(true);
        GUT_IdleTimeValidator::Instance()->OnValidate();
        return !action->GetAction()->isEnabled();
    }

    TestFolder folder;
    QObject actionOwner;
    UI_ActionTable table;
    GUT_Action* extra = nullptr;
    QWidget owner;
};

TEST_F(ViewParser, ButtonsOfTableActionsJoinIdleValidationAndOthersAreOnlyBuilt) {
    QWidget window;
    ASSERT_TRUE(Load(window, R"(<col><button name="a" action="open"/></col><col><button name="x" action="extra"/></col>)"));
    EXPECT_NE(window.findChild<ZUL_Button*>(QStringLiteral("a")), nullptr);
    EXPECT_NE(window.findChild<ZUL_Button*>(QStringLiteral("x")), nullptr);
    // open has both a button and a table entry; extra lacks the entry and save lacks the button,
    // so neither joins.
    EXPECT_TRUE(Validated("open"));
    EXPECT_FALSE(Validated("extra"));
    EXPECT_FALSE(Validated("save"));
}

TEST_F(ViewParser, ASecondLayoutBindsOnlyItsOwnWidgets) {
    QWidget first;
    ASSERT_TRUE(Load(first, R"(<col><button name="a" action="open"/></col>)"));
    // Takes out the binding made by the first layout, so that a later hit on open could come from
    // the second load alone.
    GUT_IdleTimeValidator::Instance()->Leave(table.FindAction(QStringLiteral("open")), SLOT(validateAction()));
    // Records left from a layout built without the parser are not taken either.
    ZUL_RecordActionWidget(QStringLiteral("open"), &first);
    // A leftover record for open is now pending, yet loading a layout that names save must not
    // bind it.
    QWidget second;
    ASSERT_TRUE(Load(second, R"(<col><button name="s" action="save"/></col>)"));
    EXPECT_TRUE(Validated("save"));
    EXPECT_FALSE(Validated("open"));
}

TEST_F(ViewParser, DestroyingABoundButtonTakesItsActionOutOfValidation) {
    auto window = std::make_unique<QWidget>();
    ASSERT_TRUE(Load(*window, R"(<col><button name="a" action="open"/></col>)"));
    // Shows that the action was bound, without which the last check would prove nothing. Only the
    // button is deleted next; the action lives on in the table.
    ASSERT_TRUE(Validated("open"));
    delete window->findChild<ZUL_Button*>(QStringLiteral("a"));
    EXPECT_FALSE(Validated("open"));
}

TEST_F(ViewParser, WithoutAnActionTableNothingIsBound) {
    RUX_ViewParser::SetActionTable(nullptr);
    QWidget window;
    // Loading still succeeds without a table. Validated can still find open, as it asks the
    // fixture's table and not the parser.
    EXPECT_TRUE(Load(window, R"(<col><button name="a" action="open"/></col>)"));
    EXPECT_FALSE(Validated("open"));
}

// A resource tree with a default table, a help table and the default skin with one picture.
class Localizer : public ::testing::Test {
protected:
    Localizer() {
        UT_SkinManager::ResetInstance();
        // LocalizeText looks its keys up in this table, LocalizeToolTip in the help table below.
        root.Write("Localizable.strings", "\"IDS_OPEN\" = \"&Open && Save&\";\n\"IDS_PLAIN\" = \"Plain\";\n");
        root.Write("UI_HelpStringsPC.strings", "\"IDS_HELP_OPEN\" = \"Opens a &project.\";\n");
        root.Write("Styles/Ormidge.skin/info.xml",
                   "<def-skin><local><lang value=\"en\"/><folder value=\"english\"/>"
                   "<localized value=\"Ormidge\"/></local></def-skin>");
        root.Write("Styles/Ormidge.skin/picture.png", "p");
        // Writing a file below folder.png makes it a directory, which must not pass for a picture.
        root.Write("Styles/Ormidge.skin/folder.png/inside.txt", "f");
    }
    // The reset runs before the members are destroyed, while the resource tree still exists.
    ~Localizer() override { UT_SkinManager::ResetInstance(); }

    ResourceTestRoot root;
    RUX_Localizer localizer;
};

TEST_F(Localizer, TextsComeFromTheTablesWithoutAmpersands) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"IDS_OPEN", "Open  Save"},
        {"IDS_PLAIN", "Plain"},
        {"&Missing Key", "Missing Key"},  // no entry: the key, without its ampersand
        {"", ""},
    };
    // Ampersands go even when doubled: "&Open && Save&" loses four and keeps the spaces on both
    // sides of the pair.
    for (const Case& c : cases) EXPECT_EQ(localizer.LocalizeText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    // A null string stays null and does not turn into an empty one.
    EXPECT_TRUE(localizer.LocalizeText(QString()).isNull());
    // Help texts keep theirs.
    EXPECT_EQ(localizer.LocalizeToolTip(QStringLiteral("IDS_HELP_OPEN")), QStringLiteral("Opens a &project."));
    EXPECT_EQ(localizer.LocalizeToolTip(QStringLiteral("IDS_NO_HELP")), QStringLiteral("IDS_NO_HELP"));
}

TEST_F(Localizer, PicturesResolveInTheSkinAndOthersKeepTheirNames) {
    const QString found = localizer.LocalizeFileName(QStringLiteral("picture.png"));
    EXPECT_EQ(found, QString::fromStdU16String(root.Resources() + u"/Styles/Ormidge.skin/picture.png"));
    EXPECT_EQ(localizer.LocalizeFileName(QStringLiteral("nowhere.png")), QStringLiteral("nowhere.png"));
    EXPECT_EQ(localizer.LocalizeFileName(QStringLiteral("folder.png")), QStringLiteral("folder.png"));
    EXPECT_TRUE(localizer.LocalizeFileName(QString()).isEmpty());
}

}  // namespace
