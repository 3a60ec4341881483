#pragma once
#include "app/WqConfig.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_LanguageManager.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_Registry.h"
#include "platform/UT_ResourceFolders.h"
#include "tests/support/TestFolder.h"

#include <filesystem>
#include <string>

// The edition, with configuration flag 12 (fixed onion-skin counts) switchable.
class FixedOnionConfig : public WqConfig {
protected:
    bool FillTables() override {
        WqConfig::FillTables();
        SetFlag(12, true);
        return true;
    }
};

// One test's world: the edition's configuration and a settings store in a private folder;
// on request a program folder of its own ("<folder>/program/Resources/..."). Each is put
// back afterwards.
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
        UT_SetApplicationFolder(UT_String());
        ResetRun();
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
    }
    AppTestWorld(const AppTestWorld&) = delete;
    AppTestWorld& operator=(const AppTestWorld&) = delete;

    void UseOwnProgramFolder() const {
        ResetRun();
        UT_SetApplicationFolder((m_folder.Path() / "program").u16string());
    }
    // Writes a file below the program folder's "Resources"; returns its full path.
    std::filesystem::path WriteResource(const std::string& relative, const std::string& content = {}) const {
        return m_folder.WriteFile("program/Resources/" + relative, content);
    }
    // Writes a file outside the program folder; returns its full path.
    std::filesystem::path WriteFile(const std::string& relative, const std::string& content = {}) const {
        return m_folder.WriteFile("files/" + relative, content);
    }
    [[nodiscard]] std::filesystem::path Path() const { return m_folder.Path(); }

    static UT_String Text(const std::filesystem::path& path) { return path.u16string(); }

private:
    static void ResetRun() {
        UT_ResetResourceFolderCaches();
        UT_ResetStringTableCaches();
        UT_LanguageManager::ResetInstance();
    }

    TestFolder m_folder;
};
