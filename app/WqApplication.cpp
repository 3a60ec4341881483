#include "app/WqApplication.h"

#include "app/Jyx_RecentFileList.h"
#include "platform/PR_PrefsGUI.h"
#include "platform/PR_PrefsRend.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_Config.h"
#include "platform/UT_LanguageManager.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"

#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <vector>

namespace {

constexpr std::int32_t kTitleString = 9;  // configuration: the product's title
constexpr int kInitialWidth = 1280;
constexpr int kInitialHeight = 800;

std::vector<UT_String> ArgumentsOf(int argc, char** argv) {
    std::vector<UT_String> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(UT_WStringFromQString(QString::fromLocal8Bit(argv[i])));
    return arguments;
}

QString Localized(const char* key) { return UT_QStringFromWString(UT_GetLocalizedString(key)); }

}  // namespace

WqApplication::WqApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The language comes first: every text and resource after it depends on it.
    UT_ChooseStartupLanguage(PR_Preferences::ReadString(UT_String(), u"lang", u"en"), ArgumentsOf(argc, argv));
    PR_Preferences::Instance().Load();
    PR_PrefsGUI::Instance().Load();
    PR_PrefsRend::Instance().Load();
    m_recentFiles = new Jyx_RecentFileList(u"Recent Files List", u"File%d", kRecentFileCount, this);
    m_recentFiles->Load();
    BuildMainWindow();
}

WqApplication::~WqApplication() {
    m_mainWindow.reset();
    PR_Preferences::Instance().Save();
    PR_PrefsGUI::Instance().Save();
    PR_PrefsRend::Instance().Save();
    m_recentFiles->Save();
}

void WqApplication::BuildMainWindow() {
    m_mainWindow = std::make_unique<QMainWindow>();
    const UT_Config* config = UT_Config::Instance();
    if (config) m_mainWindow->setWindowTitle(UT_QStringFromWString(config->GetString(kTitleString)));
    QMenu* file = m_mainWindow->menuBar()->addMenu(Localized("File"));
    m_recentFiles->SetMenu(file->addMenu(Localized("Recent Files")));
    file->addSeparator();
    connect(file->addAction(Localized("Close")), &QAction::triggered, m_mainWindow.get(), &QMainWindow::close);
    m_mainWindow->resize(kInitialWidth, kInitialHeight);
    m_mainWindow->show();
}
