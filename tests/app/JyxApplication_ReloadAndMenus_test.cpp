/*
 * Checks that a reload gives up the open document only after its copy has been written. The
 * project is saved under a known path, its working folder is blocked by a plain file, and the
 * reload is tried once with the block and once without it.
 */
#include "app/JyxApplication.h"

#include "app/WqApplication.h"

#include "tests/app/AppReloadAndMenusFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestFolder.h"

#include "gui/GUT_FileDialogs.h"
#include "gui/GUT_MenuHandlers.h"
#include "gui/command/GUT_PopupMenu.h"
#include "scene/CAnimationSetObj.h"
#include "scene/document/JyxDocument.h"

#include "platform/PR_PrefsGUI.h"
#include "platform/PR_PrefsRend.h"
#include "platform/UT_LanguageManager.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_ResourceFolders.h"

#include <QtTest/QTest>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

TEST_F(ReloadAndMenus, AReloadCopyThatCannotBeWrittenKeepsTheDocument) {
    MessageRecorder recorder;
    const UT_MessageHandlerScope scope(&recorder);
    const std::filesystem::path target = world.Path() / "files" / "walk.zvp";
    std::filesystem::create_directories(target.parent_path());
    // Stands in for the file dialog so that saveAs gets its path without a user. The previous
    // function goes back right after the save, as this one refers to a local variable.
    const GUT_FileDialogFunction previous = GUT_SetFileDialogFunction(
        [&](GUT_FileDialogMode, QWidget*, const QString&, const QString&, const QString&) {
            return QStringList{QString::fromStdString(target.string())};
        });
    ASSERT_TRUE(application->GetDocument()->saveAs());
    GUT_SetFileDialogFunction(previous);
    ASSERT_TRUE(std::filesystem::is_regular_file(target));
    // The reload copy is written into the project's working folder: a file in its place keeps
    // it from being written, whoever runs the program.
    std::filesystem::path copy(std::u16string(application->GetDocument()->GetPrjFile().GetWorkingFolder()));
    // A path that ends in a separator has an empty file name: "a/b/" becomes "a/b", which can then
    // be replaced by a file.
    if (!copy.has_filename()) copy = copy.parent_path();
    ASSERT_TRUE(std::filesystem::is_directory(copy));
    std::filesystem::remove_all(copy);
    std::ofstream(copy) << "in the way";
    application->GetDocument()->GetAnimationSet()->SetModified(true);
    const QString title = application->GetMainWindow()->windowTitle();
    const JyxDocument* document = application->GetDocument();

    application->ReloadCurrentDocument();
    // The failed reload should change nothing, so there is no event to wait for; the pause lets
    // any wrongly posted reopening show itself.
    QTest::qWait(100);
    EXPECT_EQ(application->GetDocument(), document);
    EXPECT_TRUE(application->GetDocument()->GetAnimationSet()->IsModified());
    EXPECT_EQ(application->GetMainWindow()->windowTitle(), title);
    EXPECT_TRUE(std::filesystem::exists(copy));

    // Once the copy can be written again the reload goes through.
    std::filesystem::remove(copy);
    std::filesystem::create_directory(copy);
    application->ReloadCurrentDocument();
    // This time the document goes at once, and the modified flag has to return with its successor.
    EXPECT_EQ(application->GetDocument(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return application->GetDocument() != nullptr; }));
    EXPECT_TRUE(application->GetDocument()->GetAnimationSet()->IsModified());
}
