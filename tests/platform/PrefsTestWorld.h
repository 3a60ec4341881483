#pragma once
#include "platform/PR_Preferences.h"
#include "platform/UT_LanguageManager.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_Registry.h"
#include "platform/UT_ResourceFolders.h"
#include "tests/platform/TestEditionConfig.h"
#include "tests/support/TestFolder.h"

#include <filesystem>
#include <string>

// The test edition with the entries the GUI and onion-skin preferences read: a background
// picture is used by default (flag 26), onion skin is on (flag 13), one drawing before and
// none after (numbers 5 and 6); flag 12 (fixed onion-skin counts) on request.
class PrefsTestConfig : public TestEditionConfig {
public:
    explicit PrefsTestConfig(bool fixedOnionCounts = false) : m_fixedOnionCounts(fixedOnionCounts) {}

protected:
    bool FillTables() override {
        TestEditionConfig::FillTables();
        SetFlag(12, m_fixedOnionCounts);
        SetFlag(13, true);
        SetFlag(26, true);
        SetInt(5, 1);
        SetInt(6, 0);
        return true;
    }

private:
    bool m_fixedOnionCounts;
};

// One test's world: that configuration and a settings store in a private folder; on request
// a program folder of its own ("<folder>/program/Resources/..."). Each is put back afterwards.
class PrefsTestWorld {
public:
    PrefsTestWorld() {
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, m_folder.Path() / "settings");
        UT_Config::SetInstance(new PrefsTestConfig());
        PR_Preferences::Instance().Reset();
    }
    ~PrefsTestWorld() {
        PR_Preferences::Instance().Reset();
        UT_Config::SetInstance(nullptr);
        UT_SetApplicationFolder(UT_String());
        ResetRun();
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
    }
    PrefsTestWorld(const PrefsTestWorld&) = delete;
    PrefsTestWorld& operator=(const PrefsTestWorld&) = delete;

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
