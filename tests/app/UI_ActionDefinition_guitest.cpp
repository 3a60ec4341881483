/*
 * Writes small action definition files into a program folder of the fixture's own, loads them
 * through UI_LoadActionDefinition and checks the errors thrown, the GUT_Action objects made and
 * the entries in the UI_ActionTable. The fixture lays down the string tables first, since the
 * actions name their texts by id. LoadError then writes one file and loads it, giving back the
 * error's text or an empty string. All loads of one test go into the same table and the same
 * owner, so what an earlier load registered can still be found after a later one.
 */
#include "app/UI_ActionDefinition.h"

#include "gui/UI_ActionTable.h"
#include "gui/command/GUT_Action.h"

#include "platform/PR_PrefsGUI.h"
#include "platform/UT_Config.h"
#include "platform/UT_StringUtils.h"
#include "tests/platform/ResourceTestRoot.h"
#include "tests/support/TestConfig.h"

#include <QtCore/QObject>
#include <QtGui/QAction>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// An edition whose flag 2 (help texts of actions) is off.
class NoActionHelpConfig : public TestProductConfig {
protected:
    bool FillTables() override {
        SetFlag(2, false);
        return true;
    }
};

// Action files in a program folder of their own, with texts in its string tables.
class ActionDefinition : public ::testing::Test {
protected:
    // The string tables have to be there before any test loads actions: text='IDS_CUT' comes out
    // as "Cut" and the category IDS_EDIT as "Editing". The preferences instance is dropped here
    // and again in the destructor, so each test starts with a new one.
    ActionDefinition() {
        PR_PrefsGUI::ResetInstance();
        root.Write("English.lproj/Localizable.strings", "\"IDS_CUT\" = \"Cut\";\n\"IDS_NEW\" = \"New\";\n");
        root.Write("English.lproj/UI_Strings.strings", "\"IDS_EDIT\" = \"Editing\";\n");
        // The ids used by whatsthis, short-desc and long-desc stand in this table, apart from
        // those of the menu texts.
        root.Write("English.lproj/UI_HelpStringsPC.strings",
                   "\"CUT_TIP\" = \"Cut it\";\n\"CUT_WHAT\" = \"Cuts the selection\";\n\"CUT_DESC\" = \"Moves it away\";\n");
    }
    ~ActionDefinition() override { PR_PrefsGUI::ResetInstance(); }

    // The text of the error that loading the actions gives; empty when it loads.
    std::string LoadError(const std::string& actions) {
        // The counter gives each call a file of its own, actions1.xml and then actions2.xml, so a
        // load can't be answered with the content of an earlier one.
        const std::string name = "actions" + std::to_string(++files) + ".xml";
        root.Write(name, actions);
        // The reset comes after the write and before the load, so that a folder look-up remembered
        // from before can't hide the new file.
        UT_ResetResourceFolderCaches();
        try {
            UI_LoadActionDefinition(UT_WStringFromCString(name), table, &owner);
        } catch (const std::runtime_error& error) {
            // Only std::runtime_error becomes a text; an exception of another type leaves the
            // helper and fails the test.
            return error.what();
        }
        return {};
    }
    // Wraps the actions in one mode and one category, the nesting the loader asks for. Both
    // arguments are pasted in as they are, so the mode must not hold a single quote.
    static std::string Def(const std::string& actions, const std::string& mode = "global") {
        return "<action-def><mode id='" + mode + "'><category text='IDS_EDIT'>" + actions +
               "</category></mode></action-def>";
    }
    [[nodiscard]] GUT_Action* Find(const char* id) const { return table.FindAction(QString::fromLatin1(id)); }

    // Members are destroyed in reverse order: the table goes first, then the owner, which deletes
    // the actions parented to it, and the folder last.
    ResourceTestRoot root;
    QObject owner;
    UI_ActionTable table;
    int files = 0;
};

// The cases go from the outside of the file inwards: syntax, root, nesting, mode, action. An
// action without id, slot and text reports the id, so that is checked first. An empty id or text
// counts as a missing one, and mode ids are matched by case: 'global' loads, 'Global' is an
// invalid id.
TEST_F(ActionDefinition, ErrorsHaveTheirFixedTexts) {
    // Errors in the structure of the file open with this text; those about a single action stand
    // without it.
    const std::string parse = "error while parsing action definition file";
    const struct {
        std::string file;
        std::string error;
    } cases[] = {
        {"<action-def>", parse},
        {"", parse},
        {"<actions/>", parse + ", invalid root element"},
        {"<action-def><category text='IDS_EDIT'/></action-def>", parse + ", invalid element"},
        {"<action-def><mode id='global'><action/></mode></action-def>", parse + ", invalid element"},
        {Def("<category text='IDS_EDIT'/>"), parse + ", invalid element"},
        {"<action-def><mode/></action-def>", parse + ", mode with no id"},
        {"<action-def><mode id=''/></action-def>", parse + ", mode with no id"},
        {"<action-def><mode id='drawing'/></action-def>", parse + ", mode with invalid id"},
        {"<action-def><mode id='Global'/></action-def>", parse + ", mode with invalid id"},
        {Def("<action/>"), "action with no id"},
        {Def("<action text='IDS_CUT'/>"), "action with no id"},
        {Def("<action id='cut' text='IDS_CUT'/>"), "action with no slot"},
        {Def("<action id='cut' slot='cut()'/>"), "action with no text"},
        {Def("<action id='cut' slot='cut()' text=''/>"), "action with no text"},
    };
    for (const auto& c : cases) EXPECT_EQ(LoadError(c.file), c.error) << c.file;
    // LoadError can't be used for this case, as it writes the file before loading it.
    UT_ResetResourceFolderCaches();
    try {
        UI_LoadActionDefinition(u"absent.xml", table, &owner);
        ADD_FAILURE() << "a missing file loaded";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "cannot open action definition file");
    }
    // A category needs its text too, and what loaded before an error stays.
    EXPECT_NE(LoadError("<action-def><mode id='other'><category text='IDS_EDIT'><action id='kept' slot='a()' "
                        "text='IDS_NEW'/></category><category/></mode></action-def>"),
              "");
    // The loader registers actions as it reads: 'kept' is in the table before the second category,
    // which has no text, throws. A caller that catches the error is left with a partly filled
    // table.
    EXPECT_NE(Find("kept"), nullptr);
}

TEST_F(ActionDefinition, AnActionGetsItsTextsShortcutCommandModeAndCategory) {
    ASSERT_EQ(LoadError(Def("<action id='cut' slot='cut()' text='IDS_CUT' accel='Ctrl+X' target='Editor' "
                            "whatsthis='CUT_WHAT' short-desc='CUT_TIP' long-desc='CUT_DESC'/>",
                            "sceneplanning-mode")),
              "");
    GUT_Action* cut = Find("cut");
    ASSERT_NE(cut, nullptr);
    // The object passed to the loader becomes the parent of the actions and so decides how long
    // they live.
    EXPECT_EQ(cut->parent(), &owner);
    EXPECT_EQ(cut->objectName(), QStringLiteral("cut"));
    EXPECT_EQ(cut->GetText(), QStringLiteral("Cut"));
    EXPECT_EQ(cut->GetShortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
    // The file names the bare slot; the leading "1" is the code that Qt's SLOT() macro puts before
    // a signature, needed for a connection by name.
    EXPECT_EQ(cut->GetSlot(), QByteArray("1cut()"));
    EXPECT_EQ(cut->GetTarget().GetName(), QByteArray("Editor"));
    EXPECT_EQ(cut->GetWhatsThis(), QStringLiteral("Cuts the selection"));
    EXPECT_EQ(cut->GetToolTip(), QStringLiteral("Cut it"));
    // long-desc serves twice, as the action's status tip here and as the entry's description
    // below.
    EXPECT_EQ(cut->GetStatusTip(), QStringLiteral("Moves it away"));
    EXPECT_FALSE(cut->IsCheckable());
    const UI_ActionTableEntry* entry = table.FindEntry(QStringLiteral("cut"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->mode, UI_ActionTable::kScenePlanningMode);
    EXPECT_EQ(entry->category, QStringLiteral("Editing"));
    EXPECT_EQ(entry->description, QStringLiteral("Moves it away"));
    EXPECT_EQ(entry->defaultKeySequence, QKeySequence(Qt::CTRL | Qt::Key_X));
}

TEST_F(ActionDefinition, ModesMapToTheirNumbers) {
    std::string file = "<action-def>";
    for (const char* mode : {"global", "drawing-mode", "sceneplanning-mode", "other"})
        file += std::string("<mode id='") + mode + "'><category text='IDS_EDIT'><action id='" + mode +
                "' slot='a()' text='IDS_NEW'/></category></mode>";
    ASSERT_EQ(LoadError(file + "</action-def>"), "");
    // Starting at -1 makes a GetMode that returns true without writing a number fail the first
    // comparison. The numbers run in the order of the list: global 0, drawing-mode 1,
    // sceneplanning-mode 2, other 3.
    std::int32_t mode = -1;
    int expected = 0;
    for (const char* id : {"global", "drawing-mode", "sceneplanning-mode", "other"}) {
        ASSERT_TRUE(table.GetMode(QString::fromLatin1(id), mode));
        EXPECT_EQ(mode, expected++) << id;
    }
}

TEST_F(ActionDefinition, FiltersAndAttributeRules) {
    // An element ruled out by platform or product is dropped before its name, id or children are
    // looked at; otherwise 'bogus' and the junk elements would raise the errors of the first test.
    // An empty platform rules nothing out, and product 'full' is let through.
    ASSERT_EQ(LoadError("<action-def>"
                        "<mode id='bogus' platform='macx'><junk/></mode>"
                        "<junk product='lite'/>"
                        "<mode id='global' platform='' product='full'><category text='IDS_EDIT'>"
                        "  <anything platform='linux'/>"
                        "  <action id='skipped' slot='a()' text='IDS_NEW' product='demo'/>"
                        "  <action id='comma' slot='a()' text='IDS_NEW' accel=','/>"
                        "  <action id='none' slot='a()' text='IDS_NEW' accel='' icon='' toggle='True'/>"
                        "  <action id='checkable' slot='a()' text='IDS_NEW' toggle='true'/>"
                        "  <action id='nohelp' slot='a()' text='IDS_NEW' long-desc='NOT_IN_TABLE'/>"
                        "  <action id='twice' slot='first()' text='IDS_NEW'/>"
                        "  <action id='twice' slot='second()' text='IDS_NEW'/>"
                        "</category></mode></action-def>"),
              "");
    EXPECT_EQ(Find("skipped"), nullptr);
    // A comma also separates the chords in the text of a key sequence, yet alone it has to come
    // out as the comma key.
    EXPECT_EQ(Find("comma")->GetShortcut(), QKeySequence(Qt::Key_Comma));
    // Empty accel and icon attributes act like absent ones, and toggle is compared by case: 'True'
    // leaves the action uncheckable, 'true' makes it checkable.
    EXPECT_TRUE(Find("none")->GetShortcut().isEmpty());
    EXPECT_FALSE(Find("none")->IsCheckable());
    EXPECT_TRUE(Find("none")->GetIcon().isNull());
    EXPECT_TRUE(Find("checkable")->IsCheckable());
    // A long-desc whose id is in no table falls back to the action's text, here "New", while an
    // action with no long-desc gets an empty description. GetDescription returns true for both.
    QString description;
    ASSERT_TRUE(table.GetDescription(QStringLiteral("nohelp"), description));
    EXPECT_EQ(description, QStringLiteral("New"));
    ASSERT_TRUE(table.GetDescription(QStringLiteral("none"), description));
    EXPECT_EQ(description, QString());
    EXPECT_EQ(Find("none")->GetStatusTip(), QString());
    // The later definition takes the id in the table, but the first action is not deleted: it
    // stays a child of the owner, so a search by object name finds both.
    EXPECT_EQ(Find("twice")->GetSlot(), QByteArray("1second()"));
    EXPECT_EQ(owner.findChildren<GUT_Action*>(QStringLiteral("twice")).size(), 2);
}

TEST_F(ActionDefinition, WithoutHelpTextsOnlyTheStatusTextIsSet) {
    // The edition has to be in place before the load, because the help texts are put on the
    // actions while the file is read.
    UT_Config::SetInstance(new NoActionHelpConfig());
    ASSERT_EQ(LoadError(Def("<action id='cut' slot='cut()' text='IDS_CUT' whatsthis='CUT_WHAT' "
                            "short-desc='CUT_TIP' long-desc='CUT_DESC'/>")),
              "");
    GUT_Action* cut = Find("cut");
    EXPECT_EQ(cut->GetWhatsThis(), QString());
    EXPECT_NE(cut->GetToolTip(), QStringLiteral("Cut it"));  // the toolkit shows the text instead
    EXPECT_EQ(cut->GetStatusTip(), QStringLiteral("Moves it away"));
}

TEST_F(ActionDefinition, IconsFollowTheCheckableForm) {
    QImage picture(24, 24, QImage::Format_ARGB32);
    picture.fill(QColor(200, 100, 50));
    const std::filesystem::path folder = root.Folder().Path() / "Resources";
    std::filesystem::create_directories(folder);
    // Stops here if the picture can't be written: the two checks for a null icon at the end would
    // pass without it and prove nothing.
    ASSERT_TRUE(picture.save(QString::fromStdString((folder / "pen.png").string())));
    ASSERT_EQ(LoadError(Def("<action id='plain' slot='a()' text='IDS_NEW' icon='pen.png'/>"
                            "<action id='check' slot='a()' text='IDS_NEW' icon='pen.png' toggle='true'/>"
                            "<action id='toggle' slot='a()' text='IDS_NEW' icon='pen.png' toggle='true' "
                            "iconToggle='missing.png'/>"
                            "<action id='onlyToggle' slot='a()' text='IDS_NEW' toggle='true' iconToggle='pen.png'/>")),
              "");
    EXPECT_FALSE(Find("plain")->GetIcon().isNull());
    // availableSizes answers for one mode and state, so the single picture must have been given
    // for both the checked and the unchecked look.
    const QIcon check = Find("check")->GetIcon();
    EXPECT_FALSE(check.availableSizes(QIcon::Active, QIcon::On).isEmpty());
    EXPECT_FALSE(check.availableSizes(QIcon::Active, QIcon::Off).isEmpty());
    // A checkable action that names an iconToggle needs both pictures: with 'missing.png' it gets
    // no icon at all, although pen.png exists, and iconToggle without icon gives none either.
    EXPECT_TRUE(Find("toggle")->GetIcon().isNull());
    EXPECT_TRUE(Find("onlyToggle")->GetIcon().isNull());
}

}  // namespace
