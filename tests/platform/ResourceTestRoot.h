#pragma once
#include "platform/UT_Config.h"
#include "platform/UT_LanguageManager.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_ResourceFolders.h"
#include "platform/UT_ResourceImages.h"
#include "platform/UT_String.h"
#include "tests/support/TestFolder.h"

#include <string>

// A program folder of its own for one test: "<folder>/Resources/..." is built with Write,
// and every run-wide cache of the resource lookup starts afresh, before and after the test.
class ResourceTestRoot {
public:
    ResourceTestRoot() {
        ResetRun();
        UT_SetApplicationFolder(m_folder.Path().u16string());
    }
    ~ResourceTestRoot() {
        ResetRun();
        UT_SetApplicationFolder(UT_String());
        UT_Config::SetInstance(nullptr);
    }
    ResourceTestRoot(const ResourceTestRoot&) = delete;
    ResourceTestRoot& operator=(const ResourceTestRoot&) = delete;

    // Writes a file below "Resources".
    void Write(const std::string& relative, const std::string& content = {}) const {
        m_folder.WriteFile("Resources/" + relative, content);
    }
    // A language folder with a valid description.
    void AddLanguage(const std::string& folder, const std::string& shortName, const std::string& localizedName) const {
        Write(folder + "/localeInfo.xml", "<?xml version=\"1.0\"?>\n<locale-def><localizedName value=\"" +
                                              localizedName + "\"/><shortName value=\"" + shortName +
                                              "\"/></locale-def>\n");
    }
    [[nodiscard]] UT_String Resources() const { return (m_folder.Path() / "Resources").u16string(); }
    [[nodiscard]] const TestFolder& Folder() const { return m_folder; }

    // Forgets listings, languages, tables and pictures, as a new run would.
    static void ResetRun() {
        UT_ResetResourceFolderCaches();
        UT_LanguageManager::ResetInstance();
        UT_ResetStringTableCaches();
        UT_ResetResourceImageCaches();
    }

private:
    TestFolder m_folder;
};
