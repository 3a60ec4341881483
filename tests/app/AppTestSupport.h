#pragma once
#include "app/WqConfig.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_Registry.h"
#include "tests/support/TestFolder.h"

#include <filesystem>
#include <string>

// One test's world: the edition's configuration and a settings store in a private folder,
// both put back afterwards.
class AppTestWorld {
public:
    AppTestWorld() {
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, m_folder.Path() / "settings");
        UT_Config::SetInstance(new WqConfig());
        PR_Preferences::Instance().Reset();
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
