/*
 * Fills the drop-down menus for tutorials, skins and languages from files in a temporary resource
 * tree and checks their entries and what a click on them does. The fixture writes the resources,
 * puts the shared preferences and skin state back to a fresh start, and records messages and
 * opened URLs instead of showing them. A test then attaches a menu to a handler under a menu id,
 * emits aboutToShow, which is the moment the handler fills the menu, and triggers entries or calls
 * OnDropDownMenuActivated with an id. Resources a handler is to find must be written before that
 * signal, and those looked up once per run need ResetRun as well.
 */
#include "gui/GUT_MenuHandlers.h"

#include "platform/PR_Preferences.h"
#include "platform/PR_PrefsGUI.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_ShellOpen.h"
#include "platform/UT_SkinManager.h"
#include "tests/platform/ResourceTestRoot.h"
#include "tests/support/MessageRecorder.h"

#include <QtCore/QUrl>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The texts of a menu's entries, "-" for a separator, "[title]" and its entries for a submenu.
std::vector<std::string> Shown(const QMenu& menu) {
    std::vector<std::string> texts;
    // A submenu's entries are indented by two blanks, so its separator reads "  -" and can't be
    // taken for one of the outer menu. A checked entry gets " *" after its text, which is how the
    // tests see the tick.
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) texts.emplace_back("-");
        else if (action->menu() != nullptr) {
            texts.push_back("[" + action->text().toStdString() + "]");
            for (const std::string& inner : Shown(*action->menu())) texts.push_back("  " + inner);
        } else {
            texts.push_back(action->text().toStdString() + (action->isChecked() ? " *" : ""));
        }
    }
    return texts;
}

QAction* Item(const QMenu& menu, const QString& text) {
    // findChildren searches all descendants, so entries inside submenus are found too. The first
    // match wins, and callers use the result without a check, so the text must be one the filled
    // menu really has.
    for (QAction* action : menu.findChildren<QAction*>())
        if (action->text() == text) return action;
    return nullptr;
}

// A resource tree of one run with its own preferences, a recorder for messages and one for
// the URLs handed to the desktop.
class MenuHandlers : public ::testing::Test {
protected:
    // The singletons outlive a test, so they are reset here and again in TearDown; otherwise a
    // skin or language chosen in one test would decide the ticks in the next.
    void SetUp() override {
        // The folder is there from the start of the run; the files in it are read afresh.
        std::filesystem::create_directories(root.Folder().Path() / "Resources/add-ons");
        // The two online captions differ so that a test can tell which one the menu chose: "Get
        // More Online" below tutorials, "Get Online" when there are none.
        root.Write("Localizable.strings",
                   "\"IDS_GET_GOODIES_ONLINE\" = \"Get Online\";\n\"IDS_GET_MORE_GOODIES_ONLINE\" = \"Get More Online\";\n"
                   "\"IDS_GET_GOODIES_ONLINE_URL\" = \"https://example.org/goodies\";\n");
        root.Write("GUT_Strings.strings",
                   "\"IDS_SKIN_CHANGE_MSG\" = \"Skin changed\";\n\"IDS_LAGUAGE_CHANGE_MSG\" = \"Language changed\";\n");
        PR_Preferences::Instance().Reset();
        UT_SkinManager::ResetInstance();
        PR_PrefsGUI::ResetInstance();
        // The opener reports success without starting a browser, and keeps the URLs in the order
        // of the clicks. It captures the fixture, so it must not stay installed longer than the
        // fixture lives.
        UT_SetUrlOpener([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        // An empty opener replaces the lambda, whose captured fixture is about to be destroyed.
        UT_SetUrlOpener({});
        PR_Preferences::Instance().Reset();
        UT_SkinManager::ResetInstance();
        PR_PrefsGUI::ResetInstance();
    }
    std::string Path(const std::string& relative) const { return (root.Folder().Path() / relative).string(); }
    // A tutorial list in "add-ons"; entries are (caption, target).
    void AddList(const std::string& file, const std::string& title,
                 const std::vector<std::pair<std::string, std::string>>& entries) const {
        std::string xml = "<?xml version=\"1.0\"?>\n<tutorials>";
        // An empty title leaves out the name element altogether, which makes the list one without
        // a group.
        if (!title.empty()) xml += "<name>" + title + "</name>";
        for (const auto& [caption, target] : entries)
            xml += "<tutorial><caption>" + caption + "</caption><target>" + target + "</target></tutorial>";
        root.Write("add-ons/" + file, xml + "</tutorials>\n");
    }

    ResourceTestRoot root;
    // Declared before the scope that points to it: members are destroyed in reverse order, so the
    // recorder is still alive while the scope ends.
    MessageRecorder messages;
    UT_MessageHandlerScope scope{&messages};
    std::vector<QUrl> opened;
    // A plain QObject is enough for the handlers' constructor argument. The handlers are locals of
    // the tests and so are gone before it.
    QObject application;
};

TEST_F(MenuHandlers, TutorialsGroupByTitleAndEndWithTheOnlineItem) {
    root.Folder().WriteFile("files/a.html", "a");
    AddList("1.xml", "Basics", {{"Drawing", "https://example.org/draw"}});
    AddList("2.xml", "", {{"Loose", Path("files/a.html")}});
    AddList("3.xml", "Basics", {{"Timing", "http://example.org/time"}, {"Gone", Path("files/missing.html")}});
    AddList("4.xml", "Empty", {{"Gone", Path("files/missing.html")}});  // no valid entry: skipped
    root.Write("add-ons/broken.xml", "<tutorials><tutorial>");
    GUT_TutorialsMenuHandler handler(&application);
    QMenu menu;
    handler.Attach(kTutorialsMenuId, &menu);
    emit menu.aboutToShow();
    EXPECT_EQ(Shown(menu), (std::vector<std::string>{"[Basics]", "  Drawing", "  -", "  Timing", "Loose", "-",
                                                     "Get More Online"}));
    EXPECT_EQ(menu.actions().back()->data().toInt(), GUT_TutorialsMenuHandler::kOnlineItemId);
    // Drawing, Loose and Timing: the two "Gone" entries are not counted, nor are separators or the
    // online item.
    ASSERT_EQ(handler.GetEntries().size(), 3u);

    // The items open their targets, also from the submenu; the last one the online address.
    Item(menu, QStringLiteral("Timing"))->trigger();
    Item(menu, QStringLiteral("Loose"))->trigger();
    menu.actions().back()->trigger();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].toString(), QStringLiteral("http://example.org/time"));
    // A local target reaches the opener as a file URL, while web addresses are passed on as
    // written.
    EXPECT_EQ(opened[1], QUrl::fromLocalFile(QString::fromStdString(Path("files/a.html"))));
    EXPECT_EQ(opened[2].toString(), QStringLiteral("https://example.org/goodies"));

    // Reopening lists afresh: the new file shows, and the old submenus are gone.
    AddList("5.xml", "More", {{"Fresh", "https://example.org/fresh"}});
    emit menu.aboutToShow();
    EXPECT_EQ(Shown(menu), (std::vector<std::string>{"[Basics]", "  Drawing", "  -", "  Timing", "Loose", "[More]",
                                                     "  Fresh", "-", "Get More Online"}));
    // The submenus for "Basics" and "More". Had the first showing left its own "Basics" behind as
    // a child of the menu, there would be three, though the visible entries would look the same.
    EXPECT_EQ(menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly).size(), 2);
}

TEST_F(MenuHandlers, WithoutTutorialsTheMenuHoldsOnlyTheOnlineItem) {
    std::filesystem::remove_all(root.Folder().Path() / "Resources/add-ons");
    // SetUp has already created the folder, so the run is reset after its removal for the handler
    // to see a tree without it.
    ResourceTestRoot::ResetRun();
    GUT_TutorialsMenuHandler handler(&application);
    QMenu menu;
    handler.Attach(kTutorialsMenuId, &menu);
    emit menu.aboutToShow();  // no "add-ons" folder at all
    EXPECT_EQ(Shown(menu), (std::vector<std::string>{"Get Online"}));
    EXPECT_EQ(menu.actions().front()->data().toInt(), GUT_TutorialsMenuHandler::kOnlineItemId);
    handler.OnDropDownMenuActivated(kTutorialsMenuId, GUT_TutorialsMenuHandler::kOnlineItemId);
    // The item id is the valid one, so it is the menu id that makes the handler ignore this call.
    // The single URL below comes from the call before it.
    handler.OnDropDownMenuActivated(kLanguageMenuId, GUT_TutorialsMenuHandler::kOnlineItemId);  // not its menu
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toString(), QStringLiteral("https://example.org/goodies"));
}

// A target is checked twice, when the list is read and again at the click. A folder passes the
// first check because it exists, but is not opened. "Later gone" names the same file as "Doc" and
// is listed beside it, then fails the second check once the file is removed.
TEST_F(MenuHandlers, LocalTargetsOpenOnlyAsExistingRegularFiles) {
    root.Folder().WriteFile("files/doc.html", "d");
    root.Folder().WriteFile("files/folder/inside.txt", "i");
    AddList("1.xml", "", {{"Doc", Path("files/doc.html")},
                          {"Folder", Path("files/folder")},
                          {"Shouting", "HTTP://example.org/"},
                          {"Later gone", Path("files/doc.html")}});
    GUT_TutorialsMenuHandler handler(&application);
    QMenu menu;
    handler.Attach(kTutorialsMenuId, &menu);
    emit menu.aboutToShow();
    // "HTTP://" is no web address and names no file: the list drops it.
    EXPECT_EQ(Shown(menu), (std::vector<std::string>{"Doc", "Folder", "Later gone", "-", "Get More Online"}));
    Item(menu, QStringLiteral("Folder"))->trigger();
    EXPECT_TRUE(opened.empty());
    std::filesystem::remove(Path("files/doc.html"));
    Item(menu, QStringLiteral("Later gone"))->trigger();
    EXPECT_TRUE(opened.empty());
}

// Two skins: "Blue.skin" (English "Blue" and "Azure", French "Bleu") with two backgrounds,
// and "Ormidge.skin" (English) without any.
class SkinMenu : public MenuHandlers {
protected:
    void SetUp() override {
        // The base must run first: it resets the preferences and the skin manager, which would
        // undo the skin chosen at the end of this method.
        MenuHandlers::SetUp();
        root.Write("Styles/Blue.skin/info.xml",
                   "<def-skin>" + Local("en", "english", "Blue") + Local("en", "english2", "Azure") +
                       Local("fr", "french", "Bleu") + "</def-skin>");
        // Of these, a.png is the one expected as the background later, although b.png is written
        // before it.
        root.Write("Styles/Blue.skin/backgrounds/b.png", "b");
        root.Write("Styles/Blue.skin/backgrounds/a.png", "a");
        root.Write("Styles/Blue.skin/backgrounds/c.jpg", "c");
        root.Write("Styles/Ormidge.skin/info.xml", "<def-skin>" + Local("en", "english", "Ormidge") + "</def-skin>");
        // Two separate states: the manager holds the applied skin and the language for the names,
        // the preferences hold the stored choice. Both start at Ormidge so that choosing Blue can
        // be seen to change each of them.
        UT_SkinManager::Instance().ApplySkin(u"Ormidge.skin", u"en");
        PR_Preferences::Instance().SetSkinName(u"Ormidge.skin");
    }
    static std::string Local(const std::string& lang, const std::string& folder, const std::string& name) {
        return "<local><lang value=\"" + lang + "\"/><folder value=\"" + folder + "\"/><localized value=\"" + name +
               "\"/></local>";
    }
};

TEST_F(SkinMenu, ListsNamesInTheSkinLanguageAndTicksThePreferencesSkin) {
    GUT_SkinMenuHandler handler(&application);
    QMenu menu;
    handler.Attach(kSkinMenuId, &menu);
    emit menu.aboutToShow();
    // "Bleu" is left out because the skin was applied with language "en". Both English names of
    // Blue.skin get an entry of their own.
    EXPECT_EQ(Shown(menu), (std::vector<std::string>{"Blue", "Azure", "Ormidge *"}));
    // The number stored in an entry counts skins from 1, not entries: "Blue" and "Azure" both
    // carry 1, and "Ormidge", the third entry, carries 2.
    EXPECT_EQ(menu.actions()[0]->data().toInt(), 1);
    EXPECT_EQ(menu.actions()[1]->data().toInt(), 1);
    EXPECT_EQ(menu.actions()[2]->data().toInt(), 2);
}

TEST_F(SkinMenu, ChoosingTheCurrentSkinDoesNothingAndAnotherIsStoredAndApplied) {
    GUT_SkinMenuHandler handler(&application);
    QMenu menu;
    handler.Attach(kSkinMenuId, &menu);
    emit menu.aboutToShow();
    const UT_String backgroundBefore = PR_PrefsGUI::Instance().GetBackgroundImage().GetString();
    Item(menu, QStringLiteral("Ormidge"))->trigger();
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(PR_PrefsGUI::Instance().GetBackgroundImage().GetString(), backgroundBefore);

    Item(menu, QStringLiteral("Azure"))->trigger();
    // "Azure" is just a second name for the skin, so what is stored and applied is the folder name
    // "Blue.skin" and not the text of the entry.
    EXPECT_EQ(PR_Preferences::Instance().GetSkinName(), u"Blue.skin");
    EXPECT_EQ(UT_SkinManager::Instance().GetCurrentSkin().name, u"Blue.skin");
    EXPECT_EQ(PR_PrefsGUI::Instance().GetBackgroundImage().GetString(),
              root.Resources() + u"/Styles/Blue.skin/backgrounds/a.png");
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], u"Skin changed");
    EXPECT_EQ(messages.kinds[0], UT_MessageKind::Information);

    // Back to a skin without backgrounds: the name "invalid" in the folder it resolves to.
    handler.OnDropDownMenuActivated(kSkinMenuId, 2);
    EXPECT_EQ(PR_PrefsGUI::Instance().GetBackgroundImage().GetFileName(true), u"invalid");
    EXPECT_EQ(messages.texts.size(), 2u);
    handler.OnDropDownMenuActivated(kSkinMenuId, 9);  // no such skin
    // In the skin menu the number 1 would select Blue.skin. That Ormidge stays current shows that
    // the menu id is checked before the number is used.
    handler.OnDropDownMenuActivated(kLanguageMenuId, 1);  // not its menu
    EXPECT_EQ(messages.texts.size(), 2u);
    EXPECT_EQ(UT_SkinManager::Instance().GetCurrentSkin().name, u"Ormidge.skin");
}

TEST_F(MenuHandlers, LanguagesTickThePreferencesOneAndStoreAnotherForTheNextStart) {
    root.AddLanguage("English.lproj", "en", "English");
    // The literal is split because a hex escape takes in every hex digit that follows it, and the
    // "a" of "ais" is one.
    root.AddLanguage("French.lproj", "fr", "Fran\xc3\xa7" "ais");
    // A language with an empty name is not offered in the menu.
    root.AddLanguage("Hidden.lproj", "xx", "");
    ResourceTestRoot::ResetRun();  // the languages are found once per run
    PR_Preferences::Instance().SetLanguage(u"en");
    GUT_LanguageMenuHandler handler(&application);
    QMenu menu;
    handler.Attach(kLanguageMenuId, &menu);
    emit menu.aboutToShow();
    EXPECT_EQ(Shown(menu), (std::vector<std::string>{"English *", "Fran\xc3\xa7" "ais"}));

    // Choosing the ticked language stores nothing new and shows no message, unlike the choice of
    // French below.
    Item(menu, QStringLiteral("English"))->trigger();
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(PR_Preferences::Instance().GetLanguage(), u"en");

    Item(menu, QString::fromUtf8("Fran\xc3\xa7" "ais"))->trigger();
    EXPECT_EQ(PR_Preferences::Instance().GetLanguage(), u"fr");
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], u"Language changed");
    handler.OnDropDownMenuActivated(kLanguageMenuId, 99);  // no such language
    EXPECT_EQ(messages.texts.size(), 1u);
}

// AttachButton gives the button a menu that fills on aboutToShow like one passed to Attach. Each
// of the two menus under the same id gets its own entries. The "add-ons" folder exists here but is
// empty, which leads to the same single item as having no folder.
TEST_F(MenuHandlers, AButtonGetsAMenuOfItsOwnAndSeveralMenusShareAnId) {
    GUT_TutorialsMenuHandler handler(&application);
    QToolButton button;
    handler.AttachButton(kTutorialsMenuId, &button);
    ASSERT_NE(button.menu(), nullptr);
    EXPECT_EQ(button.popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(button.toolButtonStyle(), Qt::ToolButtonTextOnly);
    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(button.property("DONT_OVERWRITE_STYLE").toBool());
    QMenu other;
    handler.Attach(kTutorialsMenuId, &other);
    emit button.menu()->aboutToShow();
    emit other.aboutToShow();
    EXPECT_EQ(Shown(*button.menu()), (std::vector<std::string>{"Get Online"}));
    EXPECT_EQ(Shown(other), (std::vector<std::string>{"Get Online"}));
}

}  // namespace
