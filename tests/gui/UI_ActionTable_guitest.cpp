/*
 * Runs UI_ActionTable against real GUT_Action objects and a preferences store kept in a temporary
 * folder. Add() builds an action, hands its ownership to the fixture and registers a plain pointer
 * with the table, so a test can later change or destroy the action behind the table's back.
 * Shortcuts then travel in two ways: between the actions and the "Shortcut" section of the
 * preferences, and between the actions and a UI_ShortcutSettings copy that is edited and applied.
 * The preferences and the configuration are process-wide, so the fixture sets them up before each
 * test and undoes that afterwards. The last test covers the free function UI_IsArrowKey and needs
 * no fixture.
 */
#include "gui/UI_ActionTable.h"

#include "gui/command/GUT_Action.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_Config.h"
#include "platform/UT_QtString.h"
#include "platform/UT_Registry.h"
#include "tests/platform/TestEditionConfig.h"
#include "tests/support/TestFolder.h"

#include <QtGui/QAction>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A preferences store of its own and a table of actions the test adds.
class ActionTable : public ::testing::Test {
protected:
    // The preferences object is shared by the whole process and outlives a test. It is reset last,
    // when the store folder and the configuration are already the test's own, so that values from
    // an earlier test do not carry over.
    ActionTable() {
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, folder.Path() / "settings");
        UT_Config::SetInstance(new TestEditionConfig());
        PR_Preferences::Instance().Reset();
    }
    // This body runs before the members are destroyed, so the settings root is detached from the
    // folder while the folder object still exists.
    ~ActionTable() override {
        PR_Preferences::Instance().Reset();
        UT_Config::SetInstance(nullptr);
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
    }

    // The key goes to the action alone. AddAction is given no sequence, so the default that the
    // table records has to come from the action at this moment. The returned pointer stays owned
    // by the fixture.
    GUT_Action* Add(const QString& id, const QKeySequence& key, std::int32_t mode = UI_ActionTable::kGlobalMode,
                    const QString& category = QStringLiteral("File")) {
        actions.push_back(std::make_unique<GUT_Action>(id, key, nullptr, id));
        table.AddAction(id, mode, category, id + QStringLiteral(" description"), actions.back().get());
        return actions.back().get();
    }
    // The fallback text tells an id that was never stored from one stored with an empty text,
    // which stands for a removed shortcut.
    static UT_String Stored(const QString& id) {
        return PR_Preferences::ReadString(u"Shortcut", UT_WStringFromQString(id), u"<missing>");
    }

    // Members are destroyed in reverse order: the table first, then the actions it points to, and
    // the folder last.
    TestFolder folder;
    std::vector<std::unique_ptr<GUT_Action>> actions;
    UI_ActionTable table;
};

TEST_F(ActionTable, ShortcutsSurviveSaveAndLoad) {
    GUT_Action* comma = Add(QStringLiteral("comma"), QKeySequence(Qt::Key_Comma));
    GUT_Action* save = Add(QStringLiteral("save"), QKeySequence(Qt::CTRL | Qt::Key_S));
    GUT_Action* none = Add(QStringLiteral("none"), QKeySequence());
    table.SaveShortcuts();
    // In Qt's text form a comma also separates the parts of a multi-key sequence, so the comma key
    // is stored doubled.
    EXPECT_EQ(Stored(QStringLiteral("comma")), u",,");
    EXPECT_EQ(Stored(QStringLiteral("save")), u"Ctrl+S");
    EXPECT_EQ(Stored(QStringLiteral("none")), u"");

    // Giving all three the same foreign key means that only the load can bring the expected
    // sequences back.
    for (GUT_Action* action : {comma, save, none}) action->SetShortcut(QKeySequence(Qt::Key_F5));
    table.LoadShortcuts();
    EXPECT_EQ(comma->GetShortcut(), QKeySequence(Qt::Key_Comma));
    EXPECT_EQ(save->GetShortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_TRUE(none->GetShortcut().isEmpty());  // an empty stored text removes the shortcut
}

TEST_F(ActionTable, AnIdWithoutStoredValueKeepsTheDefinitionSequence) {
    GUT_Action* open = Add(QStringLiteral("open"), QKeySequence(Qt::CTRL | Qt::Key_O));
    GUT_Action* cut = Add(QStringLiteral("cut"), QKeySequence(Qt::CTRL | Qt::Key_X));
    // Only "cut" gets a stored value, so the load has to change that action and leave "open" at
    // Ctrl+O.
    ASSERT_TRUE(PR_Preferences::WriteString(u"Shortcut", u"cut", u"Shift+Del"));
    table.LoadShortcuts();
    EXPECT_EQ(open->GetShortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(cut->GetShortcut(), QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    // Loading changes the action's shortcut, not the entry's default. The default stays Ctrl+X and
    // remains available for a later reset.
    EXPECT_EQ(table.FindEntry(QStringLiteral("cut"))->defaultKeySequence, QKeySequence(Qt::CTRL | Qt::Key_X));
}

// The replacement is complete: action, mode and default sequence are those of the second call. The
// first action still exists in the fixture, but the table no longer returns it.
TEST_F(ActionTable, AddingUnderAUsedIdReplacesTheEntry) {
    Add(QStringLiteral("copy"), QKeySequence(Qt::CTRL | Qt::Key_C), UI_ActionTable::kDrawingMode);
    GUT_Action* second = Add(QStringLiteral("copy"), QKeySequence(Qt::Key_C), UI_ActionTable::kOtherMode);
    EXPECT_EQ(table.GetCount(), 1u);
    EXPECT_EQ(table.FindAction(QStringLiteral("copy")), second);
    std::int32_t mode = -1;
    ASSERT_TRUE(table.GetMode(QStringLiteral("copy"), mode));
    EXPECT_EQ(mode, UI_ActionTable::kOtherMode);
    EXPECT_EQ(table.FindEntry(QStringLiteral("copy"))->defaultKeySequence, QKeySequence(Qt::Key_C));
}

TEST_F(ActionTable, LookupsOfUnknownIdsChangeNothing) {
    Add(QStringLiteral("known"), QKeySequence());
    // The 7 and the text "kept" are markers: a failed lookup must return false and leave its
    // output argument as it was.
    std::int32_t mode = 7;
    QString description = QStringLiteral("kept");
    EXPECT_FALSE(table.GetMode(QStringLiteral("unknown"), mode));
    EXPECT_FALSE(table.GetDescription(QStringLiteral("unknown"), description));
    EXPECT_EQ(mode, 7);
    EXPECT_EQ(description, QStringLiteral("kept"));
    EXPECT_EQ(table.FindEntry(QStringLiteral("unknown")), nullptr);
    EXPECT_EQ(table.FindAction(QStringLiteral("unknown")), nullptr);
    ASSERT_TRUE(table.GetDescription(QStringLiteral("known"), description));
    EXPECT_EQ(description, QStringLiteral("known description"));
}

// "zoom" is added first, yet "brush" is found because it sorts lower. The two entries have
// different modes, so the mode does not narrow this search.
TEST_F(ActionTable, FindByShortcutGivesTheSmallerIdOfASharedSequence) {
    Add(QStringLiteral("zoom"), QKeySequence(Qt::Key_Z), UI_ActionTable::kDrawingMode);
    Add(QStringLiteral("brush"), QKeySequence(Qt::Key_Z), UI_ActionTable::kScenePlanningMode);
    const UI_ActionTableEntry* found = table.FindByShortcut(QKeySequence(Qt::Key_Z));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->action->objectName(), QStringLiteral("brush"));
    EXPECT_EQ(table.FindByShortcut(QKeySequence(Qt::Key_Q)), nullptr);
}

TEST_F(ActionTable, ListsCategoriesAndIdsByMode) {
    Add(QStringLiteral("b"), QKeySequence(), UI_ActionTable::kDrawingMode, QStringLiteral("Tools"));
    Add(QStringLiteral("a"), QKeySequence(), UI_ActionTable::kDrawingMode, QStringLiteral("Tools"));
    Add(QStringLiteral("c"), QKeySequence(), UI_ActionTable::kDrawingMode, QStringLiteral("View"));
    Add(QStringLiteral("d"), QKeySequence(), UI_ActionTable::kGlobalMode, QStringLiteral("File"));
    // The stale element shows that the set is emptied before it is filled. The second call, for a
    // mode without actions, therefore ends with an empty set and not with the drawing categories.
    std::set<QString> categories = {QStringLiteral("stale")};
    table.ListCategories(UI_ActionTable::kDrawingMode, categories);
    EXPECT_EQ(categories, (std::set<QString>{QStringLiteral("Tools"), QStringLiteral("View")}));
    table.ListCategories(UI_ActionTable::kOtherMode, categories);
    EXPECT_TRUE(categories.empty());
    std::set<QString> ids = {QStringLiteral("stale")};
    // Mode and category must both match: "c" drops out by its category and "d" by its mode, which
    // leaves "a" and "b".
    table.ListActionIds(UI_ActionTable::kDrawingMode, QStringLiteral("Tools"), ids);
    EXPECT_EQ(ids, (std::set<QString>{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST_F(ActionTable, CopiesOfTheShortcutsAreEditedResetAndApplied) {
    GUT_Action* undo = Add(QStringLiteral("undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), UI_ActionTable::kGlobalMode);
    GUT_Action* pen = Add(QStringLiteral("pen"), QKeySequence(Qt::Key_P), UI_ActionTable::kDrawingMode);
    // From here the current key of "pen" (B) differs from its default (P), so the two getters
    // below cannot be mistaken for each other.
    pen->SetShortcut(QKeySequence(Qt::Key_B));

    UI_ShortcutSettings copy;
    copy[QStringLiteral("stale")] = {QKeySequence(Qt::Key_F1), 3};
    // This getter replaces the whole copy: "stale" disappears and the two registered ids remain.
    table.GetCurrentShortcuts(copy);
    EXPECT_EQ(copy.size(), 2u);
    EXPECT_EQ(copy[QStringLiteral("pen")], (UI_ShortcutSetting{QKeySequence(Qt::Key_B), UI_ActionTable::kDrawingMode}));

    copy[QStringLiteral("extra")] = {QKeySequence(Qt::Key_F2), 1};
    // Unlike the getter for the current keys, this one overwrites entries in place. "pen" goes
    // from B back to P in the copy, while the action itself keeps B until the copy is applied.
    table.GetDefaultShortcuts(copy);
    EXPECT_EQ(copy[QStringLiteral("pen")].keySequence, QKeySequence(Qt::Key_P));
    EXPECT_EQ(copy[QStringLiteral("extra")].keySequence, QKeySequence(Qt::Key_F2));  // ids the table lacks stay

    copy[QStringLiteral("undo")].keySequence = QKeySequence();
    table.ApplyShortcuts(copy);  // "extra" is skipped
    EXPECT_TRUE(undo->GetShortcut().isEmpty());
    EXPECT_EQ(pen->GetShortcut(), QKeySequence(Qt::Key_P));
    EXPECT_EQ(table.FindAction(QStringLiteral("extra")), nullptr);

    std::map<QString, QAction*> map;
    table.GetQActionMap(map);
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map[QStringLiteral("undo")], undo->GetAction());
}

TEST_F(ActionTable, ADeletedActionIsSkipped) {
    Add(QStringLiteral("gone"), QKeySequence(Qt::Key_G));
    // This destroys the action without telling the table, which must notice by itself that its
    // pointer no longer leads to an object.
    actions.clear();
    EXPECT_EQ(table.FindAction(QStringLiteral("gone")), nullptr);
    EXPECT_EQ(table.FindByShortcut(QKeySequence(Qt::Key_G)), nullptr);
    table.SaveShortcuts();
    table.LoadShortcuts();
    // Saving wrote nothing for the dead action, not even an empty text.
    EXPECT_EQ(Stored(QStringLiteral("gone")), u"<missing>");
}

// The whole sequence must be one bare arrow key. A modifier, a second key in the sequence, or an
// empty sequence makes the answer false.
TEST(UI_IsArrowKey, OnlyTheFourArrowsWithoutModifier) {
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right})
        EXPECT_TRUE(UI_IsArrowKey(QKeySequence(key)));
    EXPECT_FALSE(UI_IsArrowKey(QKeySequence(Qt::SHIFT | Qt::Key_Up)));
    EXPECT_FALSE(UI_IsArrowKey(QKeySequence(Qt::CTRL | Qt::Key_Left)));
    EXPECT_FALSE(UI_IsArrowKey(QKeySequence(Qt::Key_Up, Qt::Key_Down)));
    EXPECT_FALSE(UI_IsArrowKey(QKeySequence(Qt::Key_PageUp)));
    EXPECT_FALSE(UI_IsArrowKey(QKeySequence()));
}

}  // namespace
