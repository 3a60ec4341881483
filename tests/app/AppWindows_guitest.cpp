#include "app/JyxApplication.h"
#include "app/SU_AboutDlg.h"
#include "app/SU_IntroductionDlg.h"
#include "tests/app/AppTestSupport.h"

#include "gui/RUX_ViewParser.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"
#include "tests/support/TestFolder.h"

#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>

#include <gtest/gtest.h>

#include <filesystem>

TEST(JyxApplication, TheTrueTypeFilesOfTheFontFolderAreAdded) {
    const std::filesystem::path system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(system)) GTEST_SKIP() << "no font file to copy";
    const TestFolder folder;
    std::filesystem::create_directories(folder.Path() / "Fonts");
    std::filesystem::copy_file(system, folder.Path() / "Fonts" / "Sans.ttf");
    (void)folder.WriteFile("Fonts/readme.txt", "no font");
    (void)folder.WriteFile("Fonts/broken.ttf", "no font either");
    EXPECT_EQ(JyxApplication::LoadFonts(QString::fromStdString((folder.Path() / "Fonts").string())), 1);
    EXPECT_EQ(JyxApplication::LoadFonts(QString::fromStdString((folder.Path() / "none").string())), 0);
}

TEST(SU_IntroductionDlg, TheLayoutsButtonsEndTheDialogWithTheirResults) {
    AppTestWorld world;
    const struct {
        const char* button;
        int result;
    } cases[] = {{"OnBtnStartNew", SU_IntroductionDlg::kStartNewProject},
                 {"OnBtnOpenSampleProject", SU_IntroductionDlg::kOpenSampleProject}};
    for (const auto& c : cases) {
        SU_IntroductionDlg dialog(nullptr);
        ASSERT_TRUE(RUX_ViewParser(&dialog, &dialog).Load(
            UT_QStringFromWString(UT_GetResourcePath(u"Styles/IntroDlgLayout.xml"))));
        dialog.ConnectButtons();
        EXPECT_TRUE(dialog.windowTitle().startsWith(QStringLiteral("Kestrava Ormidge"))) << dialog.windowTitle().toStdString();
        auto* button = dialog.findChild<QAbstractButton*>(QString::fromLatin1(c.button));
        ASSERT_NE(button, nullptr) << c.button;
        QTimer::singleShot(0, button, &QAbstractButton::click);
        EXPECT_EQ(dialog.exec(), c.result) << c.button;
    }
}

TEST(SU_AboutDlg, TheBoxShowsTheProductAndItsBuild) {
    AppTestWorld world;
    SU_AboutDlg about(nullptr, QStringLiteral("aboutBox"), true, Qt::Dialog);
    EXPECT_EQ(SU_AboutDlg::BuildText(), QStringLiteral("2.0.11929"));
    QStringList texts;
    for (const QLabel* label : about.findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Version 2.0.11929"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(about.isModal());
}
