// The program's own definition files, string tables, pictures and style sheet, as shipped.
#include "app/JyxFileImport.h"
#include "app/JyxArtLibraryCommands.h"
#include "app/JyxBackgroundImport.h"
#include "app/JyxDisplayToggles.h"
#include "app/JyxExportCommands.h"
#include "app/JyxHelpCommands.h"
#include "app/JyxInspirationMovies.h"
#include "app/JyxNavigation.h"
#include "app/JyxOnionCounts.h"
#include "app/JyxPlaybackCommands.h"
#include "app/JyxUserLevels.h"
#include "app/JyxWindowCommands.h"
#include "app/JyxPropertyDock.h"
#include "app/JyxTabletSettings.h"
#include "app/UI_ActionDefinition.h"
#include "app/WqApplication.h"
#include "dopesheet/CDopeSheetView.h"
#include "dopesheet/DS_ImportCommands.h"
#include "dopesheet/DS_SLTListBox.h"
#include "dopesheet/DS_SoundCommands.h"
#include "gui/GUT_IconLoaders.h"
#include "gui/GUT_ToolBar.h"
#include "gui/UI_ActionTable.h"
#include "gui/UI_MenuDefinition.h"
#include "library/TB_ArtLibrary.h"
#include "library/browser/TB_CategoriesSelector.h"
#include "library/browser/TB_RightListCtrl.h"
#include "gui/UI_ToolBarDefinition.h"
#include "gui/command/GUT_Action.h"
#include "gui/command/GUT_PopupMenu.h"
#include "scene/document/JyxDocument.h"

#include "platform/PR_PrefsGUI.h"
#include "render/views/CDrawingView.h"
#include "render/views/CInteractivePlaybackControl.h"
#include "render/views/CScrollDrawView.h"
#include "render/views/CSceneView.h"
#include "sceneplanning/SP_ScenePlanningToolManager.h"
#include "tools/framework/DT_DrawingToolManager.h"
#include "timeline/TL_ElementCommandTarget.h"
#include "timeline/TL_KeyCommandTarget.h"
#include "timeline/TL_TimelineCommandHandlerQT.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"
#include "platform/UT_StringUtils.h"
#include "tests/gui/ProgramResources.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenuBar>
#include <QtXml/QDomDocument>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

// Four menu bars and, last, the popup menus of the canvas. Tests that need a menu bar tell the
// popup file apart by its name.
const char* const kMenuFiles[] = {"menuBarLevelWelcomeScreen.xml", "menuBarLevelOne.xml", "menuBarLevelTwo.xml",
                                  "menuBarLevelThree.xml", "canvas_popup_menus.xml"};
// The art library's context menus, each a popup "context".
const char* const kLibraryMenuFiles[] = {"template_browser_left_menus.xml", "template_browser_right_menus.xml"};
// The titles a menu bar may show, not the ones it must: a bar with fewer menus passes, but a title
// outside this set fails.
const std::set<QString> kMenuBarTitles{QStringLiteral("File"),    QStringLiteral("Edit"),  QStringLiteral("View"),
                                       QStringLiteral("Tools"),   QStringLiteral("Library"), QStringLiteral("Play"),
                                       QStringLiteral("Pages"),   QStringLiteral("Goodies"), QStringLiteral("Help")};

QString ResourceFile(const char* name) { return UT_QStringFromWString(UT_GetResourcePath(UT_WStringFromCString(name))); }

// Failures here are recorded without stopping the test. A file that cannot be opened or parsed
// gives an empty document, so the caller's loop finds nothing to check and the failure noted here
// is what reports it.
QDomDocument ReadXml(const char* name) {
    QFile file(ResourceFile(name));
    QDomDocument document;
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    EXPECT_TRUE(static_cast<bool>(document.setContent(&file))) << name;
    return document;
}

// Every element of the document, depth first.
std::vector<QDomElement> Elements(const QDomDocument& document) {
    std::vector<QDomElement> found;
    // Used as a stack: the child pushed last is taken first, so siblings come out in reverse. A
    // root with children A and B gives root, B, A. Callers judge elements one by one and must not
    // rely on document order. An empty document still yields one null element, whose tag and
    // attributes are empty.
    std::vector<QDomElement> pending{document.documentElement()};
    while (!pending.empty()) {
        const QDomElement element = pending.back();
        pending.pop_back();
        found.push_back(element);
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            pending.push_back(child);
    }
    return found;
}

// The keys of an English string table, read as the table file holds them.
std::set<QString> TableKeys(const char* table) {
    QFile file(ResourceFile((std::string("English.lproj/") + table + ".strings").c_str()));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << table;
    const QString text = QString::fromUtf8(file.readAll());
    std::set<QString> keys;
    // Matches a quoted key at the start of a line, followed by an equals sign; a backslash takes
    // the next character with it, so an escaped quote does not end the key. The captured text
    // keeps its backslashes, and a key in the XML files has to be spelled the same way to be
    // found. The raw string needs its own delimiter because the pattern contains a closing
    // parenthesis followed by a quote.
    static const QRegularExpression entry(QStringLiteral(R"re(^\s*"((?:[^"\\]|\\.)*)"\s*=)re"),
                                          QRegularExpression::MultilineOption);
    for (auto match = entry.globalMatch(text); match.hasNext();) keys.insert(match.next().captured(1));
    return keys;
}

// The slots that later command-target classes bring: slot to the class named for it.
std::map<QByteArray, QString> PendingSlots() {
    QFile file(QStringLiteral(PV_TEST_DATA_DIR "/pending_slots.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    std::map<QByteArray, QString> pending;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // Blank lines and lines starting with a hash sign are skipped; the others hold a slot
        // signature, a tab and a class name.
        if (line.isEmpty() || line.startsWith('#')) continue;
        const qsizetype tab = line.indexOf('\t');
        EXPECT_GT(tab, 0) << line.constData();
        // The signature is kept exactly as written, because it is later compared with the slot
        // text of actions.xml without normalizing. A slot listed twice keeps the last class name.
        pending[line.left(tab)] = QString::fromUtf8(line.mid(tab + 1));
    }
    return pending;
}

class ProgramData : public ::testing::Test {
protected:
    // The shared GUI preferences are reset on both sides of a test, so that no values pass from
    // one to the next. The resources member is built before this body runs and destroyed after the
    // destructor's body, so both resets happen while it exists.
    ProgramData() { PR_PrefsGUI::ResetInstance(); }
    ~ProgramData() override { PR_PrefsGUI::ResetInstance(); }

    ProgramResources resources;
};

TEST_F(ProgramData, EveryDefinitionFileLoads) {
    QMenuBar owner;
    UI_ActionTable table;
    // Has to come first and has to succeed: the menu and toolbar files below are loaded against
    // this table.
    ASSERT_NO_THROW(UI_LoadActionDefinition(u"actions.xml", table, &owner));
    // A lower bound, so that actions can be added freely while a load that ends early with few
    // actions still fails.
    EXPECT_GT(table.GetCount(), 150U);
    // The ids that layouts and code look up.
    for (const char* id : {"OnBrushTool", "OnPencilTool", "OnEraserTool", "OnPaintTool", "OnSelectTool", "OnTextTool",
                           "OnLineTool", "OnRectangleTool", "OnEllipseTool", "OnZoomTool", "OnGrabberTool",
                           "OnRotateTool"})
        EXPECT_NE(table.FindAction(QString::fromLatin1(id)), nullptr) << id;

    for (const char* file : kMenuFiles) {
        QMenuBar bar;
        UI_MenuMap map;
        // Caught file by file, so that one bad definition is reported by name and the remaining
        // files are still checked.
        try {
            UI_LoadMenuDefinition(UT_WStringFromCString(file), table, &bar, &map);
        } catch (const std::runtime_error& error) {
            ADD_FAILURE() << file << ": " << error.what();
            continue;
        }
        EXPECT_FALSE(map.empty()) << file;
        // This file holds popups, looked up by the names drawing and camera, so the menu bar
        // checks below do not apply to it.
        if (std::string(file) == "canvas_popup_menus.xml") {
            EXPECT_EQ(map.count(u"drawing"), 1U);
            EXPECT_EQ(map.count(u"camera"), 1U);
            continue;
        }
        // The map is keyed by menu title, which is compared here with the permitted titles.
        for (const auto& [title, entry] : map)
            EXPECT_EQ(kMenuBarTitles.count(UT_QStringFromWString(title)), 1U) << file << " shows no menu titled " << UT_CStringFromWString(title);
        EXPECT_NE(GUT_FindSubMenu(&bar, "Recent Files"), nullptr) << file;
        EXPECT_NE(GUT_FindSubMenu(&bar, "Language"), nullptr) << file;
        EXPECT_NE(GUT_FindSubMenu(&bar, "Skin"), nullptr) << file;
        EXPECT_EQ(map.count(u"Goodies"), 1U) << file;
    }

    for (const char* file : kLibraryMenuFiles) {
        QWidget owner;
        UI_MenuMap map;
        try {
            UI_LoadMenuDefinition(UT_WStringFromCString(file), table, &owner, &map);
        } catch (const std::runtime_error& error) {
            ADD_FAILURE() << file << ": " << error.what();
            continue;
        }
        EXPECT_EQ(map.count(u"context"), 1U) << file;
    }

    // The toolbars are loaded into a real main window, because the check afterwards finds the bar
    // by its object name among the window's children.
    QMainWindow window;
    try {
        UI_LoadToolBarDefinition(u"toolbars.xml", table, &window);
    } catch (const std::runtime_error& error) {
        ADD_FAILURE() << "toolbars.xml: " << error.what();
    }
    EXPECT_NE(window.findChild<GUT_ToolBar*>(QStringLiteral("sceneToolsBar")), nullptr);
}

TEST_F(ProgramData, EveryKeyHasAnEnglishText) {
    // Three tables serve different attributes: the first holds the texts of actions, toolbars and
    // menus, the second the category names, the third the help texts.
    const std::set<QString> texts = TableKeys("Localizable");
    const std::set<QString> categories = TableKeys("UI_Strings");
    const std::set<QString> help = TableKeys("UI_HelpStringsPC");
    for (const QDomElement& element : Elements(ReadXml("actions.xml"))) {
        const QString tag = element.tagName();
        if (tag == QLatin1String("category")) {
            EXPECT_EQ(categories.count(element.attribute(QStringLiteral("text"))), 1U)
                << element.attribute(QStringLiteral("text")).toStdString();
        }
        if (tag != QLatin1String("action")) continue;
        // An action's text is looked up even when the attribute is absent, whereas the help
        // attributes below are optional and checked only when filled in.
        EXPECT_EQ(texts.count(element.attribute(QStringLiteral("text"))), 1U)
            << element.attribute(QStringLiteral("text")).toStdString();
        for (const char* attribute : {"whatsthis", "short-desc", "long-desc"}) {
            const QString key = element.attribute(QLatin1String(attribute));
            if (!key.isEmpty()) {
                EXPECT_EQ(help.count(key), 1U) << key.toStdString();
            }
        }
    }
    // Elements with any tag are examined, so a new kind of toolbar entry with a text is covered
    // without a change here.
    for (const QDomElement& element : Elements(ReadXml("toolbars.xml"))) {
        const QString key = element.attribute(QStringLiteral("text"));
        if (!key.isEmpty()) {
            EXPECT_EQ(texts.count(key), 1U) << "toolbars.xml: " << key.toStdString();
        }
    }
    for (const char* file : kMenuFiles)
        for (const QDomElement& element : Elements(ReadXml(file))) {
            const QString key = element.attribute(QStringLiteral("text"));
            if (!key.isEmpty()) {
                EXPECT_EQ(texts.count(key), 1U) << file << ": " << key.toStdString();
            }
        }
    for (const char* file : kLibraryMenuFiles)
        for (const QDomElement& element : Elements(ReadXml(file))) {
            const QString key = element.attribute(QStringLiteral("text"));
            // The word context is the name under which the popup is found in the menu map, so it
            // needs no entry in the string table.
            if (!key.isEmpty() && key != QLatin1String("context")) {
                EXPECT_EQ(texts.count(key), 1U) << file << ": " << key.toStdString();
            }
        }
}

TEST_F(ProgramData, EveryActionHasAWorkingShortcutOfItsOwnAndAPictureForItsIcon) {
    // Keyed by the parsed sequence and not by its spelling, so Ctrl+Shift+A and Shift+Ctrl+A
    // collide as they would at run time.
    std::map<QKeySequence, QString> owners;
    for (const QDomElement& action : Elements(ReadXml("actions.xml"))) {
        if (action.tagName() != QLatin1String("action")) continue;
        const QString id = action.attribute(QStringLiteral("id"));
        QString accel = action.attribute(QStringLiteral("accel"));
        if (!accel.isEmpty()) {
            // A comma also separates key presses in Qt's shortcut text, so the comma key itself is
            // doubled before parsing. The result must still count as a single press.
            if (accel == QLatin1String(",")) accel = QStringLiteral(",,");
            const QKeySequence key(accel);
            EXPECT_EQ(key.count(), 1) << id.toStdString() << " " << accel.toStdString();
            // Qt gives an unknown key for a name it cannot read, so a misspelled shortcut is
            // caught here.
            EXPECT_NE(key[0].key(), Qt::Key_unknown) << id.toStdString();
            // An emplace on a taken key changes nothing and returns the entry already there, which
            // lets the message name both actions.
            const auto [owner, added] = owners.emplace(key, id);
            EXPECT_TRUE(added) << id.toStdString() << " shares " << accel.toStdString() << " with "
                               << owner->second.toStdString();
        }
        for (const char* attribute : {"icon", "iconToggle"}) {
            const QString name = action.attribute(QLatin1String(attribute));
            if (name.isEmpty()) continue;
            const QImage picture = GUT_LoadIconPicture(UT_WStringFromQString(name));
            EXPECT_FALSE(picture.isNull()) << id.toStdString() << ": " << name.toStdString();
            // Each icon also needs its small picture, whose file name is derived from the
            // full-size name.
            EXPECT_FALSE(GUT_LoadIconPicture(GUT_SmallPictureName(UT_WStringFromQString(name))).isNull())
                << name.toStdString();
        }
    }
}

TEST_F(ProgramData, EverySlotIsImplementedOrListedForTheClassThatBringsIt) {
    // The classes whose slots count as implemented. Their static meta-objects are enough, so no
    // target is constructed. A new command target has to be added here, or its slots are reported
    // as missing.
    const QMetaObject* targets[] = {&JyxDocument::staticMetaObject, &GUT_ToolBar::staticMetaObject,
                                    &WqApplication::staticMetaObject, &DT_DrawingToolManager::staticMetaObject,
                                    &CDrawingView::staticMetaObject, &CMainSceneView::staticMetaObject,
                                    &DS_SLTListBox::staticMetaObject, &JyxPropertyDock::staticMetaObject,
                                    &CDopeSheetView::staticMetaObject, &DS_SoundCommands::staticMetaObject,
                                    &DS_ImportCommands::staticMetaObject, &JyxFileImport::staticMetaObject,
                                    &TL_TimelineCommandHandlerQT::staticMetaObject,
                                    &TL_ElementCommandTarget::staticMetaObject,
                                    &TL_KeyCommandTarget::staticMetaObject,
                                    &SP_ScenePlanningToolManager::staticMetaObject,
                                    &TB_ArtLibrary::staticMetaObject, &TB_RightListCtrl::staticMetaObject,
                                    &TB_CategoriesSelector::staticMetaObject,
                                    &CInteractivePlaybackControl::staticMetaObject,
                                    &CScrollDrawView::staticMetaObject, &JyxTabletSettings::staticMetaObject,
                                    &JyxDisplayToggles::staticMetaObject, &JyxOnionCounts::staticMetaObject,
                                    &JyxNavigation::staticMetaObject, &JyxPlaybackCommands::staticMetaObject,
                                    &JyxWindowCommands::staticMetaObject, &JyxUserLevels::staticMetaObject,
                                    &JyxBackgroundImport::staticMetaObject, &JyxInspirationMovies::staticMetaObject,
                                    &JyxExportCommands::staticMetaObject, &JyxArtLibraryCommands::staticMetaObject,
                                    &JyxHelpCommands::staticMetaObject};
    const auto implemented = [&targets](const QByteArray& slot) {
        // Qt stores signatures in normalized form, so the text from the file is normalized too:
        // "open( const QString & )" becomes "open(QString)". The lookup returns -1 when there is
        // no such slot, and it also searches base classes, so inherited slots count.
        const QByteArray normal = QMetaObject::normalizedSignature(slot.constData());
        for (const QMetaObject* target : targets)
            if (target->indexOfSlot(normal.constData()) >= 0) return true;
        return false;
    };
    const std::map<QByteArray, QString> pending = PendingSlots();
    std::set<QByteArray> named;
    for (const QDomElement& action : Elements(ReadXml("actions.xml"))) {
        if (action.tagName() != QLatin1String("action")) continue;
        const QByteArray slot = action.attribute(QStringLiteral("slot")).toUtf8();
        named.insert(slot);
        EXPECT_TRUE(implemented(slot) || pending.count(slot) == 1) << slot.constData();
    }
    // The reverse check keeps the list current: an entry must go once one of the classes has the
    // slot, and an entry that no action names is an error as well.
    for (const auto& [slot, owner] : pending) {
        EXPECT_FALSE(implemented(slot)) << slot.constData() << " is there now: take it off the list";
        EXPECT_EQ(named.count(slot), 1U) << slot.constData() << " is named by no action";
    }
}

// Commands whose target does nothing with them in this program: an item for one would be a menu
// item that does nothing when chosen.
TEST_F(ProgramData, NoMenuBarOffersACommandThatDoesNothing) {
    const std::set<QString> idle{QStringLiteral("fileSwitchFormat"),     QStringLiteral("fileSaveGlobalTemplates"),
                                 QStringLiteral("displayTracing"),       QStringLiteral("viewBringAllToFront"),
                                 QStringLiteral("navNextDopeSheetLevel"), QStringLiteral("navPrevDopeSheetLevel"),
                                 QStringLiteral("libraryReload"),        QStringLiteral("editVelocity")};
    // Covers the menu bars and the canvas popups, not the library's context menus. Elements
    // without an action attribute give an empty name, which is not in the set.
    for (const char* file : kMenuFiles) {
        for (const QDomElement& element : Elements(ReadXml(file))) {
            const QString action = element.attribute(QStringLiteral("action"));
            EXPECT_EQ(idle.count(action), 0U) << file << " offers " << action.toStdString();
        }
    }
}

TEST_F(ProgramData, TheCursorsAndTheStyleSheetLoad) {
    const QDir cursors(ResourceFile("cursors/win32"));
    const QStringList pictures = cursors.entryList({QStringLiteral("*.png")}, QDir::Files);
    EXPECT_GE(pictures.size(), 58);
    for (const QString& picture : pictures)
        EXPECT_EQ(GUT_LoadCursor(UT_WStringFromQString(picture), 0, 0).pixmap().size(), QSize(32, 32))
            << picture.toStdString();

    const QString sheet = GUT_LoadStyleSheet();
    EXPECT_FALSE(sheet.isEmpty());
    EXPECT_FALSE(sheet.contains(QStringLiteral("<image>")));
    // Captures everything between the parentheses as the path, so url(/a/b.png) gives /a/b.png.
    // Quotes inside the parentheses would become part of the path and make the file check fail.
    static const QRegularExpression url(QStringLiteral(R"(url\(([^)]*)\))"));
    for (auto match = url.globalMatch(sheet); match.hasNext();) {
        const QString path = match.next().captured(1);
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    }
}

}  // namespace
