#include "app/JyxApplication.h"

#include "app/WqApplication.h"
#include "tests/app/AppTestSupport.h"

#include "gui/GUT_FileDialogs.h"
#include "gui/GUT_MenuHandlers.h"
#include "gui/command/GUT_PopupMenu.h"
#include "platform/PR_PrefsGUI.h"
#include "platform/PR_PrefsRend.h"
#include "platform/UT_LanguageManager.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_ResourceFolders.h"
#include "scene/CAnimationSetObj.h"
#include "scene/document/JyxDocument.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestFolder.h"

#include <QtTest/QTest>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

bool RunUntil(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 5000); }

class ReloadAndMenus : public ::testing::Test {
protected:
    void SetUp() override {
        if (!AppHasDisplay()) GTEST_SKIP() << "a project's views need a display";
        PR_PrefsGUI::ResetInstance();
        PR_PrefsRend::ResetInstance();
        for (std::string& text : texts) argv.push_back(text.data());
        argc = static_cast<int>(argv.size());
        app = std::make_unique<WqApplication>(argc, argv.data());
        ASSERT_TRUE(RunUntil([&] { return app->GetDocument() != nullptr; }));
    }
    void TearDown() override {
        if (app && app->GetDocument() != nullptr) app->GetDocument()->GetAnimationSet()->SetModified(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app.reset();
        PR_PrefsGUI::ResetInstance();
        PR_PrefsRend::ResetInstance();
    }
    static void ResetLookups() {
        UT_ResetResourceFolderCaches();
        UT_LanguageManager::ResetInstance();
        UT_ResetStringTableCaches();
    }

    AppTestWorld world;
    std::vector<std::string> texts = AppRunArguments();
    std::vector<char*> argv;
    int argc = 0;
    std::unique_ptr<WqApplication> app;
};

}  // namespace

TEST_F(ReloadAndMenus, AReloadCopyThatCannotBeWrittenKeepsTheDocument) {
    MessageRecorder recorder;
    const UT_MessageHandlerScope scope(&recorder);
    const std::filesystem::path target = world.Path() / "files" / "walk.zvp";
    std::filesystem::create_directories(target.parent_path());
    const GUT_FileDialogFunction previous = GUT_SetFileDialogFunction(
        [&](GUT_FileDialogMode, QWidget*, const QString&, const QString&, const QString&) {
            return QStringList{QString::fromStdString(target.string())};
        });
    ASSERT_TRUE(app->GetDocument()->saveAs());
    GUT_SetFileDialogFunction(previous);
    ASSERT_TRUE(std::filesystem::is_regular_file(target));
    // The reload copy is written into the project's working folder: a file in its place keeps
    // it from being written, whoever runs the program.
    std::filesystem::path copy(std::u16string(app->GetDocument()->GetPrjFile().GetWorkingFolder()));
    if (!copy.has_filename()) copy = copy.parent_path();
    ASSERT_TRUE(std::filesystem::is_directory(copy));
    std::filesystem::remove_all(copy);
    std::ofstream(copy) << "in the way";
    app->GetDocument()->GetAnimationSet()->SetModified(true);
    const QString title = app->GetMainWindow()->windowTitle();
    const JyxDocument* document = app->GetDocument();

    app->ReloadCurrentDocument();
    QTest::qWait(100);
    EXPECT_EQ(app->GetDocument(), document);
    EXPECT_TRUE(app->GetDocument()->GetAnimationSet()->IsModified());
    EXPECT_EQ(app->GetMainWindow()->windowTitle(), title);
    EXPECT_TRUE(std::filesystem::exists(copy));

    // Once the copy can be written again the reload goes through.
    std::filesystem::remove(copy);
    std::filesystem::create_directory(copy);
    app->ReloadCurrentDocument();
    EXPECT_EQ(app->GetDocument(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return app->GetDocument() != nullptr; }));
    EXPECT_TRUE(app->GetDocument()->GetAnimationSet()->IsModified());
}

TEST_F(ReloadAndMenus, OfTwoMenusLocalisedAsGoodiesTheOneWhoseKeySortsFirstGetsTheTutorials) {
    TestFolder other;
    other.WriteFile("Resources/menuBarLevelThree.xml", R"xml(<?xml version="1.0" encoding="UTF-8"?>
<menu-def>
  <menu text="Goodies"/>
  <menu text="Extras"/>
  <menu text="Help"><element text="About" slot="OnAppAbout()"/></menu>
</menu-def>
)xml");
    // A string table of this installation's own, in which both keys read "Goodies".
    other.WriteFile("Resources/English.lproj/Localizable.strings",
                    "\"Goodies\" = \"Goodies\";\n\"Extras\" = \"Goodies\";\n\"Help\" = \"Help\";\n");
    const UT_String program = UT_GetApplicationFolder();
    ResetLookups();
    UT_SetApplicationFolder(other.Path().u16string());
    ASSERT_EQ(UT_GetLocalizedString(u"Extras"), u"Goodies");
    app->SetUserLevel(3);
    app->BuildMenuBar();
    const UI_MenuMap menus = app->GetMenuMap();
    UT_SetApplicationFolder(program);
    ResetLookups();

    ASSERT_EQ(menus.count(u"Extras"), 1U);
    ASSERT_EQ(menus.count(u"Goodies"), 1U);
    QMenu* extras = menus.at(u"Extras").second;
    QMenu* goodies = menus.at(u"Goodies").second;
    ASSERT_TRUE(extras != nullptr && goodies != nullptr);
    EXPECT_EQ(extras->title(), goodies->title());
    EXPECT_EQ(app->findChildren<GUT_TutorialsMenuHandler*>().size(), 1);
    // "Extras" sorts before "Goodies": its menu is filled with the tutorials, the other stays empty.
    emit extras->aboutToShow();
    emit goodies->aboutToShow();
    EXPECT_FALSE(extras->actions().isEmpty());
    EXPECT_TRUE(goodies->actions().isEmpty());
    app->SetUserLevel(2);
    app->BuildMenuBar();
}
