#pragma once
#include "app/WqConfig.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_Registry.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestTempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

// Whether the run has a display: the canvas views of a project need OpenGL, which the
// display-less platform does not offer.
inline bool AppHasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

// The command line of a run of the program: on the display when there is one, else without.
inline std::vector<std::string> AppRunArguments(std::initializer_list<std::string> more = {}) {
    std::vector<std::string> texts{"plumvale-animation"};
    if (!AppHasDisplay()) texts.insert(texts.end(), {"-platform", "offscreen"});
    texts.insert(texts.end(), more);
    return texts;
}

// The edition's configuration with a temporary folder of this test process's own in place of
// the program's, which a user's running program may be using.
class AppTestConfig : public WqConfig {
public:
    [[nodiscard]] UT_String GetTempFolderName() const override {
        return TestProcessTempFolderName(WqConfig::GetTempFolderName());
    }
};

// One test's world: the edition's configuration and a settings store in a private folder,
// both put back afterwards.
class AppTestWorld {
public:
    AppTestWorld() {
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, m_folder.Path() / "settings");
        UT_Config::SetInstance(new AppTestConfig());
        PR_Preferences::Instance().Reset();
        // A modal dialog at start-up would hold every run's event loop.
        (void)PR_Preferences::WriteInt(u"General", u"showIntroductionDlg", 0);
    }
    ~AppTestWorld() {
        PR_Preferences::Instance().Reset();
        UT_Config::SetInstance(nullptr);
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
    }
    AppTestWorld(const AppTestWorld&) = delete;
    AppTestWorld& operator=(const AppTestWorld&) = delete;

    // Writes a file below the test's "files" folder; returns its full path.
    std::filesystem::path WriteFile(const std::string& relative, const std::string& content = {}) const {
        return m_folder.WriteFile("files/" + relative, content);
    }
    [[nodiscard]] std::filesystem::path Path() const { return m_folder.Path(); }

    static UT_String Text(const std::filesystem::path& path) { return path.u16string(); }

private:
    TestFolder m_folder;
};
